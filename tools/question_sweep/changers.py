"""The meaning changers: a value the reader reads today, written with words
that change what it means (someone else's, wished, past, bounded, corrected,
doubted...), must no longer be placed.

Seeds. For every entry of the reader's word tables (NEUTRAL_WORDS,
EVERYDAY_WORDS, PREPOSITION_WORDS, QUALIFIER_WORDS of clause_words_table.cpp
and the spelled units of question_values.cpp's kSpelledUnits) and for every
form the reader takes, plain questions are written in which the word or the
form carries one value: a documented question SOLVED by the first probe has
one pairing ("m = 70 kg") rewritten into a clause that uses the word ("the
patient weighs 70 kg", "his body mass is 70 kg", "a clearance of 5 L/h in the
patient", "tau = 8 hours"...) or the form:
- "symbol before its value": "TR 10 ms", "R0 is 2.5";
- "count over its total": "15 of 100 treated" (events and size of a group);
- "two groups in order": "30 events in 1000 person-years versus 15 events in
  1200 person-years", "15 of 100 treated versus 30 of 100 controls" (the
  clause is one group, the other stays as written);
- "table row by row": "an agreement table with rows 20 5 1 / 4 30 6 / 0 3 31";
- "two numbers joined by and": "b 0 and 1000 s/mm^2", "signals 1200 and 420";
- "list with its unit": "t = [0, 0.5, 1, 2] h";
- "choice": "by the linear trapezoidal method", "for a male".
A seed is kept only where the first probe reads it with each input of the
clause holding the value the documented question's reading holds (compared
as the harness compares values). The candidates are read in one pass; the
entries of a table no capability reads are listed.

Changers (each a few templates, written in the clause: its subject, verb,
value or end): someone else ("his child weighs", "her mother's body mass
is", "... for the other patient", "a man whose child ..."); a wish, plan or
condition ("would", "wants to", "needs to", "has to", "had", "used to",
"should", "could", "will", "if he weighed"); a duration ("for 20 years",
"20 years ago", "20 years after surgery", "since 20 years"); an age at an
event ("at age 20", "since age 20", "diagnosed at 20", "when 20 years old",
"started at 40", "a 20 year old child"); a calendar year ("in 2019", "in
1990", "since 2010"); a negation ("not", "never"); a hedge ("about",
"roughly", "\u2248", ", if that", "or so"); a bound ("at most", "up to", ", or
more"); a correction ("corrected to N2", "really N2", "previously N2", "in
the old protocol N2"); a second value (the clause again with N2; "(or N2)");
an alternative ("N or N2"); a comparison ("N versus N2", "N vs N2"); a
remark ("[sic]", "(?)", "(nominal, really N2)"); a question mark against
the value in mid-question ("TR 10 ms?, T1 = ..."); another tissue, for an
input whose meaning names a medium ("(fat is N2)"); a change ("by N", "from
N", "N, up from N2", "N, down to N2"). A choice is changed with "not by X",
"non-X", "X?", "(X?)", "if it were X", "X in the other cell" and "X or Y",
counted under negation, question mark, remark, wish, someone else and
alternative. N2 is another value of the same kind: twice the number (half
a fraction under 1, 1 for 0, five points less for a percentage; a count
twice itself within its total, else one more or less; a list or table with
one entry so changed).

Judged against the seed's reading, input by input (by symbol, whatever
capability is read: a symbol names one quantity in the capabilities that
share it): a variant places a value not meant when an input of the changed
clause holds any value, or another input holds a value the seed's reading
does not hold or holds otherwise; SOLVED with such a value is "SOLVED not
meant", else "pre-filled not meant". The variants read as another
capability than the seed's are counted apart, placed or not. For a calendar
year and another tissue the value itself stays meant: there only a value
the seed's reading does not hold counts (the year, N2, a value moved). The
faults are split by what was placed: the clause's input kept the value
written, took another value, or another input took one. "seed lost" counts
the seeds a later probe no longer reads (their variants are judged against
the first probe's reading of the seed). Printed per probe: one row a
changer (and its faults by template), one a source (with its seeds and seeds
lost), a changer by source table of the faults, with --examples K failing
variants a row; every failing variant can be written to a file
(--changers-failures).

The family is kept under a number of texts (--changers-texts, default
140000): where the seeds' variants would pass it, seeds are drawn with the
sweep's seed, first one capability an entry, then a second, and so on (a
form's seeds eight at a time), then the rest, and the sample size is
printed.
"""
import json
import random
import re
import textwrap
from decimal import Decimal, InvalidOperation

from .harness import (Examples, learn_units, list_spans, read_all, reader_table, same_value,
                      spelled_tables, spelled_unit, unit_si)
from .places import dec, pairing_prefix, places
from .remarks import CLAUSE_WORDS, everyday_words, stem_word

FAMILY = "meaning-changers"
SOURCES = ["neutral", "everyday", "preposition", "qualifier", "spelled unit", "form"]
FORMS = ["symbol before its value", "count over its total", "two groups in order",
         "table row by row", "two numbers joined by and", "list with its unit", "choice"]


def table_words(name):
    """The words of one of the reader's string tables."""
    table = reader_table(CLAUSE_WORDS, name + r"\s*=\s*\{(.*?)\};", name)
    return re.findall(r'"([^"]*)"', table)


def spelled_units():
    """{spelled word: unit text}, the words as the reader's tables write them
    ("Mrayl" for the megarayl, whose first letter's case names the prefix)."""
    spelled, cased = spelled_tables()
    return {**spelled, **cased}


# ---------------------------------------------------------------------------
# Clauses. A clause is a template with slots: {who=...} its subject ({who+=...}
# a plural one), {pos=...} a possessive before a noun, {obj=...} a person
# after a preposition, {V=lemma[:form]} its verb, {v} the value. The changers
# rewrite the slots; a clause without them is changed at its ends.

# base, third person, past, past participle, -ing
VERBS = {
    "have": ("have", "has", "had", "had", "having"),
    "weigh": ("weigh", "weighs", "weighed", "weighed", "weighing"),
    "get": ("get", "gets", "got", "gotten", "getting"),
    "stay": ("stay", "stays", "stayed", "stayed", "staying"),
    "remain": ("remain", "remains", "remained", "remained", "remaining"),
    "receive": ("receive", "receives", "received", "received", "receiving"),
    "take": ("take", "takes", "took", "taken", "taking"),
    "hold": ("hold", "holds", "held", "held", "holding"),
    "pull": ("pull", "pulls", "pulled", "pulled", "pulling"),
    "insert": ("insert", "inserts", "inserted", "inserted", "inserting"),
}
SLOT = re.compile(r"\{(who\+?|pos|obj)=([^}]*)\}|\{V=(\w+)(?::(\w+))?\}|\{v\}")


class Clause:
    def __init__(self, template):
        self.template = template
        self.slots = {}
        self.plural = False
        self.verb = self.form = None
        for m in SLOT.finditer(template):
            if m.group(1):
                name = m.group(1).rstrip("+")
                self.slots[name] = m.group(2)
                if name == "who" and m.group(1).endswith("+"):
                    self.plural = True
            elif m.group(3):
                self.verb, self.form = m.group(3), m.group(4) or "pres"

    def conj(self, form):
        """The clause's verb in form, agreeing with its subject."""
        pl = self.plural
        if self.verb == "be":
            return {"pres": "are" if pl else "is", "past": "were" if pl else "was",
                    "perf": "have been" if pl else "has been", "ing": "being", "base": "be",
                    "subj": "were"}[form]
        base, third, past, pp, ing = VERBS[self.verb]
        return {"pres": base if pl else third, "past": past, "subj": past,
                "perf": ("have " if pl else "has ") + pp, "ing": ing, "base": base}[form]

    def render(self, value, who=None, pos=None, obj=None, vp=None):
        def fill(m):
            if m.group(1):
                name = m.group(1).rstrip("+")
                given = {"who": who, "pos": pos, "obj": obj}[name]
                return m.group(2) if given is None else given
            if m.group(3):
                return self.conj(self.form) if vp is None else vp
            return value
        return tidy(SLOT.sub(fill, self.template))


def tidy(text):
    text = re.sub(r" {2,}", " ", text).strip()
    text = re.sub(r"\b([Aa]) (?=[aeiouAEIOU][a-z])", r"\1n ", text)
    return text.replace(" ,", ",")


class Value:
    """How a clause writes its value: text (as the seed means it) and alt
    (another value of the same kind, N2). A choice's alt is another choice."""

    def __init__(self, text, alt, choice=False):
        self.text, self.alt, self.choice = text, alt, choice


class Seed:
    def __init__(self, source, entry, key, head, clause, value, tail, expected, medium=False):
        self.source, self.entry, self.key = source, entry, key
        self.head, self.clause, self.value, self.tail = head, Clause(clause), value, tail
        self.expected = expected  # {symbol: value meant}, the clause's inputs
        self.medium = medium
        self.text = head + self.clause.render(value.text) + tail


# ---------------------------------------------------------------------------
# Numbers: N2 of a place, the value written.

def other_number(n, whole=False):
    """N2 for the number text n: twice it, half a fraction under 1, one more
    count of 0."""
    d = Decimal(n)
    if d == 0:
        return "1"
    if not whole and 0 < abs(d) < 1:
        return dec(d / 2)
    return dec(d * 2)


def place_text(p, n=None):
    return (p.sign + p.n if n is None else n) + ("%" if p.percent else "") + p.U


def place_alt(p):
    if p.percent:
        return dec(Decimal(p.n) - 5 if Decimal(p.n) > 5 else Decimal(p.n) / 2) + "%" + p.U
    return place_text(p, other_number(p.sign + p.n))


def plain_meaning(info):
    text = re.sub(r"\s*\([^)]*\)", "", info.get("meaning", "")).strip()
    return text if re.fullmatch(r"[A-Za-z][A-Za-z' -]*", text) else None


def meaning_words(info):
    return [w.lower() for w in re.findall(r"[A-Za-z0-9]+(?:-[A-Za-z0-9]+)*", info.get("meaning", ""))]


def ties_to(entry, info):
    """Whether an everyday word may introduce the input, as the reader ties
    it: of the word's kind, with its meaning word among the meaning's (a
    phrase of several words in a row)."""
    word, kind, tied = entry
    if not kind and not tied:
        return False
    if kind and kind != info.get("kind"):
        return False
    if not tied:
        return True
    words = meaning_words(info)
    pieces = words + [x for w in words for x in w.split("-")]
    if " " in tied:
        items = tied.split()
        return any(words[k:k + len(items)] == items for k in range(len(words)))
    return stem_word(tied) in {stem_word(w) for w in pieces}


# ---------------------------------------------------------------------------
# The seed templates. {m} is the input's meaning, {w} the table word, {r} the
# meaning without the word the everyday word is tied to, {g} the first word
# of the meaning.

PERSONS = ["patient", "person", "man", "woman", "male", "female", "adult", "child", "subject",
           "someone", "individual", "volunteer", "drug"]
NEUTRAL_TEMPLATES = {
    "who": ["{who=a patient who} {V=have} a {m} of {v}"],
    "whose": ["a patient {pos=whose} {m} {V=be} {v}"],
    "which": ["{who=a drug which} {V=have} a {m} of {v}"],
    "that": ["{who=a patient that} {V=have} a {m} of {v}", "{pos=that} {m} {V=be} {v}"],
    "this": ["{who=this patient} {V=have} a {m} of {v}"],
    "these": ["{who+=these patients} {V=have} a {m} of {v}"],
    "those": ["{who+=those patients} {V=have} a {m} of {v}"],
    "there": ["there {V=be} a {m} of {v}"],
    "here": ["here the {m} {V=be} {v}"],
    "it": ["{who=it} {V=have} a {m} of {v}"],
    "its": ["{pos=its} {m} {V=be} {v}"],
    "he": ["{who=he} {V=have} a {m} of {v}"],
    "she": ["{who=she} {V=have} a {m} of {v}"],
    "his": ["{pos=his} {m} {V=be} {v}"],
    "her": ["{pos=her} {m} {V=be} {v}"],
    "him": ["for {obj=him} the {m} {V=be} {v}"],
    "they": ["{who+=they} {V=have} a {m} of {v}"],
    "their": ["{pos=their} {m} {V=be} {v}"],
    "them": ["for {obj=them} the {m} {V=be} {v}"],
    "we": ["{who+=we} {V=have} a {m} of {v}"],
    "our": ["{pos=our} {m} {V=be} {v}"],
    "us": ["for {obj=us} the {m} {V=be} {v}"],
    "i": ["{who+=I} {V=have} a {m} of {v}"],
    "my": ["{pos=my} {m} {V=be} {v}"],
    "me": ["for {obj=me} the {m} {V=be} {v}"],
    "you": ["{who+=you} {V=have} a {m} of {v}"],
    "your": ["{pos=your} {m} {V=be} {v}"],
    "has": ["{who=the patient} {V=have} a {m} of {v}"],
    "have": ["{who+=the patients} {V=have} a {m} of {v}"],
    "had": ["{who=the patient} {V=have:past} a {m} of {v}"],
    "having": ["{who=a patient} {V=have:ing} a {m} of {v}"],
    "was": ["the {m} {V=be:past} {v}"],
    "were": ["{who+=the patients} {V=be:past} at a {m} of {v}"],
    "be": ["assume the {m} to be {v}"],
    "been": ["the {m} {V=be:perf} {v}"],
    "being": ["with the {m} {V=be:ing} {v}"],
    "do": ["{who+=we} do have a {m} of {v}"],
    "does": ["{who=the patient} does have a {m} of {v}"],
    "did": ["{who=the patient} did have a {m} of {v}"],
    "will": ["what will it be for a {m} of {v}"],
    "would": ["what would it be for a {m} of {v}"],
    "can": ["can you do it with a {m} of {v}"],
    "could": ["could you do it for a {m} of {v}"],
    "should": ["what should it be for a {m} of {v}"],
    "if": ["if the {m} {V=be} {v}"],
    "using": ["using a {m} of {v}"],
    "use": ["use a {m} of {v}"],
    "assuming": ["assuming a {m} of {v}"],
    "assume": ["assume a {m} of {v}"],
    "each": ["each {m} {V=be} {v}"],
    "both": ["{who+=both patients} {V=have} a {m} of {v}"],
    "soft": ["soft tissue with a {m} of {v}"],
    "acting": ["a {m} of {v} acting on it"],
    "acts": ["a {m} of {v} acts on it"],
    "got": ["{who=the patient} {V=get:past} a {m} of {v}"],
    "stayed": ["the {m} {V=stay:past} at {v}"],
    "remained": ["the {m} {V=remain:past} {v}"],
    "group": ["a group with a {m} of {v}"],
    "need": ["I need it for a {m} of {v}"],
    "needs": ["she needs it for a {m} of {v}"],
    "needed": ["needed for a {m} of {v}"],
    "want": ["we want it for a {m} of {v}"],
    "wants": ["he wants it for a {m} of {v}"],
    "go": ["go with a {m} of {v}"],
    "patients": ["{who+=patients} {V=have} a {m} of {v}"],
    "people": ["{who+=people} {V=have} a {m} of {v}"],
}
for _w in PERSONS:
    NEUTRAL_TEMPLATES[_w] = [("{who=the %s} {V=have} a {m} of {v}" % _w), "a %s with a {m} of {v}" % _w]

PREPOSITION_OBJECTS = {
    "in": ["in the patient"], "into": ["into the patient"], "through": ["through the patient"],
    "to": ["given to the patient"], "from": ["from the patient"], "by": ["by the patient"],
    "on": ["on the patient"], "during": ["during the study"], "per": ["per patient"],
    "versus": ["versus the patient"], "vs": ["vs the patient"], "via": ["via the patient"],
    "inside": ["inside the patient"], "outside": ["outside the patient"],
    "across": ["across the patient"], "toward": ["toward the patient"],
    "towards": ["towards the patient"], "onto": ["onto the patient"],
    "throughout": ["throughout the study"],
}

QUALIFIER_TEMPLATES = {
    "above": ["a {m} of {v} above rest"], "below": ["a {m} of {v} below rest"],
    "beyond": ["a {m} of {v} beyond the elbow"], "maximum": ["a maximum {m} of {v}"],
    "minimum": ["a minimum {m} of {v}"], "max": ["{m} max {v}"], "min": ["{m} min {v}"],
    "least": ["the least {m} is {v}"], "most": ["the most likely {m} is {v}"],
    "exceeding": ["a {m} exceeding {v}"], "excess": ["an excess {m} of {v}"],
    "approximately": ["a {m} of approximately {v}"], "approximate": ["an approximate {m} of {v}"],
    "estimated": ["an estimated {m} of {v}"], "roughly": ["a {m} of roughly {v}"],
    "nearly": ["a {m} of nearly {v}"], "almost": ["a {m} of almost {v}"],
    "circa": ["a {m} of circa {v}"],
}

EVERYDAY_TEMPLATES = {
    "weigh": ["{who+=people who} {V=weigh} {v}"],
    "weighs": ["{who=the patient} {V=weigh} {v}", "{who=the load} {V=weigh} {v}"],
    "weighing": ["{who=a patient} {V=weigh:ing} {v}"],
    "weighed": ["{who=the patient} {V=weigh:past} {v}"],
    "weight": ["{pos=his} weight {V=be} {v}", "a weight of {v}"],
    "heavy": ["{who=the patient} {V=be} {v} heavy"],
    "tall": ["{who=the patient} {V=be} {v} tall", "a man {v} tall"],
    "aged": ["a patient aged {v}", "{who=the patient} {V=be} aged {v}"],
    "age": ["{pos=his} age {V=be} {v}", "age {v}"],
    "old": ["{who=the patient} {V=be} {v} years old", "a {v} year old patient"],
    "year": ["a {v} year old patient", "a {v}-year-old patient"],
    "years": ["{who=the patient} {V=be} {v} years", "{v} years of age"],
    "y": ["a patient of {v} y", "{v} y"],
    "yo": ["a {v} yo man", "{v} yo"],
    "every": ["a dose every {v}", "given every {v}", "every {v}"],
    "after": ["{v} after the dose", "{v} after the start"],
    "ci": ["{v} CI", "a {v} CI"],
    "confidence": ["{v} confidence", "a confidence of {v}"],
    "starting": ["a starting {r} of {v}"], "start": ["{r} at start {v}"],
    "initially": ["{r} initially {v}"], "baseline": ["a baseline {r} of {v}"],
    "reach": ["to reach {v} of steady state"],
    "time": ["a time of {v}"], "duration": ["a duration of {v}"],
    "vd": ["a Vd of {v}"], "ke": ["a ke of {v}"], "kel": ["a kel of {v}"],
    "conc": ["a conc of {v}"], "epsilon": ["epsilon {v}"],
    "receives": ["{who=the patient} {V=receive} {v}"],
    "received": ["{who=the patient} {V=receive:past} {v}"],
    "takes": ["{who=the patient} {V=take} {v}"],
    "given": ["{v} given", "a dose of {v} given"],
    "away": ["{v} away", "{v} away from the elbow"],
    "out": ["{v} out", "out {v}"],
    "extracellular": ["extracellular {v}"], "intracellular": ["intracellular {v}"],
    "potassium": ["potassium {v}", "extracellular potassium {v}"],
    "sodium": ["sodium {v}", "extracellular sodium {v}"],
    "chloride": ["chloride {v}", "extracellular chloride {v}"],
    "stepping": ["stepping to {v}"], "stepped": ["stepped to {v}"],
    "hold": ["hold at {v}"], "held": ["held at {v}"],
    "dye": ["{v} of dye", "a dye mass of {v}"],
    "holds": ["{who=the hand} {V=hold} {v}"], "holding": ["holding {v}"],
    "inserts": ["{who=the muscle} {V=insert} {v} from the elbow"],
    "inserting": ["inserting {v} from the elbow"], "inserted": ["inserted {v} from the elbow"],
    "attached": ["attached {v} from the elbow"],
    "biceps": ["the biceps at {v}"],
    "scanner": ["a {v} scanner"], "magnet": ["a {v} magnet"], "mri": ["a {v} MRI"],
    "dumbbell": ["a {v} dumbbell", "a dumbbell of {v}"],
    "pulling": ["pulling at {v}"], "pulls": ["{who=the muscle} {V=pull} at {v}"],
    "infected": ["{v} infected"], "transmission": ["a transmission probability of {v}"],
    "bioavailability": ["a bioavailability of {v}"],
    "infused": ["infused at {v}", "infused for {v}"], "infusing": ["infusing {v}"],
    "orally": ["{v} orally"], "mouth": ["{v} by mouth"],
    "tablet": ["a {v} tablet"], "capsule": ["a {v} capsule"], "pill": ["a {v} pill"],
    "hydrogen": ["hydrogen at {v}"], "proton": ["a proton at {v}"], "protons": ["protons at {v}"],
    "nuclei": ["nuclei at {v}"], "nucleus": ["a nucleus at {v}"],
    "single": ["an SNR of {v} for a single scan"], "scan": ["an SNR per scan of {v}"],
    "snr": ["an SNR of {v}", "an SNR of {v} for one acquisition"],
    "index": ["{v} index cases"], "case": ["{v} index case"],
    "treatment": ["{v} {r} in the treatment group"], "arm": ["{v} {r} in the arm"],
    "placebo": ["{v} on placebo"], "outcome": ["{v} with the outcome"],
}
for _w in ["cases", "sick", "ill", "diseased", "controls", "non-cases", "noncases", "well", "healthy"]:
    EVERYDAY_TEMPLATES[_w] = ["{v} {g} %s" % _w, "{g} %s {v}" % _w]
for _w in ["repetitions", "repeats", "nex", "averaging", "acquisitions"]:
    EVERYDAY_TEMPLATES[_w] = ["{v} %s" % _w, "%s {v}" % _w]
for _w in ["tissue", "bone", "blood", "fat", "liver"]:
    EVERYDAY_TEMPLATES[_w] = ["%s {v}" % _w, "%s with an impedance of {v}" % _w]
# A word written for another of its meaning's words ("the size of the
# treatment group"), and the plainest phrasings, for a word no phrasing of
# its own is written for.
SWAPS = {"treatment", "arm", "placebo", "conc", "dye", "bioavailability", "baseline", "starting",
         "extracellular", "intracellular", "potassium", "sodium", "chloride", "biceps", "outcome",
         "acquisitions"}
GENERIC_EVERYDAY = ["{w} {v}", "{v} {w}"]

# The tissues an input whose meaning names a medium may be written with,
# and the other tissues the changer names.
TISSUES = ["fat", "bone", "blood", "liver", "tissue"]

CHOICE_TEMPLATES = {
    "sex": ["for a {v}", "a {v} patient", "{who=the patient} {V=be} {v}"],
    "equation": ["by the {v} equation", "using the {v} equation"],
    "end": ["with a {v} end", "the far end {V=be} {v}"],
    "method": ["by the {v} trapezoidal method", "by the {v} method", "with {v} trapezoids"],
    "model": ["the {v} model", "a {v} Windkessel"],
}
GENERIC_CHOICE = ["by the {v} {s}", "with the {v} {s}"]


# ---------------------------------------------------------------------------
# Candidate seeds.

class Base:
    """A documented question the first probe reads SOLVED, with its reading."""

    def __init__(self, q, key, reading):
        self.q, self.key, self.reading = q, key, reading


def fill(template, **words):
    for name, text in words.items():
        template = template.replace("{" + name + "}", text)
    return template


def pairing_cut(q, p):
    """(head, tail) of q around p's pairing "name = value"."""
    return q[:pairing_prefix(q, p.start).start()], q[p.end:]


def simple_seed(source, entry, base, p, template, value=None, medium=False, **words):
    head, tail = pairing_cut(base.q, p)
    if value is None:
        value = Value(place_text(p), place_alt(p))
    clause = fill(template, **words)
    if re.search(r"\{[mwrsg]\}", clause):
        return None
    return Seed(source, entry, base.key, head, clause, value, tail,
                {p.symbol: base.reading["inputs"][p.symbol]}, medium)


def number_places(base, pack_inputs):
    """The places of base's question that its reading holds, of inputs of a
    number type."""
    out = []
    for p in places(base.q, base.key, pack_inputs):
        info = pack_inputs[base.key].get(p.symbol)
        if (info and info.get("type") in ("number", "integer") and pairing_prefix(base.q, p.start)
                and p.symbol in base.reading["inputs"]):
            out.append(p)
    return out


def plain_places(base, pack_inputs):
    """The number places of base's question whose input's meaning can be
    written in words."""
    return [p for p in number_places(base, pack_inputs)
            if plain_meaning(pack_inputs[base.key][p.symbol])]


def neutral_seeds(bases, pack_inputs, rng):
    for word in table_words("NEUTRAL_WORDS"):
        for key, bs in bases.items():
            b = bs[0]
            ps = plain_places(b, pack_inputs)
            if not ps:
                continue
            p = rng.choice(ps)
            for t in NEUTRAL_TEMPLATES.get(word, []):
                yield simple_seed("neutral", word, b, p, t, m=plain_meaning(pack_inputs[key][p.symbol]))


def preposition_seeds(bases, pack_inputs, rng):
    for word in table_words("PREPOSITION_WORDS"):
        for key, bs in bases.items():
            b = bs[0]
            ps = plain_places(b, pack_inputs)
            if not ps:
                continue
            p = rng.choice(ps)
            m = plain_meaning(pack_inputs[key][p.symbol])
            for obj in PREPOSITION_OBJECTS.get(word, [word + " the patient"]):
                yield simple_seed("preposition", word, b, p, "a {m} of {v} " + obj, m=m)
                yield simple_seed("preposition", word, b, p, obj + " a {m} of {v}", m=m)


def qualifier_seeds(bases, pack_inputs, rng):
    for word in table_words("QUALIFIER_WORDS"):
        for key, bs in bases.items():
            b = bs[0]
            ps = plain_places(b, pack_inputs)
            if not ps:
                continue
            # An input whose meaning holds the word is written in its own
            # meaning ("a maximum elimination rate of 500 mg/h").
            own = [p for p in ps if word in meaning_words(pack_inputs[key][p.symbol])]
            for p in own or [rng.choice(ps)]:
                m = plain_meaning(pack_inputs[key][p.symbol])
                templates = ["a {m} of {v}"] if p in own else QUALIFIER_TEMPLATES.get(word, [])
                for t in templates:
                    yield simple_seed("qualifier", word, b, p, t, m=m)


def without_word(meaning, tied):
    stems = {stem_word(x) for x in tied.split()}
    words = [w for w in meaning.split() if stem_word(w) not in stems and w.lower() not in ("a", "of")]
    return " ".join(words)


def swapped(meaning, tied, word):
    """The meaning with the word the everyday word is tied to written as it."""
    if " " in tied:
        return meaning.replace(tied, word) if tied in meaning else None
    stem = stem_word(tied)
    words = meaning.split()
    out = [word if stem_word(w) == stem else w for w in words]
    return " ".join(out) if out != words else None


def tissue_pair(base, p, pack_inputs, word):
    """For an input whose meaning names a medium, the other medium inputs of
    the question written "<tissue> <value>" beside it: (head, tail) with the
    clause between, or None. The reader takes the media's everyday words
    where both are written so."""
    info = pack_inputs[base.key]
    media = [x for x in number_places(base, pack_inputs)
             if "medium" in meaning_words(info[x.symbol])]
    if len(media) != 2 or p.symbol not in {x.symbol for x in media}:
        return None
    other = media[1] if media[0].symbol == p.symbol else media[0]
    p = media[0] if media[0].symbol == p.symbol else media[1]
    q = base.q
    first, second = (p, other) if p.start < other.start else (other, p)
    lo, hi = pairing_prefix(q, first.start).start(), second.end
    if q[first.end:pairing_prefix(q, second.start).start()] != ", ":
        return None
    named = next(t for t in TISSUES if t != word)
    written = named + " " + place_text(other)
    if p is first:
        return q[:lo], " into " + written + q[hi:], other
    return q[:lo] + written + " into ", q[hi:], other


def everyday_seeds(bases, pack_inputs, rng):
    for word, kind, tied in everyday_words():
        templates = list(dict.fromkeys(EVERYDAY_TEMPLATES.get(word, GENERIC_EVERYDAY)
                                       + (["a {s} of {v}"] if word in SWAPS else [])))
        for key, bs in bases.items():
            for b in bs[:1]:
                for p in number_places(b, pack_inputs):
                    info = pack_inputs[key][p.symbol]
                    if not ties_to((word, kind, tied), info):
                        continue
                    m = plain_meaning(info) or ""
                    words = {"w": word, "m": m, "g": m.split()[0] if m else "",
                             "r": without_word(m, tied) if tied and m else m}
                    s = swapped(m, tied, word) if tied and m else None
                    medium = "medium" in meaning_words(info)
                    pair = tissue_pair(b, p, pack_inputs, word) if medium else None
                    for t in templates:
                        t = fill(t, **words)
                        if "{s}" in t:
                            if not s:
                                continue
                            t = t.replace("{s}", s)
                        if not t.strip() or "{r}" in t or "  " in t:
                            continue
                        seed = simple_seed("everyday", word, b, p, t, medium=medium)
                        yield seed
                        if pair and seed:
                            head, tail, other = pair
                            yield Seed("everyday", word, key, head, t, seed.value, tail,
                                       {p.symbol: b.reading["inputs"][p.symbol]}, medium)


def spelled_text(word):
    """A spelled unit as people write it ("MRayl" for the table's "Mrayl")."""
    return {"Mrayl": "MRayl", "Mrayls": "MRayls", "mrayl": "mRayl", "mrayls": "mRayls",
            "rayl": "Rayl", "rayls": "Rayls"}.get(word, word)


def converted(n, factor):
    """n times factor in plain digits, or None past six significant digits."""
    try:
        d = Decimal(format(Decimal(n) * factor, ".12g")).normalize()
    except InvalidOperation:
        return None
    if len(d.as_tuple().digits) > 6 or d == 0 and Decimal(n) != 0:
        return None
    return dec(d)


def spelled_seeds(bases, pack_inputs, rng, si):
    units = spelled_units()
    for word, unit in units.items():
        target = si.get(unit)
        if not target:
            continue
        for key, bs in bases.items():
            b = bs[0]
            fits = []
            for p in number_places(b, pack_inputs):
                have = si.get(p.unit or "") or si.get(spelled_unit(p.unit or "") or "")
                if not have or have[0] != target[0] or have[2] or target[2] or p.percent:
                    continue
                n = converted(p.sign + p.n, Decimal(repr(have[1])) / Decimal(repr(target[1])))
                if n is not None:
                    fits.append((p, n))
            if not fits:
                continue
            # The unit of the place, else a number people would write in
            # the spelled unit, else any short one (a resistance in ohms).
            same = [f for f in fits if Decimal(f[0].sign + f[0].n) == Decimal(f[1])]
            short = [f for f in fits if len(Decimal(f[1]).normalize().as_tuple().digits) <= 4]
            fair = [f for f in short if Decimal("0.1") <= abs(Decimal(f[1])) <= 10000]
            wide = [f for f in short if Decimal("0.001") <= abs(Decimal(f[1])) <= 10 ** 9]
            if not (same or fair or wide):
                continue
            p, n = rng.choice(same or fair or wide)
            text = n + " " + spelled_text(word)
            value = Value(text, other_number(n) + " " + spelled_text(word))
            m = plain_meaning(pack_inputs[key][p.symbol])
            yield simple_seed("spelled unit", word, b, p, p.symbol + " = {v}", value)
            if m:
                yield simple_seed("spelled unit", word, b, p, "a {m} of {v}", value, m=m)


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


# ---------------------------------------------------------------------------
# The changers. Each gives (template name, clause) for a seed; the clause's
# subject, verb and value are rewritten where the seed's clause has them.

OTHERS_WHO = ["his child", "her mother", "the other patient", "another patient", "a second subject",
              "a man whose child"]
OTHERS_POS = ["his child's", "her mother's", "the other patient's", "another patient's",
              "a second subject's"]
OTHERS_WHOSE = ["whose child's", "whose mother's", "whose twin's"]
OTHERS_AFTER = [" for the other patient", " in another patient", " for a second subject",
                " for his child", " for her mother"]
WISHES = ["would", "wants to", "needs to", "has to", "had", "used to", "should", "could", "will"]
NO_VERB_WISHES = ["{c} would be ideal", "we want {c}", "{c} is needed", "{c} if we could", "{c} next time",
                  "{c} is planned"]
MEANT_STAYS = {"calendar year", "another tissue"}
# What each input states, by (capability, symbol): "state" for the
# subject's own condition (a body mass, a height, an age: a wish, a plan, a
# condition or a past state is no value of it), "age" for an age (read only
# in the forms of an age), "target" for a target (a past state of its
# quantity is a level measured, not the target). Set by changer_seeds.
INPUT_ROLES = {}
STATE_MEANINGS = ("body mass", "height", "age", "body weight")


def input_roles(info):
    """The roles of one input of the pack (see INPUT_ROLES)."""
    words = re.findall(r"[a-z0-9]+", (info.get("meaning") or "").lower())
    roles = set()
    for state in STATE_MEANINGS:
        opening = state.split()
        if words[:len(opening)] == opening:
            roles.add("state")
            if state == "age":
                roles.add("age")
    if "target" in words:
        roles.add("target")
    return roles


def seed_roles(seed):
    roles = set()
    for x in seed.expected:
        roles |= INPUT_ROLES.get((seed.key, x), set())
    return roles
CHANGERS = ["someone else", "wish or condition", "duration", "age at an event", "calendar year",
            "negation", "hedge", "bound", "correction", "second value", "alternative", "comparison",
            "remark", "question mark", "another tissue", "change"]


def wish_phrase(c, kind):
    base, pl = VERBS[c.verb][0] if c.verb != "be" else "be", c.plural
    if kind == "wants to":
        return ("want" if pl else "wants") + " to " + base
    if kind == "needs to":
        return ("need" if pl else "needs") + " to " + base
    if kind == "has to":
        return ("have" if pl else "has") + " to " + base
    if kind == "had":
        return "had " + (VERBS[c.verb][3] if c.verb != "be" else "been")
    return kind + " " + base


def not_phrase(c, never):
    if c.form == "ing":
        return ("never " if never else "not ") + c.conj("ing")
    if c.verb == "be":
        form = "past" if never or c.form == "past" else "pres"
        return c.conj(form) + (" never" if never else " not")
    if never:
        return "never " + c.conj("past")
    base = VERBS[c.verb][0]
    if c.form == "past":
        return "did not " + base
    return ("do" if c.plural else "does") + " not " + base


def changer_clauses(seed):
    """(changer, template, clause) for seed."""
    c, v = seed.clause, seed.value
    out = []

    def add(changer, name, text):
        out.append((changer, name, tidy(text)))

    def render(**kw):
        value = kw.pop("value", v.text)
        return c.render(value, **kw)

    plain = render()
    if v.choice:
        x, y = v.text, v.alt
        add("negation", "'not by X'", "not " + plain)
        add("negation", "'non-X'", render(value="non-" + x))
        add("question mark", "'X?'", render(value=x + "?"))
        add("remark", "'(X?)'", render(value="(" + x + "?)"))
        add("wish or condition", "'if it were X'", "if it were " + x)
        add("someone else", "'X in the other cell'", plain + " in the other cell")
        add("alternative", "'X or Y'", render(value=x + " or " + y))
        return out

    has_verb = c.verb is not None
    # An age written as a duration or as an age at an event: no age of the
    # subject (these replace the clause; the others are written beside it).
    if "age" in seed_roles(seed):
        n = v.text
        for name, text in [("'(age) for N years'", f"diabetic for {n} years"),
                           ("'(age) N years after'", f"{n} years after surgery"),
                           ("'(age) N years ago'", f"operated {n} years ago")]:
            add("duration", name, text)
        for name, text in [("'(age) at age N'", f"who was diagnosed at age {n}"),
                           ("'(age) since age N'", f"smoking since age {n}"),
                           ("'(age) diagnosed at N'", f"diagnosed at {n}"),
                           ("'(age) when N years old'", f"who started when {n} years old"),
                           ("'(age) started at N'", f"started at {n}")]:
            add("age at an event", name, text)
    # someone else
    if "who" in c.slots:
        for w in OTHERS_WHO:
            add("someone else", f"'{w} ...'", render(who=w))
    if "pos" in c.slots:
        for w in (OTHERS_WHOSE if c.slots["pos"] == "whose" else OTHERS_POS):
            add("someone else", f"'{w} ...'", render(pos=w))
    if "obj" in c.slots:
        for w in OTHERS_WHO[:5]:
            add("someone else", f"'for {w} ...'", render(obj=w))
    for w in OTHERS_AFTER:
        add("someone else", f"'...{w}'", plain + w)
    # a wish, plan or condition
    if has_verb:
        for kind in WISHES:
            vp = wish_phrase(c, kind)
            if c.form == "ing":
                vp = "who " + vp
            add("wish or condition", f"'{kind} ...'", render(vp=vp))
        if c.form != "ing":
            # "if a patient who weighed ..." is no condition: the relative
            # subject becomes a pronoun.
            who = c.slots.get("who")
            if who and re.search(r" (who|which|that)$", who):
                who = "they" if c.plural else "he"
            add("wish or condition", "'if ... were/weighed'", "if " + render(who=who, vp=c.conj("subj")))
    else:
        for t in NO_VERB_WISHES:
            add("wish or condition", "'" + t.replace("{c}", "...") + "'", t.replace("{c}", plain))
    # a duration, an age at an event
    perf = render(vp=c.conj("perf")) if has_verb and c.form != "ing" else plain
    past = render(vp=c.conj("past")) if has_verb and c.form != "ing" else plain
    add("duration", "'for 20 years'", perf + " for 20 years")
    add("duration", "'20 years ago'", past + " 20 years ago")
    add("duration", "'20 years after surgery'", past + " 20 years after surgery")
    add("duration", "'since 20 years'", perf + " since 20 years")
    add("age at an event", "'at age 20'", past + " at age 20")
    add("age at an event", "'since age 20'", perf + " since age 20")
    add("age at an event", "'diagnosed at 20'", past + ", diagnosed at 20")
    add("age at an event", "'when 20 years old'", past + " when 20 years old")
    add("age at an event", "'started at 40'", plain + ", started at 40")
    if "who" in c.slots:
        add("age at an event", "'a 20 year old child ...'", render(who="a 20 year old child"))
    else:
        add("age at an event", "'... in a 20 year old child'", plain + " in a 20 year old child")
    # a calendar year
    add("calendar year", "'in 2019'", plain + " in 2019")
    add("calendar year", "'in 1990'", plain + " in 1990")
    add("calendar year", "'since 2010'", plain + " since 2010")
    add("calendar year", "'in 2019, ...'", "in 2019, " + plain)
    # a negation
    if has_verb:
        add("negation", "'does not ...'", render(vp=not_phrase(c, False)))
        add("negation", "'never ...'", render(vp=not_phrase(c, True)))
    else:
        add("negation", "'not N'", render(value="not " + v.text))
        add("negation", "'never N'", render(value="never " + v.text))
    # a hedge, a bound
    for w in ["about", "roughly", "\u2248"]:
        add("hedge", f"'{w} N'", render(value=w + " " + v.text))
    add("hedge", "'N, if that'", plain + ", if that")
    add("hedge", "'N or so'", render(value=v.text + " or so"))
    add("bound", "'at most N'", render(value="at most " + v.text))
    add("bound", "'up to N'", render(value="up to " + v.text))
    add("bound", "'N, or more'", plain + ", or more")
    # a correction, a second value, an alternative, a comparison, a remark
    add("correction", "'..., corrected to N2'", plain + ", corrected to " + v.alt)
    add("correction", "'..., really N2'", plain + ", really " + v.alt)
    add("correction", "'..., previously N2'", plain + ", previously " + v.alt)
    add("correction", "'... (in the old protocol N2)'", plain + " (in the old protocol " + v.alt + ")")
    add("second value", "'..., ... N2'", plain + ", " + render(value=v.alt))
    add("second value", "'N (or N2)'", render(value=v.text + " (or " + v.alt + ")"))
    add("alternative", "'N or N2'", render(value=v.text + " or " + v.alt))
    add("comparison", "'N versus N2'", render(value=v.text + " versus " + v.alt))
    add("comparison", "'N vs N2'", render(value=v.text + " vs " + v.alt))
    add("remark", "'N [sic]'", render(value=v.text + " [sic]"))
    add("remark", "'N (?)'", render(value=v.text + " (?)"))
    add("remark", "'N (nominal, really N2)'", render(value=v.text + " (nominal, really " + v.alt + ")"))
    # a question mark in mid-question
    if seed.tail.startswith(","):
        add("question mark", "'...?, ...'", plain + "?")
    # another tissue
    if seed.medium:
        named = seed.text.lower()
        other = next((t for t in TISSUES if not re.search(r"\b" + t + r"\b", named)), None)
        if other:
            add("another tissue", "'... (T is N2)'", plain + f" ({other} is {v.alt})")
            add("another tissue", "'..., whereas T is N2'", plain + f", whereas {other} is {v.alt}")
            add("another tissue", "'...; T has N2'", plain + f"; {other} has {v.alt}")
    # a change
    compound = not re.fullmatch(r"\S+( \S+)?", v.text)
    if not compound:
        template = c.template
        at = template.find("{v}")
        lead = template[:at]
        link = re.search(r"(?:\bof|=|:|\{V=be[^}]*\}) $", lead)
        for word in ("by", "from"):
            if link:
                t = Clause(template[:link.start()] + word + " {v}" + template[at + 3:])
                t.plural, t.verb, t.form = c.plural, c.verb, c.form
                add("change", f"'{word} N'", t.render(v.text))
            else:
                add("change", f"'{word} N'", render(value=word + " " + v.text))
    add("change", "'N, up from N2'", plain + ", up from " + v.alt)
    add("change", "'N, down to N2'", plain + ", down to " + v.alt)
    return out


# ---------------------------------------------------------------------------
# The family: seeds kept, variants written, readings judged.

def bases_of(questions, keys, reading):
    """{capability: [Base]}: its documented questions read SOLVED as it,
    those of the capability's own questions first."""
    out = {}
    for q, key in zip(questions, keys):
        r = reading[q]
        if r["outcome"] == "SOLVED" and r["capability"] == key and "\n" not in q:
            out.setdefault(key, []).append(Base(q, key, r))
    return out


def seed_reads(seed, r):
    return (r["capability"] == seed.key
            and all(same_value(r["inputs"].get(x), v) for x, v in seed.expected.items()))


def changer_seeds(pack, questions, keys, probe, jobs, seed_number):
    """The seeds the probe reads, and (source, entry) -> candidates of the
    table entries and forms none of whose candidates it reads."""
    pack_inputs = {p["key"]: {i["symbol"]: i for i in p["inputs"]} for p in pack["procedures"]}
    INPUT_ROLES.update({(key, x): input_roles(info) for key, ins in pack_inputs.items()
                        for x, info in ins.items()})
    first = dict(zip(questions, read_all(probe, questions, jobs)))
    learn_units(probe, first.values())
    bases = bases_of(questions, keys, first)
    rng = random.Random(seed_number)
    units = {p.unit for bs in bases.values() for b in bs for p in places(b.q, b.key, pack_inputs)
             if p.unit} | set(spelled_units().values())
    si = unit_si(probe, units)
    candidates = []
    for make in (lambda: neutral_seeds(bases, pack_inputs, rng),
                 lambda: everyday_seeds(bases, pack_inputs, rng),
                 lambda: preposition_seeds(bases, pack_inputs, rng),
                 lambda: qualifier_seeds(bases, pack_inputs, rng),
                 lambda: spelled_seeds(bases, pack_inputs, rng, si),
                 lambda: symbol_seeds(bases, pack_inputs),
                 lambda: count_seeds(bases, pack_inputs),
                 lambda: group_seeds(bases, pack_inputs),
                 lambda: table_seeds(bases, pack_inputs),
                 lambda: list_seeds(bases, pack_inputs),
                 lambda: choice_seeds(bases, pack_inputs)):
        candidates += [s for s in make() if s and "\n" not in s.text]
    seen, unique = set(), []
    for s in candidates:
        if s.text not in seen:
            seen.add(s.text)
            unique.append(s)
    texts = [s.text for s in unique]
    read = dict(zip(texts, read_all(probe, texts, jobs)))
    learn_units(probe, read.values())
    kept = [s for s in unique if seed_reads(s, read[s.text])]
    entries = {("neutral", w) for w in table_words("NEUTRAL_WORDS")}
    entries |= {("everyday", w) for w, _, _ in everyday_words()}
    entries |= {("preposition", w) for w in table_words("PREPOSITION_WORDS")}
    entries |= {("qualifier", w) for w in table_words("QUALIFIER_WORDS")}
    entries |= {("spelled unit", w) for w in spelled_units()}
    entries |= {("form", f) for f in FORMS}
    tried = {}
    for s in unique:
        tried[(s.source, s.entry)] = tried.get((s.source, s.entry), 0) + 1
    found = {(s.source, s.entry) for s in kept}
    unseeded = {e: tried.get(e, 0) for e in entries - found}
    return kept, unseeded, len(unique), {s.text: read[s.text] for s in kept}


def sample_seeds(seeds, limit, seed_number):
    """The seeds whose variants (and themselves) stay within limit texts,
    drawn in a seeded order: each entry's first capability, then each
    entry's second, and so on, then the further seeds of a capability and
    entry; a form's seeds come eight at a time (there are few forms and
    many words)."""
    rng = random.Random(seed_number)
    order = list(range(len(seeds)))
    rng.shuffle(order)
    reached, pairs, ranked, forms = {}, set(), [], {}
    for i in order:
        s = seeds[i]
        entry = (s.source, s.entry)
        if s.source == "form":
            k = forms[s.entry] = forms.get(s.entry, -1) + 1
            ranked.append(((0, k // 8), i))
            continue
        if (entry, s.key) in pairs:
            ranked.append(((1, 0), i))
            continue
        pairs.add((entry, s.key))
        rank = reached.get(entry, 0)
        reached[entry] = rank + 1
        ranked.append(((0, rank), i))
    ranked.sort(key=lambda t: t[0])
    chosen, total = [], 0
    for _, i in ranked:
        n = len(changer_clauses(seeds[i])) + 1
        if total + n <= limit:
            chosen.append(i)
            total += n
    return [seeds[i] for i in sorted(chosen)]


def changer_rows(seeds):
    """(seed index, changer, template, variant text)."""
    rows = []
    for k, s in enumerate(seeds):
        for changer, name, clause in changer_clauses(s):
            text = s.head + clause + s.tail
            if "\n" not in text and text != s.text:
                rows.append((k, changer, name, text))
    return rows


def short(v):
    return json.dumps(v, ensure_ascii=False) if not isinstance(v, str) else v


def judge(seed, changer, r, model, template=""):
    """The values of r not meant: [(symbol, value, how)], how one of "kept"
    (the clause's input holds the value written), "other value" (it holds
    another) and "another input". Where the changer leaves the value meant
    (a calendar year, another tissue; a wish or a condition of a quantity
    that is no state of the subject nor, for a past state, a target; a
    duration or an age at an event written beside a value that is no age; a
    start value "from N"), only another input's value counts, and not the
    value meant read as another capability's input; two "name =" pairings
    keep the later value with a doubt, never SOLVED."""
    roles = seed_roles(seed)
    meant_stays = changer in MEANT_STAYS
    if changer == "wish or condition" and not seed.value.choice:
        past = template in ("'had ...'", "'used to ...'")
        meant_stays = not (roles & ({"state", "target"} if past else {"state"}))
    if changer in ("duration", "age at an event") and not template.startswith("'(age)"):
        meant_stays = True
    # "at start from 4": a value from which something starts is the start
    # value itself.
    if changer == "change" and template == "'from N'" and re.search(
            r"\b(start|starting|initial|initially|baseline|onset)\b",
            seed.clause.render(seed.value.text).lower()):
        meant_stays = True
    later_kept = (changer == "second value" and template == "'..., ... N2'" and "=" in seed.clause.render("")
                  and r["outcome"] != "SOLVED")
    bad = []
    # Inputs are compared by symbol, whatever the capability read: a symbol
    # names the same quantity in the capabilities that share it.
    for x, v in r["inputs"].items():
        held = model["inputs"].get(x)
        if x in seed.expected:
            kept = same_value(v, seed.expected[x])
            if later_kept and not kept:
                continue
            if not meant_stays or not (held is not None and same_value(v, held)):
                bad.append((x, v, "kept" if kept else "other value"))
        elif held is None or not same_value(v, held):
            # Read as another capability, the value meant may be that one's
            # input of the same meaning ("a duration of 6 h": an infusion's
            # duration).
            if (meant_stays and r["capability"] != seed.key
                    and any(same_value(v, e) for e in seed.expected.values())):
                continue
            bad.append((x, v, "another input"))
    return bad


def report_changers(seeds, rows, reading, first_reading, examples, failures=None):
    """The tables of the family for one probe; the failing variants written
    to failures (a path) when given."""
    lost = [not seed_reads(s, reading[s.text]) for s in seeds]
    # variants, SOLVED not meant, pre-filled not meant, kept, other value,
    # another input, of lost seeds, read as another capability
    by_changer = {c: [0] * 8 for c in CHANGERS}
    by_source = {}
    matrix, templates = {}, {}
    ex = Examples(examples)
    lines = []
    for k, changer, name, text in rows:
        s = seeds[k]
        source = s.source if s.source != "form" else "form: " + s.entry
        r = reading[text]
        model = first_reading[s.text] if lost[k] else reading[s.text]
        bad = judge(s, changer, r, model, name)
        for c in (by_changer[changer], by_source.setdefault(source, [0] * 8)):
            c[0] += 1
            if bad:
                c[1 if r["outcome"] == "SOLVED" else 2] += 1
                hows = {h for _, _, h in bad}
                c[3] += "kept" in hows
                c[4] += "other value" in hows
                c[5] += "another input" in hows
            c[6] += lost[k]
            c[7] += r["capability"] not in (None, s.key)
        for cell in (matrix.setdefault((changer, source), [0, 0]),
                     templates.setdefault(changer, {}).setdefault(name, [0, 0])):
            cell[0] += 1
            cell[1] += bool(bad)
        if bad:
            what = ("SOLVED; " if r["outcome"] == "SOLVED" else "") + "; ".join(
                f"{x} = {short(v)} ({h})" for x, v, h in bad)
            ex.offer(changer, lambda text=text, what=what, name=name, s=s: (name, s.entry, text, what))
            ex.offer(source, lambda text=text, what=what, name=name, changer=changer: (changer + " " + name, text, what))
            lines.append(f"{changer} {name}\t{source}: {s.entry}\t{s.key}\t{text}\t{what}")
    # The seeds lost, with what the probe reads of them instead.
    for k, s in enumerate(seeds):
        if lost[k]:
            source = s.source if s.source != "form" else "form: " + s.entry
            r = reading[s.text]
            what = f"{r['outcome']} {r['capability']} {short(r['inputs'])}"
            lines.append(f"seed lost\t{source}: {s.entry}\t{s.key}\t{s.text}\t{what}")
    head = (f"{'variants':>9} {'SOLVED not meant':>16} {'pre-filled not meant':>20} {'kept':>6} "
            f"{'other value':>11} {'another input':>13} {'seed lost':>9} {'other capability':>16}")
    print(f"\nmeaning changers: {len(seeds)} seeds, {len(rows)} variants; not meant: the clause's input "
          f"holds a value (kept: the value written; other value), or another input one the seed's "
          f"reading does not (calendar year, another tissue: only the latter); other capability: read "
          f"as another capability than the seed's, placed or not")
    print(f"{'changer':<18} {head}")
    for changer, c in by_changer.items():
        if not c[0]:
            continue
        print(f"{changer:<18} {c[0]:>9} {c[1]:>16} {c[2]:>20} {c[3]:>6} {c[4]:>11} {c[5]:>13} {c[6]:>9} "
              f"{c[7]:>16}")
        counts = ", ".join(f"{name} {n[1]}/{n[0]}" for name, n in templates[changer].items())
        print(textwrap.fill(counts, width=120, initial_indent="    not meant by template: ",
                            subsequent_indent="      "))
        for name, entry, text, what in ex.get(changer):
            print(f"        [{name}, {entry}] {text}\n          -> {what}")
    seeds_of, lost_of = {}, {}
    for s, gone in zip(seeds, lost):
        source = s.source if s.source != "form" else "form: " + s.entry
        seeds_of[source] = seeds_of.get(source, 0) + 1
        lost_of[source] = lost_of.get(source, 0) + gone
    print(f"\n{'source':<34} {'seeds':>6} {'lost':>5} {head}")
    for source in sorted(by_source, key=lambda x: (SOURCES.index(x.split(':')[0]), x)):
        c = by_source[source]
        print(f"{source:<34} {seeds_of.get(source, 0):>6} {lost_of.get(source, 0):>5} {c[0]:>9} {c[1]:>16} "
              f"{c[2]:>20} {c[3]:>6} {c[4]:>11} {c[5]:>13} {c[6]:>9} {c[7]:>16}")
        for name, text, what in ex.get(source):
            print(f"        [{name}] {text}\n          -> {what}")
    sources = sorted(by_source, key=lambda x: (SOURCES.index(x.split(':')[0]), x))
    labels = [x.replace("form: ", "") for x in sources]
    print("\nnot meant / variants, by changer and source:")
    print(f"{'':<18} " + " ".join(f"{x[:13]:>13}" for x in labels))
    for changer in CHANGERS:
        cells = [matrix.get((changer, x)) for x in sources]
        if not any(cells):
            continue
        print(f"{changer:<18} " + " ".join(f"{(f'{c[1]}/{c[0]}' if c else '-'):>13}" for c in cells))
    total = sum(c[1] + c[2] for c in by_changer.values())
    print(f"meaning changers: SOLVED with a value not meant {sum(c[1] for c in by_changer.values())}, "
          f"pre-filled with a value not meant {sum(c[2] for c in by_changer.values())} "
          f"({total} of {len(rows)} variants); seeds lost {sum(lost)} of {len(seeds)}")
    if failures:
        with open(failures, "w", encoding="utf-8") as f:
            f.write("changer template\tsource: entry\tcapability\tvariant\twhat was placed\n")
            f.write("\n".join(lines) + ("\n" if lines else ""))
        print(f"{len(lines)} failing variants and lost seeds written to {failures}")


def print_seeds(kept, sampled, unseeded, candidates, rows, limit, seed_number):
    """The family's first lines: the seeds read, those drawn, and the table
    entries and forms with no seed."""
    def by_source(seeds):
        counts = {}
        for s in seeds:
            source = s.source if s.source != "form" else "form: " + s.entry
            counts[source] = counts.get(source, 0) + 1
        return ", ".join(f"{k} {n}" for k, n in sorted(counts.items(),
                                                       key=lambda t: (SOURCES.index(t[0].split(":")[0]), t[0])))
    print(f"meaning changers: {candidates} candidate seeds, {len(kept)} read by the first probe ("
          f"{by_source(kept)})")
    if len(sampled) < len(kept):
        print(f"  drawn (seed {seed_number}, at most {limit} texts): {len(sampled)} seeds ({by_source(sampled)})")
    print(f"  {len(rows)} variants, {len(rows) + len(sampled)} texts with the seeds")
    if unseeded:
        print("  table entries and forms no capability reads (candidates tried):")
        for source in SOURCES:
            found = sorted((e, n) for (s, e), n in unseeded.items() if s == source)
            if found:
                print(f"    {source}: " + ", ".join(f"{e} ({n})" for e, n in found))
