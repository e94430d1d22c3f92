// Oral absorption (peak, concentration and area of the Bateman function)
// and the effect compartment: answers end to end, require_distinct_rates at
// its bound, and refusals in check order.
#include <gtest/gtest.h>

#include <limits>

#include "procedures/pk/pk.h"
#include "jx/text.h"
#include "test_support.h"

namespace {

using jx::ScriptValue;

using hvnc_test::Case;

constexpr const char* kPeak = "hvnc_pk_oral_peak";
constexpr const char* kOral = "hvnc_pk_oral_concentration";
constexpr const char* kEffect = "hvnc_pk_effect_site_concentration";

const Case kCases[] = {
    // Peak: the worked example in SI and in mg, L and 1/h (t_max = ln 8 /
    // 1.05 h, about 1.9804 h; C_max about 4.2457 mg/L); F = 1; slow
    // absorption (ka < k: the same t_max, a lower peak); ka = 1.000002 k.
    {kPeak, R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"0.000333333 1/s","k":"4.16667e-05 1/s"})",
     "SOLVED t_max=7129.51664858 s, C_max=0.00424569646616 kg/m^3"},
    {kPeak, R"({"F":0.8,"D":"250 mg","V":"35 L","ka":"1.2 1/h","k":"0.15 1/h"})",
     "SOLVED t_max=7129.51385719 s, C_max=0.00424569796896 kg/m^3"},
    {kPeak, R"({"F":1,"D":"0.00025 kg","V":"0.035 m^3","ka":"0.000333333 1/s","k":"4.16667e-05 1/s"})",
     "SOLVED t_max=7129.51664858 s, C_max=0.0053071205827 kg/m^3"},
    {kPeak, R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"4.16667e-05 1/s","k":"0.000333333 1/s"})",
     "SOLVED t_max=7129.51664858 s, C_max=0.000530713013553 kg/m^3"},
    {kPeak, R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"4.16667833334e-05 1/s","k":"4.16667e-05 1/s"})",
     "SOLVED t_max=23999.9568001 s, C_max=0.00210217033743 kg/m^3"},  // mpmath: 23999.9568000666 s, 0.00210217033743187
    {kPeak, R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"4.16667e-05 1/s","k":"4.16667e-05 1/s"})",
     "INVALID_INPUT ka equals k: the Bateman form does not apply (ka = k is not covered)"},
    {kPeak, R"({"F":0,"D":"0.00025 kg","V":"0.035 m^3","ka":"0.000333333 1/s","k":"4.16667e-05 1/s"})",
     "INVALID_INPUT the bioavailability F must be a fraction between 0 and 1"},
    // A percentage typed as a plain number.
    {kPeak, R"({"F":80,"D":"0.00025 kg","V":"0.035 m^3","ka":"0.000333333 1/s","k":"4.16667e-05 1/s"})",
     "INVALID_INPUT the bioavailability F must be a fraction between 0 and 1"},
    {kPeak, R"({"F":1e999,"D":"0.00025 kg","V":"0.035 m^3","ka":"0.000333333 1/s","k":"4.16667e-05 1/s"})",
     "INVALID_INPUT the bioavailability F must be a finite number"},
    // F first, then the dose and volume, then the rates.
    {kPeak, R"({"F":0,"D":"0.00025 kg","V":"0.035 m^3","ka":"4.16667e-05 1/s","k":"4.16667e-05 1/s"})",
     "INVALID_INPUT the bioavailability F must be a fraction between 0 and 1"},
    {kPeak, R"({"F":0.8,"D":"0 kg","V":"0.035 m^3","ka":"0 1/s","k":"4.16667e-05 1/s"})",
     "INVALID_INPUT the dose D and the volume V must be a positive number"},
    {kPeak, R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"0 1/s","k":"4.16667e-05 1/s"})",
     "INVALID_INPUT the rate constants ka and k must be a positive number"},

    // Concentration and area: the worked example in SI and in practical units
    // (C about 3.9857 mg/L, AUC about 10.483 mg h/L); t = 0 gives 0.0 for
    // both rate orders (a -0.0 from A < 0 is written 0.0); slow absorption.
    {kOral,
     R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"0.000333333 1/s","k":"4.16667e-05 1/s","t":"10800 s"})",
     "SOLVED C=0.0039856604617 kg/m^3, AUC_0_t=37.7397090159 kg*s/m^3"},
    {kOral, R"({"F":"80%","D":"250 mg","V":"35 L","ka":"1.2 1/h","k":"0.15 1/h","t":"3 h"})",
     "SOLVED C=0.00398566157828 kg/m^3, AUC_0_t=37.7397258999 kg*s/m^3"},
    {kOral, R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"0.000333333 1/s","k":"4.16667e-05 1/s","t":"0 s"})",
     "SOLVED C=0.0 kg/m^3, AUC_0_t=0.0 kg*s/m^3"},
    {kOral, R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"4.16667e-05 1/s","k":"0.000333333 1/s","t":"0 s"})",
     "SOLVED C=0.0 kg/m^3, AUC_0_t=0.0 kg*s/m^3"},
    {kOral,
     R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"4.16667e-05 1/s","k":"0.000333333 1/s","t":"10800 s"})",
     "SOLVED C=0.000498208454487 kg/m^3, AUC_0_t=4.71747211843 kg*s/m^3"},
    {kOral, R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"0.000333333 1/s","k":"4.16667e-05 1/s","t":"-1 s"})",
     "INVALID_INPUT the time t must be zero or positive"},
    // The rates before the time.
    {kOral, R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"4.16667e-05 1/s","k":"4.16667e-05 1/s","t":"-1 s"})",
     "INVALID_INPUT ka equals k: the Bateman form does not apply (ka = k is not covered)"},

    // Effect site: the worked example in SI and in practical units (Ce about
    // 0.28990 mg/L, t_peak about 1.1160 h, Ce_peak about 0.35775 mg/L);
    // t = 0; ke0 = k refused with the text that names ka.
    {kEffect, R"({"D":"1e-05 kg","V":"0.02 m^3","k":"8.33333e-05 1/s","ke0":"0.000555556 1/s","t":"1800 s"})",
     "SOLVED Ce=0.000289899280492 kg/m^3, t_peak=4017.42903271 s, Ce_peak=0.00035774572891 kg/m^3"},
    {kEffect, R"({"D":"10 mg","V":"20 L","k":"0.3 1/h","ke0":"2 1/h","t":"30 min"})",
     "SOLVED Ce=0.000289899138384 kg/m^3, t_peak=4017.43055623 s, Ce_peak=0.000357745635584 kg/m^3"},
    {kEffect, R"({"D":"1e-05 kg","V":"0.02 m^3","k":"8.33333e-05 1/s","ke0":"0.000555556 1/s","t":"0 s"})",
     "SOLVED Ce=0.0 kg/m^3, t_peak=4017.42903271 s, Ce_peak=0.00035774572891 kg/m^3"},
    {kEffect, R"({"D":"1e-05 kg","V":"0.02 m^3","k":"8.33333e-05 1/s","ke0":"8.33333e-05 1/s","t":"1800 s"})",
     "INVALID_INPUT ka equals k: the Bateman form does not apply (ka = k is not covered)"},
    {kEffect, R"({"D":"1e-05 kg","V":"0.02 m^3","k":"8.33333e-05 1/s","ke0":"-1 1/s","t":"1800 s"})",
     "INVALID_INPUT the rate constants ka and k must be a positive number"},
    {kEffect, R"({"D":"1e-05 kg","V":"0 m^3","k":"8.33333e-05 1/s","ke0":"-1 1/s","t":"-1 s"})",
     "INVALID_INPUT the dose D and the volume V must be a positive number"},
    {kEffect, R"({"D":"1e-05 kg","V":"0.02 m^3","k":"8.33333e-05 1/s","ke0":"0.000555556 1/s","t":"-1 s"})",
     "INVALID_INPUT the time t must be zero or positive"},
};

TEST(pk_oral_effect_site_test, answers) {
  hvnc_test::expect_answers(kCases);
}

// Refused when the constants differ by at most one millionth of the larger
// (1e-06 * 1e6 is exactly 1.0), whichever is larger.
TEST(pk_oral_effect_site_test, distinct_rates) {
  const std::string equal = "Value: ka equals k: the Bateman form does not apply (ka = k is not covered)";
  const std::string positive = "Value: the rate constants ka and k must be a positive number";
  struct Row {
    ScriptValue a, b;
    std::string result;
  };
  const auto f = ScriptValue::from_float;
  const Row rows[] = {
      {f(1e6), f(999999.0), equal},
      {f(999999.0), f(1e6), equal},
      {f(1e6), f(999998.99), "None"},
      {ScriptValue::from_int(2), ScriptValue::from_int(1), "None"},
      {f(2.0), f(2.0), equal},
      {f(0.0), f(1.0), positive},
      {f(1.0), ScriptValue::from_bool(true), positive},
      {f(1.0), f(std::numeric_limits<double>::quiet_NaN()), positive},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(jx::value_repr(r.a) + ", " + jx::value_repr(r.b));
    const auto got = hvnc::require_distinct_rates(r.a, r.b);
    EXPECT_EQ(got ? jx::value_repr(*got) : std::string("Value: ") + got.error().message, r.result);
  }
}

}  // namespace
