// The power operator: op_pow's ladder, the float and complex paths, and the
// exact integer and rational powers.
//
// [SECTION] Helpers
// [SECTION] Float and complex powers
// [SECTION] Exact powers
// [SECTION] The ladder
#include "jx/pow.h"

#include <cmath>

#include "jx/convert.h"
#include "jx/f64.h"
#include "jx/float_cast.h"
#include "jx/mpf_ops.h"
#include "jx/ops.h"
#include "jx/sym.h"

namespace jx {

// [SECTION] Helpers

namespace {

constexpr int64_t kMaxExactFractionPower = 100000;
// A power is refused once (bit length - 1) * exponent exceeds this: the
// result would pass 2^22 bits, the size of every exact integer result.
constexpr unsigned __int128 kMaxPowerBits = kMaxIntBits;

ScriptError beyond_64_bits() { return unsupported_error("an integer beyond 64 bits"); }

bool is_small_int(const ScriptValue& v) { return v.is_bool() || v.is_int(); }
int64_t small_int(const ScriptValue& v) { return v.is_bool() ? (v.as_bool() ? 1 : 0) : v.as_int(); }

// Whether bit_length(|x|) - 1 times n passes the cap.
bool power_too_large(mpz_srcptr x, uint64_t n) {
  const unsigned __int128 k = mpz_sizeinbase(x, 2);  // 1 for zero
  return (k - 1) * n > kMaxPowerBits;
}

Complex complex_prod(Complex a, Complex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

ScriptResult complex_value(Complex z) { return ScriptValue::from_complex(z.re, z.im); }

}  // namespace

// [SECTION] Float and complex powers

ScriptResult float_pow(double x, double y) {
  if (y == 0.0) return ScriptValue::from_float(1.0);
  if (std::isnan(x)) return ScriptValue::from_float(x);
  if (std::isnan(y)) return ScriptValue::from_float(x == 1.0 ? 1.0 : y);
  if (std::isfinite(y) && y < 0.0 && x == 0.0) return zero_division_error();
  // A negative base with a fractional exponent has no real power: (-8) **
  // (1/3) is the principal complex root, not -2.
  if (x < 0.0 && std::isfinite(y) && y != std::trunc(y)) return complex_pow(x, 0.0, y, 0.0);
  const double r = pow_f64(x, y);
  if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) return overflow_error();
  return ScriptValue::from_float(r);
}

ScriptResult complex_pow(double a, double b, double c, double d) {
  Complex r;
  if (d == 0.0 && c == std::trunc(c) && std::fabs(c) <= 100.0) {
    // Binary powers, least significant bit first, starting from 1 + 0i:
    // exact where the products are, and the same rounding as CPython.
    const auto m = saturating_cast<uint64_t>(std::fabs(c));
    Complex p{1.0, 0.0}, sq{a, b};
    for (uint64_t mask = 1; mask <= m; mask <<= 1) {
      if (m & mask) p = complex_prod(p, sq);
      sq = complex_prod(sq, sq);
    }
    if (c >= 1.0) {
      r = p;
    } else {
      // 1 / p by Smith's method (the numerator 1 + 0i written out as the
      // general quotient does, which keeps the signs of zero parts).
      const double f = p.re, g = p.im;
      if (std::fabs(f) >= std::fabs(g)) {
        if (f == 0.0) return zero_division_error();
        const double t = g / f;
        const double den = f + g * t;
        r = {(1.0 + 0.0 * t) / den, (0.0 - 1.0 * t) / den};
      } else if (std::fabs(f) <= std::fabs(g)) {
        const double t = f / g;
        const double den = f * t + g;
        r = {(1.0 * t + 0.0) / den, (0.0 * t - 1.0) / den};
      } else {
        r = {NAN, NAN};
      }
    }
  } else if (a == 0.0 && b == 0.0) {
    if (c < 0.0 || d != 0.0) return zero_division_error();  // d != 0 holds for a NaN d too
    r = {0.0, 0.0};
  } else {
    const double modulus = std::hypot(std::fabs(a), std::fabs(b));
    const double theta = std::atan2(b, a);
    double magnitude = pow_f64(modulus, c);
    double angle = c * theta;
    if (d != 0.0) {
      magnitude /= exp_f64(theta * d);
      angle += d * log_f64(modulus);
    }
    r = {magnitude * std::cos(angle), magnitude * std::sin(angle)};
  }
  if (!(std::isfinite(r.re) && std::isfinite(r.im)) && std::isfinite(a) && std::isfinite(b) && std::isfinite(c) &&
      std::isfinite(d)) {
    return overflow_error();
  }
  return complex_value(r);
}

// [SECTION] Exact powers

ScriptResult bigint_pow(mpz_class base, uint64_t n) {
  if (power_too_large(base.get_mpz_t(), n)) return beyond_64_bits();
  mpz_class r;
  static_assert(sizeof(unsigned long) == sizeof(uint64_t), "mpz_pow_ui takes the whole exponent");
  mpz_pow_ui(r.get_mpz_t(), base.get_mpz_t(), n);
  return int_from_bigint(std::move(r));
}

Result<Rational> rational_pow_i64(Rational r, int64_t n) {
  if (n > kMaxExactFractionPower || n < -kMaxExactFractionPower) {
    return unsupported_error("an exact power beyond 100000");
  }
  if (n < 0) {
    if (r.is_zero()) return zero_division_error();
    r = r.reciprocal();
    n = -n;
  }
  // The exponent cap alone would let a Fraction with a long numerator ask
  // for gigabytes (Fraction(10**25000) ** 100000); numerator and denominator
  // obey the cap of every exact integer power.
  const auto un = static_cast<uint64_t>(n);
  if (power_too_large(r.num_ptr(), un) || power_too_large(r.den_ptr(), un)) return beyond_64_bits();
  return rational_pow(r, un);
}

Result<int64_t> int_exponent_of(const mpz_class& n) {
  if (!bigint_fits_i64(n)) return beyond_64_bits();
  return bigint_get_i64(n);
}

// [SECTION] The ladder

namespace {

// The last rung: both operands as doubles, the base converted first.
ScriptResult float_path(const ScriptValue& a, const ScriptValue& b) {
  const double x = JX_TRY(to_float(a));
  const double y = JX_TRY(to_float(b));
  return float_pow(x, y);
}

// Two machine integers (bools counted as 0 and 1).
ScriptResult int_pow(int64_t a, int64_t b) {
  if (b < 0) {
    if (a == 0) return zero_division_error();
    return float_pow(static_cast<double>(a), static_cast<double>(b));
  }
  if (a == -1) return ScriptValue::from_int((b & 1) ? -1 : 1);
  if (a == 0) return ScriptValue::from_int(b == 0 ? 1 : 0);
  if (a == 1) return ScriptValue::from_int(1);
  if (b >= (int64_t{1} << 32)) return beyond_64_bits();
  // Square and multiply; the first overflow hands over to big integers.
  int64_t result = 1, base = a;
  for (uint64_t e = static_cast<uint64_t>(b);;) {
    if ((e & 1) && __builtin_mul_overflow(result, base, &result)) break;
    e >>= 1;
    if (e == 0) return ScriptValue::from_int(result);
    if (__builtin_mul_overflow(base, base, &base)) break;
  }
  return bigint_pow(bigint_from_i64(a), static_cast<uint64_t>(b));
}

// One operand a Fraction (and neither complex).
ScriptResult fraction_rung(const ScriptValue& a, const ScriptValue& b) {
  int64_t n = 0;
  bool usable = true;
  if (b.is_bool() || b.is_int()) {
    n = small_int(b);
  } else if (b.is_fraction() && fraction_of(b).is_integer()) {
    n = JX_TRY(int_exponent_of(fraction_of(b).num()));
  } else {
    usable = false;
  }
  switch (a.tag()) {
    case Tag::Bool:
    case Tag::Int:
    case Tag::BigInt:
      if (!usable) return float_path(a, b);
      // 2 ** Fraction(-1, 1) is the Fraction 1/2; non-negative exponents
      // keep an int base an int.
      if (n < 0) return fraction_value(JX_TRY(rational_pow_i64(*to_rational(a), n)));
      return op_pow(a, ScriptValue::from_int(n));
    case Tag::Float:
    case Tag::Mpf: return float_path(a, b);
    case Tag::Fraction:
      if (!usable) return float_path(a, b);
      return fraction_value(JX_TRY(rational_pow_i64(fraction_of(a), n)));
    default: return unsupported_operand("**");
  }
}

// One operand a big int, both integers.
ScriptResult bigint_rung(const ScriptValue& a, const ScriptValue& b, const mpz_class& x, const mpz_class& y) {
  if (sgn(y) < 0) return float_path(a, b);
  if (sgn(x) == 0) return ScriptValue::from_int(0);
  if (x == 1) return ScriptValue::from_int(1);
  if (x == -1) return ScriptValue::from_int(mpz_odd_p(y.get_mpz_t()) ? -1 : 1);
  if (!bigint_fits_i64(y)) return beyond_64_bits();
  return bigint_pow(x, static_cast<uint64_t>(bigint_get_i64(y)));
}

}  // namespace

ScriptResult op_pow(const ScriptValue& a, const ScriptValue& b) {
  // The two common pairs decide at once; the ladder below gives the same.
  if (a.tag() == b.tag()) {
    if (a.is_int()) return int_pow(a.as_int(), b.as_int());
    if (a.is_float()) return float_pow(a.as_float(), b.as_float());
  }
  if (a.is_mpf() || b.is_mpf()) {
    if (auto r = mpf_binary_op(a, b, ArithOp::Pow)) return std::move(*r);
  }
  if (a.is_expr() || a.is_poly() || b.is_expr() || b.is_poly()) {
    if (auto r = sym_binary_op(a, b, ArithOp::Pow)) return std::move(*r);
  }
  if (a.is_complex() || b.is_complex()) {
    const auto x = to_complex(a);
    const auto y = to_complex(b);
    if (x && y) return complex_pow(x->re, x->im, y->re, y->im);
  }
  if (a.is_fraction() || b.is_fraction()) return fraction_rung(a, b);
  if (is_small_int(a) && is_small_int(b)) return int_pow(small_int(a), small_int(b));
  if (auto p = bigint_pair(a, b)) return bigint_rung(a, b, p->first, p->second);
  if (!is_real_number(a) || !is_real_number(b)) return unsupported_operand("**");
  return float_path(a, b);
}

}  // namespace jx
