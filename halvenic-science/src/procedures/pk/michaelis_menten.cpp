// Saturable (Michaelis-Menten) elimination from one compartment, at the rate
// Vmax C / (Km + C): the time to fall between two concentrations, the steady
// state under a constant dosing rate, and the concentration at a time, which
// needs the root of w + ln w = L (the Lambert W function of e^L) from
// solve_w_plus_ln_w.
#include "hvnc/helpers.h"
#include "procedures/pk/pk.h"
#include "jx/builtins.h"  // builtin_abs, builtin_min_max
#include "jx/compare.h"
#include "jx/math_module.h"
#include "jx/ops.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

namespace {

ScriptValue num(double x) { return ScriptValue::from_float(x); }

ScriptResult max_of(const ScriptValue& a, const ScriptValue& b) {
  const ScriptValue pair[2] = {a, b};
  return jx::builtin_min_max(pair, true);
}

ScriptResult min_of(const ScriptValue& a, const ScriptValue& b) {
  const ScriptValue pair[2] = {a, b};
  return jx::builtin_min_max(pair, false);
}

// The geometric mean of the bracket ends, formed as sqrt(lo) * sqrt(hi):
// the product lo * hi would fall into the subnormal range (and lose the
// root's digits) once the root lies below about 1e-152, and overflow once
// the ends pass about 1e154.
ScriptResult geometric_mean(const ScriptValue& lo, const ScriptValue& hi) {
  const ScriptValue root_lo = JX_TRY(jx::call_math_function("sqrt", lo));
  const ScriptValue root_hi = JX_TRY(jx::call_math_function("sqrt", hi));
  return jx::op_mul(root_lo, root_hi);
}

}  // namespace

ScriptResult solve_w_plus_ln_w(const ScriptValue& L) {
  // Below this L the root lies under the bracket's lower end 1e-300
  // (ln 1e-300 is -690.8). There w < 1e-300 and w = exp(L - w) = exp(L) to
  // the last bit of a double, so the exponential is the answer (0.0 once it
  // underflows).
  if (JX_TRY(jx::op_lt(L, num(-690.0)))) return jx::call_math_function("exp", L);

  ScriptValue lo = num(1e-300);
  ScriptValue hi = JX_TRY(jx::op_add(JX_TRY(max_of(num(1.0), L)), num(1.0)));
  ScriptValue w;
  if (JX_TRY(jx::op_lt(L, num(1.0)))) {
    w = JX_TRY(jx::call_math_function("exp", L));
  } else {
    const ScriptValue log_L = JX_TRY(jx::call_math_function("log", L));
    w = JX_TRY(jx::op_sub(L, log_L));
  }
  w = JX_TRY(min_of(JX_TRY(max_of(w, lo)), hi));

  for (int step = 0; step < 200; ++step) {
    const ScriptValue log_w = JX_TRY(jx::call_math_function("log", w));
    const ScriptValue f = JX_TRY(jx::op_sub(JX_TRY(jx::op_add(w, log_w)), L));
    // f = 0 moves lo: the root stays in [lo, hi].
    if (JX_TRY(jx::op_lt(num(0.0), f)))
      hi = w;
    else
      lo = w;
    // Newton: w - f / (1 + 1/w).
    const ScriptValue inv_w = JX_TRY(jx::op_truediv(num(1.0), w));
    const ScriptValue slope = JX_TRY(jx::op_add(num(1.0), inv_w));
    const ScriptValue step_size = JX_TRY(jx::op_truediv(f, slope));
    ScriptValue w_new = JX_TRY(jx::op_sub(w, step_size));
    // Strictly inside, or else the geometric mean of the ends: a step onto
    // an end (and the zero step at an exact root) falls back too.
    const bool inside = JX_TRY(jx::op_lt(lo, w_new)) && JX_TRY(jx::op_lt(w_new, hi));
    if (!inside) {
      if (JX_TRY(jx::op_lt(num(0.0), lo)))
        w_new = JX_TRY(geometric_mean(lo, hi));
      else
        w_new = JX_TRY(jx::op_mul(num(0.5), hi));
    }
    // 1e-16 w lies below the spacing of doubles at w: in effect the loop
    // stops on the first step that leaves w unchanged.
    const ScriptValue moved = JX_TRY(jx::builtin_abs(JX_TRY(jx::op_sub(w_new, w))));
    if (JX_TRY(jx::op_le(moved, JX_TRY(jx::op_mul(num(1e-16), w))))) return w_new;
    w = w_new;
  }
  return w;
}

ScriptResult procedure_hvnc_pk_michaelis_menten_time(ScriptValue C0, ScriptValue C, ScriptValue Vmax, ScriptValue Km,
                                                     ScriptValue V) {
  JX_CHECK(require_positive("C0, C, Vmax, Km and V", {C0, C, Vmax, Km, V}));
  JX_CHECK(require(JX_TRY(jx::op_lt(C, C0)),
                   "the target concentration must be below C0 (the concentration only falls)"));
  // t = (V ((C0 - C) + Km ln(C0 / C))) / Vmax.
  const ScriptValue drop = JX_TRY(jx::op_sub(C0, C));
  const ScriptValue ratio = JX_TRY(jx::op_truediv(C0, C));
  const ScriptValue log_ratio = JX_TRY(jx::call_math_function("log", ratio));
  const ScriptValue saturated = JX_TRY(jx::op_mul(Km, log_ratio));
  const ScriptValue amount = JX_TRY(jx::op_add(drop, saturated));
  const ScriptValue v_amount = JX_TRY(jx::op_mul(V, amount));
  const ScriptValue t = JX_TRY(jx::op_truediv(v_amount, Vmax));
  return make_result(jx::new_dict({{jx::new_str("t"), t}}));
}

ScriptResult procedure_hvnc_pk_michaelis_menten_steady_state(ScriptValue R0, ScriptValue Vmax, ScriptValue Km) {
  JX_CHECK(require_positive("R0, Vmax and Km", {R0, Vmax, Km}));
  JX_CHECK(require(JX_TRY(jx::op_lt(R0, Vmax)), "no steady state: the dosing rate must be below Vmax"));
  const ScriptValue km_r0 = JX_TRY(jx::op_mul(Km, R0));
  const ScriptValue spare = JX_TRY(jx::op_sub(Vmax, R0));
  const ScriptValue c_ss = JX_TRY(jx::op_truediv(km_r0, spare));
  return make_result(jx::new_dict({{jx::new_str("C_ss"), c_ss}}));
}

ScriptResult procedure_hvnc_pk_michaelis_menten_concentration(ScriptValue C0, ScriptValue Vmax, ScriptValue Km,
                                                              ScriptValue V, ScriptValue t) {
  JX_CHECK(require_positive("C0, Vmax, Km and V", {C0, Vmax, Km, V}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  // C = Km W((C0 / Km) exp((C0 - Vmax t / V) / Km)), with w = W(x) the root
  // of w + ln w = ln x; L = ln(C0 / Km) + (C0 - (Vmax / V) t) / Km.
  const ScriptValue c0_km = JX_TRY(jx::op_truediv(C0, Km));
  const ScriptValue log_c0_km = JX_TRY(jx::call_math_function("log", c0_km));
  const ScriptValue rate = JX_TRY(jx::op_truediv(Vmax, V));
  const ScriptValue eliminated = JX_TRY(jx::op_mul(rate, t));
  const ScriptValue rest = JX_TRY(jx::op_sub(C0, eliminated));
  const ScriptValue scaled = JX_TRY(jx::op_truediv(rest, Km));
  const ScriptValue L = JX_TRY(jx::op_add(log_c0_km, scaled));
  const ScriptValue w = JX_TRY(solve_w_plus_ln_w(L));
  const ScriptValue C = JX_TRY(jx::op_mul(Km, w));
  return make_result(jx::new_dict({{jx::new_str("C"), C}}));
}

}  // namespace hvnc
