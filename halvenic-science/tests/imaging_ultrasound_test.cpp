// Ultrasound: wavelength with and without the speed of sound, reflection and
// transmission at an interface, and a matching layer of any thickness; the
// worked examples, the physics the procedures must respect (a geometric-mean
// quarter-wave layer transmits fully, a half-wave layer is transparent), the
// refusals and the ends of the double range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/imaging/imaging.h"
#include "test_support.h"

namespace {

using hvnc_test::f;

const hvnc_test::AnswerCase kWavelengthCases[] = {
    {R"j({"f":"5e+06 Hz"})j", "SOLVED wavelength=0.000308 m, wavelength_mm=0.308, period=2e-7 s, k=20399.952296 1/m"},
    // 1540 m/s given is the same as left out.
    {R"j({"f":"5 MHz","c":"1540 m/s"})j",
     "SOLVED wavelength=0.000308 m, wavelength_mm=0.308, period=2e-7 s, k=20399.952296 1/m"},
    {R"j({"f":"6 MHz"})j",
     "SOLVED wavelength=0.000256666666667 m, wavelength_mm=0.256666666667, period=1.66666666667e-7 s, "
     "k=24479.9427552 1/m"},
    {R"j({"f":"3.5 MHz","c":"1580 m/s"})j",
     "SOLVED wavelength=0.000451428571429 m, wavelength_mm=0.451428571429, period=2.85714285714e-7 s, "
     "k=13918.4484653 1/m"},
    // 0.7699999999999999 mm before rounding to 12 digits.
    {R"j({"f":"2 MHz"})j", "SOLVED wavelength=0.00077 m, wavelength_mm=0.77, period=5e-7 s, k=8159.98091842 1/m"},
    {R"j({"f":"0 MHz"})j", "INVALID_INPUT the frequency and the speed of sound must be a positive number"},
    {R"j({"f":"5 MHz","c":"0 m/s"})j", "INVALID_INPUT the frequency and the speed of sound must be a positive number"},
    {R"j({"f":"5 MHz","c":"-1540 m/s"})j", "INVALID_INPUT the frequency and the speed of sound must be a positive number"},
    // c/f below the least double: the wave number divides by zero.
    {R"j({"f":"1e300 Hz","c":"1e-30 m/s"})j", HVNC_OUT_OF_RANGE("wavelength in mm (wavelength_mm)")},
    {R"j({"c":"1540 m/s"})j",
     "NEEDS_INPUT hvnc_ultrasound_wavelength needs f (ultrasound frequency). Example: "
     "solve('hvnc_ultrasound_wavelength', f='5e+06 Hz')."},
};

TEST(imaging_ultrasound_test, wavelength_answers) {
  hvnc_test::expect_answers("hvnc_ultrasound_wavelength", kWavelengthCases);
}

const hvnc_test::AnswerCase kInterfaceCases[] = {
    {R"j({"Z1":"1.63e+06 kg/(m^2*s)","Z2":"7.8e+06 kg/(m^2*s)"})j",
     "SOLVED R=0.428101690303, T=0.571898309697, r_p=0.654294803818, t_p=1.65429480382"},
    {R"j({"Z1":"1.38e6 kg/(m^2*s)","Z2":"429 kg/(m^2*s)"})j",
     "SOLVED R=0.998757294498, T=0.00124270550214, r_p=-0.999378454089, t_p=0.000621545910728"},
    // Swapped media: R and T stay, r_p changes sign, t_p is not symmetric.
    {R"j({"Z1":"7.8e+06 kg/(m^2*s)","Z2":"1.63e+06 kg/(m^2*s)"})j",
     "SOLVED R=0.428101690303, T=0.571898309697, r_p=-0.654294803818, t_p=0.345705196182"},
    {R"j({"Z1":"1.6e+06 kg/(m^2*s)","Z2":"1.6e+06 kg/(m^2*s)"})j", "SOLVED R=0.0, T=1.0, r_p=0.0, t_p=1.0"},
    {R"j({"Z1":"3e+07 kg/(m^2*s)","Z2":"1.6e+06 kg/(m^2*s)"})j",
     "SOLVED R=0.807723121295, T=0.192276878705, r_p=-0.898734177215, t_p=0.101265822785"},
    {R"j({"Z1":"0 kg/(m^2*s)","Z2":"1.6e+06 kg/(m^2*s)"})j",
     "INVALID_INPUT the impedances Z1 and Z2 must be a positive number"},
    {R"j({"Z1":"1.6e+06 kg/(m^2*s)","Z2":"-1 kg/(m^2*s)"})j",
     "INVALID_INPUT the impedances Z1 and Z2 must be a positive number"},
    // The square of the sum overflows, or underflows to 0.
    {R"j({"Z1":"1e200 kg/(m^2*s)","Z2":"1e200 kg/(m^2*s)"})j",
     HVNC_OUT_OF_RANGE("intensity reflection coefficient (R)")},
    {R"j({"Z1":"1e-200 kg/(m^2*s)","Z2":"1e-200 kg/(m^2*s)"})j",
     HVNC_OUT_OF_RANGE("intensity reflection coefficient (R)")},
};

TEST(imaging_ultrasound_test, interface_answers) {
  hvnc_test::expect_answers("hvnc_ultrasound_interface", kInterfaceCases);
}

const hvnc_test::AnswerCase kMatchingCases[] = {
    // A quarter-wave layer.
    {R"j({"Z1":"3e+07 kg/(m^2*s)","Zm":"6.9e+06 kg/(m^2*s)","Z2":"1.6e+06 kg/(m^2*s)","d":"0.00015 m","c_m":"2400 m/s","f":"4e+06 Hz"})j",
     "SOLVED T=0.999983361178, kd=1.57079632679"},
    {R"j({"Z1":"30000000.0 kg/(m^2*s)","Zm":"3000000.0 kg/(m^2*s)","Z2":"1500000.0 kg/(m^2*s)","d":"0.2 mm","c_m":"2000 m/s","f":"2 MHz"})j",
     "SOLVED T=0.464142184043, kd=1.25663706144"},
    // Zm = sqrt(Z1 Z2) at a quarter wave transmits fully.
    {R"j({"Z1":"3e+07 kg/(m^2*s)","Zm":"6928203.230275509 kg/(m^2*s)","Z2":"1.6e+06 kg/(m^2*s)","d":"0.15 mm","c_m":"2400 m/s","f":"4 MHz"})j",
     "SOLVED T=1.0, kd=1.57079632679"},
    // A half-wave layer is transparent: T of the bare Z1 | Z2 interface.
    {R"j({"Z1":"3e+07 kg/(m^2*s)","Zm":"6.9e+06 kg/(m^2*s)","Z2":"1.6e+06 kg/(m^2*s)","d":"0.3 mm","c_m":"2400 m/s","f":"4 MHz"})j",
     "SOLVED T=0.192276878705, kd=3.14159265359"},
    {R"j({"Z1":"3e+07 kg/(m^2*s)","Zm":"6.9e+06 kg/(m^2*s)","Z2":"1.6e+06 kg/(m^2*s)","d":"0 mm","c_m":"2400 m/s","f":"4 MHz"})j",
     "INVALID_INPUT Z1, Zm, Z2, d, c_m and f must be a positive number"},
    {R"j({"Z1":"3e+07 kg/(m^2*s)","Zm":"6.9e+06 kg/(m^2*s)","Z2":"1.6e+06 kg/(m^2*s)","d":"0.15 mm","c_m":"-2400 m/s","f":"4 MHz"})j",
     "INVALID_INPUT Z1, Zm, Z2, d, c_m and f must be a positive number"},
    // An infinite kd: the cosine's domain error, out of range like an overflow.
    {R"j({"Z1":"3e+07 kg/(m^2*s)","Zm":"6.9e+06 kg/(m^2*s)","Z2":"1.6e+06 kg/(m^2*s)","d":"0.15 mm","c_m":"2400 m/s","f":"1e308 Hz"})j",
     HVNC_OUT_OF_RANGE("intensity transmission coefficient (T)")},
    {R"j({"Z1":"1e200 kg/(m^2*s)","Zm":"6.9e+06 kg/(m^2*s)","Z2":"1e200 kg/(m^2*s)","d":"0.15 mm","c_m":"2400 m/s","f":"4 MHz"})j",
     HVNC_OUT_OF_RANGE("intensity transmission coefficient (T)")},
};

TEST(imaging_ultrasound_test, matching_layer_answers) {
  hvnc_test::expect_answers("hvnc_ultrasound_matching_layer", kMatchingCases);
}

// R + T = 1 and t_p = 1 + r_p up to rounding, over impedances from air to bone.
TEST(imaging_ultrasound_test, interface_energy_balance) {
  for (double z1 : {429.0, 1.38e6, 1.63e6, 7.8e6, 3e7}) {
    for (double z2 : {429.0, 1.5e6, 1.6e6, 7.8e6}) {
      SCOPED_TRACE(std::to_string(z1) + " " + std::to_string(z2));
      const auto out = hvnc::procedure_hvnc_ultrasound_interface(f(z1), f(z2));
      ASSERT_TRUE(out);
      const auto& d = jx::dict_of(*out);
      const double R = d[0].second.as_float(), T = d[1].second.as_float();
      const double r_p = d[2].second.as_float(), t_p = d[3].second.as_float();
      EXPECT_NEAR(R + T, 1.0, 1e-11);
      EXPECT_NEAR(t_p, 1.0 + r_p, 1e-11);
    }
  }
}

}  // namespace
