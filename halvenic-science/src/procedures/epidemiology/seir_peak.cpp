// SEIR peak: Taylor-series integration of the scaled SEIR system to the
// first maximum of the infectious fraction, located on the last step's series.
#include <cstdint>

#include "hvnc/helpers.h"
#include "jx/builtins.h"
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/convert.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

using jx::ScriptResult;
using jx::ScriptValue;
using jx::ValueVec;

ScriptValue F(double x) { return ScriptValue::from_float(x); }
ScriptValue I(int64_t x) { return ScriptValue::from_int(x); }

constexpr int64_t kMaxSteps = 200000;
constexpr double kHorizon = 100000.0;  // in infectious periods 1/gamma
constexpr int64_t kPeakHalvings = 200;

// The value of the series c at the offset x, through the series evaluator.
ScriptResult series_at(const ScriptValue& evaluator, const ScriptValue& c, const ScriptValue& x) {
  const ScriptValue args[] = {c, x};
  return jx::call_function(evaluator, args);
}

jx::ScriptError never_rises() { return jx::value_error("no epidemic peak: the infectious fraction never rises"); }

jx::ScriptError beyond_horizon() {
  return jx::value_error("the peak lies beyond the integration horizon (100000 infectious periods)");
}

// ((a * b) - c) / d and friends, each an operator call in the written order.
ScriptResult coefficient(const ScriptValue& top, const ScriptValue& k1) { return jx::op_truediv(top, k1); }

}  // namespace

ScriptResult seir_taylor_peak(const ScriptValue& R0, const ScriptValue& q, const ScriptValue& s0,
                              const ScriptValue& e0, const ScriptValue& i0, const ScriptValue& order) {
  const int64_t N = JX_TRY(jx::to_i64(order));
  const ScriptValue N_value = I(N);
  const ScriptValue zero = I(0);
  const ScriptValue evaluator = polynomial_value();
  const ScriptValue neg_R0 = JX_TRY(jx::op_neg(R0));
  ScriptValue s = s0, e = e0, i = i0, tau = F(0.0);
  bool rising = JX_TRY(jx::op_lt(zero, JX_TRY(jx::op_sub(JX_TRY(jx::op_mul(q, e)), i))));
  // The exponent N / (N - 1) of the step rule and the root 1 / N.
  const ScriptValue tail_power = JX_TRY(jx::op_truediv(N_value, JX_TRY(jx::op_sub(N_value, I(1)))));
  const ScriptValue root_power = JX_TRY(jx::op_truediv(F(1.0), N_value));

  for (int64_t step = 0; step < kMaxSteps; ++step) {
    // Taylor coefficients of s, e and i at the current state.
    ValueVec cs{s}, ce{e}, ci{i};
    cs.reserve(N + 1), ce.reserve(N + 1), ci.reserve(N + 1);
    for (int64_t k = 0; k < N; ++k) {
      ValueVec products;
      products.reserve(k + 1);
      for (int64_t j = 0; j <= k; ++j) products.push_back(JX_TRY(jx::op_mul(cs[j], ci[k - j])));
      const ScriptValue conv = JX_TRY(jx::math_fsum(jx::new_list(std::move(products))));
      const ScriptValue k1 = JX_TRY(jx::op_add(I(k), I(1)));
      const ScriptValue qe = JX_TRY(jx::op_mul(q, ce[k]));
      cs.push_back(JX_TRY(coefficient(JX_TRY(jx::op_mul(neg_R0, conv)), k1)));
      ce.push_back(JX_TRY(coefficient(JX_TRY(jx::op_sub(JX_TRY(jx::op_mul(R0, conv)), qe)), k1)));
      ci.push_back(JX_TRY(coefficient(JX_TRY(jx::op_sub(JX_TRY(jx::op_mul(q, ce[k])), ci[k])), k1)));
    }
    // The step: the last term of each series, tail * h^N, about 1e-17 of
    // the component's value; components at or below 0 do not limit it.
    ScriptValue h = F(2.0);
    for (const ValueVec* c : {&cs, &ce, &ci}) {
      const ScriptValue a = JX_TRY(jx::builtin_abs((*c)[N]));
      ScriptValue b = F(0.0);
      if (jx::truth_value((*c)[N - 1])) b = JX_TRY(jx::op_pow(JX_TRY(jx::builtin_abs((*c)[N - 1])), tail_power));
      const ScriptValue pair[] = {a, b};
      const ScriptValue tail = JX_TRY(jx::builtin_min_max(pair, true));
      if (JX_TRY(jx::op_lt(zero, tail)) && JX_TRY(jx::op_lt(zero, (*c)[0]))) {
        const ScriptValue ratio = JX_TRY(jx::op_truediv(JX_TRY(jx::op_mul(F(1e-17), (*c)[0])), tail));
        const ScriptValue candidates[] = {h, JX_TRY(jx::op_pow(ratio, root_power))};
        h = JX_TRY(jx::builtin_min_max(candidates, false));
      }
    }
    // Coefficients of di/dtau = q e - i at the start of the step.
    ValueVec D;
    D.reserve(N + 1);
    for (int64_t k = 0; k <= N; ++k) D.push_back(JX_TRY(jx::op_sub(JX_TRY(jx::op_mul(q, ce[k])), ci[k])));
    const ScriptValue D_list = jx::new_list(std::move(D));
    const ScriptValue cs_list = jx::new_list(std::move(cs));
    const ScriptValue ce_list = jx::new_list(std::move(ce));
    const ScriptValue ci_list = jx::new_list(std::move(ci));
    const ScriptValue dnew = JX_TRY(series_at(evaluator, D_list, h));
    if (!rising && JX_TRY(jx::op_lt(zero, dnew))) {
      rising = true;
    } else if (rising && JX_TRY(jx::op_le(dnew, zero))) {
      // The peak lies within this step: halve on the slope's series.
      ScriptValue lo = F(0.0), hi = h;
      for (int64_t n = 0; n < kPeakHalvings; ++n) {
        const ScriptValue mid = JX_TRY(jx::op_mul(F(0.5), JX_TRY(jx::op_add(lo, hi))));
        if (jx::value_eq(mid, lo) || jx::value_eq(mid, hi)) break;
        if (JX_TRY(jx::op_lt(zero, JX_TRY(series_at(evaluator, D_list, mid)))))
          lo = mid;
        else
          hi = mid;
      }
      const ScriptValue root = JX_TRY(jx::op_mul(F(0.5), JX_TRY(jx::op_add(lo, hi))));
      const ScriptValue t_peak = JX_TRY(jx::op_add(tau, root));
      const ScriptValue s_peak = JX_TRY(series_at(evaluator, cs_list, root));
      const ScriptValue e_peak = JX_TRY(series_at(evaluator, ce_list, root));
      const ScriptValue i_peak = JX_TRY(series_at(evaluator, ci_list, root));
      return jx::new_tuple({t_peak, s_peak, e_peak, i_peak});
    }
    s = JX_TRY(series_at(evaluator, cs_list, h));
    e = JX_TRY(series_at(evaluator, ce_list, h));
    i = JX_TRY(series_at(evaluator, ci_list, h));
    tau = JX_TRY(jx::op_iadd(tau, h));
    // Not yet rising while R0 s has fallen to 1: it never will.
    if (!rising && JX_TRY(jx::op_le(JX_TRY(jx::op_mul(R0, s)), F(1.0)))) return never_rises();
    if (JX_TRY(jx::op_lt(F(kHorizon), tau))) return beyond_horizon();
  }
  return beyond_horizon();
}

ScriptResult procedure_hvnc_epi_seir_peak(ScriptValue beta, ScriptValue sigma, ScriptValue gamma, ScriptValue s0,
                                          ScriptValue e0, ScriptValue i0) {
  const ScriptValue yes = ScriptValue::from_bool(true), no = ScriptValue::from_bool(false);
  JX_CHECK(require_positive("beta, sigma and gamma", {beta, sigma, gamma}));
  JX_CHECK(require_fraction(jx::new_str("s0"), s0, yes, no));
  JX_CHECK(require_fraction(jx::new_str("e0"), e0, no, no));
  JX_CHECK(require_fraction(jx::new_str("i0"), i0, no, no));
  JX_CHECK(require(JX_TRY(jx::op_lt(I(0), JX_TRY(jx::op_add(e0, i0)))), "an epidemic needs e0 + i0 > 0"));
  const ScriptValue sum = JX_TRY(jx::op_add(JX_TRY(jx::op_add(s0, e0)), i0));
  const ScriptValue limit = JX_TRY(jx::op_add(I(1), F(1e-12)));
  JX_CHECK(require(JX_TRY(jx::op_le(sum, limit)), "s0 + e0 + i0 cannot exceed 1"));
  const ScriptValue R0 = JX_TRY(jx::op_truediv(beta, gamma));
  const ScriptValue threshold = JX_TRY(jx::op_add(F(1.0), F(1e-06)));
  const bool grows = JX_TRY(jx::op_lt(threshold, JX_TRY(jx::op_mul(R0, s0))));
  JX_CHECK(require(grows, "no epidemic peak: R0 s0 must exceed 1"));
  const ScriptValue q = JX_TRY(jx::op_truediv(sigma, gamma));
  const ScriptValue peak = JX_TRY(seir_taylor_peak(R0, q, s0, e0, i0, I(26)));
  const jx::ValueVec& p = jx::seq_of(peak);
  const ScriptValue bound = JX_TRY(jx::op_mul(i0, JX_TRY(jx::op_add(I(1), F(1e-09)))));
  JX_CHECK(require(JX_TRY(jx::op_lt(bound, p[3])), "the infectious fraction never rises above its initial value"));
  const ScriptValue t_peak = JX_TRY(jx::op_truediv(p[0], gamma));
  return make_result(jx::new_dict({{jx::new_str("t_peak"), t_peak},
                                   {jx::new_str("i_max"), p[3]},
                                   {jx::new_str("s_at_peak"), p[1]},
                                   {jx::new_str("e_at_peak"), p[2]}}));
}

}  // namespace hvnc
