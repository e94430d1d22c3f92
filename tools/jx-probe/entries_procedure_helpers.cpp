// jx-probe entries: the shared procedure helpers (bisection, log-linear fit,
// trapezoids, Poisson probability), the function values procedures build,
// Arguments are script literals.
//   bisect                 fn('sin')  3.0  4.0  [n]          -> ok  3.141592653589793
//   fit_log_linear         [1, 2]  [4, 2]  'C'               -> ok  (-0.6931471805599453, 2.0794415416798357)
//   concentration_trapezoids [0, 1, 2]  [0, 2, 0]  'IV'      -> ok  2.0
//   poisson_cdf            3  2                              -> ok  0.857123460498547
//   module_ln2                                               -> ok  0.6931471805599453
// A function value's entry takes its captures and then the arguments of one
// call (none: the call without arguments):
//   final_size_target      1  2  0  1.0                      -> ok  0.0
//   polynomial_value       [1, 2, 3]  2                      -> ok  17
//   sir_time_integrand / fitzhugh_nagumo_target / steady_state_oral_curve /
//   exponential_difference_curve / pivot_magnitude_key / poisson_upper_target /
//   poisson_lower_target / float_function: likewise
//   hh_iv_target           (120, 36, 0.3)  (50, -77, -54.387)  3  -65.0  -> ok  -0.004223709182495039
//   hh_closure_body        (120, 36, 0.3)  (50, -77, -54.387)  [0.0, 0.0, 1.0, 0.0]
#include <functional>

#include "hvnc/helpers.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptValue;

// The entry of a builder of N captures: builds the value, then calls it with
// the remaining arguments.
template <size_t N, class Builder>
Entry function_value(Builder build) {
  return [build](Args& a) {
    Out out;
    if (!need_args(a, N, out)) return out;
    const ScriptValue fn = [&]<size_t... I>(std::index_sequence<I...>) {
      return build(a[I]...);
    }(std::make_index_sequence<N>{});
    return result_out(jx::call_function(fn, jx::ArgSpan(a.data() + N, a.size() - N)));
  };
}

template <size_t N, class Body>
Entry body_entry(Body body) {
  return [body](Args& a) {
    Out out;
    if (!need_args(a, N, out)) return out;
    return [&]<size_t... I>(std::index_sequence<I...>) {
      return result_out(body(a[I]...));
    }(std::make_index_sequence<N>{});
  };
}

const Registrar reg{
    {"bisect",
     [](Args& a) {
       Out out;
       if (!need_args(a, 3, out)) return out;
       return result_out(a.size() > 3 ? hvnc::bisect(a[0], a[1], a[2], a[3]) : hvnc::bisect(a[0], a[1], a[2]));
     }},
    {"fit_log_linear", body_entry<3>(hvnc::fit_log_linear)},
    {"concentration_trapezoids", body_entry<3>(hvnc::concentration_trapezoids)},
    {"poisson_cdf", body_entry<2>(hvnc::poisson_cdf)},
    {"module_ln2", [](Args&) { return result_out(hvnc::module_ln2()); }},
    {"final_size_target", function_value<3>(hvnc::final_size_target)},
    {"polynomial_value", function_value<0>(hvnc::polynomial_value)},
    {"sir_time_integrand", function_value<4>(hvnc::sir_time_integrand)},
    {"fitzhugh_nagumo_target", function_value<3>(hvnc::fitzhugh_nagumo_target)},
    {"steady_state_oral_curve", function_value<5>(hvnc::steady_state_oral_curve)},
    {"exponential_difference_curve", function_value<3>(hvnc::exponential_difference_curve)},
    {"float_function", function_value<0>(hvnc::float_function)},
    {"pivot_magnitude_key", function_value<2>(hvnc::pivot_magnitude_key)},
    {"poisson_upper_target", function_value<2>(hvnc::poisson_upper_target)},
    {"poisson_lower_target", function_value<2>(hvnc::poisson_lower_target)},
    {"hh_iv_target", function_value<3>(hvnc::hh_iv_target)},
    {"hh_closure_body", function_value<2>(hvnc::hh_closure_body)},
};

}  // namespace

}  // namespace probe
