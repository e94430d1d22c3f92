// The Hodgkin-Huxley rate functions of the squid axon (1952, modern sign
// convention with rest near -65 mV, no temperature factor) and the
// x / (1 - e^-x) they share with the GHK current.
#include "procedures/neuro/neuro.h"

namespace hvnc {

jx::ScriptResult x_over_one_minus_exp(const jx::ScriptValue& x_in) {
  const Num x = x_in;
  // The removable singularity: its limit, for the int 0, 0.0 and -0.0 alike.
  if (CALC(x == 0)) return Num(1.0);
  // 1 - exp(-x) would lose every digit near 0; expm1 keeps them.
  return calc(x / -expm1(-x));
}

jx::Result<GateRates> gate_rates(const jx::ScriptValue& V_in) {
  const Num V = V_in;
  // alpha_n = 0.01 (V + 55) / (1 - exp(-(V + 55)/10)) and alpha_m = 0.1 (V +
  // 40) / (1 - exp(-(V + 40)/10)), through the stable form; n first, then
  // m, then h.
  GateRates r;
  const Num gn = JX_TRY(x_over_one_minus_exp(CALC((V + 55.0) / 10.0)));
  r.an = CALC(0.1 * gn);
  r.bn = CALC(0.125 * exp(-(V + 65.0) / 80.0));
  const Num gm = JX_TRY(x_over_one_minus_exp(CALC((V + 40.0) / 10.0)));
  r.am = CALC(1.0 * gm);
  r.bm = CALC(4.0 * exp(-(V + 65.0) / 18.0));
  r.ah = CALC(0.07 * exp(-(V + 65.0) / 20.0));
  r.bh = CALC(1.0 / (1.0 + exp(-(V + 35.0) / 10.0)));
  return r;
}

jx::ScriptResult hh_rates(const jx::ScriptValue& V) {
  const GateRates r = JX_TRY(gate_rates(V));
  return jx::new_tuple(
      {jx::new_tuple({r.am, r.bm}), jx::new_tuple({r.ah, r.bh}), jx::new_tuple({r.an, r.bn})});
}

}  // namespace hvnc
