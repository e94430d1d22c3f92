// Benchmarks of format(): the '.12g' normalisation every procedure output
// goes through, and a few other common specs.
//
// Compare with CPython on the same machine:
//   python3 -m timeit -s "x=0.30000000000000004" "format(x, '.12g')"
// Run: build/bench/jx_bench --benchmark_filter=Format
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "jx/format.h"
#include "jx/math_module.h"
#include "jx/number_display.h"

namespace {

void BM_FormatValue12g(benchmark::State& st) {
  const jx::ScriptValue x = jx::ScriptValue::from_float(0.30000000000000004);
  for (auto _ : st) {
    jx::ScriptResult r = jx::format_value(x, ".12g");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FormatValue12g);

// The same over varied doubles (fixed seed), so no single digit path wins.
void BM_FormatValue12gMixed(benchmark::State& st) {
  std::mt19937_64 rng(12);
  std::vector<jx::ScriptValue> xs;
  std::lognormal_distribution<double> d(0.0, 8.0);
  for (int i = 0; i < 1024; ++i) xs.push_back(jx::ScriptValue::from_float((rng() & 1 ? -1 : 1) * d(rng)));
  size_t i = 0;
  for (auto _ : st) {
    jx::ScriptResult r = jx::format_value(xs[i++ & 1023], ".12g");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FormatValue12gMixed);

void BM_FormatValuePadded(benchmark::State& st) {
  const jx::ScriptValue x = jx::ScriptValue::from_float(-3.14159);
  for (auto _ : st) {
    jx::ScriptResult r = jx::format_value(x, "010.3f");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FormatValuePadded);

void BM_FormatValueIntGrouped(benchmark::State& st) {
  const jx::ScriptValue n = jx::ScriptValue::from_int(1234567);
  for (auto _ : st) {
    jx::ScriptResult r = jx::format_value(n, ",");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FormatValueIntGrouped);

void BM_MathExp(benchmark::State& st) {
  const jx::ScriptValue x = jx::ScriptValue::from_float(0.7);
  for (auto _ : st) {
    jx::ScriptResult r = jx::call_math_function("exp", x);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_MathExp);

// The digit kernel alone, to see what format_value adds around it.
void BM_FormatSig12(benchmark::State& st) {
  double x = 0.30000000000000004;
  for (auto _ : st) {
    benchmark::DoNotOptimize(x);
    std::string s = jx::format_sig(x, 12);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_FormatSig12);

}  // namespace
