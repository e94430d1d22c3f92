// The cmath module: complex functions by name on finite arguments.
//
// [SECTION] Constants and helpers
// [SECTION] Exponential, square root, logarithm
// [SECTION] Hyperbolic functions
// [SECTION] Inverse functions
// [SECTION] Dispatch by name
//
// The algorithms are CPython's cmath ones for finite arguments (scaling near
// the ends of the double range, log1p near the unit circle), so results agree
// with it bit for bit. Non-finite parts are refused before any work: the
// language has no use for C99's table of special complex values.
#include <cmath>

#include "jx/convert.h"
#include "jx/f64.h"
#include "jx/math_module.h"
#include "jx/number_display.h"  // log1p_f64

namespace jx {

namespace {

// [SECTION] Constants and helpers

constexpr double kLarge = 4.4942328371557893e307;      // a quarter of the largest double
constexpr double kSqrtLarge = 6.703903964971298e153;
constexpr double kSqrtMin = 1.4916681462400413e-154;
constexpr double kMinNormal = 2.2250738585072014e-308;
constexpr double kLogLarge = 708.3964185322641;
constexpr double kE = 2.718281828459045;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kLn10 = 2.302585092994046;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kScaleUp = 9007199254740992.0;  // 2^53
constexpr double kScaleDown = 7.450580596923828e-09;  // 2^-27
constexpr double k53Ln2 = 36.7368005696771;

using CResult = Result<Complex>;

bool finite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

CResult overflow_checked(Complex r) {
  if (std::isinf(r.re) || std::isinf(r.im)) return overflow_error();
  return r;
}

// Turns f(iz)-style results back: f(-y + ix) = u + iv gives v - iu.
Complex rotate_in(Complex z) { return {-z.im, z.re}; }
Complex rotate_out(Complex w) { return {w.im, -w.re}; }

// [SECTION] Exponential, square root, logarithm

CResult c_exp(Complex z) {
  Complex r;
  if (z.re > kLogLarge) {
    const double l = exp_f64(z.re - 1.0);
    r = {l * std::cos(z.im) * kE, l * std::sin(z.im) * kE};
  } else {
    const double l = exp_f64(z.re);
    r = {l * std::cos(z.im), l * std::sin(z.im)};
  }
  return overflow_checked(r);
}

// Never fails on finite input.
Complex c_sqrt(Complex z) {
  if (z.re == 0 && z.im == 0) return {0.0, z.im};
  double p = std::fabs(z.re);
  const double q = std::fabs(z.im);
  double s;
  if (p < kMinNormal && q < kMinNormal) {
    // hypot(p, q) would be subnormal: scale up by 2^53, back down by 2^-27.
    p *= kScaleUp;
    s = std::sqrt(p + std::hypot(p, q * kScaleUp)) * kScaleDown;
  } else {
    p /= 8.0;
    s = 2.0 * std::sqrt(p + std::hypot(p, q / 8.0));
  }
  const double d = q / (2.0 * s);
  if (z.re >= 0) return {s, std::copysign(d, z.im)};
  return {d, std::copysign(s, z.im)};
}

CResult c_log(Complex z) {
  const double p = std::fabs(z.re), q = std::fabs(z.im);
  double re;
  if (p > kLarge || q > kLarge) {
    re = log_f64(std::hypot(p / 2.0, q / 2.0)) + kLn2;
  } else if (p < kMinNormal && q < kMinNormal) {
    if (p == 0 && q == 0) return math_domain_error();
    re = log_f64(std::hypot(p * kScaleUp, q * kScaleUp)) - k53Ln2;
  } else {
    const double h = std::hypot(p, q);
    if (0.71 <= h && h <= 1.73) {
      // Near the unit circle ln h is tiny: take it from log1p of h^2 - 1.
      const double pm = p > q ? p : q, qm = p > q ? q : p;
      re = log1p_f64((pm - 1) * (pm + 1) + qm * qm) / 2.0;
    } else {
      re = log_f64(h);
    }
  }
  return Complex{re, std::atan2(z.im, z.re)};
}

// [SECTION] Hyperbolic functions

enum class Hyp { Cosh, Sinh };

CResult c_cosh_sinh(Complex z, Hyp which) {
  Complex r;
  const double c = std::cos(z.im), s = std::sin(z.im);
  if (std::fabs(z.re) > kLogLarge) {
    // cosh/sinh of x - ±1, times e, to reach results near the top of the range.
    const double x1 = z.re - std::copysign(1.0, z.re);
    if (which == Hyp::Cosh) r = {c * cosh_f64(x1) * kE, s * sinh_f64(x1) * kE};
    else r = {c * sinh_f64(x1) * kE, s * cosh_f64(x1) * kE};
  } else {
    if (which == Hyp::Cosh) r = {c * cosh_f64(z.re), s * sinh_f64(z.re)};
    else r = {c * sinh_f64(z.re), s * cosh_f64(z.re)};
  }
  return overflow_checked(r);
}

Complex c_tanh(Complex z) {
  if (std::fabs(z.re) > kLogLarge) {
    return {std::copysign(1.0, z.re), 4.0 * std::sin(z.im) * std::cos(z.im) * exp_f64(-2.0 * std::fabs(z.re))};
  }
  const double tx = tanh_f64(z.re);
  const double ty = std::tan(z.im);
  const double cx = 1.0 / cosh_f64(z.re);
  const double txty = tx * ty;
  const double d = 1.0 + txty * txty;
  return {tx * (1.0 + ty * ty) / d, ((ty / d) * cx) * cx};
}

// [SECTION] Inverse functions

bool large(Complex z) { return std::fabs(z.re) > kLarge || std::fabs(z.im) > kLarge; }

// ln|z| for large z, without overflow.
double large_log_abs(Complex z) { return log_f64(std::hypot(z.re / 2.0, z.im / 2.0)) + kLn2 * 2.0; }

Complex c_acos(Complex z) {
  if (large(z)) {
    const double m = large_log_abs(z);
    // The imaginary part has the sign opposite to y's sign bit.
    return {std::atan2(std::fabs(z.im), z.re), z.re < 0 ? -std::copysign(m, z.im) : std::copysign(m, -z.im)};
  }
  const Complex s1 = c_sqrt({1.0 - z.re, -z.im});
  const Complex s2 = c_sqrt({1.0 + z.re, z.im});
  return {2.0 * std::atan2(s1.re, s2.re), std::asinh(s2.re * s1.im - s2.im * s1.re)};
}

Complex c_acosh(Complex z) {
  if (large(z)) return {large_log_abs(z), std::atan2(z.im, z.re)};
  const Complex s1 = c_sqrt({z.re - 1.0, z.im});
  const Complex s2 = c_sqrt({z.re + 1.0, z.im});
  return {std::asinh(s1.re * s2.re + s1.im * s2.im), 2.0 * std::atan2(s1.im, s2.re)};
}

Complex c_asinh(Complex z) {
  if (large(z)) {
    const double m = large_log_abs(z);
    const double re = z.im >= 0 ? std::copysign(m, z.re) : -std::copysign(m, -z.re);
    return {re, std::atan2(z.im, std::fabs(z.re))};
  }
  const Complex s1 = c_sqrt({1.0 + z.im, -z.re});
  const Complex s2 = c_sqrt({1.0 - z.im, z.re});
  return {std::asinh(s1.re * s2.im - s2.re * s1.im), std::atan2(z.im, s1.re * s2.re - s1.im * s2.im)};
}

CResult c_atanh(Complex z) {
  if (z.re < 0) {
    // atanh is odd: work with x >= 0.
    const Complex r = JX_TRY(c_atanh({-z.re, -z.im}));
    return Complex{-r.re, -r.im};
  }
  const double ay = std::fabs(z.im);
  if (z.re > kSqrtLarge || ay > kSqrtLarge) {
    // atanh(z) ~ 1/z ± i pi/2 for large z.
    const double h = std::hypot(z.re / 2.0, z.im / 2.0);
    return Complex{z.re / 4.0 / h / h, -std::copysign(kHalfPi, -z.im)};
  }
  if (z.re == 1.0 && ay < kSqrtMin) {
    if (ay == 0) return math_domain_error();
    return Complex{-log_f64(std::sqrt(ay) / std::sqrt(std::hypot(ay, 2.0))),
                   std::copysign(std::atan2(2.0, -ay) / 2, z.im)};
  }
  return Complex{log1p_f64(4.0 * z.re / ((1 - z.re) * (1 - z.re) + ay * ay)) / 4.0,
                 -std::atan2(-2.0 * z.im, (1 - z.re) * (1 + z.re) - ay * ay) / 2.0};
}

// [SECTION] Dispatch by name

ScriptResult complex_value(Complex r) { return ScriptValue::from_complex(r.re, r.im); }

ScriptResult complex_value(CResult r) {
  if (!r) return r.take_error();
  return ScriptValue::from_complex(r->re, r->im);
}

ScriptError refused(std::string_view worker) {
  return unsupported_error("cmath." + std::string(worker) + " of an infinite or nan argument");
}

ScriptResult polar(Complex z) {
  double modulus;
  if ((std::isinf(z.re) && std::isnan(z.im)) || (std::isnan(z.re) && std::isinf(z.im))) {
    modulus = HUGE_VAL;
  } else {
    const double a = std::fabs(z.re), b = std::fabs(z.im);
    double largest = 0.0;
    if (a > largest) largest = a;
    if (b > largest) largest = b;
    const double parts[2] = {a, b};
    modulus = vector_norm(parts, largest, std::isnan(a) || std::isnan(b));
    if (std::isinf(modulus) && finite(z)) return overflow_error();
  }
  return new_tuple({ScriptValue::from_float(modulus), ScriptValue::from_float(std::atan2(z.im, z.re))});
}

// The functions that need a finite argument; `worker` names the function
// that does the work, which is the one the refusal names.
ScriptResult finite_function(std::string_view name, std::string_view worker, Complex z) {
  if (!finite(z)) return refused(worker);
  switch (name.size()) {
    case 3:
      if (name == "exp") return complex_value(c_exp(z));
      if (name == "log") return complex_value(c_log(z));
      if (name == "cos") return complex_value(c_cosh_sinh(rotate_in(z), Hyp::Cosh));
      if (name == "sin") {
        const Complex w = JX_TRY(c_cosh_sinh(rotate_in(z), Hyp::Sinh));
        return complex_value(rotate_out(w));
      }
      if (name == "tan") return complex_value(rotate_out(c_tanh(rotate_in(z))));
      break;
    case 4:
      if (name == "sqrt") return complex_value(c_sqrt(z));
      if (name == "cosh") return complex_value(c_cosh_sinh(z, Hyp::Cosh));
      if (name == "sinh") return complex_value(c_cosh_sinh(z, Hyp::Sinh));
      if (name == "tanh") return complex_value(c_tanh(z));
      if (name == "acos") return complex_value(c_acos(z));
      if (name == "asin") return complex_value(rotate_out(c_asinh(rotate_in(z))));
      if (name == "atan") {
        const Complex w = JX_TRY(c_atanh(rotate_in(z)));
        return complex_value(rotate_out(w));
      }
      break;
    case 5:
      if (name == "log10") {
        const Complex w = JX_TRY(c_log(z));
        return complex_value(Complex{w.re / kLn10, w.im / kLn10});
      }
      if (name == "acosh") return complex_value(c_acosh(z));
      if (name == "asinh") return complex_value(c_asinh(z));
      if (name == "atanh") return complex_value(c_atanh(z));
      break;
    default: break;
  }
  return unsupported_error("cmath." + std::string(name));
}

// The working function of each name (the hyperbolic partner of the circular
// functions, "log" for "log10"); empty for names that accept any argument,
// the name itself for the rest, and nothing for unknown names.
std::optional<std::string_view> worker_of(std::string_view name) {
  switch (name.size()) {
    case 3:
      if (name == "exp" || name == "log") return name;
      if (name == "cos") return "cosh";
      if (name == "sin") return "sinh";
      if (name == "tan") return "tanh";
      break;
    case 4:
      if (name == "sqrt" || name == "cosh" || name == "sinh" || name == "tanh" || name == "acos") return name;
      if (name == "asin") return "asinh";
      if (name == "atan") return "atanh";
      break;
    case 5:
      if (name == "log10") return "log";
      if (name == "acosh" || name == "asinh" || name == "atanh") return name;
      if (name == "phase" || name == "polar" || name == "isnan") return "";
      break;
    case 8:
      if (name == "isfinite") return "";
      break;
    default: break;
  }
  return std::nullopt;
}

}  // namespace

ScriptResult call_cmath_function(std::string_view name, const ScriptValue& v) {
  const auto zc = to_complex(v);
  if (!zc) return unsupported_operand(name);
  const Complex z = *zc;
  const auto worker = worker_of(name);
  if (!worker) return unsupported_error("cmath." + std::string(name));
  if (worker->empty()) {
    if (name == "phase") return ScriptValue::from_float(std::atan2(z.im, z.re));
    if (name == "polar") return polar(z);
    if (name == "isnan") return ScriptValue::from_bool(std::isnan(z.re) || std::isnan(z.im));
    return ScriptValue::from_bool(finite(z));  // isfinite
  }
  return finite_function(name, *worker, z);
}

}  // namespace jx
