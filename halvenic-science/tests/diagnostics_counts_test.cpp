// Diagnostic tests from counts: sensitivity and specificity with Wilson
// limits from a 2 x 2 table, and Cohen's kappa from a k x k agreement table.
// The worked examples, the refusals in their order, the engine's own
// refusals of counts that the bodies never see, and body calls with values
// the engine cannot send (bools, negative or infinite counts).
#include <gtest/gtest.h>

#include <limits>

#include "jx/convert.h"  // iterable_items
#include "procedures/diagnostics/diagnostics.h"
#include "test_support.h"

namespace {

using hvnc_test::b;
using hvnc_test::body_text;
using hvnc_test::f;
using hvnc_test::floats;
using hvnc_test::i;
using hvnc_test::list;
using hvnc_test::result_text;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr const char* kGroups = "INVALID_INPUT each group (diseased, non-diseased) needs at least one subject";
constexpr const char* kLevel = "INVALID_INPUT the confidence level must be a fraction such as 0.95 (or 95%)";

const hvnc_test::AnswerCase kSensSpecCases[] = {
    // The two worked examples.
    {R"j({"TP":45,"FN":5,"TN":90,"FP":10,"level":"95%"})j",
     "SOLVED sensitivity=0.9, sens_lower=0.786397685625, sens_upper=0.956524235068, specificity=0.9, "
     "spec_lower=0.825634338495, spec_upper=0.944770862939"},
    {R"j({"TP":18,"FN":2,"TN":70,"FP":30,"level":0.9})j",
     "SOLVED sensitivity=0.9, sens_lower=0.738336953673, sens_upper=0.966336776438, specificity=0.7, "
     "spec_lower=0.620167866056, spec_upper=0.769295045631"},
    // No true positives: the lower limit is centre - half, not forced to 0;
    // all true negatives: the upper limit is not forced to 1 (it is 1 here).
    {R"j({"TP":0,"FN":10,"TN":90,"FP":10,"level":0.95})j",
     "SOLVED sensitivity=0.0, sens_lower=2.77555756156e-17, sens_upper=0.277532799863, specificity=0.9, "
     "spec_lower=0.825634338495, spec_upper=0.944770862939"},
    {R"j({"TP":10,"FN":0,"TN":0,"FP":10,"level":0.95})j",
     "SOLVED sensitivity=1.0, sens_lower=0.722467200137, sens_upper=1.0, specificity=0.0, "
     "spec_lower=2.77555756156e-17, spec_upper=0.277532799863"},
    // The lowest level there is: z = 0 gives a zero-width interval.
    {R"j({"TP":45,"FN":5,"TN":90,"FP":10,"level":0.5})j",
     "SOLVED sensitivity=0.9, sens_lower=0.867679042053, sens_upper=0.925107607494, specificity=0.9, "
     "spec_lower=0.877918565537, spec_upper=0.918458425466"},
    // Group sizes beyond 64 bits stay exact ints; the answer stays finite.
    {R"j({"TP":"9223372036854775807","FN":"9223372036854775807","TN":"1","FP":"9223372036854775807","level":0.95})j",
     "SOLVED sensitivity=0.5, sens_lower=0.499999999772, sens_upper=0.500000000228, specificity=1.08420217249e-19, "
     "spec_lower=1.91388305958e-20, spec_upper=6.14193403792e-19"},
    // Empty groups, then the level, which is checked last.
    {R"j({"TP":0,"FN":0,"TN":90,"FP":10,"level":0.95})j", kGroups},
    {R"j({"TP":5,"FN":5,"TN":0,"FP":0,"level":0.95})j", kGroups},
    {R"j({"TP":0,"FN":0,"TN":90,"FP":10,"level":1})j", kGroups},
    {R"j({"TP":45,"FN":5,"TN":90,"FP":10,"level":1})j", kLevel},
    {R"j({"TP":45,"FN":5,"TN":90,"FP":10,"level":"100%"})j", kLevel},
    {R"j({"TP":45,"FN":5,"TN":90,"FP":10,"level":0.4999})j", kLevel},
    // Counts the engine itself refuses before the body runs.
    {R"j({"TP":45,"FN":5,"TN":90,"FP":-1,"level":0.95})j", "INVALID_INPUT FP: must be at least 0, got -1."},
    {R"j({"TP":45,"FN":5,"TN":90,"FP":10.5,"level":0.95})j",
     "INVALID_INPUT FP: expected a whole number written exactly, got 10.5."},
    {R"j({"TP":45,"FN":5,"TN":90,"FP":10})j",
     "NEEDS_INPUT hvnc_dx_sensitivity_specificity_ci needs level (confidence level (95% or 0.95)). Example: "
     "solve('hvnc_dx_sensitivity_specificity_ci', TP=45, FN=5, TN=90, FP=10, level=0.95)."},
};

TEST(diagnostics_counts_test, sensitivity_specificity_answers) {
  hvnc_test::expect_answers("hvnc_dx_sensitivity_specificity_ci", kSensSpecCases);
}

// Counts the engine never sends: each is a whole number of at least 0 (an
// int, not a bool), the first bad one in the order TP, FN, TN, FP named.
TEST(diagnostics_counts_test, sensitivity_specificity_count_refusals_in_order) {
  constexpr const char* kKey = "hvnc_dx_sensitivity_specificity_ci";
  EXPECT_EQ(body_text(kKey, {i(45), i(5), i(90), i(-1), f(0.95)}), "Value: FP must be a whole number of at least 0");
  EXPECT_EQ(body_text(kKey, {i(45), i(-5), i(90), i(-1), f(0.95)}), "Value: FN must be a whole number of at least 0");
  EXPECT_EQ(body_text(kKey, {b(true), i(5), i(90), i(10), f(0.95)}), "Value: TP must be a whole number of at least 0");
  EXPECT_EQ(body_text(kKey, {i(45), i(5), f(90.0), i(10), f(0.95)}), "Value: TN must be a whole number of at least 0");
  // Counts before groups before the level.
  EXPECT_EQ(body_text(kKey, {i(0), i(0), i(-1), i(10), f(2.0)}), "Value: TN must be a whole number of at least 0");
  EXPECT_EQ(body_text(kKey, {i(45), i(5), i(90), i(10), f(kNaN)}), "Value: the confidence level must be a finite number");
}

TEST(diagnostics_counts_test, wilson_limits) {
  // z = 1.959963984540054 (95%): the worked example's sensitivity limits,
  // as statsmodels gives them.
  const auto limits = hvnc::wilson_limits(i(45), i(50), f(1.959963984540054));
  ASSERT_TRUE(limits);
  const auto items = jx::iterable_items(*limits);
  ASSERT_TRUE(items && items->size() == 2);
  EXPECT_NEAR((*items)[0].as_float(), 0.7863976856252034, 2e-16);
  EXPECT_NEAR((*items)[1].as_float(), 0.9565242350681095, 2e-16);
  // z = 0: both limits are p.
  EXPECT_EQ(result_text(hvnc::wilson_limits(i(1), i(4), f(0.0))), "(0.25, 0.25)");
  // It checks nothing: n = 0 divides by zero.
  EXPECT_EQ(result_text(hvnc::wilson_limits(i(0), i(0), f(1.96))), "ZeroDivision: ");
}

constexpr const char* kSquare = "INVALID_INPUT give a square k x k table of counts (2 to 8 categories)";
constexpr const char* kWhole = "INVALID_INPUT counts are whole numbers >= 0";

const hvnc_test::AnswerCase kKappaCases[] = {
    // The two worked examples (p_e = 0.5 and 0.3436), and the catalogue's
    // form text of the first.
    {R"j({"counts":"[[40, 10], [5, 45]]"})j", "SOLVED kappa=0.7, p_observed=0.85"},
    {R"j({"counts":"40 10; 5 45"})j", "SOLVED kappa=0.7, p_observed=0.85"},
    {R"j({"counts":"[[20, 5, 1], [4, 30, 6], [0, 3, 31]]"})j", "SOLVED kappa=0.710542352224, p_observed=0.81"},
    // Perfect agreement, perfect disagreement, and no chance agreement.
    {R"j({"counts":[[5,0],[0,5]]})j", "SOLVED kappa=1.0, p_observed=1.0"},
    {R"j({"counts":[[0,5],[5,0]]})j", "SOLVED kappa=-1.0, p_observed=0.0"},
    {R"j({"counts":[[0,10],[0,0]]})j", "SOLVED kappa=0.0, p_observed=0.0"},
    // Eight categories, the most there may be.
    {R"j({"counts":[[1,0,0,0,0,0,0,0],[0,1,0,0,0,0,0,0],[0,0,1,0,0,0,0,0],[0,0,0,1,0,0,0,0],[0,0,0,0,1,0,0,0],[0,0,0,0,0,1,0,0],[0,0,0,0,0,0,1,0],[0,0,0,0,0,0,1,0]]})j",
     "SOLVED kappa=0.857142857143, p_observed=0.875"},
    // Refusals in their order.
    {R"j({"counts":[[10,0],[0,0]]})j", "INVALID_INPUT chance agreement is 1: kappa is undefined"},
    {R"j({"counts":[[0,0],[0,0]]})j", "INVALID_INPUT the table is empty"},
    {R"j({"counts":[[5]]})j", kSquare},
    {R"j({"counts":[[1,2,3],[4,5,6]]})j", kSquare},
    {R"j({"counts":[[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[-1,0,0,0,0,0,0,0,0]]})j",
     kSquare},
    {R"j({"counts":[[40,10.5],[5,45]]})j", kWhole},
    {R"j({"counts":[[40,-1],[5,45]]})j", kWhole},
    {R"j({"counts":[[0,-1],[0,0]]})j", kWhole},
    // Rows of unequal length and non-finite entries end in the engine.
    {R"j({"counts":[[1,2],[4,5,6]]})j", "INVALID_INPUT counts: expected a rectangular matrix (rows of equal length)."},
    {R"j({"counts":"inf 1; 1 1"})j", "INVALID_INPUT counts: 'inf' is not a finite number."},
};

TEST(diagnostics_counts_test, kappa_answers) { hvnc_test::expect_answers("hvnc_cohens_kappa", kKappaCases); }

// The first entry that is no count, in row order, is refused, whatever
// follows; NaN fails 0 <= x. An infinite count is refused like any other
// non-count (int() of it would be an Overflow error, an internal error).
TEST(diagnostics_counts_test, kappa_entries_that_are_no_counts) {
  constexpr const char* kKey = "hvnc_cohens_kappa";
  constexpr const char* kRefusal = "Value: counts are whole numbers >= 0";
  for (double bad : {kInf, -kInf, kNaN, -1.0, 0.5, 1e-300}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(body_text(kKey, {list({floats({1, 2}), floats({bad, 4})})}), kRefusal);
  }
  EXPECT_EQ(body_text(kKey, {list({floats({kInf, 2}), floats({3, kNaN})})}), kRefusal);
  // The shape is checked first.
  EXPECT_EQ(body_text(kKey, {list({floats({kInf, 2})})}),
            "Value: give a square k x k table of counts (2 to 8 categories)");
  // Ints are counts too; an integral float beyond 2^63 is one.
  EXPECT_EQ(body_text(kKey, {list({list({i(40), i(10)}), list({i(5), i(45)})})}),
            "{'kappa': 0.7, 'p_observed': 0.85}");
  EXPECT_EQ(body_text(kKey, {list({floats({1e19, 0}), floats({0, 1e19})})}), "{'kappa': 1.0, 'p_observed': 1.0}");
}

}  // namespace
