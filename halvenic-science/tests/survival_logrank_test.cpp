// The log-rank test of two survival samples: answers end to end, refusals
// in check order, ties across the groups, censoring at an event time, and
// the symmetry of the statistic.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using hvnc_test::AnswerCase;

constexpr const char* kLogrank = "hvnc_logrank_test";

const AnswerCase kCases[] = {
    {R"({"times1":[6, 6, 6, 7, 10, 13, 16, 22, 23],"events1":[1, 1, 1, 1, 1, 1, 1, 1, 1],)"
     R"("times2":[1, 1, 2, 2, 3, 4, 4, 5, 5, 8],"events2":[1, 1, 1, 1, 1, 1, 1, 1, 1, 1]})",
     "SOLVED chi_square=13.8499816234, p_value=0.000197998673203"},
    {R"({"times1":[1, 1, 2, 2, 3, 4, 4, 5, 5, 8],"events1":[1, 1, 1, 1, 1, 1, 1, 1, 1, 1],)"
     R"("times2":[6, 6, 6, 7, 10, 13, 16, 22, 23],"events2":[1, 1, 1, 1, 1, 1, 1, 1, 1]})",
     "SOLVED chi_square=13.8499816234, p_value=0.000197998673203"},
    {R"({"times1":[5, 8, 12, 20, 25],"events1":[1, 1, 0, 1, 0],"times2":[3, 4, 9, 10, 14],"events2":[1, 1, 1, 0, 1]})",
     "SOLVED chi_square=1.38950421152, p_value=0.238488844263"},
    {R"({"times1":[3, 4, 9, 10, 14],"events1":[1, 1, 1, 0, 1],"times2":[5, 8, 12, 20, 25],"events2":[1, 1, 0, 1, 0]})",
     "SOLVED chi_square=1.38950421152, p_value=0.238488844263"},
    // One subject each: at 3 both are at risk (variance 1/4), at 5 only
    // group 1's (expected 1, no variance term).
    {R"({"times1":[5],"events1":[1],"times2":[3],"events2":[1]})",
     "SOLVED chi_square=1.0, p_value=0.317310507863"},
    // One event time with an event in each group's subject, and the
    // censored 4 of group 1 at risk there.
    {R"({"times1":[4, 4],"events1":[1, 0],"times2":[4, 8],"events2":[0, 1]})",
     "SOLVED chi_square=1.0, p_value=0.317310507863"},
    {R"({"times1":[0, 4],"events1":[1.0, 0.0],"times2":[4, 8],"events2":[0, 1]})",
     "SOLVED chi_square=1.0, p_value=0.317310507863"},
    // No informative event time: no events; one group only at risk.
    {R"({"times1":[4, 5],"events1":[0, 0],"times2":[4, 8],"events2":[0, 0]})",
     "INVALID_INPUT the log-rank variance is zero (no informative event times)"},
    {R"({"times1":[9, 10],"events1":[1, 1],"times2":[4, 5],"events2":[0, 0]})",
     "INVALID_INPUT the log-rank variance is zero (no informative event times)"},
    // Group 1 before group 2; each group's length, times, indicators.
    {R"({"times1":[4, 5],"events1":[1],"times2":[4],"events2":[1, 1]})",
     "INVALID_INPUT give one event indicator per time (group 1)"},
    {R"({"times1":[4, 5],"events1":[1, 0],"times2":[4],"events2":[1, 1]})",
     "INVALID_INPUT give one event indicator per time (group 2)"},
    {R"({"times1":[4, 5],"events1":[1, 2],"times2":[-4],"events2":[1]})",
     "INVALID_INPUT event indicators are 1 (event) or 0 (censored)"},
    {R"({"times1":[4, 5],"events1":[1, 1],"times2":[-4],"events2":[2]})",
     "INVALID_INPUT times must be finite and >= 0"},
    {R"({"times1":[4, 5],"events1":[1, 1],"times2":[4],"events2":[2]})",
     "INVALID_INPUT event indicators are 1 (event) or 0 (censored)"},
};

TEST(survival_logrank_test, answers) { hvnc_test::expect_answers(kLogrank, kCases); }

}  // namespace
