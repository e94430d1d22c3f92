// Formulas over script values: each step is the runtime's own operation with
// its result, its work charge and its error; evaluation runs left to right
// and stops at the first error; comparisons only reach C++ through calc.
#include "hvnc/num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "jx/budget.h"
#include "test_support.h"

namespace {

using hvnc::Num;
using hvnc_test::outcome;
using jx::ScriptResult;
using jx::ScriptValue;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The work steps charged while running f.
template <class F>
uint64_t steps(F&& f) {
  const uint64_t before = jx::work_budget().counter;
  f();
  return jx::work_budget().counter - before;
}

// A function value that counts its calls and gives x + 1.
ScriptValue counting_function(int* calls) {
  return jx::new_function([calls](jx::ArgSpan args) -> ScriptResult {
    ++*calls;
    return jx::op_add(args[0], ScriptValue::from_int(1));
  });
}

// Each operator gives what the runtime operation gives, error included, and
// charges what it charges.
TEST(num_test, operators_are_the_runtime_operations) {
  const Num big = jx::op_pow(ScriptValue::from_int(2), ScriptValue::from_int(70)).value();
  struct Case {
    const char* what;
    ScriptResult formula;
    ScriptResult runtime;
    uint64_t charged;
  };
  const Num x = 7.5, n = 3, z = 0.0, s = jx::new_str("ab");
  uint64_t charged[12] = {};
  ScriptResult got[12];
  int k = 0;
  // Evaluated one at a time so that each charge is measured alone.
  charged[k] = steps([&] { got[k] = hvnc::calc(x + n); }), ++k;
  charged[k] = steps([&] { got[k] = hvnc::calc(n - x); }), ++k;
  charged[k] = steps([&] { got[k] = hvnc::calc(big * n); }), ++k;
  charged[k] = steps([&] { got[k] = hvnc::calc(n / 2); }), ++k;
  charged[k] = steps([&] { got[k] = hvnc::calc(x / z); }), ++k;
  charged[k] = steps([&] { got[k] = hvnc::calc(-n); }), ++k;
  charged[k] = steps([&] { got[k] = hvnc::calc(pow(n, 2)); }), ++k;
  charged[k] = steps([&] { got[k] = hvnc::calc(s * 2); }), ++k;
  charged[k] = steps([&] { got[k] = hvnc::calc(s + n); }), ++k;
  charged[k] = steps([&] { got[k] = hvnc::calc(log(z)); }), ++k;
  charged[k] = steps([&] { got[k] = hvnc::calc(pow(big, big)); }), ++k;
  charged[k] = steps([&] { got[k] = hvnc::calc(Num(1) + 1e-9); }), ++k;
  const Case cases[] = {
      {"x + n", std::move(got[0]), jx::op_add(x, n), 1},
      {"n - x", std::move(got[1]), jx::op_sub(n, x), 1},
      {"big * n", std::move(got[2]), jx::op_mul(big, n), 1},
      {"n / 2", std::move(got[3]), jx::op_truediv(n, ScriptValue::from_int(2)), 1},
      {"x / 0.0", std::move(got[4]), jx::op_truediv(x, z), 1},
      {"-n", std::move(got[5]), jx::op_neg(n), 0},
      {"n ** 2", std::move(got[6]), jx::op_pow(n, ScriptValue::from_int(2)), 0},
      {"'ab' * 2", std::move(got[7]), jx::op_mul(s, ScriptValue::from_int(2)), 1},
      {"'ab' + 3", std::move(got[8]), jx::op_add(s, n), 1},
      {"log(0.0)", std::move(got[9]), jx::call_math_function("log", z), 0},
      {"big ** big", std::move(got[10]), jx::op_pow(big, big), 0},
      {"1 + 1e-9", std::move(got[11]), jx::op_add(ScriptValue::from_int(1), ScriptValue::from_float(1e-9)), 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(outcome(cases[i].formula), outcome(cases[i].runtime));
    EXPECT_EQ(charged[i], cases[i].charged);
  }
  // The literal's kind is kept: an int literal stays an int.
  EXPECT_EQ(outcome(hvnc::calc(n * 2)), "ok 6");
  EXPECT_EQ(outcome(hvnc::calc(n * 2.0)), "ok 6.0");
}

// A formula computes in the order it is written, left operand first, and
// rounds as the steps written out one by one do.
TEST(num_test, order_of_the_steps) {
  const Num D = 0.0005, V = 0.04, k = 2.77778e-05, t = 21600.0;
  const ScriptValue neg_k = jx::op_neg(k).value();
  const ScriptValue x = jx::op_mul(neg_k, t).value();
  const ScriptValue f = jx::call_math_function("exp", x).value();
  const ScriptValue c0 = jx::op_truediv(D, V).value();
  const ScriptValue C = jx::op_mul(c0, f).value();
  EXPECT_EQ(outcome(hvnc::calc(D / V * exp(-k * t))), outcome(C));
  // (a + b) + c and a + (b + c) differ in the last bit.
  const Num a = 0.1, b = 0.2, c = 0.3;
  EXPECT_EQ(outcome(hvnc::calc(a + b + c)), "ok 0.6000000000000001");
  EXPECT_EQ(outcome(hvnc::calc(a + (b + c))), "ok 0.6");
}

// The first error ends the formula: the right operand of a failed left one
// is never evaluated, so it charges nothing and calls nothing.
TEST(num_test, first_error_stops_the_formula) {
  int calls = 0;
  const Num fn = counting_function(&calls), zero = 0, one = 1;
  uint64_t charged = steps([&] { EXPECT_EQ(outcome(hvnc::calc(one / zero + call(fn, one))), "err ZeroDivision "); });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(charged, 1u);
  // Both operands fail: the left one's error, as the script gives it.
  EXPECT_EQ(outcome(hvnc::calc(log(zero) * (one / zero))), "err Value math domain error");
  EXPECT_EQ(outcome(hvnc::calc((one / zero) * log(zero))), "err ZeroDivision ");
  // The right operand runs after the left one succeeded.
  charged = steps([&] { EXPECT_EQ(outcome(hvnc::calc(one + one + call(fn, one))), "ok 4"); });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(charged, 3u);
  // Arguments of many go left to right too.
  EXPECT_EQ(outcome(hvnc::calc(max(log(zero), one / zero))), "err Value math domain error");
}

// Under a work limit the step that passes the limit fails, and nothing after
// it runs.
TEST(num_test, work_limit) {
  const Num a = 1.5, b = 2.5;
  jx::set_work_allowance(2);
  const uint64_t start = jx::work_budget().counter;
  const ScriptResult r = hvnc::calc(a * b + a * b + a * b);
  const uint64_t used = jx::work_budget().counter - start;
  jx::clear_work_limit();
  EXPECT_EQ(outcome(r), "err Unsupported work limit");
  // a * b, a * b, then their sum fails; the last product never runs.
  EXPECT_EQ(used, 3u);
}

// Comparisons: < and <= charge one step, > and >= are the swapped < and <=
// (still evaluating the left operand first), == and != never fail and charge
// nothing; NaN compares false; errors surface through calc and require.
TEST(num_test, comparisons) {
  const Num one = 1, two = 2.0, nan = kNaN, s = jx::new_str("a");
  const Num set = jx::builtin_set(jx::new_list({ScriptValue::from_int(1)})).value();
  const auto text = [](jx::Result<bool> r) {
    if (!r) return "err " + std::string(jx::error_kind_name(r.error().kind)) + " " + r.error().message;
    return std::string(*r ? "true" : "false");
  };
  EXPECT_EQ(text(hvnc::calc(one < two)), "true");
  EXPECT_EQ(text(hvnc::calc(one <= 1.0)), "true");
  EXPECT_EQ(text(hvnc::calc(two > one)), "true");
  EXPECT_EQ(text(hvnc::calc(one >= two)), "false");
  EXPECT_EQ(text(hvnc::calc(one == 1.0)), "true");
  EXPECT_EQ(text(hvnc::calc(one != two)), "true");
  EXPECT_EQ(text(hvnc::calc(nan < one)), "false");
  EXPECT_EQ(text(hvnc::calc(nan >= one)), "false");
  EXPECT_EQ(text(hvnc::calc(nan == nan)), "false");
  EXPECT_EQ(text(hvnc::calc(s < one)), "err Type '<' not supported");
  EXPECT_EQ(text(hvnc::calc(set < one)), "err Type unsupported operand for <");
  EXPECT_EQ(text(hvnc::calc(set <= one)), "err Type unsupported operand for <=");
  EXPECT_EQ(steps([&] { (void)hvnc::calc(one < two); }), 1u);
  EXPECT_EQ(steps([&] { (void)hvnc::calc(one >= two); }), 1u);
  EXPECT_EQ(steps([&] { (void)hvnc::calc(one == two); }), 0u);
  EXPECT_EQ(outcome(hvnc::require(one < two, "no")), "ok None");
  EXPECT_EQ(outcome(hvnc::require(two < one, "no")), "err Value no");
  EXPECT_EQ(outcome(hvnc::require(s < one, "no")), "err Type '<' not supported");
}

// and / or / not: the right side runs only when the left one does not
// decide; a C++ bool may stand on either side.
TEST(num_test, and_or_not) {
  int calls = 0;
  const Num fn = counting_function(&calls), one = 1, s = jx::new_str("a");
  const auto text = [](jx::Result<bool> r) {
    if (!r) return "err " + r.error().message;
    return std::string(*r ? "true" : "false");
  };
  EXPECT_EQ(text(hvnc::calc(one > 2 && call(fn, one) > 0)), "false");
  EXPECT_EQ(text(hvnc::calc(one < 2 || call(fn, one) > 0)), "true");
  EXPECT_EQ(text(hvnc::calc(false && s < one)), "false");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(text(hvnc::calc(one < 2 && call(fn, one) == 2)), "true");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(text(hvnc::calc(true && s < one)), "err '<' not supported");
  EXPECT_EQ(text(hvnc::calc(!(one < 2))), "false");
  EXPECT_EQ(text(hvnc::calc(!(s < one))), "err '<' not supported");
  // The chain of a range check stops at its first false part.
  const uint64_t charged = steps([&] { (void)hvnc::calc(0.3 <= one && one <= 0.5 && 1 <= one); });
  EXPECT_EQ(charged, 2u);
}

// CALC returns the first error from the enclosing function.
ScriptResult half_of_log(const Num& x) {
  const Num y = CALC(log(x) / 2);
  if (CALC(y < 0)) return jx::value_error("negative");
  return y;
}

TEST(num_test, calc_macro) {
  EXPECT_EQ(outcome(half_of_log(Num(1.0))), "ok 0.0");
  EXPECT_EQ(outcome(half_of_log(Num(0.5))), "err Value negative");
  EXPECT_EQ(outcome(half_of_log(Num(0.0))), "err Value math domain error");
  EXPECT_EQ(outcome(half_of_log(Num(jx::new_str("x")))), "err Type a number is required");
}

// The functions by name: the math module, the builtins, function values.
TEST(num_test, functions) {
  const Num x = 0.5, n = -3, xs = hvnc::list_of({ScriptValue::from_float(3.0), ScriptValue::from_float(1.0)});
  EXPECT_EQ(outcome(hvnc::calc(expm1(x))), outcome(jx::call_math_function("expm1", x)));
  EXPECT_EQ(outcome(hvnc::calc(log1p(-x))), outcome(jx::call_math_function("log1p", ScriptValue::from_float(-0.5))));
  EXPECT_EQ(outcome(hvnc::calc(sqrt(n))), "err Value math domain error");
  EXPECT_EQ(outcome(hvnc::calc(atan2(x, n))), outcome(jx::math_atan2(x, n)));
  EXPECT_EQ(outcome(hvnc::calc(hypot(3, n))), "ok 4.242640687119285");
  EXPECT_EQ(outcome(hvnc::calc(abs(n))), "ok 3");
  EXPECT_EQ(outcome(hvnc::calc(max(x, n, 0.25))), "ok 0.5");
  EXPECT_EQ(outcome(hvnc::calc(min(xs))), "ok 1.0");
  EXPECT_EQ(outcome(hvnc::calc(len(xs))), "ok 2");
  EXPECT_EQ(outcome(hvnc::calc(fsum(xs))), "ok 4.0");
  EXPECT_EQ(outcome(hvnc::calc(item(xs, -1))), "ok 1.0");
  EXPECT_EQ(outcome(hvnc::calc(item(xs, 2))), "err Index ");
  EXPECT_EQ(outcome(hvnc::calc(call(x, 1))), "err Type object is not callable");
  EXPECT_TRUE(*hvnc::calc(contains(xs, 1)));
  EXPECT_FALSE(*hvnc::calc(contains(xs, 2)));
  EXPECT_EQ(hvnc::calc(contains(x, 1)).error().message, "object is not iterable");
}

// A formula kept in a variable cannot be evaluated twice: operators and
// calc take it only as a temporary.
template <class T>
concept Multipliable = requires(T&& f, const Num& n) { std::forward<T>(f) * n; };
template <class T>
concept Calculable = requires(T&& f) { hvnc::calc(std::forward<T>(f)); };
using Product = decltype(std::declval<const Num&>() * std::declval<const Num&>());
static_assert(Multipliable<Product&&> && !Multipliable<Product&> && !Multipliable<const Product&>);
static_assert(Calculable<Product&&> && !Calculable<Product&>);
// A comparison is no bool.
static_assert(!std::is_convertible_v<decltype(std::declval<const Num&>() < 1), bool>);
// Two C++ numbers are C++'s own arithmetic.
static_assert(std::is_same_v<decltype(1 + 1e-9), double>);

// make_result of outputs gives what make_result of their dict gives.
TEST(num_test, make_result_of_outputs) {
  const Num C = 0.1 + 0.2, n = 2, z = -0.0;
  const ScriptValue dict = jx::new_dict({{jx::new_str("C"), C}, {jx::new_str("n"), n}, {jx::new_str("z"), z}});
  EXPECT_EQ(outcome(hvnc::make_result({{"C", C}, {"n", n}, {"z", z}})), outcome(hvnc::make_result(dict)));
  EXPECT_EQ(outcome(hvnc::make_result({{"C", C}, {"n", n}, {"z", z}})), "ok {'C': 0.3, 'n': 2, 'z': 0.0}");
  const Num bad = jx::new_dict({});
  EXPECT_EQ(outcome(hvnc::make_result({{"C", C}, {"d", bad}})), "err Type a number is required");
  EXPECT_EQ(outcome(hvnc::make_result({})), "ok {}");
}

// Lists: items as operands, unpacking, new lists.
TEST(num_test, lists) {
  const Num ts = hvnc::float_list(std::vector<double>{0.0, 0.5, 2.0});
  const hvnc::Nums items = hvnc::items_of(ts).value();
  ASSERT_EQ(items.size(), 3u);
  {
    using namespace hvnc;  // as in a body: plain script values are operands too
    EXPECT_EQ(outcome(calc(items[2] - items[1])), "ok 1.5");
  }
  const auto not_iterable = hvnc::items_of(Num(1));
  ASSERT_FALSE(not_iterable);
  EXPECT_EQ(not_iterable.error().message, "object is not iterable");
  const auto pair = hvnc::unpack<2>(jx::new_tuple({ScriptValue::from_int(1), ScriptValue::from_float(2.0)}));
  ASSERT_TRUE(pair);
  const auto& [a, b] = *pair;
  EXPECT_EQ(outcome(hvnc::calc(a + b)), "ok 3.0");
  const auto three = hvnc::unpack<3>(jx::new_tuple({ScriptValue::from_int(1)}));
  ASSERT_FALSE(three);
  EXPECT_EQ(three.error().message, "unpack");
  EXPECT_EQ(outcome(hvnc::list_of(items)), "ok [0.0, 0.5, 2.0]");
}

}  // namespace
