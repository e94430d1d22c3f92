// Repeated oral doses at steady state (one compartment, first-order
// absorption and elimination): the peak, its time after a dose and the
// trough, by superposition of the Bateman curves of all earlier doses.
#include "procedures/common/log_ratio.h"
#include "procedures/pk/pk.h"

namespace hvnc {

namespace {

// The time of the peak, ln(ka r_k / (k r_a)) / (ka - k) with r_k = 1 -
// e^-u, r_a = 1 - e^-v, u = k tau and v = ka tau. The ratio is phi(u) /
// phi(v), phi(x) = (1 - e^-x) / x, and its logarithm cancels where the ratio
// is close to 1: at close rates, and at short intervals, where phi(x) is
// close to 1 - x/2. There it is written in parts that keep their digits:
//   both u, v <= 2:  log1p((v - u) S / phi(v)), S the second divided
//                    difference of e^-x at 0, u, v (phi(u) - phi(v) = (v - u) S);
//   both u, v >= 1:  ln(ka / k) + log1p((e^-v - e^-u) / r_a), since r_k - r_a
//                    = e^-v - e^-u, whose two terms cancel by a factor of at
//                    most 2.4 there;
// and otherwise (one of u, v below 1, the other above 2) the ratio is at
// least 1.46 or at most 0.68 and its logarithm keeps its digits.
jx::ScriptResult steady_state_peak_time(const Num& ka, const Num& k, const Num& tau, const Num& r_k,
                                        const Num& r_a) {
  const Num ratio = CALC(ka * r_k / (k * r_a));
  if (CALC(ratio < 0.5 || 2.0 < ratio)) return calc(log(ratio) / (ka - k));
  const Num u = CALC(k * tau);
  const Num v = CALC(ka * tau);
  const Num width = CALC((ka - k) * tau);  // v - u without the rounding of u and v
  if (CALC(u <= 2.0 && v <= 2.0)) {
    const Num S = JX_TRY(exp_second_difference(u, v));
    return calc(log1p(width * S * v / r_a) / (ka - k));
  }
  if (CALC(1.0 <= u && 1.0 <= v)) {
    const Num ln_rates = JX_TRY(log_ratio(ka, k));
    // e^-v - e^-u, the slower exponential factored out.
    const Num gap =
        CALC(0.0 < width) ? CALC(exp(-u) * expm1(-width)) : CALC(-(exp(-v) * expm1(width)));
    return calc((ln_rates + log1p(gap / r_a)) / (ka - k));
  }
  return calc(log(ratio) / (ka - k));
}

}  // namespace

jx::ScriptResult procedure_hvnc_pk_steady_state_oral(Num F, Num D, Num V, Num ka, Num k, Num tau) {
  JX_CHECK(require_fraction(jx::new_str("the bioavailability F"), F, jx::ScriptValue::from_bool(true),
                            jx::ScriptValue::from_bool(false)));
  JX_CHECK(require_positive("the dose D, the volume V and the interval tau", {D, V, tau}));
  JX_CHECK(require_distinct_rates(ka, k));

  // 1 - exp(-rate tau) as -expm1, which keeps its digits for short intervals.
  const Num r_k = CALC(-expm1(-k * tau));
  const Num r_a = CALC(-expm1(-ka * tau));
  const Num c = CALC(F * D * ka / (V * (ka - k)));
  const Num curve = steady_state_oral_curve(c, k, r_k, ka, r_a);

  // dC/dt = 0; for ka < k numerator and denominator are both negative.
  const Num t_max_ss = JX_TRY(steady_state_peak_time(ka, k, tau, r_k, r_a));
  JX_CHECK(require(0 < t_max_ss && t_max_ss < tau, "the steady-state peak does not fall inside the dosing interval"));

  const Num C_max_ss = CALC(call(curve, t_max_ss));
  const Num C_min_ss = CALC(call(curve, tau));
  return make_result({{"C_max_ss", C_max_ss}, {"t_max_ss", t_max_ss}, {"C_min_ss", C_min_ss}});
}

}  // namespace hvnc
