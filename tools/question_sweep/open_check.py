"""The open check: tokens of a vocabulary no table of the reader was written
from put directly before or after a number of a documented question that
solves; beside a token outside the reader's tables the number's input must
hold no value, and no reading may be SOLVED.

The fourth table takes a seeded sample of --open-words words (default
20000; letters, apostrophes and hyphens only) of Debian's English word list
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
"""
import json
import random
import re
import subprocess
import sys
import unicodedata
from decimal import Decimal
from pathlib import Path

from .fuzz import MINUS_SIGNS, PERCENT_SIGNS, fuzz_alternates, fuzz_numbers
from .harness import (Examples, NUMBER, as_list, as_number, close, doubt_names, doubts, is_expected,
                      list_spans, place_value, same_value)
from .places import pairing_prefix, places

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
