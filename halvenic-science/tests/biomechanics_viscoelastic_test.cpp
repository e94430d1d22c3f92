// Viscoelastic tissue: standard-linear-solid relaxation and creep and
// Kelvin-Voigt creep; worked examples, the limits at t = 0 and long after,
// the small-time precision of expm1, refusals in check order, and moduli
// at the ends of the double range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "procedures/biomechanics/biomechanics.h"
#include "test_support.h"

namespace {


const hvnc_test::Case kCases[] = {
    {"hvnc_sls_stress_relaxation", R"j({"eps0":0.05,"E_inf":"50 kPa","E1":"100 kPa","eta":"200 kPa*s","t":"1 s"})j",
     "SOLVED stress=5532.65329856 Pa, stress_inf=2500.0 Pa"},
    {"hvnc_sls_stress_relaxation", R"j({"eps0":0.01,"E_inf":"200 MPa","E1":"800 MPa","eta":"2 GPa*s","t":"5 s"})j",
     "SOLVED stress=3082682.26589 Pa, stress_inf=2000000.0 Pa"},
    // eps0 (E_inf + E1) at once, E_inf eps0 long after.
    {"hvnc_sls_stress_relaxation", R"j({"eps0":0.05,"E_inf":"50 kPa","E1":"100 kPa","eta":"200 kPa*s","t":"0 s"})j",
     "SOLVED stress=7500.0 Pa, stress_inf=2500.0 Pa"},
    {"hvnc_sls_stress_relaxation",
     R"j({"eps0":0.05,"E_inf":"50 kPa","E1":"100 kPa","eta":"200 kPa*s","t":"1000000 s"})j",
     "SOLVED stress=2500.0 Pa, stress_inf=2500.0 Pa"},
    {"hvnc_sls_stress_relaxation", R"j({"eps0":0,"E_inf":"50 kPa","E1":"100 kPa","eta":"200 kPa*s","t":"1 s"})j",
     "INVALID_INPUT eps0, E_inf, E1 and eta must be a positive number"},
    {"hvnc_sls_stress_relaxation", R"j({"eps0":-0.05,"E_inf":"50 kPa","E1":"100 kPa","eta":"200 kPa*s","t":"1 s"})j",
     "INVALID_INPUT eps0, E_inf, E1 and eta must be a positive number"},
    {"hvnc_sls_stress_relaxation", R"j({"eps0":0.05,"E_inf":"50 kPa","E1":"100 kPa","eta":"0 Pa*s","t":"1 s"})j",
     "INVALID_INPUT eps0, E_inf, E1 and eta must be a positive number"},
    {"hvnc_sls_stress_relaxation", R"j({"eps0":0.05,"E_inf":1e999,"E1":"100 kPa","eta":"200 kPa*s","t":"1 s"})j",
     "INVALID_INPUT eps0, E_inf, E1 and eta must be a positive number"},
    {"hvnc_sls_stress_relaxation", R"j({"eps0":0.05,"E_inf":"50 kPa","E1":"100 kPa","eta":"200 kPa*s","t":"-1 s"})j",
     "INVALID_INPUT the time t must be zero or positive"},
    {"hvnc_sls_stress_relaxation", R"j({"eps0":0,"E_inf":"50 kPa","E1":"100 kPa","eta":"200 kPa*s","t":"-1 s"})j",
     "INVALID_INPUT eps0, E_inf, E1 and eta must be a positive number"},
    // A stress beyond the double range is not a number this program shows.
    {"hvnc_sls_stress_relaxation", R"j({"eps0":0.05,"E_inf":"1e308 Pa","E1":"1e308 Pa","eta":"200 kPa*s","t":"0 s"})j",
     "OUT_OF_SCOPE with these inputs, stress at time t (stress) comes out larger than the largest number this program "
     "can represent (about 1e308)"},

    // tau_c = 6 s and 12.5 s.
    {"hvnc_sls_creep", R"j({"sigma":"10 kPa","E_inf":"50 kPa","E1":"100 kPa","eta":"200 kPa*s","t":"2 s"})j",
     "SOLVED strain=0.104462491923, strain_inf=0.2"},
    {"hvnc_sls_creep", R"j({"sigma":"1 MPa","E_inf":"200 MPa","E1":"800 MPa","eta":"2 GPa*s","t":"1 s"})j",
     "SOLVED strain=0.00130753461445, strain_inf=0.005"},
    // At t = 0 the springs' instantaneous strain sigma / (E_inf + E1).
    {"hvnc_sls_creep", R"j({"sigma":"10 kPa","E_inf":"50 kPa","E1":"100 kPa","eta":"200 kPa*s","t":"0 s"})j",
     "SOLVED strain=0.0666666666667, strain_inf=0.2"},
    {"hvnc_sls_creep", R"j({"sigma":"-10 kPa","E_inf":"50 kPa","E1":"100 kPa","eta":"200 kPa*s","t":"2 s"})j",
     "INVALID_INPUT sigma, E_inf, E1 and eta must be a positive number"},
    {"hvnc_sls_creep", R"j({"sigma":"10 kPa","E_inf":"50 kPa","E1":"100 kPa","eta":"200 kPa*s","t":"-1 s"})j",
     "INVALID_INPUT the time t must be zero or positive"},
    // The product of the moduli underflows to 0; the product overflows and
    // tau_c comes out 0: both divisions by zero.
    {"hvnc_sls_creep", R"j({"sigma":"10 kPa","E_inf":"1e-200 Pa","E1":"1e-200 Pa","eta":"200 kPa*s","t":"2 s"})j",
     HVNC_OUT_OF_RANGE("strain at time t (strain)")},
    {"hvnc_sls_creep", R"j({"sigma":"10 kPa","E_inf":"1e300 Pa","E1":"1e300 Pa","eta":"1e-300 Pa*s","t":"0 s"})j",
     HVNC_OUT_OF_RANGE("strain at time t (strain)")},

    {"hvnc_kelvin_voigt_creep", R"j({"sigma":"10 kPa","E":"100 kPa","eta":"500 kPa*s","t":"3 s"})j",
     "SOLVED strain=0.0451188363906"},
    {"hvnc_kelvin_voigt_creep", R"j({"sigma":"2 MPa","E":"1 GPa","eta":"5 GPa*s","t":"10 s"})j",
     "SOLVED strain=0.00172932943353"},
    {"hvnc_kelvin_voigt_creep", R"j({"sigma":"10 kPa","E":"100 kPa","eta":"500 kPa*s","t":"0 s"})j",
     "SOLVED strain=0.0"},
    // 1 - exp(x) would give about 1.9995e-14.
    {"hvnc_kelvin_voigt_creep", R"j({"sigma":"10 kPa","E":"100 kPa","eta":"500 kPa*s","t":"1e-12 s"})j",
     "SOLVED strain=2e-14"},
    {"hvnc_kelvin_voigt_creep", R"j({"sigma":"10 kPa","E":"0 kPa","eta":"500 kPa*s","t":"3 s"})j",
     "INVALID_INPUT sigma, E and eta must be a positive number"},
    {"hvnc_kelvin_voigt_creep", R"j({"sigma":"10 kPa","E":"100 kPa","eta":"500 kPa*s","t":"-1 s"})j",
     "INVALID_INPUT the time t must be zero or positive"},
};

TEST(biomechanics_viscoelastic_test, answers) { hvnc_test::expect_answers(kCases); }

TEST(biomechanics_viscoelastic_test, not_a_number_modulus) {
  // What the coercion would stop: NaN fails the number test too.
  using hvnc_test::f;
  EXPECT_EQ(hvnc_test::body_text("hvnc_sls_creep", {f(1e4), f(NAN), f(1e5), f(2e5), f(1)}),
            "Value: sigma, E_inf, E1 and eta must be a positive number");
  EXPECT_EQ(hvnc_test::body_text("hvnc_kelvin_voigt_creep", {f(1e4), f(1e5), f(5e5), f(NAN)}),
            "Value: the time t must be zero or positive");
}

}  // namespace
