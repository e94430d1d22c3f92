// Tokens, stop words, stems and content words.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "jx/tokens.h"

namespace {

using jx::ask::content_words;
using jx::ask::stem_word;
using jx::ask::Token;
using jx::ask::TokenKind;
using jx::ask::tokenize;

// "W:text", "N:text", "L:text", "S:text" for each token, joined by spaces.
std::string shape(const std::vector<Token>& tokens) {
  // Builds one line from the tokens so a whole tokenization is compared as one string; the
  // separator goes in only before the second and later tokens, so an empty token list gives "".
  std::string out;
  for (const auto& t : tokens) {
    if (!out.empty()) out += ' ';
    // The kind's integer value indexes these four letters, so this relies on TokenKind's
    // enumerators running 0 to 3 in the order word, number, list, symbol.
    out += "WNLS"[static_cast<int>(t.kind)];
    out += ':';
    out += t.text;
  }
  return out;
}

// One row of the table: the input text and the shape string expected from tokenizing it.
struct TokenCase {
  const char* text;
  const char* tokens;
};
const TokenCase kTokenCases[] = {
    {"", ""},
    {" \t\u3000 ", ""},
    {"A 3 kg object moves at 4 m/s.", "W:A N:3 W:kg W:object W:moves W:at N:4 W:m S:/ W:s S:."},
    {"3.5e-2", "N:3.5e-2"},
    {"1E3", "N:1E3"},
    {"2e3m", "N:2 W:e3m"},  // no exponent before a letter
    {"2e3", "N:2e3"},
    {"3e", "N:3 W:e"},
    {"5kg", "N:5 W:kg"},
    {"x2", "W:x2"},
    {"x^2", "W:x S:^ N:2"},
    {"x = -4", "W:x S:= N:-4"},
    {"x-4", "W:x S:- N:4"},
    {"3 - 4", "N:3 S:- N:4"},
    {"3 -4", "N:3 N:-4"},
    {"x^-2", "W:x S:^ S:- N:2"},
    {"=-4", "S:= N:-4"},
    {"(+.5)", "S:( N:+.5 S:)"},
    {"\u22124", "N:-4"},  // minus sign
    {"\u2264 5", "S:< S:= N:5"},
    {"\u2265", "S:> S:="},
    {"2\u00D73", "N:2 S:* N:3"},
    {"a\u00B7b\u22C5c", "W:a S:* W:b S:* W:c"},
    {"5.", "N:5 S:."},
    {".5", "N:.5"},
    {"1.2.3", "N:1.2 N:.3"},
    {"1,000", "N:1 S:, N:000"},
    {"(1,2, 3)", "L:(1, 2, 3)"},
    {"( 1 , 2 )", "L:(1, 2)"},
    {"(1E3, 2)", "L:(1E3, 2)"},
    {"(1., .5, -2e-3)", "L:(1., .5, -2e-3)"},
    {"(2)", "S:( N:2 S:)"},
    {"(1, x)", "S:( N:1 S:, W:x S:)"},
    {"(1, (2, 3))", "S:( N:1 S:, L:(2, 3) S:)"},
    {"(1,)", "S:( N:1 S:, S:)"},
    {"(1e, 2)", "S:( N:1 W:e S:, N:2 S:)"},
    {"(+-1, 2)", "S:( S:+ S:- N:1 S:, N:2 S:)"},  // "+" may not precede a sign
    {"[1, [2, 3]] kg", "L:[1, [2, 3]] W:kg"},
    {"[1, 2", "S:[ N:1 S:, N:2"},
    {"[a b]", "L:[a b]"},
    {"50%", "N:50 S:%"},
    {"\u00B0C", "S:\u00B0 W:C"},
    {"m\u00B2", "W:m\u00B2"},
    {"\u00B5m", "W:\u00B5m"},
    {"\u00BD", "S:\u00BD"},
    {"half-life", "W:half-life"},
    {"x-ray", "W:x-ray"},
    {"well-", "W:well S:-"},
    {"Newton\u2019s", "W:Newton's"},
    {"'word'", "S:' W:word S:'"},
    {"\u201Cq\u201D", "S:\" W:q S:\""},
    {"a\u2015b", "W:a S:\u2015 W:b"},  // other dashes stay
    {"V_max _id", "W:V_max W:_id"},
    {"\u03C3 = 2", "W:\u03C3 S:= N:2"},
};

// SCOPED_TRACE attaches the input text to any failure, since every row runs under this one test
// name.
TEST(tokens_test, tokenize_table) {
  for (const auto& c : kTokenCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shape(tokenize(c.text)), c.tokens);
  }
}

TEST(tokens_test, fields_of_tokens) {
  auto t = tokenize("A 3 kg object moves at 4 m/s.");
  ASSERT_EQ(t.size(), 11u);
  EXPECT_EQ(t[0].lower, "a");
  // The first token counts as having a space before it even at the start of the text; "/", "s" and
  // "." follow "m" directly and so are false.
  const bool space[] = {true, true, true, true, true, true, true, true, false, false, false};
  for (size_t i = 0; i < t.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i].space_before, space[i]);
    // Every non-number token carries NaN as its value, so the value alone tells numbers apart.
    EXPECT_EQ(std::isnan(t[i].value), t[i].kind != TokenKind::Number);
  }
  EXPECT_EQ(t[1].value, 3.0);

  // "1e999" overflows a double and comes back as infinity rather than failing the tokenization.
  auto e = tokenize("3.5e-2 1E3 1e999 -4");
  EXPECT_EQ(e[0].value, 0.035);
  EXPECT_EQ(e[1].lower, "1e3");
  EXPECT_EQ(e[1].value, 1000.0);
  EXPECT_TRUE(std::isinf(e[2].value));
  EXPECT_EQ(e[3].value, -4.0);

  // A list in parentheses keeps its case; one in brackets is lower-cased.
  auto l = tokenize("(1E3, 2) [A]");
  EXPECT_EQ(l[0].lower, "(1E3, 2)");
  EXPECT_EQ(l[1].lower, "[a]");
  // Though it holds numbers, a List token carries no value of its own, so its value is NaN like a
  // word's.
  EXPECT_TRUE(std::isnan(l[0].value));

  // Full lower-case mapping of the whole word (final sigma in context).
  auto g = tokenize("\u039F\u0394\u039F\u03A3 \u00C9T\u00C9");
  EXPECT_EQ(g[0].lower, "\u03BF\u03B4\u03BF\u03C2");
  EXPECT_EQ(g[1].lower, "\u00E9t\u00E9");
}

TEST(tokens_test, limits) {
  // 2001 characters: the last is never read.
  std::string text(1999, 'x');
  text += " y";
  auto t = tokenize(text);
  // The 2000th character is the space, so "y" is lost whole and only the 1999-letter word remains.
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text.size(), 1999u);

  std::string words;
  for (int i = 0; i < 401; ++i) words += "a ";
  // 401 "a " pairs give 401 words but only 400 tokens come back, the cap on token count.
  EXPECT_EQ(tokenize(words).size(), 400u);

  // The limit counts characters, not bytes.
  std::string greek;
  for (int i = 0; i < 1999; ++i) greek += "\u03B1";
  greek += " z";
  auto g = tokenize(greek);
  ASSERT_EQ(g.size(), 1u);
  // Each alpha is two bytes in UTF-8, so the word is 3998 bytes; the "z" is still the 2001st
  // character and is dropped.
  EXPECT_EQ(g[0].text.size(), 2 * 1999u);
}

TEST(tokens_test, stop_words) {
  // Size and both ends are pinned so any edit to the list shows here; "answer" last shows the list
  // is not in alphabetical order.
  EXPECT_EQ(jx::ask::STOP_WORDS.size(), 110u);
  EXPECT_EQ(jx::ask::STOP_WORDS.front(), "a");
  EXPECT_EQ(jx::ask::STOP_WORDS.back(), "answer");
  EXPECT_TRUE(jx::ask::is_stop_word("what's"));
  EXPECT_TRUE(jx::ask::is_stop_word("calculate"));
  EXPECT_FALSE(jx::ask::is_stop_word("The"));  // case-sensitive
  EXPECT_FALSE(jx::ask::is_stop_word("values"));
}

TEST(tokens_test, stems) {
  const std::pair<const char*, const char*> cases[] = {
      {"times", "times"},   {"gas", "gas"},           {"studies", "study"},  {"series", "sery"},
      {"ties", "tie"},      {"mass", "mass"},         {"virus", "virus"},    {"axis", "axis"},
      {"analysis", "analysis"}, {"this", "this"},     {"cells", "cell"},     {"days", "day"},
      {"bias", "bia"},      {"\u03C3", "sigma"},      {"\u0394", "delta"},   {"\u00B5", "mu"},
      {"\u03BC", "mu"},     {"\u03B3", "\u03B3"},     {"", ""},              {"\u03B1\u03B1", "\u03B1\u03B1"},
      {"\u03B1\u03B1\u03B1s", "\u03B1\u03B1\u03B1"},  // four characters, not four bytes
  };
  for (const auto& [word, stem] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(stem_word(word), stem);
  }
}

TEST(tokens_test, content_words) {
  using V = std::vector<std::string>;
  // Words are lower-cased, a trailing "'s" goes while other apostrophes are removed ("Don't" to
  // "dont"), a hyphenated word gives the whole word then each piece, and stop words and numbers
  // are dropped.
  EXPECT_EQ(content_words("What is the half-life of caffeine's elimination?"),
            (V{"half-life", "half", "life", "caffeine", "elimination"}));
  // is_stop_word("values") is false above, yet this comes back empty, so the stop-word check sees
  // the stemmed form of each word.
  EXPECT_EQ(content_words("values and results"), V{});
  EXPECT_EQ(content_words("value-based"), (V{"value-based", "based"}));
  EXPECT_EQ(content_words("Don't"), V{"dont"});
  EXPECT_EQ(content_words(""), V{});
  EXPECT_EQ(content_words("   "), V{});
  // Duplicates are kept in order, plurals are stemmed, and the number "3" is dropped while the
  // unit "kg" stays.
  EXPECT_EQ(content_words("cells cells 3 kg"), (V{"cell", "cell", "kg"}));
  // A piece that is a stop word is dropped; the whole word stays.
  EXPECT_EQ(content_words("up-to-date"), (V{"up-to-date", "date"}));
}

TEST(tokens_test, string_sets) {
  jx::ask::StringSet s;
  // string_set_insert returns whether the string was already present: false on the first insert,
  // true on the repeat.
  EXPECT_FALSE(jx::ask::string_set_insert(s, "a"));
  EXPECT_TRUE(jx::ask::string_set_insert(s, "a"));
  // Strings already present are not added twice, so "a" leaves the size at 3.
  jx::ask::string_set_extend(s, {"b", "a", "c"});
  EXPECT_EQ(s.size(), 3u);
  EXPECT_TRUE(s.contains(std::string_view("c")));
}

}  // namespace
