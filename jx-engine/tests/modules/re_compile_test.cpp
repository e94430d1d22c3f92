// Compiling patterns: translation into PCRE2's syntax, compile failures,
// group names and counts, the per-thread pattern cache, the pattern's repr.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "re_test_util.h"

namespace jx {
namespace {

using re_test::error_text;
using re_test::outcome;
using re_test::pat;

constexpr const char* kDollar = "(?:\\z|(?=\\n\\z))";

// The translated text of each pattern; "error ..." for a refusal.
TEST(re_compile_test, translation) {
  struct Case {
    std::string pattern;
    std::string translated;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"a$", std::string("a") + kDollar},
      {"(?m)a$", std::string("(?m)a") + kDollar},  // flags do not change "$"
      {"a\\Z", "a\\z"},
      {"a\\z\\A\\b", "a\\z\\A\\b"},  // other escapes are copied
      {"[\\Z]", "[\\Z]"},            // inside a class "\Z" is copied
      {"[a$]", "[a$]"},
      {"[{}]", "[{}]"},
      {"[]a]", "[\\]a]"},
      {"[^]]", "[^\\]]"},
      {"[[]", "[\\[]"},
      {"[[:alpha:]]", "[\\[:alpha:]]"},  // no POSIX classes
      {"[\\]]", "[\\]]"},
      {"[^^]", "[^^]"},
      {"a]", "a]"},
      {"a}", "a\\}"},
      {"x{2,3}", "x{2,3}"},
      {"x{2,}", "x{2,}"},
      {"x{2}", "x{2}"},
      {"x{,3}", "x{0,3}"},
      {"x{}", "x\\{\\}"},
      {"x{,}", "x\\{,\\}"},
      {"x{a}", "x\\{a\\}"},
      {"x{1,2,3}", "x\\{1,2,3\\}"},
      {"x{ 1}", "x\\{ 1\\}"},
      {"x{+1}", "x\\{+1\\}"},
      {"x{1,,}", "x\\{1,,\\}"},
      {"x{\\d}", "x\\{\\d\\}"},  // the escape inside is kept
      {"x{1", "x\\{1"},          // no "}" anywhere after
      {"x{a}{2}", "x\\{a\\}{2}"},
      {"é{2}$", std::string("é{2}") + kDollar},
      {"a\\\\", "a\\\\"},  // an escaped backslash
      {"\\", "Other: re.error: bad escape (end of pattern)"},
      {"a\\", "Other: re.error: bad escape (end of pattern)"},
      {"[a\\", "Other: re.error: bad escape (end of pattern)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    auto r = translate_pattern(c.pattern);
    EXPECT_EQ(r.ok() ? r.value() : error_text(r), c.translated);
  }
}

// What the translated patterns match, by search over the whole text.
TEST(re_compile_test, translated_meaning) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* found;  // the match repr or None
  };
  const Case cases[] = {
      {"a$", "a\nb", "None"},
      {"a$", "a", "<re.Match object; span=(0, 1), match='a'>"},
      {"a$", "a\n", "<re.Match object; span=(0, 1), match='a'>"},
      {"a$", "a\n\n", "None"},
      {"(?m)a$", "a\nb", "None"},
      {"a\\Z", "a\n", "None"},
      {"a\\Z", "ba", "<re.Match object; span=(1, 2), match='a'>"},
      {"x{2,3}", "xxxx", "<re.Match object; span=(0, 3), match='xxx'>"},
      {"x{,3}", "xxxx", "<re.Match object; span=(0, 3), match='xxx'>"},
      {"x{}", "xx{}", "<re.Match object; span=(1, 4), match='x{}'>"},
      {"x{,}", "x{,}", "<re.Match object; span=(0, 4), match='x{,}'>"},
      {"x{a}", "x{a}", "<re.Match object; span=(0, 4), match='x{a}'>"},
      {"x{1,2,3}", "x{1,2,3}", "<re.Match object; span=(0, 8), match='x{1,2,3}'>"},
      {"a{", "a{", "<re.Match object; span=(0, 2), match='a{'>"},
      {"a}", "a}", "<re.Match object; span=(0, 2), match='a}'>"},
      {"[]a]+", "b]a]", "<re.Match object; span=(1, 4), match=']a]'>"},
      {"[^]]+", "]]ab]", "<re.Match object; span=(2, 4), match='ab'>"},
      {"[[]", "a[", "<re.Match object; span=(1, 2), match='['>"},
      {".", "\r", "<re.Match object; span=(0, 1), match='\\r'>"},  // only "\n" ends a line
      {"é+", "aéé", "<re.Match object; span=(1, 3), match='éé'>"},
      {"\\w+", "Ж3ß", "<re.Match object; span=(0, 3), match='Ж3ß'>"},
      {"\\d", "٣", "<re.Match object; span=(0, 1), match='٣'>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " over " + c.text);
    PatternRef p = pat(c.pattern);
    ASSERT_TRUE(p);
    EXPECT_EQ(outcome(re_match(*p, MatchMode::Search, new_str(c.text), 0)), c.found);
  }
}

// PCRE2's own words after "re.error: "; nothing is cached on failure.
TEST(re_compile_test, failures) {
  struct Case {
    const char* pattern;
    const char* error;
  };
  const Case cases[] = {
      {"\\", "Other: re.error: bad escape (end of pattern)"},
      {"(a", "Other: re.error: missing closing parenthesis"},
      {"a)", "Other: re.error: unmatched closing parenthesis"},
      {"[a", "Other: re.error: missing terminating ] for character class"},
      {"*a", "Other: re.error: quantifier does not follow a repeatable item"},
      {"x{3,2}", "Other: re.error: numbers out of order in {} quantifier"},
      {"(a)\\2", "Other: re.error: reference to non-existent subpattern"},
      {"\\q", "Other: re.error: unrecognized character follows \\"},
      // A single byte of a UTF-8 sequence would break every offset.
      {"\\C", "Other: re.error: using \\C is disabled by the application"},
      {"(?P<n>a)(?P<n>b)",
       "Other: re.error: two named subpatterns have the same name (PCRE2_DUPNAMES not set)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const size_t before = pattern_cache_size();
    EXPECT_EQ(error_text(re_compile(c.pattern)), c.error);
    EXPECT_EQ(error_text(re_compile(c.pattern)), c.error);  // compiled again, same failure
    EXPECT_EQ(pattern_cache_size(), before);
  }
}

TEST(re_compile_test, groups_and_names) {
  struct Case {
    const char* pattern;
    uint32_t groups;
    GroupNames names;
  };
  const Case cases[] = {
      {"abc", 0, {}},
      {"(?P<year>\\d{4})(x)", 2, {{"year", 1}}},
      {"(?P<b>x)(?:y)(?P<a>z)", 2, {{"b", 1}, {"a", 2}}},  // group order, not name order
      {"((a)(b))|(?P<é>c)", 4, {{"é", 4}}},
      {"(?=(a))", 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    PatternRef p = pat(c.pattern);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->groups, c.groups);
    EXPECT_EQ(p->group_names ? *p->group_names : GroupNames{}, c.names);
    EXPECT_EQ(p->source, c.pattern);
  }
}

TEST(re_compile_test, cache_is_per_thread) {
  PatternRef a = pat("cache(d)?");
  const size_t size = pattern_cache_size();
  PatternRef b = pat("cache(d)?");
  EXPECT_EQ(a.get(), b.get());  // the same shared pattern
  EXPECT_EQ(pattern_cache_size(), size);
  EXPECT_EQ(a->refs, 3u);  // the cache, a and b
  pat("cache(e)?");
  EXPECT_EQ(pattern_cache_size(), size + 1);

  // Another thread compiles its own copy; ours stays alive in our cache, so
  // the addresses cannot coincide.
  const auto* mine = a.get();
  bool same = true;
  size_t other_size = 99;
  std::thread t([&] {
    auto r = re_compile("cache(d)?");
    same = r.ok() && r.value().get() == mine;
    other_size = pattern_cache_size();
  });
  t.join();
  EXPECT_FALSE(same);
  EXPECT_EQ(other_size, 1u);
}

TEST(re_compile_test, pattern_value_and_repr) {
  PatternRef p = pat("it's\\d+");
  const uint32_t refs = p->refs;
  {
    ScriptValue v = pattern_value(p);
    EXPECT_TRUE(v.is_pattern());
    EXPECT_EQ(&pattern_of(v), p.get());
    EXPECT_EQ(p->refs, refs + 1);
    EXPECT_EQ(value_repr(v), "re.compile(\"it's\\\\d+\")");
    EXPECT_EQ(value_str(v), value_repr(v));
    EXPECT_EQ(PatternRef::of_value(v).get(), p.get());
    EXPECT_TRUE(truth_value(v));
    EXPECT_EQ(type_name(v), "re.Pattern");
  }
  EXPECT_EQ(p->refs, refs);
  EXPECT_EQ(value_repr(pattern_value(pat("a\tb"))), "re.compile('a\\tb')");
}

}  // namespace
}  // namespace jx
