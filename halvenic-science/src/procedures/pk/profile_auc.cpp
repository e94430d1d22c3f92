// Areas under measured concentration-time profiles: the AUC of one profile
// by linear or linear-up/log-down trapezoids, and the absolute
// bioavailability from an IV and an oral profile. The lists are plain
// numbers in the user's units; the areas come out in (unit of C) x (unit of
// t), and every sum of areas is exactly rounded (fsum).
#include "hvnc/helpers.h"
#include "procedures/pk/pk.h"
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/convert.h"  // iterable_items
#include "jx/math_module.h"
#include "jx/ops.h"
#include "pk_steps.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult procedure_hvnc_pk_auc_trapezoid(ScriptValue t, ScriptValue C, ScriptValue method) {
  const ScriptValue n = JX_TRY(jx::builtin_len(t));
  const ScriptValue n_c = JX_TRY(jx::builtin_len(C));
  const bool sized = jx::value_eq(n_c, n) && JX_TRY(jx::op_le(ScriptValue::from_int(2), n));
  JX_CHECK(require(sized, "give at least two times and as many concentrations"));
  const jx::ValueVec ts = JX_TRY(jx::iterable_items(t));
  const jx::ValueVec cs = JX_TRY(jx::iterable_items(C));
  JX_CHECK(pk::require_profile_order(ts, cs));
  const ScriptValue linear = jx::new_str("linear");
  const ScriptValue log_down = jx::new_str("linear_up_log_down");
  const bool known = JX_TRY(jx::op_contains(jx::new_tuple({linear, log_down}), method));
  JX_CHECK(require(known, "method is linear or linear_up_log_down"));

  const bool logarithmic = jx::value_eq(method, log_down);
  const ScriptValue zero = ScriptValue::from_int(0);
  const ScriptValue two = ScriptValue::from_float(2.0);
  jx::ValueVec areas;
  areas.reserve(ts.size());
  for (size_t i = 1; i < ts.size(); ++i) {
    const ScriptValue& t1 = ts[i - 1];
    const ScriptValue& t2 = ts[i];
    const ScriptValue& c1 = cs[i - 1];
    const ScriptValue& c2 = cs[i];
    const ScriptValue dt = JX_TRY(jx::op_sub(t2, t1));
    // Log-down only on a segment that falls strictly and stays above 0, so
    // no logarithm of 0 or of 1 is ever taken.
    const bool falls = logarithmic && JX_TRY(jx::op_lt(zero, c2)) && JX_TRY(jx::op_lt(c2, c1));
    if (falls) {
      const ScriptValue drop = JX_TRY(jx::op_sub(c1, c2));
      const ScriptValue product = JX_TRY(jx::op_mul(dt, drop));
      const ScriptValue ratio = JX_TRY(jx::op_truediv(c1, c2));
      const ScriptValue log_ratio = JX_TRY(jx::call_math_function("log", ratio));
      areas.push_back(JX_TRY(jx::op_truediv(product, log_ratio)));
    } else {
      const ScriptValue sum = JX_TRY(jx::op_add(c1, c2));
      const ScriptValue product = JX_TRY(jx::op_mul(dt, sum));
      areas.push_back(JX_TRY(jx::op_truediv(product, two)));
    }
  }
  const ScriptValue auc = JX_TRY(jx::math_fsum(jx::new_list(std::move(areas))));
  return make_result(jx::new_dict({{jx::new_str("AUC"), auc}}));
}

ScriptResult procedure_hvnc_pk_bioavailability_from_profiles(ScriptValue D_iv, ScriptValue t_iv, ScriptValue C_iv,
                                                             ScriptValue D_oral, ScriptValue t_oral,
                                                             ScriptValue C_oral) {
  JX_CHECK(require_positive("the doses", {D_iv, D_oral}));
  // Each profile is checked on its own, the IV profile first; they need not
  // share their sampling times.
  const ScriptValue auc_iv = JX_TRY(concentration_trapezoids(t_iv, C_iv, jx::new_str("IV profile")));
  const ScriptValue auc_oral = JX_TRY(concentration_trapezoids(t_oral, C_oral, jx::new_str("oral profile")));
  JX_CHECK(require(JX_TRY(jx::op_lt(ScriptValue::from_int(0), auc_iv)), "the IV profile has no area"));
  // The two dose-normalised areas first, then their quotient; the dose unit
  // cancels.
  const ScriptValue oral_per_dose = JX_TRY(jx::op_truediv(auc_oral, D_oral));
  const ScriptValue iv_per_dose = JX_TRY(jx::op_truediv(auc_iv, D_iv));
  const ScriptValue F = JX_TRY(jx::op_truediv(oral_per_dose, iv_per_dose));
  return make_result(
      jx::new_dict({{jx::new_str("AUC_iv"), auc_iv}, {jx::new_str("AUC_oral"), auc_oral}, {jx::new_str("F"), F}}));
}

}  // namespace hvnc
