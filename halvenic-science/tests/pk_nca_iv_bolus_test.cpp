// Non-compartmental analysis of an IV bolus profile: answers end to end,
// the terminal window at its bounds, and refusals in check order.
#include <gtest/gtest.h>

#include "procedures/pk/pk.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

constexpr const char* kNca = "hvnc_pk_nca_iv_bolus";

struct Case {
  const char* inputs;  // a JSON object
  const char* answer;  // hvnc_test::summary of the answer
};

const Case kCases[] = {
    // The worked example.
    {R"({"D":"100 mg","t":[0, 0.25, 0.5, 1, 2, 4, 6, 8, 12, 24],)"
     R"("C":[5.0, 4.0, 3.3, 2.44, 1.72, 1.25, 0.974, 0.766, 0.474, 0.112],"n_terminal":4})",
     "SOLVED AUC_last=18.4825, lambda_z=0.120165948095, t_half=5.76824958776, AUC_inf=19.4145444084, "
     "CL=5.15077757667, Vz=42.8638699926"},
    {R"({"D":"250 mg","t":[0, 1, 2, 4, 8, 12],"C":[12.5, 9.8, 7.9, 5.1, 2.2, 0.95],"n_terminal":3})",
     "SOLVED AUC_last=53.9, lambda_z=0.210066729265, t_half=3.29965236754, AUC_inf=58.4223725019, "
     "CL=4.27918260238, Vz=20.3705870861"},
    // n_terminal = n - 1 fits every sample but the one at t = 0; n is refused.
    {R"({"D":"250 mg","t":[0, 1, 2, 4, 8, 12],"C":[12.5, 9.8, 7.9, 5.1, 2.2, 0.95],"n_terminal":5})",
     "SOLVED AUC_last=53.9, lambda_z=0.212010808183, t_half=3.26939549215, AUC_inf=58.3809036301, "
     "CL=4.28222217292, Vz=20.198131452"},
    {R"({"D":"250 mg","t":[0, 1, 2, 4, 8, 12],"C":[12.5, 9.8, 7.9, 5.1, 2.2, 0.95],"n_terminal":6})",
     "INVALID_INPUT n_terminal (points used for lambda_z) is 3 to n - 1"},
    // A zero before the window only enters the area; one inside is refused
    // by the fit.
    {R"({"D":"250 mg","t":[0, 1, 2, 4, 8, 12],"C":[12.5, 0, 7.9, 5.1, 2.2, 0.95],"n_terminal":3})",
     "SOLVED AUC_last=44.1, lambda_z=0.210066729265, t_half=3.29965236754, AUC_inf=48.6223725019, "
     "CL=5.14166600961, Vz=24.4763462906"},
    {R"({"D":"250 mg","t":[0, 1, 2, 4, 8, 12],"C":[12.5, 9.8, 7.9, 5.1, 0, 0.95],"n_terminal":3})",
     "INVALID_INPUT the terminal concentrations must be positive (a logarithm is taken)"},
    // Rising early and falling in the window is accepted; rising in the
    // window is refused; a last point off the fitted line is used as it is.
    {R"({"D":"250 mg","t":[0, 1, 2, 4, 8, 12],"C":[0.5, 2, 9, 5.1, 2.2, 0.95],"n_terminal":3})",
     "SOLVED AUC_last=41.75, lambda_z=0.210066729265, t_half=3.29965236754, AUC_inf=46.2723725019, "
     "CL=5.40279191411, Vz=25.7194079853"},
    {R"({"D":"250 mg","t":[0, 1, 2, 4, 8, 12],"C":[12.5, 9.8, 7.9, 1, 2, 3],"n_terminal":3})",
     "INVALID_INPUT the terminal concentrations do not decline"},
    {R"({"D":"250 mg","t":[0, 1, 2, 4, 8, 12],"C":[12.5, 9.8, 7.9, 2, 2, 2],"n_terminal":3})",
     "INVALID_INPUT the terminal concentrations do not decline"},
    {R"({"D":"250 mg","t":[0, 1, 2, 4, 8, 12],"C":[12.5, 9.8, 7.9, 5.1, 2.2, 3.0],"n_terminal":3})",
     "SOLVED AUC_last=58.0, lambda_z=0.0663285313828, t_half=10.4502114868, AUC_inf=103.229404865, "
     "CL=2.42179057728, Vz=36.5120488392"},
    // Refusals in check order.
    {R"({"D":"0 mg","t":[1, 2, 4, 8, 12],"C":[9.8, 7.9, 5.1, 2.2],"n_terminal":3})",
     "INVALID_INPUT the dose D must be a positive number"},
    {R"({"D":"250 mg","t":[1, 2, 4, 8, 12],"C":[9.8, 7.9, 5.1, 2.2],"n_terminal":3})",
     "INVALID_INPUT give at least four times and as many concentrations"},
    {R"({"D":"250 mg","t":[1, 2, 4, 8, 12],"C":[9.8, 7.9, 5.1, 2.2, 0.95],"n_terminal":3})",
     "INVALID_INPUT the first sample must be at t = 0 (for a bolus, the measured or back-extrapolated C0)"},
    {R"({"D":"250 mg","t":[-0.0, 2, 1, 8, 12],"C":[9.8, -7.9, 5.1, 2.2, 0.95],"n_terminal":3})",
     "INVALID_INPUT the times must increase strictly"},
    {R"({"D":"250 mg","t":[0, 1, 2, 8, 12],"C":[9.8, -7.9, 5.1, 2.2, 0.95],"n_terminal":9})",
     "INVALID_INPUT concentrations cannot be negative"},
    // The pack's bounds on n_terminal are met by the coercion first.
    {R"({"D":"250 mg","t":[0, 1, 2, 8, 12],"C":[9.8, 7.9, 5.1, 2.2, 0.95],"n_terminal":2})",
     "INVALID_INPUT n_terminal: must be at least 3, got 2."},
};

TEST(pk_nca_iv_bolus_test, answers) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.inputs);
    EXPECT_EQ(hvnc_test::ask(kNca, c.inputs), c.answer);
  }
}

using hvnc_test::floats;

// The body's own test of n_terminal: an integer value by kind (a float such
// as 3.0 is not), 3 <= n_terminal <= n - 1.
TEST(pk_nca_iv_bolus_test, terminal_count) {
  const ScriptValue t = floats({0, 1, 2, 4, 8, 12});
  const ScriptValue C = floats({12.5, 9.8, 7.9, 5.1, 2.2, 0.95});
  const std::string refused = "n_terminal (points used for lambda_z) is 3 to n - 1";
  struct Row {
    ScriptValue n;
    bool accepted;
  };
  const Row rows[] = {
      {ScriptValue::from_int(3), true},    {ScriptValue::from_int(5), true},   {ScriptValue::from_int(2), false},
      {ScriptValue::from_int(6), false},   {ScriptValue::from_float(3.0), false},
      {ScriptValue::from_bool(true), false}, {ScriptValue::from_int(-4), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(jx::value_repr(r.n));
    const auto got = hvnc::procedure_hvnc_pk_nca_iv_bolus(ScriptValue::from_float(0.00025), t, C, r.n);
    EXPECT_EQ(bool(got), r.accepted);
    if (!got) {
      EXPECT_EQ(got.error().message, refused);
    }
  }
}

}  // namespace
