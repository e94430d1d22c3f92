// Body mass index: the body's ranges and refusals, and its answers end to end
// from request texts to answer texts.
#include <gtest/gtest.h>

#include <cmath>

#include "hvnc/model.h"
#include "procedures/biomechanics/biomechanics.h"
#include "jx/budget.h"
#include "jx/solve.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

// Prefixed to every message in a full answer, as "name: message.", which is how the INVALID_INPUT
// texts in the answers test are built.
constexpr const char* kName = "Body mass index (a calculation, not medical advice)";
// One text covers every out-of-range case, so a height and a mass both out of range still give
// this single message.
constexpr const char* kRange = "the height must lie between 0.3 and 2.8 m and the mass between 1 and 700 kg";
// The refusal for zero, negative, NaN, infinite and bool inputs, all of which come before any
// range check.
constexpr const char* kPositive = "the mass and the height must be a positive number";

// Calls the procedure directly on SI floats, skipping unit reading; result_text gives the result
// dict, or "Value: " and the message on refusal.
std::string body(double m, double h) {
  return hvnc_test::result_text(hvnc::procedure_hvnc_bmi(ScriptValue::from_float(m), ScriptValue::from_float(h)));
}

TEST(bmi_test, body) {
  struct Case {
    double m, h;
    std::string result;
  };
  const Case cases[] = {
      {70, 1.75, "{'BMI': 22.8571428571, 'BMI_prime': 0.914285714286}"},  // not 0.914285714284
      {90, 1.8, "{'BMI': 27.7777777778, 'BMI_prime': 1.11111111111}"},
      {700, 0.3, "{'BMI': 7777.77777778, 'BMI_prime': 311.111111111}"},
      {70, 2.8, "{'BMI': 8.92857142857, 'BMI_prime': 0.357142857143}"},
      {1, 1.75, "{'BMI': 0.326530612245, 'BMI_prime': 0.0130612244898}"},
      {70, 0.29, std::string("Value: ") + kRange},
      {70, 2.81, std::string("Value: ") + kRange},
      {0.5, 1.75, std::string("Value: ") + kRange},
      {700.0000000000001, 1.75, std::string("Value: ") + kRange},
      {0.5, 5.0, std::string("Value: ") + kRange},  // both out of range: one text
      {0, 1.75, std::string("Value: ") + kPositive},
      {70, -1.75, std::string("Value: ") + kPositive},
      {NAN, 1.75, std::string("Value: ") + kPositive},
      {70, INFINITY, std::string("Value: ") + kPositive},
  };
  for (const auto& c : cases) {
    // The trace names the failing case's inputs, since EXPECT_EQ shows only the two texts.
    SCOPED_TRACE(std::to_string(c.m) + " kg, " + std::to_string(c.h) + " m");
    EXPECT_EQ(body(c.m, c.h), c.result);
  }
  // A bool is no number, although True equals 1.
  const auto r = hvnc::procedure_hvnc_bmi(ScriptValue::from_bool(true), ScriptValue::from_float(1.75));
  // The assert stops the test on an unexpected success, so error() is never read from a success.
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, kPositive);
}

// An allowance of 3 covers the two positivity steps and the single height comparison. If the code
// ever compared the mass, it would run out of work and give a work-limit error instead of kRange.
TEST(bmi_test, range_stops_at_the_height) {
  // Height out of range: the mass comparisons are never made. Positivity
  // takes two steps, the height one comparison.
  jx::set_work_allowance(3);
  const auto r = hvnc::procedure_hvnc_bmi(ScriptValue::from_float(0.5), ScriptValue::from_float(0.2));
  // The limit is cleared before the asserts, so a failing assert cannot leave the budget in force
  // for later tests.
  jx::clear_work_limit();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, kRange);
}

using hvnc_test::solve_text;

// The tail of every SOLVED answer, closing its JSON object. Refusals made by the procedure carry
// "si" but no such tail, and refusals made earlier (missing or unknown inputs, bad units) carry
// neither.
const std::string kContext = std::string(R"("target":"BMI","phrase":"body mass index in kg/m^2",)") +
                             R"("assumptions":["a calculation only: not medical advice","1 <= m <= 700 kg, 0.3 <= h <= 2.8 m"],)" +
                             R"j("name":"Body mass index (a calculation, not medical advice)","equation":"BMI = m/h^2"})j";

// The request shape matters: "180 cm" becomes 1.8 in "si"; a list of pairs keeps its own order in
// "si"; a target of BMI_prime still solves for BMI; 1e999 reads as infinity, shows as null and is
// refused as not positive; and the key is matched with its case, so HVNC_BMI is unknown.
TEST(bmi_test, answers) {
  struct Case {
    std::string request;
    std::string answer;
  };
  const Case cases[] = {
      {R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75 m"}})",
       R"({"outcome":"SOLVED","message":"","value":22.8571428571,"unit":"","solved_for":"BMI","si":[["m",70.0],["h",1.75]],)"
       R"("values":[["BMI",22.8571428571,""],["BMI_prime",0.914285714286,""]],)" + kContext},
      {R"({"key":"hvnc_bmi","inputs":{"m":"90 kg","h":"180 cm"},"target":null})",
       R"({"outcome":"SOLVED","message":"","value":27.7777777778,"unit":"","solved_for":"BMI","si":[["m",90.0],["h",1.8]],)"
       R"("values":[["BMI",27.7777777778,""],["BMI_prime",1.11111111111,""]],)" + kContext},
      {R"({"key":"hvnc_bmi","inputs":[["h",1.75],["m",70]],"target":"BMI_prime"})",
       R"({"outcome":"SOLVED","message":"","value":22.8571428571,"unit":"","solved_for":"BMI","si":[["h",1.75],["m",70.0]],)"
       R"("values":[["BMI",22.8571428571,""],["BMI_prime",0.914285714286,""]],)" + kContext},
      {R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"5 m"}})",
       std::string(R"({"outcome":"INVALID_INPUT","message":")") + kName + ": " + kRange +
           R"(.","value":null,"unit":null,"solved_for":"BMI","si":[["m",70.0],["h",5.0]]})"},
      {R"({"key":"hvnc_bmi","inputs":{"m":"0 kg","h":"1.75 m"}})",
       std::string(R"({"outcome":"INVALID_INPUT","message":")") + kName + ": " + kPositive +
           R"(.","value":null,"unit":null,"solved_for":"BMI","si":[["m",0.0],["h",1.75]]})"},
      {R"({"key":"hvnc_bmi","inputs":{"m":1e999,"h":"1.75 m"}})",
       std::string(R"({"outcome":"INVALID_INPUT","message":")") + kName + ": " + kPositive +
           R"(.","value":null,"unit":null,"solved_for":"BMI","si":[["m",null],["h",1.75]]})"},
      {R"({"key":"hvnc_bmi","inputs":{"h":"1.75 m"}})",
       R"({"outcome":"NEEDS_INPUT","message":"hvnc_bmi needs m (body mass). Example: solve('hvnc_bmi', m='70 kg', h='1.75 m').","value":null,"unit":null})"},
      {R"({"key":"hvnc_bmi"})",
       R"({"outcome":"NEEDS_INPUT","message":"hvnc_bmi needs m, h (body mass; height). Example: solve('hvnc_bmi', m='70 kg', h='1.75 m').","value":null,"unit":null})"},
      {R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75 m","zz":1}})",
       R"({"outcome":"INVALID_INPUT","message":"'zz' is not an input of hvnc_bmi. It takes: m (body mass), h (height).","value":null,"unit":null})"},
      {R"({"key":"hvnc_bmi","inputs":{"m":"70 m","h":"1.75 m"}})",
       R"({"outcome":"INVALID_INPUT","message":"m is a mass: its unit must be like kg, not 'm'.","value":null,"unit":null})"},
      {R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"tall"}})",
       R"({"outcome":"INVALID_INPUT","message":"cannot read h='tall': give a number and a unit of length (e.g. '3 m').","value":null,"unit":null})"},
      {R"({"key":"HVNC_BMI","inputs":{}})",
       R"({"outcome":"INVALID_INPUT","message":"unknown capability 'HVNC_BMI'","value":null,"unit":null})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(solve_text(c.request), c.answer);
  }
}

TEST(bmi_test, given_records) {
  // The height is given in cm so the record must show the conversion: 175 cm is recorded as 1.75
  // m.
  const std::vector<jx::NamedInput> in = {{"m", jx::InputValue::text("70 kg")}, {"h", jx::InputValue::text("175 cm")}};
  const jx::Answer a = jx::solve(hvnc::get_model(), "hvnc_bmi", in, std::nullopt);
  ASSERT_EQ(a.outcome, "SOLVED");
  // The size is asserted before indexing, so a short list fails here rather than reading past the
  // end.
  ASSERT_EQ(a.given.size(), 2u);
  EXPECT_EQ(a.given[0].symbol, "m");
  EXPECT_EQ(a.given[0].unit, "kg");
  EXPECT_EQ(a.given[0].value, 70.0);
  EXPECT_EQ(a.given[1].unit, "m");
  EXPECT_EQ(a.given[1].value, 1.75);
}

TEST(bmi_test, documented_questions_agree) {
  // The pack's solved forms: their inputs solve, and so do their checks.
  for (const auto& form : hvnc::get_model().pack.forms) {
    const auto* key = form.find("key");
    if (!key || key->text() != "hvnc_bmi" || form.find("outcome")->text() != "SOLVED") continue;
    std::vector<const jx::json::Value*> variants = {&form};
    for (const auto& check : form.find("checks")->items()) variants.push_back(&check);
    for (const auto* v : variants) {
      SCOPED_TRACE(v->find("q")->text());
      jx::json::Value request = jx::json::Value::object();
      request.add("key", *key);
      request.add("inputs", *v->find("inputs"));
      const std::string answer = solve_text(jx::json::write(request));
      // rfind at position 0 tests for a prefix: only the SOLVED outcome is checked here, not the
      // values.
      EXPECT_EQ(answer.rfind(R"({"outcome":"SOLVED")", 0), 0u) << answer;
    }
  }
}

}  // namespace
