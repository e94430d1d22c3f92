// Standardised mortality ratio with the exact (Garwood) Poisson limits, and
// the incidence-rate ratio of two person-time groups with the log-Wald
// interval.
#include "hvnc/helpers.h"
#include "jx/compare.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult procedure_hvnc_smr_exact_ci(ScriptValue observed, ScriptValue expected, ScriptValue level) {
  JX_CHECK(require_whole_at_least(jx::new_str("observed"), observed, ScriptValue::from_int(0)));
  JX_CHECK(require(JX_TRY(jx::op_le(observed, ScriptValue::from_int(1000))), "observed counts above 1000 are not supported"));
  JX_CHECK(require_positive(jx::new_str("the expected count"), jx::new_list({expected})));
  JX_TRY(confidence_z(level));  // for its checks only
  const ScriptValue half =
      JX_TRY(jx::op_truediv(JX_TRY(jx::op_sub(ScriptValue::from_int(1), level)), ScriptValue::from_int(2)));
  // Above O + 20 sqrt(O + 1) + 50, P(X <= O) is below 4e-31: both limits lie
  // in [0, top].
  const ScriptValue spread = JX_TRY(jx::call_math_function(
      "sqrt", JX_TRY(jx::op_add(observed, ScriptValue::from_float(1.0)))));
  const ScriptValue top = JX_TRY(jx::op_add(
      JX_TRY(jx::op_add(observed, JX_TRY(jx::op_mul(ScriptValue::from_float(20.0), spread)))),
      ScriptValue::from_float(50.0)));
  const ScriptValue bottom = ScriptValue::from_float(0.0), halvings = ScriptValue::from_int(200);
  ScriptValue lambda_lower = bottom;
  if (!jx::value_eq(observed, ScriptValue::from_int(0)))
    lambda_lower = JX_TRY(bisect(poisson_lower_target(observed, half), bottom, top, halvings));
  const ScriptValue lambda_upper = JX_TRY(bisect(poisson_upper_target(observed, half), bottom, top, halvings));
  const ScriptValue SMR = JX_TRY(jx::op_truediv(observed, expected));
  const ScriptValue lower = JX_TRY(jx::op_truediv(lambda_lower, expected));
  const ScriptValue upper = JX_TRY(jx::op_truediv(lambda_upper, expected));
  return make_result(
      jx::new_dict({{jx::new_str("SMR"), SMR}, {jx::new_str("lower"), lower}, {jx::new_str("upper"), upper}}));
}

ScriptResult procedure_hvnc_incidence_rate_ratio_ci(ScriptValue events1, ScriptValue time1, ScriptValue events2,
                                                    ScriptValue time2, ScriptValue level) {
  const ScriptValue one = ScriptValue::from_int(1);
  JX_CHECK(require_whole_at_least(jx::new_str("events1"), events1, one));
  JX_CHECK(require_whole_at_least(jx::new_str("events2"), events2, one));
  JX_CHECK(require_positive(jx::new_str("the person-times"), jx::new_list({time1, time2})));
  const ScriptValue z = JX_TRY(confidence_z(level));
  const ScriptValue rate1 = JX_TRY(jx::op_truediv(events1, time1));
  const ScriptValue rate2 = JX_TRY(jx::op_truediv(events2, time2));
  const ScriptValue IRR = JX_TRY(jx::op_truediv(rate1, rate2));
  const ScriptValue v = JX_TRY(jx::op_add(JX_TRY(jx::op_truediv(one, events1)), JX_TRY(jx::op_truediv(one, events2))));
  const ScriptValue se = JX_TRY(jx::call_math_function("sqrt", v));
  const ScriptValue lower =
      JX_TRY(jx::op_mul(IRR, JX_TRY(jx::call_math_function("exp", JX_TRY(jx::op_mul(JX_TRY(jx::op_neg(z)), se))))));
  const ScriptValue upper = JX_TRY(jx::op_mul(IRR, JX_TRY(jx::call_math_function("exp", JX_TRY(jx::op_mul(z, se))))));
  return make_result(
      jx::new_dict({{jx::new_str("IRR"), IRR}, {jx::new_str("lower"), lower}, {jx::new_str("upper"), upper}}));
}

}  // namespace hvnc
