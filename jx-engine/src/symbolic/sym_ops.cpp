// The symbolic rung of the arithmetic operators: + - * / ** with an Expr or
// Poly operand, and negation of polynomials.
//
// FIXME: only Polys with exact coefficients combine into Polys; an Expr
// operand always takes the expression path.
#include "jx/convert.h"
#include "jx/sym.h"

namespace jx {

namespace {

bool same_generator(const std::shared_ptr<const std::string>& a, const std::shared_ptr<const std::string>& b) {
  return a == b || (a && b && *a == *b);
}

// v's coefficients as a polynomial in `gen`: a Poly in that generator with
// exact coefficients, or an exact number; nothing otherwise.
// FIXME: an Expr in the generator converts too, with the symbolic module.
std::optional<std::vector<Rational>> coeffs_in(const ScriptValue& v, const std::shared_ptr<const std::string>& gen) {
  if (v.is_poly()) {
    const Poly& p = poly_of(v);
    if (p.exprs || !same_generator(p.gen, gen)) return std::nullopt;
    return p.coeffs;
  }
  auto r = to_rational(v);
  if (!r) return std::nullopt;
  if (r->is_zero()) return std::vector<Rational>{};
  return std::vector<Rational>{std::move(*r)};
}

void trim(std::vector<Rational>& c) {
  while (!c.empty() && c.back().is_zero()) c.pop_back();
}

std::optional<Poly> poly_arith(const ScriptValue& a, const ScriptValue& b, ArithOp op) {
  const auto& gen = a.is_poly() ? poly_of(a).gen : poly_of(b).gen;
  auto x = coeffs_in(a, gen);
  if (!x) return std::nullopt;
  auto y = coeffs_in(b, gen);
  if (!y) return std::nullopt;
  std::vector<Rational> out;
  if (op == ArithOp::Mul) {
    if (!x->empty() && !y->empty()) {
      out.resize(x->size() + y->size() - 1);
      for (size_t i = 0; i < x->size(); ++i) {
        for (size_t j = 0; j < y->size(); ++j) out[i + j] += (*x)[i] * (*y)[j];
      }
    }
  } else {
    out.resize(std::max(x->size(), y->size()));
    for (size_t i = 0; i < out.size(); ++i) {
      const Rational xi = i < x->size() ? (*x)[i] : Rational();
      const Rational yi = i < y->size() ? (*y)[i] : Rational();
      out[i] = op == ArithOp::Add ? xi + yi : xi - yi;
    }
  }
  trim(out);
  return Poly{std::move(out), gen, nullptr};
}

// Every expression result comes from the canonical constructors; a division
// by an exact 0 is zoo, and nan when the dividend is 0 too.
ScriptResult expr_arith(const ScriptValue& a, const ScriptValue& b, ArithOp op) {
  SymExpr x = JX_TRY(to_sym_expr(a));
  SymExpr y = JX_TRY(to_sym_expr(b));
  switch (op) {
    case ArithOp::Add: return sym_value(sym_add(std::move(x), std::move(y)));
    case ArithOp::Sub: return sym_value(sym_sub(std::move(x), std::move(y)));
    case ArithOp::Mul: return sym_value(sym_mul(std::move(x), std::move(y)));
    case ArithOp::TrueDiv: return sym_value(sym_quotient(std::move(x), std::move(y)));
    default: return sym_value(sym_pow(std::move(x), std::move(y)));
  }
}

}  // namespace

Result<SymExpr> to_sym_expr(const ScriptValue& v) {
  if (v.is_poly()) return poly_to_expr(poly_of(v));
  if (auto e = value_to_sym(v)) return std::move(*e);
  return type_error("cannot use " + std::string(type_name(v)) + " as an expression");
}

std::optional<ScriptResult> sym_binary_op(const ScriptValue& a, const ScriptValue& b, ArithOp op) {
  if (!a.is_expr() && !a.is_poly() && !b.is_expr() && !b.is_poly()) return std::nullopt;
  if (op == ArithOp::Or) return std::nullopt;
  if ((op == ArithOp::Add || op == ArithOp::Sub || op == ArithOp::Mul) && (a.is_poly() || b.is_poly())) {
    if (auto p = poly_arith(a, b, op)) return ScriptResult(poly_value(std::move(*p)));
  }
  return expr_arith(a, b, op);
}

Poly poly_neg(const Poly& p) {
  Poly r;
  r.gen = p.gen;
  r.coeffs.reserve(p.coeffs.size());
  for (const auto& c : p.coeffs) r.coeffs.push_back(-c);
  if (p.exprs) {
    std::vector<SymExpr> e;
    e.reserve(p.exprs->size());
    for (const auto& x : *p.exprs) e.push_back(sym_neg(x));
    r.exprs = std::make_shared<const std::vector<SymExpr>>(std::move(e));
  }
  return r;
}

}  // namespace jx
