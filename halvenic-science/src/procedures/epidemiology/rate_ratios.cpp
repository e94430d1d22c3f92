// Standardised mortality ratio with the exact (Garwood) Poisson limits, and
// the incidence-rate ratio of two person-time groups with the log-Wald
// interval.
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_smr_exact_ci(Num observed, Num expected, Num level) {
  JX_CHECK(require_whole_at_least(jx::new_str("observed"), observed, Num(0)));
  JX_CHECK(require(observed <= 1000, "observed counts above 1000 are not supported"));
  JX_CHECK(require_positive("the expected count", {expected}));
  JX_TRY(confidence_z(level));  // for its checks only
  const Num half = CALC((1 - level) / 2);
  // Above O + 20 sqrt(O + 1) + 50, P(X <= O) is below 4e-31: both limits lie
  // in [0, top].
  const Num top = CALC(observed + 20.0 * sqrt(observed + 1.0) + 50.0);
  const Num bottom = 0.0, halvings = 200;
  Num lambda_lower = bottom;
  if (CALC(observed != 0))
    lambda_lower = JX_TRY(bisect(poisson_lower_target(observed, half), bottom, top, halvings));
  const Num lambda_upper =
      JX_TRY(bisect(poisson_upper_target(observed, half), bottom, top, halvings));
  const Num SMR = CALC(observed / expected);
  const Num lower = CALC(lambda_lower / expected);
  const Num upper = CALC(lambda_upper / expected);
  return make_result({{"SMR", SMR}, {"lower", lower}, {"upper", upper}});
}

jx::ScriptResult procedure_hvnc_incidence_rate_ratio_ci(Num events1, Num time1, Num events2,
                                                        Num time2, Num level) {
  JX_CHECK(require_whole_at_least(jx::new_str("events1"), events1, Num(1)));
  JX_CHECK(require_whole_at_least(jx::new_str("events2"), events2, Num(1)));
  JX_CHECK(require_positive("the person-times", {time1, time2}));
  const Num z = JX_TRY(confidence_z(level));
  const Num rate1 = CALC(events1 / time1);
  const Num rate2 = CALC(events2 / time2);
  const Num IRR = CALC(rate1 / rate2);
  const Num se = CALC(sqrt(1 / events1 + 1 / events2));
  const Num lower = CALC(IRR * exp(-z * se));
  const Num upper = CALC(IRR * exp(z * se));
  return make_result({{"IRR", IRR}, {"lower", lower}, {"upper", upper}});
}

}  // namespace hvnc
