// Single-dose one-compartment models with first-order elimination: the IV
// bolus (its concentration and its area), the constant-rate infusion (still
// running, and of fixed duration) and the loading bolus with its maintenance
// rate. Inputs in SI; every factor 1 - exp(-x) is -expm1(-x), so that small
// exponents keep their digits.
#include "hvnc/helpers.h"
#include "procedures/pk/pk.h"
#include "jx/compare.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "pk_steps.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult procedure_hvnc_pk_iv_bolus_concentration(ScriptValue D, ScriptValue V, ScriptValue k, ScriptValue t) {
  JX_CHECK(require_positive("the dose D, the volume V and the rate constant k", {D, V, k}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  // The fraction remaining is the same exponential factor.
  const ScriptValue f = JX_TRY(pk::decay(k, t));
  const ScriptValue c0 = JX_TRY(jx::op_truediv(D, V));
  const ScriptValue C = JX_TRY(jx::op_mul(c0, f));
  return make_result(jx::new_dict({{jx::new_str("C"), C}, {jx::new_str("fraction_remaining"), f}}));
}

ScriptResult procedure_hvnc_pk_auc_iv_bolus(ScriptValue D, ScriptValue CL, ScriptValue V, ScriptValue t) {
  JX_CHECK(require_positive("the dose D, the clearance CL and the volume V", {D, CL, V}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const ScriptValue k = JX_TRY(jx::op_truediv(CL, V));
  const ScriptValue auc_inf = JX_TRY(jx::op_truediv(D, CL));
  // D / CL formed again for the partial area, as the formula reads.
  const ScriptValue d_cl = JX_TRY(jx::op_truediv(D, CL));
  const ScriptValue part = JX_TRY(pk::rise(k, t));
  const ScriptValue auc_t = JX_TRY(jx::op_mul(d_cl, part));
  return make_result(jx::new_dict({{jx::new_str("AUC_inf"), auc_inf}, {jx::new_str("AUC_0_t"), auc_t}}));
}

ScriptResult procedure_hvnc_pk_infusion_concentration(ScriptValue R0, ScriptValue CL, ScriptValue V, ScriptValue t) {
  JX_CHECK(require_positive("the infusion rate R0, the clearance CL and the volume V", {R0, CL, V}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const ScriptValue c_ss = JX_TRY(jx::op_truediv(R0, CL));
  // x = ((-CL) / V) * t: the rate constant is formed from the negated CL.
  const ScriptValue neg_cl = JX_TRY(jx::op_neg(CL));
  const ScriptValue neg_k = JX_TRY(jx::op_truediv(neg_cl, V));
  const ScriptValue x = JX_TRY(jx::op_mul(neg_k, t));
  const ScriptValue part = JX_TRY(pk::one_minus_exp(x));
  const ScriptValue C = JX_TRY(jx::op_mul(c_ss, part));
  return make_result(jx::new_dict({{jx::new_str("C"), C}, {jx::new_str("C_ss"), c_ss}}));
}

ScriptResult procedure_hvnc_pk_short_infusion(ScriptValue R0, ScriptValue T_inf, ScriptValue CL, ScriptValue V,
                                              ScriptValue t) {
  JX_CHECK(require_positive("the infusion rate R0, the duration T_inf, the clearance CL and the volume V",
                            {R0, T_inf, CL, V}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const ScriptValue k = JX_TRY(jx::op_truediv(CL, V));
  const ScriptValue level = JX_TRY(jx::op_truediv(R0, CL));
  const ScriptValue rise_end = JX_TRY(pk::rise(k, T_inf));
  const ScriptValue c_end = JX_TRY(jx::op_mul(level, rise_end));
  ScriptValue C;
  if (JX_TRY(jx::op_le(t, T_inf))) {
    // During the infusion, its end included (where both forms agree, this
    // one is computed); R0 / CL formed again.
    const ScriptValue level_t = JX_TRY(jx::op_truediv(R0, CL));
    const ScriptValue part = JX_TRY(pk::rise(k, t));
    C = JX_TRY(jx::op_mul(level_t, part));
  } else {
    const ScriptValue since_end = JX_TRY(jx::op_sub(t, T_inf));
    const ScriptValue part = JX_TRY(pk::decay(k, since_end));
    C = JX_TRY(jx::op_mul(c_end, part));
  }
  return make_result(jx::new_dict({{jx::new_str("C"), C}, {jx::new_str("C_end"), c_end}}));
}

ScriptResult procedure_hvnc_pk_loading_maintenance(ScriptValue C_target, ScriptValue V, ScriptValue CL) {
  JX_CHECK(require_positive("the target concentration, the volume V and the clearance CL", {C_target, V, CL}));
  const ScriptValue LD = JX_TRY(jx::op_mul(C_target, V));
  const ScriptValue R0 = JX_TRY(jx::op_mul(C_target, CL));
  return make_result(jx::new_dict({{jx::new_str("LD"), LD}, {jx::new_str("R0"), R0}}));
}

}  // namespace hvnc
