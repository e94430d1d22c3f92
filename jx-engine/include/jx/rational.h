// Rational: an exact fraction of big integers, always reduced with a positive
// denominator (zero is 0/1). The payload of Fraction values, of symbolic
// numbers and of polynomial coefficients.
//
// Big integers are GMP's mpz_class. Conversions to double go through MPFR so
// they are correctly rounded (mpz_get_d and mpq_get_d truncate).
#pragma once

#include <gmpxx.h>
#include <mpfr.h>

#include <compare>
#include <cstdint>
#include <string>

namespace jx {

// Nearest double to an integer / a rational, ties to even; beyond the double
// range an infinity of the right sign; below it a correctly rounded subnormal
// or zero.
double bigint_to_double(const mpz_class& n);
double mpq_to_double(mpq_srcptr q);
double mpfr_nearest_double(mpfr_srcptr x);

// Whether an integer fits in a signed 64-bit integer, and reading it.
bool bigint_fits_i64(const mpz_class& n);
int64_t bigint_get_i64(const mpz_class& n);  // precondition: fits
mpz_class bigint_from_i64(int64_t v);
mpz_class bigint_from_u64(uint64_t v);

// Decimal digits of an integer, with "-" for negatives. No digit limit.
std::string bigint_decimal(const mpz_class& n);

class Rational {
 public:
  Rational() = default;  // 0/1
  explicit Rational(const mpz_class& n) : q_(n) {}
  // n/d reduced; d must not be zero.
  Rational(const mpz_class& n, const mpz_class& d);
  explicit Rational(const mpq_class& q);
  // rational_from_ints: n/d from small integers, reduced (d > 0).
  static Rational from_ints(int64_t n, uint64_t d);
  static Rational from_int(int64_t n);

  mpz_class num() const { return q_.get_num(); }
  mpz_class den() const { return q_.get_den(); }
  mpz_srcptr num_ptr() const { return q_.get_num_mpz_t(); }
  mpz_srcptr den_ptr() const { return q_.get_den_mpz_t(); }
  mpq_srcptr raw() const { return q_.get_mpq_t(); }
  const mpq_class& q() const { return q_; }

  bool is_zero() const { return sgn(q_) == 0; }
  bool is_integer() const { return mpz_cmp_ui(den_ptr(), 1) == 0; }
  bool is_one() const { return is_integer() && mpz_cmp_ui(num_ptr(), 1) == 0; }
  int sign() const { return sgn(q_); }
  double to_double() const { return mpq_to_double(raw()); }

  Rational operator-() const { return Rational(mpq_class(-q_)); }
  Rational abs() const { return Rational(mpq_class(::abs(q_))); }
  // Precondition: not zero.
  Rational reciprocal() const;
  // Binary exponentiation, r ** 0 is 1.
  Rational pow(uint64_t n) const;
  // floor(this)
  mpz_class floor() const;

  friend Rational operator+(const Rational& a, const Rational& b) { return Rational(mpq_class(a.q_ + b.q_)); }
  friend Rational operator-(const Rational& a, const Rational& b) { return Rational(mpq_class(a.q_ - b.q_)); }
  friend Rational operator*(const Rational& a, const Rational& b) { return Rational(mpq_class(a.q_ * b.q_)); }
  // Precondition: b is not zero.
  friend Rational operator/(const Rational& a, const Rational& b) { return Rational(mpq_class(a.q_ / b.q_)); }
  Rational& operator+=(const Rational& b) { q_ += b.q_; return *this; }
  // this += a * b. Integers multiply and add in place, without the
  // temporaries and the reductions of the two rational operations.
  void add_product(const Rational& a, const Rational& b);
  // The 64-bit words of the numerator, and of the denominator when it is
  // not 1: what arithmetic on the number costs.
  uint64_t words() const { return mpz_size(num_ptr()) + (is_integer() ? 0 : mpz_size(den_ptr())); }
  Rational& operator*=(const Rational& b) { q_ *= b.q_; return *this; }
  friend bool operator==(const Rational& a, const Rational& b) { return mpq_equal(a.raw(), b.raw()) != 0; }
  friend std::strong_ordering operator<=>(const Rational& a, const Rational& b) {
    int c = cmp(a.q_, b.q_);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
  }

 private:
  mpq_class q_;
};

// rational_add / rational_sub / rational_pow of the symbolic services.
inline Rational rational_add(Rational a, const Rational& b) { a += b; return a; }
inline Rational rational_sub(const Rational& a, const Rational& b) { return a - b; }
inline Rational rational_pow(const Rational& r, uint64_t n) { return r.pow(n); }

}  // namespace jx
