// Benchmarks of the neuron-model capabilities (Google Benchmark, single
// thread): every worked example, from the request's JSON text to the
// answer's JSON text through the model: parse, read and convert the inputs,
// run the body twice (result and self-check), build and write the answer.
// The resting potential is the heavy one: 721 steady-state currents on the
// scan grid, the bisection and the stability test, twice.
//
// Run: build/bench/jx_bench --benchmark_filter='neuro_solve/' --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <string>

#include "solve_examples.h"

namespace {

struct Example {
  const char* name;
  const char* key;
  const char* inputs;  // a JSON object
};

// The worked examples (the self-test forms), in the pack's order.
const Example kExamples[] = {
    {"hvnc_cable_steady_state/1", "hvnc_cable_steady_state",
     R"({"Rm":"20000 ohm*cm^2","Ri":"100 ohm*cm","d":"2 um","x":"300 um","V0":"10 mV","end":"sealed","L":"1 mm"})"},
    {"hvnc_cable_steady_state/2", "hvnc_cable_steady_state",
     R"({"Rm":"10000 ohm*cm^2","Ri":"200 ohm*cm","d":"4 um","x":"500 um","V0":"-5 mV","end":"infinite"})"},
    {"hvnc_fitzhugh_nagumo_fixed_point/1", "hvnc_fitzhugh_nagumo_fixed_point",
     R"({"a":0.7,"b":0.8,"eps":0.08,"I":0.0})"},
    {"hvnc_fitzhugh_nagumo_fixed_point/2", "hvnc_fitzhugh_nagumo_fixed_point",
     R"({"a":0.7,"b":0.8,"eps":0.08,"I":0.5})"},
    {"hvnc_ghk_current_density/1", "hvnc_ghk_current_density",
     R"({"P":"1e-8 m/s","z":1,"C_in":"140 mmol/L","C_out":"4 mmol/L","V":"-20 mV","T":"310 K"})"},
    {"hvnc_ghk_current_density/2", "hvnc_ghk_current_density",
     R"({"P":"5e-9 m/s","z":2,"C_in":"0.0001 mmol/L","C_out":"2 mmol/L","V":"-70 mV","T":"37 degC"})"},
    {"hvnc_ghk_voltage/1", "hvnc_ghk_voltage",
     R"({"T":"310 K","PK":1.0,"PNa":0.04,"PCl":0.45,"K_o":"4 mmol/L","K_i":"140 mmol/L","Na_o":"145 mmol/L","Na_i":"12 mmol/L","Cl_o":"116 mmol/L","Cl_i":"4 mmol/L"})"},
    {"hvnc_ghk_voltage/2", "hvnc_ghk_voltage",
     R"({"T":"6.3 degC","PK":1.0,"PNa":0.03,"PCl":0.1,"K_o":"20 mM","K_i":"400 mM","Na_o":"440 mM","Na_i":"50 mM","Cl_o":"560 mM","Cl_i":"52 mM"})"},
    {"hvnc_ghk_voltage/3", "hvnc_ghk_voltage",
     R"({"T":"36.85 degC","PK":1.0,"PNa":0.04,"PCl":0.45,"K_o":"4 mmol/L","K_i":"140 mmol/L","Na_o":"145 mmol/L","Na_i":"12 mmol/L","Cl_o":"116 mmol/L","Cl_i":"4 mmol/L"})"},
    {"hvnc_hh_gating_steady_state/1", "hvnc_hh_gating_steady_state",
     R"({"V":"-65 mV"})"},
    {"hvnc_hh_gating_steady_state/2", "hvnc_hh_gating_steady_state",
     R"({"V":"-20 mV"})"},
    {"hvnc_hh_potassium_conductance_clamp/1", "hvnc_hh_potassium_conductance_clamp",
     R"({"gK_max":"36 mS/cm^2","V_hold":"-65 mV","V_step":"0 mV","t":"2 ms"})"},
    {"hvnc_hh_potassium_conductance_clamp/2", "hvnc_hh_potassium_conductance_clamp",
     R"({"gK_max":"36 mS/cm^2","V_hold":"-70 mV","V_step":"-30 mV","t":"5 ms"})"},
    {"hvnc_hh_resting_potential/1", "hvnc_hh_resting_potential",
     R"({"gNa":"120 mS/cm^2","gK":"36 mS/cm^2","gL":"0.3 mS/cm^2","ENa":"50 mV","EK":"-77 mV","EL":"-54.387 mV"})"},
    {"hvnc_hh_resting_potential/2", "hvnc_hh_resting_potential",
     R"({"gNa":"100 mS/cm^2","gK":"40 mS/cm^2","gL":"0.2 mS/cm^2","ENa":"55 mV","EK":"-80 mV","EL":"-60 mV"})"},
    {"hvnc_lif_firing_rate/1", "hvnc_lif_firing_rate",
     R"({"tau_m":"20 ms","R_m":"100 Mohm","I":"0.3 nA","V_rest":"-70 mV","V_th":"-50 mV","V_reset":"-70 mV","t_ref":"2 ms"})"},
    {"hvnc_lif_firing_rate/2", "hvnc_lif_firing_rate",
     R"({"tau_m":"10 ms","R_m":"50 Mohm","I":"500 pA","V_rest":"-65 mV","V_th":"-50 mV","V_reset":"-68 mV","t_ref":"1 ms"})"},
    {"hvnc_lif_subthreshold_voltage/1", "hvnc_lif_subthreshold_voltage",
     R"({"tau_m":"20 ms","R_m":"100 Mohm","I":"0.15 nA","V_rest":"-70 mV","V0":"-70 mV","t":"10 ms"})"},
    {"hvnc_lif_subthreshold_voltage/2", "hvnc_lif_subthreshold_voltage",
     R"({"tau_m":"10 ms","R_m":"200 Mohm","I":"-50 pA","V_rest":"-65 mV","V0":"-60 mV","t":"25 ms"})"},
    {"hvnc_postsynaptic_potential/1", "hvnc_postsynaptic_potential",
     R"({"tau_m":"20 ms","tau_s":"5 ms","R_m":"100 Mohm","I0":"50 pA","t":"10 ms"})"},
    {"hvnc_postsynaptic_potential/2", "hvnc_postsynaptic_potential",
     R"({"tau_m":"10 ms","tau_s":"2 ms","R_m":"200 Mohm","I0":"-30 pA","t":"3 ms"})"},
};

const int kRegistered = [] {
  for (const Example& e : kExamples)
    bench_support::register_solve("neuro_solve", e.name, e.key, e.inputs);
  return 0;
}();

}  // namespace
