// Benchmarks of the figures of one answer (Google Benchmark), single thread,
// for the body-mass-index and the two-compartment IV bolus worked examples:
//
//   figures_plan_<example>       planning, probes, sweeps and SVG documents
//                                (figures_json_for_request after the compute
//                                bridge cached the answer); the counter
//                                solve_share is the fraction of that time
//                                spent inside the solver (the sweeps)
//   figures_raster_<example>     rasterising those documents at scale 2
//   figures_answer_<example>     the whole road of a Compute: solve, remember,
//                                plan, draw and rasterise at scale 2 (the
//                                window's dark theme)
//   (goal: figures_answer under 150 ms per answer)
//
// Run: build/bench/jx_bench --benchmark_filter='figures_' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "hvnc/model.h"
#include "jx/budget.h"
#include "jx/figures.h"
#include "jx/solve.h"
#include "zorvik/figures.h"

namespace {

constexpr const char* kBmi = R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75 m"},"target":null})";
constexpr const char* kTwoCompartment =
    R"({"key":"hvnc_pk_two_compartment_bolus","inputs":{"D":"100 mg","V1":"10 L","k10":"0.2 1/h",)"
    R"("k12":"0.5 1/h","k21":"0.3 1/h","t":"4 h"},"target":null})";

// The engine's solve, timed.
class TimedSolver final : public jx::figures::FigureSolver {
 public:
  explicit TimedSolver(const jx::Model& model) : inner_(model) {}
  jx::Answer solve(std::string_view key, const std::vector<jx::NamedInput>& inputs,
                   const std::optional<std::string>& target) const override {
    const auto t0 = std::chrono::steady_clock::now();
    jx::Answer a = inner_.solve(key, inputs, target);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++calls;
    return a;
  }
  mutable double seconds = 0;
  mutable size_t calls = 0;

 private:
  jx::figures::ModelSolver inner_;
};

// What the compute bridge does first: solve and remember.
void solve_and_remember(const char* request) {
  const jx::Model& model = hvnc::get_model();
  const auto req = jx::json::parse(request);
  const jx::SolveRequest r = jx::solve_request_from_json(*req);
  const uint64_t c0 = jx::work_budget().counter;
  const jx::Answer a = jx::solve(model, r.key, r.inputs, r.target);
  jx::figures::remember_answer(*req, a, jx::work_budget().counter - c0);
}

void figures_plan(benchmark::State& state, const char* request) {
  const jx::Model& model = hvnc::get_model();
  solve_and_remember(request);
  const TimedSolver solver(model);
  const jx::figures::SteadyClock clock;
  double total = 0;
  size_t figures = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    std::string json = jx::figures::figures_json_for_request(model, solver, clock, request);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    figures = jx::json::parse(json)->items().size();
    benchmark::DoNotOptimize(json);
  }
  state.counters["solve_share"] = total > 0 ? solver.seconds / total : 0;
  state.counters["solves"] = static_cast<double>(solver.calls) / static_cast<double>(state.iterations());
  state.counters["figures"] = static_cast<double>(figures);
}

void figures_raster(benchmark::State& state, const char* request) {
  solve_and_remember(request);
  const std::string json = jx::figures::figures_json_for_request(hvnc::get_model(), request);
  std::vector<std::string> svgs;
  const auto parsed = jx::json::parse(json);
  for (const auto& f : parsed->items()) svgs.push_back(f.find("svg")->text());
  zorvik::rasterize_figure(svgs.front(), true, 2.0f);  // builds the font configuration once
  for (auto _ : state) {
    for (const std::string& svg : svgs) {
      auto image = zorvik::rasterize_figure(svg, true, 2.0f);
      benchmark::DoNotOptimize(image);
    }
  }
  state.counters["figures"] = static_cast<double>(svgs.size());
}

void figures_answer(benchmark::State& state, const char* request) {
  for (auto _ : state) {
    solve_and_remember(request);
    auto figs = zorvik::figures_for_request(hvnc::get_model, request, true, 2.0f);
    benchmark::DoNotOptimize(figs);
  }
}

BENCHMARK_CAPTURE(figures_plan, bmi, kBmi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(figures_raster, bmi, kBmi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(figures_answer, bmi, kBmi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(figures_plan, two_compartment, kTwoCompartment)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(figures_raster, two_compartment, kTwoCompartment)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(figures_answer, two_compartment, kTwoCompartment)->Unit(benchmark::kMillisecond);

}  // namespace
