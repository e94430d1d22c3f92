// Printing: atoms, the printing order of sums, products with denominators,
// powers and their parentheses.
#include "sym_test_util.h"

namespace jx {
namespace {

using namespace sym_test;

// Nodes exactly as given, to pin the printer's rules on their own.
SymExpr nadd(std::vector<SymExpr> t) { return SymExpr::add_node(std::move(t)); }
SymExpr nmul(std::vector<SymExpr> f) { return SymExpr::mul_node(std::move(f)); }
SymExpr npow(SymExpr b, SymExpr e) { return SymExpr::pow_node(std::move(b), std::move(e)); }

// Each case pairs a hand-built node with its exact text. Sums print by falling degree with numbers
// last, so {1, 2*x, x**2} and {x**2, 1, 2*x} both give x**2 + 2*x + 1. In a product, the negative
// powers and the denominator of a rational coefficient share one slash: -3/4 * x * y**(-2) prints
// -3*x/(4*y**2).
TEST(sym_print_test, nodes) {
  const SymExpr x = sym("x"), y = sym("y"), z = sym("z");
  struct Case {
    SymExpr e;
    const char* text;
  };
  // An exponent of 1/2 prints as sqrt, and -1 or -1/2 as a reciprocal. Other negative exponents
  // stay as x**(-2) when the power stands alone. Bases that are sums, products, powers, negative
  // numbers or fractions get parentheses. Exponents do too, except the atoms pi and E.
  const Case cases[] = {
      {num(5), "5"},
      {num(-3, 4), "-3/4"},
      {pi(), "pi"},
      {E(), "E"},
      {zoo(), "zoo"},
      {nan(), "nan"},
      {SymExpr::function_node(FunctionKind::Sin, nadd({num(1), x})), "sin(x + 1)"},
      {SymExpr::function_node(FunctionKind::Abs, x), "Abs(x)"},
      {nadd({num(1), x}), "x + 1"},
      {nadd({num(1), nmul({num(2), x}), npow(x, num(2))}), "x**2 + 2*x + 1"},
      {nadd({npow(x, num(2)), num(1), nmul({num(2), x})}), "x**2 + 2*x + 1"},
      {nadd({num(1), pi()}), "pi + 1"},
      {nadd({x, SymExpr::function_node(FunctionKind::Sin, x)}), "x + sin(x)"},
      {nadd({num(1), nmul({num(-1), x})}), "-x + 1"},
      {nadd({num(-1, 2), x}), "x - 1/2"},
      {nadd({nmul({x, y}), npow(x, num(2))}), "x*y + x**2"},  // equal degree: stored order
      {nadd({npow(x, num(2)), nmul({x, y})}), "x**2 + x*y"},
      {nadd({num(1), npow(x, num(-1)), npow(x, num(1, 2))}), "sqrt(x) + 1 + 1/x"},
      {nmul({num(-1), x}), "-x"},
      {nmul({num(2), x}), "2*x"},
      {nmul({num(1, 2), x}), "x/2"},
      {nmul({num(-3, 4), x, npow(y, num(-2))}), "-3*x/(4*y**2)"},
      {nmul({num(2), npow(x, num(-1))}), "2/x"},
      {nmul({num(-1), npow(x, num(-1))}), "-1/x"},
      {nmul({x, npow(nadd({num(1), y}), num(-1))}), "x/(y + 1)"},
      {nmul({x, nadd({num(1), y})}), "x*(y + 1)"},
      {nmul({num(3), npow(x, num(-2))}), "3/x**2"},
      {nmul({num(2, 3), x, npow(y, num(-1)), npow(z, num(-1))}), "2*x/(3*y*z)"},
      {nmul({npow(x, num(-1)), npow(y, num(-1))}), "1/(x*y)"},
      {nmul({x, npow(y, num(-1, 2))}), "x/sqrt(y)"},
      {npow(num(2), num(1, 2)), "sqrt(2)"},
      {npow(num(2), num(1, 3)), "2**(1/3)"},
      {npow(x, num(-1)), "1/x"},
      {npow(x, num(-2)), "x**(-2)"},
      {npow(x, num(-3, 2)), "x**(-3/2)"},
      {npow(x, num(2, 3)), "x**(2/3)"},
      {npow(num(-2), x), "(-2)**x"},
      {npow(num(1, 2), x), "(1/2)**x"},
      {npow(nadd({num(1), x}), num(1, 2)), "sqrt(x + 1)"},
      {npow(nadd({num(1), x}), num(-1, 2)), "1/sqrt(x + 1)"},
      {npow(nadd({num(1), x}), num(-1)), "1/(x + 1)"},
      {npow(nadd({num(1), x}), num(3)), "(x + 1)**3"},
      {npow(nmul({x, y}), num(1, 3)), "(x*y)**(1/3)"},
      {npow(npow(x, y), num(1, 3)), "(x**y)**(1/3)"},
      {npow(x, nadd({num(1), y})), "x**(y + 1)"},
      {npow(num(2), nmul({num(-1), x})), "2**(-x)"},
      {npow(x, npow(y, num(2))), "x**(y**2)"},
      {npow(x, SymExpr::function_node(FunctionKind::Sin, y)), "x**(sin(y))"},
      {npow(x, pi()), "x**pi"},
      {npow(x, E()), "x**E"},
      {npow(x, zoo()), "x**(zoo)"},
      {npow(SymExpr::function_node(FunctionKind::Abs, x), num(3)), "Abs(x)**3"},
      {npow(pi(), num(2)), "pi**2"},
  };
  // SCOPED_TRACE tags a failure with its expected text, since every case fails on this same line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text(c.e), c.text);
  }
}

// These inputs pass through add, div, sym_sqrt and sym_neg, which simplify before printing. x plus
// -x collapses to 0, and sqrt(9/8) prints as 3/(2*sqrt(2)) because 9/8 is 9/(4*2) and the square
// factors leave the root.
TEST(sym_print_test, canonical_expressions) {
  const SymExpr x = sym("x"), y = sym("y");
  struct Case {
    SymExpr e;
    const char* text;
  };
  // sqrt(2/3) keeps a root above and below the slash, so denominators are not rationalized.
  const Case cases[] = {
      {add({x, sym_neg(x)}), "0"},
      {sym_sqrt(num(9, 8)), "3/(2*sqrt(2))"},
      {sym_sqrt(num(2, 3)), "sqrt(2)/sqrt(3)"},
      {sym_sub(num(1), x), "-x + 1"},
      {div(mul({num(-3), x}), mul({num(4), pw(y, num(2))})), "-3*x/(4*y**2)"},
      {sym_sqrt(add({x, num(1)})), "sqrt(x + 1)"},
      {add({pw(x, num(2)), mul({num(2), x}), num(1)}), "x**2 + 2*x + 1"},
      {add({pw(x, num(2)), mul({num(-3, 2), x}), num(1)}), "x**2 - 3*x/2 + 1"},
      {div(num(1), x), "1/x"},
      {div(num(-1), x), "-1/x"},
      {div(x, add({y, num(1)})), "x/(y + 1)"},
      {sym_neg(div(num(1), mul({x, y}))), "-1/(x*y)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text(c.e), c.text);
  }
  // Printing reorders a copy: the stored order stays.
  const SymExpr s = add({num(1), x, pw(x, num(2))});
  // The first stored term is the number 1, and the printed text puts it last. The checks below
  // show that s still starts with that same number, so text() left s in its stored order.
  const SymExpr before = s.items()[0];
  EXPECT_EQ(text(s), "x**2 + x + 1");
  EXPECT_TRUE(s.items()[0].is_number());
  EXPECT_EQ(s.items()[0], before);
}

}  // namespace
}  // namespace jx
