"""Rewrites the numbers of the pack's documented questions into number forms
and counts how the question reader answers each form.

The command line of the question forms sweep: the families chosen, the
variants they write, the texts each probe reads and the tables printed per
probe. What each family writes and counts as a fault is told where it is
written (number_forms.py, places.py, free_phrasing.py, remarks.py, fuzz.py,
open_check.py, everyday.py, changers.py, premises.py, pairing_clauses.py);
harness.py reads and compares.

Usage (CPython 3.8 or later, no packages), from the repository root:
    python3 tools/question_forms_sweep.py build/tools/jx-probe [more probes...]
    python3 -m tools.question_sweep build/tools/jx-probe [more probes...]
Each probe given (for instance a copy of the build before a change, and the
build after it) reads the same variants; the tables are printed per probe,
one row per form (per pool and side for the fuzz), each followed by totals.
Options: --jobs N runs N probes at a time (default 4); --pack FILE reads
another pack; --examples K prints K wrong readings a form (K of each kind
for the second table); --families a,b runs only those families (all, old,
new, or names as --help lists them); --fuzz-per-number K (default 16, 0 for
none) and --seed S size and seed the fuzz (and seed the open check);
--open-words N and --open-numbers K size the open check; --foreign-per-word
K sizes the foreign-words family; --changers-texts N bounds the texts of the
meaning-changers family (its seeds drawn with --seed) and --changers-failures
FILE writes each of its variants read with a value not meant; --premises-texts
N bounds the texts of the premises-and-subjects family (a draw with --seed)
and --premises-failures FILE writes its failing variants; --pairing-texts N
and --pairing-failures FILE do the same for the name-value-clauses family. A probe that fails
on a text is not fatal: that text counts with the outcome "CRASH" and the run
says how many there were.
"""
import argparse
import json
import random
import textwrap
import time
import unicodedata
from pathlib import Path

from .changers import FAMILY as CHANGERS
from .changers import changer_rows, changer_seeds, print_seeds, report_changers, sample_seeds
from .everyday import everyday_questions, report_everyday
from .fuzz import fuzz_variants, fuzz_vocabulary, report_fuzz
from .harness import (DEFAULT_PACK, learn_units, question_texts, read_all, report_percentages,
                      report_plain_changes)
from .number_forms import FORMS, OLD_FAMILIES, report_old, variants
from .open_check import (TABLE_CLASSES, WORD_LIST, WORD_LIST_HINT, open_characters, open_numbers,
                         open_variants, open_words, report_open, word_classes)
from .pairing_clauses import FAMILY as PAIRINGS
from .pairing_clauses import pairing_rows, pairing_seeds, print_pairing_seeds, report_pairings
from .premises import FAMILY as PREMISES
from .premises import premise_rows, premise_seeds, print_premise_seeds, report_premises, texts_of
from .remarks import (SIXTH_FORMS, everyday_words, foreign_pool, letter_words, sixth_variants,
                      stem_word)
from .value_table import NAME_STEMS, NEW_FAMILIES, VALUE_FORMS, new_variants, report_new

ALL_FAMILIES = list(OLD_FAMILIES.values()) + NEW_FAMILIES + [CHANGERS, PREMISES, PAIRINGS, "fuzz", "open",
                                                              "everyday"]


def probe_file(path, n):
    """The file a family's failing variants go to for the nth probe (0 the
    first): FILE, FILE-2, FILE-3, ...; None where none was asked for."""
    if not path or not n:
        return path
    p = Path(path)
    return str(p.with_name(f"{p.stem}-{n + 1}{p.suffix}"))


def main():
    # One program name, whichever way the sweep is started (the launcher or
    # python3 -m), so that --help reads the same.
    ap = argparse.ArgumentParser(prog="question_forms_sweep.py",
                                 description=__doc__.split("\n\n")[0],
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
    ap.add_argument("--changers-texts", type=int, default=140000,
                    help="texts the meaning-changers family may write, seeds drawn to fit (default 140000)")
    ap.add_argument("--changers-failures", metavar="FILE",
                    help="write the meaning-changers variants each probe reads with a value not meant "
                         "(FILE for the first probe, FILE-2, ... for the others)")
    ap.add_argument("--premises-texts", type=int, default=30000,
                    help="texts the premises-and-subjects family may write, drawn with --seed (default 30000)")
    ap.add_argument("--premises-failures", metavar="FILE",
                    help="write the premises-and-subjects variants each probe reads with a value not meant "
                         "or leaves a value to be read unread (FILE, FILE-2, ... as for the changers)")
    ap.add_argument("--pairing-texts", type=int, default=30000,
                    help="texts the name-value-clauses family may write, drawn with --seed (default 30000)")
    ap.add_argument("--pairing-failures", metavar="FILE",
                    help="write the name-value-clauses variants each probe reads with a value not meant "
                         "or leaves a value to be read unread (FILE, FILE-2, ... as for the changers)")
    args = ap.parse_args()

    chosen = set()
    for name in filter(None, (s.strip() for s in args.families.split(","))):
        if name == "all":
            chosen.update(ALL_FAMILIES)
        elif name == "old":
            chosen.update(OLD_FAMILIES.values())
        elif name == "new":
            chosen.update(NEW_FAMILIES + [CHANGERS, PREMISES, PAIRINGS])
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
    for qi, q in enumerate(questions):
        for row in new_variants(q, keys[qi], pack_inputs):
            if "\n" not in row[1] and VALUE_FORMS[row[0]][0] in chosen:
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

    seeds, changer_texts, seed_reading = [], [], {}
    if CHANGERS in chosen:
        kept, unseeded, candidates, seed_reading = changer_seeds(pack, questions, keys, args.probes[0],
                                                                 args.jobs, args.seed)
        seeds = sample_seeds(kept, max(args.changers_texts, 0), args.seed)
        changer_texts = changer_rows(seeds)
        print_seeds(kept, seeds, unseeded, candidates, changer_texts, args.changers_texts, args.seed)

    premise_seeds_kept, premise_texts = [], []
    if PREMISES in chosen:
        premise_seeds_kept, candidates = premise_seeds(pack, args.probes[0], args.jobs)
        premise_texts = premise_rows(premise_seeds_kept, args.premises_texts, args.seed)
        print_premise_seeds(premise_seeds_kept, candidates, premise_texts, args.premises_texts, args.seed)

    pairing_seeds_kept, pairing_texts = [], []
    if PAIRINGS in chosen:
        pairing_seeds_kept, candidates = pairing_seeds(pack, args.probes[0], args.jobs)
        pairing_texts = pairing_rows(pairing_seeds_kept, args.pairing_texts, args.seed)
        print_pairing_seeds(pairing_seeds_kept, candidates, pairing_texts, args.pairing_texts, args.seed)

    corpus = everyday_questions() if "everyday" in chosen else []
    texts = list(dict.fromkeys(questions + [item["q"] for item in corpus] + [r[2] for r in rows] + [r[4] for r in rows if r[4]]
                               + [r[2] for r in new_rows] + [m for r in new_rows for m in r[4]]
                               + [r[3] for r in fuzz_rows] + [r[5] for r in open_rows]
                               + [r[6] for r in open_rows] + [s.text for s in seeds]
                               + [r[3] for r in changer_texts] + texts_of(premise_seeds_kept, premise_texts)
                               + texts_of(pairing_seeds_kept, pairing_texts)))
    print(f"{len(questions)} question texts, {len(rows)} variants of the earlier forms, "
          f"{fifth_count} of the fourth and fifth rounds, "
          + (f"{len(new_rows) - fifth_count} of the sixth, " if len(new_rows) > fifth_count else "")
          + f"{len(fuzz_rows)} of the neighbour fuzz "
          f"({args.fuzz_per_number} a number, seed {args.seed}), {len(open_rows)} of the open check, "
          f"{len(changer_texts)} of the meaning changers"
          + (f", {len(premise_texts)} of the premises and subjects" if premise_texts else "")
          + (f", {len(pairing_texts)} of the name = value clauses" if pairing_texts else "") + "; "
          f"{len(texts)} texts to read", flush=True)

    # The documented questions and the plain forms the variants are compared
    # with: each probe after the first must read them as the first does.
    plain_texts = list(dict.fromkeys(questions + [r[4] for r in rows if r[4]]
                                     + [m for r in new_rows for m in r[4]]))
    first = None
    for n, probe in enumerate(args.probes):
        started = time.time()
        reading = dict(zip(texts, read_all(probe, texts, args.jobs)))
        learn_units(probe, reading.values())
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
        if changer_texts:
            report_changers(seeds, changer_texts, reading, seed_reading, args.examples,
                            probe_file(args.changers_failures, n))
        if premise_texts:
            report_premises(premise_seeds_kept, premise_texts, reading, args.examples,
                            probe_file(args.premises_failures, n))
        if pairing_texts:
            report_pairings(pairing_seeds_kept, pairing_texts, reading, args.examples,
                            probe_file(args.pairing_failures, n))
        if corpus:
            report_everyday(corpus, reading, probe, args.examples)
        if first is None:
            first = (probe, {q: reading[q] for q in plain_texts})
        else:
            report_plain_changes(first, plain_texts, reading, args.examples)
        report_percentages(questions, originals)
    return 0
