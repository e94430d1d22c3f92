// SIR peak: the largest infected fraction from the first integral of the SIR
// system, and the time it is reached, the integral of ds / (beta s i(s))
// from 1/R0 to s0 by the multi-precision quadrature.
#include "jx/mpmath.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

// x - ln(1 + x) for x > 0. Below 0.1 the difference would cancel to the
// square of x, so it comes from its series x^2 (1/2 - x/3 + x^2/4 - ...),
// whose terms fall tenfold: eighteen reach the last digit.
jx::ScriptResult x_minus_log1p(const Num& x) {
  if (!CALC(x < 0.1)) return calc(x - log1p(x));
  constexpr int kTerms = 18;
  Num sum = 1.0 / kTerms;
  for (int n = kTerms - 1; n >= 2; --n) sum = CALC(1.0 / n - x * sum);
  return calc(x * x * sum);
}

}  // namespace

jx::ScriptResult sir_time_to_peak(const jx::ScriptValue& beta, const jx::ScriptValue& gamma,
                                  const jx::ScriptValue& s0, const jx::ScriptValue& i0) {
  const uint64_t previous = JX_TRY(jx::set_working_precision("workdps", Num(25)));
  jx::PrecisionRestore restore(previous);
  const auto mpf = [](const jx::ScriptValue& x) {
    return jx::call_mpmath_function("mpf", jx::ArgSpan(&x, 1));
  };
  const Num B = JX_TRY(mpf(beta));
  const Num G = JX_TRY(mpf(gamma));
  const Num S = JX_TRY(mpf(s0));
  const Num I = JX_TRY(mpf(i0));
  const Num lower = CALC(G / B);
  // Breakpoints s0 - k i0 where the integrand changes fastest, rising with
  // each k, kept when they lie above 1/R0.
  Nums points{lower};
  for (const int64_t k : {1000, 100, 10, 1}) {
    const Num p = CALC(S - I * k);
    if (CALC(lower < p)) points.push_back(p);
  }
  points.push_back(S);
  const Num t = JX_TRY(jx::mpmath_quad(sir_time_integrand(B, S, I, G), list_of(std::move(points))));
  return jx::builtin_float(t);
}

jx::ScriptResult procedure_hvnc_epi_sir_peak(Num beta, Num gamma, Num s0, Num i0) {
  const Num yes = jx::ScriptValue::from_bool(true), no = jx::ScriptValue::from_bool(false);
  JX_CHECK(require_positive("beta and gamma", {beta, gamma}));
  JX_CHECK(require_fraction(jx::new_str("s0"), s0, yes, no));
  JX_CHECK(require_fraction(jx::new_str("i0"), i0, yes, yes));
  JX_CHECK(require(s0 + i0 <= Num(1) + 1e-12, "s0 + i0 cannot exceed 1"));
  const Num R0 = CALC(beta / gamma);
  JX_CHECK(require(Num(1.0) + 1e-06 < R0 * s0,
                   "no epidemic peak: R0 s0 must exceed 1 (prevalence only falls)"));
  // i_max = s0 + i0 - (1 + ln(R0 s0)) / R0, written i0 + (x - ln(1 + x)) / R0
  // with x = R0 s0 - 1, so that R0 s0 near 1 keeps its digits.
  const Num x = CALC(R0 * s0 - 1.0);
  const Num excess = JX_TRY(x_minus_log1p(x));
  const Num i_max = CALC(i0 + excess / R0);
  const Num t_peak = JX_TRY(sir_time_to_peak(beta, gamma, s0, i0));
  return make_result({{"i_max", i_max}, {"t_peak", t_peak}});
}

}  // namespace hvnc
