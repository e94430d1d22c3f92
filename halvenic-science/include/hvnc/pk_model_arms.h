// The dispatch-table arms of the one-compartment pharmacokinetic models
// (single and repeated doses, oral absorption and the effect site,
// Michaelis-Menten elimination, hepatic clearance) and of the analyses of
// measured concentration-time profiles: one parameter list per capability,
// exactly the pack's inputs in the pack's order, and the arms in the pack's
// procedure (key) order.
//
// The dispatcher's table takes these rows in (see dispatch.cpp); the tests
// hold each arm against its pack record.
#pragma once

#include "hvnc/procedure.h"
#include "hvnc/procedures.h"

namespace hvnc {

namespace pk_arms {

// Lists D, CL, V and t, while kIvBolus below lists V and k where this one lists CL, so the two
// dose arms take different parameter sets and one list cannot stand in for the other.
inline constexpr ProcedureParam kAucIvBolus[] = {{"D"}, {"CL"}, {"V"}, {"t"}};
// The profile arrives as two inputs side by side, its times t before its concentrations C, with
// method as a third input after them.
inline constexpr ProcedureParam kAucTrapezoid[] = {{"t"}, {"C"}, {"method"}};
// Six symbols in two triples of the same roles (dose, times, concentrations), the intravenous
// triple before the oral one; the rows follow the pack's order, so swapping the triples would
// break the match the tests check.
inline constexpr ProcedureParam kBioavailability[] = {{"D_iv"},   {"t_iv"},   {"C_iv"},
                                                      {"D_oral"}, {"t_oral"}, {"C_oral"}};
inline constexpr ProcedureParam kEffectSite[] = {{"D"}, {"V"}, {"k"}, {"ke0"}, {"t"}};
// Shared by two arms below, the parallel-tube and the well-stirred clearances, so editing this
// list changes both at once; give one arm a list of its own if their inputs ever differ.
inline constexpr ProcedureParam kHepatic[] = {{"Q"}, {"fu"}, {"CL_int"}};
inline constexpr ProcedureParam kInfusion[] = {{"R0"}, {"CL"}, {"V"}, {"t"}};
// Has no t, unlike kInfusion: five symbols ending at V, with T_inf and tau between R0 and CL.
inline constexpr ProcedureParam kIntermittentInfusion[] = {{"R0"}, {"T_inf"}, {"tau"}, {"CL"}, {"V"}};
inline constexpr ProcedureParam kIvBolus[] = {{"D"}, {"V"}, {"k"}, {"t"}};
inline constexpr ProcedureParam kLoadingMaintenance[] = {{"C_target"}, {"V"}, {"CL"}};
inline constexpr ProcedureParam kMmConcentration[] = {{"C0"}, {"Vmax"}, {"Km"}, {"V"}, {"t"}};
inline constexpr ProcedureParam kMmSteadyState[] = {{"R0"}, {"Vmax"}, {"Km"}};
// Lists C0 and a concentration C where kMmConcentration lists t; the other three symbols, Vmax, Km
// and V, keep the same relative order in both lists.
inline constexpr ProcedureParam kMmTime[] = {{"C0"}, {"C"}, {"Vmax"}, {"Km"}, {"V"}};
// n_terminal is the fourth input, after the profile's t and C.
inline constexpr ProcedureParam kNcaIvBolus[] = {{"D"}, {"t"}, {"C"}, {"n_terminal"}};
// The first four symbols of kSteadyStateIv, then n and t, for six in all.
inline constexpr ProcedureParam kNthDoseIv[] = {{"D"}, {"V"}, {"k"}, {"tau"}, {"n"}, {"t"}};
inline constexpr ProcedureParam kOralConcentration[] = {{"F"}, {"D"}, {"V"}, {"ka"}, {"k"}, {"t"}};
// kOralConcentration without its last symbol t; the other five symbols match it in order.
inline constexpr ProcedureParam kOralPeak[] = {{"F"}, {"D"}, {"V"}, {"ka"}, {"k"}};
inline constexpr ProcedureParam kShortInfusion[] = {{"R0"}, {"T_inf"}, {"CL"}, {"V"}, {"t"}};
// The same first four symbols as kNthDoseIv, with neither n nor t after them.
inline constexpr ProcedureParam kSteadyStateIv[] = {{"D"}, {"V"}, {"k"}, {"tau"}};

}  // namespace pk_arms

// ORDER arms: by key, as the pack lists its procedures.
inline constexpr ProcedureArm kPkModelArms[] = {
    procedure_arm<procedure_hvnc_pk_auc_iv_bolus>("hvnc_pk_auc_iv_bolus", pk_arms::kAucIvBolus),
    procedure_arm<procedure_hvnc_pk_auc_trapezoid>("hvnc_pk_auc_trapezoid", pk_arms::kAucTrapezoid),
    procedure_arm<procedure_hvnc_pk_bioavailability_from_profiles>("hvnc_pk_bioavailability_from_profiles",
                                                                   pk_arms::kBioavailability),
    procedure_arm<procedure_hvnc_pk_effect_site_concentration>("hvnc_pk_effect_site_concentration",
                                                               pk_arms::kEffectSite),
    procedure_arm<procedure_hvnc_pk_hepatic_clearance_parallel_tube>("hvnc_pk_hepatic_clearance_parallel_tube",
                                                                     pk_arms::kHepatic),
    procedure_arm<procedure_hvnc_pk_hepatic_clearance_well_stirred>("hvnc_pk_hepatic_clearance_well_stirred",
                                                                    pk_arms::kHepatic),
    procedure_arm<procedure_hvnc_pk_infusion_concentration>("hvnc_pk_infusion_concentration", pk_arms::kInfusion),
    procedure_arm<procedure_hvnc_pk_intermittent_infusion_steady_state>(
        "hvnc_pk_intermittent_infusion_steady_state", pk_arms::kIntermittentInfusion),
    procedure_arm<procedure_hvnc_pk_iv_bolus_concentration>("hvnc_pk_iv_bolus_concentration", pk_arms::kIvBolus),
    procedure_arm<procedure_hvnc_pk_loading_maintenance>("hvnc_pk_loading_maintenance",
                                                         pk_arms::kLoadingMaintenance),
    procedure_arm<procedure_hvnc_pk_michaelis_menten_concentration>("hvnc_pk_michaelis_menten_concentration",
                                                                    pk_arms::kMmConcentration),
    procedure_arm<procedure_hvnc_pk_michaelis_menten_steady_state>("hvnc_pk_michaelis_menten_steady_state",
                                                                   pk_arms::kMmSteadyState),
    procedure_arm<procedure_hvnc_pk_michaelis_menten_time>("hvnc_pk_michaelis_menten_time", pk_arms::kMmTime),
    procedure_arm<procedure_hvnc_pk_nca_iv_bolus>("hvnc_pk_nca_iv_bolus", pk_arms::kNcaIvBolus),
    procedure_arm<procedure_hvnc_pk_nth_dose_iv>("hvnc_pk_nth_dose_iv", pk_arms::kNthDoseIv),
    procedure_arm<procedure_hvnc_pk_oral_concentration>("hvnc_pk_oral_concentration", pk_arms::kOralConcentration),
    procedure_arm<procedure_hvnc_pk_oral_peak>("hvnc_pk_oral_peak", pk_arms::kOralPeak),
    procedure_arm<procedure_hvnc_pk_short_infusion>("hvnc_pk_short_infusion", pk_arms::kShortInfusion),
    procedure_arm<procedure_hvnc_pk_steady_state_iv>("hvnc_pk_steady_state_iv", pk_arms::kSteadyStateIv),
};

}  // namespace hvnc
