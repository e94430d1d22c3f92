// Expression evaluation: complex values, error bounds, the complex kernels
// and the real Lambert W, with their failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "jx/expr_eval.h"

namespace {

using jx::Complex;
using jx::ExprBindings;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kU = 2.220446049250313e-16;  // 2^-52

jx::ExprNode tree(std::string_view json_text) {
  auto j = jx::json::parse(json_text);
  if (!j) throw std::runtime_error("bad JSON in a test: " + std::string(json_text));
  auto n = jx::read_expr_node(*j);
  if (!n) throw std::runtime_error(n.error());
  return std::move(n).value();
}

const ExprBindings kBindings = {{"x", 2.0},  {"y", 3.0},   {"m3", -3.0}, {"m4", -4.0},
                                {"p8", 8.0}, {"m8", -8.0}, {"z", 0.0},   {"t", 0.1}};

// Values that must come out exactly (re and im compared with ==).
struct ExactCase {
  const char* tree;
  double re, im;
};

const ExactCase kExact[] = {
    {R"({"n": 2.5})", 2.5, 0},
    {R"({"q": [1, 4]})", 0.25, 0},
    {R"({"c": [0, 1]})", 0, 1},
    {R"({"s": "x"})", 2, 0},
    {R"({"+": []})", 0, 0},  // the empty sum
    {R"({"*": []})", 1, 0},  // the empty product
    {R"({"+": [{"s": "x"}, {"c": [0, 1]}]})", 2, 1},
    {R"({"*": [{"c": [0, 1]}, {"c": [0, 1]}]})", -1, 0},  // i * i
    {R"({"^": [{"s": "m3"}, {"n": 2}]})", 9, 0},          // integer exponent: real pow
    {R"({"^": [{"s": "p8"}, {"q": [1, 3]}]})", 2, 0},     // the real cube root, exactly
    {R"({"^": [{"s": "p8"}, {"q": [-1, 3]}]})", 0.5, 0},
    {R"({"^": [{"s": "z"}, {"n": 0.5}]})", 0, 0},      // 0 to a positive non-integer
    {R"({"^": [{"s": "z"}, {"n": -0.5}]})", kInf, 0},  // 0 to a negative non-integer
    {R"({"^": [{"s": "z"}, {"n": -1}]})", kInf, 0},    // integer: pow(0, -1)
    {R"({"^": [{"s": "z"}, {"c": [1, 1]}]})", 0, 0},   // 0 to a complex power, Re > 0
    {R"({"f": "log", "a": [{"^": [{"s": "x"}, {"s": "y"}]}]})", 2.0794415416798357, 0},  // y ln x
    {R"({"f": "log", "a": [{"^": [{"n": 10}, {"n": 400}]}]})", 921.0340371976183,
     0},                                                                // no overflow
    {R"({"f": "sinh", "a": [{"c": [1, 5]}]})", 1.1752011936438014, 0},  // the real part only
    {R"({"f": "Abs", "a": [{"c": [3, -4]}]})", 5, 0},
    {R"({"f": "atan", "a": [{"n": 0}]})", 0, 0},
    {R"({"f": "log1p", "a": [{"n": 0}]})", 0, 0},
    {R"({"f": "expm1", "a": [{"n": 0}]})", 0, 0},
    {R"({"f": "LambertW", "a": [{"n": 0}]})", 0, 0},
    {R"({"f": "LambertW", "a": [{"n": -0.36787944117144233}]})", -1, 0},  // nearest double to -1/e
};

TEST(expr_eval_test, exact_values) {
  for (const auto& c : kExact) {
    SCOPED_TRACE(c.tree);
    const auto z = jx::eval_complex(tree(c.tree), kBindings);
    ASSERT_TRUE(z) << z.error();
    EXPECT_EQ(z->real(), c.re);
    EXPECT_EQ(z->imag(), c.im);
  }
}

// Values up to a few units in the last place.
struct NearCase {
  const char* tree;
  double re, im;
};

const NearCase kNear[] = {
    {R"({"^": [{"s": "m4"}, {"n": 0.5}]})", 0, 2},  // through the logarithm
    {R"({"^": [{"s": "m8"}, {"q": [1, 3]}]})", 1,
     1.7320508075688772},  // principal complex cube root
    {R"({"f": "log", "a": [{"n": -1}]})", 0, 3.141592653589793},
    {R"({"f": "exp", "a": [{"c": [0, 3.141592653589793]}]})", -1, 0},
    {R"({"f": "asin", "a": [{"n": 2}]})", 1.5707963267948966, -1.3169578969248166},
    {R"({"f": "acos", "a": [{"n": 2}]})", 0, 1.3169578969248166},
    {R"({"f": "asin", "a": [{"n": 0.5}]})", 0.5235987755982989, 0},
    {R"({"f": "tan", "a": [{"s": "t"}]})", 0.10033467208545055, 0},
    {R"({"f": "log1p", "a": [{"n": -2}]})", 0, 3.141592653589793},  // log(-1)
    {R"({"f": "expm1", "a": [{"c": [0, 3.141592653589793]}]})", -2, 0},
    {R"({"f": "LambertW", "a": [{"n": 1}]})", 0.5671432904097838, 0},
    {R"({"f": "LambertW", "a": [{"n": -0.1}, {"n": -1}]})", -3.577152063957297, 0},
    {R"({"f": "LambertW", "a": [{"n": 1e300}]})", 684.2472086297608, 0},
};

TEST(expr_eval_test, near_values) {
  for (const auto& c : kNear) {
    SCOPED_TRACE(c.tree);
    const auto z = jx::eval_complex(tree(c.tree), kBindings);
    ASSERT_TRUE(z) << z.error();
    EXPECT_NEAR(z->real(), c.re, 4e-15 * std::fmax(std::fabs(c.re), 1.0));
    EXPECT_NEAR(z->imag(), c.im, 4e-15 * std::fmax(std::fabs(c.im), 1.0));
  }
}

struct FailureCase {
  const char* tree;
  const char* message;
};

const FailureCase kFailures[] = {
    {R"({"s": "w"})", "no value for w"},
    {R"({"+": [{"n": 1}, {"*": [{"s": "nope"}, {"s": "also_not"}]}]})",
     "no value for nope"},  // first met
    {R"({"f": "atan", "a": [{"c": [1, 1]}]})", "complex atan"},
    {R"({"f": "atan", "a": [{"c": [1, 1e-300]}]})", "complex atan"},  // not exactly 0
    {R"({"f": "LambertW", "a": [{"c": [1, 1e-9]}]})", "LambertW of a complex number"},
    {R"({"f": "LambertW", "a": [{"q": [0, 0]}]})", "LambertW of NaN"},
    {R"({"f": "LambertW", "a": [{"n": -0.5}]})", "LambertW below -1/e has no real value"},
    {R"({"f": "LambertW", "a": [{"n": 0.1}, {"n": -1}]})",
     "the lower branch of LambertW is real only for -1/e <= x < 0"},
    {R"({"f": "LambertW", "a": [{"n": 0}, {"n": -1}]})",
     "the lower branch of LambertW is real only for -1/e <= x < 0"},
    {R"({"f": "sin", "a": []})", "sin without an argument"},
    {R"({"f": "log", "a": []})", "log without an argument"},
};

TEST(expr_eval_test, failures) {
  for (const auto& c : kFailures) {
    SCOPED_TRACE(c.tree);
    const jx::ExprNode n = tree(c.tree);
    const auto z = jx::eval_complex(n, kBindings);
    ASSERT_FALSE(z);
    EXPECT_EQ(z.error(), c.message);
    const auto b = jx::eval_bounded(n, kBindings);
    ASSERT_FALSE(b);
    EXPECT_EQ(b.error(), c.message);
  }
}

TEST(expr_eval_test, tiny_imaginary_part_of_lambert_w_counts_as_real) {
  // 1e-12 x max(|a|, 1) is the limit: 1e-13 passes, 1e-11 does not.
  EXPECT_TRUE(jx::eval_complex(tree(R"({"f": "LambertW", "a": [{"c": [1, 1e-13]}]})"), {}));
  EXPECT_FALSE(jx::eval_complex(tree(R"({"f": "LambertW", "a": [{"c": [1, 1e-11]}]})"), {}));
}

TEST(expr_eval_test, non_finite_values_are_values) {
  const auto z = jx::eval_complex(tree(R"({"f": "exp", "a": [{"n": 1000}]})"), {});
  ASSERT_TRUE(z);
  EXPECT_EQ(z->real(), kInf);
  const auto q = jx::eval_complex(tree(R"({"q": [0, 0]})"), {});
  ASSERT_TRUE(q);
  EXPECT_TRUE(std::isnan(q->real()));
}

TEST(expr_eval_test, hand_built_power_without_exponent_is_refused) {
  jx::ExprNode p;
  p.kind = jx::ExprKind::Power;
  p.children.push_back(tree(R"({"n": 2})"));
  EXPECT_EQ(jx::eval_complex(p, {}).error(), "bad power");
  EXPECT_EQ(jx::eval_bounded(p, {}).error(), "bad power");
}

// [SECTION] Kernels

TEST(expr_eval_test, product_rule) {
  // Both imaginary parts 0: exactly (ac, 0), even with an infinity.
  const Complex r = jx::expr_mul({kInf, 0.0}, {2.0, 0.0});
  EXPECT_EQ(r.real(), kInf);
  EXPECT_EQ(r.imag(), 0.0);
  const Complex c = jx::expr_mul({1.0, 2.0}, {3.0, 4.0});
  EXPECT_EQ(c.real(), -5.0);
  EXPECT_EQ(c.imag(), 10.0);
}

TEST(expr_eval_test, modulus_without_overflow_or_underflow) {
  EXPECT_EQ(jx::expr_abs({3e300, 4e300}), 5e300);
  EXPECT_EQ(jx::expr_abs({3e-300, 4e-300}), 5e-300);
  EXPECT_EQ(jx::expr_abs({-3.0, 0.0}), 3.0);
}

TEST(expr_eval_test, pow_cases) {
  struct Case {
    Complex base, exponent, expected;
  };
  const Case cases[] = {
      {{2, 0}, {10, 0}, {1024, 0}},
      {{-2, 0}, {3, 0}, {-8, 0}},
      {{0, 0}, {0, 1}, {std::numeric_limits<double>::quiet_NaN(), 0}},  // 0^(i): Re t not > 0
      {{0, 0}, {0, 0}, {1, 0}},                                         // pow(0, 0)
      {{4, 0}, {0.5, 0}, {2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << "^" << c.exponent);
    const Complex z = jx::expr_pow(c.base, c.exponent);
    if (std::isnan(c.expected.real())) {
      EXPECT_TRUE(std::isnan(z.real()));
    } else {
      EXPECT_EQ(z.real(), c.expected.real());
    }
    EXPECT_EQ(z.imag(), c.expected.imag());
  }
}

TEST(expr_eval_test, lambert_w_branches) {
  // Each value satisfies w e^w = x closely, on its branch.
  for (double x : {-0.367, -0.3, -0.1, -1e-5, 1e-10, 0.5, 2.9, 3.1, 10.0, 1e10, 1e300}) {
    SCOPED_TRACE(x);
    const auto w = jx::lambert_w_real(x, false);
    ASSERT_TRUE(w) << w.error();
    EXPECT_GE(*w, -1.0);
    EXPECT_NEAR(*w * std::exp(*w), x, 1e-13 * std::fabs(x));
    if (x < 0) {
      const auto l = jx::lambert_w_real(x, true);
      ASSERT_TRUE(l) << l.error();
      EXPECT_LE(*l, -1.0);
      EXPECT_NEAR(*l * std::exp(*l), x, 1e-13 * std::fabs(x));
    }
  }
  EXPECT_EQ(*jx::lambert_w_real(kInf, false), kInf);
  // Just below -1/e within 2^-49: the branch point.
  EXPECT_EQ(*jx::lambert_w_real(-0.3678794411714424, false), -1.0);
  EXPECT_EQ(jx::lambert_w_real(-0.36787944117145, false).error(),
            "LambertW below -1/e has no real value");
}

// [SECTION] Bounds

struct BoundCase {
  const char* tree;
  double bound;  // exact
};

const BoundCase kBounds[] = {
    {R"({"n": 1})", kU},
    {R"({"n": 0})", 0},
    {R"({"+": [{"n": 1}, {"n": 1}]})", kU + kU + 2 * kU},
    {R"({"+": []})", 0},
    {R"({"*": []})", kU},
    {R"({"s": "x"})", 2 * kU},
    {R"({"q": [1, 4]})", 0.25 * kU},
    {R"({"c": [3, 4]})", 5 * kU},
    // (x - x)^-1: the base may be zero, so there is no bound at all.
    {R"({"^": [{"+": [{"s": "x"}, {"*": [{"n": -1}, {"s": "x"}]}]}, {"n": -1}]})", kInf},
};

TEST(expr_eval_test, bounds) {
  for (const auto& c : kBounds) {
    SCOPED_TRACE(c.tree);
    const auto b = jx::eval_bounded(tree(c.tree), kBindings);
    ASSERT_TRUE(b) << b.error();
    EXPECT_EQ(b->bound, c.bound);
  }
}

TEST(expr_eval_test, bound_of_a_product_with_a_zero_factor) {
  // x * (y - y): the zero factor's bound times the other modulus.
  const auto b = jx::eval_bounded(
      tree(R"({"*": [{"s": "x"}, {"+": [{"s": "y"}, {"*": [{"n": -1}, {"s": "y"}]}]}]})"),
      kBindings);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->value.real(), 0.0);
  EXPECT_GT(b->bound, 0.0);
  EXPECT_TRUE(std::isfinite(b->bound));
  // The bound of y - y is 3u + 3u + u (3 + 3) (-1 * y has 2 u relative); times |x| = 2.
  const auto inner =
      jx::eval_bounded(tree(R"({"+": [{"s": "y"}, {"*": [{"n": -1}, {"s": "y"}]}]})"), kBindings);
  EXPECT_EQ(b->bound, inner->bound * 2.0);
}

TEST(expr_eval_test, bounded_value_of_a_function_is_the_complex_value) {
  // The cube-root rule applies inside the function (eval_complex of the whole
  // node) but not to a bare power in eval_bounded.
  const jx::ExprNode f = tree(R"({"f": "Abs", "a": [{"^": [{"s": "p8"}, {"q": [1, 3]}]}]})");
  EXPECT_EQ(jx::eval_bounded(f, kBindings)->value.real(), 2.0);
  const auto p = jx::eval_bounded(tree(R"({"^": [{"s": "p8"}, {"q": [1, 3]}]})"), kBindings);
  EXPECT_NEAR(p->value.real(), 2.0, 1e-15);
  EXPECT_GE(p->bound, std::fabs(p->value.real() - 2.0));
}

TEST(expr_eval_test, function_bounds_grow_near_singular_points) {
  // asin near 1 is capped by the square-root bound; log near 0 grows as 1/x.
  const auto a = jx::eval_bounded(tree(R"({"f": "asin", "a": [{"n": 1}]})"), {});
  ASSERT_TRUE(a);
  EXPECT_TRUE(std::isfinite(a->bound));
  EXPECT_LE(a->bound, std::sqrt(2 * kU) + 2 * kU * 2);
  const auto l = jx::eval_bounded(tree(R"({"f": "log", "a": [{"n": 1e-200}]})"), {});
  ASSERT_TRUE(l);
  EXPECT_NEAR(l->bound, kU + std::fabs(l->value.real()) * 2 * kU,
              1e-12 * l->bound);  // e_x / x + |v| 2^-51
  const auto w =
      jx::eval_bounded(tree(R"({"f": "LambertW", "a": [{"n": -0.36787944117144233}]})"), {});
  ASSERT_TRUE(w);
  EXPECT_TRUE(std::isfinite(w->bound));  // capped at sqrt(2e e_x)
}

}  // namespace
