// The elimination rate constant, half-life and back-extrapolated
// concentration from measured concentrations, by a log-linear fit.
#include "procedures/pk/pk.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_pk_terminal_half_life_fit(Num t, Num C) {
  const Num n = CALC(len(t));
  JX_CHECK(require(n == len(C) && 3 <= n, "give at least three times and as many concentrations"));

  const Num line = JX_TRY(fit_log_linear(t, C, jx::new_str("the concentrations")));
  const auto [slope, intercept] = JX_TRY(unpack<2>(line));
  JX_CHECK(require(slope < 0, "the concentrations do not decline (the fitted slope of ln C is not negative)"));

  const Num k = CALC(-slope);
  const Num ln2 = JX_TRY(module_ln2());
  const Num t_half = CALC(ln2 / k);
  const Num C0 = CALC(exp(intercept));
  return make_result({{"k", k}, {"t_half", t_half}, {"C0", C0}});
}

}  // namespace hvnc
