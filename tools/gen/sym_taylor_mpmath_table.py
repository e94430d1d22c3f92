#!/usr/bin/env python3
"""Writes jx-engine/tests/data/sym_taylor_mpmath.tsv: Taylor coefficients
along a direction and partial derivatives at a point, computed by mpmath at
60 digits and rounded to the nearest double, for the series arithmetic in
doubles (taylor_series, eval_sym_at) to be held against.

Run from the repository root with Debian's python3-mpmath and python3-sympy:
    /usr/bin/python3 tools/gen/sym_taylor_mpmath_table.py \
        > jx-engine/tests/data/sym_taylor_mpmath.tsv

Each line is: kind <TAB> expression (math text) <TAB> variables <TAB> point
<TAB> directions or orders <TAB> R <TAB> expected, lists comma-separated.
  taylor   mpmath.taylor(lambda s: f(point + s*direction), 0, R): the
           coefficients c_0 .. c_R
  partial  mpmath.diff(f, point, orders): one value
The point is read as doubles first, so both sides start from the same
numbers. The expressions use only what the math-text reader and sympy read
alike.
"""
import mpmath
import sympy

mpmath.mp.dps = 60

TAYLOR = [
    ("exp(x)", "x", "0", "1", 3),
    ("x**2", "x", "3", "1", 2),
    ("exp(x)", "x", "0.75", "1", 12),
    ("sin(x)*cos(y)", "x,y", "0.5,0.3", "1,-2", 6),
    ("log(x)", "x", "2", "1", 8),
    ("sqrt(x)", "x", "4", "1", 5),
    ("x**(1/3)", "x", "8", "0.5", 5),
    ("tan(x)", "x", "0.7", "1", 7),
    ("sec(x) + csc(x) + cot(x)", "x", "0.9", "1", 5),
    ("asin(x)", "x", "0.3", "1", 6),
    ("acos(x)", "x", "-0.4", "1", 6),
    ("atan(x)", "x", "2", "1", 6),
    ("sinh(x) - cosh(x)*tanh(x)/2", "x", "0.5", "1", 6),
    ("2**x", "x", "1.5", "1", 5),
    ("x**y", "x,y", "2,3", "1,1", 4),
    ("exp(-x**2/2)", "x", "1", "1", 10),
    ("1/(1 + x**2)", "x", "0.5", "1", 8),
    ("x**10*y**3 - 3*x*y + 1", "x,y", "1.1,-0.7", "0.5,2", 12),
    ("(x**10)**10", "x", "1.01", "1", 4),
    ("(x + y)**7/(1 + z)", "x,y,z", "0.25,0.5,1.5", "1,-1,0.5", 5),
    ("t*exp(-t/3) + log(1 + t**2)", "t", "2.5", "-1", 7),
    ("sin(pi*x) + e**x", "x", "0.25", "1", 5),
]

PARTIAL = [
    ("x**3*y", "x,y", "1,1", "2,1"),
    ("x*y", "x,y", "2,3", "0,0"),
    ("x*y", "x,y", "2,3", "1,0"),
    ("x*y", "x,y", "2,3", "1,1"),
    ("exp(x*y)", "x,y", "0.5,0.7", "1,1"),
    ("exp(x*y)", "x,y", "0.5,0.7", "2,1"),
    ("exp(x*y)", "x,y", "0.5,0.7", "2,2"),
    ("exp(x*y)", "x,y", "0.5,0.7", "3,3"),
    ("sin(x + 2*y)", "x,y", "0.3,0.4", "1,2"),
    ("sin(x + 2*y)", "x,y", "0.3,0.4", "2,3"),
    ("log(x + y**2)", "x,y", "1.5,0.5", "1,1"),
    ("atan(y/x)", "x,y", "1.2,0.8", "1,1"),
    ("atan(y/x)", "x,y", "1.2,0.8", "2,2"),
    ("x**2*y*z + exp(x*z)", "x,y,z", "1,2,0.5", "1,1,1"),
    ("x**2*y*z + exp(x*z)", "x,y,z", "1,2,0.5", "2,0,1"),
    ("exp(x)*y", "x,y", "0.2,3", "4,0"),
    ("sqrt(x*y)", "x,y", "2,8", "0,3"),
    ("x**5*y**2", "x,y", "1.5,-0.5", "3,3"),
    ("cos(x)*exp(y)*z", "x,y,z", "0.4,-0.2,2", "1,0,0"),
]


def function_of(text, names):
    symbols = sympy.symbols(names)
    if not isinstance(symbols, tuple):
        symbols = (symbols,)
    expr = sympy.sympify(text, locals={"e": sympy.E})
    return sympy.lambdify(symbols, expr, modules="mpmath")


def doubles(text):
    return [float(v) for v in text.split(",")]


def join(values):
    return ",".join(repr(float(v)) for v in values)


def main():
    for text, names, point, direction, order in TAYLOR:
        f = function_of(text, names)
        p = [mpmath.mpf(v) for v in doubles(point)]
        d = [mpmath.mpf(v) for v in doubles(direction)]
        coefficients = mpmath.taylor(lambda s: f(*[pi + s * di for pi, di in zip(p, d)]), 0, order)
        print("\t".join(["taylor", text, names, point, direction, str(order), join(coefficients)]))
    for text, names, point, orders in PARTIAL:
        f = function_of(text, names)
        p = [mpmath.mpf(v) for v in doubles(point)]
        n = [int(v) for v in orders.split(",")]
        value = mpmath.diff(f, p, n)
        print("\t".join(["partial", text, names, point, orders, "", join([value])]))


if __name__ == "__main__":
    main()
