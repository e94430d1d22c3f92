// The survival-analysis rows of the dispatch table: one per capability, its
// key and its inputs exactly as the pack lists them. Any order: the table
// sorts the rows of every topic by key (src/procedures/arms.cpp).
#pragma once

#include "hvnc/procedure.h"
#include "procedures/survival/survival.h"

namespace hvnc {

inline constexpr ProcedureArm kSurvivalArms[] = {
    // One sample.
    HVNC_ARM(hvnc_km_survival_median, "times", whole_entries("events"), "t"),
    HVNC_ARM(hvnc_km_confidence_interval, "times", whole_entries("events"), "t", "level"),
    HVNC_ARM(hvnc_nelson_aalen_hazard, "times", whole_entries("events"), "t"),
    HVNC_ARM(hvnc_restricted_mean_survival_time, "times", whole_entries("events"), "tau"),
    HVNC_ARM(hvnc_exponential_survival_fit, "times", whole_entries("events")),
    // Two groups.
    HVNC_ARM(hvnc_logrank_test, "times1", whole_entries("events1"), "times2",
             whole_entries("events2")),
    HVNC_ARM(hvnc_exponential_hazard_ratio, "times1", whole_entries("events1"), "times2",
             whole_entries("events2"), "level"),
    // A covariate.
    HVNC_ARM(hvnc_cox_hazard_ratio, "times", whole_entries("events"), "x", "level"),
};

}  // namespace hvnc
