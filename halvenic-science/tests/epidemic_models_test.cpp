// The epidemic-model capabilities end to end: final sizes, SIR and SEIR
// peaks, SIS prevalence, the SEIR growth rate, R from a growth rate and the
// Reed-Frost distribution. One answer table per capability: the worked
// examples, the refusals in the order the checks run, and the edges that
// matter (a final size far below the doubles, a peak beyond the horizon, an
// SIS run of years, an R beyond the doubles).
#include <gtest/gtest.h>

#include <cmath>

#include "jx/budget.h"
#include "jx/mpf.h"
#include "procedures/epidemiology/epidemiology.h"
#include "test_support.h"

namespace {

using hvnc_test::AnswerCase;
using hvnc_test::f;
using hvnc_test::i;

constexpr AnswerCase kSirFinalSize[] = {
    {R"({"R0":2.5,"s0":0.99,"i0":0.01})",
     "SOLVED s_inf=0.105894194336, attack=0.884105805664"},  // worked example
    {R"({"R0":1.5,"s0":0.7,"i0":0.001})",
     "SOLVED s_inf=0.61878463043, attack=0.0812153695704"},
    {R"({"R0":2.5,"s0":"99%","i0":"1%"})",
     "SOLVED s_inf=0.105894194336, attack=0.884105805664"},  // percentages
    {R"({"R0":0.5,"s0":0.9,"i0":0.1})",
     "SOLVED s_inf=0.824314333799, attack=0.0756856662015"},  // R0 s0 < 1: a small epidemic, the bracket ends at s0
    {R"({"R0":300,"s0":0.99,"i0":0.01})",
     "SOLVED s_inf=5.09671822019e-131, attack=0.99"},  // the root far below the reach of halvings on s
    {R"({"R0":800,"s0":0.99,"i0":0.01})",
     "SOLVED s_inf=0.0, attack=0.99"},  // R0 (s0 + i0) above 745: the root underflows
    {R"({"R0":1e300,"s0":0.99,"i0":0.01})",
     "SOLVED s_inf=0.0, attack=0.99"},
    {R"({"R0":2.5,"s0":1,"i0":1e-13})",
     "SOLVED s_inf=0.107355246391, attack=0.892644753609"},  // the total within 1e-12 of 1
    {R"({"R0":2.5,"s0":0.99,"i0":0.02})",
     "INVALID_INPUT s0 + i0 cannot exceed 1"},
    {R"({"R0":0,"s0":2,"i0":0})",
     "INVALID_INPUT R0 must be a positive number"},  // R0 first
    {R"({"R0":2.5,"s0":0,"i0":0.01})",
     "INVALID_INPUT s0 must be a fraction between 0 and 1"},
    {R"({"R0":2.5,"s0":0.99,"i0":0})",
     "INVALID_INPUT i0 must be a fraction between 0 and 1"},
    {R"({"R0":2.5,"s0":0.99,"i0":1})",
     "INVALID_INPUT i0 must be a fraction between 0 and 1"},
};

TEST(epidemic_models_test, sir_final_size) { hvnc_test::expect_answers("hvnc_epi_sir_final_size", kSirFinalSize); }

constexpr AnswerCase kSeirFinalSize[] = {
    {R"({"R0":3,"s0":0.98,"e0":0.01,"i0":0.01})",
     "SOLVED s_inf=0.0580779744696, attack=0.92192202553"},  // worked example: the SIR size with i0 = 0.02
    {R"({"R0":1.8,"s0":0.6,"e0":0.002,"i0":0})",
     "SOLVED s_inf=0.493973870731, attack=0.106026129269"},
    {R"({"R0":3,"s0":0.98,"e0":0,"i0":0.02})",
     "SOLVED s_inf=0.0580779744696, attack=0.92192202553"},
    {R"({"R0":3,"s0":0.98,"e0":0,"i0":0})",
     "INVALID_INPUT some exposed or infected must be present at the start"},
    {R"({"R0":3,"s0":0.98,"e0":-0.01,"i0":0.01})",
     "INVALID_INPUT e0 must be a fraction between 0 and 1"},
    {R"({"R0":3,"s0":0.98,"e0":0.01,"i0":1.5})",
     "INVALID_INPUT i0 must be a fraction between 0 and 1"},
    {R"({"R0":3,"s0":0.98,"e0":0.02,"i0":0.01})",
     "INVALID_INPUT s0 + e0 + i0 cannot exceed 1"},
    {R"({"R0":-1,"s0":0.98,"e0":0.01,"i0":0.01})",
     "INVALID_INPUT R0 must be a positive number"},
};

TEST(epidemic_models_test, seir_final_size) { hvnc_test::expect_answers("hvnc_epi_seir_final_size", kSeirFinalSize); }

constexpr AnswerCase kSirPeak[] = {
    {R"({"beta":"0.3 1/day","gamma":"0.1 1/day","s0":0.999,"i0":0.001})",
     "SOLVED i_max=0.300796070555, t_peak=3313898.58286 s"},  // worked example
    {R"({"beta":"0.5 1/day","gamma":"0.2 1/day","s0":0.9,"i0":0.01})",
     "SOLVED i_max=0.185627913513, t_peak=1568670.89994 s"},
    {R"({"beta":"0.1 1/day","gamma":"0.2 1/day","s0":0.999,"i0":0.001})",
     "INVALID_INPUT no epidemic peak: R0 s0 must exceed 1 (prevalence only falls)"},  // R0 s0 below 1
    {R"({"beta":"1.000001 1/s","gamma":"1 1/s","s0":1,"i0":1e-13})",
     "INVALID_INPUT no epidemic peak: R0 s0 must exceed 1 (prevalence only falls)"},  // R0 s0 = 1.000001 exactly is refused
    {R"({"beta":"1.000002 1/s","gamma":"1 1/s","s0":1,"i0":1e-13})",
     "SOLVED i_max=2.09999333347e-12, t_peak=2150184.89346 s"},  // mpmath: 2.099993333466e-12
    {R"({"beta":"-0.3 1/day","gamma":"0 1/day","s0":2,"i0":0.001})",
     "INVALID_INPUT beta and gamma must be a positive number"},
    {R"({"beta":"0.3 1/day","gamma":"0.1 1/day","s0":0.999,"i0":0})",
     "INVALID_INPUT i0 must be a fraction between 0 and 1"},
    {R"({"beta":"0.3 1/day","gamma":"0.1 1/day","s0":0.999,"i0":0.01})",
     "INVALID_INPUT s0 + i0 cannot exceed 1"},
};

TEST(epidemic_models_test, sir_peak) { hvnc_test::expect_answers("hvnc_epi_sir_peak", kSirPeak); }

constexpr AnswerCase kSeirPeak[] = {
    {R"({"beta":"0.5 1/day","sigma":"0.2 1/day","gamma":"0.1 1/day","s0":0.99,"e0":0.008,"i0":0.002})",
     "SOLVED t_peak=3177221.4983 s, i_max=0.306250281976, s_at_peak=0.122175820982, e_at_peak=0.153125140988"},  // worked example
    {R"({"beta":"0.3 1/day","sigma":"0.5 1/day","gamma":"0.15 1/day","s0":0.95,"e0":0.01,"i0":0.005})",
     "SOLVED t_peak=3525519.77392 s, i_max=0.110336506958, s_at_peak=0.47521087306, e_at_peak=0.0331009520874"},
    {R"({"beta":"1.2 1/s","sigma":"2 1/s","gamma":"1 1/s","s0":0.99,"e0":0,"i0":0.01})",
     "SOLVED t_peak=12.5265716291 s, i_max=0.0153943872465, s_at_peak=0.828222780777, e_at_peak=0.00769719362327"},  // the fraction first falls, then peaks
    {R"({"beta":"1.05 1/s","sigma":"2 1/s","gamma":"1 1/s","s0":0.99,"e0":0,"i0":0.01})",
     "INVALID_INPUT the infectious fraction never rises above its initial value"},  // the later maximum stays below i0
    {R"({"beta":"1.2 1/s","sigma":"2 1/s","gamma":"1 1/s","s0":0.9,"e0":0,"i0":0.1})",
     "INVALID_INPUT no epidemic peak: the infectious fraction never rises"},  // R0 s falls to 1 while i falls
    {R"({"beta":"1.00001 1/s","sigma":"1 1/s","gamma":"1 1/s","s0":1,"e0":0,"i0":1e-300})",
     "INVALID_INPUT the peak lies beyond the integration horizon (100000 infectious periods)"},  // the peak lies far beyond the horizon
    {R"({"beta":"0.1 1/day","sigma":"0.2 1/day","gamma":"0.2 1/day","s0":0.99,"e0":0.008,"i0":0.002})",
     "INVALID_INPUT no epidemic peak: R0 s0 must exceed 1"},
    {R"({"beta":"0.5 1/day","sigma":"0 1/day","gamma":"0.1 1/day","s0":0.99,"e0":0.008,"i0":0.002})",
     "INVALID_INPUT beta, sigma and gamma must be a positive number"},
    {R"({"beta":"0.5 1/day","sigma":"0.2 1/day","gamma":"0.1 1/day","s0":0.99,"e0":0,"i0":0})",
     "INVALID_INPUT an epidemic needs e0 + i0 > 0"},
    {R"({"beta":"0.5 1/day","sigma":"0.2 1/day","gamma":"0.1 1/day","s0":0.99,"e0":0.02,"i0":0.002})",
     "INVALID_INPUT s0 + e0 + i0 cannot exceed 1"},
    {R"({"beta":"0.5 1/day","sigma":"0.2 1/day","gamma":"0.1 1/day","s0":0,"e0":0.008,"i0":0.002})",
     "INVALID_INPUT s0 must be a fraction between 0 and 1"},
};

TEST(epidemic_models_test, seir_peak) { hvnc_test::expect_answers("hvnc_epi_seir_peak", kSeirPeak); }

constexpr AnswerCase kSisPrevalence[] = {
    {R"({"beta":"0.4 1/day","gamma":"0.1 1/day","i0":0.01,"t":"10 day"})",
     "SOLVED i=0.160111247542, i_star=0.75"},  // worked example
    {R"({"beta":"0.4 1/s","gamma":"0.1 1/s","i0":0.01,"t":"10 s"})",
     "SOLVED i=0.160111247542, i_star=0.75"},
    {R"({"beta":"0.2 1/s","gamma":"0.2 1/s","i0":0.5,"t":"5 s"})",
     "SOLVED i=0.333333333333, i_star=0.0"},  // r = 0
    {R"({"beta":"0.1 1/s","gamma":"0.2 1/s","i0":0.3,"t":"5 s"})",
     "SOLVED i=0.162748262473, i_star=0.0"},  // a declining infection
    {R"({"beta":"0.4 1/s","gamma":"0.1 1/s","i0":0.01,"t":"0 s"})",
     "SOLVED i=0.01, i_star=0.75"},
    {R"({"beta":"0.4 1/s","gamma":"0.1 1/s","i0":1,"t":"10 s"})",
     "SOLVED i=0.759452731263, i_star=0.75"},
    {R"({"beta":"0.5 1/day","gamma":"0.1 1/day","i0":0.01,"t":"5 yr"})",
     "SOLVED i=0.8, i_star=0.8"},  // r t = 730: e^{rt} would overflow
    {R"({"beta":"1 1/s","gamma":"0.1 1/s","i0":0.01,"t":"1000 s"})",
     "SOLVED i=0.9, i_star=0.9"},
    {R"({"beta":"0.4 1/s","gamma":"0.1 1/s","i0":0,"t":"10 s"})",
     "INVALID_INPUT i0 must be a fraction between 0 and 1"},
    {R"({"beta":"0 1/s","gamma":"0.1 1/s","i0":0,"t":"-1 s"})",
     "INVALID_INPUT beta and gamma must be a positive number"},
    {R"({"beta":"0.4 1/s","gamma":"0.1 1/s","i0":0.01,"t":"-1 s"})",
     "INVALID_INPUT the time t must be zero or positive"},
};

TEST(epidemic_models_test, sis_prevalence) { hvnc_test::expect_answers("hvnc_epi_sis_prevalence", kSisPrevalence); }

constexpr AnswerCase kSeirGrowthRate[] = {
    {R"({"R0":2.5,"sigma":"0.2 1/day","gamma":"0.1 1/day"})",
     "SOLVED r=9.15842416062e-7 1/s"},  // worked example
    {R"({"R0":2.5,"sigma":"0.2 1/s","gamma":"0.1 1/s"})",
     "SOLVED r=0.0791287847478 1/s"},
    {R"({"R0":1,"sigma":"0.2 1/s","gamma":"0.1 1/s"})",
     "SOLVED r=0.0 1/s"},
    {R"({"R0":0.8,"sigma":"0.5 1/s","gamma":"0.25 1/s"})",
     "SOLVED r=-0.0349632372816 1/s"},
    {R"({"R0":0,"sigma":"0.5 1/s","gamma":"0.25 1/s"})",
     "INVALID_INPUT R0, sigma and gamma must be a positive number"},
};

TEST(epidemic_models_test, seir_growth_rate) { hvnc_test::expect_answers("hvnc_epi_seir_growth_rate", kSeirGrowthRate); }

constexpr AnswerCase kRFromGrowthRate[] = {
    {R"({"r":"0.1 1/day","Tg_mean":"5 day","Tg_sd":"2 day"})",
     "SOLVED R=1.61770181142"},  // worked example
    {R"({"r":"0.1 1/s","Tg_mean":"5 s","Tg_sd":"2 s"})",
     "SOLVED R=1.61770181142"},
    {R"({"r":"-0.05 1/s","Tg_mean":"6.5 s","Tg_sd":"4 s"})",
     "SOLVED R=0.706940248754"},
    {R"({"r":"0 1/s","Tg_mean":"5 s","Tg_sd":"2 s"})",
     "SOLVED R=1.0"},
    {R"({"r":"-1.25 1/s","Tg_mean":"5 s","Tg_sd":"2 s"})",
     "INVALID_INPUT the decline is too fast for this generation interval (1 + r sd^2/mean must be positive)"},  // 1 + r theta exactly 0
    {R"({"r":"0.1 1/s","Tg_mean":"5 s","Tg_sd":"0 s"})",
     "INVALID_INPUT the mean and standard deviation of the generation interval must be a positive number"},
    {R"({"r":"10 1/s","Tg_mean":"100 s","Tg_sd":"1 s"})",
     "INVALID_INPUT with these inputs the reproduction number R comes out larger than the largest number this program can represent (about 1e308)"},  // R = 11^10000: beyond the doubles
};

TEST(epidemic_models_test, r_from_growth_rate) { hvnc_test::expect_answers("hvnc_epi_r_from_growth_rate", kRFromGrowthRate); }

constexpr AnswerCase kReedFrost[] = {
    {R"({"n":4,"m":1,"p":0.2})",
     "SOLVED mean_final=1.2701372416, P_no_spread=0.4096, distribution=[0.4096,0.2097152,0.163577856,0.1351614464,0.0819454976]"},  // worked example
    {R"({"n":10,"m":2,"p":0.05})",
     "SOLVED mean_final=1.5351093926, P_no_spread=0.358485922409, distribution=[0.358485922409,0.244085487499,0.159570440671,0.10291044883,0.0640931869702,0.0374640511926,0.0198552532867,0.00911594235476,0.00338709781558,0.000902915019467,0.000129253952282]"},
    {R"({"n":1,"m":1,"p":0.5})",
     "SOLVED mean_final=0.5, P_no_spread=0.5, distribution=[0.5,0.5]"},
    {R"({"n":2,"m":1,"p":0.5})",
     "SOLVED mean_final=1.25, P_no_spread=0.25, distribution=[0.25,0.25,0.5]"},
    {R"({"n":30,"m":1,"p":0.5})",
     "SOLVED mean_final=29.9999999441, P_no_spread=9.31322574615e-10, distribution=[9.31322574615e-10,5.20417042793e-17,1.12444864519e-23,7.4283117955e-30,1.43140257044e-35,8.13692259813e-41,1.41229019776e-45,7.78032824818e-50,1.40553998918e-53,8.52470043593e-57,1.76393066667e-59,1.25897858023e-61,3.12307566328e-63,2.70663337776e-64,8.22309634013e-65,8.77505371428e-65,3.29139868041e-64,4.33743133513e-63,2.00498718302e-61,3.24185900266e-59,1.82584807499e-56,3.56130716132e-53,2.38699426388e-49,5.44119882937e-45,4.16027377897e-40,1.04696792598e-34,8.44481422253e-29,2.09897036647e-22,1.50920926105e-15,2.79396756772e-8,0.999999971129]"},
    {R"({"n":30,"m":30,"p":0.999999})",
     "SOLVED mean_final=30.0, P_no_spread=0.0, distribution=[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,1.0]"},  // every other path underflows
    {R"({"n":4,"m":1,"p":0})",
     "INVALID_INPUT p must be a fraction between 0 and 1"},
    {R"({"n":4,"m":1,"p":1})",
     "INVALID_INPUT p must be a fraction between 0 and 1"},
};

TEST(epidemic_models_test, reed_frost_final_size) { hvnc_test::expect_answers("hvnc_epi_reed_frost_final_size", kReedFrost); }

// The bodies check their own inputs, beyond the pack's bounds and types.
TEST(epidemic_models_test, bodies_check_their_inputs) {
  EXPECT_EQ(hvnc_test::body_text("hvnc_epi_reed_frost_final_size", {i(0), i(31), f(0.2)}),
            "Value: n (initial susceptibles) is a whole number from 1 to 30");
  EXPECT_EQ(hvnc_test::body_text("hvnc_epi_reed_frost_final_size", {i(4), i(31), f(0.2)}),
            "Value: m (initial infectives) is a whole number from 1 to 30");
  EXPECT_EQ(hvnc_test::body_text("hvnc_epi_reed_frost_final_size", {f(4.0), i(1), f(0.2)}),
            "Value: n (initial susceptibles) is a whole number from 1 to 30");
  EXPECT_EQ(hvnc_test::body_text("hvnc_epi_sir_final_size", {hvnc_test::b(true), f(0.99), f(0.01)}),
            "Value: R0 must be a positive number");
  EXPECT_EQ(hvnc_test::body_text("hvnc_epi_sir_final_size", {f(2.5), f(NAN), f(0.01)}),
            "Value: s0 must be a finite number");
}

// The SIR peak raises the working precision for its quadrature and puts it
// back, after an answer and after a refusal.
TEST(epidemic_models_test, sir_peak_restores_the_working_precision) {
  const uint64_t before = jx::working_precision();
  EXPECT_EQ(hvnc_test::body_text("hvnc_epi_sir_peak", {f(0.3), f(0.1), f(0.999), f(0.001)}).substr(0, 10),
            "{'i_max': ");
  EXPECT_EQ(jx::working_precision(), before);
  EXPECT_EQ(hvnc_test::body_text("hvnc_epi_sir_peak", {f(0.1), f(0.3), f(0.999), f(0.001)}),
            "Value: no epidemic peak: R0 s0 must exceed 1 (prevalence only falls)");
  EXPECT_EQ(jx::working_precision(), before);
}

// The SEIR integrator on floats runs in doubles; on ints (the same values)
// it runs on script values. Both give the same numbers to the last bit, the
// same work, and the same error wherever a work limit cuts them short.
TEST(epidemic_models_test, seir_integrator_in_doubles_matches_the_script_values) {
  struct Run {
    int64_t R0, q;
    double s0, e0, i0;
  };
  const Run runs[] = {
      {3, 2, 0.98, 0.01, 0.01}, {5, 1, 0.99, 0.008, 0.002}, {2, 4, 0.9, 0.0, 0.1},  // a fall before the rise
      {2, 1, 0.6, 0.0, 0.05},                                                      // never rises
      {5, 2000, 0.99, 0.008, 0.002},  // a fast latent stage: slow series after the transient
      {500, 2, 0.99, 0.008, 0.002},   // s falls to 1e-55 on its logarithm's series
      {1000000000000000, 1, 0.99, 0.008, 0.002},   // s underflows within the first steps
      {10, 10000000000000000, 0.99, 0.008, 0.002},  // the series of e overflow: refused at once
  };
  const auto run = [](const jx::ScriptValue& R0, const jx::ScriptValue& q, const Run& r, uint64_t allowance,
                      uint64_t& work) {
    jx::set_work_allowance(allowance);
    const uint64_t before = jx::work_budget().counter;
    const std::string text = hvnc_test::result_text(hvnc::seir_taylor_peak(R0, q, f(r.s0), f(r.e0), f(r.i0), i(26)));
    work = jx::work_budget().counter - before;
    jx::clear_work_limit();
    return text;
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(std::to_string(r.R0) + " " + std::to_string(r.q) + " " + std::to_string(r.s0));
    uint64_t total = 0, script_total = 0;
    const std::string whole = run(f(r.R0), f(r.q), r, ~uint64_t{0} >> 1, total);
    EXPECT_EQ(whole, run(i(r.R0), i(r.q), r, ~uint64_t{0} >> 1, script_total));
    EXPECT_EQ(total, script_total);
    for (uint64_t allowance = 0; allowance < total; allowance += 1 + total / 97) {
      uint64_t a = 0, b = 0;
      EXPECT_EQ(run(f(r.R0), f(r.q), r, allowance, a), run(i(r.R0), i(r.q), r, allowance, b)) << allowance;
      EXPECT_EQ(a, b) << allowance;
    }
  }
}

}  // namespace
