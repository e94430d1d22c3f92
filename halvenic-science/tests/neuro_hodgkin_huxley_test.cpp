// The Hodgkin-Huxley capabilities end to end: the gates' steady state, the
// potassium conductance after a clamp step, and the resting potential with
// its refusals for a non-unique and for an unstable zero-current state.
#include <gtest/gtest.h>

#include <limits>

#include "test_support.h"

namespace {

using hvnc_test::AnswerCase;

constexpr const char* kGating = "hvnc_hh_gating_steady_state";
constexpr const char* kClamp = "hvnc_hh_potassium_conductance_clamp";
constexpr const char* kResting = "hvnc_hh_resting_potential";

const AnswerCase kGatingCases[] = {
    {R"({"V":"-65 mV"})", "SOLVED m_inf=0.0529324852572, h_inf=0.596120753508, n_inf=0.317676914061"},
    {R"({"V":"-20 mV"})", "SOLVED m_inf=0.875693546092, h_inf=0.00894348028244, n_inf=0.83517846271"},
    // Both bounds belong to the range.
    {R"({"V":"-0.15 V"})", "SOLVED m_inf=4.08569003673e-7, h_inf=0.999997935768, n_inf=0.000196573629692"},
    {R"({"V":"0.1 V"})", "SOLVED m_inf=0.999970154017, h_inf=0.000018287789634, n_inf=0.989851174898"},
    {R"({"V":"-150.001 mV"})", "INVALID_INPUT V must lie between -150 mV and +100 mV"},
    {R"({"V":"100.001 mV"})", "INVALID_INPUT V must lie between -150 mV and +100 mV"},
    // The removable singularities of alpha_n and alpha_m.
    {R"({"V":"-55 mV"})", "SOLVED m_inf=0.158052389006, h_inf=0.262632242162, n_inf=0.47548378768"},
    {R"({"V":"-40 mV"})", "SOLVED m_inf=0.500648631578, h_inf=0.0504414922416, n_inf=0.678590974145"},
};

const AnswerCase kClampCases[] = {
    {R"({"gK_max":"36 mS/cm^2","V_hold":"-65 mV","V_step":"0 mV","t":"2 ms"})",
     "SOLVED g_K=104.172166871 S/m^2, n=0.733436128726"},
    {R"({"gK_max":"36 mS/cm^2","V_hold":"-70 mV","V_step":"-30 mV","t":"5 ms"})",
     "SOLVED g_K=77.5423407387 S/m^2, n=0.681254056831"},
    // At t = 0 the gate is still at the holding potential's steady state.
    {R"({"gK_max":"360 S/m^2","V_hold":"-65 mV","V_step":"0 mV","t":"0 s"})",
     "SOLVED g_K=3.66644455607 S/m^2, n=0.317676914061"},
    // Long after the step: the new steady state, both range ends accepted.
    {R"({"gK_max":"360 S/m^2","V_hold":"-0.15 V","V_step":"0.1 V","t":"1 s"})",
     "SOLVED g_K=345.606667504 S/m^2, n=0.989851174898"},
    // No step: n stays where it was.
    {R"({"gK_max":"360 S/m^2","V_hold":"-30 mV","V_step":"-30 mV","t":"3 ms"})",
     "SOLVED g_K=127.481334395 S/m^2, n=0.771411350919"},
    {R"({"gK_max":"360 S/m^2","V_hold":"-30 mV","V_step":"-30 mV","t":"0 s"})",
     "SOLVED g_K=127.481334395 S/m^2, n=0.771411350919"},
    // Refusals in check order.
    {R"({"gK_max":"0 S/m^2","V_hold":"-200 mV","V_step":"0 mV","t":"-1 ms"})",
     "INVALID_INPUT gK_max must be a positive number"},
    {R"({"gK_max":"360 S/m^2","V_hold":"-200 mV","V_step":"0 mV","t":"-1 ms"})",
     "INVALID_INPUT the time t must be zero or positive"},
    {R"({"gK_max":"360 S/m^2","V_hold":"-65 mV","V_step":"100.5 mV","t":"1 ms"})",
     "INVALID_INPUT potentials must lie between -150 mV and +100 mV"},
    {R"({"gK_max":"360 S/m^2","V_hold":"-150.5 mV","V_step":"0 mV","t":"1 ms"})",
     "INVALID_INPUT potentials must lie between -150 mV and +100 mV"},
};

const AnswerCase kRestingCases[] = {
    {R"({"gNa":"120 mS/cm^2","gK":"36 mS/cm^2","gL":"0.3 mS/cm^2","ENa":"50 mV","EK":"-77 mV","EL":"-54.387 mV"})",
     "SOLVED V_rest=-0.0649963793312 V"},
    {R"({"gNa":"100 mS/cm^2","gK":"40 mS/cm^2","gL":"0.2 mS/cm^2","ENa":"55 mV","EK":"-80 mV","EL":"-60 mV"})",
     "SOLVED V_rest=-0.0687944556326 V"},
    // One zero near -59.45 mV, but the model fires there.
    {R"({"gNa":"1200 S/m^2","gK":"360 S/m^2","gL":"3 S/m^2","ENa":"0.05 V","EK":"-0.077 V","EL":"-0.02 V"})",
     "INVALID_INPUT the zero-current state is unstable (the model fires repetitively): there is no resting potential"},
    {R"({"gNa":"1200 S/m^2","gK":"360 S/m^2","gL":"3 S/m^2","ENa":"0.2 V","EK":"-0.077 V","EL":"-0.054387 V"})",
     "INVALID_INPUT the zero-current state is unstable (the model fires repetitively): there is no resting potential"},
    // Three zeros (an N-shaped current), and none in -120 to +60 mV.
    {R"({"gNa":"1200 S/m^2","gK":"100 S/m^2","gL":"0.3 S/m^2","ENa":"0.05 V","EK":"-0.077 V","EL":"-0.07 V"})",
     "INVALID_INPUT the zero-current steady state is not unique between -120 and +60 mV"},
    {R"({"gNa":"1200 S/m^2","gK":"360 S/m^2","gL":"3 S/m^2","ENa":"0.07 V","EK":"0.065 V","EL":"0.068 V"})",
     "INVALID_INPUT the zero-current steady state is not unique between -120 and +60 mV"},
    // Checks first, in order.
    {R"({"gNa":"1200 S/m^2","gK":"360 S/m^2","gL":"0 S/m^2","ENa":"0.05 V","EK":"-0.077 V","EL":"0.05 V"})",
     "INVALID_INPUT the conductances must be a positive number"},
    {R"({"gNa":"1200 S/m^2","gK":"360 S/m^2","gL":"3 S/m^2","ENa":"0.05 V","EK":"-0.077 V","EL":"0.05 V"})",
     "INVALID_INPUT the reversal potentials must satisfy EK < EL < ENa"},
    {R"({"gNa":"1200 S/m^2","gK":"360 S/m^2","gL":"3 S/m^2","ENa":"0.05 V","EK":"-0.054387 V","EL":"-0.054387 V"})",
     "INVALID_INPUT the reversal potentials must satisfy EK < EL < ENa"},
};

TEST(neuro_hodgkin_huxley_test, gating_steady_state) { hvnc_test::expect_answers(kGating, kGatingCases); }
TEST(neuro_hodgkin_huxley_test, potassium_conductance_clamp) { hvnc_test::expect_answers(kClamp, kClampCases); }
TEST(neuro_hodgkin_huxley_test, resting_potential) { hvnc_test::expect_answers(kResting, kRestingCases); }

// The finiteness checks come before the range checks: NaN and infinities
// reach the bodies only from code, not through a unit text.
TEST(neuro_hodgkin_huxley_test, non_finite_potentials) {
  using hvnc_test::f;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(hvnc_test::body_text(kGating, {f(inf)}), "Value: V must be a finite number");
  EXPECT_EQ(hvnc_test::body_text(kGating, {f(nan)}), "Value: V must be a finite number");
  EXPECT_EQ(hvnc_test::body_text(kClamp, {f(360), f(nan), f(0), f(0.001)}),
            "Value: V_hold and V_step must be a finite number");
  EXPECT_EQ(hvnc_test::body_text(kResting, {f(1200), f(360), f(3), f(0.05), f(-inf), f(-0.054)}),
            "Value: the reversal potentials must be a finite number");
}

}  // namespace
