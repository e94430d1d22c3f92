// The diagnostic-test rows of the dispatch table: one per capability, its key
// and its inputs exactly as the pack lists them. Any order: the table sorts
// the rows of every topic by key (src/procedures/arms.cpp).
#pragma once

#include <span>

#include "hvnc/procedure.h"
#include "procedures/diagnostics/diagnostics.h"

namespace hvnc {

// None yet. The first row makes this an array, as in pk/arms.h:
//   inline constexpr ProcedureArm kDiagnosticsArms[] = {
//       HVNC_ARM(hvnc_..., "x", "y"),
//   };
inline constexpr std::span<const ProcedureArm> kDiagnosticsArms{};

}  // namespace hvnc
