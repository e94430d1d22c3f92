// The log-rank (Mantel-Cox) test of two survival samples: observed and
// expected events of group 1 and the hypergeometric variance summed over
// the event times of both groups.
#include <vector>

#include "hvnc/helpers.h"
#include "jx/budget.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "procedures/survival/survival.h"
#include "procedures/survival/survival_steps.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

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

ScriptResult procedure_hvnc_logrank_test(ScriptValue times1, ScriptValue events1, ScriptValue times2,
                                         ScriptValue events2) {
  const survival::Sample g1 = JX_TRY(survival::checked_sample(times1, events1, "group 1"));
  const survival::Sample g2 = JX_TRY(survival::checked_sample(times2, events2, "group 2"));
  ScriptValue O1 = ScriptValue::from_float(0.0);
  ScriptValue E1 = ScriptValue::from_float(0.0);
  ScriptValue V = ScriptValue::from_float(0.0);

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

  const ScriptValue one = ScriptValue::from_int(1);
  for (const survival::EventTime& e : survival::distinct_event_times(both, flags)) {
    const size_t at_risk1 = survival::count_at_least(c1.all, e.u);
    const size_t at_risk2 = survival::count_at_least(c2.all, e.u);
    const size_t dead1 = survival::count_equal(c1.at_events, e.u);
    const size_t dead2 = survival::count_equal(c2.at_events, e.u);
    JX_CHECK(jx::charge_work(t1.size() + at_risk1 + t2.size() + at_risk2 + dead1 + dead2));
    const ScriptValue n1 = ScriptValue::from_int(static_cast<int64_t>(at_risk1));
    const ScriptValue n2 = ScriptValue::from_int(static_cast<int64_t>(at_risk2));
    const ScriptValue d1 = ScriptValue::from_int(static_cast<int64_t>(dead1));
    const ScriptValue d2 = ScriptValue::from_int(static_cast<int64_t>(dead2));
    const ScriptValue d = JX_TRY(jx::op_add(d1, d2));
    const ScriptValue n = JX_TRY(jx::op_add(n1, n2));
    O1 = JX_TRY(jx::op_iadd(O1, d1));
    E1 = JX_TRY(jx::op_iadd(E1, JX_TRY(jx::op_truediv(JX_TRY(jx::op_mul(d, n1)), n))));
    // A single subject at risk adds to the expected count, not to the
    // variance. V += d * (n1 / n) * (n2 / n) * (n - d) / (n - 1), left to
    // right.
    if (JX_TRY(jx::op_lt(one, n))) {
      ScriptValue term = JX_TRY(jx::op_mul(d, JX_TRY(jx::op_truediv(n1, n))));
      term = JX_TRY(jx::op_mul(term, JX_TRY(jx::op_truediv(n2, n))));
      term = JX_TRY(jx::op_mul(term, JX_TRY(jx::op_sub(n, d))));
      term = JX_TRY(jx::op_truediv(term, JX_TRY(jx::op_sub(n, one))));
      V = JX_TRY(jx::op_iadd(V, term));
    }
  }
  JX_CHECK(require(JX_TRY(jx::op_lt(ScriptValue::from_int(0), V)),
                   "the log-rank variance is zero (no informative event times)"));
  const ScriptValue excess = JX_TRY(jx::op_sub(O1, E1));
  const ScriptValue chi_square = JX_TRY(jx::op_truediv(JX_TRY(jx::op_pow(excess, ScriptValue::from_int(2))), V));
  // The upper tail of chi-square with one degree of freedom.
  const ScriptValue half = JX_TRY(jx::op_truediv(chi_square, ScriptValue::from_float(2.0)));
  const ScriptValue p_value = JX_TRY(jx::call_math_function("erfc", JX_TRY(jx::call_math_function("sqrt", half))));
  return make_result(jx::new_dict({{jx::new_str("chi_square"), chi_square}, {jx::new_str("p_value"), p_value}}));
}

}  // namespace hvnc
