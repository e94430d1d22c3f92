// Helpers shared by the tests of powers, builtins and methods: short value
// makers, one comparable text per outcome, the value tokens of the CPython
// tables (tools/gen/*_table.py) and a reader of their lines.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/convert.h"
#include "jx/json.h"
#include "jx/methods.h"
#include "jx/text.h"

namespace jx::builtins_test {

inline ScriptValue I(int64_t n) { return ScriptValue::from_int(n); }
inline ScriptValue F(double x) { return ScriptValue::from_float(x); }
inline ScriptValue B(bool b) { return ScriptValue::from_bool(b); }
inline ScriptValue C(double re, double im) { return ScriptValue::from_complex(re, im); }
inline ScriptValue S(std::string_view s) { return new_str(s); }
inline ScriptValue N() { return ScriptValue(); }
inline ScriptValue list(ValueVec v) { return new_list(std::move(v)); }
inline ScriptValue tuple(ValueVec v) { return new_tuple(std::move(v)); }
inline ScriptValue set(ValueVec v) { return new_set(std::move(v)); }
inline ScriptValue dict(std::vector<ValuePair> p) { return new_dict(std::move(p)); }
inline ScriptValue frac(int64_t n, uint64_t d) { return fraction_value(Rational::from_ints(n, d)); }
inline ScriptValue big(const char* decimal) { return int_from_bigint(mpz_class(decimal, 10)); }
inline ScriptValue pow2(unsigned n) { return int_from_bigint(mpz_class(1) << n); }

// "repr" of a value, or "<Kind>" / "<Kind> <message>" for an error.
inline std::string outcome(const ScriptResult& r) {
  if (r.ok()) return value_repr(r.value());
  std::string s(error_kind_name(r.error().kind));
  if (!r.error().message.empty()) s += " " + r.error().message;
  return s;
}

// [SECTION] Value tokens: b:True, i:<decimal>, f:<bits>, c:<bits>,<bits>,
// q:<num>/<den>; a NaN is "nan" whatever its bits, on both sides.

inline double from_bits(std::string_view hex) {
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
    case 'f': return body == "nan" ? F(NAN) : F(from_bits(body));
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
    case Tag::Int: return "i:" + value_repr(v);
    case Tag::BigInt: return "i:" + bigint_decimal(bigint_of(v));
    case Tag::Float: return "f:" + float_token(v.as_float());
    case Tag::Complex: return "c:" + float_token(v.complex_re()) + "," + float_token(v.complex_im());
    case Tag::Fraction:
      return "q:" + bigint_decimal(fraction_of(v).num()) + "/" + bigint_decimal(fraction_of(v).den());
    default: return "?" + value_repr(v);
  }
}

// The expected token with NaNs canonical.
inline std::string canonical(std::string_view t) {
  if (t[0] == 'f' || t[0] == 'c') return encode(decode(t));
  return std::string(t);
}

// [SECTION] Table files

// Calls f with each non-empty line of tests/data/<name>; returns the count.
inline size_t for_each_line(const std::string& name, const std::function<void(const std::string&)>& f) {
  std::ifstream in(std::string(JX_TEST_DATA_DIR) + "/" + name);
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

inline std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> f;
  for (size_t tab; (tab = line.find('\t')) != std::string_view::npos; line.remove_prefix(tab + 1)) {
    f.push_back(line.substr(0, tab));
  }
  f.push_back(line);
  return f;
}

inline json::Value parse_json_line(const std::string& line) {
  auto r = json::parse(line);
  EXPECT_TRUE(r.ok()) << line;
  return r.ok() ? std::move(r).value() : json::Value();
}

// One method call on a receiver that the method may change, with the outcome
// and the receiver's repr afterwards.
struct MethodCase {
  const char* what;
  ScriptValue receiver;  // fresh per row: the methods change it
  const char* name;
  ValueVec args;
  const char* want;   // repr of the result, or "<Kind> <message>"
  const char* after;  // repr of the receiver afterwards
};

inline void run_method_cases(std::initializer_list<MethodCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(call_method(c.receiver, c.name, c.args)), c.want);
    EXPECT_EQ(value_repr(c.receiver), c.after);
  }
}

}  // namespace jx::builtins_test
