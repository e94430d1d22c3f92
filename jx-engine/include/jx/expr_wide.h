// Expression trees evaluated with a wide exponent range, for the values that
// double evaluation loses to underflow or overflow although they lie inside
// the double range: 1e300 * exp(-800) is about 3.67e-48, but exp(-800) is 0
// in doubles; 1e308 + (-1e308 * 2) is -1e308, but the product is -inf.
//
// The wide evaluation redoes eval_bounded on 64-bit MPFR numbers, whose
// exponent reaches about 1e±300000000: the same value (to more bits) and
// the same error bound, node by node with u = 2^-52, so it claims no more
// certainty than doubles with an unlimited exponent would. It stays on the
// real line: a tree that leaves it (a negative base under a non-integer
// exponent, the logarithm of a negative number, a complex constant) has no
// wide value, and its double value stands.
//
// Only values that doubles could not hold are ever replaced (0, subnormal,
// infinite or NaN), so every value that double evaluation gets right keeps
// every bit.
//
// Example:
//   jx::ExprBindings b = {{"c", 1e300}, {"x", -800.0}};
//   // c * exp(x)
//   jx::eval_complex(growth, b);           // (0, 0): exp(-800) underflows
//   jx::eval_complex_in_range(growth, b);  // (3.667874584177687e-48, 0)
#pragma once

#include <optional>
#include <vector>

#include "jx/expr_eval.h"
#include "jx/mpf.h"  // BigFloat

namespace jx {

// A real value and its absolute error bound, both 64-bit MPFR numbers.
struct WideBounded {
  BigFloat value;
  BigFloat bound;
};

// eval_bounded's value and bound on wide numbers. Nothing when the tree
// fails to evaluate, leaves the real line, divides by zero or meets a
// bound that is not finite (a base that may be zero under a negative
// exponent), or when a Lambert W argument has no double form.
std::optional<WideBounded> eval_wide(const ExprNode& node, const ExprBindings& bindings);

// True for a double value whose magnitude may have been lost to the double
// range: a part that is infinite or NaN, or a real value that is 0 or
// subnormal.
bool outside_normal_range(Complex z);

// eval_complex and eval_bounded, except that a value outside_normal_range is
// replaced by the wide evaluation's, rounded once to the nearest double, when
// the wide evaluation settles it inside the normal double range: its bound
// is at most half its modulus (its decimal order is certain) and it rounds to
// a finite double of at least 2^-1022. A value truly beyond the range (or
// truly 0) keeps its double value, and the checks refuse it as before.
ExprValue eval_complex_in_range(const ExprNode& node, const ExprBindings& bindings);
ExprBounded eval_bounded_in_range(const ExprNode& node, const ExprBindings& bindings);

// Sums over a list of terms (a residual): of the values, of their moduli and
// of their bounds, on wide numbers.
struct WideSums {
  BigFloat value;
  BigFloat moduli;
  BigFloat bounds;
};

// The wide sums of `terms`; nothing when a term has no wide value.
std::optional<WideSums> wide_term_sums(const std::vector<ExprNode>& terms,
                                       const ExprBindings& bindings);

// True when a term's double value (eval_complex) is outside_normal_range and
// its wide value is a different number: the double sums have lost a
// magnitude and the wide sums should be taken. A term that is truly 0 does
// not count. Callers ask only after a term came out outside_normal_range.
bool terms_lost_range(const std::vector<ExprNode>& terms, const ExprBindings& bindings);

// The nearest double of a wide number, and the nearest not below it (for
// bounds).
double wide_to_double(const BigFloat& x);
double wide_to_double_up(const BigFloat& x);

}  // namespace jx
