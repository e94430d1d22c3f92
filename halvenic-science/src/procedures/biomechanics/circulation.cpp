// Lumped models of the circulation: the input impedance of a two- or
// three-element Windkessel, the diastolic pressure decay of the two-element
// one, Poiseuille flow through a vessel, and the cardiac output by
// indicator dilution (Stewart-Hamilton).
#include "procedures/biomechanics/biomechanics.h"

namespace hvnc {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

jx::ScriptResult procedure_hvnc_windkessel_input_impedance(Num model, Num R, Num C, Num f, Num Zc) {
  // The numbers before the model: bad numbers win over a bad model text.
  JX_CHECK(require_positive("R, C and f", {R, C, f}));
  const Num three_element = jx::new_str("three_element");
  const Num models = jx::new_tuple({jx::new_str("two_element"), three_element});
  JX_CHECK(require(contains(models, model), "model is two_element or three_element"));
  // Whether Zc was given at all, not its truth: a Zc of 0 is given (and
  // refused as not positive).
  if (CALC(model == three_element)) {
    JX_CHECK(require(!Zc.is_none(), "the three-element model needs the characteristic impedance Zc"));
    JX_CHECK(require_positive("Zc", {Zc}));
  } else {
    JX_CHECK(require(Zc.is_none(), "Zc belongs to the three-element model, not the two-element model"));
  }

  // Z = Zc + R / (1 + j x) = Zc + R / (1 + x^2) - j R x / (1 + x^2), x = w R C,
  // in real arithmetic.
  const Num w = CALC(2.0 * Num(kPi) * f);
  const Num x = CALC(w * R * C);
  const Num den = CALC(1.0 + pow(x, 2));
  const Num Zc_or_zero = jx::truth_value(Zc) ? Zc : Num(0.0);
  const Num re = CALC(R / den + Zc_or_zero);
  const Num im = CALC(-w * R * R * C / den);
  const Num Z_mod = CALC(hypot(re, im));
  const Num phase_deg = JX_TRY(jx::call_math_function("degrees", CALC(atan2(im, re))));
  return make_result({{"Z_mod", Z_mod}, {"phase_deg", phase_deg}});
}

jx::ScriptResult procedure_hvnc_windkessel_diastolic_decay(Num P0, Num Pv, Num R, Num C, Num t) {
  JX_CHECK(require_positive("P0, R and C", {P0, R, C}));
  JX_CHECK(require_nonnegative("the venous pressure Pv and the time t", {Pv, t}));
  JX_CHECK(require(Pv < P0, "the starting pressure must exceed the venous pressure"));
  // The exponent is never positive, so exp cannot overflow.
  const Num P = CALC(Pv + (P0 - Pv) * exp(-t / (R * C)));
  return make_result({{"P", P}});
}

jx::ScriptResult procedure_hvnc_poiseuille_vessel_flow(Num dP, Num r, Num L, Num mu) {
  JX_CHECK(require_positive("dP, r, L and mu", {dP, r, L, mu}));
  const Num pi = kPi;
  const Num Q = CALC(pi * pow(r, 4) * dP / (8.0 * mu * L));
  // Each output by its own formula from the unrounded Q, not through the
  // identities that relate them.
  const Num v_mean = CALC(Q / (pi * r * r));
  const Num tau_wall = CALC(4.0 * mu * Q / (pi * pow(r, 3)));
  const Num R_hyd = CALC(8.0 * mu * L / (pi * pow(r, 4)));
  return make_result({{"Q", Q}, {"v_mean", v_mean}, {"tau_wall", tau_wall}, {"R_hyd", R_hyd}});
}

jx::ScriptResult procedure_hvnc_indicator_dilution_cardiac_output(Num m, Num t, Num C) {
  JX_CHECK(require_positive("the indicator mass m", {m}));
  const Num AUC = JX_TRY(concentration_trapezoids(t, C, jx::new_str("the indicator curve")));
  // No term of an accepted curve is negative: this refuses exactly the
  // curves of zero area.
  JX_CHECK(require(0 < AUC, "the indicator curve has no area"));
  // mg*s/L is 0.001 kg*s/m^3: a flow in m^3/s (no factor 60).
  const Num CO = CALC(m / (AUC * 0.001));
  return make_result({{"AUC", AUC}, {"CO", CO}});
}

}  // namespace hvnc
