// The pharmacokinetic rows of the dispatch table: one per capability, its
// key and its inputs exactly as the pack lists them. Any order: the table
// sorts the rows of every topic by key (src/procedures/arms.cpp).
#pragma once

#include "hvnc/procedure.h"
#include "procedures/pk/pk.h"

namespace hvnc {

inline constexpr ProcedureArm kPkArms[] = {
    // Single doses, repeated doses, oral absorption and the effect site.
    HVNC_ARM(hvnc_pk_iv_bolus_concentration, "D", "V", "k", "t"),
    HVNC_ARM(hvnc_pk_auc_iv_bolus, "D", "CL", "V", "t"),
    HVNC_ARM(hvnc_pk_infusion_concentration, "R0", "CL", "V", "t"),
    HVNC_ARM(hvnc_pk_short_infusion, "R0", "T_inf", "CL", "V", "t"),
    HVNC_ARM(hvnc_pk_loading_maintenance, "C_target", "V", "CL"),
    HVNC_ARM(hvnc_pk_steady_state_iv, "D", "V", "k", "tau"),
    HVNC_ARM(hvnc_pk_nth_dose_iv, "D", "V", "k", "tau", "n", "t"),
    HVNC_ARM(hvnc_pk_intermittent_infusion_steady_state, "R0", "T_inf", "tau", "CL", "V"),
    HVNC_ARM(hvnc_pk_oral_peak, "F", "D", "V", "ka", "k"),
    HVNC_ARM(hvnc_pk_oral_concentration, "F", "D", "V", "ka", "k", "t"),
    HVNC_ARM(hvnc_pk_effect_site_concentration, "D", "V", "k", "ke0", "t"),
    HVNC_ARM(hvnc_pk_steady_state_oral, "F", "D", "V", "ka", "k", "tau"),
    // Saturable elimination and the liver.
    HVNC_ARM(hvnc_pk_michaelis_menten_time, "C0", "C", "Vmax", "Km", "V"),
    HVNC_ARM(hvnc_pk_michaelis_menten_steady_state, "R0", "Vmax", "Km"),
    HVNC_ARM(hvnc_pk_michaelis_menten_concentration, "C0", "Vmax", "Km", "V", "t"),
    HVNC_ARM(hvnc_pk_hepatic_clearance_well_stirred, "Q", "fu", "CL_int"),
    HVNC_ARM(hvnc_pk_hepatic_clearance_parallel_tube, "Q", "fu", "CL_int"),
    // Two compartments and the time to steady state.
    HVNC_ARM(hvnc_pk_two_compartment_micro_constants, "D", "A", "alpha", "B", "beta"),
    HVNC_ARM(hvnc_pk_two_compartment_bolus, "D", "V1", "k10", "k12", "k21", "t"),
    HVNC_ARM(hvnc_pk_time_to_steady_state_fraction, "CL", "V", "f"),
    // Measured concentration-time profiles.
    HVNC_ARM(hvnc_pk_auc_trapezoid, "t", "C", "method"),
    HVNC_ARM(hvnc_pk_bioavailability_from_profiles, "D_iv", "t_iv", "C_iv", "D_oral", "t_oral", "C_oral"),
    HVNC_ARM(hvnc_pk_nca_iv_bolus, "D", "t", "C", "n_terminal"),
    HVNC_ARM(hvnc_pk_terminal_half_life_fit, "t", "C"),
};

}  // namespace hvnc
