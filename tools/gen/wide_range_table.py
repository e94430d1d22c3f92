#!/usr/bin/env python3
"""Expected values for jx-engine/tests/engine/wide_range_test.cpp.

Values that double evaluation loses to underflow or overflow although they
lie inside the double range, computed independently with mpmath at 300 bits
from the doubles the engine reads (the inputs' SI values), rounded once to
the nearest double.

Prints two C++ tables:
  requests   {request JSON, value} for the fixture pack
             (jx-engine/tests/data/relations_pack.json);
  trees      {expression tree JSON, bindings, value} for eval_complex_in_range.

Run: python3 tools/gen/wide_range_table.py   (needs mpmath)
"""
from mpmath import exp, log, mp, mpf, sinh

mp.prec = 300


def d(x):
    """The double nearest to an mpf."""
    return float(x)


def q(text):
    """A request as a C++ raw string."""
    return 'R"j(' + text + ')j"'


REQUESTS = [
    # five requests once SOLVED without their values
    ('{"key":"fix_decay","inputs":{"N0":"1e300","k":"1 1/s","t":"800 s"}}',
     mpf(1e300) * exp(-mpf(1.0) * mpf(800.0))),
    ('{"key":"fix_kinetic_energy","inputs":{"m":"5e-324 kg","v":"1e154 m/s"},"target":"E"}',
     mpf(1) / 2 * mpf(5e-324) * mpf(1e154) ** 2),
    ('{"key":"fix_kinetic_energy","inputs":{"m":"1e-300 kg","v":"1e300 m/s"},"target":"E"}',
     mpf(1) / 2 * mpf(1e-300) * mpf(1e300) ** 2),
    ('{"key":"fix_velocity","inputs":{"u":"1e308 m/s","a":"-1e308 m/s^2","t":"2 s"}}',
     mpf(1e308) + mpf(-1e308) * 2),
    ('{"key":"fix_growth","inputs":{"c":"1e300","x":"-800"}}',
     mpf(1e300) * exp(mpf(-800))),
    # an output that overflows in doubles, and the other ways round
    ('{"key":"fix_decay","inputs":{"N0":"1e-300","k":"-1 1/s","t":"1000 s"}}',
     mpf(1e-300) * exp(mpf(1000))),
    ('{"key":"fix_growth","inputs":{"c":"1e-300","x":"1400"}}',
     mpf(1e-300) * exp(mpf(1400))),
    ('{"key":"fix_growth","inputs":{"c":"1e300","y":"3.667874584177687e-48"},"target":"x"}',
     log(mpf(3.667874584177687e-48) / mpf(1e300))),
    ('{"key":"fix_kinetic_energy","inputs":{"E":"1e-320 J","v":"1e-160 m/s"},"target":"m"}',
     2 * mpf(1e-320) / mpf(1e-160) ** 2),
]

TREES = [
    # 1e300 * exp(-800): exp underflows to 0
    ('{"*": [{"s": "c"}, {"f": "exp", "a": [{"s": "x"}]}]}', '{"c", 1e300}, {"x", -800.0}',
     mpf(1e300) * exp(mpf(-800))),
    # x^2 * y: the square overflows, the product does not
    ('{"*": [{"^": [{"s": "x"}, {"n": 2}]}, {"s": "y"}]}', '{"x", 1e200}, {"y", 1e-300}',
     mpf(1e200) ** 2 * mpf(1e-300)),
    # sinh(x) / exp(x): inf * 0 is NaN in doubles
    ('{"*": [{"f": "sinh", "a": [{"s": "x"}]}, {"^": [{"f": "exp", "a": [{"s": "x"}]}, {"n": -1}]}]}',
     '{"x", 800.0}', sinh(mpf(800)) / exp(mpf(800))),
    # log(x * y) with x * y below the double range
    ('{"f": "log", "a": [{"*": [{"s": "x"}, {"s": "y"}]}]}', '{"x", 1e-200}, {"y", 1e-200}',
     log(mpf(1e-200) * mpf(1e-200))),
    # cosh(x) - sinh(x): both terms overflow and cancel; no digit of the wide
    # sum is certain, so the double value (NaN) stands
    ('{"+": [{"f": "cosh", "a": [{"s": "x"}]}, {"*": [{"n": -1}, {"f": "sinh", "a": [{"s": "x"}]}]}]}',
     '{"x", 750.0}', None),
    # a subnormal result of normal inputs: x * y = 1e-310 is truly below the
    # normal range and keeps its double value
    ('{"*": [{"s": "x"}, {"s": "y"}]}', '{"x", 1e-155}, {"y", 1e-155}',
     None),
]

print("// requests")
for text, value in REQUESTS:
    print(f"    {{{q(text)}, {d(value)!r}}},")
print("// trees")
for tree, bindings, value in TREES:
    v = "kKeep" if value is None else repr(d(value))
    print(f"    {{{q(tree)}, {{{bindings}}}, {v}}},")
