"""The everyday corpus: questions typed as people type them (terse and
verbose, symbols with and without "=", lists, the units people write), none
from the pack, each with the values it means (everyday_questions.jsonl,
beside this module: one JSON object a line, "key", "q", "values"). A meant
value is placed right when the reading names the meant capability and holds
the value on its input (quantities compared in SI, through the probe's unit
reader); placed wrong when the input holds another value, or an input the
question gives no value holds one. A reading of another capability places
none of the meant values; its values are counted apart. Printed: the values
placed right and wrong, the questions with no value, those read as another
capability and those SOLVED (apart, those SOLVED with a value not meant or
as another capability), with --examples K of the questions read worst.
"""
import json
from pathlib import Path

from .harness import as_list, as_number, unit_si

EVERYDAY = Path(__file__).resolve().parent / "everyday_questions.jsonl"


def everyday_questions():
    return [json.loads(line) for line in EVERYDAY.read_text(encoding="utf-8").splitlines()
            if line.strip()]


def unit_factors(probe, units):
    """unit text -> (factor, offset) for the units the probe reads."""
    return {u: (factor, offset) for u, (_, factor, offset) in unit_si(probe, units).items()}


def everyday_si(v, factors):
    """A number's value in SI (a quantity text converted), or None."""
    n = as_number(v)
    if not n:
        return None
    x, unit = n
    if not unit:
        return x
    if unit not in factors:
        return None
    factor, offset = factors[unit]
    return x * factor + offset


def everyday_same(placed, meant, factors):
    placed, meant = as_list(placed), as_list(meant)
    if isinstance(placed, list) or isinstance(meant, list):
        return (isinstance(placed, list) and isinstance(meant, list) and len(placed) == len(meant)
                and all(everyday_same(a, b, factors) for a, b in zip(placed, meant)))
    a, b = everyday_si(placed, factors), everyday_si(meant, factors)
    if a is not None and b is not None:
        return a == b or abs(a - b) <= 1e-9 * max(abs(a), abs(b))
    return placed == meant


def report_everyday(corpus, reading, probe, examples):
    units = set()
    for item in corpus:
        r = reading[item["q"]]
        for v in list(item["values"].values()) + list(r["inputs"].values()):
            n = as_number(v) if not isinstance(v, list) else None
            if n and n[1]:
                units.add(n[1])
    factors = unit_factors(probe, units)
    meant = right = wrong = other_cap = no_value = solved = solved_wrong = 0
    rows = []  # (right share, wrong, question, what was read)
    for item in corpus:
        r = reading[item["q"]]
        values = item["values"]
        meant += len(values)
        placed = r["inputs"]
        if not placed:
            no_value += 1
        good = bad = 0
        if r["capability"] == item["key"]:
            for symbol, v in placed.items():
                if symbol in values and everyday_same(v, values[symbol], factors):
                    good += 1
                else:
                    bad += 1
        elif placed:
            other_cap += 1
        right += good
        wrong += bad
        if r["outcome"] == "SOLVED":
            solved += 1
            if bad or r["capability"] != item["key"]:
                solved_wrong += 1
        rows.append((good / max(len(values), 1), -bad, item, r))
    n = len(corpus)
    print(f"\neveryday corpus ({EVERYDAY.name}): {n} questions over "
          f"{len({i['key'] for i in corpus})} capabilities, {meant} values meant")
    print(f"  placed right {right} ({100 * right / max(meant, 1):.1f} %), placed wrong {wrong}, "
          f"questions with no value {no_value} ({100 * no_value / max(n, 1):.1f} %), "
          f"read as another capability {other_cap}, SOLVED {solved}"
          + (f" ({solved_wrong} of them with a value not meant or another capability)"
             if solved_wrong else ""))
    if examples:
        rows.sort(key=lambda t: (t[1] == 0, t[0]))
        print(f"  the {examples} questions read worst (right share, wrong values):")
        for share, neg_bad, item, r in rows[:examples]:
            got = json.dumps(r["inputs"], ensure_ascii=False)
            print(f"    {share:4.0%} {-neg_bad} wrong | {item['q']}\n"
                  f"         meant {json.dumps(item['values'], ensure_ascii=False)}\n"
                  f"         read  {r['capability']} {r['outcome']} {got}")
