// The diagnostic-test rows of the dispatch table: one per capability, its key
// and its inputs exactly as the pack lists them. Any order: the table sorts
// the rows of every topic by key (src/procedures/arms.cpp).
#pragma once

#include "hvnc/procedure.h"
#include "procedures/diagnostics/diagnostics.h"

namespace hvnc {

inline constexpr ProcedureArm kDiagnosticsArms[] = {
    // Counts.
    HVNC_ARM(hvnc_dx_sensitivity_specificity_ci, "TP", "FN", "TN", "FP", "level"),
    with_size_rule(HVNC_ARM(hvnc_cohens_kappa, whole_entries("counts")), "counts", &size_rule_hvnc_cohens_kappa),
    // Score lists.
    HVNC_ARM(hvnc_dx_youden_cutoff, "scores_pos", "scores_neg"),
    HVNC_ARM(hvnc_dx_threshold_sensitivity_specificity, "scores_pos", "scores_neg", "threshold"),
    HVNC_ARM(hvnc_dx_roc_auc, "scores_pos", "scores_neg"),
};

}  // namespace hvnc
