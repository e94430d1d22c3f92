// Benchmarks of the solve pipeline (Google Benchmark), single thread.
//
//   solve_bmi_text     the body mass index worked example from the request's
//                      JSON text to the answer's JSON text: parse, read and
//                      convert the inputs, run the body twice (result and
//                      self-check), build and write the answer
//                      (goal: median under 10 us)
//   solve_bmi_records  the same from ready NamedInputs to the Answer record,
//                      without the JSON reading and writing
//   solve_bmi_refused  a request the body refuses (height out of range)
//
// Run: build/bench/jx_bench --benchmark_filter='solve_' --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "hvnc/model.h"
#include "jx/solve.h"

namespace {

constexpr const char* kBmiRequest = R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75 m"},"target":null})";
constexpr const char* kBmiRefused = R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"5 m"},"target":null})";

void solve_bmi_text(benchmark::State& state) {
  const jx::Model& model = hvnc::get_model();
  for (auto _ : state) {
    std::string answer = jx::solve_request_text(model, kBmiRequest);
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(solve_bmi_text);

void solve_bmi_records(benchmark::State& state) {
  const jx::Model& model = hvnc::get_model();
  const std::vector<jx::NamedInput> inputs = {{"m", jx::InputValue::text("70 kg")},
                                              {"h", jx::InputValue::text("1.75 m")}};
  for (auto _ : state) {
    jx::Answer a = jx::solve(model, "hvnc_bmi", inputs, std::nullopt);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(solve_bmi_records);

void solve_bmi_refused(benchmark::State& state) {
  const jx::Model& model = hvnc::get_model();
  for (auto _ : state) {
    std::string answer = jx::solve_request_text(model, kBmiRefused);
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(solve_bmi_refused);

}  // namespace
