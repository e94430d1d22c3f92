// jx-probe entries: the checks and the root finder of the pharmacokinetic
// bodies (the bodies themselves are entries of entries_model.cpp).
//   solve_w_plus_ln_w         1.0               -> ok  1.0
//   require_distinct_rates    2.0  2.0          -> err Value ka equals k: the Bateman form ...
//   require_hepatic_inputs    1.0  1.5  1.0     -> err Value the unbound fraction fu must be ...
#include "procedures/pk/pk.h"
#include "registry.h"

namespace probe {

namespace {

const Registrar reg{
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
