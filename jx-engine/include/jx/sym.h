// Symbolic expressions and polynomials: the node types, their total order and
// the few services the script runtime needs of them (printing, evaluation in
// doubles, symbol collection).
//
// A SymExpr is an immutable node whose children are shared; copying one
// copies a number or bumps the counts of its children. Canonical sums,
// products and powers are built by the symbolic module's constructors; the
// node factories here build exactly what they are given.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/arith_op.h"
#include "jx/rational.h"
#include "jx/value.h"

namespace jx {

// ORDER SymKind: the first key of sym_cmp.
enum class SymKind : uint8_t { Number, Pi, E, Symbol, Add, Mul, Pow, Function, ComplexInfinity, NaN };

// ORDER FunctionKind
enum class FunctionKind : uint8_t {
  Sin, Cos, Tan, Sec, Csc, Cot, Asin, Acos, Atan, Sinh, Cosh, Tanh, Exp, Log, Abs
};
std::string_view function_kind_name(FunctionKind k);

class SymExpr {
 public:
  SymExpr() = default;  // the number 0

  static SymExpr number(Rational r);
  static SymExpr pi();
  static SymExpr e();
  static SymExpr symbol(std::string name);
  static SymExpr symbol(std::shared_ptr<const std::string> name);
  // Node factories: the list/operands are taken as given (no canonicalising).
  static SymExpr add_node(std::vector<SymExpr> terms);
  static SymExpr mul_node(std::vector<SymExpr> factors);
  static SymExpr pow_node(SymExpr base, SymExpr exponent);
  static SymExpr function_node(FunctionKind k, SymExpr arg);
  static SymExpr complex_infinity();
  static SymExpr nan();

  SymKind kind() const noexcept { return kind_; }
  bool is_number() const noexcept { return kind_ == SymKind::Number; }
  const Rational& number_value() const noexcept { return num_; }
  const std::string& name() const noexcept { return *name_; }
  const std::shared_ptr<const std::string>& shared_name() const noexcept { return name_; }
  // Add terms / Mul factors.
  const std::vector<SymExpr>& items() const noexcept { return *list_; }
  const SymExpr& base() const noexcept { return (*list_)[0]; }
  const SymExpr& exponent() const noexcept { return (*list_)[1]; }
  FunctionKind function() const noexcept { return fn_; }
  const SymExpr& arg() const noexcept { return (*list_)[0]; }
  // Whether two nodes share their children list (equal without comparing).
  bool shares_children(const SymExpr& o) const noexcept { return list_ && list_ == o.list_; }

 private:
  SymKind kind_ = SymKind::Number;
  FunctionKind fn_ = FunctionKind::Sin;
  Rational num_;
  std::shared_ptr<const std::string> name_;
  // Add: terms; Mul: factors; Pow: {base, exponent}; Function: {argument}.
  std::shared_ptr<const std::vector<SymExpr>> list_;
};

inline SymExpr clone_sym_expr(const SymExpr& e) { return e; }

// The total order of expressions (kind, then contents).
std::strong_ordering sym_cmp(const SymExpr& a, const SymExpr& b);
bool operator==(const SymExpr& a, const SymExpr& b);

// (coefficient, rest) of a term: 3*x*y gives (3, x*y), 5 gives (5, 1).
std::pair<Rational, SymExpr> split_coefficient(const SymExpr& term);

// Appends the distinct symbol names of e not yet in `names`, depth first.
void collect_symbols(const SymExpr& e, std::vector<std::shared_ptr<const std::string>>& names);

// Evaluates in doubles, asking `lookup` for each symbol's value; a symbol the
// lookup does not know, or a real-domain failure, gives nothing.
using SymbolLookup = std::function<std::optional<double>(const std::string&)>;
std::optional<double> sym_to_f64(const SymExpr& e, const SymbolLookup& lookup);
std::optional<double> sym_to_f64(const SymExpr& e);  // knows no symbol

// The printed form of an expression.
std::string sym_to_text(const SymExpr& e);

// A polynomial: ascending exact coefficients in one generator, with the
// coefficient expressions kept when some coefficient is irrational.
struct Poly {
  std::vector<Rational> coeffs;
  std::shared_ptr<const std::string> gen;
  std::shared_ptr<const std::vector<SymExpr>> exprs;  // optional
};
bool operator==(const Poly& a, const Poly& b);

// The sum of coefficient times generator power, term by term.
SymExpr poly_to_expr(const Poly& p);

struct ExprObj final : PayloadOf<Tag::Expr> {
  SymExpr e;
  explicit ExprObj(SymExpr x) : e(std::move(x)) {}
};
struct PolyObj final : PayloadOf<Tag::Poly> {
  Poly p;
  explicit PolyObj(Poly x) : p(std::move(x)) {}
};
inline const SymExpr& expr_of(const ScriptValue& v) { return v.payload<ExprObj>().e; }
inline const Poly& poly_of(const ScriptValue& v) { return v.payload<PolyObj>().p; }

// sym_value / poly_value: new Expr / Poly values.
ScriptValue sym_value(SymExpr e);
ScriptValue poly_value(Poly p);

// [SECTION] Symbolic operators (sym_ops.cpp)

// Numbers and Exprs as symbolic expressions (a float exactly); nothing for
// the rest. (Defined with the numeric conversions, convert.cpp.)
std::optional<SymExpr> value_to_sym(const ScriptValue& v);
// A Poly through poly_to_expr, numbers and Exprs through value_to_sym; any
// other value fails with Type "cannot use {} as an expression" naming its type.
Result<SymExpr> to_sym_expr(const ScriptValue& v);
// a op b for op Add, Sub, Mul, TrueDiv or Pow when a or b is an Expr or a
// Poly (nothing otherwise, and for Or): a Poly for +, - and * when both operands are
// polynomials in the Poly's generator, else an Expr; an exact division by
// zero gives complex infinity. An operand that is neither a number nor an
// Expr or Poly fails as to_sym_expr does.
std::optional<ScriptResult> sym_binary_op(const ScriptValue& a, const ScriptValue& b, ArithOp op);
// -x as the product (-1)*x; never fails.
SymExpr sym_neg(const SymExpr& x);
// Every coefficient's sign flipped, the generator kept; never fails.
Poly poly_neg(const Poly& p);

// [SECTION] Methods of expressions and polynomials (sym_methods.cpp)

// receiver.name(*args) for an Expr or Poly receiver; call_method (methods.h)
// routes both kinds here. Unknown names: Unsupported "expression method .{}"
// / "polynomial method .{}"; on a Poly with irrational coefficients every
// name but "degree" fails with "method .{} of a polynomial with irrational
// coefficients".
ScriptResult call_sym_method(const ScriptValue& receiver, std::string_view name, ArgSpan args);

}  // namespace jx
