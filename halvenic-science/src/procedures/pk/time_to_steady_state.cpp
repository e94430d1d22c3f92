// Constant-rate infusion into one compartment: the time at which the
// concentration reaches a fraction f of its steady state, t = -ln(1 - f) V / CL.
#include "procedures/pk/pk.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_pk_time_to_steady_state_fraction(Num CL, Num V, Num f) {
  JX_CHECK(require_positive("the clearance CL and the volume V", {CL, V}));
  const jx::ScriptValue strict = jx::ScriptValue::from_bool(true);
  JX_CHECK(require_fraction(jx::new_str("the fraction f"), f, strict, strict));
  // -ln(1 - f) by log1p, so a tiny f keeps its digits instead of giving 0.
  const Num n = CALC(-log1p(-f));
  const Num t = CALC(n / (CL / V));
  return make_result({{"t", t}});
}

}  // namespace hvnc
