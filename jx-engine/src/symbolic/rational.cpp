// Rational numbers and the correctly rounded big-number conversions.
#include "jx/rational.h"

#include <mpfr.h>

#include <cmath>
#include <limits>

namespace jx {

namespace {

// Rounds the exact value that `set` writes, in one step, to the nearest
// double (ties to even), subnormals and overflow included. `set(x, rnd)`
// stores the value into x at x's precision with rounding mode rnd and returns
// MPFR's ternary value.
template <class SetFn>
double round_to_double(SetFn set) {
  mpfr_t probe;
  mpfr_init2(probe, 64);
  // Rounding toward zero never changes the binary exponent.
  const int exact = set(probe, MPFR_RNDZ) == 0;
  double result;
  if (!mpfr_regular_p(probe)) {
    result = mpfr_get_d(probe, MPFR_RNDN);  // zero, infinity or NaN
    if (mpfr_zero_p(probe)) result = 0.0;
  } else {
    const bool neg = mpfr_sgn(probe) < 0;
    const mpfr_exp_t e = mpfr_get_exp(probe);  // value in [2^(e-1), 2^e)
    if (e > 1024) {
      result = HUGE_VAL;
    } else {
      // Bits available down to the smallest subnormal 2^-1074.
      const mpfr_exp_t bits = e >= -1021 ? 53 : e + 1074;
      if (bits <= 0) {
        // |value| < 2^-1074: only [2^-1075, 2^-1074) rounds up, and the
        // exact tie 2^-1075 goes to the even neighbour 0.
        result = 0.0;
        if (bits == 0) {
          mpfr_abs(probe, probe, MPFR_RNDN);
          const bool tie = exact && mpfr_cmp_ui_2exp(probe, 1, -1075) == 0;
          if (!tie) result = std::ldexp(1.0, -1074);
        }
      } else {
        mpfr_t t;
        mpfr_init2(t, bits);
        set(t, MPFR_RNDN);
        mpfr_abs(t, t, MPFR_RNDN);
        result = mpfr_get_d(t, MPFR_RNDN);  // exact: t has at most 53 bits in range
        mpfr_clear(t);
      }
    }
    if (neg) result = -result;
  }
  mpfr_clear(probe);
  return result;
}

}  // namespace

double mpfr_nearest_double(mpfr_srcptr x) {
  return round_to_double([&](mpfr_ptr t, mpfr_rnd_t r) { return mpfr_set(t, x, r); });
}

double bigint_to_double(const mpz_class& n) {
  if (mpz_fits_slong_p(n.get_mpz_t())) {
    long v = mpz_get_si(n.get_mpz_t());
    // |v| < 2^53 converts exactly; larger ones need correct rounding too.
    if (v > -(1L << 53) && v < (1L << 53)) return static_cast<double>(v);
  }
  return round_to_double([&](mpfr_ptr x, mpfr_rnd_t r) { return mpfr_set_z(x, n.get_mpz_t(), r); });
}

double mpq_to_double(mpq_srcptr q) {
  return round_to_double([&](mpfr_ptr x, mpfr_rnd_t r) { return mpfr_set_q(x, q, r); });
}

bool bigint_fits_i64(const mpz_class& n) {
  static_assert(sizeof(long) == 8, "64-bit longs expected");
  return mpz_fits_slong_p(n.get_mpz_t()) != 0;
}

int64_t bigint_get_i64(const mpz_class& n) { return mpz_get_si(n.get_mpz_t()); }

mpz_class bigint_from_i64(int64_t v) { return mpz_class(static_cast<long>(v)); }

mpz_class bigint_from_u64(uint64_t v) { return mpz_class(static_cast<unsigned long>(v)); }

std::string bigint_decimal(const mpz_class& n) { return n.get_str(10); }

Rational::Rational(const mpz_class& n, const mpz_class& d) : q_(n, d) { q_.canonicalize(); }

Rational::Rational(const mpq_class& q) : q_(q) { q_.canonicalize(); }

Rational Rational::from_ints(int64_t n, uint64_t d) {
  return Rational(bigint_from_i64(n), bigint_from_u64(d));
}

Rational Rational::from_int(int64_t n) { return Rational(bigint_from_i64(n)); }

void Rational::add_product(const Rational& a, const Rational& b) {
  if (is_integer() && a.is_integer() && b.is_integer()) {
    mpz_addmul(q_.get_num_mpz_t(), a.num_ptr(), b.num_ptr());
    return;
  }
  q_ += a.q_ * b.q_;
}

Rational Rational::reciprocal() const {
  Rational r;
  mpq_inv(r.q_.get_mpq_t(), q_.get_mpq_t());
  return r;
}

Rational Rational::pow(uint64_t n) const {
  // Numerator and denominator stay coprime under powers: no reduction needed.
  Rational r;
  mpz_pow_ui(r.q_.get_num_mpz_t(), num_ptr(), n);
  mpz_pow_ui(r.q_.get_den_mpz_t(), den_ptr(), n);
  return r;
}

mpz_class Rational::floor() const {
  mpz_class f;
  mpz_fdiv_q(f.get_mpz_t(), num_ptr(), den_ptr());
  return f;
}

}  // namespace jx
