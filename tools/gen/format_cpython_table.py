#!/usr/bin/env python3
"""Writes the format() tables of CPython for the engine's differential tests.

    python3 tools/gen/format_cpython_table.py

jx-engine/tests/data/format_cpython.tsv: format(value, spec) for specs with
an explicit type (and type-less integer specs), tab-separated:
    kind  value  spec  result
  kind    f (value = 16 hex digits of the double's bits) or i (decimal integer)
  result  ok:<text>, Value:<message> or Overflow
Only specs on which the engine's rules and CPython 3.11 agree are drawn: no
'#', 'z', '-' or '_' on doubles (the engine ignores '#' and 'z' and reads such
specs its own way), no upper-case 'E', 'F', 'G' (the engine writes lower
case), no '0' flag or '0' fill together with grouping (CPython then groups
the padding too), no '0' flag with an explicit align, no '-' sign before a
double presentation of an int, and for 'c' no sign, '#', grouping, '0' or
width without an align (the engine aligns a character left by default).

jx-engine/tests/data/format_12g.tsv: format(x, '.12g') of random doubles,
<bits> <text>, the normalisation every procedure output goes through.
"""
import math
import os
import random
import struct
import sys

rng = random.Random(1122)
HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "jx-engine", "tests", "data")


def bits(x):
    return "%016x" % struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def random_finite():
    while True:
        x = from_bits(rng.getrandbits(64))
        if math.isfinite(x):
            return x


def random_double():
    k = rng.randrange(6)
    if k == 0:
        return random_finite()
    if k == 1:
        return round(rng.uniform(-1e7, 1e7), rng.randrange(0, 8))
    if k == 2:
        return rng.uniform(-1, 1) * 10.0 ** rng.randrange(-12, 20)
    if k == 3:  # exact ties at many positions
        return rng.randrange(-100000, 100000) / 2 ** rng.randrange(1, 12)
    if k == 4:
        return float(rng.randrange(-10**17, 10**17))
    return rng.choice(SPECIAL_DOUBLES)


SPECIAL_DOUBLES = [0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1234.5, 1234567.891, 123456789.0, 1e16, 1e-5,
                   1e-7 / 3, 2 / 3, 0.1 + 0.2, 5e-324, 1.7976931348623157e308, -1.7976931348623157e308, 1e22, 1e23,
                   9.5, 99.5, 999999.5, 0.0001, 0.00001, 3.14159, -3.14159, float("inf"), float("-inf"),
                   float("nan"), 123456.0, 999999.0, 1e6, 12345.678]

FILLS = ["", "*", "\u20ac", "0", "_", "x"]


def align_part():
    """fill + align (or nothing), whether an align was given, whether the fill is '0'."""
    align = rng.choice([None, None, "<", ">", "^", "="])
    if align is None:
        return "", False, False
    fill = rng.choice(FILLS)
    return fill + align, True, fill == "0"


def float_spec():
    spec, aligned, zero_fill = align_part()
    spec += rng.choice(["", "", "+", " "])
    zero = not aligned and rng.random() < 0.25
    if zero:
        spec += "0"
    spec += rng.choice(["", "", str(rng.randrange(1, 26))])
    if not zero and not zero_fill and rng.random() < 0.3:
        spec += ","
    if rng.random() < 0.7:
        spec += "." + str(rng.randrange(0, 21))
    return spec + rng.choice("efg%")


INT_TYPES = ["", "d", "b", "o", "x", "X", "n", "c", "e", "f", "g", "%"]
CHARS = [0x20, 0x41, 0x7A, 0x7E, 0xE9, 0x20AC, 0x1F600, 0x10FFFD, 0x3B1, 0x4E2D]


def int_spec(t):
    spec, aligned, zero_fill = align_part()
    if t == "c":
        return spec + (rng.choice(["", str(rng.randrange(1, 8))]) if aligned else "") + "c"
    spec += rng.choice(["", "", "+", " "] + (["-"] if t in "bdoxXn" else []))
    if t in "bdoxXn" and rng.random() < 0.3:
        spec += "#"
    zero = not aligned and rng.random() < 0.2
    if zero:
        spec += "0"
    spec += rng.choice(["", "", str(rng.randrange(1, 30))])
    if not zero and not zero_fill and t != "n" and rng.random() < 0.35:
        spec += "_" if t in "bdoxX" and rng.random() < 0.5 else ("," if t in ("", "d", "e", "f", "g", "%") else "")
    if t and t in "efg%" and rng.random() < 0.7:
        spec += "." + str(rng.randrange(0, 15))
    return spec + t


def random_int():
    k = rng.randrange(5)
    if k == 0:
        return rng.randrange(-1000, 1000)
    if k == 1:
        return rng.randrange(-2**63, 2**63)
    if k == 2:
        return rng.randrange(-2**200, 2**200)
    if k == 3:
        return rng.choice([0, 1, -1, 2**63 - 1, -2**63, 2**63, -2**63 - 1, 2**64, 255, 1234567, 10**20, -10**20])
    return rng.randrange(-10**7, 10**7)


def decimal(n):
    """The digits of n even beyond the 4300-digit limit (which format() keeps)."""
    sys.set_int_max_str_digits(0)
    try:
        return str(n)
    finally:
        sys.set_int_max_str_digits(4300)


def result(value, spec):
    try:
        return "ok:" + format(value, spec)
    except ValueError as e:
        return "Value:" + str(e)
    except OverflowError:
        return "Overflow"


rows = []
for _ in range(4000):
    x = random_double()
    spec = float_spec()
    rows.append(("f", bits(x), spec, result(x, spec)))
for _ in range(3000):
    t = rng.choice(INT_TYPES)
    n = rng.choice(CHARS) if t == "c" else random_int()
    spec = int_spec(t)
    rows.append(("i", decimal(n), spec, result(n, spec)))
# Failures and limits, side by side with their last valid neighbours.
for n, spec in [(5, ".2"), (5, ".2d"), (5, "10.0x"), (-3, ".1b"), (255, ",x"), (255, ",X"), (255, ",b"),
                (255, ",o"), (255, "_x"), (255, ",d"), (0x10FFFF, "c"), (2**1024 - 1, "e"), (2**1024, "e"),
                (-2**1024, ".3f"), (2**1024, "x"), (10**4299, "d"), (10**4300, "d"), (10**4300, "_"),
                (10**4300, "x"), (-10**4299, ">4301d")]:
    rows.append(("i", decimal(n), spec, result(n, spec)))

for r in rows:
    assert "\t" not in r[3] and "\n" not in r[3], r
with open(os.path.join(DATA, "format_cpython.tsv"), "w", encoding="utf-8") as f:
    for r in rows:
        f.write("\t".join(r) + "\n")

with open(os.path.join(DATA, "format_12g.tsv"), "w", encoding="utf-8") as f:
    for i in range(20000):
        k = i % 4
        if k == 0:
            x = from_bits(rng.getrandbits(64))
        elif k == 1:
            x = rng.uniform(-1, 1) * 10.0 ** rng.randrange(-20, 25)
        elif k == 2:  # 13 significant digits ending in 5: near the rounding ties of '.12g'
            x = float(f"{rng.randrange(10**11, 10**12)}5e{rng.randrange(-30, 30)}") * rng.choice([1, -1])
        else:
            x = round(rng.uniform(-1e6, 1e6), rng.randrange(0, 15))
        f.write(f"{bits(x)}\t{format(x, '.12g')}\n")
