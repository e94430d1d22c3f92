// The per-thread work budget.
//
// +, -, *, / and the orderings < and <= charge one step each before they look
// at their operands. The symbolic module charges more where one operation
// combines many terms (count_sym_work, sym.h). The limit is unlimited by default; the figure sweeps set
// one around each solve, the compute bridge reads the counter to record how
// many steps a solve took. All three slots are per thread: no locking.
#pragma once

#include <cstdint>

#include "jx/value.h"

namespace jx {

struct WorkBudget {
  uint64_t counter = 0;         // steps charged on this thread; only grows
  uint64_t limit = ~uint64_t{0};  // highest counter value still allowed; all ones = unlimited
  bool exhausted = false;       // set by a failed charge; cleared by whoever sets the limit
};

inline thread_local WorkBudget tl_work_budget;

inline WorkBudget& work_budget() noexcept { return tl_work_budget; }

// The Unsupported error "work limit"; sets the exhausted flag.
ScriptError work_limit_reached();

// Charges one step. The counter advances even when the charge fails, so it
// counts attempted steps.
inline Result<Unit> charge_work() {
  WorkBudget& b = tl_work_budget;
  if (++b.counter <= b.limit) return Unit{};
  return work_limit_reached();
}

// Charges `steps` steps at once, as many single charges would: when the
// limit falls inside them the counter stops one past it and the charge
// fails, as the first single charge beyond the limit does. For code that
// does the work of many charged operations in one native loop.
inline Result<Unit> charge_work(uint64_t steps) {
  WorkBudget& b = tl_work_budget;
  if (steps <= b.limit && b.counter <= b.limit - steps) {
    b.counter += steps;
    return Unit{};
  }
  if (steps == 0) return Unit{};
  b.counter = b.counter <= b.limit ? b.limit + 1 : b.counter + 1;
  return work_limit_reached();
}

// Sets limit := counter + allowance (saturating) and clears the flag.
void set_work_allowance(uint64_t allowance) noexcept;
// Makes the limit unlimited again.
void clear_work_limit() noexcept;

}  // namespace jx
