// Benchmarks of script values: making, copying and printing.
//
// Run: build/bench/jx_bench --benchmark_filter=Value
#include <benchmark/benchmark.h>

#include <random>

#include "jx/text.h"
#include "jx/value.h"

namespace {

// Only the copy is timed: the list is built once, before the loop.
void BM_ValueCopyList(benchmark::State& st) {
  jx::ScriptValue list = jx::new_list({jx::ScriptValue::from_int(1)});
  for (auto _ : st) {
    jx::ScriptValue c = list;
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_ValueCopyList);

void BM_ListBuild100(benchmark::State& st) {
  for (auto _ : st) {
    jx::ValueVec v;
    // Reserving first keeps vector regrowth out of the timing, leaving the 100 from_float calls
    // and new_list.
    v.reserve(100);
    for (int i = 0; i < 100; ++i) v.push_back(jx::ScriptValue::from_float(i * 0.5));
    jx::ScriptValue list = jx::new_list(std::move(v));
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_ListBuild100);

void BM_FloatRepr(benchmark::State& st) {
  // A fixed seed gives the same 1024 doubles on every run, so runs compare.
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> d(-1e6, 1e6);
  std::vector<jx::ScriptValue> xs;
  for (int i = 0; i < 1024; ++i) xs.push_back(jx::ScriptValue::from_float(d(rng)));
  size_t i = 0;
  for (auto _ : st) {
    // The mask 1023 cycles through the 1024 values (call 1025 reads xs[1]). This works only
    // because the count is a power of two.
    std::string s = jx::value_repr(xs[i++ & 1023]);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_FloatRepr);

}  // namespace
