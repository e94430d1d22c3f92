// Numerical differentiation: Ridders' extrapolation and "diff".
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "jx/sym.h"
#include "jx/text.h"
#include "modules/mp_test_util.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace mptest;


// x -> x ** 3 with the runtime's operators (an mpf stays an mpf).
ScriptValue cube() {
  return fn([](const ScriptValue& x) -> ScriptResult { return op_mul(JX_TRY(op_mul(x, x)), x); });
}

ScriptValue math_fn(double (*f)(double)) {
  return fn([f](const ScriptValue& x) -> ScriptResult { return F(f(JX_TRY(to_float(x)))); });
}

TEST(mp_diff_test, ridders) {
  struct Case {
    double (*f)(double);
    double x, derivative;
  };
  const Case cases[] = {
      {std::sin, 0.0, 1.0},
      {std::exp, 1.0, M_E},
      {[](double x) { return x * x * x; }, 100.0, 30000.0},  // first step 10
      {std::log, 0.5, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    auto r = ridders_derivative(math_fn(c.f), c.x);
    ASSERT_TRUE(r);
    EXPECT_NEAR(*r, c.derivative, 1e-12 * std::max(1.0, std::fabs(c.derivative)));
  }
}

TEST(mp_diff_test, ridders_steps_and_failures) {
  // The first step is 0.1 * max(|x|, 1), f(x + h) first.
  for (auto [x, first] : {std::pair{100.0, 110.0}, std::pair{0.5, 0.6}, std::pair{-3.0, -2.7}}) {
    std::vector<double> seen;
    const ScriptValue f = fn([&seen](const ScriptValue& v) {
      seen.push_back(to_float(v).value());
      return ScriptResult(v);
    });
    ASSERT_TRUE(ridders_derivative(f, x));
    ASSERT_GE(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0], first);
    EXPECT_DOUBLE_EQ(seen[1], 2 * x - first);
  }
  // A failure on the first call ends it: x - h is never evaluated.
  int calls = 0;
  const ScriptValue failing = fn([&calls](const ScriptValue&) -> ScriptResult {
    ++calls;
    return value_error("boom");
  });
  EXPECT_EQ(ridders_derivative(failing, 1.0).error(), value_error("boom"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ridders_derivative(I(3), 1.0).error(), type_error("object is not callable"));
  // NaN everywhere: all 24 calls, and the NaN first difference.
  calls = 0;
  const ScriptValue nan = fn([&calls](const ScriptValue&) {
    ++calls;
    return ScriptResult(F(NAN));
  });
  auto r = ridders_derivative(nan, 1.0);
  ASSERT_TRUE(r);
  EXPECT_TRUE(std::isnan(*r));
  EXPECT_EQ(calls, 24);
}

TEST(mp_diff_test, double_precision) {
  PrecisionGuard g;
  set_precision_bits(53);
  const ScriptValue f = cube();
  struct Case {
    ScriptValue point;
  };
  // A single point, a one-item list or tuple, and a surplus order argument.
  for (const ValueVec& args : {ValueVec{f, I(2)}, ValueVec{f, list({I(2)})}, ValueVec{f, new_tuple({F(2.0)})},
                               ValueVec{f, I(2), I(2)}}) {
    SCOPED_TRACE(value_repr(args[1]));
    auto r = mpmath_diff(args);
    ASSERT_TRUE(r && r->is_float());
    EXPECT_NEAR(r->as_float(), 12.0, 1e-9);
  }
}

TEST(mp_diff_test, above_double_precision) {
  PrecisionGuard g;
  set_precision_bits(113);
  uint64_t seen_prec = 0;
  ScriptValue seen_arg;
  const ScriptValue f = fn([&](const ScriptValue& x) -> ScriptResult {
    seen_prec = working_precision();
    seen_arg = x;
    return op_mul(JX_TRY(op_mul(x, x)), x);
  });
  const ValueVec args{f, I(2)};
  auto r = mpmath_diff(args);
  ASSERT_TRUE(r && r->is_mpf());
  EXPECT_EQ(working_precision(), 113u);
  EXPECT_EQ(seen_prec, 266u);  // 2 * 113 + 40
  ASSERT_TRUE(seen_arg.is_mpf());
  // The last call was at x - h, h = 2^-123.
  BigFloat want_arg = big("2", 266);
  BigFloat h(64);
  mpfr_set_ui_2exp(h.get(), 1, -123, MPFR_RNDN);
  mpfr_sub(want_arg.get(), want_arg.get(), h.get(), MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(mpf_of(seen_arg).get(), want_arg.get()));
  EXPECT_LE(ulps(mpf_of(*r), big("12", 113), 113), 1);
}

// h = 2^(-10-R) would underflow as a double beyond 1064 bits; it is made
// exactly, so the derivative still comes out.
TEST(mp_diff_test, beyond_1064_bits) {
  PrecisionGuard g;
  for (uint64_t prec : {1064u, 1065u, 2000u}) {
    SCOPED_TRACE(prec);
    set_precision_bits(prec);
    auto r = mpmath_diff(ValueVec{cube(), I(2)});
    ASSERT_TRUE(r && r->is_mpf()) << error_debug_text(error_of(r));
    EXPECT_LE(ulps(mpf_of(*r), big("12", prec), prec), 1);
    EXPECT_EQ(working_precision(), prec);
  }
}

TEST(mp_diff_test, errors_leave_the_precision) {
  PrecisionGuard g;
  const ScriptValue failing = fn([](const ScriptValue&) -> ScriptResult { return value_error("boom"); });
  const ScriptValue text = fn([](const ScriptValue&) { return ScriptResult(S("x")); });
  const ScriptValue f = cube();
  const ScriptError higher = unsupported_error("mpmath.diff of higher order of a function with no expression");
  struct Case {
    uint64_t prec;
    ValueVec args;
    ScriptError error;
  };
  const Case cases[] = {
      {53, {f}, type_error("diff() needs a point")},
      {113, {f}, type_error("diff() needs a point")},
      {53, {f, list({I(1), I(2)})}, higher},
      {113, {f, list({I(1), I(2)})}, higher},
      {53, {f, list({})}, higher},
      {53, {f, S("a")}, type_error("a number is required")},
      {113, {f, list({I(1), S("a")})}, type_error("a number is required")},
      {53, {failing, I(1)}, value_error("boom")},
      {113, {failing, I(1)}, value_error("boom")},
      {113, {text, I(1)}, type_error("unsupported operand for -")},  // str - str
      {53, {I(3), I(1)}, type_error("object is not callable")},
      {113, {I(3), I(1)}, type_error("object is not callable")},
      // 2R + 40 beyond the cap: refused before anything is raised.
      {1048557, {f, I(1)}, unsupported_error("a working precision beyond 2097152 bits")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.prec) + " " + (c.args.size() > 1 ? value_repr(c.args[1]) : "-"));
    set_precision_bits(c.prec);
    EXPECT_EQ(error_of(mpmath_diff(c.args)), c.error);
    EXPECT_EQ(working_precision(), c.prec);
  }
}

// Functions made from expressions are differentiated exactly: by Taylor
// series in double precision, symbolically above it.
VariableNames variables(std::initializer_list<const char*> names) {
  VariableNames out;
  for (const char* n : names) out.push_back(std::make_shared<const std::string>(n));
  return out;
}

SymExpr x_cubed_times(const char* other) {
  const SymExpr cube = sym_pow(SymExpr::symbol("x"), SymExpr::number(Rational::from_int(3)));
  return other ? sym_mul(cube, SymExpr::symbol(other)) : cube;
}

TEST(mp_diff_test, expression_functions) {
  PrecisionGuard g;
  set_precision_bits(53);
  const ScriptValue cube = expr_as_function(x_cubed_times(nullptr), variables({"x"})).value();
  const ScriptValue cube_y = expr_as_function(x_cubed_times("y"), variables({"x", "y"})).value();
  const ScriptValue log = expr_as_function(sym_apply_function(FunctionKind::Log, SymExpr::symbol("x")),
                                           variables({"x"})).value();
  struct Case {
    uint64_t prec;
    ValueVec args;
    std::string want;
  };
  const Case cases[] = {
      {53, {cube, I(2)}, "12.0"},  // exactly, not Ridders' estimate
      {53, {cube, list({F(2.0)})}, "12.0"},
      {53, {cube_y, list({I(2), I(5)})}, "60.0"},
      {53, {cube_y, new_tuple({I(2), I(5)}), I(7)}, "60.0"},  // the order is not read
      {53, {log, I(-1)}, "Value: the expression is not real there"},
      {53, {log, I(0)}, "ZeroDivision"},
      // Two variables and one point: the numerical path, whose call of the
      // function leaves y without a value.
      {53, {cube_y, I(2)}, "Value: the expression is not defined there (ValueError)"},
      {113, {cube, I(2)}, "mpf('12.0')"},
      {113, {cube_y, list({I(2), I(5)})}, "mpf('60.0')"},
      // The symbolic derivative 1/x exists at -1 where the logarithm's
      // series does not.
      {113, {log, F(-1.0)}, "mpf('-1.0')"},
      {113, {log, I(0)}, "Value: the expression is not defined there (ZeroDivisionError)"},
      {113, {cube_y, list({I(2), S("a")})}, "Type: a number is required"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.prec) + " " + value_repr(c.args[1]));
    set_precision_bits(c.prec);
    EXPECT_EQ(test::outcome(mpmath_diff(c.args)), c.want);
    EXPECT_EQ(working_precision(), c.prec);
  }
  // Above double precision the answer is that of the function made from the
  // derivative 3*x**2, at the point as given (here an mpf).
  set_precision_bits(200);
  const ScriptValue third = mpf_new(test::frac(1, 3)).value();
  const ScriptValue derivative =
      expr_as_function(sym_mul(SymExpr::number(Rational::from_int(3)),
                               sym_pow(SymExpr::symbol("x"), SymExpr::number(Rational::from_int(2)))),
                       variables({"x"}))
          .value();
  auto want = call_function(derivative, ValueVec{third});
  auto got = mpmath_diff(ValueVec{cube, third});
  ASSERT_TRUE(want && got && got->is_mpf());
  EXPECT_TRUE(mpfr_equal_p(mpf_of(*got).get(), mpf_of(*want).get()));
}

}  // namespace
}  // namespace jx
