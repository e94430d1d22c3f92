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

The seeds are written in changer_words.py (the clause, the value and the
seed, and the seeds of the word tables and spelled units) and
changer_forms.py (the seeds of the forms); this module holds the changers,
draws the seeds, and judges and reports the variants' readings.
"""
import json
import random
import re
import textwrap

from .changer_forms import (FORMS, choice_seeds, count_seeds, group_seeds, list_seeds, symbol_seeds,
                            table_seeds)
from .changer_words import (TISSUES, VERBS, Base, Clause, everyday_seeds, neutral_seeds,
                            preposition_seeds, qualifier_seeds, spelled_seeds, spelled_units,
                            table_words, tidy)
from .harness import Examples, learn_units, read_all, same_value, unit_si
from .places import places
from .remarks import everyday_words

FAMILY = "meaning-changers"
SOURCES = ["neutral", "everyday", "preposition", "qualifier", "spelled unit", "form"]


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
