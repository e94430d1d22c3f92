// Single-dose one-compartment models (IV bolus, its area, running and fixed
// infusions, loading and maintenance): answers end to end, refusals in
// check order, and the exponents that only expm1 keeps.
#include <gtest/gtest.h>

#include "procedures/pk/pk.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

using hvnc_test::Case;

// Keys of the five procedures under test; each row of kCases pairs one key with JSON inputs and
// the expected text, an outcome word followed by the SI values or by the refusal message.
constexpr const char* kIvBolus = "hvnc_pk_iv_bolus_concentration";
constexpr const char* kAuc = "hvnc_pk_auc_iv_bolus";
constexpr const char* kInfusion = "hvnc_pk_infusion_concentration";
constexpr const char* kShort = "hvnc_pk_short_infusion";
constexpr const char* kLoading = "hvnc_pk_loading_maintenance";

// Answers come out in SI units whatever units go in: the second bolus row, 500 mg in 40 L with k =
// 0.1 1/h, gives D/V = 0.0125 kg/m^3 like the first, and its slightly larger C comes from
// 2.77778e-05 1/s being a little above 0.1/3600.
const Case kCases[] = {
    // IV bolus: the worked example, the same in practical units, t = 0.
    {kIvBolus, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","t":"21600 s"})",
     "SOLVED C=0.00686014215831 kg/m^3, fraction_remaining=0.548811372665"},
    {kIvBolus, R"({"D":"500 mg","V":"40 L","k":"0.1 1/h","t":"6 h"})",
     "SOLVED C=0.00686014545118 kg/m^3, fraction_remaining=0.548811636094"},
    {kIvBolus, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","t":"0 s"})",
     "SOLVED C=0.0125 kg/m^3, fraction_remaining=1.0"},
    {kIvBolus, R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","t":"-1 s"})",
     "INVALID_INPUT the time t must be zero or positive"},
    {kIvBolus, R"({"D":"0 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","t":"21600 s"})",
     "INVALID_INPUT the dose D, the volume V and the rate constant k must be a positive number"},
    {kIvBolus, R"({"D":"0.0005 kg","V":"0.04 m^3","k":1e999,"t":"21600 s"})",
     "INVALID_INPUT the dose D, the volume V and the rate constant k must be a positive number"},
    // Two faults: the group checked first decides.
    {kIvBolus, R"({"D":"0.0005 kg","V":"-0.04 m^3","k":"0 1/s","t":"-1 s"})",
     "INVALID_INPUT the dose D, the volume V and the rate constant k must be a positive number"},

    // Area of a bolus: the worked example; t = 0 gives 0.0, not -0.0; k t =
    // 1e-6, where 1 - exp(-x) would give 0.999999499984.
    {kAuc, R"({"D":"0.0005 kg","CL":"1.38889e-06 m^3/s","V":"0.04 m^3","t":"28800 s"})",
     "SOLVED AUC_inf=359.999712 kg*s/m^3, AUC_0_t=227.563325077 kg*s/m^3"},
    {kAuc, R"({"D":"0.0005 kg","CL":"1.38889e-06 m^3/s","V":"0.04 m^3","t":"0 s"})",
     "SOLVED AUC_inf=359.999712 kg*s/m^3, AUC_0_t=0.0 kg*s/m^3"},
    {kAuc, R"({"D":"1 kg","CL":"1e-06 m^3/s","V":"1 m^3","t":"1 s"})",
     "SOLVED AUC_inf=1000000.0 kg*s/m^3, AUC_0_t=0.9999995 kg*s/m^3"},
    {kAuc, R"({"D":"0.0005 kg","CL":"1.38889e-06 m^3/s","V":"0.04 m^3","t":"-28800 s"})",
     "INVALID_INPUT the time t must be zero or positive"},
    {kAuc, R"({"D":"0.0005 kg","CL":"-1 m^3/s","V":"0.04 m^3","t":"28800 s"})",
     "INVALID_INPUT the dose D, the clearance CL and the volume V must be a positive number"},

    // Running infusion.
    {kInfusion, R"({"R0":"1.38889e-08 kg/s","CL":"1.38889e-06 m^3/s","V":"0.04 m^3","t":"21600 s"})",
     "SOLVED C=0.00527633730679 kg/m^3, C_ss=0.01 kg/m^3"},
    {kInfusion, R"({"R0":"1.38889e-08 kg/s","CL":"1.38889e-06 m^3/s","V":"0.04 m^3","t":"0 s"})",
     "SOLVED C=0.0 kg/m^3, C_ss=0.01 kg/m^3"},
    {kInfusion, R"({"R0":"1 kg/s","CL":"1e-06 m^3/s","V":"1 m^3","t":"1 s"})",
     "SOLVED C=0.9999995 kg/m^3, C_ss=1000000.0 kg/m^3"},
    {kInfusion, R"({"R0":"1.38889e-08 kg/s","CL":"1.38889e-06 m^3/s","V":"0.04 m^3","t":"-1 s"})",
     "INVALID_INPUT the time t must be zero or positive"},
    {kInfusion, R"({"R0":"0 kg/s","CL":"1.38889e-06 m^3/s","V":"0.04 m^3","t":"21600 s"})",
     "INVALID_INPUT the infusion rate R0, the clearance CL and the volume V must be a positive number"},

    // Infusion of fixed duration: after it (the worked example), at its end
    // (C is C_end), during it, at its start.
    {kShort, R"({"R0":"5.55556e-08 kg/s","T_inf":"3600 s","CL":"1.66667e-06 m^3/s","V":"0.03 m^3","t":"14400 s"})",
     "SOLVED C=0.00331608709833 kg/m^3, C_end=0.00604231189637 kg/m^3"},
    {kShort, R"({"R0":"5.55556e-08 kg/s","T_inf":"3600 s","CL":"1.66667e-06 m^3/s","V":"0.03 m^3","t":"3600 s"})",
     "SOLVED C=0.00604231189637 kg/m^3, C_end=0.00604231189637 kg/m^3"},
    {kShort, R"({"R0":"5.55556e-08 kg/s","T_inf":"3600 s","CL":"1.66667e-06 m^3/s","V":"0.03 m^3","t":"1800 s"})",
     "SOLVED C=0.00317208829121 kg/m^3, C_end=0.00604231189637 kg/m^3"},
    {kShort, R"({"R0":"5.55556e-08 kg/s","T_inf":"3600 s","CL":"1.66667e-06 m^3/s","V":"0.03 m^3","t":"0 s"})",
     "SOLVED C=0.0 kg/m^3, C_end=0.00604231189637 kg/m^3"},
    {kShort, R"({"R0":"5.55556e-08 kg/s","T_inf":"3600 s","CL":"1.66667e-06 m^3/s","V":"0.03 m^3","t":"-1 s"})",
     "INVALID_INPUT the time t must be zero or positive"},
    {kShort, R"({"R0":"5.55556e-08 kg/s","T_inf":"0 s","CL":"1.66667e-06 m^3/s","V":"0.03 m^3","t":"-1 s"})",
     "INVALID_INPUT the infusion rate R0, the duration T_inf, the clearance CL and the volume V must be a positive "
     "number"},

    // Loading and maintenance: no time to check.
    {kLoading, R"({"C_target":"0.015 kg/m^3","V":"0.05 m^3","CL":"1.11111e-06 m^3/s"})",
     "SOLVED LD=0.00075 kg, R0=1.666665e-8 kg/s"},
    {kLoading, R"({"C_target":"15 mg/L","V":"50 L","CL":"4 L/h"})",
     "SOLVED LD=0.00075 kg, R0=1.66666666667e-8 kg/s"},
    {kLoading, R"({"C_target":"0 kg/m^3","V":"0.05 m^3","CL":"1.11111e-06 m^3/s"})",
     "INVALID_INPUT the target concentration, the volume V and the clearance CL must be a positive number"},
};

// Runs every row of kCases through hvnc_test::expect_answers, so a new case needs only a new table
// row.
TEST(pk_single_dose_iv_test, answers) {
  hvnc_test::expect_answers(kCases);
}

// Checks the whole JSON text of three outcomes of one procedure (solved, refused and missing an
// input), so any change to field order, rounding or wording shows up here.
TEST(pk_single_dose_iv_test, whole_answer) {
  // With t = 21600 s and k = 2.77778e-05 1/s, k t = 0.6000005, and exp(-0.6000005) is the
  // fraction_remaining 0.548811372665 expected below, times D/V = 0.0125 for C.
  const std::string answer = hvnc_test::solve_text(hvnc_test::request(
      kIvBolus, R"j({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","t":"21600 s"})j"));
  // A solved answer gives the value and unit of the target C, the SI inputs under si in input
  // order, every output under values, then target, phrase, assumptions, name and equation; the j
  // delimiter on the raw strings lets the text hold the sequence )" that ends the name.
  EXPECT_EQ(answer,
            R"j({"outcome":"SOLVED","message":"","value":0.00686014215831,"unit":"kg/m^3","solved_for":"C",)j"
            R"j("si":[["D",0.0005],["V",0.04],["k",0.0000277778],["t",21600.0]],)j"
            R"j("values":[["C",0.00686014215831,"kg/m^3"],["fraction_remaining",0.548811372665,""]],)j"
            R"j("target":"C","phrase":"concentration at time t",)j"
            R"j("assumptions":["one compartment, instantaneous mixing","first-order elimination","t >= 0"],)j"
            R"j("name":"One-compartment IV bolus: concentration at a time (a model calculation, not medical advice)",)j"
            R"j("equation":"C(t) = (D/V) exp(-k t)"})j");
  // A refusal keeps solved_for and si, with t = -1.0 echoed, so the inputs are converted before
  // the time is checked; the message is the procedure name, a colon, the body's message and a
  // period, and no values or assumptions follow.
  const std::string refused = hvnc_test::solve_text(
      hvnc_test::request(kIvBolus, R"j({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","t":"-1 s"})j"));
  EXPECT_EQ(refused,
            R"j({"outcome":"INVALID_INPUT","message":"One-compartment IV bolus: concentration at a time (a model )j"
            R"j(calculation, not medical advice): the time t must be zero or positive.","value":null,"unit":null,)j"
            R"j("solved_for":"C","si":[["D",0.0005],["V",0.04],["k",0.0000277778],["t",-1.0]]})j");
  // Without t the outcome is NEEDS_INPUT: the message names the missing input with its phrase and
  // gives a sample call, and solved_for and si are absent.
  const std::string missing =
      hvnc_test::solve_text(hvnc_test::request(kIvBolus, R"j({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s"})j"));
  EXPECT_EQ(missing,
            R"j({"outcome":"NEEDS_INPUT","message":"hvnc_pk_iv_bolus_concentration needs t (time after the dose). )j"
            R"j(Example: solve('hvnc_pk_iv_bolus_concentration', D='0.0005 kg', V='0.04 m^3', k='2.77778e-05 1/s', )j"
            R"j(t='21600 s').","value":null,"unit":null})j");
}

// A bool is no number, although it equals 0 or 1.
TEST(pk_single_dose_iv_test, bool_is_refused) {
  // Calls the procedure functions directly, bypassing the request parser; a failed result converts
  // to false, and its error message carries neither a Value: prefix nor the procedure name.
  const ScriptValue one = ScriptValue::from_float(1.0);
  // true equals 1 but still gets the positive-number refusal, so the check tests the kind of the
  // value before its size.
  const auto r = hvnc::procedure_hvnc_pk_loading_maintenance(ScriptValue::from_bool(true), one, one);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "the target concentration, the volume V and the clearance CL must be a positive number");
  // false equals 0, and t = 0 solves in the table above, so this refusal comes from the kind of t,
  // not from its value.
  const auto t = hvnc::procedure_hvnc_pk_iv_bolus_concentration(one, one, one, ScriptValue::from_bool(false));
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error().message, "the time t must be zero or positive");
}

}  // namespace
