// The biomechanics bodies, the least-squares routines of the respiratory fit
// and the module constants only these bodies read.
// Each body takes its inputs as script values in the pack's input order (SI
// floats for "number" inputs, the choice's text for a "choice" input, lists
// of plain floats for "vector" inputs, None for an optional input that was
// not given) and returns the output dict through make_result, or a Value
// error carrying its refusal. Their rows of the dispatch table are in arms.h
// beside this header.
//
// [SECTION] Body measures
// [SECTION] Forearm lever
// [SECTION] Respiratory mechanics and least squares
// [SECTION] Circulation
// [SECTION] Viscoelastic tissue
#pragma once

#include "hvnc/num.h"

namespace hvnc {

// [SECTION] Body measures

// hvnc_bmi: BMI = m / h^2 and BMI_prime = BMI / 25 for m in kg, h in m.
// Refuses "the mass and the height must be a positive number", then "the
// height must lie between 0.3 and 2.8 m and the mass between 1 and 700 kg".
jx::ScriptResult procedure_hvnc_bmi(Num m, Num h);

// hvnc_bmr: the basal metabolic rate in kcal/day by Mifflin-St Jeor or the
// revised Harris-Benedict regression (m in kg, h in m, age in years, sex and
// equation as their texts), in W and in MJ/day too. Refuses, in this order,
// "the mass and the height must be a positive number", "the height must lie
// between 0.5 and 2.8 m and the mass between 10 and 400 kg", "the equations
// are stated for adults: age 18 to 120 years", "sex must be male or female
// (the equations' two forms)", "equation must be mifflin_st_jeor or
// harris_benedict_revised". An extreme accepted combination may give a
// negative rate; it is returned as computed.
jx::ScriptResult procedure_hvnc_bmr(Num m, Num h, Num age, Num sex, Num equation);

// The accepted equation names, the tuple ("mifflin_st_jeor",
// "harris_benedict_revised"), and the watts in one kcal/day, 4184 / 86400,
// each from the calling thread's slot. Never fail.
jx::ScriptResult module_bmr_equations();
jx::ScriptResult module_w_per_kcal_day();

// [SECTION] Forearm lever

// hvnc_elbow_lever_muscle_force: the flexor force F = (W d_load + W_arm
// d_arm) / (d_muscle sin theta) of a horizontal forearm and the elbow's
// reaction R_x = F cos theta (towards the hand), R_y = W + W_arm - F sin
// theta (upwards) and its magnitude; an R_x within 1e-12 F of 0 is 0.0.
// Refuses "the weights W and W_arm must be zero or positive", "the distances
// d_load, d_arm and d_muscle must be a positive number", "there is no load",
// "the muscle angle must lie between 0 and 180 degrees", in that order.
jx::ScriptResult procedure_hvnc_elbow_lever_muscle_force(Num W, Num d_load, Num W_arm, Num d_arm, Num d_muscle,
                                                         Num theta);

// [SECTION] Respiratory mechanics and least squares

// hvnc_respiratory_mechanics_fit: P = R Q + E V + P0 fitted by ordinary
// least squares to the samples (cmH2O, L/s, L); gives R, C = 1/E and P0.
// Refuses "give at least four samples of P, Q and V" (also for unequal
// lengths), "every sample must be a finite number", the solver's "the
// equations are singular (the data do not determine the parameters)" and
// "the fitted elastance is not positive", in that order.
jx::ScriptResult procedure_hvnc_respiratory_mechanics_fit(Num P, Num Q, Num V);

// The least-squares coefficients of y on the regressor columns (a list of
// lists; a column of ones gives a constant term), in column order, as a new
// list of floats. Whether the data determine them is decided on the normal
// equations X'X x = X'y, every entry the exactly rounded sum of the rounded
// products: their elimination with partial pivoting refuses a pivot not
// above 1e-12 times the largest |entry| of X'X with "the equations are
// singular (the data do not determine the parameters)". Its solution is
// then refined by least-squares corrections from the Householder QR of the
// design matrix (the normal equations alone would square its condition
// number), residuals in twice the precision; an exact fit keeps its exact
// coefficients. An entry of X'X or X'y beyond the doubles is an Overflow
// error. A column shorter than y is the runtime's Index error, and a longer
// one is read only up to len(y).
// Example: columns [[1, 2, 3, 4]] with y [2, 4, 6, 8] give [2.0].
jx::ScriptResult fit_least_squares(const jx::ScriptValue& columns, const jx::ScriptValue& y);

// x with A x = b for a square A (a list of n rows of n numbers) by Gaussian
// elimination with partial pivoting (a tie keeps the upper row) and back
// substitution, as a new list of n floats. A pivot not above 1e-12 times the
// largest |entry| of A is refused with "the equations are singular (the data
// do not determine the parameters)". A and b are not changed; a b shorter
// than A is the runtime's Index error. An empty A gives [].
// Example: A [[0, 1], [1, 0]] with b [2, 3] gives [3.0, 2.0].
jx::ScriptResult solve_linear_system(const jx::ScriptValue& A, const jx::ScriptValue& b);

// The ints of range(start, stop, step): ascending below stop for a positive
// step, descending above stop for a negative one, none for a zero step.
jx::ValueVec range_values(int64_t start, int64_t stop, int64_t step);

// [SECTION] Circulation

// hvnc_windkessel_input_impedance: the modulus and phase (degrees) of Z = Zc
// + R / (1 + j 2 pi f R C), Zc None for the two-element model. Refuses "R, C
// and f must be a positive number", "model is two_element or three_element",
// then for three_element "the three-element model needs the characteristic
// impedance Zc" or "Zc must be a positive number", for two_element "Zc
// belongs to the three-element model, not the two-element model". (2 pi f R
// C)^2 beyond the double range fails with Overflow.
jx::ScriptResult procedure_hvnc_windkessel_input_impedance(Num model, Num R, Num C, Num f, Num Zc);

// hvnc_windkessel_diastolic_decay: P = Pv + (P0 - Pv) exp(-t / (R C)).
// Refuses "P0, R and C must be a positive number", "the venous pressure Pv
// and the time t must be zero or positive", "the starting pressure must
// exceed the venous pressure", in that order. An R C that underflows to 0
// fails with ZeroDivision.
jx::ScriptResult procedure_hvnc_windkessel_diastolic_decay(Num P0, Num Pv, Num R, Num C, Num t);

// hvnc_poiseuille_vessel_flow: Q = pi r^4 dP / (8 mu L), the mean velocity
// Q / (pi r^2), the wall shear stress 4 mu Q / (pi r^3) and the resistance
// 8 mu L / (pi r^4), in SI. Refuses "dP, r, L and mu must be a positive
// number". r^4 beyond the double range fails with Overflow, a divisor that
// underflows to 0 with ZeroDivision.
jx::ScriptResult procedure_hvnc_poiseuille_vessel_flow(Num dP, Num r, Num L, Num mu);

// hvnc_indicator_dilution_cardiac_output: AUC of the first-pass curve by
// linear trapezoids (t in s, C in mg/L: mg*s/L) and CO = m / (AUC 0.001) in
// m^3/s (m in kg). Refuses "the indicator mass m must be a positive number",
// the curve's checks under the label "the indicator curve", then "the
// indicator curve has no area".
jx::ScriptResult procedure_hvnc_indicator_dilution_cardiac_output(Num m, Num t, Num C);

// [SECTION] Viscoelastic tissue
//
// Each refuses a material or load input that is not a positive number (one
// text naming them all), then "the time t must be zero or positive".

// hvnc_sls_stress_relaxation: sigma(t) = eps0 (E_inf + E1 exp(-E1 t / eta))
// after a step strain, and the relaxed stress eps0 E_inf.
jx::ScriptResult procedure_hvnc_sls_stress_relaxation(Num eps0, Num E_inf, Num E1, Num eta, Num t);

// hvnc_sls_creep: e(t) = e_inf - (e_inf - e0) exp(-t / tau_c) after a step
// stress, with e_inf = sigma / E_inf, e0 = sigma / (E_inf + E1) and tau_c =
// eta (E_inf + E1) / (E_inf E1); and e_inf. Moduli so small that their
// product, or tau_c, rounds to 0 fail with ZeroDivision.
jx::ScriptResult procedure_hvnc_sls_creep(Num sigma, Num E_inf, Num E1, Num eta, Num t);

// hvnc_kelvin_voigt_creep: e(t) = (sigma / E)(1 - exp(-E t / eta)), taken
// as -(sigma / E) expm1(x) so that small times keep their digits.
jx::ScriptResult procedure_hvnc_kelvin_voigt_creep(Num sigma, Num E, Num eta, Num t);

}  // namespace hvnc
