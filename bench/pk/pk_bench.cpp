// Benchmarks of the pharmacokinetic capabilities (Google Benchmark, single
// thread): each worked example from the request's JSON text to the answer's
// JSON text through the model: parse, read and convert the inputs, run the
// body twice (result and self-check), build and write the answer.
// Goal: every median under 50 us.
//
// Run: build/bench/jx_bench --benchmark_filter='pk_solve/' --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <string>
#include <string_view>

#include "solve_examples.h"

namespace {

// One worked example of the pack; register_solve turns it into one benchmark and one request.
struct Example {
  // Used twice, as the benchmark name after "pk_solve/" and as the request's "key", so
  // --benchmark_filter='pk_solve/hvnc_pk_oral_peak' selects that one example.
  const char* key;
  // Spliced verbatim between "inputs": and ,"target":null, so it must be a complete JSON object
  // text. Quantities are strings of a value and a unit ("0.0005 kg"), while dimensionless inputs
  // (fu, F, n, f) and the profile arrays are bare JSON numbers. Most examples give SI units, but a
  // few give mg, L and 1/h, so unit conversion is part of what they time.
  const char* inputs;  // a JSON object: the worked example
};

// ORDER: the pack's procedure order.
constexpr Example kExamples[] = {
    {"hvnc_pk_auc_iv_bolus", R"({"D":"0.0005 kg","CL":"1.38889e-06 m^3/s","V":"0.04 m^3","t":"28800 s"})"},
    {"hvnc_pk_auc_trapezoid",
     R"({"t":[0, 0.5, 1, 2, 4, 6, 8, 12],"C":[0, 4.2, 6.8, 7.9, 6.1, 4.3, 3.0, 1.5],"method":"linear"})"},
    {"hvnc_pk_bioavailability_from_profiles",
     R"({"D_iv":"100 mg","t_iv":[0, 1, 2, 4, 8, 12],"C_iv":[10, 8.2, 6.7, 4.5, 2.0, 0.9],)"
     R"("D_oral":"200 mg","t_oral":[0, 1, 2, 4, 8, 12],"C_oral":[0, 6.1, 8.0, 7.2, 3.9, 1.8]})"},
    {"hvnc_pk_effect_site_concentration",
     R"({"D":"1e-05 kg","V":"0.02 m^3","k":"8.33333e-05 1/s","ke0":"0.000555556 1/s","t":"1800 s"})"},
    {"hvnc_pk_hepatic_clearance_parallel_tube", R"({"Q":"2.5e-05 m^3/s","fu":0.1,"CL_int":"0.000138889 m^3/s"})"},
    {"hvnc_pk_hepatic_clearance_well_stirred", R"({"Q":"2.5e-05 m^3/s","fu":0.1,"CL_int":"0.000138889 m^3/s"})"},
    {"hvnc_pk_infusion_concentration",
     R"({"R0":"1.38889e-08 kg/s","CL":"1.38889e-06 m^3/s","V":"0.04 m^3","t":"21600 s"})"},
    {"hvnc_pk_intermittent_infusion_steady_state",
     R"({"R0":"2.77778e-07 kg/s","T_inf":"3600 s","tau":"28800 s","CL":"1.66667e-06 m^3/s","V":"0.03 m^3"})"},
    {"hvnc_pk_iv_bolus_concentration", R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","t":"21600 s"})"},
    {"hvnc_pk_loading_maintenance", R"({"C_target":"0.015 kg/m^3","V":"0.05 m^3","CL":"1.11111e-06 m^3/s"})"},
    {"hvnc_pk_michaelis_menten_concentration",
     R"({"C0":"0.02 kg/m^3","Vmax":"5.78704e-09 kg/s","Km":"0.004 kg/m^3","V":"0.05 m^3","t":"172800 s"})"},
    {"hvnc_pk_michaelis_menten_steady_state",
     R"({"R0":"3.47222e-09 kg/s","Vmax":"5.78704e-09 kg/s","Km":"0.004 kg/m^3"})"},
    {"hvnc_pk_michaelis_menten_time",
     R"({"C0":"0.02 kg/m^3","C":"0.01 kg/m^3","Vmax":"5.78704e-09 kg/s","Km":"0.004 kg/m^3","V":"0.05 m^3"})"},
    {"hvnc_pk_nca_iv_bolus",
     R"({"D":"100 mg","t":[0, 0.25, 0.5, 1, 2, 4, 6, 8, 12, 24],)"
     R"("C":[5.0, 4.0, 3.3, 2.44, 1.72, 1.25, 0.974, 0.766, 0.474, 0.112],"n_terminal":4})"},
    {"hvnc_pk_nth_dose_iv",
     R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s","n":3,"t":"7200 s"})"},
    {"hvnc_pk_oral_concentration",
     R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"0.000333333 1/s","k":"4.16667e-05 1/s","t":"10800 s"})"},
    {"hvnc_pk_oral_peak", R"({"F":0.8,"D":"0.00025 kg","V":"0.035 m^3","ka":"0.000333333 1/s","k":"4.16667e-05 1/s"})"},
    {"hvnc_pk_short_infusion",
     R"({"R0":"5.55556e-08 kg/s","T_inf":"3600 s","CL":"1.66667e-06 m^3/s","V":"0.03 m^3","t":"14400 s"})"},
    {"hvnc_pk_steady_state_iv", R"({"D":"0.0005 kg","V":"0.04 m^3","k":"2.77778e-05 1/s","tau":"28800 s"})"},
    {"hvnc_pk_steady_state_oral",
     R"({"F":0.8,"D":"250 mg","V":"35 L","ka":"1.2 1/h","k":"0.15 1/h","tau":"8 h"})"},
    {"hvnc_pk_terminal_half_life_fit", R"({"t":[1, 2, 4, 6, 8, 12],"C":[8.2, 6.9, 4.8, 3.4, 2.4, 1.2]})"},
    {"hvnc_pk_time_to_steady_state_fraction", R"({"CL":"5 L/h","V":"40 L","f":0.9})"},
    {"hvnc_pk_two_compartment_bolus",
     R"({"D":"100 mg","V1":"10 L","k10":"0.2 1/h","k12":"0.5 1/h","k21":"0.3 1/h","t":"4 h"})"},
    {"hvnc_pk_two_compartment_micro_constants",
     R"({"D":"100 mg","A":"6 mg/L","alpha":"1.5 1/h","B":"2 mg/L","beta":"0.15 1/h"})"},
};

// The lambda runs while this file's globals are initialised, so every example is registered before
// the benchmark library lists or runs anything. The stored 0 is never read; the variable exists
// only to force that call.
const int kRegistered = [] {
  // Registration follows kExamples order, so the report lists the examples in the pack's procedure
  // order. Each request text is built once here, not per iteration. An example the model does not
  // solve is reported as skipped with an error, and the other examples still run.
  for (const Example& e : kExamples)
    bench_support::register_solve("pk_solve", e.key, e.key, e.inputs);
  // The value itself carries no meaning.
  return 0;
}();

}  // namespace
