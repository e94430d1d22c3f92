// Summaries of one survival sample from its event-time table: the
// Kaplan-Meier estimate at a time with the median (exact fractions) or with
// its log(-log) confidence interval, the Nelson-Aalen cumulative hazard at a
// time, and the restricted mean survival time up to a horizon.
#include <utility>
#include <vector>

#include "jx/fraction.h"
#include "procedures/survival/survival.h"
#include "procedures/survival/survival_steps.h"

namespace hvnc {

namespace {

// The rows (u, n, d) of a checked sample's event-time table.
jx::Result<std::vector<std::array<Num, 3>>> table_rows(const survival::Sample& s) {
  const Nums rows = JX_TRY(items_of(JX_TRY(event_risk_table(s.times, s.events))));
  std::vector<std::array<Num, 3>> out;
  out.reserve(rows.size());
  for (const jx::ScriptValue& row : rows) out.push_back(JX_TRY(unpack<3>(row)));
  return out;
}

// Fraction(numerator, denominator), exact and reduced.
jx::ScriptResult fraction(const jx::ScriptValue& numerator, const jx::ScriptValue& denominator) {
  const jx::ScriptValue parts[] = {numerator, denominator};
  return jx::fraction_new(parts);
}

}  // namespace

jx::ScriptResult procedure_hvnc_km_survival_median(Num times, Num events, Num t) {
  const survival::Sample sample = JX_TRY(survival::checked_sample(times, events, "times"));
  JX_CHECK(require_nonnegative("the time t", {t}));
  // The whole curve in exact fractions: every event time, also those after
  // t, since the median is the curve's.
  Num S = JX_TRY(fraction(Num(1), Num(1)));
  std::vector<std::pair<Num, Num>> steps;  // (u, S after u)
  for (const auto& [u, n, d] : JX_TRY(table_rows(sample))) {
    const Num factor = JX_TRY(fraction(CALC(n - d), n));
    S = CALC(S * factor);
    steps.emplace_back(u, S);
  }
  Num S_at_t = Num(1);
  Num median;  // None until the curve reaches one half
  for (const auto& [u, S_u] : steps) {
    if (CALC(u <= t)) S_at_t = S_u;
    if (median.is_none()) {
      const Num half = JX_TRY(one_half());
      if (CALC(S_u <= half)) median = u;  // exact: a curve at exactly 1/2 has reached it
    }
  }
  const Num S_t = JX_TRY(jx::builtin_float(S_at_t));  // rounded once
  return make_result({{"S_t", S_t}, {"median", median}});
}

jx::ScriptResult procedure_hvnc_km_confidence_interval(Num times, Num events, Num t, Num level) {
  const survival::Sample sample = JX_TRY(survival::checked_sample(times, events, "times"));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const Num z = JX_TRY(confidence_z(level));
  Num S = 1.0;
  Num V = 0.0;  // Greenwood's sum
  bool seen = false;
  for (const auto& [u, n, d] : JX_TRY(table_rows(sample))) {
    if (CALC(t < u)) break;
    JX_CHECK(require(d < n,
                     "the survival estimate reaches 0 by t: the log(-log) interval is undefined"));
    S = CALC(S * ((n - d) / n));
    V = CALC(V + d / (n * (n - d)));
    seen = true;
  }
  JX_CHECK(require(seen, "no event at or before t: S(t) = 1 and the interval is undefined"));
  // 0 < S < 1 and V > 0 here, so the limits lie strictly around S in (0, 1).
  const Num log_S = CALC(log(S));
  const Num a = CALC(sqrt(V) / abs(log_S));
  const Num lower = CALC(pow(S, exp(z * a)));
  const Num upper = CALC(pow(S, exp(-z * a)));
  return make_result({{"S_t", S}, {"lower", lower}, {"upper", upper}});
}

jx::ScriptResult procedure_hvnc_nelson_aalen_hazard(Num times, Num events, Num t) {
  const survival::Sample sample = JX_TRY(survival::checked_sample(times, events, "times"));
  JX_CHECK(require_nonnegative("the time t", {t}));
  Nums increments;
  for (const auto& [u, n, d] : JX_TRY(table_rows(sample)))
    if (CALC(u <= t)) increments.push_back(CALC(d / n));
  const Num H = CALC(fsum(list_of(std::move(increments))));
  return make_result({{"H_t", H}});
}

jx::ScriptResult procedure_hvnc_restricted_mean_survival_time(Num times, Num events, Num tau) {
  const survival::Sample sample = JX_TRY(survival::checked_sample(times, events, "times"));
  JX_CHECK(require_positive("tau", {tau}));
  // The curve is S on [prev, u) and drops at u: a rectangle per step.
  Num S = 1.0;
  Num prev = 0.0;
  Nums pieces;
  for (const auto& [u, n, d] : JX_TRY(table_rows(sample))) {
    if (CALC(tau <= u)) break;
    pieces.push_back(CALC(S * (u - prev)));
    S = CALC(S * ((n - d) / n));
    prev = u;
  }
  pieces.push_back(CALC(S * (tau - prev)));  // flat up to tau
  const Num RMST = CALC(fsum(list_of(std::move(pieces))));
  return make_result({{"RMST", RMST}});
}

}  // namespace hvnc
