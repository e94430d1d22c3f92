// The epidemic-model and measure-of-association rows of the dispatch table:
// one per capability, its key and its inputs exactly as the pack lists them.
// Any order: the table sorts the rows of every topic by key
// (src/procedures/arms.cpp).
#pragma once

#include "hvnc/procedure.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

inline constexpr ProcedureArm kEpidemiologyArms[] = {
    // Epidemic models.
    HVNC_ARM(hvnc_epi_sir_final_size, "R0", "s0", "i0"),
    HVNC_ARM(hvnc_epi_seir_final_size, "R0", "s0", "e0", "i0"),
    HVNC_ARM(hvnc_epi_sir_peak, "beta", "gamma", "s0", "i0"),
    HVNC_ARM(hvnc_epi_seir_peak, "beta", "sigma", "gamma", "s0", "e0", "i0"),
    HVNC_ARM(hvnc_epi_sis_prevalence, "beta", "gamma", "i0", "t"),
    HVNC_ARM(hvnc_epi_seir_growth_rate, "R0", "sigma", "gamma"),
    HVNC_ARM(hvnc_epi_r_from_growth_rate, "r", "Tg_mean", "Tg_sd"),
    HVNC_ARM(hvnc_epi_reed_frost_final_size, "n", "m", "p"),
    // Measures of association.
    HVNC_ARM(hvnc_relative_risk_ci, "a", "b", "c", "d", "level"),
    HVNC_ARM(hvnc_odds_ratio_ci, "a", "b", "c", "d", "level"),
    HVNC_ARM(hvnc_nnt_ci, "events_t", "n_t", "events_c", "n_c", "level"),
    with_size_rule(HVNC_ARM(hvnc_mantel_haenszel_odds_ratio, whole_entries("tables"), "level"),
                   "tables", &size_rule_hvnc_mantel_haenszel_odds_ratio),
    HVNC_ARM(hvnc_smr_exact_ci, "observed", "expected", "level"),
    HVNC_ARM(hvnc_incidence_rate_ratio_ci, "events1", "time1", "events2", "time2", "level"),
};

}  // namespace hvnc
