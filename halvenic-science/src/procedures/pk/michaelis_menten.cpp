// Saturable (Michaelis-Menten) elimination from one compartment, at the rate
// Vmax C / (Km + C): the time to fall between two concentrations, the steady
// state under a constant dosing rate, and the concentration at a time, which
// needs the root of w + ln w = L (the Lambert W function of e^L) from
// solve_w_plus_ln_w.
#include "procedures/pk/pk.h"

namespace hvnc {

jx::ScriptResult solve_w_plus_ln_w(const jx::ScriptValue& L) {
  // Below this L the root lies under the bracket's lower end 1e-300
  // (ln 1e-300 is -690.8). There w < 1e-300 and w = exp(L - w) = exp(L) to
  // the last bit of a double, so the exponential is the answer (0.0 once it
  // underflows).
  if (CALC(L < -690.0)) return calc(exp(L));

  Num lo = 1e-300;
  Num hi = CALC(max(1.0, L) + 1.0);
  Num w;
  if (CALC(L < 1.0))
    w = CALC(exp(L));
  else
    w = CALC(L - log(L));
  w = CALC(min(max(w, lo), hi));

  for (int step = 0; step < 200; ++step) {
    const Num f = CALC(w + log(w) - L);
    // f = 0 moves lo: the root stays in [lo, hi].
    if (CALC(0.0 < f))
      hi = w;
    else
      lo = w;
    // Newton.
    Num w_new = CALC(w - f / (1.0 + 1.0 / w));
    // Strictly inside, or else the geometric mean of the ends: a step onto
    // an end (and the zero step at an exact root) falls back too. The mean
    // is sqrt(lo) sqrt(hi): the product lo hi would fall into the subnormal
    // range (and lose the root's digits) once the root lies below about
    // 1e-152, and overflow once the ends pass about 1e154.
    if (!CALC(lo < w_new && w_new < hi)) {
      if (CALC(0.0 < lo))
        w_new = CALC(sqrt(lo) * sqrt(hi));
      else
        w_new = CALC(0.5 * hi);
    }
    // 1e-16 w lies below the spacing of doubles at w: in effect the loop
    // stops on the first step that leaves w unchanged.
    if (CALC(abs(w_new - w) <= 1e-16 * w)) return w_new;
    w = w_new;
  }
  return w;
}

jx::ScriptResult procedure_hvnc_pk_michaelis_menten_time(Num C0, Num C, Num Vmax, Num Km, Num V) {
  JX_CHECK(require_positive("C0, C, Vmax, Km and V", {C0, C, Vmax, Km, V}));
  JX_CHECK(require(C < C0, "the target concentration must be below C0 (the concentration only falls)"));
  const Num t = CALC(V * (C0 - C + Km * log(C0 / C)) / Vmax);
  return make_result({{"t", t}});
}

jx::ScriptResult procedure_hvnc_pk_michaelis_menten_steady_state(Num R0, Num Vmax, Num Km) {
  JX_CHECK(require_positive("R0, Vmax and Km", {R0, Vmax, Km}));
  JX_CHECK(require(R0 < Vmax, "no steady state: the dosing rate must be below Vmax"));
  const Num C_ss = CALC(Km * R0 / (Vmax - R0));
  return make_result({{"C_ss", C_ss}});
}

jx::ScriptResult procedure_hvnc_pk_michaelis_menten_concentration(Num C0, Num Vmax, Num Km, Num V, Num t) {
  JX_CHECK(require_positive("C0, Vmax, Km and V", {C0, Vmax, Km, V}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  // C = Km W((C0 / Km) exp((C0 - Vmax t / V) / Km)), with w = W(x) the root
  // of w + ln w = ln x.
  const Num L = CALC(log(C0 / Km) + (C0 - Vmax / V * t) / Km);
  const Num w = JX_TRY(solve_w_plus_ln_w(L));
  const Num C = CALC(Km * w);
  return make_result({{"C", C}});
}

}  // namespace hvnc
