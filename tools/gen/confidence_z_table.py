#!/usr/bin/env python3
"""Rows of expected confidence_z values for halvenic-science/tests/helpers_test.cpp.

confidence_z(c) is minus the standard normal quantile (Wichura's AS 241, as
statistics.NormalDist.inv_cdf computes it) at the lower tail (1 - c) / 2.0,
which keeps the tail of a level next to 1 (1 - c is exact for 0.5 <= c < 1).
Prints one C++ row per level: {level, z} with both doubles written as their
repr.

Run: python3 tools/gen/confidence_z_table.py
"""
from statistics import NormalDist

LEVELS = [0.5, 0.6, 0.68, 0.8, 0.85, 0.9, 0.95, 0.975, 0.99, 0.995, 0.999,
          0.9999, 0.99999, 0.999999, 0.9999999, 1 - 2**-30, 1 - 2**-50,
          0.999999999999, 1 - 2**-52]

for c in LEVELS:
    z = -NormalDist().inv_cdf((1 - c) / 2.0)
    print(f"    {{{c!r}, {z!r}}},")
