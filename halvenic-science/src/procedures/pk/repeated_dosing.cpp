// Repeated dosing of a one-compartment model at a fixed interval, by
// superposition of identical doses (a geometric series): IV boluses at
// steady state, the nth bolus before steady state, and short infusions at
// steady state. Every 1 - exp(-x) of the series is -expm1(-x), so short
// intervals and slow elimination keep their digits.
#include "hvnc/helpers.h"
#include "procedures/pk/pk.h"
#include "jx/compare.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "pk_steps.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult procedure_hvnc_pk_steady_state_iv(ScriptValue D, ScriptValue V, ScriptValue k, ScriptValue tau) {
  JX_CHECK(require_positive("the dose D, the volume V, the rate constant k and the interval tau", {D, V, k, tau}));
  const ScriptValue r = JX_TRY(pk::decay(k, tau));  // left after one interval
  const ScriptValue q = JX_TRY(pk::rise(k, tau));   // 1 - r
  const ScriptValue R_ac = JX_TRY(jx::op_truediv(ScriptValue::from_float(1.0), q));
  const ScriptValue c0 = JX_TRY(jx::op_truediv(D, V));
  const ScriptValue c_max = JX_TRY(jx::op_mul(c0, R_ac));
  const ScriptValue c_min = JX_TRY(jx::op_mul(c_max, r));
  const ScriptValue vk = JX_TRY(jx::op_mul(V, k));
  const ScriptValue vk_tau = JX_TRY(jx::op_mul(vk, tau));
  const ScriptValue c_avg = JX_TRY(jx::op_truediv(D, vk_tau));
  return make_result(jx::new_dict({{jx::new_str("C_max_ss"), c_max},
                                   {jx::new_str("C_min_ss"), c_min},
                                   {jx::new_str("C_avg_ss"), c_avg},
                                   {jx::new_str("R_ac"), R_ac}}));
}

ScriptResult procedure_hvnc_pk_nth_dose_iv(ScriptValue D, ScriptValue V, ScriptValue k, ScriptValue tau, ScriptValue n,
                                           ScriptValue t) {
  JX_CHECK(require_positive("the dose D, the volume V, the rate constant k and the interval tau", {D, V, k, tau}));
  // An integer value by kind alone (a bool counts, as 0 or 1; the float 3.0
  // does not), then 1 <= n <= 200; the chain stops at its first false part.
  const bool whole = n.is_bool() || n.is_integer();
  const bool n_ok = whole && JX_TRY(jx::op_le(ScriptValue::from_int(1), n)) &&
                    JX_TRY(jx::op_le(n, ScriptValue::from_int(200)));
  JX_CHECK(require(n_ok, "n (the dose number) is a whole number from 1 to 200"));
  JX_CHECK(require_nonnegative("the time t", {t}));
  JX_CHECK(require(JX_TRY(jx::op_le(t, tau)),
                   "t is the time after the nth dose and must lie within the dosing interval (t <= tau)"));
  // A = 1 - r^n with the int n negated first, then times k, then times tau.
  const ScriptValue nk = JX_TRY(pk::neg_times(n, k));
  const ScriptValue nk_tau = JX_TRY(jx::op_mul(nk, tau));
  const ScriptValue A = JX_TRY(pk::one_minus_exp(nk_tau));
  const ScriptValue B = JX_TRY(pk::rise(k, tau));  // 1 - r
  const ScriptValue c0 = JX_TRY(jx::op_truediv(D, V));
  const ScriptValue ratio = JX_TRY(jx::op_truediv(A, B));
  const ScriptValue c_max_n = JX_TRY(jx::op_mul(c0, ratio));
  const ScriptValue since_dose = JX_TRY(pk::decay(k, t));
  const ScriptValue C = JX_TRY(jx::op_mul(c_max_n, since_dose));
  return make_result(jx::new_dict({{jx::new_str("C_max_n"), c_max_n}, {jx::new_str("C"), C}}));
}

ScriptResult procedure_hvnc_pk_intermittent_infusion_steady_state(ScriptValue R0, ScriptValue T_inf, ScriptValue tau,
                                                                  ScriptValue CL, ScriptValue V) {
  JX_CHECK(require_positive("R0, T_inf, tau, CL and V", {R0, T_inf, tau, CL, V}));
  JX_CHECK(require(JX_TRY(jx::op_lt(T_inf, tau)), "the infusion must be shorter than the dosing interval"));
  const ScriptValue k = JX_TRY(jx::op_truediv(CL, V));
  // The level at the end of a first infusion.
  const ScriptValue level = JX_TRY(jx::op_truediv(R0, CL));
  const ScriptValue rise_inf = JX_TRY(pk::rise(k, T_inf));
  const ScriptValue first = JX_TRY(jx::op_mul(level, rise_inf));
  const ScriptValue rise_tau = JX_TRY(pk::rise(k, tau));
  const ScriptValue c_max = JX_TRY(jx::op_truediv(first, rise_tau));
  const ScriptValue off = JX_TRY(jx::op_sub(tau, T_inf));
  const ScriptValue fall = JX_TRY(pk::decay(k, off));
  const ScriptValue c_min = JX_TRY(jx::op_mul(c_max, fall));
  return make_result(jx::new_dict({{jx::new_str("C_max_ss"), c_max}, {jx::new_str("C_min_ss"), c_min}}));
}

}  // namespace hvnc
