// Repeated dosing (IV boluses at steady state, the nth bolus, short
// infusions at steady state): answers end to end, the dose-number test of
// the body itself, and refusals in check order.
#include <gtest/gtest.h>

#include "procedures/pk/pk.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

using hvnc_test::Case;

constexpr const char* kSteady = "hvnc_pk_steady_state_iv";
constexpr const char* kNth = "hvnc_pk_nth_dose_iv";
constexpr const char* kIntermittent = "hvnc_pk_intermittent_infusion_steady_state";

const Case kCases[] = {
    // Steady state: the worked example (C_max - C_min = D/V, R_ac >= 1); a
    // very long interval (R_ac 1.0, C_max = D/V, trough near 0); a very short
    // one, where only expm1 keeps 1 - exp(-k tau).
    {kSteady, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s"})",
     "SOLVED C_max_ss=0.0226995659073 kg/m^3, C_min_ss=0.0101995659073 kg/m^3, C_avg_ss=0.0156249875 kg/m^3, "
     "R_ac=1.81596527259"},
    {kSteady, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"2880000 s"})",
     "SOLVED C_max_ss=0.0125 kg/m^3, C_min_ss=2.25591985132e-37 kg/m^3, C_avg_ss=0.000156249875 kg/m^3, R_ac=1.0"},
    {kSteady, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"1e-06 s"})",
     "SOLVED C_max_ss=449999640.007 kg/m^3, C_min_ss=449999639.994 kg/m^3, C_avg_ss=449999640.0 kg/m^3, "
     "R_ac=35999971200.5"},
    {kSteady, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"0 s"})",
     "INVALID_INPUT the dose D, the volume V, the rate constant k and the interval tau must be a positive number"},

    // The nth dose: the worked example; n = 1 gives D/V; n = 200 is the
    // steady state; t = 0 and t = tau (the trough before dose n + 1, which
    // with D/V added is the peak after it).
    {kNth, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s","n":3,"t":"7200 s"})",
     "SOLVED C_max_n=0.0206403117014 kg/m^3, C=0.0168988552393 kg/m^3"},
    {kNth, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s","n":1,"t":"7200 s"})",
     "SOLVED C_max_n=0.0125 kg/m^3, C=0.010234132776 kg/m^3"},
    {kNth, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s","n":200,"t":"7200 s"})",
     "SOLVED C_max_n=0.0226995659073 kg/m^3, C=0.0185848297163 kg/m^3"},
    {kNth, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s","n":3,"t":"0 s"})",
     "SOLVED C_max_n=0.0206403117014 kg/m^3, C=0.0206403117014 kg/m^3"},
    {kNth, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s","n":3,"t":"28800 s"})",
     "SOLVED C_max_n=0.0206403117014 kg/m^3, C=0.00927428394031 kg/m^3"},
    {kNth, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s","n":4,"t":"0 s"})",
     "SOLVED C_max_n=0.0217742839403 kg/m^3, C=0.0217742839403 kg/m^3"},
    {kNth, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s","n":3,"t":"28801 s"})",
     "INVALID_INPUT t is the time after the nth dose and must lie within the dosing interval (t <= tau)"},
    // A negative t is refused by its own check first.
    {kNth, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s","n":3,"t":"-1 s"})",
     "INVALID_INPUT the time t must be zero or positive"},
    // The pack's bounds on n are met by the coercion, before the body.
    {kNth, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s","n":201,"t":"7200 s"})",
     "INVALID_INPUT n: must be at most 200, got 201."},
    {kNth, R"({"D":"0 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s","n":3,"t":"-1 s"})",
     "INVALID_INPUT the dose D, the volume V, the rate constant k and the interval tau must be a positive number"},

    // Short infusions at steady state: the worked example; the last valid
    // duration; T_inf = tau refused (the comparison is strict).
    {kIntermittent,
     R"({"R0":"2.77778e-07 kg/s","T_inf":"3600 s","tau":"28800 s","CL":"1.66667e-06 m^3/s","V":"0.03 m^3"})",
     "SOLVED C_max_ss=0.0378541576458 kg/m^3, C_min_ss=0.00933469421085 kg/m^3"},
    {kIntermittent,
     R"({"R0":"2.77778e-07 kg/s","T_inf":"28799 s","tau":"28800 s","CL":"1.66667e-06 m^3/s","V":"0.03 m^3"})",
     "SOLVED C_max_ss=0.166664124291 kg/m^3, C_min_ss=0.166654865412 kg/m^3"},
    {kIntermittent,
     R"({"R0":"2.77778e-07 kg/s","T_inf":"28800 s","tau":"28800 s","CL":"1.66667e-06 m^3/s","V":"0.03 m^3"})",
     "INVALID_INPUT the infusion must be shorter than the dosing interval"},
    {kIntermittent,
     R"({"R0":"2.77778e-07 kg/s","T_inf":"3600 s","tau":"28800 s","CL":"1.66667e-06 m^3/s","V":"0 m^3"})",
     "INVALID_INPUT R0, T_inf, tau, CL and V must be a positive number"},
};

TEST(pk_repeated_dosing_test, answers) {
  hvnc_test::expect_answers(kCases);
}

std::string nth_dose(const ScriptValue& n, double t) {
  const auto f = ScriptValue::from_float;
  const auto r = hvnc::procedure_hvnc_pk_nth_dose_iv(f(0.0005), f(0.04), f(2.77778e-05), f(28800.0), n, f(t));
  return hvnc_test::result_text(r);
}

// The body's own test of n: an integer value by kind (a bool counts as 0 or
// 1, a float does not), then 1 <= n <= 200; then t.
TEST(pk_repeated_dosing_test, dose_number) {
  const std::string refused = "Value: n (the dose number) is a whole number from 1 to 200";
  const std::string first = "{'C_max_n': 0.0125, 'C': 0.010234132776}";
  struct Row {
    ScriptValue n;
    double t;
    std::string result;
  };
  const Row rows[] = {
      {ScriptValue::from_int(1), 7200.0, first},
      {ScriptValue::from_int(200), 7200.0, "{'C_max_n': 0.0226995659073, 'C': 0.0185848297163}"},
      {ScriptValue::from_int(0), 7200.0, refused},
      {ScriptValue::from_int(201), 7200.0, refused},
      {ScriptValue::from_int(-1), 7200.0, refused},
      {ScriptValue::from_float(2.0), 7200.0, refused},
      {ScriptValue::from_bool(true), 7200.0, first},
      {ScriptValue::from_bool(false), 7200.0, refused},
      {jx::new_str("3"), 7200.0, refused},
      // n is checked before t.
      {ScriptValue::from_int(0), -1.0, refused},
      {ScriptValue::from_int(3), -1.0, "Value: the time t must be zero or positive"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(jx::value_repr(r.n) + ", t = " + std::to_string(r.t));
    EXPECT_EQ(nth_dose(r.n, r.t), r.result);
  }
}

}  // namespace
