// The work of symbolic operations: charging the counted steps to the
// thread's work budget, and the bounds of one call.
#include <algorithm>

#include "jx/budget.h"
#include "jx/sym.h"

namespace jx {

namespace {

// Whether the thread's budget can still pay `steps` beyond what it has
// charged (the limit is the highest counter value allowed).
bool budget_can_pay(uint64_t steps) noexcept {
  const WorkBudget& b = work_budget();
  return b.counter <= b.limit && steps <= b.limit - b.counter;
}

}  // namespace

Result<Unit> charge_sym_work() {
  const uint64_t pending = tl_sym_work.counted - tl_sym_work.charged;
  tl_sym_work.charged = tl_sym_work.counted;
  return charge_work(pending);
}

ScriptResult with_sym_work_charged(ScriptResult result) {
  auto charged = charge_sym_work();
  if (result && !charged) return std::move(charged.error());
  return result;
}

bool SymWorkScope::room_for(uint64_t more) noexcept {
  const uint64_t used = tl_sym_work.counted - start_;
  const uint64_t pending = tl_sym_work.counted - tl_sym_work.charged;
  if (used <= kMaxSymbolicWork && more <= kMaxSymbolicWork - used && pending <= UINT64_MAX - more &&
      budget_can_pay(pending + more)) {
    return true;
  }
  stopped_ = true;
  wanted_ = more;
  return false;
}

ScriptError SymWorkScope::stop(std::string_view too_large) {
  stopped_ = true;
  // The work done is charged first; then the step refused, but only when the
  // budget could not pay it (a step refused for the call's own bound was
  // never done).
  if (auto r = charge_sym_work(); !r) return r.error();
  if (!budget_can_pay(wanted_)) {
    if (auto r = charge_work(std::max<uint64_t>(wanted_, 1)); !r) return r.error();
  }
  return unsupported_error(std::string(too_large));
}

Result<Unit> SymWorkScope::check(std::string_view too_large) {
  if (stopped_ || !room_for(0)) return stop(too_large);
  return charge_sym_work();
}

}  // namespace jx
