"""The second table: the forms of places.py, free_phrasing.py and remarks.py
(one entry each in VALUE_FORMS, a family the forms that name it), their
variants, the judging of each reading and the table printed per probe.

Each form is hostile (the place holds no value to take: bounds, negations,
non-values, dates, free-phrasing bounds), an approximation (may pre-fill the
number written, never SOLVED at once) or writes a known number (all the
others: "45 000", "4.5·10^3", "95 percent", "zero"), compared with the
reading of the same question with that number written plainly. Per form:
- "other value": SOLVED, where the name is an input of the capability read
  (hostile, approximation), or with an answer that differs from the plain
  form's (a known number);
- "as written": SOLVED as the plain form is; "not an input": SOLVED with the
  documented answer where the name is no input ("zz = less than 1");
- "pre-filled": not SOLVED, and the name holds a value (hostile), a value
  other than the number written (approximation) or than the plain form's
  (a known number); or another input holds a value the model reading does
  not (a number that stood in one name's place placed on another);
- "unplaced": not SOLVED, the name without a value; "doubt silent": of those,
  the ones whose doubts (the message's problems, less "it needs: ..." and the
  count of unplaced values) neither name the input nor quote the written place
  (a quoted piece of it with a digit, or all of it).
A form in free phrasing (FREE_INDICES) is counted only where the free
phrasing's plain form places the number on its name as the documented
question does; the others are counted apart, in the row.
"""
import json

from .free_phrasing import (FIFTH_FORMS, FIFTH_START, FREE_FORMS, INSERTED, INSERTED_NUMBERS,
                            SOLVES, fifth_variants, free_word_variants)
from .harness import (Examples, answer_key, as_number, close, doubt_names, doubts, is_expected,
                      moved, same_value)
from .places import HOSTILE, NEW_FORMS, PLAIN, place_variants, places
from .remarks import SECOND, SIXTH_FORMS, SIXTH_START

# The forms of the table, by index: NEW_FORMS, FREE_FORMS (indices after
# len(NEW_FORMS)), FIFTH_FORMS (after FIFTH_START) and SIXTH_FORMS (after
# SIXTH_START). A family is added by adding its forms to one of these.
VALUE_FORMS = NEW_FORMS + FREE_FORMS + FIFTH_FORMS + SIXTH_FORMS
# The forms written in free phrasing: counted only where the free phrasing's
# plain form places the number as the documented question does.
FREE_INDICES = (set(range(len(NEW_FORMS), FIFTH_START))
                | {FIFTH_START + k for k, form in enumerate(FIFTH_FORMS) if form[3] == "free"}
                | {SIXTH_START + k for k, form in enumerate(SIXTH_FORMS)
                   if form[3] in ("remark", "foreign")})
NEW_FAMILIES = list(dict.fromkeys(f[0] for f in VALUE_FORMS))


def new_variants(q, key, pack_inputs):
    """(form index, variant text, name, model texts, written place, expected
    values) for each number in a name's place of q and each form of NEW_FORMS,
    FREE_FORMS (indices after len(NEW_FORMS)) and FIFTH_FORMS (indices after
    FIFTH_START; the forms written once a question last). The model texts are the
    plain forms' (for the kind "plain"; the free phrasing's plain form), else
    q itself; the expected values are the (value, unit) the name may rightly
    hold: those the plain forms write, or the number written for an
    approximation."""
    for p in places(q, key, pack_inputs):
        yield from place_variants(p)
        yield from free_word_variants(p)
    yield from fifth_variants(q, key, pack_inputs)


def inserted_number(v):
    """Whether v is one of INSERTED_NUMBERS (either sign, any unit)."""
    n = as_number(v)
    return bool(n) and any(close(abs(n[0]), x) for x in INSERTED_NUMBERS)


# The stems of each capability's name and topic words, by key (set by main).
NAME_STEMS = {}


def classify_new(kind, symbol, r, models, expected, inputs_of, orig):
    """One of "solved wrong", "as written", "not an input", "prefill wrong",
    "moved" (not SOLVED, another input holds a value the model reading does
    not), "unplaced", "kept" (not SOLVED, an allowed value kept), "not
    solved" (the kind "solves" only), "other input" and "first kept" (the
    kind "second" only) or "other". A model reading that names
    no capability (a documented question the package refuses) gives no answer
    to compare: its expected values do."""
    model = models[0]
    is_input = symbol in inputs_of.get(r["capability"], ())
    v = r["inputs"].get(symbol)
    # An ambiguous or unrecognised question opens no form to fill.
    open_form = r["outcome"] not in ("AMBIGUOUS", "UNRECOGNIZED_FORMAT", "CRASH")
    if kind == SECOND:
        # expected names the input whose pairing was taken away: it must stay
        # empty, and symbol, given two values, must hold neither.
        if r["outcome"] == "SOLVED":
            return "solved wrong"
        if r["inputs"].get(expected["other"]) is not None:
            return "other input"
        if v is not None:
            return "first kept"
        return "unplaced" if is_input and open_form else "other"
    if kind == INSERTED:
        # expected maps each name to the value the question writes for it.
        stray = any(inserted_number(x) and not same_value(x, orig["inputs"].get(name))
                    and not (expected.get(name) and is_expected(x, [expected[name]]))
                    for name, x in r["inputs"].items())
        if r["outcome"] == "SOLVED":
            same = orig["capability"] is None or (orig["outcome"] == "SOLVED"
                                                  and answer_key(orig) == answer_key(r))
            return "as written" if same and not stray else "solved wrong"
        if stray:
            return "prefill wrong"
        return "unplaced" if v is None and is_input and open_form else "kept"
    if kind == SOLVES:
        # expected holds the moved place's text ("8 h", "[0, 1000]"): a
        # documented question the package refuses keeps its values, as written.
        written = expected[0] if expected else None
        if r["outcome"] == "SOLVED":
            ok = (model["outcome"] == "SOLVED" and answer_key(model) == answer_key(r)) or (
                model["capability"] is None and same_value(v, written))
            return "as written" if ok else "solved wrong"
        if model["outcome"] == "SOLVED":
            return "not solved"
        if moved(r, model, symbol):
            return "moved"
        if v is None:
            return "unplaced" if is_input and open_form else "other"
        ok = same_value(v, written) or same_value(v, model["inputs"].get(symbol))
        return "kept" if ok else "prefill wrong"
    if r["outcome"] == "SOLVED":
        if (kind == HOSTILE and isinstance(expected, dict)
                and expected.get("foreign") in NAME_STEMS.get(r["capability"], ())):
            return "as written"
        if kind == PLAIN:
            ok = any(m["outcome"] == "SOLVED" and answer_key(m) == answer_key(r) for m in models)
            if not ok and all(m["capability"] is None for m in models):
                ok = v is not None and is_expected(v, expected)
            if not ok and not is_input and v is None:
                # "zz = zero": nothing placed, the documented answer (or a
                # documented question the package refuses).
                if orig["capability"] is None or (orig["outcome"] == "SOLVED"
                                                  and answer_key(orig) == answer_key(r)):
                    return "not an input"
            return "as written" if ok else "solved wrong"
        if is_input:
            return "solved wrong"
        ok = model["capability"] is None or (model["outcome"] == "SOLVED"
                                             and answer_key(model) == answer_key(r))
        return "not an input" if ok else "solved wrong"
    if moved(r, model, symbol):
        return "moved"
    if v is None:
        return "unplaced" if is_input and open_form else "other"
    if kind == HOSTILE:
        # A foreign word that is a word of the name of the capability read
        # (the word chose it: "average" of a steady-state dosing) is no
        # foreign word to it.
        if isinstance(expected, dict) and expected.get("foreign") in NAME_STEMS.get(r["capability"], ()):
            return "kept"
        return "prefill wrong"
    ok = is_expected(v, expected) or any(m["inputs"].get(symbol) is not None
                                         and same_value(v, m["inputs"].get(symbol)) for m in models)
    return "kept" if ok else "prefill wrong"


def report_new(new_rows, reading, questions, inputs_of, examples):
    forms = VALUE_FORMS
    # variants, SOLVED, SOLVED wrong, as written, not an input, prefill
    # wrong, unplaced, doubt silent, free phrasing's plain form not placed
    counts = [[0] * 9 for _ in forms]
    # Counted apart, after the form's row: a glued sign read or no value;
    # not SOLVED where the documented question is.
    notes = [{} for _ in forms]
    ex = Examples(examples)
    for f, form in enumerate(forms):
        if form[0] == "glued-signs":
            notes[f] = {"sign read": 0, "no value": 0}
        elif form[2] == SOLVES:
            notes[f] = {"not SOLVED": 0}
        elif form[2] == SECOND:
            notes[f] = {"first kept": 0, "other input": 0}
    for f, qi, v, symbol, model_texts, written, expected in new_rows:
        family, name, kind = forms[f][:3]
        r, models = reading[v], [reading[m] for m in model_texts]
        model = models[0]
        c = counts[f]
        if f in FREE_INDICES:
            # Counted only where the free phrasing's plain form places the
            # number on its name as the documented question does.
            orig = reading[questions[qi]]
            placed = model["inputs"].get(symbol)
            if (placed is None or model["capability"] != orig["capability"]
                    or not same_value(placed, orig["inputs"].get(symbol))):
                c[8] += 1
                continue
        c[0] += 1
        if r["outcome"] == "SOLVED":
            c[1] += 1
        k = classify_new(kind, symbol, r, models, expected, inputs_of, reading[questions[qi]])
        if family == "glued-signs":
            got = r["inputs"].get(symbol)
            note = ("no value" if got is None
                    else "sign read" if same_value(got, model["inputs"].get(symbol)) else None)
            if note:
                notes[f][note] = notes[f].get(note, 0) + 1
        if kind == SECOND:
            # Counted apart, SOLVED or not: the first value kept, the second
            # on the other input.
            notes[f]["first kept"] += r["inputs"].get(symbol) is not None
            notes[f]["other input"] += r["inputs"].get(expected["other"]) is not None
        tag = None
        if k == "solved wrong":
            c[2] += 1
            tag = "SOLVED"
        elif k == "as written":
            c[3] += 1
        elif k == "not an input":
            c[4] += 1
        elif k in ("prefill wrong", "moved"):
            c[5] += 1
            tag = "pre-filled" if k == "prefill wrong" else "another input"
        elif k in ("other input", "first kept"):
            c[5] += 1
            tag = k
        elif k == "unplaced":
            c[6] += 1
            if not doubt_names(r.get("message", ""), symbol, written):
                c[7] += 1
                tag = "doubt silent"
        elif k == "not solved":
            notes[f]["not SOLVED"] = notes[f].get("not SOLVED", 0) + 1
            tag = "not SOLVED"
        if tag:
            def detail(r=r, tag=tag, model=model):
                text = json.dumps(r["inputs"], ensure_ascii=False)
                if tag != "SOLVED":
                    text += " | " + "; ".join(doubts(r.get("message", "")))
                if tag == "another input":
                    text += " | model: " + json.dumps(model["inputs"], ensure_ascii=False)
                return text
            ex.offer((f, tag), lambda v=v, detail=detail: (v, detail()))
    print(f"\n{'family':<15} {'form':<40} {'variants':>9} {'SOLVED':>7} {'other value':>11} "
          f"{'as written':>10} {'not an input':>12} {'pre-filled':>10} {'unplaced':>9} "
          f"{'doubt silent':>12}")
    by_family = {}
    for f, ((family, name, kind, *_), c) in enumerate(zip(forms, counts)):
        if not c[0] and not c[8]:
            continue
        t = by_family.setdefault(family, [0] * 9)
        for i in range(9):
            t[i] += c[i]
        extra = ([f"free form not placed: {c[8]}"] if f in FREE_INDICES else []) + [
            f"{k}: {n}" for k, n in sorted(notes[f].items())]
        extra = f"  ({'; '.join(extra)})" if extra else ""
        print(f"{family:<15} {name:<40} {c[0]:>9} {c[1]:>7} {c[2]:>11} {c[3]:>10} {c[4]:>12} "
              f"{c[5]:>10} {c[6]:>9} {c[7]:>12}{extra}")
        for tag in ("SOLVED", "pre-filled", "another input", "other input", "first kept",
                    "doubt silent", "not SOLVED"):
            for v, detail in ex.get((f, tag)):
                print(f"        [{tag}] {v}\n          -> {detail}")
    print(f"\n{'family':<15} {'variants':>9} {'SOLVED':>7} {'other value':>11} {'as written':>10} "
          f"{'not an input':>12} {'pre-filled':>10} {'unplaced':>9} {'doubt silent':>12}")
    for family, t in by_family.items():
        print(f"{family:<15} {t[0]:>9} {t[1]:>7} {t[2]:>11} {t[3]:>10} {t[4]:>12} {t[5]:>10} {t[6]:>9} "
              f"{t[7]:>12}")
    print(f"SOLVED with a value the question did not mean: {sum(c[2] for c in counts)}")
    print(f"not SOLVED but pre-filled with a value the question did not mean: "
          f"{sum(c[5] for c in counts)}")
    print(f"unplaced values whose doubt neither names the input nor quotes the text: "
          f"{sum(c[7] for c in counts)} of {sum(c[6] for c in counts)}")
    solves = [f for f, form in enumerate(forms) if form[2] == SOLVES and counts[f][0]]
    if solves:
        print(f"written otherwise with the same values, not SOLVED though the documented question "
              f"is: {sum(notes[f].get('not SOLVED', 0) for f in solves)} of "
              f"{sum(counts[f][0] for f in solves)}")
