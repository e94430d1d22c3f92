// The per-thread work budget: the slow paths.
#include "jx/budget.h"

namespace jx {

ScriptError work_limit_reached() {
  tl_work_budget.exhausted = true;
  return unsupported_error("work limit");
}

void set_work_allowance(uint64_t allowance) noexcept {
  WorkBudget& b = tl_work_budget;
  b.limit = b.counter + allowance < b.counter ? ~uint64_t{0} : b.counter + allowance;
  b.exhausted = false;
}

void clear_work_limit() noexcept { tl_work_budget.limit = ~uint64_t{0}; }

}  // namespace jx
