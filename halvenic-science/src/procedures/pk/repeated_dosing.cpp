// Repeated dosing of a one-compartment model at a fixed interval, by
// superposition of identical doses (a geometric series): IV boluses at
// steady state, the nth bolus before steady state, and short infusions at
// steady state. Every 1 - exp(-x) of the series is -expm1(-x), so short
// intervals and slow elimination keep their digits.
#include "procedures/pk/pk.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_pk_steady_state_iv(Num D, Num V, Num k, Num tau) {
  JX_CHECK(require_positive("the dose D, the volume V, the rate constant k and the interval tau", {D, V, k, tau}));
  const Num r = CALC(exp(-k * tau));     // left after one interval
  const Num q = CALC(-expm1(-k * tau));  // 1 - r
  const Num R_ac = CALC(1.0 / q);
  const Num C_max_ss = CALC(D / V * R_ac);
  const Num C_min_ss = CALC(C_max_ss * r);
  const Num C_avg_ss = CALC(D / (V * k * tau));
  return make_result({{"C_max_ss", C_max_ss}, {"C_min_ss", C_min_ss}, {"C_avg_ss", C_avg_ss}, {"R_ac", R_ac}});
}

jx::ScriptResult procedure_hvnc_pk_nth_dose_iv(Num D, Num V, Num k, Num tau, Num n, Num t) {
  JX_CHECK(require_positive("the dose D, the volume V, the rate constant k and the interval tau", {D, V, k, tau}));
  // An integer value by kind alone (a bool counts, as 0 or 1; the float 3.0
  // does not), then 1 <= n <= 200; the chain stops at its first false part.
  const bool whole = n.is_bool() || n.is_integer();
  JX_CHECK(require(whole && 1 <= n && n <= 200, "n (the dose number) is a whole number from 1 to 200"));
  JX_CHECK(require_nonnegative("the time t", {t}));
  JX_CHECK(require(t <= tau, "t is the time after the nth dose and must lie within the dosing interval (t <= tau)"));
  // A = 1 - r^n with the int n negated first, then times k, then times tau.
  const Num A = CALC(-expm1(-n * k * tau));
  const Num B = CALC(-expm1(-k * tau));  // 1 - r
  const Num C_max_n = CALC(D / V * (A / B));
  const Num C = CALC(C_max_n * exp(-k * t));
  return make_result({{"C_max_n", C_max_n}, {"C", C}});
}

jx::ScriptResult procedure_hvnc_pk_intermittent_infusion_steady_state(Num R0, Num T_inf, Num tau, Num CL, Num V) {
  JX_CHECK(require_positive("R0, T_inf, tau, CL and V", {R0, T_inf, tau, CL, V}));
  JX_CHECK(require(T_inf < tau, "the infusion must be shorter than the dosing interval"));
  const Num k = CALC(CL / V);
  // The level at the end of a first infusion.
  const Num first = CALC(R0 / CL * -expm1(-k * T_inf));
  const Num C_max_ss = CALC(first / -expm1(-k * tau));
  const Num off = CALC(tau - T_inf);
  const Num C_min_ss = CALC(C_max_ss * exp(-k * off));
  return make_result({{"C_max_ss", C_max_ss}, {"C_min_ss", C_min_ss}});
}

}  // namespace hvnc
