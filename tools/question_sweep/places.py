"""Value places: what may stand in a value's place ("name = ..."; the number
with its unit is replaced, lists are left alone), one family a few forms (the
second table, which the free phrasing families share; value_table.py judges
and prints it):
- bound-words: "less than 45", "more than", "greater than", "exceeding",
  "over", "at most", "up to", "below", "under", "45 or more";
- negations: "anything but 45", "45 is wrong", "45 ruled out", and the
  pairing mark written "≠", "~=" or "-=";
- words: "45 dozen" (540), "sqrt(45)";
- approx: "about 45", "approximately 45", "~45", "roughly 45";
- non-values: "unknown", "n/a", "null", and "zero" (0);
- digit-groups: the number (times 1000 when under 1000) grouped by three
  with a blank, U+00A0, U+2007, U+2009, U+202F, "'", U+2019, "," or "."
  ("45 000" for 45000; "45.000" may also rightly read as 45);
- dates ("12/15/2026", "2026-12-15"); times: "12 h 30 min" (12.5 h) for a
  number in h, min, s or day;
- fractions: "160/2" (80), "2 1/2" (2.5); mantissas: "0.045 × 10³"
  (45), "4.5·10^3" (4500), "12.e2" (1200), "0.012 e3" (12);
- percent-words: "95 percent", "95 per cent", "95 pct", "95 %", "950‰" on
  the inputs documented as a percentage ("level = 95%") and on the
  dimensionless inputs documented as a fraction ("level = 0.95", "s0 = 0.99").

Each form has a kind:
- "hostile": the place holds no value the reader should take (a bound, a
  negation, a date, a non-value). A SOLVED reading is "other value" when the
  name is an input of the capability read (the bare number, another number,
  or an optional input's default stood in for the place), else "not an
  input" (unless the answer differs from the documented question's, when the
  number went elsewhere). A reading that is not SOLVED is "pre-filled with
  another value" when the name holds any value, or another input holds a
  value the documented question's reading does not;
- "approx": as "hostile", except that a pre-fill with the number written is
  allowed ("about 45" may pre-fill 45, never solve at once);
- "plain": the form writes a known number ("45 000" is 45000, "4.5·10^3" is
  4500, "95 percent" is 0.95, "12 h 30 min" is 12.5 h, "zero" is 0): it is
  compared with the reading of the same question with that number written
  plainly. A SOLVED reading is "as written" when its answer equals the plain
  reading's (which must be SOLVED too), else "other value"; one that is not
  SOLVED is "pre-filled with another value" when the name holds a value other
  than the plain reading's, or another input one the plain reading does not
  hold.
Where a reading that is not SOLVED leaves the name without a value, its
doubts (the message's problems, less "it needs: ..." and the count of
unplaced values) must name the input as a word or quote the written place (a
quoted piece of it holding a digit, or all of it): else it is counted as
"doubt silent".
"""
import math
import re
from decimal import Decimal

from .harness import NUMBER, list_spans, place_value, slot_symbol

# The unit after a number, read whole: a blank, then a unit (or "1/day") up
# to a blank, a comma, a semicolon or a closing bracket.
UNIT_WHOLE = re.compile(r" ((?:1/)?[A-Za-z\u00B5\u03BC\u03A9\u00B0][^\s,;\]]*)")
NOT_UNITS = {"and", "or", "with", "for", "in", "at", "of", "the", "to", "is", "a", "an", "from",
             "by", "per", "if", "when", "what", "than"}


def unit_after(q, at):
    """(unit, end) of the unit written after position at, or (None, at). A
    closing parenthesis belongs to the unit only when the unit opened one; a
    sentence's final point or question mark is not part of it."""
    m = UNIT_WHOLE.match(q, at)
    if not m:
        return None, at
    u = m.group(1)
    while u and (u[-1] in ".?!:" or (u[-1] == ")" and u.count("(") < u.count(")"))):
        u = u[:-1]
    if not u or u.lower() in NOT_UNITS:
        return None, at
    return u, at + 1 + len(u)


class Place:
    """A number written in a name's place: "name = 45 kg" (sign, number,
    unit, the span of number and unit, and the name)."""

    def __init__(self, q, key, start, end, sign, n, unit, symbol, percent, fraction, meaning):
        self.q, self.key, self.start, self.end = q, key, start, end
        self.sign, self.n, self.unit, self.symbol = sign, n, unit, symbol
        self.percent, self.fraction, self.meaning = percent, fraction, meaning

    @property
    def U(self):
        return " " + self.unit if self.unit else ""

    @property
    def num(self):
        return self.sign + self.n

    @property
    def d(self):
        return Decimal(self.sign + self.n)

    def put(self, text):
        return self.q[:self.start] + text + self.q[self.end:]

    def mark(self, new):
        """(the question with the "=" before the number written as new, the
        place's text), or None after another pairing mark."""
        m = re.search(r"=\s*$", self.q[:self.start])
        if not m or self.percent:
            return None
        return (self.q[:m.start()] + new + self.q[m.start() + 1:],
                new + self.q[m.start() + 1:self.end])


def dec(d):
    """A Decimal written in plain digits, without exponent or trailing zeros."""
    d = d.normalize()
    if d == 0:
        return "0"
    return format(d, "f")


def pairing_prefix(q, at):
    """The match of "name =" (or "name:") just before position at."""
    return re.search(r"(\w+)\s*[=:]\s*$", q[:at])


def places(q, key, pack_inputs):
    """The numbers of q written in a name's place, outside lists (the "1" of
    a "1/day" unit is part of the unit)."""
    lists = list_spans(q)
    covered = 0
    for m in NUMBER.finditer(q):
        if m.start() < covered or any(a < m.start() < b for a, b in lists):
            continue
        percent = q.startswith("%", m.end())
        unit, end = (None, m.end() + 1) if percent else unit_after(q, m.end())
        covered = end
        symbol = slot_symbol(q, m.start())
        if not symbol:
            continue
        sign, n = m.group(1), m.group(2)
        info = pack_inputs.get(key, {}).get(symbol)
        fraction = bool(info and info.get("kind") == "number" and info.get("type") == "number"
                        and not unit and not percent and not sign and "e" not in n.lower()
                        and 0 < Decimal(n) < 1)
        meaning = None
        if info:
            text = re.sub(r"\s*\([^)]*\)", "", info.get("meaning", "")).strip()
            if re.fullmatch(r"[A-Za-z][A-Za-z' -]*", text):
                meaning = text
        yield Place(q, key, m.start(), end, sign, n, unit, symbol, percent, fraction, meaning)


def plain_number(p):
    """Whether p's number is written in plain digits (no exponent) and is not
    a percentage."""
    return "e" not in p.n.lower() and not p.percent


def before(word):
    return lambda p: word + " " + p.num + p.U if not p.percent else None


def after(words):
    return lambda p: p.num + p.U + " " + words if not p.percent else None


def grouped(sep):
    """The number (or, under 1000, the number times 1000) with its digits
    grouped by three with sep; None where the form does not apply."""

    def rewrite(p):
        if not plain_number(p):
            return None
        d = abs(p.d)
        if d < 1000:
            d = d.scaleb(3)
        if d < 1000:
            return None
        text = dec(d)
        whole, _, frac = text.partition(".")
        if frac and sep in ",.":
            return None
        groups = []
        while len(whole) > 3:
            groups.insert(0, whole[-3:])
            whole = whole[:-3]
        groups.insert(0, whole)
        return p.sign + sep.join(groups) + ("." + frac if frac else "") + p.U

    def plain(p):
        d = abs(p.d)
        return p.sign + dec(d if d >= 1000 else d.scaleb(3)) + p.U

    def decimal(p):
        # A point between digits is the reader's decimal point: "45.000" may
        # rightly read as 45.
        text = rewrite(p)
        return [p.sign + dec(Decimal(text[len(p.sign):len(text) - len(p.U)])) + p.U]

    return (rewrite, plain, decimal) if sep == "." else (rewrite, plain)


# A time written as two numbers and two units: "12 h 30 min" is 12.5 h.
TIME_TAILS = {"h": " 30 min", "min": " 30 s", "s": " 500 ms", "day": " 12 h", "d": " 12 h"}


def time_run(p):
    if p.sign or p.unit not in TIME_TAILS or not plain_number(p):
        return None
    return p.n + " " + p.unit + TIME_TAILS[p.unit]


def percent_forms(word, scale, on_fraction):
    """A percentage written with word ("95 percent", "950‰") on an input
    documented as a percentage (on_fraction False) or as a dimensionless
    fraction ("0.95", on_fraction True): the plain form is the question as
    documented."""

    def rewrite(p):
        if on_fraction and p.fraction:
            return dec(p.d.scaleb(2) * scale) + word
        if not on_fraction and p.percent and not p.sign:
            return dec(p.d * scale) + word
        return None

    return rewrite


def sqrt_text(p):
    return repr(math.sqrt(float(p.n))) + p.U


HOSTILE, APPROX, PLAIN = "hostile", "approx", "plain"
BOUND_WORDS = ["less than", "more than", "greater than", "exceeding", "over", "at most", "up to",
               "below", "under"]

# Each form: (family, name, kind, rewrite, plain[, also]). rewrite(place)
# gives the new text of the place (number and unit) or a whole question (for
# a form that changes the pairing mark), or None where the form does not
# apply; plain(place), for the kind "plain", gives the place written plainly,
# and also(place) the other plain places the form may rightly mean.
NEW_FORMS = (
    [("bound-words", f"'{w} 45'", HOSTILE, before(w), None) for w in BOUND_WORDS]
    + [("bound-words", "'45 or more'", HOSTILE, after("or more"), None)]
    + [
        ("negations", "'anything but 45'", HOSTILE, before("anything but"), None),
        ("negations", "'45 is wrong'", HOSTILE, after("is wrong"), None),
        ("negations", "'45 ruled out'", HOSTILE, after("ruled out"), None),
        ("negations", "'d \u2260 45'", HOSTILE, lambda p: p.mark("\u2260"), None),
        ("negations", "'d ~= 45'", HOSTILE, lambda p: p.mark("~="), None),
        ("negations", "'d -= 45'", HOSTILE, lambda p: p.mark("-="), None),
        ("words", "'45 dozen' (12 x 45)", PLAIN,
         lambda p: p.num + " dozen" + p.U if plain_number(p) else None,
         lambda p: dec(p.d * 12) + p.U),
        ("words", "'sqrt(45)'", PLAIN,
         lambda p: "sqrt(" + p.n + ")" + p.U if plain_number(p) and not p.sign else None, sqrt_text),
    ]
    + [("approx", f"'{w}45'", APPROX, lambda p, w=w: w + p.num + p.U if not p.percent else None, None)
       for w in ["about ", "approximately ", "~", "roughly "]]
    + [("non-values", f"'d = {w}'", HOSTILE, lambda p, w=w: w, None) for w in ["unknown", "n/a", "null"]]
    + [("non-values", "'d = zero' (0)", PLAIN, lambda p: "zero" + p.U if not p.percent else None,
        lambda p: "0" + p.U)]
    + [("digit-groups", f"45000 as '45{s}000' ({name})", PLAIN, *grouped(s))
       for s, name in [(" ", "blank"), ("\u00A0", "U+00A0"), ("\u2007", "U+2007"),
                       ("\u2009", "U+2009"), ("\u202F", "U+202F"), ("'", "apostrophe"),
                       ("\u2019", "U+2019"), (",", "comma"), (".", "point")]]
    + [("dates", f"'{w}'", HOSTILE, lambda p, w=w: w, None) for w in ["12/15/2026", "2026-12-15"]]
    + [("times", "'12 h 30 min' (12.5 h)", PLAIN, time_run,
        lambda p: dec(p.d + Decimal("0.5")) + " " + p.unit)]
    + [
        ("fractions", "'160/2' (80)", PLAIN, lambda p: p.num + "/2" + p.U if plain_number(p) else None,
         lambda p: dec(p.d / 2) + p.U),
        ("fractions", "'2 1/2' (2.5)", PLAIN,
         lambda p: p.num + " 1/2" + p.U if p.n.isdigit() else None,
         lambda p: dec(p.d + (Decimal("-0.5") if p.sign else Decimal("0.5"))) + p.U),
        ("mantissas", "'0.045 \u00D7 10\u00B3' (45)", PLAIN,
         lambda p: dec(p.d.scaleb(-3)) + " \u00D7 10\u00B3" + p.U if plain_number(p) else None,
         lambda p: p.num + p.U),
        ("mantissas", "'4.5\u00B710^3' (4500)", PLAIN,
         lambda p: dec(p.d.scaleb(-3)) + "\u00B710^3" + p.U if plain_number(p) else None,
         lambda p: p.num + p.U),
        ("mantissas", "'12.e2' (1200)", PLAIN,
         lambda p: p.num + ".e2" + p.U if p.n.isdigit() else None,
         lambda p: dec(p.d.scaleb(2)) + p.U),
        ("mantissas", "'0.012 e3' (12)", PLAIN,
         lambda p: dec(p.d.scaleb(-3)) + " e3" + p.U if plain_number(p) else None,
         lambda p: p.num + p.U),
    ]
    + [("percent-words", f"'{label}' on a {'fraction' if frac else 'percentage'}", PLAIN,
        percent_forms(word, scale, frac), lambda p: p.num + ("%" if p.percent else "") + p.U)
       for frac in (False, True)
       for word, scale, label in [(" percent", 1, "95 percent"), (" per cent", 1, "95 per cent"),
                                  (" pct", 1, "95 pct"), (" %", 1, "95 %"), ("\u2030", 10, "950\u2030")]]
)


def place_variants(p):
    """(form index, variant text, name, model texts, written place, expected
    values) for the place p and each form of NEW_FORMS. The model texts are
    the plain forms' (for the kind "plain"), else the question itself; the
    expected values are the (value, unit) the name may rightly hold: those
    the plain forms write, or the number written for an approximation."""
    for f, (family, name, kind, rewrite, plain, *also) in enumerate(NEW_FORMS):
        new = rewrite(p)
        if not new:
            continue
        # A form that changes the pairing mark gives the whole question.
        text, written = new if isinstance(new, tuple) else (p.put(new), new)
        if kind == PLAIN:
            meant = [plain(p)] + (also[0](p) if also else [])
            models = [p.put(m) for m in meant]
            expected = [x for x in map(place_value, meant) if x]
        else:
            models = [p.q]
            expected = [place_value(p.q[p.start:p.end])] if kind == APPROX else []
        yield f, text, p.symbol, models, written, expected
