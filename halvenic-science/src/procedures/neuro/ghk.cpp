// The Goldman-Hodgkin-Katz capabilities: the membrane potential of three
// permeating ions, and the current density of one, with the constants R
// and F they read.
#include "procedures/neuro/neuro.h"

namespace hvnc {

jx::ScriptResult module_gas_constant() {
  // The doubles nearest to the exactly defined SI values (R = N_A k, F =
  // N_A e); made on a thread's first read, released with the thread.
  thread_local const jx::ScriptValue slot = jx::ScriptValue::from_float(8.31446261815324);
  return slot;
}

jx::ScriptResult module_faraday() {
  thread_local const jx::ScriptValue slot = jx::ScriptValue::from_float(96485.33212331001);
  return slot;
}

jx::ScriptResult procedure_hvnc_ghk_voltage(Num T, Num PK, Num PNa, Num PCl, Num K_o, Num K_i, Num Na_o,
                                            Num Na_i, Num Cl_o, Num Cl_i) {
  JX_CHECK(require_positive("the temperature T and PK", {T, PK}));
  JX_CHECK(require_nonnegative("PNa and PCl", {PNa, PCl}));
  JX_CHECK(require_positive("every concentration", {K_o, K_i, Na_o, Na_i, Cl_o, Cl_i}));
  // Chloride is an anion: its inside concentration goes on top.
  const Num num = CALC(PK * K_o + PNa * Na_o + PCl * Cl_i);
  const Num den = CALC(PK * K_i + PNa * Na_i + PCl * Cl_o);
  const Num R = JX_TRY(module_gas_constant());
  const Num F = JX_TRY(module_faraday());
  const Num thermal = CALC(R * T / F);
  const Num V_m = CALC(thermal * log(num / den));
  return make_result({{"V_m", V_m}});
}

jx::ScriptResult procedure_hvnc_ghk_current_density(Num P, Num z, Num C_in, Num C_out, Num V, Num T) {
  JX_CHECK(require_positive("the permeability P and the temperature T", {P, T}));
  const bool whole = z.is_bool() || z.is_integer();
  JX_CHECK(require(whole && z != 0 && abs(z) <= 3, "z is a nonzero whole number from -3 to 3"));
  JX_CHECK(require_nonnegative("the concentrations", {C_in, C_out}));
  JX_CHECK(require_finite("the voltage V", {V}));
  const Num R = JX_TRY(module_gas_constant());
  const Num F = JX_TRY(module_faraday());
  const Num u = CALC(z * F * V / (R * T));
  const Num prefactor = CALC(P * z * F);
  // g(u) e^-u = g(-u): the textbook quotient without its 0/0 at V = 0.
  const Num g_in = JX_TRY(x_over_one_minus_exp(u));
  const Num inside = CALC(C_in * g_in);
  const Num g_out = JX_TRY(x_over_one_minus_exp(CALC(-u)));
  const Num outside = CALC(C_out * g_out);
  const Num I = CALC(prefactor * (inside - outside));
  return make_result({{"I", I}});
}

}  // namespace hvnc
