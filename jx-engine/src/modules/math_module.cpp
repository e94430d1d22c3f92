// The math module: real functions by name, exact integer rounding, gamma.
//
// [SECTION] Gamma and log-gamma (Lanczos)
// [SECTION] Exact paths: integers, Fractions, logarithms of huge integers
// [SECTION] Dispatch by name
#include <gmpxx.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>

#include "jx/convert.h"
#include "jx/f64.h"
#include "jx/float_cast.h"
#include "jx/math_module.h"
#include "jx/number_display.h"  // log10_f64, log1p_f64

namespace jx {

namespace {

// [SECTION] Gamma and log-gamma (Lanczos)
//
// Lanczos approximation with N = 13, g = 6.024680040776729583740234375 (the
// double written below), as CPython's math module computes it; the constants
// are copied, never recomputed, so that results agree bit for bit.

constexpr double kLanczosG = 6.024680040776729583740234375;
constexpr double kLanczosGMinusHalf = 5.524680040776729583740234375;
constexpr double kPi = 3.141592653589793238462643383279502884197;
constexpr double kLogPi = 1.144729885849400174143427351353058711647;

// ORDER Lanczos: constant term first.
constexpr double kLanczosNum[13] = {
    23531376880.410759688572007674451636754734846804940, 42919803642.649098768957899047001988850926355848959,
    35711959237.355668049440185451547166705960488635843, 17921034426.037209699919755754458931112671403265390,
    6039542586.3520280050642916443072979210699388420708, 1439720407.3117216736632230727949123939715485786772,
    248874557.86205415651146038641322942321632125127801, 31426415.585400194380614231628318205362874684987640,
    2876370.6289353724412254090516208496135991145378768, 186056.26539522349504029498971604569928220784236328,
    8071.6720023658162106380029022722506138218516325024, 210.82427775157934587250973392071336271166969580291,
    2.5066282746310002701649081771338373386264310793408};
constexpr double kLanczosDen[13] = {0.0,        39916800.0, 120543840.0, 150917976.0, 105258076.0,
                                     45995730.0, 13339535.0, 2637558.0,   357423.0,    32670.0,
                                     1925.0,     66.0,       1.0};

// 0! .. 22!, every one exact in a double.
constexpr double kFactorials[23] = {1,
                                    1,
                                    2,
                                    6,
                                    24,
                                    120,
                                    720,
                                    5040,
                                    40320,
                                    362880,
                                    3628800,
                                    39916800,
                                    479001600,
                                    6227020800.0,
                                    87178291200.0,
                                    1307674368000.0,
                                    20922789888000.0,
                                    355687428096000.0,
                                    6402373705728000.0,
                                    121645100408832000.0,
                                    2432902008176640000.0,
                                    51090942171709440000.0,
                                    1124000727777607680000.0};

// num(y)/den(y) for y > 0; in 1/y from y = 5 on, where the powers of y would
// overflow and the rescaled form is more accurate.
double lanczos_sum(double y) {
  double num = 0.0, den = 0.0;
  if (y < 5.0) {
    for (int i = 12; i >= 0; --i) {
      num = num * y + kLanczosNum[i];
      den = den * y + kLanczosDen[i];
    }
  } else {
    for (int i = 0; i < 13; ++i) {
      num = num / y + kLanczosNum[i];
      den = den / y + kLanczosDen[i];
    }
  }
  return num / den;
}

// sin(pi*x) for finite x, exact at the integers and half-integers.
double sin_pi(double x) {
  const double t = std::fmod(std::fabs(x), 2.0);
  const double k = std::round(2.0 * t);  // 0..4, half away from zero
  double r;
  if (k == 0) r = std::sin(kPi * t);
  else if (k == 1) r = std::cos(kPi * (t - 0.5));
  else if (k == 2) r = std::sin(kPi * (1.0 - t));  // not -sin(pi*(t-1)): that gives -0.0 at t = 1
  else if (k == 3) r = -std::cos(kPi * (t - 1.5));
  else if (k == 4) r = std::sin(kPi * (t - 2.0));
  else return NAN;
  return std::copysign(1.0, x) * r;
}

}  // namespace

Result<double> math_gamma(double x) {
  if (!std::isfinite(x)) {
    if (std::isnan(x) || x > 0) return x;
    return math_domain_error();
  }
  if (x == 0) return math_domain_error();
  if (x == std::floor(x)) {
    if (x < 0) return math_domain_error();
    if (x <= 23) return kFactorials[saturating_cast<int>(x) - 1];
  }
  const double a = std::fabs(x);
  if (a < 1e-20) {
    const double r = 1.0 / x;
    if (std::isinf(r)) return overflow_error();
    return r;
  }
  if (a > 200.0) {
    if (x < 0) return 0.0 / sin_pi(x);
    return overflow_error();
  }
  const double y = a + kLanczosGMinusHalf;
  // The rounding error of y, recovered exactly (the order of the two
  // subtractions keeps both exact).
  double z;
  if (a > kLanczosGMinusHalf) {
    const double q = y - a;
    z = q - kLanczosGMinusHalf;
  } else {
    const double q = y - kLanczosGMinusHalf;
    z = q - a;
  }
  z = z * kLanczosG / y;
  double r;
  if (x < 0) {
    r = -kPi / sin_pi(a) / a * exp_f64(y) / lanczos_sum(a);
    r -= z * r;
    if (a < 140.0) {
      r /= pow_f64(y, a - 0.5);
    } else {
      const double p = pow_f64(y, a / 2.0 - 0.25);
      r /= p;
      r /= p;
    }
  } else {
    r = lanczos_sum(a) / exp_f64(y);
    r += z * r;
    if (a < 140.0) {
      r *= pow_f64(y, a - 0.5);
    } else {
      const double p = pow_f64(y, a / 2.0 - 0.25);
      r *= p;
      r *= p;
    }
  }
  if (std::isinf(r)) return overflow_error();
  return r;
}

Result<double> math_lgamma(double x) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return HUGE_VAL;
  if (x == std::floor(x) && x <= 2.0) {
    if (x <= 0) return math_domain_error();
    return 0.0;
  }
  const double a = std::fabs(x);
  if (a < 1e-20) return -log_f64(a);
  double r = log_f64(lanczos_sum(a)) - kLanczosG;
  r += (a - 0.5) * (log_f64(a + kLanczosG - 0.5) - 1);
  if (x < 0) r = kLogPi - log_f64(std::fabs(sin_pi(a))) - log_f64(a) - r;
  if (std::isinf(r)) return overflow_error();
  return r;
}

namespace {

// [SECTION] Exact paths: integers, Fractions, logarithms of huge integers

// The integer value of an integral double, exactly.
ScriptValue int_from_integral_double(double v) {
  if (std::fabs(v) < 9.2e18) return ScriptValue::from_int(saturating_cast<int64_t>(v));
  mpz_class n;
  mpz_set_d(n.get_mpz_t(), v);  // exact: v is integral
  return int_from_bigint(std::move(n));
}

enum class Rounding { Floor, Ceil, Trunc };

ScriptResult round_double(double x, Rounding how) {
  if (std::isnan(x)) return value_error("cannot convert float NaN to integer");
  if (std::isinf(x)) return overflow_error();
  const double v = how == Rounding::Floor ? std::floor(x) : how == Rounding::Ceil ? std::ceil(x) : std::trunc(x);
  return int_from_integral_double(v);
}

ScriptValue round_fraction(const Rational& q, Rounding how) {
  mpz_class n;
  switch (how) {
    case Rounding::Floor: mpz_fdiv_q(n.get_mpz_t(), q.num_ptr(), q.den_ptr()); break;
    case Rounding::Ceil: mpz_cdiv_q(n.get_mpz_t(), q.num_ptr(), q.den_ptr()); break;
    case Rounding::Trunc: mpz_tdiv_q(n.get_mpz_t(), q.num_ptr(), q.den_ptr()); break;
  }
  return int_from_bigint(std::move(n));
}

std::optional<Rounding> rounding_of(std::string_view name) {
  if (name == "floor") return Rounding::Floor;
  if (name == "ceil") return Rounding::Ceil;
  if (name == "trunc") return Rounding::Trunc;
  return std::nullopt;
}

enum class LogBase { E, Two, Ten };

// The logarithm of a big int whose nearest double is infinite: with
// n = m * 2^b, m in [0.5, 1) correctly rounded, log n = log m + b * log 2.
ScriptResult log_of_huge_int(const mpz_class& n, LogBase base) {
  if (sgn(n) < 0) return math_domain_error();
  mpfr_t t;
  mpfr_init2(t, 53);
  mpfr_set_z(t, n.get_mpz_t(), MPFR_RNDN);
  long b = 0;
  // A rounding up to the next power of two shows as m = 0.5 and b + 1.
  const double m = mpfr_get_d_2exp(&b, t, MPFR_RNDN);
  mpfr_clear(t);
  const double bd = static_cast<double>(b);
  switch (base) {
    case LogBase::E: return ScriptValue::from_float(log_f64(m) + log_f64(2.0) * bd);
    case LogBase::Two: return ScriptValue::from_float(log2_f64(m) + bd);
    case LogBase::Ten: return ScriptValue::from_float(log10_f64(m) + 0.3010299956639812 * bd);
  }
  return math_domain_error();
}

std::optional<LogBase> log_base_of(std::string_view name) {
  if (name == "log") return LogBase::E;
  if (name == "log2") return LogBase::Two;
  if (name == "log10") return LogBase::Ten;
  return std::nullopt;
}

// [SECTION] Dispatch by name

ScriptResult float_value(double r) { return ScriptValue::from_float(r); }

// exp, expm1, sinh, cosh: a NaN from a finite x is a domain error, an
// infinity from a finite x an Overflow.
ScriptResult range_rule(double x, double r) {
  if (std::isnan(r)) {
    if (std::isfinite(x)) return math_domain_error();
    return float_value(r);
  }
  if (std::isinf(r) && std::isfinite(x)) return overflow_error();
  return float_value(r);
}

ScriptResult from_result(Result<double> r) {
  if (!r) return r.take_error();
  return float_value(*r);
}

ScriptResult unknown_math(std::string_view name) { return unsupported_error("math." + std::string(name)); }

// The domain test of each restricted function is written so that NaN fails it.
ScriptResult dispatch_double(std::string_view name, double x) {
  switch (name.size()) {
    case 3:
      if (name == "exp") return range_rule(x, exp_f64(x));
      if (name == "log") return x > 0 ? float_value(log_f64(x)) : math_domain_error();
      if (name == "sin" || name == "cos" || name == "tan") {
        if (std::isinf(x)) return math_domain_error();
        return float_value(name == "sin" ? std::sin(x) : name == "cos" ? std::cos(x) : std::tan(x));
      }
      if (name == "erf") return float_value(std::erf(x));
      break;
    case 4:
      if (name == "sqrt") return x >= 0 ? float_value(std::sqrt(x)) : math_domain_error();
      if (name == "log2") return x > 0 ? float_value(log2_f64(x)) : math_domain_error();
      if (name == "asin") return std::fabs(x) <= 1 ? float_value(std::asin(x)) : math_domain_error();
      if (name == "acos") return std::fabs(x) <= 1 ? float_value(std::acos(x)) : math_domain_error();
      if (name == "atan") return float_value(std::atan(x));
      if (name == "sinh") return range_rule(x, sinh_f64(x));
      if (name == "cosh") return range_rule(x, cosh_f64(x));
      if (name == "tanh") return float_value(tanh_f64(x));
      if (name == "fabs") return float_value(std::fabs(x));
      if (name == "ceil") return round_double(x, Rounding::Ceil);
      if (name == "erfc") return float_value(std::erfc(x));
      break;
    case 5:
      if (name == "expm1") return range_rule(x, expm1_f64(x));
      if (name == "log10") return x > 0 ? float_value(log10_f64(x)) : math_domain_error();
      if (name == "log1p") return x > -1 ? float_value(log1p_f64(x)) : math_domain_error();
      if (name == "asinh") return float_value(std::asinh(x));
      if (name == "acosh") return x >= 1 ? float_value(std::acosh(x)) : math_domain_error();
      if (name == "atanh") return std::fabs(x) < 1 ? float_value(std::atanh(x)) : math_domain_error();
      if (name == "isnan") return ScriptValue::from_bool(std::isnan(x));
      if (name == "isinf") return ScriptValue::from_bool(std::isinf(x));
      if (name == "floor") return round_double(x, Rounding::Floor);
      if (name == "trunc") return round_double(x, Rounding::Trunc);
      if (name == "gamma") return from_result(math_gamma(x));
      break;
    case 6:
      if (name == "lgamma") return from_result(math_lgamma(x));
      break;
    case 7:
      if (name == "radians") return float_value(x * 0.017453292519943295);
      if (name == "degrees") return float_value(x * 57.29577951308232);
      break;
    case 8:
      if (name == "isfinite") return ScriptValue::from_bool(std::isfinite(x));
      break;
    default: break;
  }
  return unknown_math(name);
}

}  // namespace

ScriptResult call_math_function(std::string_view name, const ScriptValue& x) {
  switch (x.tag()) {
    case Tag::Int:
      if (rounding_of(name)) return x;
      break;
    case Tag::BigInt: {
      if (rounding_of(name)) return x;  // shares the payload
      if (auto base = log_base_of(name)) {
        const mpz_class& n = bigint_of(x);
        if (std::isinf(bigint_to_double(n))) return log_of_huge_int(n, *base);
      }
      break;
    }
    case Tag::Fraction:
      if (auto how = rounding_of(name)) return round_fraction(fraction_of(x), *how);
      break;
    default: break;
  }
  const double d = JX_TRY(to_float(x));
  return dispatch_double(name, d);
}

}  // namespace jx
