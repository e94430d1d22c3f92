// Numeric builtins: abs, int, float, .real and .imag, and the inverse normal
// distribution function.
//
// [SECTION] abs, int, float, real, imag
// [SECTION] Inverse normal distribution
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "jx/builtins.h"
#include "jx/convert.h"
#include "jx/f64.h"
#include "jx/float_cast.h"
#include "jx/input_text.h"  // parse_float_text, trim_white
#include "jx/math_module.h"  // vector_norm
#include "jx/mpf.h"
#include "jx/ops.h"
#include "jx/sym.h"
#include "jx/text.h"

namespace jx {

// [SECTION] abs, int, float, real, imag

namespace {

// int_from_float returns this error for a non-finite argument.
ScriptError beyond_64_bits() { return unsupported_error("an integer beyond 64 bits"); }

// The integer part of an exact rational, toward zero.
ScriptValue truncate_rational(const Rational& r) {
  mpz_class q;
  // mpz_tdiv_q truncates toward zero, so -7/2 gives -3, not -4.
  mpz_tdiv_q(q.get_mpz_t(), r.num_ptr(), r.den_ptr());
  return int_from_bigint(std::move(q));
}

// NaN is a value error and an infinity an overflow error. A finite value is truncated before
// int_from_float, so 2.9 gives 2 and -2.9 gives -2.
ScriptResult int_of_double(double x) {
  if (std::isnan(x)) return value_error("cannot convert float NaN to integer");
  if (std::isinf(x)) return overflow_error();
  return int_from_float(std::trunc(x));
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// int() of a str: the language's decimal integer literal with white space
// around it.
ScriptResult int_of_text(const ScriptValue& v) {
  // At most one sign is taken, after trimming, so "--5" and "- 5" fail the digit check below.
  std::string_view t = trim_white(str_of(v));
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  // An underscore may not open or close the digits; an empty string or a lone sign is rejected
  // here.
  bool well_formed = !t.empty() && t.front() != '_' && t.back() != '_';
  size_t digit_count = 0;
  for (size_t i = 0; well_formed && i < t.size(); ++i) {
    if (is_ascii_digit(t[i])) {
      ++digit_count;
    } else if (t[i] != '_' || t[i + 1] == '_') {  // a "_" is never last here
      well_formed = false;
    }
  }
  if (!well_formed) return value_error("invalid literal for int() with base 10: " + value_repr(v));
  // The limit counts digits only, without the sign or any underscores.
  if (digit_count > kIntMaxStrDigits) {
    return value_error("Exceeds the limit (4300 digits) for integer string conversion: value has " +
                       std::to_string(digit_count) +
                       " digits; use sys.set_int_max_str_digits() to increase the limit");
  }
  // Eighteen digits is at most 999999999999999999, below INT64_MAX ≈ 9.22e18, so neither n * 10 +
  // digit nor the negation can overflow.
  if (digit_count <= 18) {  // fits a signed 64-bit integer
    int64_t n = 0;
    for (char c : t) {
      if (c != '_') n = n * 10 + (c - '0');
    }
    return ScriptValue::from_int(negative ? -n : n);
  }
  // A longer literal is rebuilt as a signed string of bare digits for GMP to parse in base 10.
  std::string digits;
  digits.reserve(digit_count + 1);
  if (negative) digits += '-';
  for (char c : t) {
    if (c != '_') digits += c;
  }
  return int_from_bigint(mpz_class(digits, 10));
}

}  // namespace

ScriptResult builtin_abs(const ScriptValue& x) {
  switch (x.tag()) {
    case Tag::Bool: return ScriptValue::from_int(x.as_bool() ? 1 : 0);
    case Tag::Int: {
      const int64_t n = x.as_int();
      // INT64_MIN has no positive int64 counterpart; its magnitude, 2^63, is returned as a big
      // int.
      if (n == INT64_MIN) return int_from_bigint(-bigint_from_i64(n));
      return ScriptValue::from_int(n < 0 ? -n : n);
    }
    case Tag::BigInt: return int_from_bigint(abs(bigint_of(x)));
    case Tag::Float: return ScriptValue::from_float(std::fabs(x.as_float()));
    case Tag::Complex: {
      // An infinite part wins over a NaN part: abs(complex(inf, nan)) is inf. This is why the
      // infinity check comes first.
      const double re = std::fabs(x.complex_re()), im = std::fabs(x.complex_im());
      if (std::isinf(re) || std::isinf(im)) return ScriptValue::from_float(INFINITY);
      if (std::isnan(re) || std::isnan(im)) return ScriptValue::from_float(NAN);
      const double parts[2] = {re, im};
      // The magnitude comes from vector_norm over both parts, with the larger part passed as its
      // scale.
      const double r = vector_norm(parts, std::max(re, im), false);
      // Finite parts can still give an infinite magnitude, e.g. re = im = 1e308, and that case is
      // reported as an overflow.
      if (std::isinf(r)) return overflow_error();
      return ScriptValue::from_float(r);
    }
    case Tag::Fraction: return fraction_value(fraction_of(x).abs());
    case Tag::Mpf: {
      BigFloat m = mpf_of(x);
      // The absolute value is taken in place on a copy, rounding to nearest.
      mpfr_abs(m.get(), m.get(), MPFR_RNDN);
      return bigfloat_to_value(std::move(m));
    }
    default: return unsupported_operand("abs");
  }
}

ScriptResult int_from_float(double x) {
  // Magnitudes below 9.2e18 lie under INT64_MAX and fit an int64. NaN fails this test, because
  // every comparison with it is false, and reaches the isfinite check.
  if (std::fabs(x) < 9.2e18) return ScriptValue::from_int(saturating_cast<int64_t>(x));
  if (!std::isfinite(x)) return beyond_64_bits();
  mpz_class n;
  mpz_set_d(n.get_mpz_t(), x);  // exact: a double this large is an integer
  return int_from_bigint(std::move(n));
}

ScriptResult builtin_int(const ScriptValue& x) {
  switch (x.tag()) {
    case Tag::Bool: return ScriptValue::from_int(x.as_bool() ? 1 : 0);
    case Tag::Int:
    // Integers and big ints are returned unchanged.
    case Tag::BigInt: return x;
    case Tag::Float: return int_of_double(x.as_float());
    case Tag::Fraction: return truncate_rational(fraction_of(x));
    case Tag::Expr:
      // A purely numeric expression is truncated exactly as a rational. Any other expression falls
      // through to the float path that Mpf uses.
      if (expr_of(x).is_number()) return truncate_rational(expr_of(x).number_value());
      [[fallthrough]];
    // Conversion to a double comes first, so NaN and infinity get the same errors as for a float.
    case Tag::Mpf: return int_of_double(JX_TRY(to_float(x)));
    case Tag::Str: return int_of_text(x);
    default: return unsupported_operand("int");
  }
}

ScriptResult builtin_float(const ScriptValue& x) {
  if (x.is_str()) {
    // The failure message quotes the argument's repr.
    if (auto d = parse_float_text(str_of(x))) return ScriptValue::from_float(*d);
    return value_error("could not convert string to float: " + value_repr(x));
  }
  if (x.is_float()) return x;
  return ScriptValue::from_float(JX_TRY(to_float(x)));
}

// A bool's real part is the int 0 or 1. Ints, big ints and floats are their own real part, and a
// complex gives its real part as a float.
ScriptResult attr_real(const ScriptValue& x) {
  switch (x.tag()) {
    case Tag::Bool: return ScriptValue::from_int(x.as_bool() ? 1 : 0);
    case Tag::Int:
    case Tag::BigInt:
    case Tag::Float: return x;
    case Tag::Complex: return ScriptValue::from_float(x.complex_re());
    default: return type_error("object has no attribute 'real'");
  }
}

// Integers and bools give the int 0, and a float gives the float 0.0.
ScriptResult attr_imag(const ScriptValue& x) {
  switch (x.tag()) {
    case Tag::Bool:
    case Tag::Int:
    case Tag::BigInt: return ScriptValue::from_int(0);
    case Tag::Float: return ScriptValue::from_float(0.0);
    case Tag::Complex: return ScriptValue::from_float(x.complex_im());
    default: return type_error("object has no attribute 'imag'");
  }
}

// [SECTION] Inverse normal distribution

double normal_quantile(double p) {
  // Wichura, M.J. (1988), Algorithm AS 241: The Percentage Points of the
  // Normal Distribution (PPND16), with its published coefficients.
  const double q = p - 0.5;
  // The central region |q| <= 0.425 covers p from 0.075 to 0.925. Here r = 0.425^2 - q^2 feeds one
  // rational approximation multiplied by q.
  if (std::fabs(q) <= 0.425) {
    const double r = 0.180625 - q * q;
    const double num = (((((((2.5090809287301226727e+3 * r + 3.3430575583588128105e+4) * r +
                             6.7265770927008700853e+4) * r + 4.5921953931549871457e+4) * r +
                           1.3731693765509461125e+4) * r + 1.9715909503065514427e+3) * r +
                         1.3314166789178437745e+2) * r + 3.3871328727963666080e+0) * q;
    const double den = (((((((5.2264952788528545610e+3 * r + 2.8729085735721942674e+4) * r +
                             3.9307895800092710610e+4) * r + 2.1213794301586595867e+4) * r +
                           5.3941960214247511077e+3) * r + 6.8718700749205790830e+2) * r +
                         4.2313330701600911252e+1) * r + 1.0);
    return num / den;
  }
  // In the tails, r = sqrt(-log(t)), where t is the smaller of p and 1 - p. For p = 0.01, t = 0.01
  // and r ≈ 2.146.
  double r = std::sqrt(-log_f64(q <= 0.0 ? p : 1.0 - p));
  double num, den;
  // r <= 5 means t >= e^-25 ≈ 1.4e-11. Smaller tail probabilities use the second coefficient set,
  // shifted by 5 instead of 1.6.
  if (r <= 5.0) {
    r -= 1.6;
    num = (((((((7.74545014278341407640e-4 * r + 2.27238449892691845833e-2) * r + 2.41780725177450611770e-1) * r +
               1.27045825245236838258e+0) * r + 3.64784832476320460504e+0) * r + 5.76949722146069140550e+0) * r +
            4.63033784615654529590e+0) * r + 1.42343711074968357734e+0);
    den = (((((((1.05075007164441684324e-9 * r + 5.47593808499534494600e-4) * r + 1.51986665636164571966e-2) * r +
               1.48103976427480074590e-1) * r + 6.89767334985100004550e-1) * r + 1.67638483018380384940e+0) * r +
            2.05319162663775882187e+0) * r + 1.0);
  } else {
    r -= 5.0;
    num = (((((((2.01033439929228813265e-7 * r + 2.71155556874348757815e-5) * r + 1.24266094738807843860e-3) * r +
               2.65321895265761230930e-2) * r + 2.96560571828504891230e-1) * r + 1.78482653991729133580e+0) * r +
            5.46378491116411436990e+0) * r + 6.65790464350110377720e+0);
    den = (((((((2.04426310338993978564e-15 * r + 1.42151175831644588870e-7) * r + 1.84631831751005468180e-5) * r +
               7.86869131145613259100e-4) * r + 1.48753612908506148525e-2) * r + 1.36929880922735805310e-1) * r +
            5.99832206555887937690e-1) * r + 1.0);
  }
  const double x = num / den;
  // The tail formulas give a positive value, and the sign follows from symmetry: p below one half
  // gives a negative quantile.
  return q < 0.0 ? -x : x;
}

ScriptResult normal_inv_cdf(const ScriptValue& pv) {
  // The distribution's mean and standard deviation are fixed: the standard
  // normal. They are kept as terms so the result rounds as mu + x * sigma.
  const double mu = 0.0, sigma = 1.0;
  const double p = JX_TRY(to_float(pv));
  // Both bounds are excluded: at p = 0 or p = 1 the tail path would take the log of zero.
  if (p <= 0.0 || p >= 1.0) return value_error("p must be in the range 0.0 < p < 1.0");
  return ScriptValue::from_float(mu + normal_quantile(p) * sigma);
}

}  // namespace jx
