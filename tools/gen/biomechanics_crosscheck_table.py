#!/usr/bin/python3
"""Rows of independent answers for halvenic-science/tests/biomechanics_crosscheck_test.cpp.

Random inputs (fixed seed) for every biomechanics capability but BMI (which
has its own table), each answered here independently of the model, mostly
from the physics rather than the closed form the model evaluates:
  basal metabolic rate: the regression with exact rationals (Fraction of the
      decimal inputs), rounded once
  forearm lever: the three equilibrium equations (moments about the elbow,
      horizontal and vertical force balance) solved by numpy.linalg.solve
  respiratory mechanics: numpy.linalg.lstsq (SVD) on the columns Q, V, 1
  Windkessel impedance: numpy complex arithmetic, abs and angle
  diastolic decay, standard-linear-solid relaxation and creep, Kelvin-Voigt
      creep: the models' differential equations integrated by
      scipy.integrate.solve_ivp (DOP853, rtol 1e-13) from their initial
      states, not their closed-form solutions
  Poiseuille flow: scipy.integrate.quad of the parabolic velocity profile
      over the cross-section, the wall shear stress from the profile's
      slope, the resistance as dP / Q
  indicator dilution: scipy.integrate.trapezoid
  the linear solver: numpy.linalg.solve on random well-conditioned systems
Inputs are written in SI units, each number with 6 significant digits, and
read back from that text, so both sides start from the same doubles. Prints
the C++ rows: {key, inputs as JSON, {{output, value}, ...}} for the answer
table, then {A, b, x} for the solver, every value with 17 significant
digits.

Run: /usr/bin/python3 tools/gen/biomechanics_crosscheck_table.py
"""
import json
import math
import random
from fractions import Fraction

import numpy as np
from scipy import integrate

rng = random.Random(20261214)
ROUNDS = 5



def num(x):
    return float("%.6g" % x)


def q(x, unit):
    """A quantity text and its value as the engine reads it."""
    v = num(x)
    return "%r %s" % (v, unit), v


def uniform(a, b):
    return rng.uniform(a, b)


def row(key, inputs, values):
    outs = ", ".join('{"%s", %s}' % (k, repr(float(v))) for k, v in values)
    text = json.dumps(inputs, separators=(",", ":"))
    print('    {"%s",\n     R"j(%s)j",\n     {%s}},' % (key, text, outs))


def ode_end(f, y0, t, scale):
    """The state at time t of y' = f(y) from y0 at 0 (DOP853, relative
    tolerance 1e-13, absolute 1e-30 of the solution's scale)."""
    if t == 0:
        return list(y0)
    sol = integrate.solve_ivp(lambda _, y: f(y), (0.0, t), list(y0), method="DOP853", rtol=1e-13,
                              atol=1e-30 * scale)
    assert sol.success, sol.message
    return list(sol.y[:, -1])


print("// answers")
for round_ in range(ROUNDS):
    # Basal metabolic rate, both equations and both sexes in turn.
    m_text, m = q(uniform(40, 150), "kg")
    h_text, h = q(uniform(1.4, 2.1), "m")
    age = num(uniform(18, 95))
    sex = ("male", "female")[round_ % 2]
    equation = ("mifflin_st_jeor", "harris_benedict_revised")[(round_ // 2) % 2]
    M, H, A = Fraction(m), Fraction(h) * 100, Fraction(age)
    if equation == "mifflin_st_jeor":
        bmr = 10 * M + Fraction("6.25") * H - 5 * A + (5 if sex == "male" else -161)
    elif sex == "male":
        bmr = Fraction("88.362") + Fraction("13.397") * M + Fraction("4.799") * H - Fraction("5.677") * A
    else:
        bmr = Fraction("447.593") + Fraction("9.247") * M + Fraction("3.098") * H - Fraction("4.330") * A
    row("hvnc_bmr", {"m": m_text, "h": h_text, "age": age, "sex": sex, "equation": equation},
        [("BMR_kcal_day", bmr), ("BMR_W", bmr * 4184 / 86400), ("BMR_MJ_day", bmr * Fraction("0.004184"))])

    # Forearm lever: unknowns F, R_x, R_y of the three equilibrium equations.
    W_text, W = q(uniform(0, 200), "N")
    Wa_text, Wa = q(uniform(5, 40), "N")
    dl_text, dl = q(uniform(0.2, 0.45), "m")
    da_text, da = q(uniform(0.1, 0.2), "m")
    dm_text, dm = q(uniform(0.02, 0.06), "m")
    th_text, th = q(uniform(0.3, 2.8), "rad")
    s, c = math.sin(th), math.cos(th)
    F, Rx, Ry = np.linalg.solve(np.array([[dm * s, 0, 0], [-c, 1, 0], [s, 0, 1]]),
                                np.array([W * dl + Wa * da, 0, W + Wa]))
    row("hvnc_elbow_lever_muscle_force",
        {"W": W_text, "d_load": dl_text, "W_arm": Wa_text, "d_arm": da_text, "d_muscle": dm_text, "theta": th_text},
        [("F_muscle", F), ("R_x", Rx), ("R_y", Ry), ("R", math.hypot(Rx, Ry))])

    # Respiratory mechanics: an inspiration sampled with noise.
    n = rng.randint(5, 40)
    R, E, P0 = uniform(2, 20), uniform(10, 60), uniform(2, 8)
    Q = [num(uniform(0.2, 1.0)) for _ in range(n)]
    V = [num(0.6 * (i + uniform(0, 0.5)) / n) for i in range(n)]
    P = [num(R * a + E * b + P0 + uniform(-0.3, 0.3)) for a, b in zip(Q, V)]
    X = np.column_stack([Q, V, np.ones(n)])
    (R_fit, E_fit, P0_fit), *_ = np.linalg.lstsq(X, np.array(P), rcond=None)
    row("hvnc_respiratory_mechanics_fit", {"P": P, "Q": Q, "V": V},
        [("R", R_fit), ("C", 1 / E_fit), ("P0", P0_fit)])

    # Windkessel input impedance, two and three elements.
    R_text, R = q(uniform(0.5e8, 2e8), "Pa*s/m^3")
    C_text, C = q(uniform(0.5e-8, 2e-8), "m^3/Pa")
    f_text, f = q(uniform(0.1, 20), "Hz")
    Z = R / (1 + 1j * 2 * math.pi * f * R * C)
    row("hvnc_windkessel_input_impedance", {"model": "two_element", "R": R_text, "C": C_text, "f": f_text},
        [("Z_mod", abs(Z)), ("phase_deg", np.angle(Z, deg=True))])
    Zc_text, Zc = q(uniform(2e6, 1e7), "Pa*s/m^3")
    Z = Zc + R / (1 + 1j * 2 * math.pi * f * R * C)
    row("hvnc_windkessel_input_impedance",
        {"model": "three_element", "R": R_text, "C": C_text, "f": f_text, "Zc": Zc_text},
        [("Z_mod", abs(Z)), ("phase_deg", np.angle(Z, deg=True))])

    # Diastolic decay: C dP/dt = -(P - Pv)/R from P0.
    P0_text, P0 = q(uniform(1e4, 2e4), "Pa")
    Pv_text, Pv = q(uniform(0, 1500), "Pa")
    t_text, t = q(uniform(0, 1.5), "s")
    (P_end,) = ode_end(lambda y: [-(y[0] - Pv) / (R * C)], [P0], t, P0)
    row("hvnc_windkessel_diastolic_decay", {"P0": P0_text, "Pv": Pv_text, "R": R_text, "C": C_text, "t": t_text},
        [("P", P_end)])

    # Poiseuille: Q = integral of 2 pi rho u(rho) over the section, u the
    # parabolic profile dP (r^2 - rho^2) / (4 mu L).
    dP_text, dP = q(uniform(10, 2000), "Pa")
    r_text, r = q(math.exp(uniform(math.log(5e-6), math.log(0.015))), "m")
    L_text, L = q(uniform(0.001, 0.5), "m")
    mu_text, mu = q(uniform(0.003, 0.005), "Pa*s")
    k = dP / (4 * mu * L)
    flow, _ = integrate.quad(lambda p: 2 * math.pi * p * k * (r * r - p * p), 0, r, epsabs=0, epsrel=1e-13)
    row("hvnc_poiseuille_vessel_flow", {"dP": dP_text, "r": r_text, "L": L_text, "mu": mu_text},
        [("Q", flow), ("v_mean", flow / (math.pi * r * r)), ("tau_wall", mu * 2 * k * r), ("R_hyd", dP / flow)])

    # Indicator dilution: a gamma-variate first pass sampled at uneven times.
    n = rng.randint(2, 30)
    ts = sorted(rng.sample(range(0, 400), n))
    ts = [x / 10 for x in ts]
    Cs = [num(8 * (x / 6) ** 2 * math.exp(-x / 3) + uniform(0, 0.05)) for x in ts]
    m_text, m = q(uniform(1e-6, 2e-5), "kg")
    auc = integrate.trapezoid(Cs, ts)
    row("hvnc_indicator_dilution_cardiac_output", {"m": m_text, "t": ts, "C": Cs},
        [("AUC", auc), ("CO", m / (auc * 0.001))])

    # Standard linear solid relaxation: the Maxwell arm's stress decays as
    # d(sigma_M)/dt = -(E1/eta) sigma_M from E1 eps0; sigma = E_inf eps0 + sigma_M.
    eps0 = num(uniform(0.001, 0.2))
    Einf_text, Einf = q(math.exp(uniform(math.log(1e4), math.log(1e9))), "Pa")
    E1_text, E1 = q(Einf * uniform(0.2, 5), "Pa")
    eta_text, eta = q(E1 * uniform(0.5, 20), "Pa*s")
    t_text, t = q(uniform(0, 30), "s")
    (sM,) = ode_end(lambda y: [-(E1 / eta) * y[0]], [E1 * eps0], t, E1 * eps0)
    row("hvnc_sls_stress_relaxation", {"eps0": eps0, "E_inf": Einf_text, "E1": E1_text, "eta": eta_text, "t": t_text},
        [("stress", Einf * eps0 + sM), ("stress_inf", Einf * eps0)])

    # Standard linear solid creep under sigma: with sigma_M = sigma - E_inf e
    # in the Maxwell arm, de/dt = E1 (sigma - E_inf e) / (eta (E_inf + E1)),
    # from the springs' instantaneous strain sigma / (E_inf + E1).
    sigma_text, sigma = q(Einf * uniform(0.001, 0.1), "Pa")
    (e_end,) = ode_end(lambda y: [E1 * (sigma - Einf * y[0]) / (eta * (Einf + E1))], [sigma / (Einf + E1)], t, sigma / Einf)
    row("hvnc_sls_creep", {"sigma": sigma_text, "E_inf": Einf_text, "E1": E1_text, "eta": eta_text, "t": t_text},
        [("strain", e_end), ("strain_inf", sigma / Einf)])

    # Kelvin-Voigt creep: eta de/dt + E e = sigma from 0; the first round at
    # a time far below the retardation time.
    E_text, E = q(E1, "Pa")
    t_text, t = q(uniform(1e-9, 1e-6) if round_ == 0 else uniform(0, 30), "s")
    (e_end,) = ode_end(lambda y: [(sigma - E * y[0]) / eta], [0.0], t, sigma / E)
    row("hvnc_kelvin_voigt_creep", {"sigma": sigma_text, "E": E_text, "eta": eta_text, "t": t_text},
        [("strain", e_end)])

print("// linear systems")
for n in (1, 2, 3, 3, 4, 5, 6):
    while True:
        A = np.array([[rng.randint(-9, 9) for _ in range(n)] for _ in range(n)], dtype=float)
        if np.linalg.cond(A) < 100:
            break
    b = np.array([num(uniform(-10, 10)) for _ in range(n)])
    x = np.linalg.solve(A, b)
    rows = ", ".join("{%s}" % ", ".join("%d" % v for v in r) for r in A)
    print("    {{%s},\n     {%s},\n     {%s}}," % (rows, ", ".join(repr(v) for v in b),
                                             ", ".join(repr(float(v)) for v in x)))
