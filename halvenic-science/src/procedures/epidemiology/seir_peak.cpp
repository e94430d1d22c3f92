// SEIR peak: Taylor-series integration of the scaled SEIR system to the
// first maximum of the infectious fraction, located on the last step's series.
#include <cmath>
#include <cstdint>
#include <vector>

#include "jx/budget.h"
#include "jx/convert.h"
#include "jx/exact_sum.h"
#include "jx/pow.h"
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

// [SECTION] The integrator in doubles
//
// For float inputs (all the engine hands over) the integrator runs on
// doubles: the same operations in the same order as on script values, so the
// same numbers to the last bit, with the work of the operators charged in
// bulk. The charges are flushed before every operation that can fail (an
// exactly rounded sum, a power) and before every way out, so that a work
// limit ends the run where the operators one by one would have ended it,
// and an error of those operations comes with the same work charged.
class DoublesIntegrator {
 public:
  DoublesIntegrator(double R0, double q, int64_t N) : R0_(R0), q_(q), N_(N) {}

  jx::ScriptResult run(double s0, double e0, double i0);

 private:
  // Work owed since the last flush.
  jx::Result<jx::Unit> flush() {
    const uint64_t owed = owed_;
    owed_ = 0;
    return jx::charge_work(owed);
  }

  // x ** k for 0 <= x <= 2 (every step and offset) and k <= 64, as the
  // runtime's float power gives it: 1.0 for k = 0, and never an overflow.
  static double power(double x, int64_t k) {
    return k == 0 ? 1.0 : std::pow(x, static_cast<double>(k));
  }

  // The powers x ** k, k = 0..N, of one offset (the four series of a step
  // share theirs).
  void set_powers(double x) {
    for (int64_t k = 0; k <= N_; ++k) powers_[k] = power(x, k);
  }

  // The series evaluator's value at the offset of set_powers: sum of c[k] *
  // x ** k by the runtime's compensated float sum from 0.0, and one charged
  // product per term.
  double series(const std::vector<double>& c) {
    double s = 0.0, comp = 0.0;
    for (size_t k = 0; k < c.size(); ++k) {
      const double term = c[k] * powers_[k];
      const double t = s + term, part = t - s;
      comp += (s - (t - part)) + (term - part);
      s = t;
    }
    owed_ += c.size();
    return std::isfinite(comp) && comp != 0.0 ? s + comp : s;
  }

  // a ** b by the runtime's float power (an infinite result of finite
  // operands is its Overflow error), after the owed work.
  jx::Result<double> float_power(double a, double b) {
    JX_CHECK(flush());
    const Num r = JX_TRY(jx::float_pow(a, b));
    return r.as_float();
  }

  double R0_, q_;
  int64_t N_;
  uint64_t owed_ = 0;
  std::vector<double> powers_ = std::vector<double>(N_ + 1);
};

jx::ScriptResult DoublesIntegrator::run(double s0, double e0, double i0) {
  const int64_t N = N_;
  const double R0 = R0_, q = q_, neg_R0 = -R0;
  double s = s0, e = e0, i = i0, tau = 0.0;
  owed_ += 3;  // q e, - i, 0 <
  bool rising = 0.0 < q * e - i;
  owed_ += 3;  // N - 1, N / (N - 1), 1.0 / N
  const double tail_power = static_cast<double>(N) / static_cast<double>(N - 1);
  const double root_power = 1.0 / static_cast<double>(N);
  std::vector<double> cs(N + 1), ce(N + 1), ci(N + 1), D(N + 1);
  jx::ExactSum sum;  // each convolution's, exactly rounded as math.fsum

  for (int64_t step = 0; step < kMaxSteps; ++step) {
    cs[0] = s, ce[0] = e, ci[0] = i;
    for (int64_t k = 0; k < N; ++k) {
      sum.clear();
      for (int64_t j = 0; j <= k; ++j) sum.add(cs[j] * ci[k - j]);
      owed_ += k + 1;
      JX_CHECK(flush());
      const double conv = JX_TRY(sum.value()).as_float();
      const double k1 = static_cast<double>(k + 1);
      const double qe = q * ce[k];
      cs[k + 1] = neg_R0 * conv / k1;
      ce[k + 1] = (R0 * conv - qe) / k1;
      ci[k + 1] = (q * ce[k] - ci[k]) / k1;
      owed_ += 10;  // k + 1, q ce[k], two for cs, three for ce and for ci
    }
    double h = 2.0;
    for (const std::vector<double>* c : {&cs, &ce, &ci}) {
      const double a = std::fabs((*c)[N]);
      const double b =
          (*c)[N - 1] != 0.0 ? JX_TRY(float_power(std::fabs((*c)[N - 1]), tail_power)) : 0.0;
      const double tail = a < b ? b : a;
      owed_ += 2;  // max, 0 < tail
      if (!(0.0 < tail)) continue;
      owed_ += 1;  // 0 < c[0]
      if (!(0.0 < (*c)[0])) continue;
      owed_ += 2;  // 1e-17 c[0], / tail
      const double p = JX_TRY(float_power(1e-17 * (*c)[0] / tail, root_power));
      owed_ += 1;  // min
      if (p < h) h = p;
    }
    for (int64_t k = 0; k <= N; ++k) D[k] = q * ce[k] - ci[k];
    owed_ += 2 * (N + 1);
    set_powers(h);  // for the slope here and, past a peak test, the advance
    const double dnew = series(D);
    owed_ += 1;  // the first test of the slope
    if (!rising && 0.0 < dnew) {
      rising = true;
    } else if (rising && dnew <= 0.0) {
      // (when not rising, the second test is not made: its charge is the first's)
      double lo = 0.0, hi = h;
      for (int64_t n = 0; n < kPeakHalvings; ++n) {
        const double mid = 0.5 * (lo + hi);
        owed_ += 2;
        if (mid == lo || mid == hi) break;
        set_powers(mid);
        const double slope = series(D);
        owed_ += 1;
        if (0.0 < slope)
          lo = mid;
        else
          hi = mid;
      }
      const double root = 0.5 * (lo + hi);
      const double t_peak = tau + root;
      owed_ += 3;
      set_powers(root);
      const double s_peak = series(cs), e_peak = series(ce), i_peak = series(ci);
      JX_CHECK(flush());
      return jx::new_tuple({Num(t_peak), Num(s_peak), Num(e_peak), Num(i_peak)});
    }
    s = series(cs);
    e = series(ce);
    i = series(ci);
    tau = tau + h;
    owed_ += 1;
    if (!rising) {
      owed_ += 2;  // R0 s, <= 1.0
      if (R0 * s <= 1.0) {
        JX_CHECK(flush());
        return never_rises();
      }
    }
    owed_ += 1;  // horizon < tau
    if (kHorizon < tau) {
      JX_CHECK(flush());
      return beyond_horizon();
    }
  }
  JX_CHECK(flush());
  return beyond_horizon();
}

}  // namespace

jx::ScriptResult seir_taylor_peak(const jx::ScriptValue& R0, const jx::ScriptValue& q,
                                  const jx::ScriptValue& s0, const jx::ScriptValue& e0,
                                  const jx::ScriptValue& i0, const jx::ScriptValue& order) {
  const int64_t N = JX_TRY(jx::to_i64(order));
  if (R0.is_float() && q.is_float() && s0.is_float() && e0.is_float() && i0.is_float() && 2 <= N &&
      N <= 64)
    return DoublesIntegrator(R0.as_float(), q.as_float(), N)
        .run(s0.as_float(), e0.as_float(), i0.as_float());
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
