// The biomechanics rows of the dispatch table: one per capability, its key
// and its inputs exactly as the pack lists them. Any order: the table sorts
// the rows of every topic by key (src/procedures/arms.cpp).
#pragma once

#include "hvnc/procedure.h"
#include "procedures/biomechanics/biomechanics.h"

namespace hvnc {

inline constexpr ProcedureArm kBiomechanicsArms[] = {
    // Body measures and the forearm lever.
    HVNC_ARM(hvnc_bmi, "m", "h"),
    HVNC_ARM(hvnc_bmr, "m", "h", "age", "sex", "equation"),
    HVNC_ARM(hvnc_elbow_lever_muscle_force, "W", "d_load", "W_arm", "d_arm", "d_muscle", "theta"),
    // Respiratory mechanics.
    HVNC_ARM(hvnc_respiratory_mechanics_fit, "P", "Q", "V"),
    // Circulation. Zc is None when not given, in both runs of the self-check.
    HVNC_ARM(hvnc_windkessel_input_impedance, "model", "R", "C", "f", or_none("Zc")),
    HVNC_ARM(hvnc_windkessel_diastolic_decay, "P0", "Pv", "R", "C", "t"),
    HVNC_ARM(hvnc_poiseuille_vessel_flow, "dP", "r", "L", "mu"),
    HVNC_ARM(hvnc_indicator_dilution_cardiac_output, "m", "t", "C"),
    // Viscoelastic tissue.
    HVNC_ARM(hvnc_sls_stress_relaxation, "eps0", "E_inf", "E1", "eta", "t"),
    HVNC_ARM(hvnc_sls_creep, "sigma", "E_inf", "E1", "eta", "t"),
    HVNC_ARM(hvnc_kelvin_voigt_creep, "sigma", "E", "eta", "t"),
};

}  // namespace hvnc
