// Special functions: zeta, e1, gammainc, besselj, legendre and chebyt. (Their
// values against mpmath are in mp_mpmath_test.cpp; these are the edges.)
#include <gtest/gtest.h>

#include <cmath>

#include "jx/text.h"
#include "modules/mp_test_util.h"

namespace jx {
namespace {

using namespace mptest;

struct Case {
  const char* name;
  ValueVec args;
  uint64_t prec;
  const char* repr;  // nullptr: an error
  ScriptError error = {};
};

void run(const Case& c) {
  SCOPED_TRACE(std::string(c.name) + " " + value_repr(new_list(c.args)) + " at " + std::to_string(c.prec));
  PrecisionGuard g;
  set_precision_bits(c.prec);
  auto r = call_mpmath_function(c.name, c.args);
  if (c.repr) {
    ASSERT_TRUE(r) << error_debug_text(r.error());
    EXPECT_EQ(value_repr(*r), c.repr);
  } else {
    EXPECT_EQ(error_of(r), c.error);
  }
}

TEST(mp_special_test, zeta) {
  const Case cases[] = {
      {"zeta", {I(2)}, 53, "1.6449340668482264"},
      {"zeta", {F(60)}, 53, "1.0"},  // the last s summed by Euler-Maclaurin
      {"zeta", {I(61)}, 53, "1.0"},  // 2^-61 and 3^-61 vanish in the sums
      {"zeta", {F(HUGE_VAL)}, 53, "1.0"},
      {"zeta", {F(NAN)}, 53, "nan"},
      {"zeta", {I(1)}, 53, nullptr, value_error("zeta(1) is a pole")},
      {"zeta", {F(0.5)}, 53, nullptr, unsupported_error("mpmath.zeta for s <= 1")},
      {"zeta", {F(-HUGE_VAL)}, 53, nullptr, unsupported_error("mpmath.zeta for s <= 1")},
      {"zeta", {S("2")}, 53, nullptr, type_error("a number is required")},
  };
  for (const auto& c : cases) run(c);
}

TEST(mp_special_test, e1) {
  const ScriptError negative = unsupported_error("mpmath.e1 of a negative argument (complex)");
  const Case cases[] = {
      {"e1", {I(1)}, 53, "0.21938393439552029"},
      {"e1", {I(1)}, 113, "mpf('0.21938393439552029')"},
      {"e1", {I(0)}, 53, "inf"},
      {"e1", {F(-0.0)}, 113, "mpf('inf')"},
      {"e1", {F(HUGE_VAL)}, 53, "0.0"},
      {"e1", {F(NAN)}, 53, "nan"},
      {"e1", {I(-1)}, 53, nullptr, negative},
      {"e1", {F(-HUGE_VAL)}, 53, nullptr, negative},
      {"e1", {I(1)}, 300, "mpf('0.21938393439552029')"},  // the last precision allowed
      {"e1", {I(1)}, 301, nullptr, unsupported_error("mpmath.e1 above 300 bits")},
      {"e1", {I(0)}, 301, "mpf('inf')"},  // special values come first
      {"e1", {F(1e300)}, 53, "0.0"},
      {"e1", {S("1")}, 53, nullptr, type_error("e1 of a non-number")},
      {"e1", {ScriptValue::from_complex(1, 1)}, 53, nullptr, type_error("e1 of a non-number")},
  };
  for (const auto& c : cases) run(c);
}

TEST(mp_special_test, gammainc) {
  const ScriptError order = unsupported_error("mpmath.gammainc of an order <= 0");
  const Case cases[] = {
      {"gammainc", {I(2)}, 53, "1.0"},  // Γ(2, 0) = Γ(2)
      {"gammainc", {I(3), F(HUGE_VAL)}, 53, "0.0"},
      {"gammainc", {I(3), F(NAN)}, 53, "nan"},
      {"gammainc", {I(0), I(1)}, 53, nullptr, order},
      {"gammainc", {I(-1), I(1)}, 53, nullptr, order},
      {"gammainc", {F(NAN), I(1)}, 53, nullptr, order},
      {"gammainc", {I(200), I(1)}, 53, nullptr, overflow_error()},  // Γ(200) overflows
      {"gammainc", {S("a"), I(1)}, 53, nullptr, type_error("a number is required")},
      {"gammainc", {I(2), S("a")}, 53, nullptr, type_error("a number is required")},
      // A negative lower limit: real for an integral order, exact there.
      {"gammainc", {I(2), I(-1)}, 53, "0.0"},  // e * (1 + (-1))
      {"gammainc", {I(1), I(-1)}, 53, "2.718281828459045"},
      {"gammainc", {F(2.5), I(-1)}, 53, nullptr, unsupported_error("mpmath.gammainc of a negative argument (complex)")},
      {"gammainc", {I(3), F(-HUGE_VAL)}, 53, nullptr, overflow_error()},
      {"gammainc", {I(2), F(-1e300)}, 53, nullptr, overflow_error()},
      {"gammainc", {I(200), I(-1)}, 53, nullptr, overflow_error()},
      {"gammainc", {I(2), F(-0.0)}, 53, "1.0"},
  };
  for (const auto& c : cases) run(c);
  // Γ(1, 1) = 1/e, computed as 1 - P.
  auto r = mpmath_gammainc(ValueVec{I(1), I(1)});
  ASSERT_TRUE(r);
  EXPECT_LE(ulps(r->as_float(), std::exp(-1.0)), 4);
}

TEST(mp_special_test, regularized_gamma) {
  EXPECT_EQ(regularized_gamma_pq(2, 0), std::make_pair(0.0, 1.0));
  EXPECT_EQ(regularized_gamma_pq(2, -3), std::make_pair(0.0, 1.0));
  EXPECT_EQ(regularized_gamma_pq(2, HUGE_VAL), std::make_pair(1.0, 0.0));
  for (auto [a, x] : {std::pair{1.0, 0.5}, std::pair{1.0, 5.0}, std::pair{3.0, 1.0}, std::pair{3.0, 9.0}}) {
    SCOPED_TRACE(x);
    const auto [p, q] = regularized_gamma_pq(a, x);
    EXPECT_NEAR(p + q, 1.0, 1e-15);
    if (a == 1) {
      EXPECT_NEAR(q, std::exp(-x), 1e-15);  // both branches
    }
  }
}

TEST(mp_special_test, besselj) {
  const ScriptError order = unsupported_error("mpmath.besselj of a non-integer order");
  const Case cases[] = {
      {"besselj", {I(0), I(0)}, 53, "1.0"},
      {"besselj", {I(1), I(0)}, 53, "0.0"},
      {"besselj", {F(-3.0), F(2.5)}, 53, "-0.21660039103911355"},
      {"besselj", {F(1e6), F(1)}, 53, "0.0"},  // the last order allowed
      {"besselj", {F(1e6 + 1), F(1)}, 53, nullptr, order},
      {"besselj", {F(-1e6 - 1), F(1)}, 53, nullptr, order},
      {"besselj", {F(0.5), I(1)}, 53, nullptr, order},
      {"besselj", {F(NAN), I(1)}, 53, nullptr, order},
      {"besselj", {I(2000000), I(1)}, 53, nullptr, order},
      {"besselj", {F(0.5)}, 53, nullptr, type_error("besselj() missing an argument")},
  };
  for (const auto& c : cases) run(c);
}

TEST(mp_special_test, orthogonal_polynomials) {
  const ScriptError degree = unsupported_error("mpmath.orthogonal polynomial of this degree");
  const Case cases[] = {
      {"legendre", {I(2), F(0.5)}, 53, "-0.125"},
      {"chebyt", {I(3), F(0.5)}, 53, "-1.0"},
      {"chebyt", {I(0), F(1e308)}, 53, "1.0"},
      {"legendre", {I(1), F(0.1)}, 53, "0.1"},
      {"legendre", {I(5000), F(1.0)}, 53, "1.0"},  // the last degree allowed
      {"legendre", {I(5001), F(0.5)}, 53, nullptr, degree},
      {"chebyt", {I(-1), F(0.5)}, 53, nullptr, degree},
      {"chebyt", {F(2.5), F(0.5)}, 53, nullptr, degree},
      {"chebyt", {F(NAN), F(0.5)}, 53, nullptr, degree},
      {"legendre", {I(3)}, 53, nullptr, type_error("legendre() missing an argument")},
      {"legendre", {I(0), F(NAN)}, 53, nullptr, value_error("cannot convert NaN to integer ratio")},
      {"chebyt", {I(2), F(HUGE_VAL)}, 53, nullptr, overflow_error()},
      // |P_n(x)|, |T_n(x)| >= |x|^n beyond 1: far enough out, an infinity.
      {"legendre", {I(5000), F(1e300)}, 53, "inf"},
      {"legendre", {I(3), F(-1e300)}, 53, "-inf"},
      {"chebyt", {I(4), F(-1e300)}, 53, "inf"},
      {"chebyt", {I(4), F(1e77)}, 53, "inf"},  // exactly 8e308 - ...: rounds to an infinity
      {"chebyt", {I(4), F(1e76)}, 53, "8.000000000000001e+304"},
  };
  for (const auto& c : cases) run(c);
  // Any rational x: P_2(1/3) = -1/3, T_3(1/3) = -23/27.
  EXPECT_EQ(orthogonal_poly_value(OrthogonalKind::Legendre, 2, Rational::from_ints(1, 3)), -1.0 / 3);
  EXPECT_EQ(orthogonal_poly_value(OrthogonalKind::Chebyshev, 3, Rational::from_ints(1, 3)), -23.0 / 27);
}

// An order, degree or lower limit that is NaN, infinite or beyond every count
// answers at once with the value or error of the definition, never with a
// loop over a count that a cast made up. (An infinite order passed the
// whole-number test of gammainc's z < 0 branch and became a 32-bit count.)
TEST(mp_special_test, non_finite_and_huge_orders) {
  const ScriptError gamma_order = unsupported_error("mpmath.gammainc of an order <= 0");
  const ScriptError bessel_order = unsupported_error("mpmath.besselj of a non-integer order");
  const ScriptError degree = unsupported_error("mpmath.orthogonal polynomial of this degree");
  const ScriptValue mpf_inf = bigfloat_to_value(BigFloat::from_double(HUGE_VAL, 113));
  const Case cases[] = {
      // Γ(a) overflows for every a beyond 171.6, +inf included, whatever z.
      {"gammainc", {F(HUGE_VAL), I(-1)}, 53, nullptr, overflow_error()},
      {"gammainc", {F(HUGE_VAL), I(-1000)}, 53, nullptr, overflow_error()},
      {"gammainc", {mpf_inf, I(-1)}, 113, nullptr, overflow_error()},
      {"gammainc", {F(HUGE_VAL)}, 53, nullptr, overflow_error()},  // z = 0
      {"gammainc", {F(HUGE_VAL), I(1)}, 53, nullptr, overflow_error()},
      {"gammainc", {F(HUGE_VAL), F(HUGE_VAL)}, 53, nullptr, overflow_error()},
      {"gammainc", {F(HUGE_VAL), F(NAN)}, 53, nullptr, overflow_error()},
      {"gammainc", {F(4294967297.0), I(-1)}, 53, nullptr, overflow_error()},  // 2^32 + 1
      {"gammainc", {I(171), I(-1)}, 53, "7.257415615307999e+306"},  // the last Γ(n) a double holds
      {"gammainc", {I(172), I(-1)}, 53, nullptr, overflow_error()},
      {"gammainc", {pow2(2000), I(-1)}, 53, nullptr, overflow_error()},  // no float holds the order
      {"gammainc", {F(-HUGE_VAL), I(-1)}, 53, nullptr, gamma_order},
      {"gammainc", {F(NAN), I(-1)}, 53, nullptr, gamma_order},
      {"besselj", {F(HUGE_VAL), I(1)}, 53, nullptr, bessel_order},
      {"besselj", {F(-HUGE_VAL), I(1)}, 53, nullptr, bessel_order},
      {"besselj", {mpf_inf, I(1)}, 113, nullptr, bessel_order},
      {"besselj", {F(4294967296.0), I(1)}, 53, nullptr, bessel_order},
      {"besselj", {F(-1e6), F(0.5)}, 53, "0.0"},  // the last negative order allowed
      {"besselj", {I(2), F(HUGE_VAL)}, 53, "0.0"},
      {"besselj", {I(2), F(NAN)}, 53, "nan"},
      {"legendre", {F(HUGE_VAL), F(0.5)}, 53, nullptr, degree},
      {"legendre", {F(-HUGE_VAL), F(0.5)}, 53, nullptr, degree},
      {"legendre", {mpf_inf, F(0.5)}, 113, nullptr, degree},
      {"legendre", {F(4294967296.0), F(0.5)}, 53, nullptr, degree},  // 2^32: no wrap to degree 0
      {"legendre", {I(3), F(HUGE_VAL)}, 53, nullptr, overflow_error()},
      {"chebyt", {F(HUGE_VAL), F(0.5)}, 53, nullptr, degree},
      {"chebyt", {I(3), F(NAN)}, 53, nullptr, value_error("cannot convert NaN to integer ratio")},
      {"factorial", {F(HUGE_VAL)}, 53, "inf"},  // Γ(+inf) is +inf, as in the math module
      {"factorial", {F(NAN)}, 53, "nan"},
      {"factorial", {F(-HUGE_VAL)}, 53, nullptr, value_error("factorial")},
      {"factorial", {F(1e300)}, 53, nullptr, value_error("factorial")},
  };
  for (const auto& c : cases) run(c);
}

// The exact evaluation costs the degree times the size of x's binary
// fraction; the worst case of the allowed range still gives its value (its
// time is measured by the benchmark BM_MpLegendre5000).
TEST(mp_special_test, orthogonal_polynomial_cost) {
  auto r = mpcall("legendre", {I(5000), F(0.1)});
  ASSERT_TRUE(r);
  EXPECT_EQ(value_repr(*r), "-0.0022121853115437827");
}

}  // namespace
}  // namespace jx
