// The neuron-model rows of the dispatch table: one per capability, its key
// and its inputs exactly as the pack lists them. Any order: the table sorts
// the rows of every topic by key (src/procedures/arms.cpp).
#pragma once

#include "hvnc/procedure.h"
#include "procedures/neuro/neuro.h"

namespace hvnc {

inline constexpr ProcedureArm kNeuroArms[] = {
    // Hodgkin-Huxley.
    HVNC_ARM(hvnc_hh_gating_steady_state, "V"),
    HVNC_ARM(hvnc_hh_potassium_conductance_clamp, "gK_max", "V_hold", "V_step", "t"),
    HVNC_ARM(hvnc_hh_resting_potential, "gNa", "gK", "gL", "ENa", "EK", "EL"),
    // Goldman-Hodgkin-Katz.
    HVNC_ARM(hvnc_ghk_voltage, "T", "PK", "PNa", "PCl", "K_o", "K_i", "Na_o", "Na_i", "Cl_o", "Cl_i"),
    HVNC_ARM(hvnc_ghk_current_density, "P", "z", "C_in", "C_out", "V", "T"),
    // Passive membrane and integrate-and-fire.
    HVNC_ARM(hvnc_lif_subthreshold_voltage, "tau_m", "R_m", "I", "V_rest", "V0", "t"),
    HVNC_ARM(hvnc_lif_firing_rate, "tau_m", "R_m", "I", "V_rest", "V_th", "V_reset", "t_ref"),
    HVNC_ARM(hvnc_postsynaptic_potential, "tau_m", "tau_s", "R_m", "I0", "t"),
    // Phase plane and cable.
    HVNC_ARM(hvnc_fitzhugh_nagumo_fixed_point, "a", "b", "eps", "I"),
    HVNC_ARM(hvnc_cable_steady_state, "Rm", "Ri", "d", "x", "V0", "end", or_none("L")),
};

}  // namespace hvnc
