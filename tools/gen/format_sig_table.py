#!/usr/bin/env python3
"""Writes jx-engine/tests/data/format_sig.tsv: doubles (16 hex digits of their
bits), a digit count and CPython's format(x, '.{n}g') without the '#' flag,
which is exactly the engine's significant-digit display (including -0 and
the two-digit exponent).

    python3 tools/gen/format_sig_table.py > jx-engine/tests/data/format_sig.tsv
"""
import random
import struct

rng = random.Random(4111)


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


rows = []
specials = [0.0, -0.0, 5e-324, 1e300, 999999.7, 9.9999996, 99999.96, 12345.0, 2.5, 0.5, 1.5, 0.0001, 0.00001, 1e21]
for x in specials:
    for n in (1, 3, 4, 6, 12, 17):
        rows.append((x, n))
for _ in range(3000):
    x = from_bits(rng.getrandbits(64))
    if x != x or x in (float("inf"), float("-inf")):
        continue
    rows.append((x, rng.choice([1, 2, 3, 4, 6, 12, 15, 17, 20, 30])))
for _ in range(2000):
    x = round(rng.uniform(-1e7, 1e7), rng.randrange(0, 8))
    rows.append((x, rng.choice([1, 3, 4, 6, 12])))
for x, n in rows:
    print(f"{bits(x):016x}\t{n}\t{format(x, f'.{n}g')}")
