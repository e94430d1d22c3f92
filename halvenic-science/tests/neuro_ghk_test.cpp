// The Goldman-Hodgkin-Katz capabilities end to end: the membrane potential
// of three ions (the Nernst limit, swapping sides, scaling permeabilities)
// and the current density of one (V = 0 without a special case, the sign of
// the valence, the overflow of an absurd potential), refusals in order.
#include <gtest/gtest.h>

#include <limits>

#include "procedures/neuro/neuro.h"
#include "test_support.h"

namespace {

using hvnc_test::AnswerCase;

constexpr const char* kVoltage = "hvnc_ghk_voltage";
constexpr const char* kCurrent = "hvnc_ghk_current_density";

#define MAMMAL R"("K_o":"4 mmol/L","K_i":"140 mmol/L","Na_o":"145 mmol/L","Na_i":"12 mmol/L","Cl_o":"116 mmol/L","Cl_i":"4 mmol/L")"

const AnswerCase kVoltageCases[] = {
    {R"({"T":"310 K","PK":1,"PNa":0.04,"PCl":0.45,)" MAMMAL "}", "SOLVED V_m=-0.0750662761527 V"},
    {R"({"T":"6.3 degC","PK":1,"PNa":0.03,"PCl":0.1,"K_o":"20 mM","K_i":"400 mM","Na_o":"440 mM",)"
     R"("Na_i":"50 mM","Cl_o":"560 mM","Cl_i":"52 mM"})",
     "SOLVED V_m=-0.0596663029087 V"},
    {R"({"T":"36.85 degC","PK":1,"PNa":0.04,"PCl":0.45,)" MAMMAL "}", "SOLVED V_m=-0.0750662761527 V"},
    // Only K+ permeates: its Nernst potential.
    {R"({"T":"310 K","PK":1,"PNa":0,"PCl":0,)" MAMMAL "}", "SOLVED V_m=-0.0949766192372 V"},
    // Inside and outside exchanged: the reciprocal ratio.
    {R"({"T":"310 K","PK":1,"PNa":0.04,"PCl":0.45,"K_o":"140 mmol/L","K_i":"4 mmol/L","Na_o":"12 mmol/L",)"
     R"("Na_i":"145 mmol/L","Cl_o":"4 mmol/L","Cl_i":"116 mmol/L"})",
     "SOLVED V_m=0.0750662761527 V"},
    // Only the ratios of the permeabilities matter.
    {R"({"T":"310 K","PK":2,"PNa":0.08,"PCl":0.9,)" MAMMAL "}", "SOLVED V_m=-0.0750662761527 V"},
    {R"({"T":"310 K","PK":1,"PNa":0.04,"PCl":0.45,"K_o":"5 mmol/L","K_i":"5 mmol/L","Na_o":"9 mmol/L",)"
     R"("Na_i":"9 mmol/L","Cl_o":"7 mmol/L","Cl_i":"7 mmol/L"})",
     "SOLVED V_m=0.0 V"},
    // Refusals in check order.
    {R"({"T":"310 K","PK":0,"PNa":-1,"PCl":0.45,)" MAMMAL "}",
     "INVALID_INPUT the temperature T and PK must be a positive number"},
    {R"({"T":"0 K","PK":1,"PNa":0.04,"PCl":0.45,)" MAMMAL "}",
     "INVALID_INPUT the temperature T and PK must be a positive number"},
    {R"({"T":"310 K","PK":1,"PNa":-0.04,"PCl":0.45,"K_o":"0 mmol/L","K_i":"140 mmol/L","Na_o":"145 mmol/L",)"
     R"("Na_i":"12 mmol/L","Cl_o":"116 mmol/L","Cl_i":"4 mmol/L"})",
     "INVALID_INPUT PNa and PCl must be zero or positive"},
    {R"({"T":"310 K","PK":1,"PNa":0.04,"PCl":0.45,"K_o":"4 mmol/L","K_i":"140 mmol/L","Na_o":"145 mmol/L",)"
     R"("Na_i":"0 mmol/L","Cl_o":"116 mmol/L","Cl_i":"4 mmol/L"})",
     "INVALID_INPUT every concentration must be a positive number"},
};

#define FIRST R"("C_in":"140 mmol/L","C_out":"4 mmol/L")"

const AnswerCase kCurrentCases[] = {
    // Outward although the inside is negative: far more K+ inside.
    {R"({"P":"1e-8 m/s","z":1,)" FIRST R"(,"V":"-20 mV","T":"310 K"})", "SOLVED I=0.085282548488 A/m^2"},
    {R"({"P":"5e-9 m/s","z":2,"C_in":"0.0001 mmol/L","C_out":"2 mmol/L","V":"-70 mV","T":"37 degC"})",
     "SOLVED I=-0.0101621748993 A/m^2"},
    // V = 0 needs no special case: I = P z F (C_in - C_out).
    {R"({"P":"1e-8 m/s","z":1,)" FIRST R"(,"V":"0 V","T":"310 K"})", "SOLVED I=0.131220051688 A/m^2"},
    {R"({"P":"1e-8 m/s","z":1,)" FIRST R"(,"V":"-0 V","T":"310 K"})", "SOLVED I=0.131220051688 A/m^2"},
    {R"({"P":"1e-8 m/s","z":-1,)" FIRST R"(,"V":"-20 mV","T":"310 K"})", "SOLVED I=-0.189303111748 A/m^2"},
    {R"({"P":"1e-8 m/s","z":1,"C_in":"0 mmol/L","C_out":"0 mmol/L","V":"-20 mV","T":"310 K"})", "SOLVED I=0.0 A/m^2"},
    {R"({"P":"1e-8 m/s","z":1,"C_in":"140 mmol/L","C_out":"0 mmol/L","V":"-20 mV","T":"310 K"})",
     "SOLVED I=0.0907653029485 A/m^2"},
    {R"({"P":"1e-8 m/s","z":1,"C_in":"0 mmol/L","C_out":"4 mmol/L","V":"-20 mV","T":"310 K"})",
     "SOLVED I=-0.00548275446051 A/m^2"},
    // exp overflows past |u| ~ 709.78: out of range, not a defect.
    {R"({"P":"1e-8 m/s","z":1,)" FIRST R"(,"V":"20 V","T":"310 K"})",
     HVNC_OUT_OF_RANGE("current density, outward positive (I)")},
    // Refusals in check order.
    {R"({"P":"0 m/s","z":0,)" FIRST R"(,"V":"-20 mV","T":"310 K"})",
     "INVALID_INPUT the permeability P and the temperature T must be a positive number"},
    {R"({"P":"1e-8 m/s","z":0,)" FIRST R"(,"V":"-20 mV","T":"310 K"})",
     "INVALID_INPUT z is a nonzero whole number from -3 to 3"},
    {R"({"P":"1e-8 m/s","z":1,"C_in":"-1 mmol/L","C_out":"4 mmol/L","V":"-20 mV","T":"310 K"})",
     "INVALID_INPUT the concentrations must be zero or positive"},
};

TEST(neuro_ghk_test, voltage) { hvnc_test::expect_answers(kVoltage, kVoltageCases); }
TEST(neuro_ghk_test, current_density) { hvnc_test::expect_answers(kCurrent, kCurrentCases); }

// The valence test of the body itself: an int from -3 to 3 but not 0 (a
// bool counts as an int); the engine's coercion lets only whole numbers in
// the bounds through.
TEST(neuro_ghk_test, valence_and_voltage_checks) {
  using hvnc_test::b;
  using hvnc_test::f;
  using hvnc_test::i;
  using hvnc_test::s;
  const auto run = [](jx::ScriptValue z, double V) {
    return hvnc_test::body_text(kCurrent, {f(1e-8), z, f(140), f(4), f(V), f(310)});
  };
  EXPECT_EQ(run(i(-3), -0.02), "{'I': -1.0148135379}");
  EXPECT_EQ(run(b(true), -0.02), "{'I': 0.085282548488}");
  for (const jx::ScriptValue& z : {i(4), i(-4), i(0), b(false), f(1.0), s("1")})
    EXPECT_EQ(run(z, -0.02), "Value: z is a nonzero whole number from -3 to 3") << jx::value_repr(z);
  EXPECT_EQ(run(i(1), std::numeric_limits<double>::infinity()), "Value: the voltage V must be a finite number");
}

// R and F: the doubles of the SI values, the same on every thread.
TEST(neuro_ghk_test, constants) {
  EXPECT_EQ(hvnc::module_gas_constant()->as_float(), 8.31446261815324);
  EXPECT_EQ(hvnc::module_faraday()->as_float(), 96485.33212331001);
}

}  // namespace
