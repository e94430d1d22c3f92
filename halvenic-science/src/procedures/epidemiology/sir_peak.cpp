// SIR peak: the largest infected fraction from the first integral of the SIR
// system, and the time it is reached, the integral of ds / (beta s i(s))
// from 1/R0 to s0 by the multi-precision quadrature.
#include "hvnc/helpers.h"
#include "jx/builtins.h"
#include "jx/compare.h"
#include "jx/math_module.h"
#include "jx/mpmath.h"
#include "jx/ops.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult sir_time_to_peak(const ScriptValue& beta, const ScriptValue& gamma, const ScriptValue& s0,
                              const ScriptValue& i0) {
  const uint64_t previous = JX_TRY(jx::set_working_precision("workdps", ScriptValue::from_int(25)));
  jx::PrecisionRestore restore(previous);
  const auto mpf = [](const ScriptValue& x) { return jx::call_mpmath_function("mpf", jx::ArgSpan(&x, 1)); };
  const ScriptValue B = JX_TRY(mpf(beta));
  const ScriptValue G = JX_TRY(mpf(gamma));
  const ScriptValue S = JX_TRY(mpf(s0));
  const ScriptValue I = JX_TRY(mpf(i0));
  const ScriptValue lower = JX_TRY(jx::op_truediv(G, B));
  const ScriptValue integrand = sir_time_integrand(B, S, I, G);
  // Breakpoints s0 - k i0 where the integrand changes fastest, rising with
  // each k, kept when they lie above 1/R0.
  jx::ValueVec points{lower};
  for (int64_t k : {1000, 100, 10, 1}) {
    const ScriptValue p = JX_TRY(jx::op_sub(S, JX_TRY(jx::op_mul(I, ScriptValue::from_int(k)))));
    if (JX_TRY(jx::op_lt(lower, p))) points.push_back(p);
  }
  points.push_back(S);
  const ScriptValue t = JX_TRY(jx::mpmath_quad(integrand, jx::new_list(std::move(points))));
  return jx::builtin_float(t);
}

ScriptResult procedure_hvnc_epi_sir_peak(ScriptValue beta, ScriptValue gamma, ScriptValue s0, ScriptValue i0) {
  const ScriptValue yes = ScriptValue::from_bool(true), no = ScriptValue::from_bool(false);
  JX_CHECK(require_positive("beta and gamma", {beta, gamma}));
  JX_CHECK(require_fraction(jx::new_str("s0"), s0, yes, no));
  JX_CHECK(require_fraction(jx::new_str("i0"), i0, yes, yes));
  const ScriptValue limit = JX_TRY(jx::op_add(ScriptValue::from_int(1), ScriptValue::from_float(1e-12)));
  JX_CHECK(require(JX_TRY(jx::op_le(JX_TRY(jx::op_add(s0, i0)), limit)), "s0 + i0 cannot exceed 1"));
  const ScriptValue R0 = JX_TRY(jx::op_truediv(beta, gamma));
  const ScriptValue threshold = JX_TRY(jx::op_add(ScriptValue::from_float(1.0), ScriptValue::from_float(1e-06)));
  const bool rises = JX_TRY(jx::op_lt(threshold, JX_TRY(jx::op_mul(R0, s0))));
  JX_CHECK(require(rises, "no epidemic peak: R0 s0 must exceed 1 (prevalence only falls)"));
  // i_max = (s0 + i0) - (1 + ln(R0 s0)) / R0.
  const ScriptValue a = JX_TRY(jx::op_add(s0, i0));
  const ScriptValue L = JX_TRY(jx::call_math_function("log", JX_TRY(jx::op_mul(R0, s0))));
  const ScriptValue q = JX_TRY(jx::op_truediv(JX_TRY(jx::op_add(ScriptValue::from_float(1.0), L)), R0));
  const ScriptValue i_max = JX_TRY(jx::op_sub(a, q));
  const ScriptValue t_peak = JX_TRY(sir_time_to_peak(beta, gamma, s0, i0));
  return make_result(jx::new_dict({{jx::new_str("i_max"), i_max}, {jx::new_str("t_peak"), t_peak}}));
}

}  // namespace hvnc
