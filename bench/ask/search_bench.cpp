// Benchmarks of the capability search (Google Benchmark).
//
//   ask_search_keystrokes/L   "body mass index" typed one keystroke at a
//                             time: the 15 queries "b", "bo", ..., "body mass
//                             index" against the built index with limit L (6
//                             as in the closest-capabilities list, 60 as in
//                             the side panel); time per query is the reported
//                             time / 15 (goal: under 200 us median)
//   ask_search_prefix/N       one of those queries alone: the first N
//                             characters of "body mass index", limit 60
//   ask_search_index_build    the model's search index built from its pack,
//                             documented questions included (goal: under 50 ms)
//   ask_search_index_build_x4 the same over a pack four times as large (every
//                             procedure four times under other keys, every
//                             form 80 times): a forecast for the full model
//   ask_keystrokes_x4/60      the keystroke queries over that index
//   ask_tokenize_question     one question of 60 characters tokenized
//
// Run: build/bench/jx_bench --benchmark_filter='ask_' --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <string>

#include "hvnc/model.h"
#include "jx/search.h"
#include "jx/tokens.h"

namespace {

void ask_search_keystrokes(benchmark::State& state) {
  const jx::Model& model = hvnc::get_model();
  const size_t limit = static_cast<size_t>(state.range(0));
  const std::string typed = "body mass index";
  benchmark::DoNotOptimize(jx::ask::search_capability_index(model, "energy", 1));  // the warm-up build
  for (auto _ : state) {
    for (size_t n = 1; n <= typed.size(); ++n) {
      std::string hits = jx::ask::search_capability_index(model, std::string_view(typed).substr(0, n), limit);
      benchmark::DoNotOptimize(hits);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(typed.size()));
}
BENCHMARK(ask_search_keystrokes)->Arg(6)->Arg(60)->Unit(benchmark::kMicrosecond);

void ask_search_prefix(benchmark::State& state) {
  const jx::Model& model = hvnc::get_model();
  const std::string query = std::string("body mass index").substr(0, static_cast<size_t>(state.range(0)));
  benchmark::DoNotOptimize(jx::ask::search_capability_index(model, "energy", 1));
  for (auto _ : state) {
    std::string hits = jx::ask::search_capability_index(model, query, 60);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(ask_search_prefix)->DenseRange(1, 15)->Unit(benchmark::kMicrosecond);

void ask_search_index_build(benchmark::State& state) {
  const jx::Model& model = hvnc::get_model();
  for (auto _ : state) {
    auto index = jx::ask::build_search_index(model);
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(ask_search_index_build)->Unit(benchmark::kMillisecond);

// The model's pack with every procedure four times and every form 80 times.
const jx::Model& scaled_model() {
  static const jx::Model* const m = [] {
    auto* model = new jx::Model(hvnc::get_model());
    const auto procedures = model->pack.procedures;
    const auto forms = model->pack.forms;
    for (int copy = 1; copy < 4; ++copy) {
      for (auto p : procedures) {
        p.key += "_" + std::to_string(copy);
        p.name += " " + std::to_string(copy);
        model->pack.procedures.push_back(std::move(p));
      }
    }
    for (int copy = 1; copy < 80; ++copy) {
      model->pack.forms.insert(model->pack.forms.end(), forms.begin(), forms.end());
    }
    return model;
  }();
  return *m;
}

void ask_search_index_build_x4(benchmark::State& state) {
  const jx::Model& model = scaled_model();
  for (auto _ : state) {
    auto index = jx::ask::build_search_index(model);
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(ask_search_index_build_x4)->Unit(benchmark::kMillisecond);

void ask_keystrokes_x4(benchmark::State& state) {
  const jx::Model& model = scaled_model();
  const std::string typed = "body mass index";
  for (auto _ : state) {
    for (size_t n = 1; n <= typed.size(); ++n) {
      std::string hits = jx::ask::search_capability_index(model, std::string_view(typed).substr(0, n), 60);
      benchmark::DoNotOptimize(hits);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(typed.size()));
}
BENCHMARK(ask_keystrokes_x4)->Arg(60)->Unit(benchmark::kMicrosecond);

void ask_tokenize_question(benchmark::State& state) {
  const std::string q = "A 3 kg object moves at 4 m/s. What is its kinetic energy (J)?";
  for (auto _ : state) {
    auto t = jx::ask::tokenize(q);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(ask_tokenize_question);

}  // namespace
