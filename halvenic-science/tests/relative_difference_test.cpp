// relative_difference: agreement of the self-check's two runs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hvnc/procedure.h"
#include "jx/budget.h"
#include "jx/convert.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

// Cases with no agreement (two infinities, NaN, mismatched kinds, lengths or strings, complex
// values, dicts) expect +inf as their result rather than an error.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using hvnc_test::b;
using hvnc_test::f;
using hvnc_test::i;
using hvnc_test::list;
using hvnc_test::s;
using hvnc_test::tuple;

// One table row: the two values compared and the exact float that relative_difference must return,
// with "what" naming the row in the failure trace.
struct Case {
  const char* what;
  ScriptValue a, b;
  double expected;
};

TEST(relative_difference_test, table) {
  // The rows trace the rule |a - b| divided by the larger magnitude: 2 against 1 gives 1/2 = 0.5,
  // 1 against -1 gives 2/1 = 2.0, and for lists the largest term counts, so [[4], 1] against [[3],
  // 1] gives 1/4 = 0.25.
  const Case cases[] = {
      {"equal", f(1.0), f(1.0), 0.0},
      {"2 against 1", f(2.0), f(1.0), 0.5},
      {"1 against -1", f(1.0), f(-1.0), 2.0},
      {"0 against 5", f(0.0), f(5.0), 1.0},
      {"both below 1e-15", f(0.0), f(1e-16), 0.0},
      {"1e-15 is not below", f(0.0), f(1e-15), 1.0},
      {"0 against -0", f(0.0), f(-0.0), 0.0},
      // Two infinities are no agreement: neither run has a value.
      {"+inf against +inf", f(kInf), f(kInf), kInf},
      {"-inf against -inf", f(-kInf), f(-kInf), kInf},
      {"[+inf] against [+inf]", list({f(kInf)}), list({f(kInf)}), kInf},
      {"+inf against -inf", f(kInf), f(-kInf), kInf},
      {"NaN against NaN", f(kNaN), f(kNaN), kInf},
      {"NaN against 1", f(kNaN), f(1.0), kInf},
      {"int 3 against 3.0", i(3), f(3.0), 0.0},
      {"True against 1", b(true), i(1), 0.0},
      {"True against False", b(true), b(false), kInf},
      {"str abc against abc", s("abc"), s("abc"), 0.0},
      {"abc against abd", s("abc"), s("abd"), kInf},
      {"a str against a number", s("1"), f(1.0), kInf},
      {"None against None", ScriptValue(), ScriptValue(), 0.0},
      {"None against 0.0", ScriptValue(), f(0.0), kInf},
      {"a list against a tuple", list({f(1.0), i(2)}), tuple({f(1.0), f(2.0)}), 0.0},
      {"a list against a number", list({f(1.0)}), f(1.0), kInf},
      {"lengths 2 and 3", list({f(1.0), f(2.0)}), list({f(1.0), f(2.0), f(3.0)}), kInf},
      {"the larger term", list({f(1.0), f(2.0)}), list({f(1.0), f(2.2)}), std::fabs(2.0 - 2.2) / 2.2},
      {"nested", list({list({f(4.0)}), f(1.0)}), list({list({f(3.0)}), f(1.0)}), 0.25},
      {"two empty lists", list({}), tuple({}), 0.0},
      {"a NaN item makes its term +inf", list({f(kNaN), f(1.0)}), list({f(kNaN), f(1.0)}), kInf},
      {"complex against itself", ScriptValue::from_complex(1, 2), ScriptValue::from_complex(1, 2), kInf},
      {"a dict", jx::new_dict({}), jx::new_dict({}), kInf},
      {"Fraction 1/2 against 0.5", jx::fraction_value(jx::Rational::from_ints(1, 2)), f(0.5), 0.0},
  };
  // Each case must succeed and give a float, and the comparison is exact, so an expected value
  // such as |2.0 - 2.2| / 2.2 is written as the same expression the code computes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = hvnc::relative_difference(c.a, c.b);
    ASSERT_TRUE(r) << r.error().message;
    ASSERT_TRUE(r->is_float());
    EXPECT_EQ(r->as_float(), c.expected);
  }
}

TEST(relative_difference_test, failures_pass_up) {
  // The integer 10^1000 is far beyond the double range, so even two equal copies fail with
  // Overflow instead of giving 0.0.
  const ScriptValue huge = jx::int_from_bigint(mpz_class("1" + std::string(1000, '0')));
  const auto r = hvnc::relative_difference(huge, huge);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, jx::ErrorKind::Overflow);

  // An allowance of zero makes the first charged step fail, and that failure passes up as the
  // error.
  jx::set_work_allowance(0);
  const auto w = hvnc::relative_difference(f(1.0), f(2.0));
  // The limit is cleared before the ASSERT below, because a failing ASSERT leaves the test at once
  // and would otherwise keep the limit set.
  jx::clear_work_limit();
  ASSERT_FALSE(w);
  EXPECT_EQ(error_debug_text(w.error()), "Unsupported(\"work limit\")");
  // Equal values charge one subtraction and nothing more.
  jx::set_work_allowance(1);
  EXPECT_TRUE(hvnc::relative_difference(f(1.0), f(1.0)));
  jx::clear_work_limit();
}

}  // namespace
