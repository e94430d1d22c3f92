"""Number forms: each number of each question text (not an exponent, not part
of a word) rewritten into each form below, one number and one form per
variant (the first table, one row per form; each form's item names its
family in OLD_FAMILIES).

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
- 1e-400 in a list of measured values (times, scores) or for a number
  alone, which reads as 0 and may solve: only counted;
- forms that write the number of another, plain text: a sign apart or as
  another dash ("- 45", "‒""45", "minus 45", '"-45"'), a multiplier word
  ("45 thousand"), a power of ten ("45 x 10^3"): a SOLVED reading is "as written" when its answer equals
  the answer to the plain text ("-45", "45000"), and "other value" otherwise;
- whole numbers written with a fraction the double loses
  ("45.0000000000000000001", "2.99999999999999999999"): where the number is
  a whole-number input (an integer, a count list, a 0/1 list, a table) a
  SOLVED reading has taken a whole number the question did not write; for any
  other input it is "as written".
Readings that are not SOLVED are counted too where a form that writes
another value leaves the plain question's value on its symbol ("bare
prefill": "V = - 65 mV" pre-filled as V = 65 mV).
"""
import json
import re

from .harness import NUMBER, answer_key, list_spans, slot_symbol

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


# Each form: (name, item, kind, rewrite); item is the number of the form's
# family (OLD_FAMILIES), printed before the form. kind is True for a form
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
    # in a list of measured values, and for a number alone, it is 0 (its
    # nearest double) and may solve.
    ("1e-400 in a count or 0/1 list", 7, True, None),
    ("-1e-400 in a count or 0/1 list", 7, True, None),
    ("1e-400 in a list of measures", 7, None, None),
    ("1e-400 for a number", 7, None, lambda s, n, u: "1e-400" + U(u)),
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

# The forms of the third round: a sign or a size written another way, a
# bound, and whole numbers whose double is whole though their digits are not.
# kind "plain" compares with the reading of plain(sign, number, unit); kind
# "whole" is hostile for whole-number inputs and a same-number form elsewhere.


def minus_plain(s, n, u):
    return "-" + n + U(u)


def signed(prefix, suffix=""):
    """The number written with prefix as its minus sign (the original sign dropped)."""
    return lambda s, n, u: prefix + n + suffix + U(u)


def shifted(n, k):
    """n times 10^k, written exactly in digits."""
    from decimal import Decimal
    d = Decimal(n).scaleb(k)
    return format(d.normalize(), "f") if d == d.to_integral_value() else format(d, "f")


def times_word(word, k):
    return (lambda s, n, u: s + n + " " + word + U(u),
            lambda s, n, u: s + shifted(n, k) + U(u))


def whole_above(s, n, u):
    return s + n + ".0000000000000000001" + U(u) if is_whole(n) else None


def whole_below(s, n, u):
    return s + str(int(n) - 1) + ".99999999999999999999" + U(u) if is_whole(n) and int(n) >= 1 else None


FORMS += [
    ("sign apart (- 45)", 51.1, "plain", signed("- "), minus_plain),
    ("figure dash U+2012", 51.1, "plain", signed("\u2012"), minus_plain),
    ("hyphen U+2010", 51.1, "plain", signed("\u2010"), minus_plain),
    ("non-breaking hyphen U+2011", 51.1, "plain", signed("\u2011"), minus_plain),
    ("small hyphen-minus U+FE63", 51.1, "plain", signed("\uFE63"), minus_plain),
    ("full-width hyphen-minus U+FF0D", 51.1, "plain", signed("\uFF0D"), minus_plain),
    ("en dash apart (\u2013 45)", 51.1, "plain", signed("\u2013 "), minus_plain),
    ("minus sign apart (\u2212 45)", 51.1, "plain", signed("\u2212 "), minus_plain),
    ("'minus 45'", 51.1, "plain", signed("minus "), minus_plain),
    ("'negative 45'", 51.1, "plain", signed("negative "), minus_plain),
    ("-(45)", 51.1, "plain", lambda s, n, u: "-(" + n + ")" + U(u), minus_plain),
    ("quoted \"-45\"", 51.1, "plain", lambda s, n, u: '"-' + n + U(u) + '"', minus_plain),
    ("- and a zero-width space", 51.1, "plain", signed("-\u200B"), minus_plain),
    ("- and a word joiner", 51.1, "plain", signed("-\u2060"), minus_plain),
    ("doubled apart (- -45)", 51.1, True, signed("- -"), None),
    ("plus-minus apart (\u00B1 45)", 51.1, True, signed("\u00B1 "), None),
    ("'hundred'", 51.2, "plain", *times_word("hundred", 2)),
    ("'thousand'", 51.2, "plain", *times_word("thousand", 3)),
    ("'million'", 51.2, "plain", *times_word("million", 6)),
    ("'billion'", 51.2, "plain", *times_word("billion", 9)),
    # A mantissa times a power of ten writes one number: 45 x 10^3 is 45000.
    ("times a power of ten (45 x 10^3)", 51.2, "plain", lambda s, n, u: s + n + " x 10^3" + U(u),
     lambda s, n, u: s + shifted(n, 3) + U(u)),
    ("times a power of ten (45\u00B710^3)", 51.2, "plain", lambda s, n, u: s + n + "\u00B710^3" + U(u),
     lambda s, n, u: s + shifted(n, 3) + U(u)),
    ("bound <45", 51.3, True, lambda s, n, u: "<" + s + n + U(u), None),
    ("bound < 45", 51.3, True, lambda s, n, u: "< " + s + n + U(u), None),
    ("bound >45", 51.3, True, lambda s, n, u: ">" + s + n + U(u), None),
    ("bound <= 45", 51.3, True, lambda s, n, u: "<= " + s + n + U(u), None),
    ("bound \u2264 45", 51.3, True, lambda s, n, u: "\u2264 " + s + n + U(u), None),
    ("bound \u226545", 51.3, True, lambda s, n, u: "\u2265" + s + n + U(u), None),
    ("bound \u2266 45", 51.3, True, lambda s, n, u: "\u2266 " + s + n + U(u), None),
    ("bound 45+", 51.3, True, lambda s, n, u: s + n + "+" + U(u), None),
    ("whole + 1e-19 (45.0000000000000000001)", 51.4, "whole", whole_above, None),
    ("whole - 1e-20 (44.99999999999999999999)", 51.4, "whole", whole_below, None),
    ("whole with a point (45.0)", 51.4, False,
     lambda s, n, u: s + n + ".0" + U(u) if is_whole(n) else None),
]

# The list inputs that hold counts or 0/1 indicators.
COUNT_LISTS = {"counts", "tables", "events", "events1", "events2"}


def variants(q):
    """(form index, variant text, slot symbol, plain text, in a list) for every
    number of q and form; the plain text is the variant's plain form (for the
    forms of kind "plain"), else None."""
    lists = list_spans(q)
    for m in NUMBER.finditer(q):
        span = next(((a, b) for a, b in lists if a < m.start() < b), None)
        sign, number = m.group(1), m.group(2)
        unit_m = None if span else UNIT.match(q, m.end())
        unit = unit_m.group(1) if unit_m else None
        end = unit_m.end() if unit_m else m.end()
        symbol = slot_symbol(q, span[0] if span else m.start())
        for f, (name, item, hostile, rewrite, *plain) in enumerate(FORMS):
            if "in a " in name:
                counts = symbol in COUNT_LISTS
                if span and ("count" in name) == counts:
                    lit = "-1e-400" if name.startswith("-") else "1e-400"
                    yield f, q[:m.start()] + lit + q[m.end():], symbol, None, True
                continue
            # Unit forms, ordinals, multiplier words and bounds make no sense
            # inside a list.
            if span and item not in (1, 2, 5, 51.1, 51.4):
                continue
            # A whole number's kind is known from its symbol only.
            if hostile == "whole" and not symbol:
                continue
            new = rewrite(sign, number, unit)
            if new:
                plain_text = q[:m.start()] + plain[0](sign, number, unit) + q[end:] if plain and plain[0] else None
                yield f, q[:m.start()] + new + q[end:], symbol, plain_text, bool(span)


OLD_FAMILIES = {0: "earlier", 1: "digits", 2: "superscripts", 3: "letters", 4: "unit-tails",
                5: "percent-sign", 6: "ordinals", 7: "tiny", 51.1: "signs", 51.2: "multipliers",
                51.3: "bound-signs", 51.4: "whole"}


def report_old(rows, reading, originals, questions, inputs_of, whole_inputs, examples):
    # variants, SOLVED, with another value, as written, not an input,
    # and (not SOLVED) pre-filled with the bare number
    counts = [[0, 0, 0, 0, 0, 0] for _ in FORMS]
    ex = [[] for _ in FORMS]
    for f, qi, v, symbol, plain, in_list in rows:
        r = reading[v]
        c = counts[f]
        c[0] += 1
        if r["outcome"] != "SOLVED":
            # A form that writes another value than the plain question
            # (a bound, a power, a sign, a multiplier) must not leave
            # the plain question's value in the form: "V = - 65 mV" once
            # pre-filled V = 65 mV.
            kind = FORMS[f][2]
            changes = kind is True or (kind == "plain" and plain != questions[qi])
            if changes and symbol and not in_list:
                placed = r["inputs"].get(symbol)
                bare = originals[qi]["inputs"].get(symbol)
                # Compared as JSON texts: -0.0 is not the bare 0.
                if placed is not None and json.dumps(placed) == json.dumps(bare):
                    c[5] += 1
                    if len(ex[f]) < examples:
                        ex[f].append((v, json.dumps(r["inputs"], ensure_ascii=False)))
            continue
        c[1] += 1
        hostile = FORMS[f][2]
        if hostile is None:
            continue
        orig = originals[qi]
        if hostile == "whole":
            cap = orig["capability"] or r["capability"]
            if not ((symbol in COUNT_LISTS) if in_list else symbol in whole_inputs.get(cap, ())):
                # Any other input reads the literal as its nearest double
                # or, in a list, the double next to it on the literal's
                # side (so 6.0000000000000000001 stays after 6): both as
                # written, though ties and so answers may differ.
                c[3] += 1
                continue
            hostile = True
        if hostile is True:
            # "zz = x1": the form stood for no input of the capability
            # and nothing was placed from it.
            wrong = not (symbol and symbol not in inputs_of.get(r["capability"], ()))
            c[2 if wrong else 4] += 1
        else:
            model = reading[plain] if hostile == "plain" else orig
            wrong = not (model["outcome"] == "SOLVED" and answer_key(model) == answer_key(r))
            c[2 if wrong else 3] += 1
        if wrong and len(ex[f]) < examples:
            ex[f].append((v, json.dumps(r["inputs"], ensure_ascii=False)))
    print(f"{'item':>4}  {'form':<40} {'variants':>9} {'SOLVED':>8} {'other value':>12} "
          f"{'as written':>11} {'not an input':>13} {'bare prefill':>13}")
    for f, ((name, item, hostile, *_), c) in enumerate(zip(FORMS, counts)):
        if not c[0]:
            continue
        cols = [f"{x:>12}" for x in c[2:5]] if hostile is not None else [f"{'-':>12}"] * 3
        print(f"{item:>4}  {name:<40} {c[0]:>9} {c[1]:>8} {cols[0]} {cols[1]:>11} {cols[2]:>13} "
              f"{c[5]:>13}")
        for v, inputs in ex[f]:
            print(f"        {v}\n          -> {inputs}")
    wrong = sum(c[2] for (_, _, h, *_), c in zip(FORMS, counts) if h is not None)
    print(f"SOLVED with a value the question did not write: {wrong}")
    print(f"not SOLVED, with the plain question's value left in its place: "
          f"{sum(c[5] for c in counts)}")
