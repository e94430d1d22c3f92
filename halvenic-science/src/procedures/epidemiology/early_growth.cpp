// Closed forms of the early course of an epidemic: SIS prevalence at a time,
// the SEIR initial growth rate, and the reproduction number implied by a
// growth rate under a gamma-distributed generation interval.
#include "hvnc/helpers.h"
#include "jx/builtins.h"
#include "jx/compare.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptValue F(double x) { return ScriptValue::from_float(x); }

ScriptResult math(std::string_view name, const ScriptValue& x) { return jx::call_math_function(name, x); }

}  // namespace

ScriptResult procedure_hvnc_epi_sis_prevalence(ScriptValue beta, ScriptValue gamma, ScriptValue i0, ScriptValue t) {
  JX_CHECK(require_positive("beta and gamma", {beta, gamma}));
  JX_CHECK(require_fraction(jx::new_str("i0"), i0, ScriptValue::from_bool(true), ScriptValue::from_bool(false)));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const ScriptValue r = JX_TRY(jx::op_sub(beta, gamma));
  ScriptValue i;
  if (jx::value_eq(r, ScriptValue::from_int(0))) {
    // i0 / (1 + beta i0 t), the limit r = 0.
    const ScriptValue growth = JX_TRY(jx::op_mul(JX_TRY(jx::op_mul(beta, i0)), t));
    i = JX_TRY(jx::op_truediv(i0, JX_TRY(jx::op_add(F(1.0), growth))));
  } else if (JX_TRY(jx::op_lt(ScriptValue::from_int(0), r))) {
    // A growing infection: i0 e^{rt} / (1 + i0 beta (e^{rt} - 1)/r) divided
    // through by e^{rt}, i = i0 / (e^{-rt} + i0 beta (1 - e^{-rt})/r), whose
    // exponentials lie in (0, 1]: e^{rt} itself overflows within years.
    const ScriptValue neg_rt = JX_TRY(jx::op_neg(JX_TRY(jx::op_mul(r, t))));
    const ScriptValue e = JX_TRY(math("exp", neg_rt));
    const ScriptValue rise = JX_TRY(jx::op_neg(JX_TRY(math("expm1", neg_rt))));
    const ScriptValue spread = JX_TRY(jx::op_mul(beta, JX_TRY(jx::op_truediv(rise, r))));
    const ScriptValue denominator = JX_TRY(jx::op_add(e, JX_TRY(jx::op_mul(i0, spread))));
    i = JX_TRY(jx::op_truediv(i0, denominator));
  } else {
    // A declining infection: e^{rt} falls towards 0 and expm1 towards -1.
    const ScriptValue e = JX_TRY(math("exp", JX_TRY(jx::op_mul(r, t))));
    const ScriptValue numerator = JX_TRY(jx::op_mul(i0, e));
    const ScriptValue c = JX_TRY(jx::op_mul(i0, beta));
    const ScriptValue g = JX_TRY(math("expm1", JX_TRY(jx::op_mul(r, t))));
    const ScriptValue q = JX_TRY(jx::op_truediv(JX_TRY(jx::op_mul(c, g)), r));
    i = JX_TRY(jx::op_truediv(numerator, JX_TRY(jx::op_add(F(1.0), q))));
  }
  const ScriptValue level = JX_TRY(jx::op_sub(F(1.0), JX_TRY(jx::op_truediv(gamma, beta))));
  const ScriptValue pair[] = {F(0.0), level};
  const ScriptValue i_star = JX_TRY(jx::builtin_min_max(pair, true));
  return make_result(jx::new_dict({{jx::new_str("i"), i}, {jx::new_str("i_star"), i_star}}));
}

ScriptResult procedure_hvnc_epi_seir_growth_rate(ScriptValue R0, ScriptValue sigma, ScriptValue gamma) {
  JX_CHECK(require_positive("R0, sigma and gamma", {R0, sigma, gamma}));
  const ScriptValue s = JX_TRY(jx::op_add(sigma, gamma));
  const ScriptValue c = JX_TRY(jx::op_mul(JX_TRY(jx::op_mul(JX_TRY(jx::op_mul(F(4.0), sigma)), gamma)),
                                          JX_TRY(jx::op_sub(R0, F(1.0)))));
  const ScriptValue root = JX_TRY(math("sqrt", JX_TRY(jx::op_add(JX_TRY(jx::op_mul(s, s)), c))));
  ScriptValue r;
  if (JX_TRY(jx::op_le(ScriptValue::from_int(0), c))) {
    // The larger root as c / (2 (s + root)): no difference of close values.
    r = JX_TRY(jx::op_truediv(c, JX_TRY(jx::op_mul(F(2.0), JX_TRY(jx::op_add(s, root))))));
  } else {
    r = JX_TRY(jx::op_truediv(JX_TRY(jx::op_sub(root, s)), F(2.0)));
  }
  return make_result(jx::new_dict({{jx::new_str("r"), r}}));
}

ScriptResult procedure_hvnc_epi_r_from_growth_rate(ScriptValue r, ScriptValue Tg_mean, ScriptValue Tg_sd) {
  JX_CHECK(require_finite("the growth rate r", {r}));
  JX_CHECK(require_positive("the mean and standard deviation of the generation interval", {Tg_mean, Tg_sd}));
  const ScriptValue two = ScriptValue::from_int(2);
  const ScriptValue k = JX_TRY(jx::op_pow(JX_TRY(jx::op_truediv(Tg_mean, Tg_sd)), two));
  const ScriptValue theta = JX_TRY(jx::op_truediv(JX_TRY(jx::op_pow(Tg_sd, two)), Tg_mean));
  const ScriptValue base = JX_TRY(jx::op_add(F(1.0), JX_TRY(jx::op_mul(r, theta))));
  JX_CHECK(require(JX_TRY(jx::op_lt(ScriptValue::from_int(0), base)),
                   "the decline is too fast for this generation interval (1 + r sd^2/mean must be positive)"));
  // (1 + r theta)^k through log1p and exp.
  const ScriptValue x = JX_TRY(jx::op_mul(k, JX_TRY(math("log1p", JX_TRY(jx::op_mul(r, theta))))));
  auto R = math("exp", x);
  if (!R && R.error().kind == jx::ErrorKind::Overflow)
    return jx::value_error(
        "with these inputs the reproduction number R comes out larger than the largest number this program can "
        "represent (about 1e308)");
  return make_result(jx::new_dict({{jx::new_str("R"), JX_TRY(std::move(R))}}));
}

}  // namespace hvnc
