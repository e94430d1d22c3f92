#!/usr/bin/env python3
"""Writes jx-engine/tests/data/sym_sympy.tsv: the differential table of the
symbolic algebra against python3-sympy.

Each case is a formula in math text. jx-probe reads it through the canonical
constructors and prints it; sympy builds the same formula with sympify; then
the printed text is read back with sympify and compared with sympy's value.
Run from the repository root after a build, with Debian's python3-sympy:
    /usr/bin/python3 tools/gen/sym_sympy_table.py [build/tools/jx-probe] \
        > jx-engine/tests/data/sym_sympy.tsv

Each line is: input <TAB> our text <TAB> verdict <TAB> sympy's text <TAB> note.
Verdicts:
  text   our text is sympy's text;
  same   the text read back is sympy's value, structurally (complex symbols);
         the texts differ only in how they are written (sums print by falling
         degree, numbers last: '-x + 1' for sympy's '1 - x');
  real   the same structurally once x, y, z, t are real symbols (our
         expressions are real: sqrt(x**2) is Abs(x));
  value  equal in value but not in form (checked by simplify and at a sample
         point); the note says which deliberate difference of our canonical
         form it is.
A case whose text does not read back to an equal value stops the generator,
as does a "value" case without a note. Notes on other rows explain a
difference of the texts.
"""
import subprocess
import sys

import sympy
from sympy import E, Symbol, acos, asin, atan, log, simplify, sympify

PROBE = sys.argv[1] if len(sys.argv) > 1 else "build/tools/jx-probe"

# Deliberate differences of form from sympy's automatic simplification.
SPLIT_ROOT = "a root of a fraction keeps its denominator's root (sympy rationalises)"
NO_MERGE = "roots of different numbers are not merged into one radicand"
NEG_ROOT = "a negative base under a fractional power is not folded"
EXP_LOG = "log(exp(x)) is x (real variables)"
NO_TRIG = "no exact values beyond multiples of pi/6 and pi/4"
COMBINE = "like bases combine whatever their exponents: x**y*x**z is x**(y + z)"
INV_TRIG = "inverse functions have exact values only at 0 and +-1"

CASES = [
    # Sums: like terms, numbers folded, printing order.
    ("x + x", None),
    ("x - x", None),
    ("2*x + 3*x", None),
    ("2*x*y + 3*y*x", None),
    ("1 + pi + 1", None),
    ("x + 1", None),
    ("1 - x", None),
    ("x - 1/2", None),
    ("x**2 + 2*x + 1", None),
    ("1 + 2*x + x**2", None),
    ("x**2 - 3*x/2 + 1", None),
    ("sin(x) + x", None),
    ("pi + 1", None),
    ("x*y + x**2", None),
    ("x**2 + x*y", None),
    ("z + 2*y", None),
    ("x**3 - x**(1/2) + 1/x - 2", None),
    ("(x + 1) + (1 - x)", None),
    ("2*(x + 1)", None),
    ("-(x + y)", None),
    ("x - (y - z)", None),
    ("3*x - 2*(x + y) + 2*y", None),
    ("x/3 + x/6", None),
    ("0.1 + 0.2 + x", None),
    ("1e-3*x + 2.5", None),
    ("t**2 - 2*t*z + z**2", None),
    # Products: bases combined, denominators, coefficients.
    ("x*x", None),
    ("x*x**-1", None),
    ("x**y*x**z", COMBINE),
    ("exp(x)*exp(y)", COMBINE),
    ("exp(x)*e", COMBINE),
    ("exp(x)*exp(-x)", None),
    ("sqrt(2)*sqrt(2)", None),
    ("2*sqrt(2)", None),
    ("sqrt(2)*sqrt(6)", NO_MERGE),
    ("sqrt(3)*sqrt(12)", None),
    ("sqrt(x)*sqrt(x)", None),
    ("2*x*(x + 1)", None),
    ("-3*x/(4*y**2)", None),
    ("2/x", None),
    ("-1/x", None),
    ("x/(y + 1)", None),
    ("x*(y + 1)", None),
    ("3/x**2", None),
    ("2*x/(3*y*z)", None),
    ("1/(x*y)", None),
    ("x/y*z", None),
    ("x/2", None),
    ("-x/2", None),
    ("x**2*y/(z*t)", None),
    ("(x + 1)/(x + 1)", None),
    ("(x + 1)**2/(x + 1)", None),
    ("(x + 1)*(x - 1)", None),
    ("(x + 1)*(x + 1)", None),
    ("x*y/(x*y)", None),
    ("pi*x/pi", None),
    ("y*x**2", None),
    # Powers of numbers: folding, roots, extraction.
    ("4**(1/2)", None),
    ("8**(1/3)", None),
    ("8**(2/3)", None),
    ("2**(1/2)", None),
    ("2**(1/3)", None),
    ("(2/3)**(-2)", None),
    ("12**(1/2)", None),
    ("2**(-1/2)", None),
    ("(1/4)**(1/2)", None),
    ("(1/2)**(1/2)", SPLIT_ROOT),
    ("(9/8)**(1/2)", SPLIT_ROOT),
    ("sqrt(9/8)", SPLIT_ROOT),
    ("(2/3)**(1/2)", SPLIT_ROOT),
    ("sqrt(2/3)", SPLIT_ROOT),
    ("2**(3/2)", None),
    ("2**(-5/3)", None),
    ("72**(1/2)", None),
    ("(-8)**(1/3)", NEG_ROOT),
    ("(-2)**3", None),
    ("(-2)**(-3)", None),
    ("(1/2)**(-3)", None),
    ("2**64", None),
    ("(3/7)**5", None),
    ("1000**(1/3)", None),
    ("(27/64)**(2/3)", None),
    ("sqrt(50)", None),
    ("sqrt(1/50)", None),
    ("sqrt(8)/sqrt(2)", None),
    ("3**(1/2)/3", None),
    ("1/sqrt(3)", None),
    ("2**x", None),
    ("(-2)**x", None),
    ("(1/2)**x", None),
    ("0**x", None),
    ("2**(-x)", None),
    ("2**(x + 1)", None),
    # Powers of expressions.
    ("(x**2)**(1/2)", "real"),
    ("sqrt(x**2)", "real"),
    ("sqrt(x**4)", "real"),
    ("sqrt(x**6)", "real"),
    ("sqrt(pi**2)", None),
    ("sqrt(x)**2", None),
    ("(2*x)**2", None),
    ("(x*y)**3", None),
    ("(x/y)**(-1)", None),
    ("exp(x)**2", None),
    ("(x**y)**2", None),
    ("(x**(1/2))**4", None),
    ("(x**3)**(1/3)", None),
    ("x**y", None),
    ("x**(1/3)", None),
    ("x**(2/3)", None),
    ("x**(-2)", None),
    ("x**(-3/2)", None),
    ("x**(-1/2)", None),
    ("(x + 1)**(1/2)", None),
    ("(x + 1)**(-1/2)", None),
    ("(x + 1)**3", None),
    ("(x + 1)**(-1)", None),
    ("x**(y + 1)", None),
    ("x**(y**2)", None),
    ("x**sin(y)", None),
    ("x**pi", None),
    ("x**e", None),
    ("e**x", None),
    ("e**(2*x)", None),
    ("e**1", None),
    ("1**x", None),
    ("x**0", None),
    # Function values.
    ("sin(0)", None),
    ("cos(0)", None),
    ("tan(0)", None),
    ("sec(0)", None),
    ("sin(pi/6)", None),
    ("sin(5*pi/6)", None),
    ("sin(7*pi/6)", None),
    ("sin(-pi/4)", None),
    ("cos(pi/3)", None),
    ("cos(pi)", None),
    ("sin(pi/3)", None),
    ("tan(pi/4)", None),
    ("tan(pi/3)", None),
    ("tan(pi/6)", None),
    ("sec(pi/4)", None),
    ("sec(pi/3)", None),
    ("csc(pi/6)", None),
    ("cot(pi/6)", None),
    ("cot(pi/4)", None),
    ("sin(13*pi/3)", None),
    ("cos(-7*pi/4)", None),
    ("sin(pi/5)", NO_TRIG),
    ("cos(pi/12)", NO_TRIG),
    ("sin(-x)", None),
    ("cos(-x)", None),
    ("tan(-2*x)", None),
    ("sec(-x)", None),
    ("csc(-x)", None),
    ("cot(-x)", None),
    ("cos(1 - x)", None),
    ("sin(1 - x)", None),
    ("sinh(-x)", None),
    ("cosh(-x)", None),
    ("tanh(-x)", None),
    ("acos(-x)", None),
    ("asin(-x)", None),
    ("atan(-x)", None),
    ("asin(1)", None),
    ("asin(-1)", None),
    ("asin(0)", None),
    ("asin(1/2)", INV_TRIG),
    ("acos(0)", None),
    ("acos(1)", None),
    ("acos(-1)", None),
    ("atan(1)", None),
    ("atan(-1)", None),
    ("arctan(1)", None),
    ("sinh(0)", None),
    ("cosh(0)", None),
    ("tanh(0)", None),
    ("exp(0)", None),
    ("exp(1)", None),
    ("exp(log(x))", None),
    ("log(exp(x))", EXP_LOG),
    ("log(e)", None),
    ("ln(e)", None),
    ("log(1)", None),
    ("log(2)", None),
    ("exp(-x)", None),
    ("sin(x + 1)", None),
    ("sin(x)**2 + cos(x)**2", None),
    ("sin(x)*cos(x)", None),
    ("sin(x)/cos(x)", None),
    ("x*sin(x)", None),
    ("sqrt(x + 1)", None),
    ("1/sqrt(x + 1)", None),
    ("sqrt(sin(x))", None),
    ("log(x)/log(2)", None),
    ("exp(x)/exp(y)", COMBINE),
    ("2**x*2**y", COMBINE),
    ("x**2*x**3", None),
    ("x**(1/2)*x**(1/3)", None),
    ("x**(1/2)/x", None),
    ("pi**2", None),
    ("pi*e", None),
    ("e*e", None),
    ("1/e", None),
]


def real_locals():
    return {name: Symbol(name, real=True) for name in "xyzt"}


BASE_LOCALS = {"e": E, "ln": log, "arcsin": asin, "arccos": acos, "arctan": atan}


def read(text, real=False):
    loc = dict(BASE_LOCALS)
    if real:
        loc.update(real_locals())
    return sympify(text, locals=loc, rational=True)


def numerically_equal(a, b):
    point = {Symbol(n, real=True): v for n, v in zip("xyzt", (0.7, 1.3, 2.9, 1.7))}
    va = complex(sympy.N(a.subs(point), 30))
    vb = complex(sympy.N(b.subs(point), 30))
    return abs(va - vb) <= 1e-20 * max(1.0, abs(va))


def main():
    lines = "".join("sympy\t'S'\t%r\n" % text for text, _ in CASES)
    out = subprocess.run([PROBE, "runtime"], input=lines, capture_output=True, text=True, check=True).stdout
    results = out.splitlines()
    if len(results) != len(CASES):
        sys.exit("jx-probe gave %d lines for %d cases" % (len(results), len(CASES)))
    failures = []
    for (text, note), line in zip(CASES, results):
        status, _, ours = line.partition("\t")
        if status != "ok":
            failures.append("%s: jx-probe %s" % (text, line))
            continue
        theirs = read(text)
        back = read(ours)
        if ours == str(theirs):
            verdict = "text"
        elif back == theirs:
            verdict = "same"
        elif read(ours, real=True) == read(text, real=True):
            verdict = "real"
        else:
            r_theirs, r_back = read(text, real=True), read(ours, real=True)
            if simplify(r_back - r_theirs) != 0 and not numerically_equal(r_back, r_theirs):
                failures.append("%s: ours %s, sympy %s" % (text, ours, theirs))
                continue
            verdict = "value"
        if note == "real":
            note = "real variables"
        if verdict == "text" and note is not None:
            failures.append("%s: noted as different, but the texts agree" % text)
        if verdict == "value" and note is None:
            failures.append("%s: ours %s differs in form from sympy %s without a note" % (text, ours, theirs))
        print("\t".join([text, ours, verdict, str(theirs), note or ""]))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
