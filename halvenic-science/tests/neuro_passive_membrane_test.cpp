// The passive RC membrane end to end: its voltage under a constant current,
// the integrate-and-fire rate (with the refusal of a drive below threshold)
// and the postsynaptic potential (with the refusal of equal time constants).
#include <gtest/gtest.h>

#include <limits>

#include "test_support.h"

namespace {

using hvnc_test::AnswerCase;

constexpr const char* kVoltage = "hvnc_lif_subthreshold_voltage";
constexpr const char* kRate = "hvnc_lif_firing_rate";
constexpr const char* kPsp = "hvnc_postsynaptic_potential";

const AnswerCase kVoltageCases[] = {
    {R"({"tau_m":"20 ms","R_m":"100 Mohm","I":"0.15 nA","V_rest":"-70 mV","V0":"-70 mV","t":"10 ms"})",
     "SOLVED V=-0.0640979598957 V"},
    // A negative current drives the membrane below rest.
    {R"({"tau_m":"10 ms","R_m":"200 Mohm","I":"-50 pA","V_rest":"-65 mV","V0":"-60 mV","t":"25 ms"})",
     "SOLVED V=-0.0737687250206 V"},
    {R"({"tau_m":"10 ms","R_m":"200 Mohm","I":"-50 pA","V_rest":"-65 mV","V0":"-60 mV","t":"0 s"})",
     "SOLVED V=-0.06 V"},
    {R"({"tau_m":"20 ms","R_m":"100 Mohm","I":"0.15 nA","V_rest":"-70 mV","V0":"-70 mV","t":"1 s"})",
     "SOLVED V=-0.055 V"},
    {R"({"tau_m":"20 ms","R_m":"100 Mohm","I":"0 A","V_rest":"-70 mV","V0":"-70 mV","t":"7 ms"})",
     "SOLVED V=-0.07 V"},
    // Refusals in check order.
    {R"({"tau_m":"0 ms","R_m":"100 Mohm","I":"0.15 nA","V_rest":"-70 mV","V0":"-70 mV","t":"-1 ms"})",
     "INVALID_INPUT tau_m and R_m must be a positive number"},
    {R"({"tau_m":"20 ms","R_m":"100 Mohm","I":"0.15 nA","V_rest":"-70 mV","V0":"-70 mV","t":"-1 ms"})",
     "INVALID_INPUT the time t must be zero or positive"},
};

#define LIF R"("tau_m":"20 ms","R_m":"100 Mohm","V_rest":"-70 mV","V_th":"-50 mV")"

const AnswerCase kRateCases[] = {
    {"{" LIF R"(,"I":"0.3 nA","V_reset":"-70 mV","t_ref":"2 ms"})",
     "SOLVED rate=41.7149068741 Hz, ISI=0.0239722457734 s"},
    {R"({"tau_m":"10 ms","R_m":"50 Mohm","I":"500 pA","V_rest":"-65 mV","V_th":"-50 mV","V_reset":"-68 mV","t_ref":"1 ms"})",
     "SOLVED rate=88.5253904802 Hz, ISI=0.0112961941718 s"},
    {"{" LIF R"(,"I":"0.3 nA","V_reset":"-70 mV","t_ref":"0 s"})",
     "SOLVED rate=45.5119613313 Hz, ISI=0.0219722457734 s"},
    // A drive that stops below the threshold, or exactly at it.
    {"{" LIF R"(,"I":"0.1 nA","V_reset":"-70 mV","t_ref":"2 ms"})",
     "INVALID_INPUT the input does not bring the membrane to threshold: the neuron does not fire"},
    {"{" LIF R"(,"I":"0.2 nA","V_reset":"-70 mV","t_ref":"2 ms"})",
     "INVALID_INPUT the input does not bring the membrane to threshold: the neuron does not fire"},
    // Refusals in check order.
    {"{" LIF R"(,"I":"0.1 nA","V_reset":"-50 mV","t_ref":"2 ms"})",
     "INVALID_INPUT the reset potential must lie below the threshold"},
    {"{" LIF R"(,"I":"0.1 nA","V_reset":"-50 mV","t_ref":"-2 ms"})",
     "INVALID_INPUT the refractory period t_ref must be zero or positive"},
    {R"({"tau_m":"20 ms","R_m":"0 ohm","V_rest":"-70 mV","V_th":"-50 mV","I":"0.1 nA","V_reset":"-50 mV","t_ref":"-2 ms"})",
     "INVALID_INPUT tau_m and R_m must be a positive number"},
};

const AnswerCase kPspCases[] = {
    {R"({"tau_m":"20 ms","tau_s":"5 ms","R_m":"100 Mohm","I0":"50 pA","t":"10 ms"})",
     "SOLVED V_t=0.00078532562746 V, t_peak=0.00924196240747 s, V_peak=0.000787450656184 V"},
    // An inward current: negative potentials.
    {R"({"tau_m":"10 ms","tau_s":"2 ms","R_m":"200 Mohm","I0":"-30 pA","t":"3 ms"})",
     "SOLVED V_t=-0.0007765320908 V, t_peak=0.00402359478109 s, V_peak=-0.000802488365972 V"},
    // The peak time is symmetric in the two time constants.
    {R"({"tau_m":"5 ms","tau_s":"20 ms","R_m":"100 Mohm","I0":"50 pA","t":"10 ms"})",
     "SOLVED V_t=0.00314130250984 V, t_peak=0.00924196240747 s, V_peak=0.00314980262474 V"},
    // At t = 0 the two exponentials cancel; no negative zero.
    {R"({"tau_m":"10 ms","tau_s":"2 ms","R_m":"200 Mohm","I0":"-30 pA","t":"0 s"})",
     "SOLVED V_t=0.0 V, t_peak=0.00402359478109 s, V_peak=-0.000802488365972 V"},
    // Equal within a millionth of the larger is refused; two millionths pass.
    {R"({"tau_m":"10 ms","tau_s":"10 ms","R_m":"200 Mohm","I0":"-30 pA","t":"3 ms"})",
     "INVALID_INPUT tau_s equals tau_m: the difference-of-exponentials form does not apply"},
    {R"({"tau_m":"0.01 s","tau_s":"0.01000001 s","R_m":"200 Mohm","I0":"-30 pA","t":"3 ms"})",
     "INVALID_INPUT tau_s equals tau_m: the difference-of-exponentials form does not apply"},
    {R"({"tau_m":"0.01 s","tau_s":"0.01000002 s","R_m":"200 Mohm","I0":"-30 pA","t":"0 s"})",
     "SOLVED V_t=0.0 V, t_peak=0.01000001 s, V_peak=-0.0022072788543 V"},  // mpmath: 0.01000000999999 s, -0.002207278854303 V
    // Refusals in check order.
    {R"({"tau_m":"10 ms","tau_s":"10 ms","R_m":"200 Mohm","I0":"0 pA","t":"-3 ms"})",
     "INVALID_INPUT the synaptic current amplitude I0 must not be zero"},
    {R"({"tau_m":"10 ms","tau_s":"10 ms","R_m":"200 Mohm","I0":"5 pA","t":"-3 ms"})",
     "INVALID_INPUT the time t must be zero or positive"},
    {R"({"tau_m":"10 ms","tau_s":"0 ms","R_m":"200 Mohm","I0":"0 pA","t":"-3 ms"})",
     "INVALID_INPUT tau_m, tau_s and R_m must be a positive number"},
};

TEST(neuro_passive_membrane_test, subthreshold_voltage) { hvnc_test::expect_answers(kVoltage, kVoltageCases); }
TEST(neuro_passive_membrane_test, firing_rate) { hvnc_test::expect_answers(kRate, kRateCases); }
TEST(neuro_passive_membrane_test, postsynaptic_potential) { hvnc_test::expect_answers(kPsp, kPspCases); }

// Non-finite values reach the bodies only from code.
TEST(neuro_passive_membrane_test, non_finite_inputs) {
  using hvnc_test::f;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(hvnc_test::body_text(kVoltage, {f(0.02), f(1e8), f(nan), f(-0.07), f(-0.07), f(-1)}),
            "Value: I, V_rest and V0 must be a finite number");
  EXPECT_EQ(hvnc_test::body_text(kRate, {f(0.02), f(1e8), f(3e-10), f(-0.07), f(nan), f(-0.07), f(0.002)}),
            "Value: I, V_rest, V_th and V_reset must be a finite number");
  EXPECT_EQ(hvnc_test::body_text(kPsp, {f(0.02), f(0.005), f(1e8), f(nan), f(0.01)}),
            "Value: I0 must be a finite number");
}

}  // namespace
