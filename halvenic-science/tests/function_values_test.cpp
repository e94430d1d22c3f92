// The Poisson cumulative probability and the function values that procedure
// code builds (targets, curves, key functions), with the module constant ln 2.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "hvnc/helpers.h"
#include "jx/budget.h"
#include "jx/mpf.h"
#include "jx/mpmath.h"
#include "jx/ops.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

using hvnc_test::f;
using hvnc_test::i;
using hvnc_test::list;
using hvnc_test::outcome;

std::string call(const ScriptValue& fn, std::vector<ScriptValue> args) { return outcome(jx::call_function(fn, args)); }

TEST(function_values_test, poisson_cdf) {
  struct Case {
    const char* what;
    ScriptValue k, mu;
    const char* result;
  };
  const Case cases[] = {
      {"k = 3, mu = 2: 19/3 exp(-2)", i(3), i(2), "ok 0.857123460498547"},
      {"k = 0: exp(-mu)", i(0), f(1.0), "ok 0.36787944117144233"},
      {"a large mean, a small count", i(2), i(1000), "ok 0.0"},
      {"a count far above the mean", i(5000), i(10), "ok 1.0"},
      {"mu = 0", i(7), f(0.0), "ok 1.0"},
      {"mu = 0 with a negative k", i(-1), i(0), "ok 1.0"},
      {"a fractional mean", i(10), f(10.5), "ok 0.5207381284136754"},
      {"a negative mean", i(3), f(-1.0), "err Value math domain error"},
      {"a negative count has no terms", i(-1), f(1.0), "err Value min() arg is an empty sequence"},
      {"a float count", f(3.0), f(1.0), "err Type an integer is required"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(hvnc::poisson_cdf(c.k, c.mu)), c.result);
  }
  EXPECT_NEAR(hvnc::poisson_cdf(i(3), i(2))->as_float(), 19.0 / 3.0 * std::exp(-2.0), 1e-15);
}

TEST(function_values_test, epidemic_and_neuron_targets) {
  const ScriptValue final_size = hvnc::final_size_target(i(1), i(2), i(0));
  EXPECT_EQ(call(final_size, {f(1.0)}), "ok 0.0");
  EXPECT_EQ(call(final_size, {i(1)}), "ok 0.0");
  EXPECT_GT(jx::call_function(final_size, std::vector{f(0.1)})->as_float(), 0.0);
  EXPECT_LT(jx::call_function(final_size, std::vector{f(0.5)})->as_float(), 0.0);
  EXPECT_EQ(call(final_size, {f(-0.5)}), "err Value math domain error");
  EXPECT_EQ(call(final_size, {f(0.0)}), "err ZeroDivision ");
  // Its inner root, found by bisection.
  const auto root = hvnc::bisect(final_size, f(1e-9), f(0.5));
  ASSERT_TRUE(root);
  EXPECT_NEAR(root->as_float(), 0.20319, 1e-5);

  const ScriptValue poly = hvnc::polynomial_value();
  EXPECT_EQ(call(poly, {list({i(1), i(2), i(3)}), i(2)}), "ok 17");
  EXPECT_EQ(call(poly, {list({i(1), i(2), i(3)}), f(2.0)}), "ok 17.0");
  EXPECT_EQ(call(poly, {list({}), f(2.0)}), "ok 0");
  EXPECT_EQ(call(poly, {i(3), f(2.0)}), "err Type object has no len()");

  const ScriptValue fhn = hvnc::fitzhugh_nagumo_target(f(0.7), f(0.8), i(0));
  EXPECT_EQ(call(fhn, {f(0.0)}), "ok -0.8749999999999999");  // -(0.7 / 0.8) in doubles
  EXPECT_EQ(call(hvnc::fitzhugh_nagumo_target(f(0.7), f(0.0), i(0)), {f(0.0)}), "err ZeroDivision ");

  // At x = c1 the logarithm vanishes: 1 / (c0 c1 c2).
  const ScriptValue sir = hvnc::sir_time_integrand(f(0.5), f(0.99), f(0.01), f(0.2));
  EXPECT_EQ(call(sir, {f(0.99)}), outcome(f(1.0 / ((0.5 * 0.99) * ((0.99 + 0.01 - 0.99) + 0.0)))));

  // A missing argument reads as None.
  EXPECT_EQ(call(final_size, {}), "err Type unsupported operand for /");
}

// The SIR time integrand, as the runtime's operators and the module's log
// compute it: 1 / ((c0 x) (((c1 + c2) - x) + (log(x / c1) c3) / c0)).
jx::ScriptResult sir_integrand_by_operators(const ScriptValue& c0, const ScriptValue& c1,
                                            const ScriptValue& c2, const ScriptValue& c3,
                                            const ScriptValue& x) {
  const ScriptValue a = JX_TRY(jx::op_mul(c0, x));
  const ScriptValue w = JX_TRY(jx::op_add(c1, c2));
  const ScriptValue b = JX_TRY(jx::op_sub(w, x));
  const ScriptValue ratio = JX_TRY(jx::op_truediv(x, c1));
  const ScriptValue l = JX_TRY(jx::call_mpmath_function("log", jx::ArgSpan(&ratio, 1)));
  const ScriptValue g = JX_TRY(jx::op_truediv(JX_TRY(jx::op_mul(l, c3)), c0));
  const ScriptValue d = JX_TRY(jx::op_mul(a, JX_TRY(jx::op_add(b, g))));
  return jx::op_truediv(ScriptValue::from_int(1), d);
}

// On multi-precision captures the integrand is computed in place with MPFR:
// the same number to the last bit as the operators give, at every working
// precision, with the same work charged; and the same errors where it hands
// over to them.
TEST(function_values_test, sir_integrand_on_multi_precision_values) {
  std::mt19937_64 rng(15);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const int dps : {16, 25, 40, 57}) {
    const uint64_t previous = *jx::set_working_precision("workdps", i(dps));
    jx::PrecisionRestore restore(previous);
    SCOPED_TRACE(dps);
    for (int n = 0; n < 400; ++n) {
      const double beta = std::exp(-16 * unit(rng)), gamma = beta * (0.1 + unit(rng));
      const double s0 = 0.5 + 0.5 * unit(rng), i0 = (1 - s0) * unit(rng);
      std::vector<ScriptValue> c;
      for (double v : {beta, s0, i0, gamma}) c.push_back(*jx::call_mpmath_function("mpf", std::vector{f(v)}));
      const ScriptValue fn = hvnc::sir_time_integrand(c[0], c[1], c[2], c[3]);
      // Points across (1/R0, s0], the ends, and beyond them.
      const double lower = gamma / beta;
      const double x = n % 50 == 0 ? s0 : n % 50 == 1 ? lower : n % 50 == 2 ? -0.5 : n % 50 == 3 ? 0.0
                                                                                 : lower + (s0 - lower) * unit(rng);
      const uint64_t before = jx::work_budget().counter;
      const std::string got = outcome(jx::call_function(fn, std::vector{f(x)}));
      const uint64_t work = jx::work_budget().counter - before;
      const uint64_t before_operators = jx::work_budget().counter;
      const std::string want = outcome(sir_integrand_by_operators(c[0], c[1], c[2], c[3], f(x)));
      EXPECT_EQ(got, want) << "x = " << x;
      EXPECT_EQ(work, jx::work_budget().counter - before_operators) << "x = " << x;
    }
  }
}

TEST(function_values_test, procedure_curves_and_keys) {
  // Built from tau = 10: the curve at 0 and at tau is the trough.
  const double k = 0.1, ka = 1.0, tau = 10.0;
  const ScriptValue curve =
      hvnc::steady_state_oral_curve(f(2.0), f(k), f(-std::expm1(-k * tau)), f(ka), f(-std::expm1(-ka * tau)));
  const double at0 = jx::call_function(curve, std::vector{f(0.0)})->as_float();
  const double at_tau = jx::call_function(curve, std::vector{f(tau)})->as_float();
  EXPECT_NEAR(at0, at_tau, 1e-15 * at0);

  const ScriptValue psp = hvnc::exponential_difference_curve(f(3.0), f(0.02), f(0.005));
  EXPECT_EQ(call(psp, {f(0.0)}), "ok 0.0");
  EXPECT_EQ(call(psp, {}), "err Type unsupported operand for unary -");

  const ScriptValue to_float = hvnc::float_function();
  EXPECT_EQ(call(to_float, {jx::new_str("2.5"), jx::new_str("x")}), "ok 2.5");
  EXPECT_EQ(call(to_float, {i(3)}), "ok 3.0");
  EXPECT_EQ(call(to_float, {jx::new_str("x")}), "err Value could not convert string to float: 'x'");
  EXPECT_EQ(call(to_float, {}), "err Type float() takes one argument");

  const ScriptValue rows = list({list({f(1.0), f(-5.0)}), list({f(2.0), f(3.0)})});
  const ScriptValue key = hvnc::pivot_magnitude_key(rows, i(1));
  EXPECT_EQ(call(key, {i(0)}), "ok 5.0");
  EXPECT_EQ(call(key, {i(2)}), "err Index ");

  const ScriptValue upper = hvnc::poisson_upper_target(i(3), f(0.025));
  const ScriptValue lower = hvnc::poisson_lower_target(i(3), f(0.025));
  EXPECT_EQ(call(upper, {f(0.0)}), "ok 0.975");
  EXPECT_EQ(call(lower, {f(0.0)}), "ok -0.025");
  EXPECT_EQ(call(upper, {f(-1.0)}), "err Value math domain error");
}

TEST(function_values_test, captures_are_clones) {
  // A captured list that the builder's caller changes later is the same
  // payload (a clone of the value), so a value is built from what the
  // procedure holds at that moment.
  const ScriptValue c = f(2.0);
  const ScriptValue fn = hvnc::exponential_difference_curve(c, f(1.0), f(2.0));
  const std::string first = call(fn, {f(1.0)});
  for (int k = 0; k < 3; ++k) EXPECT_EQ(call(fn, {f(1.0)}), first);
}

TEST(function_values_test, module_ln2) {
  EXPECT_EQ(outcome(hvnc::module_ln2()), "ok 0.6931471805599453");
  std::string other;
  std::thread t([&] { other = outcome(hvnc::module_ln2()); });
  t.join();
  EXPECT_EQ(other, "ok 0.6931471805599453");
}

}  // namespace
