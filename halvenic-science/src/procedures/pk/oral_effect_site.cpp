// First-order absorption into one compartment (the Bateman function): the
// peak of an oral dose, its concentration and area at a time; the effect
// compartment after an IV bolus, whose curve has the same two-exponential
// form; and require_distinct_rates, the check every body of that form makes
// before it divides by the difference of its two rate constants.
#include "hvnc/helpers.h"
#include "procedures/pk/pk.h"
#include "jx/builtins.h"  // builtin_abs, builtin_min_max
#include "jx/compare.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "pk_steps.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

namespace {

// The bioavailable fraction: finite, then 0 < F <= 1.
ScriptResult require_bioavailability(const ScriptValue& F) {
  return require_fraction(jx::new_str("the bioavailability F"), F, ScriptValue::from_bool(true),
                          ScriptValue::from_bool(false));
}

}  // namespace

ScriptResult require_distinct_rates(const ScriptValue& a, const ScriptValue& b) {
  JX_CHECK(require_positive("the rate constants ka and k", {a, b}));
  const ScriptValue diff = JX_TRY(jx::op_sub(a, b));
  const ScriptValue gap = JX_TRY(jx::builtin_abs(diff));
  const ScriptValue pair[2] = {a, b};
  const ScriptValue larger = JX_TRY(jx::builtin_min_max(pair, true));
  const ScriptValue threshold = JX_TRY(jx::op_mul(ScriptValue::from_float(1e-06), larger));
  // A gap of exactly one millionth of the larger constant is refused too.
  JX_CHECK(require(JX_TRY(jx::op_lt(threshold, gap)),
                   "ka equals k: the Bateman form does not apply (ka = k is not covered)"));
  return ScriptValue::none();
}

ScriptResult procedure_hvnc_pk_oral_peak(ScriptValue F, ScriptValue D, ScriptValue V, ScriptValue ka, ScriptValue k) {
  JX_CHECK(require_bioavailability(F));
  JX_CHECK(require_positive("the dose D and the volume V", {D, V}));
  JX_CHECK(require_distinct_rates(ka, k));
  // ln(ka / k) / (ka - k): for ka < k both are negative and t_max positive.
  const ScriptValue ratio = JX_TRY(jx::op_truediv(ka, k));
  const ScriptValue log_ratio = JX_TRY(jx::call_math_function("log", ratio));
  const ScriptValue gap = JX_TRY(jx::op_sub(ka, k));
  const ScriptValue t_max = JX_TRY(jx::op_truediv(log_ratio, gap));
  const ScriptValue fd = JX_TRY(jx::op_mul(F, D));
  const ScriptValue c0 = JX_TRY(jx::op_truediv(fd, V));
  const ScriptValue fall = JX_TRY(pk::decay(k, t_max));
  const ScriptValue c_max = JX_TRY(jx::op_mul(c0, fall));
  return make_result(jx::new_dict({{jx::new_str("t_max"), t_max}, {jx::new_str("C_max"), c_max}}));
}

ScriptResult procedure_hvnc_pk_oral_concentration(ScriptValue F, ScriptValue D, ScriptValue V, ScriptValue ka,
                                                  ScriptValue k, ScriptValue t) {
  JX_CHECK(require_bioavailability(F));
  JX_CHECK(require_positive("the dose D and the volume V", {D, V}));
  JX_CHECK(require_distinct_rates(ka, k));
  JX_CHECK(require_nonnegative("the time t", {t}));
  // The amplitude A = (((F D) / V) ka) / (ka - k).
  const ScriptValue fd = JX_TRY(jx::op_mul(F, D));
  const ScriptValue c0 = JX_TRY(jx::op_truediv(fd, V));
  const ScriptValue c0_ka = JX_TRY(jx::op_mul(c0, ka));
  const ScriptValue gap = JX_TRY(jx::op_sub(ka, k));
  const ScriptValue A = JX_TRY(jx::op_truediv(c0_ka, gap));
  // C uses exp itself: the difference of the two exponentials.
  const ScriptValue e_k = JX_TRY(pk::decay(k, t));
  const ScriptValue e_ka = JX_TRY(pk::decay(ka, t));
  const ScriptValue shape = JX_TRY(jx::op_sub(e_k, e_ka));
  const ScriptValue C = JX_TRY(jx::op_mul(A, shape));
  // The integral from 0 to t, A ((1 - e^-kt) / k - (1 - e^-ka t) / ka),
  // written with expm1 so that small k t and ka t keep their digits.
  const ScriptValue rise_k = JX_TRY(pk::rise(k, t));
  const ScriptValue term_k = JX_TRY(jx::op_truediv(rise_k, k));
  const ScriptValue ka_t = JX_TRY(pk::neg_times(ka, t));
  const ScriptValue em1_ka = JX_TRY(jx::call_math_function("expm1", ka_t));
  const ScriptValue term_ka = JX_TRY(jx::op_truediv(em1_ka, ka));
  const ScriptValue terms = JX_TRY(jx::op_add(term_k, term_ka));
  const ScriptValue auc = JX_TRY(jx::op_mul(A, terms));
  return make_result(jx::new_dict({{jx::new_str("C"), C}, {jx::new_str("AUC_0_t"), auc}}));
}

ScriptResult procedure_hvnc_pk_effect_site_concentration(ScriptValue D, ScriptValue V, ScriptValue k, ScriptValue ke0,
                                                         ScriptValue t) {
  JX_CHECK(require_positive("the dose D and the volume V", {D, V}));
  // ke0 enters the pair as the entry constant, so the texts name ka.
  JX_CHECK(require_distinct_rates(ke0, k));
  JX_CHECK(require_nonnegative("the time t", {t}));
  // Ce = (((D / V) ke0) / (ke0 - k)) (exp(-k t) - exp(-ke0 t)).
  const ScriptValue c0 = JX_TRY(jx::op_truediv(D, V));
  const ScriptValue c0_ke0 = JX_TRY(jx::op_mul(c0, ke0));
  const ScriptValue gap = JX_TRY(jx::op_sub(ke0, k));
  const ScriptValue amplitude = JX_TRY(jx::op_truediv(c0_ke0, gap));
  const ScriptValue e_k = JX_TRY(pk::decay(k, t));
  const ScriptValue e_ke0 = JX_TRY(pk::decay(ke0, t));
  const ScriptValue shape = JX_TRY(jx::op_sub(e_k, e_ke0));
  const ScriptValue Ce = JX_TRY(jx::op_mul(amplitude, shape));
  // The peak, where dCe/dt = 0 and Ce meets the plasma curve.
  const ScriptValue ratio = JX_TRY(jx::op_truediv(ke0, k));
  const ScriptValue log_ratio = JX_TRY(jx::call_math_function("log", ratio));
  const ScriptValue gap_peak = JX_TRY(jx::op_sub(ke0, k));
  const ScriptValue t_peak = JX_TRY(jx::op_truediv(log_ratio, gap_peak));
  const ScriptValue c0_peak = JX_TRY(jx::op_truediv(D, V));
  const ScriptValue fall = JX_TRY(pk::decay(k, t_peak));
  const ScriptValue ce_peak = JX_TRY(jx::op_mul(c0_peak, fall));
  return make_result(
      jx::new_dict({{jx::new_str("Ce"), Ce}, {jx::new_str("t_peak"), t_peak}, {jx::new_str("Ce_peak"), ce_peak}}));
}

}  // namespace hvnc
