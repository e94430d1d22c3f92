// X-ray attenuation through layers and Hounsfield units: the worked
// examples and the edge cases end to end, the refusals in check order, and
// what the bodies decide on values the engine's own checks let through.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_support.h"

namespace {

using hvnc_test::f;
using hvnc_test::floats;

constexpr const char* kXray = "hvnc_xray_attenuation_layers";
constexpr const char* kHounsfield = "hvnc_hounsfield_units";

const hvnc_test::AnswerCase kXrayCases[] = {
    // The products 0.4, 0.925 and 0.6000000000000001 sum to 1.9250000000000003.
    {R"({"I0":"1000 W/m^2","mu_rho":[0.2, 0.5, 0.2],"rho":[1.0, 1.85, 1.0],"x":[2, 1, 3]})",
     "SOLVED T=0.145875756856, I=145.875756856 W/m^2"},
    {R"({"I0":"50 W/m^2","mu_rho":[0.18],"rho":[1.06],"x":[10]})", "SOLVED T=0.148376843727, I=7.41884218635 W/m^2"},
    // Thicknesses of 0 let everything through; a thick stack underflows to 0.
    {R"({"I0":"1000 W/m^2","mu_rho":[0.2, 0.5],"rho":[1, 1.85],"x":[0, 0]})", "SOLVED T=1.0, I=1000.0 W/m^2"},
    {R"({"I0":"1000 W/m^2","mu_rho":[1],"rho":[1],"x":[1000]})", "SOLVED T=0.0, I=0.0 W/m^2"},
    {R"({"I0":"1000 W/m^2","mu_rho":[0.2, 0.5, 0.2],"rho":[1, 1.85],"x":[2, 1, 3]})",
     "INVALID_INPUT give one mass attenuation coefficient, density and thickness per layer"},
    {R"({"I0":"1000 W/m^2","mu_rho":[0.2, 0.5],"rho":[1, 0],"x":[2, 1]})",
     "INVALID_INPUT attenuation coefficients and densities must be positive"},
    {R"({"I0":"1000 W/m^2","mu_rho":[0.2, 0.5],"rho":[1, 1],"x":[2, -1]})",
     "INVALID_INPUT thicknesses cannot be negative"},
    // Coefficients and densities are tested before thicknesses, I0 first of all.
    {R"({"I0":"1000 W/m^2","mu_rho":[0.2, 0.5],"rho":[1, 0],"x":[2, -1]})",
     "INVALID_INPUT attenuation coefficients and densities must be positive"},
    {R"({"I0":"0 W/m^2","mu_rho":[0.2, 0.5],"rho":[1],"x":[2]})", "INVALID_INPUT I0 must be a positive number"},
    // The record's length limits apply before the body runs.
    {R"({"I0":"1000 W/m^2","mu_rho":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1],"rho":[1],"x":[1]})",
     "INVALID_INPUT mu_rho: allows at most 20 entries, got 21."},
};

TEST(imaging_xray_ct_test, xray_answers) { hvnc_test::expect_answers(kXray, kXrayCases); }

// The body sets no upper limit of its own and refuses lists shorter than
// one layer; NaN is no positive density.
TEST(imaging_xray_ct_test, xray_body) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> ones(21, 1.0);
  EXPECT_EQ(hvnc_test::body_text(kXray, {f(1.0), floats(ones), floats(ones), floats(ones)}),
            "{'T': 7.58256042791e-10, 'I': 7.58256042791e-10}");
  EXPECT_EQ(hvnc_test::body_text(kXray, {f(1.0), floats({}), floats({}), floats({})}),
            "Value: give one mass attenuation coefficient, density and thickness per layer");
  EXPECT_EQ(hvnc_test::body_text(kXray, {f(1.0), floats({1.0}), floats({nan}), floats({1.0})}),
            "Value: attenuation coefficients and densities must be positive");
  EXPECT_EQ(hvnc_test::body_text(kXray, {f(INFINITY), floats({1.0}), floats({1.0}), floats({1.0})}),
            "Value: I0 must be a positive number");
}

// The exponent is an exactly rounded sum: the order of the layers does not
// change the answer.
TEST(imaging_xray_ct_test, xray_layer_order) {
  const std::string a = hvnc_test::body_text(
      kXray, {f(1000.0), floats({0.2, 0.5, 0.2, 1e-9}), floats({1.0, 1.85, 1.0, 3.0}), floats({2, 1, 3, 7})});
  const std::string b = hvnc_test::body_text(
      kXray, {f(1000.0), floats({1e-9, 0.2, 0.2, 0.5}), floats({3.0, 1.0, 1.0, 1.85}), floats({7, 3, 2, 1})});
  EXPECT_EQ(a, b);
}

const hvnc_test::AnswerCase kHounsfieldCases[] = {
    {R"({"mu":"38 1/m","mu_water":"19 1/m"})", "SOLVED HU=1000.0, mu_rel=2.0"},
    {R"({"mu":"0.38 1/cm","mu_water":"0.19 1/cm"})", "SOLVED HU=1000.0, mu_rel=2.0"},
    {R"({"mu":"0.2 1/cm","mu_water":"0.19 1/cm","mu_air":"0.0002 1/cm"})", "SOLVED HU=52.6870389884, mu_rel=1.05263157895"},
    // Air left out is air 0.
    {R"({"mu":"0.2 1/cm","mu_water":"0.19 1/cm","mu_air":"0 1/cm"})", "SOLVED HU=52.6315789474, mu_rel=1.05263157895"},
    {R"({"mu":"0.2 1/cm","mu_water":"0.19 1/cm"})", "SOLVED HU=52.6315789474, mu_rel=1.05263157895"},
    {R"({"mu":"19 1/m","mu_water":"19 1/m"})", "SOLVED HU=0.0, mu_rel=1.0"},
    // The difference rounds to -19: exactly -1000.
    {R"({"mu":"1e-20 1/m","mu_water":"19 1/m"})", "SOLVED HU=-1000.0, mu_rel=5.26315789474e-22"},
    {R"({"mu":"-0.38 1/cm","mu_water":"0.19 1/cm"})",
     "INVALID_INPUT the attenuation coefficients must be a positive number"},
    {R"({"mu":"0.38 1/cm","mu_water":"0 1/cm","mu_air":"-1 1/cm"})",
     "INVALID_INPUT the attenuation coefficients must be a positive number"},
    {R"({"mu":"0.38 1/cm","mu_water":"0.19 1/cm","mu_air":"0.19 1/cm"})",
     "INVALID_INPUT the air coefficient must lie in [0, mu_water)"},
    {R"({"mu":"0.38 1/cm","mu_water":"0.19 1/cm","mu_air":"0.2 1/cm"})",
     "INVALID_INPUT the air coefficient must lie in [0, mu_water)"},
    {R"({"mu":"0.38 1/cm","mu_water":"0.19 1/cm","mu_air":"-0.001 1/cm"})",
     "INVALID_INPUT the air coefficient must lie in [0, mu_water)"},
    {R"({"mu_water":"0.19 1/cm"})",
     "NEEDS_INPUT hvnc_hounsfield_units needs mu (linear attenuation coefficient of the material). Example: "
     "solve('hvnc_hounsfield_units', mu='38 1/m', mu_water='19 1/m')."},
};

TEST(imaging_xray_ct_test, hounsfield_answers) { hvnc_test::expect_answers(kHounsfield, kHounsfieldCases); }

// The air coefficient has no finiteness test of its own: NaN fails its lower
// bound, +inf its upper one.
TEST(imaging_xray_ct_test, hounsfield_air_not_finite) {
  for (double air : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(hvnc_test::body_text(kHounsfield, {f(38.0), f(19.0), f(air)}),
              "Value: the air coefficient must lie in [0, mu_water)");
  }
}

}  // namespace
