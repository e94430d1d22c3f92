// Check predicates on expression trees: certain values, decimal magnitudes
// past overflow and underflow, signs, log1p search and residual sums.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>

#include "jx/expr_eval.h"

namespace {

using jx::ExprBindings;

// Natural log of 10, used to turn a natural exponent into decades: exp(1000) has a decimal order
// of 1000 / 2.3026, about 434.29.
constexpr double kLn10 = 2.302585092994046;

// Parsing and reading both throw on failure, so a malformed table entry stops the test instead of
// passing as a false or empty predicate result.
jx::ExprNode tree(std::string_view json_text) {
  auto j = jx::json::parse(json_text);
  if (!j) throw std::runtime_error("bad JSON in a test: " + std::string(json_text));
  auto n = jx::read_expr_node(*j);
  if (!n) throw std::runtime_error(n.error());
  return std::move(n).value();
}

// Shared bindings: "nope" is left out so that a lookup fails, "neg" gives a negative base and
// factor, and big^300 is 1e3000, far beyond the double range.
const ExprBindings kBindings = {{"x", 3.0}, {"big", 1e10}, {"neg", -2.0}};

// x + (-1)x comes out exactly 0 but carries a positive rounding bound, so its sign and its decade
// are both unknown.
constexpr const char* kXMinusX = R"({"+": [{"s": "x"}, {"*": [{"n": -1}, {"s": "x"}]}]})";

// By these cases, an exact value with bound 0 passes even when it is 0, a zero whose bound is
// positive does not, and an evaluation failure or an infinite value gives false rather than an
// error.
TEST(expr_checks_test, bound_within_half) {
  EXPECT_FALSE(jx::bound_within_half(tree(kXMinusX), kBindings));      // 0 with a positive bound
  EXPECT_TRUE(jx::bound_within_half(tree(R"({"n": 0})"), kBindings));  // 0 with bound 0
  EXPECT_TRUE(jx::bound_within_half(tree(R"({"s": "x"})"), kBindings));
  EXPECT_FALSE(
      jx::bound_within_half(tree(R"({"s": "nope"})"), kBindings));  // a failure settles nothing
  EXPECT_FALSE(
      jx::bound_within_half(tree(R"({"f": "exp", "a": [{"n": 1000}]})"), kBindings));  // infinite
}

// A missing value is written as NaN in these tables.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// A NaN want means no value is expected. The streamed *got runs only when EXPECT_FALSE fails, that
// is when got holds a value, so the dereference is valid. A tolerance of 0 asks for exact
// equality.
void expect_optional(std::optional<double> got, double want, double tolerance = 0.0) {
  if (std::isnan(want)) {
    EXPECT_FALSE(got) << *got;
    return;
  }
  // ASSERT_TRUE leaves only this helper, so the calling loop goes on to the next case.
  ASSERT_TRUE(got);
  if (tolerance == 0.0) {
    EXPECT_EQ(*got, want);
  } else {
    EXPECT_NEAR(*got, want, tolerance);
  }
}

// One log10_magnitude case: the JSON tree, the expected decimal order, and the allowed error,
// where 0 means exact.
struct MagnitudeCase {
  const char* tree;
  double log10;  // kNone: nothing
  double tolerance;
};

// In the sums of two exponentials, a gap of 40 natural units (40 / ln 10 = 17.37 decades) still
// lets the larger term stand for the sum, but 39 units (16.94 decades) does not. An empty product
// has value 1, so its order is 0. A product adds orders: -200 + -200 = -400.
const MagnitudeCase kMagnitudes[] = {
    {R"({"f": "exp", "a": [{"n": 1000}]})", 1000 / kLn10, 0},  // though exp(1000) overflows
    {R"({"^": [{"s": "big"}, {"n": 300}]})", 3000, 0},         // 300 x 10
    {R"({"+": [{"n": 1e30}, {"n": 1}]})", 30, 0},              // direct
    {R"({"+": [{"f": "exp", "a": [{"n": 1000}]}, {"n": 1}]})", 1000 / kLn10,
     0},  // one term dominates
    {R"({"+": [{"f": "exp", "a": [{"n": 1000}]}, {"f": "exp", "a": [{"n": 1000.5}]}]})", kNone, 0},
    {R"({"+": [{"f": "exp", "a": [{"n": 1000}]}, {"f": "exp", "a": [{"n": 1000}]}]})", kNone,
     0},  // a tie
    {R"({"+": [{"f": "exp", "a": [{"n": 1000}]}, {"f": "exp", "a": [{"n": 960}]}]})", 1000 / kLn10,
     0},  // 17.4
    {R"({"+": [{"f": "exp", "a": [{"n": 1000}]}, {"f": "exp", "a": [{"n": 961}]}]})", kNone,
     0},  // 16.9
    {R"({"+": []})", kNone, 0},
    {R"({"*": [{"n": 1e-200}, {"n": 1e-200}]})", -400, 1e-12},  // product of orders
    {R"({"*": []})", 0, 0},
    {R"({"*": [{"n": 0}, {"n": 2}]})", kNone, 0},
    {R"({"^": [{"s": "big"}, {"c": [1, 1]}]})", kNone, 0},  // complex exponent
    {R"({"f": "exp", "a": [{"c": [1, 1]}]})", kNone, 0},
    {R"({"f": "exp", "a": []})", kNone, 0},
    {R"({"f": "sin", "a": [{"n": 0}]})", kNone, 0},  // value 0
    {R"({"s": "big"})", 10, 0},
    {R"({"s": "nope"})", kNone, 0},
};

// SCOPED_TRACE attaches the JSON of the current case to any failure inside the loop.
TEST(expr_checks_test, log10_magnitude) {
  for (const auto& c : kMagnitudes) {
    SCOPED_TRACE(c.tree);
    expect_optional(jx::log10_magnitude(tree(c.tree), kBindings), c.log10, c.tolerance);
  }
}

// Empty bindings. The modulus of -0.01i is 0.01, which gives -2. Unlike log10_magnitude, exp(1000)
// gives nothing here, and so does a zero value.
TEST(expr_checks_test, log10_modulus) {
  expect_optional(jx::log10_modulus(tree(R"({"n": 1000})"), {}), 3);
  expect_optional(jx::log10_modulus(tree(R"({"c": [0, -0.01]})"), {}), -2);
  expect_optional(jx::log10_modulus(tree(R"({"n": 0})"), {}), kNone);
  expect_optional(jx::log10_modulus(tree(R"({"f": "exp", "a": [{"n": 1000}]})"), {}), kNone);
}

// One magnitude_is_certain case: the tree and whether its decade is settled.
struct CertainCase {
  const char* tree;
  bool certain;
};

// Overflow alone does not spoil certainty, as x * exp(800) shows. exp(1e20 - 1e20) has an argument
// of 0 whose rounding bound is large, so its decade is not settled.
const CertainCase kCertain[] = {
    {R"({"f": "exp", "a": [{"s": "x"}]})", true},
    {R"({"s": "x"})", true},
    {kXMinusX, false},
    {R"({"+": [{"f": "exp", "a": [{"n": 1000}]}, {"n": 1}]})",
     true},  // overflows, one term dominates
    {R"({"+": [{"f": "exp", "a": [{"n": 1000}]}, {"f": "exp", "a": [{"n": 1000.5}]}]})", false},
    {R"({"*": [{"s": "x"}, {"f": "exp", "a": [{"n": 800}]}]})", true},
    {R"({"*": [{"s": "x"}, {"+": [{"s": "x"}, {"*": [{"n": -1}, {"s": "x"}]}]}]})", false},
    {R"({"*": []})", true},
    {R"({"^": [{"s": "big"}, {"n": 300}]})", true},
    // The exponent 1e20 + 1 - 1e20 has a bound near 9e4: the decimal exponent is
    // uncertain by far more than half a decade.
    {R"({"^": [{"s": "big"}, {"+": [{"n": 1e20}, {"n": 1}, {"n": -1e20}]}]})", false},
    {R"({"^": [{"s": "big"}, {"c": [2, 0.5]}]})", false},  // complex exponent
    {R"({"f": "exp", "a": [{"+": [{"n": 1e20}, {"n": -1e20}]}]})", false},
    {R"({"f": "exp", "a": []})", false},
};

TEST(expr_checks_test, magnitude_is_certain) {
  for (const auto& c : kCertain) {
    SCOPED_TRACE(c.tree);
    EXPECT_EQ(jx::magnitude_is_certain(tree(c.tree), kBindings), c.certain);
  }
}

// One sign_of_expr case; the sign is +1 or -1.
struct SignCase {
  const char* tree;
  double sign;  // kNone: nothing
};

// 1e300 counts as even because every double above 2^53 is an even integer. A positive zero, a
// negative zero and a complex value give no sign. A product multiplies signs, so neg * exp(1000)
// is -1 even though the value overflows.
const SignCase kSigns[] = {
    {R"({"n": -2})", -1},
    {R"({"^": [{"n": -2}, {"n": 3}]})", -1},
    {R"({"^": [{"n": -2}, {"n": 2}]})", 1},
    {R"({"^": [{"n": -2}, {"n": 0.5}]})", kNone},
    {R"({"^": [{"n": -2}, {"n": 1e300}]})", 1},                             // even
    {R"({"^": [{"s": "neg"}, {"f": "exp", "a": [{"n": 1000}]}]})", kNone},  // an infinite exponent
    {R"({"^": [{"n": 2}, {"c": [0, 1]}]})", 1},   // positive base: +1 at once
    {R"({"f": "exp", "a": [{"n": -5000}]})", 1},  // underflows to 0, still +1
    {R"({"f": "exp", "a": []})", kNone},
    {R"({"n": 0})", kNone},
    {R"({"n": -0.0})", kNone},
    {R"({"c": [1, 1]})", kNone},
    {R"({"*": [{"s": "neg"}, {"f": "exp", "a": [{"n": 1000}]}]})", -1},
    {R"({"*": []})", 1},
    {R"({"+": [{"n": 1}, {"n": -3}]})", -1},
    // exp(1000) overflows; the sum takes the sign of its dominating term.
    {R"({"+": [{"*": [{"n": -1}, {"f": "exp", "a": [{"n": 1000}]}]}, {"n": 5}]})", -1},
    {R"({"+": [{"f": "exp", "a": [{"n": 1000}]}, {"*": [{"n": -1}, {"f": "exp", "a": [{"n": 1000}]}]}]})",
     kNone},
};

TEST(expr_checks_test, sign_of_expr) {
  for (const auto& c : kSigns) {
    SCOPED_TRACE(c.tree);
    expect_optional(jx::sign_of_expr(tree(c.tree), kBindings), c.sign);
  }
}

// The search reaches log1p nested inside powers, function arguments and products, and counts it
// even without arguments. It goes by function node, not by text, so a symbol named log1p and log(1
// + x) do not count.
TEST(expr_checks_test, contains_log1p) {
  EXPECT_TRUE(jx::contains_log1p(tree(R"({"f": "log1p", "a": [{"s": "x"}]})")));
  EXPECT_TRUE(jx::contains_log1p(
      tree(R"({"^": [{"n": 2}, {"f": "sin", "a": [{"f": "log1p", "a": []}]}]})")));
  EXPECT_TRUE(
      jx::contains_log1p(tree(R"({"+": [{"n": 1}, {"*": [{"f": "log1p", "a": [{"n": 0}]}]}]})")));
  EXPECT_FALSE(jx::contains_log1p(tree(R"({"f": "log", "a": [{"+": [{"n": 1}, {"s": "x"}]}]})")));
  EXPECT_FALSE(jx::contains_log1p(tree(R"({"s": "log1p"})")));
}

// Each term is evaluated with the named variable set to the given value: y = 6 gives 6 + (-2)(3) =
// 0. The bound stays positive from the rounding of the terms.
TEST(expr_checks_test, sum_terms_at) {
  const std::vector<jx::ExprNode> terms = {tree(R"({"s": "y"})"),
                                           tree(R"({"*": [{"n": -2}, {"s": "x"}]})")};
  const ExprBindings b = {{"x", 3.0}, {"y", 1.0}};
  const auto s = jx::sum_terms_at(terms, b, "y", 6.0);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->value, 0.0);
  EXPECT_GT(s->bound, 0.0);
  EXPECT_EQ(b.at("y"), 1.0);  // the caller's bindings are not changed
  // A new name is added to the copy.
  ASSERT_TRUE(jx::sum_terms_at({tree(R"({"s": "w"})")}, b, "w", 2.0));
  // Evaluated a second time because the ASSERT above only checks that a result exists.
  EXPECT_EQ(jx::sum_terms_at({tree(R"({"s": "w"})")}, b, "w", 2.0)->value, 2.0);
  // Nothing for a complex term, a failure or a non-finite value; (0, 0) for none.
  EXPECT_FALSE(jx::sum_terms_at({tree(R"({"c": [1, 1]})")}, b, "y", 0.0));
  EXPECT_FALSE(jx::sum_terms_at({tree(R"({"s": "nope"})")}, b, "y", 0.0));
  // exp(1000) is infinite, so the sum gives nothing.
  EXPECT_FALSE(jx::sum_terms_at({tree(R"({"f": "exp", "a": [{"n": 1000}]})")}, b, "y", 0.0));
  // An empty list is not a failure: it sums to 0 with bound 0.
  const auto none = jx::sum_terms_at({}, b, "y", 0.0);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->value, 0.0);
  EXPECT_EQ(none->bound, 0.0);
}

}  // namespace
