#!/usr/bin/env python3
"""Writes jx-engine/tests/data/re_cpython.jsonl: the regular-expression
module's results on fixed patterns and texts, with CPython's `re` as the
matching engine, for the differential test re_cpython_test.cpp.

Run from the repository root with CPython 3.11:
    python3 tools/gen/re_cpython_table.py > jx-engine/tests/data/re_cpython.jsonl

One JSON array per line: [op, pattern, text, arg, expected, note]
  op "search" | "match" | "fullmatch": arg is pos; expected is
      the repr of ([m.span(g) for g in 0..groups], m.groups()) or "None"
  op "captures": arg is null; expected is repr of the list of successive
      matches, each [m.span(g) for g in 0..groups]
  op "split": arg is maxsplit; expected is repr of the list
  op "sub": arg is the template; expected is repr of the result
  note "cpython-differs" marks a row where CPython's own re.split, re.sub or
      re.finditer gives something else: our successive-match scan skips an
      empty match that touches the end of the match before it (CPython 3.7+
      keeps it), and those rows follow our scan. The scan is written out
      below with CPython's search(text, pos) as the engine.

Only constructs on which CPython and our translation over PCRE2 agree are
used: no inline (?m) with "$", no \\0 in templates (CPython reads it as an
octal escape, we as the whole match), no "x{,}" (CPython reads x{0,}, we the
literal text), no \\s over U+001C..U+001F.

Expected values are written in the language's repr, which leaves every
non-ASCII character unescaped (CPython's repr escapes the unprintable ones).
"""
import json
import re
import sys
import warnings

warnings.simplefilter("ignore")  # FutureWarning for "[[" and similar

CASES = [
    # literals, classes, Unicode
    ("ab", ["xab", "ab", "abab", "", "a", "aXb", "xxabxxab"]),
    ("a|ab", ["ab", "xab", "abab", "b"]),
    ("[a-c]+", ["abcabd", "dddd", "xaxbbxcccx", "é"]),
    ("[^a-c]+", ["abcabd", "dddd", "xaxbbxcccx", "éaü"]),
    ("é+", ["aééb", "é", "e\u0301"]),
    ("\\w+", ["héllo wörld", "ß_x 12", "中文 字", "a-b-c", "  ", "Ж3 😀x"]),
    ("\\W+", ["héllo, wörld!", "a--b", "😀😀x"]),
    ("\\d+", ["é1", "ab 123 c45", "٣4x", "none"]),
    ("\\D+", ["é1", "ab 123 c45"]),
    ("\\s+", ["a b\tc\nd", "  lead", "trail  ", "nospace", "a\u00a0b\u2003c"]),
    ("\\S+", ["a b\tc\nd", "  lead"]),
    ("\\bfoo\\b", ["foo", "a foo b", "foobar", "barfoo", "é foo é", "éfoo"]),
    ("\\Bo\\B", ["foo", "boot", "o"]),
    (".", ["a\nb", "\n", "é😀"]),
    (".+", ["line1\nline2", "é😀x"]),
    ("(?s).+", ["line1\nline2"]),
    ("😀+", ["x😀😀y😀", "😀"]),
    # anchors
    ("^a", ["a", "ba", "a\na"]),
    ("a$", ["a", "a\n", "a\nb", "ba", "a\n\n"]),
    ("$", ["", "a", "a\n", "a\nb"]),
    ("^", ["", "ab"]),
    ("a\\Z", ["a", "a\n", "ba"]),
    ("\\Aa", ["a", "ba"]),
    ("^$", ["", "\n", "a"]),
    # groups
    ("(a)(b)?", ["a", "ab", "xab", "b"]),
    ("(a)|(b)", ["a", "b", "ab", "cab"]),
    ("(?P<year>\\d{4})-(\\d\\d)", ["2024-05", "on 1999-12 and 2000-01", "24-05"]),
    ("(?P<k>\\w+)=(?P<v>[^;]*)", ["a=1;b=;c=x y", "novalue"]),
    ("((a)(b))(c)?", ["ab", "abc", "xabcab"]),
    ("(a)(?:b)(c)", ["abc", "xabcx"]),
    ("(a*)(b*)", ["aabb", "bb", "", "c"]),
    ("(,)", ["a,b", ",", "a,b,,c"]),
    ("([;,])", ["a,b;c", ";,"]),
    ("(x)?y", ["y", "xy", "zyxy"]),
    # quantifiers
    ("x{2,3}", ["x", "xx", "xxxx", "xxxxxxx"]),
    ("x{,3}", ["xxxxx", "y", ""]),
    ("x{2,}", ["x", "xxxxx"]),
    ("x{2}", ["xxxxx"]),
    ("x{}", ["x{}", "x"]),
    ("x{a}", ["x{a}", "xa"]),
    ("x{1,2,3}", ["x{1,2,3}", "xx"]),
    ("a{", ["a{", "a"]),
    ("a}", ["a}", "a"]),
    ("{x}", ["{x}"]),
    ("a+?", ["aaa"]),
    ("a*?b", ["aaab", "b"]),
    ("<.*?>", ["<a><b>", "<>"]),
    ("a++b", ["aaab", "aaa"]),
    ("(?>a+)b", ["aaab"]),
    ("a??", ["a", ""]),
    # classes with brackets
    ("[]a]", ["]", "a", "b", "a]a"]),
    ("[^]]+", ["ab]cd", "]]"]),
    ("[[]", ["[", "a[b"]),
    ("[a\\]]+", ["a]a]b"]),
    ("[\\d.]+", ["v1.2.3 x", "..."]),
    ("[-+]?\\d+", ["-5 +3 7", "--1"]),
    # back-references, look-around
    ("(a)\\1", ["aa", "ab", "xaax"]),
    ("(?P<c>.)(?P=c)", ["abccd", "abcd", "éé"]),
    ("(?<=a)b", ["ab", "b", "cb", "abab"]),
    ("(?<!a)b", ["ab", "b", "cb"]),
    ("b(?=c)", ["bc", "bd"]),
    ("b(?!c)", ["bc", "bd", "b"]),
    ("(\\d)\\s*(?![eE][-+]?\\d)([A-Za-z(])", ["2x", "3 (x+1)", "1e-5", "2 e"]),
    ("\\)\\s*([A-Za-z0-9(])", ["(x+1)(x-1)", "(a) b"]),
    ("[A-Za-z_]+", ["sin(x) + my_var*2", "", "123"]),
    # inline flags
    ("(?i)abc", ["ABC", "aBc", "xAbCx"]),
    ("(?i)é", ["É", "é"]),
    ("(?i:a)b", ["Ab", "AB"]),
    # empty matches: split and sub differ from CPython 3.7+
    ("x*", ["axb", "", "xxx", "abc", "axxbx"]),
    ("\\b", ["ab cd", ""]),
    ("a?", ["baac"]),
    ("(x*)", ["axb"]),
    ("|", ["ab"]),
    ("(?=b)", ["abab"]),
]

TEMPLATES = ["-", "<\\g<0>>", "\\\\[\\n]\\&"]


def lang_repr(v):
    """The language's repr of None, int, str, tuple and list."""
    if v is None:
        return "None"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, str):
        quote = '"' if "'" in v and '"' not in v else "'"
        out = [quote]
        for ch in v:
            c = ord(ch)
            if ch == "\t":
                out.append("\\t")
            elif ch == "\n":
                out.append("\\n")
            elif ch == "\r":
                out.append("\\r")
            elif ch == "\\":
                out.append("\\\\")
            elif ch == quote:
                out.append("\\" + ch)
            elif c < 32 or c == 127:
                out.append("\\x%02x" % c)
            else:
                out.append(ch)
        out.append(quote)
        return "".join(out)
    if isinstance(v, tuple):
        if len(v) == 1:
            return "(" + lang_repr(v[0]) + ",)"
        return "(" + ", ".join(lang_repr(x) for x in v) + ")"
    if isinstance(v, list):
        return "[" + ", ".join(lang_repr(x) for x in v) + "]"
    raise TypeError(type(v))


def rep(v):
    """lang_repr, checked against CPython's repr where they must agree."""
    r = lang_repr(v)
    if repr(v).isascii() and r.isascii():
        assert r == repr(v), (r, repr(v))
    return r


def part_matches(p, text):
    """Successive matches: after an empty match move one character on, and
    skip an empty match at the end of the match before it."""
    out = []
    start = 0
    prev_end = None
    while start <= len(text):
        m = p.search(text, start)
        if m is None:
            break
        s, e = m.span()
        if e > s:
            start = e
        else:
            start = e + 1
            if prev_end is not None and e == prev_end:
                continue
        prev_end = e
        out.append(m)
    return out


def spans(m):
    return [m.span(g) for g in range(m.re.groups + 1)]


def part_split(p, text, maxsplit):
    out = []
    last = 0
    n = 0
    for m in part_matches(p, text):
        if maxsplit >= 1 and n >= maxsplit:
            break
        out.append(text[last:m.start()])
        out.extend(m.groups())
        last = m.end()
        n += 1
    out.append(text[last:])
    return out


def part_sub(p, template, text):
    out = []
    last = 0
    for m in part_matches(p, text):
        out.append(text[last:m.start()])
        out.append(m.expand(template))
        last = m.end()
    out.append(text[last:])
    return "".join(out)


def templates_for(p):
    ts = list(TEMPLATES)
    if p.groups >= 1:
        ts += ["[\\1]", "\\g<1>\\g<+1>", "\\1\\1"]
    if p.groups >= 2:
        ts += ["\\2\\1"]
    for name in p.groupindex:
        ts.append("{\\g<%s>}" % name)
    return ts


def main():
    w = sys.stdout.write
    rows = 0
    differs = 0
    for pattern, texts in CASES:
        p = re.compile(pattern)

        def row(op, text, arg, expected, note=""):
            nonlocal rows, differs
            rows += 1
            differs += note != ""
            w(json.dumps([op, pattern, text, arg, expected, note], ensure_ascii=False) + "\n")

        for k, text in enumerate(texts):
            positions = {0, 1, len(text)}
            if k == 0:
                positions |= {-1, 2, len(text) + 3}
            for pos in sorted(positions):
                for mode in ("search", "match", "fullmatch"):
                    m = getattr(p, mode)(text, pos)
                    exp = "None" if m is None else rep((spans(m), m.groups()))
                    row(mode, text, pos, exp)
            got = part_matches(p, text)
            native = list(p.finditer(text))
            note = "" if [spans(m) for m in got] == [spans(m) for m in native] else "cpython-differs"
            row("captures", text, None, rep([spans(m) for m in got]), note)
            for maxsplit in (0, 1, 2):
                exp = part_split(p, text, maxsplit)
                note = "" if exp == p.split(text, maxsplit) else "cpython-differs"
                row("split", text, maxsplit, rep(exp), note)
            for t in templates_for(p):
                exp = part_sub(p, t, text)
                note = "" if exp == p.sub(t, text) else "cpython-differs"
                row("sub", text, t, rep(exp), note)
    print(f"{rows} rows, {differs} where CPython differs", file=sys.stderr)


if __name__ == "__main__":
    main()
