// The text pass before rasterising: positional attributes have their numbers
// clamped and their long path segments clipped; everything else passes
// through unchanged.
#include <gtest/gtest.h>

#include <string>

#include "zorvik/figure_raster.h"

namespace {

// One input text for the pass and the exact text it must return.
struct Case {
  const char* in;
  const char* out;
};

TEST(figure_sanitize_test, attribute_table) {
  // Numbers in x, y and points are clamped to plus or minus 100000, and values that are not finite
  // become 0; in-range text such as 1e5 is kept as written. Absolute path lines are clipped at x =
  // 4520 on the right and x = -4000 on the left. For example, M0,0 L5000,10 crosses x = 4520 at y
  // = 10 × 4520 / 5000 = 9.04. A segment lying wholly outside is dropped, and the path restarts
  // with a move at the re-entry point. Relative and curve commands are only clamped.
  const Case cases[] = {
      {R"( x="250000")", R"( x="100000")"},
      {R"( x="-250000")", R"( x="-100000")"},
      {R"( x="1e999")", R"( x="0")"},
      {R"( x="99999.5")", R"( x="99999.5")"},
      {R"( x="1e5")", R"( x="1e5")"},
      {R"( x="-123456.7")", R"( x="-100000")"},
      {R"( x="10-200000")", R"( x="10-100000")"},
      {R"( x="1.2.3")", R"( x="1.2.3")"},
      {R"( points="1,2 300000,4")", R"( points="1,2 100000,4")"},
      {R"( stroke-width="999999")", R"( stroke-width="999999")"},  // not positional
      {R"( X="999999")", R"( X="999999")"},
      {R"( d="M0,0 L100,100")", R"( d="M0,0 L100,100")"},
      {R"( d="M0,0 L5000,10")", R"( d="M0,0 L4520,9.04")"},
      {R"( d="M-5000,10 L5000,10")", R"( d="M-4000,10 L4520,10")"},
      {R"( d="M0,0 L5000,0 L5000,10 L0,10")", R"( d="M0,0 L4520,0 M4520,10 L0,10")"},
      {R"( d="M5000,5000 L6000,6000")", R"( d="M0,0")"},
      {R"( d="m0,0 l5000,0")", R"( d="m0,0 l5000,0")"},
      {R"( d="M0,0 C1,2 3,4 5000,6")", R"( d="M0,0 C1,2 3,4 5000,6")"},
      {R"( d="M0,0 L5000")", R"( d="M0,0 L5000")"},
      {R"( d="M0,0 L200000,0")", R"( d="M0,0 L4520,0")"},
      {R"( d="m0,0 l200000,0")", R"( d="m0,0 l100000,0")"},
      {R"( d="M0,0 L5000,0 M1,1 L2,2")", R"( d="M0,0 L4520,0 M1,1 L2,2")"},
      {R"(x="250000")", R"(x="250000")"},                     // at the very start
      {"\nx=\"250000\"", "\nx=\"250000\""},                    // after a line break
      {R"( x='250000')", R"( x='250000')"},                   // single quotes
      {R"( x="250000)", R"( x="250000)"},                     // no closing quote
      {R"(<text x="5">y="250000"</text>)", R"(<text x="5">y="250000"</text>)"},  // no space before y
      {R"(<text x="5"> y="250000"</text>)", R"(<text x="5"> y="100000"</text>)"},
  };
  // The trace names the failing input, since every case runs in one test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(zorvik::sanitize_figure_svg(c.in), c.out);
  }
}

// Numbers are written with at most two decimals. A negative value that rounds to zero keeps its
// sign.
TEST(figure_sanitize_test, short_numbers) {
  EXPECT_EQ(zorvik::short_number_text(4520), "4520");
  EXPECT_EQ(zorvik::short_number_text(9.04), "9.04");
  EXPECT_EQ(zorvik::short_number_text(0.5), "0.5");
  EXPECT_EQ(zorvik::short_number_text(100000), "100000");
  EXPECT_EQ(zorvik::short_number_text(-0.001), "-0");
  EXPECT_EQ(zorvik::short_number_text(0.004), "0");
  EXPECT_EQ(zorvik::short_number_text(0.125), "0.12");  // an exact tie, to even
  // Overflowing literals count as not finite and come back as 0, while the separators between them
  // stay.
  EXPECT_EQ(zorvik::clamp_numbers("1e999,-1e999 5"), "0,0 5");
}

}  // namespace
