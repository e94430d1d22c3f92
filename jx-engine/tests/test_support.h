// Support shared by the engine's tests: short value makers, one comparable
// text per outcome, the value tokens of the tables generated from CPython
// (tools/gen/*_table.py) and readers of the committed table files.
//
// [SECTION] Value makers
// [SECTION] Outcome texts
// [SECTION] Value tokens of the CPython tables
// [SECTION] Table files
#pragma once

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "jx/convert.h"
#include "jx/json.h"
#include "jx/text.h"
#include "jx/value.h"

namespace jx {

// gtest prints a failed comparison of errors as Kind("message").
inline void PrintTo(const ScriptError& e, std::ostream* os) { *os << error_debug_text(e); }

}  // namespace jx

namespace jx::test {

// [SECTION] Value makers

inline ScriptValue N() { return ScriptValue(); }
inline ScriptValue B(bool b) { return ScriptValue::from_bool(b); }
inline ScriptValue I(int64_t n) { return ScriptValue::from_int(n); }
inline ScriptValue F(double x) { return ScriptValue::from_float(x); }
inline ScriptValue C(double re, double im) { return ScriptValue::from_complex(re, im); }
inline ScriptValue S(std::string_view s) { return new_str(s); }
inline ScriptValue list(ValueVec v) { return new_list(std::move(v)); }
inline ScriptValue tuple(ValueVec v) { return new_tuple(std::move(v)); }
inline ScriptValue set(ValueVec v) { return new_set(std::move(v)); }
inline ScriptValue dict(std::vector<ValuePair> p) { return new_dict(std::move(p)); }
inline ScriptValue frac(int64_t n, uint64_t d) { return fraction_value(Rational::from_ints(n, d)); }
// An int or big int from its decimal digits.
inline ScriptValue big(const char* decimal) { return int_from_bigint(mpz_class(decimal, 10)); }
inline ScriptValue pow2(unsigned n) { return int_from_bigint(mpz_class(1) << n); }

// [SECTION] Outcome texts

// "Kind: message", or "Kind" alone for the kinds without a message.
inline std::string error_text(const ScriptError& e) {
  std::string s(error_kind_name(e.kind));
  if (!e.message.empty()) s += ": " + e.message;
  return s;
}

// The repr of a value, or the error's text: one comparable text per outcome.
inline std::string outcome(const ScriptResult& r) { return r.ok() ? value_repr(r.value()) : error_text(r.error()); }

// "ok", or the error's text, for results whose value is checked elsewhere.
template <class T>
std::string error_text(const Result<T>& r) {
  return r.ok() ? "ok" : error_text(r.error());
}

// [SECTION] Value tokens of the CPython tables
//
// b:True, i:<decimal>, f:<16 hex digits of the double's bits>,
// c:<bits>,<bits>, q:<num>/<den>. A NaN is written "nan" whatever its bits,
// on both sides, so that tables and results compare equal.

// The double of a token's bits, or NaN for "nan".
inline double from_bits(std::string_view hex) {
  if (hex == "nan") return NAN;
  const uint64_t b = std::stoull(std::string(hex), nullptr, 16);
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

inline std::string float_token(double x) {
  if (std::isnan(x)) return "nan";
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(b));
  return buf;
}

inline ScriptValue decode(std::string_view t) {
  const std::string_view body = t.substr(2);
  switch (t[0]) {
    case 'b': return B(body == "True");
    case 'i': return int_from_bigint(mpz_class(std::string(body), 10));
    case 'f': return F(from_bits(body));
    case 'c': {
      const size_t comma = body.find(',');
      return C(from_bits(body.substr(0, comma)), from_bits(body.substr(comma + 1)));
    }
    case 'q': {
      const size_t slash = body.find('/');
      return fraction_value(Rational(mpz_class(std::string(body.substr(0, slash)), 10),
                                     mpz_class(std::string(body.substr(slash + 1)), 10)));
    }
  }
  ADD_FAILURE() << "bad token " << t;
  return ScriptValue();
}

inline std::string encode(const ScriptValue& v) {
  switch (v.tag()) {
    case Tag::Bool: return v.as_bool() ? "b:True" : "b:False";
    case Tag::Int: return "i:" + std::to_string(v.as_int());
    case Tag::BigInt: return "i:" + bigint_decimal(bigint_of(v));
    case Tag::Float: return "f:" + float_token(v.as_float());
    case Tag::Complex: return "c:" + float_token(v.complex_re()) + "," + float_token(v.complex_im());
    case Tag::Fraction:
      return "q:" + bigint_decimal(fraction_of(v).num()) + "/" + bigint_decimal(fraction_of(v).den());
    default: return "?" + value_repr(v);
  }
}

// An expected token with its NaNs canonical.
inline std::string canonical(std::string_view t) {
  if (t[0] == 'f' || t[0] == 'c') return encode(decode(t));
  return std::string(t);
}

// [SECTION] Table files

// Calls f with each non-empty line of tests/data/<name>; returns the count.
inline size_t for_each_line(const std::string& name, const std::function<void(const std::string&)>& f) {
  std::ifstream in(std::string(JX_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing tests/data/" << name;
  std::string line;
  size_t rows = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    ++rows;
    f(line);
  }
  return rows;
}

// The fields of a TSV line (a line without a tab is one field).
inline std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> f;
  for (size_t tab; (tab = line.find('\t')) != std::string_view::npos; line.remove_prefix(tab + 1)) {
    f.push_back(line.substr(0, tab));
  }
  f.push_back(line);
  return f;
}

// One line of a JSON-lines table.
inline json::Value parse_json_line(const std::string& line) {
  auto r = json::parse(line);
  EXPECT_TRUE(r.ok()) << line;
  return r.ok() ? std::move(r).value() : json::Value();
}

}  // namespace jx::test
