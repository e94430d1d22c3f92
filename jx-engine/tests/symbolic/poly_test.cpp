// Polynomial values: expressions read as polynomials, exact coefficient
// arithmetic and the polynomial as an expression.
#include "sym_test_util.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace sym_test;

std::shared_ptr<const std::string> gen(const char* g) { return std::make_shared<const std::string>(g); }

// P builds a Poly from integer coefficients, lowest degree first, so index i holds the coefficient
// of g**i: P({1, 2, 3}) is 3*x**2 + 2*x + 1. The generator defaults to "x".
Poly P(std::vector<int64_t> cs, const char* g = "x") {
  std::vector<Rational> r;
  for (auto c : cs) r.push_back(Rational::from_int(c));
  return make_poly(gen(g), std::move(r));
}

// "[c0, c1, ...]" of a coefficient list, or "none".
std::string list_text(const std::optional<std::vector<SymExpr>>& c) {
  // A missing list means the expression is not a polynomial in that symbol. It prints as "none",
  // kept apart from the empty list "[]".
  if (!c) return "none";
  std::string s = "[";
  for (size_t i = 0; i < c->size(); ++i) s += (i ? ", " : "") + text((*c)[i]);
  return s + "]";
}
std::string coeffs_text(const Poly& p) {
  std::string s = "[";
  // Each Rational is wrapped as a number expression so it prints in expression form, e.g. 7/2
  // rather than a decimal.
  for (size_t i = 0; i < p.coeffs.size(); ++i) s += (i ? ", " : "") + text(SymExpr::number(p.coeffs[i]));
  return s + "]";
}
std::string read_text(const char* e, const char* g) {
  auto r = poly_from_expr(read(e), gen(g));
  switch (r.read) {
    // Only an Exact read carries a usable poly. The generator name is appended so the tests also
    // check which generator the result keeps.
    case PolyRead::Exact: return coeffs_text(r.poly) + " " + *r.poly.gen;
    case PolyRead::NotRational: return "NotRational";
    case PolyRead::NotPolynomial: return "NotPolynomial";
    case PolyRead::TooLarge: return "TooLarge";
  }
  // Reached only if r.read holds a value outside the listed enumerators, so an unhandled read kind
  // shows as "?" in a failure.
  return "?";
}

TEST(poly_test, coefficients_of_expressions) {
  // Coefficients run from degree 0 upward and may be expressions in other symbols: in x, x**2*y +
  // 3 gives 3, 0 and y for degrees 0, 1 and 2.
  EXPECT_EQ(list_text(poly_coefficients(read("x**2*y + 3"), "x")), "[3, 0, y]");
  EXPECT_EQ(list_text(poly_coefficients(read("x**2*y + 3"), "y")), "[3, x**2]");
  // sin(x) uses x other than as a power, so there is no list. sin(y) has no x and is a single
  // degree-0 coefficient.
  EXPECT_EQ(list_text(poly_coefficients(read("sin(x)"), "x")), "none");
  EXPECT_EQ(list_text(poly_coefficients(read("sin(y)"), "x")), "[sin(y)]");
  EXPECT_EQ(list_text(poly_coefficients(read("(x*y + 1)**2"), "x")), "[1, 2*y, y**2]");
  EXPECT_EQ(list_text(poly_coefficients(read("x*(x + y)"), "x")), "[0, y, 1]");
  // The cancelled x**2 still leaves a trailing 0 in this list. Poly coefficients are trimmed
  // instead, as "2*x - 2*x" reading as "[] x" shows.
  EXPECT_EQ(list_text(poly_coefficients(read("(x + 1)**2 - x**2"), "x")), "[1, 2, 0]");
  EXPECT_EQ(list_text(poly_coefficients(read("exp(x)"), "x")), "none");
  EXPECT_EQ(list_text(poly_coefficients(read("2**x"), "x")), "none");
  // Trace with lists [1, y] and [y, 1]: degree 0 is 1*y = y, degree 1 is 1*1 + y*y = y**2 + 1, and
  // degree 2 is y*1 = y.
  EXPECT_EQ(list_text(coefficient_product({read("1"), read("y")}, {read("y"), read("1")})), "[y, y**2 + 1, y]");
  EXPECT_TRUE(contains_symbol(read("sin(x*y)"), "y"));
  EXPECT_FALSE(contains_symbol(read("sin(x*y)"), "z"));
}

TEST(poly_test, polynomials_from_expressions) {
  struct Case {
    const char* e;
    const char* out;
  };
  // NotRational marks a coefficient that is not a rational number, such as another symbol or pi.
  // NotPolynomial marks a power of x whose exponent is not a non-negative integer. A zero result
  // reads as the empty list.
  const Case cases[] = {
      {"(x + 1)**2", "[1, 2, 1] x"},
      {"x**2 + 2*x", "[0, 2, 1] x"},
      {"x**(1/2)", "NotPolynomial"},
      {"x**(-1)", "NotPolynomial"},
      {"x**y", "NotPolynomial"},
      {"x + y", "NotRational"},
      {"x + pi", "NotRational"},
      {"0", "[] x"},
      {"2*x - 2*x", "[] x"},
      {"y", "NotRational"},
      {"7/2", "[7/2] x"},
      {"(x/2 + 1/3)**2", "[1/9, 1/3, 1/4] x"},
      {"(x**2 + 1)**3", "[1, 0, 3, 0, 3, 0, 1] x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.e);
    EXPECT_EQ(read_text(c.e, "x"), c.out);
  }
  // x**512 is read (513 coefficients), x**513 is not a polynomial.
  auto x512 = poly_from_expr(pw(sym("x"), num(512)), gen("x"));
  // At the degree limit of 512, x**512 has 513 coefficients, degrees 0 through 512.
  ASSERT_EQ(x512.read, PolyRead::Exact);
  EXPECT_EQ(x512.poly.coeffs.size(), 513u);
  EXPECT_EQ(poly_from_expr(pw(sym("x"), num(513)), gen("x")).read, PolyRead::NotPolynomial);
  // An exponent of 2**32 is refused as NotPolynomial, the same way as 513.
  EXPECT_EQ(poly_from_expr(pw(sym("x"), big("4294967296")), gen("x")).read, PolyRead::NotPolynomial);
  // A power whose degree would pass 512 is not read, however it is written:
  // (x**512 + 1)**512 would take 10**11 products.
  EXPECT_EQ(poly_from_expr(pw(add({pw(sym("x"), num(512)), num(1)}), num(512)), gen("x")).read,
            PolyRead::NotPolynomial);
  // The check uses the degree of the base times the exponent: (x**2 + 1)**256 has degree 512 and
  // reads, while **257 would have degree 514.
  EXPECT_EQ(poly_from_expr(pw(add({pw(sym("x"), num(2)), num(1)}), num(256)), gen("x")).read, PolyRead::Exact);
  EXPECT_EQ(poly_from_expr(pw(add({pw(sym("x"), num(2)), num(1)}), num(257)), gen("x")).read,
            PolyRead::NotPolynomial);
  // (2**4000000*x + 1)**2 would pass the size of exact powers.
  const SymExpr huge = SymExpr::number(Rational(mpz_class(mpz_class(1) << 4000000)));
  // The linear form alone reads exactly, so the refusal below comes from squaring, which would
  // need a coefficient near 2**8000000.
  EXPECT_EQ(poly_from_expr(add({mul({huge, sym("x")}), num(1)}), gen("x")).read, PolyRead::Exact);
  EXPECT_EQ(poly_from_expr(pw(add({mul({huge, sym("x")}), num(1)}), num(2)), gen("x")).read, PolyRead::NotPolynomial);
}

TEST(poly_test, operands_as_polynomials) {
  // The helper reads a script value as a Poly in g and prints "none" when as_poly gives nothing.
  auto as = [](const ScriptValue& v, const char* g) {
    auto p = as_poly(v, gen(g));
    return p ? coeffs_text(*p) + " " + *p->gen : "none";
  };
  // The float 0.5 becomes the exact 1/2 and the integer 0 the empty polynomial. A string is not a
  // number and gives none.
  EXPECT_EQ(as(test::F(0.5), "x"), "[1/2] x");
  EXPECT_EQ(as(test::I(0), "x"), "[] x");
  EXPECT_EQ(as(test::S("x"), "x"), "none");
  EXPECT_EQ(as(sym_value(read("x**2 - 1")), "x"), "[-1, 0, 1] x");
  EXPECT_EQ(as(sym_value(read("x*y")), "x"), "none");
  EXPECT_EQ(as(sym_value(read("sin(x)")), "x"), "none");
  EXPECT_EQ(as(poly_value(P({0, 1}, "y")), "x"), "[0, 1] y");  // a Poly keeps its generator
}

TEST(poly_test, exact_arithmetic) {
  // The derivative of a constant is the empty list. [1, 2, 3], which is 3x**2 + 2x + 1, gives [2,
  // 6].
  EXPECT_EQ(coeffs_text(poly_diff(P({5}))), "[]");
  EXPECT_EQ(coeffs_text(poly_diff(P({}))), "[]");
  EXPECT_EQ(coeffs_text(poly_diff(P({1, 2, 3}))), "[2, 6]");
  // poly_monic divides by the leading coefficient: 4*x + 2 divided by 4 is x + 1/2.
  EXPECT_EQ(coeffs_text(poly_monic(P({2, 4}))), "[1/2, 1]");
  EXPECT_EQ(coeffs_text(poly_monic(P({}))), "[]");
  // Sums are trimmed, so full cancellation leaves [], and a shorter operand counts as padded with
  // zeros.
  EXPECT_EQ(coeffs_text(poly_add(P({1, 2}), P({-1, -2}))), "[]");
  EXPECT_EQ(coeffs_text(poly_add(P({1}), P({0, 0, 3}))), "[1, 0, 3]");
  EXPECT_EQ(coeffs_text(poly_neg(P({1, -2}))), "[-1, 2]");
  EXPECT_EQ(coeffs_text(poly_mul(P({1, 1}), P({-1, 1}))), "[-1, 0, 1]");
  EXPECT_EQ(coeffs_text(poly_mul(P({}), P({1, 1}))), "[]");
  EXPECT_EQ(coeffs_text(poly_pow(P({1, 1}), 3).value()), "[1, 3, 3, 1]");
  EXPECT_EQ(coeffs_text(poly_pow(P({1, 1}), 0).value()), "[1]");
  // With different generators, the product keeps the generator of the first operand.
  EXPECT_EQ(*poly_mul(P({1}, "y"), P({1}, "x")).gen, "y");
  // Degree times exponent is checked against 512: (x + 1)**512 fits and **513 does not. A constant
  // or zero polynomial stays at degree 0 for any exponent.
  EXPECT_TRUE(poly_pow_fits(P({1, 1}), 512));
  EXPECT_FALSE(poly_pow_fits(P({1, 1}), 513));
  EXPECT_FALSE(poly_pow_fits(P({1, 0, 1}), 257));
  EXPECT_TRUE(poly_pow_fits(P({7}), 1000000));
  EXPECT_TRUE(poly_pow_fits(P({}), 1000000));
}

TEST(poly_test, polynomials_as_expressions) {
  EXPECT_EQ(text(poly_to_expr(P({1, 0, 3}))), "3*x**2 + 1");
  EXPECT_EQ(text(poly_to_expr(P({}))), "0");
  EXPECT_EQ(text(poly_to_expr(P({0, -1}, "t"))), "-t");
  // The expression coefficients of a Poly that has them, never 0.
  Poly q{{}, gen("x"), std::make_shared<const std::vector<SymExpr>>(std::vector<SymExpr>{num(0), sym("y")})};
  EXPECT_EQ(text(poly_to_expr(q)), "x*y");
}

}  // namespace
}  // namespace jx
