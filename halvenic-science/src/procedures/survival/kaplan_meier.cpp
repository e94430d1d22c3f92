// Summaries of one survival sample from its event-time table: the
// Kaplan-Meier estimate at a time with the median (exact fractions) or with
// its log(-log) confidence interval, the Nelson-Aalen cumulative hazard at a
// time, and the restricted mean survival time up to a horizon.
#include <utility>
#include <vector>

#include "hvnc/helpers.h"
#include "jx/builtins.h"
#include "jx/compare.h"
#include "jx/fraction.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "procedures/survival/survival.h"
#include "procedures/survival/survival_steps.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

namespace {

// One row (u, n, d) of an event-time table.
struct Row {
  const ScriptValue& u;
  const ScriptValue& n;
  const ScriptValue& d;
};

Row row_of(const ScriptValue& tuple) {
  const jx::ValueVec& r = jx::seq_of(tuple);
  return {r[0], r[1], r[2]};
}

// Fraction(numerator, denominator), exact and reduced.
ScriptResult fraction(const ScriptValue& numerator, const ScriptValue& denominator) {
  const ScriptValue parts[] = {numerator, denominator};
  return jx::fraction_new(parts);
}

}  // namespace

ScriptResult procedure_hvnc_km_survival_median(ScriptValue times, ScriptValue events, ScriptValue t) {
  const survival::Sample sample = JX_TRY(survival::checked_sample(times, events, "times"));
  JX_CHECK(require_nonnegative("the time t", {t}));
  // The whole curve in exact fractions: every event time, also those after
  // t, since the median is the curve's.
  const ScriptValue table = JX_TRY(event_risk_table(sample.times, sample.events));
  ScriptValue S = JX_TRY(fraction(ScriptValue::from_int(1), ScriptValue::from_int(1)));
  std::vector<std::pair<ScriptValue, ScriptValue>> steps;  // (u, S after u)
  for (const ScriptValue& tuple : jx::seq_of(table)) {
    const Row r = row_of(tuple);
    const ScriptValue survivors = JX_TRY(jx::op_sub(r.n, r.d));
    const ScriptValue factor = JX_TRY(fraction(survivors, r.n));
    S = JX_TRY(jx::op_mul(S, factor));
    steps.emplace_back(r.u, S);
  }
  ScriptValue S_at_t = ScriptValue::from_int(1);
  ScriptValue median;
  for (const auto& [u, S_u] : steps) {
    if (JX_TRY(jx::op_le(u, t))) S_at_t = S_u;
    if (median.is_none() && JX_TRY(jx::op_le(S_u, JX_TRY(one_half())))) median = u;
  }
  const ScriptValue S_t = JX_TRY(jx::builtin_float(S_at_t));
  return make_result(jx::new_dict({{jx::new_str("S_t"), S_t}, {jx::new_str("median"), median}}));
}

ScriptResult procedure_hvnc_km_confidence_interval(ScriptValue times, ScriptValue events, ScriptValue t,
                                                   ScriptValue level) {
  const survival::Sample sample = JX_TRY(survival::checked_sample(times, events, "times"));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const ScriptValue z = JX_TRY(confidence_z(level));
  ScriptValue S = ScriptValue::from_float(1.0);
  ScriptValue V = ScriptValue::from_float(0.0);  // Greenwood's sum
  bool seen = false;
  const ScriptValue table = JX_TRY(event_risk_table(sample.times, sample.events));
  for (const ScriptValue& tuple : jx::seq_of(table)) {
    const Row r = row_of(tuple);
    if (JX_TRY(jx::op_lt(t, r.u))) break;
    JX_CHECK(require(JX_TRY(jx::op_lt(r.d, r.n)),
                     "the survival estimate reaches 0 by t: the log(-log) interval is undefined"));
    const ScriptValue survivors = JX_TRY(jx::op_sub(r.n, r.d));
    S = JX_TRY(jx::op_mul(S, JX_TRY(jx::op_truediv(survivors, r.n))));
    const ScriptValue at_risk_product = JX_TRY(jx::op_mul(r.n, JX_TRY(jx::op_sub(r.n, r.d))));
    V = JX_TRY(jx::op_iadd(V, JX_TRY(jx::op_truediv(r.d, at_risk_product))));
    seen = true;
  }
  JX_CHECK(require(seen, "no event at or before t: S(t) = 1 and the interval is undefined"));
  // a = sqrt(V) / |ln S|; ln S < 0 and V > 0 at every accepted row.
  const ScriptValue log_S = JX_TRY(jx::call_math_function("log", S));
  const ScriptValue root_V = JX_TRY(jx::call_math_function("sqrt", V));
  const ScriptValue a = JX_TRY(jx::op_truediv(root_V, JX_TRY(jx::builtin_abs(log_S))));
  const ScriptValue za = JX_TRY(jx::op_mul(z, a));
  const ScriptValue lower = JX_TRY(jx::op_pow(S, JX_TRY(jx::call_math_function("exp", za))));
  const ScriptValue minus_za = JX_TRY(jx::op_mul(JX_TRY(jx::op_neg(z)), a));
  const ScriptValue upper = JX_TRY(jx::op_pow(S, JX_TRY(jx::call_math_function("exp", minus_za))));
  return make_result(
      jx::new_dict({{jx::new_str("S_t"), S}, {jx::new_str("lower"), lower}, {jx::new_str("upper"), upper}}));
}

ScriptResult procedure_hvnc_nelson_aalen_hazard(ScriptValue times, ScriptValue events, ScriptValue t) {
  const survival::Sample sample = JX_TRY(survival::checked_sample(times, events, "times"));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const ScriptValue table = JX_TRY(event_risk_table(sample.times, sample.events));
  jx::ValueVec increments;
  for (const ScriptValue& tuple : jx::seq_of(table)) {
    const Row r = row_of(tuple);
    if (JX_TRY(jx::op_le(r.u, t))) increments.push_back(JX_TRY(jx::op_truediv(r.d, r.n)));
  }
  const ScriptValue H = JX_TRY(jx::math_fsum(jx::new_list(std::move(increments))));
  return make_result(jx::new_dict({{jx::new_str("H_t"), H}}));
}

ScriptResult procedure_hvnc_restricted_mean_survival_time(ScriptValue times, ScriptValue events, ScriptValue tau) {
  const survival::Sample sample = JX_TRY(survival::checked_sample(times, events, "times"));
  JX_CHECK(require_positive("tau", {tau}));
  // The curve is S on [prev, u) and drops at u; each piece is a rectangle.
  ScriptValue S = ScriptValue::from_float(1.0);
  ScriptValue prev = ScriptValue::from_float(0.0);
  jx::ValueVec pieces;
  const ScriptValue table = JX_TRY(event_risk_table(sample.times, sample.events));
  for (const ScriptValue& tuple : jx::seq_of(table)) {
    const Row r = row_of(tuple);
    if (JX_TRY(jx::op_le(tau, r.u))) break;
    pieces.push_back(JX_TRY(jx::op_mul(S, JX_TRY(jx::op_sub(r.u, prev)))));
    const ScriptValue survivors = JX_TRY(jx::op_sub(r.n, r.d));
    S = JX_TRY(jx::op_mul(S, JX_TRY(jx::op_truediv(survivors, r.n))));
    prev = r.u;
  }
  pieces.push_back(JX_TRY(jx::op_mul(S, JX_TRY(jx::op_sub(tau, prev)))));
  const ScriptValue area = JX_TRY(jx::math_fsum(jx::new_list(std::move(pieces))));
  return make_result(jx::new_dict({{jx::new_str("RMST"), area}}));
}

}  // namespace hvnc
