// The passive cable (a dendrite or an axon) in steady state: the voltage at
// a distance from the end held at V0, and the input resistance there, for a
// sealed, a killed (short-circuited) or no far end.
#include <numbers>
#include <string_view>

#include "procedures/neuro/neuro.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_cable_steady_state(Num Rm, Num Ri, Num d, Num x, Num V0, Num end, Num L) {
  JX_CHECK(require_positive("Rm, Ri and d", {Rm, Ri, d}));
  JX_CHECK(require_nonnegative("the position x", {x}));
  JX_CHECK(require_finite("V0", {V0}));
  const Num ends = jx::new_tuple({jx::new_str("sealed"), jx::new_str("killed"), jx::new_str("infinite")});
  JX_CHECK(require(contains(ends, end), "end is sealed, killed or infinite"));
  const Num lambda = CALC(sqrt(Rm * d / (4.0 * Ri)));
  const Num r_i = CALC(4.0 * Ri / (std::numbers::pi * d * d));  // axial resistance per metre
  const Num R_inf = CALC(r_i * lambda);
  const auto is_end = [&end](std::string_view name) { return end.is_str() && jx::str_of(end) == name; };

  if (is_end("infinite")) {
    JX_CHECK(require(L.is_none(), "an infinite cable has no length L"));
    const Num V_x = CALC(V0 * exp(-x / lambda));
    return make_result({{"V_x", V_x}, {"R_in", R_inf}});
  }

  JX_CHECK(require(!L.is_none(), "a finite cable needs its length L"));
  JX_CHECK(require_positive("the length L", {L}));
  JX_CHECK(require(x <= L, "x must lie on the cable (x <= L)"));
  // cosh and sinh through decaying exponentials only, so a cable many
  // length constants long tends to the semi-infinite values instead of
  // overflowing; the differences 1 - q and e1 - e2 through expm1, so that a
  // cable short against lambda keeps its digits (and 1 - q never rounds to 0).
  // 1 + q as 2 - (1 - q) loses nothing: 1 - q lies in (0, 1].
  const Num a = CALC(L / lambda);
  const Num e1 = CALC(exp(-x / lambda));
  const Num one_minus_q = CALC(-expm1(-2.0 * a));
  const Num one_plus_q = CALC(2.0 - one_minus_q);
  if (is_end("sealed")) {
    const Num e2 = CALC(exp(-(2.0 * L - x) / lambda));
    const Num V_x = CALC(V0 * (e1 + e2) / one_plus_q);
    const Num R_in = CALC(R_inf * one_plus_q / one_minus_q);  // R_inf coth(L/lambda)
    return make_result({{"V_x", V_x}, {"R_in", R_in}});
  }
  // e1 - e2 = e1 (1 - e^(-2 (L - x) / lambda)).
  const Num V_x = CALC(V0 * (e1 * -expm1(-2.0 * (L - x) / lambda)) / one_minus_q);
  const Num R_in = CALC(R_inf * one_minus_q / one_plus_q);  // R_inf tanh(L/lambda)
  return make_result({{"V_x", V_x}, {"R_in", R_in}});
}

}  // namespace hvnc
