// MRI relaxation and diffusion fits: a mono-exponential decay S = S0
// exp(-k x) fitted by an unweighted least-squares line through ln S, for T2
// against echo times and for the ADC against b-values. The lists are plain
// numbers in the user's units.
#include "procedures/imaging/imaging.h"

namespace hvnc {

jx::ScriptResult fit_signal_decay(const jx::ScriptValue& x, const jx::ScriptValue& S, std::string_view label) {
  JX_CHECK(require(len(x) == len(S) && 2 <= len(x), "give at least two points and one signal per point"));
  const Num line = JX_TRY(fit_log_linear(x, S, jx::new_str("the signals")));
  const auto [slope, intercept] = JX_TRY(unpack<2>(line));
  std::string decays = "the signal does not decay with ";
  decays += label;
  JX_CHECK(require(slope < 0, decays));
  return jx::new_tuple({slope, intercept});
}

jx::ScriptResult procedure_hvnc_mri_t2_fit(Num TE, Num S) {
  const auto [k, c] = JX_TRY(unpack<2>(JX_TRY(fit_signal_decay(TE, S, "echo time"))));
  const Num T2 = CALC(-Num(1.0) / k);
  const Num S0 = CALC(exp(c));
  return make_result({{"T2", T2}, {"S0", S0}});
}

jx::ScriptResult procedure_hvnc_mri_adc_fit(Num b, Num S) {
  const auto [k, c] = JX_TRY(unpack<2>(JX_TRY(fit_signal_decay(b, S, "b"))));
  const Num ADC = CALC(-k);
  // A steep decay extrapolated far back can overflow exp: an Overflow error.
  const Num S0 = CALC(exp(c));
  return make_result({{"ADC", ADC}, {"S0", S0}});
}

}  // namespace hvnc
