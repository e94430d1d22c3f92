// Helpers that procedure bodies of every topic share: building the result
// dictionary, checking inputs with a worded refusal, root finding by
// bisection, the log-linear fit, concentration-time trapezoids, the Poisson
// cumulative probability, and the function values procedures build.
//
// A refusal is a Value error whose text is a short lower-case sentence: the
// body's label for the quantities ("the dose D") and a fixed ending (" must
// be a positive number"). Every other error (Overflow of a huge int, the
// work limit) passes up unchanged. All run on the calling thread and charge
// its work budget through the runtime's comparisons and arithmetic.
//
// Example:
//   JX_CHECK(hvnc::require_positive("the mass and the height", {m, h}));
//   return hvnc::make_result(jx::new_dict({{jx::new_str("BMI"), bmi}}));
//
// [SECTION] Result building
// [SECTION] Input validation
// [SECTION] Bisection
// [SECTION] Log-linear fit and concentration-time trapezoids
// [SECTION] Poisson cumulative probability
// [SECTION] Function values of procedure code
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "jx/value.h"

namespace hvnc {

// [SECTION] Result building

// A new dict with the same keys in the same order and every value through
// clean_output; the first error is returned (no partial dict). A value
// without "items" gives the runtime's method error.
jx::ScriptResult make_result(const jx::ScriptValue& outputs);

// The form in which values leave a procedure: None, bool, str, int and big
// int unchanged; lists and tuples as new lists, cleaned at every depth; any
// zero (-0.0, 0j, Fraction 0) the float 0.0; a non-finite float unchanged;
// any other number float(format(x, ".12g")) + 0.0. Values without a float
// form (dict, non-zero complex, ...) fail with Type "a number is required".
jx::ScriptResult clean_output(const jx::ScriptValue& x);

// [SECTION] Input validation

// None when truth(condition), else a Value error with str(message).
jx::ScriptResult require(const jx::ScriptValue& condition, const jx::ScriptValue& message);
jx::ScriptResult require(bool condition, std::string_view message);

// Each value must pass the number test (an int, big int or float, not a
// bool, finite) and be > 0 / >= 0 / nothing more; the first that fails ends
// the walk with str(label) + " must be a positive number" / " must be zero
// or positive" / " must be a finite number". `values` is any iterable; a
// list is walked in place.
jx::ScriptResult require_positive(const jx::ScriptValue& label, const jx::ScriptValue& values);
jx::ScriptResult require_nonnegative(const jx::ScriptValue& label, const jx::ScriptValue& values);
jx::ScriptResult require_finite(const jx::ScriptValue& label, const jx::ScriptValue& values);
jx::ScriptResult require_positive(std::string_view label, std::initializer_list<jx::ScriptValue> values);
jx::ScriptResult require_nonnegative(std::string_view label, std::initializer_list<jx::ScriptValue> values);
jx::ScriptResult require_finite(std::string_view label, std::initializer_list<jx::ScriptValue> values);

// require_finite, then 0 < x (0 <= x without strict_low) and x < 1 (x <= 1
// without strict_high), else str(label) + " must be a fraction between 0
// and 1".
jx::ScriptResult require_fraction(const jx::ScriptValue& label, const jx::ScriptValue& x,
                                  const jx::ScriptValue& strict_low, const jx::ScriptValue& strict_high);

// x itself when it is an int or big int (not a bool) with minimum <= x, else
// str(label) + " must be a whole number of at least " + str(minimum).
jx::ScriptResult require_whole_at_least(const jx::ScriptValue& label, const jx::ScriptValue& x,
                                        const jx::ScriptValue& minimum);

// The number test as a bool value (never a refusal).
jx::ScriptResult is_finite_number(const jx::ScriptValue& x);

// The two-sided normal critical value of a confidence level c with
// 0.5 <= c < 1: z with P(Z <= z) = 0.5 + c / 2 (1.95996... for 0.95),
// taken as -Phi^-1((1 - c) / 2) so that a level next to 1 keeps its tail.
// Refuses a non-finite level with the require_finite text for "the
// confidence level", any other with "the confidence level must be a
// fraction such as 0.95 (or 95%)"; so too the largest double below 1, whose
// 0.5 + c / 2 rounds to 1.
jx::ScriptResult confidence_z(const jx::ScriptValue& c);

// [SECTION] Bisection

// A root of f in the bracket [a, b] (either order) by halving: f(a) == 0
// gives a, else f(b) == 0 gives b (both ends are evaluated first); the two
// end values must lie on different sides of 0 by the test 0 < value, else
// the refusal "no root in the interval" -- a NaN end value is refused the
// same way, since no sign change can be told from it. Then at most n
// halvings (n through to_i64, read only after the sign test), stopping early
// when f(m) == 0 (m returned) or when the midpoint rounds onto an end;
// returns the midpoint of the final ends. Errors of f, of the arithmetic and
// of the work budget pass up. The script-level _bisect(f, a, b, n=400).
// Example: bisect(f, 0.0, 2.0, 400) for x*x - 2 ends next to sqrt(2).
jx::ScriptResult bisect(const jx::ScriptValue& f, const jx::ScriptValue& a, const jx::ScriptValue& b,
                        const jx::ScriptValue& n);
jx::ScriptResult bisect(const jx::ScriptValue& f, const jx::ScriptValue& a, const jx::ScriptValue& b);

// One keyword argument of a script-level call.
struct KeywordArg {
  std::string_view name;
  jx::ScriptValue value;
};

// _bisect called with positional values and keywords: f, a, b, n by
// position, then by keyword of the same name (n defaults to the int 400).
// Type errors: "_bisect() takes fewer positional arguments" (more than
// four), "_bisect() missing argument f" (then a, b), "_bisect() got an
// unexpected keyword argument" (an unknown name, or one already given).
jx::ScriptResult call_bisect(jx::ArgSpan positional, std::span<const KeywordArg> keywords);

// [SECTION] Log-linear fit and concentration-time trapezoids

// The unweighted least-squares line ln(value) = intercept + slope * time, as
// the tuple (slope, intercept) of floats. Refusals, in this order: "give one
// value per time", "give at least two points", str(label) + " must be
// positive (a logarithm is taken)", "the times must not all be equal". The
// centred two-pass sums are exactly rounded (fsum), so the order of the
// points does not matter. Runtime errors (no len, no order) pass up.
// Example: times [1, 2] with values [4, 2] give (-ln 2, ln 8).
jx::ScriptResult fit_log_linear(const jx::ScriptValue& times, const jx::ScriptValue& values,
                                const jx::ScriptValue& label);

// The area under a concentration-time series by linear trapezoids from the
// first to the last time, a float (the exactly rounded sum of the interval
// areas). Refusals: str(label) followed by ": give at least two times and
// as many concentrations", ": the times must increase strictly" or ":
// concentrations cannot be negative", in that order.
// Example: times [0, 1, 2] with concentrations [0, 2, 0] give 2.0.
jx::ScriptResult concentration_trapezoids(const jx::ScriptValue& times, const jx::ScriptValue& concentrations,
                                          const jx::ScriptValue& label);

// [SECTION] Poisson cumulative probability

// P(X <= k) for X Poisson with mean mu, a float in [0, 1]. Up to k = 1000
// from the logarithms of the terms with the largest factored out; above, in
// bounded time (a few microseconds, any k up to 2^63) through the
// regularized incomplete gamma function Q(k + 1, mu), within about 1e-13
// relative even in the far tails. mu == 0 gives 1.0 for every k; a negative
// mu fails with Value "math domain error"; k is converted with to_i64 (big
// int: Unsupported "an integer beyond 64 bits"). A negative k has no terms:
// Value "min() arg is an empty sequence".
// Example: poisson_cdf(3, 2) is 0.857123460498547.
jx::ScriptResult poisson_cdf(const jx::ScriptValue& k, const jx::ScriptValue& mu);

// P(X >= n) for X Poisson with mean mu, summed directly where it is small
// (n above mu), so that a tail far below 1e-16 keeps its digits; 1.0 for n
// <= 0, 0.0 for mu == 0 and n > 0. Errors as poisson_cdf.
// Example: poisson_upper_tail(1, 1e-20) is 1e-20.
jx::ScriptResult poisson_upper_tail(const jx::ScriptValue& n, const jx::ScriptValue& mu);

// [SECTION] Function values of procedure code
//
// Each builder returns a new function value that holds clones of its
// captures; calling it never changes them, so one value serves any number of
// evaluations. A value reads its argument x from the front of the argument
// slice (further ones ignored); a missing x reads as None, so its first
// operation fails with the runtime's Type error. Errors of the operations
// pass up; none of them refuses.

// x -> log(s0 / x) - R0 * ((s0 + i0) - x): the final-size equation of an
// epidemic, whose root is the susceptible fraction left at the end.
jx::ScriptValue final_size_target(const jx::ScriptValue& s0, const jx::ScriptValue& R0, const jx::ScriptValue& i0);

// (c, x) -> sum of c[i] * x ** i by the runtime's sum (the int 0 for an
// empty c; exact while every term is an int).
jx::ScriptValue polynomial_value();

// x -> 1 / ((c0 * x) * (((c1 + c2) - x) + (log(x / c1) * c3) / c0)), with
// the multi-precision module's log: the SIR time integrand over the
// susceptible fraction (c0 infection rate, c1 initial susceptible, c2
// initial infectious fraction, c3 recovery rate).
jx::ScriptValue sir_time_integrand(const jx::ScriptValue& c0, const jx::ScriptValue& c1, const jx::ScriptValue& c2,
                                   const jx::ScriptValue& c3);

// v -> ((v - v ** 3 / 3.0) - (v + a) / b) + I: dv/dt of the
// FitzHugh-Nagumo model on the nullcline w = (v + a) / b.
jx::ScriptValue fitzhugh_nagumo_target(const jx::ScriptValue& a, const jx::ScriptValue& b, const jx::ScriptValue& I);

// y -> [dV/dt, dm/dt, dh/dt, dn/dt]: the Hodgkin-Huxley equations at the
// state y = (V, m, h, n) (mV; no injected current, 1 uF/cm^2), gs the
// conductances (gNa, gK, gL) in mS/cm^2 and es the reversal potentials (ENa,
// EK, EL) in mV: -(gNa m^3 h (V - ENa) + gK n^4 (V - EK) + gL (V - EL)),
// then alpha_y (1 - y) - beta_y y for y = m, h, n. A state of other than
// four items fails with Value "unpack". Defined with the neuron models
// (procedures/neuro), whose rate functions it calls.
jx::ScriptValue hh_closure_body(const jx::ScriptValue& gs, const jx::ScriptValue& es);

// v -> _hh_iv(v, *gs, *es, mpow=mpow): the steady-state current whose zero
// is the resting potential. Defined with the neuron models.
jx::ScriptValue hh_iv_target(const jx::ScriptValue& gs, const jx::ScriptValue& es, const jx::ScriptValue& mpow);

// The module constant ln 2, the float 0.6931471805599453, from the calling
// thread's slot. Never fails.
jx::ScriptResult module_ln2();

// x -> c * (exp(-k * x) / r_k - exp(-ka * x) / r_a): the steady-state
// concentration curve after repeated oral doses.
jx::ScriptValue steady_state_oral_curve(const jx::ScriptValue& c, const jx::ScriptValue& k, const jx::ScriptValue& r_k,
                                        const jx::ScriptValue& ka, const jx::ScriptValue& r_a);

// x -> a * (exp(-x / tau1) - exp(-x / tau2)), the difference formed
// through expm1 so that close time constants keep their digits.
jx::ScriptValue exponential_difference_curve(const jx::ScriptValue& a, const jx::ScriptValue& tau1,
                                             const jx::ScriptValue& tau2);

// x -> float(x); no argument at all: Type "float() takes one argument".
jx::ScriptValue float_function();

// x -> abs(rows[x][column]): the key that picks a pivot row.
jx::ScriptValue pivot_magnitude_key(const jx::ScriptValue& rows, const jx::ScriptValue& column);

// x -> poisson_cdf(n, x) - p, and x -> poisson_upper_tail(n, x) - p (that
// is P(X >= n) - p): the targets of the exact confidence limits of a
// Poisson mean (the lower one only for n > 0).
jx::ScriptValue poisson_upper_target(const jx::ScriptValue& n, const jx::ScriptValue& p);
jx::ScriptValue poisson_lower_target(const jx::ScriptValue& n, const jx::ScriptValue& p);

}  // namespace hvnc
