// Structured input texts: the number syntax, vector/matrix splitting, JSON
// list items and the edge text reader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "jx/input_text.h"

namespace {

using Strings = std::vector<std::string>;

// parse_float_text: value (compared bit for bit through its sign and
// equality) or nothing.
struct FloatCase {
  std::string text;
  std::optional<double> want;
};
// Texts past the largest double are expected to round to infinity rather than be refused, so kInf
// serves as the wanted value for every overflow case.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Accepted: underscores only between two digits, a point with digits on one side only, surrounding
// white space, one sign, named infinities in any case, overflow to infinity and underflow to zero.
// Refused: hex, a bare exponent, doubled or split signs, commas, the U+2212 sign and non-ASCII
// digits.
const FloatCase kFloatCases[] = {
    {"1_000.5", 1000.5},
    {"1e1_0", 1e10},
    {".5", 0.5},
    {"5.", 5.0},
    {"1.e3", 1000.0},
    {" 2.5 ", 2.5},
    {"\u00A02.5\u3000", 2.5},  // Unicode white space trims
    {"1E+05", 100000.0},
    {"+7", 7.0},
    {"-0", -0.0},
    {"0.1", 0.1},
    {"1e400", kInf},
    {"-1e400", -kInf},
    {"1e-400", 0.0},
    {"4.9e-324", 4.9406564584124654e-324},  // the smallest subnormal
    {"2e-324", 0.0},                        // below half of it
    {"17976931348623157" + std::string(292, '0'),
     1.7976931348623157e308},                             // the largest double, written out
    {"17976931348623159" + std::string(292, '0'), kInf},  // past the rounding edge
    {"Infinity", kInf},
    {"+inf", kInf},
    {"INF", kInf},
    {"-infinity", -kInf},
    {"1__0", std::nullopt},
    {"_1", std::nullopt},
    {"1_", std::nullopt},
    {"1_.5", std::nullopt},
    {"1._5", std::nullopt},
    {"0x10", std::nullopt},
    {"1e", std::nullopt},
    {"e5", std::nullopt},
    {".", std::nullopt},
    {"--5", std::nullopt},
    {"+-5", std::nullopt},
    {"- 5", std::nullopt},
    {"", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"   ", std::nullopt},
    {"in f", std::nullopt},
    {"infinite", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1e5.5", std::nullopt},
    {"1e+-5", std::nullopt},
    {"1-2", std::nullopt},
    {"1,000", std::nullopt},    // commas are the caller's business
    {"\u22125", std::nullopt},  // so is U+2212
    {"\u0661", std::nullopt},   // Arabic-Indic one: ASCII digits only
};

TEST(input_text_test, parse_float_text) {
  for (const auto& c : kFloatCases) {
    SCOPED_TRACE(std::string(c.text));
    auto got = jx::parse_float_text(c.text);
    // ASSERT ends this case when presence differs, so *c.want is only dereferenced once both hold
    // a value.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(*got, *c.want);
      // EXPECT_EQ alone counts -0.0 equal to 0.0; the sign bit check makes the "-0" case demand a
      // negative zero.
      EXPECT_EQ(std::signbit(*got), std::signbit(*c.want));
    }
  }
  // NaN never compares equal to itself, so it cannot sit in the table; these texts show any case,
  // a sign and surrounding spaces are all accepted.
  for (std::string_view t : {"nan", "NaN", "-nan", " +NAN "}) {
    SCOPED_TRACE(std::string(t));
    auto got = jx::parse_float_text(t);
    ASSERT_TRUE(got);
    EXPECT_TRUE(std::isnan(*got));
  }
}

// looks_like_integer is looser than parse_float_text: commas and underscores pass, even doubled or
// trailing, as do U+2212 and surrounding spaces. A fraction, an exponent, an inner space, a
// leading separator, a doubled sign or a lone sign fail.
TEST(input_text_test, looks_like_integer) {
  for (std::string_view t : {"1,000", "-5", "\u22125", "+1_000", "12,,3", "0", " 7 ", "1_"}) {
    SCOPED_TRACE(std::string(t));
    EXPECT_TRUE(jx::looks_like_integer(t));
  }
  for (std::string_view t :
       {"", "-", "+", "\u2212", "1.0", "1e3", " 1 2", "_1", ",1", "+-1", "--1", "\u0661"}) {
    SCOPED_TRACE(std::string(t));
    EXPECT_FALSE(jx::looks_like_integer(t));
  }
  // Both separator kinds go, and every U+2212 is replaced, including the one in the exponent.
  EXPECT_EQ(jx::strip_digit_separators("1,000_000"), "1000000");
  EXPECT_EQ(jx::replace_minus_sign("\u22121.5e\u22123"), "-1.5e-3");
}

struct SplitCase {
  std::string_view text;
  Strings want;
};

// One outer bracket pair is stripped only when both ends are present, so "[1, 2" keeps "[1" and
// "[[1, 2]]" loses just one pair; commas, semicolons and any white space split, and empty pieces
// are dropped.
TEST(input_text_test, split_vector_text) {
  const SplitCase cases[] = {
      {"[1, 2, 3]", {"1", "2", "3"}},
      {" 1 2 3 ", {"1", "2", "3"}},
      {"1,2,3", {"1", "2", "3"}},
      {"1;;2 ,3", {"1", "2", "3"}},
      {"[1, 2]", {"1", "2"}},
      {"[1, 2", {"[1", "2"}},
      {"1\t2\n3", {"1", "2", "3"}},
      {"1\u00A02", {"1", "2"}},
      {"[]", {}},
      {"", {}},
      {"[", {"["}},  // one byte: no bracket pair
      {"[[1, 2]]", {"[1", "2]"}},
      {"\u22121.5", {"\u22121.5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(jx::split_vector_text(c.text), c.want);
    // The reader one entry at a time gives the same entries, and counts them.
    Strings one_by_one;
    // VectorEntries hands out one entry per next() call; once it returns nothing it must keep
    // returning nothing.
    jx::VectorEntries entries(c.text);
    while (auto e = entries.next()) one_by_one.emplace_back(*e);
    EXPECT_EQ(one_by_one, c.want);
    EXPECT_FALSE(entries.next());
    // A fresh reader is needed because `entries` is already exhausted; count() must agree with the
    // split, since sizes are measured this way without building the list.
    EXPECT_EQ(jx::VectorEntries(c.text).count(), c.want.size());
  }
}

TEST(input_text_test, matrix_rows) {
  // Rows split at ';' keep their inner spaces (" 3 4") and empty or blank rows are dropped.
  EXPECT_EQ(jx::split_matrix_rows("1 2; 3 4;"), (Strings{"1 2", " 3 4"}));
  EXPECT_EQ(jx::split_matrix_rows(";; "), Strings{});
  // Bracket characters of either kind are stripped from both ends, which is why "]][" leaves
  // nothing.
  EXPECT_EQ(jx::trim_brackets("[[1, 2], [3, 4]]"), "1, 2], [3, 4");
  EXPECT_EQ(jx::trim_brackets("]]["), "");
  // A row break is ']' then optional spaces, at most one comma, optional spaces and '['; two
  // commas or no following '[' leave the text as one row, and empty rows are dropped.
  const SplitCase bracket[] = {
      {"1, 2], [3, 4", {"1, 2", "3, 4"}},
      {"1 2][3 4", {"1 2", "3 4"}},
      {"1 2] , [3 4", {"1 2", "3 4"}},
      {"1, 2],, [3, 4", {"1, 2],, [3, 4"}},
      {"1, 2], ", {"1, 2], "}},
      {"1, 2", {"1, 2"}},
      {"], [", {}},
      {"", {}},
  };
  for (const auto& c : bracket) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(jx::split_bracket_rows(c.text), c.want);
  }
  EXPECT_EQ(jx::split_bracket_rows(jx::trim_brackets("[[1, 2], [3, 4]]")),
            (Strings{"1, 2", "3, 4"}));
  EXPECT_EQ(jx::split_bracket_rows(jx::trim_brackets("[[1, 2]]")), (Strings{"1, 2"}));
  // With nothing after the trailing comma, the single row keeps its stray "], ".
  EXPECT_EQ(jx::split_bracket_rows(jx::trim_brackets("[[1, 2], ]")), (Strings{"1, 2], "}));
}

// A matrix text's rows: bracket rows when it begins with "[[", else rows at ";".
TEST(input_text_test, matrix_text_rows) {
  // Only a trimmed text starting with "[[" uses bracket rows; "[1, 2]; [3, 4]" splits at ';' and
  // keeps each row's brackets.
  const SplitCase cases[] = {
      {" [[1, 2], [3, 4]] ", {"1, 2", "3, 4"}},
      {"[[1 2] , [3\u00A04]]", {"1 2", "3\u00A04"}},
      {"[[1, 2],, [3, 4]]", {"1, 2],, [3, 4"}},
      {"[[1, 2], ]", {"1, 2], "}},
      {"1 2; 3 4;", {"1 2", " 3 4"}},
      {"[1, 2]; [3, 4]", {"[1, 2]", " [3, 4]"}},
      {" ; ", {}},
      {"[[]]", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    // The views point into c.text, which must outlive `rows`; they are copied into Strings to
    // compare.
    const std::vector<std::string_view> rows = jx::matrix_text_rows(c.text);
    EXPECT_EQ(Strings(rows.begin(), rows.end()), c.want);
  }
}

// An absent result maps to the single marker "none", distinct from an empty list.
std::vector<std::string> reprs(const std::optional<std::vector<jx::InputValue>>& items) {
  std::vector<std::string> out;
  if (!items) return {"none"};
  for (const auto& v : *items) out.push_back(jx::input_value_repr(v));
  return out;
}

jx::InputValue json_value(std::string_view text) {
  return jx::InputValue::json(*jx::json::parse(text));
}

// An object gives its keys as texts and an array its elements as they are (1e999 shows as nan); a
// JSON scalar, a text and an integer give nothing.
TEST(input_text_test, json_list_items) {
  EXPECT_EQ(reprs(jx::json_list_items(json_value(R"({"3": true, "4": null})"))),
            (Strings{"'3'", "'4'"}));
  EXPECT_EQ(reprs(jx::json_list_items(json_value(R"([1, 2.5, "x", null, 1e999, [1]])"))),
            (Strings{"1", "2.5", "'x'", "None", "nan", "[1]"}));
  EXPECT_EQ(reprs(jx::json_list_items(json_value("7"))), Strings{"none"});
  EXPECT_EQ(reprs(jx::json_list_items(json_value("null"))), Strings{"none"});
  EXPECT_EQ(reprs(jx::json_list_items(jx::InputValue::text("[1]"))), Strings{"none"});
  EXPECT_EQ(reprs(jx::json_list_items(jx::InputValue::integer(3))), Strings{"none"});
  // A text splits into characters, not bytes, so a two-byte character is one item; an empty text
  // gives an empty list rather than nothing.
  EXPECT_EQ(reprs(jx::element_items(jx::InputValue::text("A\u00E9"))),
            (Strings{"'A'", "'\u00E9'"}));
  EXPECT_EQ(reprs(jx::element_items(jx::InputValue::text(""))), Strings{});
  EXPECT_EQ(reprs(jx::element_items(json_value("[1, 2]"))), (Strings{"1", "2"}));
  EXPECT_EQ(reprs(jx::element_items(jx::InputValue::real(1.5))), Strings{"none"});
}

// The edge text reader: the items of each edge, or "bad: " and the piece.
std::vector<Strings> edges(std::string_view text) {
  jx::EdgeTextReading r = jx::read_edge_text(text);
  std::vector<Strings> out = r.edges;
  // The bad piece, if any, is appended after the edges, so it always compares last.
  if (r.bad_piece) out.push_back({"bad: " + *r.bad_piece});
  return out;
}

TEST(input_text_test, edge_text) {
  struct EdgeCase {
    std::string_view text;
    std::vector<Strings> want;
  };
  // Pieces split at ';' or ','. The dash form (hyphen or en dash) takes an optional weight
  // matching a number pattern with any decimal digit; when it fails, the space form reads two
  // nodes and an optional third item, so "A-B w" gives two nodes. Three space-separated names, a
  // double dash and a single name are bad, as is a space-form third item like "4x".
  const EdgeCase cases[] = {
      {"A-B 4; B-C 2", {{"A", "B", "4"}, {"B", "C", "2"}}},
      {"A \u2013 B, B C", {{"A", "B"}, {"B", "C"}}},
      {"x-y \u22121.5e-3", {{"x", "y", "\u22121.5e-3"}}},
      {"A B 4, B C 2", {{"A", "B", "4"}, {"B", "C", "2"}}},
      {"A - B", {{"A", "B"}}},
      {"A-B", {{"A", "B"}}},
      {"A\u2013B", {{"A", "B"}}},
      {"A-B 4 5", {{"A-B", "4", "5"}}},  // the dash form fails, the space form reads
      {"A-B +.5", {{"A", "B", "+.5"}}},
      {"A-B 1.2.3", {{"A", "B", "1.2.3"}}},  // the pattern admits it; the number reading refuses it
      {"A-B 1e5", {{"A", "B", "1e5"}}},
      {"A-B 1E+5", {{"A", "B", "1E+5"}}},
      {"A-B \u0663", {{"A", "B", "\u0663"}}},  // any decimal digit
      {"A-B w", {{"A-B", "w"}}},  // no weight in the dash form: the space form reads two nodes
      {"A B C", {{"bad: A B C"}}},
      {"A-B-C", {{"bad: A-B-C"}}},
      {"A", {{"bad: A"}}},
      {"-A B", {{"-A", "B"}}},
      {"A-B 4; C", {{"A", "B", "4"}, {"bad: C"}}},
      {" A\tB ", {{"A", "B"}}},
      {"A-B\u00A04", {{"A", "B", "4"}}},
      {"A-B 1e", {{"A-B", "1e"}}},
      {"A-B 4x", {{"A-B", "4x"}}},
      {"A B 4x", {{"bad: A B 4x"}}},
      {"", {}},
      {";;", {}},
      {" ; , ", {}},
      {"A-B;", {{"A", "B"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(edges(c.text), c.want);
  }
}

TEST(input_text_test, white_space_and_case) {
  // NEL and narrow no-break space count as white space; information separators, U+180E and zero
  // width space do not, and trim_white uses the same set.
  EXPECT_TRUE(jx::is_white_space(U'\u0085'));
  EXPECT_TRUE(jx::is_white_space(U'\u202F'));
  EXPECT_FALSE(jx::is_white_space(U'\u001C'));  // information separators are not white space
  EXPECT_FALSE(jx::is_white_space(U'\u180E'));
  EXPECT_FALSE(jx::is_white_space(U'\u200B'));
  EXPECT_EQ(jx::trim_white("\u2028 a b \u3000"), "a b");
  EXPECT_EQ(jx::trim_white(" \t "), "");
  EXPECT_EQ(jx::lower_case_text("FEMALE"), "female");
  EXPECT_EQ(jx::lower_case_text("\u00C9T\u00C9"), "\u00E9t\u00E9");
  // Full lower casing can turn one character into two.
  EXPECT_EQ(jx::lower_case_text("\u0130"), "i\u0307");  // full lower case of the root locale
}

}  // namespace
