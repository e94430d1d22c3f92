// The str methods: edge cases, argument errors, and a differential table
// against CPython 3.11 within the subset both share
// (tools/gen/str_methods_table.py).
#include <gtest/gtest.h>

#include "builtins_test_util.h"
#include "jx/methods.h"

namespace jx {
namespace {

using namespace builtins_test;

// One call: a receiver string, a method name, its arguments, and the expected outcome text.
struct Case {
  const char* receiver;
  const char* name;
  ValueVec args;
  const char* want;  // repr, or "<Kind> <message>"
};

// Wraps each receiver as a script string and compares call_method's outcome, repr or "<Kind>:
// <message>", with the row.
void run_cases(std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    // Failures are labelled "receiver.name", since a table may repeat the same call.
    SCOPED_TRACE(std::string(c.receiver) + "." + c.name);
    EXPECT_EQ(outcome(call_method(S(c.receiver), c.name, c.args)), c.want);
  }
}

TEST(str_methods_test, search) {
  // Offsets count code points, not bytes: 'l' in "héllo" is at 2. A start of -1 counts from the
  // end (6 - 1 = 5), -100 clamps to 0, None means no start, and True acts as 1. An empty substring
  // is found at the length, 6, but not at 7; "abc".count("") is 4, one more than its length, and
  // "aaaa".count("aa") counts two non-overlapping matches.
  run_cases({
      {"abcabc", "find", {S("c")}, "2"},
      {"abcabc", "find", {S("c"), I(3)}, "5"},
      {"abcabc", "find", {S("c"), I(-1)}, "5"},
      {"abcabc", "find", {S("c"), N()}, "2"},
      {"abcabc", "find", {S("c"), B(true)}, "2"},
      {"abcabc", "find", {S("x")}, "-1"},
      {"abcabc", "find", {S(""), I(6)}, "6"},
      {"abcabc", "find", {S(""), I(7)}, "-1"},
      {"abcabc", "find", {S("a"), I(-100)}, "0"},
      {"abcabc", "find", {S("c"), I(0), I(2)}, "2"},  // no end argument
      {"héllo", "find", {S("l")}, "2"},
      {"😀é😀", "find", {S("😀"), I(1)}, "2"},
      {"abc", "index", {S("d")}, "Value: substring not found"},
      {"abc", "index", {S(""), I(4)}, "Value: substring not found"},
      {"abc", "index", {S("c")}, "2"},
      {"abc", "count", {S("")}, "4"},
      {"abc", "count", {S(""), I(5)}, "0"},
      {"abc", "count", {S(""), I(3)}, "1"},
      {"aaaa", "count", {S("aa")}, "2"},
      {"abc", "find", {}, "Type: missing argument"},
      {"abc", "count", {}, "Type: missing argument"},
      {"abc", "index", {N()}, "Type: a str is required"},
      {"abc", "find", {S("a"), F(1.0)}, "Type: an integer is required"},
      {"abc", "find", {S("a"), pow2(64)}, "Unsupported: an integer beyond 64 bits"},
      {"abc", "find", {I(1), pow2(64)}, "Type: a str is required"},  // sub first
  });
}

TEST(str_methods_test, split_and_join) {
  // With no separator, split breaks on Unicode white space, including U+3000, U+00A0 and U+2028,
  // and drops empty pieces, so an all-blank string gives []. U+001F is not white space and stays
  // inside the piece. An explicit separator keeps empty pieces, and the empty separator splits per
  // code point with an empty piece at each end. join accepts any iterable of strs: a str yields
  // its characters, a dict its keys.
  run_cases({
      {"a,b,,c,", "split", {S(",")}, "['a', 'b', '', 'c', '']"},
      {"  a  b ", "split", {}, "['a', 'b']"},
      {"", "split", {}, "[]"},
      {" \t\u3000", "split", {}, "[]"},
      {"a\u00a0b\u2028c", "split", {}, "['a', 'b', 'c']"},
      {"a\x1f" "b", "split", {}, "['a\\x1fb']"},  // U+001F is no white space
      {"", "split", {S(",")}, "['']"},
      {"abc", "split", {S(",")}, "['abc']"},
      {"ab", "split", {S("")}, "['', 'a', 'b', '']"},
      {"é😀", "split", {S("")}, "['', 'é', '😀', '']"},
      {"", "split", {S("")}, "['', '']"},
      {"a b c", "split", {S(" "), I(1)}, "['a', 'b', 'c']"},  // the maximum is ignored
      {"a b", "split", {N()}, "Type: a str is required"},
      {"x", "join", {list({S("a"), S("b"), S("c")})}, "'axbxc'"},
      {"-", "join", {S("abc")}, "'a-b-c'"},
      {"-", "join", {dict({{S("k"), I(1)}, {S("l"), I(2)}})}, "'k-l'"},
      {"-", "join", {list({})}, "''"},
      {",", "join", {list({I(1), I(2)})}, "Type: a str is required"},
      {",", "join", {I(1)}, "Type: object is not iterable"},
      {",", "join", {}, "Type: join"},
  });
}

TEST(str_methods_test, strip) {
  // The default strip set is Unicode white space, including U+00A0, U+2029 and U+0085 but not
  // U+001F. A chars argument is a set of code points, removed in any mix and order, so "xy" strips
  // both "yx" and "xy", and an empty set removes nothing.
  run_cases({
      {"xxhixx", "strip", {S("x")}, "'hi'"},
      {"\u00a0\thi\t\u00a0", "strip", {}, "'hi'"},
      {"hi\x1f", "strip", {}, "'hi\\x1f'"},
      {"\u2029hi\u0085", "strip", {}, "'hi'"},
      {"  hi  ", "lstrip", {}, "'hi  '"},
      {"  hi  ", "rstrip", {}, "'  hi'"},
      {"abc", "strip", {S("")}, "'abc'"},
      {"yxhixy", "lstrip", {S("xy")}, "'hixy'"},
      {"éhié", "strip", {S("é")}, "'hi'"},
      {"😀hi😀", "rstrip", {S("😀")}, "'😀hi'"},
      {"aaa", "strip", {S("a")}, "''"},
      {"   ", "strip", {}, "''"},
      {"", "strip", {}, "''"},
      {"abc", "strip", {N()}, "Type: a str is required"},
  });
}

TEST(str_methods_test, case_mapping) {
  // Full case mappings may lengthen the text (ß upper is "SS", and so in title). Sigma lowers to
  // the final form at the end of a word but to σ when it stands alone. The title rows show a
  // letter raised at the start and after a space but not after an apostrophe, a hyphen or a tab,
  // with the rest of each word lowered.
  run_cases({
      {"ß", "upper", {}, "'SS'"},
      {"straße", "upper", {}, "'STRASSE'"},
      {"ﬁ", "upper", {}, "'FI'"},
      {"ǆ", "upper", {}, "'Ǆ'"},
      {"ΟΔΟΣ ΑΣ Σ", "lower", {}, "'οδος ας σ'"},
      {"MiXeD 42", "lower", {}, "'mixed 42'"},
      {"İ", "lower", {}, "'i̇'"},
      {"hello  world", "title", {}, "'Hello  World'"},
      {"HELLO", "title", {}, "'Hello'"},
      {"o'neil", "title", {}, "\"O'neil\""},
      {"a-b 1st", "title", {}, "'A-b 1st'"},
      {"a\tb", "title", {}, "'A\\tb'"},
      {" lead trail ", "title", {}, "' Lead Trail '"},
      {"ǆa", "title", {}, "'Ǆa'"},
      {"ßa", "title", {}, "'SSa'"},
      {"ΑΣ", "title", {}, "'Ας'"},
      {"", "title", {}, "''"},
  });
}

TEST(str_methods_test, padding) {
  // zfill keeps a leading sign first and pads after it, treating True as width 1. For center, 3
  // columns of padding go 2 left at width 5 but 1 left at width 6. The fill's first code point is
  // used ("*!" fills with '*'), an empty fill falls back to a space, and widths count code points,
  // so one emoji fills one column. A width of INT64_MAX is refused before any text is built.
  run_cases({
      {"-42", "zfill", {I(5)}, "'-0042'"},
      {"+42", "zfill", {I(5)}, "'+0042'"},
      {"42", "zfill", {I(1)}, "'42'"},
      {"42", "zfill", {I(-3)}, "'42'"},
      {"é", "zfill", {I(3)}, "'00é'"},
      {"", "zfill", {B(true)}, "'0'"},
      {"42", "zfill", {}, "Type: zfill"},
      {"42", "zfill", {S("5")}, "Type: an integer is required"},
      {"42", "zfill", {I(INT64_MAX)}, "Unsupported: a padded text beyond 2 GiB"},
      {"ab", "center", {I(5)}, "'  ab '"},
      {"abc", "center", {I(6)}, "' abc  '"},
      {"ab", "center", {I(6)}, "'  ab  '"},
      {"abc", "center", {I(5)}, "' abc '"},
      {"ab", "rjust", {I(4), S("*!")}, "'**ab'"},
      {"ab", "ljust", {I(4), S("")}, "'ab  '"},
      {"ab", "ljust", {I(-1)}, "'ab'"},
      {"ab", "ljust", {I(2)}, "'ab'"},
      {"ab", "ljust", {I(3)}, "'ab '"},
      {"日", "ljust", {I(3), S("本")}, "'日本本'"},
      {"x", "center", {I(4), S("😀")}, "'😀x😀😀'"},
      {"ab", "ljust", {}, "Type: width"},
      {"ab", "ljust", {F(3.0)}, "Type: an integer is required"},
      {"ab", "ljust", {pow2(64)}, "Unsupported: an integer beyond 64 bits"},
      {"ab", "rjust", {I(4), I(1)}, "Type: a str is required"},
      {"ab", "center", {I(INT64_MAX)}, "Unsupported: a padded text beyond 2 GiB"},
  });
}

// One table row's expected outcome, as repr or "Kind: message".
std::string expected_outcome(const json::Value& e) {
  // Each expected cell is a tagged array: "s" a str shown by its repr, "i" an integer already in
  // decimal, "l" a list of strs.
  const auto& f = e.items();
  // The tag is always the first element; the cell's remaining layout depends on it.
  const std::string& tag = f[0].text();
  if (tag == "s") return value_repr(S(f[1].text()));
  if (tag == "i") return f[1].text();
  if (tag == "l") {
    ValueVec items;
    for (const auto& x : f[1].items()) items.push_back(S(x.text()));
    return value_repr(list(std::move(items)));
  }
  // Any other tag is an error row holding its kind and its message.
  return f[1].text() + ": " + f[2].text();
}

// Turns a JSON argument into a script value: null to None, strings as is, arrays recursively into
// lists.
ScriptValue json_arg(const json::Value& v) {
  if (v.is_null()) return N();
  if (v.is_string()) return S(v.text());
  // Numbers go through the "i:" integer decoding, so every numeric argument becomes an int.
  if (v.is_number()) return decode("i:" + v.text());
  ValueVec items;
  for (const auto& x : v.items()) items.push_back(json_arg(x));
  return list(std::move(items));
}

TEST(str_methods_test, differential_against_cpython) {
  size_t mismatches = 0;
  const size_t rows = for_each_line("str_methods_cpython.jsonl", [&](const std::string& line) {
    const json::Value row = parse_json_line(line);
    const auto& f = row.items();
    // A row holds the receiver, the method name, the argument array and the expected cell.
    ASSERT_EQ(f.size(), 4u) << line;
    ValueVec args;
    for (const auto& a : f[2].items()) args.push_back(json_arg(a));
    const std::string got = outcome(call_method(S(f[0].text()), f[1].text(), args));
    const std::string want = expected_outcome(f[3]);
    // Each mismatch is counted, but only the first 25 print the raw line next to both outcomes.
    if (got != want && ++mismatches <= 25) ADD_FAILURE() << line << "\n  got " << got << "\n want " << want;
  });
  // The floor on rows keeps an empty or cut-off table from passing with nothing checked.
  EXPECT_GT(rows, 400u);
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace jx
