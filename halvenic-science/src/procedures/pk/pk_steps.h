// The check that the profile bodies share. It is the same runtime
// comparisons in the same order as the written check, so the work budget is
// that of the written check.
#pragma once

#include "hvnc/num.h"

namespace hvnc::pk {

// The checks of a concentration-time profile, in order: strictly increasing
// times, then no negative concentration. Each check compares every pair (or
// entry) before its verdict, so the work charged does not depend on where a
// fault lies.
inline jx::ScriptResult require_profile_order(const Nums& ts, const Nums& cs) {
  bool increasing = true;
  for (size_t i = 1; i < ts.size(); ++i) increasing &= CALC(ts[i - 1] < ts[i]);
  JX_CHECK(require(increasing, "the times must increase strictly"));
  bool nonnegative = true;
  for (const jx::ScriptValue& c : cs) nonnegative &= CALC(0 <= c);
  return require(nonnegative, "concentrations cannot be negative");
}

}  // namespace hvnc::pk
