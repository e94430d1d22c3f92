// Hepatic clearance and the liver's extraction ratio from the blood flow,
// the unbound fraction and the intrinsic clearance, under the well-stirred
// and the parallel-tube (sinusoidal) liver models, with their shared input
// check require_hepatic_inputs.
#include "hvnc/helpers.h"
#include "procedures/pk/pk.h"
#include "jx/ops.h"
#include "pk_steps.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult require_hepatic_inputs(const ScriptValue& Q, const ScriptValue& fu, const ScriptValue& CL_int) {
  // The flows before the fraction, although fu is the second input.
  JX_CHECK(require_positive("the blood flow Q and the intrinsic clearance CL_int", {Q, CL_int}));
  JX_CHECK(require_fraction(jx::new_str("the unbound fraction fu"), fu, ScriptValue::from_bool(true),
                            ScriptValue::from_bool(false)));
  return ScriptValue::none();
}

ScriptResult procedure_hvnc_pk_hepatic_clearance_well_stirred(ScriptValue Q, ScriptValue fu, ScriptValue CL_int) {
  JX_CHECK(require_hepatic_inputs(Q, fu, CL_int));
  // CL_H = ((Q fu) CL_int) / (Q + fu CL_int).
  const ScriptValue q_fu = JX_TRY(jx::op_mul(Q, fu));
  const ScriptValue top = JX_TRY(jx::op_mul(q_fu, CL_int));
  const ScriptValue unbound = JX_TRY(jx::op_mul(fu, CL_int));
  const ScriptValue bottom = JX_TRY(jx::op_add(Q, unbound));
  const ScriptValue cl_h = JX_TRY(jx::op_truediv(top, bottom));
  const ScriptValue E = JX_TRY(jx::op_truediv(cl_h, Q));
  return make_result(jx::new_dict({{jx::new_str("CL_H"), cl_h}, {jx::new_str("E"), E}}));
}

ScriptResult procedure_hvnc_pk_hepatic_clearance_parallel_tube(ScriptValue Q, ScriptValue fu, ScriptValue CL_int) {
  JX_CHECK(require_hepatic_inputs(Q, fu, CL_int));
  // E = 1 - exp(-fu CL_int / Q), the negation applied to fu before the
  // product; expm1 keeps a small fu CL_int / Q exact to its last digits.
  const ScriptValue fu_cl = JX_TRY(pk::neg_times(fu, CL_int));
  const ScriptValue x = JX_TRY(jx::op_truediv(fu_cl, Q));
  const ScriptValue E = JX_TRY(pk::one_minus_exp(x));
  const ScriptValue cl_h = JX_TRY(jx::op_mul(Q, E));
  return make_result(jx::new_dict({{jx::new_str("CL_H"), cl_h}, {jx::new_str("E"), E}}));
}

}  // namespace hvnc
