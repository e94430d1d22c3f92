#!/usr/bin/env python3
"""Writes jx-engine/tests/data/mp_mpmath.tsv: values of Python's mpmath (1.3.0)
for a differential test of the engine's multi-precision module.

    python3 tools/gen/mp_mpmath_table.py > jx-engine/tests/data/mp_mpmath.tsv

(About four minutes: the exact degree-5000 values are big-integer work.)

One row per case, tab-separated: section, precision in bits, name, arguments
(joined with ';'), expected result.
  arguments  d:<repr of a double>    the double
             s:<decimal text>         an mpf read from the text at the row's
                                      precision (mpmath.mpf(text))
             i:<decimal>              an int
             L:<arg>,<arg>,...        a list of d:/i:/c: items
             c:<re repr>,<im repr>    a complex (inside L: only)
             fn:<name>                an integrand / function the test defines
                                      with the same formula as FUNCTIONS below
  expected   f:<repr>                 a float
             m:<sign><hex>p<exp>      an mpf: exactly sign * 0xhex * 2^exp
             c:<re repr>,<im repr>    a complex
             l:<item>|<item>|...      a list of f:/m:/c: items
             e:<message>              mpmath raised (e.g. NoConvergence)
Sections say how the test compares (see mp_mpmath_test.cpp): const (exact),
elem (1-2 ulp at the row's precision), arith, quad, findroot, polyroots, diff,
zeta, e1, gammainc, besselj, orth.
"""
from fractions import Fraction
import math
import sys

import mpmath
from mpmath import mp

assert mpmath.__version__ == "1.3.0", mpmath.__version__

rows = []


def enc_mpf(x):
    x = mp.mpf(x)
    sign, man, exp, bc = x._mpf_
    if man == 0:
        if exp != 0:
            raise ValueError("special value %r" % x)
        return "m:0p0"
    return "m:%s%xp%d" % ("-" if sign else "", man, exp)


def enc_float(x):
    return "f:" + repr(float(x))


def enc_complex(z):
    return "c:%r,%r" % (float(z.real), float(z.imag))


def row(section, prec, name, args, expected):
    rows.append("\t".join([section, str(prec), name, ";".join(args), expected]))


# Function arguments: the test builds the same functions in C++.
FUNCTIONS = {
    "x2": lambda x: x ** 2,
    "x3": lambda x: x ** 3,
    "x3m": lambda x: x ** 3 - 0.5,
    "x2m2": lambda x: x ** 2 - 2,
    "cubic": lambda x: x ** 3 - x - 1,
    "exp": mp.exp,
    "expm3": lambda x: mp.exp(x) - 3,
    "exp_neg": lambda x: mp.exp(-x),
    "gauss": lambda x: mp.exp(-x * x),
    "sin": mp.sin,
    "cos": mp.cos,
    "log": mp.log,
    "inv_sqrt": lambda x: 1 / mp.sqrt(x),
    "lorentz": lambda x: 1 / (1 + x * x),
    "xexp_neg": lambda x: x * mp.exp(-x),
}


# [const] pi and e, correctly rounded.
for prec in (53, 64, 113, 200, 333, 1000, 3000):
    mp.prec = prec
    row("const", prec, "pi", [], enc_mpf(+mp.pi))
    row("const", prec, "e", [], enc_mpf(+mp.e))

# [elem] one-argument elementary functions through the module.
ELEM_ARGS = {
    "exp": ["0.7", "-2.5", "1e-5", "100", "-700.25", "12345.678", "1e-40"],
    "sin": ["0.7", "-2.5", "100", "12345.678", "3.14159265358979323846", "1e-5", "1e10", "-1.5707963267948966"],
    "cos": ["0.7", "-2.5", "100", "12345.678", "1.57079632679489661923", "1e10", "1e-20"],
    "tan": ["0.7", "-2.5", "100"],
    "log": ["0.7", "2", "1e-30", "12345.678"],
    "sqrt": ["2", "0.7", "1e-30"],
    "atan": ["0.7", "-30"],
    "sinh": ["0.7", "-5"],
    "cosh": ["0.7", "-5"],
    "tanh": ["0.7", "-5"],
    "asin": ["0.7", "-0.25"],
    "acos": ["0.7", "-0.25"],
    "expm1": ["0.7", "1e-30", "-1e-10", "-3"],
    "log1p": ["0.7", "1e-30", "-0.5"],
    "sec": ["0.7", "2"],
    "csc": ["0.7", "2"],
    "cot": ["0.7", "2"],
    "fabs": ["-2.5"],
}
for prec in (113, 200, 1024, 1500):
    mp.prec = prec
    for name, texts in ELEM_ARGS.items():
        for t in texts:
            x = mp.mpf(t)
            if name in ("sec", "csc", "cot"):
                v = getattr(mp, name)(x)
            else:
                v = getattr(mp, name)(x)
            row("elem", prec, name, ["s:" + t], enc_mpf(v))

# [arith] mpf arithmetic: op between two mpf read from text.
for prec in (113, 200):
    mp.prec = prec
    for a, b in (("0.1", "0.3"), ("-2.5", "7"), ("1e30", "3e-30"), ("2", "0.5"), ("1.5", "-3")):
        x, y = mp.mpf(a), mp.mpf(b)
        for op, v in (("+", x + y), ("-", x - y), ("*", x * y), ("/", x / y)):
            row("arith", prec, op, ["s:" + a, "s:" + b], enc_mpf(v))
        if x > 0:
            row("arith", prec, "**", ["s:" + a, "s:" + b], enc_mpf(x ** y))

# [quad] integrals at 53 bits (mpmath's quad: tanh-sinh, Gauss-Legendre
# for infinite intervals after a change of variables).
mp.prec = 53
QUAD = [
    ("x2", ["d:0.0", "d:1.0"]),
    ("x2", ["d:1.0", "d:0.0"]),
    ("exp", ["d:0.0", "d:1.0"]),
    ("sin", ["d:0.0", "d:3.141592653589793"]),
    ("cos", ["d:-1.0", "d:2.5"]),
    ("lorentz", ["d:-1.0", "d:1.0"]),
    ("inv_sqrt", ["d:0.0", "d:1.0"]),
    ("log", ["d:0.0", "d:1.0"]),
    ("x2", ["d:0.0", "d:1.0", "d:2.0"]),
    ("exp_neg", ["d:0.0", "d:inf"]),
    ("gauss", ["d:-inf", "d:inf"]),
    ("lorentz", ["d:-inf", "d:inf"]),
    ("xexp_neg", ["d:1.0", "d:inf"]),
    ("exp", ["d:-inf", "d:0.0"]),
]
for f, pts in QUAD:
    xs = [mp.mpf(float(p[2:])) for p in pts]
    row("quad", 53, "quad", ["fn:" + f, "L:" + ",".join(pts)], enc_float(mp.quad(FUNCTIONS[f], xs)))

# [findroot] bisection in double precision.
for f, a, b in (("x2m2", 0.0, 2.0), ("cos", 1.0, 2.0), ("cubic", 1.0, 2.0), ("expm3", 0.0, 2.0), ("x3m", -1.0, 1.5)):
    mp.prec = 53
    v = mp.findroot(FUNCTIONS[f], (a, b), solver="bisect")
    row("findroot", 53, "findroot", ["fn:" + f, "L:d:%r,d:%r" % (a, b)], enc_float(v))

# [polyroots] same start values, same order of roots.
POLYS = [
    ["i:1", "i:-3", "i:2"],
    ["i:1", "i:0", "i:-2"],
    ["i:1", "i:0", "i:1"],
    ["i:2", "i:0", "i:-8"],
    ["i:1", "i:0", "i:-1", "i:0"],
    ["i:1", "i:-6", "i:11", "i:-6"],
    ["i:1", "i:2", "i:3", "i:4", "i:5"],
    ["i:1", "i:0", "i:0", "i:0", "i:-1"],
    ["i:3", "i:-2", "i:5", "i:-7", "i:1"],
    ["d:0.5", "d:-1.25", "d:0.1"],
    ["c:1.0,1.0", "i:2", "c:0.0,-3.0"],
    ["i:1", "i:-4", "i:6", "i:-4", "i:1"],
    ["i:1", "i:0", "i:0"],
]


def coef(a):
    if a.startswith("i:"):
        return int(a[2:])
    if a.startswith("d:"):
        return float(a[2:])
    re, im = a[2:].split(",")
    return complex(float(re), float(im))


for prec in (53, 113, 200):
    mp.prec = prec
    for p in POLYS:
        cs = [coef(a) for a in p]
        try:
            roots = mp.polyroots(cs)
        except mpmath.libmp.libhyper.NoConvergence:
            row("polyroots", prec, "polyroots", ["L:" + ",".join(p)], "e:NoConvergence")
            continue
        items = []
        for r in roots:
            if isinstance(r, mpmath.mpc):
                items.append(enc_complex(r))
            else:
                items.append(enc_mpf(r))
        row("polyroots", prec, "polyroots", ["L:" + ",".join(p)], "l:" + "|".join(items))

# [diff] first derivatives.
for prec in (53, 113):
    mp.prec = prec
    for f, x in (("sin", "0"), ("exp", "1"), ("x3", "2"), ("log", "3"), ("cos", "0.5"), ("gauss", "-0.75")):
        v = mp.diff(FUNCTIONS[f], mp.mpf(x))
        row("diff", prec, "diff", ["fn:" + f, "s:" + x], enc_mpf(v))

# [zeta] in double precision.
mp.prec = 53
for s in (1.5, 2.0, 2.5, 3.0, 4.0, 7.5, 10.0, 20.0, 50.0, 60.0, 61.0, 100.0, 1.0001):
    row("zeta", 53, "zeta", ["d:%r" % s], enc_float(mp.zeta(s)))

# [e1] at 53 and 113 bits.
for prec in (53, 113, 300):
    mp.prec = prec
    for t in ("0.001", "0.5", "1", "5", "19.5", "20", "25", "50", "100"):
        row("e1", prec, "e1", ["s:" + t], enc_mpf(mp.e1(mp.mpf(t))))

# [gammainc] the upper incomplete gamma in double precision, z >= 0, and
# negative z for integral orders (where the value is real).
mp.prec = 53
for a, z in ((1.0, 1.0), (2.0, 0.0), (0.5, 0.3), (3.0, 2.5), (5.0, 10.0), (10.0, 3.0), (2.5, 7.0),
             (0.1, 0.01), (20.0, 25.0), (100.0, 90.0), (1.5, 1e-10), (7.0, 50.0),
             (2.0, -1.0), (3.0, -2.0), (1.0, -1.0), (5.0, -3.5), (10.0, -20.0), (4.0, -0.1), (170.0, -5.0)):
    v = mp.gammainc(a, z)
    assert not isinstance(v, mpmath.mpc)
    row("gammainc", 53, "gammainc", ["d:%r" % a, "d:%r" % z], enc_float(v))

# [besselj] integral orders.
mp.prec = 53
for n in (0, 1, 2, 5, -3, 10):
    for x in (0.0, 0.5, 1.0, 2.5, 10.0, 30.0, -4.0):
        row("besselj", 53, "besselj", ["i:%d" % n, "d:%r" % x], enc_float(mp.besselj(n, x)))


# [orth] legendre and chebyt: the exact value rounded once. mpmath works at
# 4000 bits here; the exact rational recurrence confirms every row.
def exact_orth(kind, n, x):
    x = Fraction(x)
    p0, p1 = Fraction(1), x
    if n == 0:
        return p0
    for i in range(1, n):
        if kind == "legendre":
            p0, p1 = p1, ((2 * i + 1) * x * p1 - i * p0) / (i + 1)
        else:
            p0, p1 = p1, 2 * x * p1 - p0
    return p1


mp.prec = 4000
for kind in ("legendre", "chebyt"):
    for n in (0, 1, 2, 3, 5, 10, 25, 50, 100):
        for x in (0.5, -0.3, 0.1, 1.5, 0.99, 2.0, -1.0):
            v = getattr(mp, kind)(n, x)
            exact = float(exact_orth(kind, n, x))
            assert float(v) == exact, (kind, n, x, v, exact)
            row("orth", 53, kind, ["i:%d" % n, "d:%r" % x], enc_float(v))

# [orth] more degrees and arguments, against the exact value alone: random
# doubles with Fractions, and degree 5000 through the same recurrence scaled
# to integers (checked against Fractions on the way).
def exact_orth_scaled(kind, n, x):
    num, den = Fraction(x).numerator, Fraction(x).denominator
    legendre = kind == "legendre"
    scale = 2 * den if legendre else den
    prev, cur = 1, (2 * num if legendre else num)
    for i in range(1, n):
        if legendre:
            nxt = (2 * (2 * i + 1) * num * cur - i * scale * scale * prev)
            assert nxt % (i + 1) == 0
            nxt //= i + 1
        else:
            nxt = 2 * num * cur - scale * scale * prev
        prev, cur = cur, nxt
    return Fraction(cur, scale ** n) if n > 0 else Fraction(1)


import random
rng = random.Random(2125)
for kind in ("legendre", "chebyt"):
    for _ in range(40):
        n = rng.randint(2, 300)
        x = rng.choice([rng.uniform(-1.2, 1.2), rng.uniform(-1, 1) * 10.0 ** rng.randint(-300, -5)])
        v = exact_orth(kind, n, x)
        assert v == exact_orth_scaled(kind, n, x)
        row("orth", 53, kind, ["i:%d" % n, "d:%r" % x], enc_float(float(v)))
    for x in (0.1, -0.7, 0.99999, 1e-300, -3e-200, 1.0001):
        v = float(exact_orth_scaled(kind, 5000, x))
        row("orth", 53, kind, ["i:5000", "d:%r" % x], enc_float(v))

sys.stdout.write("# generated by tools/gen/mp_mpmath_table.py (mpmath %s)\n" % mpmath.__version__)
sys.stdout.write("\n".join(rows) + "\n")
