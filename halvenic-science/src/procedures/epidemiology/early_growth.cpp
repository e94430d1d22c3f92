// Closed forms of the early course of an epidemic: SIS prevalence at a time,
// the SEIR initial growth rate, and the reproduction number implied by a
// growth rate under a gamma-distributed generation interval.
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_epi_sis_prevalence(Num beta, Num gamma, Num i0, Num t) {
  JX_CHECK(require_positive("beta and gamma", {beta, gamma}));
  JX_CHECK(require_fraction(jx::new_str("i0"), i0, jx::ScriptValue::from_bool(true),
                            jx::ScriptValue::from_bool(false)));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const Num r = CALC(beta - gamma);
  Num i;
  if (CALC(r == 0)) {
    // The limit r = 0.
    i = CALC(i0 / (1.0 + beta * i0 * t));
  } else if (CALC(0 < r)) {
    // A growing infection: i0 e^{rt} / (1 + i0 beta (e^{rt} - 1)/r) divided
    // through by e^{rt}, i = i0 / (e^{-rt} + i0 beta (1 - e^{-rt})/r), whose
    // exponentials lie in (0, 1]: e^{rt} itself overflows within years.
    const Num neg_rt = CALC(-(r * t));
    i = CALC(i0 / (exp(neg_rt) + i0 * (beta * (-expm1(neg_rt) / r))));
  } else {
    // A declining infection: e^{rt} falls towards 0 and expm1 towards -1.
    i = CALC(i0 * exp(r * t) / (1.0 + i0 * beta * expm1(r * t) / r));
  }
  const Num i_star = CALC(max(0.0, 1.0 - gamma / beta));
  return make_result({{"i", i}, {"i_star", i_star}});
}

jx::ScriptResult procedure_hvnc_epi_seir_growth_rate(Num R0, Num sigma, Num gamma) {
  JX_CHECK(require_positive("R0, sigma and gamma", {R0, sigma, gamma}));
  const Num s = CALC(sigma + gamma);
  const Num c = CALC(4.0 * sigma * gamma * (R0 - 1.0));
  Num root;
  if (CALC(0 <= c)) {
    root = CALC(sqrt(s * s + c));
  } else {
    // The discriminant s^2 + c written as (sigma - gamma)^2 + 4 sigma gamma
    // R0, which cannot cancel (nor round below 0) when R0 is small.
    const Num gap = CALC(sigma - gamma);
    root = CALC(sqrt(gap * gap + 4.0 * sigma * gamma * R0));
  }
  // The larger root as c / (2 (s + root)), for either sign of c: (root - s) / 2
  // would subtract two close values when R0 is just below 1.
  const Num r = CALC(c / (2.0 * (s + root)));
  return make_result({{"r", r}});
}

jx::ScriptResult procedure_hvnc_epi_r_from_growth_rate(Num r, Num Tg_mean, Num Tg_sd) {
  JX_CHECK(require_finite("the growth rate r", {r}));
  JX_CHECK(require_positive("the mean and standard deviation of the generation interval",
                            {Tg_mean, Tg_sd}));
  const Num k = CALC(pow(Tg_mean / Tg_sd, 2));
  const Num theta = CALC(pow(Tg_sd, 2) / Tg_mean);
  JX_CHECK(require(0 < 1.0 + r * theta,
                   "the decline is too fast for this generation interval (1 + r sd^2/mean must be "
                   "positive)"));
  // (1 + r theta)^k through log1p and exp.
  jx::ScriptResult R = calc(exp(k * log1p(r * theta)));
  if (!R && R.error().kind == jx::ErrorKind::Overflow)
    return jx::value_error(
        "with these inputs the reproduction number R comes out larger than the largest number "
        "this program can represent (about 1e308)");
  return make_result({{"R", JX_TRY(std::move(R))}});
}

}  // namespace hvnc
