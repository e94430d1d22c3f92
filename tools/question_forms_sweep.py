#!/usr/bin/env python3
"""Rewrites the numbers of the pack's documented questions into number forms
and counts how the question reader answers each form.

Every question text of the pack (the capabilities' documented questions, the
self-test forms and their checks) is taken; each number in it (not an
exponent, not part of a word) is rewritten into each form below, one number
and one form per variant, and the variants are read by `jx-probe ask`.

Three kinds of forms:
- forms the reader cannot take whole ("45²", "4５", "x1.75 m", "%45",
  "36 mS/cm^2^2", 1e-400 in a list of counts or 0/1 indicators): a SOLVED
  reading of such a variant has taken a value the question did not write (a
  part of the form, the form read as something else, or an optional input's
  default in place of the form), so it is counted as "other value"; unless
  the number stood for no input of the capability it was read as ("zz = x1",
  where nothing is placed: "not an input");
- forms that write the same number ("70kg" for "70 kg", "45e0", "45000e-3",
  "3rd" and "3 rd" for 3): a SOLVED reading is "as written" when its answer
  equals the answer to the question as documented, and "other value"
  otherwise;
- 1e-400 in a list of measured values (times, scores), which reads as about 0
  and may solve: only counted.

Usage (CPython 3.8 or later, no packages):
    python3 tools/question_forms_sweep.py build/tools/jx-probe [more probes...]
Each probe given (for instance a copy of the build before a change, and the
build after it) reads the same variants; one table per probe is printed, one
row per form: the number of variants, SOLVED readings, and the SOLVED
readings by kind as above. --jobs N runs N probes at a time (default 4);
--pack FILE reads another pack; --examples K prints K wrong readings a form.
"""
import argparse
import json
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
DEFAULT_PACK = HERE.parent / "halvenic-science" / "data" / "pack.json"

# A number as the reader's tokenizer reads one: not after a letter, digit,
# "_", "." or an exponent's caret (with or without its sign).
NUMBER = re.compile(r"(?<![\w.^])(?<!\^-)(-?)(\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)(?![\w.])")
# The unit written after a number: one blank, then a run without blanks,
# commas, semicolons or closing brackets.
UNIT = re.compile(r" ([A-Za-z\u00B5\u03BC\u03A9\u00B0][^\s,;\])?]*)")


def other_digit(d, zero):
    return chr(zero + ord(d) - ord("0"))


def replace_last_digit(n, zero):
    i = max(k for k, c in enumerate(n) if c.isdigit())
    return n[:i] + other_digit(n[i], zero) + n[i + 1:]


def replace_first_digit(n, zero):
    i = min(k for k, c in enumerate(n) if c.isdigit())
    return n[:i] + other_digit(n[i], zero) + n[i + 1:]


def ordinal(n):
    v = int(n)
    if v % 100 in (11, 12, 13):
        return n + "th"
    return n + {1: "st", 2: "nd", 3: "rd"}.get(v % 10, "th")


def is_whole(n):
    return n.isdigit()


FULL, ARABIC, DEVANAGARI = 0xFF10, 0x0660, 0x0966


def U(u):
    """The unit after the number, kept as written."""
    return " " + u if u else ""


def glued(suffix):
    """Writes suffix after the number's last character (before its unit)."""
    return lambda s, n, u: s + n + suffix + U(u)


def unit_tail(tail):
    """Writes tail against the number's unit; only for a number with a unit."""
    return lambda s, n, u: u and s + n + " " + u + tail


def whole(rewrite):
    """Only for a whole number written in digits without sign or unit."""
    return lambda s, n, u: None if s or u or not is_whole(n) else rewrite(n)


# Each form: (name, item of the issue, kind, rewrite). kind is True for a form
# the reader cannot take whole, False for one that writes the same number,
# None for one only counted. rewrite(sign, number, unit) gives the new text of
# sign + number (+ " " + unit when a unit follows), or None when the form does
# not apply to this number. The list forms are written by variants().
FORMS = [
    ("full-width last digit", 1, True, lambda s, n, u: s + replace_last_digit(n, FULL) + U(u)),
    ("Arabic-Indic last digit", 1, True, lambda s, n, u: s + replace_last_digit(n, ARABIC) + U(u)),
    ("Devanagari last digit", 1, True,
     lambda s, n, u: s + replace_last_digit(n, DEVANAGARI) + U(u)),
    ("full-width digit after", 1, True, glued("\uFF15")),
    ("full-width first digit", 1, True, lambda s, n, u: s + replace_first_digit(n, FULL) + U(u)),
    ("superscript 5 after", 2, True, glued("\u2075")),
    ("superscript 2 after", 2, True, glued("\u00B2")),
    ("superscript 3 after", 2, True, glued("\u00B3")),
    ("vulgar 1/2 after", 2, True, glued("\u00BD")),
    ("vulgar 3/4 after", 2, True, glued("\u00BE")),
    ("'x' before", 3, True, lambda s, n, u: None if s else "x" + n + U(u)),
    ("'e' before", 3, True, lambda s, n, u: None if s else "e" + n + U(u)),
    ("'x' before, with a decimal point", 3, True,
     lambda s, n, u: "x" + n + U(u) if not s and "." in n else None),
    ("unit + ^1^2", 4, True, unit_tail("^1^2")),
    ("unit + ^2^2", 4, True, unit_tail("^2^2")),
    ("unit + ^1^0", 4, True, unit_tail("^1^0")),
    ("unit + ^1x", 4, True, unit_tail("^1x")),
    ("unit + ^99999999999999999999", 4, True, unit_tail("^99999999999999999999")),
    ("unit + ^1.0000000000000000001", 4, True, unit_tail("^1.0000000000000000001")),
    ("unit + ^ (dangling)", 4, True, unit_tail("^")),
    ("unit + -1", 4, True, unit_tail("-1")),
    ("unit + / (dangling)", 4, True, unit_tail("/")),
    ("'%' before", 5, True, lambda s, n, u: "%" + s + n + U(u)),
    # A list entry: in a list of counts or 0/1 indicators 1e-400 is no count;
    # in a list of measured values it is about 0 and may solve.
    ("1e-400 in a count or 0/1 list", 7, True, None),
    ("-1e-400 in a count or 0/1 list", 7, True, None),
    ("1e-400 in a list of measures", 7, None, None),
    ("1e-400 for a number", 7, True, lambda s, n, u: "1e-400" + U(u)),
    # The forms of the earlier round (item 0): they stay unread.
    ("power (45^2)", 0, True, glued("^2")),
    ("letters after (45x)", 0, True, glued("x")),
    ("another number after (45.3.3)", 0, True,
     lambda s, n, u: s + n + (".3" if "." in n else ".3.3") + U(u)),
    ("doubled sign (--45)", 0, True, lambda s, n, u: "--" + n + U(u) if not s else None),
    ("plus-minus sign (\u00B145)", 0, True, lambda s, n, u: "\u00B1" + n + U(u) if not s else None),
    # Forms that write the same number.
    ("ordinal (3rd)", 6, False, whole(ordinal)),
    ("ordinal apart (3 rd)", 6, False, whole(lambda n: n + " " + ordinal(n)[len(n):])),
    ("as written", 0, False, lambda s, n, u: s + n + U(u)),
    ("unit against the number (12kg)", 0, False, lambda s, n, u: u and s + n + u),
    ("exponent e0 (1e3)", 0, False,
     lambda s, n, u: s + n + "e0" + U(u) if "e" not in n.lower() else None),
    ("exponent e-3 (2.5e-3)", 0, False,
     lambda s, n, u: s + n + "000e-3" + U(u) if n.isdigit() else None),
]


def question_texts(pack):
    seen, out = set(), []

    def add(q):
        if isinstance(q, str) and q not in seen:
            seen.add(q)
            out.append(q)

    for proc in pack["procedures"]:
        for q in proc.get("questions", []):
            add(q)
    for form in pack.get("forms", []):
        add(form.get("q"))
        for check in form.get("checks", []):
            add(check.get("q"))
    return out


def list_spans(q):
    """The [start, end) spans of bracketed lists."""
    spans, depth, start = [], 0, 0
    for i, c in enumerate(q):
        if c == "[":
            if depth == 0:
                start = i
            depth += 1
        elif c == "]" and depth:
            depth -= 1
            if depth == 0:
                spans.append((start, i + 1))
    return spans


# The list inputs that hold counts or 0/1 indicators.
COUNT_LISTS = {"counts", "tables", "events", "events1", "events2"}


def slot_symbol(q, at):
    """The symbol assigned by "=" or ":" just before position at, or None."""
    m = re.search(r"(\w+)\s*[=:]\s*$", q[:at])
    return m.group(1) if m else None


def variants(q):
    """(form index, variant text, slot symbol) for every number of q and form."""
    lists = list_spans(q)
    for m in NUMBER.finditer(q):
        span = next(((a, b) for a, b in lists if a < m.start() < b), None)
        sign, number = m.group(1), m.group(2)
        unit_m = None if span else UNIT.match(q, m.end())
        unit = unit_m.group(1) if unit_m else None
        end = unit_m.end() if unit_m else m.end()
        symbol = slot_symbol(q, span[0] if span else m.start())
        for f, (name, item, hostile, rewrite) in enumerate(FORMS):
            if "in a " in name:
                counts = symbol in COUNT_LISTS
                if span and ("count" in name) == counts:
                    lit = "-1e-400" if name.startswith("-") else "1e-400"
                    yield f, q[:m.start()] + lit + q[m.end():], symbol
                continue
            if span and item not in (1, 2, 5):
                continue  # unit forms and ordinals make no sense inside a list
            new = rewrite(sign, number, unit)
            if new:
                yield f, q[:m.start()] + new + q[end:], symbol


def read_all(probe, texts, jobs):
    """The AskResult of each text, by one jx-probe per chunk."""
    chunks = [texts[i::jobs] for i in range(jobs)]

    def run(chunk):
        p = subprocess.run([probe, "ask"], input="\n".join(chunk) + "\n", capture_output=True,
                           text=True, check=True)
        lines = p.stdout.splitlines()
        assert len(lines) == len(chunk), (probe, len(lines), len(chunk))
        return [json.loads(line) for line in lines]

    results = [None] * len(texts)
    with ThreadPoolExecutor(jobs) as ex:
        for j, rs in enumerate(ex.map(run, chunks)):
            for k, r in enumerate(rs):
                results[j + k * jobs] = r
    return results


def answer_key(r):
    a = r.get("answer")
    values = a.get("values") if isinstance(a, dict) and "values" in a else a
    return json.dumps(values, sort_keys=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("probes", nargs="+")
    ap.add_argument("--pack", default=str(DEFAULT_PACK))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--examples", type=int, default=0)
    args = ap.parse_args()

    pack = json.loads(Path(args.pack).read_text(encoding="utf-8"))
    inputs_of = {p["key"]: {i["symbol"] for i in p["inputs"]} for p in pack["procedures"]}
    questions = question_texts(pack)
    rows = []  # (form index, question index, variant, slot symbol)
    for qi, q in enumerate(questions):
        for f, v, symbol in variants(q):
            if "\n" not in v:
                rows.append((f, qi, v, symbol))
    print(f"{len(questions)} question texts, {len(rows)} variants", flush=True)

    for probe in args.probes:
        originals = read_all(probe, questions, args.jobs)
        results = read_all(probe, [row[2] for row in rows], args.jobs)
        # variants, SOLVED, with another value, as written, not an input
        counts = [[0, 0, 0, 0, 0] for _ in FORMS]
        examples = [[] for _ in FORMS]
        for (f, qi, v, symbol), r in zip(rows, results):
            c = counts[f]
            c[0] += 1
            if r.get("outcome") != "SOLVED":
                continue
            c[1] += 1
            hostile = FORMS[f][2]
            if hostile is None:
                continue
            if hostile:
                # "zz = x1": the form stood for no input of the capability
                # and nothing was placed from it.
                wrong = not (symbol and symbol not in inputs_of.get(r.get("capability"), ()))
                c[2 if wrong else 4] += 1
            else:
                orig = originals[qi]
                wrong = not (orig.get("outcome") == "SOLVED" and answer_key(orig) == answer_key(r))
                c[2 if wrong else 3] += 1
            if wrong and len(examples[f]) < args.examples:
                examples[f].append((v, json.dumps(r.get("inputs"), ensure_ascii=False)))
        print(f"\n{probe}")
        print(f"{'item':>4}  {'form':<36} {'variants':>9} {'SOLVED':>8} {'other value':>12} "
              f"{'as written':>11} {'not an input':>13}")
        for f, ((name, item, hostile, _), c) in enumerate(zip(FORMS, counts)):
            cols = [f"{x:>12}" for x in c[2:]] if hostile is not None else [f"{'-':>12}"] * 3
            print(f"{item:>4}  {name:<36} {c[0]:>9} {c[1]:>8} {cols[0]} {cols[1]:>11} {cols[2]:>13}")
            for v, inputs in examples[f]:
                print(f"        {v}\n          -> {inputs}")
        wrong = sum(c[2] for (_, _, h, _), c in zip(FORMS, counts) if h)
        print(f"forms not read whole, SOLVED with a value the question did not write: {wrong}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
