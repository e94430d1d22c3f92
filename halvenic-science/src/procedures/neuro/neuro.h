// The neuron-model bodies and the routines only they share: the
// Hodgkin-Huxley rate functions, membrane current and stability test, and
// the physical constants R and F.
//
// Each body takes its inputs as script values in the pack's input order (SI
// floats for "number" inputs, an int for an "integer", a str for a choice,
// None for an optional input not given) and returns the output dict through
// make_result, or a Value error carrying its refusal. Their rows of the
// dispatch table are in arms.h beside this header.
//
// The Hodgkin-Huxley routines work in the units of the 1952 rate functions:
// potentials in mV (volts * 1000.0), conductances in mS/cm^2 (S/m^2 / 10.0),
// current densities in uA/cm^2, rates per ms, a membrane capacitance of
// 1 uF/cm^2. The bodies convert on the way in and back out.
//
// [SECTION] Rate functions (hh_rates.cpp)
// [SECTION] Membrane current, zero-current search and stability (hh_membrane.cpp)
// [SECTION] Hodgkin-Huxley capabilities (hodgkin_huxley.cpp)
// [SECTION] Goldman-Hodgkin-Katz (ghk.cpp)
// [SECTION] Passive membrane and integrate-and-fire (passive_membrane.cpp)
// [SECTION] FitzHugh-Nagumo (fitzhugh_nagumo.cpp)
// [SECTION] Cable (cable.cpp)
#pragma once

#include <array>
#include <span>

#include "hvnc/num.h"

namespace hvnc {

// [SECTION] Rate functions

// x / (1 - e^-x) as x / -expm1(-x), accurate near 0; exactly 1.0 at x == 0
// (0, 0.0 and -0.0). Errors of the arithmetic and expm1's Overflow pass up.
// Example: x_over_one_minus_exp(1.0) is 1.58197670687...
jx::ScriptResult x_over_one_minus_exp(const jx::ScriptValue& x);

// The six rate constants (1/ms) of the squid-axon gates at V (mV), as
// ((alpha_m, beta_m), (alpha_h, beta_h), (alpha_n, beta_n)) of floats. At
// -40 mV and -55 mV alpha_m and alpha_n take their limits 1.0 and 0.1
// exactly. Checks nothing; the bodies keep V within -150 to +100 mV.
// Example: hh_rates(-65.0) has beta_m 4.0, alpha_h 0.07 and beta_n 0.125.
jx::ScriptResult hh_rates(const jx::ScriptValue& V);

// The rates of hh_rates as they are taken apart: alpha and beta of m, h
// and n. The same values, operations and errors, without the tuples.
struct GateRates {
  Num am, bm, ah, bh, an, bn;
};
jx::Result<GateRates> gate_rates(const jx::ScriptValue& V);

// [SECTION] Membrane current, zero-current search and stability

// _hh_iv(v, gna, gk, gl, ena, ek, el, mpow): the steady-state ionic current
// (uA/cm^2) at v mV, every gate at alpha / (alpha + beta):
// gna m^mpow h (v - ena) + gk n^4 (v - ek) + gl (v - el).
jx::ScriptResult hh_iv(const jx::ScriptValue& v, const jx::ScriptValue& gna, const jx::ScriptValue& gk,
                       const jx::ScriptValue& gl, const jx::ScriptValue& ena, const jx::ScriptValue& ek,
                       const jx::ScriptValue& el, const jx::ScriptValue& mpow);

// The script-level _hh_iv with its argument binding: v, gna, gk, gl, ena,
// ek, el, mpow by position, then by keyword; mpow defaults to the int 3.
// Type errors: "_hh_iv() missing argument v" (... el),
// "_hh_iv() takes fewer positional arguments" (more than eight),
// "_hh_iv() got an unexpected keyword argument".
jx::ScriptResult call_hh_iv(jx::ArgSpan positional, std::span<const KeywordArg> keywords);

// The zero of the steady-state current between -120 and +60 mV, in volts:
// conductances in S/m^2 and reversal potentials in V as the capability
// received them, mpow the sodium activation exponent. The current is scanned
// on 721 potentials 0.25 mV apart; exactly one sign change must be found,
// else the refusal "the zero-current steady state is not unique between -120
// and +60 mV"; then bisection in that bracket.
jx::ScriptResult hh_zero_current_potential(const jx::ScriptValue& gNa, const jx::ScriptValue& gK,
                                           const jx::ScriptValue& gL, const jx::ScriptValue& ENa,
                                           const jx::ScriptValue& EK, const jx::ScriptValue& EL,
                                           const jx::ScriptValue& mpow);

// A 4 x 4 matrix of script floats, rows in the state order V, m, h, n.
using Matrix4 = std::array<std::array<Num, 4>, 4>;

// The Jacobian of the right-hand side F (a function value of the state
// list) at the state y0 (four floats), by central differences with the
// step 1e-06 for V (mV) and 1e-08 for each gate.
jx::Result<Matrix4> hh_jacobian(const jx::ScriptValue& F, std::span<const Num, 4> y0);

// The coefficients [1.0, a1, a2, a3, a4] of the characteristic polynomial
// lambda^4 + a1 lambda^3 + a2 lambda^2 + a3 lambda + a4 of J, by the
// Faddeev-LeVerrier recursion with the runtime's sum.
jx::Result<std::array<Num, 5>> characteristic_coefficients(const Matrix4& J);

// The Routh-Hurwitz test of a quartic with leading coefficient 1: every
// coefficient positive, a3 < a1 a2 and a3^2 + a1^2 a4 < a1 a2 a3, tried in
// this order (a NaN fails its comparison).
jx::Result<bool> routh_hurwitz_stable(const std::array<Num, 5>& c);

// Whether the steady state at v mV of the model with these conductances
// (S/m^2) and reversal potentials (V) is stable: hh_jacobian of the
// right-hand side at the gates' steady state, its characteristic
// polynomial, the Routh-Hurwitz test. Refuses nothing.
jx::Result<bool> hh_zero_current_stable(const jx::ScriptValue& v, const jx::ScriptValue& gNa,
                                        const jx::ScriptValue& gK, const jx::ScriptValue& gL,
                                        const jx::ScriptValue& ENa, const jx::ScriptValue& EK,
                                        const jx::ScriptValue& EL);

// [SECTION] Hodgkin-Huxley capabilities

// hvnc_hh_gating_steady_state: m_inf, h_inf, n_inf at V (-150 to +100 mV).
jx::ScriptResult procedure_hvnc_hh_gating_steady_state(Num V);
// hvnc_hh_potassium_conductance_clamp: the gate n a time t after a step from
// V_hold (at steady state) to V_step, and g_K = gK_max n^4.
jx::ScriptResult procedure_hvnc_hh_potassium_conductance_clamp(Num gK_max, Num V_hold, Num V_step, Num t);
// hvnc_hh_resting_potential: the unique, stable zero of the steady-state
// current between -120 and +60 mV.
jx::ScriptResult procedure_hvnc_hh_resting_potential(Num gNa, Num gK, Num gL, Num ENa, Num EK, Num EL);

// [SECTION] Goldman-Hodgkin-Katz

// The molar gas constant R (J/(mol K)) and the Faraday constant F (C/mol),
// floats from the calling thread's slot. Never fail.
jx::ScriptResult module_gas_constant();
jx::ScriptResult module_faraday();

// hvnc_ghk_voltage: V_m = (RT/F) ln((PK K_o + PNa Na_o + PCl Cl_i) /
// (PK K_i + PNa Na_i + PCl Cl_o)).
jx::ScriptResult procedure_hvnc_ghk_voltage(Num T, Num PK, Num PNa, Num PCl, Num K_o, Num K_i, Num Na_o,
                                            Num Na_i, Num Cl_o, Num Cl_i);
// hvnc_ghk_current_density: I = P z F (C_in g(u) - C_out g(-u)), u =
// zFV/(RT), g = x_over_one_minus_exp; outward positive.
jx::ScriptResult procedure_hvnc_ghk_current_density(Num P, Num z, Num C_in, Num C_out, Num V, Num T);

// [SECTION] Passive membrane and integrate-and-fire

// hvnc_lif_subthreshold_voltage: V = V_inf + (V0 - V_inf) exp(-t/tau_m),
// V_inf = V_rest + R_m I.
jx::ScriptResult procedure_hvnc_lif_subthreshold_voltage(Num tau_m, Num R_m, Num I, Num V_rest, Num V0, Num t);
// hvnc_lif_firing_rate: ISI = t_ref + tau_m ln((V_inf - V_reset)/(V_inf -
// V_th)) and rate = 1/ISI; refuses a drive that never reaches threshold.
jx::ScriptResult procedure_hvnc_lif_firing_rate(Num tau_m, Num R_m, Num I, Num V_rest, Num V_th, Num V_reset,
                                                Num t_ref);
// hvnc_postsynaptic_potential: the difference-of-exponentials potential at
// t, its peak time and peak; refuses tau_s within 1e-6 of tau_m.
jx::ScriptResult procedure_hvnc_postsynaptic_potential(Num tau_m, Num tau_s, Num R_m, Num I0, Num t);

// [SECTION] FitzHugh-Nagumo

// hvnc_fitzhugh_nagumo_fixed_point: the unique fixed point (0 < b < 1) by
// bisection in a doubled symmetric bracket, the Jacobian's trace and
// determinant there, and stable (trace < 0).
jx::ScriptResult procedure_hvnc_fitzhugh_nagumo_fixed_point(Num a, Num b, Num eps, Num I);

// [SECTION] Cable

// hvnc_cable_steady_state: V_x and R_in of a passive cable with a sealed,
// killed or infinite far end (L only for a finite cable).
jx::ScriptResult procedure_hvnc_cable_steady_state(Num Rm, Num Ri, Num d, Num x, Num V0, Num end, Num L);

}  // namespace hvnc
