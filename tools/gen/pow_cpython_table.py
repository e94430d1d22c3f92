#!/usr/bin/env python3
"""Writes jx-engine/tests/data/pow_cpython.tsv: CPython's a ** b over pairs of
bools, ints, big ints, floats, complex numbers and Fractions, for the
differential test of the script power operator.

Run from the repository root with CPython 3.11:
    python3 tools/gen/pow_cpython_table.py > jx-engine/tests/data/pow_cpython.tsv

Each line is: a <TAB> b <TAB> expected. Values: b:True / b:False,
i:<decimal> (int or big int), f:<16 hex digits of the double's bits>,
c:<re bits>,<im bits>, q:<num>/<den> (a Fraction); an expected error is
E:<kind> (ZeroDivision, Overflow, Type).

Pairs where the script language deliberately differs from CPython, or that
CPython could not finish, are left out (the power tests cover them by hand):
  - exact powers past the size caps (an integer exponent of 2^32 or more, a
    result above 2^22 bits, a Fraction exponent beyond 100000), and here any
    exact result above 20000 bits to keep the table small;
  - a complex operand with a non-finite part, or an operand beyond the double
    range beside a complex (no rung applies: a Type error), and complex
    results holding a NaN (an Overflow error when all inputs are finite);
  - a complex power that CPython reports as ZeroDivisionError although the
    base is not zero (libm's cos of an infinite angle sets errno EDOM): from
    finite parts the result is not finite, an Overflow error here;
  - -inf to a finite non-integral power (the complex path: (inf+infj));
  - a Fraction base with a big int exponent (the float path here; CPython
    would build the exact power).
"""
import math
import random
import struct
from fractions import Fraction

rng = random.Random(20240612)
I64_MIN, I64_MAX = -2**63, 2**63 - 1
CAP_BITS = 20000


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


bools = [True, False]
ints = [0, 1, -1, 2, -2, 3, -3, 7, -13, 10, 63, 64, 100, 101, 2**31, 3037000500, I64_MAX, I64_MIN]
bigs = [2**64, -(2**63) - 1, 3**50, -(10**30), 10**310]
floats = [0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 2.5, -2.5, 1 / 3, 10.0, -8.0, 400.0, -400.0, 1e-5, 1e308, 5e-324,
          2.0**53, math.inf, -math.inf, math.nan]
complexes = [0j, complex(1, 1), complex(0, -1), complex(0, 1), complex(2, -3), complex(0.5, 0), complex(-8, 0),
             complex(1e200, 1e200), complex(-0.0, 0.0)]
fractions = [Fraction(1, 2), Fraction(-3, 4), Fraction(0), Fraction(7), Fraction(2, 3), Fraction(-1),
             Fraction(10**20, 3), Fraction(3), Fraction(-2), Fraction(1, 3), Fraction(-5, 2**60)]
for _ in range(3):
    ints.append(rng.randrange(-2**20, 2**20))
    floats.append(rng.uniform(-100, 100))
    complexes.append(complex(rng.uniform(-4, 4), rng.uniform(-4, 4)))
    fractions.append(Fraction(rng.randrange(-50, 50), rng.randrange(1, 50)))

pool = bools + ints + bigs + floats + complexes + fractions


def is_int(v):
    return isinstance(v, int)


def is_big(v):
    return is_int(v) and not isinstance(v, bool) and not (I64_MIN <= v <= I64_MAX)


def beyond_double(v):
    if isinstance(v, (int, Fraction)) and not isinstance(v, bool):
        try:
            float(v)
        except OverflowError:
            return True
    return False


def integral(v):
    """The exponent as an exact integer when it is one (bool, int, integral Fraction)."""
    if is_int(v):
        return int(v)
    if isinstance(v, Fraction) and v.denominator == 1:
        return v.numerator
    return None


def bitlen(n):
    return max(abs(int(n)).bit_length(), 1)


def skip(a, b):
    cx = isinstance(a, complex) or isinstance(b, complex)
    if cx:
        for v in (a, b):
            if isinstance(v, complex) and not (math.isfinite(v.real) and math.isfinite(v.imag)):
                return True
            if isinstance(v, float) and not math.isfinite(v):
                return True
            if beyond_double(v):
                return True
        return False
    n = integral(b)
    if isinstance(a, Fraction) and is_big(b):
        return True
    if is_int(a) and n is not None and n >= 0 and abs(int(a)) > 1:
        if n >= 2**32 or bitlen(a) * n > CAP_BITS:
            return True
    if isinstance(a, Fraction) and n is not None:
        if abs(n) > 100000 or (bitlen(a.numerator) + bitlen(a.denominator)) * abs(n) > CAP_BITS:
            return True
    if is_int(a) and n is not None and n < 0 and isinstance(b, Fraction):
        if (bitlen(a) + 1) * abs(n) > CAP_BITS:
            return True
    if isinstance(a, float) and a == -math.inf and not (isinstance(b, float) and not math.isfinite(b)):
        fb = float(b) if not beyond_double(b) else None
        if fb is not None and fb != math.trunc(fb):
            return True
    return False


ERRORS = {ZeroDivisionError: "ZeroDivision", OverflowError: "Overflow", TypeError: "Type"}


def main():
    for a in pool:
        for b in pool:
            if skip(a, b):
                continue
            try:
                r = a ** b
            except tuple(ERRORS) as e:
                if isinstance(e, ZeroDivisionError) and isinstance(a, complex) and a != 0:
                    continue
                print(f"{enc(a)}\t{enc(b)}\tE:{ERRORS[type(e)]}")
                continue
            if isinstance(r, complex) and (math.isnan(r.real) or math.isnan(r.imag)):
                continue
            print(f"{enc(a)}\t{enc(b)}\t{enc(r)}")


if __name__ == "__main__":
    main()
