// The parse tree of math text into a canonical expression, and the entry of
// the math-text reader.
#include <cmath>

#include "jx/fraction.h"
#include "jx/input_text.h"
#include "jx/num.h"
#include "jx/sym_module.h"
#include "jx/text.h"
#include "jx/utf8.h"
#include "math_text.h"
#include "sym_util.h"

namespace jx::mathtext {

namespace {

// Quoted only in the message for an unknown name; it lists the same four letters that the Name
// case accepts as symbols.
constexpr std::string_view kVariables = "x, y, z, t";

// One spelling of a function as typed, mapped to the symbolic function it stands for.
struct FunctionName {
  std::string_view name;
  std::optional<FunctionKind> kind;  // nothing: the square root
};
// Several spellings share a kind: "asin" and "arcsin" are both Asin, and "log" and "ln" are both
// Log. Only "sqrt" has no kind and is built with sym_sqrt.
constexpr FunctionName kFunctions[] = {
    {"sin", FunctionKind::Sin},     {"cos", FunctionKind::Cos},       {"tan", FunctionKind::Tan},
    {"sec", FunctionKind::Sec},     {"csc", FunctionKind::Csc},       {"cot", FunctionKind::Cot},
    {"asin", FunctionKind::Asin},   {"arcsin", FunctionKind::Asin},   {"acos", FunctionKind::Acos},
    {"arccos", FunctionKind::Acos}, {"atan", FunctionKind::Atan},     {"arctan", FunctionKind::Atan},
    {"sinh", FunctionKind::Sinh},   {"cosh", FunctionKind::Cosh},     {"tanh", FunctionKind::Tanh},
    {"exp", FunctionKind::Exp},     {"log", FunctionKind::Log},       {"ln", FunctionKind::Log},
    {"sqrt", std::nullopt},
};

std::string unsupported_syntax(std::string_view text) { return "unsupported syntax in " + str_repr(text); }

}  // namespace

// For example, an exponent of -3/2 gives 1.5. An exponent holding x, or one that does not evaluate
// to a double, gives nothing, so the caller applies no limit to it.
std::optional<double> exponent_magnitude(const SymExpr& exponent) {
  if (!is_free_of_symbols(exponent)) return std::nullopt;
  auto v = sym_to_f64(exponent);
  if (!v) return std::nullopt;
  return std::fabs(*v);
}

// Converts the children before their parent. JX_TRY returns the first failure, left operand before
// right, so the message comes from the leftmost failing subtree.
Result<SymExpr, std::string> node_to_sym(const Node& n, std::string_view text) {
  switch (n.kind) {
    case NodeKind::Integer:
      return SymExpr::number(Rational(n.integer));
    case NodeKind::Float: {
      // The exact decimal the user wrote: 0.1 is 1/10, not the double's binary value.
      if (!std::isfinite(n.real)) return unsupported_syntax(text);
      auto r = fraction_from_text(float_repr(n.real));
      if (!r) return unsupported_syntax(text);
      return SymExpr::number(std::move(*r));
    }
    // Constant and Unsupported nodes are parsed but have no symbolic form here.
    case NodeKind::Constant:
    case NodeKind::Unsupported:
      return unsupported_syntax(text);
    // Only pi, e, x, y, z and t are accepted. Any other name, such as "a" or "theta", is refused
    // with a message naming the variables.
    case NodeKind::Name:
      if (n.name == "pi") return SymExpr::pi();
      if (n.name == "e") return SymExpr::e();
      if (n.name == "x" || n.name == "y" || n.name == "z" || n.name == "t") return SymExpr::symbol(n.name);
      return "unknown name " + str_repr(n.name) + " (this capability uses " + std::string(kVariables) + ")";
    case NodeKind::Binary: {
      SymExpr left = JX_TRY(node_to_sym(n.children[0], text));
      SymExpr right = JX_TRY(node_to_sym(n.children[1], text));
      switch (n.op) {
        case '+': return sym_add(std::move(left), std::move(right));
        case '-': return sym_sub(std::move(left), std::move(right));
        case '*': return sym_mul(std::move(left), std::move(right));
        case '/':
          // The zero test runs on the converted divisor, not on the tree.
          if (symu::is_zero(right)) return std::string("division by zero in the expression");
          return sym_quotient(std::move(left), std::move(right));
        default: {
          // The '^' operator. For example, 2**65 is refused, while 2**64 and 2**-64 pass. A
          // symbolic exponent such as x**y is not limited.
          auto m = exponent_magnitude(right);
          if (m && *m > 64) return std::string("exponents are limited to 64 in size");
          return sym_pow(std::move(left), std::move(right));
        }
      }
    }
    case NodeKind::Unary: {
      SymExpr operand = JX_TRY(node_to_sym(n.children[0], text));
      if (n.op == '-') return sym_neg(std::move(operand));
      // Unary '+' returns its operand unchanged.
      return operand;
    }
    case NodeKind::Call: {
      const FunctionName* f = nullptr;
      for (const auto& c : kFunctions) {
        if (c.name == n.name) f = &c;
      }
      // Exactly one positional argument and no keyword part are allowed, so "sin(x, y)" and
      // "foo(x)" both fail with the generic message.
      if (!f || n.children.size() != 1 || n.measure != 0) return unsupported_syntax(text);
      SymExpr arg = JX_TRY(node_to_sym(n.children[0], text));
      if (!f->kind) return sym_sqrt(std::move(arg));
      return sym_apply_function(*f->kind, std::move(arg));
    }
  }
  // Reached only for a kind value outside the enumerators.
  return unsupported_syntax(text);
}

namespace {

// Walks the children of sums, products, powers and function applications. Every other kind, such
// as a number or a symbol, counts as defined.
bool contains_undefined(const SymExpr& e) {
  switch (e.kind()) {
    case SymKind::ComplexInfinity:
    case SymKind::NaN:
      return true;
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow:
    case SymKind::Function:
      for (const auto& c : e.items()) {
        if (contains_undefined(c)) return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

}  // namespace jx::mathtext

namespace jx {

// The order is trim, length check, rewrite, tokenize, parse, size check, convert, and finally the
// undefined check. Every message quotes the untrimmed input.
Result<SymExpr, std::string> parse_math_text(std::string_view text) {
  using namespace mathtext;
  const std::string_view trimmed = trim_white(text);
  // The length counts code points of the untrimmed text, so surrounding white space counts toward
  // the 300.
  if (trimmed.empty() || utf8_length(text) > 300) return std::string("the expression is missing or too long");
  auto tokens = tokenize_math_text(str_to_chars(rewrite_math_text(trimmed)));
  std::optional<Node> tree;
  if (tokens) tree = parse_math_tokens(*tokens);
  // A tokenizer failure and a parser failure give the same message.
  if (!tree) return "cannot read the expression " + str_repr(text);
  // Checked before conversion, so a tree of measure 160 or more never reaches the symbolic
  // arithmetic.
  if (node_measure(*tree) >= 160) return std::string("the expression is too complex");
  SymExpr e = JX_TRY(node_to_sym(*tree, text));
  if (contains_undefined(e)) return std::string("the expression is undefined");
  return e;
}

}  // namespace jx
