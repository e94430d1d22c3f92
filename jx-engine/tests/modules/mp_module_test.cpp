// The multi-precision module by name: routing, the double path, the
// multi-precision path of the one-argument functions, and the errors.
#include <gtest/gtest.h>

#include <cmath>

#include "jx/text.h"
#include "modules/mp_test_util.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace mptest;

// A call, its working precision, and the repr of the result or the error.
struct Case {
  const char* name;
  ValueVec args;
  // Working precision in bits, set before the call; the cases at 53 exercise the double path and
  // those at 113 the multi-precision path.
  uint64_t prec;
  const char* repr;  // nullptr when an error is expected
  // Compared only when repr is nullptr; cases that expect a value leave it default-constructed and
  // never read it.
  ScriptError error = {};
};

// Sets the thread's precision, makes the call by name, then checks either the repr of the value or
// the error, and finally that the call, successful or not, left the working precision exactly
// where this function set it.
void run(const Case& c) {
  SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.prec));
  PrecisionGuard g;
  set_precision_bits(c.prec);
  auto r = call_mpmath_function(c.name, c.args);
  if (c.repr) {
    // ASSERT returns from run only, so a failing case stops before dereferencing an error result
    // and the loop goes on to the next case.
    ASSERT_TRUE(r) << error_debug_text(r.error());
    EXPECT_EQ(value_repr(*r), c.repr);
  } else {
    // The whole ScriptError is compared, so kind and message must both match, e.g. "math domain
    // error" for log(nan) at 53 bits.
    EXPECT_EQ(error_of(r), c.error);
  }
  // This check runs on both branches, so even a refused call must not leave the thread's precision
  // changed.
  EXPECT_EQ(working_precision(), c.prec);
}

// A script function that returns its argument unchanged, used where a callable argument is needed
// so that the argument-count and type errors of taylor, quad, findroot and diff can be reached.
ScriptValue identity() {
  return fn([](const ScriptValue& x) { return ScriptResult(x); });
}

TEST(mp_module_test, double_path) {
  // Every case runs at 53 bits; errors are matched by kind and message and successes by repr, so
  // the type of the result matters as much as its digits: ceil(2.1) must print 3.0, and
  // factorial(5) must print 120.0.
  const Case cases[] = {
      {"exp", {I(1)}, 53, "2.718281828459045"},
      {"exp", {C(0, 0)}, 53, "(1+0j)"},  // complex x: cmath
      {"log", {I(0)}, 53, "-inf"},
      {"log", {I(-1)}, 53, "3.141592653589793j"},
      {"ln", {F(M_E)}, 53, "1.0"},
      {"log", {F(NAN)}, 53, nullptr, value_error("math domain error")},
      {"log", {I(8), I(2)}, 53, "2.0794415416798357"},  // the base is ignored
      {"sqrt", {I(-4)}, 53, "2j"},
      {"sqrt", {I(4)}, 53, "2.0"},
      {"asin", {I(2)}, 53, "(1.5707963267948966+1.3169578969248166j)"},
      {"acos", {F(0.5)}, 53, "1.0471975511965979"},
      {"log10", {I(1000)}, 53, "3.0"},
      {"fabs", {I(-3)}, 53, "3.0"},
      {"ceil", {F(2.1)}, 53, "3.0"},  // a float, not an int
      {"floor", {F(-2.1)}, 53, "-3.0"},
      {"fabs", {C(1, 1)}, 53, nullptr, unsupported_error("cmath.fabs")},
      {"erf", {F(0.5)}, 53, "0.5204998778130465"},
      {"erfc", {F(0.5)}, 53, "0.4795001221869535"},
      {"sec", {F(0.0)}, 53, "1.0"},
      {"cot", {F(0.0)}, 53, nullptr, zero_division_error()},
      {"csc", {F(-0.0)}, 53, nullptr, zero_division_error()},
      {"cot", {F(NAN)}, 53, "nan"},
      {"cot", {C(1, 1)}, 53, nullptr, type_error("a number is required")},
      {"sin", {S("x")}, 53, nullptr, type_error("a number is required")},
      {"factorial", {I(5)}, 53, "120.0"},
      {"factorial", {I(-1)}, 53, nullptr, value_error("factorial")},
      {"factorial", {F(2.5)}, 53, "3.323350970447842"},  // no integral check
      {"gamma", {I(0)}, 53, nullptr, value_error("gamma")},
      {"gamma", {I(200)}, 53, nullptr, value_error("gamma")},
      {"gamma", {F(0.5)}, 53, "1.7724538509055159"},
      {"beta", {I(2), I(3)}, 53, "0.08333333333333337"},
      {"beta", {I(-1), I(2)}, 53, nullptr, value_error("beta")},
      {"beta", {F(-0.5), F(0.25)}, 53, "2.6220575542921174"},  // signs (-)(+)(-)
      {"beta", {I(2)}, 53, nullptr, type_error("beta() missing an argument")},
      {"power", {I(2), F(0.5)}, 53, "1.4142135623730951"},
      {"power", {I(2)}, 53, nullptr, type_error("power() missing an argument")},
      {"power", {S("2"), I(2)}, 53, nullptr, type_error("a number is required")},
      {"power", {I(-8), F(1.0 / 3)}, 53, "(1.0000000000000002+1.7320508075688772j)"},
      {"atan2", {I(1), I(1)}, 53, "0.7853981633974483"},
      {"atan2", {I(1)}, 53, nullptr, type_error("atan2() missing an argument")},
      {"polyval", {list({I(1), I(2), I(3)}), I(2)}, 53, "11.0"},
      {"polyval", {list({}), I(2)}, 53, "0.0"},
      {"polyval", {list({I(1)})}, 53, nullptr, type_error("polyval() missing an argument")},
      {"polyval", {list({I(1), S("a")}), I(2)}, 53, nullptr, type_error("a number is required")},
      {"polyval", {I(3), I(2)}, 53, nullptr, type_error("object is not iterable")},
      {"mpf", {I(2)}, 53, "2.0"},
      {"mpf", {S("2.5")}, 53, "2.5"},
      {"mpf", {S("x")}, 53, nullptr, value_error("could not convert string to float: 'x'")},
      {"mpc", {I(1), I(2)}, 53, "(1+2j)"},
      {"mpc", {C(0, 1), C(0, 1)}, 53, "(-1+1j)"},
      {"mpc", {I(3)}, 53, "(3+0j)"},
      {"mpc", {I(1), I(2), I(3)}, 53, "(1+0j)"},  // any other count: the first only
      {"mpc", {S("1")}, 53, nullptr, type_error("unsupported operand for complex")},
      {"re", {C(1, 2)}, 53, "1.0"},
      {"im", {C(1, 2)}, 53, "2.0"},
      {"re", {S("1")}, 53, nullptr, type_error("object has no attribute 'real'")},
      {"fsum", {list({F(0.1), F(0.2)})}, 53, "0.30000000000000004"},
      {"fsum", {I(3)}, 53, nullptr, type_error("object is not iterable")},
      {"taylor", {identity(), I(0), I(3)}, 53, nullptr, type_error("taylor() needs an order")},
      {"taylor", {identity()}, 53, nullptr, type_error("taylor() needs a point")},
      {"taylor", {identity(), S("a")}, 53, nullptr, type_error("a number is required")},
      {"linspace", {I(0), I(1), I(5)}, 53, nullptr, type_error("linspace() missing an argument")},
      {"linspace", {S("a"), I(1)}, 53, nullptr, type_error("a number is required")},
      {"linspace", {I(0), S("b")}, 53, nullptr, type_error("a number is required")},
      {"linspace", {I(0)}, 53, nullptr, type_error("linspace() missing an argument")},
      {"nosuch", {I(1)}, 53, nullptr, unsupported_error("mpmath.nosuch")},
      {"Exp", {I(1)}, 53, nullptr, unsupported_error("mpmath.Exp")},  // names are case-sensitive
      {"nosuch", {}, 53, nullptr, unsupported_error("mpmath.nosuch")},
      {"exp", {}, 53, nullptr, type_error("exp() missing an argument")},
      {"quad", {identity()}, 53, nullptr, type_error("quad() missing an argument")},
      {"findroot", {identity()}, 53, nullptr, type_error("findroot() missing an argument")},
      {"besselj", {I(1)}, 53, nullptr, type_error("besselj() missing an argument")},
      {"legendre", {I(1)}, 53, nullptr, type_error("legendre() missing an argument")},
      {"chebyt", {I(1)}, 53, nullptr, type_error("chebyt() missing an argument")},
  };
  // Each case is independent: a failed ASSERT in run ends only that case.
  for (const auto& c : cases) run(c);
}

// Above 53 bits the one-argument functions answer with mpf values; complex
// and other non-real arguments still take the double path.
TEST(mp_module_test, multi_precision_path) {
  // The error the multi-precision path gives for a real argument whose result would be complex,
  // e.g. log(-1), sqrt(-4), asin(2) or log1p(-2), where the double path at 53 bits returns a
  // complex instead.
  const ScriptError mpc = unsupported_error("mpc");
  // All cases run at 113 bits: a single real argument gets an mpf result in mpf('…') form, while
  // complex, string or two-argument calls, and names that have no multi-precision path, answer as
  // at 53 bits.
  const Case cases[] = {
      {"log", {I(0)}, 113, "mpf('-inf')"},
      {"log", {F(-0.0)}, 113, "mpf('-inf')"},
      {"log", {I(-1)}, 113, nullptr, mpc},
      {"log", {F(-HUGE_VAL)}, 113, nullptr, mpc},
      {"log", {F(NAN)}, 113, "mpf('nan')"},
      {"log", {C(-1, 0)}, 113, "3.141592653589793j"},
      {"sqrt", {I(-4)}, 113, nullptr, mpc},
      {"sqrt", {I(4)}, 113, "mpf('2.0')"},
      {"asin", {I(2)}, 113, nullptr, mpc},
      {"acos", {F(-1.5)}, 113, nullptr, mpc},
      {"asin", {I(1)}, 113, "mpf('1.5707963267948966')"},
      {"log1p", {I(-1)}, 113, "mpf('-inf')"},
      {"log1p", {I(-2)}, 113, nullptr, mpc},
      {"expm1", {I(0)}, 113, "mpf('0.0')"},
      {"log1p", {F(-0.0)}, 113, "mpf('0.0')"},
      {"cot", {I(0)}, 113, nullptr, zero_division_error()},
      {"csc", {I(0)}, 113, nullptr, zero_division_error()},
      {"sec", {I(0)}, 113, "mpf('1.0')"},
      {"fabs", {F(-2.5)}, 113, "mpf('2.5')"},
      {"exp", {S("1")}, 113, nullptr, type_error("a number is required")},  // double path
      {"sin", {C(0, 0)}, 113, "0j"},
      {"exp", {I(1), I(2)}, 113, "2.718281828459045"},  // two arguments: double path
      {"ceil", {F(2.5)}, 113, "3.0"},                     // not a multi-precision name
      {"log10", {I(100)}, 113, "2.0"},
      {"mpf", {I(2)}, 113, "mpf('2.0')"},
      {"fsum", {list({I(1), S("a")})}, 113, nullptr, type_error("fsum of a non-number")},
      {"fsum", {list({})}, 113, "mpf('0.0')"},
      {"zeta", {I(2)}, 113, "1.6449340668482264"},  // double precision at any precision
  };
  // As in double_path, each case restores nothing itself; run checks that the precision is still
  // 113 afterwards.
  for (const auto& c : cases) run(c);
}

TEST(mp_module_test, tiny_arguments_of_expm1_and_log1p) {
  PrecisionGuard g;
  set_precision_bits(113);
  // 16 + 100 guard bits: expm1(1e-30) = 1e-30 + 5e-61 to 113 bits.
  for (const char* name : {"expm1", "log1p"}) {
    SCOPED_TRACE(name);
    for (const char* t : {"1e-30", "1e-400", "-3e-1000"}) {
      SCOPED_TRACE(t);
      // 1e-400 and -3e-1000 lie below the smallest double, so only an mpf can hold them and the
      // double path is no way out here.
      const ScriptValue x = mpf_new(S(t)).value();
      auto r = mp1(name, x);
      ASSERT_TRUE(r && r->is_mpf());
      BigFloat want(113);
      (std::string(name) == "expm1" ? mpfr_expm1 : mpfr_log1p)(want.get(), mpf_of(x).get(), MPFR_RNDN);
      // At most one unit in the last place at 113 bits.
      EXPECT_LE(ulps(mpf_of(*r), want, 113), 1);
    }
  }
  // 2^-4081 needs 16 + 4081 guard bits: one too many.
  BigFloat tiny(113);
  mpfr_set_ui_2exp(tiny.get(), 1, -4080, MPFR_RNDN);  // exponent -4079: 4096 guard bits, the last allowed
  // The last exponent that is accepted must succeed; the next line moves just past it.
  EXPECT_TRUE(mp1("expm1", new_mpf(tiny)));
  mpfr_set_ui_2exp(tiny.get(), 1, -4081, MPFR_RNDN);
  // Past the limit both functions refuse with an unsupported error that names the function, rather
  // than computing with fewer guard bits.
  EXPECT_EQ(error_of(mp1("expm1", new_mpf(tiny))), unsupported_error("mpmath.expm1 of a tiny argument"));
  EXPECT_EQ(error_of(mp1("log1p", new_mpf(tiny))), unsupported_error("mpmath.log1p of a tiny argument"));
}

TEST(mp_module_test, fsum_is_exact_at_the_working_precision) {
  PrecisionGuard g;
  set_precision_bits(113);
  // Mixes two doubles with an exact rational 1/3 in one sum at 113 bits.
  auto r = mpcall("fsum", {list({F(0.1), F(0.2), fraction_value(Rational::from_ints(1, 3))})});
  ASSERT_TRUE(r && r->is_mpf());
  // 400 bits are enough for both additions below to be exact: 0.1 and 0.2 as doubles have 53-bit
  // mantissas, and their sum plus the 113-bit third fits in well under 120 bits.
  BigFloat want(400);
  mpfr_set_d(want.get(), 0.1, MPFR_RNDN);
  mpfr_add_d(want.get(), want.get(), 0.2, MPFR_RNDN);
  // 1/3 enters the expectation already rounded to 113 bits, so the test expects the fraction to be
  // converted to the working precision before it is summed.
  BigFloat third = big("1", 113);
  mpfr_div_ui(third.get(), third.get(), 3, MPFR_RNDN);
  mpfr_add(want.get(), want.get(), third.get(), MPFR_RNDN);
  // Half a unit means the result must be the exact sum correctly rounded to 113 bits.
  EXPECT_LE(ulps(mpf_of(*r), want, 113), 0.5);
}

// A thread precision beyond the cap (set directly, never by a context) is
// refused by the multi-precision paths rather than allocated.
TEST(mp_module_test, precision_beyond_the_cap) {
  PrecisionGuard g;
  // 2^40 bits, far above the cap named in the expected message.
  set_precision_bits(uint64_t{1} << 40);
  // The same error is expected from every path below: exp, mpf, fsum, quad and diff.
  const ScriptError limit = unsupported_error("a working precision beyond 2097152 bits");
  EXPECT_EQ(error_of(mpcall("exp", {I(1)})), limit);
  EXPECT_EQ(error_of(mpcall("mpf", {I(1)})), limit);
  EXPECT_EQ(error_of(mpcall("fsum", {list({I(1)})})), limit);
  EXPECT_EQ(error_of(mpcall("quad", {identity(), list({I(0), I(1)})})), limit);
  EXPECT_EQ(error_of(mpcall("diff", {identity(), I(1)})), limit);
  // e1 answers with its own 300-bit limit rather than the general cap, so its own check comes
  // first.
  EXPECT_EQ(error_of(mpcall("e1", {I(1)})), unsupported_error("mpmath.e1 above 300 bits"));
  // Refusals leave the thread's precision as it was set.
  EXPECT_EQ(working_precision(), uint64_t{1} << 40);
}

}  // namespace
}  // namespace jx
