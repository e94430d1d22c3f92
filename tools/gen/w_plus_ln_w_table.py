#!/usr/bin/env python3
"""Rows of expected values for halvenic-science/tests/pk_michaelis_menten_test.cpp.

An independent computation of the Michaelis-Menten concentration: the root
w of w + ln w = L is the Lambert W function of e^L, here mpmath's lambertw
at 60 digits (checked against the equation), rounded once to a double.

Prints two C++ tables:
  {L, w}       for solve_w_plus_ln_w over L from -1e6 to 1e300;
  {t_s, C}     for the concentration body with C0 = 0.02 kg/m^3,
               Vmax = 5.78704e-09 kg/s, Km = 0.004 kg/m^3, V = 0.05 m^3: L is
               formed in doubles exactly as the body forms it, w = W(e^L)
               exactly, and C = Km * w rounded once to a double.

Run: python3 tools/gen/w_plus_ln_w_table.py   (needs mpmath)
"""
import math

from mpmath import exp, lambertw, log, mp, mpf

mp.dps = 60


def w_of(L):
    """The root of w + ln w = L for the double L, as an mpf."""
    L = mpf(L)
    w = lambertw(exp(L)).real
    if w != 0:
        assert abs(w + log(w) - L) <= mpf(10) ** -40 * max(1, abs(L)), L
    return w


LS = [-1e6, -1000.0, -745.2, -745.0, -720.0, -708.5, -700.0, -690.8, -690.0, -689.0,
      -600.0, -400.0, -373.0, -372.0, -360.0, -350.0, -300.0, -100.0, -10.0, -1.0,
      0.0, 0.5, 1.0, 2.0, 10.0, 1e3, 1e6, 1e15, 1e17, 1e100, 1e154, 1e155, 1e200, 1e300]

print("// {L, w}")
for L in LS:
    print(f"    {{{L!r}, {float(w_of(L))!r}}},")

C0, VMAX, KM, V = 0.02, 5.78704e-09, 0.004, 0.05
DAY = 86400.0
DAYS = [0, 1, 2, 10, 50, 100, 140, 143, 150, 180, 200, 250, 280, 284, 290, 300, 400, 10000]
print("// {t_s, C}")
for d in DAYS:
    t = d * DAY
    L = math.log(C0 / KM) + (C0 - (VMAX / V) * t) / KM  # the body's doubles
    C = float(mpf(KM) * w_of(L))
    print(f"    {{{t!r}, {C!r}}},  // {d} days, L = {L!r}")
