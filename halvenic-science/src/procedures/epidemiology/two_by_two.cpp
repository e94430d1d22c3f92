// Relative risk and odds ratio of one 2x2 table of counts, each with its
// interval on the log scale: RR exp(+-z SE) (Katz) and OR exp(+-z SE) (Woolf).
#include "hvnc/helpers.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptValue one() { return ScriptValue::from_int(1); }

ScriptResult reciprocal(const ScriptValue& x) { return jx::op_truediv(one(), x); }

// The estimate with its limits estimate exp(-z se) and estimate exp(z se),
// under the given name.
ScriptResult log_interval_result(const char* name, const ScriptValue& estimate, const ScriptValue& z,
                                 const ScriptValue& se) {
  const ScriptValue down = JX_TRY(jx::call_math_function("exp", JX_TRY(jx::op_mul(JX_TRY(jx::op_neg(z)), se))));
  const ScriptValue lower = JX_TRY(jx::op_mul(estimate, down));
  const ScriptValue up = JX_TRY(jx::call_math_function("exp", JX_TRY(jx::op_mul(z, se))));
  const ScriptValue upper = JX_TRY(jx::op_mul(estimate, up));
  return make_result(jx::new_dict(
      {{jx::new_str(name), estimate}, {jx::new_str("lower"), lower}, {jx::new_str("upper"), upper}}));
}

}  // namespace

ScriptResult check_two_by_two(const ScriptValue& a, const ScriptValue& b, const ScriptValue& c, const ScriptValue& d) {
  const std::pair<const char*, const ScriptValue*> cells[] = {{"a", &a}, {"b", &b}, {"c", &c}, {"d", &d}};
  for (const auto& [label, value] : cells) JX_CHECK(require_whole_at_least(jx::new_str(label), *value, one()));
  return ScriptValue::none();
}

ScriptResult procedure_hvnc_relative_risk_ci(ScriptValue a, ScriptValue b, ScriptValue c, ScriptValue d,
                                             ScriptValue level) {
  JX_CHECK(check_two_by_two(a, b, c, d));
  const ScriptValue z = JX_TRY(confidence_z(level));
  const ScriptValue n1 = JX_TRY(jx::op_add(a, b)), n0 = JX_TRY(jx::op_add(c, d));
  const ScriptValue p1 = JX_TRY(jx::op_truediv(a, n1));
  const ScriptValue p0 = JX_TRY(jx::op_truediv(c, n0));
  const ScriptValue RR = JX_TRY(jx::op_truediv(p1, p0));
  // 1/a - 1/(a + b) + 1/c - 1/(c + d), left to right.
  ScriptValue v = JX_TRY(jx::op_sub(JX_TRY(reciprocal(a)), JX_TRY(reciprocal(n1))));
  v = JX_TRY(jx::op_add(v, JX_TRY(reciprocal(c))));
  v = JX_TRY(jx::op_sub(v, JX_TRY(reciprocal(n0))));
  const ScriptValue se = JX_TRY(jx::call_math_function("sqrt", v));
  return log_interval_result("RR", RR, z, se);
}

ScriptResult procedure_hvnc_odds_ratio_ci(ScriptValue a, ScriptValue b, ScriptValue c, ScriptValue d,
                                          ScriptValue level) {
  JX_CHECK(check_two_by_two(a, b, c, d));
  const ScriptValue z = JX_TRY(confidence_z(level));
  const ScriptValue OR = JX_TRY(jx::op_truediv(JX_TRY(jx::op_mul(a, d)), JX_TRY(jx::op_mul(b, c))));
  ScriptValue v = JX_TRY(jx::op_add(JX_TRY(reciprocal(a)), JX_TRY(reciprocal(b))));
  v = JX_TRY(jx::op_add(v, JX_TRY(reciprocal(c))));
  v = JX_TRY(jx::op_add(v, JX_TRY(reciprocal(d))));
  const ScriptValue se = JX_TRY(jx::call_math_function("sqrt", v));
  return log_interval_result("OR", OR, z, se);
}

}  // namespace hvnc
