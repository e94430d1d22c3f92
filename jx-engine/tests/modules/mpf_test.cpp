// Working precision, BigFloat conversions, constants and decimal reading.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "jx/convert.h"
#include "jx/mpf.h"

namespace jx {
namespace {

// Puts the thread's precision back whatever a test does.
struct PrecisionGuard {
  uint64_t saved = working_precision();
  ~PrecisionGuard() { set_precision_bits(saved); }
};

BigFloat third(uint64_t bits) {
  BigFloat x(bits);
  mpfr_set_ui(x.get(), 1, MPFR_RNDN);
  mpfr_div_ui(x.get(), x.get(), 3, MPFR_RNDN);
  return x;
}

TEST(mpf_test, precision_is_per_thread_and_starts_at_53) {
  PrecisionGuard g;
  set_precision_bits(86);
  EXPECT_EQ(working_precision(), 86u);
  uint64_t other = 0;
  std::thread t([&] { other = working_precision(); });
  t.join();
  EXPECT_EQ(other, 53u);
  EXPECT_TRUE(bigfloat_to_value(third(100)).is_mpf());
  set_precision_bits(53);
  EXPECT_TRUE(bigfloat_to_value(third(100)).is_float());
}

TEST(mpf_test, bigfloat_to_f64) {
  EXPECT_EQ(bigfloat_to_f64(third(200)), 1.0 / 3.0);
  BigFloat big(64);
  mpfr_set_ui_2exp(big.get(), 1, 2000, MPFR_RNDN);
  EXPECT_EQ(bigfloat_to_f64(big), HUGE_VAL);
  BigFloat negzero = BigFloat::from_double(-0.0, 64);
  EXPECT_FALSE(std::signbit(bigfloat_to_f64(negzero)));
  EXPECT_TRUE(std::isnan(bigfloat_to_f64(BigFloat(64))));
  // Subnormal results are rounded once: 3 * 2^-1076 is 0.75 ulp -> 2^-1074.
  BigFloat tiny(64);
  mpfr_set_ui_2exp(tiny.get(), 3, -1076, MPFR_RNDN);
  EXPECT_EQ(bigfloat_to_f64(tiny), 5e-324);
  // Ties go to even: 1 + 2^-53 -> 1.0, 1 + 3*2^-53 -> 1 + 2^-51.
  BigFloat tie(128);
  mpfr_set_ui(tie.get(), 1, MPFR_RNDN);
  mpfr_add(tie.get(), tie.get(), BigFloat::from_double(std::ldexp(1.0, -53), 64).get(), MPFR_RNDN);
  EXPECT_EQ(bigfloat_to_f64(tie), 1.0);
}

TEST(mpf_test, round_bigfloat) {
  // 128 bits all set, rounded to 64: carries out to the next power of two and
  // keeps its precision.
  BigFloat x(128);
  mpfr_set_ui_2exp(x.get(), 1, 128, MPFR_RNDN);
  mpfr_sub_ui(x.get(), x.get(), 1, MPFR_RNDN);  // 2^128 - 1, exact in 128 bits
  BigFloat r = round_bigfloat(x, 64);
  EXPECT_EQ(r.precision(), 128u);
  EXPECT_EQ(mpfr_cmp_ui_2exp(r.get(), 1, 128), 0);
  // Ties to even: 2^64 + 1 (65 bits) rounded to 64 bits is 2^64; 2^64 + 3 goes up.
  BigFloat t(128);
  mpfr_set_ui_2exp(t.get(), 1, 64, MPFR_RNDN);
  mpfr_add_ui(t.get(), t.get(), 1, MPFR_RNDN);
  EXPECT_EQ(mpfr_cmp_ui_2exp(round_bigfloat(t, 64).get(), 1, 64), 0);
  // c = 0 and c at or above the precision leave x unchanged.
  EXPECT_EQ(mpfr_cmp(round_bigfloat(x, 0).get(), x.get()), 0);
  EXPECT_EQ(mpfr_cmp(round_bigfloat(x, 500).get(), x.get()), 0);
}

TEST(mpf_test, value_to_bigfloat) {
  PrecisionGuard g;
  set_precision_bits(86);
  auto one = value_to_bigfloat(ScriptValue::from_bool(true));
  ASSERT_TRUE(one);
  EXPECT_EQ(mpfr_cmp_ui(one->get(), 1), 0);
  EXPECT_EQ(one->precision(), 86u);
  EXPECT_FALSE(value_to_bigfloat(ScriptValue::from_complex(1, 0)));
  EXPECT_FALSE(value_to_bigfloat(new_str("1")));
  // An mpf keeps its own precision.
  auto m = value_to_bigfloat(new_mpf(third(200)));
  EXPECT_EQ(m->precision(), 200u);
  // A Fraction is divided at the working precision.
  auto q = value_to_bigfloat(fraction_value(Rational::from_ints(1, 3)));
  EXPECT_EQ(mpfr_cmp(q->get(), round_bigfloat(third(86), 86).get()), 0);
  // Below 64 bits of working precision the conversion still uses 64.
  set_precision_bits(20);
  EXPECT_EQ(value_to_bigfloat(ScriptValue::from_int(3))->precision(), 64u);
}

TEST(mpf_test, constants_and_decimal_reading) {
  EXPECT_EQ(bigfloat_to_f64(mp_pi(200)), M_PI);
  EXPECT_EQ(bigfloat_to_f64(mp_e(200)), M_E);
  // A second call at the same precision gives the identical value.
  EXPECT_EQ(mpfr_cmp(mp_e(113).get(), mp_e(113).get()), 0);
  BigFloat half = parse_decimal_bigfloat("0.5", 100);
  EXPECT_EQ(mpfr_cmp_d(half.get(), 0.5), 0);
  EXPECT_TRUE(parse_decimal_bigfloat("abc", 100).is_nan());
  EXPECT_TRUE(parse_decimal_bigfloat(" 1", 100).is_nan());
  EXPECT_TRUE(parse_decimal_bigfloat("1@5", 100).is_nan());
  EXPECT_TRUE(parse_decimal_bigfloat("inf", 100).is_inf());
  EXPECT_EQ(mpfr_cmp_d(parse_decimal_bigfloat("-1.25E2", 100).get(), -125.0), 0);
}

TEST(mpf_test, bigint_to_bigfloat_routes) {
  const mpz_class max64("9223372036854775807", 10);
  EXPECT_EQ(mpfr_cmp_si(bigint_to_bigfloat(mpz_class(-5), 10).get(), -5), 0);
  BigFloat a = bigint_to_bigfloat(max64, 64);
  EXPECT_EQ(mpfr_cmp_z(a.get(), max64.get_mpz_t()), 0);
  BigFloat b = bigint_to_bigfloat(max64 + 1, 100);
  EXPECT_EQ(mpfr_cmp_z(b.get(), mpz_class(max64 + 1).get_mpz_t()), 0);
}

TEST(mpf_test, mp_pow) {
  BigFloat r = mp_pow(BigFloat::from_double(2.0, 64), BigFloat::from_double(0.5, 64), 200);
  EXPECT_EQ(bigfloat_to_f64(r), std::sqrt(2.0));
  EXPECT_EQ(r.precision(), 200u);
}

}  // namespace
}  // namespace jx
