// Helpers shared by the multi-precision module's tests, on top of the
// shared test support.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <string_view>

#include "jx/mpf.h"
#include "jx/mpmath.h"
#include "jx/ops.h"
#include "test_support.h"

namespace jx::mptest {

// Puts the thread's precision back whatever a test does.
struct PrecisionGuard {
  uint64_t saved = working_precision();
  ~PrecisionGuard() { set_precision_bits(saved); }
};

using namespace jx::test;

// A BigFloat read exactly from decimal text at `bits`.
inline BigFloat big(std::string_view text, uint64_t bits) { return parse_decimal_bigfloat(text, bits); }

// |a - b| in units of the last place of b at p bits (2^(exp(b) - p)); 0 when
// both are the same zero, infinity when only one is NaN or infinite.
inline double ulps(const BigFloat& a, const BigFloat& b, uint64_t p) {
  if (a.is_nan() || b.is_nan()) return a.is_nan() && b.is_nan() ? 0 : HUGE_VAL;
  if (!a.is_finite() || !b.is_finite()) return mpfr_equal_p(a.get(), b.get()) ? 0 : HUGE_VAL;
  BigFloat d(std::max(a.precision(), b.precision()) + 64);
  mpfr_sub(d.get(), a.get(), b.get(), MPFR_RNDN);
  if (d.is_zero()) return 0;
  const mpfr_exp_t e = b.is_zero() ? mpfr_get_exp(a.get()) : mpfr_get_exp(b.get());
  mpfr_mul_2si(d.get(), d.get(), static_cast<long>(p) - e, MPFR_RNDN);
  return std::fabs(mpfr_get_d(d.get(), MPFR_RNDN));
}

// Distance of two doubles in units of the last place of b.
inline double ulps(double a, double b) {
  if (a == b || (std::isnan(a) && std::isnan(b))) return 0;
  if (!std::isfinite(a) || !std::isfinite(b)) return HUGE_VAL;
  const double u = b == 0 ? 4.9e-324 : std::ldexp(1.0, std::ilogb(b) - 52);
  return std::fabs(a - b) / std::max(u, 4.9e-324);
}

// A function value of one argument from a C++ callable.
template <class F>
ScriptValue fn(F f) {
  return new_function([f](ArgSpan a) -> ScriptResult { return f(a[0]); });
}

// mpmath.name(x), so that an mpf argument stays an mpf above 53 bits.
inline ScriptResult mp1(std::string_view name, const ScriptValue& x) {
  return call_mpmath_function(name, ArgSpan(&x, 1));
}

inline ScriptResult mpcall(std::string_view name, std::initializer_list<ScriptValue> args) {
  const ValueVec v(args);
  return call_mpmath_function(name, v);
}

// The error of a failed result, or a marker when it succeeded.
inline ScriptError error_of(const ScriptResult& r) {
  if (r) return {ErrorKind::Other, "<no error>"};
  return r.error();
}

}  // namespace jx::mptest
