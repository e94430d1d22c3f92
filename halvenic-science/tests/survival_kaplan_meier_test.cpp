// Kaplan-Meier survival at a time with the median (exact fractions), and
// with its log(-log) confidence interval: answers end to end, refusals in
// check order, ties, censoring at event times and the exact one half.
#include <gtest/gtest.h>

#include <limits>

#include "survival_samples.h"
#include "test_support.h"

namespace {

using hvnc_test::Case;
using hvnc_test::f;
using hvnc_test::floats;

constexpr const char* kKm = "hvnc_km_survival_median";
constexpr const char* kCi = "hvnc_km_confidence_interval";

const Case kCases[] = {
    // The worked example is the exact product 64/85; before the first event
    // time and after the last time; the median is the whole curve's.
    {kKm, "{" SIX_MP R"(,"t":12})", "SOLVED S_t=0.752941176471, median=23.0"},
    {kKm, "{" SIX_MP R"(,"t":5})", "SOLVED S_t=1.0, median=23.0"},
    {kKm, "{" SIX_MP R"(,"t":40})", "SOLVED S_t=0.448179271709, median=23.0"},
    {kKm, "{" EIGHT R"(,"t":6})", "SOLVED S_t=0.6, median=9.0"},
    // An event at exactly t counts, and an estimate of exactly one half is
    // the median (no averaging with the next time).
    {kKm, R"({"times":[1, 2, 3, 4],"events":[1, 1, 1, 1],"t":2})", "SOLVED S_t=0.5, median=2.0"},
    // Ties with censorings at the event time: one row, n = 4, d = 2.
    {kKm, R"({"times":[5, 5, 5, 5],"events":[1, 0, 1, 0],"t":5})", "SOLVED S_t=0.5, median=5.0"},
    {kKm, R"({"times":[5, 5, 5, 5],"events":[1, 0, 1, 0],"t":4})", "SOLVED S_t=1.0, median=5.0"},
    // Never down to one half; no events at all; down to 0.
    {kKm, R"({"times":[2, 3, 5, 7],"events":[1, 0, 0, 0],"t":100})",
     "SOLVED S_t=0.75, median=null"},
    {kKm, R"({"times":[2, 3, 5, 7],"events":[0, 0, 0, 0],"t":3})", "SOLVED S_t=1.0, median=null"},
    {kKm, R"({"times":[2, 3, 5],"events":[1, 1, 1],"t":5})", "SOLVED S_t=0.0, median=3.0"},
    // A time 0 is accepted and its event counts at t = 0; indicators as
    // 1.0 and 0.0; unsorted times.
    {kKm, R"({"times":[10, 0],"events":[1, 1],"t":0})", "SOLVED S_t=0.5, median=0.0"},
    {kKm, R"({"times":[15, 3, 9, 2, 12, 5, 8, 3],"events":[0.0, 1.0, 1, 1, 1, 1, 0, 0],"t":6})",
     "SOLVED S_t=0.6, median=9.0"},
    // Refusals, the sample first, then t.
    {kKm, R"({"times":[6, 7, 10],"events":[1, 2, 1],"t":8})",
     "INVALID_INPUT event indicators are 1 (event) or 0 (censored)"},
    {kKm, R"({"times":[6, 7],"events":[1],"t":8})",
     "INVALID_INPUT give one event indicator per time (times)"},
    {kKm, R"({"times":[6, -7],"events":[1, 2],"t":-1})",
     "INVALID_INPUT times must be finite and >= 0"},
    {kKm, R"({"times":[6, 7],"events":[1, 1],"t":-1})",
     "INVALID_INPUT the time t must be zero or positive"},

    // The interval, on the same samples: 95% as written by the form.
    {kCi, "{" SIX_MP R"(,"t":12,"level":0.95})",
     "SOLVED S_t=0.752941176471, lower=0.5031995108, upper=0.889361835169"},
    {kCi, "{" SIX_MP R"(,"t":12,"level":0.9500000000000001})",
     "SOLVED S_t=0.752941176471, lower=0.5031995108, upper=0.889361835169"},
    {kCi, "{" SIX_MP R"(,"t":12,"level":"95 %"})",
     "SOLVED S_t=0.752941176471, lower=0.5031995108, upper=0.889361835169"},
    {kCi, "{" EIGHT R"(,"t":8,"level":0.9})",
     "SOLVED S_t=0.6, lower=0.258166790598, upper=0.824730437997"},
    // Down to 0 only after t is no fault; at t it is.
    {kCi, R"({"times":[2, 3, 5],"events":[1, 1, 1],"t":3,"level":0.95})",
     "SOLVED S_t=0.333333333333, lower=0.00896162833098, upper=0.774148650361"},
    {kCi, R"({"times":[2, 3, 5],"events":[1, 1, 1],"t":4,"level":0.95})",
     "SOLVED S_t=0.333333333333, lower=0.00896162833098, upper=0.774148650361"},
    {kCi, R"({"times":[2, 3, 5],"events":[1, 1, 1],"t":5,"level":0.95})",
     "INVALID_INPUT the survival estimate reaches 0 by t: the log(-log) interval is undefined"},
    {kCi, R"({"times":[2, 3, 5],"events":[1, 1, 1],"t":1,"level":0.95})",
     "INVALID_INPUT no event at or before t: S(t) = 1 and the interval is undefined"},
    {kCi, R"({"times":[2, 3, 5],"events":[0, 0, 0],"t":9,"level":0.95})",
     "INVALID_INPUT no event at or before t: S(t) = 1 and the interval is undefined"},
    // The lowest level accepted gives a narrower interval; 1.0 is refused.
    {kCi, R"({"times":[2, 3, 5],"events":[1, 1, 1],"t":3,"level":0.5})",
     "SOLVED S_t=0.333333333333, lower=0.163060227836, upper=0.514023700726"},
    {kCi, R"({"times":[2, 3, 5],"events":[1, 1, 1],"t":3,"level":1.0})",
     "INVALID_INPUT the confidence level must be a fraction such as 0.95 (or 95%)"},
    {kCi, R"({"times":[2, 3, 5],"events":[1, 1, 1],"t":3,"level":0.4})",
     "INVALID_INPUT the confidence level must be a fraction such as 0.95 (or 95%)"},
    // The sample, then t, then the level, then the walk.
    {kCi, R"({"times":[2, 3, 5],"events":[1, 3, 1],"t":-1,"level":2})",
     "INVALID_INPUT event indicators are 1 (event) or 0 (censored)"},
    {kCi, R"({"times":[2, 3, 5],"events":[1, 1, 1],"t":-1,"level":2})",
     "INVALID_INPUT the time t must be zero or positive"},
    {kCi, R"({"times":[2, 3, 5],"events":[1, 1, 1],"t":1,"level":2})",
     "INVALID_INPUT the confidence level must be a fraction such as 0.95 (or 95%)"},
};

TEST(survival_kaplan_meier_test, answers) { hvnc_test::expect_answers(kCases); }

// The bodies check what the coercion cannot: a t or a level that is not a
// finite number.
TEST(survival_kaplan_meier_test, non_finite_scalars) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(hvnc_test::body_text(kKm, {floats({1, 2}), floats({1, 1}), f(nan)}),
            "Value: the time t must be zero or positive");
  EXPECT_EQ(hvnc_test::body_text(kCi, {floats({1, 2}), floats({1, 1}), f(inf), f(0.95)}),
            "Value: the time t must be zero or positive");
  EXPECT_EQ(hvnc_test::body_text(kCi, {floats({1, 2}), floats({1, 1}), f(1), f(nan)}),
            "Value: the confidence level must be a finite number");
}

}  // namespace
