// The symbolic rung of the operators: canonical expressions, and exact
// polynomial arithmetic.
#include <gtest/gtest.h>

#include "jx/compare.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "jx/sym.h"
#include "jx/text.h"

namespace jx {
namespace {

ScriptValue I(int64_t n) { return ScriptValue::from_int(n); }
SymExpr N(int64_t n) { return SymExpr::number(Rational::from_int(n)); }
ScriptValue x_value() { return sym_value(SymExpr::symbol("x")); }
ScriptValue poly(std::vector<int64_t> cs, const char* gen = "x") {
  Poly p;
  for (auto c : cs) p.coeffs.push_back(Rational::from_int(c));
  p.gen = std::make_shared<const std::string>(gen);
  return poly_value(std::move(p));
}
std::vector<Rational> coeffs(std::vector<int64_t> cs) {
  std::vector<Rational> r;
  for (auto c : cs) r.push_back(Rational::from_int(c));
  return r;
}

TEST(sym_ops_test, applies_only_to_expr_and_poly) {
  EXPECT_FALSE(sym_binary_op(I(1), I(2), ArithOp::Add).has_value());
  EXPECT_FALSE(sym_binary_op(new_str("a"), ScriptValue::from_float(1), ArithOp::Mul).has_value());
  ASSERT_TRUE(sym_binary_op(x_value(), I(2), ArithOp::Add).has_value());
}

TEST(sym_ops_test, operand_errors) {
  EXPECT_EQ(op_add(ScriptValue::from_complex(0, 1), x_value()).error(), type_error("cannot use complex as an expression"));
  EXPECT_EQ(op_mul(x_value(), new_str("a")).error(), type_error("cannot use str as an expression"));
  EXPECT_EQ(op_sub(poly({1}), ScriptValue()).error(), type_error("cannot use NoneType as an expression"));
  EXPECT_EQ(to_sym_expr(new_list({})).error(), type_error("cannot use list as an expression"));
}

// Expression results come from the canonical constructors.
TEST(sym_ops_test, expressions_are_canonical) {
  const ScriptValue x = x_value();
  auto text = [](const ScriptResult& r) { return r ? value_repr(*r) : "<" + r.error().message + ">"; };
  EXPECT_EQ(text(op_add(x, I(2))), "x + 2");
  EXPECT_EQ(text(op_sub(I(2), x)), "-x + 2");
  EXPECT_EQ(text(op_sub(x, x)), "0");
  EXPECT_EQ(text(op_add(op_mul(I(2), x).value(), op_mul(x, I(3)).value())), "5*x");
  EXPECT_EQ(text(op_truediv(I(1), x)), "1/x");
  EXPECT_EQ(text(op_mul(x, op_truediv(I(1), x).value())), "1");
  EXPECT_EQ(text(op_pow(I(2), x)), "2**x");
  EXPECT_EQ(text(op_pow(x, I(2))), "x**2");
  EXPECT_EQ(text(op_pow(sym_value(N(4)), ScriptValue::from_float(0.5))), "2");
  EXPECT_EQ(text(op_add(sym_value(N(1)), I(1))), "2");
  EXPECT_EQ(text(op_add(x, ScriptValue::from_float(1.5))), "x + 3/2");
  EXPECT_EQ(text(op_neg(op_sub(x, I(1)).value())), "-x + 1");
  // Division by an exact zero: zoo, and nan for 0/0.
  EXPECT_EQ(text(op_truediv(x, I(0))), "zoo");
  EXPECT_EQ(text(op_truediv(x, ScriptValue::from_float(0.0))), "zoo");
  EXPECT_EQ(text(op_truediv(sym_value(N(2)), I(0))), "zoo");
  EXPECT_EQ(text(op_truediv(sym_value(N(0)), I(0))), "nan");
  // Structure, not only text.
  EXPECT_TRUE(sym_equal(expr_of(op_add(x, I(2)).value()), SymExpr::add_node({N(2), SymExpr::symbol("x")})));
  EXPECT_TRUE(sym_equal(expr_of(op_mul(sym_value(N(2)), I(3)).value()), N(6)));
  EXPECT_TRUE(sym_equal(sym_neg(N(3)), N(-3)));
}

TEST(sym_ops_test, polynomials) {
  const ScriptValue p = poly({1, 2});  // 1 + 2x
  const ScriptValue sum = op_add(p, poly({0, -2, 3})).value();
  ASSERT_TRUE(sum.is_poly());
  EXPECT_EQ(poly_of(sum).coeffs, coeffs({1, 0, 3}));
  EXPECT_EQ(poly_of(op_mul(p, p).value()).coeffs, coeffs({1, 4, 4}));
  EXPECT_EQ(poly_of(op_mul(I(3), p).value()).coeffs, coeffs({3, 6}));
  EXPECT_TRUE(poly_of(op_sub(p, p).value()).coeffs.empty());  // the zero polynomial
  EXPECT_EQ(*poly_of(op_sub(p, I(1)).value()).gen, "x");
  // Another generator gives an expression.
  EXPECT_TRUE(op_add(p, poly({1}, "y")).value().is_expr());
  EXPECT_TRUE(op_truediv(p, I(2)).value().is_expr());
  // Negation.
  EXPECT_EQ(poly_of(op_neg(p).value()).coeffs, coeffs({-1, -2}));
  EXPECT_TRUE(sym_equal(expr_of(op_neg(x_value()).value()), SymExpr::mul_node({N(-1), SymExpr::symbol("x")})));
}

}  // namespace
}  // namespace jx
