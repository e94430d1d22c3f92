#!/usr/bin/env python3
"""Writes jx-engine/tests/data/numeric_builtins_cpython.jsonl: CPython's int()
and float() of texts, math.fsum, math.comb and NormalDist().inv_cdf, for the
differential test of the numeric builtins.

Run from the repository root with CPython 3.11:
    python3 tools/gen/numeric_builtins_table.py > jx-engine/tests/data/numeric_builtins_cpython.jsonl

Each line is a JSON array [function, argument..., expected]:
  ["int", text, expected]        ["float", text, expected]
  ["fsum", [float token...], expected]
  ["comb", n, k, expected]       ["inv_cdf", float token, expected]
Tokens: "i:<decimal>", "f:<16 hex digits of the double's bits>", and for an
expected error "E:<kind>:<message>" (the message is compared too).

Left out where the script language deliberately differs from CPython:
  - int() and float() read ASCII digits only and trim the Unicode White_Space
    set (CPython also takes other Unicode digits, and U+001C..U+001F as
    space): texts here use ASCII digits and no U+001C..U+001F;
  - float("-nan") keeps no sign: NaNs compare as "nan" whatever their bits;
  - fsum of an inf beside a -inf is nan (CPython: ValueError), and a finite
    overflow beside an infinity gives the infinity: no such lists here;
  - comb results above 2^22 bits are refused: none here.
"""
import json
import math
import random
import statistics
import struct
import sys

rng = random.Random(20240613)


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def ftok(x):
    return f"f:{bits(x):016x}"


def enc(v):
    if isinstance(v, bool):
        raise TypeError(v)
    if isinstance(v, int):
        # The table writes long results in full; int() of texts keeps the
        # default limit of 4300 digits.
        sys.set_int_max_str_digits(0)
        try:
            return f"i:{v}"
        finally:
            sys.set_int_max_str_digits(4300)
    if isinstance(v, float):
        return ftok(v)
    raise TypeError(v)


def run(f, *args):
    try:
        return enc(f(*args))
    except ValueError as e:
        return f"E:Value:{e}"
    except OverflowError:
        return "E:Overflow:"


def rows():
    int_texts = [
        "0", "-0", "+7", "  -1_000 ", "1_0", "1__0", "_1", "1_", "", " ", "+", "-", "12a", "0x10", "1.5",
        "007", "\t42\n", "\u00a042\u3000", "\u2003-5\u2003", "9223372036854775807", "9223372036854775808",
        "-9223372036854775808", "-9223372036854775809", "123456789012345678901234567890", "1 2", "--1", "+-1",
        "1e5", "1_000_000", "0_0", "00_1",
        "1" * 4300, "1" * 4301, "1_" * 4299 + "1", "-" + "9" * 4300, "0" * 4301,
    ]
    for _ in range(40):
        n = rng.randrange(1, 40)
        t = "".join(rng.choice("0123456789") for _ in range(n))
        if rng.random() < 0.3:
            t = rng.choice(["-", "+", " ", "  -"]) + t
        if rng.random() < 0.2 and len(t) > 2:
            k = rng.randrange(1, len(t) - 1)
            t = t[:k] + rng.choice(["_", "__", " ", "x"]) + t[k:]
        int_texts.append(t)
    for t in int_texts:
        yield ["int", t, run(int, t)]

    float_texts = [
        "1.5", " 1.5 ", "abc", "", "inf", "-inf", "+Infinity", "iNfInItY", "nan", "NaN", "+nan", "infinit", "1e",
        "1e+", ".5", "5.", ".", "e5", "-e5", "+.5e-3", "1_000.5", "1__0", "1_.5", "1._5", "1e1_0", "0x1p3",
        "1e400", "-1e400", "1e-400", "4.9e-324", "2.4703282292062328e-324", "1.7976931348623157e308",
        "1.7976931348623158e308", "1.7976931348623159e308", "0.1", "-0.0", "\u00a02.5\u2029", "1,5", "1 5",
        "++1", "--1", "1e5.5", "00.0100", "9" * 400, "0." + "0" * 400 + "1", "1.5\u00a0",
    ]
    for _ in range(60):
        m = rng.uniform(-1, 1) * 10 ** rng.randrange(-30, 30)
        t = repr(m) if rng.random() < 0.5 else f"{m:.{rng.randrange(1, 25)}e}"
        float_texts.append(t)
    for t in float_texts:
        r = run(float, t)
        if r.startswith("f:") and math.isnan(float(t)):
            r = "f:nan"
        yield ["float", t, r]

    fsum_lists = [
        [], [0.1] * 10, [1e100, 1.0, -1e100], [1e308, 1e308, -1e308], [1e308, -1e308, 1e308], [-0.0],
        [-0.0, -0.0], [0.0, -0.0], [1.0, 1e-16, 1e-16], [2.0**53, 1.0, 1.0], [2.0**53, 1.0, -(2.0**-53)],
        [math.inf, 1.0], [-math.inf, 1e308], [math.inf, math.inf], [1.0, math.nan],
        [1e308, 1e308], [-1e308, -1e308], [1.7976931348623157e308, 9.979201547673598e291],
        [1.7976931348623157e308, 9.979201547673597e291], [5e-324, 5e-324, -5e-324],
    ]
    for _ in range(60):
        n = rng.randrange(1, 60)
        fsum_lists.append([rng.uniform(-1, 1) * 10 ** rng.randrange(-20, 20) for _ in range(n)])
    for xs in fsum_lists:
        yield ["fsum", [ftok(x) for x in xs], run(math.fsum, xs)]

    comb_pairs = [(5, 2), (5, 6), (0, 0), (1, 0), (60, 30), (61, 30), (62, 31), (66, 33), (67, 33), (68, 34),
                  (100, 50), (1000, 500), (2**62, 1), (2**62, 2), (2**63 - 1, 3), (2**63 - 1, 2**63 - 2),
                  (30000, 15000), (10**18, 10), (-1, 2), (2, -1), (-1, -1)]
    for _ in range(30):
        n = rng.randrange(0, 3000)
        comb_pairs.append((n, rng.randrange(0, n + 2)))
    for n, k in comb_pairs:
        yield ["comb", n, k, run(math.comb, n, k)]

    dist = statistics.NormalDist()
    ps = [0.975, 0.5, 0.025, 0.075, 0.0749, 0.925, 0.9251, 1e-300, 5e-324, 1 - 2**-53, 0.5 + 2**-53, 1e-10,
          0.999999, 0.42, 0.0001]
    ps += [rng.random() for _ in range(60)]
    for p in ps:
        yield ["inv_cdf", ftok(p), run(dist.inv_cdf, p)]


def main():
    for r in rows():
        print(json.dumps(r, ensure_ascii=False))


if __name__ == "__main__":
    main()
