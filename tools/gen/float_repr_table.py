#!/usr/bin/env python3
"""Writes jx-engine/tests/data/float_repr.tsv: doubles (as 16 hex digits of
their bits) and CPython's repr of each, for the differential float repr test.

Run from the repository root with CPython 3.11:
    python3 tools/gen/float_repr_table.py > jx-engine/tests/data/float_repr.tsv
"""
import math
import random
import struct

rng = random.Random(20261214)


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


values = [0.0, -0.0, math.inf, -math.inf, math.nan, 5e-324, -5e-324, 2.2250738585072014e-308,
          2.225073858507201e-308, 1.7976931348623157e308, 0.1, 0.2, 0.30000000000000004, 1e16, 1e15,
          9999999999999998.0, 1e-5, 1e-4, 0.0001, 0.00001, 123.456, 1e100, 1.5e-7]
for e in range(-330, 310):
    values.append(float(f"1e{e}"))
for _ in range(4000):  # uniform bit patterns: every exponent
    x = from_bits(rng.getrandbits(64))
    values.append(x)
for _ in range(2000):  # subnormals
    values.append(from_bits(rng.getrandbits(52)) * rng.choice([1, -1]))
for _ in range(2000):  # ordinary magnitudes
    values.append(rng.uniform(-1e6, 1e6))
for _ in range(1000):  # integers around the 1e15 / 1e16 / 1e17 boundaries
    values.append(float(rng.randrange(10**14, 10**18)))
for _ in range(1000):  # short decimals
    values.append(round(rng.uniform(-1000, 1000), rng.randrange(0, 6)))

for x in values:
    print(f"{bits(x):016x}\t{repr(x)}")
