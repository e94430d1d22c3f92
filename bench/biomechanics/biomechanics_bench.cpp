// Benchmarks of the biomechanics capabilities (Google Benchmark, single
// thread): each worked example (the structured example and the second
// documented question of every capability), and the respiratory fit and the
// indicator curve at 200 samples (the inputs' limit), from the request's
// JSON text to the answer's JSON text through the model: parse, read and
// convert the inputs, run the body twice (result and self-check), build and
// write the answer.
//
// Run: build/bench/jx_bench --benchmark_filter='biomechanics_solve/' --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <cmath>
#include <string>
#include <vector>

#include "solve_examples.h"

namespace {

struct Example {
  std::string name;
  const char* key;
  std::string inputs;  // a JSON object
};

// "[x0, x1, ...]" of f(i) for i below n, each with 6 significant digits.
template <class F>
std::string samples(int n, F f) {
  std::string s = "[";
  char buf[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%s%.6g", i ? ", " : "", f(i));
    s += buf;
  }
  return s + "]";
}

std::vector<Example> examples() {
  std::vector<Example> e = {
      // The structured examples, in the pack's order.
      {"hvnc_bmi", "hvnc_bmi", R"j({"m":"70 kg","h":"1.75 m"})j"},
      {"hvnc_bmr", "hvnc_bmr", R"j({"m":"70 kg","h":"1.75 m","age":30,"sex":"male","equation":"mifflin_st_jeor"})j"},
      {"hvnc_elbow_lever_muscle_force", "hvnc_elbow_lever_muscle_force",
       R"j({"W":"50 N","d_load":"0.35 m","W_arm":"15 N","d_arm":"0.15 m","d_muscle":"0.04 m","theta":"1.39626 rad"})j"},
      {"hvnc_indicator_dilution_cardiac_output", "hvnc_indicator_dilution_cardiac_output",
       R"j({"m":"5e-06 kg","t":[0, 2, 4, 6, 8, 10, 12, 14, 16],"C":[0, 0.5, 2.8, 4.1, 3.5, 2.2, 1.1, 0.5, 0.2]})j"},
      {"hvnc_kelvin_voigt_creep", "hvnc_kelvin_voigt_creep",
       R"j({"sigma":"10000 Pa","E":"100000 Pa","eta":"500000 Pa*s","t":"3 s"})j"},
      {"hvnc_poiseuille_vessel_flow", "hvnc_poiseuille_vessel_flow",
       R"j({"dP":"533.29 Pa","r":"0.002 m","L":"0.1 m","mu":"0.0035 Pa*s"})j"},
      {"hvnc_respiratory_mechanics_fit", "hvnc_respiratory_mechanics_fit",
       R"j({"P":[5.2, 9.8, 13.1, 15.9, 18.6, 20.2],"Q":[0.5, 0.5, 0.45, 0.4, 0.35, 0.3],"V":[0.0, 0.1, 0.19, 0.27, 0.34, 0.4]})j"},
      {"hvnc_sls_creep", "hvnc_sls_creep",
       R"j({"sigma":"10000 Pa","E_inf":"50000 Pa","E1":"100000 Pa","eta":"200000 Pa*s","t":"2 s"})j"},
      {"hvnc_sls_stress_relaxation", "hvnc_sls_stress_relaxation",
       R"j({"eps0":0.05,"E_inf":"50000 Pa","E1":"100000 Pa","eta":"200000 Pa*s","t":"1 s"})j"},
      {"hvnc_windkessel_diastolic_decay", "hvnc_windkessel_diastolic_decay",
       R"j({"P0":"15998.7 Pa","Pv":"666.612 Pa","R":"1.33322e+08 Pa*s/m^3","C":"1.12509e-08 m^3/Pa","t":"0.5 s"})j"},
      {"hvnc_windkessel_input_impedance", "hvnc_windkessel_input_impedance",
       R"j({"model":"two_element","R":"1.33322e+08 Pa*s/m^3","C":"1.12509e-08 m^3/Pa","f":"1.2 Hz"})j"},
      // The second documented question of each capability, as its form gives it.
      {"bmi_centimetres", "hvnc_bmi", R"j({"m":"90 kg","h":"180 cm"})j"},
      {"bmr_harris_benedict", "hvnc_bmr",
       R"j({"m":"60 kg","h":"165 cm","age":45.0,"sex":"female","equation":"harris_benedict_revised"})j"},
      {"lever_right_angle", "hvnc_elbow_lever_muscle_force",
       R"j({"W":"100 N","d_load":"0.3 m","W_arm":"20 N","d_arm":"0.14 m","d_muscle":"0.05 m","theta":"90 deg"})j"},
      {"indicator_second", "hvnc_indicator_dilution_cardiac_output",
       R"j({"m":"10 mg","t":"[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]","C":"[0, 0, 1.2, 4.5, 6.8, 6, 4.1, 2.5, 1.3, 0.6, 0.2]"})j"},
      {"kelvin_voigt_second", "hvnc_kelvin_voigt_creep", R"j({"sigma":"2 MPa","E":"1 GPa","eta":"5 GPa*s","t":"10 s"})j"},
      {"poiseuille_arteriole", "hvnc_poiseuille_vessel_flow",
       R"j({"dP":"50 Pa","r":"100 um","L":"5 mm","mu":"0.004 Pa*s"})j"},
      {"respiratory_seven_samples", "hvnc_respiratory_mechanics_fit",
       R"j({"P":"[8, 12.5, 16, 19.2, 22, 24.1, 25.5]","Q":"[0.8, 0.75, 0.7, 0.6, 0.5, 0.4, 0.3]","V":"[0, 0.08, 0.15, 0.22, 0.27, 0.32, 0.35]"})j"},
      {"sls_creep_second", "hvnc_sls_creep",
       R"j({"sigma":"1 MPa","E_inf":"200 MPa","E1":"800 MPa","eta":"2 GPa*s","t":"1 s"})j"},
      {"sls_relaxation_second", "hvnc_sls_stress_relaxation",
       R"j({"eps0":0.01,"E_inf":"200 MPa","E1":"800 MPa","eta":"2 GPa*s","t":"5 s"})j"},
      {"decay_second", "hvnc_windkessel_diastolic_decay",
       R"j({"P0":"100 mmHg","Pv":"0 mmHg","R":"1.2 mmHg*s/mL","C":"1.1 mL/mmHg","t":"0.8 s"})j"},
      {"impedance_three_element", "hvnc_windkessel_input_impedance",
       R"j({"model":"three_element","R":"1 mmHg*s/mL","C":"1.5 mL/mmHg","f":"2 Hz","Zc":"0.05 mmHg*s/mL"})j"},
  };
  // At the inputs' limit of 200 samples.
  const auto Q = [](int i) { return 0.9 - 0.6 * std::pow(i / 200.0, 2); };
  const auto V = [](int i) { return 0.6 * i / 200; };
  e.push_back({"respiratory_200_samples", "hvnc_respiratory_mechanics_fit",
               R"({"P":)" + samples(200, [&](int i) { return 12 * Q(i) + 40 * V(i) + 5 + 0.2 * std::sin(7 * i); }) +
                   R"(,"Q":)" + samples(200, Q) + R"(,"V":)" + samples(200, V) + "}"});
  e.push_back({"indicator_200_samples", "hvnc_indicator_dilution_cardiac_output",
               R"({"m":"5e-06 kg","t":)" + samples(200, [](int i) { return 0.1 * i; }) + R"(,"C":)" +
                   samples(200, [](int i) { return 8 * std::pow(0.1 * i / 6, 2) * std::exp(-0.1 * i / 3); }) + "}"});
  return e;
}

const int kRegistered = [] {
  for (const Example& e : examples())
    bench_support::register_solve("biomechanics_solve", e.name, e.key, e.inputs);
  return 0;
}();

}  // namespace
