// Benchmarks of the regular-expression module: a search with a compiled
// (cached) pattern on a short text, the cache hit of re_compile, split and
// sub over a short text, and a catastrophic backtrack ended by the match
// limit. The CPython figures to compare with:
//
//   python3 -m timeit -s "import re; p=re.compile(r'(\d+)\.(\d+)')" "p.search('the rate is 12.5 per hour')"
//   python3 -m timeit -s "import re" "re.compile(r'(\d+)\.(\d+)')"
//   python3 -m timeit -s "import re; p=re.compile(r'[;,]\s*')" "p.split('a, b;c ,d')"
//   python3 -m timeit -s "import re; p=re.compile(r'(\d)\s*([a-z(])')" "p.sub(r'\1*\2', '2x + 3 (y+1) - 4z')"
//
// Run: build/bench/jx_bench --benchmark_filter=Re
#include <benchmark/benchmark.h>

#include <string>

#include "jx/re.h"

namespace {

void BM_ReSearchCached(benchmark::State& st) {
  const jx::PatternRef p = jx::re_compile("(\\d+)\\.(\\d+)").value();
  const jx::ScriptValue text = jx::new_str("the rate is 12.5 per hour");
  for (auto _ : st) {
    auto m = jx::re_match(*p, jx::MatchMode::Search, text, 0);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_ReSearchCached);

void BM_ReSearchNoMatch(benchmark::State& st) {
  const jx::PatternRef p = jx::re_compile("(\\d+)\\.(\\d+)").value();
  const jx::ScriptValue text = jx::new_str("the rate is twelve per hour");
  for (auto _ : st) {
    auto m = jx::re_match(*p, jx::MatchMode::Search, text, 0);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_ReSearchNoMatch);

void BM_ReCompileCacheHit(benchmark::State& st) {
  (void)jx::re_compile("(\\d+)\\.(\\d+)");
  for (auto _ : st) {
    auto p = jx::re_compile("(\\d+)\\.(\\d+)");
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_ReCompileCacheHit);

void BM_ReSplit(benchmark::State& st) {
  const jx::PatternRef p = jx::re_compile("[;,]\\s*").value();
  for (auto _ : st) {
    auto r = jx::re_split(*p, "a, b;c ,d", 0);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ReSplit);

void BM_ReSubTemplate(benchmark::State& st) {
  const jx::PatternRef p = jx::re_compile("(\\d)\\s*([a-z(])").value();
  const jx::ScriptValue repl = jx::new_str("\\1*\\2");
  const jx::ScriptValue text = jx::new_str("2x + 3 (y+1) - 4z");
  for (auto _ : st) {
    auto r = jx::re_sub(*p, repl, text);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ReSubTemplate);

// A nested repetition over a text that almost matches: the match limit ends
// the exponential backtracking with an error.
void BM_ReCatastrophicRefused(benchmark::State& st) {
  const jx::PatternRef p = jx::re_compile("(a+)+$").value();
  const jx::ScriptValue text = jx::new_str(std::string(40, 'a') + "!");
  for (auto _ : st) {
    auto m = jx::re_match(*p, jx::MatchMode::Search, text, 0);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_ReCatastrophicRefused)->Unit(benchmark::kMillisecond);

}  // namespace
