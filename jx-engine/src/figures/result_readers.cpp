// Readers of answers and entered inputs for the figures: result quantities,
// numbers, short labels and value texts, complex values, and the
// coarse-to-fine order of sweep samples. None of them fails.
#include <cmath>
#include <deque>
#include <type_traits>
#include <string>
#include <string_view>
#include <utility>

#include "figure_util.h"
#include "jx/figure_data.h"
#include "jx/num.h"
#include "jx/number_display.h"
#include "jx/utf8.h"

namespace jx::figures {

namespace {

const Relation* find_relation(const Pack& pack, std::string_view key) {
  for (const Relation& r : pack.relations) {
    if (r.key == key) return &r;
  }
  return nullptr;
}

// The view points into p's outputs and is empty when no output has that symbol.
std::string_view output_meaning(const Procedure& p, std::string_view name) {
  for (const OutputSpec& o : p.outputs) {
    if (o.symbol == name) return o.meaning;
  }
  return {};
}

// A relation's (or an unknown key's) answer: its value alone.
std::vector<ResultQuantity> relation_quantities(const Model& model, std::string_view key, const Answer& answer) {
  std::vector<ResultQuantity> out;
  // An answer without a value gives no quantities at all.
  if (!answer.value) return out;
  ResultQuantity q;
  // A missing solved_for leaves the name empty, and a missing unit leaves the unit empty.
  q.name = answer.solved_for.value_or("");
  q.unit = answer.unit.value_or("");
  // The meaning comes from the relation symbol with the solved-for name; it stays empty when the
  // key names no relation or no symbol matches.
  if (const Relation* r = find_relation(model.pack, key)) {
    for (const RelationSymbol& s : r->symbols) {
      if (s.name == q.name) {
        q.meaning = s.desc;
        break;
      }
    }
  }
  // A NaN or infinite value becomes JSON null, which output_number then reads as no number.
  q.value = std::isfinite(*answer.value) ? json::Value::from_double(*answer.value) : json::Value::null();
  out.push_back(std::move(q));
  return out;
}

template <class Values>
std::vector<ResultQuantity> procedure_quantities(const Procedure& p, Values&& values) {
  std::vector<ResultQuantity> out;
  out.reserve(values.size());
  for (auto& v : values) {
    ResultQuantity q;
    q.name = v.symbol;
    q.unit = v.unit;
    q.meaning = std::string(output_meaning(p, v.symbol));
    // Called with an rvalue, each value is moved out, leaving the caller's values moved-from;
    // called with an lvalue, each value is copied.
    if constexpr (std::is_rvalue_reference_v<Values&&>) {
      q.value = std::move(v.value);
    } else {
      q.value = v.value;
    }
    out.push_back(std::move(q));
  }
  return out;
}

std::string unit_suffix(const std::string& unit) {
  // A unit of "1" counts as dimensionless and gets no suffix.
  if (unit.empty() || unit == "1") return {};
  return " " + unit;
}

}  // namespace

std::vector<ResultQuantity> result_quantities(const Model& model, std::string_view key, const Answer& answer) {
  // A key that names a procedure takes the procedure path; any other key, known relation or not,
  // takes the relation path.
  if (const Procedure* p = find_procedure(model.pack.procedures, key)) return procedure_quantities(*p, answer.values);
  return relation_quantities(model, key, answer);
}

std::vector<ResultQuantity> result_quantities(const Model& model, std::string_view key, Answer&& answer) {
  if (const Procedure* p = find_procedure(model.pack.procedures, key)) {
    return procedure_quantities(*p, std::move(answer.values));
  }
  // The relation path reads only the scalar value and the strings, so the answer is passed on
  // without being moved.
  return relation_quantities(model, key, answer);
}

std::optional<double> json_finite_number(const json::Value& v) {
  if (!v.is_number()) return std::nullopt;
  // The number is re-parsed from its text, and NaN or infinite results are refused.
  const std::optional<double> x = parse_decimal_double(v.text());
  if (!x || !std::isfinite(*x)) return std::nullopt;
  return x;
}

std::optional<double> output_number(const std::vector<ResultQuantity>& quantities, const QuantityRef& ref) {
  for (const ResultQuantity& q : quantities) {
    // Only the first quantity with the name counts; later ones with the same name are never looked
    // at.
    if (q.name != ref.name) continue;
    if (!ref.entry) return json_finite_number(q.value);
    // A ref with an entry needs an array long enough to hold that index.
    if (!q.value.is_array() || q.value.items().size() <= *ref.entry) return std::nullopt;
    return json_finite_number(q.value.items()[*ref.entry]);
  }
  return std::nullopt;
}

std::optional<std::vector<double>> json_numbers(std::span<const json::Value> items) {
  std::vector<double> out;
  out.reserve(items.size());
  for (const json::Value& v : items) {
    const std::optional<double> x = json_finite_number(v);
    // All or nothing: one non-finite item makes the whole list fail, while an empty span gives an
    // empty list.
    if (!x) return std::nullopt;
    out.push_back(*x);
  }
  return out;
}

std::optional<std::string> short_value_label(const json::Value& v) {
  if (v.is_bool()) return std::string(v.as_bool() ? "yes" : "no");
  // Strings are shown only when they hold 1 to 48 characters.
  if (v.is_string() && !v.text().empty() && detail::char_count(v.text()) <= 48) return v.text();
  return std::nullopt;
}

std::optional<std::string> quantity_value_text(const ResultQuantity& q) {
  if (const std::optional<double> x = json_finite_number(q.value)) {
    return q.name + " = " + format_sig(*x, 4) + unit_suffix(q.unit);
  }
  if (const std::optional<ComplexValue> z = json_complex(q.value)) {
    return q.name + " = " + complex_label(z->re, z->im);
  }
  // A numeric array of up to 400 items shows its first four items, with "..." from five on; for
  // example, [1,2,3,4,5] gives "v = [1, 2, 3, 4, ...]".
  if (q.value.is_array() && !q.value.items().empty() && q.value.items().size() <= 400) {
    if (const auto xs = json_numbers(q.value.items())) {
      std::string out = q.name + " = [";
      for (size_t i = 0; i < xs->size() && i < 4; ++i) {
        if (i > 0) out += ", ";
        out += format_sig((*xs)[i], 4);
      }
      if (xs->size() >= 5) out += ", ...";
      out += ']';
      out += unit_suffix(q.unit);
      return out;
    }
  }
  if (const std::optional<std::string> label = short_value_label(q.value)) return q.name + " = " + *label;
  return std::nullopt;
}

std::optional<std::string> input_value_text(const InputValue& v) {
  switch (v.kind()) {
    case InputValue::Kind::Text:
      return v.as_text();
    case InputValue::Kind::Int:
      return std::to_string(v.as_int());
    case InputValue::Kind::Float:
      return float_repr(v.as_float());
    case InputValue::Kind::Json:
      break;
  }
  const json::Value& j = v.as_json();
  // JSON booleans read "true" or "false" here, unlike short_value_label's "yes" and "no".
  if (j.is_bool()) return std::string(j.as_bool() ? "true" : "false");
  if (j.is_string()) return j.text();
  return std::nullopt;
}

std::optional<NumberAndUnit> split_number_unit(std::string_view text) {
  std::string s;
  {
    const std::string_view t = detail::trim_white(text);
    s.reserve(t.size());
    for (size_t i = 0; i < t.size();) {
      const size_t at = i;
      // The Unicode minus sign U+2212 becomes an ASCII '-'; every other character is copied
      // unchanged.
      if (utf8_next(t, i) == 0x2212) {
        s += '-';
      } else {
        s.append(t.substr(at, i - at));
      }
    }
  }
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const size_t run_start = i;
  bool digit = false;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) {
    digit = digit || s[i] != '.';
    ++i;
  }
  // The run of digits and dots must hold at least one digit, so "." alone is refused.
  if (i == run_start || !digit) return std::nullopt;
  // The exponent is taken only when a digit follows the e, with an optional sign; for "5eV", i
  // stays at the e and the unit is "eV".
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      i = j;
    }
  }
  const std::optional<double> x = parse_decimal_double(std::string_view(s).substr(0, i));
  if (!x || !std::isfinite(*x)) return std::nullopt;
  const std::string_view unit = detail::trim_white(std::string_view(s).substr(i));
  // A remainder that starts with ( * + - / ^ looks like an expression rather than a unit, so "2*x"
  // gives none while "2 m" gives 2 with unit "m".
  if (!unit.empty() && std::string_view("(*+-/^").find(unit.front()) != std::string_view::npos) return std::nullopt;
  return NumberAndUnit{*x, std::string(unit)};
}

std::optional<ComplexValue> json_complex(const json::Value& v) {
  // A plain finite number is a complex value with a zero imaginary part.
  if (v.is_number()) {
    if (const std::optional<double> x = json_finite_number(v)) return ComplexValue{*x, 0.0};
    return std::nullopt;
  }
  if (!v.is_object()) return std::nullopt;
  // An object needs both re and im, and each must be finite.
  const json::Value* re = v.find("re");
  if (re == nullptr) return std::nullopt;
  const std::optional<double> r = json_finite_number(*re);
  if (!r) return std::nullopt;
  const json::Value* im = v.find("im");
  if (im == nullptr) return std::nullopt;
  const std::optional<double> m = json_finite_number(*im);
  if (!m) return std::nullopt;
  return ComplexValue{*r, *m};
}

std::string complex_label(double re, double im) {
  // A zero imaginary part, including negative zero, prints only the real part; (1, -2) prints "1 -
  // 2i".
  if (im == 0.0) return format_sig(re, 4);
  return format_sig(re, 4) + (im < 0 ? " - " : " + ") + format_sig(std::fabs(im), 4) + "i";
}

std::vector<size_t> bisection_order(size_t n) {
  std::vector<size_t> out;
  if (n == 0) return out;
  out.reserve(n);
  out.push_back(0);
  // The two ends come first, then midpoints breadth-first; n = 5 gives 0, 4, 2, 1, 3, and every
  // index from 0 to n-1 appears exactly once.
  if (n > 1) out.push_back(n - 1);
  std::deque<std::pair<size_t, size_t>> queue;
  queue.emplace_back(0, n - 1);
  while (!queue.empty()) {
    const auto [lo, hi] = queue.front();
    queue.pop_front();
    const size_t mid = lo + (hi - lo) / 2;
    // An interval of width 1 has no interior point and ends there; n = 1 gives just 0.
    if (mid != lo && mid != hi) {
      out.push_back(mid);
      queue.emplace_back(lo, mid);
      queue.emplace_back(mid, hi);
    }
  }
  return out;
}

}  // namespace jx::figures
