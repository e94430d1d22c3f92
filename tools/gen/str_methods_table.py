#!/usr/bin/env python3
"""Writes jx-engine/tests/data/str_methods_cpython.jsonl: CPython's results of
the str methods within the subset the script language shares with it, for
the differential test of the str methods.

Run from the repository root with CPython 3.11:
    python3 tools/gen/str_methods_table.py > jx-engine/tests/data/str_methods_cpython.jsonl

Each line is a JSON array [receiver, method, [arguments], expected] with
arguments strs, ints or null, and expected one of ["s", text], ["l", [texts]],
["i", int] or ["e", kind, message].

Only calls whose meaning the two languages share are generated:
  - no end argument to find/index/count, no maximum to split, no empty
    separator (an error in CPython), fills of exactly one character;
  - split() and strip() only over texts without U+001C..U+001F (white space
    to CPython, not to the script language);
  - title follows the script language's rule (words are cut at spaces only,
    the first character is upper-cased, not title-cased, and the rest
    lower-cased), computed here from CPython's case mappings;
  - characters common to Unicode 14 (CPython 3.11) and 15 (ICU 72).
"""
import json
import random

rng = random.Random(20240614)

ALPHABET = list("abcABC xyz,;-_'0123") + ["é", "É", "ß", "ẞ", "Σ", "σ", "ς", "ﬁ", "İ", "ı", "ǆ", "ǅ", "Ǆ", "ŉ",
                                          "\t", "\n", "\u00a0", "\u2003", "\u3000", "\u0085", "日", "本",
                                          "😀", "ΑΣ", "ΟΔΟΣ"]
SPACES_NOT_OURS = "\x1c\x1d\x1e\x1f"


def rand_text(max_len=12):
    return "".join(rng.choice(ALPHABET) for _ in range(rng.randrange(0, max_len)))


def title(s):
    out = []
    for p in s.split(" "):
        if not p:
            out.append("")
            continue
        first = p[0]
        out.append(first.upper() + p.lower()[len(first.lower()):])
    return " ".join(out)


def call(recv, name, args):
    if name == "title":
        return title(recv)
    return getattr(recv, name)(*args)


def enc(r):
    if isinstance(r, str):
        return ["s", r]
    if isinstance(r, list):
        return ["l", r]
    if isinstance(r, int):
        return ["i", r]
    raise TypeError(r)


def run(recv, name, args):
    try:
        return enc(call(recv, name, args))
    except ValueError as e:
        return ["e", "Value", str(e)]


def cases():
    fixed = [
        ("abcabc", "find", ["c"]), ("abcabc", "find", ["c", 3]), ("abcabc", "find", ["c", -1]),
        ("abcabc", "find", ["x"]), ("abcabc", "find", ["", 6]), ("abcabc", "find", ["", 7]),
        ("abcabc", "find", ["c", None]), ("abcabc", "find", ["a", -100]), ("abc", "index", ["d"]),
        ("abc", "count", [""]), ("abc", "count", ["", 5]), ("abc", "count", ["", 3]), ("aaaa", "count", ["aa"]),
        ("héllo", "find", ["l"]), ("日本日本", "index", ["本", 2]), ("😀a😀", "count", ["😀"]),
        ("a,b,,c,", "split", [","]), ("  a  b ", "split", []), ("", "split", []), (" \t\n", "split", []),
        ("", "split", [","]), ("abc", "split", ["abc"]), ("aXbXXc", "split", ["XX"]),
        ("a\u00a0b\u2003c\u0085d", "split", []), ("x", "join", [["a", "b", "c"]]), ("-", "join", ["abc"]),
        ("", "join", [[]]), ("😀", "join", [["é", "日"]]), ("xxhixx", "strip", ["x"]),
        ("\u00a0\thi\t\u00a0", "strip", []), ("abc", "strip", [""]), ("  hi  ", "lstrip", []),
        ("  hi  ", "rstrip", []), ("xyhixy", "lstrip", ["yx"]), ("ß", "upper", []), ("straße", "upper", []),
        ("ΟΔΟΣ", "lower", []), ("ΟΔΟΣ ΑΣ Σ", "lower", []), ("İ", "lower", []), ("ﬁ", "upper", []),
        ("ǆ", "upper", []), ("ǅ", "lower", []), ("ŉ", "upper", []), ("hello  world", "title", []),
        ("HELLO", "title", []), ("o'neil", "title", []), ("a\tb", "title", []), ("ǆa", "title", []),
        ("ΑΣ ΟΔΟΣ", "title", []), (" lead", "title", []), ("trail ", "title", []), ("-42", "zfill", [5]),
        ("+42", "zfill", [5]), ("42", "zfill", [1]), ("42", "zfill", [-3]), ("é", "zfill", [3]), ("", "zfill", [2]),
        ("ab", "center", [5]), ("abc", "center", [6]), ("ab", "center", [6]), ("abc", "center", [5]),
        ("ab", "rjust", [4, "*"]), ("ab", "ljust", [-1]), ("日", "ljust", [3, "本"]), ("x", "center", [4, "😀"]),
    ]
    for recv, name, args in fixed:
        yield recv, name, args
    for _ in range(400):
        recv = rand_text()
        name = rng.choice(["find", "index", "count", "split", "split", "join", "strip", "lstrip", "rstrip", "upper",
                           "lower", "title", "zfill", "ljust", "rjust", "center"])
        if name in ("find", "index", "count"):
            sub = rand_text(3) if rng.random() < 0.5 else recv[rng.randrange(0, len(recv) + 1):][:2]
            args = [sub]
            if rng.random() < 0.5:
                args.append(rng.choice([None, rng.randrange(-15, 15)]))
        elif name == "split":
            if rng.random() < 0.4:
                recv = recv.translate({ord(c): None for c in SPACES_NOT_OURS})
                args = []
            else:
                sep = rng.choice([",", " ", "a", "ab", "Σ", "😀", "\t", recv[:2]])
                if sep == "":
                    sep = ","
                args = [sep]
        elif name == "join":
            args = [[rand_text(4) for _ in range(rng.randrange(0, 5))]] if rng.random() < 0.7 else [rand_text(5)]
        elif name in ("strip", "lstrip", "rstrip"):
            args = [] if rng.random() < 0.5 else [rand_text(3)]
        elif name == "zfill":
            recv = rng.choice(["", "-", "+"]) + recv
            args = [rng.randrange(-3, 20)]
        elif name in ("ljust", "rjust", "center"):
            args = [rng.randrange(-3, 20)]
            if rng.random() < 0.5:
                args.append(rng.choice(["*", "é", "😀", " ", "日"]))
        else:
            args = []
        yield recv, name, args


def main():
    for recv, name, args in cases():
        print(json.dumps([recv, name, args, run(recv, name, args)], ensure_ascii=False))


if __name__ == "__main__":
    main()
