// First-order absorption into one compartment (the Bateman function): the
// peak of an oral dose, its concentration and area at a time; the effect
// compartment after an IV bolus, whose curve has the same two-exponential
// form; and require_distinct_rates, the check every body of that form makes
// before it divides by the difference of its two rate constants.
#include "procedures/pk/pk.h"

namespace hvnc {

namespace {

// The bioavailable fraction: finite, then 0 < F <= 1.
jx::ScriptResult require_bioavailability(const Num& F) {
  return require_fraction(jx::new_str("the bioavailability F"), F, jx::ScriptValue::from_bool(true),
                          jx::ScriptValue::from_bool(false));
}

}  // namespace

jx::ScriptResult require_distinct_rates(const jx::ScriptValue& a, const jx::ScriptValue& b) {
  JX_CHECK(require_positive("the rate constants ka and k", {a, b}));
  const Num gap = CALC(abs(a - b));
  // A gap of exactly one millionth of the larger constant is refused too.
  JX_CHECK(require(1e-06 * max(a, b) < gap, "ka equals k: the Bateman form does not apply (ka = k is not covered)"));
  return jx::ScriptValue::none();
}

jx::ScriptResult procedure_hvnc_pk_oral_peak(Num F, Num D, Num V, Num ka, Num k) {
  JX_CHECK(require_bioavailability(F));
  JX_CHECK(require_positive("the dose D and the volume V", {D, V}));
  JX_CHECK(require_distinct_rates(ka, k));
  // For ka < k both logarithm and difference are negative and t_max positive.
  const Num t_max = CALC(log(ka / k) / (ka - k));
  const Num C_max = CALC(F * D / V * exp(-k * t_max));
  return make_result({{"t_max", t_max}, {"C_max", C_max}});
}

jx::ScriptResult procedure_hvnc_pk_oral_concentration(Num F, Num D, Num V, Num ka, Num k, Num t) {
  JX_CHECK(require_bioavailability(F));
  JX_CHECK(require_positive("the dose D and the volume V", {D, V}));
  JX_CHECK(require_distinct_rates(ka, k));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const Num A = CALC(F * D / V * ka / (ka - k));
  // C uses exp itself: the difference of the two exponentials.
  const Num C = CALC(A * (exp(-k * t) - exp(-ka * t)));
  // The integral from 0 to t, A ((1 - e^-kt) / k - (1 - e^-ka t) / ka),
  // written with expm1 so that small k t and ka t keep their digits.
  const Num AUC_0_t = CALC(A * (-expm1(-k * t) / k + expm1(-ka * t) / ka));
  return make_result({{"C", C}, {"AUC_0_t", AUC_0_t}});
}

jx::ScriptResult procedure_hvnc_pk_effect_site_concentration(Num D, Num V, Num k, Num ke0, Num t) {
  JX_CHECK(require_positive("the dose D and the volume V", {D, V}));
  // ke0 enters the pair as the entry constant, so the texts name ka.
  JX_CHECK(require_distinct_rates(ke0, k));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const Num Ce = CALC(D / V * ke0 / (ke0 - k) * (exp(-k * t) - exp(-ke0 * t)));
  // The peak, where dCe/dt = 0 and Ce meets the plasma curve.
  const Num t_peak = CALC(log(ke0 / k) / (ke0 - k));
  const Num Ce_peak = CALC(D / V * exp(-k * t_peak));
  return make_result({{"Ce", Ce}, {"t_peak", t_peak}, {"Ce_peak", Ce_peak}});
}

}  // namespace hvnc
