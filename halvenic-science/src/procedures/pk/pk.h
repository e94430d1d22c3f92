// The pharmacokinetic bodies and the checks and root finder they share.
// Each body takes its inputs as script values in the pack's input order (SI
// floats for "number" inputs) and returns the output dict through
// make_result, or a Value error carrying its refusal. Their rows of the
// dispatch table are in arms.h beside this header.
//
// [SECTION] Two compartments, steady state, half-life fit
// [SECTION] Pharmacokinetic models
// [SECTION] Pharmacokinetic data analysis (measured profiles)
#pragma once

#include "hvnc/num.h"

namespace hvnc {

// [SECTION] Two compartments, steady state, half-life fit
//
// Inputs are SI floats (t and C of the half-life fit: lists of plain numbers
// in the user's units).

// hvnc_pk_two_compartment_micro_constants: V1, k10, k12, k21, CL and Vss
// from the dose and the biexponential curve A exp(-alpha t) + B exp(-beta t).
// Refuses "D, A, alpha, B and beta must be a positive number", then "alpha
// must exceed beta" (alpha not above beta by a relative 1e-9).
jx::ScriptResult procedure_hvnc_pk_two_compartment_micro_constants(Num D, Num A,
                                                                   Num alpha, Num B,
                                                                   Num beta);
// hvnc_pk_two_compartment_bolus: alpha, beta, A, B and C at t from D, V1 and
// the micro-constants. Refuses "D, V1, k10, k12 and k21 must be a positive
// number", "the time t must be zero or positive", then "the two exponents
// coincide (degenerate model)".
jx::ScriptResult procedure_hvnc_pk_two_compartment_bolus(Num D, Num V1, Num k10,
                                                         Num k12, Num k21, Num t);
// hvnc_pk_time_to_steady_state_fraction: t = -ln(1 - f) V / CL, 0 < f < 1.
jx::ScriptResult procedure_hvnc_pk_time_to_steady_state_fraction(Num CL, Num V,
                                                                 Num f);
// hvnc_pk_terminal_half_life_fit: k, t_half and C0 from the least-squares
// line through ln C (at least three points, a declining fit).
jx::ScriptResult procedure_hvnc_pk_terminal_half_life_fit(Num t, Num C);
// hvnc_pk_steady_state_oral: C_max_ss, t_max_ss and C_min_ss of equal oral
// doses every tau (0 < F <= 1, ka != k, the peak inside the interval).
jx::ScriptResult procedure_hvnc_pk_steady_state_oral(Num F, Num D, Num V,
                                                     Num ka, Num k, Num tau);

// [SECTION] Pharmacokinetic models
//
// One compartment, first-order elimination unless named otherwise. Inputs
// arrive as SI floats (an int for a dose number); refusals name the grouped
// inputs by symbol ("the dose D, the volume V and the rate constant k must
// be a positive number"), the first failed check deciding.

// hvnc_pk_iv_bolus_concentration: C = (D / V) exp(-k t) and
// fraction_remaining = exp(-k t).
jx::ScriptResult procedure_hvnc_pk_iv_bolus_concentration(Num D, Num V, Num k,
                                                          Num t);
// hvnc_pk_auc_iv_bolus: AUC_inf = D / CL, AUC_0_t = (D / CL)(1 - exp(-CL t / V)).
jx::ScriptResult procedure_hvnc_pk_auc_iv_bolus(Num D, Num CL, Num V,
                                                Num t);
// hvnc_pk_infusion_concentration: C = (R0 / CL)(1 - exp(-CL t / V)) of a
// running infusion, and C_ss = R0 / CL.
jx::ScriptResult procedure_hvnc_pk_infusion_concentration(Num R0, Num CL, Num V,
                                                          Num t);
// hvnc_pk_short_infusion: C during (t <= T_inf) or after an infusion of
// duration T_inf, and C_end at its end.
jx::ScriptResult procedure_hvnc_pk_short_infusion(Num R0, Num T_inf, Num CL,
                                                  Num V, Num t);
// hvnc_pk_loading_maintenance: LD = C_target V and R0 = C_target CL.
jx::ScriptResult procedure_hvnc_pk_loading_maintenance(Num C_target, Num V,
                                                       Num CL);

// hvnc_pk_steady_state_iv: C_max_ss, C_min_ss, C_avg_ss and R_ac of equal
// boluses every tau.
jx::ScriptResult procedure_hvnc_pk_steady_state_iv(Num D, Num V, Num k,
                                                   Num tau);
// hvnc_pk_nth_dose_iv: C_max_n just after dose n (an integer value 1..200)
// and C a time t (0 <= t <= tau) after it.
jx::ScriptResult procedure_hvnc_pk_nth_dose_iv(Num D, Num V, Num k,
                                               Num tau, Num n, Num t);
// hvnc_pk_intermittent_infusion_steady_state: C_max_ss at the end of an
// infusion and C_min_ss at the end of an interval (T_inf < tau).
jx::ScriptResult procedure_hvnc_pk_intermittent_infusion_steady_state(Num R0, Num T_inf,
                                                                      Num tau, Num CL,
                                                                      Num V);

// The check of every body of the Bateman form before it divides by a - b:
// both rate constants finite and above 0 ("the rate constants ka and k must
// be a positive number"), then 1e-6 max(a, b) < abs(a - b), else "ka equals
// k: the Bateman form does not apply (ka = k is not covered)". a is the
// entry constant (ka, or ke0: the texts still name ka), b the elimination
// constant; either may be the larger. Gives None.
jx::ScriptResult require_distinct_rates(const jx::ScriptValue& a, const jx::ScriptValue& b);
// The second divided difference of e^-x at 0, u and v, (e^-u - 1) / u -
// (e^-v - 1) / v all over u - v (1/2 at u = v = 0), by its series 1/2! -
// h_1(u, v)/3! + h_2(u, v)/4! - ..., h_m(u, v) = u^m + u^(m-1) v + ... + v^m,
// which keeps its digits for close or small u and v. For 0 <= u, v <= 2
// only: the sum stops after the terms that reach below 1e-17 of it there.
jx::ScriptResult exp_second_difference(const Num& u, const Num& v);
// hvnc_pk_oral_peak: t_max = ln(ka / k) / (ka - k) and C_max of an oral dose
// (0 < F <= 1).
jx::ScriptResult procedure_hvnc_pk_oral_peak(Num F, Num D, Num V,
                                             Num ka, Num k);
// hvnc_pk_oral_concentration: the Bateman function C at t and its integral
// AUC_0_t.
jx::ScriptResult procedure_hvnc_pk_oral_concentration(Num F, Num D, Num V,
                                                      Num ka, Num k, Num t);
// hvnc_pk_effect_site_concentration: Ce at t after a bolus, and the time and
// height of its peak (where Ce meets the plasma curve).
jx::ScriptResult procedure_hvnc_pk_effect_site_concentration(Num D, Num V, Num k,
                                                             Num ke0, Num t);

// The float w > 0 with w + ln w = L (w = W(e^L), the Lambert W function), by
// a bracketed Newton iteration of at most 200 steps; for L < -690 the root
// lies below 1e-300 and is exp(L) itself (0.0 once that underflows). Errors
// of the math functions and of the work budget pass up.
// Example: solve_w_plus_ln_w(1.0) is 1.0; of 0.0, the omega constant.
jx::ScriptResult solve_w_plus_ln_w(const jx::ScriptValue& L);
// hvnc_pk_michaelis_menten_time: t = V ((C0 - C) + Km ln(C0 / C)) / Vmax, C < C0.
jx::ScriptResult procedure_hvnc_pk_michaelis_menten_time(Num C0, Num C, Num Vmax,
                                                         Num Km, Num V);
// hvnc_pk_michaelis_menten_steady_state: C_ss = Km R0 / (Vmax - R0), R0 < Vmax.
jx::ScriptResult procedure_hvnc_pk_michaelis_menten_steady_state(Num R0, Num Vmax,
                                                                 Num Km);
// hvnc_pk_michaelis_menten_concentration: C = Km W((C0 / Km) exp((C0 - Vmax t / V) / Km)).
jx::ScriptResult procedure_hvnc_pk_michaelis_menten_concentration(Num C0, Num Vmax,
                                                                  Num Km, Num V,
                                                                  Num t);

// The check of both liver models: Q and CL_int finite and above 0 ("the
// blood flow Q and the intrinsic clearance CL_int must be a positive
// number"), then 0 < fu <= 1 ("the unbound fraction fu must be a finite
// number" / "... must be a fraction between 0 and 1"). Gives None.
jx::ScriptResult require_hepatic_inputs(const jx::ScriptValue& Q, const jx::ScriptValue& fu,
                                        const jx::ScriptValue& CL_int);
// hvnc_pk_hepatic_clearance_well_stirred: CL_H = Q fu CL_int / (Q + fu CL_int), E = CL_H / Q.
jx::ScriptResult procedure_hvnc_pk_hepatic_clearance_well_stirred(Num Q, Num fu,
                                                                  Num CL_int);
// hvnc_pk_hepatic_clearance_parallel_tube: E = 1 - exp(-fu CL_int / Q), CL_H = Q E.
jx::ScriptResult procedure_hvnc_pk_hepatic_clearance_parallel_tube(Num Q, Num fu,
                                                                   Num CL_int);

// [SECTION] Pharmacokinetic data analysis (measured profiles)
//
// Times and concentrations are lists of plain numbers in the user's units;
// areas come out in (unit of C) x (unit of t).

// hvnc_pk_auc_trapezoid: AUC from the first to the last sample, by linear
// trapezoids or (method "linear_up_log_down") logarithmic on falling
// segments that stay above 0.
jx::ScriptResult procedure_hvnc_pk_auc_trapezoid(Num t, Num C, Num method);
// hvnc_pk_bioavailability_from_profiles: AUC_iv, AUC_oral (linear
// trapezoids) and F = (AUC_oral / D_oral) / (AUC_iv / D_iv).
jx::ScriptResult procedure_hvnc_pk_bioavailability_from_profiles(Num D_iv, Num t_iv,
                                                                 Num C_iv, Num D_oral,
                                                                 Num t_oral, Num C_oral);
// hvnc_pk_nca_iv_bolus: AUC_last, lambda_z (log-linear fit of the last
// n_terminal points), t_half, AUC_inf, CL and Vz, with times in h,
// concentrations in mg/L and the SI dose read in mg.
jx::ScriptResult procedure_hvnc_pk_nca_iv_bolus(Num D, Num t, Num C,
                                                Num n_terminal);

}  // namespace hvnc
