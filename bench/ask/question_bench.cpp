// Benchmarks of the question reader on free-form questions (Google
// Benchmark): questions that no documented question follows, so each is
// searched, read against up to 12 candidate capabilities and, when a
// reading is complete, solved.
//
//   ask_free_form_question/i   question i of kQuestions alone (goal: under
//                              5 ms median each)
//   ask_free_form_all          the ten questions one after another
//   ask_read_capability        one question read against its capability
//                              alone (the reader's expensive step)
//
// Run: build/bench/jx_bench --benchmark_filter='ask_free_form|ask_read_cap'
//        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "hvnc/model.h"
#include "jx/ask.h"
#include "jx/capability_reading.h"

namespace {

constexpr std::array<std::string_view, 10> kQuestions = {
    "What is the body mass index with m = 90 kg and h = 180 cm?",
    "What is the susceptible fraction at the end of an SIR epidemic with R0 = 2.5, s0 = 0.99, i0 = 0.01?",
    "What is the concentration 2 h after an IV bolus of 500 mg with volume 40 L and elimination rate "
    "constant 0.1 1/h?",
    "What is the Larmor frequency in MHz with B = 3 T?",
    "What is the ultrasound wavelength at a frequency of 5 MHz?",
    "What is the half-life of a drug with clearance 5 L/h and volume 50 L?",
    "Kaplan-Meier survival: what is the median survival time for times [2, 3, 5, 7, 11] and events [1, 1, 0, "
    "1, 1]?",
    "What is the Ernst angle for TR = 10 ms and T1 = 900 ms?",
    "What is the Hounsfield number of a tissue with mu = 0.2 1/cm and mu_water = 0.19 1/cm?",
    "How much does the signal-to-noise ratio grow with 16 averages from SNR1 = 10?",
};

void warm_up() {
  benchmark::DoNotOptimize(jx::ask::read_question(hvnc::get_model(), "energy"));
}

void ask_free_form_question(benchmark::State& state) {
  const jx::Model& model = hvnc::get_model();
  const std::string_view q = kQuestions[static_cast<size_t>(state.range(0))];
  warm_up();
  for (auto _ : state) {
    jx::json::Value r = jx::ask::read_question(model, q);
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(std::string(q.substr(0, 40)));
}
BENCHMARK(ask_free_form_question)->DenseRange(0, kQuestions.size() - 1)->Unit(benchmark::kMillisecond);

void ask_free_form_all(benchmark::State& state) {
  const jx::Model& model = hvnc::get_model();
  warm_up();
  for (auto _ : state) {
    for (std::string_view q : kQuestions) {
      jx::json::Value r = jx::ask::read_question(model, q);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kQuestions.size()));
}
BENCHMARK(ask_free_form_all)->Unit(benchmark::kMillisecond);

void ask_read_capability(benchmark::State& state) {
  const jx::Model& model = hvnc::get_model();
  auto index = jx::ask::get_search_index(model);
  const jx::Procedure* p = jx::find_procedure(model.pack.procedures, "hvnc_bmi");
  if (!p) return state.SkipWithError("the pack has no hvnc_bmi");
  const auto tokens = jx::ask::tokenize(kQuestions[0]);
  for (auto _ : state) {
    jx::ask::Reading r = jx::ask::read_capability(model.pack, *index, *p, tokens);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(ask_read_capability)->Unit(benchmark::kMicrosecond);

}  // namespace
