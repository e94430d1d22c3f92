// The Hodgkin-Huxley capabilities: the gates' steady state at a clamped
// potential, the potassium conductance after a voltage-clamp step, and the
// zero-current (resting) potential with its stability.
#include "procedures/neuro/neuro.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_hh_gating_steady_state(Num V) {
  JX_CHECK(require_finite("V", {V}));
  const Num v = CALC(V * 1000.0);  // mV
  JX_CHECK(require(-150.0 <= v && v <= 100.0, "V must lie between -150 mV and +100 mV"));
  const GateRates r = JX_TRY(gate_rates(v));
  const Num m_inf = CALC(r.am / (r.am + r.bm));
  const Num h_inf = CALC(r.ah / (r.ah + r.bh));
  const Num n_inf = CALC(r.an / (r.an + r.bn));
  return make_result({{"m_inf", m_inf}, {"h_inf", h_inf}, {"n_inf", n_inf}});
}

jx::ScriptResult procedure_hvnc_hh_potassium_conductance_clamp(Num gK_max, Num V_hold, Num V_step, Num t) {
  JX_CHECK(require_positive("gK_max", {gK_max}));
  JX_CHECK(require_finite("V_hold and V_step", {V_hold, V_step}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  for (const Num* v : {&V_hold, &V_step})
    JX_CHECK(require(-0.15 <= *v && *v <= 0.1, "potentials must lie between -150 mV and +100 mV"));
  const GateRates hold = JX_TRY(gate_rates(CALC(V_hold * 1000.0)));
  const GateRates step = JX_TRY(gate_rates(CALC(V_step * 1000.0)));
  const Num n_start = CALC(hold.an / (hold.an + hold.bn));
  const Num n_inf = CALC(step.an / (step.an + step.bn));
  // n relaxes from n_start towards n_inf with the rates of the new
  // potential; t in ms like the rates.
  const Num d = CALC(n_inf - n_start);
  const Num s = CALC(step.an + step.bn);
  const Num e = CALC(exp(-s * t * 1000.0));
  const Num n = CALC(n_inf - d * e);
  const Num g_K = CALC(gK_max * pow(n, 4));
  return make_result({{"g_K", g_K}, {"n", n}});
}

jx::ScriptResult procedure_hvnc_hh_resting_potential(Num gNa, Num gK, Num gL, Num ENa, Num EK, Num EL) {
  JX_CHECK(require_positive("the conductances", {gNa, gK, gL}));
  JX_CHECK(require_finite("the reversal potentials", {ENa, EK, EL}));
  JX_CHECK(require(EK < EL && EL < ENa, "the reversal potentials must satisfy EK < EL < ENa"));
  const Num V = JX_TRY(hh_zero_current_potential(gNa, gK, gL, ENa, EK, EL, Num(3)));
  const Num v = CALC(V * 1000.0);
  const bool stable = JX_TRY(hh_zero_current_stable(v, gNa, gK, gL, ENa, EK, EL));
  JX_CHECK(require(stable, "the zero-current state is unstable (the model fires repetitively): there is no resting potential"));
  return make_result({{"V_rest", V}});
}

}  // namespace hvnc
