// Repeated oral doses at steady state (one compartment, first-order
// absorption and elimination): the peak, its time after a dose and the
// trough, by superposition of the Bateman curves of all earlier doses.
#include "hvnc/helpers.h"
#include "procedures/pk/pk.h"
#include "jx/compare.h"
#include "jx/math_module.h"
#include "jx/ops.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult procedure_hvnc_pk_steady_state_oral(ScriptValue F, ScriptValue D, ScriptValue V, ScriptValue ka,
                                                 ScriptValue k, ScriptValue tau) {
  JX_CHECK(require_fraction(jx::new_str("the bioavailability F"), F, ScriptValue::from_bool(true),
                            ScriptValue::from_bool(false)));
  JX_CHECK(require_positive("the dose D, the volume V and the interval tau", {D, V, tau}));
  JX_CHECK(require_distinct_rates(ka, k));

  // 1 - exp(-rate tau) as -expm1, which keeps its digits for short intervals.
  const ScriptValue r_k =
      JX_TRY(jx::op_neg(JX_TRY(jx::call_math_function("expm1", JX_TRY(jx::op_mul(JX_TRY(jx::op_neg(k)), tau))))));
  const ScriptValue r_a =
      JX_TRY(jx::op_neg(JX_TRY(jx::call_math_function("expm1", JX_TRY(jx::op_mul(JX_TRY(jx::op_neg(ka)), tau))))));
  const ScriptValue dose = JX_TRY(jx::op_mul(JX_TRY(jx::op_mul(F, D)), ka));
  const ScriptValue c = JX_TRY(jx::op_truediv(dose, JX_TRY(jx::op_mul(V, JX_TRY(jx::op_sub(ka, k))))));
  const ScriptValue curve = steady_state_oral_curve(c, k, r_k, ka, r_a);

  // dC/dt = 0; for ka < k numerator and denominator are both negative.
  const ScriptValue num = JX_TRY(jx::op_mul(ka, r_k));
  const ScriptValue den = JX_TRY(jx::op_mul(k, r_a));
  const ScriptValue log_ratio = JX_TRY(jx::call_math_function("log", JX_TRY(jx::op_truediv(num, den))));
  const ScriptValue t_max = JX_TRY(jx::op_truediv(log_ratio, JX_TRY(jx::op_sub(ka, k))));
  bool inside = JX_TRY(jx::op_lt(ScriptValue::from_int(0), t_max));
  if (inside) inside = JX_TRY(jx::op_lt(t_max, tau));
  JX_CHECK(require(inside, "the steady-state peak does not fall inside the dosing interval"));

  const ScriptValue c_max = JX_TRY(jx::call_function(curve, jx::ArgSpan(&t_max, 1)));
  const ScriptValue c_min = JX_TRY(jx::call_function(curve, jx::ArgSpan(&tau, 1)));
  return make_result(jx::new_dict(
      {{jx::new_str("C_max_ss"), c_max}, {jx::new_str("t_max_ss"), t_max}, {jx::new_str("C_min_ss"), c_min}}));
}

}  // namespace hvnc
