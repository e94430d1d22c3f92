// A continuous diagnostic score given as the scores of the diseased and of
// the non-diseased subjects: the checks both lists pass, the Youden cut-off,
// the 2 x 2 table at a given cut-off, and the area under the ROC curve.
//
// The Youden search and the ROC pair count have two ways to the same
// result. Lists of floats (all the engine hands over) are counted on sorted
// copies, charging in bulk the work that the counts written out would
// charge: one comparison per score and one addition per score counted for
// every candidate cut-off, one comparison per pair for the ROC area. Any
// other list (ints, body calls) is counted as written out, score by score.
//
// [SECTION] Score-list checks
// [SECTION] Counting scores at or above a cut-off
// [SECTION] Youden cut-off
// [SECTION] The 2 x 2 table at a cut-off
// [SECTION] ROC area
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "jx/budget.h"
#include "jx/fraction.h"
#include "procedures/diagnostics/diagnostics.h"

namespace hvnc {

// [SECTION] Score-list checks

jx::ScriptResult check_score_lists(const jx::ScriptValue& scores_pos,
                                   const jx::ScriptValue& scores_neg) {
  // scores_neg is measured only when scores_pos holds a score.
  JX_CHECK(require(1 <= len(scores_pos) && 1 <= len(scores_neg),
                   "give at least one score in each group"));
  const Num pos = list_of(JX_TRY(items_of(scores_pos)));
  const Num neg = list_of(JX_TRY(items_of(scores_neg)));
  const Num all = CALC(pos + neg);
  JX_CHECK(require_finite(jx::new_str("every score"), all));
  return jx::ScriptValue();
}

// [SECTION] Counting scores at or above a cut-off

namespace {

// The doubles of the items when every one is a float.
std::optional<std::vector<double>> floats_of(std::span<const jx::ScriptValue> items) {
  std::vector<double> out;
  out.reserve(items.size());
  for (const jx::ScriptValue& v : items) {
    if (!v.is_float()) return std::nullopt;
    out.push_back(v.as_float());
  }
  return out;
}

std::vector<double> sorted_copy(std::vector<double> xs) {
  std::sort(xs.begin(), xs.end());
  return xs;
}

// How many of the ascending, NaN-free xs are >= t.
int64_t count_at_least(std::span<const double> sorted, double t) {
  return sorted.end() - std::lower_bound(sorted.begin(), sorted.end(), t);
}

// The number of scores s with t <= s, as the script counts it: a 1 collected
// per score that passes, then their sum (an int, 0 for none).
jx::ScriptResult count_at_or_above(const jx::ScriptValue& t, const Nums& scores) {
  Nums ones;
  for (const jx::ScriptValue& s : scores)
    if (CALC(t <= s)) ones.push_back(Num(1));
  return jx::builtin_sum(list_of(std::move(ones)));
}

// Fraction(numerator, denominator), exact and reduced.
jx::ScriptResult fraction(const jx::ScriptValue& numerator, const jx::ScriptValue& denominator) {
  const jx::ScriptValue parts[] = {numerator, denominator};
  return jx::fraction_new(parts);
}

// [SECTION] Youden cut-off

// The best entry of the search: J exact, the cut-off t, TP and FP there.
struct YoudenBest {
  Num J, t, TP, FP;
};

// Every distinct score of both groups, from the largest down, each counted
// in full.
jx::Result<YoudenBest> youden_written_out(const Nums& pos, const Nums& neg, const Num& n1,
                                          const Num& n0) {
  const Num pos_set = JX_TRY(jx::builtin_set(list_of(pos)));
  const Num neg_set = JX_TRY(jx::builtin_set(list_of(neg)));
  const Num both = JX_TRY(jx::op_or(pos_set, neg_set));
  const Num candidates = JX_TRY(jx::builtin_sorted(both, true));
  std::optional<YoudenBest> best;
  for (const jx::ScriptValue& t : JX_TRY(items_of(candidates))) {
    const Num TP = JX_TRY(count_at_or_above(t, pos));
    const Num FP = JX_TRY(count_at_or_above(t, neg));
    const Num sens = JX_TRY(fraction(TP, n1));
    const Num fall_out = JX_TRY(fraction(FP, n0));
    const Num J = CALC(sens - fall_out);
    // An equal J keeps the higher cut-off found first.
    if (!best || CALC(best->J < J)) best = YoudenBest{J, t, TP, FP};
  }
  return *best;  // each group holds a score, so there is a candidate
}

// The same search over floats on sorted copies: J compared as TP n0 - FP n1
// over the common denominator n1 n0, which orders exactly as the fractions.
jx::Result<YoudenBest> youden_floats(std::vector<double> pos, std::vector<double> neg) {
  const int64_t n1 = static_cast<int64_t>(pos.size()), n0 = static_cast<int64_t>(neg.size());
  std::vector<double> candidates;
  candidates.reserve(pos.size() + neg.size());
  candidates.insert(candidates.end(), pos.begin(), pos.end());
  candidates.insert(candidates.end(), neg.begin(), neg.end());
  std::sort(candidates.begin(), candidates.end(), std::greater<>());
  // 0.0 and -0.0 are one candidate, as in a set.
  candidates.erase(
      std::unique(candidates.begin(), candidates.end(), [](double a, double b) { return a == b; }),
      candidates.end());
  pos = sorted_copy(std::move(pos));
  neg = sorted_copy(std::move(neg));
  bool found = false;
  int64_t best_num = 0, best_tp = 0, best_fp = 0;
  double best_t = 0.0;
  for (const double t : candidates) {
    const int64_t tp = count_at_least(pos, t), fp = count_at_least(neg, t);
    // One comparison per score, one addition per score counted, the
    // subtraction of the two fractions, and the comparison with the best J.
    JX_CHECK(jx::charge_work(static_cast<uint64_t>(n1 + n0 + tp + fp + 1 + (found ? 1 : 0))));
    const int64_t num = tp * n0 - fp * n1;
    if (!found || best_num < num) {
      found = true;
      best_num = num;
      best_tp = tp;
      best_fp = fp;
      best_t = t;
    }
  }
  const Num J = JX_TRY(fraction(Num(best_num), Num(n1 * n0)));
  return YoudenBest{J, Num(best_t), Num(best_tp), Num(best_fp)};
}

}  // namespace

jx::ScriptResult procedure_hvnc_dx_youden_cutoff(Num scores_pos, Num scores_neg) {
  JX_CHECK(check_score_lists(scores_pos, scores_neg));
  const Num n1 = CALC(len(scores_pos));
  const Num n0 = CALC(len(scores_neg));
  const Nums pos = JX_TRY(items_of(scores_pos));
  const Nums neg = JX_TRY(items_of(scores_neg));
  auto pos_floats = floats_of(pos), neg_floats = floats_of(neg);
  const YoudenBest best =
      pos_floats && neg_floats
          ? JX_TRY(youden_floats(std::move(*pos_floats), std::move(*neg_floats)))
          : JX_TRY(youden_written_out(pos, neg, n1, n0));
  JX_CHECK(require(
      0 < best.J, "the scores do not separate the groups (no cut-off with positive Youden index)"));
  const Num threshold = JX_TRY(jx::builtin_float(best.t));
  const Num sensitivity = CALC(best.TP / n1);
  const Num specificity = CALC(1 - best.FP / n0);
  const Num J = JX_TRY(jx::builtin_float(best.J));
  return make_result({{"threshold", threshold},
                      {"sensitivity", sensitivity},
                      {"specificity", specificity},
                      {"J", J}});
}

// [SECTION] The 2 x 2 table at a cut-off

jx::ScriptResult procedure_hvnc_dx_threshold_sensitivity_specificity(Num scores_pos, Num scores_neg,
                                                                     Num threshold) {
  JX_CHECK(check_score_lists(scores_pos, scores_neg));
  JX_CHECK(require_finite("the threshold", {threshold}));
  const Num TP = JX_TRY(count_at_or_above(threshold, JX_TRY(items_of(scores_pos))));
  const Num FP = JX_TRY(count_at_or_above(threshold, JX_TRY(items_of(scores_neg))));
  const Num FN = CALC(len(scores_pos) - TP);
  const Num TN = CALC(len(scores_neg) - FP);
  const Num sensitivity = CALC(TP / (TP + FN));
  const Num specificity = CALC(TN / (TN + FP));
  return make_result({{"sensitivity", sensitivity},
                      {"specificity", specificity},
                      {"TP", TP},
                      {"FN", FN},
                      {"TN", TN},
                      {"FP", FP}});
}

// [SECTION] ROC area

namespace {

// U by the credit of every pair, in order: 1.0 when y < x, else 0.5 when
// x == y, else 0.0; their exactly rounded sum.
jx::ScriptResult mann_whitney_written_out(const Nums& pos, const Nums& neg) {
  std::vector<double> credits;
  credits.reserve(pos.size() * neg.size());
  for (const jx::ScriptValue& x : pos) {
    for (const jx::ScriptValue& y : neg) {
      if (CALC(y < x))
        credits.push_back(1.0);
      else
        credits.push_back(jx::value_eq(x, y) ? 0.5 : 0.0);
    }
  }
  return jx::math_fsum(float_list(credits));
}

// The same U over floats: for each diseased score, the non-diseased scores
// below it and equal to it in a sorted copy. Every credit is a multiple of
// one half and there are at most 40,000, so U (twice U counted as an
// integer, then halved) is exact, as the exactly rounded sum is.
jx::ScriptResult mann_whitney_floats(std::span<const double> pos, std::vector<double> neg) {
  neg = sorted_copy(std::move(neg));
  int64_t twice_u = 0;
  for (const double x : pos) {
    JX_CHECK(jx::charge_work(neg.size()));  // one comparison per pair
    const auto [below_end, equal_end] = std::equal_range(neg.begin(), neg.end(), x);
    twice_u += 2 * (below_end - neg.begin()) + (equal_end - below_end);
  }
  return Num(static_cast<double>(twice_u) / 2.0);
}

}  // namespace

jx::ScriptResult procedure_hvnc_dx_roc_auc(Num scores_pos, Num scores_neg) {
  JX_CHECK(check_score_lists(scores_pos, scores_neg));
  const Nums pos = JX_TRY(items_of(scores_pos));
  const Nums neg = JX_TRY(items_of(scores_neg));
  auto pos_floats = floats_of(pos), neg_floats = floats_of(neg);
  const Num U = pos_floats && neg_floats
                    ? JX_TRY(mann_whitney_floats(*pos_floats, std::move(*neg_floats)))
                    : JX_TRY(mann_whitney_written_out(pos, neg));
  const Num AUC = CALC(U / (len(scores_pos) * len(scores_neg)));
  return make_result({{"AUC", AUC}, {"U", U}});
}

}  // namespace hvnc
