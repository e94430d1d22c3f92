// Sensitivity and specificity of a diagnostic test from the four counts of
// its 2 x 2 table, each with a Wilson score confidence interval.
#include <utility>

#include "procedures/diagnostics/diagnostics.h"

namespace hvnc {

// Returns the Wilson score limits (lower, upper) for x successes in n trials at normal quantile z.
// Example: x = 0, n = 10, z = 1.96 gives centre = half ≈ 0.1388, so the limits are about (0,
// 0.2775).
jx::ScriptResult wilson_limits(const jx::ScriptValue& x, const jx::ScriptValue& n,
                               const jx::ScriptValue& z) {
  const Num p = CALC(x / n);
  const Num d = CALC(1.0 + z * z / n);
  const Num centre = CALC((p + z * z / (2 * n)) / d);
  // (4 * n) * n is an exact int product, however large n is.
  const Num half = CALC(z * sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / d);
  const Num lower = CALC(centre - half);
  const Num upper = CALC(centre + half);
  return jx::new_tuple({lower, upper});
}

jx::ScriptResult procedure_hvnc_dx_sensitivity_specificity_ci(Num TP, Num FN, Num TN, Num FP,
                                                              Num level) {
  const Num zero = Num(0);
  // Labels point at the parameters so each count is checked in turn (TP, FN, TN, FP) and the first
  // failing one is named.
  const std::pair<const char*, const Num*> counts[] = {
      {"TP", &TP}, {"FN", &FN}, {"TN", &TN}, {"FP", &FP}};
  for (const auto& [label, count] : counts)
    JX_CHECK(require_whole_at_least(jx::new_str(label), *count, zero));
  // Both group totals of at least 1 keep the n in wilson_limits and the denominators of the point
  // estimates from being zero.
  JX_CHECK(require(1 <= TP + FN && 1 <= TN + FP,
                   "each group (diseased, non-diseased) needs at least one subject"));
  // The level is validated here, before either interval is computed.
  const Num z = JX_TRY(confidence_z(level));
  const auto [sens_lower, sens_upper] =
      JX_TRY(unpack<2>(JX_TRY(wilson_limits(TP, CALC(TP + FN), z))));
  const auto [spec_lower, spec_upper] =
      JX_TRY(unpack<2>(JX_TRY(wilson_limits(TN, CALC(TN + FP), z))));
  const Num sensitivity = CALC(TP / (TP + FN));
  const Num specificity = CALC(TN / (TN + FP));
  return make_result({{"sensitivity", sensitivity},
                      {"sens_lower", sens_lower},
                      {"sens_upper", sens_upper},
                      {"specificity", specificity},
                      {"spec_lower", spec_lower},
                      {"spec_upper", spec_upper}});
}

}  // namespace hvnc
