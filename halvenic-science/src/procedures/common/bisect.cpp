// Bisection: a root of a function value in a bracket whose end values lie on
// different sides of 0, and the argument binding of the script-level
// _bisect(f, a, b, n=400).
#include <cmath>
#include <vector>

#include "hvnc/helpers.h"
#include "jx/compare.h"
#include "jx/convert.h"
#include "jx/ops.h"

namespace hvnc {

namespace {

using jx::ScriptResult;
using jx::ScriptValue;

constexpr int64_t kDefaultHalvings = 400;

ScriptResult call1(const ScriptValue& f, const ScriptValue& x) { return jx::call_function(f, jx::ArgSpan(&x, 1)); }

bool is_zero(const ScriptValue& v) { return jx::value_eq(v, ScriptValue::from_int(0)); }

// A value whose side of 0 cannot be told: a NaN float or mpf. (Other kinds
// that do not order fail in the comparison with 0 instead.)
bool is_nan(const ScriptValue& v) {
  if (v.is_float()) return std::isnan(v.as_float());
  return v.is_mpf() && !jx::value_eq(v, v);
}

// 0.5 * (a + b): the sum first, then the product with the float 0.5.
ScriptResult midpoint(const ScriptValue& a, const ScriptValue& b) {
  const ScriptValue sum = JX_TRY(jx::op_add(a, b));
  return jx::op_mul(ScriptValue::from_float(0.5), sum);
}

}  // namespace

ScriptResult bisect(const ScriptValue& f, const ScriptValue& a_in, const ScriptValue& b_in, const ScriptValue& n) {
  const ScriptValue zero = ScriptValue::from_int(0);
  ScriptValue fa = JX_TRY(call1(f, a_in));
  const ScriptValue fb = JX_TRY(call1(f, b_in));
  if (is_zero(fa)) return a_in;
  if (is_zero(fb)) return b_in;
  // The side of 0 is decided by 0 < value alone; a NaN at either end says
  // nothing about a sign change, and halving towards it would return a point
  // that is no root, so it fails the bracket like equal signs do.
  const bool above_a = JX_TRY(jx::op_lt(zero, fa));
  const bool above_b = JX_TRY(jx::op_lt(zero, fb));
  JX_CHECK(require(above_a != above_b && !is_nan(fa) && !is_nan(fb), "no root in the interval"));
  const int64_t count = JX_TRY(jx::to_i64(n));

  ScriptValue a = a_in, b = b_in;
  for (int64_t i = 0; i < count; ++i) {
    ScriptValue m = JX_TRY(midpoint(a, b));
    // Adjacent ends: the midpoint rounds onto one of them.
    if (jx::value_eq(m, a) || jx::value_eq(m, b)) break;
    ScriptValue fm = JX_TRY(call1(f, m));
    if (is_zero(fm)) return m;
    const bool above_m = JX_TRY(jx::op_lt(zero, fm));
    const bool above_fa = JX_TRY(jx::op_lt(zero, fa));
    if (above_m == above_fa) {
      a = std::move(m);
      fa = std::move(fm);
    } else {
      b = std::move(m);
    }
  }
  return midpoint(a, b);
}

ScriptResult bisect(const ScriptValue& f, const ScriptValue& a, const ScriptValue& b) {
  return bisect(f, a, b, ScriptValue::from_int(kDefaultHalvings));
}

ScriptResult call_bisect(jx::ArgSpan positional, std::span<const KeywordArg> keywords) {
  constexpr std::string_view kNames[] = {"f", "a", "b", "n"};
  if (positional.size() > 4) return jx::type_error("_bisect() takes fewer positional arguments");
  ScriptValue bound[4];
  std::vector<bool> used(keywords.size(), false);
  for (size_t p = 0; p < 4; ++p) {
    if (p < positional.size()) {
      bound[p] = positional[p];
      continue;
    }
    size_t k = 0;
    while (k < keywords.size() && keywords[k].name != kNames[p]) ++k;
    if (k < keywords.size()) {
      bound[p] = keywords[k].value;
      used[k] = true;
    } else if (p < 3) {
      return jx::type_error("_bisect() missing argument " + std::string(kNames[p]));
    } else {
      bound[p] = ScriptValue::from_int(kDefaultHalvings);
    }
  }
  for (size_t k = 0; k < keywords.size(); ++k)
    if (!used[k]) return jx::type_error("_bisect() got an unexpected keyword argument");
  return bisect(bound[0], bound[1], bound[2], bound[3]);
}

}  // namespace hvnc
