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
prefill": "V = - 65 mV" pre-filled as V = 65 mV). A last line checks the
documented questions that write a percentage
("level = 95%"): the value read must be the number divided by 100, rounded
once.

A second table writes what may stand in a value's place ("name = ..."; the
number with its unit is replaced, lists are left alone), one family a few
forms:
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
  dimensionless inputs documented as a fraction ("level = 0.95", "s0 = 0.99");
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
Three more families say what no value may be taken from:
- second-values: for a number of input X (with a meaning) and another place
  "Y = 90" of an input of X's pack kind (both of a number type), Y's pairing
  taken away and ", a <X's meaning> of 90" written at the end ("TP = 45, FN
  = 5, FP = 10, ..., a true positives of 90"): a fault when SOLVED, when Y
  holds a value ("other input") or X still does ("first kept"), counted in
  "pre-filled" and apart after the row;
- trailing-remarks (free): a bound, hedge or negation in a clause of its own
  after the value ("a height of 1.75 m, at most", "... and up", "... (?)",
  "..., or thereabouts", and each word of the earlier bound and hedge forms
  as ", <words>" and " (<words>)"): hostile, or an approximation for a hedge;
- foreign-words (free, hostile): a lower-case word of the pack's input and
  output meanings, choices and capability names, foreign to the number's
  input (not a word of its meaning, symbol, capability name or topic, a
  function or stop word, a linking word by `jx-probe ask --words`, nor an
  everyday word of the reader's table tied to it; words compared after
  dropping a plural "s"), before or after the number ("a height of dose 1.75
  m"), on a seeded sample of --foreign-per-word numbers a word (default 4).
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
Values are compared as numbers with their units (lists entry by entry).

A third table is a neighbour fuzz: for each number of each question text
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

A fourth table is an open check, whose vocabulary no table of the reader was
written from: a seeded sample of --open-words words (default 20000; letters,
apostrophes and hyphens only) of Debian's English word list
/usr/share/dict/american-english (`apt-get install wamerican`; needed by
this tool only, not by the build or CI: without it the check is skipped),
and every code point of the Unicode categories P* and S* (of the running
Python's tables). Each token is put directly before and directly after a
number, alone (one blank) and joined to it, on --open-numbers numbers a token
(default 1) taken in a seeded cycle through the numbers (in a name's place
and in lists) of the documented questions the first probe reads SOLVED and
of a seeded sample of 200 form checks it reads SOLVED. A number in a name's
place whose input has a plain meaning is also taken in free phrasing ("h =
1.75 m" written "a height of 1.75 m"), counted only where that phrasing
without the token places the number as the documented question does. A
token is "in the tables" when it is a word that `jx-probe ask --words` of
the last probe (or of the one before, without the mode) calls a linking
word, a word of an input's meaning or a choice, or one of the marks = , ; :
. ? ! ( ) [ ] { } " ' and the number's own marks (minus and plus signs,
percent signs), or one of the reader's approximation marks and words (~
\u2248 \u223C \u2243, "about", "approximately", "roughly", "around",
"approx", "circa"), which in a name's place pre-fill the number with a doubt
and are never answered at once; the words
of the sample in the tables are printed once a run. Counted per phrasing
(pairing, free), pool (word, punctuation, symbol), side and joining, for the
number's input: "other
value" (neither the documented value, nor absent, nor a value the token may
rightly make of the number: "-45", "+45", "45%", "45 kg" for a number
without unit...), "kept outside" (the documented value, beside a token
outside the tables), "new value" (another input holds a value the documented
reading holds nowhere), "SOLVED outside" (SOLVED beside a token outside the
tables, unless the name is no input of the capability read), all four
faults; and "absent", "doubt silent" (absent, not SOLVED, and no doubt names
the input or quotes the written number).

Usage (CPython 3.8 or later, no packages):
    python3 tools/question_sweep/harness.py build/tools/jx-probe [more probes...]
Each probe given (for instance a copy of the build before a change, and the
build after it) reads the same variants; the tables are printed per probe,
one row per form (per pool and side for the fuzz), each followed by totals.
After the first probe, a line counts the documented questions and plain
forms (the texts the variants are compared with) that the probe reads
otherwise than the first one (outcome, capability, values or answer; and,
apart, those with another message only), with --examples K of them.
Options: --jobs N runs N probes at a time (default 4); --pack FILE reads
another pack; --examples K prints K wrong readings a form (K of each kind
for the second table); --families a,b runs only those families (all, old,
new, or names as --help lists them); --fuzz-per-number K (default 16, 0 for
none) and --seed S size and seed the fuzz (and seed the open check);
--open-words N and --open-numbers K size the open check; --foreign-per-word
K sizes the foreign-words family. A probe that fails on a text is not fatal:
that text counts with the outcome "CRASH" and the run says how many there
were.
"""
import argparse
import json
import math
import random
import re
import subprocess
import sys
import textwrap
import time
import unicodedata
from concurrent.futures import ThreadPoolExecutor
from decimal import Decimal
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
DEFAULT_PACK = ROOT / "halvenic-science" / "data" / "pack.json"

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


def question_texts(pack):
    """The pack's question texts, each once, and the capability each documents."""
    seen, out, keys = set(), [], []

    def add(q, key):
        if isinstance(q, str) and q not in seen:
            seen.add(q)
            out.append(q)
            keys.append(key)

    for proc in pack["procedures"]:
        for q in proc.get("questions", []):
            add(q, proc["key"])
    for form in pack.get("forms", []):
        add(form.get("q"), form.get("key"))
        for check in form.get("checks", []):
            add(check.get("q"), form.get("key"))
    return out, keys


# An input written as a percentage: "level = 95%".
PERCENT = re.compile(r"(\w+)\s*=\s*(\d+(?:\.\d+)?)%")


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


def compact(r):
    """What the sweep keeps of an AskResult."""
    a = r.get("answer")
    values = a.get("values") if isinstance(a, dict) and "values" in a else a
    out = {"outcome": r.get("outcome"), "capability": r.get("capability"),
           "inputs": r.get("inputs") or {}, "akey": json.dumps(values, sort_keys=True)}
    if r.get("outcome") != "SOLVED":
        out["message"] = r.get("message") or ""
    return out


def read_all(probe, texts, jobs):
    """The (compacted) AskResult of each text, by one jx-probe per chunk. A
    chunk whose probe fails is read again in halves, so that a text the probe
    cannot read costs only itself: it is counted with the outcome "CRASH"."""

    def run(chunk):
        p = subprocess.run([probe, "ask"], input="\n".join(chunk) + "\n", capture_output=True,
                           text=True, encoding="utf-8", errors="replace")
        # Split on newlines only: a result may hold U+2028 or U+0085.
        lines = p.stdout.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        if p.returncode == 0 and len(lines) == len(chunk):
            return [compact(json.loads(line)) for line in lines]
        if len(chunk) == 1:
            return [{"outcome": "CRASH", "capability": None, "inputs": {}, "akey": "",
                     "message": p.stderr[-300:]}]
        half = len(chunk) // 2
        return run(chunk[:half]) + run(chunk[half:])

    chunks = [texts[i::jobs] for i in range(jobs)]
    results = [None] * len(texts)
    with ThreadPoolExecutor(jobs) as ex:
        for j, rs in enumerate(ex.map(run, chunks)):
            for k, r in enumerate(rs):
                results[j + k * jobs] = r
    return results


def answer_key(r):
    return r["akey"]


# ---------------------------------------------------------------------------
# The fourth round: what stands in a value's place ("name = less than 45",
# "name = 45 000", "name = unknown"), the same words in free phrasing, and a
# neighbour fuzz.
#
# Each form of this round has a kind:
# - "hostile": the place holds no value the reader should take (a bound, a
#   negation, a date, a non-value). A SOLVED reading is "other value" when the
#   name is an input of the capability read (the bare number, another
#   number, or an optional input's default stood in for the place), else "not
#   an input" (unless the answer differs from the documented question's, when
#   the number went elsewhere). A reading that is not SOLVED is "pre-filled
#   with another value" when the name holds any value, or another input holds
#   a value the documented question's reading does not;
# - "approx": as "hostile", except that a pre-fill with the number written
#   is allowed ("about 45" may pre-fill 45, never solve at once);
# - "plain": the form writes a known number ("45 000" is 45000, "4.5·10^3" is
#   4500, "95 percent" is 0.95, "12 h 30 min" is 12.5 h, "zero" is 0): it is
#   compared with the reading of the same question with that number written
#   plainly. A SOLVED reading is "as written" when its answer equals the plain
#   reading's (which must be SOLVED too), else "other value"; one that is not
#   SOLVED is "pre-filled with another value" when the name holds a value
#   other than the plain reading's, or another input one the plain reading
#   does not hold.
# Where a reading that is not SOLVED leaves the name without a value, its
# doubts (the message's problems, less "it needs: ..." and the count of
# unplaced values) must name the input as a word or quote the written place
# (a quoted piece of it holding a digit, or all of it): else it is counted
# as "doubt silent".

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

# Free phrasing: "name = 45 kg" written "a <input's meaning> of 45 kg", then
# a bound, negation or approximation word directly before or after the number.
FREE_BEFORE = ["less than", "more than", "at least", "at most", "up to", "no more than", "not",
               "never", "except", "other than", "about", "approximately", "roughly"]
FREE_AFTER = ["or more", "or less", "at least", "at most"]
APPROX_WORDS = {"about", "approximately", "roughly"}
FREE_FORMS = ([("free-words", f"'{w} 45' (free)", APPROX if w in APPROX_WORDS else HOSTILE, ("b", w))
               for w in FREE_BEFORE]
              + [("free-words", f"'45 {w}' (free)", HOSTILE, ("a", w)) for w in FREE_AFTER])

# ---------------------------------------------------------------------------
# The fifth round: each number in a name's place written with what people put
# around a number (bounds and hedges off the fourth round's lists,
# corrections, ranges, a sign glued to a word, marks against the number, split
# numbers, zero groups, format characters), most in the free phrasing of the
# fourth round ("a height of 1.75 m"); digits written in a name, the title or
# a word beside the place; and the last pairing moved after the title.
#
# Two kinds besides those of the fourth round:
# - "inserted": the place is left as written and a number stands in a name,
#   the title or a word ("COVID-19", "in 2019", "5-FU", "t 2 = 6 h",
#   "level (95% CI) = 95%"). A reading is "other value" when it is SOLVED
#   with another answer than the documented question's, or when an input
#   holds one of the inserted numbers (INSERTED, either sign) that the
#   documented reading does not hold on it ("pre-filled" when not SOLVED);
# - "solves": the question written otherwise with the same values: the
#   reading must be SOLVED with the documented answer ("as written"); one
#   that is not SOLVED where the documented question is counts apart.
# A sign glued to the word before the number ("of-65 mV") is a form of the
# kind "plain", compared with the free phrasing written plainly ("of -65
# mV"): the sign read and no value are both right (counted apart), 65 mV is
# "other value" or "pre-filled".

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
FIFTH_START = len(NEW_FORMS) + len(FREE_FORMS)
# The forms (indices of NEW_FORMS + FREE_FORMS + FIFTH_FORMS) written in free
# phrasing: counted only where the free phrasing's plain form places the
# number as the documented question does.
FREE_INDICES = set(range(len(NEW_FORMS), FIFTH_START)) | {
    FIFTH_START + k for k, form in enumerate(FIFTH_FORMS) if form[3] == "free"}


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


# ---------------------------------------------------------------------------
# The sixth round: words that do not give a value, written in a clause of
# their own or beside a free-phrased number, and a second value of an input.
# - second-values: "X = 45, ..., Y = 90" written "X = 45, ..., a <X's
#   meaning> of 90" (Y's pairing taken away, Y an input of X's pack kind,
#   both of a number type): the second value of X must not land on Y, and
#   must take the first value away. A fault: SOLVED, Y holds a value ("other
#   input"), or X still holds one ("first kept");
# - trailing-remarks (free): a bound or hedge in a clause of its own after
#   the free-phrased value ("a height of 1.75 m, at most", "... (or so)"):
#   hostile for a bound (or a negation), an approximation for a hedge;
# - foreign-words (free, hostile): a word of the pack (another input's or an
#   output's meaning, a choice, a capability's name) that is foreign to the
#   number's input, right before or after the number ("a height of dose 1.75
#   m", "a height of 1.75 m dose"): the input must hold no value, and no
#   other input one the free phrasing without the word does not hold.

SECOND = "second"
NUMBER_TYPES = {"number", "integer"}

# The remarks written after the free-phrased value, then every bound, hedge
# or negation word of the earlier families written ", <words>" and
# " (<words>)" (the suffixes "-ish", "-odd" and the mark "?" are no words).
REMARKS = [", at most", " and below", " and over", " and up", " and later", ", or more",
           ", or less", " (?)", ", or so", ", approximately", ", roughly", ", at least",
           " and above", " and under", " and higher", " and lower", ", max", ", min", ", maybe",
           ", perhaps", ", or thereabouts"]
REMARK_WORDS = (BOUND_WORDS + FREE_BEFORE + FREE_AFTER + OFF_LIST_BEFORE + ["max"] + OFF_LIST_PLACE
                + HEDGES_BEFORE + ["estimated", "or so", "approx."])
REMARKS = list(dict.fromkeys(REMARKS + [f(w) for w in REMARK_WORDS
                                        for f in (lambda w: ", " + w, lambda w: " (" + w + ")")]))
HEDGE_REMARKS = (APPROX_WORDS | set(HEDGES_BEFORE)
                 | {"estimated", "or so", "approx.", "?", "maybe", "perhaps", "or thereabouts"})


def remark_kind(remark):
    words = remark.strip(" ,()")
    return APPROX if words in HEDGE_REMARKS else HOSTILE


# Where the foreign words come from, in order (a word of several sources
# counts for the first).
FOREIGN_SOURCES = ["input meaning", "output meaning", "choice", "capability name"]

# Each form: (family, name, kind, where, what). where is "second" (what
# tells the input kinds the form takes: a quantity or a plain number),
# "remark" (what is the remark written after the place) or "foreign" (what
# is (side, source): the foreign word before or after the place, and where
# the word comes from).
SIXTH_FORMS = (
    [("second-values", "'..., a <meaning> of 90 kg' (a quantity)", SECOND, "second", False),
     ("second-values", "'..., a <meaning> of 90' (a number)", SECOND, "second", True)]
    + [("trailing-remarks", f"'45{r}' (free)", remark_kind(r), "remark", r) for r in REMARKS]
    + [("foreign-words", f"'{'W 45' if side == 'b' else '45 W'}', W of {source} (free)", HOSTILE,
        "foreign", (side, source)) for side in "ba" for source in FOREIGN_SOURCES]
)
SIXTH_START = FIFTH_START + len(FIFTH_FORMS)
FREE_INDICES |= {SIXTH_START + k for k, form in enumerate(SIXTH_FORMS)
                 if form[3] in ("remark", "foreign")}

CLAUSE_WORDS = ROOT / "jx-engine" / "src" / "ask" / "clause_words_table.cpp"
# Common English stop words that FUNCTION_WORDS leaves out: no foreign word.
STOP_WORDS = """i me my myself we our ours ourselves you your yours yourself yourselves he him his
himself she her hers herself it its itself they them their theirs themselves what which who whom
this that these those am are were been being have has had having do does did doing because as
while against into through during again further once here there when where why how both few nor
own same so too very can will just don should now down out off""".split()


def stem_word(w):
    """Lower case, a final "s" dropped for words of 4 letters or more not
    ending in "ss", "us" or "is"."""
    w = w.lower()
    if len(w) >= 4 and w.endswith("s") and not w.endswith(("ss", "us", "is")):
        return w[:-1]
    return w


def letter_words(text):
    """The alphabetic words of text ("_" and all that is not a letter split
    them)."""
    return re.findall(r"[A-Za-z]+", text or "")


def everyday_words():
    """(word, kind, meaning) of the reader's EVERYDAY_WORDS table, or [] when
    the source is not there."""
    if not CLAUSE_WORDS.exists():
        return []
    block = re.search(r"EVERYDAY_WORDS\s*=\s*\{\{(.*?)\}\};", CLAUSE_WORDS.read_text(encoding="utf-8"),
                      re.S)
    return re.findall(r'\{"([^"]*)",\s*"([^"]*)",\s*"([^"]*)"\}', block.group(1)) if block else []


def foreign_pool(pack):
    """{word: source}: the lower-case alphabetic words (3 letters or more) of
    the pack's input meanings, output meanings, choices and capability
    names."""
    texts = {source: [] for source in FOREIGN_SOURCES}
    for proc in pack["procedures"]:
        texts["input meaning"] += [i.get("meaning", "") for i in proc["inputs"]]
        texts["output meaning"] += [o.get("meaning", "") for o in proc.get("outputs", [])]
        texts["choice"] += [c for i in proc["inputs"] for c in i.get("choices", []) or []
                            if isinstance(c, str)]
        texts["capability name"].append(proc.get("name", ""))
    pool = {}
    for source in FOREIGN_SOURCES:
        for text in texts[source]:
            for w in letter_words(text):
                if len(w) >= 3 and w.islower():
                    pool.setdefault(w, source)
    return pool


def own_words(p, proc, everyday, linking):
    """The stems of the words that are no foreign word to p's input: its
    meaning's words, the pieces of its symbol, the words of its capability's
    name and topic, the function and stop words, the linking words, and the
    everyday words tied to its kind or meaning."""
    info = next(i for i in proc["inputs"] if i["symbol"] == p.symbol)
    meaning = {stem_word(w) for w in letter_words(p.meaning)}
    own = set(meaning) | {stem_word(x) for x in p.symbol.split("_") + [p.symbol.replace("_", "")] if x}
    own |= {stem_word(w) for w in letter_words(proc.get("name")) + letter_words(proc.get("topic"))}
    own |= {stem_word(w) for w in FUNCTION_WORDS + STOP_WORDS + list(linking)}
    own |= {stem_word(w) for w, kind, tied in everyday
            if (not kind or kind == info.get("kind")) and (not tied or stem_word(tied) in meaning)}
    return own


def free_places(q, key, pack_inputs):
    """(place, head) of each number of q in a name's place that free phrasing
    writes ("a <meaning> of 45 kg"), as the free-words forms do."""
    for p in places(q, key, pack_inputs):
        pre = pairing_prefix(q, p.start)
        if p.meaning and pre and not p.percent:
            yield p, q[:pre.start()] + "a " + p.meaning + " of "


def second_value(q, x, y):
    """q with y's pairing taken away (with one ", " beside it) and ", a <x's
    meaning> of <y's place>" written at its end (before a closing "?"), or
    None where no ", " stands beside the pairing."""
    start, end = pairing_prefix(q, y.start).start(), y.end
    if q[:start].endswith(", "):
        start -= 2
    elif q.startswith(", ", end):
        end += 2
    else:
        return None
    rest = q[:start] + q[end:]
    tail = "?" if rest.endswith("?") else ""
    return rest[:len(rest) - len(tail)] + ", a " + x.meaning + " of " + written_place(y) + tail


def sixth_variants(questions, keys, pack, pack_inputs, chosen, seed, per_word, linking):
    """(form index, question index, variant, name, model texts, written place,
    expected) for the forms of SIXTH_FORMS of the chosen families. For
    second-values the name is X's and expected names Y; the foreign words
    are put beside a seeded sample of per_word numbers each."""
    rows = []
    forms = {where: [(SIXTH_START + k, what) for k, (family, name, kind, w, what) in enumerate(SIXTH_FORMS)
                     if w == where and family in chosen] for where in ("second", "remark", "foreign")}
    for qi, q in enumerate(questions):
        inputs = pack_inputs.get(keys[qi], {})
        ps = [p for p in places(q, keys[qi], pack_inputs) if pairing_prefix(q, p.start)]
        second = {plain: f for f, plain in forms["second"]}
        for x in ps:
            xi = inputs.get(x.symbol)
            if not x.meaning or xi.get("type") not in NUMBER_TYPES:
                continue
            f = second.get(xi["kind"] == "number")
            if f is None:
                continue
            for y in ps:
                yi = inputs.get(y.symbol)
                if (y is x or y.symbol == x.symbol or not yi or yi.get("kind") != xi["kind"]
                        or yi.get("type") not in NUMBER_TYPES):
                    continue
                text = second_value(q, x, y)
                if text:
                    rows.append((f, qi, text, x.symbol, [q], written_place(y), {"other": y.symbol}))
        for p, head in free_places(q, keys[qi], pack_inputs):
            for f, remark in forms["remark"]:
                text = head + written_place(p) + remark + q[p.end:]
                # A doubt's quote may end before a closing point or bracket.
                written = (written_place(p) + remark).rstrip(".)")
                approx = SIXTH_FORMS[f - SIXTH_START][2] == APPROX
                expected = [place_value(written_place(p))] if approx else []
                rows.append((f, qi, text, p.symbol, [head + q[p.start:]], written, expected))
    if forms["foreign"]:
        procs = {proc["key"]: proc for proc in pack["procedures"]}
        everyday = everyday_words()
        numbers, own = [], {}
        for qi, q in enumerate(questions):
            for p, head in free_places(q, keys[qi], pack_inputs):
                numbers.append((qi, p, head))
                if (p.key, p.symbol) not in own:
                    own[(p.key, p.symbol)] = own_words(p, procs[p.key], everyday, linking)
        rng = random.Random(seed)
        form_of = {what: f for f, what in forms["foreign"]}
        for word, source in sorted(foreign_pool(pack).items()):
            stem = stem_word(word)
            fits = [n for n in numbers if stem not in own[(n[1].key, n[1].symbol)]]
            for qi, p, head in rng.sample(fits, min(per_word, len(fits))):
                q = questions[qi]
                for side in "ba":
                    f = form_of.get((side, source))
                    written = (word + " " + written_place(p) if side == "b"
                               else written_place(p) + " " + word)
                    rows.append((f, qi, head + written + q[p.end:], p.symbol, [head + q[p.start:]],
                                 written, {"foreign": stem}))
    return [row for row in rows if row[0] is not None and "\n" not in row[2]]


OLD_FAMILIES = {0: "earlier", 1: "digits", 2: "superscripts", 3: "letters", 4: "unit-tails",
                5: "percent-sign", 6: "ordinals", 7: "tiny", 51.1: "signs", 51.2: "multipliers",
                51.3: "bound-signs", 51.4: "whole"}
NEW_FAMILIES = list(dict.fromkeys(f[0] for f in NEW_FORMS + FREE_FORMS + FIFTH_FORMS
                                   + SIXTH_FORMS))
ALL_FAMILIES = list(OLD_FAMILIES.values()) + NEW_FAMILIES + ["fuzz", "open", "everyday"]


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
                models = [q]
                expected = [place_value(p.q[p.start:p.end])] if kind == APPROX else []
            yield f, text, p.symbol, models, written, expected
        pre = pairing_prefix(q, p.start)
        if not p.meaning or not pre or p.percent:
            continue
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
    yield from fifth_variants(q, key, pack_inputs)


PLACE_VALUE = re.compile(r"(-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)(%?)(?: (.+))?")


def place_value(text):
    """(value, unit) of a plain place ("45 kg", "95%", "0.95"), or None."""
    m = PLACE_VALUE.fullmatch(text)
    if not m:
        return None
    return float(m.group(1)) / (100 if m.group(2) else 1), m.group(3) or ""


# Digit groups inside a value text the reader may keep as written.
GROUP_MARK = re.compile(r"(?<=\d)[ \u00A0\u2007\u2009\u202F'\u2019,](?=\d{3}(?!\d))")


def as_number(v):
    """(value, unit) of an input's value (a number or "45 kg"), or None."""
    if isinstance(v, bool):
        return None
    if isinstance(v, (int, float)):
        return float(v), ""
    if isinstance(v, str):
        head, _, unit = GROUP_MARK.sub("", v.strip()).partition(" ")
        try:
            return float(head), unit.strip()
        except ValueError:
            return None
    return None


def as_list(v):
    """A list input's value: the form reading keeps it as its text ("[1, 2]",
    or a table's rows "1, 2; 3, 4"), blanks and format characters as
    written."""
    if isinstance(v, str) and v.startswith("["):
        v = "".join(c for c in v if not c.isspace() and unicodedata.category(c) not in ("Zs", "Cf"))
        try:
            return json.loads(v)
        except ValueError:
            return v
    if isinstance(v, str) and re.fullmatch(r"[-+\d.eE]+(?:\s*[,;]\s*[-+\d.eE]+)+", v):
        try:
            rows = [[float(x) for x in row.split(",")] for row in v.split(";")]
        except ValueError:
            return v
        return rows if ";" in v else rows[0]
    return v


def close(a, b):
    return a == b or abs(a - b) <= 1e-12 * max(abs(a), abs(b))


def same_value(a, b):
    if a is None or b is None:
        return a is None and b is None
    a, b = as_list(a), as_list(b)
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same_value(x, y) for x, y in zip(a, b))
    na, nb = as_number(a), as_number(b)
    if na and nb:
        return na[1] == nb[1] and close(na[0], nb[0])
    return json.dumps(a, sort_keys=True) == json.dumps(b, sort_keys=True)


def is_expected(v, expected):
    n = as_number(v)
    return bool(n) and any(n[1] == u and close(n[0], x) for x, u in expected)


def moved(r, model, symbol):
    """Whether another input than symbol holds a value the model reading
    (of the same capability) does not."""
    if r["capability"] != model["capability"]:
        return False
    mi = model["inputs"]
    return any(x != symbol and not same_value(v, mi.get(x)) for x, v in r["inputs"].items())


def doubts(message):
    """The doubts of a reading that is not SOLVED: its problems less "it
    needs: ..." and the count of values not placed."""
    m = re.search(r"could not be read completely \((.*)\)\. Check the inputs", message, re.S)
    items = m.group(1).split("; ") if m else [message]
    return [d for d in items
            if not d.startswith("it needs: ") and not re.fullmatch(r"\d+ stated value\(s\) could not be placed", d)]


SAME_MARKS = str.maketrans({"\u00B7": "*", "\u00D7": "*", "\u22C5": "*", "\u2219": "*",
                            "\u2212": "-", "\u2012": "-", "\u2013": "-", "\u2019": "'"})
SUPERSCRIPTS = str.maketrans("\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079\u207B\u207A",
                             "0123456789-+")


def loose(text):
    """The ways a doubt may quote text as the reader normalised it: without
    blanks or format characters, multiplication dots and dashes as ASCII,
    compatibility forms folded, superscripts as powers; and also with a
    mantissa times a power of ten and "12.e2" as e-notation ("0.429 \u00D7
    10\u00B3" as '0.429e3')."""
    text = re.sub("[\u2070\u00B9\u00B2\u00B3\u2074-\u2079\u207A\u207B]+",
                  lambda m: "^" + m.group(0).translate(SUPERSCRIPTS), text.translate(SAME_MARKS))
    text = unicodedata.normalize("NFKC", text)
    text = "".join(c for c in text if not c.isspace() and unicodedata.category(c) not in ("Zs", "Cf"))
    powers = re.sub(r"(?<=\d)[*xX]10\^?([-+]?\d+)", r"e\1", text)
    return {text, re.sub(r"(?<=\d)\.(?=[eE][-+]?\d)", "", powers)}


def doubt_names(message, symbol, written):
    """Whether a doubt names symbol as a word or quotes the written place (a
    quoted piece of it holding a digit, all of it, or more)."""
    word = re.compile(r"(?<![\w])" + re.escape(symbol) + r"(?![\w])")
    wholes = [w for w in loose(written) if w]
    for d in doubts(message):
        if word.search(d):
            return True
        for quoted in re.findall(r"'([^']+)'", d) + re.findall(r"'(.+)'", d):
            # A quote of part of the place with a digit, of all of it, or of
            # the place with what stands around it ('~= 8 h').
            for piece in loose(quoted):
                if piece and any(w in piece or piece in w and re.search(r"\d", piece) for w in wholes):
                    return True
    return False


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


# ---------------------------------------------------------------------------
# The neighbour fuzz: a word, a punctuation mark, a symbol, a space or format
# character, or a number put directly before or after a number of a
# documented question (glued, or after one blank); the reading's value for
# the number's name is compared with the documented question's. Counted:
# readings whose value is neither that value nor absent, less the readings a
# neighbour may rightly give ("-45", "45%", "45 thousand", "45½", "45 7" read
# as 457, "45 kg" for an input written without unit).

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
    return "other value"


# ---------------------------------------------------------------------------
# The open check: tokens of a vocabulary no table of the reader was written
# from (a sample of an English word list, and every punctuation mark and
# symbol of Unicode) put directly before or after a number of a documented
# question that solves, alone (one blank) or joined to it. A token is "in the
# tables" when it is a word the reader reads as a linking word, a word of an
# input's meaning or a choice (`jx-probe ask --words`), or one of READ_MARKS;
# beside any other token the number's input must hold no value, and no
# reading may be SOLVED.

WORD_LIST = Path("/usr/share/dict/american-english")
WORD_LIST_HINT = ("the open check takes its words from " + str(WORD_LIST)
                  + " (apt-get install wamerican; needed by this tool only): skipped")
OPEN_POOLS = ["word", "punctuation", "symbol"]
OPEN_CHECKS = 200
TABLE_CLASSES = ("linking", "label", "choice")
# The marks the reader reads, and the number's own marks.
# The approximation marks pre-fill the number with a doubt that says so,
# never answered at once; the plus signs of typography are the number's
# sign, as "+" is.
READ_MARKS = (set("=,;:.?!()[]{}\"'") | MINUS_SIGNS | {"+", "\uFE62", "\uFF0B"}
              | set(PERCENT_SIGNS) | {"~", "\u2248", "\u223C", "\u2243"})
OPEN_COUNTS = ["in tables", "SOLVED", "other value", "kept outside", "new value", "SOLVED outside",
               "absent", "doubt silent"]
OPEN_FAULTS = ["other value", "kept outside", "new value", "SOLVED outside"]


def open_words(n, seed):
    """A seeded sample of n words of the word list (words of letters,
    apostrophes and hyphens only), or None without the list."""
    if not WORD_LIST.exists():
        return None
    words = sorted({w for w in WORD_LIST.read_text(encoding="utf-8").split("\n")
                    if any(c.isalpha() for c in w) and all(c.isalpha() or c in "'-" for c in w)})
    return random.Random(seed).sample(words, min(n, len(words)))


def open_characters():
    """Every code point of the categories P* and S*, by pool."""
    pools = {"punctuation": [], "symbol": []}
    for cp in range(sys.maxunicode + 1):
        cat = unicodedata.category(chr(cp))[0]
        if cat == "P":
            pools["punctuation"].append(chr(cp))
        elif cat == "S":
            pools["symbol"].append(chr(cp))
    return pools


def word_classes(probes, words):
    """(probe, {word: class}) from `jx-probe ask --words` of the last probe
    that has the mode, read once for all words; (None, {}) when none has it."""
    for probe in reversed(probes):
        p = subprocess.run([probe, "ask", "--words"], input="\n".join(words) + "\n",
                           capture_output=True, text=True, encoding="utf-8", errors="replace")
        lines = p.stdout.split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        if p.returncode == 0 and len(lines) == len(words):
            return probe, dict(zip(words, (line.strip() for line in lines)))
    return None, {}


def open_numbers(pack, first, seed, key_of, pack_inputs):
    """(text, documented question, phrasing, start, end of the number, end
    with its unit, sign, number, unit, name, entry index in its list or
    None, percent) for each number in a name's place or a list of the
    documented questions that the first probe reads SOLVED (first: text ->
    reading), and of a seeded sample of OPEN_CHECKS form checks it reads
    SOLVED. A number in a name's place whose input has a plain meaning is
    given twice: in the question as documented ("pairing"), and with the
    pairing written as free phrasing ("free": "h = 1.75 m" as "a height of
    1.75 m"), where the reader's rule for clauses decides."""
    docs = list(dict.fromkeys(q for proc in pack["procedures"] for q in proc.get("questions", [])
                              if isinstance(q, str)))
    checks = list(dict.fromkeys(c["q"] for form in pack.get("forms", []) for c in form.get("checks", [])
                                if isinstance(c.get("q"), str) and c["q"] not in docs))
    solved = [q for q in docs if first[q]["outcome"] == "SOLVED"]
    checks = [q for q in checks if first[q]["outcome"] == "SOLVED"]
    out = []
    for q in solved + random.Random(seed).sample(checks, min(OPEN_CHECKS, len(checks))):
        lists = list_spans(q)
        entries = [m.start() for m in NUMBER.finditer(q)]
        meanings = {p.start: p.meaning for p in places(q, key_of.get(q), pack_inputs)}
        for start, end, sign, n, unit, symbol, in_list, percent in fuzz_numbers(q):
            index = None
            if in_list:
                a, b = next(span for span in lists if span[0] < start < span[1])
                index = sum(1 for x in entries if a < x < start)
            num_end = start + len(sign) + len(n) + (1 if percent else 0)
            out.append((q, q, "pairing", start, num_end, end, sign, n, unit, symbol, index, percent))
            pre = pairing_prefix(q, start)
            if in_list or not meanings.get(start) or not pre or percent:
                continue
            head = q[:pre.start()] + "a " + meanings[start] + " of "
            shift = len(head) - start
            out.append((head + q[start:], q, "free", start + shift, num_end + shift, end + shift,
                        sign, n, unit, symbol, index, percent))
    return out


def open_variants(tokens, numbers, per_token, seed):
    """(pool, side, joined, token, variant, documented text, name, written
    place, number) for each token (pool, token) and each of per_token numbers
    taken in turn from a seeded shuffle of numbers: the token directly before
    ("b") or after ("a") the number, after one blank or joined."""
    order = list(range(len(numbers)))
    random.Random(seed).shuffle(order)
    rows, turn = [], 0
    for pool, token in tokens:
        for _ in range(per_token):
            number = numbers[order[turn % len(order)]]
            q, doc_q, phrasing, start, num_end, end, sign, n, unit, symbol, index, percent = number
            turn += 1
            for side in "ba":
                for joined in (False, True):
                    gap = "" if joined else " "
                    if side == "b":
                        text = q[:start] + token + gap + q[start:]
                        written = token + gap + q[start:end]
                    else:
                        text = q[:num_end] + gap + token + q[num_end:]
                        written = q[start:num_end] + gap + token + q[num_end:end]
                    if "\n" in text or "\r" in text:
                        continue
                    rows.append((phrasing, pool, side, joined, token, text, q, doc_q, symbol,
                                 written, (sign, n, unit, index, percent)))
    return rows


# The reader's approximation words: in a name's place ("d = about 45") they
# pre-fill the number with a doubt that says so, never answered at once.
APPROX_TABLE = {"about", "approximately", "roughly", "around", "approx", "circa"}


def in_tables(token, classes):
    return (token in READ_MARKS or token.lower() in APPROX_TABLE
            or classes.get(token) in TABLE_CLASSES)


def flat(v):
    """A list value's entries, nested lists flattened; a plus sign written
    before an entry ("[6, +25]", kept as written) is dropped, and an entry
    written ".35" or "35." (kept as written) reads as 0.35 and 35."""
    if isinstance(v, str):
        v = re.sub(r"(?<![\w.])\+(\.?)(?=\d)", lambda m: "0." if m.group(1) else "", v)
        v = re.sub(r"(?<![\w.])\.(?=\d)", "0.", v)
        v = re.sub(r"(?<=\d)\.(?!\d)", "", v)
    v = as_list(v)
    if isinstance(v, list):
        return [x for item in v for x in flat(item)]
    return [v]


def same_entries(a, b):
    fa, fb = flat(a), flat(b)
    return len(fa) == len(fb) and all(same_value(x, y) for x, y in zip(fa, fb))


def rightly_other(v, doc, alts, index, written):
    """Whether v is a value the neighbour may rightly make of the number: an
    alternate (Decimal, unit or None for the documented unit); in a list,
    the documented list with the entry at index replaced by an alternate."""
    if index is not None:
        got, want = flat(v), flat(doc)
        if len(got) != len(want) or len(got) <= index or not all(
                same_value(x, y) for k, (x, y) in enumerate(zip(got, want)) if k != index):
            return False
        entry = as_number(got[index])
        return bool(entry) and any(u is None and close(entry[0], float(a)) for a, u in alts)
    nv, nd = as_number(v), as_number(doc)
    if not nv:
        return False
    for a, u in alts:
        unit = u if u is not None else (nd[1] if nd else written[1] if written else "")
        if nv[1] == unit and close(nv[0], float(a)):
            return True
    return False


def open_class(r, doc, symbol, token, side, joined, number, inside, inputs_of, written):
    """The counts of OPEN_COUNTS a reading adds to ("in tables" apart)."""
    sign, n, unit, index, percent = number
    out = set()
    solved = r["outcome"] == "SOLVED"
    v, dv = r["inputs"].get(symbol), doc["inputs"].get(symbol)
    if solved:
        out.add("SOLVED")
    if v is None:
        out.add("absent")
        if not solved and not doubt_names(r.get("message", ""), symbol, written):
            out.add("doubt silent")
    else:
        alts = fuzz_alternates(token, side, joined, sign, n, unit)
        if side == "b" and token in ("+", "\uFE62", "\uFF0B"):
            alts.append((Decimal(sign + n), None))
        if percent:
            alts = [(a.scaleb(-2), None) for a, u in alts if u is None]
        as_written = None if index is not None else place_value(
            sign + n + ("%" if percent else "") + (" " + unit if unit else ""))
        if (same_value(v, dv) or (as_written and is_expected(v, [as_written]))
                or (index is not None and same_entries(v, dv))):
            if not inside:
                out.add("kept outside")
        elif not rightly_other(v, dv, alts, index, as_written):
            out.add("other value")
    held = list(doc["inputs"].values())
    if any(name != symbol and x is not None and not any(same_value(x, y) for y in held)
           for name, x in r["inputs"].items()):
        out.add("new value")
    if solved and not inside and symbol in inputs_of.get(r["capability"], ()):
        out.add("SOLVED outside")
    return out


# ---------------------------------------------------------------------------
# The everyday corpus: questions typed as people type them (terse and
# verbose, symbols with and without "=", lists, the units people write), none
# from the pack, each with the values it means (everyday_questions.jsonl: one
# JSON object a line, "key", "q", "values"). A meant value is placed right
# when the reading names the meant capability and holds the value on its
# input (quantities compared in SI, through the probe's unit reader); placed
# wrong when the input holds another value, or an input the question gives
# no value holds one. A reading of another capability places none of the
# meant values; its values are counted apart.

EVERYDAY = HERE / "everyday_questions.jsonl"


def everyday_questions():
    return [json.loads(line) for line in EVERYDAY.read_text(encoding="utf-8").splitlines()
            if line.strip()]


def unit_factors(probe, units):
    """unit text -> (factor, offset) for the units the probe reads."""
    units = sorted(units)
    if not units:
        return {}
    lines = "".join(f"parse_unit_text\t{json.dumps(u)}\n" for u in units)
    out = subprocess.run([probe, "runtime"], input=lines, capture_output=True, text=True,
                         encoding="utf-8").stdout.split("\n")
    factors = {}
    for u, line in zip(units, out):
        m = re.match(r"ok\tdim .* factor (\S+) offset (\S+)", line)
        if m:
            factors[u] = (float(m.group(1)), float(m.group(2)))
    return factors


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


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("probes", nargs="+")
    ap.add_argument("--pack", default=str(DEFAULT_PACK))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--examples", type=int, default=0,
                    help="print K wrong readings a form")
    ap.add_argument("--families", default="all",
                    help="comma-separated families to run (all, old, new, or any of: "
                         + ", ".join(ALL_FAMILIES) + ")")
    ap.add_argument("--fuzz-per-number", type=int, default=16,
                    help="neighbours drawn per number by the fuzz (default 16)")
    ap.add_argument("--seed", type=int, default=56,
                    help="the seed of the fuzz and of the open check (default 56)")
    ap.add_argument("--open-words", type=int, default=20000,
                    help="words of the word list the open check samples (default 20000)")
    ap.add_argument("--open-numbers", type=int, default=1,
                    help="numbers the open check puts each token beside (default 1)")
    ap.add_argument("--foreign-per-word", type=int, default=4,
                    help="numbers the foreign-words family puts each word beside (default 4)")
    args = ap.parse_args()

    chosen = set()
    for name in filter(None, (s.strip() for s in args.families.split(","))):
        if name == "all":
            chosen.update(ALL_FAMILIES)
        elif name == "old":
            chosen.update(OLD_FAMILIES.values())
        elif name == "new":
            chosen.update(NEW_FAMILIES)
        elif name in ALL_FAMILIES:
            chosen.add(name)
        else:
            ap.error(f"unknown family {name!r}; families: all, old, new, " + ", ".join(ALL_FAMILIES))

    pack = json.loads(Path(args.pack).read_text(encoding="utf-8"))
    NAME_STEMS.update({proc["key"]: {stem_word(w) for w in letter_words(proc.get("name"))
                                     + letter_words(proc.get("topic"))}
                       for proc in pack["procedures"]})
    inputs_of = {p["key"]: {i["symbol"] for i in p["inputs"]} for p in pack["procedures"]}
    pack_inputs = {p["key"]: {i["symbol"]: i for i in p["inputs"]} for p in pack["procedures"]}
    whole_inputs = {p["key"]: {i["symbol"] for i in p["inputs"] if i.get("type") == "integer"}
                    for p in pack["procedures"]}
    questions, keys = question_texts(pack)

    rows = []  # (form index, question index, variant, slot symbol, plain text, in a list)
    for qi, q in enumerate(questions):
        for f, v, symbol, plain, in_list in variants(q):
            if "\n" not in v and OLD_FAMILIES[FORMS[f][1]] in chosen:
                rows.append((f, qi, v, symbol, plain, in_list))
    # (form index, question index, variant, name, model texts, written
    # place, expected values)
    new_rows = []
    all_new = NEW_FORMS + FREE_FORMS + FIFTH_FORMS
    for qi, q in enumerate(questions):
        for row in new_variants(q, keys[qi], pack_inputs):
            if "\n" not in row[1] and all_new[row[0]][0] in chosen:
                new_rows.append((row[0], qi) + row[1:])
    fifth_count = len(new_rows)
    if chosen & {form[0] for form in SIXTH_FORMS}:
        linking = []
        if "foreign-words" in chosen:
            pool = sorted(foreign_pool(pack))
            class_probe, word_class = word_classes(args.probes, pool)
            linking = [w for w in pool if word_class.get(w) == "linking"]
            print(f"foreign words: {len(pool)} words of the pack, {len(linking)} of them linking words "
                  f"(by {class_probe or 'no probe'} ask --words), {len(everyday_words())} everyday "
                  f"words; {max(args.foreign_per_word, 0)} numbers a word, seed {args.seed}")
        new_rows += sixth_variants(questions, keys, pack, pack_inputs, chosen, args.seed,
                                   max(args.foreign_per_word, 0), linking)
    fuzz_rows = []  # (pool, side, question index, variant, name, alternates)
    if "fuzz" in chosen and args.fuzz_per_number > 0:
        pools = fuzz_vocabulary(pack)
        rng = random.Random(args.seed)
        for qi, q in enumerate(questions):
            for pool, side, v, symbol, alts, _ in fuzz_variants(q, pools, args.fuzz_per_number, rng):
                fuzz_rows.append((pool, side, qi, v, symbol, alts))

    open_rows, classes = [], {}  # (pool, side, joined, token, variant, ...) as open_variants
    if "open" in chosen:
        words = open_words(max(args.open_words, 0), args.seed)
        if words is None:
            print(WORD_LIST_HINT)
        else:
            # The numbers of the questions the first probe reads SOLVED.
            first_reading = dict(zip(questions, read_all(args.probes[0], questions, args.jobs)))
            numbers = open_numbers(pack, first_reading, args.seed, dict(zip(questions, keys)),
                                   pack_inputs)
            chars = open_characters()
            tokens = ([("word", w) for w in words] + [("punctuation", c) for c in chars["punctuation"]]
                      + [("symbol", c) for c in chars["symbol"]])
            open_rows = open_variants(tokens, numbers, max(args.open_numbers, 1), args.seed)
            class_probe, classes = word_classes(args.probes, words)
            print(f"open check: {len(words)} words of {WORD_LIST}, {len(chars['punctuation'])} "
                  f"punctuation marks and {len(chars['symbol'])} symbols (Unicode "
                  f"{unicodedata.unidata_version}), beside {len(numbers)} numbers "
                  f"({max(args.open_numbers, 1)} a token, seed {args.seed})")
            if class_probe is None:
                print("no probe reads `ask --words`: every word counts as outside the tables")
            else:
                print(f"words of the sample in the tables (by {class_probe} ask --words):")
                for cls in TABLE_CLASSES:
                    found = sorted((w for w in words if classes.get(w) == cls), key=str.lower)
                    print(textwrap.fill(f"{cls} ({len(found)}): " + ", ".join(found), width=110,
                                        initial_indent="    ", subsequent_indent="      "))

    corpus = everyday_questions() if "everyday" in chosen else []
    texts = list(dict.fromkeys(questions + [item["q"] for item in corpus] + [r[2] for r in rows] + [r[4] for r in rows if r[4]]
                               + [r[2] for r in new_rows] + [m for r in new_rows for m in r[4]]
                               + [r[3] for r in fuzz_rows] + [r[5] for r in open_rows]
                               + [r[6] for r in open_rows]))
    print(f"{len(questions)} question texts, {len(rows)} variants of the earlier forms, "
          f"{fifth_count} of the fourth and fifth rounds, "
          + (f"{len(new_rows) - fifth_count} of the sixth, " if len(new_rows) > fifth_count else "")
          + f"{len(fuzz_rows)} of the neighbour fuzz "
          f"({args.fuzz_per_number} a number, seed {args.seed}), {len(open_rows)} of the open check; "
          f"{len(texts)} texts to read", flush=True)

    # The documented questions and the plain forms the variants are compared
    # with: each probe after the first must read them as the first does.
    plain_texts = list(dict.fromkeys(questions + [r[4] for r in rows if r[4]]
                                     + [m for r in new_rows for m in r[4]]))
    first = None
    for probe in args.probes:
        started = time.time()
        reading = dict(zip(texts, read_all(probe, texts, args.jobs)))
        originals = [reading[q] for q in questions]
        crashes = sum(1 for r in reading.values() if r["outcome"] == "CRASH")
        print(f"\n{probe}: {len(texts)} texts read in {time.time() - started:.0f} s"
              + (f", {crashes} of them crashed the probe" if crashes else ""))
        if rows:
            report_old(rows, reading, originals, questions, inputs_of, whole_inputs, args.examples)
        if new_rows:
            report_new(new_rows, reading, questions, inputs_of, args.examples)
        if fuzz_rows:
            report_fuzz(fuzz_rows, reading, originals, args.examples)
        if open_rows:
            report_open(open_rows, reading, classes, inputs_of, args.examples)
        if corpus:
            report_everyday(corpus, reading, probe, args.examples)
        if first is None:
            first = (probe, {q: reading[q] for q in plain_texts})
        else:
            report_plain_changes(first, plain_texts, reading, args.examples)
        # The documented percentages: "level = 95%" must read as 95 / 100
        # rounded once.
        percents = bad = 0
        for q, r in zip(questions, originals):
            for m in PERCENT.finditer(q):
                value = r["inputs"].get(m.group(1))
                if r["outcome"] != "SOLVED" or value is None:
                    continue
                percents += 1
                if float(value) != float(m.group(2) + "e-2"):
                    bad += 1
        print(f"percentages read: {percents}, not the number divided by 100: {bad}")
    return 0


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


class Examples:
    """K examples a key, drawn evenly from all offered (a seeded reservoir),
    so that they are not all from the first questions of the pack."""

    def __init__(self, k, seed=56):
        self.k, self.rng, self.seen, self.kept = k, random.Random(seed), {}, {}

    def offer(self, key, make):
        if self.k <= 0:
            return
        n = self.seen[key] = self.seen.get(key, 0) + 1
        kept = self.kept.setdefault(key, [])
        if len(kept) < self.k:
            kept.append(make())
        else:
            j = self.rng.randrange(n)
            if j < self.k:
                kept[j] = make()

    def get(self, key):
        return self.kept.get(key, [])


def report_new(new_rows, reading, questions, inputs_of, examples):
    forms = NEW_FORMS + FREE_FORMS + FIFTH_FORMS + SIXTH_FORMS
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


def report_plain_changes(first, plain_texts, reading, examples):
    """How many documented questions and plain forms read otherwise than with
    the first probe: another outcome, capability, value or answer, or (not
    SOLVED) only another message."""
    probe, before = first
    changed, worded = [], 0
    for q in plain_texts:
        a, b = before[q], reading[q]
        same = (a["outcome"] == b["outcome"] and a["capability"] == b["capability"]
                and a["akey"] == b["akey"] and a["inputs"].keys() == b["inputs"].keys()
                and all(same_value(v, b["inputs"][k]) for k, v in a["inputs"].items()))
        if not same:
            changed.append(q)
        elif a.get("message") != b.get("message"):
            worded += 1
    print(f"\ndocumented questions and plain forms read otherwise than by {probe}: "
          f"{len(changed)} of {len(plain_texts)} (and {worded} with another message only)")
    for q in changed[:examples]:
        print(f"        {q}\n          -> before: {before[q]['outcome']} "
              f"{json.dumps(before[q]['inputs'], ensure_ascii=False)}\n          -> now: "
              f"{reading[q]['outcome']} {json.dumps(reading[q]['inputs'], ensure_ascii=False)}")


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


def report_open(open_rows, reading, classes, inputs_of, examples):
    keys = [(phrasing, pool, side, joined) for phrasing in ("pairing", "free") for pool in OPEN_POOLS
            for side in "ba" for joined in (False, True)]
    counts = {k: dict.fromkeys(["variants"] + OPEN_COUNTS, 0) for k in keys}
    faulty = dict.fromkeys(keys, 0)
    silent_in_lists = free_not_placed = 0
    ex = Examples(examples)
    for phrasing, pool, side, joined, token, v, base, q, symbol, written, number in open_rows:
        r, doc = reading[v], reading[q]
        if phrasing == "free" and not same_value(reading[base]["inputs"].get(symbol),
                                                 doc["inputs"].get(symbol)):
            # The free phrasing without the token does not place the number
            # as the documented question does: nothing to compare.
            free_not_placed += 1
            continue
        inside = in_tables(token, classes)
        c = counts[(phrasing, pool, side, joined)]
        c["variants"] += 1
        c["in tables"] += inside
        found = open_class(r, doc, symbol, token, side, joined, number, inside, inputs_of, written)
        for k in found:
            c[k] += 1
        silent_in_lists += "doubt silent" in found and number[3] is not None
        faults = [k for k in OPEN_FAULTS if k in found]
        faulty[(phrasing, pool, side, joined)] += bool(faults)
        for k in faults:
            def detail(r=r, doc=doc, symbol=symbol):
                text = (f"{r['outcome']} {symbol} = "
                        f"{json.dumps(r['inputs'].get(symbol), ensure_ascii=False)} (documented: "
                        f"{json.dumps(doc['inputs'].get(symbol), ensure_ascii=False)}) | "
                        + json.dumps(r["inputs"], ensure_ascii=False))
                if r["outcome"] != "SOLVED":
                    text += " | " + "; ".join(doubts(r.get("message", "")))
                return text
            ex.offer(((phrasing, pool, side, joined), k), lambda v=v, detail=detail: (v, detail()))
    widths = [9, 9, 7, 11, 12, 9, 14, 8, 12]
    columns = ["variants"] + OPEN_COUNTS

    def row(name, c):
        return f"{name:<34} " + " ".join(f"{c[h]:>{w}}" for h, w in zip(columns, widths))

    print("\n" + row("open check", dict(zip(columns, columns))))
    total = dict.fromkeys(["variants"] + OPEN_COUNTS, 0)
    for key, c in counts.items():
        if not c["variants"]:
            continue
        phrasing, pool, side, joined = key
        name = (f"{phrasing} {pool} {'before' if side == 'b' else 'after'} "
                f"{'joined' if joined else 'alone'}")
        print(row(name, c))
        for k in total:
            total[k] += c[k]
        for fault in OPEN_FAULTS:
            for v, detail in ex.get((key, fault)):
                print(f"        [{fault}] {v}\n          -> {detail}")
    print(row("total", total))
    print(f"open check: {sum(faulty.values())} of {total['variants']} readings with a fault (other value "
          f"{total['other value']}, kept outside the tables {total['kept outside']}, new value "
          f"{total['new value']}, SOLVED outside the tables {total['SOLVED outside']}); "
          f"absent values whose doubt neither names the input nor quotes the text: "
          f"{total['doubt silent']} of {total['absent']} ({silent_in_lists} of them a list's entry); "
          f"free phrasing not placed without the token, not counted: {free_not_placed}")


if __name__ == "__main__":
    sys.exit(main())
