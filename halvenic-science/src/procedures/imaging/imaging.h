// The medical-imaging physics bodies, the decay-fit front the two MRI fits
// share, and the module constants only these bodies read.
// Each body takes its inputs as script values in the pack's input order (SI
// floats for "number" inputs, lists of plain floats for "vector" inputs, an
// int for an "integer" input, None for an optional input that was not
// given unless its row names a default) and returns the output dict through
// make_result, or a Value error carrying its refusal. Their rows of the
// dispatch table are in arms.h beside this header.
#pragma once

#include "hvnc/num.h"

namespace hvnc {

// [SECTION] X-ray and CT

// hvnc_xray_attenuation_layers: T = exp(-fsum((mu/rho)_i rho_i x_i)) and
// I = I0 T, the lists read in cm^2/g, g/cm^3 and cm. Refuses "I0 must be a
// positive number", "give one mass attenuation coefficient, density and
// thickness per layer", "attenuation coefficients and densities must be
// positive", "thicknesses cannot be negative", in that order.
jx::ScriptResult procedure_hvnc_xray_attenuation_layers(Num I0, Num mu_rho, Num rho, Num x);

// hvnc_hounsfield_units: HU = 1000 (mu - mu_water)/(mu_water - mu_air) and
// mu/mu_water; mu_air is 0.0 when not given. Refuses "the attenuation
// coefficients must be a positive number", then "the air coefficient must
// lie in [0, mu_water)".
jx::ScriptResult procedure_hvnc_hounsfield_units(Num mu, Num mu_water, Num mu_air);

// [SECTION] Resolution

// hvnc_gaussian_psf_mtf: MTF(f) = exp(-2 pi^2 sigma^2 f^2) of a Gaussian
// blur of the FWHM, and the frequency f50 of MTF 0.5 (1/m). Refuses "the
// FWHM must be a positive number", then "the spatial frequency f must be
// zero or positive". The least subnormal FWHM leaves sigma 0.0: f50's
// division fails with ZeroDivision.
jx::ScriptResult procedure_hvnc_gaussian_psf_mtf(Num fwhm, Num f);

// The factor 2 sqrt(2 ln 2) between a Gaussian's FWHM and its sigma,
// 2.3548200450309493, from the calling thread's slot. Never fails.
jx::ScriptResult module_fwhm_factor();

// [SECTION] Ultrasound

// hvnc_ultrasound_wavelength: lambda = c/f (m and mm), the period 1/f and
// the wave number 2 pi/lambda; c is 1540.0 m/s when not given. Refuses "the
// frequency and the speed of sound must be a positive number". A c/f that
// rounds to 0.0 makes the wave number's division fail with ZeroDivision.
jx::ScriptResult procedure_hvnc_ultrasound_wavelength(Num f, Num c);

// hvnc_ultrasound_interface: the pressure coefficients r_p = (Z2 - Z1)/(Z2 +
// Z1), t_p = 2 Z2/(Z1 + Z2) and the intensity coefficients R = r_p^2,
// T = 4 Z1 Z2/(Z1 + Z2)^2, each from the impedances. Refuses "the
// impedances Z1 and Z2 must be a positive number". A squared sum beyond the
// double range fails with Overflow, one that underflows to 0 with
// ZeroDivision.
jx::ScriptResult procedure_hvnc_ultrasound_interface(Num Z1, Num Z2);

// hvnc_ultrasound_matching_layer: the intensity transmission through one
// layer of any thickness and its phase thickness kd = 2 pi f d / c_m.
// Refuses "Z1, Zm, Z2, d, c_m and f must be a positive number"; an infinite
// kd fails with the cosine's "math domain error". A squared term beyond
// the double range fails with Overflow, a denominator that underflows to 0
// with ZeroDivision.
jx::ScriptResult procedure_hvnc_ultrasound_matching_layer(Num Z1, Num Zm, Num Z2, Num d, Num c_m, Num f);

// [SECTION] MRI signals

// hvnc_mri_spin_echo_signal: S = M0 (1 - exp(-TR/T1)) exp(-TE/T2), the
// recovery as -expm1(-TR/T1) so that a short TR keeps its digits. Refuses
// "M0, TR, TE, T1 and T2 must be a positive number", then "TE must be
// shorter than TR".
jx::ScriptResult procedure_hvnc_mri_spin_echo_signal(Num M0, Num TR, Num TE, Num T1, Num T2);

// hvnc_mri_spoiled_gradient_echo: the Ernst equation S = M0 sin a (1 - E1)
// / (1 - cos a E1) exp(-TE/T2*), E1 = exp(-TR/T1), alpha in radians.
// Refuses "M0, TR, TE, T1 and T2star must be a positive number", "TE must
// be shorter than TR", "the flip angle must lie between 0 and 90 degrees",
// in that order. E1 and cos(alpha) both rounding to 1 make 0/0: ZeroDivision.
jx::ScriptResult procedure_hvnc_mri_spoiled_gradient_echo(Num M0, Num TR, Num TE, Num T1, Num T2star, Num alpha);

// hvnc_mri_inversion_recovery: Mz(TI)/M0 = 1 - 2 exp(-TI/T1) + exp(-TR/T1)
// and the null time T1 ln(2/(1 + exp(-TR/T1))). Refuses "T1, TR and TI
// must be a positive number", then "TI must be shorter than TR".
jx::ScriptResult procedure_hvnc_mri_inversion_recovery(Num T1, Num TR, Num TI);

// hvnc_mri_ernst_angle: alpha = acos(exp(-TR/T1)) in radians and degrees,
// and the signal formula evaluated at it. Refuses "TR and T1 must be a
// positive number". E1 rounding to 1 makes 0/0: ZeroDivision.
jx::ScriptResult procedure_hvnc_mri_ernst_angle(Num TR, Num T1);

// [SECTION] MRI decay fits

// The line ln S = intercept + slope x through the signals, as the tuple
// (slope, intercept) with slope < 0. Refuses "give at least two points and
// one signal per point", then fit_log_linear's "the signals must be
// positive (a logarithm is taken)" and "the times must not all be equal",
// then "the signal does not decay with " + label.
jx::ScriptResult fit_signal_decay(const jx::ScriptValue& x, const jx::ScriptValue& S, std::string_view label);

// hvnc_mri_t2_fit: T2 = -1/slope (in the unit of TE) and S0 = exp(intercept)
// of the decay fit against the echo times.
jx::ScriptResult procedure_hvnc_mri_t2_fit(Num TE, Num S);

// hvnc_mri_adc_fit: ADC = -slope (in the reciprocal unit of b) and S0 =
// exp(intercept) of the decay fit against the b-values.
jx::ScriptResult procedure_hvnc_mri_adc_fit(Num b, Num S);

// [SECTION] Larmor frequency and signal averaging

// hvnc_larmor_frequency: f = |gamma_bar| 1e6 B in Hz, in MHz and as omega =
// 2 pi f; gamma_bar (MHz/T) is the proton's when None. Refuses "the
// magnetic field must be a positive number", then "the reduced gyromagnetic
// ratio must be given in MHz/T (|gamma/2 pi| <= 100)".
jx::ScriptResult procedure_hvnc_larmor_frequency(Num B, Num gamma_bar);

// The proton's reduced gyromagnetic ratio in MHz/T, 42.577478461 (CODATA
// 2022), from the calling thread's slot. Never fails.
jx::ScriptResult module_proton_gamma_bar();

// hvnc_snr_averaging: SNR = SNR1 sqrt(N) and the gain sqrt(N), from N, or
// from the fewest averages that reach SNR_target (exactly one of the two
// given; the other is None). N comes out as a float. Refuses "the
// single-acquisition SNR must be a positive number", "give the number of
// averages N or a target SNR (one of them)", then "N must be a whole number
// from 1 to 10 million", or "the target SNR must be a positive number" and
// "the target needs more than 10 million averages".
jx::ScriptResult procedure_hvnc_snr_averaging(Num SNR1, Num N, Num SNR_target);

}  // namespace hvnc
