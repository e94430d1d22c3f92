// Repeated oral doses at steady state (one compartment, first-order
// absorption and elimination): the peak, its time after a dose and the
// trough, by superposition of the Bateman curves of all earlier doses.
#include "procedures/pk/pk.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_pk_steady_state_oral(Num F, Num D, Num V, Num ka, Num k, Num tau) {
  JX_CHECK(require_fraction(jx::new_str("the bioavailability F"), F, jx::ScriptValue::from_bool(true),
                            jx::ScriptValue::from_bool(false)));
  JX_CHECK(require_positive("the dose D, the volume V and the interval tau", {D, V, tau}));
  JX_CHECK(require_distinct_rates(ka, k));

  // 1 - exp(-rate tau) as -expm1, which keeps its digits for short intervals.
  const Num r_k = CALC(-expm1(-k * tau));
  const Num r_a = CALC(-expm1(-ka * tau));
  const Num c = CALC(F * D * ka / (V * (ka - k)));
  const Num curve = steady_state_oral_curve(c, k, r_k, ka, r_a);

  // dC/dt = 0; for ka < k numerator and denominator are both negative.
  const Num t_max_ss = CALC(log(ka * r_k / (k * r_a)) / (ka - k));
  JX_CHECK(require(0 < t_max_ss && t_max_ss < tau, "the steady-state peak does not fall inside the dosing interval"));

  const Num C_max_ss = CALC(call(curve, t_max_ss));
  const Num C_min_ss = CALC(call(curve, tau));
  return make_result({{"C_max_ss", C_max_ss}, {"t_max_ss", t_max_ss}, {"C_min_ss", C_min_ss}});
}

}  // namespace hvnc
