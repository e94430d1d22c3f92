#!/usr/bin/python3
"""Writes a formula in a small TeX-like notation as the formula node tree of
the index entry ("math", "cond_math") and as equation pieces ("eq").

A helper for authoring halvenic-science/data/index.json, never run by the
build: paste what it prints into the capability's record, then run the
self-test or show_formula_test (see FORMULAS.md in the notes).

  tools/formula_tree.py 'BMI = \\frac{m}{h^2}'        # "eq" and "math"
  tools/formula_tree.py --cond '1 \\le m \\le 700'    # one cond_math tree
  tools/formula_tree.py --eq-of '["g",[["i","x"]]]'   # "eq" of a written tree

Notation (white space is ignored; write spaces with \\, \\; \\quad):
  x  \\lambda  λ          one italic identifier per letter (["i", ...]);
                         upper-case Greek (Δ, \\Delta) is upright (["r", ...])
  \\id{CL}                an italic name of several letters
  \\r{AUC}  \\mathrm{kg}   an upright name or unit (["r", ...])
  \\ln \\exp \\sin \\cosh ...   function names (["r", ...]); \\op{erfc} any other
  12  0.5                numbers (["n", ...])
  + - = < > \\le \\ge \\ne \\approx \\pm \\cdot \\times \\to \\sim ≤ ≥ ...
                         operators (["o", ...]); "-" becomes the minus sign "−"
  , ;  :                 punctuation (["p", ...])
  ( ) [ ] | /  \\{ \\}     upright symbols (["r", ...]); \\infty ∞ \\partial \\ell too
  x^2  x_{i}  x_i^{2}  f'   scripts and primes; a script is always a "g" row
  \\frac{a}{b}  \\stack{a}{b}   fraction; without its bar
  \\sqrt{x}  \\sqrt[3]{x}      root
  \\sum_{i=1}^{n}  \\prod \\int_0^\\infty  \\max_{c}  \\min \\lim \\argmax
                         big operators with their limits (["L", ...])
  \\hat{S}  \\bar{x}  \\tilde{t}  \\vec{v}  \\dot{x}  \\ddot{x}  \\ring{A}   accents
  \\left( ... \\right)   fences sized to their content; \\left. for none;
                         also [ ] \\{ \\} | \\| \\langle \\rangle \\lfloor ...
  \\begin{cases} a & b \\\\ c & d \\end{cases}   a case distinction
  pmatrix, bmatrix, vmatrix, matrix, aligned  matrices ("rl" for aligned)
  \\text{if}              prose (["t", ...])
  \\,  \\;  \\quad  \\qquad  \\hspace{0.5}   spaces of 0.17, 0.25, 1 and 2 em (or the
                         given ems); spaces of 1 em or more separate the parts
                         of a formula, and the header breaks lines there
  {...}                  a group (["g", ...])
"""

import argparse
import json
import sys
import unicodedata

GREEK = {
    "alpha": "α", "beta": "β", "gamma": "γ", "delta": "δ", "epsilon": "ε",
    "varepsilon": "ε", "zeta": "ζ", "eta": "η", "theta": "θ", "kappa": "κ",
    "lambda": "λ", "mu": "μ", "nu": "ν", "xi": "ξ", "pi": "π", "rho": "ρ",
    "sigma": "σ", "tau": "τ", "phi": "φ", "varphi": "φ", "chi": "χ",
    "psi": "ψ", "omega": "ω", "Gamma": "Γ", "Delta": "Δ", "Theta": "Θ",
    "Lambda": "Λ", "Pi": "Π", "Sigma": "Σ", "Phi": "Φ", "Psi": "Ψ",
    "Omega": "Ω",
}
FUNCTIONS = {
    "ln", "log", "exp", "sin", "cos", "tan", "sinh", "cosh", "tanh", "coth",
    "arcsin", "arccos", "arctan", "det", "sgn", "erf", "erfc", "Var", "SE",
    "Pr", "E",
}
BIG_OPERATORS = {
    "sum": "∑", "prod": "∏", "int": "∫", "iint": "∬", "oint": "∮",
    "max": "max", "min": "min", "lim": "lim", "argmax": "argmax",
    "argmin": "argmin", "sup": "sup", "inf": "inf",
}
OPERATOR_COMMANDS = {
    "le": "≤", "leq": "≤", "ge": "≥", "geq": "≥", "ne": "≠", "neq": "≠",
    "approx": "≈", "pm": "±", "mp": "∓", "cdot": "·", "times": "×",
    "div": "÷", "to": "→", "sim": "∼", "propto": "∝", "in": "∈",
    "equiv": "≡", "Rightarrow": "⇒", "ll": "≪", "gg": "≫", "mid": "|",
}
OPERATOR_CHARS = set("+=<>≤≥≠≈±∓·×÷→∼∝∈≡⇒≪≫−")
PUNCTUATION = set(",;:")
SYMBOL_COMMANDS = {
    "infty": "∞", "partial": "∂", "ell": "ℓ", "{": "{", "}": "}", "|": "‖",
    "ast": "∗", "star": "⋆", "prime": "′", "%": "%", "langle": "⟨",
    "rangle": "⟩", "lfloor": "⌊", "rfloor": "⌋", "lceil": "⌈", "rceil": "⌉",
    "emptyset": "∅", "cdots": "⋯", "ldots": "…", "dots": "…",
}
ACCENTS = {"hat", "bar", "vec", "dot", "ddot", "tilde", "ring"}
FENCES = {
    "(": "(", ")": ")", "[": "[", "]": "]", "\\{": "{", "\\}": "}", "|": "|",
    "\\|": "‖", "\\langle": "⟨", "\\rangle": "⟩", "\\lfloor": "⌊",
    "\\rfloor": "⌋", "\\lceil": "⌈", "\\rceil": "⌉", ".": "",
}
MATRICES = {  # environment: open, close, alignment
    "cases": ("{", "", "l"), "pmatrix": ("(", ")", "c"),
    "bmatrix": ("[", "]", "c"), "vmatrix": ("|", "|", "c"),
    "matrix": ("", "", "c"), "aligned": ("", "", "rl"),
}
SPACES = {",": 0.17, ";": 0.25, " ": 0.25, "quad": 1.0, "qquad": 2.0}
# Combining marks of the accents, for the equation pieces.
ACCENT_MARKS = {
    "hat": "\u0302", "bar": "\u0304", "vec": "\u20d7", "dot": "\u0307",
    "ddot": "\u0308", "tilde": "\u0303", "ring": "\u030a",
}


class FormulaError(Exception):
    pass


# [SECTION] Tokens


def tokens(text):
    """Commands ("\\frac", "\\,"), numbers, structural characters and single
    characters, each with its span in the text; white space dropped."""
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        j = i + 1
        if c.isspace():
            i = j
            continue
        if c == "\\":
            if j < len(text) and text[j].isalpha():
                while j < len(text) and text[j].isalpha():
                    j += 1
            elif j < len(text):
                j += 1
            else:
                raise FormulaError("a lone backslash at the end")
        elif c.isdigit():
            while j < len(text) and text[j].isdigit():
                j += 1
            if j + 1 < len(text) and text[j] == "." and text[j + 1].isdigit():
                j += 2
                while j < len(text) and text[j].isdigit():
                    j += 1
        out.append((text[i:j], i, j))
        i = j
    return out


# [SECTION] Parser


class Parser:
    def __init__(self, text):
        self.text = text
        self.toks = tokens(text)
        self.pos = 0

    def peek(self):
        return self.toks[self.pos][0] if self.pos < len(self.toks) else None

    def take(self, expected=None):
        t = self.peek()
        if t is None:
            raise FormulaError(f"the formula ends where {expected or 'more'} was expected")
        if expected is not None and t != expected:
            raise FormulaError(f"{expected} expected, found {t}")
        self.pos += 1
        return t

    def raw_group(self):
        """The text between { and its matching }, verbatim."""
        self.take("{")
        start = self.toks[self.pos - 1][2]
        depth = 1
        while True:
            if self.peek() is None:
                raise FormulaError("} expected at the end")
            t = self.take()
            if t == "{":
                depth += 1
            elif t == "}":
                depth -= 1
                if depth == 0:
                    return self.text[start:self.toks[self.pos - 1][1]]

    def row(self, stops):
        items = []
        while self.peek() is not None and self.peek() not in stops:
            items.extend(self.item())
        return items

    def group(self):
        """A {...} argument as a "g" row, or one atom as a row of one."""
        if self.peek() == "{":
            self.take("{")
            items = self.row({"}"})
            self.take("}")
            return ["g", items]
        return ["g", self.atom()]

    def item(self):
        """One atom with its scripts; a list of nodes (spaces and atoms)."""
        nodes = self.atom()
        if len(nodes) != 1:
            return nodes
        base = nodes[0]
        sub = sup = None
        primes = 0
        while self.peek() in ("^", "_", "'"):
            t = self.take()
            if t == "'":
                primes += 1
            elif t == "^":
                if sup is not None:
                    raise FormulaError("two superscripts on one base")
                sup = self.group()
            else:
                if sub is not None:
                    raise FormulaError("two subscripts on one base")
                sub = self.group()
        if primes:
            prime = ["r", "′″‴"[min(primes, 3) - 1]]
            sup = prime if sup is None else ["g", [prime] + sup[1]]
        if base[0] == "L":
            if sub is not None:
                base[2] = sub
            if sup is not None:
                base[3] = sup
            return [base]
        if sub is not None and sup is not None:
            return [["^_", base, sub, sup]]
        if sup is not None:
            return [["^", base, sup]]
        if sub is not None:
            return [["_", base, sub]]
        return [base]

    def atom(self):
        t = self.take()
        if t == "{":
            items = self.row({"}"})
            self.take("}")
            return [["g", items]]
        if t[0].isdigit():
            return [["n", t]]
        if t.startswith("\\") and len(t) > 1:
            return self.command(t[1:])
        if t == "-":
            return [["o", "−"]]
        if t in OPERATOR_CHARS:
            return [["o", t]]
        if t in PUNCTUATION:
            return [["p", t]]
        if t == "'":
            raise FormulaError("a prime without a base")
        if t in ("^", "_", "}", "&"):
            raise FormulaError(f"unexpected {t}")
        if t.isalpha():
            if ("a" <= t <= "z" or "A" <= t <= "Z") or unicodedata.category(t) == "Ll":
                return [["i", t]]
            return [["r", t]]
        return [["r", t]]

    def command(self, name):
        if name in SPACES:
            return [["s", SPACES[name]]]
        if name in GREEK:
            g = GREEK[name]
            return [["i", g]] if g.islower() else [["r", g]]
        if name in FUNCTIONS:
            return [["r", name]]
        if name in BIG_OPERATORS:
            return [["L", BIG_OPERATORS[name], None, None]]
        if name in OPERATOR_COMMANDS:
            return [["o", OPERATOR_COMMANDS[name]]]
        if name in SYMBOL_COMMANDS:
            return [["r", SYMBOL_COMMANDS[name]]]
        if name in ("r", "mathrm", "op"):
            return [["r", self.raw_group()]]
        if name in ("id", "mathit"):
            return [["i", self.raw_group()]]
        if name == "mathbf":
            return [["k", self.raw_group()]]
        if name == "text":
            return [["t", self.raw_group()]]
        if name == "hspace":
            return [["s", float(self.raw_group())]]
        if name in ("frac", "stack"):
            num, den = self.group(), self.group()
            return [["f", num, den] + ([0] if name == "stack" else [])]
        if name == "sqrt":
            index = None
            if self.peek() == "[":
                self.take("[")
                index = ["g", self.row({"]"})]
                self.take("]")
            body = self.group()
            return [["q", body] + ([index] if index else [])]
        if name in ACCENTS:
            body = self.group()
            if len(body[1]) == 1:
                body = body[1][0]
            return [["a", name, body]]
        if name == "left":
            open_ = self.fence_text()
            body = self.row({"\\right"})
            self.take("\\right")
            close = self.fence_text()
            return [["d", open_, close, ["g", body]]]
        if name == "begin":
            env = self.raw_group()
            if env not in MATRICES:
                raise FormulaError(f"unknown environment {env}")
            rows, cells, cell = [], [], []
            while True:
                t = self.peek()
                if t is None:
                    raise FormulaError(f"\\end{{{env}}} missing")
                if t in ("&", "\\\\", "\\end"):
                    self.take()
                    cells.append(["g", cell])
                    cell = []
                    if t != "&":
                        rows.append(cells)
                        cells = []
                    if t == "\\end":
                        if self.raw_group() != env:
                            raise FormulaError(f"\\end of another environment than {env}")
                        break
                else:
                    cell.extend(self.item())
            open_, close, align = MATRICES[env]
            return [["m", rows, open_, close, align]]
        raise FormulaError(f"unknown command \\{name}")

    def fence_text(self):
        t = self.take()
        if t not in FENCES:
            raise FormulaError(f"{t} is no fence delimiter")
        return FENCES[t]


def parse(text):
    p = Parser(text)
    items = p.row(set())
    if p.peek() is not None:
        raise FormulaError(f"unexpected {p.peek()}")
    return ["g", items]


# [SECTION] Equation pieces


def is_simple(node):
    """A part that reads without parentheses around it in a fraction."""
    tag = node[0]
    if tag in ("i", "n", "r", "k", "a"):
        return True
    if tag == "g":
        items = [n for n in node[1] if n[0] != "s"]
        return len(items) == 1 and is_simple(items[0])
    if tag in ("^", "_", "^_"):
        return is_simple(node[1])
    return False


class Pieces:
    def __init__(self):
        self.out = []

    def add(self, text, place):
        if not text:
            return
        if self.out and self.out[-1][1] == place:
            self.out[-1][0] += text
        else:
            self.out.append([text, place])

    def ends_with(self, suffix):
        return bool(self.out) and self.out[-1][0].endswith(suffix)

    def trim_spaces(self):
        while self.out and self.out[-1][0].endswith(" "):
            self.out[-1][0] = self.out[-1][0].rstrip(" ")
            if not self.out[-1][0]:
                self.out.pop()

    def emit(self, node, place):
        tag = node[0]
        if tag == "g":
            self.emit_row(node[1], place)
        elif tag in ("i", "n", "r", "k"):
            self.add(node[1], place)
        elif tag == "o":
            self.add(node[1].replace("−", "-"), place)
        elif tag == "p":
            self.add(node[1] + " ", place)
        elif tag == "t":
            self.add(node[1], place)
        elif tag == "s":
            if node[1] >= 0.99:
                self.trim_spaces()
                self.add("    ", place)
            elif not self.ends_with(" "):
                self.add(" ", place)
        elif tag == "f":
            for k, part in enumerate(node[1:3]):
                if k == 1:
                    self.add("/", place)
                simple = is_simple(part)
                if not simple:
                    self.add("(", place)
                self.emit(part, place)
                if not simple:
                    self.add(")", place)
        elif tag == "q":
            self.add("√", place)
            simple = is_simple(node[1])
            self.add("" if simple else "(", place)
            self.emit(node[1], place)
            self.add("" if simple else ")", place)
        elif tag in ("^", "_", "^_"):
            self.emit(node[1], place)
            sub = node[2] if tag in ("_", "^_") else None
            sup = node[2] if tag == "^" else (node[3] if tag == "^_" else None)
            if sub is not None:
                self.emit(sub, 2 if place == 0 else place)
            if sup is not None:
                prime = sup[0] == "r" and sup[1] in "′″‴"
                self.emit(sup, 1 if place == 0 and not prime else place)
        elif tag == "L":
            self.add(node[1], place)
            if node[2] is not None:
                self.emit(node[2], 2 if place == 0 else place)
            if node[3] is not None:
                self.emit(node[3], 1 if place == 0 else place)
        elif tag == "a":
            self.emit(node[2], place)
            self.add(ACCENT_MARKS.get(node[1], ACCENT_MARKS["tilde"]), place)
            if self.out:
                self.out[-1][0] = unicodedata.normalize("NFC", self.out[-1][0])
        elif tag == "d":
            self.add(node[1], place)
            self.emit(node[3], place)
            self.add(node[2], place)
        elif tag == "m":
            cases = node[2] == "{" and not node[3]
            self.add("{" if cases else "[", place)
            for r, row in enumerate(node[1]):
                if r:
                    self.add("; ", place)
                for c, cell in enumerate(row):
                    if c:
                        self.add(", ", place)
                    self.emit(cell, place)
            self.add("" if cases else "]", place)
        else:
            raise FormulaError(f"no equation text for the node {tag}")

    def emit_row(self, items, place):
        # The kind of the previous item: None, "open" (a bracket or slash
        # opens), "op", "punct", "space" or "operand".
        prev = None
        for item in items:
            tag = item[0]
            text = item[1] if len(item) > 1 and isinstance(item[1], str) else ""
            if tag == "o":
                unary = prev in (None, "open", "op", "punct", "space")
                if not unary and not self.ends_with(" "):
                    self.add(" ", place)
                self.emit(item, place)
                if not unary:
                    self.add(" ", place)
                prev = "op"
                continue
            if tag == "r" and text in ("(", "[", "{", "/", "|"):
                kind, spaced = "open", False
            elif tag == "r" and text in (")", "]", "}"):
                kind, spaced = "operand", False
            elif tag == "p":
                kind, spaced = "punct", False
            elif tag == "s":
                kind, spaced = "space", False
            elif tag == "r" and len(text) >= 2 and text.isalpha():
                kind, spaced = "word", True  # a function name: "ln 2", "ln(x)"
            else:
                kind, spaced = "operand", True
            if tag == "d" and prev == "word":
                spaced = False
            if prev == "letter" or (prev == "number" and place != 0 and tag == "i"):
                spaced = False  # "dt", "Δt"; a label such as "1i" in a script
            if spaced and prev in ("operand", "word", "letter", "number") and not self.ends_with(" "):
                self.add(" ", place)  # an implicit product: "R_m d", "4 R_i", "ln 2"
            self.emit(item, place)
            if tag == "r" and len(text) == 1 and text.isalpha():
                kind = "letter"  # an upright d or Δ binds to what follows
            elif tag == "n":
                kind = "number"
            prev = kind


def equation_pieces(tree):
    p = Pieces()
    p.emit(tree, 0)
    p.trim_spaces()
    return [[text, place] for text, place in p.out if text]


# [SECTION] Output


def compact(value):
    return json.dumps(value, ensure_ascii=False)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("formula", nargs="?", help="the formula in the notation above")
    ap.add_argument("--cond", action="store_true", help="print only the tree (a cond_math entry)")
    ap.add_argument("--eq-of", metavar="TREE", help="print the equation pieces of a tree written in JSON")
    args = ap.parse_args()
    try:
        if args.eq_of:
            print('"eq": ' + compact(equation_pieces(json.loads(args.eq_of))) + ",")
            return 0
        if not args.formula:
            ap.error("a formula is needed")
        tree = parse(args.formula)
        if args.cond:
            print(compact(tree))
        else:
            print('"eq": ' + compact(equation_pieces(tree)) + ",")
            print('"math": ' + compact(tree) + ",")
    except FormulaError as e:
        print(f"formula_tree: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
