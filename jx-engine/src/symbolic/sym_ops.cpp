// The symbolic rung of the arithmetic operators: + - * / ** with an Expr or
// Poly operand. Two polynomials combine exactly and stay a Poly; every other
// mixed operation becomes a canonical expression.
#include "jx/convert.h"
#include "jx/sym.h"

namespace jx {

namespace {

bool same_generator(const Poly& a, const Poly& b) {
  return a.gen == b.gen || (a.gen && b.gen && *a.gen == *b.gen);
}

bool irrational(const ScriptValue& v) { return v.is_poly() && poly_of(v).exprs; }

// The method that stands for the operator, as the refusal of a Poly with
// irrational coefficients names it: "__add__", or "__radd__" when the Poly is
// only on the right.
std::string operator_method(ArithOp op, bool reflected) {
  constexpr std::string_view kNames[] = {"add", "sub", "mul", "truediv", "pow", "or"};  // ORDER ArithOp
  return std::string(reflected ? "__r" : "__") + std::string(kNames[static_cast<int>(op)]) + "__";
}

// l op r through the canonical constructors; x/0 is zoo and 0/0 nan.
ScriptValue combine(SymExpr l, SymExpr r, ArithOp op) {
  switch (op) {
    case ArithOp::Add: return sym_value(sym_add(std::move(l), std::move(r)));
    case ArithOp::Sub: return sym_value(sym_sub(std::move(l), std::move(r)));
    case ArithOp::Mul: return sym_value(sym_mul(std::move(l), std::move(r)));
    case ArithOp::TrueDiv: return sym_value(sym_quotient(std::move(l), std::move(r)));
    default: return sym_value(sym_pow(std::move(l), std::move(r)));
  }
}

constexpr std::string_view kPolyTooLarge = "the polynomial is too large";

ScriptResult poly_path(const ScriptValue& a, const ScriptValue& b, ArithOp op) {
  if (irrational(a) || irrational(b)) return poly_refusal(operator_method(op, !irrational(a)));
  const auto& gen = a.is_poly() ? poly_of(a).gen : poly_of(b).gen;
  SymWorkScope scope;
  if (op == ArithOp::Add || op == ArithOp::Sub || op == ArithOp::Mul) {
    auto p = as_poly(a, gen, &scope);
    auto q = p ? as_poly(b, gen, &scope) : std::nullopt;
    if (scope.stopped()) return scope.stop(kPolyTooLarge);
    // Two generators are two variables: Poly(x, x) + Poly(y, y) is x + y,
    // never the coefficients of one added to the other's.
    if (p && q && same_generator(*p, *q)) {
      switch (op) {
        case ArithOp::Add: return poly_value(poly_add(*p, *q));
        case ArithOp::Sub: return poly_value(poly_add(*p, poly_neg(*q)));
        default:
          if (!scope.room_for(poly_mul_steps(*p, *q))) return scope.stop(kPolyTooLarge);
          return poly_value(poly_mul(*p, *q));
      }
    }
  } else if (op == ArithOp::Pow && a.is_poly()) {
    auto n = value_to_sym(b);
    if (n && n->is_number() && n->number_value().is_integer() && n->number_value().sign() >= 0 &&
        mpz_cmp_ui(n->number_value().num_ptr(), kMaxPolyDegree) <= 0) {
      const uint32_t k = static_cast<uint32_t>(mpz_get_ui(n->number_value().num_ptr()));
      if (poly_pow_fits(poly_of(a), k)) {
        auto r = poly_pow(poly_of(a), k, &scope);
        if (!r) return scope.stop(kPolyTooLarge);
        return poly_value(std::move(*r));
      }
    }
  }
  SymExpr l = JX_TRY(to_sym_expr(a));
  SymExpr r = JX_TRY(to_sym_expr(b));
  return combine(std::move(l), std::move(r), op);
}

}  // namespace

Result<SymExpr> to_sym_expr(const ScriptValue& v) {
  if (v.is_poly()) {
    if (poly_of(v).exprs) return poly_refusal("as_expr");
    return poly_to_expr(poly_of(v));
  }
  if (auto e = value_to_sym(v)) return std::move(*e);
  return type_error("cannot use " + std::string(type_name(v)) + " as an expression");
}

std::optional<ScriptResult> sym_binary_op(const ScriptValue& a, const ScriptValue& b, ArithOp op) {
  if (!a.is_expr() && !a.is_poly() && !b.is_expr() && !b.is_poly()) return std::nullopt;
  if (op == ArithOp::Or) return std::nullopt;
  ScriptResult result = [&]() -> ScriptResult {
    if (a.is_poly() || b.is_poly()) return poly_path(a, b, op);
    auto l = value_to_sym(a);
    auto r = l ? value_to_sym(b) : std::nullopt;
    if (!r) return unsupported_operand(arith_op_text(op));
    return combine(std::move(*l), std::move(*r), op);
  }();
  // The terms the operation combined, charged to the thread's budget.
  return with_sym_work_charged(std::move(result));
}

}  // namespace jx
