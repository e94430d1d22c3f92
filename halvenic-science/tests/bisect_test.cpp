// Bisection: the bracket's end tests, the sign test (NaN ends included), the
// halving and its early stops, and the argument binding of _bisect.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hvnc/helpers.h"
#include "jx/budget.h"
#include "jx/ops.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using hvnc_test::f;
using hvnc_test::i;
using hvnc_test::outcome;

// A target over doubles that counts its calls.
ScriptValue target(double (*g)(double), int* calls = nullptr) {
  return jx::new_function([g, calls](jx::ArgSpan args) -> jx::ScriptResult {
    if (calls) ++*calls;
    const double x = args[0].is_int() ? static_cast<double>(args[0].as_int()) : args[0].as_float();
    return ScriptValue::from_float(g(x));
  });
}

double square_minus_two(double x) { return x * x - 2; }
double minus_one(double x) { return x - 1; }

TEST(bisect_test, cases) {
  struct Case {
    const char* what;
    double (*g)(double);
    ScriptValue a, b, n;
    const char* result;
  };
  const Case cases[] = {
      // The search ends when the ends are adjacent doubles; the midpoint then
      // rounds onto one of them.
      {"x*x - 2 on [0, 2]", square_minus_two, f(0.0), f(2.0), i(400), "ok 1.414213562373095"},
      {"int ends", square_minus_two, i(0), i(2), i(400), "ok 1.414213562373095"},
      {"ends in either order", minus_one, f(2.0), f(0.0), i(400), "ok 1.0"},
      {"f(a) = 0 wins over f(b) = 0", [](double x) { return x * (x - 1); }, f(0.0), f(1.0), i(400), "ok 0.0"},
      {"f(b) = 0 alone", minus_one, f(3.0), f(1.0), i(400), "ok 1.0"},
      {"same signs", square_minus_two, f(2.0), f(3.0), i(400), "err Value no root in the interval"},
      {"both NaN", [](double) { return kNaN; }, f(0.0), f(1.0), i(400), "err Value no root in the interval"},
      // A NaN end tells nothing of a sign change: the bracket fails.
      {"NaN at a, f(b) > 0", [](double x) { return x < 0.5 ? kNaN : 1.0; }, f(0.0), f(1.0), i(400),
       "err Value no root in the interval"},
      {"f(a) < 0, NaN at b", [](double x) { return x < 0.5 ? -1.0 : kNaN; }, f(0.0), f(1.0), i(400),
       "err Value no root in the interval"},
      {"n = 0: the midpoint of the ends", square_minus_two, f(0.0), f(2.0), i(0), "ok 1.0"},
      {"n below 0", square_minus_two, f(0.0), f(2.0), i(-5), "ok 1.0"},
      {"n = 1", square_minus_two, f(0.0), f(2.0), i(1), "ok 1.5"},
      {"a bool n counts as 1", square_minus_two, f(0.0), f(2.0), ScriptValue::from_bool(true), "ok 1.5"},
      {"a float n", square_minus_two, f(0.0), f(2.0), f(3.0), "err Type an integer is required"},
      // n is read only after the sign test.
      {"a float n with a bad bracket", square_minus_two, f(2.0), f(3.0), f(3.0), "err Value no root in the interval"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(hvnc::bisect(target(c.g), c.a, c.b, c.n)), c.result);
  }
}

TEST(bisect_test, evaluations) {
  // Both ends are evaluated before either is tested; n = 0 calls no more.
  int calls = 0;
  ASSERT_TRUE(hvnc::bisect(target(square_minus_two, &calls), f(0.0), f(2.0), i(0)));
  EXPECT_EQ(calls, 2);
  calls = 0;
  ASSERT_TRUE(hvnc::bisect(target([](double x) { return x; }, &calls), f(0.0), f(0.0), i(400)));
  EXPECT_EQ(calls, 2);
  // x - 1 on [0, 2]: the first midpoint is the root.
  calls = 0;
  EXPECT_EQ(outcome(hvnc::bisect(target(minus_one, &calls), f(0.0), f(2.0))), "ok 1.0");
  EXPECT_EQ(calls, 3);
  // A search of 400 halvings stops once the ends are adjacent.
  calls = 0;
  ASSERT_TRUE(hvnc::bisect(target(square_minus_two, &calls), f(0.0), f(2.0), i(400)));
  EXPECT_LT(calls, 60);
}

TEST(bisect_test, errors_pass_up) {
  EXPECT_EQ(outcome(hvnc::bisect(f(1.0), f(0.0), f(2.0), i(400))), "err Type object is not callable");
  const ScriptValue divides = jx::new_function([](jx::ArgSpan args) -> jx::ScriptResult {
    return jx::op_truediv(ScriptValue::from_float(1.0), args[0]);
  });
  EXPECT_EQ(outcome(hvnc::bisect(divides, f(0.0), f(2.0), i(400))), "err ZeroDivision ");
  const ScriptValue text = jx::new_function([](jx::ArgSpan) -> jx::ScriptResult { return jx::new_str("x"); });
  EXPECT_EQ(outcome(hvnc::bisect(text, f(0.0), f(2.0), i(400))), "err Type '<' not supported");
  // The budget runs out inside the halving.
  jx::set_work_allowance(20);
  const auto r = hvnc::bisect(target(square_minus_two), f(0.0), f(2.0), i(400));
  jx::clear_work_limit();
  EXPECT_EQ(outcome(r), "err Unsupported work limit");
}

TEST(bisect_test, binding) {
  const ScriptValue g = target(minus_one);
  using KW = hvnc::KeywordArg;
  struct Case {
    const char* what;
    std::vector<ScriptValue> positional;
    std::vector<KW> keywords;
    const char* result;
  };
  const Case cases[] = {
      {"three positional values: n = 400", {g, f(0.0), f(3.0)}, {}, "ok 1.0"},
      {"four positional values", {g, f(0.0), f(3.0), i(0)}, {}, "ok 1.5"},
      {"all by keyword", {}, {{"b", f(3.0)}, {"n", i(0)}, {"a", f(0.0)}, {"f", g}}, "ok 1.5"},
      {"five positional values", {g, f(0.0), f(3.0), i(0), i(0)}, {}, "err Type _bisect() takes fewer positional arguments"},
      {"no f", {}, {{"a", f(0.0)}}, "err Type _bisect() missing argument f"},
      {"no a", {g}, {{"b", f(0.0)}}, "err Type _bisect() missing argument a"},
      {"no b", {g, f(0.0)}, {}, "err Type _bisect() missing argument b"},
      {"f twice", {g, f(0.0), f(3.0)}, {{"f", g}}, "err Type _bisect() got an unexpected keyword argument"},
      {"an unknown name", {g, f(0.0), f(3.0)}, {{"m", i(3)}}, "err Type _bisect() got an unexpected keyword argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(hvnc::call_bisect(c.positional, c.keywords)), c.result);
  }
}

}  // namespace
