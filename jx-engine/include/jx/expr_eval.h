// Evaluating expression trees: a tree's value as a complex double, the same
// value with an absolute bound on its rounding error, the complex kernels
// both use, and the check predicates built on them (is a value certainly
// non-zero, of which sign, of how many decimal orders, even past overflow).
//
// Everything here is a pure function of a tree and its bindings: any thread,
// no state. Failures are texts returned in place of a value; an infinity or
// NaN is not a failure but a value, and each caller decides what it means.
// Every variable is real; intermediate values may leave the real line (the
// square root of a negative number) and come back.
//
// Example:
//   jx::ExprBindings b = {{"x", 8.0}};
//   auto cube_root = *jx::read_expr_node(*jx::json::parse(R"({"^": [{"s": "x"}, {"q": [1,
//   3]}]})")); jx::eval_complex(cube_root, b);          // (2, 0) exactly
//   jx::eval_bounded(cube_root, b)->bound;   // a few units of 2^-52 of 2
//   auto big = *jx::read_expr_node(*jx::json::parse(R"({"f": "exp", "a": [{"n": 1000}]})"));
//   jx::log10_magnitude(big, b);             // 434.29..., though exp(1000) overflows
//
// [SECTION] Values and bindings
// [SECTION] Evaluation
// [SECTION] Complex kernels
// [SECTION] Check predicates
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "jx/expr.h"
#include "jx/result.h"

namespace jx {

// [SECTION] Values and bindings

// A complex double (real part, imaginary part). Products are never formed
// with std::complex's operator*, whose NaN recovery differs from the rule
// below; addition and subtraction are plain part by part.
using Complex = std::complex<double>;

// Symbol name -> real value, in SI units when the solve pipeline fills it.
using ExprBindings = std::unordered_map<std::string, double>;

// A value with an absolute bound on its rounding error (never negative,
// possibly +inf: a power whose base may be zero under a negative exponent).
struct BoundedValue {
  Complex value;
  double bound = 0.0;
};

using ExprValue = Result<Complex, std::string>;
using ExprBounded = Result<BoundedValue, std::string>;

// [SECTION] Evaluation

// The value of a tree. Sums add from 0 in order, products multiply from 1 in
// order with the product rule of expr_mul, powers go through expr_pow except
// x^(1/3) and x^(-1/3) of a real x >= 0, which use the real cube root (so
// 8^(1/3) is exactly 2), and log of a power b^t with b real positive and t
// real is t ln b. Failures: "no value for {name}", "complex atan",
// "LambertW of a complex number", the failures of lambert_w_real, and
// "{function} without an argument" for a function node with no arguments.
ExprValue eval_complex(const ExprNode& node, const ExprBindings& bindings);

// The value and its error bound, propagated node by node with u = 2^-52: a
// leaf's bound is |value| u; a sum adds the bounds plus u times the sum of
// the moduli; a product adds relative bounds (a zero factor contributes its
// bound times the other moduli); powers and functions propagate through
// their derivatives. The value of a function node is eval_complex's; powers
// here never use the cube-root rule. Same failures as eval_complex.
ExprBounded eval_bounded(const ExprNode& node, const ExprBindings& bindings);

// [SECTION] Complex kernels

// (a + bi)(c + di) = (ac - bd, ad + bc), but exactly (ac, 0) when b and d
// are both 0.
Complex expr_mul(Complex x, Complex y);
// hypot(re, im) without overflow or underflow in the squares.
double expr_abs(Complex z);
// Principal values. A part "is 0" when it equals 0.0 (NaN is not 0); a real
// argument takes the real double function where it is defined.
Complex expr_pow(Complex base, Complex exponent);
Complex expr_log(Complex z);
Complex expr_exp(Complex z);
Complex expr_sin(Complex z);
Complex expr_cos(Complex z);
Complex expr_asin(Complex z);
Complex expr_acos(Complex z);

// The real Lambert W on the principal branch (lower false) or branch -1, by
// Halley's iteration from a branch-point series or logarithmic start. W(0) is
// 0, W(+-inf) is +inf, and x within 2^-49 below -1/e gives the branch point
// -1. Failures: "LambertW of NaN", "LambertW below -1/e has no real value",
// "the lower branch of LambertW is real only for -1/e <= x < 0",
// "LambertW did not converge".
Result<double, std::string> lambert_w_real(double x, bool lower);

// [SECTION] Check predicates
//
// They answer nothing (or false) whenever the bounds do not settle the
// question; a failed evaluation is an unsettled question, never passed on.

// eval_bounded succeeds with finite parts and bound, and the bound is at most
// half the modulus (so a zero value needs a bound of exactly 0).
bool bound_within_half(const ExprNode& node, const ExprBindings& bindings);
// log10 of the modulus of a finite, non-zero eval_complex value.
std::optional<double> log10_modulus(const ExprNode& node, const ExprBindings& bindings);
// The decimal order of a tree's magnitude, also where the value itself
// overflows or underflows: products add their factors' orders, a power with
// a real exponent multiplies its base's, exp(x) is x / ln 10, and a sum that
// does not evaluate to a finite non-zero value needs one term that dominates
// every other by more than 17 decades.
std::optional<double> log10_magnitude(const ExprNode& node, const ExprBindings& bindings);
// True when the decimal order of the magnitude is settled: a value within
// half its size of its bound, or a power or exponential whose exponent is
// uncertain by at most half a decade (or 1e-9 of the exponent).
bool magnitude_is_certain(const ExprNode& node, const ExprBindings& bindings);
// +1.0 or -1.0 when the sign is settled, also past overflow or underflow:
// exp(...) is +1, a power of a negative base by an even (odd) finite integer
// +1 (-1), a sum the sign of its dominating term.
std::optional<double> sign_of_expr(const ExprNode& node, const ExprBindings& bindings);
// True when a "log1p" node occurs anywhere in the tree.
bool contains_log1p(const ExprNode& node);

// The sums of values and bounds of `terms` by eval_bounded, with `name` set
// to `value` in a copy of the bindings. Nothing when a term fails, has a
// non-finite real part or a non-zero imaginary part. No terms: (0, 0).
// When a term's double value lost a magnitude to underflow or overflow
// (terms_lost_range), the sums are taken on wide numbers (jx/expr_wide.h)
// and rounded once; they must then be finite.
struct TermSum {
  double value = 0.0;
  double bound = 0.0;
};
std::optional<TermSum> sum_terms_at(const std::vector<ExprNode>& terms,
                                    const ExprBindings& bindings, std::string_view name,
                                    double value);

}  // namespace jx
