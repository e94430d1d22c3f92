// The log-rank (Mantel-Cox) test of two survival samples: observed and
// expected events of group 1 and the hypergeometric variance summed over
// the event times of both groups.
#include <vector>

#include "jx/budget.h"
#include "procedures/survival/survival.h"
#include "procedures/survival/survival_steps.h"

namespace hvnc {

namespace {

// One group's times (ascending) and its event times (ascending, repeated
// per event), for counting at every event time.
struct Counts {
  std::vector<double> all, at_events;
};

Counts counts_of(const survival::Sample& s, std::vector<double>& times, std::vector<char>& flags) {
  survival::float_items(jx::seq_of(s.times), times);
  flags = survival::event_flags(jx::seq_of(s.events), times.size());
  return {survival::sorted_copy(times), survival::sorted_event_times(times, flags)};
}

}  // namespace

jx::ScriptResult procedure_hvnc_logrank_test(Num times1, Num events1, Num times2, Num events2) {
  const survival::Sample g1 = JX_TRY(survival::checked_sample(times1, events1, "group 1"));
  const survival::Sample g2 = JX_TRY(survival::checked_sample(times2, events2, "group 2"));
  Num O1 = 0.0;  // observed events of group 1
  Num E1 = 0.0;  // expected events of group 1
  Num V = 0.0;   // hypergeometric variance

  // The event times of both groups (group 1 first, each in input order),
  // distinct and ascending. The checked times are floats: the counts are
  // made in doubles and charged as the written-out counts are (the two list
  // concatenations, one comparison per subject of a group and one addition
  // per one counted).
  JX_CHECK(jx::charge_work(2));
  std::vector<double> t1, t2, both;
  std::vector<char> f1, f2, flags;
  const Counts c1 = counts_of(g1, t1, f1);
  const Counts c2 = counts_of(g2, t2, f2);
  both.insert(both.end(), t1.begin(), t1.end());
  both.insert(both.end(), t2.begin(), t2.end());
  flags.insert(flags.end(), f1.begin(), f1.end());
  flags.insert(flags.end(), f2.begin(), f2.end());

  for (const survival::EventTime& e : survival::distinct_event_times(both, flags)) {
    const size_t at_risk1 = survival::count_at_least(c1.all, e.u);
    const size_t at_risk2 = survival::count_at_least(c2.all, e.u);
    const size_t dead1 = survival::count_equal(c1.at_events, e.u);
    const size_t dead2 = survival::count_equal(c2.at_events, e.u);
    JX_CHECK(jx::charge_work(t1.size() + at_risk1 + t2.size() + at_risk2 + dead1 + dead2));
    const Num n1 = static_cast<int64_t>(at_risk1);
    const Num n2 = static_cast<int64_t>(at_risk2);
    const Num d1 = static_cast<int64_t>(dead1);
    const Num d2 = static_cast<int64_t>(dead2);
    const Num d = CALC(d1 + d2);
    const Num n = CALC(n1 + n2);
    O1 = CALC(O1 + d1);
    E1 = CALC(E1 + d * n1 / n);
    // A single subject at risk adds to the expected count, not to the
    // variance.
    if (CALC(1 < n)) V = CALC(V + d * (n1 / n) * (n2 / n) * (n - d) / (n - 1));
  }
  JX_CHECK(require(0 < V, "the log-rank variance is zero (no informative event times)"));
  const Num chi_square = CALC(pow(O1 - E1, 2) / V);
  // The upper tail of chi-square with one degree of freedom.
  const Num p_value = CALC(erfc(sqrt(chi_square / 2.0)));
  return make_result({{"chi_square", chi_square}, {"p_value", p_value}});
}

}  // namespace hvnc
