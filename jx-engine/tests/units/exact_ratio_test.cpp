// Exact exponents: the reading of exponent texts and the reduced arithmetic
// of dimensions.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "jx/units.h"

namespace {

using jx::units::add_dims;
using jx::units::make_ratio;
using jx::units::parse_exact_rational;
using jx::units::Ratio64;
using jx::units::scale_dim;

// One exponent text and the ratio it should read as; an empty want means the text is refused.
struct RationalCase {
  std::string_view text;
  std::optional<Ratio64> want;
};
// Each wanted ratio is reduced with a positive denominator: "-6/-4" reads as 3/2 and "1/-2" as
// -1/2.
const RationalCase kRationalCases[] = {
    {"-2", Ratio64{-2, 1}},
    {"0", Ratio64{0, 1}},
    {"1", Ratio64{1, 1}},
    {"+3", Ratio64{3, 1}},
    {" 3 ", Ratio64{3, 1}},
    {"1/2", Ratio64{1, 2}},
    {"2/4", Ratio64{1, 2}},
    {"1/-2", Ratio64{-1, 2}},
    {"-6/-4", Ratio64{3, 2}},
    {" 1 / 2 ", Ratio64{1, 2}},
    {"0/5", Ratio64{0, 1}},
    {"2.5", Ratio64{5, 2}},
    {"-0.5", Ratio64{-1, 2}},
    {".5", Ratio64{1, 2}},
    {"-.5", Ratio64{-1, 2}},
    {"3.", Ratio64{3, 1}},
    {"1.500", Ratio64{3, 2}},
    {"0.000000000000000001",
     Ratio64{1, 1000000000000000000}},        // 18 fraction digits: the last that fit
    {"0.0000000000000000001", std::nullopt},  // 19: 10^19 does not fit
    {"9223372036854775807", Ratio64{INT64_MAX, 1}},
    {"-9223372036854775808", Ratio64{INT64_MIN, 1}},
    {"9223372036854775808", std::nullopt},
    {"1/-9223372036854775808", std::nullopt},  // the sign cannot move to the numerator
    {"2/-9223372036854775808", Ratio64{-1, 4611686018427387904}},  // unless the fraction reduces
    {"", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"x", std::nullopt},
    {"1/0", std::nullopt},
    {"1/2/3", std::nullopt},
    {"1.5/2", std::nullopt},
    {"1.2.3", std::nullopt},
    {".", std::nullopt},
    {"1e3", std::nullopt},
    {"1 2", std::nullopt},
    {"--1", std::nullopt},
};

TEST(exact_ratio_test, parse_exact_rational) {
  for (const auto& c : kRationalCases) {
    // Every case shares one EXPECT, so the trace names the text that failed.
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(parse_exact_rational(c.text), c.want);
  }
}

TEST(exact_ratio_test, make_ratio) {
  // The gcd 2 is divided out and the sign moves to the numerator: 6/-4 becomes -3/2.
  EXPECT_EQ(make_ratio(6, -4), (Ratio64{-3, 2}));
  // Zero comes out as 0/1 whatever the sign of the denominator.
  EXPECT_EQ(make_ratio(0, -7), (Ratio64{0, 1}));
  EXPECT_EQ(make_ratio(1, 0), std::nullopt);
  // Reducing first gives 1/1 without ever negating INT64_MIN; 1/INT64_MIN cannot reduce and its
  // sign cannot move, so it is refused.
  EXPECT_EQ(make_ratio(INT64_MIN, INT64_MIN), (Ratio64{1, 1}));
  EXPECT_EQ(make_ratio(1, INT64_MIN), std::nullopt);
}

TEST(exact_ratio_test, dimension_arithmetic) {
  jx::Dim a{}, b{};
  a[0] = {1, 2};
  a[1] = {-3, 1};
  b[0] = {1, 3};
  b[1] = {2, 1};
  // The third argument is the sign applied to b: 1/2 + 1/3 = 5/6 and -3 + 2 = -1, while with -1
  // the results are 1/2 - 1/3 = 1/6 and -3 - 2 = -5.
  auto sum = add_dims(a, b, 1);
  ASSERT_TRUE(sum);
  EXPECT_EQ((*sum)[0], (Ratio64{5, 6}));
  EXPECT_EQ((*sum)[1], (Ratio64{-1, 1}));
  auto diff = add_dims(a, b, -1);
  ASSERT_TRUE(diff);
  EXPECT_EQ((*diff)[0], (Ratio64{1, 6}));
  EXPECT_EQ((*diff)[1], (Ratio64{-5, 1}));
  // Each exponent is multiplied by -2/3, so 1/2 becomes -1/3 and -3 becomes 2.
  auto scaled = scale_dim(a, Ratio64{-2, 3});
  ASSERT_TRUE(scaled);
  EXPECT_EQ((*scaled)[0], (Ratio64{-1, 3}));
  EXPECT_EQ((*scaled)[1], (Ratio64{2, 1}));
  // Results beyond 64 bits are refused, not wrapped.
  jx::Dim big{};
  big[2] = {INT64_MAX, 1};
  jx::Dim one{};
  one[2] = {1, 1};
  // INT64_MAX + 1 overflows, while INT64_MAX - 1 fits.
  EXPECT_FALSE(add_dims(big, one, 1));
  EXPECT_TRUE(add_dims(big, one, -1));
  jx::Dim low{};
  low[2] = {INT64_MIN, 1};
  // INT64_MIN doubled overflows, but INT64_MIN minus itself is 0.
  EXPECT_FALSE(add_dims(low, low, 1));
  EXPECT_TRUE(add_dims(low, low, -1));
  // Scaling by -1 would negate INT64_MIN, and scaling by 2 would double INT64_MAX; neither fits.
  EXPECT_FALSE(scale_dim(low, Ratio64{-1, 1}));
  EXPECT_FALSE(scale_dim(big, Ratio64{2, 1}));
}

}  // namespace
