// The survival-data routines every survival capability shares: the check
// and normalisation of a sample, the event-time risk table, the exponential
// hazard and the exact one half.
#include <cmath>
#include <string>
#include <vector>

#include "hvnc/helpers.h"
#include "jx/budget.h"
#include "jx/builtins.h"
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/convert.h"
#include "jx/format.h"
#include "jx/fraction.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "jx/text.h"
#include "procedures/survival/survival.h"
#include "procedures/survival/survival_steps.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

namespace {

// isfinite(t) and then 0 <= t (charged), as the script's `isfinite(t) and 0
// <= t`.
jx::Result<bool> usable_time(const ScriptValue& t) {
  bool finite;
  if (t.is_float()) {
    finite = std::isfinite(t.as_float());
  } else {
    finite = jx::truth_value(JX_TRY(jx::call_math_function("isfinite", t)));
  }
  return finite && JX_TRY(jx::op_le(ScriptValue::from_int(0), t));
}

}  // namespace

ScriptResult check_survival_data(const ScriptValue& times, const ScriptValue& events, const ScriptValue& label) {
  const ScriptValue nt = JX_TRY(jx::builtin_len(times));
  const ScriptValue ne = JX_TRY(jx::builtin_len(events));
  const bool sized = jx::value_eq(nt, ne) && JX_TRY(jx::op_le(ScriptValue::from_int(1), nt));
  if (!sized) {
    const ScriptValue name = JX_TRY(jx::format_value(label, ""));
    return jx::value_error("give one event indicator per time (" + jx::value_str(name) + ")");
  }
  const jx::ValueVec ts = JX_TRY(jx::iterable_items(times));
  const jx::ValueVec es = JX_TRY(jx::iterable_items(events));
  for (const ScriptValue& t : ts) JX_CHECK(require(JX_TRY(usable_time(t)), "times must be finite and >= 0"));
  const ScriptValue zero = ScriptValue::from_int(0);
  const ScriptValue one = ScriptValue::from_int(1);
  for (const ScriptValue& e : es) {
    // e in (0, 1): equality by value, so 1.0 and True pass.
    JX_CHECK(require(jx::value_eq(e, zero) || jx::value_eq(e, one), "event indicators are 1 (event) or 0 (censored)"));
  }
  jx::ValueVec floats, ints;
  floats.reserve(ts.size());
  ints.reserve(es.size());
  for (const ScriptValue& t : ts) floats.push_back(JX_TRY(jx::builtin_float(t)));
  for (const ScriptValue& e : es) ints.push_back(JX_TRY(jx::builtin_int(e)));
  return jx::new_tuple({jx::new_list(std::move(floats)), jx::new_list(std::move(ints))});
}

namespace {

// The table as the script writes it, for samples whose times are not all
// floats: every count compares every subject (op_le, charged), and each
// count's sum of ones charges one addition per one.
ScriptResult risk_table_written_out(const jx::ValueVec& ts, const jx::ValueVec& es, size_t m) {
  const ScriptValue one = ScriptValue::from_int(1);
  jx::ValueVec collected;
  for (size_t i = 0; i < m; ++i)
    if (jx::value_eq(es[i], one)) collected.push_back(ts[i]);
  const ScriptValue distinct = JX_TRY(jx::builtin_set(jx::new_list(std::move(collected))));
  const ScriptValue ordered = JX_TRY(jx::builtin_sorted(distinct));
  jx::ValueVec rows;
  for (const ScriptValue& u : jx::seq_of(ordered)) {
    int64_t n = 0, d = 0;
    for (const ScriptValue& x : ts)
      if (JX_TRY(jx::op_le(u, x))) ++n;
    JX_CHECK(jx::charge_work(static_cast<uint64_t>(n)));
    for (size_t i = 0; i < m; ++i)
      if (jx::value_eq(ts[i], u) && jx::value_eq(es[i], one)) ++d;
    JX_CHECK(jx::charge_work(static_cast<uint64_t>(d)));
    rows.push_back(jx::new_tuple({u, ScriptValue::from_int(n), ScriptValue::from_int(d)}));
  }
  return jx::new_list(std::move(rows));
}

}  // namespace

ScriptResult event_risk_table(const ScriptValue& times, const ScriptValue& events) {
  const jx::ValueVec ts = JX_TRY(jx::iterable_items(times));
  const jx::ValueVec es = JX_TRY(jx::iterable_items(events));
  const size_t m = std::min(ts.size(), es.size());  // zip stops at the shorter
  std::vector<double> t;
  const bool plain = survival::float_items(ts, t) && std::none_of(t.begin(), t.end(), [](double x) { return std::isnan(x); });
  if (!plain) return risk_table_written_out(ts, es, m);
  // Floats: count by sorting once; the same rows and the same charges as
  // the written-out counts (one comparison per subject and one addition
  // per one counted, for every event time).
  const std::vector<char> flags = survival::event_flags(es, m);
  const std::vector<double> all = survival::sorted_copy(t);
  const std::vector<double> at_events = survival::sorted_event_times(std::span(t).first(m), flags);
  jx::ValueVec rows;
  for (const survival::EventTime& e : survival::distinct_event_times(std::span(t).first(m), flags)) {
    const size_t n = survival::count_at_least(all, e.u);
    const size_t d = survival::count_equal(at_events, e.u);
    JX_CHECK(jx::charge_work(ts.size() + n + d));
    rows.push_back(jx::new_tuple({ts[e.first], ScriptValue::from_int(static_cast<int64_t>(n)),
                                  ScriptValue::from_int(static_cast<int64_t>(d))}));
  }
  return jx::new_list(std::move(rows));
}

ScriptResult exponential_hazard(const ScriptValue& times, const ScriptValue& events) {
  const ScriptValue D = JX_TRY(jx::builtin_sum(events));
  JX_CHECK(require(JX_TRY(jx::op_le(ScriptValue::from_int(1), D)), "at least one event is needed"));
  // Every comparison is made before the verdict.
  bool positive = true;
  const ScriptValue zero = ScriptValue::from_int(0);
  for (const ScriptValue& t : JX_TRY(jx::iterable_items(times))) positive &= JX_TRY(jx::op_lt(zero, t));
  JX_CHECK(require(positive, "times must be positive"));
  const ScriptValue events_again = JX_TRY(jx::builtin_sum(events));
  const ScriptValue T = JX_TRY(jx::math_fsum(times));
  return jx::op_truediv(events_again, T);
}

ScriptResult one_half() {
  const ScriptValue parts[] = {ScriptValue::from_int(1), ScriptValue::from_int(2)};
  return jx::fraction_new(parts);
}

}  // namespace hvnc
