// The two-compartment model after an IV bolus: micro-constants from the
// biexponential curve and the curve from the micro-constants. Bodies with SI
// floats (refusals in check order, the margins side by side) and answers end
// to end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hvnc/model.h"
#include "procedures/pk/pk.h"
#include "jx/solve.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

// A NaN rate must fail the positivity check, which comes first, so it gets kMicroPositive rather
// than kAlphaBeta.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Refusal texts as result_text renders them. Each case picks the one whose check fails first.
constexpr const char* kMicroPositive = "Value: D, A, alpha, B and beta must be a positive number";
constexpr const char* kAlphaBeta = "Value: alpha must exceed beta";
constexpr const char* kBolusPositive = "Value: D, V1, k10, k12 and k21 must be a positive number";
constexpr const char* kTime = "Value: the time t must be zero or positive";
constexpr const char* kDegenerate = "Value: the two exponents coincide (degenerate model)";

using hvnc_test::f;
using hvnc_test::solve_text;

// Calls the micro-constants procedure directly with bare floats, in the case's own units.
std::string micro(double D, double A, double alpha, double B, double beta) {
  return hvnc_test::result_text(hvnc::procedure_hvnc_pk_two_compartment_micro_constants(f(D), f(A), f(alpha), f(B), f(beta)));
}

// Calls the bolus procedure directly; its dict lists alpha, beta, A, B, then C at time t.
std::string bolus(double D, double V1, double k10, double k12, double k21, double t) {
  return hvnc_test::result_text(hvnc::procedure_hvnc_pk_two_compartment_bolus(f(D), f(V1), f(k10), f(k12), f(k21), f(t)));
}

TEST(pk_two_compartment_test, micro_constants_body) {
  struct Case {
    const char* what;
    double D, A, alpha, B, beta;
    std::string result;
  };
  // Shared so that the near-equal cases scale alpha from the very same double as beta.
  const double beta = 0.15;
  // Worked example: V1 = 100/(6+2) = 12.5, k21 = (6*0.15 + 2*1.5)/8 = 0.4875, and k10 =
  // 1.5*0.15/0.4875 = 0.461538. Then k12 = 1.65 - 0.4875 - 0.461538 = 0.700962, CL = 0.461538*12.5
  // = 5.7692 and Vss = 12.5*(1 + 0.700962/0.4875) = 30.4734. A relative gap of 1e-10 between alpha
  // and beta is still refused, while 2e-9 passes.
  const Case cases[] = {
      // The worked example in hours and litres.
      {"example", 100, 6, 1.5, 2, 0.15,
       "{'V1': 12.5, 'k10': 0.461538461538, 'k12': 0.700961538462, 'k21': 0.4875, 'CL': "
       "5.76923076923, "
       "'Vss': 30.4733727811}"},
      {"alpha below beta", 100, 6, 0.1, 2, beta, kAlphaBeta},
      {"alpha equal to beta", 100, 6, beta, 2, beta, kAlphaBeta},
      {"alpha above beta by a relative 1e-10", 100, 6, beta * (1 + 1e-10), 2, beta, kAlphaBeta},
      // k12 = 1.12499997744e-19 (mpmath); alpha + beta - k21 - k10 gave
      // -2.77555756156e-17, a negative rate constant.
      {"alpha above beta by a relative 2e-9", 100, 6, beta * (1 + 2e-9), 2, beta,
       "{'V1': 12.5, 'k10': 0.150000000225, 'k12': 1.12499997744e-19, 'k21': 0.150000000075, 'CL': "
       "1.87500000281, "
       "'Vss': 12.5}"},
      // Positivity first, even with alpha below beta.
      {"a zero coefficient", 100, 0, 0.1, 2, beta, kMicroPositive},
      {"a negative dose", -100, 6, 1.5, 2, beta, kMicroPositive},
      {"a NaN rate", 100, 6, kNaN, 2, beta, kMicroPositive},
      {"an infinite rate", 100, 6, INFINITY, 2, beta, kMicroPositive},
  };
  // Every case runs even after a failure, and SCOPED_TRACE names which one failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(micro(c.D, c.A, c.alpha, c.B, c.beta), c.result);
  }
}

TEST(pk_two_compartment_test, bolus_body) {
  struct Case {
    const char* what;
    double D, V1, k10, k12, k21, t;
    std::string result;
  };
  // Worked example: s = 0.2+0.5+0.3 = 1 and k10 k21 = 0.06. The roots are (1 ± sqrt(0.76))/2 =
  // 0.93589 and 0.06411. A = 10*(0.93589-0.3)/0.87178 = 7.2942 and B = 10*(0.3-0.06411)/0.87178 =
  // 2.7058. A bad rate is checked before the time, so a zero k10 with t = -1 gets kBolusPositive.
  const Case cases[] = {
      {"example in hours and litres", 100, 10, 0.2, 0.5, 0.3, 4,
       "{'alpha': 0.935889894354, 'beta': 0.0641101056459, 'A': 7.29415733871, 'B': 2.70584266129, "
       "'C': 2.26643451993}"},
      // At t = 0 the concentration is A + B = D / V1.
      {"t = 0", 100, 10, 0.2, 0.5, 0.3, 0,
       "{'alpha': 0.935889894354, 'beta': 0.0641101056459, 'A': 7.29415733871, 'B': 2.70584266129, 'C': 10.0}"},
      // s rounds to 2 and both roots to 1.
      {"k12 = 1e-20: degenerate", 1, 1, 1, 1e-20, 1, 1, kDegenerate},
      // mpmath: alpha 1.000001, beta 0.9999990000005, A 0.50000025, B 0.49999975
      // (s * s - 4 k10 k21 cancelled here to 4.4e-5 relative).
      {"k12 = 1e-12 passes", 1, 1, 1, 1e-12, 1, 0,
       "{'alpha': 1.000001, 'beta': 0.999999000001, 'A': 0.50000025, 'B': 0.49999975, 'C': 1.0}"},
      {"a negative time", 100, 10, 0.2, 0.5, 0.3, -1, kTime},
      {"a NaN time", 100, 10, 0.2, 0.5, 0.3, kNaN, kTime},
      // A bad rate constant is reported before a bad time.
      {"a zero rate and a negative time", 100, 10, 0, 0.5, 0.3, -1, kBolusPositive},
      {"a zero volume", 100, 0, 0.2, 0.5, 0.3, 4, kBolusPositive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bolus(c.D, c.V1, c.k10, c.k12, c.k21, c.t), c.result);
  }
}

// The roots keep the sum and the product of the micro-constants.
TEST(pk_two_compartment_test, bolus_roots) {
  // Each triple is k10, k12, k21. They span five orders of magnitude, and {1, 1, 1} gives s = 3
  // and product 1.
  const double rates[][3] = {{0.2, 0.5, 0.3}, {1e-5, 3.0, 2e-4}, {7.0, 1e-3, 0.9}, {1.0, 1.0, 1.0}};
  for (const auto& r : rates) {
    SCOPED_TRACE(std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]));
    // D = V1 = 1 and t = 0 make the roots the only thing under test.
    const auto out = hvnc::procedure_hvnc_pk_two_compartment_bolus(f(1), f(1), f(r[0]), f(r[1]), f(r[2]), f(0));
    // On a refusal, the error's message is printed, so the failing triple's reason is visible.
    ASSERT_TRUE(out) << out.error().message;
    const auto& d = jx::dict_of(*out);
    // alpha and beta are the first two entries of the result dict.
    const double alpha = d[0].second.as_float(), beta = d[1].second.as_float();
    EXPECT_GT(alpha, beta);
    // The roots of x^2 - s x + k10 k21 have product k10 k21 and sum s. For 0.2, 0.5, 0.3 these are
    // 0.06 and 1.0, each within a relative 1e-11.
    EXPECT_NEAR(alpha * beta, r[0] * r[2], 1e-11 * r[0] * r[2]);
    EXPECT_NEAR(alpha + beta, r[0] + r[1] + r[2], 1e-11 * (r[0] + r[1] + r[2]));
  }
}

// End to end through the request text: unit strings are converted to SI, checked and solved, and
// the answer is written as JSON text.
TEST(pk_two_compartment_test, answers) {
  const std::string micro_context =
      R"j("target":"k21","phrase":"central volume","assumptions":["IV bolus, linear two-compartment model, elimination from the central compartment","alpha > beta > 0, A > 0, B > 0"],)j"
      R"j("name":"Two-compartment model: micro-constants, clearance and Vss from a biexponential curve (a model calculation, not medical advice)",)j"
      R"j("equation":"V1 = D/(A + B); k21 = (A beta + B alpha)/(A + B); k10 = alpha beta / k21; k12 = alpha + beta - k21 - k10; CL = k10 V1; Vss = V1 (1 + k12/k21)"})j";
  const std::string bolus_name =
      "Two-compartment IV bolus: macro-constants and concentration from micro-constants (a model calculation, not "
      "medical advice)";
  const std::string bolus_context =
      R"j("target":"C","phrase":"fast (distribution) rate constant","assumptions":["linear two-compartment model, elimination from the central compartment","alpha > beta"],)j"
      R"j("name":")j" + bolus_name + R"j(",)j"
      R"j("equation":"alpha, beta roots of x^2 - (k10 + k12 + k21) x + k10 k21 = 0; A = (D/V1)(alpha - k21)/(alpha - beta), B = (D/V1)(k21 - beta)/(alpha - beta)"})j";
  // Inputs in SI: 100 mg = 1e-4 kg, 10 L = 0.01 m^3, 0.2/h = 0.2/3600 = 5.5556e-5 1/s and 4 h =
  // 14400 s. The values in the answer are in those units, e.g. A = 7.294 mg/L = 0.007294 kg/m^3.
  const std::string bolus_si =
      R"j("si":[["D",0.00009999999999999999],["V1",0.01],["k10",0.00005555555555555556],["k12",0.0001388888888888889],["k21",0.00008333333333333333],["t",14400.0]])j";
  struct Case {
    std::string request, answer;
  };
  // The micro-constants case must also show V1 = 0.0125 m^3 and CL = 5.769 L/h = 1.6026e-6 m^3/s.
  // The degenerate input is given in SI units, so its si list repeats the numbers unchanged, and
  // the refusal ends with the name prefix and a full stop. The missing t gives NEEDS_INPUT with no
  // solved_for or si.
  const Case cases[] = {
      {R"j({"key":"hvnc_pk_two_compartment_micro_constants","inputs":{"D":"100 mg","A":"6 mg/L","alpha":"1.5 1/h","B":"2 mg/L","beta":"0.15 1/h"}})j",
       R"j({"outcome":"SOLVED","message":"","value":0.000135416666667,"unit":"1/s","solved_for":"k21",)j"
       R"j("si":[["D",0.00009999999999999999],["A",0.006],["alpha",0.00041666666666666664],["B",0.002],["beta",0.000041666666666666665]],)j"
       R"j("values":[["V1",0.0125,"m^3"],["k10",0.000128205128205,"1/s"],["k12",0.000194711538462,"1/s"],["k21",0.000135416666667,"1/s"],["CL",1.60256410256e-6,"m^3/s"],["Vss",0.0304733727811,"m^3"]],)j" +
           micro_context},
      {R"j({"key":"hvnc_pk_two_compartment_micro_constants","inputs":{"D":"100 mg","A":"6 mg/L","alpha":"0.1 1/h","B":"2 mg/L","beta":"0.15 1/h"}})j",
       R"j({"outcome":"INVALID_INPUT","message":"Two-compartment model: micro-constants, clearance and Vss from a biexponential curve (a model calculation, not medical advice): alpha must exceed beta.","value":null,"unit":null,"solved_for":"k21",)j"
       R"j("si":[["D",0.00009999999999999999],["A",0.006],["alpha",0.00002777777777777778],["B",0.002],["beta",0.000041666666666666665]]})j"},
      {R"j({"key":"hvnc_pk_two_compartment_bolus","inputs":{"D":"100 mg","V1":"10 L","k10":"0.2 1/h","k12":"0.5 1/h","k21":"0.3 1/h","t":"4 h"}})j",
       R"j({"outcome":"SOLVED","message":"","value":0.00226643451993,"unit":"kg/m^3","solved_for":"C",)j" + bolus_si +
           R"j(,"values":[["alpha",0.000259969415098,"1/s"],["beta",0.0000178083626794,"1/s"],["A",0.00729415733871,"kg/m^3"],["B",0.00270584266129,"kg/m^3"],["C",0.00226643451993,"kg/m^3"]],)j" +
           bolus_context},
      {R"j({"key":"hvnc_pk_two_compartment_bolus","inputs":{"D":"1 kg","V1":"1 m^3","k10":"1 1/s","k12":"1e-20 1/s","k21":"1 1/s","t":"0 s"}})j",
       R"j({"outcome":"INVALID_INPUT","message":")j" + bolus_name +
           R"j(: the two exponents coincide (degenerate model).","value":null,"unit":null,"solved_for":"C",)j"
           R"j("si":[["D",1.0],["V1",1.0],["k10",1.0],["k12",1e-20],["k21",1.0],["t",0.0]]})j"},
      {R"j({"key":"hvnc_pk_two_compartment_bolus","inputs":{"D":"100 mg","V1":"10 L","k10":"0.2 1/h","k12":"0.5 1/h","k21":"0.3 1/h"}})j",
       R"j({"outcome":"NEEDS_INPUT","message":"hvnc_pk_two_compartment_bolus needs t (time after the dose). Example: solve('hvnc_pk_two_compartment_bolus', D='100 mg', V1='10 L', k10='0.2 1/h', k12='0.5 1/h', k21='0.3 1/h', t='4 h').","value":null,"unit":null})j"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    // The whole answer text is compared, so field order and number formatting are part of the
    // test.
    EXPECT_EQ(solve_text(c.request), c.answer);
  }
}

}  // namespace
