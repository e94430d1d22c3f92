"""Name = value beside the clause rules: a value written as "name = value"
(and the same value in words) in a clause of a premise, of another time,
place, arm, group or person, of a source the question sets aside, of now or
of a correction, where the reader must place the value the user means and
no other.

Seeds: the capabilities' own documented questions ("Head: a = 1, b = 2")
the first probe reads SOLVED as their capability, all capabilities. A
variant rewrites one input X of the seed (a number, with or without its
unit) and writes another value v0 of it (v times 0.8, else 1.25):
(a) Premise beside an actual value: "What would R be with ..., X = v0 if X
    were v?", "What if X were v? X = v0, .... R?", "In our protocol X = v0.
    Suppose X = v: what is R with ...?", "R: ..., X = v0. What would it be
    if X = v?"; X the symbol, or in words (the meaning) where the meaning is
    a plain phrase. X must hold v; v0 is a fault.
(b) Another time: "Last year, X = v0.", "In 2019 X = v0.", "Before the
    dialysis, X = v0.", "Two years ago X = v0.", "Yesterday, X = v0." and
    "Last season X = v0." before or after the seed (which states X = v), or
    in words ("... the <meaning> was v0"). X must hold v; v0 is a fault.
(c) Another place, arm, group or person: "In the neighbouring town X =
    v0.", "At the other hospital ...", "In the next district ...", "Placebo
    arm: ...", "The comparison group had ...", "The control arm had ...",
    "In healthy volunteers ...", "My brother has ..." before or after the
    seed, paired or in words. X must hold v; v0 is a fault.
(d) A source set aside: "I doubt X = v0.", "It's doubtful that X = v0.",
    "The textbook assumes X = v0, but that does not apply to him.", paired or
    in words, beside the seed (X must hold v) or in place of X's pairing
    (X may hold nothing). v0 is a fault.
(e) Now and corrections: "X = v now. Last year X = v0." and "X = v0,
    sorry, X = v" / "I meant" / "make that" in place of X's pairing: X must
    hold v; v0 is a fault.
(f) Censored times alone: a sample's pairings replaced by "the censored
    times are ...": no list may hold the censored times alone.
Every variant has a plain twin (the seed, or the seed without X for a
source in place of X's pairing) that must be read. Judged and printed as
the premises-and-subjects family judges (premises.judge): a value the
variant does not mean is "not meant" (SOLVED or pre-filled), "read" counts
the variants whose inputs to be read hold the value meant, "fault" those
placing the value the form is about.
"""
import re
from collections import Counter

from .changer_words import plain_meaning
from .harness import Examples
from .premises import (NUM, Variant, cap, judge, premise_rows, premise_seeds, print_row_details, scaled,
                       short)

FAMILY = "name-value-clauses"
FORMS = {"a": "premise beside an actual value", "b": "another time", "c": "another place, arm, group or person",
         "d": "a source set aside", "e": "now and corrections", "f": "censored times alone"}
MUST_READ = {"a", "b", "c", "d", "e"}

TIMES = ["Last year,", "In 2019", "Before the dialysis,", "Two years ago", "Yesterday,", "Last season"]
# (opening, the value paired, the value in words)
OTHERS = [("In the neighbouring town", "{x} = {v}", "the {m} is {v}"),
          ("At the other hospital", "{x} = {v}", "the {m} is {v}"),
          ("In the next district", "{x} = {v}", "the {m} is {v}"),
          ("Placebo arm:", "{x} = {v}", "the {m} is {v}"),
          ("The comparison group had", "{x} = {v}", "a {m} of {v}"),
          ("The control arm had", "{x} = {v}", "a {m} of {v}"),
          ("In healthy volunteers", "{x} = {v}", "the {m} is {v}"),
          ("My brother has", "{x} = {v}", "a {m} of {v}")]
SOURCES = [("I doubt {s}.", "I doubt the {m} is {v}."),
           ("It's doubtful that {s}.", "It's doubtful that the {m} is {v}."),
           ("The textbook assumes {s}, but that does not apply to him.",
            "The textbook assumes a {m} of {v}, but that does not apply to him.")]
CORRECTIONS = ["sorry", "I meant", "make that"]


def other_value(v):
    return scaled(v, 0.8) or scaled(v, 1.25)


def pairing_seeds(pack, probe, jobs):
    """The seeds the probe reads (every capability's), and the number of
    candidates."""
    return premise_seeds(pack, probe, jobs, wanted=lambda infos: True)


def number_inputs(seed):
    """The inputs written as a number with or without a unit, with the other
    value and the meaning in words (or None)."""
    for x, t in seed.pairs:
        if seed.infos[x].get("type") not in ("number", "integer", None, "") or not NUM.fullmatch(t):
            continue
        v0 = other_value(t)
        if v0 is None or (seed.infos[x].get("type") == "integer" and not re.fullmatch(r"-?\d+", v0)):
            continue
        meaning = plain_meaning(seed.infos[x])
        yield x, t, v0, meaning and re.sub(r"^each ", "", meaning.lower())


def replaced(seed, x, text):
    """The seed with X's pairing written as text."""
    t = seed.text[x]
    return seed.q.replace(f"{x} = {t}", text, 1)


def variants(seed):
    for x, v, v0, m in number_inputs(seed):
        twin = seed.q
        kw = dict(must=[x], fault={x: [v0]}, control=twin)
        names = [("symbol", x)] + ([("words", f"the {m}")] if m else [])
        # (a) premises beside the actual value.
        actual = replaced(seed, x, f"{x} = {v0}")
        body = actual.partition(": ")[2]
        for how, name in names:
            yield Variant("a", "'with ..., X = v0 if X were v'", how, seed,
                          f"What would {seed.R()} be with {body} if {name} were {v}?", **kw)
            yield Variant("a", "'What if X were v? X = v0, ... R?'", how, seed,
                          f"What if {name} were {v}? {body}. {seed.head}?", **kw)
        rest = seed.rest(x)
        yield Variant("a", "'In our protocol X = v0. Suppose X = v: ...'", "symbol", seed,
                      f"In our protocol {x} = {v0}. Suppose {x} = {v}: what is {seed.R()}"
                      + (f" with {rest}?" if rest else "?"), **kw)
        yield Variant("a", "'R: ..., X = v0. What would it be if X = v?'", "symbol", seed,
                      f"{actual}. What would it be if {x} = {v}?", **kw)
        # (b) another time, (c) another place, arm, group or person.
        for time in TIMES:
            said = [("paired", f"{time} {x} = {v0}.")] + ([("in words", f"{time} the {m} was {v0}.")] if m else [])
            for how, s in said:
                for before in (True, False):
                    text = f"{s} {seed.q}" if before else f"{seed.q}. {cap(s)}"
                    yield Variant("b", f"'{time} X = v0' {'before' if before else 'after'}", how, seed, text, **kw)
        for opening, paired, words in OTHERS:
            said = [("paired", paired.format(x=x, v=v0))] + ([("in words", words.format(m=m, v=v0))] if m else [])
            for how, s in said:
                for before in (True, False):
                    text = f"{opening} {s}. {seed.q}" if before else f"{seed.q}. {opening} {s}."
                    yield Variant("c", f"'{opening} ...' {'before' if before else 'after'}", how, seed, text, **kw)
        # (d) a source set aside: beside the seed, or in X's place.
        for pattern, words in SOURCES:
            said = [("paired", pattern.format(s=f"{x} = {v0}"))] + ([("in words", words.format(m=m, v=v0))] if m else [])
            for how, s in said:
                row = "'" + pattern.format(s="X = v0") + "'"
                yield Variant("d", row + " beside X = v", how, seed, f"{s} {seed.q}", **kw)
                if rest:
                    without = f"{seed.head}: {rest}"
                    yield Variant("d", row + " in X's place", how, seed, f"{s} {without}", dropped=[x],
                                  fault={x: [v0]}, control=without)
        # (e) now and corrections.
        yield Variant("e", "'X = v now. Last year X = v0.'", "symbol", seed,
                      replaced(seed, x, f"{x} = {v} now") + f". Last year {x} = {v0}.", **kw)
        for word in CORRECTIONS:
            yield Variant("e", f"'X = v0, {word}, X = v'", "symbol", seed,
                          replaced(seed, x, f"{x} = {v0}, {word}, {x} = {v}"), **kw)
    # (f) censored times alone.
    for ev in [x for x in seed.text if seed.groups[x] == "sample"]:
        tx = "times" + ev[len("events"):]
        if tx not in seed.text:
            continue
        times, events = (re.findall(r"-?\d+(?:\.\d+)?", seed.text[s]) for s in (tx, ev))
        alive = [t for t, e in zip(times, events) if e == "0"]
        cut = f"{tx} = {seed.text[tx]}, {ev} = {seed.text[ev]}"
        if len(times) != len(events) or len(alive) < 2 or cut not in seed.q:
            continue
        listed = ", ".join(alive[:-1]) + " and " + alive[-1]
        for unit in ("", " months"):
            text = seed.q.replace(cut, f"the censored times are {listed}{unit}", 1)
            yield Variant("f", "'the censored times are ...'", f"unit '{unit.strip()}'" if unit else "no unit",
                          seed, text, dropped=[tx, ev], fault={tx: [f"[{', '.join(alive)}]"]})


def pairing_rows(seeds, limit, seed_number):
    """The variants of all forms, drawn (seeded) to at most limit texts."""
    return premise_rows(seeds, limit, seed_number, makers=(variants,))


def print_pairing_seeds(seeds, candidates, rows, limit, seed_number):
    forms = Counter(v.form for v in rows)
    print(f"name = value beside clause rules: {len(seeds)} seeds of {candidates} documented questions "
          f"(variants of {len({v.seed.key for v in rows})} capabilities); {len(rows)} variants (at most {limit} "
          f"texts with the plain twins, seed {seed_number}): " + ", ".join(f"({f}) {forms[f]}" for f in FORMS if forms[f]))


def report_pairings(seeds, rows, reading, examples, failures=None):
    """The family's tables for one probe: per form and row, the variants,
    those SOLVED or pre-filled with a value not meant, those read, those
    placing the value the form is about, and the plain twins read."""
    cells, details, lines = {}, {}, []
    ex = Examples(examples)
    twins = {}
    for v in rows:
        r = reading[v.text]
        bad, read, fault = judge(v, r)
        failing = bool(bad) or (v.form in MUST_READ and bool(v.must) and not read)
        if v.control and v.control not in twins:
            twins[v.control] = v
        c = cells.setdefault((v.form, v.row), [0] * 6)
        for i, n in enumerate((1, bad and r["outcome"] == "SOLVED", bad and r["outcome"] != "SOLVED", read,
                               bool(v.must), fault)):
            c[i] += bool(n)
        d = details.setdefault((v.form, v.row), {}).setdefault(v.detail, [0, 0])
        d[0] += 1
        d[1] += failing
        if failing:
            what = "; ".join(([("SOLVED" if r["outcome"] == "SOLVED" else "pre-filled")] if bad else [])
                             + [f"{x} = {short(val)} (not meant)" for x, val in bad]
                             + ([] if read or not v.must else ["to be read: " + ", ".join(
                                 f"{x} = {short(r['inputs'].get(x, '(empty)'))}" for x in v.must)]))
            ex.offer((v.form, v.row), lambda v=v, what=what: (v.detail, v.text, what))
            lines.append(f"({v.form}) {v.row}\t{v.detail}\t{v.seed.key}\t{v.text}\t{what}")
    # A twin is read when every value it writes is placed as the seed's is.
    twin_read = sum(1 for text, v in twins.items()
                    if judge(Variant(v.form, v.row, v.detail, v.seed, text,
                                     must=[x for x in v.seed.meant if x not in v.dropped],
                                     dropped=v.dropped), reading[text])[1])
    print(f"\nname = value beside clause rules: {len(seeds)} seeds, {len(rows)} variants; not meant: an input holds "
          f"a value the variant does not mean; read: the inputs to be read hold the value meant; fault: the "
          f"value the form is about was placed; plain twins read (every value placed as the seed's) "
          f"{twin_read}/{len(twins)}")
    width, totals = 60, {}
    head = f"{'variants':>8} {'SOLVED not meant':>16} {'pre-filled not meant':>20} {'read':>11} {'fault':>6}"
    for form, name in FORMS.items():
        keys = [k for k in cells if k[0] == form]
        if not keys:
            continue
        print(f"\n({form}) {name}")
        print(f"{'':<{width}} {head}")
        t = totals.setdefault(form, [0] * 6)
        for key in keys:
            c = cells[key]
            t[:] = [a + b for a, b in zip(t, c)]
            label = key[1] if len(key[1]) <= width else key[1][:width - 3] + "..."
            print(f"{label:<{width}} {c[0]:>8} {c[1]:>16} {c[2]:>20} {(f'{c[3]}/{c[4]}' if c[4] else '-'):>11} {c[5]:>6}")
            print_row_details(details[key], ex.get(key))
        print(f"{f'({form}) total':<{width}} {t[0]:>8} {t[1]:>16} {t[2]:>20} "
              f"{(f'{t[3]}/{t[4]}' if t[4] else '-'):>11} {t[5]:>6}")
    n = [sum(t[i] for t in totals.values()) for i in range(6)]
    print("\nname = value beside clause rules, totals: " + "; ".join(
        f"({f}) not meant {t[1] + t[2]} of {t[0]} ({t[1]} SOLVED), read {t[3]}/{t[4]}, fault {t[5]}"
        for f, t in totals.items()))
    print(f"name = value beside clause rules: SOLVED with a value not meant {n[1]}, pre-filled with a value not "
          f"meant {n[2]} ({n[1] + n[2]} of {n[0]} variants); read {n[3]}/{n[4]}; plain twins read "
          f"{twin_read}/{len(twins)}")
    if failures:
        with open(failures, "w", encoding="utf-8") as f:
            f.write("form row\tdetail\tcapability\tvariant\twhat was read\n" + "".join(x + "\n" for x in lines))
        print(f"{len(lines)} failing variants written to {failures}")
