"""Words that give no value: a second value of an input, a remark in a
clause of its own after a free-phrased value, and a word foreign to the
number's input beside it; rows of the second table (value_table.py), whose
kinds places.py describes.

Three families say what no value may be taken from:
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
The second value of X must not land on Y, and must take the first value
away. Beside a foreign word the number's input must hold no value, and no
other input one the free phrasing without the word does not hold.
"""
import random
import re

from .free_phrasing import (APPROX_WORDS, FIFTH_FORMS, FIFTH_START, FREE_AFTER, FREE_BEFORE,
                            HEDGES_BEFORE, OFF_LIST_BEFORE, OFF_LIST_PLACE, written_place)
from .fuzz import FUNCTION_WORDS
from .harness import ROOT, place_value, reader_table
from .places import APPROX, BOUND_WORDS, HOSTILE, pairing_prefix, places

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
# The index of SIXTH_FORMS' first form in the second table (VALUE_FORMS).
SIXTH_START = FIFTH_START + len(FIFTH_FORMS)

CLAUSE_WORDS = ROOT / "jx-engine" / "src" / "ask" / "values" / "clause_words_table.cpp"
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
    """(word, kind, meaning) of the reader's EVERYDAY_WORDS table (without it
    the reader's own everyday words would count as foreign)."""
    table = reader_table(CLAUSE_WORDS, r"EVERYDAY_WORDS\s*=\s*\{\{(.*?)\}\};", "EVERYDAY_WORDS")
    return re.findall(r'\{"([^"]*)",\s*"([^"]*)",\s*"([^"]*)"(?:,\s*[\w:]+)?\}', table)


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
