// Substitution, expansion, containment and differentiation of expressions,
// with the limits that keep expansion and repeated derivatives bounded.

#include "sym_test_util.h"

namespace jx {
namespace {

using namespace sym_test;

// Each binding is written as two short texts: the name goes into a shared string and the value is
// parsed.
Substitution bind(const char* name, const char* value) {
  return {std::make_shared<const std::string>(name), read(value)};
}

// All bindings apply at once, so x to y and y to x swap the names instead of chaining. For a
// repeated name only the first binding counts, and absent names change nothing. The result is
// simplified afterwards: sin(0) folds to 0 and 1/0 to zoo.
TEST(sym_rewrite_test, substitution) {
  struct Case {
    const char* e;
    std::vector<Substitution> s;
    const char* out;
  };
  const Case cases[] = {
      {"x**2 + y", {bind("x", "3")}, "y + 9"},
      {"x**2 + y", {bind("x", "y"), bind("y", "x")}, "y**2 + x"},  // all at once
      {"x**2 + y", {bind("x", "1"), bind("x", "2")}, "y + 1"},     // the first binding wins
      {"sin(x)", {bind("x", "0")}, "0"},                           // exact values fold
      {"x*y", {bind("x", "1/y")}, "1"},
      {"exp(x)*exp(y)", {bind("y", "-x")}, "1"},
      {"log(x)", {bind("x", "e")}, "1"},
      {"x + 1", {}, "x + 1"},
      {"x + 1", {bind("z", "2")}, "x + 1"},
      {"1/x", {bind("x", "0")}, "zoo"},
      {"x**y", {bind("y", "1/2"), bind("x", "4")}, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.e);
    EXPECT_EQ(text(sym_subs(read(c.e), c.s)), c.out);
  }
  // Untouched subtrees are shared, not rebuilt.
  const SymExpr e = read("sin(y)*x + cos(y)");
  // Only x is bound, so cos(y) is untouched. The nested loop finds it wherever each sum keeps it,
  // and shares_children then asks for the same storage, not just an equal value.
  const SymExpr r = sym_subs(e, {bind("x", "2")});
  ASSERT_EQ(r.kind(), SymKind::Add);
  const SymExpr cosy = read("cos(y)");
  for (const auto& t : r.items()) {
    for (const auto& u : e.items()) {
      if (t == cosy && u == cosy) {
        EXPECT_TRUE(t.shares_children(u));
      }
    }
  }
}

TEST(sym_rewrite_test, expansion) {
  struct Case {
    const char* in;
    const char* out;
  };
  // (x + 1)(x - 1) distributes to x**2 - x + x - 1, and the cross terms cancel.
  EXPECT_EQ(text(expand_product(read("x + 1"), read("x - 1"))), "x**2 - 1");
  EXPECT_EQ(text(expand_product(read("2"), read("x + y"))), "2*x + 2*y");
  EXPECT_EQ(text(expand_product(read("x"), read("y"))), "x*y");
  // Expansion reaches into function arguments and nested powers but leaves negative, fractional
  // and symbolic exponents alone. The inner square gives x**2 + 2*x + 2, whose square is x**4 +
  // 4*x**3 + 8*x**2 + 8*x + 4.
  const Case cases[] = {
      {"(x + 1)**2", "x**2 + 2*x + 1"},
      {"(x + 1)*(x - 1)", "x**2 - 1"},
      {"sin((x + 1)**2)", "sin(x**2 + 2*x + 1)"},
      {"(x + 1)**(-2)", "(x + 1)**(-2)"},
      {"(x + 1)**(1/2)", "sqrt(x + 1)"},
      {"(x + 1)**y", "(x + 1)**y"},
      {"(x + y)**3", "3*x*y**2 + 3*y*x**2 + x**3 + y**3"},
      {"x*(y + 1)*(z + 1)", "x*y*z + x*y + x*z + x"},
      {"((x + 1)**2 + 1)**2", "x**4 + 4*x**3 + 8*x**2 + 8*x + 4"},
      {"exp(x*(x + 1))", "exp(x**2 + x)"},
      {"2*(x + 1) - 2*x", "2"},
      {"x", "x"},
      {"pi", "pi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    auto r = sym_expand(read(c.in));
    ASSERT_TRUE(r);
    EXPECT_EQ(text(*r), c.out);
  }
  // A power above 64 is left unexpanded and still counts as success, whereas the term bound below
  // makes the call fail.
  auto r65 = sym_expand(pw(read("x + 1"), num(65)));
  ASSERT_TRUE(r65);
  EXPECT_EQ(text(*r65), "(x + 1)**65");
  // (x + 1)**64 is 65 terms; (x + y + z + t + 1)**64 would be 814385.
  auto r = sym_expand(read("(x + 1)**64"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->items().size(), 65u);
  // A five-term sum to the power n has C(n + 4, 4) terms. That is 1820 for n = 12, which expands,
  // and 814385 for n = 64, which fails. Each factor of the last product alone has 1001 terms, yet
  // the product is refused.
  EXPECT_TRUE(sym_expand(read("(x + y + z + t + 1)**12")));
  EXPECT_FALSE(sym_expand(read("(x + y + z + t + 1)**64")));
  EXPECT_FALSE(sym_expand(read("(x + y + z + t + 1)**10*(x + y + z + t + 2)**10")));
}

TEST(sym_rewrite_test, containment) {
  const SymExpr e = read("x**2 + sin(y*z)");
  // Only whole subtrees match: the expression itself and the exponent 2 count. x + y is not a node
  // of x + y + 1, so it is not found.
  EXPECT_TRUE(sym_contains(e, e));
  EXPECT_TRUE(sym_contains(e, read("x")));
  EXPECT_TRUE(sym_contains(e, read("2")));  // the exponent
  EXPECT_TRUE(sym_contains(e, read("y*z")));
  EXPECT_TRUE(sym_contains(e, read("z")));
  EXPECT_FALSE(sym_contains(e, read("t")));
  EXPECT_FALSE(sym_contains(e, read("x**3")));
  EXPECT_FALSE(sym_contains(read("x + y + 1"), read("x + y")));  // not a sub-sum
}

TEST(sym_rewrite_test, derivatives) {
  struct Case {
    const char* e;
    const char* x;
    const char* out;
  };
  const Case cases[] = {
      {"x**3", "x", "3*x**2"},
      {"y", "x", "0"},
      {"x*y", "x", "y"},
      {"2**x", "x", "2**x*log(2)"},
      {"x**x", "x", "(log(x) + 1)*x**x"},
      {"sin(x**2)", "x", "2*x*cos(x**2)"},
      {"log(x)", "x", "1/x"},
      {"exp(3)", "x", "0"},
      {"pi*e", "x", "0"},
      {"cos(x)", "x", "-sin(x)"},
      {"tan(x)", "x", "tan(x)**2 + 1"},
      {"sec(x)", "x", "tan(x)*sec(x)"},
      {"csc(x)", "x", "-csc(x)*cot(x)"},
      {"cot(x)", "x", "-cot(x)**2 - 1"},
      {"asin(x)", "x", "1/sqrt(-x**2 + 1)"},
      {"acos(x)", "x", "-1/sqrt(-x**2 + 1)"},
      {"atan(x)", "x", "1/(x**2 + 1)"},
      {"sinh(x)", "x", "cosh(x)"},
      {"cosh(x)", "x", "sinh(x)"},
      {"tanh(x)", "x", "-tanh(x)**2 + 1"},
      {"exp(2*x)", "x", "2*exp(2*x)"},
      {"sqrt(x)", "x", "1/(2*sqrt(x))"},
      {"x**3*sin(x)", "x", "x**3*cos(x) + 3*x**2*sin(x)"},
      {"x**y", "y", "x**y*log(x)"},
      {"x**y", "x", "y*x**(y - 1)"},
      {"x + y*x**2", "y", "x**2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.e);
    EXPECT_EQ(text(sym_diff(read(c.e), c.x)), c.out);
  }
  EXPECT_EQ(text(sym_diff(fn(FunctionKind::Abs, sym("x")), "x")), "x/Abs(x)");
  EXPECT_EQ(text(sym_diff(zoo(), "x")), "nan");
  EXPECT_EQ(text(sym_diff(nan(), "x")), "nan");
}

TEST(sym_rewrite_test, repeated_derivatives_are_bounded) {
  auto nth = [](const SymExpr& e, uint64_t n) -> std::string {
    auto r = sym_diff_n(e, "x", n);
    if (r) return text(*r);
    return r.error() == DiffLimit::Order ? "! order" : "! size";
  };
  EXPECT_EQ(nth(read("x**3"), 0), "x**3");
  EXPECT_EQ(nth(read("x**3"), 2), "6*x");
  EXPECT_EQ(nth(read("x**3"), 3), "6");
  EXPECT_EQ(nth(read("x**3"), 4), "0");
  // Once 0, every further derivative is 0: no limit applies.
  EXPECT_EQ(nth(read("x**3"), UINT64_MAX), "0");
  EXPECT_EQ(nth(read("sin(y)"), UINT64_MAX), "0");
  EXPECT_EQ(nth(read("exp(x)"), kMaxDiffOrder), "exp(x)");
  // exp(x) succeeds at kMaxDiffOrder and fails one past it. sin(x) never reaches 0, so it fails.
  EXPECT_EQ(nth(read("exp(x)"), kMaxDiffOrder + 1), "! order");
  EXPECT_EQ(nth(read("sin(x)"), UINT64_MAX), "! order");
  EXPECT_EQ(nth(pw(sym("x"), num(100)), kMaxDiffOrder), "93326215443944152681699238856266700490715968264381621468592963895217599993229915608941463976156518286253697920827223758251185210916864000000000000000000000000");
  // x**100 becomes 0 one order past the limit and succeeds. x**101 is still nonzero when the limit
  // is reached, so it fails.
  EXPECT_EQ(nth(pw(sym("x"), num(100)), kMaxDiffOrder + 1), "0");
  EXPECT_EQ(nth(pw(sym("x"), num(101)), kMaxDiffOrder + 5), "! order");
  // Derivatives that grow: x**x doubles in size with each order.
  EXPECT_NE(nth(read("x**x"), 8), "! size");
  // x**x grows with each order, so the size bound, not the order limit, stops it by order 20.
  EXPECT_EQ(nth(read("x**x"), 20), "! size");
  EXPECT_EQ(nth(read("tan(x)"), 100).substr(0, 3), "633");
  // The size bound stops these long before the highest order (how fast is
  // the benchmark's to say, not a test's).
  EXPECT_EQ(nth(read("x**x"), kMaxDiffOrder), "! size");
  EXPECT_EQ(nth(read("sin(x)*cos(x)*tan(x)"), kMaxDiffOrder), "! size");
  // x + 1 exceeds 2 but not 3, so the test is strictly greater than the bound.
  EXPECT_FALSE(sym_size_exceeds(read("x + 1"), 3));
  EXPECT_TRUE(sym_size_exceeds(read("x + 1"), 2));
}

}  // namespace
}  // namespace jx
