#!/usr/bin/env python3
"""Writes jx-engine/tests/data/ops_diff.tsv: CPython's results of + - * /,
unary -, ==, < and <= over pairs of bools, ints, big ints, floats, complex
numbers and Fractions, for the differential test of the script operators.

Run from the repository root with CPython 3.11:
    python3 tools/gen/ops_diff_table.py > jx-engine/tests/data/ops_diff.tsv

Each line is: op <TAB> a <TAB> b <TAB> expected (b is "-" for unary -).
Values: b:True / b:False, i:<decimal> (int or big int), f:<16 hex digits of
the double's bits>, c:<re bits>,<im bits>, q:<num>/<den> (a Fraction); an
expected error is E:<kind> (ZeroDivision, Overflow, Type).

Pairs where the script language deliberately differs from CPython are left
out (the operator tests cover them by hand):
  - an int within 64 bits meets a float (==, <, <=) or a complex (==) as its
    nearest double, so ints that a double cannot hold exactly are skipped;
  - int / int with both within 64 bits divides the two nearest doubles;
  - a big int or Fraction ordered against a NaN is an error, not False;
  - a complex with a big int beyond the double range finds no rung (a Type
    error) where CPython overflows; a huge big int divided by 0.0 is a
    ZeroDivision (the divisor is converted first);
  - a Fraction compared (==) with a complex meets it as a double;
  - 0 divided by a negative big int is the exact quotient 0 rounded, +0.0
    (CPython gives -0.0).
"""
import math
import random
import struct
from fractions import Fraction

rng = random.Random(20240611)
I64_MIN, I64_MAX = -2**63, 2**63 - 1


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def enc(v):
    if isinstance(v, bool):
        return "b:True" if v else "b:False"
    if isinstance(v, int):
        return f"i:{v}"
    if isinstance(v, float):
        return f"f:{bits(v):016x}"
    if isinstance(v, complex):
        return f"c:{bits(v.real):016x},{bits(v.imag):016x}"
    if isinstance(v, Fraction):
        return f"q:{v.numerator}/{v.denominator}"
    raise TypeError(v)


ints = [0, 1, -1, 7, -13, 2**53, 2**53 + 1, I64_MAX, I64_MIN, 3037000500]
bigs = [2**63, -(2**63) - 1, 2**64, -10**30, 3**50, 10**310]
floats = [0.0, -0.0, 1.5, 0.1, 1e308, 5e-324, 2.0**53, 9.2e18, math.inf, -math.inf, math.nan]
complexes = [0j, complex(1, 2), complex(-3.5, 0.25), complex(0.0, -0.0), complex(math.inf, 1),
             complex(math.nan, 0), complex(1e308, 1e308)]
fractions = [Fraction(1, 2), Fraction(-3, 4), Fraction(0), Fraction(7), Fraction(10**20, 3), Fraction(-5, 2**60)]
bools = [True, False]
ints.append(rng.randrange(-2**40, 2**40))
floats.append(rng.uniform(-1e6, 1e6))
fractions.append(Fraction(rng.randrange(-1000, 1000), rng.randrange(1, 1000)))
complexes.append(complex(rng.uniform(-10, 10), rng.uniform(-10, 10)))
bigs.append(rng.randrange(2**64, 2**130) * rng.choice([1, -1]))

pool = bools + ints + bigs + floats + complexes + fractions


def is_small(v):  # bool or int within 64 bits
    return isinstance(v, int) and I64_MIN <= v <= I64_MAX


def is_big(v):
    return isinstance(v, int) and not isinstance(v, bool) and not is_small(v)


def exact_as_double(v):
    try:
        return float(v) == v
    except OverflowError:
        return False


def beyond_double(v):
    if isinstance(v, (int, Fraction)) and not isinstance(v, bool):
        try:
            float(v)
        except OverflowError:
            return True
    return False


def is_nan(v):
    return isinstance(v, float) and math.isnan(v)


def skip(op, a, b):
    cx = isinstance(a, complex) or isinstance(b, complex)
    fl = isinstance(a, float) or isinstance(b, float)
    if op in ("eq", "lt", "le") and fl:
        for x in (a, b):
            if is_small(x) and not exact_as_double(x):
                return True
    if op == "eq" and cx:
        for x in (a, b):
            if isinstance(x, (int, Fraction)) and not exact_as_double(x):
                return True
    if op == "truediv" and is_small(a) and is_small(b) and (abs(a) > 2**53 or abs(b) > 2**53):
        return True
    if op in ("lt", "le") and (is_nan(a) or is_nan(b)):
        if is_big(a) or is_big(b) or isinstance(a, Fraction) or isinstance(b, Fraction):
            return True
    if cx and (beyond_double(a) or beyond_double(b)):
        return True
    if op == "truediv" and isinstance(b, float) and b == 0 and beyond_double(a):
        return True
    if op == "truediv" and isinstance(a, int) and a == 0 and is_big(b):
        return True
    # Fractions beyond the double range meet floats as infinities here.
    if fl and (isinstance(a, Fraction) or isinstance(b, Fraction)) and (beyond_double(a) or beyond_double(b)):
        return True
    return False


OPS = {
    "add": lambda a, b: a + b,
    "sub": lambda a, b: a - b,
    "mul": lambda a, b: a * b,
    "truediv": lambda a, b: a / b,
    "eq": lambda a, b: a == b,
    "lt": lambda a, b: a < b,
    "le": lambda a, b: a <= b,
}
ERRORS = {ZeroDivisionError: "ZeroDivision", OverflowError: "Overflow", TypeError: "Type"}


def run(f):
    try:
        return enc(f())
    except tuple(ERRORS) as e:
        return "E:" + ERRORS[type(e)]


for name, f in OPS.items():
    for a in pool:
        for b in pool:
            if skip(name, a, b):
                continue
            # A bool result of an operator means True/False; of + - * an int.
            print(f"{name}\t{enc(a)}\t{enc(b)}\t{run(lambda: f(a, b))}")
for a in pool:
    print(f"neg\t{enc(a)}\t-\t{run(lambda: -a)}")
