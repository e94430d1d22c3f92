// Cox proportional-hazards regression with one covariate (Efron ties):
// answers end to end, refusals in check order, the likelihood routine on
// its own, and the iteration's ends (flat, monotone, converged at once).
#include <gtest/gtest.h>

#include <limits>

#include "procedures/survival/survival.h"
#include "survival_samples.h"
#include "test_support.h"

namespace {

using hvnc_test::AnswerCase;
using hvnc_test::f;
using hvnc_test::floats;
using hvnc_test::i;
using hvnc_test::list;

constexpr const char* kCox = "hvnc_cox_hazard_ratio";

const AnswerCase kCases[] = {
    // The two worked examples (95% as the form writes it, and 0.9).
    {"{" SIX_MP
     R"(,"x":[1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1],"level":0.9500000000000001})",
     "SOLVED beta=0.047322792962, HR=1.0484603901, se=0.67387638333, HR_lower=0.279864240599, "
     "HR_upper=3.92786583685"},
    {R"({"times":[2, 3, 3, 5, 8, 9, 12, 15, 4, 7, 11, 14, 18, 21],"events":[1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 0],)"
     R"("x":[1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0],"level":0.9})",
     "SOLVED beta=0.690016052882, HR=1.99374753838, se=0.73762746392, HR_lower=0.592577770425, "
     "HR_upper=6.70802963794"},
    // Ties: score 0 and information 1 at beta = 0, so the first step is 0.
    {R"({"times":[1, 1, 2, 2],"events":[1, 1, 1, 1],"x":[0, 1, 0, 1],"level":0.95})",
     "SOLVED beta=0.0, HR=1.0, se=1.0, HR_lower=0.140863494093, HR_upper=7.09907138423"},
    // The subject censored at 2 is in the risk set at 2: HR = sqrt(3).
    {R"({"times":[2, 2, 3, 4, 5],"events":[1, 0, 1, 0, 1],"x":[1, 0, 0, 1, 0],"level":0.95})",
     "SOLVED beta=0.549306144334, HR=1.73205080757, se=1.41787269213, HR_lower=0.107563568973, "
     "HR_upper=27.8904840053"},
    // A shifted covariate fits the same model (the fit centres it).
    {R"({"times":[2, 2, 3, 4, 5],"events":[1, 0, 1, 0, 1],"x":[11, 10, 10, 11, 10],"level":0.95})",
     "SOLVED beta=0.549306144334, HR=1.73205080757, se=1.41787269213, HR_lower=0.107563568973, "
     "HR_upper=27.8904840053"},
    // Monotone likelihood: beta passes 25 in the 24th step.
    {R"({"times":[1, 2, 3, 4],"events":[1, 1, 0, 0],"x":[1, 1, 0, 0],"level":0.95})",
     "INVALID_INPUT the estimate diverges (monotone likelihood): the hazard ratio is not finite"},
    // Every subject at risk at both event times has x = 0.
    {R"({"times":[5, 6, 1, 2],"events":[1, 1, 0, 0],"x":[0, 0, 1, 1],"level":0.95})",
     "INVALID_INPUT the partial likelihood is flat: the hazard ratio is not estimable"},
    // Refusals in order: the sample, the covariate's length, its values,
    // the events, its variation, the level.
    {R"({"times":[1, -2, 3],"events":[1, 2, 0],"x":[1, 0],"level":2})",
     "INVALID_INPUT times must be finite and >= 0"},
    {R"({"times":[1, 2, 3],"events":[1, 2, 0],"x":[1, 0],"level":2})",
     "INVALID_INPUT event indicators are 1 (event) or 0 (censored)"},
    {R"({"times":[1, 2, 3],"events":[1, 0],"x":[1, 0],"level":2})",
     "INVALID_INPUT give one event indicator per time (times)"},
    {R"({"times":[1, 2, 3],"events":[1, 0, 0],"x":[1, 0],"level":2})",
     "INVALID_INPUT give one covariate value per subject"},
    {R"({"times":[1, 2, 3],"events":[1, 0, 0],"x":[1, 1, 1],"level":2})",
     "INVALID_INPUT at least two events are needed"},
    {R"({"times":[1, 2, 3],"events":[1, 0, 0],"x":[1, 0, 1],"level":0.95})",
     "INVALID_INPUT at least two events are needed"},
    {R"({"times":[1, 2, 3],"events":[1, 1, 0],"x":[1, 1, 1],"level":2})",
     "INVALID_INPUT the covariate does not vary"},
    {R"({"times":[1, 2, 3],"events":[1, 1, 0],"x":[1, 0, 1],"level":1.0})",
     "INVALID_INPUT the confidence level must be a fraction such as 0.95 (or 95%)"},
    {R"({"times":[1, 2, 3],"events":[1, 1, 0],"x":[1, 0, 1],"level":0.4})",
     "INVALID_INPUT the confidence level must be a fraction such as 0.95 (or 95%)"},
};

TEST(survival_cox_test, answers) { hvnc_test::expect_answers(kCox, kCases); }

TEST(survival_cox_test, covariate_values_are_finite_numbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(hvnc_test::body_text(
                kCox, {floats({1, 2, 3}), floats({1, 1, 0}), floats({1, nan, 0}), f(0.95)}),
            "Value: every covariate value must be a finite number");
  EXPECT_EQ(hvnc_test::body_text(kCox, {floats({1, 2, 3}), floats({1, 1, 0}),
                                        list({f(1), jx::new_str("a"), f(0)}), f(0.95)}),
            "Value: every covariate value must be a finite number");
}

std::string likelihood(const jx::ScriptValue& T, const jx::ScriptValue& E, const jx::ScriptValue& X,
                       double beta) {
  return hvnc_test::result_text(hvnc::cox_efron_likelihood(T, E, X, f(beta)));
}

TEST(survival_cox_test, efron_likelihood) {
  // Two tied events among two subjects at risk with x 0 and 1: at beta = 0
  // the second tied event sees half of the risk set's sums removed.
  // ll = -(ln 2 + ln 1) = -ln 2, score = 1 - (1/2 + 1/2) = 0,
  // info = (1/2 - 1/4) + (1/2 - 1/4).
  const auto T = floats({1, 1});
  const auto E = list({i(1), i(1)});
  EXPECT_EQ(likelihood(T, E, floats({0, 1}), 0.0), "(-0.6931471805599453, 0.0, 0.5)");
  // No events: nothing is added.
  EXPECT_EQ(likelihood(T, list({i(0), i(0)}), floats({0, 1}), 0.3), "(0.0, 0.0, 0.0)");
  // Without ties the routine is Cox's: one event among x 0 and 1 at beta.
  EXPECT_EQ(likelihood(floats({1, 2}), list({i(1), i(0)}), floats({1, 0}), 0.0),
            "(-0.6931471805599453, 0.5, 0.25)");
  // Two tied events beside a censoring at their time, away from beta = 0
  // (values from the written-out walk with Python's math.fsum).
  EXPECT_EQ(likelihood(floats({2, 2, 1, 3, 2}), list({i(1), i(1), i(0), i(1), i(0)}),
                       floats({0.5, -1.5, 2.0, 0.3, 1.0}), 0.4),
            "(-3.1332510385693095, -1.8603994689917702, 1.0104951251619005)");
  // Covariate terms near the top of the double range: the risk-set sums are
  // taken subject by subject, as written, and agree with it.
  const auto T4 = floats({1, 2, 3, 4});
  const auto E4 = list({i(1), i(1), i(0), i(1)});
  const auto X4 = floats({3e150, -1e150, 2e150, 1e150});
  EXPECT_EQ(likelihood(T4, E4, X4, 0.0),
            "(-2.4849066497880004, 8.333333333333377e+148, 3.743055555555555e+300)");
  EXPECT_EQ(likelihood(T4, E4, X4, 1e-151),
            "(-2.4948951439650155, -2.7883847217237524e+149, 3.487701711453219e+300)");
}

}  // namespace
