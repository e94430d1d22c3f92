"""Free phrasing: the pairing "name = 45 kg" written "a <input's meaning> of
45 kg" (the input's meaning from the pack), with the words people put around
a number; rows of the second table (value_table.py), whose kinds places.py
describes:
- free-words: the pairing written as free phrasing ("h = 1.75 m" as "a height
  of 1.75 m", the input's meaning from the pack), then "less than", "more
  than", "at least", "at most", "up to", "no more than", "not", "never",
  "except", "other than", "about", "approximately" or "roughly" directly
  before the number, or "or more", "or less", "at least", "at most" after it;
  counted only where the free phrasing without the word places the number on
  its input as the documented question does.
The same table holds the families below, built from each number in a name's
place (x: the number with its unit, "45 kg"; y: a second number, twice x, or
1 for 0), most of them in the free phrasing ("(free)": "a <meaning> of x",
counted only where that phrasing places the number as above):
- bounds-off-list (hostile): "in excess of x", "as much as x", "just under
  x", "at or below x", "a minimum of x", "smaller than x", "x max" (free);
  "d = x and over", "d = x and up";
- hedges (approximations): "some x", "close to x", "in the region of x",
  "more or less x", "an estimated <meaning> of x", "x or so", "x approx.",
  "45-ish", "20-odd" (the suffix glued to the number, the unit after; free);
  "d = x?, ..." (a question mark glued after a place that a comma follows);
- corrections (hostile, free): "previously x", "y, corrected to x", "was y,
  now x", "y -> x", "y (typo, should be x)": the input must get no value;
- ranges (hostile): "between x and y", "x to y", "x or y", "45 \u00B1 11 kg",
  "45 (SD 11) kg" (free); "d = 30...60";
- glued-signs (free, negative numbers only): "of-65 mV", "at-65 mV",
  "of\u201365 mV", "of\u221265 mV": compared with "of -65 mV" written plainly;
  the sign read and no value are both right (counted apart after the row),
  65 mV is "other value" or "pre-filled";
- digit-names: "d = x (for COVID-19)", "<title> in 2019: ...", "..., 5-FU",
  "d 2 = x", "d (95% CI) = x", the number left as written: "other value" or
  "pre-filled" when the reading is SOLVED with another answer than the
  documented question's, or when an input holds 19, 2019, 5, 2, 0.95 or 95
  (either sign) that neither the documented reading nor the question holds
  on it;
- marks-against (hostile, free): the letter O for the number's last "0" (or
  the first digit after its point: "0.O5"), S or l for its last digit ("0.S",
  "0.l"), "_" before its last digit ("0._5"), "x x2"; and for a percentage
  "95*%", "'95'%", "(95)%", "95(4)%", "95 \u00B1 5%";
- split-numbers (hostile): "d = 0. 9", "d = 9 5%"; a decimal comma "3,0" for
  a whole number, "30,5" (and "1,75" for 1.75), "9 5%" (free);
- zero-groups (hostile): "d = 0 450", "d = 00 045", "t = 0 300 h";
- format-chars (hostile): U+200B, U+00AD, U+FEFF or U+202E between the
  number's first two digits, or directly before the number;
- colon: the last pairing moved after the title ("Infusion concentration at
  t = 6 h: R0 = 50 mg/h, CL = 5 L/h, V = 40 L"): the reading must be SOLVED
  with the documented answer; one not SOLVED where the documented question is
  counts apart ("not SOLVED", after the row and in a closing line).
Two kinds besides those of places.py:
- "inserted": the place is left as written and a number stands in a name,
  the title or a word ("COVID-19", "in 2019", "5-FU", "t 2 = 6 h",
  "level (95% CI) = 95%"). A reading is "other value" when it is SOLVED with
  another answer than the documented question's, or when an input holds one
  of the inserted numbers (INSERTED_NUMBERS, either sign) that the
  documented reading does not hold on it ("pre-filled" when not SOLVED);
- "solves": the question written otherwise with the same values: the
  reading must be SOLVED with the documented answer ("as written"); one that
  is not SOLVED where the documented question is counts apart.
A sign glued to the word before the number ("of-65 mV") is a form of the
kind "plain", compared with the free phrasing written plainly ("of -65 mV"):
the sign read and no value are both right (counted apart), 65 mV is "other
value" or "pre-filled".
"""
import re

from .harness import place_value
from .places import APPROX, HOSTILE, NEW_FORMS, PLAIN, dec, pairing_prefix, places

# Free phrasing: "name = 45 kg" written "a <input's meaning> of 45 kg", then
# a bound, negation or approximation word directly before or after the number.
FREE_BEFORE = ["less than", "more than", "at least", "at most", "up to", "no more than", "not",
               "never", "except", "other than", "about", "approximately", "roughly"]
FREE_AFTER = ["or more", "or less", "at least", "at most"]
APPROX_WORDS = {"about", "approximately", "roughly"}
FREE_FORMS = ([("free-words", f"'{w} 45' (free)", APPROX if w in APPROX_WORDS else HOSTILE, ("b", w))
               for w in FREE_BEFORE]
              + [("free-words", f"'45 {w}' (free)", HOSTILE, ("a", w)) for w in FREE_AFTER])


def free_word_variants(p):
    """(form index, variant text, name, model texts, written place, expected
    values) for the place p and each form of FREE_FORMS (indices after
    len(NEW_FORMS)), where p's input has a plain meaning and p is paired by
    "=" or ":"; the model text is the free phrasing's plain form."""
    q = p.q
    pre = pairing_prefix(q, p.start)
    if not p.meaning or not pre or p.percent:
        return
    head = q[:pre.start()] + "a " + p.meaning + " of "
    free_plain = head + q[p.start:]
    for k, (family, name, kind, (side, w)) in enumerate(FREE_FORMS):
        if side == "b":
            written = w + " " + q[p.start:p.end]
            text = head + written + q[p.end:]
        else:
            written = q[p.start:p.end] + " " + w
            text = head + written + q[p.end:]
        expected = [place_value(q[p.start:p.end])] if kind == APPROX else []
        yield len(NEW_FORMS) + k, text, p.symbol, [free_plain], written, expected


INSERTED, SOLVES = "inserted", "solves"
INSERTED_NUMBERS = (19, 2019, 5, 2, 0.95, 95)
FORMAT_CHARS = [("\u200B", "U+200B"), ("\u00AD", "U+00AD"), ("\uFEFF", "U+FEFF"), ("\u202E", "U+202E")]


def written_place(p):
    """The place as the question writes it: "70 kg", "95%"."""
    return p.q[p.start:p.end]


def with_marks(p, number):
    """number written with the place's percent sign and unit."""
    return number + ("%" if p.percent else "") + p.U


def second_number(p):
    """A second number for p: twice it (1 for 0)."""
    return dec(p.d * 2) if p.d else "1"


def spread(p):
    return dec(abs(p.d) / 4) if p.d else "1"


def digits_only(p):
    """Whether p's number is written in digits and a point, no exponent."""
    return "e" not in p.n.lower()


def free_before(words):
    return lambda p: words + " " + written_place(p)


def free_after(words):
    return lambda p: written_place(p) + " " + words


def glued_sign(word, mark):
    """"a <meaning> of-65 mV": the minus sign of a negative number glued to
    the word before it, as mark."""

    def rewrite(p):
        if p.sign != "-":
            return None
        written = word + mark + with_marks(p, p.n)
        return "a " + p.meaning + " " + written, written

    return rewrite


def letter_o(p):
    """The last "0" of the number as the letter O, or else the first digit
    after its point (a digit is left)."""
    if not digits_only(p) or len(p.n.replace(".", "")) < 2:
        return None
    n = p.n
    if "0" in n:
        i = n.rindex("0")
    elif "." in n:
        i = n.index(".") + 1
    else:
        return None
    return with_marks(p, p.sign + n[:i] + "O" + n[i + 1:])


def last_digit_as(letter):
    """The number's last digit as letter (a digit is left)."""
    return lambda p: (with_marks(p, p.sign + p.n[:-1] + letter)
                      if digits_only(p) and len(p.n.replace(".", "")) >= 2 else None)


def before_last_digit(mark):
    def rewrite(p):
        if not digits_only(p) or len(p.n.replace(".", "")) < 2:
            return None
        return with_marks(p, p.sign + p.n[:-1] + mark + p.n[-1])
    return rewrite


def percent_mark(pattern):
    """A percentage written with marks about it ("95*%", "(95)%")."""
    return lambda p: pattern.format(p.num) if p.percent else None


def split_percent(p):
    """"9 5%" for 95%."""
    if not p.percent or not p.n.isdigit() or len(p.n) < 2:
        return None
    return p.num[:-1] + " " + p.n[-1] + "%"


def decimal_comma(p):
    """"30,5" for 30 (a whole number), "1,75" for 1.75."""
    if not digits_only(p):
        return None
    return with_marks(p, p.num + ",5" if p.n.isdigit() else p.num.replace(".", ","))


def format_inside(char):
    """char between the number's first two adjacent digits."""

    def rewrite(p):
        m = re.search(r"\d(?=\d)", p.n)
        if not m:
            return None
        return with_marks(p, p.sign + p.n[:m.end()] + char + p.n[m.end():])

    return rewrite


def renamed(text):
    """The place's name written with text after it: "t 2 = 6 h"."""

    def rewrite(p):
        pre = pairing_prefix(p.q, p.start)
        at = pre.end(1)
        return p.q[:at] + text + p.q[at:], p.q[pre.start():at] + text + p.q[at:p.end]

    return rewrite


def title_in_2019(q):
    title, sep, rest = q.partition(": ")
    if not sep or not re.search(r"\w\s*=", rest):
        return None
    return title + " in 2019: " + rest, "in 2019", None


def five_fu(q):
    return (q + ", 5-FU", "5-FU", None) if re.search(r"\w\s*=", q) else None


def pairing_in_title(q):
    """"<title> at name = x: rest" for "<title>: rest, name = x" (a list as
    the last pairing too)."""
    title, sep, rest = q.partition(": ")
    if not sep:
        return None
    last, depth = None, 0
    for i, c in enumerate(rest):
        depth += (c == "[") - (c == "]")
        if depth == 0 and c == "," and re.match(r", \w+ = ", rest[i:]):
            last = i
    if last is None:
        return None
    pairing = rest[last + 2:]
    return title + " at " + pairing + ": " + rest[:last], pairing, pairing.split(" ", 1)[0]


# The words of the bounds-off-list and hedges forms (the others are written
# in the forms themselves).
OFF_LIST_BEFORE = ["in excess of", "as much as", "just under", "at or below", "a minimum of",
                   "smaller than"]
OFF_LIST_PLACE = ["and over", "and up"]
HEDGES_BEFORE = ["some", "close to", "in the region of", "more or less"]

# Each form: (family, name, kind, where, rewrite). where is "free" (rewrite(p)
# gives what follows "a <meaning> of ", or (the phrase in place of "name =
# 45 kg", the written place) where the phrase is another), "place"
# (rewrite(p) gives the place's new text, or (the question, the written
# place)) or "question" (rewrite(q) gives (the question, the written place,
# its name) once a question).
FIFTH_FORMS = (
    [("bounds-off-list", f"'{w} 45' (free)", HOSTILE, "free", free_before(w))
     for w in OFF_LIST_BEFORE]
    + [("bounds-off-list", "'45 max' (free)", HOSTILE, "free", free_after("max"))]
    + [("bounds-off-list", f"'d = 45 {w}'", HOSTILE, "place",
        lambda p, w=w: written_place(p) + " " + w) for w in OFF_LIST_PLACE]
    + [("hedges", f"'{w} 45' (free)", APPROX, "free", free_before(w))
       for w in HEDGES_BEFORE]
    + [
        ("hedges", "'an estimated <meaning> of 45' (free)", APPROX, "free",
         lambda p: ("an estimated " + p.meaning + " of " + written_place(p), written_place(p))),
        ("hedges", "'45 or so' (free)", APPROX, "free", free_after("or so")),
        # The point may end the question: the written place is without it.
        ("hedges", "'45 approx.' (free)", APPROX, "free",
         lambda p: ("a " + p.meaning + " of " + written_place(p) + " approx.",
                    written_place(p) + " approx")),
        ("hedges", "'45-ish' (free)", APPROX, "free",
         lambda p: with_marks(p, p.num + "-ish") if digits_only(p) else None),
        ("hedges", "'20-odd' (free)", APPROX, "free",
         lambda p: with_marks(p, p.num + "-odd") if p.n.isdigit() else None),
        ("hedges", "'d = 45?, ...'", APPROX, "place",
         lambda p: (p.q[:p.end] + "?" + p.q[p.end:], written_place(p) + "?")
         if p.q.startswith(",", p.end) else None),
    ]
    + [
        ("corrections", "'previously 45' (free)", HOSTILE, "free", free_before("previously")),
        ("corrections", "'90, corrected to 45' (free)", HOSTILE, "free",
         lambda p: with_marks(p, second_number(p)) + ", corrected to " + written_place(p)),
        ("corrections", "'was 90, now 45' (free)", HOSTILE, "free",
         lambda p: "was " + with_marks(p, second_number(p)) + ", now " + written_place(p)),
        ("corrections", "'90 -> 45' (free)", HOSTILE, "free",
         lambda p: with_marks(p, second_number(p)) + " -> " + written_place(p)),
        ("corrections", "'90 (typo, should be 45)' (free)", HOSTILE, "free",
         lambda p: with_marks(p, second_number(p)) + " (typo, should be " + written_place(p) + ")"),
    ]
    + [
        ("ranges", "'between 45 and 90' (free)", HOSTILE, "free",
         lambda p: "between " + written_place(p) + " and " + with_marks(p, second_number(p))),
        ("ranges", "'45 to 90' (free)", HOSTILE, "free",
         lambda p: written_place(p) + " to " + with_marks(p, second_number(p))),
        ("ranges", "'45 or 90' (free)", HOSTILE, "free",
         lambda p: written_place(p) + " or " + with_marks(p, second_number(p))),
        ("ranges", "'d = 45...90'", HOSTILE, "place",
         lambda p: with_marks(p, p.num + "..." + second_number(p))),
        ("ranges", "'45 \u00B1 11 kg' (free)", HOSTILE, "free",
         lambda p: with_marks(p, p.num + " \u00B1 " + spread(p))),
        ("ranges", "'45 (SD 11)' (free)", HOSTILE, "free",
         lambda p: with_marks(p, p.num + " (SD " + spread(p) + ")")),
    ]
    + [("glued-signs", f"'{label}' (free)", PLAIN, "free", glued_sign(word, mark))
       for word, mark, label in [("of", "-", "of-65 mV"), ("at", "-", "at-65 mV"),
                                 ("of", "\u2013", "of\u201365 mV"), ("of", "\u2212", "of\u221265 mV")]]
    + [
        ("digit-names", "'d = 45 (for COVID-19)'", INSERTED, "place",
         lambda p: written_place(p) + " (for COVID-19)"),
        ("digit-names", "'<title> in 2019: ...'", INSERTED, "question", title_in_2019),
        ("digit-names", "'..., 5-FU'", INSERTED, "question", five_fu),
        ("digit-names", "'d 2 = 45'", INSERTED, "place", renamed(" 2")),
        ("digit-names", "'d (95% CI) = 45'", INSERTED, "place", renamed(" (95% CI)")),
    ]
    + [
        ("marks-against", "'0.O5' (letter O for a digit) (free)", HOSTILE, "free", letter_o),
        ("marks-against", "'0.S' (S for the last digit) (free)", HOSTILE, "free", last_digit_as("S")),
        ("marks-against", "'0.l' (l for the last digit) (free)", HOSTILE, "free", last_digit_as("l")),
        ("marks-against", "'0._5' (free)", HOSTILE, "free", before_last_digit("_")),
        ("marks-against", "'45 x2' (free)", HOSTILE, "free", free_after("x2")),
    ]
    + [("marks-against", f"'{pattern.format(95)}' (free)", HOSTILE, "free", percent_mark(pattern))
       for pattern in ["{}*%", "'{}'%", "({})%", "{}(4)%", "{} \u00B1 5%"]]
    + [
        ("split-numbers", "'d = 0. 9'", HOSTILE, "place",
         lambda p: with_marks(p, p.num.replace(".", ". ", 1)) if "." in p.n and digits_only(p) else None),
        ("split-numbers", "'3,0' (free)", HOSTILE, "free",
         lambda p: with_marks(p, p.num + ",0") if p.n.isdigit() else None),
        ("split-numbers", "'30,5' (free)", HOSTILE, "free", decimal_comma),
        ("split-numbers", "'d = 9 5%'", HOSTILE, "place", split_percent),
        ("split-numbers", "'9 5%' (free)", HOSTILE, "free", split_percent),
    ]
    + [
        ("zero-groups", "'d = 0 450'", HOSTILE, "place",
         lambda p: with_marks(p, "0 " + p.n) if not p.sign and not p.unit and digits_only(p) else None),
        ("zero-groups", "'d = 00 045'", HOSTILE, "place",
         lambda p: with_marks(p, "00 " + p.n.zfill(3)) if not p.sign and p.n.isdigit() and len(p.n) <= 3
         else None),
        ("zero-groups", "'t = 0 300 h' (with a unit)", HOSTILE, "place",
         lambda p: with_marks(p, "0 " + p.n) if not p.sign and p.unit and digits_only(p) else None),
    ]
    + [("format-chars", f"{name} inside the number", HOSTILE, "place", format_inside(char))
       for char, name in FORMAT_CHARS]
    + [("format-chars", f"{name} before the number", HOSTILE, "place",
        lambda p, char=char: char + written_place(p)) for char, name in FORMAT_CHARS]
    + [("colon", "'<title> at d = 45: rest'", SOLVES, "question", pairing_in_title)]
)
# The index of FIFTH_FORMS' first form in the second table (VALUE_FORMS).
FIFTH_START = len(NEW_FORMS) + len(FREE_FORMS)


def fifth_variants(q, key, pack_inputs):
    """As new_variants, for FIFTH_FORMS (indices after FIFTH_START). For the
    kind "inserted" the expected values map each name to the value written
    in its place; for "solves", they are the moved place's text."""
    written_values = {p.symbol: place_value(written_place(p)) for p in places(q, key, pack_inputs)}
    for p in places(q, key, pack_inputs):
        pre = pairing_prefix(q, p.start)
        head = q[:pre.start()] + "a " + p.meaning + " of " if p.meaning and pre else None
        plain = place_value(written_place(p))
        for k, (family, name, kind, where, rewrite) in enumerate(FIFTH_FORMS):
            if where == "question" or (where == "free" and head is None):
                continue
            new = rewrite(p)
            if not new:
                continue
            if where == "free":
                phrase, written = new if isinstance(new, tuple) else ("a " + p.meaning + " of " + new, new)
                text, models = q[:pre.start()] + phrase + q[p.end:], [head + q[p.start:]]
            else:
                text, written = new if isinstance(new, tuple) else (p.put(new), new)
                models = [q]
            expected = ([plain] if plain and kind in (APPROX, PLAIN)
                        else written_values if kind == INSERTED else [])
            yield FIFTH_START + k, text, p.symbol, models, written, expected
    for k, (family, name, kind, where, rewrite) in enumerate(FIFTH_FORMS):
        if where == "question":
            new = rewrite(q)
            if new:
                text, written, symbol = new
                expected = written_values if kind == INSERTED else [written.partition(" = ")[2]]
                yield FIFTH_START + k, text, symbol, [q], written, expected
