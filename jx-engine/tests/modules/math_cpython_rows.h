// Reading tests/data/math_cpython.tsv (tools/gen/math_cpython_table.py):
// CPython's math and cmath results on finite arguments, as bit patterns.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "jx/convert.h"
#include "jx/value.h"
#include "test_support.h"

namespace jx::math_rows {

struct Row {
  std::string module, name, args, expected;
};

// The rows of one module ("math", "cmath" or "f64").
inline std::vector<Row> load(const std::string& module) {
  std::vector<Row> rows;
  test::for_each_line("math_cpython.tsv", [&](const std::string& line) {
    const auto f = test::split_tabs(line);
    if (f.size() == 4 && f[0] == module) {
      rows.push_back({std::string(f[0]), std::string(f[1]), std::string(f[2]), std::string(f[3])});
    }
  });
  return rows;
}

// The bits of a double as the table writes them, a NaN's included.
inline std::string hex_bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(b));
  return buf;
}

// "f:<bits>", "i:<decimal>" or "c:<bits>,<bits>" as a value.
inline ScriptValue arg_value(const std::string& t) {
  const std::string body = t.substr(2);
  switch (t[0]) {
    case 'f': return ScriptValue::from_float(test::from_bits(body));
    case 'i': return int_from_bigint(mpz_class(body));
    default: {
      const size_t comma = body.find(',');
      return ScriptValue::from_complex(test::from_bits(body.substr(0, comma)), test::from_bits(body.substr(comma + 1)));
    }
  }
}

// A result in the table's notation.
inline std::string result_text(const ScriptResult& r) {
  if (!r) {
    const ScriptError& e = r.error();
    if (e.kind == ErrorKind::Overflow) return "Overflow";
    return std::string(error_kind_name(e.kind)) + ":" + e.message;
  }
  const ScriptValue& v = r.value();
  switch (v.tag()) {
    case Tag::Float: return "f:" + hex_bits(v.as_float());
    case Tag::Complex: return "c:" + hex_bits(v.complex_re()) + "," + hex_bits(v.complex_im());
    case Tag::Bool: return v.as_bool() ? "b:True" : "b:False";
    case Tag::Int: return "i:" + std::to_string(v.as_int());
    case Tag::BigInt: return "i:" + bigint_of(v).get_str();
    case Tag::Tuple: {
      const ValueVec& items = seq_of(v);
      if (items.size() == 2 && items[0].is_float() && items[1].is_float()) {
        return "t:" + hex_bits(items[0].as_float()) + "," + hex_bits(items[1].as_float());
      }
      return "tuple?";
    }
    default: return "unexpected kind";
  }
}

}  // namespace jx::math_rows
