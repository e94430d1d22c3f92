// The measures of association end to end: relative risk and odds ratio,
// absolute risk reduction and NNT, the Mantel-Haenszel odds ratio, the SMR
// with its exact limits and the incidence-rate ratio. One answer table per
// capability; the refusals that the pack's bounds catch before a body runs
// are checked on the bodies themselves.
#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

namespace {

using hvnc_test::AnswerCase;
using hvnc_test::f;
using hvnc_test::i;

// Each row pairs a JSON request with the exact answer text expected. The worked example's RR is
// (20/100)/(10/100) = 2.0. A level may be given as 0.95 or as "95%", with the same result. The
// rows show 0.5 accepted while 0.4 and 1 are refused with the same message.
constexpr AnswerCase kRelativeRisk[] = {
    {R"({"a":20,"b":80,"c":10,"d":90,"level":0.95})",
     "SOLVED RR=2.0, lower=0.986563206732, upper=4.0544791988"},  // worked example
    {R"({"a":20,"b":80,"c":10,"d":90,"level":"95%"})",
     "SOLVED RR=2.0, lower=0.986563206732, upper=4.0544791988"},
    {R"({"a":45,"b":55,"c":30,"d":120,"level":0.9})",
     "SOLVED RR=2.25, lower=1.62671184861, upper=3.11210618175"},
    {R"({"a":20,"b":80,"c":10,"d":90,"level":0.5})",
     "SOLVED RR=2.0, lower=1.56824387545, upper=2.55062370248"},
    {R"({"a":20,"b":80,"c":10,"d":90,"level":1})",
     "INVALID_INPUT the confidence level must be a fraction such as 0.95 (or 95%)"},
    {R"({"a":20,"b":80,"c":10,"d":90,"level":0.4})",
     "INVALID_INPUT the confidence level must be a fraction such as 0.95 (or 95%)"},
};

// Every row of the table must come back as exactly its stated text for this key, digits included.
TEST(association_measures_test, relative_risk) { hvnc_test::expect_answers("hvnc_relative_risk_ci", kRelativeRisk); }

// Worked example: OR = (20·90)/(80·10) = 1800/800 = 2.25, and the second row gives
// (45·120)/(55·30) = 5400/1650 ≈ 3.2727. A bare 95 is refused where "95%" is accepted, so a level
// above 1 is not read as a percentage.
constexpr AnswerCase kOddsRatio[] = {
    {R"({"a":20,"b":80,"c":10,"d":90,"level":0.95})",
     "SOLVED OR=2.25, lower=0.994294892282, upper=5.09154782882"},  // worked example
    {R"({"a":45,"b":55,"c":30,"d":120,"level":0.99})",
     "SOLVED OR=3.27272727273, lower=1.56470993442, upper=6.84519447728"},
    {R"({"a":20,"b":80,"c":10,"d":90,"level":95})",
     "INVALID_INPUT the confidence level must be a fraction such as 0.95 (or 95%)"},
};

TEST(association_measures_test, odds_ratio) { hvnc_test::expect_answers("hvnc_odds_ratio_ci", kOddsRatio); }

// Worked example: ARR = 30/100 − 15/100 = 0.15 and NNT = 1/0.15 ≈ 6.667. The NNT limits are the
// reciprocals of the ARR limits with their order swapped: 1/0.2639 ≈ 3.79 and 1/0.0361 ≈ 27.67.
// The three refused rows cover an interval that crosses zero, a difference of zero and a harmful
// difference, all with one message.
constexpr AnswerCase kNnt[] = {
    {R"({"events_t":15,"n_t":100,"events_c":30,"n_c":100,"level":0.95})",
     "SOLVED ARR=0.15, ARR_lower=0.0361363819307, ARR_upper=0.263863618069, NNT=6.66666666667, NNT_lower=3.78983661073, NNT_upper=27.6729419652"},  // worked example
    {R"({"events_t":40,"n_t":400,"events_c":80,"n_c":410,"level":0.9})",
     "SOLVED ARR=0.0951219512195, ARR_lower=0.0545621401257, ARR_upper=0.135681762313, NNT=10.5128205128, NNT_lower=7.37018728936, NNT_upper=18.3277268395"},
    {R"({"events_t":28,"n_t":100,"events_c":30,"n_c":100,"level":0.95})",
     "INVALID_INPUT the interval for the risk reduction does not exclude zero (or shows harm): the NNT interval is not finite"},  // the interval crosses zero
    {R"({"events_t":30,"n_t":100,"events_c":30,"n_c":100,"level":0.95})",
     "INVALID_INPUT the interval for the risk reduction does not exclude zero (or shows harm): the NNT interval is not finite"},
    {R"({"events_t":40,"n_t":100,"events_c":30,"n_c":100,"level":0.95})",
     "INVALID_INPUT the interval for the risk reduction does not exclude zero (or shows harm): the NNT interval is not finite"},
    {R"({"events_t":0,"n_t":10,"events_c":10,"n_c":10,"level":0.95})",
     "SOLVED ARR=1.0, ARR_lower=1.0, ARR_upper=1.0, NNT=1.0, NNT_lower=1.0, NNT_upper=1.0"},  // SE 0: the interval collapses
    {R"({"events_t":11,"n_t":10,"events_c":3,"n_c":10,"level":0.95})",
     "INVALID_INPUT events cannot exceed the group size"},
};

// Rows run under the NNT capability's key.
TEST(association_measures_test, nnt) { hvnc_test::expect_answers("hvnc_nnt_ci", kNnt); }

// Swapping the two strata leaves every digit unchanged. A single stratum reduces to the plain odds
// ratio, 10·30/(20·5) = 3.0. The strata are checked one after another: an empty stratum listed
// before a negative cell reports emptiness, and the reverse order reports the cell. The last row
// shows the cells are checked before the level.
constexpr AnswerCase kMantelHaenszel[] = {
    {R"({"tables":[[10,20,5,30],[8,12,6,20]],"level":0.95})",
     "SOLVED OR_MH=2.60775862069, lower=1.08405343824, upper=6.27312712078"},  // worked example
    {R"({"tables":[[10,20,5,30],[8,12,6,20]],"level":"95%"})",
     "SOLVED OR_MH=2.60775862069, lower=1.08405343824, upper=6.27312712078"},
    {R"({"tables":[[8,12,6,20],[10,20,5,30]],"level":0.95})",
     "SOLVED OR_MH=2.60775862069, lower=1.08405343824, upper=6.27312712078"},  // the same strata in another order
    {R"({"tables":[[25,75,10,90],[40,60,20,80],[5,45,2,48]],"level":0.9})",
     "SOLVED OR_MH=2.78403755869, lower=1.86900853213, upper=4.14704641253"},
    {R"({"tables":[[10,20,5,30]],"level":0.95})",
     "SOLVED OR_MH=3.0, lower=0.891474701096, upper=10.0956314172"},
    {R"({"tables":[[0,5,3,10],[4,6,2,8]],"level":0.95})",
     "SOLVED OR_MH=1.11627906977, lower=0.228493141362, upper=5.45346330386"},  // a zero cell is accepted
    {R"({"tables":[[1,0,0,1]],"level":0.95})",
     "INVALID_INPUT the pooled odds ratio is zero or infinite"},
    {R"({"tables":[[0,1,1,0]],"level":0.95})",
     "INVALID_INPUT the pooled odds ratio is zero or infinite"},
    {R"({"tables":[[0,0,0,0],[1,-2,3,4]],"level":0.95})",
     "INVALID_INPUT a stratum is empty"},
    {R"({"tables":[[1,-2,3,4],[0,0,0,0]],"level":0.95})",
     "INVALID_INPUT cell counts are whole numbers >= 0"},
    {R"({"tables":[[10,20.5,5,30]],"level":0.95})",
     "INVALID_INPUT cell counts are whole numbers >= 0"},
    {R"({"tables":[[10,20,5]],"level":0.95})",
     "INVALID_INPUT give one row [a, b, c, d] per stratum"},
    {R"({"tables":[[10,20,5,30]],"level":1})",
     "INVALID_INPUT the confidence level must be a fraction such as 0.95 (or 95%)"},
    {R"({"tables":[[10,20,5,-30]],"level":1})",
     "INVALID_INPUT cell counts are whole numbers >= 0"},  // the strata before the level
};

// Rows run under the Mantel-Haenszel capability's key.
TEST(association_measures_test, mantel_haenszel) { hvnc_test::expect_answers("hvnc_mantel_haenszel_odds_ratio", kMantelHaenszel); }

// Worked example: SMR = 25/18.4 ≈ 1.3587. With 0 observed, the ratio and the lower limit are both
// 0 while the upper limit stays positive. An observed count of 1001 is refused by the input bound.
// With expected 0 and level 2, the expected count is reported, so it is checked before the level.
constexpr AnswerCase kSmr[] = {
    {R"({"observed":25,"expected":18.4,"level":0.95})",
     "SOLVED SMR=1.35869565217, lower=0.879276187382, upper=2.00570280965"},  // worked example
    {R"({"observed":3,"expected":7.5,"level":0.9})",
     "SOLVED SMR=0.4, lower=0.109025526289, upper=1.03382087039"},
    {R"({"observed":0,"expected":2.0,"level":0.95})",
     "SOLVED SMR=0.0, lower=0.0, upper=1.84443972706"},
    {R"({"observed":1000,"expected":900.0,"level":0.95})",
     "SOLVED SMR=1.11111111111, lower=1.04330335379, upper=1.18216904002"},
    {R"({"observed":1,"expected":1.0,"level":0.5})",
     "SOLVED SMR=1.0, lower=0.287682072452, upper=2.69263452889"},
    {R"({"observed":1,"expected":1.0,"level":0.9999999999999998})",
     "SOLVED SMR=1.0, lower=1.11022302463e-16, upper=40.4615674831"},  // a lower limit far below the spacing of doubles next to 1
    {R"({"observed":5,"expected":2.0,"level":0.9999999999999998})",
     "SOLVED SMR=2.5, lower=0.000839478976026, upper=25.8920406094"},
    {R"({"observed":1001,"expected":900.0,"level":0.95})",
     "INVALID_INPUT observed: must be at most 1000, got 1001."},
    {R"({"observed":25,"expected":0,"level":2})",
     "INVALID_INPUT the expected count must be a positive number"},
};

// Rows run under the SMR capability's key.
TEST(association_measures_test, smr) { hvnc_test::expect_answers("hvnc_smr_exact_ci", kSmr); }

// Worked example: IRR = (30/1000)/(15/1200) = 0.03/0.0125 = 2.4. Multiplying both person-times by
// 3 leaves the ratio and its limits unchanged. Zero events in group 1 are refused by the input
// bound before any body runs.
constexpr AnswerCase kIncidenceRateRatio[] = {
    {R"({"events1":30,"time1":1000,"events2":15,"time2":1200,"level":0.95})",
     "SOLVED IRR=2.4, lower=1.29133130431, upper=4.46051294567"},  // worked example
    {R"({"events1":12,"time1":2500.5,"events2":40,"time2":4100,"level":0.9})",
     "SOLVED IRR=0.491901619676, lower=0.286257320869, upper=0.845278655949"},
    {R"({"events1":30,"time1":3000,"events2":15,"time2":3600,"level":0.95})",
     "SOLVED IRR=2.4, lower=1.29133130431, upper=4.46051294567"},  // both person-times times 3
    {R"({"events1":0,"time1":1000,"events2":15,"time2":1200,"level":0.95})",
     "INVALID_INPUT events1: must be at least 1, got 0."},
    {R"({"events1":30,"time1":1000,"events2":15,"time2":0,"level":0.95})",
     "INVALID_INPUT the person-times must be a positive number"},
};

// Rows run under the incidence-rate ratio capability's key.
TEST(association_measures_test, incidence_rate_ratio) { hvnc_test::expect_answers("hvnc_incidence_rate_ratio_ci", kIncidenceRateRatio); }

// Counts are ints of at least their minimum, checked in the bodies' own
// order; no continuity correction replaces a zero cell.
TEST(association_measures_test, bodies_check_their_counts) {
  // One direct call of a body: its key, its positional arguments and the exact text expected back.
  struct Case {
    const char* key;
    // Arguments follow the body's parameter order, not the names used in the JSON requests.
    std::initializer_list<jx::ScriptValue> args;
    const char* result;
  };
  // These inputs are ones the pack's bounds refuse before a body runs, so they test the bodies'
  // own checks. A float 20.0 for a is refused, so an integral float does not count as a whole
  // number. With c = 0 and a level of 2.0, c is reported, so counts are checked before the level.
  // In the fifth row events_c is reported although n_t is 0, so events_c is checked first. A NaN
  // level is refused as not finite.
  const Case cases[] = {
      {"hvnc_odds_ratio_ci", {i(20), i(0), i(10), i(90), f(0.95)}, "Value: b must be a whole number of at least 1"},
      {"hvnc_relative_risk_ci", {i(20), i(0), i(10), i(90), f(0.95)}, "Value: b must be a whole number of at least 1"},
      {"hvnc_relative_risk_ci", {f(20.0), i(80), i(10), i(90), f(0.95)}, "Value: a must be a whole number of at least 1"},
      {"hvnc_relative_risk_ci", {i(20), i(80), i(0), i(90), f(2.0)}, "Value: c must be a whole number of at least 1"},
      {"hvnc_nnt_ci", {i(5), i(0), i(-1), i(10), f(0.95)}, "Value: events_c must be a whole number of at least 0"},
      {"hvnc_nnt_ci", {i(5), i(10), i(3), i(0), f(0.95)}, "Value: n_c must be a whole number of at least 1"},
      {"hvnc_smr_exact_ci", {i(1001), f(900.0), f(0.95)}, "Value: observed counts above 1000 are not supported"},
      {"hvnc_smr_exact_ci", {i(-1), f(900.0), f(0.95)}, "Value: observed must be a whole number of at least 0"},
      {"hvnc_smr_exact_ci", {i(3), f(7.5), f(NAN)}, "Value: the confidence level must be a finite number"},
      {"hvnc_incidence_rate_ratio_ci", {i(30), f(1000), i(0), f(1200), f(0.95)},
       "Value: events2 must be a whole number of at least 1"},
  };
  // Each case is checked on its own, so one mismatch does not hide the rest.
  for (const Case& c : cases) {
    // Failures are labelled with the key, since several cases share one.
    SCOPED_TRACE(c.key);
    // body_text calls the body directly with the arguments, bypassing the request path, and
    // compares the text it returns.
    EXPECT_EQ(hvnc_test::body_text(c.key, c.args), c.result);
  }
}

}  // namespace
