// The self-test's formula check over this model's index entry: how many
// capabilities carry a formula (equation pieces or a "math" tree) and how many
// conditions there are, and which formula trees do not typeset.
//
// FIXME: the formula typesetter is not part of the program yet, so no tree is
// measured: typeset and conditions_typeset stay 0 and no failure is
// recorded. With it, this measures every "math" tree at size 21 and every
// "cond_math" tree at size 15.5 with the window's fonts (a GUI context
// without a window), counting each success and recording each error text.
#include "selftest/selftest_run.h"

namespace zorvik {

FormulaCounts run_formula_check(const std::vector<IndexModel>& catalogue) {
  FormulaCounts counts;
  for (const IndexModel& m : catalogue) {
    if (m.id != kModelId) continue;
    const ModelIndexEntry* entry = model_index_entry(m.id);
    if (!entry) continue;
    for (const auto& [key, cap] : entry->caps) {
      if (!cap.eq.empty() || cap.math) ++counts.formulas;
      counts.conditions += cap.conditions.size();
    }
  }
  return counts;
}

}  // namespace zorvik
