// Numerical integration and the calls of script functions with doubles.
#include <gtest/gtest.h>

#include <cmath>

#include "jx/text.h"
#include "modules/mp_test_util.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace mptest;


// x -> x ** n in doubles.
ScriptValue power(double n) {
  return fn([n](const ScriptValue& x) -> ScriptResult { return F(std::pow(to_float(x).value(), n)); });
}

TEST(mp_quad_test, next_as_float) {
  const ValueVec items{I(1), F(2.5), S("a"), I(3)};
  size_t cursor = 0;
  std::optional<ScriptError> error;
  double x = 0;
  ASSERT_TRUE(next_as_float(items, cursor, x, error));
  EXPECT_EQ(x, 1.0);
  ASSERT_TRUE(next_as_float(items, cursor, x, error));
  EXPECT_EQ(x, 2.5);
  EXPECT_FALSE(next_as_float(items, cursor, x, error));
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, type_error("a number is required"));
  ValueVec empty;
  cursor = 0;
  error.reset();
  EXPECT_FALSE(next_as_float(empty, cursor, x, error));
  EXPECT_FALSE(error);
}

TEST(mp_quad_test, calling_functions) {
  const ScriptValue text = fn([](const ScriptValue&) { return ScriptResult(S("x")); });
  const ScriptValue failing = fn([](const ScriptValue&) -> ScriptResult { return value_error("boom"); });
  const ScriptValue infinite = fn([](const ScriptValue&) { return ScriptResult(F(HUGE_VAL)); });
  const ScriptValue complex = fn([](const ScriptValue&) { return ScriptResult(ScriptValue::from_complex(1, 2)); });

  EXPECT_EQ(call_float_function(I(3), 1.0).error(), type_error("object is not callable"));
  EXPECT_EQ(call_float_function(text, 1.0).error(), type_error("a number is required"));
  EXPECT_EQ(call_float_function(complex, 1.0).error(), type_error("a number is required"));
  EXPECT_EQ(*call_float_function(power(2), 3.0), 9.0);

  EXPECT_EQ(call_at_point(I(3), 1.0).error(), type_error("object is not callable"));
  auto c = call_at_point(complex, 0.5);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->re, 1.0);
  EXPECT_EQ(c->im, 2.0);

  // Strictly inside: errors pass up. On or beyond an end: they count as 0.
  EXPECT_EQ(call_at_node(failing, 0.5, 0.0, 1.0).error(), value_error("boom"));
  for (double x : {0.0, 1.0, 1.5, -0.1}) {
    SCOPED_TRACE(x);
    auto r = call_at_node(failing, x, 1.0, 0.0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->re, 0.0);
    auto inf = call_at_node(infinite, x, 0.0, 1.0);
    ASSERT_TRUE(inf);
    EXPECT_EQ(inf->re, 0.0);
  }
  EXPECT_EQ(call_at_node(infinite, 0.5, 0.0, 1.0)->re, HUGE_VAL);
}

TEST(mp_quad_test, finite_intervals) {
  struct Case {
    ScriptValue f;
    ValueVec points;
    double value, tolerance;
  };
  const Case cases[] = {
      {power(2), {I(0), I(1)}, 1.0 / 3, 1e-16},
      {power(2), {I(1), I(0)}, -1.0 / 3, 1e-16},
      {power(2), {I(0), I(1), I(2)}, 8.0 / 3, 1e-15},
      {power(-0.5), {I(0), I(1)}, 2.0, 1e-9},  // singular at 0, evaluated only inside
      {power(0), {F(-1e300), F(1e300)}, 2e300, 1e285},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(value_repr(list(c.points)));
    auto r = mpmath_quad(c.f, list(c.points));
    ASSERT_TRUE(r) << error_debug_text(r.error());
    ASSERT_TRUE(r->is_float());
    EXPECT_NEAR(r->as_float(), c.value, c.tolerance);
  }
  // [2, 2] adds nothing, and the pairs of [0, 1, 2] are integrated apart.
  EXPECT_EQ(value_repr(mpmath_quad(power(2), list({I(2), I(2)})).value()), "0.0");
  const double whole = mpmath_quad(power(2), list({I(0), I(1), I(2)}))->as_float();
  const double parts = mpmath_quad(power(2), list({I(0), I(1)}))->as_float() + mpmath_quad(power(2), list({I(1), I(2)}))->as_float();
  EXPECT_EQ(whole, parts);
}

TEST(mp_quad_test, infinite_intervals) {
  const ScriptValue exp_neg = fn([](const ScriptValue& x) { return F(std::exp(-to_float(x).value())); });
  const ScriptValue gauss = fn([](const ScriptValue& x) {
    const double t = to_float(x).value();
    return F(std::exp(-t * t));
  });
  EXPECT_NEAR(mpmath_quad(exp_neg, list({I(0), F(HUGE_VAL)}))->as_float(), 1.0, 1e-14);
  EXPECT_NEAR(mpmath_quad(exp_neg, list({F(HUGE_VAL), I(0)}))->as_float(), -1.0, 1e-14);
  EXPECT_NEAR(mpmath_quad(gauss, list({F(-HUGE_VAL), F(HUGE_VAL)}))->as_float(), std::sqrt(M_PI), 1e-14);
  EXPECT_EQ(mpmath_quad(gauss, list({F(HUGE_VAL), F(HUGE_VAL)}))->as_float(), 0.0);
  // A NaN end goes to the adaptive rule, which cannot halve the interval; the
  // half-width NaN reaches the imaginary part too.
  auto nan = mpmath_quad(gauss, list({I(0), F(NAN)}));
  ASSERT_TRUE(nan && nan->is_complex());
  EXPECT_TRUE(std::isnan(nan->complex_re()) && std::isnan(nan->complex_im()));
  auto q = quad_infinite_interval(exp_neg, 0, HUGE_VAL);
  ASSERT_TRUE(q);
  EXPECT_LT(q->error, 1e-13);
}

TEST(mp_quad_test, complex_values) {
  const ScriptValue j = fn([](const ScriptValue&) { return ScriptResult(ScriptValue::from_complex(0, 1)); });
  const ScriptValue one = fn([](const ScriptValue&) { return ScriptResult(ScriptValue::from_complex(1, 0)); });
  auto r = mpmath_quad(j, list({I(0), I(1)}));
  ASSERT_TRUE(r);
  EXPECT_EQ(value_repr(*r), "1j");
  auto f = mpmath_quad(one, list({I(0), I(1)}));
  ASSERT_TRUE(f);
  EXPECT_EQ(value_repr(*f), "1.0");
}

TEST(mp_quad_test, errors) {
  const ScriptValue sq = power(2);
  EXPECT_EQ(error_of(mpmath_quad(sq, list({I(0)}))), type_error("quad needs at least two points"));
  EXPECT_EQ(error_of(mpmath_quad(sq, list({}))), type_error("quad needs at least two points"));
  EXPECT_EQ(error_of(mpmath_quad(sq, list({I(0), S("a")}))), type_error("a number is required"));
  EXPECT_EQ(error_of(mpmath_quad(sq, I(3))), type_error("object is not iterable"));
  EXPECT_EQ(error_of(mpmath_quad(I(3), list({I(0), I(1)}))), type_error("object is not callable"));
  EXPECT_EQ(error_of(mpmath_quad(I(3), list({I(0), F(HUGE_VAL)}))), type_error("object is not callable"));
  // Failing inside the interval fails the integral; failing only on the
  // ends, where nodes round onto them, does not.
  const ScriptValue fails_above = fn([](const ScriptValue& x) -> ScriptResult {
    if (to_float(x).value() >= 1.25) return value_error("too big");
    return F(1.0);
  });
  EXPECT_EQ(error_of(mpmath_quad(fails_above, list({I(1), I(2)}))), value_error("too big"));
  const ScriptValue fails_at_ends = fn([](const ScriptValue& x) -> ScriptResult {
    const double t = to_float(x).value();
    if (t <= 1 || t >= 2) return value_error("end");
    return F(1.0);
  });
  auto r = mpmath_quad(fails_at_ends, list({I(1), I(2)}));
  ASSERT_TRUE(r) << error_debug_text(r.error());
  EXPECT_NEAR(r->as_float(), 1.0, 1e-15);
}

// The adaptive rule fails with the integrand's first error wherever it
// comes: in the first rule, or while an interval is being split (the leak
// check of the sanitizer build runs these paths).
TEST(mp_quad_test, adaptive_errors_at_every_stage) {
  for (int fail_at : {1, 15, 16, 30, 31, 46, 200}) {
    SCOPED_TRACE(fail_at);
    int calls = 0;
    const ComplexIntegrand g = [&calls, fail_at](double x) -> Result<Complex> {
      if (++calls == fail_at) return value_error("late");
      return Complex{1 / std::sqrt(x), 0.0};  // splits near 0 for long
    };
    EXPECT_EQ(gk_adaptive(g, 0.0, 1.0).error(), value_error("late"));
    calls = 0;
    const ScriptValue f = fn([&calls, fail_at](const ScriptValue& x) -> ScriptResult {
      if (++calls == fail_at) return value_error("late");
      return F(std::exp(-std::fabs(to_float(x).value())) / (1 + std::fabs(to_float(x).value())));
    });
    EXPECT_EQ(quad_infinite_interval(f, -HUGE_VAL, HUGE_VAL).error(), value_error("late"));
  }
}

// The working precision only sets how deep tanh-sinh refines: an integrand
// that never settles gets one more level at 113 bits than at 53.
TEST(mp_quad_test, depth_follows_precision) {
  PrecisionGuard g;
  auto count_calls = [](uint64_t prec) {
    set_precision_bits(prec);
    int calls = 0;
    const ScriptValue noisy = fn([&calls](const ScriptValue&) { return F(++calls % 3 == 0 ? 1.0 : -0.5); });
    EXPECT_TRUE(mpmath_quad(noisy, list({I(0), I(1)})));
    return calls;
  };
  const int at53 = count_calls(53), at113 = count_calls(113);
  EXPECT_GT(at53, 100);
  EXPECT_GT(at113, at53 + at53 / 2);
}

TEST(mp_quad_test, gauss_kronrod) {
  const ComplexIntegrand x10 = [](double x) -> Result<Complex> { return Complex{std::pow(x, 10), 0}; };
  auto q = gauss_kronrod_15(x10, 0, 1);
  ASSERT_TRUE(q);
  EXPECT_NEAR(q->value.re, 1.0 / 11, 1e-16);
  // A step inside an interval: the adaptive rule splits until the pieces
  // around it are small enough, and stops.
  int calls = 0;
  const ComplexIntegrand step = [&calls](double x) -> Result<Complex> {
    ++calls;
    return Complex{x > 1.0 / 3 ? 1.0 : 0.0, 0};
  };
  auto s = gk_adaptive(step, 0, 1);
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->value.re, 2.0 / 3, 1e-12);
  EXPECT_LE(calls, 15 * (2 * 4000 + 1));
  const ComplexIntegrand failing = [](double) -> Result<Complex> { return value_error("nope"); };
  EXPECT_EQ(gk_adaptive(failing, 0, 1).error(), value_error("nope"));
}

}  // namespace
}  // namespace jx
