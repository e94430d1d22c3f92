// Multi-precision evaluation of symbolic expressions: values, the rounding of
// literals to the creation precision, and the four failure codes.
#include <gtest/gtest.h>

#include "symbolic/sym_test_util.h"
#include "modules/mp_test_util.h"

namespace jx {
namespace {

using namespace mptest;
using sym_test::div;
using sym_test::fn;
using sym_test::num;
using sym_test::pw;
using sym_test::sym;

const std::vector<std::shared_ptr<const std::string>> kNames{std::make_shared<const std::string>("x"),
                                                              std::make_shared<const std::string>("y")};

// e at x (and y) at the working precision `wp`, literals at `b` bits.
Result<BigFloat, MpEvalFailure> eval(const SymExpr& e, uint64_t wp, std::vector<BigFloat> values, uint64_t b) {
  PrecisionGuard g;
  set_precision_bits(wp);
  return sym_eval_bigfloat(e, MpEnv{kNames, values}, b);
}

BigFloat at(double x, uint64_t bits = 100) { return BigFloat::from_double(x, bits); }

TEST(mp_sym_eval_test, failure_codes) {
  using F = MpEvalFailure;
  const SymExpr x = sym("x"), y = sym("y");
  BigFloat minus_zero(100);
  mpfr_set_zero(minus_zero.get(), -1);
  struct Case {
    const char* label;
    SymExpr e;
    std::vector<BigFloat> values;
    F failure;
  };
  const Case cases[] = {
      {"1/x at 0", div(num(1), x), {at(0)}, F::ZeroDivision},
      {"sqrt(x) at -1", pw(x, num(1, 2)), {at(-1)}, F::NotReal},
      {"sqrt(x) at -0", pw(x, num(1, 2)), {minus_zero}, F::NotReal},
      {"log(x) at -1", fn(FunctionKind::Log, x), {at(-1)}, F::NotReal},
      {"log(x) at -0", fn(FunctionKind::Log, x), {minus_zero}, F::NotReal},
      {"x**(1/3) at -8", pw(x, num(1, 3)), {at(-8)}, F::NotReal},
      {"x**y at 0, y = -1", pw(x, y), {at(0), at(-1)}, F::ZeroDivision},
      {"x**(2**70)", pw(x, sym_test::big("1180591620717411303424")), {at(2)}, F::Overflow},
      {"cot(x) at 0", fn(FunctionKind::Cot, x), {at(0)}, F::ZeroDivision},
      {"csc(x) at 0", fn(FunctionKind::Csc, x), {at(0)}, F::ZeroDivision},
      {"asin(x) at 2", fn(FunctionKind::Asin, x), {at(2)}, F::NotReal},
      {"y without a value", y, {at(1)}, F::NoValue},
      {"z not a variable", sym("z"), {at(1), at(2)}, F::NoValue},
      {"zoo", SymExpr::complex_infinity(), {}, F::NoValue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto r = eval(c.e, 100, c.values, 100);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.failure);
  }
}

TEST(mp_sym_eval_test, values) {
  const SymExpr x = sym("x"), y = sym("y");
  struct Case {
    const char* label;
    SymExpr e;
    std::vector<BigFloat> values;
    double want;
  };
  const Case cases[] = {
      {"log(0)", fn(FunctionKind::Log, x), {at(0)}, -HUGE_VAL},
      {"x**3 at -2", pw(x, num(3)), {at(-2)}, -8},
      {"x**y at 0, y = 0", pw(x, y), {at(0), at(0)}, 1},
      {"x**y at 0, y = 2.5", pw(x, y), {at(0), at(2.5)}, 0},
      {"x**y at -2, y = 3", pw(x, y), {at(-2), at(3)}, -8},
      {"x**y at -2, y = -1", pw(x, y), {at(-2), at(-1)}, -0.5},
      {"sec(x) at 0", fn(FunctionKind::Sec, x), {at(0)}, 1},
      {"Abs(x) at -3", fn(FunctionKind::Abs, x), {at(-3)}, 3},
      {"exp(x) + pi", sym_add(fn(FunctionKind::Exp, x), SymExpr::pi()), {at(0)}, 1 + M_PI},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto r = eval(c.e, 100, c.values, 100);
    ASSERT_TRUE(r) << static_cast<int>(r.error());
    EXPECT_EQ(bigfloat_to_f64(*r), c.want);
  }
  // x**2 - 2 at sqrt(2) rounded to 100 bits: a tiny number, not an error.
  BigFloat root2(100);
  mpfr_sqrt_ui(root2.get(), 2, MPFR_RNDN);
  auto tiny = eval(sym_sub(pw(x, num(2)), num(2)), 100, {root2}, 100);
  ASSERT_TRUE(tiny);
  EXPECT_NE(bigfloat_to_f64(*tiny), 0.0);
  EXPECT_LT(std::fabs(bigfloat_to_f64(*tiny)), 1e-29);
}

// Literals are rounded to the creation precision; the arithmetic runs at the
// working precision.
TEST(mp_sym_eval_test, literal_precision) {
  const SymExpr third = num(1, 3);
  auto r = eval(third, 200, {}, 86);
  ASSERT_TRUE(r);
  BigFloat want(86);
  mpfr_set_ui(want.get(), 1, MPFR_RNDN);
  mpfr_div_ui(want.get(), want.get(), 3, MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(r->get(), want.get()));
  // x/3 at 200 bits with a 200-bit literal: within one unit of 1/3 at 200.
  auto fine = eval(div(sym("x"), num(3)), 200, {at(1, 200)}, 200);
  ASSERT_TRUE(fine);
  BigFloat exact(400);
  mpfr_set_ui(exact.get(), 1, MPFR_RNDN);
  mpfr_div_ui(exact.get(), exact.get(), 3, MPFR_RNDN);
  EXPECT_LE(ulps(*fine, exact, 200), 1);
  // Integer literals beyond 64 bits keep their digits up to the precision.
  auto large = eval(sym_test::big("36893488147419103233"), 100, {}, 100);  // 2**65 + 1
  ASSERT_TRUE(large);
  EXPECT_EQ(mpfr_cmp_d(large->get(), 36893488147419103232.0), 1);
}

}  // namespace
}  // namespace jx
