// The Nelson-Aalen cumulative hazard at a time and the restricted mean
// survival time (the exact area under the Kaplan-Meier steps): answers end
// to end, refusals in check order, times at, before and beyond the sample.
#include <gtest/gtest.h>

#include <limits>

#include "survival_samples.h"
#include "test_support.h"

namespace {

using hvnc_test::Case;
using hvnc_test::f;
using hvnc_test::floats;

constexpr const char* kNa = "hvnc_nelson_aalen_hazard";
constexpr const char* kRmst = "hvnc_restricted_mean_survival_time";

const Case kCases[] = {
    // 3/21 + 1/17 + 1/15: the censored 6 is at risk at 6 (n = 21).
    {kNa, "{" SIX_MP R"(,"t":12})", "SOLVED H_t=0.268347338936"},
    {kNa, "{" EIGHT R"(,"t":10})", "SOLVED H_t=0.80119047619"},
    // Before the first event time, exactly at it, beyond the last time.
    {kNa, "{" SIX_MP R"(,"t":5.9})", "SOLVED H_t=0.0"},
    {kNa, "{" SIX_MP R"(,"t":6})", "SOLVED H_t=0.142857142857"},
    {kNa, "{" SIX_MP R"(,"t":100})", "SOLVED H_t=0.752113572702"},
    {kNa, R"({"times":[2, 3, 5],"events":[0, 0, 0],"t":4})", "SOLVED H_t=0.0"},
    {kNa, R"({"times":[0, 3, 5],"events":[1, 0, 0],"t":0})", "SOLVED H_t=0.333333333333"},
    {kNa, R"({"times":[2, 3, 5],"events":[1.0, 0.0, 1],"t":5})", "SOLVED H_t=1.33333333333"},
    {kNa, R"({"times":[2, 3, 5],"events":[1, 0.5, 1],"t":5})",
     "INVALID_INPUT event indicators are 1 (event) or 0 (censored)"},
    {kNa, R"({"times":[2, 3, 5],"events":[1, 0],"t":5})",
     "INVALID_INPUT give one event indicator per time (times)"},
    {kNa, R"({"times":[2, -3, 5],"events":[1, 0, 1],"t":-1})",
     "INVALID_INPUT times must be finite and >= 0"},
    {kNa, R"({"times":[2, 3, 5],"events":[1, 0, 1],"t":-1})",
     "INVALID_INPUT the time t must be zero or positive"},

    {kRmst, "{" SIX_MP R"(,"tau":20})", "SOLVED RMST=16.1165266106"},
    {kRmst, "{" EIGHT R"(,"tau":10})", "SOLVED RMST=7.175"},
    // tau before the first event time; at it (its drop not counted); beyond
    // the last time (the curve carried flat).
    {kRmst, "{" SIX_MP R"(,"tau":3})", "SOLVED RMST=3.0"},
    {kRmst, "{" SIX_MP R"(,"tau":6})", "SOLVED RMST=6.0"},
    {kRmst, "{" SIX_MP R"(,"tau":100})", "SOLVED RMST=52.419047619"},
    // Every subject dies: the curve falls to 0 at 2.
    {kRmst, R"({"times":[1, 2],"events":[1, 1],"tau":5})", "SOLVED RMST=1.5"},
    {kRmst, R"({"times":[1, 2],"events":[0, 0],"tau":5})", "SOLVED RMST=5.0"},
    {kRmst, R"({"times":[1, 2],"events":[1, 2],"tau":0})",
     "INVALID_INPUT event indicators are 1 (event) or 0 (censored)"},
    {kRmst, R"({"times":[1, 2],"events":[1, 1],"tau":0})",
     "INVALID_INPUT tau must be a positive number"},
    {kRmst, R"({"times":[1, 2],"events":[1, 1],"tau":-2})",
     "INVALID_INPUT tau must be a positive number"},
};

TEST(survival_nelson_aalen_rmst_test, answers) { hvnc_test::expect_answers(kCases); }

TEST(survival_nelson_aalen_rmst_test, non_finite_scalars) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(hvnc_test::body_text(kNa, {floats({1, 2}), floats({1, 1}), f(inf)}),
            "Value: the time t must be zero or positive");
  EXPECT_EQ(hvnc_test::body_text(kRmst, {floats({1, 2}), floats({1, 1}), f(inf)}),
            "Value: tau must be a positive number");
}

}  // namespace
