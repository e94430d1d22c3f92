// Relative risk and odds ratio of one 2x2 table of counts, each with its
// interval on the log scale: RR exp(+-z SE) (Katz) and OR exp(+-z SE) (Woolf).
#include <utility>

#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

// The estimate with its limits estimate exp(-z se) and estimate exp(z se),
// under the given name.
jx::ScriptResult log_interval_result(std::string_view name, const Num& estimate, const Num& z,
                                     const Num& se) {
  const Num lower = CALC(estimate * exp(-z * se));
  const Num upper = CALC(estimate * exp(z * se));
  return make_result({{name, estimate}, {"lower", lower}, {"upper", upper}});
}

}  // namespace

jx::ScriptResult check_two_by_two(const jx::ScriptValue& a, const jx::ScriptValue& b,
                                  const jx::ScriptValue& c, const jx::ScriptValue& d) {
  const std::pair<const char*, const jx::ScriptValue*> cells[] = {
      {"a", &a}, {"b", &b}, {"c", &c}, {"d", &d}};
  for (const auto& [label, value] : cells)
    JX_CHECK(require_whole_at_least(jx::new_str(label), *value, Num(1)));
  return jx::ScriptValue::none();
}

jx::ScriptResult procedure_hvnc_relative_risk_ci(Num a, Num b, Num c, Num d, Num level) {
  JX_CHECK(check_two_by_two(a, b, c, d));
  const Num z = JX_TRY(confidence_z(level));
  const Num RR = CALC(a / (a + b) / (c / (c + d)));
  const Num se = CALC(sqrt(1 / a - 1 / (a + b) + 1 / c - 1 / (c + d)));
  return log_interval_result("RR", RR, z, se);
}

jx::ScriptResult procedure_hvnc_odds_ratio_ci(Num a, Num b, Num c, Num d, Num level) {
  JX_CHECK(check_two_by_two(a, b, c, d));
  const Num z = JX_TRY(confidence_z(level));
  const Num OR = CALC(a * d / (b * c));
  const Num se = CALC(sqrt(1 / a + 1 / b + 1 / c + 1 / d));
  return log_interval_result("OR", OR, z, se);
}

}  // namespace hvnc
