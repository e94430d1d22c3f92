// The exponential survival model: the maximum-likelihood constant hazard of
// one sample with its mean and median survival, and the hazard ratio of two
// samples with its log-scale Wald interval.
#include "hvnc/helpers.h"
#include "jx/builtins.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "procedures/survival/survival.h"
#include "procedures/survival/survival_steps.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult procedure_hvnc_exponential_survival_fit(ScriptValue times, ScriptValue events) {
  const survival::Sample sample = JX_TRY(survival::checked_sample(times, events, "times"));
  const ScriptValue hazard = JX_TRY(exponential_hazard(sample.times, sample.events));
  const ScriptValue mean = JX_TRY(jx::op_truediv(ScriptValue::from_float(1.0), hazard));
  const ScriptValue median = JX_TRY(jx::op_truediv(JX_TRY(module_ln2()), hazard));
  return make_result(
      jx::new_dict({{jx::new_str("hazard"), hazard}, {jx::new_str("mean"), mean}, {jx::new_str("median"), median}}));
}

ScriptResult procedure_hvnc_exponential_hazard_ratio(ScriptValue times1, ScriptValue events1, ScriptValue times2,
                                                     ScriptValue events2, ScriptValue level) {
  const survival::Sample g1 = JX_TRY(survival::checked_sample(times1, events1, "group 1"));
  const survival::Sample g2 = JX_TRY(survival::checked_sample(times2, events2, "group 2"));
  const ScriptValue h1 = JX_TRY(exponential_hazard(g1.times, g1.events));
  const ScriptValue h2 = JX_TRY(exponential_hazard(g2.times, g2.events));
  const ScriptValue z = JX_TRY(confidence_z(level));
  const ScriptValue HR = JX_TRY(jx::op_truediv(h1, h2));  // group 2 is the reference
  const ScriptValue d1 = JX_TRY(jx::builtin_sum(g1.events));
  const ScriptValue d2 = JX_TRY(jx::builtin_sum(g2.events));
  const ScriptValue one = ScriptValue::from_float(1.0);
  const ScriptValue inv1 = JX_TRY(jx::op_truediv(one, d1));
  const ScriptValue inv2 = JX_TRY(jx::op_truediv(one, d2));
  const ScriptValue se = JX_TRY(jx::call_math_function("sqrt", JX_TRY(jx::op_add(inv1, inv2))));
  const ScriptValue down = JX_TRY(jx::op_mul(JX_TRY(jx::op_neg(z)), se));
  const ScriptValue lower = JX_TRY(jx::op_mul(HR, JX_TRY(jx::call_math_function("exp", down))));
  const ScriptValue up = JX_TRY(jx::op_mul(z, se));
  const ScriptValue upper = JX_TRY(jx::op_mul(HR, JX_TRY(jx::call_math_function("exp", up))));
  return make_result(
      jx::new_dict({{jx::new_str("HR"), HR}, {jx::new_str("lower"), lower}, {jx::new_str("upper"), upper}}));
}

}  // namespace hvnc
