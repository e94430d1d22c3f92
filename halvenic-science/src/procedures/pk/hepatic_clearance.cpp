// Hepatic clearance and the liver's extraction ratio from the blood flow,
// the unbound fraction and the intrinsic clearance, under the well-stirred
// and the parallel-tube (sinusoidal) liver models, with their shared input
// check require_hepatic_inputs.
#include "procedures/pk/pk.h"

namespace hvnc {

jx::ScriptResult require_hepatic_inputs(const jx::ScriptValue& Q, const jx::ScriptValue& fu,
                                        const jx::ScriptValue& CL_int) {
  // The flows before the fraction, although fu is the second input.
  JX_CHECK(require_positive("the blood flow Q and the intrinsic clearance CL_int", {Q, CL_int}));
  JX_CHECK(require_fraction(jx::new_str("the unbound fraction fu"), fu, jx::ScriptValue::from_bool(true),
                            jx::ScriptValue::from_bool(false)));
  return jx::ScriptValue::none();
}

jx::ScriptResult procedure_hvnc_pk_hepatic_clearance_well_stirred(Num Q, Num fu, Num CL_int) {
  JX_CHECK(require_hepatic_inputs(Q, fu, CL_int));
  const Num CL_H = CALC(Q * fu * CL_int / (Q + fu * CL_int));
  const Num E = CALC(CL_H / Q);
  return make_result({{"CL_H", CL_H}, {"E", E}});
}

jx::ScriptResult procedure_hvnc_pk_hepatic_clearance_parallel_tube(Num Q, Num fu, Num CL_int) {
  JX_CHECK(require_hepatic_inputs(Q, fu, CL_int));
  // E = 1 - exp(-fu CL_int / Q), the negation applied to fu before the
  // product; expm1 keeps a small fu CL_int / Q exact to its last digits.
  const Num E = CALC(-expm1(-fu * CL_int / Q));
  const Num CL_H = CALC(Q * E);
  return make_result({{"CL_H", CL_H}, {"E", E}});
}

}  // namespace hvnc
