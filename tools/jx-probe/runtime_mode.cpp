// jx-probe runtime: runtime entries by name, arguments as literals.
//
// A line may start with "@prec=N<TAB>": the entry then runs at a working
// precision of N bits, and the precision is put back afterwards.
#include <exception>
#include <iostream>
#include <map>
#include <string>

#include "jx/mpf.h"
#include "jx/num.h"
#include "jx/text.h"
#include "literal.h"
#include "registry.h"

namespace probe {

namespace {

// A function-local static, so that Registrar objects in other files, built during static
// initialisation in any order, all fill the same map on first use; std::less<> lets find_entry
// look up a string_view without building a string.
std::map<std::string, Entry, std::less<>>& table() {
  static std::map<std::string, Entry, std::less<>> t;
  return t;
}

// Keeps one request on one output line.
std::string one_line(const std::string& s) {
  std::string o;
  o.reserve(s.size());
  for (char c : s) {
    if (c == '\n') o += "\\n";
    else if (c == '\r') o += "\\r";
    else if (c == '\t') o += "\\t";
    else o += c;
  }
  return o;
}

// Empty fields are kept and there is always at least one field: "sin\t1.5" gives {"sin", "1.5"},
// "a\t" gives {"a", ""}, and a line with no TAB gives the whole line.
std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> f;
  size_t a = 0;
  for (;;) {
    size_t b = line.find('\t', a);
    f.push_back(line.substr(a, b == std::string::npos ? std::string::npos : b - a));
    if (b == std::string::npos) break;
    a = b + 1;
  }
  return f;
}

// fields is never empty here because split_tabs always returns one field. Arguments are numbered
// from 1, counting the columns after the entry name, and the first literal that fails to parse
// stops the request before the entry runs.
Out run_line(std::vector<std::string>& fields) {
  const Entry* e = find_entry(fields[0]);
  if (!e) return misuse("unknown entry " + fields[0]);
  Args args;
  for (size_t k = 1; k < fields.size(); ++k) {
    auto v = parse_literal(fields[k]);
    if (!v) return misuse("argument " + std::to_string(k) + ": " + v.error());
    args.push_back(std::move(v).value());
  }
  return (*e)(args);
}

}  // namespace

Registrar::Registrar(std::initializer_list<std::pair<const char*, Entry>> entries) {
  // A name registered twice keeps the handler registered last.
  for (const auto& [name, fn] : entries) table()[name] = fn;
}

void register_entry(std::string name, Entry entry) { table()[std::move(name)] = std::move(entry); }

const Entry* find_entry(std::string_view name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : &it->second;
}

bool need_args(const Args& a, size_t n, Out& out) {
  if (a.size() >= n) return true;
  out = misuse("needs " + std::to_string(n) + " argument(s)");
  return false;
}

// i counts from 0, but the message reports i + 1 so it matches the argument columns; need_args(a,
// i + 1) makes sure argument i exists.
bool arg_u64(const Args& a, size_t i, uint64_t& v, Out& out) {
  if (!need_args(a, i + 1, out)) return false;
  if (!a[i].is_int() || a[i].as_int() < 0) {
    out = misuse("argument " + std::to_string(i + 1) + " must be a non-negative int");
    return false;
  }
  v = static_cast<uint64_t>(a[i].as_int());
  return true;
}

bool arg_double(const Args& a, size_t i, double& v, Out& out) {
  if (!need_args(a, i + 1, out)) return false;
  // An int is accepted too and converted, so the literal 3 reads as 3.0.
  if (a[i].is_float()) v = a[i].as_float();
  else if (a[i].is_int()) v = static_cast<double>(a[i].as_int());
  else {
    out = misuse("argument " + std::to_string(i + 1) + " must be a float");
    return false;
  }
  return true;
}

bool arg_text(const Args& a, size_t i, std::string& v, Out& out) {
  if (!need_args(a, i + 1, out)) return false;
  if (!a[i].is_str()) {
    out = misuse("argument " + std::to_string(i + 1) + " must be a str");
    return false;
  }
  v = jx::str_of(a[i]);
  return true;
}

bool arg_json(const Args& a, size_t i, jx::json::Value& v, Out& out) {
  std::string t;
  if (!arg_text(a, i, t, out)) return false;
  auto r = jx::json::parse(t);
  if (!r) {
    out = misuse("argument " + std::to_string(i + 1) + " is not JSON: " + r.error().text());
    return false;
  }
  v = std::move(r).value();
  return true;
}

}  // namespace probe

int run_runtime_mode(std::istream& in, std::ostream& out) {
  using probe::Out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines get no output line, so for them the one-line-out rule does not hold.
    if (line.empty()) continue;
    auto fields = probe::split_tabs(line);
    bool restore = false;
    uint64_t saved = 0;
    // rfind at position 0 is a prefix test. "@prec=80\tsin\t1.5" runs sin at 80 bits; a prefix
    // with no entry after it, or with a count that does not parse, prints a Probe error instead.
    if (fields[0].rfind("@prec=", 0) == 0) {
      auto p = jx::parse_u64(std::string_view(fields[0]).substr(6));
      if (!p || fields.size() < 2) {
        out << "err\tProbe\tbad @prec prefix\n";
        continue;
      }
      saved = jx::working_precision();
      jx::set_precision_bits(*p);
      restore = true;
      fields.erase(fields.begin());
    }
    Out r;
    try {
      r = probe::run_line(fields);
    } catch (const std::exception& e) {
      r = probe::misuse(std::string("internal defect: ") + e.what());
    }
    // The precision is restored after the catch, so an entry that throws still leaves the next
    // line at the saved precision.
    if (restore) jx::set_precision_bits(saved);
    switch (r.kind) {
      case Out::Kind::Value: out << "ok\t" << probe::one_line(jx::value_repr(r.value)) << '\n'; break;
      case Out::Kind::Text: out << "ok\t" << probe::one_line(r.text) << '\n'; break;
      case Out::Kind::Error:
        out << "err\t" << jx::error_kind_name(r.error.kind) << '\t' << probe::one_line(r.error.message) << '\n';
        break;
      case Out::Kind::Misuse: out << "err\tProbe\t" << probe::one_line(r.text) << '\n'; break;
    }
  }
  out.flush();
  // The exit status is always 0; failures appear only as err lines.
  return 0;
}
