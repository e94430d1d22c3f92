// Single-dose one-compartment models with first-order elimination: the IV
// bolus (its concentration and its area), the constant-rate infusion (still
// running, and of fixed duration) and the loading bolus with its maintenance
// rate. Inputs in SI; every factor 1 - exp(-x) is -expm1(-x), so that small
// exponents keep their digits.
#include "procedures/pk/pk.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_pk_iv_bolus_concentration(Num D, Num V, Num k, Num t) {
  JX_CHECK(require_positive("the dose D, the volume V and the rate constant k", {D, V, k}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  // The fraction remaining is the same exponential factor.
  const Num f = CALC(exp(-k * t));
  const Num C = CALC(D / V * f);
  return make_result({{"C", C}, {"fraction_remaining", f}});
}

jx::ScriptResult procedure_hvnc_pk_auc_iv_bolus(Num D, Num CL, Num V, Num t) {
  JX_CHECK(require_positive("the dose D, the clearance CL and the volume V", {D, CL, V}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const Num k = CALC(CL / V);
  const Num AUC_inf = CALC(D / CL);
  // D / CL formed again for the partial area, as the formula reads.
  const Num AUC_0_t = CALC(D / CL * -expm1(-k * t));
  return make_result({{"AUC_inf", AUC_inf}, {"AUC_0_t", AUC_0_t}});
}

jx::ScriptResult procedure_hvnc_pk_infusion_concentration(Num R0, Num CL, Num V, Num t) {
  JX_CHECK(require_positive("the infusion rate R0, the clearance CL and the volume V", {R0, CL, V}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const Num C_ss = CALC(R0 / CL);
  // The exponent ((-CL) / V) t: the rate constant is formed from the negated CL.
  const Num C = CALC(C_ss * -expm1(-CL / V * t));
  return make_result({{"C", C}, {"C_ss", C_ss}});
}

jx::ScriptResult procedure_hvnc_pk_short_infusion(Num R0, Num T_inf, Num CL, Num V, Num t) {
  JX_CHECK(require_positive("the infusion rate R0, the duration T_inf, the clearance CL and the volume V",
                            {R0, T_inf, CL, V}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const Num k = CALC(CL / V);
  const Num C_end = CALC(R0 / CL * -expm1(-k * T_inf));
  Num C;
  if (CALC(t <= T_inf)) {
    // During the infusion, its end included (where both forms agree, this
    // one is computed); R0 / CL formed again.
    C = CALC(R0 / CL * -expm1(-k * t));
  } else {
    const Num since_end = CALC(t - T_inf);
    C = CALC(C_end * exp(-k * since_end));
  }
  return make_result({{"C", C}, {"C_end", C_end}});
}

jx::ScriptResult procedure_hvnc_pk_loading_maintenance(Num C_target, Num V, Num CL) {
  JX_CHECK(require_positive("the target concentration, the volume V and the clearance CL", {C_target, V, CL}));
  const Num LD = CALC(C_target * V);
  const Num R0 = CALC(C_target * CL);
  return make_result({{"LD", LD}, {"R0", R0}});
}

}  // namespace hvnc
