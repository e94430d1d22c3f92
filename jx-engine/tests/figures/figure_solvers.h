// Scripted solvers of the fixture capabilities that take structured texts:
// truth values and formulas (f_logic), the roots of a quadratic (f_roots) and
// a cross of two genotypes (f_cross).
#pragma once

#include <cctype>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "figure_fixture.h"

namespace figure_fixture {

// A tiny formula reader for the scripted solver: not, and, or, ->
// (right-assoc), parentheses, 0/1/true/false; any other word is a variable
// read as false.
class Formula {
 public:
  explicit Formula(std::string_view t) {
    const std::regex tok("\\s*(->|[()]|[A-Za-z_0-9]+)");
    std::string s(t);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), tok); it != std::sregex_iterator(); ++it) {
      std::string w = (*it)[1].str();
      for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      toks_.push_back(w);
    }
  }
  bool value() { return implication(); }

 private:
  bool implication() {
    const bool a = disjunction();
    if (peek() == "->") {
      ++at_;
      const bool b = implication();
      return !a || b;
    }
    return a;
  }
  bool disjunction() {
    bool a = conjunction();
    while (peek() == "or") {
      ++at_;
      a = conjunction() || a;
    }
    return a;
  }
  bool conjunction() {
    bool a = negation();
    while (peek() == "and") {
      ++at_;
      a = negation() && a;
    }
    return a;
  }
  bool negation() {
    if (peek() == "not") {
      ++at_;
      return !negation();
    }
    const std::string t = at_ < toks_.size() ? toks_[at_++] : "";
    if (t == "(") {
      const bool v = implication();
      ++at_;
      return v;
    }
    return t == "1" || t == "true";
  }
  std::string peek() const { return at_ < toks_.size() ? toks_[at_] : ""; }
  std::vector<std::string> toks_;
  size_t at_ = 0;
};

// y from the truth assignment in A: 2 p + q + 4 r + 8 s + 16 t (absent: 0);
// holds: F and G, read by the formula reader (H is ignored).
inline jx::Answer logic_answer(const std::vector<jx::NamedInput>& in, bool digits_readable = true) {
  std::map<std::string, int> v;
  const std::string a = text_input(in, "A");
  const std::regex pair("([A-Za-z_]+)\\s*[=:]\\s*([A-Za-z0-9]+)");
  for (auto it = std::sregex_iterator(a.begin(), a.end(), pair); it != std::sregex_iterator(); ++it) {
    std::string val = (*it)[2].str();
    for (char& c : val) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    v[(*it)[1].str()] = val == "1" || val == "t" || val == "true";
  }
  const double y = 2 * v["p"] + v["q"] + 4 * v["r"] + 8 * v["s"] + 16 * v["t"];
  const std::string f = text_input(in, "F"), g = text_input(in, "G");
  if (!digits_readable && (f.find_first_of("01") != std::string::npos || g.find_first_of("01") != std::string::npos)) {
    return jx::answer_failure("INVALID_INPUT", "write true or false");
  }
  const bool holds = (f.empty() || Formula(f).value()) && (g.empty() || Formula(g).value());
  return solved({out("y", y), jx::OutputValue{"holds", jx::json::Value::boolean(holds), ""},
                 out_json("model", R"({"p": true, "q": 0})")});
}

// The roots of a x^2 + b x + c (f_roots), complex as {"re", "im"}.
inline jx::Answer quadratic(const std::vector<jx::NamedInput>& in) {
  const double a = number_input(in, "a"), b = number_input(in, "b"), c = number_input(in, "c");
  const double d = b * b - 4 * a * c;
  const double re = -b / (2 * a), im = std::sqrt(std::fabs(d)) / (2 * a);
  auto z = [](double x, double y) {
    return "{\"re\": " + jx::json::write(jx::json::Value::from_double(x)) +
           ", \"im\": " + jx::json::write(jx::json::Value::from_double(y)) + "}";
  };
  if (d < 0) return solved({out_json("z1", z(re, im)), out_json("z2", z(re, -im))});
  return solved({out_json("z1", z(re + im, 0)), out_json("z2", z(re - im, 0))});
}

// The fraction of offspring that show the dominant form of every gene.
inline jx::Answer cross(const std::vector<jx::NamedInput>& in, double refuse_below = -1) {
  const std::string p = text_input(in, "P1"), q = text_input(in, "P2");
  if (p.size() != q.size()) return jx::answer_failure("INVALID_INPUT", "the parents differ in genes");
  double frac = 1;
  for (size_t i = 0; i + 1 < p.size(); i += 2) {
    const auto recessive = [](const std::string& s, size_t at) {
      return ((std::islower(static_cast<unsigned char>(s[at])) ? 1 : 0) + (std::islower(static_cast<unsigned char>(s[at + 1])) ? 1 : 0)) / 2.0;
    };
    frac *= 1 - recessive(p, i) * recessive(q, i);
  }
  if (frac < refuse_below) return jx::answer_failure("INVALID_INPUT", "no");
  return solved({out("frac", frac)});
}

}  // namespace figure_fixture
