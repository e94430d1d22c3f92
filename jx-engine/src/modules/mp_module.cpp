// The multi-precision module by name: call_mpmath_function.
//
// [SECTION] Helpers
// [SECTION] Multi-precision elementary functions (one argument, above 53 bits)
// [SECTION] Double-precision functions of the module itself
// [SECTION] The name table
//
// The entry computes the small functions itself (secant family, gamma family,
// polyval, power, mpc, fsum) and routes the rest: doubles and complex numbers
// to the math and cmath modules, numerical methods and special functions to
// their own files.
#include <cmath>
#include <unordered_map>

#include "jx/builtins.h"
#include "jx/f64.h"
#include "jx/float_cast.h"
#include "jx/math_module.h"
#include "jx/mpmath.h"
#include "jx/pow.h"

namespace jx {

namespace {

// [SECTION] Helpers

using Handler = ScriptResult (*)(std::string_view name, ArgSpan args);

// Every double result of the module's own functions is wrapped here as a script float.
ScriptValue float_value(double x) { return ScriptValue::from_float(x); }

// [SECTION] Multi-precision elementary functions (one argument, above 53 bits)

enum class MpFn : uint8_t {
  // The functions that get a multi-precision path of their own; any other name keeps its double
  // handler even above 53 bits.
  Log, Exp, Sin, Cos, Tan, Sec, Csc, Cot, Sqrt, Asin, Acos, Atan, Sinh, Cosh, Tanh, Fabs, Expm1, Log1p
};

// Both "ln" and "log" map to Log. A name that is not listed (log10, erf, gamma, ...) gives
// nothing, and try_mp_elementary then leaves the call to the name table.
std::optional<MpFn> mp_function(std::string_view name) {
  // Never destroyed: detached workers may still call the module at exit.
  static const auto& table = *new std::unordered_map<std::string_view, MpFn>{
      {"ln", MpFn::Log},     {"log", MpFn::Log},     {"exp", MpFn::Exp},     {"sin", MpFn::Sin},
      {"cos", MpFn::Cos},    {"tan", MpFn::Tan},     {"sec", MpFn::Sec},     {"csc", MpFn::Csc},
      {"cot", MpFn::Cot},    {"sqrt", MpFn::Sqrt},   {"asin", MpFn::Asin},   {"acos", MpFn::Acos},
      {"atan", MpFn::Atan},  {"sinh", MpFn::Sinh},   {"cosh", MpFn::Cosh},   {"tanh", MpFn::Tanh},
      {"fabs", MpFn::Fabs},  {"expm1", MpFn::Expm1}, {"log1p", MpFn::Log1p},
  };
  auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

// At high precision a real function whose answer would be complex is refused with this error,
// while the double handlers pass such arguments to cmath.
ScriptError mpc_error() { return unsupported_error("mpc"); }

// Guard bits of expm1 and log1p near zero: 16 + ceil(-log2 |x|) for
// 0 < |x| < 1, else 16. The magnitude comes from the BigFloat's own exponent:
// |x| lies in [2^(e-1), 2^e), so ceil(-log2 |x|) = 1 - e. (Reading it from the
// nearest double would give 16 guard bits to every x below the double range
// and lose all of them to cancellation.)
uint64_t tiny_argument_guard_bits(const BigFloat& x) {
  // Zero, infinities and NaN get the base 16 bits; expm1 and log1p return zero before asking.
  if (!x.is_finite() || x.is_zero()) return 16;
  // Example: x = 0.001 = 0.512 * 2^-9, so e = -9 and the guard is 16 + (1 - (-9)) = 26 bits.
  const mpfr_exp_t e = mpfr_get_exp(x.get());
  if (e > 0) return 16;  // |x| >= 1
  return 16 + static_cast<uint64_t>(1 - static_cast<int64_t>(e));
}

// r is made at prec bits; the Exp, Sin and Cos branches replace it with a value of the same
// precision, and the other branches round into it.
ScriptResult mp_elementary(std::string_view name, MpFn fn, const BigFloat& x, uint64_t prec) {
  BigFloat r(prec);
  switch (fn) {
    case MpFn::Exp: r = mp_exp(x, prec); break;
    case MpFn::Log:
      // Log of a zero of either sign is -inf, as fn_log answers at 53 bits.
      if (x.is_zero()) {
        mpfr_set_inf(r.get(), -1);
        break;
      }
      // A set sign bit, NaN aside, means a negative number or -inf; a NaN goes on to MPFR.
      if (!x.is_nan() && mpfr_signbit(x.get())) return mpc_error();
      mpfr_log(r.get(), x.get(), MPFR_RNDN);
      break;
    case MpFn::Sqrt:
      // Any value with its sign bit set, NaN aside, is refused here, zero included.
      if (!x.is_nan() && mpfr_signbit(x.get())) return mpc_error();
      mpfr_sqrt(r.get(), x.get(), MPFR_RNDN);
      break;
    case MpFn::Sin: r = mp_sin(x, prec); break;
    case MpFn::Cos: r = mp_cos(x, prec); break;
    case MpFn::Sec:
    case MpFn::Csc:
    case MpFn::Cot: {
      // Both are computed at prec even for sec and csc, because cot needs both. Example: x = 0
      // makes s exactly zero, so csc(0) and cot(0) are ZeroDivision while sec(0) is 1.
      const BigFloat c = mp_cos(x, prec);
      const BigFloat s = mp_sin(x, prec);
      const BigFloat& divisor = fn == MpFn::Sec ? c : s;
      if (divisor.is_zero()) return zero_division_error();
      if (fn == MpFn::Cot) {
        mpfr_div(r.get(), c.get(), s.get(), MPFR_RNDN);
      } else {
        mpfr_ui_div(r.get(), 1, divisor.get(), MPFR_RNDN);
      }
      break;
    }
    case MpFn::Tan: mpfr_tan(r.get(), x.get(), MPFR_RNDN); break;
    case MpFn::Atan: mpfr_atan(r.get(), x.get(), MPFR_RNDN); break;
    case MpFn::Sinh: mpfr_sinh(r.get(), x.get(), MPFR_RNDN); break;
    case MpFn::Cosh: mpfr_cosh(r.get(), x.get(), MPFR_RNDN); break;
    case MpFn::Tanh: mpfr_tanh(r.get(), x.get(), MPFR_RNDN); break;
    case MpFn::Asin:
    case MpFn::Acos:
      // The magnitude is judged on the nearest double; a NaN fails the test and goes on to MPFR.
      if (std::fabs(bigfloat_to_f64(x)) > 1) return mpc_error();
      (fn == MpFn::Asin ? mpfr_asin : mpfr_acos)(r.get(), x.get(), MPFR_RNDN);
      break;
    case MpFn::Fabs: mpfr_abs(r.get(), x.get(), MPFR_RNDN); break;
    case MpFn::Expm1:
    case MpFn::Log1p: {
      // expm1 and log1p of a zero of either sign are that same zero, returned unchanged.
      if (x.is_zero()) return bigfloat_to_value(x);
      const uint64_t g = tiny_argument_guard_bits(x);
      // g exceeds 4096 only when 17 - e > 4096, that is for |x| below about 2^-4080.
      if (g > 4096) return unsupported_error("mpmath." + std::string(name) + " of a tiny argument");
      // Example: x = 0.001 at prec 100 gives g = 26 and w = 190 bits, so the cancellation in
      // exp(x) - 1, about 10 bits here, still leaves well over 100 correct bits.
      const uint64_t w = prec + g + 64;
      BigFloat y(w);
      if (fn == MpFn::Expm1) {
        // At w up to 416 bits this may use the fixed-point kernel; above that MPFR's exponential.
        y = mp_exp(x, w);
        mpfr_sub_ui(y.get(), y.get(), 1, MPFR_RNDN);
      } else {
        // 1 + x is rounded at w bits, enough to keep the leading bits of a small x in the sum.
        mpfr_add_ui(y.get(), x.get(), 1, MPFR_RNDN);
        // x = -1 gives log1p = -inf; any x below -1 is refused on the next line.
        if (y.is_zero()) {
          mpfr_set_inf(r.get(), -1);
          break;
        }
        if (!y.is_nan() && mpfr_signbit(y.get())) return mpc_error();
        mpfr_log(y.get(), y.get(), MPFR_RNDN);
      }
      // The w-bit result is rounded once more, to prec bits.
      mpfr_set(r.get(), y.get(), MPFR_RNDN);
      break;
    }
  }
  return bigfloat_to_value(std::move(r));
}

// Step A: nothing when the argument is not a real number (the double path
// then answers, as at 53 bits).
std::optional<ScriptResult> try_mp_elementary(std::string_view name, const ScriptValue& arg) {
  // This step only ever answers for names that mp_function knows.
  const auto fn = mp_function(name);
  if (!fn) return std::nullopt;
  std::optional<BigFloat> converted;
  // An mpf is read as it stands; any other value that cannot become a BigFloat gives nothing, so
  // the double handler answers instead.
  if (!arg.is_mpf()) {
    converted = value_to_bigfloat(arg);
    if (!converted) return std::nullopt;
  }
  // A precision that fails the check is returned as the call's error, not passed to the double
  // path.
  auto prec = checked_working_precision();
  if (!prec) return ScriptResult(prec.take_error());
  return mp_elementary(name, *fn, converted ? *converted : mpf_of(arg), *prec);
}

// [SECTION] Double-precision functions of the module itself

ScriptResult complex_or_math(std::string_view name, const ScriptValue& x) {
  // Complex arguments go to cmath; any other value must convert to a double, and a failed
  // conversion is the result.
  if (x.is_complex()) return call_cmath_function(name, x);
  return call_math_function(name, float_value(JX_TRY(to_float(x))));
}

// Only the first argument is read; any extra arguments are ignored.
ScriptResult fn_plain(std::string_view name, ArgSpan a) { return complex_or_math(name, a[0]); }

ScriptResult fn_asin_acos(std::string_view name, ArgSpan a) {
  if (a[0].is_complex()) return call_cmath_function(name, a[0]);
  const double t = JX_TRY(to_float(a[0]));
  // Outside [-1, 1] the answer is complex, so cmath computes it.
  if (std::fabs(t) > 1) return call_cmath_function(name, float_value(t));
  return call_math_function(name, float_value(t));
}

ScriptResult fn_log(std::string_view, ArgSpan a) {
  if (a[0].is_complex()) return call_cmath_function("log", a[0]);
  const double t = JX_TRY(to_float(a[0]));
  if (t < 0) return call_cmath_function("log", float_value(t));
  // A zero of either sign gives -inf without calling the math module.
  if (t == 0) return float_value(-HUGE_VAL);
  return call_math_function("log", float_value(t));
}

ScriptResult fn_sqrt(std::string_view, ArgSpan a) {
  if (a[0].is_complex()) return call_cmath_function("sqrt", a[0]);
  const double t = JX_TRY(to_float(a[0]));
  // -0.0 is not below zero, so it goes to the real square root.
  if (t < 0) return call_cmath_function("sqrt", float_value(t));
  return call_math_function("sqrt", float_value(t));
}

ScriptResult fn_fabs_ceil_floor(std::string_view name, ArgSpan a) {
  if (a[0].is_complex()) return call_cmath_function(name, a[0]);
  const double t = JX_TRY(to_float(a[0]));
  // One handler serves three names; the name alone chooses the operation.
  if (name == "fabs") return float_value(std::fabs(t));
  return float_value(name == "ceil" ? std::ceil(t) : std::floor(t));
}

ScriptResult fn_erf(std::string_view name, ArgSpan a) {
  const double t = JX_TRY(to_float(a[0]));
  return float_value(name == "erf" ? std::erf(t) : std::erfc(t));
}

// sec, csc and cot of a double; a zero divisor (either sign) is ZeroDivision.
ScriptResult fn_secant(std::string_view name, ArgSpan a) {
  // A zero divisor of either sign is caught, because -0.0 == 0.0.
  const double t = JX_TRY(to_float(a[0]));
  const double s = std::sin(t), c = std::cos(t);
  const double divisor = name == "sec" ? c : s;
  if (divisor == 0.0) return zero_division_error();
  return float_value((name == "cot" ? c : 1.0) / divisor);
}

ScriptResult fn_gamma(std::string_view name, ArgSpan a) {
  const double t = JX_TRY(to_float(a[0]));
  // factorial(t) is gamma(t + 1): factorial(4) evaluates gamma(5) = 24.
  auto g = math_gamma(name == "factorial" ? t + 1 : t);
  if (!g) return value_error(std::string(name));
  return float_value(*g);
}

ScriptResult fn_beta(std::string_view name, ArgSpan a) {
  const double x = JX_TRY(to_float(a[0]));
  // The first argument is converted before the count is checked, so a bad first argument reports
  // its own error.
  if (a.size() < 2) return missing_argument(name);
  const double y = JX_TRY(to_float(a[1]));
  double sign = 1.0;
  // The sign of beta is the product of the signs of the three gammas (dividing by plus or minus
  // one is multiplying by it). A NaN gamma makes the sign NaN, and a gamma that fails leaves the
  // sign as it is.
  for (double v : {x, y, x + y}) {
    if (auto g = math_gamma(v)) sign *= std::isnan(*g) ? *g : std::copysign(1.0, *g);
  }
  double lg[3];
  const double args3[3] = {x, y, x + y};
  for (int i = 0; i < 3; ++i) {
    auto l = math_lgamma(args3[i]);
    if (!l) return value_error("beta");
    lg[i] = *l;
  }
  // The magnitude comes from log-gammas, so large arguments do not overflow gamma itself. Example:
  // beta(-0.5, 2): the signs are -, +, +, and exp(1.2655 + 0 - (-0.1208)) = 4, giving -4.
  return float_value(sign * exp_f64((lg[0] + lg[1]) - lg[2]));
}

ScriptResult fn_power(std::string_view name, ArgSpan a) {
  const double base = JX_TRY(to_float(a[0]));
  if (a.size() < 2) return missing_argument(name);
  // Only the base is made a double; the exponent goes to op_pow as given.
  return op_pow(float_value(base), a[1]);
}

ScriptResult fn_atan2(std::string_view name, ArgSpan a) {
  if (a.size() < 2) return missing_argument(name);
  return math_atan2(a[0], a[1]);
}

ScriptResult fn_polyval(std::string_view name, ArgSpan a) {
  if (a.size() < 2) return missing_argument(name);
  // Horner's rule with the highest coefficient first: polyval([2, 3, 4], 10) runs 2, 23, 234. An
  // empty list gives 0.0.
  const double t = JX_TRY(to_float(a[1]));
  const ValueVec items = JX_TRY(iterable_items(a[0]));
  double acc = 0.0;
  for (const auto& c : items) acc = acc * t + JX_TRY(to_float(c));
  return float_value(acc);
}

ScriptResult fn_mpf(std::string_view, ArgSpan a) {
  // At 54 bits or more the result is an mpf; below that a string is parsed as a float and any
  // other value goes through to_float.
  if (working_precision() >= 54) return mpf_new(a[0]);
  if (a[0].is_str()) return builtin_float(a[0]);
  return float_value(JX_TRY(to_float(a[0])));
}

ScriptResult fn_mpc(std::string_view, ArgSpan a) {
  auto re = to_complex(a[0]);
  if (!re) return unsupported_operand("complex");
  // With exactly two arguments the result is re + i*im: (a + bi) + i(c + di) = (a - d) + (b + c)i.
  // With any other count only the first argument is used.
  if (a.size() != 2) return ScriptValue::from_complex(re->re, re->im);
  auto im = to_complex(a[1]);
  if (!im) return unsupported_operand("complex");
  return ScriptValue::from_complex(re->re - im->im, re->im + im->re);
}

ScriptResult fn_re_im(std::string_view name, ArgSpan a) { return name == "re" ? attr_real(a[0]) : attr_imag(a[0]); }

ScriptResult fn_fsum(std::string_view, ArgSpan a) {
  // The items are read before the precision test, so a non-iterable argument fails at every
  // precision.
  const ValueVec items = JX_TRY(iterable_items(a[0]));
  if (working_precision() < 54) return math_fsum(a[0]);
  const uint64_t prec = JX_TRY(checked_working_precision());
  // The sum is kept with 64 guard bits and returned at that wider precision, each addition rounded
  // to nearest.
  BigFloat acc(prec + 64);
  mpfr_set_zero(acc.get(), 1);
  for (const auto& item : items) {
    auto x = value_to_bigfloat(item);
    if (!x) return type_error("fsum of a non-number");
    mpfr_add(acc.get(), acc.get(), x->get(), MPFR_RNDN);
  }
  return bigfloat_to_value(std::move(acc));
}

ScriptResult fn_zeta(std::string_view, ArgSpan a) { return mpmath_zeta(a); }
ScriptResult fn_e1(std::string_view, ArgSpan a) { return mpmath_e1(a); }
ScriptResult fn_gammainc(std::string_view, ArgSpan a) { return mpmath_gammainc(a); }

ScriptResult fn_besselj(std::string_view name, ArgSpan a) {
  const double n = JX_TRY(to_float(a[0]));
  if (a.size() < 2) return missing_argument(name);
  const double x = JX_TRY(to_float(a[1]));
  // The order must be an integer no larger than 1e6 in magnitude; a NaN fails the first test.
  if (!(n == std::trunc(n)) || std::fabs(n) > 1e6) {
    return unsupported_error("mpmath.besselj of a non-integer order");
  }
  return float_value(jn(saturating_cast<int>(n), x));
}

ScriptResult fn_orthogonal(std::string_view name, ArgSpan a) {
  const double n = JX_TRY(to_float(a[0]));
  // The degree must be an integer from 0 to 5000; a NaN fails every comparison.
  if (!(n >= 0 && n <= 5000 && n == std::trunc(n))) {
    return unsupported_error("mpmath.orthogonal polynomial of this degree");
  }
  if (a.size() < 2) return missing_argument(name);
  const double x = JX_TRY(to_float(a[1]));
  // x is turned into an exact fraction before the polynomial is evaluated.
  const Rational q = JX_TRY(fraction_from_float(x));
  const auto kind = name == "legendre" ? OrthogonalKind::Legendre : OrthogonalKind::Chebyshev;
  return float_value(orthogonal_poly_value(kind, saturating_cast<uint32_t>(n), q));
}

ScriptResult fn_quad(std::string_view name, ArgSpan a) {
  if (a.size() < 2) return missing_argument(name);
  return mpmath_quad(a[0], a[1]);
}

ScriptResult fn_diff(std::string_view, ArgSpan a) { return mpmath_diff(a); }

ScriptResult fn_findroot(std::string_view name, ArgSpan a) {
  if (a.size() < 2) return missing_argument(name);
  return mpmath_findroot(a[0], a[1]);
}

ScriptResult fn_polyroots(std::string_view, ArgSpan a) { return mpmath_polyroots(a[0]); }

// No series is computed: the module has no Taylor coefficients to offer.
ScriptResult fn_taylor(std::string_view, ArgSpan a) {
  if (a.size() < 2) return type_error("taylor() needs a point");
  // The point is converted so that a bad point reports its own error; after that the result is
  // this error in every case.
  JX_CHECK(to_float(a[1]));
  return type_error("taylor() needs an order");
}

// No points are produced: the count is never given on this road.
ScriptResult fn_linspace(std::string_view name, ArgSpan a) {
  // Only the two bounds are checked; every call that gets this far ends in the missing-argument
  // error.
  JX_CHECK(to_float(a[0]));
  if (a.size() < 2) return missing_argument(name);
  JX_CHECK(to_float(a[1]));
  return missing_argument(name);
}

// [SECTION] The name table

const std::unordered_map<std::string_view, Handler>& name_table() {
  // Never destroyed: detached workers may still call the module at exit.
  static const auto& table = *new std::unordered_map<std::string_view, Handler>{
      {"exp", fn_plain},         {"sin", fn_plain},         {"cos", fn_plain},
      {"tan", fn_plain},         {"sinh", fn_plain},        {"cosh", fn_plain},
      {"tanh", fn_plain},        {"atan", fn_plain},        {"expm1", fn_plain},
      {"log1p", fn_plain},       {"log10", fn_plain},       {"asin", fn_asin_acos},
      {"acos", fn_asin_acos},    {"log", fn_log},           {"ln", fn_log},
      {"sqrt", fn_sqrt},         {"fabs", fn_fabs_ceil_floor}, {"ceil", fn_fabs_ceil_floor},
      {"floor", fn_fabs_ceil_floor}, {"erf", fn_erf},       {"erfc", fn_erf},
      {"sec", fn_secant},        {"csc", fn_secant},        {"cot", fn_secant},
      {"gamma", fn_gamma},       {"factorial", fn_gamma},   {"beta", fn_beta},
      {"power", fn_power},       {"atan2", fn_atan2},       {"polyval", fn_polyval},
      {"mpf", fn_mpf},           {"mpc", fn_mpc},           {"re", fn_re_im},
      {"im", fn_re_im},          {"fsum", fn_fsum},         {"zeta", fn_zeta},
      {"e1", fn_e1},             {"gammainc", fn_gammainc}, {"besselj", fn_besselj},
      {"legendre", fn_orthogonal}, {"chebyt", fn_orthogonal}, {"quad", fn_quad},
      {"diff", fn_diff},         {"findroot", fn_findroot}, {"polyroots", fn_polyroots},
      {"taylor", fn_taylor},     {"linspace", fn_linspace},
  };
  return table;
}

}  // namespace

ScriptResult call_mpmath_function(std::string_view name, ArgSpan args) {
  const auto& table = name_table();
  auto it = table.find(name);
  // An unknown name is refused before the multi-precision step, so a name in mp_function must also
  // be in the table to be reached.
  if (it == table.end()) return unsupported_error("mpmath." + std::string(name));
  // Callers always pass an argument; an empty call is refused rather than read.
  if (args.empty()) return missing_argument(name);
  // Only calls with one argument at 54 bits or more try the multi-precision path; a nothing from
  // it falls through to the table's handler.
  if (args.size() == 1 && working_precision() >= 54) {
    if (auto r = try_mp_elementary(name, args[0])) return std::move(*r);
  }
  return it->second(name, args);
}

}  // namespace jx
