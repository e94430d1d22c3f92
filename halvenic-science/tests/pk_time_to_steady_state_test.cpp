// Time to a fraction of steady state under a constant infusion: the body's
// refusals and limits, and answers end to end.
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

// A NaN fraction gets its own finiteness message, "must be a finite number", not the range message
// that 1, 0 and -0.1 get.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A refused answer's message starts with this name and ": ", so it must match the capability's
// name character for character.
constexpr const char* kName =
    "Constant infusion: time to reach a fraction of steady state (a model calculation, not medical advice)";

using hvnc_test::f;

// Calls the procedure with bare floats, with no unit parsing, and returns hvnc_test::result_text
// of the result: a dict such as {'t': ...} on success, or the refusal text.
std::string body(double CL, double V, double frac) {
  return hvnc_test::result_text(hvnc::procedure_hvnc_pk_time_to_steady_state_fraction(f(CL), f(V), f(frac)));
}

TEST(pk_time_to_steady_state_test, body) {
  struct Case {
    const char* what;
    double CL, V, f;
    const char* result;
  };
  // With k = CL/V = 5/40 = 0.125 per hour, f = 0.9 gives t = -ln(0.1)/0.125 = 2.302585/0.125 =
  // 18.4207, and f = 0.5 gives ln 2/0.125 = 5.5452. The largest double below 1 leaves 1 - f near
  // 1.1e-16, so t = 36.74/0.125 = 293.9 stays finite.
  const Case cases[] = {
      {"example in hours and litres", 5, 40, 0.9, "{'t': 18.420680744}"},
      {"f = 0.5: one half-life", 5, 40, 0.5, "{'t': 5.54517744448}"},
      {"the last f below 1", 5, 40, 0.9999999999999999, "{'t': 293.894404557}"},
      {"f = 1", 5, 40, 1.0, "Value: the fraction f must be a fraction between 0 and 1"},
      {"f = 0", 5, 40, 0.0, "Value: the fraction f must be a fraction between 0 and 1"},
      {"f = -0.1", 5, 40, -0.1, "Value: the fraction f must be a fraction between 0 and 1"},
      {"f NaN", 5, 40, kNaN, "Value: the fraction f must be a finite number"},
      {"CL = 0", 0, 40, 0.9, "Value: the clearance CL and the volume V must be a positive number"},
      // The clearance and volume are checked before the fraction.
      {"V infinite and f = 1", 5, INFINITY, 1.0, "Value: the clearance CL and the volume V must be a positive number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(body(c.CL, c.V, c.f), c.result);
  }
}

// log1p keeps a tiny fraction: t = f V / CL within a relative 1e-12.
TEST(pk_time_to_steady_state_test, tiny_fraction) {
  // At f = 1e-12, 1 - f would lose most of the fraction's digits. The expected t = f V / CL =
  // 1e-12 * 40 / 5 = 8e-12 is the first-order term of -ln(1 - f).
  const auto r = hvnc::procedure_hvnc_pk_time_to_steady_state_fraction(f(5), f(40), f(1e-12));
  ASSERT_TRUE(r);
  // t is the first entry of the result dict.
  const double t = jx::dict_of(*r)[0].second.as_float();
  // The tolerance is 1e-12 times the expected 8e-12, which is a relative error of 1e-12.
  EXPECT_NEAR(t, 1e-12 * 40 / 5, 1e-12 * (1e-12 * 40 / 5));
}

TEST(pk_time_to_steady_state_test, answers) {
  const std::string context =
      R"j("target":"t","phrase":"time to reach f of steady state","assumptions":["one compartment, first-order elimination","no drug at the start","0 < f < 1"],)j"
      R"j("name":")j" + std::string(kName) + R"j(","equation":"1 - exp(-k t) = f: t = -ln(1 - f)/k, k = CL/V"})j";
  // The inputs as the answer's "si" list writes them: 5 L/h = 0.005 m^3 per 3600 s = 1.3889e-6
  // m^3/s, and 40 L = 0.04 m^3. The solved t is 18.4207 h * 3600 = 66314.45 s.
  const std::string si = R"j("si":[["CL",1.3888888888888887e-6],["V",0.04],["f",0.9]])j";
  // A solved answer gives t both as "value" and in "values", then the context. The refusal below
  // carries si but neither values nor context.
  const std::string solved =
      R"j({"outcome":"SOLVED","message":"","value":66314.4506782,"unit":"s","solved_for":"t",)j" + si +
      R"j(,"values":[["t",66314.4506782,"s"]],)j" + context;
  struct Case {
    std::string request, answer;
  };
  // The fraction 0.9 and the text "90%" must give the same answer. "100%" reads as f = 1.0 and is
  // refused. A request without f gets NEEDS_INPUT with an example call, and no solved_for or si.
  const Case cases[] = {
      {R"j({"key":"hvnc_pk_time_to_steady_state_fraction","inputs":{"CL":"5 L/h","V":"40 L","f":0.9}})j", solved},
      {R"j({"key":"hvnc_pk_time_to_steady_state_fraction","inputs":{"CL":"5 L/h","V":"40 L","f":"90%"}})j", solved},
      {R"j({"key":"hvnc_pk_time_to_steady_state_fraction","inputs":{"CL":"5 L/h","V":"40 L","f":"100%"}})j",
       R"j({"outcome":"INVALID_INPUT","message":")j" + std::string(kName) +
           R"j(: the fraction f must be a fraction between 0 and 1.","value":null,"unit":null,"solved_for":"t",)j"
           R"j("si":[["CL",1.3888888888888887e-6],["V",0.04],["f",1.0]]})j"},
      {R"j({"key":"hvnc_pk_time_to_steady_state_fraction","inputs":{"CL":"5 L/h","V":"40 L"}})j",
       R"j({"outcome":"NEEDS_INPUT","message":"hvnc_pk_time_to_steady_state_fraction needs f (fraction of steady state (90% or 0.9)). Example: solve('hvnc_pk_time_to_steady_state_fraction', CL='5 L/h', V='40 L', f=0.9).","value":null,"unit":null})j"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    // The whole JSON text is compared, so key order and number formatting are tested too.
    EXPECT_EQ(hvnc_test::solve_text(c.request), c.answer);
  }
}

}  // namespace
