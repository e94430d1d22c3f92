// Rationals and symbolic expression nodes: order, coefficient split, symbol
// collection.
#include <gtest/gtest.h>

#include "jx/sym.h"

namespace jx {
namespace {

// num(n, d) makes the rational n/d, with d defaulting to 1. The other helpers call the SymExpr
// node factories directly.
SymExpr num(int64_t n, uint64_t d = 1) { return SymExpr::number(Rational::from_ints(n, d)); }
SymExpr sym(const char* s) { return SymExpr::symbol(s); }
SymExpr mul(std::vector<SymExpr> f) { return SymExpr::mul_node(std::move(f)); }
SymExpr add(std::vector<SymExpr> t) { return SymExpr::add_node(std::move(t)); }
SymExpr pw(SymExpr b, SymExpr e) { return SymExpr::pow_node(std::move(b), std::move(e)); }

TEST(rational_test, stays_reduced_with_a_positive_denominator) {
  // Construction reduces and moves the sign to the numerator: 6/-4 becomes -3/2, and 0/-7 becomes
  // 0/1.
  Rational r(mpz_class(6), mpz_class(-4));
  EXPECT_EQ(r.num(), -3);
  EXPECT_EQ(r.den(), 2);
  EXPECT_TRUE(Rational(mpz_class(0), mpz_class(-7)).den() == 1);
  EXPECT_EQ(Rational::from_ints(2, 3).pow(3), Rational::from_ints(8, 27));
  EXPECT_EQ(Rational::from_ints(2, 3).pow(0), Rational::from_int(1));
  // floor rounds toward minus infinity: -7/2 = -3.5 gives -4. The reciprocal keeps the sign on the
  // numerator.
  EXPECT_EQ(Rational::from_ints(-7, 2).floor(), -4);
  EXPECT_EQ(Rational::from_ints(-2, 3).reciprocal(), Rational::from_ints(-3, 2));
  EXPECT_EQ(rational_add(Rational::from_ints(1, 6), Rational::from_ints(1, 3)), Rational::from_ints(1, 2));
  EXPECT_EQ(rational_sub(Rational::from_ints(1, 6), Rational::from_ints(1, 3)), Rational::from_ints(-1, 6));
}

TEST(sym_expr_test, total_order) {
  // Numbers rank by value, then pi, then E, then symbols by name (x < xy < y). After those come
  // Add, Mul, Pow, Function, zoo and nan.
  const SymExpr ordered[] = {num(1, 2), num(1), SymExpr::pi(), SymExpr::e(), sym("x"), sym("xy"), sym("y"),
                             add({num(1), sym("x")}), mul({num(2), sym("x")}), pw(sym("x"), num(2)),
                             SymExpr::function_node(FunctionKind::Sin, sym("x")), SymExpr::complex_infinity(),
                             SymExpr::nan()};
  // Checking both directions shows sym_cmp is antisymmetric for each neighbouring pair.
  for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(sym_cmp(ordered[i], ordered[i + 1]) < 0);
    EXPECT_TRUE(sym_cmp(ordered[i + 1], ordered[i]) > 0);
  }
  // A list that is a prefix of another is smaller.
  EXPECT_TRUE(sym_cmp(add({num(1), sym("x")}), add({num(1), sym("x"), sym("y")})) < 0);
  // A symbol made from a const char* equals one made from a std::string.
  EXPECT_EQ(sym("x"), SymExpr::symbol(std::string("x")));
}

TEST(sym_expr_test, split_coefficient) {
  struct Case {
    SymExpr term;
    Rational coeff;
    SymExpr rest;
  };
  // A lone number splits into itself and 1, and a term without a number has coefficient 1.
  // Removing 3 from 3*x leaves the bare symbol x.
  const Case cases[] = {
      {mul({num(3), sym("x"), sym("y")}), Rational::from_int(3), mul({sym("x"), sym("y")})},
      {mul({num(3), sym("x")}), Rational::from_int(3), sym("x")},
      {mul({sym("x"), sym("y")}), Rational::from_int(1), mul({sym("x"), sym("y")})},
      {num(5), Rational::from_int(5), num(1)},
      {SymExpr::pi(), Rational::from_int(1), SymExpr::pi()},
  };
  for (const auto& c : cases) {
    auto [k, rest] = split_coefficient(c.term);
    EXPECT_EQ(k, c.coeff);
    EXPECT_EQ(rest, c.rest);
  }
}

TEST(sym_expr_test, collect_symbols_in_first_seen_order) {
  // y is already present, so the walk over x*y and then x**z appends only new names: x, then z.
  std::vector<std::shared_ptr<const std::string>> names{std::make_shared<const std::string>("y")};
  collect_symbols(add({mul({sym("x"), sym("y")}), pw(sym("x"), sym("z"))}), names);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(*names[0], "y");
  EXPECT_EQ(*names[1], "x");
  EXPECT_EQ(*names[2], "z");
}

}  // namespace
}  // namespace jx
