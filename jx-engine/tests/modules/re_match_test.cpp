// Matching: match/search/fullmatch with positions, re.Match groups and
// methods, successive matches, split, sub and its templates, and the limits
// that end pathological matches.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "jx/convert.h"
#include "re_test_util.h"

namespace jx {
namespace {

using re_test::error_text;
using re_test::outcome;
using re_test::pat;

using test::I;
using test::S;

// Positions count code points and are clamped: a negative pos acts as 0 and one past the end acts
// as the end, as the -5 and 99 rows show.
TEST(re_match_test, modes_and_positions) {
  struct Case {
    const char* pattern;
    // Mode text goes through the string_view overload of re_match; a name other than match, search
    // or fullmatch, such as findall, gives an Unsupported error.
    const char* mode;
    const char* text;
    int64_t pos;
    const char* found;
  };
  // In "éébéb" from pos 3 the search starts at the second é, so the first b it finds is at code
  // point 4, giving span (4, 5).
  const Case cases[] = {
      {"ab", "match", "xab", 0, "None"},
      {"ab", "match", "xab", 1, "<re.Match object; span=(1, 3), match='ab'>"},
      {"ab", "search", "xab", 0, "<re.Match object; span=(1, 3), match='ab'>"},
      {"ab", "match", "xabab", 2, "None"},  // pinned at pos, not the next one
      {"a|ab", "fullmatch", "ab", 0, "<re.Match object; span=(0, 2), match='ab'>"},
      {"a|ab", "match", "ab", 0, "<re.Match object; span=(0, 1), match='a'>"},
      {"a|ab", "fullmatch", "xab", 1, "<re.Match object; span=(1, 3), match='ab'>"},
      {"a|ab", "fullmatch", "xabb", 1, "None"},
      {"b", "fullmatch", "abb", 1, "None"},
      {"\\d", "search", "é1", 0, "<re.Match object; span=(1, 2), match='1'>"},
      {"b", "search", "aéb", 0, "<re.Match object; span=(2, 3), match='b'>"},
      {"b", "search", "éébéb", 3, "<re.Match object; span=(4, 5), match='b'>"},
      {"a", "search", "ab", -5, "<re.Match object; span=(0, 1), match='a'>"},  // negative: 0
      {"$", "search", "ab", 99, "<re.Match object; span=(2, 2), match=''>"},   // beyond: the end
      {"a", "search", "ab", 99, "None"},
      {"", "fullmatch", "ab", 2, "<re.Match object; span=(2, 2), match=''>"},
      {"", "fullmatch", "", 0, "<re.Match object; span=(0, 0), match=''>"},
      // Text before pos stays visible.
      {"(?<=a)b", "match", "ab", 1, "<re.Match object; span=(1, 2), match='b'>"},
      {"\\bb", "match", "ab", 1, "None"},
      {"^b", "search", "ab", 1, "None"},
      {"\\Ab", "match", "ab", 1, "None"},
      // \K moves the start past pos: not a match at pos.
      {"a\\Kb", "match", "xab", 1, "None"},
      {"a\\Kb", "search", "xab", 0, "<re.Match object; span=(2, 3), match='b'>"},
      {"a", "findall", "a", 0, "Unsupported: re.findall"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.mode + " " + c.text + " " +
                 std::to_string(c.pos));
    PatternRef p = pat(c.pattern);
    ASSERT_TRUE(p);
    // outcome renders a match as its repr, a miss as None, and a failure as its error kind and
    // message.
    EXPECT_EQ(outcome(re_match(*p, std::string_view(c.mode), S(c.text), c.pos)), c.found);
  }
  // The text must be a str; an int fails with a type error before any matching.
  EXPECT_EQ(outcome(re_match(*pat("a"), MatchMode::Search, I(1), 0)), "Type: a str is required");
}

TEST(re_match_test, match_shares_its_text) {
  ScriptValue text = S("xaby");
  ScriptValue m = re_match(*pat("(a)(b)"), MatchMode::Search, text, 0).value();
  ASSERT_TRUE(m.is_match());
  // The match keeps the caller's str payload itself, so its spans index into that same text.
  EXPECT_TRUE(match_of(m).text.same_payload(text));
  // Spans are byte offsets, group 0 first: "(a)(b)" over "xaby" gives bytes 1..3 for the whole
  // match, 1..2 for a and 2..3 for b.
  EXPECT_EQ(match_of(m).spans, (std::vector<ByteSpan>{{1, 3}, {1, 2}, {2, 3}}));
  EXPECT_EQ(match_of(m).text_bytes, 4u);
  EXPECT_EQ(type_name(m), "re.Match");
  EXPECT_EQ(value_str(m), "<re.Match object; span=(1, 3), match='ab'>");
}

// Methods of the match of (a)(b)? over "a", and of a named pattern.
TEST(re_match_test, match_methods) {
  // Over "a" the optional group 2 takes no part, which the rows use to check defaults and -1
  // spans.
  const ScriptValue m = re_match(*pat("(a)(b)?"), MatchMode::Search, S("a"), 0).value();
  // é is two bytes but one code point, so "2024" spans code points 2..6, the "-" ends at 7, and
  // the optional group m takes no part.
  const ScriptValue named =
      re_match(*pat("(?P<y>\\d+)-(?P<m>\\d+)?"), MatchMode::Search, S("é 2024-"), 0).value();
  ASSERT_TRUE(m.is_match() && named.is_match());
  // `match` points at one of the two matches above; `result` is the outcome text, and the Index
  // rows expect just that kind.
  struct Case {
    const ScriptValue* match;
    const char* name;
    std::vector<ScriptValue> args;
    const char* result;
  };
  // groups() fills groups that took no part with its argument; start and span of such a group are
  // -1; bool, float and unknown names are not taken as group indexes; with several arguments group
  // returns a tuple and fails on the first bad one.
  const Case cases[] = {
      {&m, "groups", {}, "('a', None)"},
      {&m, "groups", {S("x")}, "('a', 'x')"},
      {&m, "groups", {I(0), I(1)}, "('a', 0)"},
      {&m, "span", {I(2)}, "(-1, -1)"},
      {&m, "start", {I(2)}, "-1"},
      {&m, "span", {}, "(0, 1)"},
      {&m, "end", {I(1), S("ignored")}, "1"},
      {&m, "group", {}, "'a'"},
      {&m, "group", {I(2)}, "None"},
      {&m, "group", {I(3)}, "Index"},  // last valid is 2
      {&m, "group", {I(-1)}, "Index"},
      {&m, "group", {I(0), I(1)}, "('a', 'a')"},
      {&m, "group", {I(0), I(2)}, "('a', None)"},
      {&m, "group", {I(0), I(9), S("no")}, "Index"},  // the first failure stops it
      {&m, "group", {ScriptValue::from_bool(true)}, "Index"},
      {&m, "group", {ScriptValue::from_float(1.0)}, "Index"},
      {&m, "group", {S("a")}, "Index"},
      {&m, "start", {ScriptValue::from_bool(false)}, "Index"},
      {&m, "expand", {S("x")}, "Unsupported: Match.expand"},
      {&m, "Group", {}, "Unsupported: Match.Group"},
      {&named, "group", {S("y")}, "'2024'"},
      {&named, "group", {S("m")}, "None"},
      {&named, "group", {S("Y")}, "Index"},
      {&named, "span", {S("y")}, "(2, 6)"},  // code points: é is two bytes
      {&named, "start", {}, "2"},
      {&named, "end", {}, "7"},
      {&named, "groups", {}, "('2024', None)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + value_repr(new_tuple(c.args)));
    // Methods are looked up by name and the lookup is case-sensitive: "Group" is Unsupported.
    EXPECT_EQ(outcome(match_method(*c.match, c.name, c.args)), c.result);
  }
  // match_group answers as group(n) does, with the same Index failure past the last group.
  EXPECT_EQ(outcome(match_group(m, I(1))), "'a'");
  EXPECT_EQ(outcome(match_group(m, I(3))), "Index");
  const ScriptValue no_groups = re_match(*pat("x"), MatchMode::Search, S("x"), 0).value();
  // A pattern without groups gives an empty tuple from groups().
  EXPECT_EQ(outcome(match_method(no_groups, "groups", {})), "()");
  // A big int is beyond every group.
  EXPECT_EQ(outcome(match_group(m, int_from_bigint(mpz_class("100000000000000000000")))), "Index");
}

// re_captures_all returns every successive match with byte spans; each record holds group 0 and
// then each group, `width` spans in all.
TEST(re_match_test, captures_all) {
  struct Case {
    const char* pattern;
    const char* text;
    std::vector<ByteSpan> spans;  // group 0 of each match, in order
  };
  // For "x*" over "axb" the empty match at byte 2 right after the x match is skipped and the scan
  // moves to 3; for "" over "é" one step is one character, two bytes, so the matches fall at 0 and
  // 2.
  const Case cases[] = {
      {"a", "banana", {{1, 2}, {3, 4}, {5, 6}}},
      {"x*", "axb", {{0, 0}, {1, 2}, {3, 3}}},  // the empty match at 2 touches x
      {"x*", "", {{0, 0}}},
      {"", "é", {{0, 0}, {2, 2}}},  // one character on is two bytes
      {"\\b", "ab cd", {{0, 0}, {2, 2}, {3, 3}, {5, 5}}},
      {"z", "abc", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " over " + c.text);
    auto r = re_captures_all(*pat(c.pattern), c.text);
    ASSERT_TRUE(r.ok());
    std::vector<ByteSpan> whole;
    for (size_t i = 0; i < r->size(); ++i) whole.push_back((*r)[i][0]);
    EXPECT_EQ(whole, c.spans);
  }
  // "(a)|(b)" over "ba" gives width 3 (group 0 and two groups), laid out one record after another:
  // b at 0..1 fills group 2, a at 1..2 fills group 1, and an empty ByteSpan marks a group that
  // took no part.
  auto r = re_captures_all(*pat("(a)|(b)"), "ba");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->width, 3u);
  EXPECT_EQ(r->spans, (std::vector<ByteSpan>{{0, 1}, {}, {0, 1}, {1, 2}, {1, 2}, {}}));
}

TEST(re_match_test, split) {
  struct Case {
    const char* pattern;
    const char* text;
    int64_t maxsplit;
    const char* result;
  };
  // A maxsplit below 1 means no limit; captured groups are placed between the pieces, with None
  // for a group that took no part; empty matches split too, so "x*" over "axb" gives empty pieces
  // at both ends.
  const Case cases[] = {
      {"[;,]", "a,b;c", 0, "['a', 'b', 'c']"},
      {"[;,]", "a,b;c", 1, "['a', 'b;c']"},
      {"[;,]", "a,b;c", 2, "['a', 'b', 'c']"},
      {"[;,]", "a,b;c", -1, "['a', 'b', 'c']"},  // below 1: no limit
      {"(,)", "a,b", 0, "['a', ',', 'b']"},
      {"(x)|(y)", "1x2y3", 0, "['1', 'x', None, '2', None, 'y', '3']"},
      {"x*", "axb", 0, "['', 'a', 'b', '']"},
      {"x*", "", 0, "['', '']"},
      {",", ",a,", 0, "['', 'a', '']"},
      {"z", "abc", 0, "['abc']"},
      {"\\s+", "é  ü\tx", 0, "['é', 'ü', 'x']"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " over " + c.text);
    // re_split takes the text as a C++ string, not as a script value.
    EXPECT_EQ(outcome(re_split(*pat(c.pattern), c.text, c.maxsplit)), c.result);
  }
}

TEST(re_match_test, sub) {
  // Returns the int 5 for each match; the 'f55' row shows that result written into the output as
  // "5".
  const ScriptValue five = new_function([](ArgSpan) -> ScriptResult { return I(5); });
  // Writes the repr of the match's code point span, passing on any error from span().
  const ScriptValue span_of = new_function([](ArgSpan a) -> ScriptResult {
    auto s = match_method(a[0], "span", {});
    if (!s) return s;
    return new_str(value_repr(s.value()));
  });
  // Its error is sub's result only when something matches; over "bar" the function is never
  // called.
  const ScriptValue fails = new_function([](ArgSpan) -> ScriptResult { return value_error("no"); });
  struct Case {
    const char* pattern;
    ScriptValue repl;
    const char* text;
    const char* result;
  };
  // Template errors surface only when a match occurs, as the "bar" rows show; \0 and \g<0> are the
  // whole match, \g<+1> is group 1, a group that took no part gives nothing, and escapes with no
  // meaning are copied as written.
  const Case cases[] = {
      {"(o)", S("\\1\\1"), "foo", "'foooo'"},
      {"o", S("0"), "foo", "'f00'"},
      {"(o)", S("\\g<2>"), "foo", "Other: re.error: invalid group reference 2"},
      {"(o)", S("\\2"), "foo", "Other: re.error: invalid group reference 2"},
      {"o", S("\\q"), "foo", "Other: re.error: bad escape \\q"},
      {"o", S("\\q"), "bar", "'bar'"},  // no match: the template is never read
      {"o", I(1), "bar", "'bar'"},
      {"o", I(1), "foo", "Type: repl must be a str or a function"},
      {"o", five, "foo", "'f55'"},
      {"é", span_of, "aéé", "'a(1, 2)(2, 3)'"},
      {"o", fails, "foo", "Value: no"},
      {"o", fails, "bar", "'bar'"},
      // Template escapes.
      {"(a)", S("\\0|\\g<0>|\\g<1>|\\g<+1>"), "a", "'a|a|a|a'"},
      {"(a)(b)?", S("[\\2]"), "a", "'[]'"},  // a group that did not take part: nothing
      {"(?P<x>a)", S("\\g<x>\\g<x>"), "a", "'aa'"},
      {"(?P<x>a)", S("\\g<y>"), "a", "Other: re.error: unknown group name 'y'"},
      {"(a)", S("\\g<-1>"), "a", "Other: re.error: unknown group name '-1'"},
      {"(a)", S("\\g<+>"), "a", "Other: re.error: unknown group name '+'"},
      {"(a)", S("\\g<>"), "a", "Other: re.error: unknown group name ''"},
      {"(a)", S("\\g<1"), "a", "Other: re.error: missing >"},
      {"(a)", S("\\g"), "a", "Other: re.error: missing >"},
      {"(a)", S("\\g>"), "a", "Other: re.error: missing <"},
      {"(a)", S("\\g<99999999999999999999999>"), "a",
       "Other: re.error: unknown group name '99999999999999999999999'"},
      {"(a)", S("\\g<2>"), "a", "Other: re.error: invalid group reference 2"},
      {"a", S("\\\\|\\a\\f\\n\\r\\t\\v"), "a", "'\\\\|\\x07\\x0c\\n\\r\\t\\x0b'"},
      {"a", S("\\&\\é\\-\\1x"), "a", "Other: re.error: invalid group reference 1"},
      {"a", S("\\&\\é\\-"), "a", "'\\\\&\\\\é\\\\-'"},  // kept as written
      {"a", S("x\\"), "a", "'x\\\\'"},                  // a final backslash is copied
      {"a", S("\\B"), "a", "Other: re.error: bad escape \\B"},
      {"x*", S("-"), "abxd", "'-a-b-d-'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + value_repr(c.repl) + " " + c.text);
    EXPECT_EQ(outcome(re_sub(*pat(c.pattern), c.repl, S(c.text))), c.result);
  }
  // Two digits at most: \123 is group 12 followed by "3".
  PatternRef twelve = pat("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)");
  EXPECT_EQ(outcome(re_sub(*twelve, S("\\123\\1"), S("abcdefghijkl"))), "'l3a'");
  EXPECT_EQ(outcome(re_sub(*twelve, S("\\13"), S("abcdefghijkl"))),
            "Other: re.error: invalid group reference 13");
  // sub checks that its text is a str, as match does.
  EXPECT_EQ(outcome(re_sub(*pat("a"), S("b"), I(1))), "Type: a str is required");
}

// A nested repetition over a text that almost matches backtracks
// exponentially: it must end in the match limit's error, not hang.
TEST(re_match_test, catastrophic_backtracking_is_refused) {
  // Forty a's followed by "!" keep "$" from ever matching, so each nested repetition tries
  // exponentially many ways to divide the a's.
  const std::string text = std::string(40, 'a') + "!";
  struct Case {
    const char* pattern;
    MatchMode mode;
  };
  const Case cases[] = {
      {"(a+)+$", MatchMode::Search},
      {"(?:a|a)*$", MatchMode::Match},
      {"(\\w+\\s?)+$", MatchMode::Fullmatch},
  };
  // Each mode must end in the same match-limit error.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(outcome(re_match(*pat(c.pattern), c.mode, new_str(text), 0)),
              "Other: re.error: match limit exceeded");
  }
  // split and sub fail whole: no partial result.
  EXPECT_EQ(outcome(re_split(*pat("(a+)+$"), text, 0)), "Other: re.error: match limit exceeded");
  // The match-limit failure of any one match fails the whole successive-match scan and returns no
  // records.
  EXPECT_EQ(error_text(re_captures_all(*pat("(a+)+$"), "b " + text)),
            "Other: re.error: match limit exceeded");
}

// Deep but honest backtracking (one frame per repetition) finishes; far
// deeper, it ends in an error, never a stack overflow.
TEST(re_match_test, deep_backtracking) {
  // Each row gives the number of repetitions and either the expected span or the expected error.
  struct Case {
    int repetitions;
    const char* result;
  };
  const Case cases[] = {
      {100000, "(0, 100001)"},
      {2000000, "Other: re.error: heap limit exceeded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.repetitions);
    std::string text;
    // i % 3 is 0 every third step, so the text runs b, a, a, b, a, a ... ending in c; 100000
    // repetitions plus the c give the span (0, 100001).
    for (int i = 0; i < c.repetitions; ++i) text += i % 3 ? 'a' : 'b';
    text += 'c';
    auto r = re_match(*pat("(?:(a)|b)*c"), MatchMode::Match, new_str(text), 0);
    // A match is shown by its span; a failure or a miss by its outcome.
    EXPECT_EQ(r.ok() && r->is_match() ? outcome(match_method(r.value(), "span", {})) : outcome(r),
              c.result);
  }
}

// A str that is not UTF-8 cannot reach the engine unnoticed.
TEST(re_match_test, text_that_is_not_utf8) {
  // 0xff can never occur in UTF-8, so this str holds invalid bytes.
  const ScriptValue bad = new_str(std::string("a\xff") + "b");
  const char* error = "Other: re.error: UTF-8 error: illegal byte (0xfe or 0xff)";
  EXPECT_EQ(outcome(re_match(*pat("b"), MatchMode::Search, bad, 0)), error);
  // The check happens even when the search starts at pos 1, so a nonzero start position does not
  // let it through.
  EXPECT_EQ(outcome(re_match(*pat("b"), MatchMode::Search, bad, 1)), error);
  // str_of passes the raw bytes, so the successive-match scan reports the same error.
  EXPECT_EQ(error_text(re_captures_all(*pat("b"), str_of(bad))), error);
}

// Each thread has its own match state and cache; matching on many threads
// at once gives every thread its own answers.
TEST(re_match_test, threads_match_independently) {
  // Four threads each compile and match 200 times; thread t's text has t + 1 x's, so a result from
  // the wrong thread would show the wrong count.
  std::vector<std::thread> pool;
  std::vector<std::string> got(4);
  for (int t = 0; t < 4; ++t) {
    pool.emplace_back([t, &got] {
      std::string all;
      for (int k = 0; k < 200; ++k) {
        const std::string text =
            std::string(static_cast<size_t>(t + 1), 'x') + "=" + std::to_string(k);
        // Compiled on each pass; after the first, this thread's own cache supplies the pattern.
        auto p = re_compile("(x+)=(\\d+)");
        auto m = re_match(*p.value(), MatchMode::Fullmatch, new_str(text), 0);
        if (k == 199) all = value_repr(match_method(m.value(), "groups", {}).value());
      }
      // Each thread writes only its own slot, and the slots are read only after every join.
      got[static_cast<size_t>(t)] = all;
    });
  }
  for (auto& th : pool) th.join();
  EXPECT_EQ(got, (std::vector<std::string>{"('x', '199')", "('xx', '199')", "('xxx', '199')",
                                           "('xxxx', '199')"}));
}

}  // namespace
}  // namespace jx
