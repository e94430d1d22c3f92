// The multi-precision module of the script language ("mpmath"): precision
// contexts and the mpf constructor, the fast exponential, sine and cosine,
// the module entry by name, numerical integration, differentiation and root
// finding, polynomial roots and the special functions.
//
// [SECTION] Precision contexts and the mpf constructor   (mp_context.cpp)
// [SECTION] Fast exponential, sine and cosine            (mp_fast.cpp; the
//           fixed-point internals are in jx/mp_fixed.h)
// [SECTION] The module by name                           (mp_module.cpp)
// [SECTION] Calling script functions with doubles        (mp_quad.cpp)
// [SECTION] Numerical integration                        (mp_quad.cpp)
// [SECTION] Numerical differentiation                    (mp_diff.cpp)
// [SECTION] Root finding                                 (mp_roots.cpp)
// [SECTION] Multi-precision polynomial roots             (mp_polyroots.cpp)
// [SECTION] Special functions                            (mp_special.cpp)
// [SECTION] Evaluation of symbolic expressions           (mp_sym_eval.cpp)
//
// The module works in doubles unless the thread's working precision is above
// 53 bits; above it the one-argument elementary functions, "mpf", "fsum",
// "polyroots", "diff" and "e1" compute with BigFloats and answer with mpf
// values; every other function stays in double precision at any precision.
//
// Working precision bound: a precision context that would set more than
// kMaxWorkingPrecision bits is refused with Unsupported "a working precision
// beyond 2097152 bits" (the precision stays as it was), and the
// multi-precision paths refuse a thread precision above it (reachable only
// through set_precision_bits) with the same error, so nothing ever tries to
// allocate an absurd number. Every function here leaves the thread's working
// precision as it found it, on success and on failure.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/convert.h"  // Complex
#include "jx/mpf.h"
#include "jx/rational.h"
#include "jx/value.h"

namespace jx {

class SymExpr;                       // jx/sym.h
enum class FunctionKind : uint8_t;   // jx/sym.h

// [SECTION] Precision contexts and the mpf constructor

// The largest working precision the contexts set. Half of the BigFloat cap,
// so that the guard bits the module adds on top never reach the cap.
constexpr uint64_t kMaxWorkingPrecision = kMaxPrecisionBits / 2;

// Unsupported "a working precision beyond 2097152 bits".
ScriptError precision_limit_error();

// The thread's working precision, or precision_limit_error() when it is above
// kMaxWorkingPrecision.
Result<uint64_t> checked_working_precision();

// Decimal digits to bits: max(round((trunc(d) + 1) * 3.3219280948873626), 1),
// halves away from zero, saturating (NaN and negatives give 1).
// Example: dps_to_bits(15) == 53, dps_to_bits(16) == 56, dps_to_bits(25) == 86.
uint64_t dps_to_bits(double d);

// Sets the working precision by context name and returns the previous one;
// the caller puts it back with set_precision_bits on every way out.
//   "workdps"   dps_to_bits(v)
//   "workprec"  v as an unsigned 64-bit integer (saturating)
//   "extradps"  current + dps_to_bits(v) - 3
//   any other   current + v as an unsigned 64-bit integer ("extraprec")
// v is to_float(value); its failure is returned and nothing changes. The
// stored precision is at least 1. A precision above kMaxWorkingPrecision is
// refused (precision_limit_error) and nothing changes.
Result<uint64_t> set_working_precision(std::string_view name, const ScriptValue& value);

// Puts the thread's working precision back when it leaves scope.
class PrecisionRestore {
 public:
  PrecisionRestore() : saved_(working_precision()) {}
  explicit PrecisionRestore(uint64_t saved) : saved_(saved) {}
  PrecisionRestore(const PrecisionRestore&) = delete;
  PrecisionRestore& operator=(const PrecisionRestore&) = delete;
  ~PrecisionRestore() { set_precision_bits(saved_); }

 private:
  uint64_t saved_;
};

// mpmath.mpf(x). At 53 bits or fewer: to_float(x) as a float (its error
// unchanged). Above: a str is trimmed of Unicode white space and read as
// decimal text at the working precision (unreadable text, and "nan": Value
// "cannot create mpf from {}" with the repr of the argument; "inf" gives an
// infinite mpf); any other number an mpf rounded to the working precision;
// anything else Type "cannot create mpf from this value".
ScriptResult mpf_new(const ScriptValue& value);

// [SECTION] Fast exponential, sine and cosine

// e^x at p bits (ties to even). Up to 416 bits, where it is the quicker, for
// |x| < 10^6 and x != 0, in fixed point (argument reduced by ln 2, a Taylor
// series on x/1024, ten squarings); otherwise, or when the fast path cannot
// vouch for its result, MPFR's exponential, which gives the same bits.
// exp(-inf) = +0, exp(NaN) = NaN.
BigFloat mp_exp(const BigFloat& x, uint64_t p);

// sin x at p bits: mp_sin_cos_fast up to 384 bits, where it is the quicker,
// else MPFR's sine; cos x: MPFR's cosine, the quicker at every precision.
BigFloat mp_sin(const BigFloat& x, uint64_t p);
BigFloat mp_cos(const BigFloat& x, uint64_t p);

enum class SinCos : uint8_t { Sin = 0, Cos = 1 };
// The fixed-point sine or cosine for p <= 1024, 0 < |x| < 10^15 (reduced by
// pi/2, with a retry at up to 2048 extra bits when the reduced argument has
// cancelled); nothing when the case is not handled.
std::optional<BigFloat> mp_sin_cos_fast(const BigFloat& x, uint64_t p, SinCos which);

// [SECTION] The module by name

// mpmath.name(*args): the module's 47 functions by exact, case-sensitive
// name. Unknown names: Unsupported "mpmath.{}". A function that needs a
// second argument and has one: Type "{}() missing an argument". Errors of
// conversions and of routed functions pass up unchanged.
// Example: call_mpmath_function("zeta", {2}) is the float 1.6449340668482264.
ScriptResult call_mpmath_function(std::string_view name, ArgSpan args);

// [SECTION] Calling script functions with doubles

// f(x) as a double: f must be a function value (else Type "object is not
// callable"); its result goes through to_float; errors pass up.
Result<double> call_float_function(const ScriptValue& f, double x);

// f(x) as a complex pair: a complex result as it stands, any other through
// to_float with imaginary part 0. Not a function: Type "object is not
// callable".
Result<Complex> call_at_point(const ScriptValue& f, double x);

// As call_at_point when x lies strictly between a and b; at or beyond an end
// f is still called but an error, or a result with a non-finite part, counts
// as 0 + 0i.
Result<Complex> call_at_node(const ScriptValue& f, double x, double a, double b);

// The next item of `items` at `cursor` through to_float: true with `out` set,
// advancing the cursor. At the end: false. On a conversion error: the error
// goes into `error` (replacing what was there) and the result is false, so
// the caller stops and returns it.
bool next_as_float(const ValueVec& items, size_t& cursor, double& out, std::optional<ScriptError>& error);

// [SECTION] Numerical integration

struct QuadValue {
  Complex value;
  double error = 0;
};
// A complex integrand of one double.
using ComplexIntegrand = std::function<Result<Complex>(double)>;

// mpmath.quad(f, points): the integral over consecutive point pairs, in double
// precision at every working precision (which only sets the refinement depth
// of the tanh-sinh rule). A float, or a complex when the imaginary part is not
// zero. Fewer than two points: Type "quad needs at least two points"; point
// conversion errors and errors of f pass up.
ScriptResult mpmath_quad(const ScriptValue& f, const ScriptValue& points);

// The integral over [a, b] with an infinite end (mapped onto [0, 1]), or any
// pair with a NaN end, by the adaptive Gauss-Kronrod rule.
Result<QuadValue> quad_infinite_interval(const ScriptValue& f, double a, double b);
// Globally adaptive Gauss-Kronrod 7/15 on [a, b], at most 4000 splits.
Result<QuadValue> gk_adaptive(const ComplexIntegrand& g, double a, double b);
// The QUADPACK QK15 rule with its embedded 7-point Gauss rule.
Result<QuadValue> gauss_kronrod_15(const ComplexIntegrand& g, double a, double b);

// [SECTION] Numerical differentiation

// f'(x) by Ridders' extrapolation of central differences (first step
// 0.1 * max(|x|, 1), divided by 1.4 per step, at most 12 steps, 24 calls).
// The first failing call of f ends it with that error.
Result<double> ridders_derivative(const ScriptValue& f, double x);

// mpmath.diff(f, point): the first derivative with respect to the first
// variable. A list or tuple point holds one value per variable. Functions made
// from symbolic expressions are differentiated exactly; any other function
// numerically: Ridders in double precision, a central difference at
// 2 * prec + 40 bits above it (the precision is put back on every exit).
// One argument: Type "diff() needs a point"; no point or several points for a
// function with no expression: Unsupported "mpmath.diff of higher order of a
// function with no expression".
ScriptResult mpmath_diff(ArgSpan args);

// [SECTION] Root finding

// mpmath.findroot(f, [a, b]) by bisection in double precision (at most 200
// halvings). A bracket that is not two items: Unsupported "mpmath.findroot
// without a bracket"; values of the same sign at both ends: Unsupported
// "mpmath.findroot: no sign change in the bracket".
ScriptResult mpmath_findroot(const ScriptValue& f, const ScriptValue& bracket);

// mpmath.polyroots(coefficients), highest degree first: a new list of roots,
// real roots first in increasing order, then complex roots by increasing
// |imaginary part|. Above 53 bits (and at most 1000) by polyroots_iterate,
// otherwise in double precision. No convergence: Other "NoConvergence".
ScriptResult mpmath_polyroots(const ScriptValue& coefficients);
// The double-precision Durand-Kerner iteration with Newton polishing.
ScriptResult polyroots_double(const ValueVec& items);
// The multi-precision front: nothing when it declines (a coefficient that is
// not a number, or a precision above 1000 bits).
std::optional<ScriptResult> polyroots_mp_front(const ValueVec& items);
// True when every name is "error", "extraprec" or "maxsteps".
bool only_known_keywords(std::span<const std::string_view> names);
// The working precision is above 53 bits.
bool precision_above_double();

// [SECTION] Multi-precision polynomial roots

struct MpComplex {
  BigFloat re, im;
  MpComplex() : re(64), im(64) {}
  MpComplex(BigFloat r, BigFloat i) : re(std::move(r)), im(std::move(i)) {}
};
struct MpCoefficient {
  MpComplex value;
  bool is_complex = false;  // the script value was a complex number
};

// The Durand-Kerner iteration at wp bits, stopped by the absolute tolerance
// 2^(1 - prec), at most maxsteps sweeps. Real roots as mpf values, complex
// roots as complex values (doubles). A zero leading coefficient:
// ZeroDivision; no convergence, or a correction that is NaN: Other
// "NoConvergence".
ScriptResult polyroots_iterate(uint64_t prec, const std::vector<MpCoefficient>& coefficients, uint64_t wp,
                               int maxsteps);
// x / y at p bits; a zero y: ZeroDivision.
Result<MpComplex> mp_complex_div(const MpComplex& x, const MpComplex& y, uint64_t p);
// |z| at p bits.
BigFloat mp_complex_abs(const MpComplex& z, uint64_t p);

// [SECTION] Special functions

// zeta(s) for real s > 1 by Euler-Maclaurin (N = 12). s = 1: Value "zeta(1)
// is a pole"; s < 1: Unsupported "mpmath.zeta for s <= 1".
ScriptResult mpmath_zeta(ArgSpan args);
// E1(x) for x >= 0: a float at 53 bits or fewer, an mpf above (at most 300
// bits). See the module's error table for the refusals.
ScriptResult mpmath_e1(ArgSpan args);
// The upper incomplete gamma Γ(a, z) (z = 0 when absent) as a float, a > 0.
// A negative z needs an integral order (the value is complex otherwise:
// Unsupported "mpmath.gammainc of a negative argument (complex)"); it is
// computed exactly from Γ(n, z) = e^-z * sum_{k<n} (n-1)!/k! z^k.
ScriptResult mpmath_gammainc(ArgSpan args);
// The regularised incomplete gamma functions (P, Q) of a > 0 at x, in double
// precision (series below a + 1, continued fraction above). x <= 0 gives
// (0, 1), x = +inf gives (1, 0).
std::pair<double, double> regularized_gamma_pq(double a, double x);

enum class OrthogonalKind : uint8_t { Legendre, Chebyshev };
// P_n(x) or T_n(x) evaluated exactly and rounded once to the nearest double.
double orthogonal_poly_value(OrthogonalKind kind, uint32_t n, const Rational& x);

// [SECTION] Evaluation of symbolic expressions

// Why an expression has no multi-precision value. ORDER MpEvalFailure: the
// codes 0 to 3 that an expression function words as "the expression is not
// defined there (ZeroDivisionError)", "(OverflowError)", "(ValueError)" and
// "the expression is not real there".
enum class MpEvalFailure : uint8_t { ZeroDivision = 0, Overflow = 1, NoValue = 2, NotReal = 3 };

// The variables of an evaluation: names in order and, position by position,
// their values (there may be fewer values than names).
struct MpEnv {
  std::span<const std::shared_ptr<const std::string>> names;
  std::span<const BigFloat> values;
};

// The value of e with its symbols from env, every node at the thread's
// working precision (read as each node starts) and numeric literals rounded
// to b bits (the precision the expression function was made with; at least
// 1). A symbol takes the value of the first variable of its name. Failures:
// a pole (0**-1, csc and cot at a zero sine), an integer exponent beyond 64
// bits (Overflow), a symbol without a value, zoo or nan (NoValue), and roots,
// logarithms, asin and acos without a real value (NotReal). Infinities and
// NaN from MPFR itself (an overflow) pass through as values.
// Example: x**(1/2) at x = -1 gives NotReal; log(0) gives -inf.
Result<BigFloat, MpEvalFailure> sym_eval_bigfloat(const SymExpr& e, const MpEnv& env, uint64_t b);

// One function of an expression at wp bits, with the thread's constants.
Result<BigFloat, MpEvalFailure> mp_apply_function(FunctionKind kind, const BigFloat& x, uint64_t wp);

}  // namespace jx
