"""The harness of the question forms sweep: the pack's question texts, the
probes that read them, the comparison of values, and the lines each run
prints besides the families' tables.

Every question text of the pack (the capabilities' documented questions, the
self-test forms and their checks) is taken, each once; the families write
their variants from it, and every text is read by `jx-probe ask`, a chunk of
texts a probe, --jobs probes at a time. A probe that fails on a text is not
fatal: that text counts with the outcome "CRASH" and the run says how many
there were. Values are compared as numbers with their units (lists entry by
entry).

After the first probe, a line counts the documented questions and plain
forms (the texts the variants are compared with) that the probe reads
otherwise than the first one (outcome, capability, values or answer; and,
apart, those with another message only), with --examples K of them. A last
line checks the documented questions that write a percentage
("level = 95%"): the value read must be the number divided by 100, rounded
once; any other value counts.
"""
import json
import random
import re
import subprocess
import unicodedata
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# The repository root: this package is tools/question_sweep/.
ROOT = Path(__file__).resolve().parent.parent.parent
DEFAULT_PACK = ROOT / "halvenic-science" / "data" / "pack.json"

# A number as the reader's tokenizer reads one: not after a letter, digit,
# "_", "." or an exponent's caret (with or without its sign).
NUMBER = re.compile(r"(?<![\w.^])(?<!\^-)(-?)(\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)(?![\w.])")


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


def slot_symbol(q, at):
    """The symbol assigned by "=" or ":" just before position at, or None."""
    m = re.search(r"(\w+)\s*[=:]\s*$", q[:at])
    return m.group(1) if m else None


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


def unit_si(probe, units):
    """unit text -> (dimension, factor, offset) for the units the probe reads."""
    units = sorted(units)
    if not units:
        return {}
    lines = "".join(f"parse_unit_text\t{json.dumps(u)}\n" for u in units)
    out = subprocess.run([probe, "runtime"], input=lines, capture_output=True, text=True,
                         encoding="utf-8").stdout.split("\n")
    si = {}
    for u, line in zip(units, out):
        m = re.match(r"ok\tdim (.*) factor (\S+) offset (\S+)", line)
        if m:
            si[u] = (m.group(1), float(m.group(2)), float(m.group(3)))
    return si


def reader_table(path, pattern, name):
    """The entries of one of the reader's tables, group 1 of pattern in its
    C++ source. A moved or reshaped table stops the sweep: read as empty, it
    would quietly change what the families count."""
    m = re.search(pattern, path.read_text(encoding="utf-8"), re.S) if path.exists() else None
    if not m:
        raise SystemExit(f"the reader's {name} table is not in {path}")
    return m.group(1)


# One quantity written in two units is one value: the reader writes
# "30 MRayl" as "30 MPa*s/m" where a documented question's reading writes
# "30000000.0 kg/(m^2*s)". The units of the values read, learnt after each
# reading (learn_units), and the units the reader spells (its kSpelledUnits
# table: "mrayl" is "MPa*s/m"), for the units a variant writes.
UNIT_SI = {}
SPELLED_UNITS = {}
CASED_UNITS = {}
QUESTION_VALUES = ROOT / "jx-engine" / "src" / "ask" / "values" / "question_values.cpp"


def spelled_tables():
    """The reader's spelled units (any case) and those whose first letter's
    case names a prefix ("Mrayl" is mega, "mrayl" milli)."""
    if not SPELLED_UNITS:
        table = reader_table(QUESTION_VALUES, r"kSpelledUnits\[\]\s*=\s*\{(.*?)\n\};", "kSpelledUnits")
        SPELLED_UNITS.update(re.findall(r'\{"([^"]+)",\s*"([^"]+)"\}', table))
        cased = reader_table(QUESTION_VALUES, r"kCasedUnits\[\]\s*=\s*\{(.*?)\n\};", "kCasedUnits")
        CASED_UNITS.update(re.findall(r'\{"([^"]+)",\s*"([^"]+)"\}', cased))
    return SPELLED_UNITS, CASED_UNITS


def spelled_unit(word):
    """The reader's unit text for a unit spelled as written, or None."""
    spelled, cased = spelled_tables()
    if word.lower() in spelled:
        return spelled[word.lower()]
    for k, v in cased.items():
        if word[:1] == k[:1] and word.lower() == k.lower():
            return v
    return None


def learn_units(probe, readings):
    spelled_tables()
    units = (set(SPELLED_UNITS.values()) | set(CASED_UNITS.values())) - set(UNIT_SI)
    for r in readings:
        for v in r["inputs"].values():
            n = as_number(v)
            if n and n[1] and n[1] not in UNIT_SI:
                units.add(n[1])
    UNIT_SI.update(unit_si(probe, units))


def unit_in_si(unit):
    return UNIT_SI.get(unit) or UNIT_SI.get(spelled_unit(unit) or "")


def same_quantity(na, nb):
    """Two (value, unit) with the same unit and value, or units of one
    dimension without offset whose values agree in SI."""
    if na[1] == nb[1]:
        return close(na[0], nb[0])
    ua, ub = unit_in_si(na[1]), unit_in_si(nb[1])
    return (bool(ua and ub) and ua[0] == ub[0] and ua[2] == 0 and ub[2] == 0
            and close(na[0] * ua[1], nb[0] * ub[1]))


def same_value(a, b):
    if a is None or b is None:
        return a is None and b is None
    a, b = as_list(a), as_list(b)
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same_value(x, y) for x, y in zip(a, b))
    na, nb = as_number(a), as_number(b)
    if na and nb:
        return same_quantity(na, nb)
    return json.dumps(a, sort_keys=True) == json.dumps(b, sort_keys=True)


def is_expected(v, expected):
    n = as_number(v)
    return bool(n) and any(same_quantity(n, (x, u)) for x, u in expected)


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


def report_percentages(questions, originals):
    """The documented percentages: "level = 95%" must read as 95 / 100
    rounded once."""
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
