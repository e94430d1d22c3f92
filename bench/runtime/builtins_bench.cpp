// Benchmarks of the builtins over iterables and the str methods: math.fsum,
// sum and sorted of 1000 floats, split of a 1000-field text and join of its
// pieces, and a dict "get" through call_method.
//
// The floats are fixed: x_i = sin(i) * 10^(i mod 7 - 3), i = 0..999. Compare
// with CPython on the same machine:
//   python3 -m timeit -s 'import math; xs=[math.sin(i)*10**(i%7-3) for i in range(1000)]' 'math.fsum(xs)'
//   python3 -m timeit -s 'import math; xs=[math.sin(i)*10**(i%7-3) for i in range(1000)]' 'sum(xs)'
//   python3 -m timeit -s 'import math; xs=[math.sin(i)*10**(i%7-3) for i in range(1000)]' 'sorted(xs)'
//   python3 -m timeit -s 't=",".join("f%d" % i for i in range(1000))' 't.split(",")'
//   python3 -m timeit -s 'p=["f%d" % i for i in range(1000)]' '",".join(p)'
//   python3 -m timeit -s 'd={"k%d" % i: i for i in range(8)}' 'd.get("k5")'
// Run: build/bench/jx_bench --benchmark_filter='Fsum|Sum|Sorted|Split|Join|DictGet'
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "jx/builtins.h"
#include "jx/math_module.h"
#include "jx/methods.h"

namespace {

using jx::ScriptValue;

ScriptValue float_list() {
  jx::ValueVec xs;
  for (int i = 0; i < 1000; ++i) xs.push_back(ScriptValue::from_float(std::sin(i) * std::pow(10.0, i % 7 - 3)));
  return jx::new_list(std::move(xs));
}

std::string fields_text() {
  std::string t;
  for (int i = 0; i < 1000; ++i) {
    if (i) t += ',';
    t += "f" + std::to_string(i);
  }
  return t;
}

void BM_MathFsum1000(benchmark::State& st) {
  const ScriptValue xs = float_list();
  for (auto _ : st) benchmark::DoNotOptimize(jx::math_fsum(xs));
}
BENCHMARK(BM_MathFsum1000);

void BM_BuiltinSum1000(benchmark::State& st) {
  const ScriptValue xs = float_list();
  for (auto _ : st) benchmark::DoNotOptimize(jx::builtin_sum(xs));
}
BENCHMARK(BM_BuiltinSum1000);

void BM_Sorted1000(benchmark::State& st) {
  const ScriptValue xs = float_list();
  for (auto _ : st) benchmark::DoNotOptimize(jx::builtin_sorted(xs));
}
BENCHMARK(BM_Sorted1000);

void BM_StrSplit1000(benchmark::State& st) {
  const ScriptValue text = jx::new_str(fields_text());
  const ScriptValue sep = jx::new_str(",");
  for (auto _ : st) benchmark::DoNotOptimize(jx::call_method(text, "split", jx::ArgSpan(&sep, 1)));
}
BENCHMARK(BM_StrSplit1000);

void BM_StrJoin1000(benchmark::State& st) {
  const ScriptValue text = jx::new_str(fields_text());
  const ScriptValue sep = jx::new_str(",");
  const ScriptValue pieces = jx::call_method(text, "split", jx::ArgSpan(&sep, 1)).value();
  for (auto _ : st) benchmark::DoNotOptimize(jx::call_method(sep, "join", jx::ArgSpan(&pieces, 1)));
}
BENCHMARK(BM_StrJoin1000);

void BM_DictGet(benchmark::State& st) {
  std::vector<jx::ValuePair> pairs;
  for (int i = 0; i < 8; ++i) pairs.emplace_back(jx::new_str("k" + std::to_string(i)), ScriptValue::from_int(i));
  const ScriptValue d = jx::new_dict(std::move(pairs));
  const ScriptValue key = jx::new_str("k5");
  for (auto _ : st) benchmark::DoNotOptimize(jx::call_method(d, "get", jx::ArgSpan(&key, 1)));
}
BENCHMARK(BM_DictGet);

}  // namespace
