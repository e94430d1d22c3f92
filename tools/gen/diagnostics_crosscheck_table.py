#!/usr/bin/python3
"""Rows of independent answers for halvenic-science/tests/diagnostics_crosscheck_test.cpp.

Random inputs (fixed seed) for the five diagnostic-test capabilities, each
answered here independently of the model:
  the Wilson limits of sensitivity and specificity with statsmodels'
      proportion_confint(method="wilson") at alpha = 1 - level
  Cohen's kappa with statsmodels' cohens_kappa (unweighted); the observed
      agreement as the trace over the total
  U with scipy.stats.mannwhitneyu (the statistic of the first sample, ties
      counting one half) and AUC = U / (n1 n0)
  the Youden cut-off and the 2 x 2 table at a cut-off counted here in exact
      fractions (every observed score tried, the highest one kept on a tie)
Scores are drawn on coarse grids so that ties within and between the
groups are common; a few lists have the longest length, 200. Prints one C++
row per answer: {key, inputs as JSON, {{output, value}, ...}}, floats with
17 significant digits, counts as integers.

Run: /usr/bin/python3 tools/gen/diagnostics_crosscheck_table.py
"""
import json
import random
from fractions import Fraction

from scipy.stats import mannwhitneyu
from statsmodels.stats.inter_rater import cohens_kappa
from statsmodels.stats.proportion import proportion_confint

rng = random.Random(20261214)


def row(key, inputs, values):
    outs = ", ".join('{"%s", %s}' % (k, v if isinstance(v, int) else repr(float(v))) for k, v in values)
    text = json.dumps(inputs, separators=(",", ":"))
    print('    {"%s",\n     R"j(%s)j",\n     {%s}},' % (key, text, outs))


def scores(n, grid):
    """n scores on a grid: steps of 0.05 in [0, 1], or whole numbers 0..30."""
    if grid == "fraction":
        return [round(rng.randint(0, 20) * 0.05, 2) for _ in range(n)]
    return [rng.randint(0, 30) for _ in range(n)]


def group_sizes(round_):
    if round_ < 2:
        return 200, 200
    return rng.randint(1, 25), rng.randint(1, 25)


def youden(pos, neg):
    n1, n0 = len(pos), len(neg)
    best = None
    for t in sorted(set(pos) | set(neg), reverse=True):
        tp = sum(1 for s in pos if t <= s)
        fp = sum(1 for s in neg if t <= s)
        j = Fraction(tp, n1) - Fraction(fp, n0)
        if best is None or best[0] < j:
            best = (j, t, tp, fp)
    return best


ROUNDS = 12

print("    // Sensitivity and specificity with Wilson limits.")
for _ in range(ROUNDS):
    tp, fn, tn, fp = (rng.choice([0, rng.randint(0, 10), rng.randint(0, 500)]) for _ in range(4))
    if tp + fn == 0:
        fn = 1
    if tn + fp == 0:
        tn = 1
    level = float("%.4g" % rng.uniform(0.5, 0.999))
    sl, su = proportion_confint(tp, tp + fn, alpha=1 - level, method="wilson")
    pl, pu = proportion_confint(tn, tn + fp, alpha=1 - level, method="wilson")
    row("hvnc_dx_sensitivity_specificity_ci", {"TP": tp, "FN": fn, "TN": tn, "FP": fp, "level": level},
        [("sensitivity", tp / (tp + fn)), ("sens_lower", sl), ("sens_upper", su),
         ("specificity", tn / (tn + fp)), ("spec_lower", pl), ("spec_upper", pu)])

print("    // Cohen's kappa.")
made = 0
while made < ROUNDS:
    k = rng.randint(2, 8)
    top = rng.choice([5, 60, 1000])
    table = [[rng.randint(0, top) if rng.random() < 0.8 else 0 for _ in range(k)] for _ in range(k)]
    for i in range(k):  # raters who agree more often than not
        table[i][i] += rng.randint(0, 3 * top)
    n = sum(map(sum, table))
    pe = Fraction(sum(sum(table[i]) * sum(r[i] for r in table) for i in range(k)), n * n) if n else 1
    if n == 0 or pe == 1:
        continue
    res = cohens_kappa(table)
    row("hvnc_cohens_kappa", {"counts": table},
        [("kappa", res.kappa), ("p_observed", sum(table[i][i] for i in range(k)) / n)])
    made += 1

print("    // ROC area (Mann-Whitney U).")
for round_ in range(ROUNDS):
    n1, n0 = group_sizes(round_)
    grid = "fraction" if round_ % 2 else "whole"
    pos, neg = scores(n1, grid), scores(n0, grid)
    u = mannwhitneyu(pos, neg, alternative="two-sided").statistic
    row("hvnc_dx_roc_auc", {"scores_pos": pos, "scores_neg": neg}, [("AUC", u / (n1 * n0)), ("U", u)])

print("    // Youden cut-off.")
made = 0
round_ = 0
while made < ROUNDS:
    n1, n0 = group_sizes(round_)
    round_ += 1
    grid = "fraction" if made % 2 else "whole"
    pos = [s + rng.choice([0, 0, 5 if grid == "whole" else 0.25]) for s in scores(n1, grid)]  # shifted up: J > 0 mostly
    pos = [round(s, 2) for s in pos]
    neg = scores(n0, grid)
    j, t, tp, fp = youden(pos, neg)
    if j <= 0:
        continue
    row("hvnc_dx_youden_cutoff", {"scores_pos": pos, "scores_neg": neg},
        [("threshold", float(t)), ("sensitivity", tp / n1), ("specificity", 1 - fp / n0), ("J", float(j))])
    made += 1

print("    // The 2 x 2 table at a cut-off.")
for round_ in range(ROUNDS):
    n1, n0 = group_sizes(round_)
    grid = "fraction" if round_ % 2 else "whole"
    pos, neg = scores(n1, grid), scores(n0, grid)
    # A cut-off at an observed score half the time, else anywhere around them.
    t = rng.choice(pos + neg) if round_ % 3 else round(rng.uniform(-1, 31 if grid == "whole" else 1.05), 3)
    tp = sum(1 for s in pos if t <= s)
    fp = sum(1 for s in neg if t <= s)
    row("hvnc_dx_threshold_sensitivity_specificity", {"scores_pos": pos, "scores_neg": neg, "threshold": t},
        [("sensitivity", tp / n1), ("specificity", (n0 - fp) / n0), ("TP", tp), ("FN", n1 - tp), ("TN", n0 - fp),
         ("FP", fp)])
