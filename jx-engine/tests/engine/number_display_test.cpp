// Significant-digit display, against the rule's table and CPython's '.Ng'.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "jx/number_display.h"
#include "test_support.h"

namespace jx {
namespace {

// format_sig keeps n significant digits. It uses fixed notation while the decimal exponent lies
// from -4 to below n, and exponent form with at least two exponent digits otherwise. Trailing
// zeros are dropped, n of 0 acts as 1, and exact ties round to even (2.5 at one digit gives 2).
// Rounding happens before the choice, so 999999.7 at six digits becomes 1e+06.
TEST(number_display_test, format_sig_cases) {
  struct Case {
    double x;
    unsigned n;
    const char* text;
  };
  const Case cases[] = {
      {1234.5, 6, "1234.5"},     {123456.7, 6, "123457"},   {1000000, 6, "1e+06"},
      {999999.7, 6, "1e+06"},    {0.1, 6, "0.1"},           {0.0001234, 6, "0.0001234"},
      {0.00001234, 6, "1.234e-05"}, {1e21, 6, "1e+21"},     {1e-7, 6, "1e-07"},
      {1e300, 6, "1e+300"},      {-1.5e-10, 6, "-1.5e-10"}, {3.14159265, 4, "3.142"},
      {100, 6, "100"},           {2.5, 1, "2"},             {5e-324, 6, "4.94066e-324"},
      {0.0, 6, "0"},             {-0.0, 6, "-0"},           {7.3, 0, "7"},
      {9.9999996, 6, "10"},      {99999.96, 6, "100000"},   {999999.6, 6, "1e+06"},
      {0.0001, 6, "0.0001"},     {0.00001, 6, "1e-05"},     {100000, 6, "100000"},
      {1234, 4, "1234"},         {12345, 4, "1.234e+04"},   {2.50, 6, "2.5"},
      {2.0, 6, "2"},             {1.5e7, 6, "1.5e+07"},
      {std::numeric_limits<double>::quiet_NaN(), 3, "nan"},
      {std::numeric_limits<double>::infinity(), 3, "inf"},
      {-std::numeric_limits<double>::infinity(), 0, "-inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_sig(c.x, c.n), c.text);
  }
  // Far more digits than a double holds: its exact decimal value, no padding.
  EXPECT_EQ(format_sig(1.0 / 3.0, 70000), "0.333333333333333314829616256247390992939472198486328125");
  // value_with_unit_text shows four significant digits and a space before a non-empty unit; an
  // empty unit adds nothing.
  EXPECT_EQ(value_with_unit_text(0.5, ""), "0.5");
  EXPECT_EQ(value_with_unit_text(12345.6, "m"), "1.235e+04 m");
  EXPECT_EQ(value_with_unit_text(M_PI, "m"), "3.142 m");
}

// CPython's format(x, '.Ng') follows the same rule (tools/gen/format_sig_table.py).
TEST(number_display_test, format_sig_agrees_with_cpython_g) {
  // Each row holds a double read through from_bits, a digit count and the expected text. An ASSERT
  // inside the lambda ends only that row's call. The row count keeps an empty or missing table
  // from passing.
  const size_t rows = jx::test::for_each_line("format_sig.tsv", [](const std::string& line) {
    const auto f = jx::test::split_tabs(line);
    ASSERT_EQ(f.size(), 3u) << line;
    const unsigned n = static_cast<unsigned>(std::stoul(std::string(f[1])));
    ASSERT_EQ(format_sig(jx::test::from_bits(f[0]), n), f[2]) << line;
  });
  EXPECT_GT(rows, 5000u);
}

// Edges of both logarithms: zero of either sign gives -HUGE_VAL, and a negative argument gives
// NaN. Infinity stays infinite, and log1p of a tiny x returns x itself.
TEST(number_display_test, logarithms) {
  EXPECT_EQ(log10_f64(1000.0), 3.0);
  EXPECT_EQ(log10_f64(0.0), -HUGE_VAL);
  EXPECT_EQ(log10_f64(-0.0), -HUGE_VAL);
  EXPECT_TRUE(std::isnan(log10_f64(-1.0)));
  EXPECT_EQ(log10_f64(HUGE_VAL), HUGE_VAL);
  EXPECT_EQ(log10_f64(5e-324), -323.3062153431158);
  EXPECT_EQ(log1p_f64(-1.0), -HUGE_VAL);
  EXPECT_TRUE(std::isnan(log1p_f64(-2.0)));
  EXPECT_EQ(log1p_f64(1e-300), 1e-300);
}

}  // namespace
}  // namespace jx
