// The survival-data routines every survival capability shares: the check
// and normalisation of a sample (check_survival_data), the event-time risk
// table, the exponential hazard and the exact one half.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "jx/budget.h"
#include "jx/compare.h"
#include "procedures/survival/survival.h"
#include "test_support.h"

namespace {

using hvnc_test::b;
using hvnc_test::f;
using hvnc_test::floats;
using hvnc_test::i;
using hvnc_test::list;
using hvnc_test::result_text;
using hvnc_test::s;
using jx::ScriptValue;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string checked(const ScriptValue& times, const ScriptValue& events,
                    const char* label = "times") {
  return result_text(hvnc::check_survival_data(times, events, s(label)));
}

TEST(survival_data_test, check_keeps_order_and_normalises) {
  // Duplicates and order kept; times as floats, indicators as ints.
  EXPECT_EQ(checked(floats({6, 6, 7}), floats({1, 0, 1})), "([6.0, 6.0, 7.0], [1, 0, 1])");
  EXPECT_EQ(checked(list({i(6), i(2)}), list({b(true), b(false)})), "([6.0, 2.0], [1, 0])");
  EXPECT_EQ(checked(floats({3, 1, 2}), list({f(1.0), i(0), i(1)})), "([3.0, 1.0, 2.0], [1, 0, 1])");
  // A time of 0 is a time.
  EXPECT_EQ(checked(floats({0}), floats({1})), "([0.0], [1])");
}

TEST(survival_data_test, check_refusals_in_order) {
  struct Row {
    ScriptValue times, events;
    const char* label;
    const char* want;
  };
  const Row rows[] = {
      {floats({1, 2, 3}), floats({1, 0}), "times",
       "Value: give one event indicator per time (times)"},
      {floats({1, 2, 3}), floats({1, 0}), "group 2",
       "Value: give one event indicator per time (group 2)"},
      {floats({}), floats({}), "times", "Value: give one event indicator per time (times)"},
      // The length comes first, the times before the indicators.
      {floats({kNaN}), floats({1, 0}), "times", "Value: give one event indicator per time (times)"},
      {floats({-1, 2}), floats({3, 1}), "times", "Value: times must be finite and >= 0"},
      {floats({1, kNaN}), floats({1, 0}), "group 1", "Value: times must be finite and >= 0"},
      {floats({1, kInf}), floats({1, 0}), "times", "Value: times must be finite and >= 0"},
      {floats({1, -0.5}), floats({1, 0}), "times", "Value: times must be finite and >= 0"},
      {floats({1, 2}), floats({1, 2}), "times",
       "Value: event indicators are 1 (event) or 0 (censored)"},
      {floats({1, 2}), floats({0.5, 1}), "times",
       "Value: event indicators are 1 (event) or 0 (censored)"},
      {floats({1, 2}), list({i(1), s("1")}), "times",
       "Value: event indicators are 1 (event) or 0 (censored)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    EXPECT_EQ(checked(r.times, r.events, r.label), r.want);
  }
  // Values without a length, and times that are no numbers, are the
  // runtime's errors, not refusals.
  EXPECT_EQ(checked(f(1), floats({1})), "Type: object has no len()");
  EXPECT_EQ(checked(list({s("a")}), floats({1})), "Type: a number is required");
}

std::string table(const ScriptValue& times, const ScriptValue& events) {
  return result_text(hvnc::event_risk_table(times, events));
}

TEST(survival_data_test, risk_table) {
  // The subject censored at 3 is at risk there; 8 and 15 carry no event.
  EXPECT_EQ(table(floats({2, 3, 3, 5, 8, 9, 12, 15}),
                  list({i(1), i(0), i(1), i(1), i(0), i(1), i(1), i(0)})),
            "[(2.0, 8, 1), (3.0, 7, 1), (5.0, 5, 1), (9.0, 3, 1), (12.0, 2, 1)]");
  EXPECT_EQ(table(floats({6, 6, 6, 7}), list({i(1), i(1), i(1), i(1)})),
            "[(6.0, 4, 3), (7.0, 1, 1)]");
  EXPECT_EQ(table(floats({6, 7}), list({i(0), i(0)})), "[]");
  // Ascending whatever the input order; 1.0 and True count as events.
  EXPECT_EQ(table(floats({9, 4, 7, 4}), list({f(1.0), i(1), b(true), i(0)})),
            "[(4.0, 4, 1), (7.0, 2, 1), (9.0, 1, 1)]");
}

// Times given as ints take the written-out counts, floats the counts made
// in doubles: the same rows and the same work charged.
TEST(survival_data_test, risk_table_charges_as_written) {
  auto charged = [](const ScriptValue& times, const ScriptValue& events, std::string& rows) {
    const uint64_t before = jx::work_budget().counter;
    rows = table(times, events);
    return jx::work_budget().counter - before;
  };
  const auto events = list({i(1), i(0), i(1), i(1), i(0), i(1), i(1), i(0), b(true)});
  std::string as_floats, as_ints;
  const uint64_t float_steps = charged(floats({9, 3, 3, 5, 8, 9, 12, 15, 2}), events, as_floats);
  const uint64_t int_steps =
      charged(list({i(9), i(3), i(3), i(5), i(8), i(9), i(12), i(15), i(2)}), events, as_ints);
  EXPECT_EQ(as_floats, "[(2.0, 9, 1), (3.0, 8, 1), (5.0, 6, 1), (9.0, 4, 2), (12.0, 2, 1)]");
  EXPECT_EQ(as_ints, "[(2, 9, 1), (3, 8, 1), (5, 6, 1), (9, 4, 2), (12, 2, 1)]");
  // Per event time: 9 comparisons, then n and d additions of ones.
  EXPECT_EQ(float_steps, 5u * 9 + (9 + 8 + 6 + 4 + 2) + (1 + 1 + 1 + 2 + 1));
  EXPECT_EQ(int_steps, float_steps);
}

// Under a small work allowance, as in a figure sweep, every survival
// capability stops with the work limit (not handled), never with an answer
// or a crash; with the allowance lifted the same request is solved.
TEST(survival_data_test, work_limit_ends_every_capability) {
  const char* const keys[] = {
      "hvnc_cox_hazard_ratio",         "hvnc_exponential_hazard_ratio",
      "hvnc_exponential_survival_fit", "hvnc_km_confidence_interval",
      "hvnc_km_survival_median",       "hvnc_logrank_test",
      "hvnc_nelson_aalen_hazard",      "hvnc_restricted_mean_survival_time"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    const jx::Procedure* p = jx::find_procedure(hvnc_test::model().pack.procedures, key);
    ASSERT_NE(p, nullptr);
    const std::string request = hvnc_test::example_request(p->structured_example);
    for (uint64_t allowance : {5u, 40u}) {
      jx::set_work_allowance(allowance);
      const std::string answer = hvnc_test::summary(key, hvnc_test::solve_text(request));
      jx::clear_work_limit();
      jx::work_budget().exhausted = false;
      EXPECT_EQ(answer.rfind("INTERNAL_ERROR ", 0), 0u) << allowance << ": " << answer;
    }
    EXPECT_EQ(hvnc_test::summary(key, hvnc_test::solve_text(request)).rfind("SOLVED ", 0), 0u);
  }
}

TEST(survival_data_test, exponential_hazard) {
  auto hazard = [](const ScriptValue& t, const ScriptValue& e) {
    return result_text(hvnc::exponential_hazard(t, e));
  };
  EXPECT_EQ(hazard(floats({6, 7, 10}), list({i(1), i(0), i(1)})), "0.08695652173913043");  // 2/23
  EXPECT_EQ(hazard(floats({6, 7}), list({i(0), i(0)})), "Value: at least one event is needed");
  EXPECT_EQ(hazard(floats({0, 7}), list({i(0), i(0)})), "Value: at least one event is needed");
  EXPECT_EQ(hazard(floats({0, 7}), list({i(0), i(1)})), "Value: times must be positive");
}

TEST(survival_data_test, one_half_is_exact) {
  const auto half = hvnc::one_half();
  ASSERT_TRUE(half);
  EXPECT_TRUE(half->is_fraction());
  EXPECT_TRUE(jx::value_eq(*half, f(0.5)));
  EXPECT_EQ(result_text(half), "Fraction(1, 2)");
  // A fresh value every call.
  EXPECT_FALSE(jx::is_same(*half, *hvnc::one_half()));
}

}  // namespace
