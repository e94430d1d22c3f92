// Benchmarks of the script operators: + and < on floats and ints (each with
// its work-budget charge), int overflow into a big int, mixed int/float
// arithmetic, Fraction addition and dict lookup by a str key.
//
// Compare with CPython on the same machine, e.g.
//   python3 -m timeit -s 'a=1.5;b=2.5' 'a+b'
//   python3 -m timeit -s 'from fractions import Fraction as F;a=F(1,3);b=F(2,7)' 'a+b'
// Run: build/bench/jx_bench --benchmark_filter=Op
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "jx/compare.h"
#include "jx/container.h"
#include "jx/ops.h"

namespace {

using jx::ScriptValue;

// Operands are read through DoNotOptimize so the compiler cannot fold them.
template <class Op>
void run_binary(benchmark::State& st, ScriptValue a, ScriptValue b, Op op) {
  for (auto _ : st) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    auto r = op(a, b);
    benchmark::DoNotOptimize(r);
  }
}

void BM_OpAddFloat(benchmark::State& st) {
  run_binary(st, ScriptValue::from_float(1.5), ScriptValue::from_float(2.5), jx::op_add);
}
BENCHMARK(BM_OpAddFloat);

void BM_OpAddInt(benchmark::State& st) {
  run_binary(st, ScriptValue::from_int(12345), ScriptValue::from_int(678), jx::op_add);
}
BENCHMARK(BM_OpAddInt);

void BM_OpLtFloat(benchmark::State& st) {
  run_binary(st, ScriptValue::from_float(1.5), ScriptValue::from_float(2.5), jx::op_lt);
}
BENCHMARK(BM_OpLtFloat);

void BM_OpLtInt(benchmark::State& st) {
  run_binary(st, ScriptValue::from_int(12345), ScriptValue::from_int(678), jx::op_lt);
}
BENCHMARK(BM_OpLtInt);

// 2**63 - 1 + 1: the overflow test fails and the sum becomes a big int.
void BM_OpAddIntOverflow(benchmark::State& st) {
  run_binary(st, ScriptValue::from_int(INT64_MAX), ScriptValue::from_int(1), jx::op_add);
}
BENCHMARK(BM_OpAddIntOverflow);

void BM_OpMulIntFloat(benchmark::State& st) {
  run_binary(st, ScriptValue::from_int(3), ScriptValue::from_float(2.5), jx::op_mul);
}
BENCHMARK(BM_OpMulIntFloat);

void BM_OpAddBoolFloat(benchmark::State& st) {
  run_binary(st, ScriptValue::from_bool(true), ScriptValue::from_float(2.5), jx::op_add);
}
BENCHMARK(BM_OpAddBoolFloat);

void BM_OpTrueDivInt(benchmark::State& st) {
  run_binary(st, ScriptValue::from_int(7), ScriptValue::from_int(2), jx::op_truediv);
}
BENCHMARK(BM_OpTrueDivInt);

void BM_OpAddFraction(benchmark::State& st) {
  run_binary(st, jx::fraction_value(jx::Rational::from_ints(1, 3)), jx::fraction_value(jx::Rational::from_ints(2, 7)),
             jx::op_add);
}
BENCHMARK(BM_OpAddFraction);

// d[k] with 8 str keys ('k0'..'k7'), looking up 'k5' through a str value
// that is not the stored one (no shared payload to shortcut).
void BM_OpDictGetStr(benchmark::State& st) {
  std::vector<jx::ValuePair> pairs;
  for (int i = 0; i < 8; ++i) pairs.emplace_back(jx::new_str("k" + std::to_string(i)), ScriptValue::from_int(i));
  run_binary(st, jx::new_dict(std::move(pairs)), jx::new_str("k5"), jx::get_item);
}
BENCHMARK(BM_OpDictGetStr);

}  // namespace
