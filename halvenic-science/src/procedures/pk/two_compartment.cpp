// The linear two-compartment model after an IV bolus, both ways: from the
// biexponential curve C(t) = A exp(-alpha t) + B exp(-beta t) to the central
// volume and the micro-constants, and from the micro-constants to the
// exponents, the coefficients and the concentration at a time.
#include "hvnc/helpers.h"
#include "procedures/pk/pk.h"
#include "jx/builtins.h"  // builtin_min_max
#include "jx/compare.h"
#include "jx/math_module.h"
#include "jx/ops.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult procedure_hvnc_pk_two_compartment_micro_constants(ScriptValue D, ScriptValue A, ScriptValue alpha,
                                                               ScriptValue B, ScriptValue beta) {
  JX_CHECK(require_positive("D, A, alpha, B and beta", {D, A, alpha, B, beta}));
  // alpha must stand above beta by more than a relative 1e-9; 1 + 1e-9 is
  // itself a runtime sum.
  const ScriptValue margin = JX_TRY(jx::op_add(ScriptValue::from_int(1), ScriptValue::from_float(1e-9)));
  JX_CHECK(require(JX_TRY(jx::op_lt(JX_TRY(jx::op_mul(beta, margin)), alpha)), "alpha must exceed beta"));

  const ScriptValue V1 = JX_TRY(jx::op_truediv(D, JX_TRY(jx::op_add(A, B))));
  const ScriptValue a_beta = JX_TRY(jx::op_mul(A, beta));
  const ScriptValue b_alpha = JX_TRY(jx::op_mul(B, alpha));
  const ScriptValue k21 = JX_TRY(jx::op_truediv(JX_TRY(jx::op_add(a_beta, b_alpha)), JX_TRY(jx::op_add(A, B))));
  const ScriptValue k10 = JX_TRY(jx::op_truediv(JX_TRY(jx::op_mul(alpha, beta)), k21));
  const ScriptValue k12 = JX_TRY(jx::op_sub(JX_TRY(jx::op_sub(JX_TRY(jx::op_add(alpha, beta)), k21)), k10));
  const ScriptValue CL = JX_TRY(jx::op_mul(k10, V1));
  const ScriptValue ratio = JX_TRY(jx::op_truediv(k12, k21));
  const ScriptValue Vss = JX_TRY(jx::op_mul(V1, JX_TRY(jx::op_add(ScriptValue::from_float(1.0), ratio))));
  return make_result(jx::new_dict({{jx::new_str("V1"), V1},
                                   {jx::new_str("k10"), k10},
                                   {jx::new_str("k12"), k12},
                                   {jx::new_str("k21"), k21},
                                   {jx::new_str("CL"), CL},
                                   {jx::new_str("Vss"), Vss}}));
}

ScriptResult procedure_hvnc_pk_two_compartment_bolus(ScriptValue D, ScriptValue V1, ScriptValue k10, ScriptValue k12,
                                                     ScriptValue k21, ScriptValue t) {
  JX_CHECK(require_positive("D, V1, k10, k12 and k21", {D, V1, k10, k12, k21}));
  JX_CHECK(require_nonnegative("the time t", {t}));

  // The exponents are the roots of x^2 - s x + k10 k21. The smaller comes
  // from the product of the roots, not from s - q, where it would cancel.
  const ScriptValue s = JX_TRY(jx::op_add(JX_TRY(jx::op_add(k10, k12)), k21));
  const ScriptValue s2 = JX_TRY(jx::op_mul(s, s));
  const ScriptValue p4 = JX_TRY(jx::op_mul(JX_TRY(jx::op_mul(ScriptValue::from_float(4.0), k10)), k21));
  const ScriptValue d = JX_TRY(jx::op_sub(s2, p4));
  const ScriptValue candidates[] = {ScriptValue::from_float(0.0), d};
  const ScriptValue q = JX_TRY(jx::call_math_function("sqrt", JX_TRY(jx::builtin_min_max(candidates, true))));
  const ScriptValue alpha = JX_TRY(jx::op_truediv(JX_TRY(jx::op_add(s, q)), ScriptValue::from_float(2.0)));
  const ScriptValue beta = JX_TRY(jx::op_truediv(JX_TRY(jx::op_mul(k10, k21)), alpha));
  // Positive rate constants keep the roots apart; roots within a relative
  // 1e-9 come only from rounding, and the coefficients would divide by it.
  const ScriptValue tolerance = JX_TRY(jx::op_mul(ScriptValue::from_float(1e-9), alpha));
  JX_CHECK(require(JX_TRY(jx::op_lt(tolerance, JX_TRY(jx::op_sub(alpha, beta)))),
                   "the two exponents coincide (degenerate model)"));

  const ScriptValue c0 = JX_TRY(jx::op_truediv(D, V1));
  const ScriptValue A_num = JX_TRY(jx::op_mul(c0, JX_TRY(jx::op_sub(alpha, k21))));
  const ScriptValue A = JX_TRY(jx::op_truediv(A_num, JX_TRY(jx::op_sub(alpha, beta))));
  const ScriptValue B_num = JX_TRY(jx::op_mul(c0, JX_TRY(jx::op_sub(k21, beta))));
  const ScriptValue B = JX_TRY(jx::op_truediv(B_num, JX_TRY(jx::op_sub(alpha, beta))));
  const ScriptValue fast = JX_TRY(jx::call_math_function("exp", JX_TRY(jx::op_mul(JX_TRY(jx::op_neg(alpha)), t))));
  const ScriptValue slow = JX_TRY(jx::call_math_function("exp", JX_TRY(jx::op_mul(JX_TRY(jx::op_neg(beta)), t))));
  const ScriptValue C = JX_TRY(jx::op_add(JX_TRY(jx::op_mul(A, fast)), JX_TRY(jx::op_mul(B, slow))));
  return make_result(jx::new_dict({{jx::new_str("alpha"), alpha},
                                   {jx::new_str("beta"), beta},
                                   {jx::new_str("A"), A},
                                   {jx::new_str("B"), B},
                                   {jx::new_str("C"), C}}));
}

}  // namespace hvnc
