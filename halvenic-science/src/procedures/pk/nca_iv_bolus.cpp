// Non-compartmental analysis of a concentration-time profile after an IV
// bolus: the area to the last sample (linear trapezoids), lambda_z from a
// log-linear fit of the last n_terminal samples, the half-life, the area to
// infinity with the observed last concentration, the clearance and the
// terminal volume. Fixed units: times in h, concentrations in mg/L, the SI
// dose read in mg; outputs in mg*h/L, 1/h, h, L/h and L.
#include "procedures/pk/pk.h"
#include "procedures/pk/pk_steps.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_pk_nca_iv_bolus(Num D, Num t, Num C, Num n_terminal) {
  JX_CHECK(require_positive("the dose D", {D}));
  const Num n = CALC(len(t));
  JX_CHECK(require(len(C) == n && 4 <= n, "give at least four times and as many concentrations"));
  // By value: 0.0 and -0.0 pass.
  JX_CHECK(require(item(t, 0) == 0,
                   "the first sample must be at t = 0 (for a bolus, the measured or back-extrapolated C0)"));
  const Nums ts = JX_TRY(items_of(t));
  const Nums cs = JX_TRY(items_of(C));
  JX_CHECK(pk::require_profile_order(ts, cs));
  // An integer value by kind (a bool counts, and fails at 3 <=), then
  // 3 <= n_terminal <= n - 1, the chain stopping at its first false part.
  const bool whole = n_terminal.is_bool() || n_terminal.is_integer();
  JX_CHECK(require(whole && 3 <= n_terminal && n_terminal <= n - 1,
                   "n_terminal (points used for lambda_z) is 3 to n - 1"));

  // The window ends at the last sample and, as n_terminal <= n - 1, never
  // holds the first one.
  const int64_t from = JX_TRY(jx::to_i64(CALC(-n_terminal)));
  const Num t_window = JX_TRY(jx::slice_from(t, from));
  const Num C_window = JX_TRY(jx::slice_from(C, from));
  const Num fit = JX_TRY(fit_log_linear(t_window, C_window, jx::new_str("the terminal concentrations")));
  const auto [slope, intercept] = JX_TRY(unpack<2>(fit));  // the intercept is not used
  // On the computed slope alone, with no tolerance.
  JX_CHECK(require(slope < 0, "the terminal concentrations do not decline"));
  const Num lambda_z = CALC(-slope);

  // Linear trapezoids on every interval, no log-down segments.
  Nums areas;
  areas.reserve(ts.size());
  for (size_t i = 1; i < ts.size(); ++i) areas.push_back(CALC((ts[i] - ts[i - 1]) * (cs[i - 1] + cs[i]) / 2.0));
  const Num AUC_last = CALC(fsum(list_of(std::move(areas))));
  // The observed last concentration, not the fitted one.
  const Num AUC_inf = CALC(AUC_last + item(C, -1) / lambda_z);
  const Num CL = CALC(D * 1000000.0 / AUC_inf);
  const Num ln2 = JX_TRY(module_ln2());
  const Num t_half = CALC(ln2 / lambda_z);
  const Num Vz = CALC(CL / lambda_z);
  return make_result(
      {{"AUC_last", AUC_last}, {"lambda_z", lambda_z}, {"t_half", t_half}, {"AUC_inf", AUC_inf}, {"CL", CL}, {"Vz", Vz}});
}

}  // namespace hvnc
