// The diagnostic-test bodies and the helpers only they share. Each body takes
// its inputs as script values in the pack's input order (counts as ints, a
// table as a list of lists of floats, score lists as lists of floats, the
// level and the cut-off as floats) and returns the output dict through
// make_result, or a Value error carrying its refusal. Their rows of the
// dispatch table are in arms.h beside this header.
//
// Diagnostic scores: higher scores indicate disease, and a score at or
// above a cut-off is test-positive in either group. Counts leave the bodies
// as ints, rates as floats; where ties between candidate cut-offs decide a
// result, the Youden indices are compared as exact fractions.
//
// [SECTION] 2 x 2 counts (two_by_two.cpp)
// [SECTION] Agreement table (agreement.cpp)
// [SECTION] Score lists (score_lists.cpp)
#pragma once

#include <optional>
#include <string>

#include "hvnc/num.h"
#include "jx/input_size.h"  // ListSize

namespace hvnc {

// [SECTION] 2 x 2 counts

// The Wilson score interval of x successes in n trials at the two-sided
// normal critical value z, as the tuple (lower, upper) of floats:
// (p + z^2/2n -+ z sqrt(p(1 - p)/n + z^2/4n^2)) / (1 + z^2/n), p = x/n.
// No continuity correction and no clamping: with x = 0 the lower limit is
// the floating-point difference of two nearly equal terms (about 1e-17 from
// 0), with x = n the upper one is not forced to 1. Checks nothing: n >= 1
// is the caller's (n = 0 divides by zero).
// Example: wilson_limits(45, 50, 1.959963984540054) is about (0.786398, 0.956524).
jx::ScriptResult wilson_limits(const jx::ScriptValue& x, const jx::ScriptValue& n,
                               const jx::ScriptValue& z);

// hvnc_dx_sensitivity_specificity_ci: sensitivity TP/(TP + FN) and
// specificity TN/(TN + FP), each with its Wilson limits at the level.
// Refusals, in this order: "TP must be a whole number of at least 0" (then
// FN, TN, FP), "each group (diseased, non-diseased) needs at least one
// subject", the level's (confidence_z).
jx::ScriptResult procedure_hvnc_dx_sensitivity_specificity_ci(Num TP, Num FN, Num TN, Num FP,
                                                              Num level);

// [SECTION] Agreement table

// hvnc_cohens_kappa: the unweighted kappa (p_o - p_e)/(1 - p_e) and the
// observed agreement p_o of a k x k table (rows: rater A, columns: rater
// B), p_e the sum of the products of the margins over n^2; both formed from
// the counts as exact integers and rounded once. Refusals, in
// this order: "give a square k x k table of counts (2 to 8 categories)",
// "counts are whole numbers >= 0" (the first entry that is negative, NaN,
// infinite or fractional, in row order), "the table is empty", "chance
// agreement is 1: kappa is undefined" (every subject in one diagonal cell).
jx::ScriptResult procedure_hvnc_cohens_kappa(Num counts);
// Its first refusal from the table's size alone (a rectangular matrix).
std::optional<std::string> size_rule_hvnc_cohens_kappa(const jx::ListSize& counts);

// [SECTION] Score lists
//
// Inputs: scores_pos (the diseased subjects' scores) and scores_neg (the
// non-diseased subjects'), lists of 1 to 200 numbers each.

// None when both lists can be used. Refusals, in this order: "give at least
// one score in each group" (either list empty; scores_neg is not measured
// when scores_pos is empty), "every score must be a finite number" (the
// first score, scores_pos first, that is NaN, infinite or no number; a bool
// is no number). An argument without a length fails with len's Type error.
// Example: ([0.9, 0.8], [0.1]) gives None.
jx::ScriptResult check_score_lists(const jx::ScriptValue& scores_pos,
                                   const jx::ScriptValue& scores_neg);

// hvnc_dx_youden_cutoff: the observed score t (of either group) that
// maximises J = TP/n1 - FP/n0 exactly, the highest such t on a tie, with the
// sensitivity TP/n1, the specificity 1 - FP/n0 and J there. Refuses "the
// scores do not separate the groups (no cut-off with positive Youden index)"
// when no cut-off gives J > 0.
jx::ScriptResult procedure_hvnc_dx_youden_cutoff(Num scores_pos, Num scores_neg);

// hvnc_dx_threshold_sensitivity_specificity: the 2 x 2 table at the cut-off
// (TP, FN, TN, FP as ints) with the sensitivity and the specificity.
// Refuses "the threshold must be a finite number" after the score checks.
jx::ScriptResult procedure_hvnc_dx_threshold_sensitivity_specificity(Num scores_pos, Num scores_neg,
                                                                     Num threshold);

// hvnc_dx_roc_auc: U, the number of (diseased, non-diseased) pairs in which
// the diseased score is higher plus half the tied pairs, a float, and AUC =
// U/(n1 n0). A score list ranked the wrong way round gives AUC < 1/2, not a
// refusal.
jx::ScriptResult procedure_hvnc_dx_roc_auc(Num scores_pos, Num scores_neg);

}  // namespace hvnc
