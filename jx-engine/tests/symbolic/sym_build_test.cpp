// Canonical sums and products: folding, like terms and factors, zoo and nan,
// distribution of a constant, and independence of order and grouping.
#include <algorithm>

#include "sym_test_util.h"

namespace jx {
namespace {

using namespace sym_test;

// One expected result: the built e must print as text and have kind. The label what names the case
// in a failure.
struct Case {
  const char* what;
  SymExpr e;
  const char* text;
  SymKind kind;
};

// Both checks are needed because equal text can come from different kinds: a folded sum printing
// "0" must be the Number kind, not an Add.
void check(const Case& c) {
  SCOPED_TRACE(c.what);
  EXPECT_EQ(text(c.e), c.text);
  EXPECT_EQ(c.e.kind(), c.kind);
}

TEST(sym_build_test, sums) {
  const SymExpr x = sym("x"), y = sym("y"), z = sym("z");
  // zoo absorbs finite terms, while two zoos or nan with zoo give nan. A sum left with one term
  // becomes that term itself, so "2 + x - 2" is the Symbol x. Like terms merge whatever their
  // factor order, and nested sums are flattened before folding.
  const Case cases[] = {
      {"no term", add({}), "0", SymKind::Number},
      {"x + zoo", add({x, zoo()}), "zoo", SymKind::ComplexInfinity},
      {"zoo + zoo", add({zoo(), zoo()}), "nan", SymKind::NaN},
      {"nan + zoo", add({nan(), zoo()}), "nan", SymKind::NaN},
      {"x - x is the number 0", add({x, sym_neg(x)}), "0", SymKind::Number},
      {"2 + x - 2 is x itself", add({num(2), x, num(-2)}), "x", SymKind::Symbol},
      {"1 + pi + 1", add({num(1), pi(), num(1)}), "pi + 2", SymKind::Add},
      {"2x + 3x", add({mul({num(2), x}), mul({num(3), x})}), "5*x", SymKind::Mul},
      {"2xy + 3yx are like terms", add({mul({num(2), x, y}), mul({y, x, num(3)})}), "5*x*y", SymKind::Mul},
      {"x + x**2 prints by degree", add({x, pw(x, num(2))}), "x**2 + x", SymKind::Add},
      {"a fraction as a later term", add({x, num(-1, 2)}), "x - 1/2", SymKind::Add},
      {"1 - x", sym_sub(num(1), x), "-x + 1", SymKind::Add},
      {"a product of degree 1 after a symbol", add({mul({num(2), y}), z}), "z + 2*y", SymKind::Add},
      {"sums flatten", add({add({x, num(1)}), add({sym_neg(x), y})}), "y + 1", SymKind::Add},
  };
  for (const auto& c : cases) check(c);
  // Stored order: numbers, symbols, products (by variant first).
  const SymExpr s = add({mul({num(2), y}), z, num(1), x});
  // Stored order differs from print order: s stores 1, x, z, 2*y. The case "1 - x" prints the
  // number last as "-x + 1".
  ASSERT_EQ(s.kind(), SymKind::Add);
  ASSERT_EQ(s.items().size(), 4u);
  EXPECT_TRUE(s.items()[0].is_number());
  EXPECT_EQ(s.items()[1], x);
  EXPECT_EQ(s.items()[2], z);
  EXPECT_EQ(s.items()[3].kind(), SymKind::Mul);
}

TEST(sym_build_test, products) {
  const SymExpr x = sym("x"), y = sym("y"), a = sym("a"), b = sym("b");
  // 0 times a finite factor is 0, but 0 times zoo is nan. A number times a lone sum is
  // distributed, while an extra factor such as x keeps the sum as a factor. Equal bases add
  // exponents: x*x is x**2, exp(a)*E is exp(a + 1), and sqrt(2)*sqrt(2) is 2, but sqrt(2)*sqrt(6)
  // stays. A zero divisor gives zoo, or nan when the dividend is 0.
  const Case cases[] = {
      {"no factor", mul({}), "1", SymKind::Number},
      {"0 * x", mul({num(0), x}), "0", SymKind::Number},
      {"0 * zoo", mul({num(0), zoo()}), "nan", SymKind::NaN},
      {"zoo * zoo", mul({zoo(), zoo()}), "zoo", SymKind::ComplexInfinity},
      {"x * zoo", mul({x, zoo()}), "zoo", SymKind::ComplexInfinity},
      {"nan * 0", mul({nan(), num(0)}), "nan", SymKind::NaN},
      {"2 * 1/2 * x is x itself", mul({num(2), num(1, 2), x}), "x", SymKind::Symbol},
      {"-(x + y) distributes", mul({num(-1), add({x, y})}), "-x - y", SymKind::Add},
      {"2 * x * (x + 1) stays a product", mul({num(2), x, add({x, num(1)})}), "2*x*(x + 1)", SymKind::Mul},
      {"exp(x) * exp(-x)", mul({fn(FunctionKind::Exp, x), fn(FunctionKind::Exp, sym_neg(x))}), "1", SymKind::Number},
      {"sqrt(x) * sqrt(x)", mul({sym_sqrt(x), sym_sqrt(x)}), "x", SymKind::Symbol},
      {"x * x", mul({x, x}), "x**2", SymKind::Pow},
      {"x / x", div(x, x), "1", SymKind::Number},
      {"x**a * x**b", mul({pw(x, a), pw(x, b)}), "x**(a + b)", SymKind::Pow},
      {"exp(a) * E", mul({fn(FunctionKind::Exp, a), E()}), "exp(a + 1)", SymKind::Function},
      {"sqrt(2) * sqrt(2)", mul({sym_sqrt(num(2)), sym_sqrt(num(2))}), "2", SymKind::Number},
      {"2 * sqrt(2) keeps the number apart", mul({num(2), sym_sqrt(num(2))}), "2*sqrt(2)", SymKind::Mul},
      {"sqrt(2) * sqrt(6): different bases stay", mul({sym_sqrt(num(2)), sym_sqrt(num(6))}), "sqrt(2)*sqrt(6)",
       SymKind::Mul},
      {"x / 0", div(x, num(0)), "zoo", SymKind::ComplexInfinity},
      {"0 / 0", div(num(0), num(0)), "nan", SymKind::NaN},
      {"3 / 0", div(num(3), num(0)), "zoo", SymKind::ComplexInfinity},
      {"y * x sorted", mul({y, num(3), x}), "3*x*y", SymKind::Mul},
      // A recombined power that splits meets a base it already has: it is
      // combined again rather than left as 2*sqrt(3)*sqrt(3).
      {"sqrt(3) * 12**(1/3) * 12**(1/6)", mul({sym_sqrt(num(3)), pw(num(12), num(1, 3)), pw(num(12), num(1, 6))}), "6",
       SymKind::Number},
      {"sqrt(xy) * sqrt(xy) * x", mul({sym_sqrt(mul({x, y})), sym_sqrt(mul({x, y})), x}), "y*x**2", SymKind::Mul},
  };
  // Trace of the 12 case: 12**(1/3)*12**(1/6) = 12**(1/2) = 2*sqrt(3), and that sqrt(3) meets the
  // other sqrt(3) to give 2*3 = 6.
  for (const auto& c : cases) check(c);
}

TEST(sym_build_test, order_and_grouping_do_not_matter) {
  const SymExpr x = sym("x"), y = sym("y");
  // The terms x and -1*x cancel inside every sum, so each arrangement must fold them the same way.
  std::vector<SymExpr> terms = {num(3), x, mul({num(2), y}), pw(x, num(2)), fn(FunctionKind::Sin, x), pi(),
                                mul({num(-1), x})};
  // Sorting by sym_cmp first lets next_permutation start at the smallest arrangement and walk
  // upward. The 300 cap checks only part of the 7! = 5040 orders.
  std::sort(terms.begin(), terms.end(), [](const SymExpr& a, const SymExpr& b) { return sym_cmp(a, b) < 0; });
  const SymExpr first = add(terms);
  int permutations = 0;
  do {
    EXPECT_EQ(add(terms), first);
    ++permutations;
  } while (std::next_permutation(terms.begin(), terms.end(),
                                 [](const SymExpr& a, const SymExpr& b) { return sym_cmp(a, b) < 0; }) &&
           permutations < 300);
  // Nested sums and products.
  EXPECT_EQ(add({add({terms[0], terms[1]}), add({terms[2], add({terms[3], terms[4]})}), terms[5], terms[6]}), first);
  // x and x**-2 combine to x**-1, which prints as the division /x below.
  std::vector<SymExpr> factors = {num(3), x, y, pw(x, num(-2)), fn(FunctionKind::Exp, y), sym_sqrt(num(2))};
  const SymExpr prod = mul(factors);
  // After reversing, the next check regroups the reversed list into nested products of sizes 2, 3
  // and 1.
  std::reverse(factors.begin(), factors.end());
  EXPECT_EQ(mul(factors), prod);
  EXPECT_EQ(mul({mul({factors[0], factors[1]}), mul({factors[2], factors[3], factors[4]}), factors[5]}), prod);
  EXPECT_EQ(text(prod), "3*y*sqrt(2)*exp(y)/x");
}

TEST(sym_build_test, scale_term_and_poly_term) {
  const SymExpr x = sym("x"), y = sym("y");
  // Rational() is zero, so scaling gives the number 0. Scaling by 1 returns the term unchanged.
  EXPECT_EQ(text(scale_term(Rational(), x)), "0");
  EXPECT_EQ(text(scale_term(Rational::from_int(3), num(1))), "3");
  EXPECT_EQ(scale_term(Rational::from_int(1), x), x);
  // Scaling a sum distributes over its terms: 2*(x + 1) is 2*x + 2.
  EXPECT_EQ(text(scale_term(Rational::from_int(2), add({x, num(1)}))), "2*x + 2");
  const SymExpr s = scale_term(Rational::from_int(3), mul({x, y}));
  ASSERT_EQ(s.kind(), SymKind::Mul);
  EXPECT_EQ(s.items().size(), 3u);  // 3, x, y: the coefficient joins the factors
  // A coefficient of -1/2 prints as a division, -x/2.
  EXPECT_EQ(text(scale_term(Rational::from_ints(-1, 2), x)), "-x/2");

  // The arguments are degree, coefficient and generator. A zero coefficient gives no term, degree
  // 0 gives the bare number, and degree 1 gives no exponent.
  EXPECT_FALSE(poly_term(3, Rational(), x));
  EXPECT_EQ(text(*poly_term(0, Rational::from_int(5), x)), "5");
  EXPECT_EQ(text(*poly_term(1, Rational::from_int(3), x)), "3*x");
  EXPECT_EQ(text(*poly_term(2, Rational::from_ints(1, 2), x)), "x**2/2");

  // Built field by field: coefficients run lowest first, and the zero at degree 1 is left out when
  // printed.
  Poly p;
  p.gen = std::make_shared<const std::string>("x");
  p.coeffs = {Rational::from_int(1), Rational(), Rational::from_int(3)};
  EXPECT_EQ(text(poly_to_expr(p)), "3*x**2 + 1");
  p.coeffs.clear();
  EXPECT_EQ(text(poly_to_expr(p)), "0");
}

}  // namespace
}  // namespace jx
