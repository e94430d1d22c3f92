// Constant-rate infusion into one compartment: the time at which the
// concentration reaches a fraction f of its steady state, t = -ln(1 - f) V / CL.
#include "hvnc/helpers.h"
#include "procedures/pk/pk.h"
#include "jx/math_module.h"
#include "jx/ops.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult procedure_hvnc_pk_time_to_steady_state_fraction(ScriptValue CL, ScriptValue V, ScriptValue f) {
  JX_CHECK(require_positive("the clearance CL and the volume V", {CL, V}));
  const ScriptValue strict = ScriptValue::from_bool(true);
  JX_CHECK(require_fraction(jx::new_str("the fraction f"), f, strict, strict));
  // -ln(1 - f) by log1p, so a tiny f keeps its digits instead of giving 0.
  const ScriptValue n = JX_TRY(jx::op_neg(JX_TRY(jx::call_math_function("log1p", JX_TRY(jx::op_neg(f))))));
  const ScriptValue k = JX_TRY(jx::op_truediv(CL, V));
  const ScriptValue t = JX_TRY(jx::op_truediv(n, k));
  return make_result(jx::new_dict({{jx::new_str("t"), t}}));
}

}  // namespace hvnc
