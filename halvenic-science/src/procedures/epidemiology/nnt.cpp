// Absolute risk reduction of a two-arm trial with its unpooled Wald
// interval, and the number needed to treat with the inverted interval.
#include "hvnc/helpers.h"
#include "jx/compare.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult procedure_hvnc_nnt_ci(ScriptValue events_t, ScriptValue n_t, ScriptValue events_c, ScriptValue n_c,
                                   ScriptValue level) {
  const ScriptValue zero = ScriptValue::from_int(0), one = ScriptValue::from_int(1);
  // The counts in this order, not the pack's: both event counts first.
  JX_CHECK(require_whole_at_least(jx::new_str("events_t"), events_t, zero));
  JX_CHECK(require_whole_at_least(jx::new_str("events_c"), events_c, zero));
  JX_CHECK(require_whole_at_least(jx::new_str("n_t"), n_t, one));
  JX_CHECK(require_whole_at_least(jx::new_str("n_c"), n_c, one));
  const bool fits = JX_TRY(jx::op_le(events_t, n_t)) && JX_TRY(jx::op_le(events_c, n_c));
  JX_CHECK(require(fits, "events cannot exceed the group size"));
  const ScriptValue z = JX_TRY(confidence_z(level));
  const ScriptValue pt = JX_TRY(jx::op_truediv(events_t, n_t));
  const ScriptValue pc = JX_TRY(jx::op_truediv(events_c, n_c));
  const ScriptValue ARR = JX_TRY(jx::op_sub(pc, pt));
  const ScriptValue vt = JX_TRY(jx::op_truediv(JX_TRY(jx::op_mul(pt, JX_TRY(jx::op_sub(one, pt)))), n_t));
  const ScriptValue vc = JX_TRY(jx::op_truediv(JX_TRY(jx::op_mul(pc, JX_TRY(jx::op_sub(one, pc)))), n_c));
  const ScriptValue se = JX_TRY(jx::call_math_function("sqrt", JX_TRY(jx::op_add(vt, vc))));
  const ScriptValue lower = JX_TRY(jx::op_sub(ARR, JX_TRY(jx::op_mul(z, se))));
  const ScriptValue upper = JX_TRY(jx::op_add(ARR, JX_TRY(jx::op_mul(z, se))));
  // Above zero at the lower limit, so at the estimate and the upper one too.
  JX_CHECK(require(JX_TRY(jx::op_lt(zero, lower)),
                   "the interval for the risk reduction does not exclude zero (or shows harm): the NNT interval is "
                   "not finite"));
  const ScriptValue NNT = JX_TRY(jx::op_truediv(one, ARR));
  const ScriptValue NNT_lower = JX_TRY(jx::op_truediv(one, upper));
  const ScriptValue NNT_upper = JX_TRY(jx::op_truediv(one, lower));
  return make_result(jx::new_dict({{jx::new_str("ARR"), ARR},
                                   {jx::new_str("ARR_lower"), lower},
                                   {jx::new_str("ARR_upper"), upper},
                                   {jx::new_str("NNT"), NNT},
                                   {jx::new_str("NNT_lower"), NNT_lower},
                                   {jx::new_str("NNT_upper"), NNT_upper}}));
}

}  // namespace hvnc
