// Hepatic clearance under the well-stirred and the parallel-tube liver
// models: answers end to end, require_hepatic_inputs in its check order,
// and a small fu CL_int / Q that only expm1 keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "procedures/pk/pk.h"
#include "jx/math_module.h"
#include "jx/num.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

using hvnc_test::Case;

constexpr const char* kStirred = "hvnc_pk_hepatic_clearance_well_stirred";
constexpr const char* kTube = "hvnc_pk_hepatic_clearance_parallel_tube";

const Case kCases[] = {
    // The worked example; Q = 90 L/h, fu = 0.1, CL_int = 500 L/h (CL_H =
    // 4500/140 L/h and E = 5/14; E = 1 - e^(-5/9) and CL_H about 38.3622
    // L/h); fu = 1 and fu = 50%; fu CL_int / Q = 1e-12, where 1 - exp(-x)
    // would give 9.99978e-13.
    {kStirred, R"({"Q":"2.5e-05 m^3/s","fu":0.1,"CL_int":"0.000138889 m^3/s"})",
     "SOLVED CL_H=8.92857602041e-6 m^3/s, E=0.357143040816"},
    {kTube, R"({"Q":"2.5e-05 m^3/s","fu":0.1,"CL_int":"0.000138889 m^3/s"})",
     "SOLVED CL_H=0.0000106561708566 m^3/s, E=0.426246834264"},
    {kStirred, R"({"Q":"90 L/h","fu":0.1,"CL_int":"500 L/h"})",
     "SOLVED CL_H=8.92857142857e-6 m^3/s, E=0.357142857143"},
    {kTube, R"({"Q":"90 L/h","fu":0.1,"CL_int":"500 L/h"})",
     "SOLVED CL_H=0.0000106561644816 m^3/s, E=0.426246579263"},
    {kStirred, R"({"Q":"2.5e-05 m^3/s","fu":1,"CL_int":"0.000138889 m^3/s"})",
     "SOLVED CL_H=0.0000211864432634 m^3/s, E=0.847457730537"},
    {kTube, R"({"Q":"2.5e-05 m^3/s","fu":"50%","CL_int":"0.000138889 m^3/s"})",
     "SOLVED CL_H=0.0000234455903537 m^3/s, E=0.937823614148"},
    {kTube, R"({"Q":"1 m^3/s","fu":1,"CL_int":"1e-12 m^3/s"})",
     "SOLVED CL_H=9.99999999999e-13 m^3/s, E=9.99999999999e-13"},
    // Both extractions approach 1 as fu CL_int / Q grows.
    {kStirred, R"({"Q":"1 m^3/s","fu":1,"CL_int":"1e300 m^3/s"})", "SOLVED CL_H=1.0 m^3/s, E=1.0"},
    {kTube, R"({"Q":"1 m^3/s","fu":1,"CL_int":"1e300 m^3/s"})", "SOLVED CL_H=1.0 m^3/s, E=1.0"},
    // Refusals: the flows first, although fu is the second input.
    {kStirred, R"({"Q":"2.5e-05 m^3/s","fu":0,"CL_int":"0.000138889 m^3/s"})",
     "INVALID_INPUT the unbound fraction fu must be a fraction between 0 and 1"},
    {kTube, R"({"Q":"2.5e-05 m^3/s","fu":1.5,"CL_int":"0.000138889 m^3/s"})",
     "INVALID_INPUT the unbound fraction fu must be a fraction between 0 and 1"},
    {kTube, R"({"Q":"2.5e-05 m^3/s","fu":1e999,"CL_int":"0.000138889 m^3/s"})",
     "INVALID_INPUT the unbound fraction fu must be a finite number"},
    {kStirred, R"({"Q":"0 m^3/s","fu":0,"CL_int":"0.000138889 m^3/s"})",
     "INVALID_INPUT the blood flow Q and the intrinsic clearance CL_int must be a positive number"},
    {kTube, R"({"Q":"2.5e-05 m^3/s","fu":0.1,"CL_int":"-1 m^3/s"})",
     "INVALID_INPUT the blood flow Q and the intrinsic clearance CL_int must be a positive number"},
};

TEST(pk_hepatic_clearance_test, answers) {
  hvnc_test::expect_answers(kCases);
}

// The unrounded extraction of fu CL_int / Q = 1e-12 keeps its digits.
TEST(pk_hepatic_clearance_test, small_extraction) {
  const auto f = ScriptValue::from_float;
  const auto e = jx::call_math_function("expm1", f(-1e-12));
  ASSERT_TRUE(e);
  EXPECT_EQ(jx::float_repr(-e->as_float()), "9.999999999995e-13");
  const auto r = hvnc::procedure_hvnc_pk_hepatic_clearance_parallel_tube(f(1.0), f(1e-12), f(1.0));
  ASSERT_TRUE(r);
  EXPECT_EQ(jx::value_repr(*r), "{'CL_H': 9.99999999999e-13, 'E': 9.99999999999e-13}");
}

TEST(pk_hepatic_clearance_test, inputs_check) {
  const auto f = ScriptValue::from_float;
  const std::string flows = "the blood flow Q and the intrinsic clearance CL_int must be a positive number";
  const std::string fraction = "the unbound fraction fu must be a fraction between 0 and 1";
  struct Row {
    ScriptValue Q, fu, CL_int;
    std::string result;
  };
  const Row rows[] = {
      {f(1.0), f(1.0), f(1.0), "None"},
      {f(1.0), ScriptValue::from_int(1), f(1.0), "None"},
      {f(1.0), f(std::nextafter(1.0, 2.0)), f(1.0), fraction},
      {f(1.0), f(5e-324), f(1.0), "None"},
      {f(1.0), f(0.0), f(1.0), fraction},
      {f(1.0), ScriptValue::from_bool(true), f(1.0), "the unbound fraction fu must be a finite number"},
      {f(1.0), f(std::numeric_limits<double>::quiet_NaN()), f(1.0), "the unbound fraction fu must be a finite number"},
      {ScriptValue::from_bool(true), f(0.5), f(1.0), flows},
      {f(1.0), f(2.0), f(0.0), flows},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(jx::value_repr(r.Q) + ", " + jx::value_repr(r.fu) + ", " + jx::value_repr(r.CL_int));
    const auto got = hvnc::require_hepatic_inputs(r.Q, r.fu, r.CL_int);
    EXPECT_EQ(got ? jx::value_repr(*got) : got.error().message, r.result);
  }
}

}  // namespace
