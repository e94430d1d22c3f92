// The passive RC membrane: its voltage under a constant current, the firing
// rate of the leaky integrate-and-fire neuron built on it, and its response
// to an exponentially decaying synaptic current.
#include "procedures/common/log_ratio.h"
#include "procedures/neuro/neuro.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_lif_subthreshold_voltage(Num tau_m, Num R_m, Num I, Num V_rest, Num V0, Num t) {
  JX_CHECK(require_positive("tau_m and R_m", {tau_m, R_m}));
  JX_CHECK(require_finite("I, V_rest and V0", {I, V_rest, V0}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const Num V_inf = CALC(V_rest + R_m * I);
  const Num V = CALC(V_inf + (V0 - V_inf) * exp(-t / tau_m));
  return make_result({{"V", V}});
}

jx::ScriptResult procedure_hvnc_lif_firing_rate(Num tau_m, Num R_m, Num I, Num V_rest, Num V_th, Num V_reset,
                                                Num t_ref) {
  JX_CHECK(require_positive("tau_m and R_m", {tau_m, R_m}));
  JX_CHECK(require_nonnegative("the refractory period t_ref", {t_ref}));
  JX_CHECK(require_finite("I, V_rest, V_th and V_reset", {I, V_rest, V_th, V_reset}));
  JX_CHECK(require(V_reset < V_th, "the reset potential must lie below the threshold"));
  const Num V_inf = CALC(V_rest + R_m * I);
  JX_CHECK(require(V_th < V_inf, "the input does not bring the membrane to threshold: the neuron does not fire"));
  const Num ISI = CALC(t_ref + tau_m * log((V_inf - V_reset) / (V_inf - V_th)));
  const Num rate = CALC(1.0 / ISI);
  return make_result({{"rate", rate}, {"ISI", ISI}});
}

jx::ScriptResult procedure_hvnc_postsynaptic_potential(Num tau_m, Num tau_s, Num R_m, Num I0, Num t) {
  JX_CHECK(require_positive("tau_m, tau_s and R_m", {tau_m, tau_s, R_m}));
  JX_CHECK(require_finite("I0", {I0}));
  JX_CHECK(require(I0 != 0, "the synaptic current amplitude I0 must not be zero"));
  JX_CHECK(require_nonnegative("the time t", {t}));
  // Time constants within a millionth of each other: the closed form below
  // divides by their difference.
  const Num gap = CALC(abs(tau_s - tau_m));
  JX_CHECK(require(1e-06 * max(tau_s, tau_m) < gap,
                   "tau_s equals tau_m: the difference-of-exponentials form does not apply"));
  const Num A = CALC(R_m * I0 * tau_s / (tau_s - tau_m));
  const Num potential = exponential_difference_curve(A, tau_s, tau_m);
  // tau_m tau_s ln(tau_s/tau_m) / (tau_s - tau_m), the logarithm by
  // log_ratio so that close time constants and far-apart ones both keep its
  // digits.
  const Num ln_ratio = JX_TRY(log_ratio(tau_s, tau_m));
  const Num t_peak = CALC(tau_m * tau_s * ln_ratio / (tau_s - tau_m));
  const Num V_t = CALC(call(potential, t));
  const Num V_peak = CALC(call(potential, t_peak));
  return make_result({{"V_t", V_t}, {"t_peak", t_peak}, {"V_peak", V_peak}});
}

}  // namespace hvnc
