// The helpers over measured series: the log-linear fit and the
// concentration-time trapezoids, their refusals in order, and sums that do
// not depend on the order of the points.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "hvnc/helpers.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

using hvnc_test::f;
using hvnc_test::floats;
using hvnc_test::i;
using hvnc_test::list;
using hvnc_test::outcome;

// One row of a table test: a label for the failure trace, the two inputs, and the expected text
// from outcome, either "ok" and the result or "err", the error kind and its message.
struct SeriesCase {
  const char* what;
  // The inputs are script values, not vectors, so rows can mix ints with floats, hold a
  // non-number, or pass something that is not a list at all.
  ScriptValue x, y;
  const char* result;
};

TEST(series_helpers_test, fit_log_linear) {
  // This label is spliced into the positivity refusal, so the expected messages depend on it.
  const ScriptValue label = jx::new_str("the signals");
  // The pair is slope and intercept of ln y against x. For two points (1, 4) and (2, 2): slope
  // ln(2/4) = -ln 2 ≈ -0.693, intercept ln 4 + ln 2 = ln 8 ≈ 2.079. For a flat series of 5: slope
  // 0, intercept ln 5.
  const SeriesCase cases[] = {
      {"a decline", floats({1, 2, 4, 6, 8, 12}), floats({8.2, 6.9, 4.8, 3.4, 2.4, 1.2}),
       "ok (-0.17480482435139444, 2.2757327355255423)"},
      {"int times", list({i(1), i(2), i(4), i(6), i(8), i(12)}), floats({8.2, 6.9, 4.8, 3.4, 2.4, 1.2}),
       "ok (-0.17480482435139444, 2.2757327355255423)"},
      {"two points: the line through both", floats({1, 2}), floats({4, 2}),
       "ok (-0.6931471805599453, 2.0794415416798357)"},
      {"a flat series", floats({1, 2, 3}), floats({5, 5, 5}), "ok (0.0, 1.6094379124341003)"},
      {"empty lists", list({}), list({}), "err Value give at least two points"},
      {"one point", floats({1}), floats({4}), "err Value give at least two points"},
      {"lengths differ", floats({1, 2}), floats({4}), "err Value give one value per time"},
      {"a zero value", floats({1, 2}), floats({4, 0}), "err Value the signals must be positive (a logarithm is taken)"},
      {"a negative value", floats({1, 2}), floats({-4, 2}),
       "err Value the signals must be positive (a logarithm is taken)"},
      {"3 and 3.0 are equal times", list({i(3), f(3.0)}), floats({1, 2}), "err Value the times must not all be equal"},
      // The positivity check comes first.
      {"equal times and a zero value", floats({2, 2}), floats({1, 0}),
       "err Value the signals must be positive (a logarithm is taken)"},
      {"a value that does not compare", floats({1, 2}), list({f(-1.0), jx::new_str("x")}),
       "err Type '<' not supported"},
      {"no len", f(1.0), floats({1}), "err Type object has no len()"},
  };
  for (const auto& c : cases) {
    // Names the failing row in gtest's output, since every row shares one assertion.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(hvnc::fit_log_linear(c.x, c.y, label)), c.result);
  }
}

TEST(series_helpers_test, concentration_trapezoids) {
  // Every refusal message here starts with this label and a colon.
  const ScriptValue label = jx::new_str("IV profile");
  // Trapezoids: (0, 2) to (4, 6) gives (2 + 6) / 2 × 4 = 16; zeros at both ends give (0 + 2) / 2 +
  // (2 + 0) / 2 = 2.
  const SeriesCase cases[] = {
      {"two points", list({i(0), i(4)}), list({i(2), i(6)}), "ok 16.0"},
      {"zeros at both ends", floats({0, 1, 2}), floats({0, 2, 0}), "ok 2.0"},
      {"int series", list({i(0), i(1), i(2)}), list({i(0), i(2), i(0)}), "ok 2.0"},
      {"a profile", floats({0, 0.5, 1, 2, 4, 8}), floats({0, 4.1, 6.3, 5.2, 3.0, 0.9}), "ok 25.375"},
      {"lengths differ", floats({0, 1, 2}), floats({0, 2}),
       "err Value IV profile: give at least two times and as many concentrations"},
      {"two empty lists", list({}), list({}), "err Value IV profile: give at least two times and as many concentrations"},
      {"one point each", floats({0}), floats({1}), "err Value IV profile: give at least two times and as many concentrations"},
      {"a decrease", floats({0, 2, 1}), floats({1, 1, 1}), "err Value IV profile: the times must increase strictly"},
      {"a repeated time", floats({0, 1, 1}), floats({1, 1, 1}), "err Value IV profile: the times must increase strictly"},
      {"a negative concentration", floats({0, 1}), floats({1, -1}), "err Value IV profile: concentrations cannot be negative"},
      // The times are checked before the concentrations.
      {"both faults", floats({0, 0}), floats({1, -1}), "err Value IV profile: the times must increase strictly"},
      {"a time that does not compare", list({f(0.0), jx::new_str("1")}), floats({1, 1}),
       "err Type '<' not supported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(hvnc::concentration_trapezoids(c.x, c.y, label)), c.result);
  }
}

// Shuffling the points (times and values together) leaves the fit bit for
// bit; reordering the interval areas leaves the area bit for bit.
TEST(series_helpers_test, order_of_points) {
  // Times and values span many magnitudes (1e-3 to 7e5), so a sum taken in plain order would
  // likely round differently after a shuffle.
  std::vector<double> t = {1, 2, 4, 6, 8, 12, 0.1, 0.3, 1e3, 17};
  std::vector<double> c = {8.2, 6.9, 4.8, 3.4, 2.4, 1.2, 1e-3, 7e5, 0.3, 2.2};
  // The reference text from the unshuffled points; each shuffled fit must match it exactly.
  const std::string fit = outcome(hvnc::fit_log_linear(floats(t), floats(c), jx::new_str("C")));
  // A fixed seed makes the 20 permutations the same on every run.
  std::mt19937 rng(7);
  std::vector<size_t> idx(t.size());
  // One index permutation drives both vectors, so each time stays paired with its own value.
  for (size_t k = 0; k < idx.size(); ++k) idx[k] = k;
  for (int round = 0; round < 20; ++round) {
    std::shuffle(idx.begin(), idx.end(), rng);
    std::vector<double> ts, cs;
    for (size_t k : idx) {
      ts.push_back(t[k]);
      cs.push_back(c[k]);
    }
    SCOPED_TRACE(round);
    EXPECT_EQ(outcome(hvnc::fit_log_linear(floats(ts), floats(cs), jx::new_str("C"))), fit);
  }
  // Areas 1e16, 0.5 and 1.0: a plain left-to-right sum gives 1e16 in this
  // order and 1e16 + 2 in the reverse one.
  const std::string area =
      outcome(hvnc::concentration_trapezoids(floats({0, 1, 2, 3}), floats({2e16, 0, 1, 1}), jx::new_str("C")));
  // The exact sum 1e16 + 1.5 rounds to 1e16 + 2, because doubles near 1e16 are 2 apart.
  EXPECT_EQ(area, "ok 1.0000000000000002e+16");
  const std::string reversed =
      outcome(hvnc::concentration_trapezoids(floats({0, 1, 2, 3}), floats({1, 1, 0, 2e16}), jx::new_str("C")));
  // The reversed series yields the same three areas in the opposite order. Equal text shows the
  // total does not depend on the order of the terms.
  EXPECT_EQ(reversed, area);
}

}  // namespace
