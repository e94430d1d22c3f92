"""The seeds of the meaning changers written in the forms the reader takes
rather than with a word of its tables: a symbol before its value, a count
over its total, two groups in order, a table row by row, two numbers joined
by "and", a list with its unit, a choice. Each form cuts its clause into a
documented question where the inputs it carries were paired, and expects
those inputs to hold what the question's reading holds; the clause, the
value and the seed are changer_words.py's.
"""
import re
from decimal import Decimal

from .changer_words import Seed, Value, fill, number_places, other_number, plain_meaning, simple_seed
from .harness import list_spans
from .places import dec, pairing_prefix

FORMS = ["symbol before its value", "count over its total", "two groups in order",
         "table row by row", "two numbers joined by and", "list with its unit", "choice"]


def symbol_seeds(bases, pack_inputs):
    for key, bs in bases.items():
        b = bs[0]
        for p in number_places(b, pack_inputs):
            yield simple_seed("form", FORMS[0], b, p, "{pos=} " + p.symbol + " {v}")
            yield simple_seed("form", FORMS[0], b, p, "{pos=} " + p.symbol + " {V=be} {v}")


def run_of(q, ps, symbols):
    """The places of symbols written in a row ("a = 1, b = 2"), in order, or
    None."""
    by = {p.symbol: p for p in ps}
    if not all(s in by for s in symbols):
        return None
    run = [by[s] for s in symbols]
    for x, y in zip(run, run[1:]):
        if q[x.end:pairing_prefix(q, y.start).start()] != ", ":
            return None
    return run


def count_value(e, n):
    """A count and N2 for it (twice it, or one more or less, within n)."""
    d = Decimal(e)
    alt = d * 2 if d * 2 <= Decimal(n) else (d + 1 if d + 1 <= Decimal(n) else d - 1)
    return dec(d), dec(alt)


COUNT_GROUPS = [("events_t", "n_t", ["{v} treated", "{v} in the treated group", "{v} in the treatment arm"]),
                ("events_c", "n_c", ["{v} controls", "{v} in the control group", "{v} on placebo"])]
GROUP_TEMPLATES = [("{e} cases in {t} person-years", "{e2} cases in {t2} person-years"),
                   ("{e} deaths in {t} person-months", "{e2} deaths in {t2} person-months")]
# The person-time words are read in the groups form only: their seeds are
# the everyday word's.
PERSON_TIME = ["person-years", "person-months", "person-weeks", "person-days"]


def count_seeds(bases, pack_inputs):
    """A count over its total ("15 of 100 treated"), alone or as one of two
    groups written in order ("... versus 30 of 100 controls")."""
    for key, bs in bases.items():
        for b in bs[:2]:
            ps = number_places(b, pack_inputs)
            run = run_of(b.q, ps, ["events_t", "n_t", "events_c", "n_c"])
            if not run:
                continue
            q, ins = b.q, b.reading["inputs"]
            lo, hi = pairing_prefix(q, run[0].start).start(), run[3].end
            texts = []
            for (e, n, templates), (ep, np_) in zip(COUNT_GROUPS, [run[:2], run[2:]]):
                texts.append([fill(t, v=ep.n + " of " + np_.n) for t in templates])
            for k, (e, n, templates) in enumerate(COUNT_GROUPS):
                ep, np_ = run[2 * k:2 * k + 2]
                x, alt = count_value(ep.n, np_.n)
                value = Value(x + " of " + np_.n, alt + " of " + np_.n)
                expected = {e: ins[e], n: ins[n]}
                for t in templates:
                    # The group alone, the other paired as documented.
                    other_lo = pairing_prefix(q, run[2 - 2 * k].start).start()
                    other = q[other_lo:run[3 - 2 * k].end]
                    if k == 0:
                        yield Seed("form", FORMS[1], key, q[:lo], t, value, ", " + other + q[hi:], expected)
                    else:
                        yield Seed("form", FORMS[1], key, q[:lo] + other + ", ", t, value, q[hi:], expected)
                    # Both groups in order.
                    for o in texts[1 - k][:1]:
                        if k == 0:
                            yield Seed("form", FORMS[2], key, q[:lo], t, value, " versus " + o + q[hi:], expected)
                        else:
                            yield Seed("form", FORMS[2], key, q[:lo] + o + " versus ", t, value, q[hi:], expected)


def group_seeds(bases, pack_inputs):
    """Two person-time groups in the order of their inputs."""
    for key, bs in bases.items():
        for b in bs[:2]:
            ps = number_places(b, pack_inputs)
            run = run_of(b.q, ps, ["events1", "time1", "events2", "time2"])
            if not run:
                continue
            q, ins = b.q, b.reading["inputs"]
            lo, hi = pairing_prefix(q, run[0].start).start(), run[3].end
            written = [(t, t2, "form", FORMS[2]) for t, t2 in GROUP_TEMPLATES]
            written += [(f"{{e}} events in {{t}} {w}", f"{{e2}} events in {{t2}} {w}", "everyday", w)
                        for w in PERSON_TIME]
            for t, t2, source, entry in written:
                groups = []
                for ep, tp in (run[:2], run[2:]):
                    x, alt = count_value(ep.n, "1e12")
                    groups.append((fill(t, e=x, t=tp.n), fill(t2, e2=alt, t2=tp.n)))
                for k, (e, n) in enumerate((("events1", "time1"), ("events2", "time2"))):
                    value = Value(groups[k][0], groups[k][1])
                    expected = {e: ins[e], n: ins[n]}
                    if k == 0:
                        yield Seed(source, entry, key, q[:lo], "{v}", value,
                                   " versus " + groups[1][0] + q[hi:], expected)
                    else:
                        yield Seed(source, entry, key, q[:lo] + groups[0][0] + " versus ", "{v}",
                                   value, q[hi:], expected)


def list_places(q):
    """(symbol, start of the pairing, start, end) of each "name = [...]"."""
    for a, z in list_spans(q):
        m = re.search(r"(\w+)\s*=\s*$", q[:a])
        if m:
            yield m.group(1), m.start(), a, z


def list_numbers(text):
    return re.findall(r"-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?", text)


def bumped(numbers, at):
    out = list(numbers)
    out[at] = other_number(out[at])
    return out


ROW_TEMPLATES = ["an agreement table with rows {v}", "counts rows {v}", "a table with rows {v}"]


def table_seeds(bases, pack_inputs):
    """A table written row by row: "rows 20 5 1 / 4 30 6 / 0 3 31"."""
    for key, bs in bases.items():
        for b in bs[:1]:
            q = b.q
            for symbol, lo, a, z in list_places(q):
                info = pack_inputs[key].get(symbol, {})
                if info.get("type") != "matrix" or symbol not in b.reading["inputs"]:
                    continue
                rows = [list_numbers(r) for r in re.findall(r"\[([^\[\]]*)\]", q[a:z])]
                if not rows or any(not r for r in rows):
                    continue
                alt = [bumped(rows[0], 0)] + rows[1:]
                value = Value(" / ".join(" ".join(r) for r in rows), " / ".join(" ".join(r) for r in alt))
                for t in ROW_TEMPLATES:
                    yield Seed("form", FORMS[3], key, q[:lo], t, value, q[z:],
                               {symbol: b.reading["inputs"][symbol]})
            # A 2x2 table of four counts "a = .., b = .., c = .., d = ..".
            ps = number_places(b, pack_inputs)
            run = run_of(q, ps, ["a", "b", "c", "d"])
            if run and all(pack_inputs[key][s]["type"] == "integer" for s in "abcd"):
                lo, hi = pairing_prefix(q, run[0].start).start(), run[3].end
                n = [p.n for p in run]
                value = Value(f"{n[0]} {n[1]} / {n[2]} {n[3]}",
                              f"{other_number(n[0], True)} {n[1]} / {n[2]} {n[3]}")
                expected = {s: b.reading["inputs"][s] for s in "abcd"}
                for t in ROW_TEMPLATES[1:]:
                    yield Seed("form", FORMS[3], key, q[:lo], t, value, q[hi:], expected)


UNIT_IN_MEANING = re.compile(r"\bin (\S+?)(?:[,)]|$| at| strictly)")


def list_unit(info):
    """The unit a list input's values are in: the one its meaning names, or
    h for times and mg/L for concentrations."""
    meaning = info.get("meaning", "")
    m = UNIT_IN_MEANING.search(meaning)
    if m and re.search(r"[A-Za-z]", m.group(1)) and m.group(1) not in ("one", "that", "the"):
        return m.group(1)
    head = re.split(r" at |,|\(", meaning)[0].strip().lower()
    if head.endswith("times"):
        return "h"
    if head.endswith("concentrations"):
        return "mg/L"
    return None


def list_seeds(bases, pack_inputs):
    """Two numbers joined by "and" after a list input's name ("b 0 and 1000
    s/mm^2"), and a list with its unit ("t = [0, 1, 2] h")."""
    for key, bs in bases.items():
        for b in bs[:1]:
            q = b.q
            for symbol, lo, a, z in list_places(q):
                info = pack_inputs[key].get(symbol, {})
                if info.get("type") != "vector" or symbol not in b.reading["inputs"]:
                    continue
                numbers = list_numbers(q[a:z])
                expected = {symbol: b.reading["inputs"][symbol]}
                unit = list_unit(info)
                if len(numbers) == 2:
                    alt = bumped(numbers, 1)
                    names = [symbol]
                    first = (plain_meaning(info) or info.get("meaning", "")).split(" ")[0]
                    if first.endswith("s") and first.isalpha() and first.lower() != symbol.lower():
                        names.append(first)
                    for name in names:
                        for u in ([""] + ([" " + unit] if unit else [])):
                            value = Value(numbers[0] + " and " + numbers[1] + u,
                                          alt[0] + " and " + alt[1] + u)
                            yield Seed("form", FORMS[4], key, q[:lo], name + " {v}", value, q[z:], expected)
                if unit and len(numbers) >= 2:
                    alt = bumped(numbers, len(numbers) - 1)
                    value = Value(q[a:z] + " " + unit, "[" + ", ".join(alt) + "] " + unit)
                    yield Seed("form", FORMS[5], key, q[:lo], symbol + " = {v}", value, q[z:], expected)


# The phrases a choice is written in: those of its input, by symbol, and for
# every choice the plain ones, {s} the last word of the input's meaning.
CHOICE_TEMPLATES = {
    "sex": ["for a {v}", "a {v} patient", "{who=the patient} {V=be} {v}"],
    "equation": ["by the {v} equation", "using the {v} equation"],
    "end": ["with a {v} end", "the far end {V=be} {v}"],
    "method": ["by the {v} trapezoidal method", "by the {v} method", "with {v} trapezoids"],
    "model": ["the {v} model", "a {v} Windkessel"],
}
GENERIC_CHOICE = ["by the {v} {s}", "with the {v} {s}"]


def choice_spellings(c):
    out = [c]
    if "_" in c:
        out.append(c.replace("_", "-"))
    return out


def choice_seeds(bases, pack_inputs):
    for key, bs in bases.items():
        for b in bs[:2]:
            q = b.q
            for symbol, info in pack_inputs[key].items():
                if info.get("type") != "choice" or symbol not in b.reading["inputs"]:
                    continue
                m = re.search(r"\b" + re.escape(symbol) + r" = (\w+)", q)
                if not m:
                    continue
                chosen = m.group(1)
                others = [c for c in info.get("choices", []) if c != chosen]
                if not others:
                    continue
                word = (plain_meaning(info) or symbol).split(" ")[-1]
                templates = CHOICE_TEMPLATES.get(symbol, []) + [fill(t, s=word) for t in GENERIC_CHOICE]
                cut = re.search(r"(, )?" + re.escape(m.group(0)), q)
                for x, y in zip(choice_spellings(chosen), choice_spellings(others[0]) * 2):
                    for t in templates:
                        yield Seed("form", FORMS[6], key, q[:cut.start()] + (cut.group(1) or ""), t,
                                   Value(x, y, choice=True), q[cut.end():],
                                   {symbol: b.reading["inputs"][symbol]})
