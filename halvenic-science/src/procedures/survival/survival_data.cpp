// The survival-data routines every survival capability shares: the check
// and normalisation of a sample, the event-time risk table, the exponential
// hazard and the exact one half.
#include <cmath>
#include <string>
#include <vector>

#include "jx/budget.h"
#include "jx/format.h"
#include "jx/fraction.h"
#include "jx/text.h"  // value_str
#include "procedures/survival/survival.h"
#include "procedures/survival/survival_steps.h"

namespace hvnc {

namespace {

// isfinite(t), then 0 <= t (charged) only when it holds.
jx::Result<bool> usable_time(const Num& t) {
  const bool finite = t.is_float() ? std::isfinite(t.as_float())
                                   : jx::truth_value(JX_TRY(jx::call_math_function("isfinite", t)));
  return finite && CALC(0 <= t);
}

}  // namespace

jx::ScriptResult check_survival_data(const jx::ScriptValue& times, const jx::ScriptValue& events,
                                     const jx::ScriptValue& label) {
  const Num nt = CALC(len(times));
  if (!CALC(nt == len(events) && 1 <= nt)) {
    const Num name = JX_TRY(jx::format_value(label, ""));
    return jx::value_error("give one event indicator per time (" + jx::value_str(name) + ")");
  }
  const Nums ts = JX_TRY(items_of(times));
  const Nums es = JX_TRY(items_of(events));
  for (const jx::ScriptValue& t : ts)
    JX_CHECK(require(JX_TRY(usable_time(t)), "times must be finite and >= 0"));
  // Equality by value: 1.0 and True are indicators too.
  const Num zero_one = jx::new_tuple({Num(0), Num(1)});
  for (const jx::ScriptValue& e : es)
    JX_CHECK(require(contains(zero_one, e), "event indicators are 1 (event) or 0 (censored)"));
  Nums floats, ints;
  floats.reserve(ts.size());
  ints.reserve(es.size());
  for (const jx::ScriptValue& t : ts) floats.push_back(JX_TRY(jx::builtin_float(t)));
  for (const jx::ScriptValue& e : es) ints.push_back(JX_TRY(jx::builtin_int(e)));
  return jx::new_tuple({list_of(std::move(floats)), list_of(std::move(ints))});
}

namespace {

// The table as the script writes it, for samples whose times are not all
// floats: every count compares every subject (op_le, charged), and each
// count's sum of ones charges one addition per one.
jx::ScriptResult risk_table_written_out(const Nums& ts, const Nums& es, size_t m) {
  Nums collected;
  for (size_t i = 0; i < m; ++i)
    if (CALC(es[i] == 1)) collected.push_back(ts[i]);
  const Num distinct = JX_TRY(jx::builtin_set(list_of(std::move(collected))));
  Nums rows;
  for (const jx::ScriptValue& u : JX_TRY(items_of(JX_TRY(jx::builtin_sorted(distinct))))) {
    int64_t n = 0, d = 0;
    for (const jx::ScriptValue& x : ts)
      if (CALC(u <= x)) ++n;
    JX_CHECK(jx::charge_work(static_cast<uint64_t>(n)));  // the sum of n ones
    for (size_t i = 0; i < m; ++i)
      if (CALC(ts[i] == u && es[i] == 1)) ++d;
    JX_CHECK(jx::charge_work(static_cast<uint64_t>(d)));
    rows.push_back(jx::new_tuple({u, Num(n), Num(d)}));
  }
  return list_of(std::move(rows));
}

}  // namespace

jx::ScriptResult event_risk_table(const jx::ScriptValue& times, const jx::ScriptValue& events) {
  const Nums ts = JX_TRY(items_of(times));
  const Nums es = JX_TRY(items_of(events));
  const size_t m = std::min(ts.size(), es.size());  // zip stops at the shorter
  std::vector<double> t;
  const bool plain = survival::float_items(ts, t) &&
                     std::none_of(t.begin(), t.end(), [](double x) { return std::isnan(x); });
  if (!plain) return risk_table_written_out(ts, es, m);
  // Floats: count by sorting once; the same rows and the same charges as
  // the written-out counts (one comparison per subject and one addition
  // per one counted, for every event time).
  const std::vector<char> flags = survival::event_flags(es, m);
  const std::vector<double> all = survival::sorted_copy(t);
  const std::vector<double> at_events = survival::sorted_event_times(std::span(t).first(m), flags);
  Nums rows;
  for (const survival::EventTime& e :
       survival::distinct_event_times(std::span(t).first(m), flags)) {
    const size_t n = survival::count_at_least(all, e.u);
    const size_t d = survival::count_equal(at_events, e.u);
    JX_CHECK(jx::charge_work(ts.size() + n + d));
    rows.push_back(
        jx::new_tuple({ts[e.first], Num(static_cast<int64_t>(n)), Num(static_cast<int64_t>(d))}));
  }
  return list_of(std::move(rows));
}

jx::ScriptResult exponential_hazard(const jx::ScriptValue& times, const jx::ScriptValue& events) {
  const Num D = JX_TRY(jx::builtin_sum(events));
  JX_CHECK(require(1 <= D, "at least one event is needed"));
  // Every comparison is made before the verdict.
  bool positive = true;
  for (const jx::ScriptValue& t : JX_TRY(items_of(times))) positive &= CALC(0 < t);
  JX_CHECK(require(positive, "times must be positive"));
  const Num events_again = JX_TRY(jx::builtin_sum(events));
  return calc(events_again / fsum(times));
}

jx::ScriptResult one_half() {
  const jx::ScriptValue parts[] = {Num(1), Num(2)};
  return jx::fraction_new(parts);
}

}  // namespace hvnc
