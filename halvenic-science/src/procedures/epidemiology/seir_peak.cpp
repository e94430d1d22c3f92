// SEIR peak: Taylor-series integration of the scaled SEIR system to the
// first maximum of the infectious fraction, located on the last step's series.
#include <cstdint>

#include "jx/convert.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

constexpr int64_t kMaxSteps = 200000;
constexpr double kHorizon = 100000.0;  // in infectious periods 1/gamma
constexpr int64_t kPeakHalvings = 200;

jx::ScriptError never_rises() {
  return jx::value_error("no epidemic peak: the infectious fraction never rises");
}

jx::ScriptError beyond_horizon() {
  return jx::value_error(
      "the peak lies beyond the integration horizon (100000 infectious periods)");
}

}  // namespace

jx::ScriptResult seir_taylor_peak(const jx::ScriptValue& R0, const jx::ScriptValue& q,
                                  const jx::ScriptValue& s0, const jx::ScriptValue& e0,
                                  const jx::ScriptValue& i0, const jx::ScriptValue& order) {
  const int64_t N = JX_TRY(jx::to_i64(order));
  const Num series = polynomial_value();  // (c, x) -> sum of c[k] x^k
  const Num neg_R0 = CALC(-R0);
  Num s = s0, e = e0, i = i0, tau = 0.0;
  bool rising = CALC(0 < q * e - i);
  // The exponent N / (N - 1) of the step rule and the root 1 / N.
  const Num tail_power = CALC(Num(N) / (Num(N) - 1));
  const Num root_power = CALC(1.0 / Num(N));

  for (int64_t step = 0; step < kMaxSteps; ++step) {
    // Taylor coefficients of s, e and i at the current state: (k + 1) s[k+1]
    // = -R0 (s i)[k], (k + 1) e[k+1] = R0 (s i)[k] - q e[k], (k + 1) i[k+1]
    // = q e[k] - i[k], the convolution (s i)[k] summed exactly rounded.
    Nums cs{s}, ce{e}, ci{i};
    cs.reserve(N + 1), ce.reserve(N + 1), ci.reserve(N + 1);
    for (int64_t k = 0; k < N; ++k) {
      Nums products;
      products.reserve(k + 1);
      for (int64_t j = 0; j <= k; ++j) products.push_back(CALC(cs[j] * ci[k - j]));
      const Num conv = CALC(fsum(list_of(std::move(products))));
      const Num k1 = CALC(Num(k) + 1);
      const Num qe = CALC(q * ce[k]);
      cs.push_back(CALC(neg_R0 * conv / k1));
      ce.push_back(CALC((R0 * conv - qe) / k1));
      ci.push_back(CALC((q * ce[k] - ci[k]) / k1));
    }
    // The step: the last term of each series, tail * h^N, about 1e-17 of
    // the component's value; components at or below 0 do not limit it.
    Num h = 2.0;
    for (const Nums* c : {&cs, &ce, &ci}) {
      const Num a = CALC(abs((*c)[N]));
      const Num b =
          jx::truth_value((*c)[N - 1]) ? CALC(pow(abs((*c)[N - 1]), tail_power)) : Num(0.0);
      const Num tail = CALC(max(a, b));
      if (CALC(0 < tail && 0 < (*c)[0])) h = CALC(min(h, pow(1e-17 * (*c)[0] / tail, root_power)));
    }
    // Coefficients of di/dtau = q e - i at the start of the step.
    Nums D;
    D.reserve(N + 1);
    for (int64_t k = 0; k <= N; ++k) D.push_back(CALC(q * ce[k] - ci[k]));
    const Num D_list = list_of(std::move(D));
    const Num cs_list = list_of(std::move(cs));
    const Num ce_list = list_of(std::move(ce));
    const Num ci_list = list_of(std::move(ci));
    const Num dnew = CALC(call(series, D_list, h));
    if (!rising && CALC(0 < dnew)) {
      rising = true;
    } else if (rising && CALC(dnew <= 0)) {
      // The peak lies within this step: halve on the slope's series.
      Num lo = 0.0, hi = h;
      for (int64_t n = 0; n < kPeakHalvings; ++n) {
        const Num mid = CALC(0.5 * (lo + hi));
        if (CALC(mid == lo || mid == hi)) break;
        if (CALC(0 < call(series, D_list, mid)))
          lo = mid;
        else
          hi = mid;
      }
      const Num root = CALC(0.5 * (lo + hi));
      const Num t_peak = CALC(tau + root);
      const Num s_peak = CALC(call(series, cs_list, root));
      const Num e_peak = CALC(call(series, ce_list, root));
      const Num i_peak = CALC(call(series, ci_list, root));
      return jx::new_tuple({t_peak, s_peak, e_peak, i_peak});
    }
    s = CALC(call(series, cs_list, h));
    e = CALC(call(series, ce_list, h));
    i = CALC(call(series, ci_list, h));
    tau = CALC(tau + h);
    // Not yet rising while R0 s has fallen to 1: it never will.
    if (!rising && CALC(R0 * s <= 1.0)) return never_rises();
    if (CALC(kHorizon < tau)) return beyond_horizon();
  }
  return beyond_horizon();
}

jx::ScriptResult procedure_hvnc_epi_seir_peak(Num beta, Num sigma, Num gamma, Num s0, Num e0,
                                              Num i0) {
  const Num yes = jx::ScriptValue::from_bool(true), no = jx::ScriptValue::from_bool(false);
  JX_CHECK(require_positive("beta, sigma and gamma", {beta, sigma, gamma}));
  JX_CHECK(require_fraction(jx::new_str("s0"), s0, yes, no));
  JX_CHECK(require_fraction(jx::new_str("e0"), e0, no, no));
  JX_CHECK(require_fraction(jx::new_str("i0"), i0, no, no));
  JX_CHECK(require(0 < e0 + i0, "an epidemic needs e0 + i0 > 0"));
  JX_CHECK(require(s0 + e0 + i0 <= Num(1) + 1e-12, "s0 + e0 + i0 cannot exceed 1"));
  const Num R0 = CALC(beta / gamma);
  JX_CHECK(require(Num(1.0) + 1e-06 < R0 * s0, "no epidemic peak: R0 s0 must exceed 1"));
  const Num q = CALC(sigma / gamma);
  const auto [tau_peak, s_p, e_p, i_p] =
      JX_TRY(unpack<4>(JX_TRY(seir_taylor_peak(R0, q, s0, e0, i0, Num(26)))));
  JX_CHECK(require(i0 * (Num(1) + 1e-09) < i_p,
                   "the infectious fraction never rises above its initial value"));
  const Num t_peak = CALC(tau_peak / gamma);
  return make_result({{"t_peak", t_peak}, {"i_max", i_p}, {"s_at_peak", s_p}, {"e_at_peak", e_p}});
}

}  // namespace hvnc
