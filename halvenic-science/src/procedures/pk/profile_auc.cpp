// Areas under measured concentration-time profiles: the AUC of one profile
// by linear or linear-up/log-down trapezoids, and the absolute
// bioavailability from an IV and an oral profile. The lists are plain
// numbers in the user's units; the areas come out in (unit of C) x (unit of
// t), and every sum of areas is exactly rounded (fsum).
#include <cmath>

#include "procedures/pk/pk.h"
#include "procedures/pk/pk_steps.h"

namespace hvnc {

namespace {

// dt (c1 - c2) / ln(c1 / c2) for 0 < c2 < c1. Within a factor 2, c1 - c2 is
// exact and ln(c1 / c2) is log1p of the exact relative drop over c2 (the
// ratio's own rounding would cost a nearly flat segment its digits); where
// c1 / c2 leaves the doubles, ln c1 - ln c2 (the ratio would read as
// infinite and the area as 0).
jx::ScriptResult log_down_area(const Num& dt, const Num& c1, const Num& c2) {
  const Num drop = CALC(c1 - c2);
  if (CALC(c1 <= 2.0 * c2)) return calc(dt * drop / log1p(drop / c2));
  const Num ratio = CALC(c1 / c2);
  if (CALC(ratio < INFINITY)) return calc(dt * drop / log(ratio));
  return calc(dt * drop / (log(c1) - log(c2)));
}

}  // namespace

jx::ScriptResult procedure_hvnc_pk_auc_trapezoid(Num t, Num C, Num method) {
  const Num n = CALC(len(t));
  JX_CHECK(require(len(C) == n && 2 <= n, "give at least two times and as many concentrations"));
  const Nums ts = JX_TRY(items_of(t));
  const Nums cs = JX_TRY(items_of(C));
  JX_CHECK(pk::require_profile_order(ts, cs));
  const Num linear = jx::new_str("linear");
  const Num log_down = jx::new_str("linear_up_log_down");
  JX_CHECK(require(contains(jx::new_tuple({linear, log_down}), method), "method is linear or linear_up_log_down"));

  const bool logarithmic = CALC(method == log_down);
  Nums areas;
  areas.reserve(ts.size());
  for (size_t i = 1; i < ts.size(); ++i) {
    const jx::ScriptValue& t1 = ts[i - 1];
    const jx::ScriptValue& t2 = ts[i];
    const jx::ScriptValue& c1 = cs[i - 1];
    const jx::ScriptValue& c2 = cs[i];
    const Num dt = CALC(t2 - t1);
    // Log-down only on a segment that falls strictly and stays above 0, so
    // no logarithm of 0 or of 1 is ever taken.
    if (CALC(logarithmic && 0 < c2 && c2 < c1))
      areas.push_back(JX_TRY(log_down_area(dt, c1, c2)));
    else
      areas.push_back(CALC(dt * (c1 + c2) / 2.0));
  }
  const Num AUC = CALC(fsum(list_of(std::move(areas))));
  return make_result({{"AUC", AUC}});
}

jx::ScriptResult procedure_hvnc_pk_bioavailability_from_profiles(Num D_iv, Num t_iv, Num C_iv, Num D_oral, Num t_oral,
                                                                 Num C_oral) {
  JX_CHECK(require_positive("the doses", {D_iv, D_oral}));
  // Each profile is checked on its own, the IV profile first; they need not
  // share their sampling times.
  const Num AUC_iv = JX_TRY(concentration_trapezoids(t_iv, C_iv, jx::new_str("IV profile")));
  const Num AUC_oral = JX_TRY(concentration_trapezoids(t_oral, C_oral, jx::new_str("oral profile")));
  JX_CHECK(require(0 < AUC_iv, "the IV profile has no area"));
  // The two dose-normalised areas first, then their quotient; the dose unit
  // cancels.
  const Num F = CALC(AUC_oral / D_oral / (AUC_iv / D_iv));
  return make_result({{"AUC_iv", AUC_iv}, {"AUC_oral", AUC_oral}, {"F", F}});
}

}  // namespace hvnc
