// The short-precision logarithm against mpfr_log: wherever it answers, the
// same number to the last bit; it answers almost everywhere it may.
#include <gtest/gtest.h>

#include <mpfr.h>

#include <cstdint>
#include <random>
#include <string>

#include "procedures/common/mp_log.h"

namespace {

struct Number {
  mpfr_t v;
  explicit Number(mpfr_prec_t bits) { mpfr_init2(v, bits); }
  ~Number() { mpfr_clear(v); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
};

std::string text(mpfr_srcptr x) {
  char buffer[128];
  mpfr_snprintf(buffer, sizeof buffer, "%.40Rg (%Pu bits)", x, mpfr_get_prec(x));
  return buffer;
}

// Compares one x at the result precision `bits`; counts the answers given
// (x = 1, whose logarithm mpfr_log gives at once, is not asked).
void check(mpfr_srcptr x, mpfr_prec_t bits, uint64_t& answered, uint64_t& asked) {
  Number fast(bits), exact(bits);
  mpfr_log(exact.v, x, MPFR_RNDN);
  if (mpfr_cmp_ui(x, 1) == 0) {
    EXPECT_FALSE(hvnc::log_rounded_to_nearest(fast.v, x));
    return;
  }
  ++asked;
  if (!hvnc::log_rounded_to_nearest(fast.v, x)) return;
  ++answered;
  EXPECT_TRUE(mpfr_equal_p(fast.v, exact.v) && mpfr_signbit(fast.v) == mpfr_signbit(exact.v))
      << "log of " << text(x) << ": " << text(fast.v) << " instead of " << text(exact.v);
}

// x = (1 + f) 2^e with f drawn uniformly, at `bits` bits.
void random_number(mpfr_ptr x, std::mt19937_64& rng, int64_t e) {
  mpfr_set_ui(x, 0, MPFR_RNDN);
  const mpfr_prec_t bits = mpfr_get_prec(x);
  for (mpfr_prec_t done = 0; done < bits; done += 64) {
    mpfr_mul_2ui(x, x, 64, MPFR_RNDN);
    mpfr_add_ui(x, x, rng(), MPFR_RNDN);  // rounds the tail away at the end
  }
  mpfr_set_exp(x, static_cast<mpfr_exp_t>(e));
}

TEST(mp_log_test, the_integrand_range_at_86_bits) {
  // s / s0 in the SIR time integrand: (1/R0) / s0 up to 1.
  std::mt19937_64 rng(20261214);
  Number x(86);
  uint64_t answered = 0, asked = 0;
  for (int n = 0; n < 200000; ++n) {
    random_number(x.v, rng, n % 3 == 0 ? -1 : 0);  // [0.25, 0.5) and [0.5, 1)
    check(x.v, 86, answered, asked);
  }
  EXPECT_GE(answered, asked - 2);
}

TEST(mp_log_test, every_precision_and_exponent) {
  std::mt19937_64 rng(7);
  uint64_t answered = 0, asked = 0;
  for (int n = 0; n < 100000; ++n) {
    const auto in_bits = static_cast<mpfr_prec_t>(2 + rng() % 115);
    const auto out_bits = static_cast<mpfr_prec_t>(2 + rng() % 109);
    Number x(in_bits);
    const int64_t spread = n % 2 ? 4 : (int64_t{1} << 19);
    random_number(x.v, rng, static_cast<int64_t>(rng() % (2 * spread)) - spread);
    check(x.v, out_bits, answered, asked);
  }
  EXPECT_GE(answered, asked - 2);
}

// Next to 1 the logarithm is tiny and must keep its relative accuracy; at
// the edges of the reduction cells and at powers of two the reduction
// changes. log(1 + 2^-j) = 2^-j - 2^(-2j-1) + ... lies within 2^(-3j)
// relative of a number of 2j + 1 bits: from j of about 40 on (86 bits),
// those are the hard cases left to mpfr_log.
TEST(mp_log_test, near_one_cell_edges_and_powers_of_two) {
  uint64_t answered = 0, asked = 0, near_one_answered = 0, near_one_asked = 0;
  for (const mpfr_prec_t bits : {53, 86, 110, 116}) {
    Number x(bits);
    for (int j = 1; j <= bits; ++j) {
      for (const int sign : {-1, 1}) {
        mpfr_set_ui(x.v, 1, MPFR_RNDN);
        Number step(bits);
        mpfr_set_si_2exp(step.v, sign, -j, MPFR_RNDN);
        mpfr_add(x.v, x.v, step.v, MPFR_RNDN);  // 1 +- 2^-j
        check(x.v, bits > 110 ? 110 : bits, near_one_answered, near_one_asked);
      }
    }
    for (int cell = 96; cell <= 192; ++cell) {
      for (const int exponent : {-40, -1, 0, 1, 3}) {
        mpfr_set_ui_2exp(x.v, static_cast<unsigned long>(cell), exponent - 7, MPFR_RNDN);
        check(x.v, bits > 110 ? 110 : bits, answered, asked);
        mpfr_nextbelow(x.v);
        check(x.v, bits > 110 ? 110 : bits, answered, asked);
        mpfr_nextabove(x.v);
        mpfr_nextabove(x.v);
        check(x.v, bits > 110 ? 110 : bits, answered, asked);
      }
    }
  }
  EXPECT_GE(answered + 4, asked);  // 1 + ulp at 86 and 110 bits are hard cases too
  EXPECT_GT(near_one_answered, near_one_asked / 2);
}

TEST(mp_log_test, outside_its_range_it_leaves_the_answer_to_mpfr) {
  Number r(86), wide_r(111), x(86), wide_x(117);
  mpfr_set_d(x.v, 0.5, MPFR_RNDN);
  EXPECT_TRUE(hvnc::log_rounded_to_nearest(r.v, x.v));
  EXPECT_FALSE(hvnc::log_rounded_to_nearest(wide_r.v, x.v));  // result above 110 bits
  mpfr_set_d(wide_x.v, 0.5, MPFR_RNDN);
  EXPECT_FALSE(hvnc::log_rounded_to_nearest(r.v, wide_x.v));  // argument above 116 bits
  for (const double bad : {0.0, -0.5, 1.0}) {
    mpfr_set_d(x.v, bad, MPFR_RNDN);
    EXPECT_FALSE(hvnc::log_rounded_to_nearest(r.v, x.v)) << bad;
  }
  mpfr_set_inf(x.v, 1);
  EXPECT_FALSE(hvnc::log_rounded_to_nearest(r.v, x.v));
  mpfr_set_nan(x.v);
  EXPECT_FALSE(hvnc::log_rounded_to_nearest(r.v, x.v));
  mpfr_set_ui_2exp(x.v, 3, 1 << 20, MPFR_RNDN);  // |log2 x| beyond 2^20
  EXPECT_FALSE(hvnc::log_rounded_to_nearest(r.v, x.v));
}

}  // namespace
