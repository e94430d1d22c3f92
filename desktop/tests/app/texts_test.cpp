// Texts the panels compute: outcome headings, elapsed times, grouped
// numbers, cut values and shortened quotes.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/panels.h"

namespace zorvik {
namespace {

// Only the eight codes listed first get their own heading; any other code, including a known one
// like NEEDS_INPUT, falls back to "Not computed".
TEST(texts_test, outcome_headings) {
  struct Case {
    const char* code;
    const char* heading;
  };
  constexpr Case kCases[] = {
      {"SOLVED", "Answer"},
      {"NO_SOLUTION", "No admissible answer"},
      {"UNRECOGNIZED_FORMAT", "Not understood"},
      {"AMBIGUOUS", "More than one reading"},
      {"OUT_OF_SCOPE", "Outside this model"},
      {"MISSING_INPUT", "A value is missing"},
      {"INVALID_INPUT", "An input cannot be used"},
      {"INTERNAL_ERROR", "Not computed"},
      {"NEEDS_INPUT", "Not computed"},
      {"solved", "Not computed"},  // exact and case-sensitive
      {"", "Not computed"},
  };
  for (const Case& c : kCases) EXPECT_EQ(outcome_heading(c.code), c.heading) << c.code;
}

TEST(texts_test, elapsed_times) {
  struct Case {
    double ms;
    const char* text;
  };
  // The digits after the point depend on the size: below 1 ms two decimals, from 1 ms one, from
  // 100 ms only what the value needs. The band is taken before rounding, so 0.999 stays "1.00 ms"
  // and 99.96 becomes "100.0 ms".
  constexpr Case kCases[] = {
      {0.0, "0.00 ms"},
      {0.37, "0.37 ms"},
      {0.5, "0.50 ms"},
      {0.999, "1.00 ms"},
      {1.0, "1.0 ms"},
      {12.34, "12.3 ms"},
      {99.96, "100.0 ms"},
      {100.0, "100 ms"},
      {100.25, "100.25 ms"},
      {150.0, "150 ms"},
      {1234.5678, "1234.5678 ms"},
      {1e21, "1000000000000000000000 ms"},
  };
  for (const Case& c : kCases) EXPECT_EQ(elapsed_text(c.ms), c.text) << c.ms;
}

TEST(texts_test, grouped_thousands) {
  EXPECT_EQ(group_thousands(0), "0");
  EXPECT_EQ(group_thousands(999), "999");
  EXPECT_EQ(group_thousands(1000), "1,000");
  EXPECT_EQ(group_thousands(1204), "1,204");
  EXPECT_EQ(group_thousands(12345678), "12,345,678");
  // UINT64_MAX checks the widest value, twenty digits in seven groups.
  EXPECT_EQ(group_thousands(UINT64_MAX), "18,446,744,073,709,551,615");
}

TEST(texts_test, long_values_are_cut) {
  // 1500 characters is the limit: exactly 1500 is shown whole, and a longer value keeps its first
  // 1500 followed by a blank and an ellipsis.
  const std::string exact(1500, '7');
  EXPECT_EQ(shown_value_text(exact), exact);
  EXPECT_EQ(shown_value_text(exact + "8"), exact + " \u2026");
  // Characters, not bytes: 1500 two-byte characters are shown whole.
  std::string greek;
  for (int i = 0; i < 1500; ++i) greek += "\u03bc";
  EXPECT_EQ(shown_value_text(greek), greek);
  EXPECT_EQ(shown_value_text(greek + "x"), greek + " \u2026");
}

// What the window shows of a long message or question: whole up to 2,000
// characters; a longer one keeps its first and last 1,000 around " … ",
// counted in characters, not bytes.
TEST(texts_test, long_quotes_are_shortened_in_the_middle) {
  // Builds a text of n copies of piece, so the cases below can state their lengths in characters.
  const auto times = [](std::string_view piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
  };
  struct Case {
    std::string text, shown;
  };
  const std::string ellipsis = " \u2026 ";
  // In the long message case the kept 1,000 characters on each side include the frame: 15
  // characters of "cannot read m='" plus 985 ones before, and 999 ones plus the closing quote
  // after. The last case uses four-byte characters, each counted once.
  const Case cases[] = {
      {"", ""},
      {times("7", 301), times("7", 301)},  // cut in the middle until issue 46
      {times("7", 2000), times("7", 2000)},
      {times("a", 1000) + "b" + times("c", 1000), times("a", 1000) + ellipsis + times("c", 1000)},
      {"cannot read m='" + times("1", 1'000'000) + "'",
       "cannot read m='" + times("1", 985) + ellipsis + times("1", 999) + "'"},
      {times("\u03bc", 2000), times("\u03bc", 2000)},
      {times("\u03bc", 2001), times("\u03bc", 1000) + ellipsis + times("\u03bc", 1000)},
      {times("\U0001F600", 4000), times("\U0001F600", 1000) + ellipsis + times("\U0001F600", 1000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(shortened_in_middle(c.text), c.shown);
  }
}

TEST(texts_test, upper_case) {
  EXPECT_EQ(upper_case("Halvenic Science \u00b7 Biomechanics"),
            "HALVENIC SCIENCE \u00b7 BIOMECHANICS");
  // Upper-casing can lengthen a text: the sharp s becomes the two letters "SS", while the middle
  // dot is left as it is.
  EXPECT_EQ(upper_case("stra\u00dfe"), "STRASSE");
}

}  // namespace
}  // namespace zorvik
