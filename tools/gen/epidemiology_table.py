#!/usr/bin/env python3
"""Independent values for halvenic-science/tests/epidemiology_cross_check_test.cpp.

Each row is a capability, its inputs (a JSON object, SI units), an output and
the value an independent implementation gives for it:
  - final sizes: s_inf = -W0(-R0 s0 exp(-R0 (s0 + j0))) / R0 with mpmath's
    lambertw at 50 digits (attack = s0 - s_inf);
  - SIR peak: i_max in closed form, t_peak by mpmath's quad of
    ds / (beta s i(s)) at 40 digits;
  - SEIR peak: scipy's solve_ivp (DOP853, rtol 1e-13) to the event
    sigma e = gamma i;
  - SIS prevalence, SEIR growth rate, R from a growth rate: the closed forms
    at 50 digits with mpmath;
  - Reed-Frost: the chain summed in exact rationals (fractions);
  - relative risk and odds ratio: statsmodels' Table2x2;
  - NNT: statsmodels' confint_proportions_2indep (Wald, difference);
  - Mantel-Haenszel: R's mantelhaen.test (and statsmodels' StratifiedTable);
  - SMR: R's poisson.test, and the Poisson sums at 50 digits (mpmath) for
    levels next to 1, where the lower limit is tiny;
  - incidence-rate ratio: the Wald formula with scipy's normal quantile.
It also prints rows {k, mu, P(X <= k)} and {n, mu, P(X >= n)} for
poisson_cdf and poisson_upper_tail: mpmath's gammainc at 40 digits, and for
counts from 10^6 on Temme's expansion at 50 digits (R's ppois is off by
3e-12 at a count of 10^18, and mpmath's series does not converge there).

Run: python3 tools/gen/epidemiology_table.py   (needs mpmath, scipy,
statsmodels and Rscript)
"""
import json
import math
import subprocess
from fractions import Fraction

import numpy as np
from mpmath import erfc, exp, gammainc, inf, lambertw, log, mp, mpf, quad, sqrt
from scipy.integrate import solve_ivp
from scipy.stats import norm
from statsmodels.stats.contingency_tables import StratifiedTable, Table2x2
from statsmodels.stats.proportion import confint_proportions_2indep

mp.dps = 50
DAY = 86400.0
rows = []


def row(key, inputs, output, value, tol, source):
    rows.append((key, json.dumps(inputs, separators=(",", ":")), output, float(value), tol, source))


def r_values(code):
    out = subprocess.run(["Rscript", "-e", code], capture_output=True, text=True, check=True).stdout.split()
    return [float(x) for x in out]


# Final sizes.
def s_inf(R0, s0, j0):
    R0, s0, j0 = mpf(R0), mpf(s0), mpf(j0)
    return -lambertw(-R0 * s0 * exp(-R0 * (s0 + j0))).real / R0


for R0, s0, i0 in [(2.5, 0.99, 0.01), (1.5, 0.7, 0.001), (0.5, 0.9, 0.1), (250.0, 0.99, 0.01), (300.0, 0.99, 0.01),
                   (700.0, 0.99, 0.01), (800.0, 0.99, 0.01), (1e6, 0.5, 0.5)]:
    s = s_inf(R0, s0, i0)
    inputs = {"R0": R0, "s0": s0, "i0": i0}
    row("hvnc_epi_sir_final_size", inputs, "s_inf", s, 1e-11, "mpmath lambertw")
    row("hvnc_epi_sir_final_size", inputs, "attack", mpf(s0) - s, 1e-11, "mpmath lambertw")
for R0, s0, e0, i0 in [(3.0, 0.98, 0.01, 0.01), (1.8, 0.6, 0.002, 0.0)]:
    s = s_inf(R0, s0, mpf(e0) + mpf(i0))
    row("hvnc_epi_seir_final_size", {"R0": R0, "s0": s0, "e0": e0, "i0": i0}, "s_inf", s, 1e-11, "mpmath lambertw")

# SIR peak.
for beta_d, gamma_d, s0, i0 in [(0.3, 0.1, 0.999, 0.001), (0.5, 0.2, 0.9, 0.01)]:
    beta, gamma = beta_d / DAY, gamma_d / DAY
    B, G, S, I = mpf(beta), mpf(gamma), mpf(s0), mpf(i0)
    mp.dps = 40
    t = quad(lambda s: 1 / (B * s * (S + I - s + G / B * log(s / S))), [G / B, S - 10 * I, S - I, S])
    mp.dps = 50
    R0 = beta / gamma
    inputs = {"beta": f"{beta!r} 1/s", "gamma": f"{gamma!r} 1/s", "s0": s0, "i0": i0}
    row("hvnc_epi_sir_peak", inputs, "i_max", S + I - (1 + log(mpf(R0) * S)) / mpf(R0), 1e-11, "closed form")
    row("hvnc_epi_sir_peak", inputs, "t_peak", t, 1e-10, "mpmath quad")


# SEIR peak (scaled time), the first downward zero of q e - i.
def seir_peak(beta, sigma, gamma, s0, e0, i0):
    R0, q = beta / gamma, sigma / gamma

    def f(_, y):
        s, e, i = y
        return [-R0 * s * i, R0 * s * i - q * e, q * e - i]

    def slope(_, y):
        return q * y[1] - y[2]

    slope.terminal, slope.direction = False, -1
    sol = solve_ivp(f, [0, 2000], [s0, e0, i0], method="DOP853", rtol=1e-13, atol=1e-16, events=slope)
    tau, y = sol.t_events[0][0], sol.y_events[0][0]
    return tau / gamma, y[2], y[0], y[1]


for b, sg, g, s0, e0, i0 in [(0.5 / DAY, 0.2 / DAY, 0.1 / DAY, 0.99, 0.008, 0.002),
                             (0.3 / DAY, 0.5 / DAY, 0.15 / DAY, 0.95, 0.01, 0.005), (1.2, 2.0, 1.0, 0.99, 0.0, 0.01)]:
    t, imax, sp, ep = seir_peak(b, sg, g, s0, e0, i0)
    inputs = {"beta": f"{b!r} 1/s", "sigma": f"{sg!r} 1/s", "gamma": f"{g!r} 1/s", "s0": s0, "e0": e0, "i0": i0}
    for name, v in (("t_peak", t), ("i_max", imax), ("s_at_peak", sp), ("e_at_peak", ep)):
        row("hvnc_epi_seir_peak", inputs, name, v, 1e-8, "scipy DOP853")

# SIS prevalence; the last one grows for five years (r t = 730).
for beta, gamma, i0, t in [(0.4, 0.1, 0.01, 10.0), (0.1, 0.2, 0.3, 5.0), (0.4, 0.1, 1.0, 10.0),
                           (0.5 / DAY, 0.1 / DAY, 0.01, 5 * 365.25 * DAY), (1.0, 0.1, 0.01, 1000.0),
                           (1.0, 0.1, 1e-300, 100.0)]:
    B, G, I0, T = mpf(beta), mpf(gamma), mpf(i0), mpf(t)
    r = B - G
    i = I0 * exp(r * T) / (1 + I0 * B * (exp(r * T) - 1) / r)
    inputs = {"beta": f"{beta!r} 1/s", "gamma": f"{gamma!r} 1/s", "i0": i0, "t": f"{t!r} s"}
    row("hvnc_epi_sis_prevalence", inputs, "i", i, 1e-11, "closed form, mpmath")

# SEIR growth rate.
for R0, sigma, gamma in [(2.5, 0.2, 0.1), (0.8, 0.5, 0.25), (15.0, 1e-6, 3e-6)]:
    S, G = mpf(sigma), mpf(gamma)
    r = (-(S + G) + sqrt((S + G) ** 2 + 4 * S * G * (mpf(R0) - 1))) / 2
    row("hvnc_epi_seir_growth_rate", {"R0": R0, "sigma": f"{sigma!r} 1/s", "gamma": f"{gamma!r} 1/s"}, "r", r,
        1e-11, "closed form, mpmath")

# Reproduction number from a growth rate.
for r, mean, sd in [(0.1, 5.0, 2.0), (-0.05, 6.5, 4.0), (1.0, 100.0, 1.3)]:
    k, theta = (mpf(mean) / sd) ** 2, mpf(sd) ** 2 / mean
    row("hvnc_epi_r_from_growth_rate", {"r": f"{r!r} 1/s", "Tg_mean": f"{mean!r} s", "Tg_sd": f"{sd!r} s"}, "R",
        (1 + mpf(r) * theta) ** k, 1e-11, "closed form, mpmath")


# Reed-Frost in exact rationals.
def reed_frost(n, m, p):
    p = Fraction(p)
    q = 1 - p
    final = [Fraction(0)] * (n + 1)
    states = {(n, m): Fraction(1)}
    while states:
        nxt = {}
        for (s, i), pr in states.items():
            if i == 0 or s == 0:
                final[n - s] += pr
                continue
            esc = q ** i
            for k in range(s + 1):
                w = pr * math.comb(s, k) * (1 - esc) ** k * esc ** (s - k)
                nxt[(s - k, k)] = nxt.get((s - k, k), 0) + w
        states = nxt
    return final


for n, m, p in [(4, 1, 0.2), (10, 2, 0.05), (12, 3, 0.3)]:
    dist = reed_frost(n, m, p)
    inputs = {"n": n, "m": m, "p": p}
    row("hvnc_epi_reed_frost_final_size", inputs, "mean_final", sum(j * d for j, d in enumerate(dist)), 1e-11,
        "exact rationals")
    row("hvnc_epi_reed_frost_final_size", inputs, "P_no_spread", dist[0], 1e-11, "exact rationals")

# Relative risk and odds ratio.
for a, b, c, d, level in [(20, 80, 10, 90, 0.95), (45, 55, 30, 120, 0.9), (45, 55, 30, 120, 0.99), (3, 997, 1, 999, 0.999)]:
    t = Table2x2(np.array([[a, b], [c, d]]))
    inputs = {"a": a, "b": b, "c": c, "d": d, "level": level}
    lo, hi = t.riskratio_confint(alpha=1 - level, method="normal")
    for name, v in (("RR", t.riskratio), ("lower", lo), ("upper", hi)):
        row("hvnc_relative_risk_ci", inputs, name, v, 1e-11, "statsmodels Table2x2")
    lo, hi = t.oddsratio_confint(alpha=1 - level, method="normal")
    for name, v in (("OR", t.oddsratio), ("lower", lo), ("upper", hi)):
        row("hvnc_odds_ratio_ci", inputs, name, v, 1e-11, "statsmodels Table2x2")

# Number needed to treat.
for et, nt, ec, nc, level in [(15, 100, 30, 100, 0.95), (40, 400, 80, 410, 0.9)]:
    lo, hi = confint_proportions_2indep(ec, nc, et, nt, method="wald", compare="diff", alpha=1 - level)
    arr = ec / nc - et / nt
    inputs = {"events_t": et, "n_t": nt, "events_c": ec, "n_c": nc, "level": level}
    for name, v in (("ARR", arr), ("ARR_lower", lo), ("ARR_upper", hi), ("NNT", 1 / arr), ("NNT_lower", 1 / hi),
                    ("NNT_upper", 1 / lo)):
        row("hvnc_nnt_ci", inputs, name, v, 1e-11, "statsmodels confint_proportions_2indep")

# Mantel-Haenszel.
for tables, level in [([[10, 20, 5, 30], [8, 12, 6, 20]], 0.95), ([[25, 75, 10, 90], [40, 60, 20, 80], [5, 45, 2, 48]], 0.9),
                      ([[0, 5, 3, 10], [4, 6, 2, 8]], 0.95)]:
    cells = ",".join(f"{a},{c},{b},{d}" for a, b, c, d in tables)
    est, lo, hi = r_values(f"m <- mantelhaen.test(array(c({cells}), dim=c(2,2,{len(tables)})), conf.level={level!r});"
                           "cat(sprintf('%.17g', c(m$estimate, m$conf.int)))")
    st = StratifiedTable([np.array([[a, b], [c, d]]) for a, b, c, d in tables])
    assert abs(st.oddsratio_pooled - est) <= 1e-12 * est
    inputs = {"tables": tables, "level": level}
    for name, v in (("OR_MH", est), ("lower", lo), ("upper", hi)):
        row("hvnc_mantel_haenszel_odds_ratio", inputs, name, v, 1e-11, "R mantelhaen.test")

# SMR: R's poisson.test, and mpmath where the level is next to 1.
for O, E, level in [(25, 18.4, 0.95), (3, 7.5, 0.9), (0, 2.0, 0.95), (1000, 900.0, 0.95), (1, 1.0, 0.5)]:
    lo, hi = r_values(f"cat(sprintf('%.17g', poisson.test({O}, T={E!r}, conf.level={level!r})$conf.int))")
    inputs = {"observed": O, "expected": E, "level": level}
    row("hvnc_smr_exact_ci", inputs, "lower", lo, 1e-10, "R poisson.test")
    row("hvnc_smr_exact_ci", inputs, "upper", hi, 1e-10, "R poisson.test")
def poisson_le(k, lam):
    """P(X <= k; lam) summed at the working precision."""
    return exp(-lam) * sum(lam ** i / math.factorial(i) for i in range(k + 1))


def bisect_root(f, lo, hi):
    """The root of an increasing or decreasing f in [lo, hi] by 300 halvings."""
    flo = f(lo)
    for _ in range(300):
        mid = (lo + hi) / 2
        if (f(mid) > 0) == (flo > 0):
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


for O, E, level in [(1, 1.0, 0.9999999999999998), (5, 2.0, 0.9999999999999998), (3, 1.0, 0.999999999999)]:
    half = (1 - mpf(level)) / 2
    lo = bisect_root(lambda lam: (1 - poisson_le(O - 1, lam)) - half, mpf(0), mpf(O))
    hi = bisect_root(lambda lam: poisson_le(O, lam) - half, mpf(O), mpf(200))
    inputs = {"observed": O, "expected": E, "level": level}
    row("hvnc_smr_exact_ci", inputs, "lower", lo / E, 1e-10, "mpmath, the Poisson sums at 50 digits")
    row("hvnc_smr_exact_ci", inputs, "upper", hi / E, 1e-10, "mpmath, the Poisson sums at 50 digits")

# Incidence-rate ratio.
for e1, t1, e2, t2, level in [(30, 1000.0, 15, 1200.0, 0.95), (12, 2500.5, 40, 4100.0, 0.9)]:
    irr, z, se = (e1 / t1) / (e2 / t2), norm.ppf(0.5 + level / 2), math.sqrt(1 / e1 + 1 / e2)
    inputs = {"events1": e1, "time1": t1, "events2": e2, "time2": t2, "level": level}
    for name, v in (("IRR", irr), ("lower", irr * math.exp(-z * se)), ("upper", irr * math.exp(z * se))):
        row("hvnc_incidence_rate_ratio_ci", inputs, name, v, 1e-11, "Wald formula, scipy norm.ppf")

print("// {key, inputs, output, value, relative tolerance, source}")
for key, inputs, output, value, tol, source in rows:
    print(f'    {{"{key}", R"({inputs})", "{output}", {value!r}, {tol!r}}},  // {source}')

mp.dps = 40


def q_large(a, x, upper):
    """Q(a, x) (upper) or P(a, x) for a >= 10^6 by Temme's expansion at 50
    digits with c0 and c1 (DLMF 8.12.8): the next term is below 1e-17 of the
    value there. mpmath's own gammainc sums too many terms for such a."""
    a, x = mpf(a), mpf(x)
    lam = x / a
    if lam == 1:
        c0, c1, eta = -mpf(1) / 3, -mpf(1) / 540, mpf(0)
    else:
        eta = sqrt(2 * (lam - 1 - log(lam)))
        eta = eta if lam > 1 else -eta
        c0 = 1 / (lam - 1) - 1 / eta
        c1 = 1 / eta ** 3 - 1 / (lam - 1) ** 3 - 1 / (lam - 1) ** 2 - 1 / (12 * (lam - 1))
    sign = 1 if upper else -1
    return erfc(sign * eta * sqrt(a / 2)) / 2 + sign * exp(-a * eta ** 2 / 2) / sqrt(2 * mp.pi * a) * (c0 + c1 / a)


print("// {k, mu, P(X <= k)}")
for k, mu in [(3, 2.0), (1000, 900.0), (1001, 1000.0), (1002, 1002.0), (5000, 5300.0), (10 ** 7, 10 ** 7 + 3000.0),
              (10 ** 7, 9.9e6), (10 ** 9, 1.0001e9), (10 ** 12, 10 ** 12 - 2e6), (10 ** 18, 10 ** 18 + 3e9),
              (10 ** 18, 10 ** 18 + 3.5e10), (10 ** 18, 5.0), (2 ** 62, 2.0 ** 62)]:
    if k < 10 ** 6:
        p = float(gammainc(k + 1, mpf(mu), inf, regularized=True))
    else:
        p = float(q_large(float(k + 1), mu, True))
    print(f"    {{{k}, {mu!r}, {p!r}}},")
print("// {n, mu, P(X >= n)}")
for n, mu in [(1, 1e-20), (1, 1.1102230246251565e-16), (5, 1e-3), (25, 16.0), (1000, 900.0), (1000, 1100.0),
              (2000, 1500.0), (10 ** 7, 9.99e6), (10 ** 15, 10 ** 15 - 3e8)]:
    if n < 10 ** 6:
        p = float(gammainc(n, 0, mpf(mu), regularized=True))
    else:
        p = float(q_large(float(n), mu, False))
    print(f"    {{{n}, {mu!r}, {p!r}}},")
