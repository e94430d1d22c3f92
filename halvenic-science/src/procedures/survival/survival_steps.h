// Native steps of the survival routines: the counts behind event tables and
// risk sets computed in doubles, with the work that the written-out script
// counts would charge charged in bulk (jx::charge_work(steps)). They apply
// to checked samples, whose times are floats; comparisons of floats and
// equality with the int 1 cannot fail, so only the budget can end them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hvnc/num.h"
#include "jx/compare.h"
#include "jx/value.h"
#include "procedures/survival/survival.h"

namespace hvnc::survival {

// A checked sample: the times as floats and the indicators as ints.
struct Sample {
  Num times, events;
};

// check_survival_data with the label, unpacked.
inline jx::Result<Sample> checked_sample(const jx::ScriptValue& times,
                                         const jx::ScriptValue& events, const char* label) {
  const auto [t, e] =
      JX_TRY(unpack<2>(JX_TRY(check_survival_data(times, events, jx::new_str(label)))));
  return Sample{t, e};
}

// The doubles of `items` when every item is a float (else false; `out` is
// then unspecified).
inline bool float_items(std::span<const jx::ScriptValue> items, std::vector<double>& out) {
  out.clear();
  out.reserve(items.size());
  for (const jx::ScriptValue& v : items) {
    if (!v.is_float()) return false;
    out.push_back(v.as_float());
  }
  return true;
}

// The event flags of the first `m` indicators: value_eq(e, 1).
inline std::vector<char> event_flags(std::span<const jx::ScriptValue> events, size_t m) {
  const jx::ScriptValue one = jx::ScriptValue::from_int(1);
  std::vector<char> flags(m);
  for (size_t i = 0; i < m; ++i) flags[i] = jx::value_eq(events[i], one) ? 1 : 0;
  return flags;
}

// One distinct event time: its value and the subject whose time is its first
// occurrence (the value a script set keeps).
struct EventTime {
  double u;
  size_t first;
};

// The distinct times t[i] with flags[i] set, ascending; equal values (0.0
// and -0.0 among them) are one time, represented by their first occurrence.
// Times must not be NaN.
inline std::vector<EventTime> distinct_event_times(std::span<const double> t,
                                                   std::span<const char> flags) {
  std::vector<EventTime> all;
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) all.push_back({t[i], i});
  // Stable by value: among equal values the first occurrence leads.
  std::stable_sort(all.begin(), all.end(),
                   [](const EventTime& a, const EventTime& b) { return a.u < b.u; });
  std::vector<EventTime> out;
  for (const EventTime& e : all)
    if (out.empty() || !(out.back().u == e.u)) out.push_back(e);
  return out;
}

// How many of the ascending `sorted` values are >= u.
inline size_t count_at_least(std::span<const double> sorted, double u) {
  return static_cast<size_t>(sorted.end() - std::lower_bound(sorted.begin(), sorted.end(), u));
}

// The times sorted ascending (NaN-free).
inline std::vector<double> sorted_copy(std::span<const double> t) {
  std::vector<double> s(t.begin(), t.end());
  std::sort(s.begin(), s.end());
  return s;
}

// How many subjects have time u and the event flag set (`sorted_events`:
// the event times ascending, with repeats).
inline size_t count_equal(std::span<const double> sorted_events, double u) {
  const auto range = std::equal_range(sorted_events.begin(), sorted_events.end(), u);
  return static_cast<size_t>(range.second - range.first);
}

// The event times ascending with repeats (one per event).
inline std::vector<double> sorted_event_times(std::span<const double> t,
                                              std::span<const char> flags) {
  std::vector<double> s;
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) s.push_back(t[i]);
  std::sort(s.begin(), s.end());
  return s;
}

}  // namespace hvnc::survival
