// jx-probe entries: the bodies of the one-compartment pharmacokinetic models
// and of the profile analyses, called with script literals in the pack's
// input order, and their own checks and root finder.
//   procedure_hvnc_pk_iv_bolus_concentration  0.0005 0.04 2.77778e-05 21600.0
//                                   -> ok  {'C': 0.00686014215831, 'fraction_remaining': 0.548811372665}
//   procedure_hvnc_pk_auc_trapezoid  [0.0, 2.0]  [1.0, 3.0]  'linear'   -> ok  {'AUC': 4.0}
//   solve_w_plus_ln_w         1.0               -> ok  1.0
//   require_distinct_rates    2.0  2.0          -> err Value ka equals k: the Bateman form ...
//   require_hepatic_inputs    1.0  1.5  1.0     -> err Value the unbound fraction fu must be ...
#include <utility>

#include "hvnc/procedures.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptResult;
using jx::ScriptValue;

// An entry for a body of N script values taken by value.
template <class... A>
Entry body(ScriptResult (*f)(A...)) {
  return [f](Args& a) {
    Out out;
    if (!need_args(a, sizeof...(A), out)) return out;
    return [&]<size_t... I>(std::index_sequence<I...>) {
      return result_out(f(std::move(a[I])...));
    }(std::index_sequence_for<A...>{});
  };
}

const Registrar reg{
    {"procedure_hvnc_pk_iv_bolus_concentration", body(hvnc::procedure_hvnc_pk_iv_bolus_concentration)},
    {"procedure_hvnc_pk_auc_iv_bolus", body(hvnc::procedure_hvnc_pk_auc_iv_bolus)},
    {"procedure_hvnc_pk_infusion_concentration", body(hvnc::procedure_hvnc_pk_infusion_concentration)},
    {"procedure_hvnc_pk_short_infusion", body(hvnc::procedure_hvnc_pk_short_infusion)},
    {"procedure_hvnc_pk_loading_maintenance", body(hvnc::procedure_hvnc_pk_loading_maintenance)},
    {"procedure_hvnc_pk_steady_state_iv", body(hvnc::procedure_hvnc_pk_steady_state_iv)},
    {"procedure_hvnc_pk_nth_dose_iv", body(hvnc::procedure_hvnc_pk_nth_dose_iv)},
    {"procedure_hvnc_pk_intermittent_infusion_steady_state",
     body(hvnc::procedure_hvnc_pk_intermittent_infusion_steady_state)},
    {"procedure_hvnc_pk_oral_peak", body(hvnc::procedure_hvnc_pk_oral_peak)},
    {"procedure_hvnc_pk_oral_concentration", body(hvnc::procedure_hvnc_pk_oral_concentration)},
    {"procedure_hvnc_pk_effect_site_concentration", body(hvnc::procedure_hvnc_pk_effect_site_concentration)},
    {"procedure_hvnc_pk_michaelis_menten_time", body(hvnc::procedure_hvnc_pk_michaelis_menten_time)},
    {"procedure_hvnc_pk_michaelis_menten_steady_state", body(hvnc::procedure_hvnc_pk_michaelis_menten_steady_state)},
    {"procedure_hvnc_pk_michaelis_menten_concentration",
     body(hvnc::procedure_hvnc_pk_michaelis_menten_concentration)},
    {"procedure_hvnc_pk_hepatic_clearance_well_stirred",
     body(hvnc::procedure_hvnc_pk_hepatic_clearance_well_stirred)},
    {"procedure_hvnc_pk_hepatic_clearance_parallel_tube",
     body(hvnc::procedure_hvnc_pk_hepatic_clearance_parallel_tube)},
    {"procedure_hvnc_pk_auc_trapezoid", body(hvnc::procedure_hvnc_pk_auc_trapezoid)},
    {"procedure_hvnc_pk_bioavailability_from_profiles", body(hvnc::procedure_hvnc_pk_bioavailability_from_profiles)},
    {"procedure_hvnc_pk_nca_iv_bolus", body(hvnc::procedure_hvnc_pk_nca_iv_bolus)},
    {"solve_w_plus_ln_w",
     [](Args& a) {
       Out out;
       if (!need_args(a, 1, out)) return out;
       return result_out(hvnc::solve_w_plus_ln_w(a[0]));
     }},
    {"require_distinct_rates",
     [](Args& a) {
       Out out;
       if (!need_args(a, 2, out)) return out;
       return result_out(hvnc::require_distinct_rates(a[0], a[1]));
     }},
    {"require_hepatic_inputs",
     [](Args& a) {
       Out out;
       if (!need_args(a, 3, out)) return out;
       return result_out(hvnc::require_hepatic_inputs(a[0], a[1], a[2]));
     }},
};

}  // namespace

}  // namespace probe
