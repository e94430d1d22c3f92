#!/usr/bin/python3
"""Writes halvenic-science/tests/data/cancellation.tsv: the answers of the
capabilities whose formulas, written as differences, would cancel on edge
inputs, evaluated with mpmath at 50 digits (more where a difference eats
them) on the exact doubles of the inputs.

    /usr/bin/python3 tools/gen/cancellation_table.py > halvenic-science/tests/data/cancellation.tsv

Needs mpmath (Debian's python3-mpmath, seen by /usr/bin/python3). The
places and their edge inputs:
  - two-compartment bolus: k10 next to k21 with a tiny k12;
  - SIR and SEIR final size: an attack far below s0;
  - SIR peak: R0 s0 just above 1;
  - SEIR growth rate: R0 just below (and above) 1;
  - oral concentration and area, oral peak, effect site, postsynaptic
    potential: two rates (time constants) within a few millionths, short and
    long times;
  - Reed-Frost: small p;
  - relative risk and odds ratio: confidence levels up to 1 - 1e-12;
  - spoiled gradient echo and Ernst angle: TR/T1 down to 1e-12, small angles;
  - cable: L/lambda down to 1e-12;
  - respiratory mechanics fit: near-constant flows, condition numbers of the
    design matrix from 1e2 to 1e6 (beyond, these fits are refused);
  - two-compartment micro-constants: k12 small beside alpha + beta (alpha
    next to beta, a tiny coefficient);
  - oral peak, effect-site peak, postsynaptic peak: one rate (time constant)
    1e8 to 1e300 times the other;
  - steady-state oral peak time: k tau and ka tau down to 1e-12, close rates
    at short and long intervals;
  - inversion recovery: TR and TI down to 1e-12 of T1, TI next to the null;
  - FitzHugh-Nagumo fixed point: b down to 1e-12.

One row per request, tab-separated: capability key, inputs (a JSON object,
SI units, every number the repr of its double), relative tolerance, the
expected outputs as name=value separated by spaces (value the repr of the
double nearest the exact answer), a note. The tolerance is 1e-9, 1e-7 for
the fit beyond a condition number of 1e6, and 10 x condition x 1e-16 for an
inversion-recovery Mz_ratio whose condition number makes that larger (the
note gives the condition number).
"""
import json
import math

import mpmath
from mpmath import acos, cos, degrees, erfinv, exp, expm1, lambertw, log, matrix, mp, mpf, pi, sin, sqrt, svd_r, tanh

mp.dps = 50
DPS = 50
TOL = 1e-9
rows = []


def num(x):
    """An input number: the repr of its double."""
    return repr(float(x))


def q(x, unit):
    """A quantity text in SI units."""
    return f"{num(x)} {unit}"


def row(key, inputs, outputs, note, tol=TOL):
    values = " ".join(f"{name}={float(value)!r}" for name, value in outputs)
    rows.append("\t".join([key, json.dumps(inputs, separators=(",", ":")), repr(tol), values, note]))


def m(x):
    """The exact value of a double as an mpf."""
    return mpf(float(x))


# 1. Two-compartment bolus: the roots of x^2 - (k10 + k12 + k21) x + k10 k21.
def two_compartment(D, V1, k10, k12, k21, t, note):
    D_, V1_, a, b, c, t_ = (m(v) for v in (D, V1, k10, k12, k21, t))
    s = a + b + c
    root = sqrt((a - c) ** 2 + b * (b + 2 * a + 2 * c))
    alpha, beta = (s + root) / 2, (s - root) / 2
    c0 = D_ / V1_
    A = c0 * (alpha - c) / (alpha - beta)
    B = c0 * (c - beta) / (alpha - beta)
    C = A * exp(-alpha * t_) + B * exp(-beta * t_)
    row("hvnc_pk_two_compartment_bolus",
        {"D": q(D, "kg"), "V1": q(V1, "m^3"), "k10": q(k10, "1/s"), "k12": q(k12, "1/s"), "k21": q(k21, "1/s"),
         "t": q(t, "s")},
        [("alpha", alpha), ("beta", beta), ("A", A), ("B", B), ("C", C)], note)


two_compartment(1e-4, 0.01, 0.001, 1e-19, 0.0010000001, 1000, "k10 next to k21, tiny k12")
two_compartment(2.38485809292653e-05, 0.0963594096386473, 0.00013199189157641814, 3.21970519262217e-20,
                0.00013199189157641814, 5000, "k10 = k21, exponents 3.1e-8 apart")
two_compartment(1, 1, 1, 1e-12, 1, 0.5, "k10 = k21 = 1, k12 = 1e-12")
two_compartment(1, 1, 2, 1e-15, 1.9999999, 3, "k10 above k21, tiny k12")
two_compartment(1, 1, 1.9999999, 1e-15, 2, 3, "k10 below k21, tiny k12")
two_compartment(1e-4, 0.01, 5.555555555555556e-05, 0.0001388888888888889, 8.333333333333333e-05, 14400,
                "worked example")


# 2. SIR and SEIR final size: s_inf from the Lambert W function, the attack
# from the relation written in it (a = s0 (1 - exp(-R0 (a + j0)))).
def final_size(R0, s0, j0):
    with mp.workdps(DPS):
        R0_, s0_, j0_ = m(R0), m(s0), j0
        s_inf = -lambertw(-R0_ * s0_ * exp(-R0_ * (s0_ + j0_))).real / R0_
        a0 = s0_ - s_inf
    with mp.workdps(DPS):
        # Newton's method on a + s0 expm1(-R0 (a + j0)) from a start that the
        # Lambert value gives to some digits (none when a is below 1e-50).
        a = a0 if a0 > 0 else R0_ * j0_ * s0_ / (1 - R0_ * s0_)
        for _ in range(200):
            h = a + s0_ * expm1(-R0_ * (a + j0_))
            step = h / (1 - R0_ * s0_ * exp(-R0_ * (a + j0_)))
            a -= step
            if abs(step) < abs(a) * mpf(10) ** (-DPS + 5):
                break
        return s0_ - a, a


for R0, s0, i0, note in [(0.5, 0.5, 1e-14, "attack far below s0"), (0.9, 0.99, 1e-10, "R0 s0 = 0.891"),
                         (2.0, 0.3, 1e-9, "R0 s0 = 0.6"), (0.1, 1.0, 1e-300, "attack near 1e-301"),
                         (1.5, 0.7, 0.001, "documented: attack below s0 / 2"),
                         (2.5, 0.99, 0.01, "worked example")]:
    s_inf, attack = final_size(R0, s0, m(i0))
    row("hvnc_epi_sir_final_size", {"R0": float(R0), "s0": float(s0), "i0": float(i0)},
        [("s_inf", s_inf), ("attack", attack)], note)
for R0, s0, e0, i0, note in [(0.8, 0.7, 1e-12, 0.0, "attack far below s0, no infectious"),
                             (1.5, 0.5, 1e-13, 2e-13, "R0 s0 = 0.75"),
                             (3.0, 0.98, 0.01, 0.01, "worked example")]:
    s_inf, attack = final_size(R0, s0, m(e0) + m(i0))
    row("hvnc_epi_seir_final_size", {"R0": float(R0), "s0": float(s0), "e0": float(e0), "i0": float(i0)},
        [("s_inf", s_inf), ("attack", attack)], note)


# 3. SIR peak: i_max = s0 + i0 - (1 + ln(R0 s0)) / R0 with R0 = beta / gamma.
for beta, gamma, s0, i0, note in [(2.000004, 1.0, 0.5, 1e-12, "R0 s0 = 1.000002"),
                                  (1.000002, 1.0, 1.0, 1e-13, "R0 s0 = 1.000002, s0 = 1"),
                                  (2.00002, 1.0, 0.5, 1e-10, "R0 s0 = 1.00001"),
                                  (3.0, 1.0, 0.34, 1e-10, "R0 s0 = 1.02"),
                                  (1.5, 1.0, 0.7, 1e-9, "R0 s0 = 1.05"),
                                  (3.472222222222222e-06, 1.1574074074074074e-06, 0.999, 0.001, "worked example")]:
    R0 = m(beta) / m(gamma)
    i_max = m(s0) + m(i0) - (1 + log(R0 * m(s0))) / R0
    row("hvnc_epi_sir_peak", {"beta": q(beta, "1/s"), "gamma": q(gamma, "1/s"), "s0": float(s0), "i0": float(i0)},
        [("i_max", i_max)], note)


# 4. SEIR growth rate: the largest root of r^2 + (sigma + gamma) r - sigma gamma (R0 - 1).
for R0, sigma, gamma, note in [(0.999999999999, 1.0, 1.0, "R0 = 1 - 1e-12"),
                               (0.9999999, 2.314814814814815e-06, 1.1574074074074074e-06, "R0 = 1 - 1e-7"),
                               (1.000000001, 1.0, 0.5, "R0 = 1 + 1e-9"),
                               (1e-8, 1.0, 1.0, "R0 = 1e-8"),
                               (0.8, 0.5, 0.25, "documented: R0 below 1"),
                               (2.5, 2.3148148148148148e-06, 1.1574074074074074e-06, "worked example")]:
    s_ = m(sigma) + m(gamma)
    r = (-s_ + sqrt(s_ ** 2 + 4 * m(sigma) * m(gamma) * (m(R0) - 1))) / 2
    row("hvnc_epi_seir_growth_rate", {"R0": float(R0), "sigma": q(sigma, "1/s"), "gamma": q(gamma, "1/s")},
        [("r", r)], note)


# 5. Differences of two close exponentials.
def bateman(F, D, V, ka, k, t):
    F_, D_, V_, ka_, k_, t_ = (m(v) for v in (F, D, V, ka, k, t))
    A = F_ * D_ * ka_ / (V_ * (ka_ - k_))
    C = A * (exp(-k_ * t_) - exp(-ka_ * t_))
    AUC = A * ((1 - exp(-k_ * t_)) / k_ - (1 - exp(-ka_ * t_)) / ka_)
    return C, AUC


# The peak of each: ln(ratio)/(difference of rates) and what follows from it.
def oral_peak(ka, k, note):
    F, D, V = 0.8, 0.00025, 0.035
    ka_, k_ = m(ka), m(k)
    t_max = log(ka_ / k_) / (ka_ - k_)
    C_max = m(F) * m(D) / m(V) * exp(-k_ * t_max)
    row("hvnc_pk_oral_peak", {"F": F, "D": q(D, "kg"), "V": q(V, "m^3"), "ka": q(ka, "1/s"), "k": q(k, "1/s")},
        [("t_max", t_max), ("C_max", C_max)], note)


def effect_site(ke0, k, t, note):
    D, V = 1e-05, 0.02
    ke0_, k_, t_ = m(ke0), m(k), m(t)
    Ce = m(D) / m(V) * ke0_ / (ke0_ - k_) * (exp(-k_ * t_) - exp(-ke0_ * t_))
    t_peak = log(ke0_ / k_) / (ke0_ - k_)
    Ce_peak = m(D) / m(V) * exp(-k_ * t_peak)
    row("hvnc_pk_effect_site_concentration",
        {"D": q(D, "kg"), "V": q(V, "m^3"), "k": q(k, "1/s"), "ke0": q(ke0, "1/s"), "t": q(t, "s")},
        [("Ce", Ce), ("t_peak", t_peak), ("Ce_peak", Ce_peak)], note)


def postsynaptic(tau_m, tau_s, t, note):
    R_m, I0 = 2e8, -3e-11
    tm, ts, t_ = m(tau_m), m(tau_s), m(t)
    A = m(R_m) * m(I0) * ts / (ts - tm)
    V = lambda x: A * (exp(-x / ts) - exp(-x / tm))
    t_peak = tm * ts * log(ts / tm) / (ts - tm)
    row("hvnc_postsynaptic_potential",
        {"tau_m": q(tau_m, "s"), "tau_s": q(tau_s, "s"), "R_m": q(R_m, "ohm"), "I0": q(I0, "A"), "t": q(t, "s")},
        [("V_t", V(t_)), ("t_peak", t_peak), ("V_peak", V(t_peak))], note)


with mp.workdps(80):  # the area of a short time at close rates cancels some 25 digits
    for ka, k, t, note in [(1.000002, 1.0, 1e-3, "ka = 1.000002 k, k t = 1e-3"),
                           (1.000002, 1.0, 1.0, "ka = 1.000002 k, k t = 1"),
                           (1.000002, 1.0, 30.0, "ka = 1.000002 k, k t = 30"),
                           (0.999998, 1.0, 0.5, "ka = 0.999998 k, k t = 0.5"),
                           (1.00001, 1.0, 1e-6, "ka = 1.00001 k, k t = 1e-6"),
                           (0.5, 1.0, 1.5, "ka = k / 2, k t = 1.5"),
                           (0.3, 1.0, 3.0, "ka = 0.3 k, k t = 3"),
                           (1.2, 0.15, 3.0, "ka = 8 k, k t = 0.45"),
                           (0.000333333, 4.16667e-05, 10800.0, "worked example")]:
        F, D, V = 0.8, 0.00025, 0.035
        C, AUC = bateman(F, D, V, ka, k, t)
        row("hvnc_pk_oral_concentration",
            {"F": F, "D": q(D, "kg"), "V": q(V, "m^3"), "ka": q(ka, "1/s"), "k": q(k, "1/s"), "t": q(t, "s")},
            [("C", C), ("AUC_0_t", AUC)], note)
    for ka, k, note in [(4.16667833334e-05, 4.16667e-05, "ka = 1.00000200000 k"), (1.0, 1.000002, "ka below k"),
                        (0.000333333, 4.16667e-05, "worked example")]:
        oral_peak(ka, k, note)
    for ke0, k, t, note in [(1.000002, 1.0, 1e-3, "ke0 = 1.000002 k, short time"),
                            (0.999998, 1.0, 2.0, "ke0 below k"),
                            (0.000555556, 8.33333e-05, 1800.0, "worked example")]:
        effect_site(ke0, k, t, note)
    for tau_m, tau_s, t, note in [(0.01, 0.01000002, 3e-6, "tau_s = 1.000002 tau_m, short time"),
                                  (0.01, 0.01000002, 0.01, "tau_s = 1.000002 tau_m"),
                                  (0.01000002, 0.01, 0.05, "tau_s below tau_m"),
                                  (0.02, 0.005, 0.01, "worked example")]:
        postsynaptic(tau_m, tau_s, t, note)


# 6. Reed-Frost: the chain on (susceptibles, infectives) in mpf.
def reed_frost(n, mm, p):
    q_ = 1 - m(p)
    states = {(n, mm): mpf(1)}
    final = [mpf(0)] * (n + 1)
    while states:
        nxt = {}
        for (s, i), pr in states.items():
            if i == 0 or s == 0:
                final[n - s] += pr
                continue
            esc = q_ ** i
            inf = 1 - esc
            for k in range(s + 1):
                w = pr * mp.binomial(s, k) * inf ** k * esc ** (s - k)
                nxt[(s - k, k)] = nxt.get((s - k, k), mpf(0)) + w
        states = nxt
    return sum(j * f for j, f in enumerate(final)), final[0]


with mp.workdps(60):
    for n, mm, p, note in [(30, 30, 1e-9, "p = 1e-9"), (30, 1, 1e-12, "p = 1e-12"), (10, 2, 1e-6, "p = 1e-6"),
                           (4, 1, 0.2, "worked example")]:
        mean, none = reed_frost(n, mm, p)
        row("hvnc_epi_reed_frost_final_size", {"n": n, "m": mm, "p": float(p)},
            [("mean_final", mean), ("P_no_spread", none)], note)


# 7. Confidence levels: z = sqrt(2) erfinv(c), limits estimate exp(-+z SE).
for level in [0.95, 0.999999, 0.999999999, 0.999999999999, 1 - 2.0 ** -40]:
    z = sqrt(2) * erfinv(m(level))
    a, b, c, d = 20, 80, 10, 90
    OR = mpf(a * d) / (b * c)
    se = sqrt(mpf(1) / a + mpf(1) / b + mpf(1) / c + mpf(1) / d)
    row("hvnc_odds_ratio_ci", {"a": a, "b": b, "c": c, "d": d, "level": float(level)},
        [("OR", OR), ("lower", OR * exp(-z * se)), ("upper", OR * exp(z * se))], f"level {level!r}")
    RR = (mpf(a) / (a + b)) / (mpf(c) / (c + d))
    se = sqrt(mpf(1) / a - mpf(1) / (a + b) + mpf(1) / c - mpf(1) / (c + d))
    row("hvnc_relative_risk_ci", {"a": a, "b": b, "c": c, "d": d, "level": float(level)},
        [("RR", RR), ("lower", RR * exp(-z * se)), ("upper", RR * exp(z * se))], f"level {level!r}")


# 8. Spoiled gradient echo and Ernst angle.
for TR, alpha, note in [(1e-12, 1e-6, "TR/T1 = 1e-12, alpha = 1e-6 rad"), (1e-9, 0.01, "TR/T1 = 1e-9, alpha = 0.01 rad"),
                        (1e-6, 0.13962634015954636, "TR/T1 = 1e-6, 8 deg"),
                        (1e-12, 1.5707963267948966, "TR/T1 = 1e-12, 90 deg"),
                        (0.01, 0.13962634015954636, "worked example")]:
    M0, TE, T1, T2s = 1.0, TR / 4, 1.0, 0.04
    E1 = exp(-m(TR) / m(T1))
    S = m(M0) * sin(m(alpha)) * (1 - E1) / (1 - cos(m(alpha)) * E1) * exp(-m(TE) / m(T2s))
    row("hvnc_mri_spoiled_gradient_echo",
        {"M0": M0, "TR": q(TR, "s"), "TE": q(TE, "s"), "T1": q(T1, "s"), "T2star": q(T2s, "s"), "alpha": q(alpha, "rad")},
        [("S", S)], note)
for TR, T1, note in [(1e-12, 1.0, "TR/T1 = 1e-12"), (1e-9, 1.0, "TR/T1 = 1e-9"), (3e-6, 1.0, "TR/T1 = 3e-6"),
                     (0.5, 0.9, "documented"), (0.01, 1.0, "worked example")]:
    E1 = exp(-m(TR) / m(T1))
    a = acos(E1)
    S_rel = sin(a) * (1 - E1) / (1 - E1 * cos(a))
    row("hvnc_mri_ernst_angle", {"TR": q(TR, "s"), "T1": q(T1, "s")},
        [("alpha", a), ("alpha_deg", degrees(a)), ("S_rel", S_rel)], note)


# 9. Cable: sealed V0 cosh((L - x)/lambda)/cosh(L/lambda), R_inf coth(L/lambda);
# killed V0 sinh((L - x)/lambda)/sinh(L/lambda), R_inf tanh(L/lambda).
Rm, Ri, d, V0 = 2.0, 1.0, 2e-6, 0.01
lam = sqrt(m(Rm) * m(d) / (4 * m(Ri)))
R_inf = 4 * m(Ri) / (pi * m(d) ** 2) * lam
for ratio, where, note in [(1e-12, 0.5, "L/lambda = 1e-12"), (1e-8, 0.25, "L/lambda = 1e-8"),
                           (1e-4, 0.75, "L/lambda = 1e-4"), (1.0, 0.3, "L/lambda = 1")]:
    L = float(ratio * 0.001)  # lambda is 1 mm
    x = float(where * L)
    L_, x_ = m(L), m(x)
    for end in ("sealed", "killed"):
        if end == "sealed":
            V_x = m(V0) * mp.cosh((L_ - x_) / lam) / mp.cosh(L_ / lam)
            R_in = R_inf / tanh(L_ / lam)
        else:
            V_x = m(V0) * mp.sinh((L_ - x_) / lam) / mp.sinh(L_ / lam)
            R_in = R_inf * tanh(L_ / lam)
        row("hvnc_cable_steady_state",
            {"Rm": q(Rm, "ohm*m^2"), "Ri": q(Ri, "ohm*m"), "d": q(d, "m"), "x": q(x, "m"), "V0": q(V0, "V"),
             "end": end, "L": q(L, "m")},
            [("V_x", V_x), ("R_in", R_in)], f"{note}, {end}")


# 10. Respiratory mechanics fit: ordinary least squares of P on Q, V and 1 at
# 50 digits (the normal equations keep 50 - 2 log10(cond) of them).
def fit(P, Q, V):
    X = matrix([[m(qq), m(vv), 1] for qq, vv in zip(Q, V)])
    y = matrix([m(p) for p in P])
    coef = mp.lu_solve(X.T * X, X.T * y)
    s = svd_r(X, compute_uv=False)
    return coef, max(s) / min(s)


def fit_row(P, Q, V, note):
    coef, cond = fit(P, Q, V)
    tol = TOL if cond <= 1e6 else 1e-7
    row("hvnc_respiratory_mechanics_fit", {"P": [float(p) for p in P], "Q": [float(v) for v in Q],
                                           "V": [float(v) for v in V]},
        [("R", coef[0]), ("C", 1 / coef[1]), ("P0", coef[2])], f"{note}, cond {float(cond):.2g}", tol)


fit_row([5.2, 9.8, 13.1, 15.9, 18.6, 20.2, 23.0], [0.5, 0.5001, 0.4999, 0.5, 0.50005, 0.49995, 0.50002],
        [0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6], "near-constant flow")
fit_row([5.2, 9.8, 13.1, 15.9, 18.6, 20.2], [0.5, 0.5, 0.45, 0.4, 0.35, 0.3], [0.0, 0.1, 0.19, 0.27, 0.34, 0.4],
        "worked example")
# Flows q0 (1 + delta eta_t), volumes rising, pressures from R = 3, E = 25,
# P0 = 5 with a small fixed disturbance: the condition number grows as
# 1 / (q0 delta). A fit whose normal equations, each entry an exactly
# rounded sum, eliminated with partial pivoting in doubles, meet a pivot of
# at most 1e-12 of their largest entry is refused as singular by the
# capability: it has no least-squares answer here, and is left out.
ETA = [0.3, -0.7, 1.0, -0.2, 0.5, -1.0, 0.8, -0.4, 0.1, -0.6, 0.9, -0.3]
NOISE = [0.4, -0.1, -0.5, 0.9, -0.8, 0.2, 0.6, -0.9, 0.3, -0.2, 0.7, -0.6]


def singular_by_elimination(Q, V):
    cols = [Q, V, [1.0] * len(Q)]
    A = [[math.fsum(a * b for a, b in zip(ci, cj)) for cj in cols] for ci in cols]
    scale = max(abs(x) for r in A for x in r)
    for c in range(3):
        p = max(range(c, 3), key=lambda r: (abs(A[r][c]), -r))
        A[c], A[p] = A[p], A[c]
        if not 1e-12 * scale < abs(A[c][c]):
            return True
        for r in range(c + 1, 3):
            f = A[r][c] / A[c][c]
            for k in range(c, 3):
                A[r][k] -= f * A[c][k]
    return False


for q0, delta, noise in [(0.5, 1e-2, 1e-3), (0.5, 1e-4, 1e-6), (0.5, 3e-6, 1e-9), (0.05, 3e-6, 1e-10),
                         (0.005, 3e-6, 1e-12), (0.001, 1e-5, 1e-12)]:
    Q = [float(q0 * (1 + delta * e)) for e in ETA]
    V = [float(0.05 * t) for t in range(len(ETA))]
    P = [float(3.0 * qq + 25.0 * vv + 5.0 + noise * z) for qq, vv, z in zip(Q, V, NOISE)]
    if not singular_by_elimination(Q, V):
        fit_row(P, Q, V, f"flow {q0} (1 + {delta} eta), disturbance {noise}")

# 11. Two-compartment micro-constants: k12 = A B (alpha - beta)^2 / ((A + B)
# (A beta + B alpha)), the exact value of alpha + beta - k21 - k10.
def micro_constants(D, A, alpha, B, beta, note):
    D_, A_, a, B_, b = (m(v) for v in (D, A, alpha, B, beta))
    V1 = D_ / (A_ + B_)
    k21 = (A_ * b + B_ * a) / (A_ + B_)
    k10 = a * b / k21
    k12 = A_ * B_ * (a - b) ** 2 / ((A_ + B_) * (A_ * b + B_ * a))
    row("hvnc_pk_two_compartment_micro_constants",
        {"D": q(D, "kg"), "A": q(A, "kg/m^3"), "alpha": q(alpha, "1/s"), "B": q(B, "kg/m^3"), "beta": q(beta, "1/s")},
        [("V1", V1), ("k10", k10), ("k12", k12), ("k21", k21), ("CL", k10 * V1), ("Vss", V1 * (1 + k12 / k21))], note)


H = 1 / 3600  # 1/h in 1/s, as the unit table gives it
for D, A, alpha, B, beta, note in [
        (100 * 1e-6, 0.006, 1.5 * H, 0.002, 1.49999999 * H, "alpha = 1.5 1/h, beta = 1.49999999 1/h"),
        (1e-4, 0.006, 1.5 * H, 6e-13, 0.15 * H, "B = 6e-10 mg/L"),
        (1e-4, 6e-13, 1.5 * H, 0.002, 0.15 * H, "A = 6e-10 mg/L"),
        (1.0, 1.0, 1.0 + 2e-9, 1.0, 1.0, "alpha = beta (1 + 2e-9)"),
        (1.0, 1.0, 1.00001, 3.0, 1.0, "alpha = 1.00001 beta"),
        (1.0, 1.0, 1.0, 1e-15, 1e-6, "B = 1e-15 A, beta = 1e-6 alpha"),
        (1e-4, 0.006, 1.5 * H, 0.002, 0.15 * H, "worked example")]:
    micro_constants(D, A, alpha, B, beta, note)


# 12. Peak times at rates far apart: ln(ka/k)/(ka - k) and what follows from it.
with mp.workdps(80):
    for ka, k, note in [(1e-15, 1e-3, "ka = 1e-12 k"), (1e-3, 1e-15, "ka = 1e12 k"), (1e-11, 1e-3, "ka = 1e-8 k"),
                        (2.5e-4, 1e-3, "ka = k / 4"), (1e-300, 1.0, "ka = 1e-300 k")]:
        oral_peak(ka, k, note)
    for ke0, k, t, note in [(1e-15, 1e-3, 1000.0, "ke0 = 1e-12 k"), (1.0, 1e-9, 5.0, "ke0 = 1e9 k"),
                            (1e-12, 1e-3, 3e4, "ke0 = 1e-9 k, long time")]:
        effect_site(ke0, k, t, note)
    for tau_m, tau_s, t, note in [(0.01, 1e-14, 1e-13, "tau_s = 1e-12 tau_m"),
                                  (1e-14, 0.01, 0.002, "tau_s = 1e12 tau_m"),
                                  (0.01, 1e-10, 5e-10, "tau_s = 1e-8 tau_m")]:
        postsynaptic(tau_m, tau_s, t, note)


# 13. Steady-state oral dosing: the peak of the superposed Bateman curves,
# t_max = ln(ka (1 - e^-k tau) / (k (1 - e^-ka tau))) / (ka - k).
with mp.workdps(120):  # short intervals at close rates cancel some 40 digits
    for ka, k, tau, note in [(1e-10, 5e-11, 1.0, "k tau = 5e-11, ka tau = 1e-10"),
                             (2e-12, 1e-12, 1.0, "k tau = 1e-12, ka = 2 k"),
                             (5e-11, 1e-10, 1.0, "ka tau = 5e-11, ka = k / 2"),
                             (0.3, 0.1, 1e-3, "k tau = 1e-4, ka = 3 k"),
                             (1e-3, 1e-12, 1.0, "k tau = 1e-12, ka tau = 1e-3"),
                             (1.5, 0.5, 1.0, "k tau = 0.5, ka tau = 1.5"),
                             (2.2, 0.9, 1.0, "k tau = 0.9, ka tau = 2.2"),
                             (1.000002, 1.0, 0.01, "ka = 1.000002 k, k tau = 0.01"),
                             (1.000002, 1.0, 1.5, "ka = 1.000002 k, k tau = 1.5"),
                             (1.000002, 1.0, 10.0, "ka = 1.000002 k, k tau = 10"),
                             (0.999998, 1.0, 5.0, "ka = 0.999998 k, k tau = 5"),
                             (1.2 * H, 0.15 * H, 8 * 3600.0, "worked example"),
                             (0.15 * H, 1.2 * H, 8 * 3600.0, "worked example, rates swapped")]:
        F, D, V = 0.8, 0.00025, 0.035
        ka_, k_, tau_ = m(ka), m(k), m(tau)
        r_k, r_a = -expm1(-k_ * tau_), -expm1(-ka_ * tau_)
        c = m(F) * m(D) * ka_ / (m(V) * (ka_ - k_))
        curve = lambda x: c * (exp(-k_ * x) / r_k - exp(-ka_ * x) / r_a)
        t_max = log(ka_ * r_k / (k_ * r_a)) / (ka_ - k_)
        row("hvnc_pk_steady_state_oral",
            {"F": F, "D": q(D, "kg"), "V": q(V, "m^3"), "ka": q(ka, "1/s"), "k": q(k, "1/s"), "tau": q(tau, "s")},
            [("C_max_ss", curve(t_max)), ("t_max_ss", t_max), ("C_min_ss", curve(tau_))], note)


# 14. Inversion recovery: Mz/M0 = 1 - 2 e^(-TI/T1) + e^(-TR/T1), TI_null =
# T1 ln(2 / (1 + e^(-TR/T1))). Mz has the condition number
# (2 a e^-a + b e^-b + |b e^-b - 2 a e^-a|) / |Mz| (a = TI/T1, b = TR/T1),
# which is large near the null: there the row holds Mz to 10 x condition x
# 1e-16 and TI_null gets a row of its own at 1e-9.
def inversion_recovery(T1, TR, TI, note):
    T1_, TR_, TI_ = m(T1), m(TR), m(TI)
    a, b = TI_ / T1_, TR_ / T1_
    Mz = 1 - 2 * exp(-a) + exp(-b)
    TI_null = T1_ * log(2 / (1 + exp(-b)))
    cond = (2 * a * exp(-a) + b * exp(-b) + abs(b * exp(-b) - 2 * a * exp(-a))) / abs(Mz)
    inputs = {"T1": q(T1, "s"), "TR": q(TR, "s"), "TI": q(TI, "s")}
    tol = max(TOL, float(10 * cond * mpf("1e-16")))
    if tol == TOL:
        row("hvnc_mri_inversion_recovery", inputs, [("Mz_ratio", Mz), ("TI_null", TI_null)], note)
    else:
        row("hvnc_mri_inversion_recovery", inputs, [("Mz_ratio", Mz)], f"{note}, condition {float(cond):.2g}",
            float(f"{tol:.2g}"))
        row("hvnc_mri_inversion_recovery", inputs, [("TI_null", TI_null)], note)


with mp.workdps(80):
    for T1, TR, TI, note in [(1.0, 1e-8, 5e-9, "TR/T1 = 1e-8, TI = TR/2"),
                             (1.0, 1e-4, 5e-5, "TR/T1 = 1e-4, TI = TR/2"),
                             (0.7, 1e-8, 5e-9, "TR/T1 = 1.4e-8, TI = TR/2, T1 = 0.7 s"),
                             (1.0, 1e-8, 9e-9, "TR/T1 = 1e-8, TI = 0.9 TR"),
                             (1.0, 1e-8, 3e-9, "TR/T1 = 1e-8, TI = 0.3 TR"),
                             (1.0, 1e-12, 1e-15, "TR/T1 = 1e-12, TI = TR/1000"),
                             (1.0, 1e-6, 4.9999975e-07, "TR/T1 = 1e-6, TI next to the null"),
                             (0.25, 2.0, 0.15, "worked example"),
                             (4.0, 9.0, 2.5, "worked example"),
                             (1.0, 1000.0, 0.5, "documented: e^(-TR/T1) underflows")]:
        inversion_recovery(T1, TR, TI, note)


# 15. FitzHugh-Nagumo fixed point: v* the real root of (b/3) v^3 + (1 - b) v
# + a - b I, w* = (v* + a)/b.
def fitzhugh_nagumo(a, b, eps, I, note):
    a_, b_, e_, I_ = m(a), m(b), m(eps), m(I)
    with mp.workdps(100):
        roots = mp.polyroots([b_ / 3, 0, 1 - b_, a_ - b_ * I_], maxsteps=500, extraprec=500)
        v = min(roots, key=lambda r: abs(mp.im(r))).real
        w = (v + a_) / b_
    row("hvnc_fitzhugh_nagumo_fixed_point", {"a": float(a), "b": float(b), "eps": float(eps), "I": float(I)},
        [("v_star", v), ("w_star", w), ("trace", 1 - v * v - e_ * b_), ("determinant", e_ * (1 - b_ + b_ * v * v))],
        note)


for a, b, eps, I, note in [(0.7, 1e-12, 0.08, 0.0, "b = 1e-12"),
                           (0.7, 1e-6, 0.08, 0.5, "b = 1e-6, I = 0.5"),
                           (0.7, 1e-3, 0.08, 0.0, "b = 1e-3"),
                           (-2.0, 1e-9, 0.08, 1.0, "b = 1e-9, a = -2"),
                           (0.7, 1e-12, 0.08, 1e6, "b = 1e-12, I = 1e6"),
                           (0.7, 0.8, 0.08, 0.0, "worked example"),
                           (0.7, 0.8, 0.08, 0.5, "worked example, I = 0.5")]:
    fitzhugh_nagumo(a, b, eps, I, note)

print(f"# generated by tools/gen/cancellation_table.py (mpmath {mpmath.__version__}, {DPS} digits)")
print("# key\tinputs\ttolerance\toutputs\tnote")
print("\n".join(rows))
