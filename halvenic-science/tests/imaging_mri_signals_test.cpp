// MRI signal equations: spin echo, spoiled gradient echo, inversion
// recovery and the Ernst angle; the worked examples with their check
// variants, the refusals in check order, and the precision and range ends
// the procedures keep.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_support.h"

namespace {

using hvnc_test::f;

const hvnc_test::AnswerCase kSpinEchoCases[] = {
    {R"({"M0":1,"TR":"500 ms","TE":"15 ms","T1":"900 ms","T2":"100 ms"})", "SOLVED S=0.366873830695"},
    {R"({"M0":2,"TR":"500 ms","TE":"15 ms","T1":"900 ms","T2":"100 ms"})", "SOLVED S=0.73374766139"},
    {R"({"M0":0.8,"TR":"3 s","TE":"100 ms","T1":"2.5 s","T2":"250 ms"})", "SOLVED S=0.374738822433"},
    {R"({"M0":1,"TR":"10 ms","TE":"15 ms","T1":"900 ms","T2":"100 ms"})", "INVALID_INPUT TE must be shorter than TR"},
    {R"({"M0":1,"TR":"15 ms","TE":"15 ms","T1":"900 ms","T2":"100 ms"})", "INVALID_INPUT TE must be shorter than TR"},
    // Positivity first, even when TE > TR too.
    {R"({"M0":0,"TR":"10 ms","TE":"15 ms","T1":"900 ms","T2":"100 ms"})",
     "INVALID_INPUT M0, TR, TE, T1 and T2 must be a positive number"},
    {R"({"M0":1,"TR":"500 ms","TE":"15 ms","T1":"900 ms","T2":"-100 ms"})",
     "INVALID_INPUT M0, TR, TE, T1 and T2 must be a positive number"},
    // -expm1 keeps the digits of a short TR (1 - exp would give 9.9997787828e-13).
    {R"({"M0":1,"TR":"1e-12 s","TE":"1e-13 s","T1":"1 s","T2":"1 s"})", "SOLVED S=9.99999999999e-13"},
    // A TR many times T1 saturates the recovery: exp(-0.15).
    {R"({"M0":1,"TR":"100 s","TE":"15 ms","T1":"100 ms","T2":"100 ms"})", "SOLVED S=0.860707976425"},
};

TEST(imaging_mri_signals_test, spin_echo_answers) {
  hvnc_test::expect_answers("hvnc_mri_spin_echo_signal", kSpinEchoCases);
}

const hvnc_test::AnswerCase kSpoiledCases[] = {
    {R"({"M0":1,"TR":"10 ms","TE":"3 ms","T1":"1000 ms","T2star":"40 ms","alpha":"8 deg"})", "SOLVED S=0.0655970249817"},
    {R"({"M0":2,"TR":"10 ms","TE":"3 ms","T1":"1000 ms","T2star":"40 ms","alpha":"8 deg"})", "SOLVED S=0.131194049963"},
    {R"({"M0":1,"TR":"10 ms","TE":"3 ms","T1":"1000 ms","T2star":"40 ms","alpha":"9 deg"})", "SOLVED S=0.0652268437196"},
    {R"({"M0":0.9,"TR":"20 ms","TE":"2 ms","T1":"600 ms","T2star":"30 ms","alpha":"30 deg"})",
     "SOLVED S=0.0850010521594"},
    // 90 degrees converts to pi/2 exactly and is the last angle accepted.
    {R"({"M0":1,"TR":"10 ms","TE":"3 ms","T1":"1000 ms","T2star":"40 ms","alpha":"90 deg"})", "SOLVED S=0.0092312019271"},
    {R"({"M0":1,"TR":"10 ms","TE":"3 ms","T1":"1000 ms","T2star":"40 ms","alpha":"90.0001 deg"})",
     "INVALID_INPUT the flip angle must lie between 0 and 90 degrees"},
    {R"({"M0":1,"TR":"10 ms","TE":"3 ms","T1":"1000 ms","T2star":"40 ms","alpha":"0 deg"})",
     "INVALID_INPUT the flip angle must lie between 0 and 90 degrees"},
    {R"({"M0":1,"TR":"10 ms","TE":"3 ms","T1":"1000 ms","T2star":"40 ms","alpha":"-8 deg"})",
     "INVALID_INPUT the flip angle must lie between 0 and 90 degrees"},
    // The echo-time test comes before the angle; positivity before both, and
    // the angle is no part of it.
    {R"({"M0":1,"TR":"10 ms","TE":"10 ms","T1":"1000 ms","T2star":"40 ms","alpha":"120 deg"})",
     "INVALID_INPUT TE must be shorter than TR"},
    {R"({"M0":0,"TR":"10 ms","TE":"3 ms","T1":"1000 ms","T2star":"40 ms","alpha":"-8 deg"})",
     "INVALID_INPUT M0, TR, TE, T1 and T2star must be a positive number"},
    // E1 and cos(alpha) both round to 1, but 1 - E1 and 1 - cos(alpha) E1
    // keep their digits (this once ended in 0/0): M0 sin(a) (TR/T1) / (TR/T1
    // + a^2/2) e^(-TE/T2*), 1e-9 / 0.51 (mpmath at 50 digits).
    {R"({"M0":1,"TR":"1e-20 s","TE":"1e-21 s","T1":"1 s","T2star":"1 s","alpha":"1e-9 rad"})",
     "SOLVED S=1.96078431373e-11"},
};

TEST(imaging_mri_signals_test, spoiled_gradient_echo_answers) {
  hvnc_test::expect_answers("hvnc_mri_spoiled_gradient_echo", kSpoiledCases);
}

TEST(imaging_mri_signals_test, spoiled_gradient_echo_angle_not_finite) {
  for (double alpha : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(hvnc_test::body_text("hvnc_mri_spoiled_gradient_echo", {f(1), f(0.01), f(0.003), f(1), f(0.04), f(alpha)}),
              "Value: the flip angle must lie between 0 and 90 degrees");
  }
}

const hvnc_test::AnswerCase kInversionCases[] = {
    {R"({"T1":"250 ms","TR":"2000 ms","TI":"150 ms"})", "SOLVED Mz_ratio=-0.0972878095602, TI_null=0.173202943547 s"},
    // TI moves Mz, not the null point.
    {R"({"T1":"250 ms","TR":"2000 ms","TI":"151 ms"})", "SOLVED Mz_ratio=-0.0929060857613, TI_null=0.173202943547 s"},
    {R"({"T1":"4 s","TR":"9 s","TI":"2.5 s"})", "SOLVED Mz_ratio=0.0348763675239, TI_null=2.37176248657 s"},
    {R"({"T1":"4 s","TR":"9 s","TI":"9 s"})", "INVALID_INPUT TI must be shorter than TR"},
    {R"({"T1":"4 s","TR":"9 s","TI":"10 s"})", "INVALID_INPUT TI must be shorter than TR"},
    {R"({"T1":"0 s","TR":"9 s","TI":"10 s"})", "INVALID_INPUT T1, TR and TI must be a positive number"},
    // exp(-TR/T1) underflows: the null point is T1 ln 2.
    {R"({"T1":"1 s","TR":"1000 s","TI":"0.5 s"})", "SOLVED Mz_ratio=-0.213061319425, TI_null=0.69314718056 s"},
};

TEST(imaging_mri_signals_test, inversion_recovery_answers) {
  hvnc_test::expect_answers("hvnc_mri_inversion_recovery", kInversionCases);
}

const hvnc_test::AnswerCase kErnstCases[] = {
    {R"({"TR":"10 ms","T1":"1000 ms"})",
     "SOLVED alpha=0.141185772249 rad, alpha_deg=8.08934887715, S_rel=0.0707103834932"},
    {R"({"TR":"11 ms","T1":"1000 ms"})",
     "SOLVED alpha=0.148052192611 rad, alpha_deg=8.48276578428, S_rel=0.0741616109745"},
    {R"({"TR":"10 ms","T1":"1001 ms"})",
     "SOLVED alpha=0.141115467376 rad, alpha_deg=8.08532070465, S_rel=0.0706750553838"},
    {R"({"TR":"500 ms","T1":"900 ms"})",
     "SOLVED alpha=0.959715014208 rad, alpha_deg=54.9876198495, S_rel=0.520429744074"},
    {R"({"TR":"-10 ms","T1":"1000 ms"})", "INVALID_INPUT TR and T1 must be a positive number"},
    {R"({"TR":"10 ms","T1":"0 ms"})", "INVALID_INPUT TR and T1 must be a positive number"},
    // E1 underflows to 0: 90 degrees and the full signal.
    {R"({"TR":"1000 s","T1":"1 s"})", "SOLVED alpha=1.57079632679 rad, alpha_deg=90.0, S_rel=1.0"},
    // E1 rounds to 1, but 1 - E1 keeps its digits and the angle with it
    // (this once ended in 0/0): alpha = sqrt(2 TR/T1), S_rel = alpha / 2
    // (mpmath at 50 digits).
    {R"({"TR":"1e-20 s","T1":"1 s"})",
     "SOLVED alpha=1.41421356237e-10 rad, alpha_deg=8.10284684541e-9, S_rel=7.07106781187e-11"},
};

TEST(imaging_mri_signals_test, ernst_angle_answers) { hvnc_test::expect_answers("hvnc_mri_ernst_angle", kErnstCases); }

// The Ernst angle maximises the spoiled gradient-echo signal, at S_rel (no
// T2* decay: TE tiny against T2*); one degree either side gives less.
TEST(imaging_mri_signals_test, ernst_angle_maximises_the_signal) {
  auto signal = [](const char* alpha) {
    const std::string s = hvnc_test::ask(
        "hvnc_mri_spoiled_gradient_echo",
        std::string(R"({"M0":1,"TR":"10 ms","TE":"1e-9 s","T1":"1000 ms","T2star":"1000 s","alpha":")") + alpha +
            "\"}");
    EXPECT_EQ(s.rfind("SOLVED S=", 0), 0u) << s;
    return std::stod(s.substr(9));
  };
  const double at = signal("8.08934887715 deg");
  EXPECT_NEAR(at, 0.0707103834932, 2e-13);
  EXPECT_LT(signal("7.08934887715 deg"), at);
  EXPECT_LT(signal("9.08934887715 deg"), at);
}

}  // namespace
