// The terminal half-life fit: k, t_half and C0 from a log-linear fit, its
// refusals in check order, independence of the point order, and the answer
// end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "hvnc/model.h"
#include "procedures/pk/pk.h"
#include "jx/solve.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

// The count refusal is shared by two points and by unequal lengths, so the lengths are checked
// together with the minimum of three.
constexpr const char* kTooFew = "Value: give at least three times and as many concentrations";

// Takes the vectors by value and moves them into script lists, so callers can pass temporaries or
// keep their own copies.
std::string body(std::vector<double> t, std::vector<double> C) {
  return hvnc_test::result_text(
      hvnc::procedure_hvnc_pk_terminal_half_life_fit(hvnc_test::floats(std::move(t)), hvnc_test::floats(std::move(C))));
}

TEST(pk_terminal_half_life_fit_test, body) {
  struct Case {
    const char* what;
    std::vector<double> t, C;
    const char* result;
  };
  // With {0,1,2} and {8,4,2}, ln C falls by ln 2 per unit time, so the fit is exact: k =
  // 0.69314718056, t_half = ln 2/k = 1.0 and C0 = exp of the intercept = 8.0. Equal times leave
  // the slope undefined, a flat series gives slope 0, and both are refused after the positivity
  // check.
  const Case cases[] = {
      {"example", {1, 2, 4, 6, 8, 12}, {8.2, 6.9, 4.8, 3.4, 2.4, 1.2},
       "{'k': 0.174804824351, 't_half': 3.96526344814, 'C0': 9.73504961651}"},
      {"three points, the last valid count", {0, 1, 2}, {8, 4, 2}, "{'k': 0.69314718056, 't_half': 1.0, 'C0': 8.0}"},
      {"two points", {1, 2}, {4, 2}, kTooFew},
      {"lengths differ", {1, 2, 4}, {4, 2}, kTooFew},
      {"a rising series", {1, 2, 4}, {8.2, 9.1, 10.5},
       "Value: the concentrations do not decline (the fitted slope of ln C is not negative)"},
      {"a flat series: slope 0", {1, 2, 4}, {3, 3, 3},
       "Value: the concentrations do not decline (the fitted slope of ln C is not negative)"},
      {"equal times", {2, 2, 2}, {8, 4, 2}, "Value: the times must not all be equal"},
      // The positivity refusal comes before the equal times.
      {"a zero concentration and equal times", {2, 2, 2}, {8, 0, 2},
       "Value: the concentrations must be positive (a logarithm is taken)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(body(c.t, c.C), c.result);
  }
}

// The fit must not depend on the order of the points: ten shuffles with a fixed seed, so every run
// tests the same orders, must print the same text as the sorted input.
TEST(pk_terminal_half_life_fit_test, order_of_points) {
  std::vector<double> t = {1, 2, 4, 6, 8, 12}, C = {8.2, 6.9, 4.8, 3.4, 2.4, 1.2};
  const std::string expected = body(t, C);
  std::vector<size_t> idx = {0, 1, 2, 3, 4, 5};
  std::mt19937 rng(11);
  for (int round = 0; round < 10; ++round) {
    std::shuffle(idx.begin(), idx.end(), rng);
    std::vector<double> ts, cs;
    for (size_t k : idx) {
      ts.push_back(t[k]);
      cs.push_back(C[k]);
    }
    SCOPED_TRACE(round);
    EXPECT_EQ(body(ts, cs), expected);
  }
}

// The request gives t as a JSON array and C as a comma-separated string, and both are accepted;
// with plain numbers the outputs carry no unit, and k is per time unit of t.
TEST(pk_terminal_half_life_fit_test, answer) {
  const std::string request =
      R"j({"key":"hvnc_pk_terminal_half_life_fit","inputs":{"t":[1, 2, 4, 6, 8, 12],"C":"8.2, 6.9, 4.8, 3.4, 2.4, 1.2"}})j";
  const std::string answer =
      R"j({"outcome":"SOLVED","message":"","value":0.174804824351,"unit":"","solved_for":"k",)j"
      R"j("values":[["k",0.174804824351,""],["t_half",3.96526344814,""],["C0",9.73504961651,""]],)j"
      R"j("target":"k","phrase":"elimination rate constant, per time unit of t",)j"
      R"j("assumptions":["mono-exponential decline over the sampled times","all concentrations positive","unweighted least squares on ln C","at least three points"],)j"
      R"j("name":"Elimination rate constant and half-life from concentration data (log-linear fit)",)j"
      R"j("equation":"least-squares line ln C = ln C0 - k t; t_half = ln 2 / k"})j";
  EXPECT_EQ(hvnc_test::solve_text(request), answer);
}

}  // namespace
