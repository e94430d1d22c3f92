// First-order absorption into one compartment (the Bateman function): the
// peak of an oral dose, its concentration and area at a time; the effect
// compartment after an IV bolus, whose curve has the same two-exponential
// form; and require_distinct_rates, the check every body of that form makes
// before it divides by the difference of its two rate constants.
#include "procedures/common/log_ratio.h"
#include "procedures/pk/pk.h"

namespace hvnc {

namespace {

// The bioavailable fraction: finite, then 0 < F <= 1.
jx::ScriptResult require_bioavailability(const Num& F) {
  return require_fraction(jx::new_str("the bioavailability F"), F, jx::ScriptValue::from_bool(true),
                          jx::ScriptValue::from_bool(false));
}

// (exp(-k t) - exp(-ka t)) / (ka - k), positive for ka != k in either order:
// the slower exponential factored out and the rest through expm1, so that
// two close rates keep their digits instead of cancelling.
jx::ScriptResult exponential_gap(const Num& k, const Num& ka, const Num& t) {
  const bool k_slower = CALC(k < ka);
  const Num& slow = k_slower ? k : ka;
  const Num width = k_slower ? CALC(ka - k) : CALC(k - ka);
  return calc(exp(-slow * t) * -expm1(-width * t) / width);
}

// ka times the integral of exponential_gap from 0 to t: the area of the
// Bateman curve per unit of F D / V. With u = k t and v = ka t it is
//   (1 - e^-u) / k - (e^-kt - e^-kat) / (ka - k)              for v >= 1,
//   ka ((1 - e^-u) / k - (1 - e^-v) / ka) / (ka - k)          for v < 1, u > 2,
//   ka t^2 (1/2! - h_1(u, v)/3! + h_2(u, v)/4! - ...)         for v < 1, u <= 2,
// h_m(u, v) = u^m + u^(m-1) v + ... + v^m, the divided difference of e^-x at
// 0, u, v. Each form loses at most a few digits where it is used (the first
// two cancel only for small v or for u close to v, where the series serves).
// `gap` is exponential_gap(k, ka, t).
jx::ScriptResult bateman_area(const Num& k, const Num& ka, const Num& t, const Num& gap) {
  const Num v = CALC(ka * t);
  if (!CALC(v < 1.0)) return calc(-expm1(-k * t) / k - gap);
  const Num u = CALC(k * t);
  if (CALC(2.0 < u)) return calc(ka * (-expm1(-u) / k + expm1(-v) / ka) / (ka - k));
  const Num sum = JX_TRY(exp_second_difference(u, v));
  return calc(ka * t * t * sum);
}

}  // namespace

// Terms of the series: n! outgrows h_n(u, v) (u, v <= 2) so fast that the
// 27th term is below 1e-17 of the sum.
constexpr int kSecondDifferenceTerms = 27;

jx::ScriptResult exp_second_difference(const Num& u, const Num& v) {
  Num h = 1.0, u_power = 1.0, factorial = 2.0, sum = 0.5;
  for (int n = 3; n <= kSecondDifferenceTerms; ++n) {
    u_power = CALC(u_power * u);
    h = CALC(v * h + u_power);
    factorial = CALC(factorial * n);
    sum = (n % 2 == 0) ? CALC(sum + h / factorial) : CALC(sum - h / factorial);
  }
  return sum;
}

jx::ScriptResult require_distinct_rates(const jx::ScriptValue& a, const jx::ScriptValue& b) {
  JX_CHECK(require_positive("the rate constants ka and k", {a, b}));
  const Num gap = CALC(abs(a - b));
  // A gap of exactly one millionth of the larger constant is refused too.
  JX_CHECK(require(1e-06 * max(a, b) < gap, "ka equals k: the Bateman form does not apply (ka = k is not covered)"));
  return jx::ScriptValue::none();
}

jx::ScriptResult procedure_hvnc_pk_oral_peak(Num F, Num D, Num V, Num ka, Num k) {
  JX_CHECK(require_bioavailability(F));
  JX_CHECK(require_positive("the dose D and the volume V", {D, V}));
  JX_CHECK(require_distinct_rates(ka, k));
  // ln(ka/k) / (ka - k), the logarithm by log_ratio so that close rates and
  // rates far apart both keep its digits. For ka < k both logarithm and
  // difference are negative and t_max positive.
  const Num ln_rates = JX_TRY(log_ratio(ka, k));
  const Num t_max = CALC(ln_rates / (ka - k));
  const Num C_max = CALC(F * D / V * exp(-k * t_max));
  return make_result({{"t_max", t_max}, {"C_max", C_max}});
}

jx::ScriptResult procedure_hvnc_pk_oral_concentration(Num F, Num D, Num V, Num ka, Num k, Num t) {
  JX_CHECK(require_bioavailability(F));
  JX_CHECK(require_positive("the dose D and the volume V", {D, V}));
  JX_CHECK(require_distinct_rates(ka, k));
  JX_CHECK(require_nonnegative("the time t", {t}));
  // C = F D ka / (V (ka - k)) (e^-kt - e^-ka t) and its integral from 0 to
  // t, in forms that keep their digits for close rates and short times.
  const Num gap = JX_TRY(exponential_gap(k, ka, t));
  const Num C = CALC(F * D / V * ka * gap);
  const Num area = JX_TRY(bateman_area(k, ka, t, gap));
  const Num AUC_0_t = CALC(F * D / V * area);
  return make_result({{"C", C}, {"AUC_0_t", AUC_0_t}});
}

jx::ScriptResult procedure_hvnc_pk_effect_site_concentration(Num D, Num V, Num k, Num ke0, Num t) {
  JX_CHECK(require_positive("the dose D and the volume V", {D, V}));
  // ke0 enters the pair as the entry constant, so the texts name ka.
  JX_CHECK(require_distinct_rates(ke0, k));
  JX_CHECK(require_nonnegative("the time t", {t}));
  // Ce = (D/V) ke0 / (ke0 - k) (e^-kt - e^-ke0 t), the difference kept
  // whole for close rates.
  const Num gap = JX_TRY(exponential_gap(k, ke0, t));
  const Num Ce = CALC(D / V * ke0 * gap);
  // The peak, where dCe/dt = 0 and Ce meets the plasma curve: ln(ke0/k) /
  // (ke0 - k), the logarithm by log_ratio as for the oral peak.
  const Num ln_rates = JX_TRY(log_ratio(ke0, k));
  const Num t_peak = CALC(ln_rates / (ke0 - k));
  const Num Ce_peak = CALC(D / V * exp(-k * t_peak));
  return make_result({{"Ce", Ce}, {"t_peak", t_peak}, {"Ce_peak", Ce_peak}});
}

}  // namespace hvnc
