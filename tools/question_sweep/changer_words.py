"""What every seed of the meaning changers is made of, and the seeds written
with the reader's word tables.

A seed is a clause that carries one value of a documented question, cut into
that question where the value's pairing stood. Its template has slots for
the subject, a possessive, a person after a preposition, the verb and the
value, so that the changers can rewrite each (changers.py). Here: the words
of the reader's tables, the clause (Clause, its verbs, tidy), the value a
clause writes with another of its kind (Value, N2), the seed (Seed) and the
question it is cut from (Base), the templates of each word table (neutral,
everyday, preposition, qualifier) and the seeds of those tables and of the
spelled units. changers.py tells the family as a whole.
"""
import re
from decimal import Decimal, InvalidOperation

from .harness import reader_table, spelled_tables, spelled_unit
from .places import dec, pairing_prefix, places
from .remarks import CLAUSE_WORDS, everyday_words, stem_word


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
