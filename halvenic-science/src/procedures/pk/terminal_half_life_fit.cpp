// The elimination rate constant, half-life and back-extrapolated
// concentration from measured concentrations, by a log-linear fit.
#include "hvnc/helpers.h"
#include "procedures/pk/pk.h"
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/math_module.h"
#include "jx/ops.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult procedure_hvnc_pk_terminal_half_life_fit(ScriptValue t, ScriptValue C) {
  const ScriptValue n_t = JX_TRY(jx::builtin_len(t));
  const ScriptValue n_C = JX_TRY(jx::builtin_len(C));
  bool ok = jx::value_eq(n_t, n_C);
  if (ok) ok = JX_TRY(jx::op_le(ScriptValue::from_int(3), n_t));
  JX_CHECK(require(ok, "give at least three times and as many concentrations"));

  const ScriptValue line = JX_TRY(fit_log_linear(t, C, jx::new_str("the concentrations")));
  const ScriptValue slope = jx::seq_of(line)[0];
  const ScriptValue intercept = jx::seq_of(line)[1];
  JX_CHECK(require(JX_TRY(jx::op_lt(slope, ScriptValue::from_int(0))),
                   "the concentrations do not decline (the fitted slope of ln C is not negative)"));

  const ScriptValue k = JX_TRY(jx::op_neg(slope));
  const ScriptValue t_half = JX_TRY(jx::op_truediv(JX_TRY(module_ln2()), k));
  const ScriptValue C0 = JX_TRY(jx::call_math_function("exp", intercept));
  return make_result(
      jx::new_dict({{jx::new_str("k"), k}, {jx::new_str("t_half"), t_half}, {jx::new_str("C0"), C0}}));
}

}  // namespace hvnc
