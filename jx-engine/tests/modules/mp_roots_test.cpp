// Root finding: findroot's bisection, polyroots in double precision, its
// multi-precision front and iteration.
#include <gtest/gtest.h>

#include <cmath>

#include "jx/text.h"
#include "modules/mp_test_util.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace mptest;


// x -> polynomial (highest degree first) in doubles, counting calls.
ScriptValue poly(std::vector<double> c, int* calls = nullptr) {
  return fn([c, calls](const ScriptValue& v) -> ScriptResult {
    if (calls) ++*calls;
    const double x = JX_TRY(to_float(v));
    double acc = 0;
    for (double k : c) acc = acc * x + k;
    return F(acc);
  });
}

TEST(mp_roots_test, findroot) {
  int calls = 0;
  auto r = mpmath_findroot(poly({1, 0, -2}, &calls), list({I(0), I(2)}));
  ASSERT_TRUE(r);
  // The double just below sqrt(2): no double lies strictly inside the last
  // bracket.
  EXPECT_EQ(value_repr(*r), "1.414213562373095");
  EXPECT_EQ(calls, 2 + 53);  // 53 halvings; the 54th finds no double inside

  calls = 0;
  auto at_a = mpmath_findroot(poly({1, -1}, &calls), list({I(1), I(5)}));
  ASSERT_TRUE(at_a);
  EXPECT_EQ(value_repr(*at_a), "1.0");
  EXPECT_EQ(calls, 2);  // both ends are evaluated first
  auto at_b = mpmath_findroot(poly({1, -5}), new_tuple({I(1), I(5)}));
  ASSERT_TRUE(at_b);
  EXPECT_EQ(value_repr(*at_b), "5.0");

  // Two hundred halvings, then the middle of the last bracket.
  auto far = mpmath_findroot(poly({1, -1e-300}), list({I(0), F(1e300)}));
  ASSERT_TRUE(far);
  EXPECT_EQ(far->as_float(), 1e300 * std::ldexp(1.0, -201));

  // -0.0 counts as negative, a NaN value as no sign at all.
  auto signed_zero = mpmath_findroot(poly({1, 1}), list({F(-2), F(0.5)}));
  ASSERT_TRUE(signed_zero);
  EXPECT_NEAR(signed_zero->as_float(), -1.0, 1e-15);
  const ScriptValue nan_at_a = fn([](const ScriptValue& v) -> ScriptResult {
    const double x = JX_TRY(to_float(v));
    return F(x == 0 ? NAN : x - 1);
  });
  EXPECT_TRUE(mpmath_findroot(nan_at_a, list({I(0), I(3)})));

  const ScriptValue f = poly({1, 0, -2});
  struct Bad {
    ScriptValue f, bracket;
    ScriptError error;
  };
  const Bad bad[] = {
      {f, list({I(2), I(3)}), unsupported_error("mpmath.findroot: no sign change in the bracket")},
      {f, list({I(0), I(1), I(2)}), unsupported_error("mpmath.findroot without a bracket")},
      {f, list({I(1)}), unsupported_error("mpmath.findroot without a bracket")},
      {f, I(3), type_error("object is not iterable")},
      {f, list({S("a"), I(1)}), type_error("a number is required")},
      {I(3), list({I(0), I(2)}), type_error("object is not callable")},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(value_repr(c.bracket));
    EXPECT_EQ(error_of(mpmath_findroot(c.f, c.bracket)), c.error);
  }
}

struct PolyCase {
  uint64_t prec;
  ValueVec coeffs;
  const char* repr;  // nullptr: an error
  ScriptError error = {};
};

void run_polyroots(const PolyCase& c) {
  const ScriptValue coeffs = list(c.coeffs);
  SCOPED_TRACE(value_repr(coeffs) + " at " + std::to_string(c.prec));
  PrecisionGuard g;
  set_precision_bits(c.prec);
  auto r = mpmath_polyroots(coeffs);
  if (c.repr) {
    ASSERT_TRUE(r) << error_debug_text(r.error());
    EXPECT_EQ(value_repr(*r), c.repr);
  } else {
    EXPECT_EQ(error_of(r), c.error);
  }
}

TEST(mp_roots_test, polyroots_double) {
  const ScriptError zero = value_error("Input to polyroots must not be the zero polynomial");
  const ScriptError stalled = other_error("NoConvergence");
  const PolyCase cases[] = {
      {53, {I(1), I(-3), I(2)}, "[1.0, 2.0]"},
      {53, {I(1), I(0), I(1)}, "[-1j, 1j]"},  // equal keys: slot order
      {53, {I(2), I(0), I(-8)}, "[-2.0, 2.0]"},
      {53, {I(1), I(0), I(-1), I(0)}, "[-1.0, 0.0, 1.0]"},
      {53, {F(1), C(0, -1)}, "[1j]"},
      {53, {C(0, 2), I(4)}, "[2j]"},
      {53, {I(1), I(0), I(0)}, "[0.0, 0.0]"},
      {53, {}, "[]"},
      {53, {I(0)}, "[]"},
      {53, {I(5)}, "[]"},
      {53, {I(0), I(1)}, nullptr, zero},
      {53, {C(0, 0), I(1)}, nullptr, zero},
      {53, {S("a"), I(1)}, nullptr, type_error("a number is required")},
      // A quadruple root stalls far above the tolerance: not a success.
      {53, {I(1), I(-4), I(6), I(-4), I(1)}, nullptr, stalled},
      // A NaN coefficient makes NaN roots.
      {53, {I(1), F(NAN)}, nullptr, unsupported_error("polyroots did not converge")},
      // An infinite coefficient: an infinite tolerance stops the sweeps before
      // the first, and the start values are no roots.
      {53, {I(1), F(HUGE_VAL)}, nullptr, stalled},
      {53, {I(1), I(2), F(-HUGE_VAL)}, nullptr, stalled},
      // Above 1000 bits the double path answers.
      {1001, {I(1), I(-3), I(2)}, "[1.0, 2.0]"},
  };
  for (const auto& c : cases) run_polyroots(c);
  EXPECT_EQ(error_of(mpmath_polyroots(I(3))), type_error("object is not iterable"));
}

TEST(mp_roots_test, polyroots_multi_precision) {
  const ScriptError zero = value_error("Input to polyroots must not be the zero polynomial");
  const ScriptError stalled = other_error("NoConvergence");
  const PolyCase cases[] = {
      {100, {I(1), I(-3)}, "[mpf('3.0')]"},
      {100, {I(1), I(-1), I(0)}, "[mpf('0.0'), mpf('1.0')]"},
      {100, {I(1), I(0), I(1)}, "[-1j, 1j]"},
      {100, {C(1, 0), I(0), I(1)}, "[-1j, 1j]"},  // a complex 1 + 0i leads as 1
      {100, {I(2), I(0), I(-8)}, "[mpf('-2.0'), mpf('2.0')]"},
      {100, {C(0, 2), I(4)}, "[2j]"},
      {100, {I(0), I(1), I(1)}, nullptr, zero_division_error()},
      {100, {C(0, 0), I(1), I(1)}, nullptr, zero_division_error()},
      {100, {I(1), I(0), I(0)}, nullptr, stalled},
      {100, {I(1), I(-4), I(6), I(-4), I(1)}, nullptr, stalled},
      // A NaN correction is not a converged one.
      {100, {I(1), F(NAN)}, nullptr, stalled},
      {100, {I(1), I(1), F(NAN)}, nullptr, stalled},
      {113, {}, nullptr, zero},
      {113, {I(0)}, nullptr, zero},
      {113, {C(0, 0)}, nullptr, zero},
      {113, {I(5)}, "[]"},
      // Not every item is a number: the double path answers (and fails).
      {113, {S("a"), I(1)}, nullptr, type_error("a number is required")},
      {113, {new_list({}), I(1)}, nullptr, type_error("a number is required")},
  };
  for (const auto& c : cases) run_polyroots(c);
}

TEST(mp_roots_test, precision_of_the_roots) {
  PrecisionGuard g;
  for (uint64_t prec : {54u, 100u, 1000u}) {
    SCOPED_TRACE(prec);
    set_precision_bits(prec);
    auto r = mpmath_polyroots(list({I(1), I(0), I(-2)}));
    ASSERT_TRUE(r);
    const ValueVec& roots = seq_of(*r);
    ASSERT_EQ(roots.size(), 2u);
    ASSERT_TRUE(roots[0].is_mpf() && roots[1].is_mpf());
    BigFloat sqrt2(prec);
    mpfr_sqrt_ui(sqrt2.get(), 2, MPFR_RNDN);
    EXPECT_LE(ulps(mpf_of(roots[1]), sqrt2, prec), 1);
    mpfr_neg(sqrt2.get(), sqrt2.get(), MPFR_RNDN);
    EXPECT_LE(ulps(mpf_of(roots[0]), sqrt2, prec), 1);
  }
  // Complex roots carry doubles even at 1000 bits.
  set_precision_bits(1000);
  auto c = mpmath_polyroots(list({I(1), I(2), I(2)}));
  ASSERT_TRUE(c);
  EXPECT_EQ(value_repr(*c), "[(-1-1j), (-1+1j)]");
}

TEST(mp_roots_test, complex_helpers) {
  const uint64_t p = 100;
  auto mc = [](double re, double im) { return MpComplex{BigFloat::from_double(re, 64), BigFloat::from_double(im, 64)}; };
  auto q = mp_complex_div(mc(1, 2), mc(3, -4), p);
  ASSERT_TRUE(q);
  EXPECT_EQ(bigfloat_to_f64(q->re), -0.2);  // (1+2i)/(3-4i) = -0.2 + 0.4i
  EXPECT_EQ(bigfloat_to_f64(q->im), 0.4);
  EXPECT_EQ(mp_complex_div(mc(1, 2), mc(0, -0.0), p).error(), zero_division_error());
  EXPECT_EQ(bigfloat_to_f64(mp_complex_abs(mc(3, -4), p)), 5.0);
  EXPECT_EQ(bigfloat_to_f64(mp_complex_abs(mc(-3, 0), p)), 3.0);
  EXPECT_EQ(bigfloat_to_f64(mp_complex_abs(mc(0, -2), p)), 2.0);
  EXPECT_TRUE(mp_complex_abs(mc(NAN, 0), p).is_nan());
  EXPECT_TRUE(mp_complex_abs(mc(HUGE_VAL, 1), p).is_inf());
  EXPECT_TRUE(mp_complex_abs(mc(NAN, 1), p).is_nan());

  EXPECT_TRUE(only_known_keywords({}));
  const std::string_view known[] = {"error", "extraprec", "maxsteps"};
  EXPECT_TRUE(only_known_keywords(known));
  const std::string_view unknown[] = {"error", "cleanup"};
  EXPECT_FALSE(only_known_keywords(unknown));
}

}  // namespace
}  // namespace jx
