// The symbolic module that scripts call by name, and the reader of formulas
// typed as math text.
#pragma once

#include <string>
#include <string_view>

#include "jx/sym.h"
#include "jx/value.h"

namespace jx {

// sympy.name(*args). Names:
//   sqrt, sin, cos, tan, sec, csc, cot, asin, acos, atan, sinh, cosh, tanh,
//   exp, log, Abs   x -> the canonical power or application, an Expr
//   N               a number or an Expr -> a float; a value that is not real
//                   gives complex(nan, nan), any other failure nan
//   S               a str read as math text (its failure a Value error), a
//                   Poly as it is, anything else as an Expr
//   diff            f, then variables (a str or a symbol) each optionally
//                   followed by an int or float order (truncated; negative
//                   is 0) -> the derivative, an Expr: diff(x**3, 'x', 2) is
//                   6*x. Type "diff() needs a variable" without one; Value
//                   "diff() orders are limited to 100" for a higher order
//                   whose derivative still holds the variable; Unsupported
//                   "the derivative is too complex" past kMaxDiffNodes
//   Poly            an Expr or Poly, then a generator -> a Poly: exact
//                   coefficients, or expression coefficients (Poly(x*y, x));
//                   a Poly is relabelled. Unsupported "Poly without a
//                   generator"; Other "PolynomialError" when the expression
//                   is not a polynomial in the generator; Unsupported "the
//                   polynomial is too large" past kMaxSymbolicWork steps
//   sign            a number or an Expr -> the Expr -1, 0 or 1
//   prod            an iterable -> the product of its items through "*";
//                   Unsupported "the product is too large" past
//                   kMaxSymbolicWork steps
// Failures: Unsupported "sympy.{}" for an unknown name; Type
// "sympy.{}() missing an argument" without arguments; the conversion errors
// ("cannot use {} as an expression") unchanged; Unsupported "work limit"
// once the work of the call (count_sym_work) passes the thread's allowance.
ScriptResult call_sym_function(std::string_view name, ArgSpan args);

// The name of a variable argument: a str's text or a symbol's name; any
// other value fails with Type "a variable is expected".
Result<std::shared_ptr<const std::string>> variable_name(const ScriptValue& v);
// The bindings of a dict {variable: value, ...} in its order, keys through
// variable_name and values through to_sym_expr; the first failure.
Result<std::vector<Substitution>> collect_substitutions(const std::vector<ValuePair>& pairs);

// Reads a formula in expression syntax ("2*x**2 + 3*x - 1", "sin(x)/x") into
// a canonical expression. Variables x, y, z, t; constants e and pi; the
// functions sin cos tan sec csc cot, asin acos atan (also arcsin ...), sinh
// cosh tanh, exp, log and ln, sqrt. Failures are messages in the user's
// words: "the expression is missing or too long", "cannot read the
// expression 'sin x'", "the expression is too complex", "unsupported syntax
// in 'f(x)'", "unknown name 'a' (this capability uses x, y, z, t)", "division
// by zero in the expression", "exponents are limited to 64 in size", "the
// expression is undefined".
// Typed forms are read too: "2x^2 + 3x - 1", "sin²(x)", "xy", "(x+1)(x-1)",
// "2π", "5 × 3 − 1". Text that parses as an expression of the general
// grammar but uses other constructs (comparisons, tuples, lambda, ...) is
// "unsupported syntax"; text that does not parse "cannot read".
Result<SymExpr, std::string> parse_math_text(std::string_view text);

}  // namespace jx
