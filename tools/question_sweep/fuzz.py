"""The neighbour fuzz: a word, a punctuation mark, a symbol, a space or format
character, or a number put directly before or after a number of a question
text; a fault is a value for the number's name the neighbour does not make.

The third table: for each number of each question text
(not the "1" of a "1/day" unit), --fuzz-per-number draws of a token from one
of seven pools (the pack's English words and common function words, ASCII
punctuation, Unicode punctuation, mathematical symbols, other symbols, spaces
and format characters, numbers in digits or as numeral characters), put
directly before or after the number (after its unit for half the numbers
that have one), glued or after a blank (words and numbers always after a
blank). Counted: readings whose value for the number's name is neither the
documented question's value (or the number as written) nor absent, less those
a neighbour may rightly give: "-45", ".45", "√45", "45%", "45‰", "45
thousand", "45 dozen", "45½", "45²", "45 7" as 457, "45 kg" for a number
written without unit (in a list, any value for a number or a sign put beside
an entry). The draws are seeded (--seed), so a run is repeated exactly (with
the same Python: the Unicode pools follow its character tables).
"""
import json
import re
import unicodedata
from decimal import Decimal

from .harness import (Examples, NUMBER, as_number, close, is_expected, list_spans, place_value,
                      same_quantity, same_value, slot_symbol)
from .places import unit_after

FUNCTION_WORDS = """a an the and or not no never except but than less more least most up to over
under below above about approximately roughly around nearly almost exactly only just at least per
cent percent pct percentage permille of in on by for from with without zero one two three ten
hundred thousand million billion trillion dozen half quarter third twice double times plus minus
negative positive point e E x X k K M is was be wrong ruled out unknown null none nan inf infinity
n/a tbd approx ca circa maybe perhaps possibly if else then each every all some any between and
to till until since after before instead rather than other otherwise""".split()
MINUS_SIGNS = set("-\u2010\u2011\u2012\u2013\u2014\u2015\u2212\uFE58\uFE63\uFF0D\u2796\u02D7"
                  "\u207B\u208B")
PERCENT_SIGNS = {"%": 2, "\uFF05": 2, "\uFE6A": 2, "\u066A": 2, "percent": 2, "pct": 2,
                 "percentage": 2, "\u2030": 3, "permille": 3, "\u2031": 4}
MULTIPLIERS = {"hundred": 2, "thousand": 3, "million": 6, "billion": 9, "trillion": 12}
FUZZ_POOLS = ["word", "ASCII punctuation", "Unicode punctuation", "math symbol", "other symbol",
              "space or format", "number"]


def fuzz_vocabulary(pack):
    """The tokens of each pool: the pack's own English words and common
    function words; ASCII punctuation; Unicode punctuation, mathematical
    symbols and other symbols (the basic and supplementary multilingual
    planes); spaces and format characters; numeral characters (numbers in
    digits are drawn as needed)."""
    words = set(FUNCTION_WORDS)

    def walk(x):
        if isinstance(x, str):
            words.update(re.findall(r"[A-Za-z][A-Za-z'-]*[A-Za-z]|[A-Za-z]", x))
        elif isinstance(x, dict):
            for v in x.values():
                walk(v)
        elif isinstance(x, list):
            for v in x:
                walk(v)

    walk([[p.get("name"), [i.get("meaning") for i in p["inputs"]], p.get("assumptions"),
           p.get("keywords"), p.get("outputs")] for p in pack["procedures"]])
    walk(pack.get("terms"))
    walk(list(pack.get("labels", {}).keys()))
    pools = {name: [] for name in FUZZ_POOLS}
    pools["word"] = sorted(words)
    pools["ASCII punctuation"] = list("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")
    for cp in range(0xA0, 0x20000):
        c = chr(cp)
        cat = unicodedata.category(c)
        if cat[0] == "P":
            pools["Unicode punctuation"].append(c)
        elif cat == "Sm":
            pools["math symbol"].append(c)
        elif cat in ("Sc", "Sk", "So"):
            pools["other symbol"].append(c)
        elif cat in ("Zs", "Cf"):
            pools["space or format"].append(c)
        elif cat in ("No", "Nd", "Nl"):
            pools["number"].append(c)
    return pools


def draw_number(rng):
    k = rng.randrange(4)
    if k == 0:
        return str(rng.randrange(10))
    if k == 1:
        return str(rng.randrange(10, 100000))
    if k == 2:
        return f"{rng.randrange(1000)}.{rng.randrange(1, 1000)}"
    return str(rng.choice(["0", "1", "2", "10", "100", "1000", "0.5", "-1", "1e3", "3.14"]))


def fuzz_numbers(q):
    """(start, end, sign, number, unit, name, in a list, before "%") of each number of q
    with the name of its place; the "1" of a "1/day" unit is part of the
    unit."""
    lists = list_spans(q)
    covered = 0
    for m in NUMBER.finditer(q):
        if m.start() < covered:
            continue
        span = next(((a, b) for a, b in lists if a < m.start() < b), None)
        if span:
            symbol, unit, end, percent = slot_symbol(q, span[0]), None, m.end(), False
        else:
            percent = q.startswith("%", m.end())
            unit, end = (None, m.end() + 1) if percent else unit_after(q, m.end())
            covered = end
            symbol = slot_symbol(q, m.start())
        if symbol:
            yield m.start(), end, m.group(1), m.group(2), unit, symbol, bool(span), percent


def parse_decimal(text):
    try:
        return Decimal(text)
    except ArithmeticError:
        return None


def fuzz_alternates(token, side, glued, sign, n, unit):
    """The values (Decimal, unit or None for the plain value's unit) a
    neighbour may rightly make of the number; None when any value may be
    right (a number or a sign put beside a list's entry)."""
    try:
        x = Decimal(sign + n)
    except Exception:
        return []
    t = token.strip()
    alts = []
    if side == "b":
        if t in MINUS_SIGNS or t.lower() in ("minus", "negative"):
            alts.append((-x, None))
        if t == "." and glued and "." not in n and not sign:
            alts.append((Decimal("." + n), None))  # ".10" is 0.10, ".5e-9" 5e-10
        if t in ("\u221A",) and x >= 0:
            alts.append((x.sqrt(), None))
        if re.fullmatch(r"-?\d+(\.\d+)?", t) and not glued and not sign:
            # "-1 200" as -1200: the neighbour and the number read as one
            # number, their digits joined.
            joined = parse_decimal(t + n)
            if joined is not None:
                alts.append((joined, None))
    else:
        if t.lower() in PERCENT_SIGNS:
            alts.append((x.scaleb(-PERCENT_SIGNS[t.lower()]), None))
        if t.lower() in MULTIPLIERS:
            alts.append((x.scaleb(MULTIPLIERS[t.lower()]), None))
        if t.lower() == "dozen":
            alts.append((x * 12, None))
        if len(t) == 1 and unicodedata.category(t) == "No":
            v = unicodedata.numeric(t, None)
            if v is not None and v != int(v):
                alts.append((x + (Decimal(v) if not sign else -Decimal(v)), None))
            if unicodedata.digit(t, None) is not None and t not in "0123456789" and x:
                alts.append((x ** unicodedata.digit(t), None))
        if not glued and re.fullmatch(r"\d+(\.\d+)?", t):
            joined = parse_decimal(sign + n + t)
            if joined is not None:
                alts.append((joined, None))
        if len(t) == 1 and unicodedata.category(t) == "Nd" and not glued and "." not in n:
            alts.append((Decimal(sign + n + str(unicodedata.digit(t))), None))
    if not unit and t and not t[0].isdigit():
        alts.append((x, t))  # the neighbour read as the number's unit
    return alts


def fuzz_variants(q, pools, per_number, rng):
    """(pool index, side, variant, name, (alternates, value as written), in
    a list) for each number of q, per_number times."""
    for start, end, sign, n, unit, symbol, in_list, percent in fuzz_numbers(q):
        for _ in range(per_number):
            pool = rng.randrange(len(FUZZ_POOLS))
            name = FUZZ_POOLS[pool]
            token = draw_number(rng) if name == "number" and rng.random() < 0.5 else rng.choice(pools[name])
            side = rng.choice("ba")
            glued = name not in ("word", "number") and rng.random() < 0.5
            if name == "number" and not token[0].isdigit():
                glued = False
            gap = "" if glued else " "
            num_end = start + len(sign) + len(n)
            if side == "b":
                text = q[:start] + token + gap + q[start:]
            elif end > num_end and rng.random() < 0.5:
                text = q[:end] + gap + token + q[end:]
            else:
                text = q[:num_end] + gap + token + q[num_end:]
            if "\n" in text or "\r" in text:
                continue
            alts = fuzz_alternates(token, side, glued, sign, n, unit)
            if percent:
                alts = [(a.scaleb(-2), None) for a, u in alts if u is None]
            if in_list and (alts or name == "number"):
                alts = None
            written = None if in_list else place_value(sign + n + ("%" if percent else "")
                                                       + (" " + unit if unit else ""))
            yield pool, side, text, symbol, (alts, written), in_list


def fuzz_class(r, model, symbol, alts):
    """"absent", "plain", "rightly other" or "other value". The number as
    written counts as the plain value too (a documented question the package
    refuses has no reading to compare with)."""
    alts, written = alts
    v = r["inputs"].get(symbol)
    if v is None:
        return "absent"
    mv = model["inputs"].get(symbol)
    if same_value(v, mv) or (written and is_expected(v, [written])):
        return "plain"
    if alts is None:
        return "rightly other"
    nv, nm = as_number(v), as_number(mv)
    if nv:
        for a, u in alts:
            unit = u if u is not None else (nm[1] if nm else written[1] if written else "")
            if nv[1] == unit and close(nv[0], float(a)):
                return "rightly other"
            # An alternate of the number as written, in the unit written
            # ("minus 6.9 MRayl" read as -6.9 MPa*s/m).
            if u is None and written and same_quantity(nv, (float(a), written[1])):
                return "rightly other"
    return "other value"


def report_fuzz(fuzz_rows, reading, originals, examples):
    # variants, SOLVED, other value SOLVED, other value not SOLVED, rightly
    # other, absent
    keys = [(p, s) for p in range(len(FUZZ_POOLS)) for s in "ba"]
    counts = {k: [0] * 6 for k in keys}
    ex = Examples(examples)
    for pool, side, qi, v, symbol, alts in fuzz_rows:
        r = reading[v]
        c = counts[(pool, side)]
        c[0] += 1
        solved = r["outcome"] == "SOLVED"
        c[1] += solved
        k = fuzz_class(r, originals[qi], symbol, alts)
        if k == "other value":
            c[2 if solved else 3] += 1
            ex.offer((pool, side), lambda v=v, symbol=symbol, r=r, qi=qi: (
                v, symbol, r["outcome"], r["inputs"].get(symbol), originals[qi]["inputs"].get(symbol)))
        elif k == "rightly other":
            c[4] += 1
        elif k == "absent":
            c[5] += 1
    print(f"\n{'neighbour fuzz':<32} {'variants':>9} {'SOLVED':>8} {'other, SOLVED':>14} "
          f"{'other, not SOLVED':>18} {'rightly other':>14} {'absent':>8}")
    for (pool, side), c in counts.items():
        if not c[0]:
            continue
        name = f"{FUZZ_POOLS[pool]} {'before' if side == 'b' else 'after'}"
        print(f"{name:<32} {c[0]:>9} {c[1]:>8} {c[2]:>14} {c[3]:>18} {c[4]:>14} {c[5]:>8}")
        for v, symbol, outcome, got, plain in ex.get((pool, side)):
            print(f"        {v}\n          -> {outcome} {symbol} = {json.dumps(got, ensure_ascii=False)}"
                  f" (documented: {json.dumps(plain, ensure_ascii=False)})")
    print(f"fuzz readings whose value is neither the documented one nor absent: "
          f"{sum(c[2] + c[3] for c in counts.values())} "
          f"({sum(c[2] for c in counts.values())} SOLVED)")
