// The biomechanics rows of the dispatch table: one per capability, its key
// and its inputs exactly as the pack lists them. Any order: the table sorts
// the rows of every topic by key (src/procedures/arms.cpp).
#pragma once

#include "hvnc/procedure.h"
#include "procedures/biomechanics/biomechanics.h"

namespace hvnc {

inline constexpr ProcedureArm kBiomechanicsArms[] = {
    HVNC_ARM(hvnc_bmi, "m", "h"),
};

}  // namespace hvnc
