// Benchmarks of the multi-precision module: exp and sin at 113 and 1024 bits
// (through the module entry, as a procedure calls them, and through mp_exp
// and mp_sin, which choose between the fixed-point kernels and MPFR; MPFR's
// own functions beside them), the crossover of the kernels and MPFR from 53
// to 1024 bits, quad of a smooth integrand at 53 bits, and zeta(2) at 113
// bits. The mpmath figures to compare with:
//
//   python3 -m timeit -s "import mpmath; mpmath.mp.prec=113; x=mpmath.mpf('0.7')" "mpmath.exp(x)"
//   python3 -m timeit -s "import mpmath; mpmath.mp.prec=113; x=mpmath.mpf('0.7')" "mpmath.sin(x)"
//   python3 -m timeit -s "import mpmath; mpmath.mp.prec=1024; x=mpmath.mpf('0.7')" "mpmath.exp(x)"
//   python3 -m timeit -s "import mpmath; mpmath.mp.prec=1024; x=mpmath.mpf('0.7')" "mpmath.sin(x)"
//   python3 -m timeit -s "import mpmath; mpmath.mp.prec=53" "mpmath.quad(mpmath.exp, [0, 1])"
//   python3 -m timeit -s "import mpmath; mpmath.mp.prec=113" "mpmath.zeta(2)"
//
// Run: build/bench/jx_bench --benchmark_filter=Mp
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "jx/mp_fixed.h"
#include "jx/mpmath.h"

namespace {

using jx::ScriptValue;

// Runs the body at `bits` of working precision.
struct AtPrecision {
  uint64_t saved = jx::working_precision();
  explicit AtPrecision(uint64_t bits) { jx::set_precision_bits(bits); }
  ~AtPrecision() { jx::set_precision_bits(saved); }
};

ScriptValue mpf_07() { return jx::mpf_new(jx::new_str("0.7")).value(); }

void BM_MpModule(benchmark::State& st, const char* name) {
  AtPrecision prec(static_cast<uint64_t>(st.range(0)));
  const ScriptValue x = mpf_07();
  for (auto _ : st) {
    auto r = jx::call_mpmath_function(name, jx::ArgSpan(&x, 1));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK_CAPTURE(BM_MpModule, exp, "exp")->Arg(113)->Arg(1024);
BENCHMARK_CAPTURE(BM_MpModule, sin, "sin")->Arg(113)->Arg(1024);

void BM_MpChosen(benchmark::State& st, jx::BigFloat (*f)(const jx::BigFloat&, uint64_t)) {
  const uint64_t p = static_cast<uint64_t>(st.range(0));
  const jx::BigFloat x = jx::parse_decimal_bigfloat("0.7", p);
  for (auto _ : st) {
    auto r = f(x, p);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK_CAPTURE(BM_MpChosen, exp, jx::mp_exp)->Arg(113)->Arg(1024);
BENCHMARK_CAPTURE(BM_MpChosen, sin, jx::mp_sin)->Arg(113)->Arg(1024);

// MPFR's correctly rounded functions, for scale.
void BM_MpMpfr(benchmark::State& st, int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
  const uint64_t p = static_cast<uint64_t>(st.range(0));
  const jx::BigFloat x = jx::parse_decimal_bigfloat("0.7", p);
  jx::BigFloat r(p);
  for (auto _ : st) {
    f(r.get(), x.get(), MPFR_RNDN);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK_CAPTURE(BM_MpMpfr, exp, mpfr_exp)->Arg(113)->Arg(1024);
BENCHMARK_CAPTURE(BM_MpMpfr, sin, mpfr_sin)->Arg(113)->Arg(1024);

// The crossover of the fixed-point kernels and MPFR's own functions, per
// function and precision: one call on each of eight arguments from 0.001 to
// 700 in size per iteration, by the kernel alone (mp_exp_fast,
// mp_sin_cos_fast_route; an argument it declines costs only the attempt),
// by MPFR's function into a new result, and by the module's choice between them (mp_exp,
// mp_sin, mp_cos), side by side in one run. MPFR's time over the kernel's
// is the kernel's speed-up; the choice should run as the quicker of the two.
//
// Run: build/bench/jx_bench --benchmark_filter=MpCrossover --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
constexpr const char* kCrossoverArgs[] = {"0.001", "-0.3", "0.7", "1.3", "-3.1", "10.7", "30.5", "-700.3"};
enum class Fn { exp, sin, cos };
enum class Route { kernel, mpfr, chosen };

void BM_MpCrossover(benchmark::State& st, Fn fn, Route route) {
  const uint64_t p = static_cast<uint64_t>(st.range(0));
  std::vector<jx::BigFloat> xs;
  for (const char* a : kCrossoverArgs) xs.push_back(jx::parse_decimal_bigfloat(a, p));
  for (auto _ : st) {
    for (const jx::BigFloat& x : xs) {
      switch (route) {
        case Route::kernel: {
          auto v = fn == Fn::exp ? jx::mp_exp_fast(x, p)
                                 : jx::mp_sin_cos_fast_route(x, p, fn == Fn::cos, jx::FixedRoute::Auto);
          benchmark::DoNotOptimize(v);
          break;
        }
        case Route::mpfr: {  // into a new result, as the module's own calls make one
          jx::BigFloat r(p);
          (fn == Fn::exp ? mpfr_exp : fn == Fn::sin ? mpfr_sin : mpfr_cos)(r.get(), x.get(), MPFR_RNDN);
          benchmark::DoNotOptimize(r);
          break;
        }
        case Route::chosen: {
          auto v = fn == Fn::exp ? jx::mp_exp(x, p) : fn == Fn::sin ? jx::mp_sin(x, p) : jx::mp_cos(x, p);
          benchmark::DoNotOptimize(v);
          break;
        }
      }
    }
  }
  st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(xs.size()));
}

void crossover_precisions(benchmark::internal::Benchmark* b) {
  for (int p : {53, 64, 80, 113, 150, 200, 256, 320, 384, 416, 448, 480, 512, 640, 768, 1024}) b->Arg(p);
}
BENCHMARK_CAPTURE(BM_MpCrossover, exp_kernel, Fn::exp, Route::kernel)->Apply(crossover_precisions);
BENCHMARK_CAPTURE(BM_MpCrossover, exp_mpfr, Fn::exp, Route::mpfr)->Apply(crossover_precisions);
BENCHMARK_CAPTURE(BM_MpCrossover, exp_chosen, Fn::exp, Route::chosen)->Apply(crossover_precisions);
BENCHMARK_CAPTURE(BM_MpCrossover, sin_kernel, Fn::sin, Route::kernel)->Apply(crossover_precisions);
BENCHMARK_CAPTURE(BM_MpCrossover, sin_mpfr, Fn::sin, Route::mpfr)->Apply(crossover_precisions);
BENCHMARK_CAPTURE(BM_MpCrossover, sin_chosen, Fn::sin, Route::chosen)->Apply(crossover_precisions);
BENCHMARK_CAPTURE(BM_MpCrossover, cos_kernel, Fn::cos, Route::kernel)->Apply(crossover_precisions);
BENCHMARK_CAPTURE(BM_MpCrossover, cos_mpfr, Fn::cos, Route::mpfr)->Apply(crossover_precisions);
BENCHMARK_CAPTURE(BM_MpCrossover, cos_chosen, Fn::cos, Route::chosen)->Apply(crossover_precisions);

// quad(exp, [0, 1]) at 53 bits: the integrand a script function that calls
// the module's exp, as mpmath calls its own.
void BM_MpQuadSmooth(benchmark::State& st) {
  AtPrecision prec(53);
  const ScriptValue f = jx::new_function([](jx::ArgSpan a) { return jx::call_mpmath_function("exp", a); });
  const ScriptValue points = jx::new_list({ScriptValue::from_int(0), ScriptValue::from_int(1)});
  for (auto _ : st) {
    auto r = jx::mpmath_quad(f, points);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_MpQuadSmooth);

// zeta(2) at 113 bits (the module's zeta works in doubles at any precision).
void BM_MpZeta(benchmark::State& st) {
  AtPrecision prec(113);
  const ScriptValue two = ScriptValue::from_int(2);
  for (auto _ : st) {
    auto r = jx::call_mpmath_function("zeta", jx::ArgSpan(&two, 1));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_MpZeta);

// legendre(5000, 0.1): the exact rational evaluation at its largest degree.
void BM_MpLegendre5000(benchmark::State& st) {
  const ScriptValue args[] = {ScriptValue::from_int(5000), ScriptValue::from_float(0.1)};
  for (auto _ : st) {
    auto r = jx::call_mpmath_function("legendre", args);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_MpLegendre5000)->Unit(benchmark::kMillisecond);

}  // namespace
