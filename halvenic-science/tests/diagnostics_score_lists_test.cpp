// Diagnostic scores of two groups: the score-list checks, the Youden
// cut-off, the 2 x 2 table at a cut-off and the ROC area. The worked
// examples, ties (a score at the cut-off is positive in either group; equal
// Youden indices, compared exactly, keep the highest cut-off; tied pairs
// count one half), counts as JSON integers, the refusals in their order,
// and the two ways of counting (lists of floats on sorted copies, any other
// list score by score) giving the same answers for the same work.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "jx/budget.h"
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
using jx::ScriptValue;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr const char* kEmpty = "Value: give at least one score in each group";
constexpr const char* kFinite = "Value: every score must be a finite number";

// [SECTION] Score-list checks

TEST(diagnostics_score_lists_test, checks) {
  const auto check = [](const ScriptValue& pos, const ScriptValue& neg) {
    return result_text(hvnc::check_score_lists(pos, neg));
  };
  EXPECT_EQ(check(floats({0.9, 0.8}), floats({0.1})), "None");
  EXPECT_EQ(check(floats({0.5}), floats({0.5})), "None");
  EXPECT_EQ(check(list({i(3)}), list({i(2), f(1.5)})), "None");  // an int is a score
  EXPECT_EQ(check(floats({}), floats({1})), kEmpty);
  EXPECT_EQ(check(floats({1}), floats({})), kEmpty);
  EXPECT_EQ(check(floats({}), floats({})), kEmpty);
  // Emptiness first: scores_neg is not even measured.
  EXPECT_EQ(check(floats({}), floats({kNaN})), kEmpty);
  EXPECT_EQ(check(floats({}), i(3)), kEmpty);
  EXPECT_EQ(check(floats({0.1}), floats({0.2, kNaN})), kFinite);
  EXPECT_EQ(check(floats({0.1}), floats({-kInf})), kFinite);
  EXPECT_EQ(check(floats({kInf, 0.1}), floats({0.2})), kFinite);
  EXPECT_EQ(check(list({b(true)}), floats({0.2})), kFinite);  // a bool is no score
  EXPECT_EQ(check(list({jx::new_str("0.5")}), floats({0.2})), kFinite);
  EXPECT_EQ(check(f(1.0), floats({0.2})), "Type: object has no len()");
}

// [SECTION] Youden cut-off

constexpr const char* kNoSeparation =
    "INVALID_INPUT the scores do not separate the groups (no cut-off with positive Youden index)";

const hvnc_test::AnswerCase kYoudenCases[] = {
    // The worked examples: J = 19/30 at 0.55, the diseased 0.55 counted
    // positive; and 22 with J = 1/2.
    {R"j({"scores_pos":"[0.9, 0.8, 0.7, 0.55, 0.4]","scores_neg":"[0.6, 0.45, 0.4, 0.3, 0.2, 0.1]"})j",
     "SOLVED threshold=0.55, sensitivity=0.8, specificity=0.833333333333, J=0.633333333333"},
    {R"j({"scores_pos":"[12, 15, 18, 22, 25, 30]","scores_neg":"[8, 10, 11, 14, 16, 19, 21]"})j",
     "SOLVED threshold=22.0, sensitivity=0.5, specificity=1.0, J=0.5"},
    // Perfect separation.
    {R"j({"scores_pos":[3,4],"scores_neg":[1,2]})j", "SOLVED threshold=3.0, sensitivity=1.0, specificity=1.0, J=1.0"},
    // J = 1/2 at 4 and at 2: the higher cut-off.
    {R"j({"scores_pos":[2,4],"scores_neg":[1,3]})j", "SOLVED threshold=4.0, sensitivity=0.5, specificity=1.0, J=0.5"},
    // J = 1/3 at 10 and exactly 1/3 at 4, where floats would give 1 - 2/3
    // = 0.33333333333333337 and pick 4.
    {R"j({"scores_pos":[10,5,4],"scores_neg":[8,5,0]})j",
     "SOLVED threshold=10.0, sensitivity=0.333333333333, specificity=1.0, J=0.333333333333"},
    // One score in each group; a score in both groups is one candidate.
    {R"j({"scores_pos":[0.5],"scores_neg":[0.25]})j", "SOLVED threshold=0.5, sensitivity=1.0, specificity=1.0, J=1.0"},
    {R"j({"scores_pos":[1,1,2],"scores_neg":[1,0]})j",
     "SOLVED threshold=1.0, sensitivity=1.0, specificity=0.5, J=0.5"},
    // -0.0 and 0.0 are one score; a zero cut-off is written 0.0.
    {R"j({"scores_pos":"-0.0, 0.0, 1","scores_neg":"0.0, -1, -2"})j",
     "SOLVED threshold=0.0, sensitivity=1.0, specificity=0.666666666667, J=0.666666666667"},
    {R"j({"scores_pos":[1,2],"scores_neg":[1,2]})j", kNoSeparation},
    {R"j({"scores_pos":[1],"scores_neg":[2]})j", kNoSeparation},
    {R"j({"scores_pos":[5,5,5],"scores_neg":[5]})j", kNoSeparation},
    // The engine holds the list lengths and finiteness.
    {R"j({"scores_pos":[],"scores_neg":[2]})j", "INVALID_INPUT scores_pos: needs at least 1 entries, got 0."},
    {R"j({"scores_pos":[1,"inf"],"scores_neg":[2]})j", "INVALID_INPUT scores_pos: 'inf' is not a finite number."},
};

TEST(diagnostics_score_lists_test, youden_answers) {
  hvnc_test::expect_answers("hvnc_dx_youden_cutoff", kYoudenCases);
}

TEST(diagnostics_score_lists_test, youden_refusals_in_order) {
  constexpr const char* kKey = "hvnc_dx_youden_cutoff";
  // The score checks come before any cut-off is tried.
  EXPECT_EQ(body_text(kKey, {floats({1, kInf}), floats({2})}), kFinite);
  EXPECT_EQ(body_text(kKey, {floats({}), floats({kNaN})}), kEmpty);
  EXPECT_EQ(body_text(kKey, {floats({kNaN}), floats({1})}), kFinite);
}

// [SECTION] The 2 x 2 table at a cut-off

const hvnc_test::AnswerCase kThresholdCases[] = {
    // The worked examples: the diseased 15 at the cut-off 15 is a true
    // positive.
    {R"j({"scores_pos":"[0.9, 0.8, 0.7, 0.55, 0.4]","scores_neg":"[0.6, 0.45, 0.4, 0.3, 0.2, 0.1]","threshold":0.5})j",
     "SOLVED sensitivity=0.8, specificity=0.833333333333, TP=4, FN=1, TN=5, FP=1"},
    {R"j({"scores_pos":"[12, 15, 18, 22, 25, 30]","scores_neg":"[8, 10, 11, 14, 16, 19, 21]","threshold":15.0})j",
     "SOLVED sensitivity=0.833333333333, specificity=0.571428571429, TP=5, FN=1, TN=4, FP=3"},
    // 0.4 stands in both groups: positive in both.
    {R"j({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1],"threshold":0.4})j",
     "SOLVED sensitivity=1.0, specificity=0.5, TP=5, FN=0, TN=3, FP=3"},
    // Above every score, and at the lowest one.
    {R"j({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1],"threshold":1})j",
     "SOLVED sensitivity=0.0, specificity=1.0, TP=0, FN=5, TN=6, FP=0"},
    {R"j({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1],"threshold":0.1})j",
     "SOLVED sensitivity=1.0, specificity=0.0, TP=5, FN=0, TN=0, FP=6"},
    {R"j({"scores_pos":[0.9,0.8,0.7,0.55,0.4],"scores_neg":[0.6,0.45,0.4,0.3,0.2,0.1],"threshold":-1e308})j",
     "SOLVED sensitivity=1.0, specificity=0.0, TP=5, FN=0, TN=0, FP=6"},
    {R"j({"scores_pos":[0.9,0.8],"scores_neg":[0.6],"threshold":"nan"})j", "INVALID_INPUT threshold='nan' is not a number."},
};

TEST(diagnostics_score_lists_test, threshold_answers) {
  hvnc_test::expect_answers("hvnc_dx_threshold_sensitivity_specificity", kThresholdCases);
}

TEST(diagnostics_score_lists_test, threshold_refusals_in_order) {
  constexpr const char* kKey = "hvnc_dx_threshold_sensitivity_specificity";
  EXPECT_EQ(body_text(kKey, {floats({0.9}), floats({0.6}), f(kNaN)}), "Value: the threshold must be a finite number");
  EXPECT_EQ(body_text(kKey, {floats({0.9}), floats({0.6}), f(-kInf)}), "Value: the threshold must be a finite number");
  // The score checks come first.
  EXPECT_EQ(body_text(kKey, {floats({}), floats({0.6}), f(kNaN)}), kEmpty);
  EXPECT_EQ(body_text(kKey, {floats({0.9}), floats({kInf}), f(kNaN)}), kFinite);
  // Counts are ints, rates floats.
  EXPECT_EQ(body_text(kKey, {floats({0.9}), floats({0.6}), f(0.7)}),
            "{'sensitivity': 1.0, 'specificity': 1.0, 'TP': 1, 'FN': 0, 'TN': 1, 'FP': 0}");
}

// [SECTION] ROC area

const hvnc_test::AnswerCase kRocCases[] = {
    // The worked examples: one tied pair (0.4 with 0.4); three (3 with 3,
    // each diseased 5 with the non-diseased 5).
    {R"j({"scores_pos":"[0.9, 0.8, 0.7, 0.55, 0.4]","scores_neg":"[0.6, 0.45, 0.4, 0.3, 0.2, 0.1]"})j",
     "SOLVED AUC=0.883333333333, U=26.5"},
    {R"j({"scores_pos":"[3, 4, 5, 5]","scores_neg":"[1, 2, 3, 5]"})j", "SOLVED AUC=0.78125, U=12.5"},
    {R"j({"scores_pos":[5,6],"scores_neg":[1]})j", "SOLVED AUC=1.0, U=2.0"},
    // Ranked the wrong way round: no refusal.
    {R"j({"scores_pos":[1],"scores_neg":[2,3]})j", "SOLVED AUC=0.0, U=0.0"},
    {R"j({"scores_pos":[1,1],"scores_neg":[1,1,1]})j", "SOLVED AUC=0.5, U=3.0"},
    // The ends of the double range; -0.0 ties with 0.0.
    {R"j({"scores_pos":[1e308,-1e308,0],"scores_neg":[-0.0,0.0,5e-324]})j", "SOLVED AUC=0.444444444444, U=4.0"},
};

TEST(diagnostics_score_lists_test, roc_answers) { hvnc_test::expect_answers("hvnc_dx_roc_auc", kRocCases); }

TEST(diagnostics_score_lists_test, roc_refusals) {
  EXPECT_EQ(body_text("hvnc_dx_roc_auc", {floats({}), floats({kNaN})}), kEmpty);
  EXPECT_EQ(body_text("hvnc_dx_roc_auc", {floats({1}), floats({2, kNaN})}), kFinite);
}

// [SECTION] Two ways of counting

// The body's result and the work it charged.
struct BodyRun {
  std::string result;
  uint64_t work = 0;
};

BodyRun run(const char* key, std::initializer_list<ScriptValue> args) {
  const uint64_t before = jx::work_budget().counter;
  BodyRun r;
  r.result = body_text(key, args);
  r.work = jx::work_budget().counter - before;
  return r;
}

// The same scores as floats (counted on sorted copies) and as ints (counted
// score by score): the same answers and the same work, on random lists full
// of ties, up to the longest ones; and under an allowance one step short of
// that work, the same work limit.
TEST(diagnostics_score_lists_test, floats_and_ints_count_alike) {
  std::mt19937 gen(20261214);
  for (int round = 0; round < 60; ++round) {
    const size_t n1 = round < 4 ? 200 : 1 + gen() % 30, n0 = round < 4 ? 200 : 1 + gen() % 30;
    const int top = 1 + static_cast<int>(gen() % 12);
    std::vector<double> pos_d, neg_d;
    jx::ValueVec pos_i, neg_i;
    for (size_t k = 0; k < n1; ++k) {
      const int s = static_cast<int>(gen() % top) + static_cast<int>(gen() % 3);  // the diseased a little higher
      pos_d.push_back(s);
      pos_i.push_back(i(s));
    }
    for (size_t k = 0; k < n0; ++k) {
      const int s = static_cast<int>(gen() % top);
      neg_d.push_back(s);
      neg_i.push_back(i(s));
    }
    SCOPED_TRACE("round " + std::to_string(round));
    for (const char* key : {"hvnc_dx_youden_cutoff", "hvnc_dx_roc_auc"}) {
      SCOPED_TRACE(key);
      const BodyRun as_floats = run(key, {floats(pos_d), floats(neg_d)});
      const BodyRun as_ints = run(key, {list(pos_i), list(neg_i)});
      EXPECT_EQ(as_floats.result, as_ints.result);
      EXPECT_EQ(as_floats.work, as_ints.work);
      if (round % 10 == 0 && as_floats.work > 0) {
        for (bool use_floats : {true, false}) {
          jx::set_work_allowance(as_floats.work - 1);
          const BodyRun limited = use_floats ? run(key, {floats(pos_d), floats(neg_d)}) : run(key, {list(pos_i), list(neg_i)});
          jx::clear_work_limit();
          jx::work_budget().exhausted = false;
          EXPECT_EQ(limited.result, "Unsupported: work limit") << use_floats;
        }
      }
    }
  }
}

}  // namespace
