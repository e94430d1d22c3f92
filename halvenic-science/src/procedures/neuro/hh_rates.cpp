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

jx::ScriptResult hh_rates(const jx::ScriptValue& V_in) {
  const Num V = V_in;
  // alpha_n = 0.01 (V + 55) / (1 - exp(-(V + 55)/10)) and alpha_m = 0.1 (V +
  // 40) / (1 - exp(-(V + 40)/10)), through the stable form; n first, then
  // m, then h.
  const Num gn = JX_TRY(x_over_one_minus_exp(CALC((V + 55.0) / 10.0)));
  const Num alpha_n = CALC(0.1 * gn);
  const Num beta_n = CALC(0.125 * exp(-(V + 65.0) / 80.0));
  const Num gm = JX_TRY(x_over_one_minus_exp(CALC((V + 40.0) / 10.0)));
  const Num alpha_m = CALC(1.0 * gm);
  const Num beta_m = CALC(4.0 * exp(-(V + 65.0) / 18.0));
  const Num alpha_h = CALC(0.07 * exp(-(V + 65.0) / 20.0));
  const Num beta_h = CALC(1.0 / (1.0 + exp(-(V + 35.0) / 10.0)));
  return jx::new_tuple({jx::new_tuple({alpha_m, beta_m}), jx::new_tuple({alpha_h, beta_h}),
                        jx::new_tuple({alpha_n, beta_n})});
}

jx::Result<GateRates> gate_rates(const jx::ScriptValue& V) {
  const Num rates = JX_TRY(hh_rates(V));
  const auto [m, h, n] = JX_TRY(unpack<3>(rates));
  const auto [am, bm] = JX_TRY(unpack<2>(m));
  const auto [ah, bh] = JX_TRY(unpack<2>(h));
  const auto [an, bn] = JX_TRY(unpack<2>(n));
  return GateRates{am, bm, ah, bh, an, bn};
}

}  // namespace hvnc
