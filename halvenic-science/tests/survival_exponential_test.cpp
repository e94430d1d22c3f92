// The exponential survival model: the maximum-likelihood hazard with the
// mean and median survival of one sample, and the hazard ratio of two
// samples with its log-scale Wald interval. Answers end to end, refusals in
// check order, the reciprocal on swapping the groups.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using hvnc_test::Case;

constexpr const char* kFit = "hvnc_exponential_survival_fit";
constexpr const char* kRatio = "hvnc_exponential_hazard_ratio";

#define GROUP1 R"("times1":[6, 6, 6, 7, 10, 13, 16, 22, 23],"events1":[1, 1, 1, 1, 1, 1, 1, 1, 1])"
#define GROUP2 \
  R"("times2":[6, 9, 10, 11, 17, 19, 20, 25, 32, 32, 34, 35],"events2":[1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0])"

const Case kCases[] = {
    // 9 events over a follow-up of 359.
    {kFit,
     R"({"times":[6, 6, 6, 7, 10, 13, 16, 22, 23, 6, 9, 10, 11, 17, 19, 20, 25, 32, 32, 34, 35],)"
     R"("events":[1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})",
     "SOLVED hazard=0.025069637883, mean=39.8888888889, median=27.648870869"},
    {kFit, R"({"times":[2.5, 3.1, 4, 7.2, 8.8],"events":[1, 1, 0, 1, 0]})",
     "SOLVED hazard=0.1171875, mean=8.53333333333, median=5.91485594078"},
    {kFit, R"({"times":[2.5, 3.1],"events":[0, 0]})", "INVALID_INPUT at least one event is needed"},
    {kFit, R"({"times":[0, 3.1],"events":[0, 0]})", "INVALID_INPUT at least one event is needed"},
    {kFit, R"({"times":[0, 5],"events":[1, 1]})", "INVALID_INPUT times must be positive"},
    {kFit, R"({"times":[5],"events":[1, 1]})",
     "INVALID_INPUT give one event indicator per time (times)"},
    {kFit, R"({"times":[5, 6],"events":[1, 0.5]})",
     "INVALID_INPUT event indicators are 1 (event) or 0 (censored)"},

    // Group 1: 9 events over 109; group 2: 4 over 250.
    {kRatio, "{" GROUP1 "," GROUP2 R"(,"level":0.95})",
     "SOLVED HR=5.16055045872, lower=1.58923294897, upper=16.7573174557"},
    {kRatio, "{" GROUP1 "," GROUP2 R"(,"level":"95%"})",
     "SOLVED HR=5.16055045872, lower=1.58923294897, upper=16.7573174557"},
    {kRatio,
     R"({"times1":[6, 9, 10, 11, 17, 19, 20, 25, 32, 32, 34, 35],"events1":[1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0],)"
     R"("times2":[6, 6, 6, 7, 10, 13, 16, 22, 23],"events2":[1, 1, 1, 1, 1, 1, 1, 1, 1],"level":0.95})",
     "SOLVED HR=0.193777777778, lower=0.0596754225515, upper=0.629234374136"},
    {kRatio,
     R"({"times1":[5, 8, 12, 20, 25],"events1":[1, 1, 0, 1, 0],"times2":[3, 4, 9, 10, 14],"events2":[1, 1, 1, 0, 1],)"
     R"("level":0.9})",
     "SOLVED HR=0.428571428571, lower=0.122019358677, upper=1.50528138633"},
    // The samples come before the level; group 1 before group 2.
    {kRatio, R"({"times1":[5, 8],"events1":[1, 1],"times2":[3, 4],"events2":[0, 0],"level":1.5})",
     "INVALID_INPUT at least one event is needed"},
    {kRatio, R"({"times1":[0, 8],"events1":[1, 1],"times2":[3, 4],"events2":[0, 0],"level":1.5})",
     "INVALID_INPUT times must be positive"},
    {kRatio, R"({"times1":[5, 8],"events1":[1, 1],"times2":[3, 4],"events2":[1],"level":1.5})",
     "INVALID_INPUT give one event indicator per time (group 2)"},
    {kRatio, R"({"times1":[5, 8],"events1":[1, 1],"times2":[3, 4],"events2":[1, 0],"level":0.4})",
     "INVALID_INPUT the confidence level must be a fraction such as 0.95 (or 95%)"},
};

TEST(survival_exponential_test, answers) { hvnc_test::expect_answers(kCases); }

}  // namespace
