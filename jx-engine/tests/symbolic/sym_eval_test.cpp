// Evaluation in doubles: sym_eval_f64 (symbols from a lookup, infinities pass
// through, three failure kinds) and sym_to_f64 (finite values only).
#include <cmath>
#include <limits>

#include "sym_test_util.h"

namespace jx {
namespace {

using namespace sym_test;
using FK = FunctionKind;

// The lookup knows only x, with value v. Every other name returns nullopt, which sym_eval_f64
// reports as Unbound.
SymbolLookup x_is(double v) {
  return [v](const std::string& n) -> std::optional<double> {
    if (n == "x") return v;
    return std::nullopt;
  };
}

// "value" as float_repr-like digits via %.17g, or the failure's name.
std::string outcome(const Result<double, EvalFailure>& r) {
  if (!r) {
    // The names are indexed by enumerator value, so they must follow the declaration order of
    // EvalFailure.
    static const char* const names[] = {"Undefined", "Unbound", "NotReal", "Overflow"};
    return names[static_cast<int>(r.error())];
  }
  char buf[40];
  // %.17g separates every double: 2*pi prints as 6.2831853071795862, whole values without a point
  // as "3", infinities as inf or -inf, and negative zero as -0.
  std::snprintf(buf, sizeof buf, "%.17g", *r);
  return buf;
}

std::string outcome(const Result<double, F64Failure>& r) {
  // Any failure other than NotReal prints as Undefined.
  if (!r) return r.error() == F64Failure::NotReal ? "NotReal" : "Undefined";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", *r);
  return buf;
}

// Builds x**e with the pow_node factory directly rather than through pw.
SymExpr pow_of_x(SymExpr e) { return SymExpr::pow_node(sym("x"), std::move(e)); }

TEST(sym_eval_test, eval_with_a_lookup) {
  const SymExpr x = sym("x");
  struct Case {
    const char* what;
    SymExpr e;
    double x;
    const char* out;
  };
  const double qnan = std::numeric_limits<double>::quiet_NaN();
  // A pole such as 1/0, csc or cot at 0, or a negative power of 0 is Undefined, but log at 0 gives
  // -inf. Even roots and cube roots of negatives, log of a negative, and asin or acos outside [-1,
  // 1] are NotReal. zoo, nan and symbols the lookup lacks are Unbound. A NaN input gives nan, and
  // x**x at -2 uses the integral exponent value: (-2)**-2 = 0.25.
  const Case cases[] = {
      {"2*pi", mul({num(2), pi()}), 0, "6.2831853071795862"},
      {"x + 1 at 2", add({x, num(1)}), 2, "3"},
      {"x**-1 at 0", pw(x, num(-1)), 0, "Undefined"},
      {"x**(-1/2) at 0", pw(x, num(-1, 2)), 0, "Undefined"},
      {"csc(x) at 0", fn(FK::Csc, x), 0, "Undefined"},
      {"cot(x) at 0", fn(FK::Cot, x), 0, "Undefined"},
      {"log(x) at 0", fn(FK::Log, x), 0, "-inf"},
      {"x**3 at -2", pw(x, num(3)), -2, "-8"},
      {"x**(1/2) at -2", pw(x, num(1, 2)), -2, "NotReal"},
      {"x**(1/3) at -2", pw(x, num(1, 3)), -2, "NotReal"},
      {"log(x) at -2", fn(FK::Log, x), -2, "NotReal"},
      {"asin(x) at 2", fn(FK::Asin, x), 2, "NotReal"},
      {"acos(x) at -2", fn(FK::Acos, x), -2, "NotReal"},
      {"x**y, y unknown", pw(x, sym("y")), 2, "Unbound"},
      {"zoo", zoo(), 0, "Unbound"},
      {"nan", nan(), 0, "Unbound"},
      {"x + y: one unknown symbol is enough", add({x, sym("y")}), 1, "Unbound"},
      {"exp(x) at 1000 passes infinity through", fn(FK::Exp, x), 1000, "inf"},
      {"log(x) at nan", fn(FK::Log, x), qnan, "nan"},
      {"asin(x) at nan", fn(FK::Asin, x), qnan, "nan"},
      {"x**pi at 0", pw(x, pi()), 0, "0"},
      {"x**(-pi) at 0", pw(x, sym_neg(pi())), 0, "Undefined"},
      {"x**(1/3) at 8", pw(x, num(1, 3)), 8, "2"},
      {"x**x at -2: an integral exponent value", pw(x, x), -2, "0.25"},
      {"sec(x) at pi/2", fn(FK::Sec, x), M_PI / 2, "16331239353195370"},
      // The exponent counts exactly: no 32-bit saturation changing the parity.
      {"x**(10**20) at 1", pow_of_x(big("100000000000000000000")), 1, "1"},
      {"x**(2**40) at -1", pow_of_x(big("1099511627776")), -1, "1"},
      {"x**(2**40 + 1) at -1", pow_of_x(big("1099511627777")), -1, "-1"},
      {"x**(2**70) at -1", pow_of_x(big("1180591620717411303424")), -1, "1"},
      {"x**(2**70 + 1) at -1", pow_of_x(big("1180591620717411303425")), -1, "-1"},
      {"x**(2**70 + 1) at -2", pow_of_x(big("1180591620717411303425")), -2, "-inf"},
      {"x**(-(2**70) - 1) at -2", pow_of_x(big("-1180591620717411303425")), -2, "-0"},
      {"x**(2**31) at -1", pow_of_x(big("2147483648")), -1, "1"},
  };
  // The parity cases need the exact exponent: 2**70 + 1 is odd, so -1 gives -1, -2 overflows to
  // -inf, and the negative odd power gives -0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(sym_eval_f64(c.e, x_is(c.x))), c.out);
  }
  // A lookup that knows no symbol.
  EXPECT_EQ(outcome(sym_eval_f64(x, SymbolLookup())), "Unbound");
}

TEST(sym_eval_test, finite_values) {
  const SymExpr x = sym("x");
  struct Case {
    const char* what;
    SymExpr e;
    const char* out;
  };
  // sym_to_f64 turns any infinite value into Undefined: pi**1000, 10**400, log(0), and exp(1000)
  // even when multiplied by 0. pi**-1000 underflows to 0, which is finite. Exponents past 2**31 -
  // 1 are Undefined.
  const Case cases[] = {
      {"1/3", num(1, 3), "0.33333333333333331"},
      {"pi*2", mul({pi(), num(2)}), "6.2831853071795862"},
      {"x + 1 without a value for x", add({x, num(1)}), "Undefined"},
      {"(-8)**(1/3)", pw(num(-8), num(1, 3)), "NotReal"},
      {"sqrt(-1)", pw(num(-1), num(1, 2)), "NotReal"},
      {"exp(x)", fn(FK::Exp, x), "Undefined"},
      {"pi**4294967296: exponent beyond 32 bits", pw(pi(), big("4294967296")), "Undefined"},
      {"pi**2147483648: one beyond", pw(pi(), big("2147483648")), "Undefined"},
      {"pi**1000 is infinite", pw(pi(), num(1000)), "Undefined"},
      {"pi**-1000 is tiny but finite", pw(pi(), num(-1000)), "0"},
      {"asin(1)", fn(FK::Asin, num(1)), "1.5707963267948966"},
      {"asin(2)", SymExpr::function_node(FK::Asin, num(2)), "NotReal"},
      {"log(0)", SymExpr::function_node(FK::Log, num(0)), "Undefined"},
      {"log(-1)", SymExpr::function_node(FK::Log, num(-1)), "NotReal"},
      {"zoo", zoo(), "Undefined"},
      {"nan", nan(), "Undefined"},
      {"10**400 is beyond the doubles", SymExpr::number(Rational(mpz_class("1" + std::string(400, '0'), 10))),
       "Undefined"},
      {"0 * exp(1000): the infinite node fails first", SymExpr::mul_node({num(0), fn(FK::Exp, num(1000))}),
       "Undefined"},
      {"csc(0 as a node)", SymExpr::function_node(FK::Csc, num(0)), "Undefined"},
      {"sqrt(2)", sym_sqrt(num(2)), "1.4142135623730951"},
      {"2**(1/3)", pw(num(2), num(1, 3)), "1.2599210498948732"},
      {"(-2)**x", pw(num(-2), x), "Undefined"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SymbolLookup() knows no symbol, so any case with x is Undefined.
    EXPECT_EQ(outcome(sym_to_f64(c.e, SymbolLookup())), c.out);
  }
  EXPECT_EQ(outcome(sym_to_f64(add({x, num(1)}), x_is(2))), "3");
  // An infinite value supplied for x still fails, because the result is not finite.
  EXPECT_EQ(outcome(sym_to_f64(x, x_is(std::numeric_limits<double>::infinity()))), "Undefined");
  // The lookup argument can be omitted. 2*pi gives the nearest double to two pi.
  EXPECT_EQ(sym_to_f64(mul({num(2), pi()})).value(), 6.283185307179586);
  EXPECT_FALSE(sym_to_f64(x).has_value());
}

}  // namespace
}  // namespace jx
