// Result building (make_result, clean_output) and the input validation
// helpers (require and its family, confidence_z).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hvnc/helpers.h"
#include "jx/budget.h"
#include "jx/convert.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

// Stands for +inf in the cases below: clean_output keeps it as "inf", while require_positive and
// require_finite refuse it.
constexpr double kInf = std::numeric_limits<double>::infinity();
// A quiet NaN, which clean_output passes through as "nan" and every require routine here refuses.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using hvnc_test::b;
using hvnc_test::f;
using hvnc_test::frac;
using hvnc_test::i;
using hvnc_test::list;
using hvnc_test::outcome;  // "ok {repr}" or "err {Kind} {message}"
using hvnc_test::s;
using hvnc_test::tuple;

// [SECTION] Result building

struct CleanCase {
  // A label for SCOPED_TRACE, so a failing case names itself in the test output.
  const char* what;
  ScriptValue x;
  // The expected outcome text: "ok " and the cleaned value's repr, or "err " with the error kind
  // and message.
  const char* result;
};

// Floats are rounded to 12 significant digits rather than to a fixed number of decimals, so
// -1e-300 survives while 1.5e20 + 12345 becomes 1.5e+20. Fractions and a zero complex become
// floats, and tuples become lists. Bools, ints, strings and None pass unchanged. A dict or a
// nonzero complex anywhere in the value is a Type error.
TEST(helpers_test, clean_output) {
  const CleanCase cases[] = {
      {"-0.0", f(-0.0), "ok 0.0"},
      {"zero Fraction", frac(0, 1), "ok 0.0"},
      {"0j", ScriptValue::from_complex(0.0, -0.0), "ok 0.0"},
      {"small is not zero", f(-1e-300), "ok -1e-300"},
      {"1/3", f(1.0 / 3.0), "ok 0.333333333333"},
      {"2/3 rounds up at the twelfth digit", f(2.0 / 3.0), "ok 0.666666666667"},
      {"1.5e20 + 12345", f(1.5e20 + 12345.0), "ok 1.5e+20"},
      {"2.5", f(2.5), "ok 2.5"},
      {"0.1 + 0.2", f(0.1 + 0.2), "ok 0.3"},
      {"Fraction 1/3", frac(1, 3), "ok 0.333333333333"},
      {"+inf", f(kInf), "ok inf"},
      {"-inf", f(-kInf), "ok -inf"},
      {"nan", f(kNaN), "ok nan"},
      {"True stays a bool", b(true), "ok True"},
      {"an int stays an int", i(3), "ok 3"},
      {"a str, even one that reads as a number", s("1.50000000000001"), "ok '1.50000000000001'"},
      {"None", ScriptValue(), "ok None"},
      {"tuples become lists at every depth", tuple({f(1.0000000000001), tuple({i(2), ScriptValue()})}),
       "ok [1.0, [2, None]]"},
      {"a dict", jx::new_dict({}), "err Type a number is required"},
      {"1j", ScriptValue::from_complex(0.0, 1.0), "err Type a number is required"},
      {"a list holding a dict", list({f(1.0), jx::new_dict({})}), "err Type a number is required"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is cleaned on its own, so an error in one case cannot change what later cases see.
    EXPECT_EQ(outcome(hvnc::clean_output(c.x)), c.result);
  }
  // The negative zero leaves as a positive one.
  EXPECT_FALSE(std::signbit(hvnc::clean_output(f(-0.0))->as_float()));
}

// The nested list is the proof: cleaning must build new lists at every depth, not only a new outer
// one.
TEST(helpers_test, clean_output_never_changes_its_argument) {
  const ScriptValue inner = list({f(0.1 + 0.2)});
  const ScriptValue x = list({inner});
  const ScriptValue y = *hvnc::clean_output(x);
  // The inner list keeps the unrounded sum, so the copy reaches below the top level.
  EXPECT_EQ(jx::value_repr(x), "[[0.30000000000000004]]");
  EXPECT_EQ(jx::value_repr(y), "[[0.3]]");
  EXPECT_FALSE(y.same_payload(x));
}

// make_result cleans each value of a dict into a new dict and keeps the insertion order (b before
// a).
TEST(helpers_test, make_result) {
  const ScriptValue d = jx::new_dict({{s("b"), f(0.1 + 0.2)}, {s("a"), i(2)}});
  const auto r = hvnc::make_result(d);
  EXPECT_EQ(outcome(r), "ok {'b': 0.3, 'a': 2}");
  EXPECT_FALSE(r->same_payload(d));
  EXPECT_EQ(jx::value_repr(d), "{'b': 0.30000000000000004, 'a': 2}");  // left as it was
  EXPECT_EQ(outcome(hvnc::make_result(jx::new_dict({}))), "ok {}");
  // A dict held as a value is refused in the same way that clean_output refuses one.
  EXPECT_EQ(outcome(hvnc::make_result(jx::new_dict({{s("x"), f(1.0)}, {s("y"), jx::new_dict({})}}))),
            "err Type a number is required");
  // These messages name .items: the argument is read through its items, so anything that is not a
  // dict fails there.
  EXPECT_EQ(outcome(hvnc::make_result(list({}))), "err Unsupported method .items");
  EXPECT_EQ(outcome(hvnc::make_result(s("x"))), "err Unsupported str.items");
}

// [SECTION] Input validation

struct RequireCase {
  const char* what;
  // Points to the overload that takes the label as a value; the text-label overloads are checked
  // separately below.
  jx::ScriptResult (*routine)(const ScriptValue&, const ScriptValue&);
  ScriptValue values;
  const char* result;
};

TEST(helpers_test, require_family) {
  // The cast picks the (ScriptValue, ScriptValue) overload out of the overload set. Without it the
  // name is ambiguous, because text-label overloads of the same routine also exist.
  const auto positive = static_cast<jx::ScriptResult (*)(const ScriptValue&, const ScriptValue&)>(hvnc::require_positive);
  const auto nonnegative =
      static_cast<jx::ScriptResult (*)(const ScriptValue&, const ScriptValue&)>(hvnc::require_nonnegative);
  const auto finite = static_cast<jx::ScriptResult (*)(const ScriptValue&, const ScriptValue&)>(hvnc::require_finite);
  // The label passed at the call below ("the dose D") is written ahead of the rule it breaks.
  const char* kPos = "err Value the dose D must be a positive number";
  // Only int and float values count as numbers here. True, a Fraction and a str holding a digit
  // are all refused, though they compare or read as numbers. An empty tuple passes because there
  // is nothing to check.
  const RequireCase cases[] = {
      {"True is no number, although it equals 1", positive, tuple({b(true)}), kPos},
      {"0", positive, tuple({i(0)}), kPos},
      {"-0.0", positive, tuple({f(-0.0)}), kPos},
      {"NaN", positive, tuple({f(kNaN)}), kPos},
      {"+inf", positive, tuple({f(kInf)}), kPos},
      {"Fraction", positive, tuple({frac(1, 2)}), kPos},
      {"1e-300", positive, tuple({f(1e-300)}), "ok None"},
      {"int 3", positive, tuple({i(3)}), "ok None"},
      {"the second value fails", positive, tuple({f(1.0), f(-2.0), f(kNaN)}), kPos},
      {"empty", positive, tuple({}), "ok None"},
      {"a list is walked too", positive, list({f(2.0), f(0.0)}), kPos},
      {"not iterable", positive, f(1.0), "err Type object is not iterable"},
      {"-0.0 is zero or positive", nonnegative, tuple({f(-0.0)}), "ok None"},
      {"-1e-300", nonnegative, tuple({f(-1e-300)}), "err Value the dose D must be zero or positive"},
      {"int 5 is finite", finite, tuple({i(5)}), "ok None"},
      {"a str holding 5", finite, tuple({s("5")}), "err Value the dose D must be a finite number"},
      {"Fraction 1/2", finite, tuple({frac(1, 2)}), "err Value the dose D must be a finite number"},
      {"-inf", finite, tuple({f(-kInf)}), "err Value the dose D must be a finite number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same label goes to every case, so the expected texts differ only in the rule they name.
    EXPECT_EQ(outcome(c.routine(s("the dose D"), c.values)), c.result);
  }
  // A label is any value, written with str().
  EXPECT_EQ(outcome(hvnc::require_positive(i(7), tuple({i(0)}))), "err Value 7 must be a positive number");
  // An int beyond the double range fails its conversion; that is no refusal.
  const ScriptValue huge = jx::int_from_bigint(mpz_class("1" + std::string(400, '0')));
  // Ten to the power 400 cannot become a double, so the error kind is Overflow, not Value. Only
  // the first 12 characters are compared, which leaves the message text itself free.
  EXPECT_EQ(outcome(hvnc::require_positive(s("x"), tuple({huge}))).substr(0, 12), "err Overflow");
  // The text-label overloads agree.
  EXPECT_EQ(outcome(hvnc::require_positive("the dose D", {f(1.0), f(0.0)})), kPos);
  EXPECT_EQ(outcome(hvnc::require_nonnegative("the dose D", {f(0.0)})), "ok None");
  EXPECT_EQ(outcome(hvnc::require_finite("the dose D", {f(kNaN)})), "err Value the dose D must be a finite number");
}

TEST(helpers_test, require_charges_the_work_budget) {
  // With an allowance of one, the first call uses it up and the second call fails at its
  // comparison.
  jx::set_work_allowance(1);  // one comparison with 0 allowed
  EXPECT_EQ(outcome(hvnc::require_positive("x", {f(1.0)})), "ok None");
  EXPECT_EQ(outcome(hvnc::require_positive("x", {f(1.0)})), "err Unsupported work limit");
  // Lifts the limit, so that the allowance of one does not reach tests that run later.
  jx::clear_work_limit();
}

// The condition is tested for truth, so an empty list fails. The message is the second argument
// written with str(), which turns 42 into "42".
TEST(helpers_test, require) {
  EXPECT_EQ(outcome(hvnc::require(b(true), s("no"))), "ok None");
  EXPECT_EQ(outcome(hvnc::require(list({}), s("empty"))), "err Value empty");
  EXPECT_EQ(outcome(hvnc::require(i(0), i(42))), "err Value 42");
  EXPECT_EQ(outcome(hvnc::require(false, "the height must lie between 0.3 and 2.8 m")),
            "err Value the height must lie between 0.3 and 2.8 m");
}

// strict_low excludes 0 and strict_high excludes 1. Otherwise both ends are in range, so the int 1
// passes.
TEST(helpers_test, require_fraction) {
  const char* kBetween = "err Value f must be a fraction between 0 and 1";
  struct Case {
    ScriptValue x;
    bool strict_low, strict_high;
    const char* result;
  };
  // 1.0000000000000002 is the next double above 1, so the upper bound is exact with no tolerance.
  // NaN fails the finiteness check before either bound is tested.
  const Case cases[] = {
      {f(0.0), true, false, kBetween},  {f(0.0), false, false, "ok None"}, {f(1.0), false, false, "ok None"},
      {f(1.0), false, true, kBetween},  {f(0.5), true, true, "ok None"},   {i(1), false, false, "ok None"},
      {f(1.0000000000000002), false, false, kBetween},  {f(-1e-300), false, false, kBetween},
      {f(kNaN), false, false, "err Value f must be a finite number"},  // before the bounds
  };
  for (const auto& c : cases) {
    // The trace names the value and the strict ends, because the cases have no label field.
    SCOPED_TRACE(jx::value_repr(c.x) + (c.strict_low ? " low" : "") + (c.strict_high ? " high" : ""));
    EXPECT_EQ(outcome(hvnc::require_fraction(s("f"), c.x, b(c.strict_low), b(c.strict_high))), c.result);
  }
}

// A float is refused even when it is whole (3.0), and so is a bool. On success the value itself is
// returned, and a fractional minimum such as 2.5 is printed as given.
TEST(helpers_test, require_whole_at_least) {
  EXPECT_EQ(outcome(hvnc::require_whole_at_least(s("n"), f(3.0), i(1))),
            "err Value n must be a whole number of at least 1");
  EXPECT_EQ(outcome(hvnc::require_whole_at_least(s("n"), b(true), i(0))),
            "err Value n must be a whole number of at least 0");
  EXPECT_EQ(outcome(hvnc::require_whole_at_least(s("n"), i(5), i(1))), "ok 5");
  EXPECT_EQ(outcome(hvnc::require_whole_at_least(s("n"), i(1), i(1))), "ok 1");
  EXPECT_EQ(outcome(hvnc::require_whole_at_least(s("n"), i(0), i(1))),
            "err Value n must be a whole number of at least 1");
  EXPECT_EQ(outcome(hvnc::require_whole_at_least(s("n"), i(2), f(2.5))),
            "err Value n must be a whole number of at least 2.5");
}

// Only int and float count, so True, a Fraction and the str "3" are all False. -1e308 is finite
// and counts.
TEST(helpers_test, is_finite_number) {
  EXPECT_EQ(outcome(hvnc::is_finite_number(b(true))), "ok False");
  EXPECT_EQ(outcome(hvnc::is_finite_number(s("3"))), "ok False");
  EXPECT_EQ(outcome(hvnc::is_finite_number(f(kNaN))), "ok False");
  EXPECT_EQ(outcome(hvnc::is_finite_number(i(0))), "ok True");
  EXPECT_EQ(outcome(hvnc::is_finite_number(f(-1e308))), "ok True");
  EXPECT_EQ(outcome(hvnc::is_finite_number(frac(1, 2))), "ok False");
}

// {level, z}: generated by tools/gen/confidence_z_table.py (CPython 3.11's
// -statistics.NormalDist().inv_cdf((1 - c) / 2.0)).
constexpr double kConfidenceZ[][2] = {
    {0.5, 0.6744897501960817},
    {0.6, 0.8416212335729142},
    {0.68, 0.9944578832097535},
    {0.8, 1.2815515655446008},
    {0.85, 1.4395314709384557},
    {0.9, 1.6448536269514726},
    {0.95, 1.9599639845400536},
    {0.975, 2.2414027276049446},
    {0.99, 2.5758293035489},
    {0.995, 2.807033768343803},
    {0.999, 3.2905267314918945},
    {0.9999, 3.89059188641312},
    {0.99999, 4.417173413470006},
    {0.999999, 4.891638475692932},
    {0.9999999, 5.326723886480145},
    {0.9999999990686774, 6.12075628597194},
    {0.9999999999999991, 8.041399959096541},
    {0.999999999999, 7.130509892879272},
    {0.9999999999999998, 8.209536151601386},
};

// The results must match the table bit for bit, with no tolerance. ASSERT stops at the first level
// that returns an error and prints that error's message.
TEST(helpers_test, confidence_z) {
  for (const auto& [c, z] : kConfidenceZ) {
    SCOPED_TRACE(c);
    const auto r = hvnc::confidence_z(f(c));
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->as_float(), z);
  }
  const char* kFraction = "err Value the confidence level must be a fraction such as 0.95 (or 95%)";
  // Neither 1 nor 95 is taken as a percentage here. The accepted range includes 0.5 but not 1.
  EXPECT_EQ(outcome(hvnc::confidence_z(i(1))), kFraction);
  EXPECT_EQ(outcome(hvnc::confidence_z(i(95))), kFraction);
  // This is the largest double below 0.5, so 0.5 itself, from the table, is the lowest level
  // accepted.
  EXPECT_EQ(outcome(hvnc::confidence_z(f(0.49999999999999994))), kFraction);
  // True gets the finite-number message, not the fraction one, so the type check runs before the
  // range check.
  EXPECT_EQ(outcome(hvnc::confidence_z(b(true))), "err Value the confidence level must be a finite number");
  EXPECT_EQ(outcome(hvnc::confidence_z(f(kNaN))), "err Value the confidence level must be a finite number");
  // The largest level below 1, whose 0.5 + c / 2 rounds to 1, is refused in
  // the level's own words (it once gave the quantile's "p must be in the
  // range 0.0 < p < 1.0", a message about an internal p); the next one down
  // is a level (the table's last row).
  EXPECT_EQ(outcome(hvnc::confidence_z(f(std::nextafter(1.0, 0.0)))), kFraction);
}

}  // namespace
