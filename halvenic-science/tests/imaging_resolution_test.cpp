// The modulation transfer of a Gaussian point-spread function: the worked
// examples, f50 against its closed form 2 ln 2 / (pi FWHM), the refusals,
// and the end of the double range.
#include <gtest/gtest.h>

#include <cmath>

#include "procedures/imaging/imaging.h"
#include "test_support.h"

namespace {

using hvnc_test::f;

constexpr const char* kPsf = "hvnc_gaussian_psf_mtf";

const hvnc_test::AnswerCase kPsfCases[] = {
    {R"({"fwhm":"0.0005 m","f":"1000 1/m"})", "SOLVED MTF=0.410685800378, f50=882.542400611 1/m"},
    {R"({"fwhm":"0.5 mm","f":"1 1/mm"})", "SOLVED MTF=0.410685800378, f50=882.542400611 1/m"},
    {R"({"fwhm":"4 mm","f":"0.1 1/mm"})", "SOLVED MTF=0.565778187198, f50=110.317800076 1/m"},
    {R"({"fwhm":"0.5 mm","f":"0 1/mm"})", "SOLVED MTF=1.0, f50=882.542400611 1/m"},
    // f50 fed back as f halves the modulation.
    {R"({"fwhm":"0.0005 m","f":"882.542400611 1/m"})", "SOLVED MTF=0.5, f50=882.542400611 1/m"},
    // f50 = 2 ln 2 / (pi FWHM): halving the FWHM doubles it.
    {R"({"fwhm":"1 m","f":"1 1/m"})", "SOLVED MTF=0.0284471490876, f50=0.441271200305 1/m"},
    {R"({"fwhm":"0.5 m","f":"1 1/m"})", "SOLVED MTF=0.410685800378, f50=0.882542400611 1/m"},
    // Far above f50 the modulation underflows to 0 without an error.
    {R"({"fwhm":"1 mm","f":"100 1/mm"})", "SOLVED MTF=0.0, f50=441.271200305 1/m"},
    {R"({"fwhm":"0 mm","f":"1 1/mm"})", "INVALID_INPUT the FWHM must be a positive number"},
    {R"({"fwhm":"0.5 mm","f":"-1 1/mm"})", "INVALID_INPUT the spatial frequency f must be zero or positive"},
    {R"({"fwhm":"0 mm","f":"-1 1/mm"})", "INVALID_INPUT the FWHM must be a positive number"},
    // The least subnormal FWHM leaves sigma 0.0: f50 divides by zero.
    {R"({"fwhm":"5e-324 m","f":"1 1/m"})",
     HVNC_OUT_OF_RANGE("modulation transfer at f (MTF)")},
};

TEST(imaging_resolution_test, answers) { hvnc_test::expect_answers(kPsf, kPsfCases); }

TEST(imaging_resolution_test, body) {
  EXPECT_EQ(hvnc_test::body_text(kPsf, {f(0.0005), f(INFINITY)}),
            "Value: the spatial frequency f must be zero or positive");
  EXPECT_EQ(hvnc_test::body_text(kPsf, {f(5e-324), f(1.0)}), "ZeroDivision: ");
}

TEST(imaging_resolution_test, fwhm_factor) {
  const auto factor = hvnc::module_fwhm_factor();
  ASSERT_TRUE(factor);
  EXPECT_EQ(factor->as_float(), 2.0 * std::sqrt(2.0 * 0.6931471805599453));
}

}  // namespace
