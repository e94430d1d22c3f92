// Benchmarks of the multi-precision module: exp and sin at 113 and 1024 bits
// (through the module entry, as a procedure calls them, and the kernels
// alone; MPFR's own functions beside them), quad of a smooth integrand at 53
// bits, and zeta(2) at 113 bits. The mpmath figures to compare with:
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

void BM_MpKernel(benchmark::State& st, jx::BigFloat (*f)(const jx::BigFloat&, uint64_t)) {
  const uint64_t p = static_cast<uint64_t>(st.range(0));
  const jx::BigFloat x = jx::parse_decimal_bigfloat("0.7", p);
  for (auto _ : st) {
    auto r = f(x, p);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK_CAPTURE(BM_MpKernel, exp, jx::mp_exp)->Arg(113)->Arg(1024);
BENCHMARK_CAPTURE(BM_MpKernel, sin, jx::mp_sin)->Arg(113)->Arg(1024);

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
