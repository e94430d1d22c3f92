// The FitzHugh-Nagumo fixed point (a stable and an unstable rest point, an
// exact root at the first midpoint, wide brackets, the cube's overflow) and
// the cable in steady state (sealed, killed and semi-infinite ends, a long
// cable without overflow, the optional length) end to end.
#include <gtest/gtest.h>

#include <limits>

#include "test_support.h"

namespace {

using hvnc_test::AnswerCase;

constexpr const char* kFhn = "hvnc_fitzhugh_nagumo_fixed_point";
constexpr const char* kCable = "hvnc_cable_steady_state";

const AnswerCase kFhnCases[] = {
    {R"({"a":0.7,"b":0.8,"eps":0.08,"I":0})",
     "SOLVED v_star=-1.19940803524, w_star=-0.624260044055, trace=-0.502579635008, determinant=0.108069096641, "
     "stable=true"},
    // The applied current makes the rest point unstable.
    {R"({"a":0.7,"b":0.8,"eps":0.08,"I":0.5})",
     "SOLVED v_star=-0.804847747008, w_star=-0.13105968376, trace=0.288220104136, determinant=0.0574579133353, "
     "stable=false"},
    {R"({"a":0,"b":0.5,"eps":1,"I":0})",
     "SOLVED v_star=0.0, w_star=0.0, trace=0.5, determinant=0.5, stable=false"},
    // The bracket doubles to [-256, 256].
    {R"({"a":0.7,"b":0.8,"eps":0.08,"I":-1e6})",
     "SOLVED v_star=-144.223265694, w_star=-179.404082117, trace=-20799.4143673, determinant=1331.23842351, "
     "stable=true"},
    {R"({"a":0.7,"b":0.8,"eps":0.08,"I":1e300})",
     "SOLVED v_star=1.44224957031e+100, w_star=1.80281196288e+100, trace=-2.08008382305e+200, "
     "determinant=1.33125364675e+199, stable=true"},
    // Past R = 2^341 the cube overflows: not a refusal.
    {R"({"a":0.7,"b":0.8,"eps":0.08,"I":1e308})",
     HVNC_OUT_OF_RANGE("fixed-point v (v_star)")},
    // Refusals in check order.
    {R"({"a":0.7,"b":1.5,"eps":0.08,"I":0})", "INVALID_INPUT this calculation needs 0 < b < 1 (then the fixed point is unique)"},
    {R"({"a":0.7,"b":1,"eps":0,"I":0})", "INVALID_INPUT this calculation needs 0 < b < 1 (then the fixed point is unique)"},
    {R"({"a":0.7,"b":0,"eps":0.08,"I":0})", "INVALID_INPUT this calculation needs 0 < b < 1 (then the fixed point is unique)"},
    {R"({"a":0.7,"b":0.8,"eps":0,"I":0})", "INVALID_INPUT eps must be a positive number"},
};

#define CABLE R"("Rm":"2 ohm*m^2","Ri":"1 ohm*m","d":"2e-06 m","V0":"0.01 V")"

const AnswerCase kCableCases[] = {
    {R"({"Rm":"20000 ohm*cm^2","Ri":"100 ohm*cm","d":"2 um","x":"300 um","V0":"10 mV","end":"sealed","L":"1 mm"})",
     "SOLVED V_x=0.0081341763827 V, R_in=417952112.283 ohm"},
    {R"({"Rm":"10000 ohm*cm^2","Ri":"200 ohm*cm","d":"4 um","x":"500 um","V0":"-5 mV","end":"infinite"})",
     "SOLVED V_x=-0.00246534345698 V, R_in=112539539.52 ohm"},
    {"{" CABLE R"(,"x":"0.0003 m","end":"killed","L":"0.001 m"})",
     "SOLVED V_x=0.00645492623682 V, R_in=242422949.101 ohm"},
    {"{" CABLE R"(,"x":"0.0003 m","end":"infinite"})", "SOLVED V_x=0.00740818220682 V, R_in=318309886.184 ohm"},
    // x = 0 holds V0; x = L is 0 at a killed end and V0 / cosh(L/lambda) at a sealed one.
    {"{" CABLE R"(,"x":"0 m","end":"sealed","L":"0.001 m"})", "SOLVED V_x=0.01 V, R_in=417952112.283 ohm"},
    {"{" CABLE R"(,"x":"0 m","end":"killed","L":"0.001 m"})", "SOLVED V_x=0.01 V, R_in=242422949.101 ohm"},
    {"{" CABLE R"(,"x":"0.001 m","end":"killed","L":"0.001 m"})", "SOLVED V_x=0.0 V, R_in=242422949.101 ohm"},
    {"{" CABLE R"(,"x":"0.001 m","end":"sealed","L":"0.001 m"})", "SOLVED V_x=0.00648054273664 V, R_in=417952112.283 ohm"},
    // Ten thousand length constants: the semi-infinite values, no overflow.
    {"{" CABLE R"(,"x":"0.0003 m","end":"sealed","L":"10 m"})", "SOLVED V_x=0.00740818220682 V, R_in=318309886.184 ohm"},
    // The optional length.
    {"{" CABLE R"(,"x":"0.0003 m","end":"sealed"})", "INVALID_INPUT a finite cable needs its length L"},
    {"{" CABLE R"(,"x":"0.0003 m","end":"infinite","L":"0.001 m"})", "INVALID_INPUT an infinite cable has no length L"},
    {"{" CABLE R"(,"x":"2 mm","end":"sealed","L":"1 mm"})", "INVALID_INPUT x must lie on the cable (x <= L)"},
    {"{" CABLE R"(,"x":"0 mm","end":"sealed","L":"0 mm"})", "INVALID_INPUT the length L must be a positive number"},
    // Checks first, in order.
    {R"({"Rm":"2 ohm*m^2","Ri":"1 ohm*m","d":"0 m","V0":"0.01 V","x":"-1 m","end":"killed"})",
     "INVALID_INPUT Rm, Ri and d must be a positive number"},
    {"{" CABLE R"(,"x":"-1 m","end":"killed"})", "INVALID_INPUT the position x must be zero or positive"},
};

TEST(neuro_fitzhugh_nagumo_cable_test, fitzhugh_nagumo) { hvnc_test::expect_answers(kFhn, kFhnCases); }
TEST(neuro_fitzhugh_nagumo_cable_test, cable) { hvnc_test::expect_answers(kCable, kCableCases); }

TEST(neuro_fitzhugh_nagumo_cable_test, body_checks) {
  using hvnc_test::f;
  using hvnc_test::s;
  const double inf = std::numeric_limits<double>::infinity();
  // Finiteness before the range of b.
  EXPECT_EQ(hvnc_test::body_text(kFhn, {f(inf), f(2.0), f(0.08), f(0)}), "Value: a, b, eps and I must be a finite number");
  // The end condition is matched exactly (the engine passes only its choices).
  EXPECT_EQ(hvnc_test::body_text(kCable, {f(2), f(1), f(2e-6), f(3e-4), f(0.01), s("Sealed"), f(1e-3)}),
            "Value: end is sealed, killed or infinite");
  EXPECT_EQ(hvnc_test::body_text(kCable, {f(2), f(1), f(2e-6), f(3e-4), f(inf), s("sealed"), f(1e-3)}),
            "Value: V0 must be a finite number");
  // A cable so short that exp(-2L/lambda) rounds to 1: 1 - that through
  // expm1 keeps its digits (the division once failed): R_inf tanh(L/lambda)
  // and R_inf coth(L/lambda) (mpmath at 50 digits).
  EXPECT_EQ(hvnc_test::body_text(kCable, {f(2), f(1), f(2e-6), f(0), f(0.01), s("killed"), f(1e-21)}),
            "{'V_x': 0.01, 'R_in': 3.18309886184e-10}");
  EXPECT_EQ(hvnc_test::body_text(kCable, {f(2), f(1), f(2e-6), f(0), f(0.01), s("sealed"), f(1e-21)}),
            "{'V_x': 0.01, 'R_in': 3.18309886184e+26}");
  // The engine refuses a text that is none of the choices before the body.
  EXPECT_EQ(hvnc_test::ask(kCable, "{" CABLE R"(,"x":"0.0003 m","end":"open","L":"0.001 m"})").substr(0, 14),
            "INVALID_INPUT ");
}

}  // namespace
