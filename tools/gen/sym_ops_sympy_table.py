#!/usr/bin/env python3
"""Writes jx-engine/tests/data/sym_ops_sympy.tsv: the differential table of
the symbolic module's operations against python3-sympy: typed math text,
derivatives, substitution, expansion and polynomials.

jx-probe computes each case through the engine; sympy computes the same
operation; our printed result is read back with sympify and compared with
sympy's. Run from the repository root after a build, with Debian's
python3-sympy:
    /usr/bin/python3 tools/gen/sym_ops_sympy_table.py [build/tools/jx-probe] \
        > jx-engine/tests/data/sym_ops_sympy.tsv

Each line is: op <TAB> a <TAB> b <TAB> c <TAB> ours <TAB> verdict <TAB>
sympy's result <TAB> note. The operations (expressions are math text):
  S        a: text                      sympy.S of the text
  diff     a: f, b: variable, c: order  sympy.diff(f, b, c)
  subs     a: f, b: "x=v;y=w"           f.subs({x: v, y: w}) (all at once)
  expand   a: f                         f.expand()
  poly     a: f, b: generator           sympy.Poly(f, b)
  degree, monic, pdiff, eval            the Poly method (eval at c)
  add, sub, mul   a, b: f, g, c: gen    Poly(f, c) op Poly(g, c)
  pow      a: f, b: generator, c: n     Poly(f, b) ** n
Ours is the value's repr, or "!Kind: message" for an error; a Poly prints
as Poly(expression, generator, domain='QQ') and its expression is compared.
Verdicts:
  text   our text is sympy's text;
  same   the text read back is sympy's value, structurally;
  real   the same structurally once x, y, z, t are real symbols;
  value  equal in value but not in form (simplify, or a sample point); the
         note says which deliberate difference it is;
  error  both refuse (the note names sympy's exception when it matters).
A case with any other outcome stops the generator, as does a "value" case
without a note.
"""
import re
import subprocess
import sys

import sympy
from sympy import E, Poly, Symbol, acos, asin, atan, log, simplify, sympify
from sympy.parsing.sympy_parser import (convert_xor, implicit_multiplication_application, parse_expr, rationalize,
                                        standard_transformations)

PROBE = sys.argv[1] if len(sys.argv) > 1 else "build/tools/jx-probe"

COMBINE = "like bases combine whatever their exponents (exp(a)*exp(b) is exp(a + b))"
EXP_SUM = "expand leaves exp of a sum whole; sympy splits it into a product"
UNEXPANDED = "a derivative keeps the form of its rule (n*x**(n - 1), products of sums), not simplified further"
READS_MORE = "the reader also takes forms sympy's parser does not"
READS_LESS = "a function name needs parentheses: 'sin x' is not read"
SPACED = "a blank between two factors is no product ('x sin(x)'), and between a letter and '(' makes a call"
ONLY_XYZT = "only the functions of math text, and words of the letters x, y, z, t, e, are read"
REFUSED = "a division by zero and an undefined value are refused, not zoo"
NEG_POWER = "negative powers of sums stay powers; sympy expands the denominator"
SPLIT_ROOT = "a root of a fraction keeps its denominator's root (sympy rationalises)"

# Notes of texts that the two readers read differently or only one reads.
DIFFERENT_READINGS = (READS_MORE, READS_LESS, SPACED, ONLY_XYZT, REFUSED)

CASES = [
    # Typed math text: the rewrites against sympy's parser with implicit
    # multiplication and '^' as a power.
    ("S", "2x^2+3x-1", "", "", None),
    ("S", "x^2 - 2x + 1", "", "", None),
    ("S", "2x", "", "", None),
    ("S", "3(x+1)", "", "", None),
    ("S", "(x+1)(x-1)", "", "", None),
    ("S", "(x+1)2", "", "", None),
    ("S", "2 (x)", "", "", None),
    ("S", "xy", "", "", None),
    ("S", "2xy", "", "", None),
    ("S", "xyz + t", "", "", None),
    ("S", "2xy(x+1)", "", "", None),
    ("S", "x(x+1)", "", "", None),
    ("S", "1/2x", "", "", None),
    ("S", "2sin(x)", "", "", None),
    ("S", "sin(x)cos(x)", "", "", None),
    ("S", "x sin(x)", "", "", SPACED),
    ("S", "sin(x)^2 + cos(x)^2", "", "", None),
    ("S", "sin^2(x)", "", "", READS_MORE),
    ("S", "sin^2(x) + cos^2(x)", "", "", READS_MORE),
    ("S", "cos ** 3 (2*(x+1))", "", "", None),
    ("S", "e^x", "", "", None),
    ("S", "e^(-x^2/2)", "", "", None),
    ("S", "2e", "", "", None),
    ("S", "ex", "", "", None),
    ("S", "x^(1/2)", "", "", None),
    ("S", "x^-1", "", "", None),
    ("S", "2^x^2", "", "", None),
    ("S", "-x^2", "", "", None),
    ("S", "2pi", "", "", None),
    ("S", "1e-3x", "", "", None),
    ("S", "2.5x", "", "", None),
    ("S", "0.1 + 0.2", "", "", None),
    ("S", "sqrt(x^2)", "", "", "real"),
    ("S", "sqrt(8)/2", "", "", None),
    ("S", "sqrt(9/8)", "", "", SPLIT_ROOT),
    ("S", "ln(e^2)", "", "", None),
    ("S", "log(x)/ln(x)", "", "", None),
    ("S", "arctan(1) + arcsin(1)", "", "", None),
    ("S", "[x+1]{x-1}", "", "", READS_MORE),
    ("S", "x\u00b2 + x\u00b3", "", "", READS_MORE),
    ("S", "2\u03c0", "", "", READS_MORE),
    ("S", "5 \u00d7 3 \u2212 1", "", "", READS_MORE),
    ("S", "sin x", "", "", READS_LESS),
    ("S", "xsin(x)", "", "", ONLY_XYZT),
    ("S", "f(x)", "", "", ONLY_XYZT),
    ("S", "x (y+1)", "", "", SPACED),
    ("S", "1/0", "", "", REFUSED),
    ("S", "0^(-1)", "", "", REFUSED),
    # Derivatives.
    ("diff", "x**3", "x", "1", None),
    ("diff", "x**3", "x", "2", None),
    ("diff", "x**3", "x", "3", None),
    ("diff", "x**3", "x", "4", None),
    ("diff", "x**3*sin(x)", "x", "1", None),
    ("diff", "x**3*sin(x)", "x", "2", UNEXPANDED),
    ("diff", "y", "x", "1", None),
    ("diff", "x*y", "x", "1", None),
    ("diff", "x**2*y**3", "y", "2", None),
    ("diff", "2**x", "x", "1", None),
    ("diff", "x**x", "x", "1", None),
    ("diff", "x**x", "x", "2", UNEXPANDED),
    ("diff", "x**y", "x", "1", UNEXPANDED),
    ("diff", "x**y", "y", "1", None),
    ("diff", "sin(x**2)", "x", "1", None),
    ("diff", "sin(x)", "x", "4", None),
    ("diff", "cos(x)", "x", "1", None),
    ("diff", "tan(x)", "x", "1", None),
    ("diff", "tan(x)", "x", "2", None),
    ("diff", "sec(x)", "x", "1", None),
    ("diff", "csc(x)", "x", "1", None),
    ("diff", "cot(x)", "x", "1", None),
    ("diff", "asin(x)", "x", "1", None),
    ("diff", "acos(x)", "x", "1", None),
    ("diff", "atan(x)", "x", "1", None),
    ("diff", "sinh(x)", "x", "1", None),
    ("diff", "cosh(x)", "x", "1", None),
    ("diff", "tanh(x)", "x", "1", None),
    ("diff", "exp(x)", "x", "1", None),
    ("diff", "exp(-x**2/2)", "x", "1", None),
    ("diff", "exp(-x**2/2)", "x", "2", UNEXPANDED),
    ("diff", "log(x)", "x", "1", None),
    ("diff", "log(x)", "x", "3", None),
    ("diff", "log(x**2 + 1)", "x", "1", None),
    ("diff", "log(log(x))", "x", "1", None),
    ("diff", "sqrt(x)", "x", "1", None),
    ("diff", "sqrt(x**2 + 1)", "x", "1", None),
    ("diff", "1/x", "x", "1", None),
    ("diff", "1/(x**2 + 1)", "x", "1", None),
    ("diff", "x/(x + 1)", "x", "1", None),
    ("diff", "sin(x)/x", "x", "1", None),
    ("diff", "exp(x)*sin(x)", "x", "1", None),
    ("diff", "exp(2*x)*exp(3*x)", "x", "1", None),
    ("diff", "sin(x)*cos(x)", "x", "1", None),
    ("diff", "x*exp(x*y)", "y", "1", None),
    ("diff", "atan(y/x)", "x", "1", UNEXPANDED),
    ("diff", "exp(sin(x))", "x", "2", UNEXPANDED),
    ("diff", "asin(2*x)", "x", "1", None),
    ("diff", "tanh(x**2)", "x", "1", None),
    ("diff", "pi*x**2", "x", "1", None),
    ("diff", "e**x", "x", "1", None),
    ("diff", "x**(1/3)", "x", "1", None),
    ("diff", "(x + 1)**10", "x", "1", None),
    ("diff", "t**2*z + z**3", "z", "2", None),
    ("diff", "exp(x)", "x", "100", None),
    ("diff", "x**50", "x", "50", None),
    ("diff", "x**50", "x", "51", None),
    # Substitution.
    ("subs", "x**2 + y", "x=3", "", None),
    ("subs", "x**2 + y", "x=y;y=x", "", None),
    ("subs", "x**2 + 1", "x=2", "", None),
    ("subs", "x + y", "x=1;y=2", "", None),
    ("subs", "sin(x)", "x=0", "", None),
    ("subs", "sin(x)", "x=pi/6", "", None),
    ("subs", "cos(x)**2", "x=pi/4", "", None),
    ("subs", "exp(x)", "x=log(2)", "", None),
    ("subs", "log(x)", "x=e**3", "", None),
    ("subs", "x*y", "x=1/y", "", None),
    ("subs", "sqrt(x)", "x=8", "", None),
    ("subs", "x**y", "x=4;y=1/2", "", None),
    ("subs", "(x + 1)**2", "x=y - 1", "", None),
    ("subs", "x**2 + 2*x + 1", "x=-1", "", None),
    ("subs", "exp(x)*exp(y)", "y=-x", "", None),
    ("subs", "tan(x)", "x=pi/3", "", None),
    ("subs", "atan(x)", "x=1", "", None),
    ("subs", "x + y + z", "z=t", "", None),
    ("subs", "sin(x + y)", "x=y", "", None),
    # Expansion.
    ("expand", "(x + 1)**2", "", "", None),
    ("expand", "(x + 1)*(x - 1)", "", "", None),
    ("expand", "(x + y)**3", "", "", None),
    ("expand", "(x - y)**4", "", "", None),
    ("expand", "(2*x + 1/2)**3", "", "", None),
    ("expand", "x*(y + 1)*(z + 1)", "", "", None),
    ("expand", "((x + 1)**2 + 1)**2", "", "", None),
    ("expand", "sin((x + 1)**2)", "", "", None),
    ("expand", "(x + 1)**(-2)", "", "", NEG_POWER),
    ("expand", "(x + 1)/(x - 1)", "", "", None),
    ("expand", "(x + 1)**10", "", "", None),
    ("expand", "(x + y + z + t)**3", "", "", None),
    ("expand", "(sqrt(2) + x)**2", "", "", None),
    ("expand", "(x + pi)**2", "", "", None),
    ("expand", "(sin(x) + cos(x))**2", "", "", None),
    ("expand", "2*(x + 1) - 2*x", "", "", None),
    ("expand", "exp(x*(x + 1))", "", "", EXP_SUM),
    ("expand", "exp(x + y)", "", "", EXP_SUM),
    ("expand", "x**2*(x**(-1) + x)", "", "", None),
    # Polynomials.
    ("poly", "x**2 + 2*x", "x", "", None),
    ("poly", "(x + 1)**2", "x", "", None),
    ("poly", "(x/2 + 1/3)**3", "x", "", None),
    ("poly", "x**2*y + 3", "y", "", None),
    ("poly", "0", "x", "", None),
    ("poly", "7", "x", "", None),
    ("poly", "x*y", "x", "", None),
    ("poly", "sin(x)", "x", "", None),
    ("poly", "sqrt(x)", "x", "", None),
    ("poly", "1/x", "x", "", None),
    ("poly", "(x**2 + 1)**4 - x**8", "x", "", None),
    ("degree", "x**2 + 1", "x", "", None),
    ("degree", "x**5 - x", "x", "", None),
    ("degree", "3", "x", "", None),
    ("degree", "0", "x", "", None),
    ("degree", "x*y + x**2*y", "x", "", None),
    ("monic", "2*x**2 + 4*x + 6", "x", "", None),
    ("monic", "x/3 + 1", "x", "", None),
    ("monic", "0", "x", "", None),
    ("pdiff", "x**3 + x**2/2 + 5", "x", "", None),
    ("pdiff", "5", "x", "", None),
    ("eval", "x**2 + 1", "x", "2", None),
    ("eval", "x**2 + 1", "x", "1/2", None),
    ("eval", "x**3 - 2*x", "x", "-3", None),
    ("eval", "x/7 + 1/3", "x", "5/2", None),
    ("add", "x**2 + 1", "x - 1", "x", None),
    ("add", "x", "-x", "x", None),
    ("sub", "x**2 + 1", "x**2", "x", None),
    ("mul", "x + 1", "x - 1", "x", None),
    ("mul", "x/2 + 1", "2*x - 4", "x", None),
    ("mul", "x", "0", "x", None),
    ("pow", "x + 1", "x", "3", None),
    ("pow", "x - 1/2", "x", "4", None),
    ("pow", "x + 1", "x", "0", None),
    ("pow", "2*x", "x", "10", None),
]


def real_locals():
    return {name: Symbol(name, real=True) for name in "xyzt"}


BASE_LOCALS = {"e": E, "ln": log, "arcsin": asin, "arccos": acos, "arctan": atan}
# Decimals read as exact fractions, as our reader reads them.
TRANSFORMS = standard_transformations + (implicit_multiplication_application, convert_xor, rationalize)


def read(text, real=False):
    loc = dict(BASE_LOCALS)
    if real:
        loc.update(real_locals())
    return sympify(text, locals=loc, rational=True)


def read_typed(text):
    loc = dict(BASE_LOCALS)
    return parse_expr(text, local_dict=loc, transformations=TRANSFORMS, evaluate=True)


def q(text):
    return repr(text)


def request(op, a, b, c):
    if op == "S":
        return "sympy\t'S'\t%s" % q(a)
    if op == "diff":
        return "sympy\t'diff'\tS(%s)\t%s\t%s" % (q(a), q(b), c)
    if op == "subs":
        pairs = ", ".join("S(%s): S(%s)" % (q(k), q(v)) for k, v in (p.split("=") for p in b.split(";")))
        return "call_method\tS(%s)\t'subs'\t{%s}" % (q(a), pairs)
    if op == "expand":
        return "call_method\tS(%s)\t'expand'" % q(a)
    if op == "poly":
        return "sympy\t'Poly'\tS(%s)\t%s" % (q(a), q(b))
    if op in ("degree", "monic", "pdiff", "eval"):
        method = "diff" if op == "pdiff" else op
        line = "call_method\tPoly(S(%s), %s)\t'%s'" % (q(a), q(b), method)
        return line + ("\tS(%s)" % q(c) if op == "eval" else "")
    if op in ("add", "sub", "mul"):
        return "op_%s\tPoly(S(%s), %s)\tPoly(S(%s), %s)" % (op, q(a), q(c), q(b), q(c))
    if op == "pow":
        return "op_pow\tPoly(S(%s), %s)\t%s" % (q(a), q(b), c)
    raise ValueError(op)


def theirs(op, a, b, c):
    """sympy's result as an expression, or the name of its exception."""
    try:
        if op == "S":
            return read_typed(a)
        f = read(a)
        if op == "diff":
            return sympy.diff(f, Symbol(b), int(c))
        if op == "subs":
            pairs = {read(k): read(v) for k, v in (p.split("=") for p in b.split(";"))}
            return f.subs(pairs, simultaneous=True)
        if op == "expand":
            return sympy.expand(f)
        if op in ("add", "sub", "mul"):
            p, r = Poly(f, Symbol(c)), Poly(read(b), Symbol(c))
            return {"add": p + r, "sub": p - r, "mul": p * r}[op].as_expr()
        p = Poly(f, Symbol(b))
        if op == "poly":
            return p.as_expr()
        if op == "degree":
            return p.degree()
        if op == "monic":
            return p.monic().as_expr() if not p.is_zero else p.as_expr()
        if op == "pdiff":
            return p.diff(Symbol(b)).as_expr()
        if op == "eval":
            return p.eval(read(c))
        if op == "pow":
            return (p ** int(c)).as_expr()
    except Exception as exc:  # sympy's refusal is this case's result
        return "!" + type(exc).__name__
    raise ValueError(op)


POLY = re.compile(r"^Poly\((.*), (\w+), domain='QQ'\)$")


def ours_value(text):
    m = POLY.match(text)
    if m:
        return m.group(1)
    if text == "-inf":
        return "-oo"
    return text


def numerically_equal(a, b):
    point = {Symbol(n, real=True): v for n, v in zip("xyzt", (0.7, 1.3, 2.9, 1.7))}
    try:
        va = complex(sympy.N(a.subs(point), 30))
        vb = complex(sympy.N(b.subs(point), 30))
    except TypeError:  # a value that is not a number (a function sympy does not know)
        return False
    return abs(va - vb) <= 1e-20 * max(1.0, abs(va))


def verdict_of(ours, expected):
    if ours.startswith("!"):
        return "error" if isinstance(expected, str) else None
    if isinstance(expected, str):
        return None
    text = ours_value(ours)
    if text == str(expected):
        return "text"
    back = read(text)
    if back == expected:
        return "same"
    realize = {Symbol(n): Symbol(n, real=True) for n in "xyzt"}
    r_back, r_theirs = read(text, real=True), sympify(expected).subs(realize)
    if r_back == r_theirs:
        return "real"
    if simplify(r_back - r_theirs) == 0 or numerically_equal(r_back, r_theirs):
        return "value"
    return None


def main():
    lines = "".join(request(*case[:4]) + "\n" for case in CASES)
    out = subprocess.run([PROBE, "runtime"], input=lines, capture_output=True, text=True, check=True).stdout
    results = out.splitlines()
    if len(results) != len(CASES):
        sys.exit("jx-probe gave %d lines for %d cases" % (len(results), len(CASES)))
    failures = []
    for (op, a, b, c, note), line in zip(CASES, results):
        fields = line.split("\t")
        ours = fields[1] if fields[0] == "ok" else "!%s: %s" % (fields[1], fields[2])
        expected = theirs(op, a, b, c)
        verdict = verdict_of(ours, expected)
        if verdict is None:
            if note in DIFFERENT_READINGS:
                verdict = "differs"
            else:
                failures.append("%s %r %r %r: ours %s, sympy %s" % (op, a, b, c, ours, expected))
                continue
        elif note in DIFFERENT_READINGS:
            failures.append("%s %r: noted as read differently, but the results agree" % (op, a))
        if note == "real":
            note = "real variables"
        if verdict == "text" and note is not None:
            failures.append("%s %r: noted as different, but the texts agree" % (op, a))
        if verdict == "value" and note is None:
            failures.append("%s %r: ours %s differs in form from sympy %s without a note" % (op, a, ours, expected))
        print("\t".join([op, a, b, c, ours, verdict, str(expected), note or ""]))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
