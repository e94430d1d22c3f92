// Small runtime steps that the pharmacokinetic bodies repeat. Each is the
// same runtime operations the formula names, in the same order, so the work
// budget and every rounding are those of the written formula.
#pragma once

#include "hvnc/helpers.h"
#include "jx/compare.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "jx/value.h"

namespace hvnc::pk {

// (-a) * b: the negation (uncharged) applied to a, then one product.
inline jx::ScriptResult neg_times(const jx::ScriptValue& a, const jx::ScriptValue& b) {
  const jx::ScriptValue neg_a = JX_TRY(jx::op_neg(a));
  return jx::op_mul(neg_a, b);
}

// 1 - exp(x) as -expm1(x), which keeps its digits for small x.
inline jx::ScriptResult one_minus_exp(const jx::ScriptValue& x) {
  const jx::ScriptValue e = JX_TRY(jx::call_math_function("expm1", x));
  return jx::op_neg(e);
}

// exp((-a) * b): the decay factor of a rate a over a time b.
inline jx::ScriptResult decay(const jx::ScriptValue& a, const jx::ScriptValue& b) {
  const jx::ScriptValue x = JX_TRY(neg_times(a, b));
  return jx::call_math_function("exp", x);
}

// 1 - exp((-a) * b) as -expm1((-a) * b): the rise of a rate a over a time b.
inline jx::ScriptResult rise(const jx::ScriptValue& a, const jx::ScriptValue& b) {
  const jx::ScriptValue x = JX_TRY(neg_times(a, b));
  return one_minus_exp(x);
}

// The checks of a concentration-time profile, in order: strictly increasing
// times, then no negative concentration. Each check compares every pair (or
// entry) before its verdict, so the work charged does not depend on where a
// fault lies.
inline jx::ScriptResult require_profile_order(const jx::ValueVec& ts, const jx::ValueVec& cs) {
  bool increasing = true;
  for (size_t i = 1; i < ts.size(); ++i) increasing &= JX_TRY(jx::op_lt(ts[i - 1], ts[i]));
  JX_CHECK(require(increasing, "the times must increase strictly"));
  bool nonnegative = true;
  for (const jx::ScriptValue& c : cs) nonnegative &= JX_TRY(jx::op_le(jx::ScriptValue::from_int(0), c));
  return require(nonnegative, "concentrations cannot be negative");
}

}  // namespace hvnc::pk
