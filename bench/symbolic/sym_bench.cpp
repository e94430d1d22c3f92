// Benchmarks of the symbolic algebra: reading a formula (strict and as typed),
// building a sum of like terms, a product of powers, printing, evaluating at
// a point, the root of a large number that has no small factors (the trial
// division of extract_root over all 99998 candidates), a second derivative,
// derivatives up to the size bound, an expansion and a polynomial read from
// a power.
//
// Compare with sympy on the same machine:
//   python3 -m timeit -s 'from sympy import sympify' 'sympify("2*x**2 + 3*x - 1 + sin(x)/x")'
//   python3 -m timeit -s 'from sympy import symbols, Add; x = symbols("x")' 'Add(*[(i % 7) * x**(i % 5) for i in range(50)])'
//   python3 -m timeit -s 'from sympy import sympify, diff; f = sympify("x**3*sin(x)")' 'diff(f, "x", 2)'
//   python3 -m timeit -s 'from sympy import sympify, expand; f = sympify("(x + y + 1)**10")' 'expand(f)'
// Run: build/bench/jx_bench --benchmark_filter=Sym
#include <benchmark/benchmark.h>

#include "jx/sym.h"
#include "jx/sym_module.h"

namespace {

using jx::SymExpr;

SymExpr n(int64_t v) { return SymExpr::number(jx::Rational::from_int(v)); }

void SymReadFormula(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(jx::parse_math_text("2*x**2 + 3*x - 1 + sin(x)/x"));
}
BENCHMARK(SymReadFormula);

// The same formula as people type it: every rewrite has work to do.
void SymReadTypedFormula(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(jx::parse_math_text("2x^2 + 3x - 1 + sin\u00b2(x)/x"));
}
BENCHMARK(SymReadTypedFormula);

// 50 terms (i mod 7) * x**(i mod 5): like terms collected into 5.
void SymSumOfLikeTerms(benchmark::State& state) {
  const SymExpr x = SymExpr::symbol("x");
  std::vector<SymExpr> terms;
  for (int i = 0; i < 50; ++i) terms.push_back(jx::sym_mul(n(i % 7), jx::sym_pow(x, n(i % 5))));
  for (auto _ : state) benchmark::DoNotOptimize(jx::sym_sum(terms));
}
BENCHMARK(SymSumOfLikeTerms);

// x**1 * y**2 * x**3 * ...: 20 factors over 4 bases.
void SymProductOfPowers(benchmark::State& state) {
  const SymExpr bases[] = {SymExpr::symbol("x"), SymExpr::symbol("y"), SymExpr::symbol("z"), SymExpr::pi()};
  std::vector<SymExpr> factors;
  for (int i = 0; i < 20; ++i) factors.push_back(jx::sym_pow(bases[i % 4], n(i + 1)));
  for (auto _ : state) benchmark::DoNotOptimize(jx::sym_product(factors));
}
BENCHMARK(SymProductOfPowers);

void SymPrint(benchmark::State& state) {
  const SymExpr e = jx::parse_math_text("-3*x**2/(4*y**2) + sqrt(x + 1) - sin(x)*exp(-t) + 1/2").value();
  for (auto _ : state) benchmark::DoNotOptimize(jx::sym_to_text(e));
}
BENCHMARK(SymPrint);

void SymEvalAtAPoint(benchmark::State& state) {
  const SymExpr e = jx::parse_math_text("x**3 - 2*x**2*y + sqrt(x*y) + sin(x)/(1 + y**2)").value();
  const jx::SymbolLookup lookup = [](const std::string& name) -> std::optional<double> {
    return name == "x" ? 1.25 : 0.5;
  };
  for (auto _ : state) benchmark::DoNotOptimize(jx::sym_eval_f64(e, lookup));
}
BENCHMARK(SymEvalAtAPoint);

// sqrt(2**bits + 1): no factor below 100000 divides it, so every candidate is tried.
void SymRootOfALargeNumber(benchmark::State& state) {
  mpz_class big = (mpz_class(1) << static_cast<unsigned>(state.range(0))) + 1;
  while (mpz_divisible_ui_p(big.get_mpz_t(), 3) || mpz_divisible_ui_p(big.get_mpz_t(), 5)) big += 2;
  const SymExpr x = SymExpr::number(jx::Rational(big));
  for (auto _ : state) benchmark::DoNotOptimize(jx::sym_sqrt(x));
}
BENCHMARK(SymRootOfALargeNumber)->Arg(64)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void SymSecondDerivative(benchmark::State& state) {
  const SymExpr f = jx::parse_math_text("x**3*sin(x)").value();
  for (auto _ : state) benchmark::DoNotOptimize(jx::sym_diff_n(f, "x", 2));
}
BENCHMARK(SymSecondDerivative);

// Derivatives that double in size, asked up to the highest order: the size
// bound ends them.
void SymRepeatedDerivativeBound(benchmark::State& state, const char* formula) {
  const SymExpr f = jx::parse_math_text(formula).value();
  for (auto _ : state) benchmark::DoNotOptimize(jx::sym_diff_n(f, "x", jx::kMaxDiffOrder));
}
BENCHMARK_CAPTURE(SymRepeatedDerivativeBound, power_tower, "x**x")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SymRepeatedDerivativeBound, trig_product, "sin(x)*cos(x)*tan(x)")->Unit(benchmark::kMillisecond);

// 66 terms, from 10 products of sums.
void SymExpandPower(benchmark::State& state) {
  const SymExpr f = jx::parse_math_text("(x + y + 1)**10").value();
  for (auto _ : state) benchmark::DoNotOptimize(jx::sym_expand(f));
}
BENCHMARK(SymExpandPower);

// 65 exact coefficients, from 64 products of coefficient lists.
void SymPolyFromPower(benchmark::State& state) {
  const SymExpr f = jx::parse_math_text("(x/2 + 1)**64").value();
  const auto gen = std::make_shared<const std::string>("x");
  for (auto _ : state) benchmark::DoNotOptimize(jx::poly_from_expr(f, gen));
}
BENCHMARK(SymPolyFromPower);

}  // namespace
