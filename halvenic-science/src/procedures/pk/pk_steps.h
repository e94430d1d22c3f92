// Small runtime steps that the pharmacokinetic bodies repeat. Each is the
// same runtime operations the formula names, in the same order, so the work
// budget and every rounding are those of the written formula.
#pragma once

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

}  // namespace hvnc::pk
