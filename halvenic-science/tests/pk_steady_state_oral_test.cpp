// Repeated oral dosing at steady state: the peak, its time and the trough,
// the checks in order (bioavailability, dose group, rates), the symmetry of
// the peak time in ka and k, and the answer end to end.
#include <gtest/gtest.h>

#include <cmath>

#include "hvnc/model.h"
#include "procedures/pk/pk.h"
#include "jx/solve.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

// Expected body messages: result_text prefixes a refusal with Value:, so these are the procedure's
// own messages as a direct caller sees them.
constexpr const char* kBateman = "Value: ka equals k: the Bateman form does not apply (ka = k is not covered)";
constexpr const char* kFraction = "Value: the bioavailability F must be a fraction between 0 and 1";
constexpr const char* kDose = "Value: the dose D, the volume V and the interval tau must be a positive number";

using hvnc_test::f;

// Calls the procedure with bare floats and no units, so the results come out in whatever units the
// inputs share, here mg, L and h.
jx::ScriptResult run(double F, double D, double V, double ka, double k, double tau) {
  return hvnc::procedure_hvnc_pk_steady_state_oral(f(F), f(D), f(V), f(ka), f(k), f(tau));
}

std::string body(double F, double D, double V, double ka, double k, double tau) {
  return hvnc_test::result_text(run(F, D, V, ka, k, tau));
}

TEST(pk_steady_state_oral_test, body) {
  struct Case {
    const char* what;
    double F, D, V, ka, k, tau;
    const char* result;
  };
  // Swapping ka and k keeps the peak time 1.63916843319 but divides both levels by ka/k = 8
  // (6.39474435162/0.799343043952 = 8), since the prefactor F D ka/(V(ka - k)) changes while the
  // bracketed sum only changes sign; F = 1 scales the example by 1/0.8.
  const Case cases[] = {
      // In mg, L and h: mg/L and h come out.
      {"example", 0.8, 250, 35, 1.2, 0.15, 8,
       "{'C_max_ss': 6.39474435162, 't_max_ss': 1.63916843319, 'C_min_ss': 2.81433487262}"},
      {"slow absorption: the same peak time", 0.8, 250, 35, 0.15, 1.2, 8,
       "{'C_max_ss': 0.799343043952, 't_max_ss': 1.63916843319, 'C_min_ss': 0.351791859077}"},
      {"F = 1", 1, 250, 35, 1.2, 0.15, 8,
       "{'C_max_ss': 7.99343043952, 't_max_ss': 1.63916843319, 'C_min_ss': 3.51791859077}"},
      {"F = 0", 0, 250, 35, 1.2, 0.15, 8, kFraction},
      {"F = 1.2", 1.2, 250, 35, 1.2, 0.15, 8, kFraction},
      {"F NaN", NAN, 250, 35, 1.2, 0.15, 8, "Value: the bioavailability F must be a finite number"},
      {"tau = 0", 0.8, 250, 35, 1.2, 0.15, 0, kDose},
      {"ka = k", 0.8, 250, 35, 0.15, 0.15, 8, kBateman},
      {"ka within a relative 1e-6 of k", 0.8, 250, 35, 0.15 * (1 + 5e-7), 0.15, 8, kBateman},
      // mpmath: t_max_ss = 3.21860185793987, C_max_ss = 5.0458263903571 (the
      // logarithm of a ratio next to 1 gave 3.21860185792 and 5.04582639037).
      {"ka = 0.9999 k", 0.8, 250, 35, 0.15 * 0.9999, 0.15, 8,
       "{'C_max_ss': 5.04582639036, 't_max_ss': 3.21860185794, 'C_min_ss': 4.22943079065}"},
      {"a zero rate", 0.8, 250, 35, 0, 0.15, 8,
       "Value: the rate constants ka and k must be a positive number"},
      // The dose group comes before the rates.
      {"D = 0 and ka = k", 0.8, 0, 35, 0.15, 0.15, 8, kDose},
  };
  // SCOPED_TRACE labels each failure with the case's what text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(body(c.F, c.D, c.V, c.ka, c.k, c.tau), c.result);
  }
}

// At steady state the trough at tau equals the level at 0: check it
// against the curve of the same superposition summed dose by dose.
TEST(pk_steady_state_oral_test, trough_is_the_sum_of_all_earlier_doses) {
  const double F = 0.8, D = 250, V = 35, ka = 1.2, k = 0.15, tau = 8;
  const auto r = run(F, D, V, ka, k, tau);
  ASSERT_TRUE(r);
  // The result dict lists C_max_ss, t_max_ss and C_min_ss in that order, so index 2 is the trough.
  const double c_min = jx::dict_of(*r)[2].second.as_float();
  // The single-dose Bateman prefactor; the dose given n tau before the trough adds c (exp(-k n
  // tau) - exp(-ka n tau)).
  const double c = F * D * ka / (V * (ka - k));
  double sum = 0;
  // With k tau = 1.2, each term is about exp(-1.2) = 0.30 of the one before, so 1999 doses take
  // the remainder far below the double precision of the sum.
  for (int n = 1; n < 2000; ++n) sum += c * (std::exp(-k * n * tau) - std::exp(-ka * n * tau));
  // A relative tolerance of 1e-11 leaves room for rounding in both the summed series and the
  // closed form.
  EXPECT_NEAR(c_min, sum, 1e-11 * sum);
}

// Through the request path the same example is converted to SI: 1.2 1/h becomes 1.2/3600 = 3.33e-4
// 1/s, and the peak time 1.63916843319 h comes back as 5901.00635948 s.
TEST(pk_steady_state_oral_test, answer) {
  const std::string request =
      R"j({"key":"hvnc_pk_steady_state_oral","inputs":{"F":0.8,"D":"250 mg","V":"35 L","ka":"1.2 1/h","k":"0.15 1/h","tau":"8 h"}})j";
  const std::string answer =
      R"j({"outcome":"SOLVED","message":"","value":0.00639474435162,"unit":"kg/m^3","solved_for":"C_max_ss",)j"
      R"j("si":[["F",0.8],["D",0.00025],["V",0.035],["ka",0.0003333333333333333],["k",0.000041666666666666665],["tau",28800.0]],)j"
      R"j("values":[["C_max_ss",0.00639474435162,"kg/m^3"],["t_max_ss",5901.00635948,"s"],["C_min_ss",0.00281433487262,"kg/m^3"]],)j"
      R"j("target":"C_max_ss","phrase":"steady-state peak",)j"
      R"j("assumptions":["equal doses at equal intervals","linear one-compartment model, first-order absorption","ka != k","the steady-state peak lies inside the interval"],)j"
      R"j("name":"Repeated oral dosing: steady-state peak, its time and the trough (a model calculation, not medical advice)",)j"
      R"j("equation":"superposition to steady state: C_ss(t) = F D ka/(V(ka - k)) [exp(-k t)/(1 - exp(-k tau)) - exp(-ka t)/(1 - exp(-ka tau))]; dC/dt = 0 for the peak"})j";
  EXPECT_EQ(hvnc_test::solve_text(request), answer);
  // With ka = k the request is refused after conversion: si still lists both rates, equal in SI.
  const std::string refused =
      R"j({"key":"hvnc_pk_steady_state_oral","inputs":{"F":0.8,"D":"250 mg","V":"35 L","ka":"0.15 1/h","k":"0.15 1/h","tau":"8 h"}})j";
  EXPECT_EQ(hvnc_test::solve_text(refused),
            R"j({"outcome":"INVALID_INPUT","message":"Repeated oral dosing: steady-state peak, its time and the trough (a model calculation, not medical advice): ka equals k: the Bateman form does not apply (ka = k is not covered).","value":null,"unit":null,"solved_for":"C_max_ss",)j"
            R"j("si":[["F",0.8],["D",0.00025],["V",0.035],["ka",0.000041666666666666665],["k",0.000041666666666666665],["tau",28800.0]]})j");
}

}  // namespace
