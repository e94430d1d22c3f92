// The symbolic rung of the operators: canonical expressions, exact
// polynomial arithmetic, and the symbolic fallback of mixed operations.
#include <gtest/gtest.h>

#include <cmath>

#include "jx/compare.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "jx/sym.h"
#include "jx/sym_module.h"
#include "jx/text.h"
#include "test_support.h"

namespace jx {
namespace {

using test::F;
using test::I;
using test::outcome;

// Tests how arithmetic operators treat symbolic operands. sym_binary_op takes over only for
// arithmetic operators with an expression or Poly operand. Expression results come from the
// canonical constructors. Poly operands give an exact Poly only while both sides share one
// generator and the degree and size limits hold; otherwise the result falls back to an expression.
// N and x_value build expressions directly, expr parses math text, poly fills coefficients from
// the constant term up, and poly_of_text goes through the module's Poly to get the form that keeps
// coefficients as expressions.
SymExpr N(int64_t n) { return SymExpr::number(Rational::from_int(n)); }
ScriptValue x_value() { return sym_value(SymExpr::symbol("x")); }
ScriptValue expr(const char* text) { return sym_value(parse_math_text(text).value()); }
ScriptValue poly(std::vector<int64_t> cs, const char* gen = "x") {
  Poly p;
  for (auto c : cs) p.coeffs.push_back(Rational::from_int(c));
  p.gen = std::make_shared<const std::string>(gen);
  return poly_value(std::move(p));
}
// Poly(text, gen) through the module.
ScriptValue poly_of_text(const char* text, const char* gen) {
  return call_sym_function("Poly", ValueVec{expr(text), new_str(gen)}).value();
}
std::vector<Rational> coeffs(std::vector<int64_t> cs) {
  std::vector<Rational> r;
  for (auto c : cs) r.push_back(Rational::from_int(c));
  return r;
}

// No value means the symbolic rung declines: two numbers, a string with a float, or the operator
// Or even with an expression.
TEST(sym_ops_test, applies_only_to_expr_and_poly) {
  EXPECT_FALSE(sym_binary_op(I(1), I(2), ArithOp::Add).has_value());
  EXPECT_FALSE(sym_binary_op(new_str("a"), F(1), ArithOp::Mul).has_value());
  EXPECT_FALSE(sym_binary_op(x_value(), I(2), ArithOp::Or).has_value());
  ASSERT_TRUE(sym_binary_op(x_value(), I(2), ArithOp::Add).has_value());
}

// Expression operands that are no number name the operator; Poly operands
// go through the expression conversion, which names the type.
TEST(sym_ops_test, operand_errors) {
  EXPECT_EQ(outcome(op_add(x_value(), new_str("a"))), "Type: unsupported operand for +");
  EXPECT_EQ(outcome(op_add(ScriptValue::from_complex(0, 1), x_value())), "Type: unsupported operand for +");
  EXPECT_EQ(outcome(op_mul(x_value(), new_list({}))), "Type: unsupported operand for *");
  // An infinite float does not become an exact number, so beside an expression it is an
  // unsupported operand, like a string.
  EXPECT_EQ(outcome(op_add(x_value(), F(HUGE_VAL))), "Type: unsupported operand for +");
  EXPECT_EQ(outcome(op_truediv(ScriptValue(), x_value())), "Type: unsupported operand for /");
  EXPECT_EQ(outcome(op_pow(x_value(), F(NAN))), "Type: unsupported operand for **");
  EXPECT_EQ(outcome(op_add(poly({0, 1}), new_str("a"))), "Type: cannot use str as an expression");
  EXPECT_EQ(outcome(op_sub(poly({1}), ScriptValue())), "Type: cannot use NoneType as an expression");
  EXPECT_EQ(outcome(op_truediv(poly({1}), ScriptValue::from_complex(0, 1))), "Type: cannot use complex as an expression");
  // Calling to_sym_expr directly gives the same type-naming message that the Poly rows above get.
  EXPECT_EQ(test::error_text(to_sym_expr(new_list({}))), "Type: cannot use list as an expression");
}

// Expression results come from the canonical constructors.
TEST(sym_ops_test, expressions_are_canonical) {
  const ScriptValue x = x_value();
  EXPECT_EQ(outcome(op_add(x, I(2))), "x + 2");
  // 2 - x prints with the symbol term first and the number last.
  EXPECT_EQ(outcome(op_sub(I(2), x)), "-x + 2");
  EXPECT_EQ(outcome(op_sub(x, x)), "0");
  // 2*x and 3*x, built separately, collect into 5*x because the sum is canonical.
  EXPECT_EQ(outcome(op_add(op_mul(I(2), x).value(), op_mul(x, I(3)).value())), "5*x");
  EXPECT_EQ(outcome(op_truediv(I(1), x)), "1/x");
  EXPECT_EQ(outcome(op_mul(x, op_truediv(I(1), x).value())), "1");
  EXPECT_EQ(outcome(op_pow(I(2), x)), "2**x");
  EXPECT_EQ(outcome(op_pow(x, I(2))), "x**2");
  // The float 0.5 becomes the exact 1/2, and the exact square root of 4 folds to 2.
  EXPECT_EQ(outcome(op_pow(sym_value(N(4)), F(0.5))), "2");
  EXPECT_EQ(outcome(op_add(sym_value(N(1)), I(1))), "2");
  // 1.5 enters as the exact 3/2, not as a float.
  EXPECT_EQ(outcome(op_add(x, F(1.5))), "x + 3/2");
  EXPECT_EQ(outcome(op_neg(op_sub(x, I(1)).value())), "-x + 1");
  // Division by an exact zero: zoo, and nan for 0/0.
  EXPECT_EQ(outcome(op_truediv(x, I(0))), "zoo");
  EXPECT_EQ(outcome(op_truediv(x, F(0.0))), "zoo");
  EXPECT_EQ(outcome(op_truediv(sym_value(N(2)), I(0))), "zoo");
  EXPECT_EQ(outcome(op_truediv(sym_value(N(0)), I(0))), "nan");
  // Structure, not only text.
  EXPECT_TRUE(sym_equal(expr_of(op_add(x, I(2)).value()), SymExpr::add_node({N(2), SymExpr::symbol("x")})));
  EXPECT_TRUE(sym_equal(expr_of(op_mul(sym_value(N(2)), I(3)).value()), N(6)));
  EXPECT_TRUE(sym_equal(sym_neg(N(3)), N(-3)));
}

// A Poly stays a Poly with a number, a Fraction, an exact float, or a polynomial in the same
// generator. It becomes an expression with another generator, a non-polynomial term, true
// division, a negative or fractional exponent, or a degree past 512. True as an exponent acts as
// 1.
TEST(sym_ops_test, polynomials) {
  struct Case {
    const char* what;
    ScriptResult got;
    const char* out;
  };
  const ScriptValue px = poly({0, 1});
  // 2**70 = 1180591620717411303424 enters as an exact coefficient in the 2**70 row.
  const Case cases[] = {
      {"Poly(x**2 + 1) + 3", op_add(poly({1, 0, 1}), I(3)), "Poly(x**2 + 4, x, domain='QQ')"},
      {"Poly(x) * Poly(x)", op_mul(px, px), "Poly(x**2, x, domain='QQ')"},
      {"Poly(x + 1) ** 2", op_pow(poly({1, 1}), I(2)), "Poly(x**2 + 2*x + 1, x, domain='QQ')"},
      {"Poly(x + 1) ** 0", op_pow(poly({1, 1}), I(0)), "Poly(1, x, domain='QQ')"},
      {"Poly(x) ** 512", op_pow(px, I(512)), "Poly(x**512, x, domain='QQ')"},
      {"Poly(x) ** 513", op_pow(px, I(513)), "x**513"},
      {"Poly(x) ** -1", op_pow(px, I(-1)), "1/x"},
      {"Poly(x) ** 0.5", op_pow(px, F(0.5)), "sqrt(x)"},
      {"Poly(x) ** True", op_pow(px, ScriptValue::from_bool(true)), "Poly(x, x, domain='QQ')"},
      {"2 ** Poly(x)", op_pow(I(2), px), "2**x"},
      {"Poly(x) - Poly(x)", op_sub(px, px), "Poly(0, x, domain='QQ')"},
      {"2 - Poly(x)", op_sub(I(2), px), "Poly(-x + 2, x, domain='QQ')"},
      {"Poly(x) + y", op_add(px, expr("y")), "x + y"},
      {"Poly(x) * (x + 1)", op_mul(px, expr("x + 1")), "Poly(x**2 + x, x, domain='QQ')"},
      {"Poly(x) * 0.5", op_mul(px, F(0.5)), "Poly(x/2, x, domain='QQ')"},
      {"Poly(x) * Fraction(1, 3)", op_mul(px, test::frac(1, 3)), "Poly(x/3, x, domain='QQ')"},
      {"Poly(x) + sin(x)", op_add(px, expr("sin(x)")), "x + sin(x)"},
      {"Poly(x) / 2", op_truediv(px, I(2)), "x/2"},
      {"Poly(x) / 0", op_truediv(px, I(0)), "zoo"},
      {"Poly(x) + 2**70", op_add(px, test::pow2(70)), "Poly(x + 1180591620717411303424, x, domain='QQ')"},
      // Two generators are two variables: never added position by position.
      {"Poly(x, x) + Poly(y, y)", op_add(px, poly({0, 1}, "y")), "x + y"},
      {"Poly(x, x) * Poly(y, y)", op_mul(px, poly({0, 1}, "y")), "x*y"},
      {"Poly(x, x) - Poly(x, y)", op_sub(px, poly({0, 1}, "y")), "x - y"},
      {"Poly(3, y) + Poly(x, x)", op_add(poly({3}, "y"), px), "x + 3"},
      {"Poly(x, x) + Poly(1, x)", op_add(px, poly({1})), "Poly(x + 1, x, domain='QQ')"},
      // Polynomials with irrational coefficients are refused, never zero.
      {"Poly(x*y, x) + 1", op_add(poly_of_text("x*y", "x"), I(1)),
       "Unsupported: method .__add__ of a polynomial with irrational coefficients"},
      {"1 - Poly(x*y, x)", op_sub(I(1), poly_of_text("x*y", "x")),
       "Unsupported: method .__rsub__ of a polynomial with irrational coefficients"},
      {"Poly(x*y, x) * Poly(x, x)", op_mul(poly_of_text("x*y", "x"), px),
       "Unsupported: method .__mul__ of a polynomial with irrational coefficients"},
      {"Poly(x*y, x) ** 2", op_pow(poly_of_text("x*y", "x"), I(2)),
       "Unsupported: method .__pow__ of a polynomial with irrational coefficients"},
      {"x / Poly(x*y, x)", op_truediv(x_value(), poly_of_text("x*y", "x")),
       "Unsupported: method .__rtruediv__ of a polynomial with irrational coefficients"},
      {"-Poly(x*y, x)", op_neg(poly_of_text("x*y", "x")),
       "Unsupported: method .__neg__ of a polynomial with irrational coefficients"},
      {"-Poly(x + 1)", op_neg(poly({1, 1})), "Poly(-x - 1, x, domain='QQ')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(c.got), c.out);
  }
  // The generator of 2 - Poly(x) is the Poly's; coefficients are exact.
  const ScriptValue d = op_sub(I(2), px).value();
  ASSERT_TRUE(d.is_poly());
  EXPECT_EQ(*poly_of(d).gen, "x");
  // Constant first: 2 for the constant and -1 for x.
  EXPECT_EQ(poly_of(d).coeffs, coeffs({2, -1}));
  // The zero Poly holds an empty coefficient list rather than a single 0.
  EXPECT_TRUE(poly_of(op_sub(px, px).value()).coeffs.empty());
  // A Poly with irrational coefficients is true, prints its coefficients and
  // converts to nothing.
  const ScriptValue q = poly_of_text("x*y", "x");
  EXPECT_TRUE(truth_value(q));
  EXPECT_EQ(value_repr(q), "Poly(x*y, x, domain='QQ')");
  EXPECT_EQ(test::error_text(to_sym_expr(q)), "Unsupported: method .as_expr of a polynomial with irrational coefficients");
}

// A power of a Poly whose degree or coefficients would pass the limits is an
// expression, computed at once, not a Poly built by hundreds of products.
TEST(sym_ops_test, polynomial_powers_stay_bounded) {
  // (x + 1)**512 is still a Poly; its second coefficient is 512 choose 1 = 512, and only a prefix
  // is compared because the full text is long.
  EXPECT_EQ(outcome(op_pow(poly({1, 1}), I(512))).substr(0, 17), "Poly(x**512 + 512");
  const ScriptValue big = op_pow(poly({1, 1}), I(512)).value();  // degree 512
  // Squaring the degree-512 Poly would give degree 1024, so the result is an expression that
  // starts with the parenthesised base.
  EXPECT_EQ(outcome(op_pow(big, I(2))).substr(0, 14), "(x**512 + 512*");
  // (x**2 + 1)**256 has degree 2*256 = 512 and stays a Poly; **257 reaches 514 and gives an
  // expression, so the bound is on the result's degree.
  EXPECT_TRUE(op_pow(poly({1, 0, 1}), I(256)).value().is_poly());  // degree 512
  EXPECT_TRUE(op_pow(poly({1, 0, 1}), I(257)).value().is_expr());  // degree 514
  // A coefficient of 2**4000000 bits to the 2nd power passes the size of
  // exact powers.
  Poly p;
  p.gen = std::make_shared<const std::string>("x");
  p.coeffs = {Rational(mpz_class(mpz_class(1) << 4000000)), Rational::from_int(1)};
  // Power 1 keeps the huge coefficient, while squaring it would give 2**8000000, so that result
  // falls back to an expression.
  EXPECT_TRUE(op_pow(poly_value(p), I(1)).value().is_poly());
  EXPECT_TRUE(op_pow(poly_value(p), I(2)).value().is_expr());
}

}  // namespace
}  // namespace jx
