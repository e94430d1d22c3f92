// Benchmarks of the epidemiology capabilities (Google Benchmark, single
// thread): each worked example from the request's JSON text to the answer's
// JSON text through the model: parse, read and convert the inputs, run the
// body twice (result and self-check), build and write the answer; and the
// Poisson distribution function at the largest counts.
// Goal: every median under 100 us, the SEIR peak (a Taylor-series
// integration) under 5 ms, and at rates up to 100 times the worked
// example's, or far beyond (epi_seir_peak_rates), within 20 times its
// worked example; poisson_cdf under 10 ms for any count.
//
// Run: build/bench/jx_bench --benchmark_filter='epi_' --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdint>

#include "hvnc/helpers.h"
#include "solve_examples.h"

namespace {

struct Example {
  const char* key;
  const char* inputs;  // a JSON object: the worked example
};

// ORDER: the pack's procedure order.
constexpr Example kExamples[] = {
    {"hvnc_epi_r_from_growth_rate", R"({"r":"1.15741e-06 1/s","Tg_mean":"432000 s","Tg_sd":"172800 s"})"},
    {"hvnc_epi_reed_frost_final_size", R"({"n":4,"m":1,"p":0.2})"},
    {"hvnc_epi_seir_final_size", R"({"R0":3,"s0":0.98,"e0":0.01,"i0":0.01})"},
    {"hvnc_epi_seir_growth_rate", R"({"R0":2.5,"sigma":"2.31481e-06 1/s","gamma":"1.15741e-06 1/s"})"},
    {"hvnc_epi_seir_peak",
     R"({"beta":"5.78704e-06 1/s","sigma":"2.31481e-06 1/s","gamma":"1.15741e-06 1/s","s0":0.99,"e0":0.008,"i0":0.002})"},
    {"hvnc_epi_sir_final_size", R"({"R0":2.5,"s0":0.99,"i0":0.01})"},
    {"hvnc_epi_sir_peak", R"({"beta":"3.47222e-06 1/s","gamma":"1.15741e-06 1/s","s0":0.999,"i0":0.001})"},
    {"hvnc_epi_sis_prevalence", R"({"beta":"4.62963e-06 1/s","gamma":"1.15741e-06 1/s","i0":0.01,"t":"864000 s"})"},
    {"hvnc_incidence_rate_ratio_ci", R"({"events1":30,"time1":1000,"events2":15,"time2":1200,"level":0.95})"},
    {"hvnc_mantel_haenszel_odds_ratio", R"({"tables":[[10, 20, 5, 30], [8, 12, 6, 20]],"level":0.95})"},
    {"hvnc_nnt_ci", R"({"events_t":15,"n_t":100,"events_c":30,"n_c":100,"level":0.95})"},
    {"hvnc_odds_ratio_ci", R"({"a":20,"b":80,"c":10,"d":90,"level":0.95})"},
    {"hvnc_relative_risk_ci", R"({"a":20,"b":80,"c":10,"d":90,"level":0.95})"},
    {"hvnc_smr_exact_ci", R"({"observed":25,"expected":18.4,"level":0.95})"},
};

// The SEIR peak with the worked example's rates and faster ones, each solved
// from text to text. Their ratios to the worked example are the growth of
// the work with the rates.
struct SeirRates {
  const char* name;
  const char* inputs;
};
constexpr SeirRates kSeirRates[] = {
    {"worked_example", R"({"beta":"5.787037037037037e-06 1/s","sigma":"2.3148148148148148e-06 1/s","gamma":"1.1574074074074074e-06 1/s","s0":0.99,"e0":0.008,"i0":0.002})"},
    {"beta_x100", R"({"beta":"0.0005787037037037037 1/s","sigma":"2.3148148148148148e-06 1/s","gamma":"1.1574074074074074e-06 1/s","s0":0.99,"e0":0.008,"i0":0.002})"},
    {"sigma_x100", R"({"beta":"5.787037037037037e-06 1/s","sigma":"0.0002314814814814815 1/s","gamma":"1.1574074074074074e-06 1/s","s0":0.99,"e0":0.008,"i0":0.002})"},
    {"both_x100", R"({"beta":"0.0005787037037037037 1/s","sigma":"0.0002314814814814815 1/s","gamma":"1.1574074074074074e-06 1/s","s0":0.99,"e0":0.008,"i0":0.002})"},
    {"sigma_x1000", R"({"beta":"5.787037037037037e-06 1/s","sigma":"0.0023148148148148147 1/s","gamma":"1.1574074074074074e-06 1/s","s0":0.99,"e0":0.008,"i0":0.002})"},
    {"beta=1.5/s", R"({"beta":"1.5 1/s","sigma":"2.3148148148148148e-06 1/s","gamma":"1.1574074074074074e-06 1/s","s0":0.99,"e0":0.008,"i0":0.002})"},
    {"sigma=1/s", R"({"beta":"5.787037037037037e-06 1/s","sigma":"1 1/s","gamma":"1.1574074074074074e-06 1/s","s0":0.99,"e0":0.008,"i0":0.002})"},
};

// P(X <= k) at a count and a mean: the summed terms up to 1000, the
// incomplete gamma function above.
void poisson_cdf(benchmark::State& state, int64_t k, double mu) {
  const jx::ScriptValue kv = jx::ScriptValue::from_int(k), muv = jx::ScriptValue::from_float(mu);
  for (auto _ : state) {
    auto p = hvnc::poisson_cdf(kv, muv);
    benchmark::DoNotOptimize(p);
  }
}

const int kRegistered = [] {
  for (const Example& e : kExamples)
    bench_support::register_solve("epi_solve", e.key, e.key, e.inputs);
  for (const SeirRates& r : kSeirRates)
    bench_support::register_solve("epi_seir_peak_rates", r.name, "hvnc_epi_seir_peak", r.inputs);
  benchmark::RegisterBenchmark("epi_poisson_cdf/k=1000", poisson_cdf, int64_t{1000}, 1000.0);
  benchmark::RegisterBenchmark("epi_poisson_cdf/k=1e7", poisson_cdf, int64_t{10000000}, 1.0001e7);
  benchmark::RegisterBenchmark("epi_poisson_cdf/k=1e18", poisson_cdf, int64_t{1000000000000000000}, 1.000000003e18);
  return 0;
}();

}  // namespace
