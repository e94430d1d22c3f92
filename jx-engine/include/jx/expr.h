// Expression trees: a capability's mathematics as the pack writes it
// (equations, conditions, output formulas, relation forms), read from their
// JSON form into ExprNode values. Evaluation lives elsewhere.
//
// The JSON form of a node is an object; the first of these keys present
// decides it (other keys are ignored):
//   "n" number | "k" "e"/"pi" | "q" [num, den] | "c" [re, im] | "s" symbol |
//   "+" terms | "*" factors | "^" [.., base, exponent] | "f" name with "a" args
//
// Example:
//   auto r = jx::read_expr_node(*jx::json::parse(R"({"^": [{"s": "x"}, {"n": 2}]})"));
//   // r->kind == ExprKind::Power, r->children[0].name == "x"
//   jx::read_expr_node(*jx::json::parse(R"({"k": "tau"})")).error();
//   // "unknown constant tau"
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jx/json.h"
#include "jx/result.h"

namespace jx {

// ORDER ExprKind: Number, Rational, Complex, Symbol, Sum, Product, Power, Function.
enum class ExprKind : uint8_t { Number, Rational, Complex, Symbol, Sum, Product, Power, Function };

// ORDER ExprFunction: the codes 0..15 of the pack format.
enum class ExprFunction : uint8_t {
  Sin,
  Cos,
  Tan,
  Asin,
  Acos,
  Atan,
  Exp,
  Expm1,
  Log,
  Log1p,
  Abs,
  Sinh,
  Cosh,
  Tanh,
  LambertW,       // principal branch
  LambertWLower,  // branch -1
};

// One node; the tree owns its children and is read-only once read.
//   Number:   a = value
//   Rational: a = numerator, b = denominator (value a / b)
//   Complex:  a = real part, b = imaginary part
//   Symbol:   name
//   Sum, Product: children = terms / factors, any number
//   Power:    children = {base, exponent}
//   Function: function, children = arguments (evaluation uses the first)
struct ExprNode {
  ExprKind kind = ExprKind::Number;
  ExprFunction function = ExprFunction::Sin;
  double a = 0.0;
  double b = 0.0;
  std::string name;
  std::vector<ExprNode> children;
};

// The JSON name of a function code ("sin", ..., "Abs", "LambertW").
std::string_view expr_function_name(ExprFunction f);

// Reads one node. Failure texts: "an expression node must be an object",
// "bad number", "unknown constant {}", "bad complex", "bad symbol",
// "bad list", "bad power", "unsupported function {}",
// "bad LambertW arguments", "bad LambertW branch",
// "unsupported LambertW branch {}", "unknown expression node".
Result<ExprNode, std::string> read_expr_node(const json::Value& j);
// The nodes of an array, in order, stopping at the first failure; "bad list"
// when the value is not an array.
Result<std::vector<ExprNode>, std::string> read_expr_list(const json::Value& j);

// A compact text of a tree for tests and probes: 3.0, x, (x + 1.0),
// (x * y), x^2.0, sin(x), q(1.0/3.0), c(0.0, 1.0).
std::string expr_text(const ExprNode& e);

}  // namespace jx
