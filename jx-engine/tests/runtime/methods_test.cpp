// Method dispatch: which names exist per receiver kind, the unknown-name
// errors, and the argument handling of the re.Pattern methods.
#include "jx/methods.h"

#include <gtest/gtest.h>

#include "builtins_test_util.h"
#include "jx/re.h"
#include "jx/sym.h"

namespace jx {
namespace {

using namespace builtins_test;

// Takes the arguments by value, defaulting to none, so rows and tests can pass braced lists
// directly.
ScriptResult call(const ScriptValue& r, std::string_view name, ValueVec args = {}) {
  return call_method(r, name, args);
}

// Compiles the text and wraps the compiled pattern as a script value; every pattern passed here is
// a valid one.
ScriptValue pattern(std::string_view text) { return pattern_value(re_compile(text).value()); }

struct Case {
  const char* what;
  ScriptValue receiver;
  const char* name;
  ValueVec args;
  // Compared against outcome() of the call's result, so a success gives the value's repr and a
  // failure gives the error kind followed by its message.
  const char* want;  // repr, or "<Kind> <message>"
};

void run_cases(std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(call(c.receiver, c.name, c.args)), c.want);
  }
}

// The unknown-name message depends on the receiver kind: str, set, pattern and Match name their
// type, Expr and Poly name "expression" or "polynomial", and the rest share "method .<name>".
// Names are matched case-sensitively and an empty name is still reported.
TEST(methods_test, unknown_names_per_kind) {
  // The exprs entry holding pi makes this Poly one with irrational coefficients; plain has only
  // rational coefficients and so gets the generic polynomial message.
  Poly irrational;
  irrational.coeffs = {Rational::from_int(1)};
  irrational.gen = std::make_shared<const std::string>("x");
  irrational.exprs = std::make_shared<const std::vector<SymExpr>>(std::vector<SymExpr>{SymExpr::pi()});
  Poly plain;
  plain.coeffs = {Rational::from_int(1), Rational::from_int(2)};
  plain.gen = std::make_shared<const std::string>("x");
  run_cases({
      {"str", S("a"), "startswith", {}, "Unsupported: str.startswith"},
      {"str, case matters", S("a"), "Upper", {}, "Unsupported: str.Upper"},
      {"list", list({}), "sort", {}, "Unsupported: method .sort"},
      {"tuple append", tuple({I(1)}), "append", {I(3)}, "Unsupported: method .append"},
      {"dict", dict({}), "setdefault", {}, "Unsupported: method .setdefault"},
      {"set", set({}), "frozen", {}, "Unsupported: method set.frozen"},
      {"pattern", pattern("a"), "fullmatch", {S("a")}, "Unsupported: re.fullmatch"},
      {"int", I(5), "bit_length", {}, "Unsupported: method .bit_length"},
      {"None", N(), "get", {}, "Unsupported: method .get"},
      {"float", F(1.5), "is_integer", {}, "Unsupported: method .is_integer"},
      {"Fraction", frac(1, 2), "limit_denominator", {}, "Unsupported: method .limit_denominator"},
      {"complex", C(1, 2), "conjugate", {}, "Unsupported: method .conjugate"},
      {"bool", B(true), "append", {}, "Unsupported: method .append"},
      {"an empty name", list({}), "", {}, "Unsupported: method ."},
      {"Expr", sym_value(SymExpr::symbol("x")), "simplify", {}, "Unsupported: expression method .simplify"},
      {"Poly", poly_value(plain), "roots", {}, "Unsupported: polynomial method .roots"},
      {"irrational Poly", poly_value(irrational), "eval", {I(1)},
       "Unsupported: method .eval of a polynomial with irrational coefficients"},
  });
}

// The rows share xs and run in order: pop empties [1] to [], then append adds 7, which is why xs
// ends as [7].
TEST(methods_test, the_four_names_the_model_uses) {
  const ScriptValue d = dict({{S("a"), I(1)}, {S("b"), I(2)}});
  const ScriptValue xs = list({I(1)});
  run_cases({
      {"items", d, "items", {}, "[('a', 1), ('b', 2)]"},
      {"get", d, "get", {S("b")}, "2"},
      {"pop", xs, "pop", {}, "1"},
      {"append", xs, "append", {I(7)}, "None"},
  });
  EXPECT_EQ(outcome(xs), "[7]");
}

// In the pattern's (b)? group, the b is optional, so "xxa" is found by search at 2 but is no match
// at position 0. A pos argument may be an int or a bool (True is 1) but not a float or a str, and
// an int beyond 64 bits is unsupported. sub takes repl then text and ignores a third argument, and
// repl must be a str or a function.
TEST(methods_test, pattern_methods) {
  const ScriptValue p = pattern("(a)(b)?");
  run_cases({
      {"match", p, "match", {S("abc")}, "<re.Match object; span=(0, 2), match='ab'>"},
      {"match at pos", p, "match", {S("xab"), I(1)}, "<re.Match object; span=(1, 3), match='ab'>"},
      {"match with a bool pos", p, "match", {S("xab"), B(true)}, "<re.Match object; span=(1, 3), match='ab'>"},
      {"match fails", p, "match", {S("xab")}, "None"},
      {"search", p, "search", {S("xxa")}, "<re.Match object; span=(2, 3), match='a'>"},
      {"match without text", p, "match", {}, "Type: match()"},
      {"search without text", p, "search", {}, "Type: search()"},
      {"a non-str text", p, "search", {I(1)}, "Type: a str is required"},
      {"a big pos", p, "search", {S("a"), pow2(64)}, "Unsupported: an integer beyond 64 bits"},
      {"a float pos", p, "search", {S("a"), F(1.0)}, "Type: an integer is required"},
      {"split", pattern(","), "split", {S("a,b,c")}, "['a', 'b', 'c']"},
      {"split at most once", pattern(","), "split", {S("a,b,c"), I(1)}, "['a', 'b,c']"},
      {"split without text", p, "split", {}, "Type: split()"},
      {"split of None", p, "split", {N()}, "Type: a str is required"},
      {"split, maxsplit a str", pattern(","), "split", {S("a,b"), S("1")}, "Type: an integer is required"},
      {"sub", pattern("a+"), "sub", {S("x"), S("caaab")}, "'cxb'"},
      {"sub ignores a third", pattern("a"), "sub", {S("x"), S("aa"), I(1)}, "'xx'"},
      {"sub with one argument", p, "sub", {S("x")}, "Type: sub()"},
      {"sub of a non-str text", p, "sub", {S("x"), I(3)}, "Type: a str is required"},
      {"sub with a bad repl", pattern("a"), "sub", {I(3), S("a")}, "Type: repl must be a str or a function"},
  });
}

TEST(methods_test, match_receivers_go_to_the_match_methods) {
  // search returns a Match value; calling methods on it reaches the Match methods rather than the
  // pattern ones.
  const ScriptValue m = call(pattern("(a)(b)?"), "search", {S("xa")}).value();
  // Group 2, the optional (b)?, did not take part in the match, so groups() reports it as None.
  run_cases({
      {"group", m, "group", {I(1)}, "'a'"},
      {"groups", m, "groups", {}, "('a', None)"},
      {"unknown", m, "expand", {}, "Unsupported: Match.expand"},
  });
}

}  // namespace
}  // namespace jx
