// Benchmarks of the pack, units and coercion layer (Google Benchmark).
//
//   unit_texts      20 common unit texts parsed in turn; time per text is the
//                   reported time / 20 (goal: under 1 us per text)
//   vector_text     a 200-entry vector text coerced to a Vector
//   read_pack       the whole embedded pack read into its records (goal:
//                   under 10 ms)
//
// Run: build-<dir>/bench/jx_bench --benchmark_filter='pack_'
#include <benchmark/benchmark.h>

#include <string>

#include "hvnc/data.h"
#include "jx/coerce.h"
#include "jx/pack.h"
#include "jx/units.h"

namespace {

constexpr const char* kUnitTexts[20] = {
    "kg",    "m",          "s",         "mg/L",  "L/h",     "1/h",       "km/h",
    "m/s^2", "kg/(m^2*s)", "J/(mol*K)", "degC",  "\u00B0C", "N*m^2/C^2", "mmHg",
    "kcal",  "ohm*m^2",    "mL/min",    "uS/cm", "m\u00B2", "MPa",
};

void pack_unit_texts(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* t : kUnitTexts) {
      auto u = jx::units::parse_unit_text(t);
      benchmark::DoNotOptimize(u);
    }
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(pack_unit_texts);

void pack_vector_text(benchmark::State& state) {
  std::string text = "[";
  for (int i = 0; i < 200; ++i) text += (i ? ", " : "") + std::to_string(i * 0.37 + 1.5);
  text += "]";
  jx::InputSpec spec;
  spec.symbol = "t";
  spec.type = "vector";
  spec.max_length = 200;
  const jx::InputValue raw = jx::InputValue::text(text);
  for (auto _ : state) {
    auto r = jx::coerce_input(spec, raw);
    if (!r) state.SkipWithError("the vector did not coerce");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(pack_vector_text);

void pack_read_pack(benchmark::State& state) {
  const std::string_view text = hvnc::pack_json();
  for (auto _ : state) {
    auto p = jx::read_pack(text);
    if (!p) state.SkipWithError("the pack did not read");
    benchmark::DoNotOptimize(p);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(pack_read_pack)->Unit(benchmark::kMillisecond);

}  // namespace
