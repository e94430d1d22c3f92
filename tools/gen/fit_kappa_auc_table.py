#!/usr/bin/python3
"""Writes halvenic-science/tests/data/fit_kappa_auc.tsv: edge inputs of the
respiratory mechanics fit, Cohen's kappa and the linear-up/log-down area,
with their exact answers.

    /usr/bin/python3 tools/gen/fit_kappa_auc_table.py > halvenic-science/tests/data/fit_kappa_auc.tsv

Needs mpmath (Debian's python3-mpmath, seen by /usr/bin/python3).

  - Respiratory mechanics fit: whether a fit is refused as singular is
    decided on the normal equations: the normal matrix A[i][j] and the
    right-hand side b[i] are the exactly rounded sums (math.fsum) of the
    rounded products of the columns Q, V, 1 and of P; A is eliminated with
    partial pivoting (the first row of the greatest magnitude wins), and a
    pivot not above 1e-12 times the largest |A[i][j]| is singular. This
    script runs that elimination on the same doubles (Python floats round
    as the runtime's do) and records its verdict. An accepted fit's
    coefficients are the exact least-squares solution on the exact doubles
    of the samples (mpmath, 60 digits), each to be met within
    max(1e-9, 10 cond 1e-16) relative, cond the 2-norm condition number of
    the design matrix [Q V 1]. The rows: the worked examples; families of
    V near a Q + c with condition numbers from 1e2 to 1e7 and beyond;
    near-constant flows; exactly collinear data; random designs around the
    threshold (fixed seed).
  - Cohen's kappa: (n d - S) / (n^2 - S) with n the total, d the diagonal
    and S the sum of the products of the margins, in exact integers.
  - Area, linear_up_log_down: the sum of dt (c1 - c2) / ln(c1 / c2) over
    the falling segments (both concentrations above 0) and dt (c1 + c2) / 2
    over the others, at 60 digits on the exact doubles.

One row per request, tab-separated: capability key, inputs (a JSON object),
relative tolerance, the expected outputs as name=value separated by spaces
(the repr of the double nearest the exact answer) or "INVALID_INPUT " and
the refusal, a note.
"""
import json
import math
import random
from fractions import Fraction

import mpmath
from mpmath import log, matrix, mp, mpf, svd_r

mp.dps = 60
TOL = 1e-9
SINGULAR = "the equations are singular (the data do not determine the parameters)"
rows = []


def row(key, inputs, outputs, note, tol=TOL):
    if isinstance(outputs, str):
        values = "INVALID_INPUT " + outputs
    else:
        values = " ".join(f"{name}={float(value)!r}" for name, value in outputs)
    rows.append("\t".join([key, json.dumps(inputs, separators=(",", ":")), repr(tol), values, note]))


# 1. Respiratory mechanics fit.
def singularity_test(columns, y):
    """The pivots of the normal equations' elimination over the largest
    |A[i][j]|, and whether every one passed (the doubles of the runtime)."""
    k, n = len(columns), len(y)
    A = [[math.fsum(columns[i][t] * columns[j][t] for t in range(n)) for j in range(k)] for i in range(k)]
    b = [math.fsum(columns[i][t] * y[t] for t in range(n)) for i in range(k)]
    M = [A[i][:] + [b[i]] for i in range(k)]
    scale = max((abs(v) for r in A for v in r), default=1.0) or 1.0
    pivots = []
    for c in range(k):
        p = c
        for r in range(c + 1, k):
            if abs(M[p][c]) < abs(M[r][c]):
                p = r
        pivots.append(M[p][c] / scale)
        if not 1e-12 * scale < abs(M[p][c]):
            return pivots, False
        M[c], M[p] = M[p], M[c]
        for r in range(c + 1, k):
            f = M[r][c] / M[c][c]
            if f == 0:
                continue
            for j in range(c, k + 1):
                M[r][j] = M[r][j] - f * M[c][j]
    return pivots, True


def condition(Q, V):
    """The 2-norm condition number of the design matrix [Q V 1] (inf when
    its columns are exactly dependent)."""
    s = svd_r(matrix([[mpf(q), mpf(v), 1] for q, v in zip(Q, V)]), compute_uv=False)
    return max(s) / min(s) if min(s) > 0 else mpmath.inf


def least_squares(P, Q, V):
    """The exact least-squares coefficients R, E, P0 (60 - 2 log10(cond)
    digits of the normal equations)."""
    X = matrix([[mpf(q), mpf(v), 1] for q, v in zip(Q, V)])
    y = matrix([mpf(p) for p in P])
    coef = mp.lu_solve(X.T * X, X.T * y)
    return coef[0], coef[1], coef[2]


def fit_row(P, Q, V, note):
    P, Q, V = [float(p) for p in P], [float(q) for q in Q], [float(v) for v in V]
    pivots, accepted = singularity_test([Q, V, [1.0] * len(P)], P)
    cond = condition(Q, V)
    where = f"cond {float(cond):.2g}, pivots " + " ".join(f"{p:.2g}" for p in pivots)
    inputs = {"P": P, "Q": Q, "V": V}
    if not accepted:
        row("hvnc_respiratory_mechanics_fit", inputs, SINGULAR, f"{note}, {where}")
        return
    R, E, P0 = least_squares(P, Q, V)
    assert E > 0, note
    row("hvnc_respiratory_mechanics_fit", inputs, [("R", R), ("C", 1 / E), ("P0", P0)], f"{note}, {where}",
        max(TOL, 10 * float(cond) * 1e-16))


fit_row([5.2, 9.8, 13.1, 15.9, 18.6, 20.2], [0.5, 0.5, 0.45, 0.4, 0.35, 0.3], [0.0, 0.1, 0.19, 0.27, 0.34, 0.4],
        "worked example")
fit_row([8, 12.5, 16, 19.2, 22, 24.1, 25.5], [0.8, 0.75, 0.7, 0.6, 0.5, 0.4, 0.3],
        [0, 0.08, 0.15, 0.22, 0.27, 0.32, 0.35], "second worked example")
fit_row([51.19, 51.17, 45.755, 40.3, 34.885, 29.43, 26.189, 20.734], [0.5, 0.5, 0.45, 0.4, 0.35, 0.3, 0.27, 0.22],
        [0.999999, 1.0, 0.900001, 0.8, 0.7, 0.599999, 0.54, 0.440001], "volume within 1e-6 of 2 Q")

# Volumes V = a Q + c + delta eta_t over the flows of a breath, pressures
# from R = 3, E = 25, P0 = 5: the condition number grows as 1 / delta, and
# the elimination's last pivot as delta (c = 0) or delta^2 (c other than 0).
ETA = [0.3, -0.7, 1.0, -0.2, 0.5, -1.0, 0.8, -0.4]
FLOWS = [0.5, 0.5, 0.45, 0.4, 0.35, 0.3, 0.27, 0.22]
for a, c, deltas in [(2.0, 0.0, [1e-2, 1e-4, 1e-5, 1e-6, 3e-7, 1e-7]),
                     (1.0, 0.0, [1e-3, 3e-7]),
                     (2.0, 0.1, [1e-3, 1e-5, 1e-6, 3e-7]),
                     (0.5, 1.0, [1e-4, 1e-5, 1e-6]),
                     (3.0, -0.2, [1e-5, 1e-6])]:
    for delta in deltas:
        V = [a * q + c + delta * e for q, e in zip(FLOWS, ETA)]
        P = [3.0 * q + 25.0 * v + 5.0 for q, v in zip(FLOWS, V)]
        fit_row(P, FLOWS, V, f"V = {a} Q + {c} + {delta} eta")

# Near-constant flows q0 (1 + delta eta_t), volumes rising, a small fixed
# disturbance of the pressures.
ETA12 = [0.3, -0.7, 1.0, -0.2, 0.5, -1.0, 0.8, -0.4, 0.1, -0.6, 0.9, -0.3]
NOISE = [0.4, -0.1, -0.5, 0.9, -0.8, 0.2, 0.6, -0.9, 0.3, -0.2, 0.7, -0.6]
for q0, delta, noise in [(0.5, 1e-2, 1e-3), (0.5, 1e-4, 1e-6), (0.5, 3e-6, 1e-9), (0.05, 3e-6, 1e-10),
                         (0.005, 3e-6, 1e-12), (0.001, 1e-5, 1e-12)]:
    Q = [q0 * (1 + delta * e) for e in ETA12]
    V = [0.05 * t for t in range(len(ETA12))]
    P = [3.0 * q + 25.0 * v + 5.0 + noise * z for q, v, z in zip(Q, V, NOISE)]
    fit_row(P, Q, V, f"flow {q0} (1 + {delta} eta), disturbance {noise}")

# Exactly collinear data: each determines no fit.
P6 = [5.2, 9.8, 13.1, 15.9, 18.6, 20.2]
Q6 = [0.5, 0.5, 0.45, 0.4, 0.35, 0.3]
V6 = [0.0, 0.1, 0.19, 0.27, 0.34, 0.4]
for Q, V, note in [([0.5] * 6, V6, "constant flow"), ([0.0] * 6, V6, "no flow"), (Q6, [0.0] * 6, "no volume"),
                   (Q6, [2 * q for q in Q6], "V = 2 Q"), (Q6, [0.7 * q for q in Q6], "V = 0.7 Q"),
                   (Q6, [1.5 - 2 * q for q in Q6], "V = 1.5 - 2 Q"), (Q6, Q6, "V = Q"),
                   ([q * 1e-3 for q in Q6], [q * 3e-3 for q in Q6], "V = 3 Q, small"),
                   ([0.3, 0.3, 0.3, 0.3], [0.1, 0.2, 0.3, 0.4], "four samples, constant flow")]:
    fit_row(P6[:len(Q)], Q, V, f"collinear: {note}")

# Random designs around the threshold: V = a Q + c + delta eta with random
# flows, a, c and delta (log-uniform 1e-9 to 1e-2), pressures from random R,
# E, P0 with a small disturbance.
rng = random.Random(45)
for case in range(40):
    n = rng.randint(4, 30)
    Q = [rng.uniform(0.05, 1.0) for _ in range(n)]
    a = rng.choice([0.5, 1.0, 2.0, 3.0, rng.uniform(0.2, 4.0)])
    c = rng.choice([0.0, 0.0, rng.uniform(-0.5, 1.0)])
    delta = 10 ** rng.uniform(-9, -2)
    V = [a * q + c + delta * rng.uniform(-1, 1) for q in Q]
    R, E, P0 = rng.uniform(1, 20), rng.uniform(5, 50), rng.uniform(-5, 10)
    P = [R * q + E * v + P0 + 1e-3 * delta * rng.uniform(-1, 1) for q, v in zip(Q, V)]
    fit_row(P, Q, V, f"random {case}: n {n}, V = {a:.3g} Q + {c:.3g} + {delta:.2g} eta")


# 2. Cohen's kappa from exact integer sums.
def kappa_row(counts, note):
    """counts are taken as the doubles nearest them, as the matrix input reads them."""
    counts = [[int(float(x)) for x in r] for r in counts]
    k = len(counts)
    n = sum(map(sum, counts))
    d = sum(counts[i][i] for i in range(k))
    S = sum(sum(counts[i]) * sum(counts[j][i] for j in range(k)) for i in range(k))
    inputs = {"counts": [[x if x < 2 ** 53 else float(x) for x in r] for r in counts]}
    if S == n * n:
        row("hvnc_cohens_kappa", inputs, "chance agreement is 1: kappa is undefined", note)
    else:
        row("hvnc_cohens_kappa", inputs, [("kappa", Fraction(n * d - S, n * n - S)), ("p_observed", Fraction(d, n))],
            note)


a = 10 ** 9
kappa_row([[a, 1], [1, 1]], "one dominant cell, 1e9: (a - 1) / (2 (a + 1))")
kappa_row([[10 ** 12, 1], [1, 1]], "one dominant cell, 1e12")
kappa_row([[int(1e17), 1], [1, 1]], "one dominant cell, 1e17 (n^2 - S = 4 (a + 1))")
kappa_row([[10 ** 6, 10 ** 6 + 1], [10 ** 6 - 1, 10 ** 6]], "ad - bc = 1: kappa near 0")
kappa_row([[3 * 10 ** 8, 10 ** 8 + 7], [10 ** 8 - 3, 3 * 10 ** 8 + 11]], "n^2 near 6e17")
kappa_row([[int(1e20), int(1e16)], [int(1e16), int(1e12)]], "counts up to 1e20, ad = bc: kappa 0 exactly")
kappa_row([[int(1e20), int(1e16)], [int(1e16), int(1e12) + 1]], "counts up to 1e20, ad - bc = 1e20")
kappa_row([[int(1e300), int(1e299)], [int(1e299), int(1e300)]], "counts near 1e300 (n^2 beyond the doubles)")
kappa_row([[int(1e300), 0], [0, 1]], "1e300 and 1 on the diagonal")
kappa_row([[int(1e300), 0], [0, 0]], "every subject in one cell, 1e300")
kappa_row([[2 ** 53 + 1 if i == j else 2 ** 52 for j in range(3)] for i in range(3)],
          "3 x 3 near 2^53 (entries written as the nearest doubles)")
kappa_row([[(i + 1) * 10 ** 15 + j if i == j else 10 ** 14 * (i + j + 1) for j in range(8)] for i in range(8)],
          "8 x 8, counts near 1e15")
kappa_row([[40, 10], [5, 45]], "worked example")
kappa_row([[20, 5, 1], [4, 30, 6], [0, 3, 31]], "second worked example")


# 3. Area under a profile by linear-up/log-down trapezoids.
def area_row(t, C, note):
    t, C = [float(x) for x in t], [float(x) for x in C]
    areas = []
    for t1, t2, c1, c2 in zip(t, t[1:], C, C[1:]):
        dt, a_, b_ = mpf(t2) - mpf(t1), mpf(c1), mpf(c2)
        areas.append(dt * (a_ - b_) / log(a_ / b_) if 0 < c2 < c1 else dt * (a_ + b_) / 2)
    row("hvnc_pk_auc_trapezoid", {"t": t, "C": C, "method": "linear_up_log_down"}, [("AUC", mp.fsum(areas))], note)


area_row([0, 1], [1e155, 1e-155], "ratio 1e310")
area_row([0, 2], [1e300, 1e-10], "ratio 1e310, large C1")
area_row([0, 0.5], [1.7e308, 1e-300], "ratio near 1e608")
area_row([0, 1], [1.0, 5e-324], "C2 the smallest subnormal")
area_row([0, 1, 3, 7], [2e-300, 1e300, 1e-20, 4e-320], "rise (linear), fall by 1e320, fall by 2.5e299")
area_row([0, 1], [1e-300, 5e-324], "both tiny, ratio 2e23")
area_row([0, 1], [1.0000001, 1.0], "C1 / C2 = 1 + 1e-7")
area_row([0, 3], [1e100 * (1 + 1e-9), 1e100], "C1 / C2 = 1 + 1e-9 at 1e100")
area_row([0, 1], [1.0000000000000004, 1.0], "C1 / C2 = 1 + 4.4e-16")
area_row([0, 1], [2.0, 1.0], "C1 / C2 = 2")
area_row([0, 1], [2.0000000000000004, 1.0], "C1 / C2 just above 2")
area_row([0, 1], [3.0, 2.9999999999], "C1 / C2 = 1 + 3.3e-11")
area_row([0, 0.5, 1, 2, 4, 6, 8, 12], [0, 4.2, 6.8, 7.9, 6.1, 4.3, 3.0, 1.5], "worked example")

print(f"# generated by tools/gen/fit_kappa_auc_table.py (mpmath {mpmath.__version__}, {mp.dps} digits)")
print("# key\tinputs\ttolerance\toutputs\tnote")
print("\n".join(rows))
