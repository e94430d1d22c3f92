// The circulation: Windkessel input impedance (two and three elements, Zc
// given or not in both runs of the self-check), the diastolic decay,
// Poiseuille flow and the cardiac output by indicator dilution; worked
// examples, refusals in check order, and the ends of the double range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "jx/budget.h"
#include "procedures/biomechanics/biomechanics.h"
#include "test_support.h"

namespace {

using hvnc_test::f;
using hvnc_test::s;

const hvnc_test::AnswerCase kImpedanceCases[] = {
    // The structured example and the documented questions in mmHg and mL.
    {R"j({"model":"two_element","R":"1.33322e+08 Pa*s/m^3","C":"1.12509e-08 m^3/Pa","f":"1.2 Hz"})j",
     "SOLVED Z_mod=11742499.4993 Pa*s/m^3, phase_deg=-84.9470562027"},
    {R"j({"model":"two_element","R":"1 mmHg*s/mL","C":"1.5 mL/mmHg","f":"1.2 Hz"})j",
     "SOLVED Z_mod=11742475.2849 Pa*s/m^3, phase_deg=-84.9470813708"},
    {R"j({"model":"three_element","R":"1 mmHg*s/mL","C":"1.5 mL/mmHg","f":"2 Hz","Zc":"0.05 mmHg*s/mL"})j",
     "SOLVED Z_mod=9965557.37501 Pa*s/m^3, phase_deg=-45.0521284839"},
    {R"j({"model":"three_element","R":"1.33322e8 Pa*s/m^3","C":"1.12509e-8 m^3/Pa","f":"2 Hz","Zc":"6.66612e6 Pa*s/m^3"})j",
     "SOLVED Z_mod=9965570.0384 Pa*s/m^3, phase_deg=-45.0521745268"},
    {R"j({"model":"two_element","R":"1 Pa*s/m^3","C":"1 m^3/Pa","f":"1 Hz"})j",
     "SOLVED Z_mod=0.157176725478 Pa*s/m^3, phase_deg=-80.956938921"},
    {R"j({"model":"three_element","R":"1 Pa*s/m^3","C":"1 m^3/Pa","f":"1 Hz","Zc":"0.5 Pa*s/m^3"})j",
     "SOLVED Z_mod=0.547182826909 Pa*s/m^3, phase_deg=-16.4797732745"},
    {R"j({"model":"three_element","R":"1 mmHg*s/mL","C":"1.5 mL/mmHg","f":"2 Hz"})j",
     "INVALID_INPUT the three-element model needs the characteristic impedance Zc"},
    {R"j({"model":"three_element","R":"1 mmHg*s/mL","C":"1.5 mL/mmHg","f":"2 Hz","Zc":"0 Pa*s/m^3"})j",
     "INVALID_INPUT Zc must be a positive number"},
    // Even a positive Zc does not belong to two elements.
    {R"j({"model":"two_element","R":"1 mmHg*s/mL","C":"1.5 mL/mmHg","f":"2 Hz","Zc":"0.05 mmHg*s/mL"})j",
     "INVALID_INPUT Zc belongs to the three-element model, not the two-element model"},
    {R"j({"model":"two_element","R":"1 mmHg*s/mL","C":"1.5 mL/mmHg","f":"0 Hz"})j",
     "INVALID_INPUT R, C and f must be a positive number"},
    // (2 pi f R C)^2 beyond the double range: the power's Overflow.
    {R"j({"model":"two_element","R":"1e200 Pa*s/m^3","C":"1e10 m^3/Pa","f":"1 Hz"})j",
     HVNC_OUT_OF_RANGE("impedance modulus (Z_mod)")},
};

TEST(biomechanics_circulation_test, impedance_answers) {
  hvnc_test::expect_answers("hvnc_windkessel_input_impedance", kImpedanceCases);
}

TEST(biomechanics_circulation_test, impedance_body) {
  // A bad model text is looked at only after the numbers; Zc is tested for
  // being given, not for its truth.
  const char* key = "hvnc_windkessel_input_impedance";
  const auto none = jx::ScriptValue::none();
  EXPECT_EQ(hvnc_test::body_text(key, {s("four_element"), f(1), f(1), f(0), none}),
            "Value: R, C and f must be a positive number");
  EXPECT_EQ(hvnc_test::body_text(key, {s("four_element"), f(1), f(1), f(1), none}),
            "Value: model is two_element or three_element");
  EXPECT_EQ(hvnc_test::body_text(key, {s("two_element"), f(1), f(1), f(1), f(0)}),
            "Value: Zc belongs to the three-element model, not the two-element model");
  EXPECT_EQ(hvnc_test::body_text(key, {s("three_element"), f(1), f(1), f(1), f(NAN)}),
            "Value: Zc must be a positive number");
}

const hvnc_test::AnswerCase kDecayCases[] = {
    {R"j({"P0":"15998.7 Pa","Pv":"666.612 Pa","R":"1.33322e+08 Pa*s/m^3","C":"1.12509e-08 m^3/Pa","t":"0.5 s"})j",
     "SOLVED P=11652.5147736 Pa"},
    {R"j({"P0":"120 mmHg","Pv":"5 mmHg","R":"1 mmHg*s/mL","C":"1.5 mL/mmHg","t":"0.5 s"})j",
     "SOLVED P=11652.5234102 Pa"},
    {R"j({"P0":"100 mmHg","Pv":"0 mmHg","R":"1.2 mmHg*s/mL","C":"1.1 mL/mmHg","t":"0.8 s"})j",
     "SOLVED P=7272.67708928 Pa"},
    {R"j({"P0":"13332.2387415 Pa","Pv":"0 Pa","R":"1.59986864898e8 Pa*s/m^3","C":"8.2506773343e-9 m^3/Pa","t":"0.8 s"})j",
     "SOLVED P=7272.67708928 Pa"},
    // At t = 0 the starting pressure.
    {R"j({"P0":"15998.7 Pa","Pv":"666.612 Pa","R":"1.33322e+08 Pa*s/m^3","C":"1.12509e-08 m^3/Pa","t":"0 s"})j",
     "SOLVED P=15998.7 Pa"},
    {R"j({"P0":"120 mmHg","Pv":"120 mmHg","R":"1 mmHg*s/mL","C":"1.5 mL/mmHg","t":"0.5 s"})j",
     "INVALID_INPUT the starting pressure must exceed the venous pressure"},
    {R"j({"P0":"120 mmHg","Pv":"-1 Pa","R":"1 mmHg*s/mL","C":"1.5 mL/mmHg","t":"0.5 s"})j",
     "INVALID_INPUT the venous pressure Pv and the time t must be zero or positive"},
    {R"j({"P0":"120 mmHg","Pv":"5 mmHg","R":"1 mmHg*s/mL","C":"1.5 mL/mmHg","t":"-0.5 s"})j",
     "INVALID_INPUT the venous pressure Pv and the time t must be zero or positive"},
    {R"j({"P0":"0 mmHg","Pv":"-1 Pa","R":"1 mmHg*s/mL","C":"1.5 mL/mmHg","t":"0.5 s"})j",
     "INVALID_INPUT P0, R and C must be a positive number"},
    // R C underflows to 0: a division by zero.
    {R"j({"P0":"120 mmHg","Pv":"5 mmHg","R":"1e-200 Pa*s/m^3","C":"1e-200 m^3/Pa","t":"0.5 s"})j",
     HVNC_OUT_OF_RANGE("arterial pressure at time t (P)")},
};

TEST(biomechanics_circulation_test, decay_answers) {
  hvnc_test::expect_answers("hvnc_windkessel_diastolic_decay", kDecayCases);
}

const hvnc_test::AnswerCase kPoiseuilleCases[] = {
    {R"j({"dP":"533.29 Pa","r":"0.002 m","L":"0.1 m","mu":"0.0035 Pa*s"})j",
     "SOLVED Q=9.57359969276e-6 m^3/s, v_mean=0.761842857143 m/s, tau_wall=5.3329 Pa, R_hyd=55704230.0822 Pa*s/m^3"},
    {R"j({"dP":"4 mmHg","r":"2 mm","L":"10 cm","mu":"3.5 mPa*s"})j",
     "SOLVED Q=9.57359160827e-6 m^3/s, v_mean=0.7618422138 m/s, tau_wall=5.3328954966 Pa, R_hyd=55704230.0822 "
     "Pa*s/m^3"},
    {R"j({"dP":"50 Pa","r":"100 um","L":"5 mm","mu":"0.004 Pa*s"})j",
     "SOLVED Q=9.81747704247e-11 m^3/s, v_mean=0.003125 m/s, tau_wall=0.5 Pa, R_hyd=509295817894.0 Pa*s/m^3"},
    // Twice the radius: 16 times the flow, a sixteenth of the resistance.
    {R"j({"dP":"533.29 Pa","r":"0.004 m","L":"0.1 m","mu":"0.0035 Pa*s"})j",
     "SOLVED Q=0.000153177595084 m^3/s, v_mean=3.04737142857 m/s, tau_wall=10.6658 Pa, R_hyd=3481514.38014 Pa*s/m^3"},
    {R"j({"dP":"0 Pa","r":"0.002 m","L":"0.1 m","mu":"0.0035 Pa*s"})j",
     "INVALID_INPUT dP, r, L and mu must be a positive number"},
    {R"j({"dP":"533.29 Pa","r":"-0.002 m","L":"0.1 m","mu":"0.0035 Pa*s"})j",
     "INVALID_INPUT dP, r, L and mu must be a positive number"},
    {R"j({"dP":"533.29 Pa","r":"0.002 m","L":"0.1 m","mu":1e999})j",
     "INVALID_INPUT dP, r, L and mu must be a positive number"},
    // r^4 beyond the double range (Overflow); r^4 underflowing to 0, and
    // 8 mu L underflowing to 0 (ZeroDivision).
    {R"j({"dP":"533.29 Pa","r":"2e77 m","L":"0.1 m","mu":"0.0035 Pa*s"})j", HVNC_OUT_OF_RANGE("volume flow rate (Q)")},
    {R"j({"dP":"533.29 Pa","r":"1e-82 m","L":"0.1 m","mu":"0.0035 Pa*s"})j", HVNC_OUT_OF_RANGE("volume flow rate (Q)")},
    {R"j({"dP":"533.29 Pa","r":"0.002 m","L":"1e-200 m","mu":"1e-200 Pa*s"})j",
     HVNC_OUT_OF_RANGE("volume flow rate (Q)")},
};

TEST(biomechanics_circulation_test, poiseuille_answers) {
  hvnc_test::expect_answers("hvnc_poiseuille_vessel_flow", kPoiseuilleCases);
}

const hvnc_test::AnswerCase kIndicatorCases[] = {
    {R"j({"m":"5e-06 kg","t":[0, 2, 4, 6, 8, 10, 12, 14, 16],"C":[0, 0.5, 2.8, 4.1, 3.5, 2.2, 1.1, 0.5, 0.2]})j",
     "SOLVED AUC=29.6, CO=0.000168918918919 m^3/s"},
    {R"j({"m":"10 mg","t":"[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]","C":"[0, 0, 1.2, 4.5, 6.8, 6, 4.1, 2.5, 1.3, 0.6, 0.2]"})j",
     "SOLVED AUC=27.1, CO=0.000369003690037 m^3/s"},
    // Uneven intervals: terms 1, 6 and 6.
    {R"j({"m":"5e-06 kg","t":[0, 1, 3, 6],"C":[0, 2, 4, 0]})j", "SOLVED AUC=13.0, CO=0.000384615384615 m^3/s"},
    {R"j({"m":"5e-06 kg","t":[0, 1],"C":[1, 1]})j", "SOLVED AUC=1.0, CO=0.005 m^3/s"},
    {R"j({"m":"5e-06 kg","t":[0, 1, 1, 2],"C":[1, 1, 1, 1]})j",
     "INVALID_INPUT the indicator curve: the times must increase strictly"},
    {R"j({"m":"5e-06 kg","t":[0, 2, 1, 3],"C":[1, 1, 1, 1]})j",
     "INVALID_INPUT the indicator curve: the times must increase strictly"},
    {R"j({"m":"5e-06 kg","t":[0, 2, 4, 6, 8, 10, 12, 14, 16],"C":[0, 0.5, 2.8, 4.1, 3.5, 2.2, 1.1, 0.5]})j",
     "INVALID_INPUT the indicator curve: give at least two times and as many concentrations"},
    // Unequal lengths win over times that do not increase.
    {R"j({"m":"5e-06 kg","t":[0, 1, 1],"C":[0, 0]})j",
     "INVALID_INPUT the indicator curve: give at least two times and as many concentrations"},
    {R"j({"m":"5e-06 kg","t":[0, 1, 2, 3],"C":[0, -0.1, 1, 0]})j",
     "INVALID_INPUT the indicator curve: concentrations cannot be negative"},
    {R"j({"m":"5e-06 kg","t":[0, 1, 2, 3],"C":[0, 0, 0, 0]})j", "INVALID_INPUT the indicator curve has no area"},
    // A mass of 0 is refused before the curve is looked at.
    {R"j({"m":"0 kg","t":[0, 1, 1],"C":[0, 0]})j", "INVALID_INPUT the indicator mass m must be a positive number"},
    // An area that underflows to 0 has none; one whose thousandth does is a
    // division by zero.
    {R"j({"m":"5e-06 kg","t":[0, 1e-300],"C":[1e-300, 0]})j", "INVALID_INPUT the indicator curve has no area"},
    {R"j({"m":"5e-06 kg","t":[0, 2e-160],"C":[1e-161, 1e-161]})j", HVNC_OUT_OF_RANGE("cardiac output m / AUC (CO)")},
};

TEST(biomechanics_circulation_test, indicator_answers) {
  hvnc_test::expect_answers("hvnc_indicator_dilution_cardiac_output", kIndicatorCases);
}

}  // namespace
