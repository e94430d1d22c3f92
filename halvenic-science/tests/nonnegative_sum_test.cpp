// The fixed-point sum of non-negative doubles against math.fsum: the same
// double, ties and subnormals included.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "jx/math_module.h"
#include "procedures/common/nonnegative_sum.h"

namespace {

double fsum(const std::vector<double>& xs) { return jx::math_fsum(jx::new_float_list(xs))->as_float(); }

void expect_same(const std::vector<double>& xs) {
  const auto got = hvnc::nonnegative_fsum(xs);
  ASSERT_TRUE(got.has_value());
  const double want = fsum(xs);
  EXPECT_EQ(std::bit_cast<uint64_t>(*got), std::bit_cast<uint64_t>(want))
      << std::hexfloat << *got << " vs " << want << " over " << xs.size() << " items";
}

TEST(nonnegative_sum_test, ties_and_edges) {
  const double tiny = 0x1p-1074;
  const std::vector<std::vector<double>> cases = {
      {},
      {0.0, -0.0},
      {1.0, 0x1p-53},                      // a tie: to even, 1.0
      {1.0 + 0x1p-52, 0x1p-53},            // a tie: to even, upwards
      {1.0, 0x1p-53, 0x1p-1074},           // just above the tie
      {1.0, 0x1p-53, tiny, tiny},
      {tiny, tiny, tiny},                  // subnormal sums
      {0x1p-1022, -0.0, 0x1.fffffffffffffp-1023},
      {0x1.fffffffffffffp+39, 0x1.fffffffffffffp+39},
      {1e-300, 1e-310, 1.0, 1e-17, 3e-17},
  };
  for (const auto& c : cases) expect_same(c);
}

TEST(nonnegative_sum_test, random_terms) {
  std::mt19937_64 rng(42);
  for (int n = 0; n < 20000; ++n) {
    std::vector<double> xs(1 + rng() % 200);
    const int spread = n % 3 == 0 ? 60 : n % 3 == 1 ? 1100 : 8;
    for (double& x : xs) {
      x = std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % spread) - 53);
      if (rng() % 7 == 0) x = std::exp(-std::ldexp(static_cast<double>(rng() >> 11), -46));  // exp of [-128, 0]
    }
    if (n % 5 == 0) {
      // Powers of two next to the last bit of 1: exact ties and near ties.
      const double near_ties[] = {1.0, 1.0 + 0x1p-52, 0x1p-52, 0x1p-53, 0x1p-54, 0x1p-105, 0x1p-106, 3 * 0x1p-54};
      for (double& x : xs) x = near_ties[rng() % 8];
    }
    expect_same(xs);
  }
}

TEST(nonnegative_sum_test, leaves_other_items_to_fsum) {
  for (const double bad : {-1.0, double(NAN), double(INFINITY), 0x1p40}) {
    const std::vector<double> xs = {1.0, bad};
    EXPECT_FALSE(hvnc::nonnegative_fsum(xs).has_value()) << bad;
  }
  EXPECT_TRUE(hvnc::nonnegative_fsum(std::vector<double>{0x1.fffffffffffffp+39}).has_value());
}

}  // namespace
