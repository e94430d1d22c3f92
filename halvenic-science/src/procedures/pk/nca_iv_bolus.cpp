// Non-compartmental analysis of a concentration-time profile after an IV
// bolus: the area to the last sample (linear trapezoids), lambda_z from a
// log-linear fit of the last n_terminal samples, the half-life, the area to
// infinity with the observed last concentration, the clearance and the
// terminal volume. Fixed units: times in h, concentrations in mg/L, the SI
// dose read in mg; outputs in mg*h/L, 1/h, h, L/h and L.
#include "hvnc/helpers.h"
#include "procedures/pk/pk.h"
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/convert.h"  // iterable_items, to_i64
#include "jx/math_module.h"  // math_fsum
#include "jx/ops.h"
#include "pk_steps.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult procedure_hvnc_pk_nca_iv_bolus(ScriptValue D, ScriptValue t, ScriptValue C, ScriptValue n_terminal) {
  JX_CHECK(require_positive("the dose D", {D}));
  const ScriptValue n = JX_TRY(jx::builtin_len(t));
  const ScriptValue n_c = JX_TRY(jx::builtin_len(C));
  const bool sized = jx::value_eq(n_c, n) && JX_TRY(jx::op_le(ScriptValue::from_int(4), n));
  JX_CHECK(require(sized, "give at least four times and as many concentrations"));
  // By value: 0.0 and -0.0 pass.
  const ScriptValue t0 = JX_TRY(jx::get_item(t, ScriptValue::from_int(0)));
  JX_CHECK(require(jx::value_eq(t0, ScriptValue::from_int(0)),
                   "the first sample must be at t = 0 (for a bolus, the measured or back-extrapolated C0)"));
  const jx::ValueVec ts = JX_TRY(jx::iterable_items(t));
  const jx::ValueVec cs = JX_TRY(jx::iterable_items(C));
  JX_CHECK(pk::require_profile_order(ts, cs));
  // An integer value by kind (a bool counts, and fails at 3 <=), then
  // 3 <= n_terminal <= n - 1, the chain stopping at its first false part.
  bool terminal_ok = n_terminal.is_bool() || n_terminal.is_integer();
  if (terminal_ok) terminal_ok = JX_TRY(jx::op_le(ScriptValue::from_int(3), n_terminal));
  if (terminal_ok) {
    const ScriptValue last_index = JX_TRY(jx::op_sub(n, ScriptValue::from_int(1)));
    terminal_ok = JX_TRY(jx::op_le(n_terminal, last_index));
  }
  JX_CHECK(require(terminal_ok, "n_terminal (points used for lambda_z) is 3 to n - 1"));

  // The window ends at the last sample and, as n_terminal <= n - 1, never
  // holds the first one.
  const ScriptValue start = JX_TRY(jx::op_neg(n_terminal));
  const int64_t from = JX_TRY(jx::to_i64(start));
  const ScriptValue t_window = JX_TRY(jx::slice_from(t, from));
  const ScriptValue c_window = JX_TRY(jx::slice_from(C, from));
  const ScriptValue fit = JX_TRY(fit_log_linear(t_window, c_window, jx::new_str("the terminal concentrations")));
  const jx::ValueVec line = JX_TRY(jx::iterable_items(fit));
  if (line.size() != 2) return jx::value_error("unpack");
  const ScriptValue& slope = line[0];  // the intercept is not used
  // On the computed slope alone, with no tolerance.
  JX_CHECK(require(JX_TRY(jx::op_lt(slope, ScriptValue::from_int(0))), "the terminal concentrations do not decline"));
  const ScriptValue lambda_z = JX_TRY(jx::op_neg(slope));

  // Linear trapezoids on every interval, no log-down segments.
  const ScriptValue two = ScriptValue::from_float(2.0);
  jx::ValueVec areas;
  areas.reserve(ts.size());
  for (size_t i = 1; i < ts.size(); ++i) {
    const ScriptValue dt = JX_TRY(jx::op_sub(ts[i], ts[i - 1]));
    const ScriptValue sum = JX_TRY(jx::op_add(cs[i - 1], cs[i]));
    const ScriptValue product = JX_TRY(jx::op_mul(dt, sum));
    areas.push_back(JX_TRY(jx::op_truediv(product, two)));
  }
  const ScriptValue auc_last = JX_TRY(jx::math_fsum(jx::new_list(std::move(areas))));
  // The observed last concentration, not the fitted one.
  const ScriptValue c_last = JX_TRY(jx::get_item(C, ScriptValue::from_int(-1)));
  const ScriptValue tail = JX_TRY(jx::op_truediv(c_last, lambda_z));
  const ScriptValue auc_inf = JX_TRY(jx::op_add(auc_last, tail));
  const ScriptValue dose_mg = JX_TRY(jx::op_mul(D, ScriptValue::from_float(1000000.0)));
  const ScriptValue CL = JX_TRY(jx::op_truediv(dose_mg, auc_inf));
  const ScriptValue ln2 = JX_TRY(module_ln2());
  const ScriptValue t_half = JX_TRY(jx::op_truediv(ln2, lambda_z));
  const ScriptValue Vz = JX_TRY(jx::op_truediv(CL, lambda_z));
  return make_result(jx::new_dict({{jx::new_str("AUC_last"), auc_last},
                                   {jx::new_str("lambda_z"), lambda_z},
                                   {jx::new_str("t_half"), t_half},
                                   {jx::new_str("AUC_inf"), auc_inf},
                                   {jx::new_str("CL"), CL},
                                   {jx::new_str("Vz"), Vz}}));
}

}  // namespace hvnc
