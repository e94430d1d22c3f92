#!/usr/bin/env python3
"""Writes jx-engine/tests/data/math_cpython.tsv: CPython's math and cmath
functions of one argument (and math.hypot) on finite arguments, for a
bit-exact comparison with the engine's math module.

    python3 tools/gen/math_cpython_table.py > jx-engine/tests/data/math_cpython.tsv

One row per call, tab-separated: module (math, cmath, or f64 for the pow
kernel), function, argument(s), result.
  arguments  f:<16 hex digits of the double's bits>
             i:<decimal integer>
             c:<bits of re>,<bits of im>
             (hypot, pow: two f: columns joined by ';')
  result     f:<bits>  c:<bits>,<bits>  t:<bits>,<bits> (a tuple of floats)
             b:True / b:False  i:<decimal>
             Value:<message>  Overflow
NaN arguments are left out on purpose: the engine makes NaN a domain error
for the functions with a restricted domain, where CPython returns NaN.

cmath.phase and cmath.polar are built from math.atan2 and math.hypot here,
as the engine builds them: CPython's cmath versions report an underflowing
atan2 as OverflowError, and its polar takes the modulus from the C library's
hypot, which is 1 ulp off where math.hypot (and the engine) round correctly.
"""
import cmath
import math
import random
import struct

rng = random.Random(2101)


def bits(x):
    return "%016x" % struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def random_finite():
    while True:
        x = from_bits(rng.getrandbits(64))
        if math.isfinite(x):
            return x


def result_text(f):
    try:
        r = f()
    except ValueError as e:
        return "Value:" + str(e)
    except OverflowError:
        return "Overflow"
    if isinstance(r, bool):
        return "b:" + str(r)
    if isinstance(r, int):
        return "i:" + str(r)
    if isinstance(r, float):
        return "f:" + bits(r)
    if isinstance(r, complex):
        return "c:" + bits(r.real) + "," + bits(r.imag)
    if isinstance(r, tuple):
        return "t:" + bits(r[0]) + "," + bits(r[1])
    raise TypeError(type(r))


SPECIAL = [0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, 1e-300, -1e-300, 5e-324, -5e-324, 2.2250738585072014e-308,
           1e-20, 1e-21, -1e-21, 1e308, -1e308, 1.7976931348623157e308, -1.7976931348623157e308,
           709.782712893384, 709.79, 710.0, 710.4758600739439, 711.0, -745.2, -745.1, 22.0, 0.34657359027997264,
           1.5707963267948966, 3.141592653589793, 1e16, 4503599627370496.5, 0.9999999999999999, 1.0000000000000002,
           -0.9999999999999999, -1.0000000000000002, 38.81622314453125, -40.0, 1e-8, 100.0]

RANGES = {
    "wide": lambda: random_finite(),
    "unit": lambda: rng.uniform(-1.0, 1.0),
    "ten": lambda: rng.uniform(-10.0, 10.0),
    "exp": lambda: rng.uniform(-760.0, 760.0),
    "pos": lambda: math.ldexp(rng.random(), rng.randrange(-1074, 1024)),
    "gamma": lambda: rng.uniform(-200.0, 200.0),
    "gamma_big": lambda: rng.uniform(-400.0, 400.0),
    "near_one": lambda: 1.0 + rng.uniform(-0.1, 0.1),
}

MATH = {
    "exp": ["wide", "exp", "ten"], "log": ["wide", "pos", "near_one"], "sin": ["wide", "ten"],
    "cos": ["wide", "ten"], "tan": ["wide", "ten"], "erf": ["wide", "ten"], "sqrt": ["wide", "pos"],
    "log2": ["wide", "pos", "near_one"], "asin": ["wide", "unit"], "acos": ["wide", "unit"],
    "atan": ["wide", "ten"], "sinh": ["wide", "exp", "ten"], "cosh": ["wide", "exp", "ten"],
    "tanh": ["wide", "ten", "unit"], "fabs": ["wide"], "ceil": ["wide", "ten"], "erfc": ["wide", "ten"],
    "expm1": ["wide", "exp", "unit"], "log10": ["wide", "pos"], "log1p": ["wide", "unit", "ten"],
    "asinh": ["wide", "ten"], "acosh": ["wide", "ten", "near_one"], "atanh": ["wide", "unit"],
    "isnan": ["wide"], "isinf": ["wide"], "floor": ["wide", "ten"], "trunc": ["wide", "ten"],
    "gamma": ["wide", "gamma", "gamma_big", "ten", "unit"], "lgamma": ["wide", "gamma", "gamma_big", "ten", "unit"],
    "radians": ["wide", "ten"], "degrees": ["wide", "ten"], "isfinite": ["wide"],
}

GAMMA_POINTS = [1.0, 2.0, 3.0, 5.0, 23.0, 24.0, 170.0, 171.0, 171.6, 171.7, 139.9, 140.0, 140.1, -2.5, -3.0,
                -2.0000001, -1.9999999, -180.5, -200.5, -199.99, 200.0, 200.5, -200.0, 4.99, 5.0, 5.01, 5.52468,
                5.524680040776729, 0.1, -0.1, 1e-19, -1e-19, 1e308, -1e308, 2.5, 7.0, 0.5]

rows = []


def add(module, name, arg_text, f):
    rows.append(f"{module}\t{name}\t{arg_text}\t{result_text(f)}")


for name, kinds in MATH.items():
    fn = getattr(math, name)
    points = list(SPECIAL)
    if name in ("gamma", "lgamma"):
        points += GAMMA_POINTS
    for kind in kinds:
        points += [RANGES[kind]() for _ in range(40)]
    for x in points:
        add("math", name, "f:" + bits(x), lambda: fn(x))

# Integers: exact floor/ceil/trunc, and logarithms of integers beyond the
# double range.
INTS = [0, 1, -1, 7, -7, 2**53 + 1, 2**63 - 1, -2**63, 2**63, 2**64 + 3, -(2**100) - 1, 10**30,
        2**1023, 2**1024 - 1, 2**1024, 2**1024 + 1, 2**2000, 2**2000 - 1, 3**1000, 10**400, 10**400 + 1,
        (2**53 - 1) * 2**1000, (2**54 - 1) * 2**1000, -(2**2000)]
for n in INTS:
    for name in ("floor", "ceil", "trunc", "log", "log2", "log10", "sqrt", "exp", "isfinite"):
        add("math", name, "i:" + str(n), lambda: getattr(math, name)(n))
for _ in range(60):
    n = rng.getrandbits(rng.randrange(1000, 3000))
    for name in ("log", "log2", "log10"):
        add("math", name, "i:" + str(n), lambda: getattr(math, name)(n))

# hypot on pairs of finite doubles.
HYPOT_PAIRS = [(3.0, 4.0), (0.0, 0.0), (-0.0, 5.0), (1e-320, 1e-320), (5e-324, 5e-324), (1e308, 1e308),
               (1.7976931348623157e308, 1.0), (1e-200, 1e-200), (1.0, 1e-16), (2.0, 3.0)]
for _ in range(300):
    HYPOT_PAIRS.append((rng.uniform(-100, 100), rng.uniform(-100, 100)))
for _ in range(200):
    HYPOT_PAIRS.append((random_finite(), random_finite()))
for _ in range(100):
    e = rng.randrange(-1074, 1000)
    HYPOT_PAIRS.append((math.ldexp(rng.random(), e), math.ldexp(rng.random(), e + rng.randrange(-30, 30))))
for x, y in HYPOT_PAIRS:
    add("math", "hypot", "f:" + bits(x) + ";f:" + bits(y), lambda: math.hypot(x, y))

# The pow kernel (math.pow on finite arguments with a finite result is the C
# library's pow).
POW_PAIRS = [(2.0, 0.5), (10.0, -3.0), (-2.0, 3.0), (-8.0, 2.0), (0.5, 1074.0), (2.0, 1023.0), (1.0000001, 1e9),
             (7.0, 1e-300), (1e-300, 0.5)]
for _ in range(300):
    POW_PAIRS.append((math.ldexp(rng.random(), rng.randrange(-60, 60)), rng.uniform(-40, 40)))
for _ in range(100):
    POW_PAIRS.append((rng.uniform(0.5, 2.0), rng.uniform(-2000, 2000)))
for _ in range(50):
    POW_PAIRS.append((-float(rng.randrange(1, 30)), float(rng.randrange(-40, 40))))
for x, y in POW_PAIRS:
    try:
        r = math.pow(x, y)
    except (ValueError, OverflowError):
        continue
    rows.append(f"f64\tpow\tf:{bits(x)};f:{bits(y)}\tf:{bits(r)}")

# cmath on finite complex arguments.
CMATH = ["exp", "log", "cos", "sin", "tan", "sqrt", "cosh", "sinh", "tanh", "acos", "asin", "atan", "log10",
         "acosh", "asinh", "atanh", "phase", "polar", "isnan", "isfinite"]
CSPECIAL_PARTS = [0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 1e-310, -1e-310, 5e-324, 2.2250738585072014e-308,
                  1.4916681462400413e-154, 1e300, -1e300, 1.7976931348623157e308, 4.4942328371557893e307,
                  4.5e307, 6.703903964971298e153, 6.8e153, 708.3964185322641, 709.0, -709.0, 710.0, 720.0,
                  -720.0, 3.141592653589793, 0.7, 1.3]


def cpoint():
    k = rng.randrange(5)
    if k == 0:
        return complex(random_finite(), random_finite())
    if k == 1:
        return complex(rng.uniform(-10, 10), rng.uniform(-10, 10))
    if k == 2:
        return complex(rng.uniform(-2, 2), rng.uniform(-2, 2))
    if k == 3:
        return complex(rng.uniform(-800, 800), rng.uniform(-10, 10))
    return complex(rng.choice(CSPECIAL_PARTS), rng.choice(CSPECIAL_PARTS) * rng.choice([1, -1]))


def phase(z):
    return math.atan2(z.imag, z.real)


def polar(z):
    r = math.hypot(z.real, z.imag)
    if math.isinf(r):
        raise OverflowError("math range error")
    return (r, phase(z))


for name in CMATH:
    fn = {"phase": phase, "polar": polar}.get(name) or getattr(cmath, name)
    points = [complex(a, b) for a in (0.0, -0.0, 1.0, -1.0, 2.0) for b in (0.0, -0.0, 1.0, -1.0)]
    points += [complex(rng.choice(CSPECIAL_PARTS) * rng.choice([1, -1]), rng.choice(CSPECIAL_PARTS)) for _ in range(40)]
    points += [cpoint() for _ in range(110)]
    for z in points:
        add("cmath", name, "c:" + bits(z.real) + "," + bits(z.imag), lambda: fn(z))

for r in rows:
    print(r)
