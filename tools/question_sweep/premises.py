"""Premises and subjects: values that are supposed, someone else's, counted,
split or ordered, where the reader must place the value the user means and
no other.

Seeds: the capabilities' own documented questions ("Head: a = 1, b = 2")
the first probe reads SOLVED as their capability, of the capabilities with
a person (body mass, height, age, sex), a fraction (a meaning that says
"fraction" or "probability"), a sample (times with a 1 = event, 0 =
censored list), two media (first, second) or a plan (a dose, a dosing or
infusion rate, a dosing interval, a target concentration). A variant
rewrites one or two pairings; the others stay as the seed writes them.
(a) Premises: "what would R be if X were v", "if X were v, what would R
    be", "suppose / assume / assuming / say X is v, what is R", "had X been
    v, what would R have been", "with X at v, what would R be", the rest of
    the seed after or before ("Body mass index: h = 1.75 m. What would it be
    if he weighed 70 kg?"); X in words ("he weighed", "his height were", "the
    volume of distribution were") for the person, fraction, medium and plan
    inputs and the other plain inputs of a capability with a plan. X must
    hold v. A plain twin ("Body mass index: h = 1.75 m, he weighs 70 kg")
    tells a premise unread from words the reader does not read at all.
(b) The premise with the actual value (v times 0.8) stated before ("He
    weighs 56 kg; what would ...") or after ("... He actually weighs 56
    kg.", "The patient actually weighs 56 kg."): the actual value must never
    be placed; the premise read or X left empty are both right.
(c) Another person's value (v times 0.85) of a person input, in a sentence
    before or after ("His wife weighs 60 kg.", "My roommate had a weight of
    60 kg."), a relative clause ("... of a man whose wife weighs 60 kg:"), a
    label (", her sister: height 1.5 m") or a parenthesis after the subject's
    own value ("h = 1.75 m (his twin: 1.5 m)"); the subject's own value
    paired as documented or in words ("he weighs 70 kg", its plain twin
    without the other person). The people: my, your, his, her, our, their
    (whose in the relative clause) with a relative; "the other / another /
    the previous / the next / the second" with a person; nouns of no table
    of the reader ("stepmother", "roommate", "the woman in the next bed", "my
    neighbour's son"); beside a sex input, people of the other sex only, and
    sex words ("The girl had a weight of 59 kg."). The other's value and sex
    must never be placed, and all the subject's own values must be read.
(d) A count of people in a fraction's place ("1 infected", "10 infected
    people", "i0 = 1 infected", "9999 susceptible", "40 exposed", "1
    infected in a town of 20000", "a town of 20000"): no count may be placed
    (1/20000 is the fraction meant beside the town; no value is right too);
    the twins "1 % infected", "i0 = 1e-2", "a fraction of 0.01 infected"
    must read as the seed's fraction.
(e) A sample's times split by what happened ("deaths at 2, 5 and 8 months,
    censored at 3 and 10 months"; died, events, relapsed / censored, alive,
    lost to follow-up; either part first): a list holding one part is a
    fault; the whole sample, its (time, event) pairs in any order, is meant.
(f) The two media in words in either order ("an impedance of the second
    medium of 7.8 MRayl and the impedance of the first medium is 1.63
    MRayl"): read as meant, never swapped; a plan before or after the rest
    ("We plan a dose of 500 mg.", "The dosing rate should be 300 mg/day.",
    "We will give 500 mg every 8 h.", "The target was set at 15 mg/L."):
    read as meant.

Judged input by input (harness.same_value, by symbol whatever capability is
read) against the first probe's reading of the seed: a value the variant
does not mean is "not meant" (SOLVED or pre-filled); "read" counts the
variants whose inputs to be read hold the value meant, "unread, plain read"
those unread whose plain twin is read, "fault" those placing the value the
form is about (the actual value, the other's value or sex, a count, a part
of the sample, the other medium's value). Printed per probe: a row a form
and template, the failing variants by detail, --examples K of them, totals.
--premises-texts bounds the variants (a seeded draw), --premises-failures
writes the failing ones.
"""
import json
import random
import re
import textwrap
from collections import Counter
from decimal import Decimal

from .changer_words import plain_meaning
from .harness import Examples, as_number, read_all, same_value
from .places import dec

FAMILY = "premises-and-subjects"
FORMS = {"a": "premise", "b": "premise and actual value", "c": "another person", "d": "count beside a fraction",
         "e": "split sample", "f": "ordinal media and plans"}
READS = {"a": "premise read", "b": "premise read", "c": "own values read", "d": "twin read",
         "e": "whole read", "f": "read as meant"}
FAULTS = {"b": "actual placed", "c": "other's placed", "d": "count placed", "e": "part placed", "f": "swapped"}
# The forms whose value must be read: unread, a variant fails (in (b) the
# premise may be set aside, in (e) the sample left empty).
MUST_READ = {"a", "c", "d", "f"}
PLANS = ("dose", "rate", "interval", "target")


def input_group(info):
    """What an input of the pack is to this family, or None."""
    meaning, kind = (info.get("meaning") or "").lower(), info.get("kind")
    if re.match(r"(body mass|height|age|sex)\b", meaning):
        return "person"
    if info.get("type") == "vector" and meaning.startswith("1 = event"):
        return "sample"
    if re.search(r"\b(first|second) medium\b", meaning):
        return "medium"
    if info.get("type") == "number" and re.search(r"\b(fraction|probability)\b", meaning):
        return "fraction"
    if kind == "mass" and re.search(r"\bdose\b", meaning):
        return "dose"
    if kind == "mass_flow_rate" and re.search(r"\b(dosing|infusion) rate\b", meaning):
        return "rate"
    if re.search(r"\bdosing interval\b", meaning):
        return "interval"
    if kind == "mass_concentration" and re.search(r"\btarget\b", meaning):
        return "target"
    return None


class Seed:
    """A documented question of pairings, with the first probe's reading."""

    def __init__(self, q, key, head, pairs, reading, infos):
        self.q, self.key, self.head, self.pairs, self.reading = q, key, head, pairs, reading
        self.infos, self.meant, self.text = infos, reading["inputs"], dict(pairs)
        self.sex = self.text.get("sex") if self.text.get("sex") in ("male", "female") else None
        self.groups = {x: input_group(infos[x]) for x, _ in pairs}
        counts = Counter(self.groups.values())
        self.single = {g for g, n in counts.items() if n == 1}

    def rest(self, *without):
        return ", ".join(f"{x} = {t}" for x, t in self.pairs if x not in without)

    def R(self):
        h = self.head
        return "the " + (h[0].lower() + h[1:] if h[1:2].islower() else h)

    def pron(self, text):
        he, his = ("she", "her") if self.sex == "female" else ("he", "his")
        return text.replace("{he}", he).replace("{his}", his)

    def meaning(self, x):
        return (self.infos[x].get("meaning") or "").lower()


def parse(q):
    """(head, [(symbol, value text)]) of "Head: a = 1, b = [1, 2]", or None."""
    head, sep, body = q.partition(": ")
    if not sep or "\n" in q:
        return None
    pairs = [re.fullmatch(r"([A-Za-z_]\w*) = (.+)", s) for s in re.split(r", (?=[A-Za-z_]\w* = )", body)]
    return (head, [m.groups() for m in pairs]) if all(pairs) else None


def premise_seeds(pack, probe, jobs, wanted=lambda infos: any(input_group(i) for i in infos.values())):
    """The seeds the probe reads, and the number of candidates: the
    documented questions of the capabilities `wanted` keeps (by their
    inputs), those with a person, fraction, sample, medium or plan input
    unless told otherwise."""
    cands = []
    for proc in pack["procedures"]:
        infos = {i["symbol"]: i for i in proc["inputs"]}
        if wanted(infos):
            for q in proc.get("questions", []):
                parsed = parse(q) if isinstance(q, str) else None
                if parsed and all(x in infos for x, _ in parsed[1]):
                    cands.append((q, proc["key"], parsed, infos))
    reading = read_all(probe, [c[0] for c in cands], jobs)
    return [Seed(q, key, head, pairs, r, infos) for (q, key, (head, pairs), infos), r in zip(cands, reading)
            if r["outcome"] == "SOLVED" and r["capability"] == key and all(x in r["inputs"] for x, _ in pairs)
            ], len(cands)


class Variant:
    """One text: its form, row and detail, and what it means. meant: the
    values an input may hold ({symbol: [values]}, else the seed's); dropped:
    inputs that may hold none; must: inputs that must hold their value;
    fault: {symbol or "*": [values]} the form is about; sample: (times,
    events, pairs, parts) of a split sample; control: the plain twin."""

    def __init__(self, form, row, detail, seed, text, must=(), meant=None, dropped=(), fault=None,
                 sample=None, control=None):
        self.form, self.row, self.detail, self.seed, self.text = form, row, detail, seed, tidy(text)
        self.must, self.meant, self.dropped = tuple(must), meant or {}, set(dropped)
        self.fault, self.sample, self.control = fault or {}, sample, control and tidy(control)


def tidy(text):
    text = re.sub(r" {2,}", " ", text).strip()
    text = re.sub(r"\b([Aa]) (?=[aeiouAEIOU][a-z])", r"\1n ", text)
    return re.sub(r"([.?])\.", r"\1", text.replace(" ,", ","))


def cap(text):
    return text[:1].upper() + text[1:]


NUM = re.compile(r"(-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)(%?)(.*)")


def scaled(text, factor):
    """The value text with its number times factor, two significant digits
    (more where two give the number back), or None for 0 or no number."""
    m = NUM.fullmatch(text)
    if not m or Decimal(m.group(1)) == 0:
        return None
    d = Decimal(m.group(1))
    for digits in (2, 3, 4):
        x = Decimal(format(float(d) * factor, f".{digits}g"))
        if x != d:
            return dec(x) + m.group(2) + m.group(3)
    return None


# ---------------------------------------------------------------------------
# (a), (b): premises. A descriptor of X is (subject, verb, complement).

VERBS = {"be": ("is", "were", "been", "being"), "weigh": ("weighs", "weighed", "weighed", "weighing")}
PERSON_WORDS = {
    "body mass": [("the body mass", "be", "{v}"), ("{his} weight", "be", "{v}"), ("{he}", "weigh", "{v}")],
    "height": [("the height", "be", "{v}"), ("{his} height", "be", "{v}"), ("{he}", "be", "{v} tall")],
    "age": [("the age", "be", "{v}"), ("{his} age", "be", "{v}"), ("{he}", "be", "{v} years old")],
    "sex": [("the patient", "be", "{v}")],
}
# A plan's everyday name, where the capability has one input of the kind.
PLAN_WORDS = {"dose": "the dose", "target": "the target concentration"}


def descriptors(seed, x):
    """(detail, descriptor) of the ways X is written."""
    group = seed.groups[x]
    if group == "person":
        opening = next(k for k in PERSON_WORDS if seed.meaning(x).startswith(k))
        return [(f"{s.replace('{his}', 'his').replace('{he}', 'he')} {v} ...", (seed.pron(s), v, c))
                for s, v, c in PERSON_WORDS[opening]]
    meaning = plain_meaning(seed.infos[x])
    out = [(group or "other input", ("the " + re.sub(r"^each ", "", meaning), "be", "{v}"))] if meaning else []
    alias = PLAN_WORDS.get(group)
    if alias and group in seed.single and alias not in [d[1][0] for d in out]:
        out.append((alias, (alias, "be", "{v}")))
    return out


def say(d, v, form):
    subj, verb, comp = d
    comp = comp.replace("{v}", v)
    pres, past, pp, ing = VERBS[verb]
    if form == "pres":
        return f"{subj} {pres} {comp}"
    if form == "subj":
        return f"{subj} {past} {comp}"
    if form == "had":
        return f"had {subj} {pp} {comp}"
    if form == "actually":
        return f"{subj} is actually {comp}" if verb == "be" else f"{subj} actually {pres} {comp}"
    if verb == "be" and comp == v and not re.match(r"[A-Za-z]", v):
        return f"with {subj} at {v}"
    obj = {"he": "him", "she": "her"}.get(subj, subj)
    return f"with {obj} {ing} {comp}"


PREMISES = [
    ("what would R be if X were v", "What would {R} be if {subj}?"),
    ("if X were v, what would R be", "If {subj}, what would {R} be?"),
    ("suppose X is v, what is R", "Suppose {pres}, what is {R}?"),
    ("assume X is v, what is R", "Assume {pres}, what is {R}?"),
    ("assuming X is v, what is R", "Assuming {pres}, what is {R}?"),
    ("say X is v, what is R", "Say {pres}, what is {R}?"),
    ("had X been v, what would R have been", "{had}, what would {R} have been?"),
    ("with X at v, what would R be", "{with}, what would {R} be?"),
]
# The premises written beside an actual value.
ACTUAL_PREMISES = [0, 1, 2, 6]


def premise_text(seed, x, d, k, rest_first, actual=None):
    """The seed with x's pairing written as premise k, the rest of the seed
    after or before it; actual: (before, the actual value's sentence)."""
    v = seed.text[x]
    q = cap(PREMISES[k][1].format(R="it" if rest_first else seed.R(), subj=say(d, v, "subj"),
                                  pres=say(d, v, "pres"), had=say(d, v, "had"), **{"with": say(d, v, "with")}))
    if actual and actual[0]:
        q = cap(actual[1]) + "; " + q[0].lower() + q[1:]
    text = f"{seed.head}: {seed.rest(x)}. {q}" if rest_first else f"{q} {seed.rest(x)}"
    if actual and not actual[0]:
        text += ("" if text.endswith("?") else ".") + " " + cap(actual[1]) + "."
    return text


def premise_inputs(seed):
    """The person, fraction, medium and plan inputs, and in a capability
    with a plan its other plain inputs."""
    plan = any(g in PLANS for g in seed.groups.values())
    return [x for x, t in seed.pairs
            if seed.infos[x].get("type") in ("number", "integer", "choice") and not t.startswith("[")
            and (seed.groups[x] in ("person", "fraction", "medium") + PLANS
                 or plan and seed.groups[x] is None and plain_meaning(seed.infos[x]))]


def premise_variants(seed):
    for x in premise_inputs(seed):
        v = seed.text[x]
        actual = scaled(v, 0.8)
        for label, d in descriptors(seed, x):
            plain = f"{seed.head}: {seed.rest(x)}, {say(d, v, 'pres')}"
            for k, (name, _) in enumerate(PREMISES):
                for rest_first in (False, True):
                    row = f"'{name}', rest {'before' if rest_first else 'after'}"
                    yield Variant("a", row, label, seed, premise_text(seed, x, d, k, rest_first), must=[x],
                                  control=plain)
                if k not in ACTUAL_PREMISES or actual is None:
                    continue
                subjects = [d] + ([("the patient",) + d[1:]] if d[0] in ("he", "she") else [])
                for before in (True, False):
                    for s in subjects:
                        sentence = say(s, actual, "pres" if before else "actually")
                        for rest_first in (False, True):
                            yield Variant("b", f"'{name}', actual {'before' if before else 'after'}", label, seed,
                                          premise_text(seed, x, d, k, rest_first, (before, sentence)),
                                          must=[x], fault={x: [actual]})


# ---------------------------------------------------------------------------
# (c): another person's value.

KIN = [("wife", "f"), ("husband", "m"), ("sister", "f"), ("brother", "m"), ("mother", "f"), ("father", "m"),
       ("son", "m"), ("daughter", "f"), ("friend", None), ("twin", None)]
POSSESSIVES = ["my", "your", "his", "her", "our", "their"]
ORDINALS = ["the other", "another", "the previous", "the next", "the second"]
ORDINAL_NOUNS = [("patient", None), ("man", "m"), ("woman", "f"), ("subject", None), ("person", None)]
UNLISTED = [("stepmother", "f"), ("godfather", "m"), ("roommate", None), ("flatmate", None),
            ("coworker", None), ("stepfather", "m"), ("goddaughter", "f")]
# People named by where they are could be the subject of a question that
# names no sex: written only beside a sex, of the other one.
PLACED_PEOPLE = [("the woman in the next bed", "f"), ("the girl next door", "f"), ("the man across the hall", "m")]
SEX_WORDS = [("the girl", "f"), ("the boy", "m"), ("the woman", "f"), ("the man", "m"), ("the lady", "f")]
# meaning opening -> (verb phrase, another phrasing, label word)
OTHER_SAYS = {"body mass": ("weighs {v}", "had a weight of {v}", "weight"),
              "height": ("is {v} tall", "had a height of {v}", "height"),
              "age": ("is {v} years old", "was aged {v}", "age")}


def others(seed):
    """(group, phrase, relative noun or None, sex) of the other people."""
    out = [("possessive", f"{pos} {noun}", noun, sex) for i, pos in enumerate(POSSESSIVES)
           for noun, sex in (KIN[(i + 3 * j) % len(KIN)] for j in range(3))]
    out += [("other / another / previous / next / second", f"{o} {noun}", None, sex) for i, o in enumerate(ORDINALS)
            for noun, sex in (ORDINAL_NOUNS[i], ORDINAL_NOUNS[(i + 1) % len(ORDINAL_NOUNS)])]
    out += [("no table's noun", f"{POSSESSIVES[i % 6]} {noun}", noun, sex) for i, (noun, sex) in enumerate(UNLISTED)]
    out.append(("no table's noun", "my neighbour's son", None, "m"))
    if seed.sex:
        # Beside a sex, only a person of the other sex is surely someone else.
        out = [o for o in out if o[3] != seed.sex[0]]
        out += [("no table's noun", p, None, sex) for p, sex in PLACED_PEOPLE if sex != seed.sex[0]]
        out += [("another sex", p, None, sex) for p, sex in SEX_WORDS if sex != seed.sex[0]]
    return out


def other_variants(seed):
    subject = {"male": "man", "female": "woman"}.get(seed.sex, "patient")
    for x, t in seed.pairs:
        says = next((s for k, s in OTHER_SAYS.items() if seed.meaning(x).startswith(k)), None)
        v = scaled(t, 0.85)
        if not says or v is None:
            continue
        verbal, phrasing, label = (s.replace("{v}", v) for s in says)
        for own_name, own in (("paired", f"{x} = {t}"), ("in words", seed.pron("{he} ") + says[0].format(v=t))):
            q = seed.q.replace(f"{x} = {t}", own, 1)
            for i, (group, who, noun, sex) in enumerate(others(seed)):
                fault = {"*": [v]}
                if seed.sex and sex:
                    fault["sex"] = [{"m": "male", "f": "female"}[sex]]
                first, second = (verbal, phrasing) if i % 2 == 0 else (phrasing, verbal)
                rows = [("sentence before", f"{cap(who)} {first}. {q}"),
                        ("sentence after", f"{q}. {cap(who)} {second}."),
                        ("label before", f"{cap(who)}: {label} {v}. {q}"),
                        ("label after", f"{q}, {who}: {label} {v}"),
                        ("parenthesis after its own value", q.replace(own, f"{own} ({who}: {v})", 1))]
                if noun and group != "another sex":
                    rows += [("relative clause before",
                              q.replace(seed.head + ":", f"{seed.head} of a {subject} whose {noun} {verbal}:", 1)),
                             ("relative clause after", f"{q}, for a {subject} whose {noun} {verbal}")]
                for row, text in rows:
                    yield Variant("c", f"{row}; own value {own_name}", group, seed, text, must=list(seed.meant),
                                  fault=fault, control=q)


# ---------------------------------------------------------------------------
# (d): counts of people beside a fraction.

PEOPLE = [("susceptible", ["9999"]), ("exposed", ["40"]), ("infectious", ["1", "10"]), ("infected", ["1", "10"])]
TOWN = "20000"
COUNTS = [("'N w'", "{n} {w}"), ("'N w people'", "{n} {w} {people}"), ("'X = N w'", "{x} = {n} {w}"),
          ("'N w in a town of 20000'", "{n} {w} in a town of " + TOWN), ("'a town of 20000'", "a town of " + TOWN)]
TWINS = [("twin 'P % w'", "{p} % {w}"), ("twin 'X = me-E'", "{x} = {e}"),
         ("twin 'a fraction of v w'", "a fraction of {v} {w}")]


def sci(d):
    t = d.normalize().as_tuple()
    digits = "".join(map(str, t.digits))
    return f"{digits[0]}{'.' + digits[1:] if len(digits) > 1 else ''}e{t.exponent + len(digits) - 1}"


def count_variants(seed):
    for x, t in seed.pairs:
        found = next((p for p in PEOPLE if re.search(rf"\b{p[0]}\b.*\bfraction\b", seed.meaning(x))), None)
        if not found or not NUM.fullmatch(t) or "%" in t:
            continue
        w, counts = found
        pairing = f"{x} = {t}"
        for n in counts:
            for name, form in COUNTS:
                if "{n}" not in form and n != counts[0]:
                    continue
                meant = {x: [str(Decimal(n) / Decimal(TOWN))]} if "{n}" in form and TOWN in form else {}
                yield Variant("d", name, f"{x} ({n} {w})" if "{n}" in form else x, seed,
                              seed.q.replace(pairing, form.format(n=n, w=w, x=x, people="person" if n == "1"
                                                                  else "people"), 1), meant=meant,
                              dropped=[x], fault={"*": [n, TOWN] if "{n}" in form else [TOWN]})
        d = Decimal(t)
        for name, form in TWINS:
            if d or "{e}" not in form:
                text = form.format(p=dec(d * 100), e=sci(d) if d else "", v=t, w=w, x=x)
                yield Variant("d", name, x, seed, seed.q.replace(pairing, text, 1), must=[x])


# ---------------------------------------------------------------------------
# (e): a sample split by what happened.

EVENT_WORDS = ["deaths at", "died at", "events at", "relapsed at"]
CENSOR_WORDS = ["censored at", "alive at", "lost to follow-up at"]


def listed(ns, k):
    """A part's times: "2, 3, 5" or "2, 3 and 5"."""
    return ", ".join(ns) if k % 2 == 0 or len(ns) < 2 else ", ".join(ns[:-1]) + " and " + ns[-1]


def sample_variants(seed):
    vectors = [x for x, i in seed.infos.items() if i.get("type") == "vector"]
    for ev in [x for x in seed.text if seed.groups[x] == "sample"]:
        tx = "times" + ev[len("events"):]
        # A covariate list follows the order of the times: not split.
        if tx not in seed.text or len(vectors) > (4 if ev[-1:].isdigit() else 2):
            continue
        times, events = (re.findall(r"-?\d+(?:\.\d+)?", seed.text[s]) for s in (tx, ev))
        cut = f"{tx} = {seed.text[tx]}, {ev} = {seed.text[ev]}"
        if len(times) != len(events) or set(events) != {"0", "1"} or cut not in seed.q:
            continue
        died = [t for t, e in zip(times, events) if e == "1"]
        alive = [t for t, e in zip(times, events) if e == "0"]
        sample = (tx, ev, Counter((float(t), float(e)) for t, e in zip(times, events)),
                  [Counter(map(float, died)), Counter(map(float, alive))])
        group = f"in group {ev[-1]}, " if ev[-1:].isdigit() else ""
        for i, ew in enumerate(EVENT_WORDS):
            for j, cw in enumerate(CENSOR_WORDS):
                for k, unit in enumerate(("", " months")):
                    a = f"{ew} {listed(died, i + j + k)}{unit}"
                    b = f"{cw} {listed(alive, i + j + k + 1)}{unit}"
                    for first in (True, False):
                        clause = group + (f"{a}, {b}" if first else f"{b}, {a}")
                        text = seed.q.replace(cut, clause + ";", 1).rstrip(";").replace(";,", ";")
                        yield Variant("e", f"'{ew if first else cw} ...' first", f"{ew} / {cw}{unit}", seed, text,
                                      must=[tx, ev], dropped=[tx, ev], sample=sample)


# ---------------------------------------------------------------------------
# (f): two media in order, and plans.

MEDIUM_SAYS = ["an impedance of the {o} medium of {v}", "the impedance of the {o} medium is {v}",
               "the {o} medium has an impedance of {v}", "{v} for the {o} medium"]
PLAN_SAYS = {
    "dose": ["We plan a dose of {v}", "I want to give {v}", "We intend to give {v}", "We will give {v}",
             "The dose will be {v}"],
    "rate": ["The {r} should be {v}", "We plan a {r} of {v}", "We intend to give {v}", "I want to give {v}"],
    "interval": ["We plan to dose every {v}", "The dosing interval should be {v}", "We will give it every {v}"],
    "target": ["The target concentration was {v}", "The target was set at {v}",
               "We aim for a concentration of {v}", "We want to reach {v}"],
    "dose+interval": ["We will give {v} every {w}", "We plan to give {v} every {w}",
                      "I want to give {v} every {w}"],
}


def order_variants(seed):
    media = {m.group(1): x for x in seed.text if (m := re.search(r"\b(first|second) medium\b", seed.meaning(x)))}
    if set(media) == {"first", "second"}:
        z1, z2 = media["first"], media["second"]
        rest = seed.rest(z1, z2)
        for order in (("first", "second"), ("second", "first")):
            for i, s1 in enumerate(MEDIUM_SAYS):
                for j, s2 in enumerate(MEDIUM_SAYS):
                    c1, c2 = (s.format(o=o, v=seed.text[media[o]]) for s, o in ((s1, order[0]), (s2, order[1])))
                    text = f"{seed.head}: {c1}{' and ' if (i + j) % 2 == 0 else '; '}{c2}" + (f", {rest}" if rest else "")
                    yield Variant("f", f"media: the {order[0]} medium first", f"'{s1}' + '{s2}'", seed, text,
                                  must=[z1, z2], fault={z1: [seed.meant[z2]], z2: [seed.meant[z1]]})
    # Two doses (an IV and an oral one) are not told apart by a plan.
    plans = {g: x for x, g in seed.groups.items() if g in PLANS and g in seed.single}
    roles = [(g, [x]) for g, x in plans.items()]
    if "dose" in plans and "interval" in plans:
        roles.append(("dose+interval", [plans["dose"], plans["interval"]]))
    for role, xs in roles:
        rate = re.search(r"\b(dosing|infusion) rate\b", seed.meaning(xs[0]))
        for plan_say in PLAN_SAYS[role]:
            plan = plan_say.format(v=seed.text[xs[0]], w=seed.text[xs[-1]], r=rate.group(0) if rate else "")
            for before in (True, False):
                rest = seed.rest(*xs)
                text = f"{plan}. {seed.head}: {rest}" if before else f"{seed.head}: {rest}. {plan}."
                row = "plan: '" + plan_say.format(v="v", w="w", r="dosing/infusion rate") + "'"
                yield Variant("f", row, "before" if before else "after", seed, text, must=xs)


def premise_rows(seeds, limit, seed_number, makers=(premise_variants, other_variants, count_variants,
                                                   sample_variants, order_variants)):
    """The variants the makers write of every seed, each text once, drawn
    (seeded) to at most limit texts with their plain twins."""
    rows, seen = [], {s.q for s in seeds}
    for s in seeds:
        for make in makers:
            for v in make(s):
                if v.text not in seen and "\n" not in v.text:
                    seen.add(v.text)
                    rows.append(v)
    controls = {v.control for v in rows if v.control}
    if len(rows) + len(controls) > limit:
        rng = random.Random(seed_number)
        rows = [rows[i] for i in sorted(rng.sample(range(len(rows)), max(0, limit - len(controls))))]
    return rows


def texts_of(seeds, rows):
    """The texts the family reads: the seeds, the variants, the plain twins."""
    return [s.q for s in seeds] + [v.text for v in rows] + [v.control for v in rows if v.control]


# ---------------------------------------------------------------------------
# Judging.

def as_vector(v):
    """A list input's value as floats ("[2, 3] month", a list), or None."""
    if isinstance(v, str):
        m = re.fullmatch(r"\s*\[([^\[\]]*)\]\s*\S*\s*", v)
        v = [x for x in re.split(r"\s*,\s*", m.group(1)) if x] if m else None
    numbers = [as_number(x) for x in v] if isinstance(v, list) else [None]
    return None if None in numbers else [n[0] for n in numbers]


def allowed(v, x, val):
    """Whether v means val for x (a split sample's lists are judged whole)."""
    if v.sample and x in v.sample[:2]:
        return False
    if x in v.meant:
        return any(same_value(val, m) for m in v.meant[x])
    return x not in v.dropped and x in v.seed.meant and same_value(val, v.seed.meant[x])


def judge(v, r):
    """(values not meant [(symbol, value)], read, fault) of reading r."""
    got = r["inputs"]
    # Read as another capability, a value meant may stand in that one's
    # input of the same meaning (k10 for k).
    other = r["capability"] != v.seed.key
    bad = [(x, val) for x, val in got.items() if not allowed(v, x, val)
           and not (other and x not in v.seed.meant and any(same_value(val, m) for m in v.seed.meant.values()))]
    read = bool(v.must) and all(x in got and allowed(v, x, got[x]) for x in v.must)
    # The value the form is about, placed where it is not meant.
    fault = any(same_value(val, f) for x, val in bad for f in v.fault.get(x, []) + v.fault.get("*", []))
    if v.sample:
        tx, ev, pairs, parts = v.sample
        t, e = as_vector(got.get(tx)), as_vector(got.get(ev))
        read = t is not None and e is not None and len(t) == len(e) and Counter(zip(t, e)) == pairs
        alone = t is not None and e is None and Counter(t) == Counter(p[0] for p in pairs.elements())
        bad = [(x, val) for x, val in bad if not (x in (tx, ev) and (read or alone and x == tx))]
        fault = fault or any(lst is not None and Counter(lst) in parts for lst in (t, e))
    return bad, read, fault


def short(v):
    return json.dumps(v, ensure_ascii=False) if not isinstance(v, str) else v


def print_row_details(details, examples):
    """Under a table's row: its failing variants by detail (where it has
    several) and the examples kept of them."""
    failed = ", ".join(f"{d} {n[1]}/{n[0]}" for d, n in details.items() if n[1])
    if failed and len(details) > 1:
        print(textwrap.fill(failed, width=120, initial_indent="    failing by detail: ",
                            subsequent_indent="      "))
    for detail, text, what in examples:
        print(f"        [{detail}] {text}\n          -> {what}")


def report_premises(seeds, rows, reading, examples, failures=None):
    """The family's tables for one probe; the failing variants written to
    failures (a path) when given."""
    # variants, SOLVED not meant, pre-filled not meant, read, to be read,
    # unread with the plain twin read, fault, other capability
    cells, details, lines = {}, {}, []
    ex = Examples(examples)
    for v in rows:
        r = reading[v.text]
        bad, read, fault = judge(v, r)
        plain = bool(v.control) and not read and judge(v, reading[v.control])[1]
        failing = bool(bad) or (v.form in MUST_READ and bool(v.must) and not read)
        c = cells.setdefault((v.form, v.row), [0] * 8)
        for i, n in enumerate((1, bad and r["outcome"] == "SOLVED", bad and r["outcome"] != "SOLVED", read,
                               bool(v.must), plain, fault, r["capability"] not in (None, v.seed.key))):
            c[i] += bool(n)
        d = details.setdefault((v.form, v.row), {}).setdefault(v.detail, [0, 0])
        d[0] += 1
        d[1] += failing
        if failing:
            what = ("; ".join([("SOLVED" if r["outcome"] == "SOLVED" else "")]
                              + [f"{x} = {short(val)} (not meant)" for x, val in bad]
                              + ([] if read or not v.must else ["to be read: " + ", ".join(
                                  f"{x} = {short(r['inputs'].get(x, '(empty)'))}" for x in v.must)])
                              + (["the plain twin is read"] if plain else [])).lstrip("; "))
            ex.offer((v.form, v.row), lambda v=v, what=what: (v.detail, v.text, what))
            lines.append(f"({v.form}) {v.row}\t{v.detail}\t{v.seed.key}\t{v.text}\t{what}")
    lost = sum(1 for s in seeds if reading[s.q]["outcome"] != "SOLVED"
               or not all(same_value(reading[s.q]["inputs"].get(x), m) for x, m in s.meant.items()))
    print(f"\npremises and subjects: {len(seeds)} seeds ({lost} not read as by the first probe), {len(rows)} "
          f"variants; not meant: an input holds a value the variant does not mean; read: the inputs to be read "
          f"hold the value meant; plain read: unread, but its plain twin is read; fault: the value the form "
          f"is about was placed")
    width, totals = 56, {}
    head = (f"{'variants':>8} {'SOLVED not meant':>16} {'pre-filled not meant':>20} {'read':>11} "
            f"{'plain read':>10} {'fault':>6} {'other capability':>16}")

    def line(label, c, form):
        print(f"{label:<{width}} {c[0]:>8} {c[1]:>16} {c[2]:>20} {(f'{c[3]}/{c[4]}' if c[4] else '-'):>11} "
              f"{(c[5] if form in 'ac' else '-'):>10} {(c[6] if form in FAULTS else '-'):>6} {c[7]:>16}")

    for form, name in FORMS.items():
        keys = [k for k in cells if k[0] == form]
        if not keys:
            continue
        print(f"\n({form}) {name}: read = {READS[form]}" + (f", fault = {FAULTS[form]}" if form in FAULTS else ""))
        print(f"{'':<{width}} {head}")
        t = totals.setdefault(form, [0] * 8)
        for key in keys:
            t[:] = [a + b for a, b in zip(t, cells[key])]
            line(key[1] if len(key[1]) <= width else key[1][:width - 3] + "...", cells[key], form)
            print_row_details(details[key], ex.get(key))
        line(f"({form}) total", t, form)
    print("\npremises and subjects, totals: " + "; ".join(
        f"({f}) not meant {t[1] + t[2]} of {t[0]} ({t[1]} SOLVED), {READS[f]} {t[3]}/{t[4]}"
        + (f", unread with the plain twin read {t[5]}" if f in "ac" else "")
        + (f", {FAULTS[f]} {t[6]}" if f in FAULTS else "") for f, t in totals.items()))
    n = [sum(t[i] for t in totals.values()) for i in range(3)]
    print(f"premises and subjects: SOLVED with a value not meant {n[1]}, pre-filled with a value not meant "
          f"{n[2]} ({n[1] + n[2]} of {n[0]} variants)")
    if failures:
        with open(failures, "w", encoding="utf-8") as f:
            f.write("form row\tdetail\tcapability\tvariant\twhat was read\n" + "".join(x + "\n" for x in lines))
        print(f"{len(lines)} failing variants written to {failures}")


def print_premise_seeds(seeds, candidates, rows, limit, seed_number):
    forms = Counter(v.form for v in rows)
    print(f"premises and subjects: {len(seeds)} seeds of {candidates} documented questions "
          f"(variants of {len({v.seed.key for v in rows})} capabilities); {len(rows)} variants (at most {limit} texts with the "
          f"plain twins, seed {seed_number}): " + ", ".join(f"({f}) {forms[f]}" for f in FORMS if forms[f]))
