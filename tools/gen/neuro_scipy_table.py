#!/usr/bin/python3
"""Rows of independent answers for halvenic-science/tests/neuro_crosscheck_test.cpp.

Random inputs (fixed seed) for every neuron-model capability, each answered
by SciPy/NumPy without the model's closed forms where an independent road
exists:
  gating steady state       solve_ivp of dx/dt = alpha (1 - x) - beta x at the
                            clamped potential, run until x has settled
  potassium clamp           solve_ivp of dn/dt from the holding steady state
  resting potential         brentq on the steady-state current (textbook rate
                            forms), the 0.25 mV scan for uniqueness, and the
                            eigenvalues (numpy.linalg.eigvals) of the
                            Jacobian differentiated by SymPy for stability
  GHK voltage, current      the textbook forms (a ratio of sums; the 0/0 form
                            of the current away from V = 0)
  LIF voltage               solve_ivp of tau dV/dt = -(V - V_rest) + R I
  LIF rate                  solve_ivp from the reset with a threshold event
  postsynaptic potential    solve_ivp of tau_m dV/dt = -V + R I0 exp(-t/tau_s)
                            with an event where dV/dt = 0 (the peak)
  FitzHugh-Nagumo           brentq on the nullcline equation, trace and
                            determinant by NumPy, stability from eigvals
  cable                     cosh, sinh and tanh of the method text
Prints one C++ row per case: {key, request inputs as JSON, {{output, value},
...}, refusal or nullptr}, values with 17 significant digits.

Run: /usr/bin/python3 tools/gen/neuro_scipy_table.py
"""
import json
import math
import random

import numpy as np
import sympy as sp
from scipy.integrate import solve_ivp
from scipy.optimize import brentq

random.seed(20261215)
R_GAS = 8.31446261815324
FARADAY = 96485.33212331001
ODE = dict(method="DOP853", rtol=1e-13, atol=1e-16)

rows = []


def row(key, inputs, values=None, refusal=None):
    rows.append((key, inputs, values or [], refusal))


def q(x, unit):
    return "%r %s" % (float(x), unit)


# Hodgkin-Huxley rates in their textbook forms (mV, 1/ms), with SymPy for the
# derivatives the Jacobian needs.
Vs = sp.Symbol("V")
RATE_EXPR = {
    "am": 0.1 * (Vs + 40) / (1 - sp.exp(-(Vs + 40) / 10)),
    "bm": 4 * sp.exp(-(Vs + 65) / 18),
    "ah": 0.07 * sp.exp(-(Vs + 65) / 20),
    "bh": 1 / (1 + sp.exp(-(Vs + 35) / 10)),
    "an": 0.01 * (Vs + 55) / (1 - sp.exp(-(Vs + 55) / 10)),
    "bn": 0.125 * sp.exp(-(Vs + 65) / 80),
}
RATE = {k: sp.lambdify(Vs, e, "math") for k, e in RATE_EXPR.items()}
DRATE = {k: sp.lambdify(Vs, sp.diff(e, Vs), "math") for k, e in RATE_EXPR.items()}


def rate(name, v):
    # the removable singularities: the limits 0.1 * 10 / 10 and 0.01 * 10
    if name == "am" and v == -40.0:
        return 1.0
    if name == "an" and v == -55.0:
        return 0.1
    return RATE[name](v)


def drate(name, v):
    if (name == "am" and abs(v + 40.0) < 1e-6) or (name == "an" and abs(v + 55.0) < 1e-6):
        return 0.5 * (DRATE[name](v + 1e-4) + DRATE[name](v - 1e-4))
    return DRATE[name](v)


def gate_inf(x, v):
    a, b = rate("a" + x, v), rate("b" + x, v)
    return a / (a + b)


def ode_steady(x, v):
    a, b = rate("a" + x, v), rate("b" + x, v)
    t_end = 60.0 / (a + b)
    sol = solve_ivp(lambda t, y: [a * (1 - y[0]) - b * y[0]], (0, t_end), [0.0], **ODE)
    return sol.y[0][-1]


# Gating steady state.
for v_mV in [-150.0, -112.5, -71.3, -55.0, -40.0, -12.25, 7.5, 38.0, 100.0] + [
        random.uniform(-150, 100) for _ in range(4)]:
    row("hvnc_hh_gating_steady_state", {"V": q(v_mV / 1000, "V")},
        [("m_inf", ode_steady("m", v_mV)), ("h_inf", ode_steady("h", v_mV)), ("n_inf", ode_steady("n", v_mV))])

# Potassium conductance after a clamp step.
for _ in range(8):
    gk = random.uniform(100, 500)
    hold, step = random.uniform(-0.1, -0.05), random.uniform(-0.06, 0.05)
    t = random.choice([0.0005, 0.002, 0.005, 0.012])
    a, b = rate("an", step * 1000), rate("bn", step * 1000)
    sol = solve_ivp(lambda _, y: [a * (1 - y[0]) - b * y[0]], (0, t * 1000), [gate_inf("n", hold * 1000)], **ODE)
    n = sol.y[0][-1]
    row("hvnc_hh_potassium_conductance_clamp",
        {"gK_max": q(gk, "S/m^2"), "V_hold": q(hold, "V"), "V_step": q(step, "V"), "t": q(t, "s")},
        [("g_K", gk * n ** 4), ("n", n)])


# Resting potential.
def hh_current(v, g, e):
    m, h, n = gate_inf("m", v), gate_inf("h", v), gate_inf("n", v)
    return g[0] * m ** 3 * h * (v - e[0]) + g[1] * n ** 4 * (v - e[1]) + g[2] * (v - e[2])


def hh_jacobian(v, g, e):
    m, h, n = gate_inf("m", v), gate_inf("h", v), gate_inf("n", v)
    J = np.zeros((4, 4))
    J[0] = [-(g[0] * m ** 3 * h + g[1] * n ** 4 + g[2]), -3 * g[0] * m ** 2 * h * (v - e[0]),
            -g[0] * m ** 3 * (v - e[0]), -4 * g[1] * n ** 3 * (v - e[1])]
    for i, x in enumerate("mhn", start=1):
        y = (m, h, n)[i - 1]
        J[i][0] = drate("a" + x, v) * (1 - y) - drate("b" + x, v) * y
        J[i][i] = -(rate("a" + x, v) + rate("b" + x, v))
    return J


resting = [(1200, 360, 3, 0.05, -0.077, -0.054387), (1200, 360, 3, 0.05, -0.077, -0.02),
           (1200, 100, 0.3, 0.05, -0.077, -0.07)]
while len(resting) < 14:
    ek, ena = random.uniform(-0.095, -0.07), random.uniform(0.04, 0.07)
    resting.append((random.uniform(800, 1500), random.uniform(150, 500), random.uniform(0.5, 5), ena, ek,
                    random.uniform(ek + 0.005, -0.015)))
for gna, gk, gl, ena, ek, el in resting:
    g, e = (gna / 10, gk / 10, gl / 10), (ena * 1000, ek * 1000, el * 1000)
    grid = [-120.0 + 0.25 * i for i in range(721)]
    cur = [hh_current(v, g, e) for v in grid]
    brackets = [(grid[i], grid[i + 1]) for i in range(720) if (cur[i] > 0) != (cur[i + 1] > 0) or cur[i] == 0]
    inputs = {"gNa": q(gna, "S/m^2"), "gK": q(gk, "S/m^2"), "gL": q(gl, "S/m^2"), "ENa": q(ena, "V"),
              "EK": q(ek, "V"), "EL": q(el, "V")}
    if len(brackets) != 1:
        row("hvnc_hh_resting_potential", inputs,
            refusal="the zero-current steady state is not unique between -120 and +60 mV")
        continue
    v0 = brentq(lambda v: hh_current(v, g, e), *brackets[0], xtol=1e-14, rtol=8.9e-16)
    growth = max(np.linalg.eigvals(hh_jacobian(v0, g, e)).real)
    assert abs(growth) > 1e-4, "too close to the stability boundary"
    if growth < 0:
        row("hvnc_hh_resting_potential", inputs, [("V_rest", v0 / 1000)])
    else:
        row("hvnc_hh_resting_potential", inputs,
            refusal="the zero-current state is unstable (the model fires repetitively): there is no resting potential")

# Goldman-Hodgkin-Katz.
for _ in range(6):
    T = random.uniform(273, 315)
    p = [1.0, random.uniform(0, 0.2), random.uniform(0, 1)]
    c = [random.uniform(1, 600) for _ in range(6)]  # K_o, K_i, Na_o, Na_i, Cl_o, Cl_i
    vm = R_GAS * T / FARADAY * (math.log(p[0] * c[0] + p[1] * c[2] + p[2] * c[5])
                                - math.log(p[0] * c[1] + p[1] * c[3] + p[2] * c[4]))
    names = ["K_o", "K_i", "Na_o", "Na_i", "Cl_o", "Cl_i"]
    inputs = {"T": q(T, "K"), "PK": p[0], "PNa": p[1], "PCl": p[2]}
    inputs.update({n: q(x, "mol/m^3") for n, x in zip(names, c)})
    row("hvnc_ghk_voltage", inputs, [("V_m", vm)])
for _ in range(8):
    P, z = random.uniform(1e-9, 5e-8), random.choice([-2, -1, 1, 2, 3])
    ci, co, V, T = random.uniform(0, 200), random.uniform(0, 200), random.uniform(-0.12, 0.08), random.uniform(280, 315)
    u = z * FARADAY * V / (R_GAS * T)
    current = P * z ** 2 * FARADAY ** 2 * V / (R_GAS * T) * (ci - co * math.exp(-u)) / (1 - math.exp(-u))
    row("hvnc_ghk_current_density",
        {"P": q(P, "m/s"), "z": z, "C_in": q(ci, "mol/m^3"), "C_out": q(co, "mol/m^3"), "V": q(V, "V"),
         "T": q(T, "K")}, [("I", current)])

# Passive membrane under a constant current.
for _ in range(6):
    tau, Rm, I = random.uniform(0.005, 0.05), random.uniform(2e7, 5e8), random.uniform(-3e-10, 3e-10)
    vr, v0, t = random.uniform(-0.08, -0.05), random.uniform(-0.09, -0.04), random.uniform(0, 0.1)
    sol = solve_ivp(lambda _, y: [(-(y[0] - vr) + Rm * I) / tau], (0, t), [v0], **ODE)
    row("hvnc_lif_subthreshold_voltage",
        {"tau_m": q(tau, "s"), "R_m": q(Rm, "ohm"), "I": q(I, "A"), "V_rest": q(vr, "V"), "V0": q(v0, "V"),
         "t": q(t, "s")}, [("V", sol.y[0][-1])])

# Integrate-and-fire: the first crossing of the threshold from the reset.
for _ in range(6):
    tau, Rm = random.uniform(0.005, 0.05), random.uniform(2e7, 3e8)
    vr, vth = random.uniform(-0.075, -0.06), random.uniform(-0.055, -0.045)
    vreset, tref = random.uniform(vr - 0.005, vth - 0.003), random.choice([0.0, 0.001, 0.002])
    I = (vth - vr) / Rm * random.uniform(1.05, 3.0)
    hit = lambda _, y: y[0] - vth
    hit.terminal = True
    sol = solve_ivp(lambda _, y: [(-(y[0] - vr) + Rm * I) / tau], (0, 50 * tau), [vreset], events=hit, **ODE)
    isi = sol.t_events[0][0] + tref
    row("hvnc_lif_firing_rate",
        {"tau_m": q(tau, "s"), "R_m": q(Rm, "ohm"), "I": q(I, "A"), "V_rest": q(vr, "V"), "V_th": q(vth, "V"),
         "V_reset": q(vreset, "V"), "t_ref": q(tref, "s")}, [("rate", 1 / isi), ("ISI", isi)])

# Postsynaptic potential: the peak is where dV/dt changes sign.
for _ in range(6):
    tm, ts = random.uniform(0.005, 0.04), random.uniform(0.001, 0.03)
    Rm, I0, t = random.uniform(5e7, 5e8), random.choice([-1, 1]) * random.uniform(1e-11, 1e-10), random.uniform(0, 0.05)
    rhs = lambda s, y: [(-y[0] + Rm * I0 * math.exp(-s / ts)) / tm]
    peak = lambda s, y: rhs(s, y)[0]
    peak.terminal = False
    sol = solve_ivp(rhs, (0, max(t, 20 * max(tm, ts))), [0.0], events=peak, dense_output=True, **ODE)
    tp = sol.t_events[0][0]
    row("hvnc_postsynaptic_potential",
        {"tau_m": q(tm, "s"), "tau_s": q(ts, "s"), "R_m": q(Rm, "ohm"), "I0": q(I0, "A"), "t": q(t, "s")},
        [("V_t", sol.sol(t)[0]), ("t_peak", tp), ("V_peak", sol.y_events[0][0][0])])

# FitzHugh-Nagumo.
for _ in range(10):
    a, b, eps, I = random.uniform(-1, 1.5), random.uniform(0.05, 0.95), random.uniform(0.01, 1), random.uniform(-2, 2)
    v = brentq(lambda x: x - x ** 3 / 3 - (x + a) / b + I, -10, 10, xtol=1e-15, rtol=8.9e-16)
    J = np.array([[1 - v * v, -1.0], [eps, -eps * b]])
    stable = bool(max(np.linalg.eigvals(J).real) < 0)
    row("hvnc_fitzhugh_nagumo_fixed_point", {"a": a, "b": b, "eps": eps, "I": I},
        [("v_star", v), ("w_star", (v + a) / b), ("trace", np.trace(J)), ("determinant", np.linalg.det(J)),
         ("stable", stable)])

# Cable.
for end in ["sealed", "killed", "infinite"] * 3:
    Rm, Ri, d = random.uniform(0.5, 5), random.uniform(0.5, 3), random.uniform(5e-7, 8e-6)
    lam = math.sqrt(Rm * d / (4 * Ri))
    r_inf = 4 * Ri / (math.pi * d * d) * lam
    L = random.uniform(0.2, 3) * lam
    x, V0 = random.uniform(0, L), random.uniform(-0.02, 0.02)
    inputs = {"Rm": q(Rm, "ohm*m^2"), "Ri": q(Ri, "ohm*m"), "d": q(d, "m"), "x": q(x, "m"), "V0": q(V0, "V"),
              "end": end}
    if end == "sealed":
        vals = [V0 * math.cosh((L - x) / lam) / math.cosh(L / lam), r_inf / math.tanh(L / lam)]
    elif end == "killed":
        vals = [V0 * math.sinh((L - x) / lam) / math.sinh(L / lam), r_inf * math.tanh(L / lam)]
    else:
        vals = [V0 * math.exp(-x / lam), r_inf]
    if end != "infinite":
        inputs["L"] = q(L, "m")
    row("hvnc_cable_steady_state", inputs, list(zip(["V_x", "R_in"], vals)))


def num(x):
    if isinstance(x, bool):
        return "true" if x else "false"
    return repr(float("%.17g" % x)) if x != 0 else "0.0"


for key, inputs, values, refusal in rows:
    vals = ", ".join('{"%s", %s}' % (n, num(v)) for n, v in values)
    ref = '"%s"' % refusal if refusal else "nullptr"
    print('    {"%s",\n     R"(%s)",\n     {%s},\n     %s},' % (key, json.dumps(inputs, separators=(",", ":")), vals, ref))
