// The fast fixed-point exponential, sine and cosine, checked against MPFR's
// own correctly rounded functions, the choice between them and MPFR, and
// their 256-bit arithmetic.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "jx/mp_fixed.h"
#include "modules/mp_test_util.h"

namespace jx {
namespace {

using namespace mptest;

mpz_class z(const char* text) { return mpz_class(text, 0); }

TEST(mp_fast_test, bigfloat_to_fixed) {
  struct Case {
    const char* x;
    uint64_t bits;
    const char* fixed;  // nullptr: nothing
  };
  const Case cases[] = {
      {"-2.5", 1, "-5"},
      {"-2.5", 0, "-2"},  // truncated toward zero
      {"2.75", 0, "2"},
      {"0.75", 2, "3"},
      {"1e-30", 64, "0"},
      {"0", 100, "0"},
      {"nan", 10, nullptr},
      {"-inf", 10, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " " + std::to_string(c.bits));
    auto f = bigfloat_to_fixed(big(c.x, 64), c.bits);
    ASSERT_EQ(f.has_value(), c.fixed != nullptr);
    if (f) {
      EXPECT_EQ(*f, z(c.fixed));
    }
  }
}

TEST(mp_fast_test, fixed_to_bigfloat) {
  auto x = fixed_to_bigfloat(z("3"), 2, 5, 64);  // 3/4 * 2^5
  ASSERT_TRUE(x);
  EXPECT_EQ(bigfloat_to_f64(*x), 24.0);
  auto zero = fixed_to_bigfloat(z("0"), 10, 1000000000, 64);
  ASSERT_TRUE(zero && zero->is_zero());
  // 2^28 is the last binary exponent allowed.
  EXPECT_TRUE(fixed_to_bigfloat(z("1"), 0, (int64_t{1} << 28) - 1, 64));
  EXPECT_FALSE(fixed_to_bigfloat(z("1"), 0, int64_t{1} << 28, 64));
  EXPECT_FALSE(fixed_to_bigfloat(z("-1"), 0, -(int64_t{1} << 28) - 2, 64));
  // Rounded to nearest, ties to even: 0b1011 at 3 bits is 12, 0b1001 is 8.
  EXPECT_EQ(bigfloat_to_f64(*fixed_to_bigfloat(z("11"), 0, 0, 3)), 12.0);
  EXPECT_EQ(bigfloat_to_f64(*fixed_to_bigfloat(z("9"), 0, 0, 3)), 8.0);
}

TEST(mp_fast_test, fixed256_arithmetic) {
  const mpz_class max256 = z("0xffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff");
  ASSERT_TRUE(to_fixed256(max256));
  EXPECT_FALSE(to_fixed256(max256 + 1));
  EXPECT_EQ(fixed256_to_bigint(*to_fixed256(-max256)), -max256);

  struct MulCase {
    const char *a, *b;
    unsigned shift;
    const char* r;  // nullptr: does not fit
  };
  const MulCase muls[] = {
      {"7", "3", 1, "10"},
      {"-7", "3", 1, "-11"},  // toward minus infinity
      {"-8", "3", 3, "-3"},
      {"-7", "-3", 1, "10"},
      {"0", "-5", 0, "0"},
      {"-1", "1", 200, "-1"},  // floor(-2^-200) = -1
      {"0x10000000000000000000000000000000000000000000000000000000000000000", "1", 0, nullptr},
      {"0x100000000000000000000000000000000", "0x100000000000000000000000000000000", 0, nullptr},
      {"0x100000000000000000000000000000000", "0x100000000000000000000000000000000", 1, "0x8000000000000000000000000000000000000000000000000000000000000000"},
  };
  for (const auto& c : muls) {
    SCOPED_TRACE(std::string(c.a) + " * " + c.b);
    auto a = to_fixed256(z(c.a)), b = to_fixed256(z(c.b));
    if (!a) {
      EXPECT_EQ(c.r, nullptr);
      continue;
    }
    auto r = fixed256_mul_shift(*a, *b, c.shift);
    ASSERT_EQ(r.has_value(), c.r != nullptr);
    if (r) {
      EXPECT_EQ(fixed256_to_bigint(*r), z(c.r));
      EXPECT_FALSE(r->neg && r->is_zero());
    }
  }

  auto add = [](const char* a, const char* b) { return fixed256_add(*to_fixed256(z(a)), *to_fixed256(z(b))); };
  EXPECT_EQ(fixed256_to_bigint(*add("5", "-7")), -2);
  EXPECT_EQ(fixed256_to_bigint(*add("-5", "7")), 2);
  auto zero = add("-5", "5");
  ASSERT_TRUE(zero);
  EXPECT_TRUE(zero->is_zero() && !zero->neg);
  EXPECT_FALSE(fixed256_add(*to_fixed256(max256), *to_fixed256(z("1"))));
  EXPECT_TRUE(fixed256_add(*to_fixed256(max256), *to_fixed256(z("-1"))));

  EXPECT_EQ(fixed256_to_bigint(fixed256_div_small(*to_fixed256(z("-7")), 2)), -3);  // toward zero
  const Fixed256 tiny = fixed256_div_small(*to_fixed256(z("-1")), 3);
  EXPECT_TRUE(tiny.is_zero() && !tiny.neg);
  EXPECT_EQ(fixed256_to_bigint(fixed256_div_small(*to_fixed256(max256), 640000)), max256 / 640000);
}

// Fixed seed; every failure names its input.
struct Sweep {
  std::mt19937_64 rng{20115};
  BigFloat next(uint64_t p, double scale) {
    std::uniform_real_distribution<double> u(-1, 1);
    BigFloat x = BigFloat::from_double(u(rng) * scale, p);
    // More bits than a double: add a random low part.
    BigFloat lo = BigFloat::from_double(u(rng) * scale * 0x1p-60, 64);
    mpfr_add(x.get(), x.get(), lo.get(), MPFR_RNDN);
    return x;
  }
};

std::string text(const BigFloat& x) {
  char* buf = nullptr;
  mpfr_asprintf(&buf, "%.40Rg", x.get());
  std::string s = buf;
  mpfr_free_str(buf);
  return s;
}

TEST(mp_fast_test, exp_against_mpfr) {
  Sweep sweep;
  for (uint64_t p : {54u, 64u, 86u, 113u, 150u, 202u, 203u, 256u, 333u, 600u, 1024u}) {
    for (double scale : {1e-3, 1.0, 30.0, 700.0, 9e5}) {
      for (int i = 0; i < 40; ++i) {
        const BigFloat x = sweep.next(p, scale);
        SCOPED_TRACE("exp(" + text(x) + ") at " + std::to_string(p));
        auto fast = mp_exp_fast(x, p);
        ASSERT_TRUE(fast);
        BigFloat want(p);
        mpfr_exp(want.get(), x.get(), MPFR_RNDN);
        EXPECT_LE(ulps(*fast, want, p), 1);
        // The heap-free route and the big-integer route agree bit for bit.
        auto slow = mp_exp_fast(x, p, FixedRoute::BigInt);
        ASSERT_TRUE(slow);
        EXPECT_TRUE(mpfr_equal_p(fast->get(), slow->get()));
      }
    }
  }
}

TEST(mp_fast_test, sin_cos_against_mpfr) {
  Sweep sweep;
  for (uint64_t p : {54u, 64u, 113u, 186u, 187u, 200u, 333u, 1024u}) {
    for (double scale : {1e-6, 1.0, 100.0, 2e6, 1e14}) {
      for (int i = 0; i < 30; ++i) {
        const BigFloat x = sweep.next(p, scale);
        for (int which = 0; which < 2; ++which) {
          SCOPED_TRACE((which ? "cos(" : "sin(") + text(x) + ") at " + std::to_string(p));
          auto fast = mp_sin_cos_fast_route(x, p, which, FixedRoute::Auto);
          ASSERT_TRUE(fast);
          BigFloat want(p);
          (which ? mpfr_cos : mpfr_sin)(want.get(), x.get(), MPFR_RNDN);
          EXPECT_LE(ulps(*fast, want, p), 1);
          auto slow = mp_sin_cos_fast_route(x, p, which, FixedRoute::BigInt);
          ASSERT_TRUE(slow);
          EXPECT_TRUE(mpfr_equal_p(fast->get(), slow->get()));
        }
      }
    }
  }
}

TEST(mp_fast_test, exp_edges) {
  // Outside the fast range MPFR answers: 1025 bits, |x| >= 10^6, x = 0.
  EXPECT_FALSE(mp_exp_fast(big("0.5", 1025), 1025));
  EXPECT_TRUE(mp_exp_fast(big("0.5", 1024), 1024));
  EXPECT_FALSE(mp_exp_fast(big("1e6", 64), 113));
  EXPECT_TRUE(mp_exp_fast(big("999999.9", 64), 113));
  EXPECT_FALSE(mp_exp_fast(big("0", 64), 113));
  EXPECT_EQ(bigfloat_to_f64(mp_exp(big("0", 64), 113)), 1.0);
  EXPECT_EQ(bigfloat_to_f64(mp_exp(big("0.5", 1025), 1025)), std::exp(0.5));
  const BigFloat at_minus_inf = mp_exp(big("-inf", 64), 113);
  EXPECT_TRUE(at_minus_inf.is_zero() && !mpfr_signbit(at_minus_inf.get()));
  EXPECT_TRUE(mp_exp(big("nan", 64), 113).is_nan());
  EXPECT_TRUE(mp_exp(big("inf", 64), 113).is_inf());
  // Below 2^-(p+48) the fixed-point argument is 0 and the result exactly 1.
  auto one = mp_exp_fast(big("1e-60", 64), 113);
  ASSERT_TRUE(one);
  EXPECT_EQ(mpfr_cmp_ui(one->get(), 1), 0);
  // MPFR's exponent range holds e^(10^8).
  EXPECT_TRUE(mp_exp(big("1e8", 64), 113).is_finite());
}

TEST(mp_fast_test, sin_cos_edges) {
  EXPECT_FALSE(mp_sin_cos_fast(big("0", 64), 113, SinCos::Sin));
  EXPECT_EQ(bigfloat_to_f64(mp_cos(big("0", 64), 113)), 1.0);
  EXPECT_TRUE(mp_sin(big("0", 64), 113).is_zero());
  EXPECT_FALSE(mp_sin_cos_fast(big("1e15", 64), 113, SinCos::Sin));
  EXPECT_TRUE(mp_sin_cos_fast(big("9.9e14", 64), 113, SinCos::Sin));
  EXPECT_FALSE(mp_sin_cos_fast(big("0.5", 1025), 1025, SinCos::Cos));
  EXPECT_TRUE(mp_sin(big("nan", 64), 113).is_nan());

  // sin(-pi/2) = -1: k = -1 gives quadrant 3, the cosine series negated.
  BigFloat half_pi = mp_pi(113);
  mpfr_div_2ui(half_pi.get(), half_pi.get(), 1, MPFR_RNDN);
  mpfr_neg(half_pi.get(), half_pi.get(), MPFR_RNDN);
  auto s = mp_sin_cos_fast(half_pi, 113, SinCos::Sin);
  ASSERT_TRUE(s);
  EXPECT_EQ(mpfr_cmp_si(s->get(), -1), 0);

  // The BigFloat nearest pi at 200 bits: the reduced argument is below
  // 2^-190, the reduction is redone wider, and the tiny result keeps 200 bits.
  const BigFloat pi = mp_pi(200);
  auto tiny = mp_sin_cos_fast(pi, 200, SinCos::Sin);
  ASSERT_TRUE(tiny);
  BigFloat want(200);
  mpfr_sin(want.get(), pi.get(), MPFR_RNDN);
  EXPECT_LT(mpfr_get_exp(want.get()), -190);
  EXPECT_LE(ulps(*tiny, want, 200), 1);

  // Near 2^20 * pi/2 the wide constant (96 extra bits) reduces the argument.
  const BigFloat wide = big("1647099.3291652", 113);
  auto w = mp_sin_cos_fast(wide, 113, SinCos::Cos);
  ASSERT_TRUE(w);
  mpfr_cos(want.get(), wide.get(), MPFR_RNDN);
  EXPECT_LE(ulps(*w, want, 113), 1);
}

// mp_exp, mp_sin and mp_cos take the kernels only where they are the quicker
// and MPFR elsewhere; either way the bits are MPFR's correctly rounded ones,
// on both sides of every precision where the choice changes.
TEST(mp_fast_test, the_choice_of_kernel_or_mpfr_changes_no_bits) {
  Sweep sweep;
  for (uint64_t p : {54u, 64u, 113u, 384u, 385u, 416u, 417u, 600u, 1024u, 1025u}) {
    for (double scale : {1e-3, 1.0, 30.0, 700.0}) {
      for (int i = 0; i < 25; ++i) {
        const BigFloat x = sweep.next(p, scale);
        SCOPED_TRACE(text(x) + " at " + std::to_string(p));
        BigFloat want(p);
        mpfr_exp(want.get(), x.get(), MPFR_RNDN);
        EXPECT_TRUE(mpfr_equal_p(mp_exp(x, p).get(), want.get())) << "exp";
        mpfr_sin(want.get(), x.get(), MPFR_RNDN);
        EXPECT_TRUE(mpfr_equal_p(mp_sin(x, p).get(), want.get())) << "sin";
        mpfr_cos(want.get(), x.get(), MPFR_RNDN);
        EXPECT_TRUE(mpfr_equal_p(mp_cos(x, p).get(), want.get())) << "cos";
      }
    }
  }
}

TEST(mp_fast_test, constant_cache_holds_64_entries) {
  std::thread t([] {
    EXPECT_EQ(fixed_constant_cache_size(), 0u);
    for (uint64_t bits = 100; bits < 164; ++bits) ASSERT_TRUE(fixed_constant(FixedConstant::Ln2, bits));
    EXPECT_EQ(fixed_constant_cache_size(), 64u);
    ASSERT_TRUE(fixed_constant(FixedConstant::Ln2, 100));  // a hit adds nothing
    EXPECT_EQ(fixed_constant_cache_size(), 64u);
    ASSERT_TRUE(fixed_constant(FixedConstant::HalfPi, 100));  // the 65th empties the cache first
    EXPECT_EQ(fixed_constant_cache_size(), 1u);
  });
  t.join();
  // The constants themselves: ln 2 with bits + 32 fraction bits, pi/2 shifted.
  const mpz_class ln2 = *fixed_constant(FixedConstant::Ln2, 32);
  EXPECT_EQ(mpz_sizeinbase(ln2.get_mpz_t(), 2), 64u);  // 0.693 * 2^64
  const mpz_class hp = *fixed_constant(FixedConstant::HalfPi, 32);
  const mpz_class hpw = *fixed_constant(FixedConstant::HalfPiWide, 32);
  const mpz_class gap = (hpw >> 64) - hp;
  EXPECT_LE(abs(gap), 1);
}

}  // namespace
}  // namespace jx
