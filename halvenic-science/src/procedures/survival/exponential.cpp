// The exponential survival model: the maximum-likelihood constant hazard of
// one sample with its mean and median survival, and the hazard ratio of two
// samples with its log-scale Wald interval.
#include "procedures/survival/survival.h"
#include "procedures/survival/survival_steps.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_exponential_survival_fit(Num times, Num events) {
  const survival::Sample sample = JX_TRY(survival::checked_sample(times, events, "times"));
  const Num hazard = JX_TRY(exponential_hazard(sample.times, sample.events));
  const Num mean = CALC(1.0 / hazard);
  const Num ln2 = JX_TRY(module_ln2());
  const Num median = CALC(ln2 / hazard);
  return make_result({{"hazard", hazard}, {"mean", mean}, {"median", median}});
}

jx::ScriptResult procedure_hvnc_exponential_hazard_ratio(Num times1, Num events1, Num times2,
                                                         Num events2, Num level) {
  const survival::Sample g1 = JX_TRY(survival::checked_sample(times1, events1, "group 1"));
  const survival::Sample g2 = JX_TRY(survival::checked_sample(times2, events2, "group 2"));
  const Num h1 = JX_TRY(exponential_hazard(g1.times, g1.events));
  const Num h2 = JX_TRY(exponential_hazard(g2.times, g2.events));
  const Num z = JX_TRY(confidence_z(level));
  const Num HR = CALC(h1 / h2);  // group 2 is the reference
  const Num d1 = JX_TRY(jx::builtin_sum(g1.events));
  const Num d2 = JX_TRY(jx::builtin_sum(g2.events));
  const Num se = CALC(sqrt(1.0 / d1 + 1.0 / d2));  // of ln HR
  const Num lower = CALC(HR * exp(-z * se));
  const Num upper = CALC(HR * exp(z * se));
  return make_result({{"HR", HR}, {"lower", lower}, {"upper", upper}});
}

}  // namespace hvnc
