// The FitzHugh-Nagumo model v' = v - v^3/3 - w + I, w' = eps (v + a - b w):
// its fixed point (unique for 0 < b < 1), the Jacobian's trace and
// determinant there, and whether it is stable.
#include "procedures/neuro/neuro.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_fitzhugh_nagumo_fixed_point(Num a, Num b, Num eps, Num I) {
  JX_CHECK(require_finite("a, b, eps and I", {a, b, eps, I}));
  JX_CHECK(require(0 < b && b < 1, "this calculation needs 0 < b < 1 (then the fixed point is unique)"));
  JX_CHECK(require_positive("eps", {eps}));
  // dv/dt on the nullcline w = (v + a)/b: positive far left, negative far
  // right, with one root. Double [-R, R] until it holds the sign change.
  const Num f = fitzhugh_nagumo_target(a, b, I);
  Num R = 1.0;
  for (;;) {
    if (CALC(call(f, -R) <= 0) || CALC(0 <= call(f, R))) {
      R = CALC(R * 2.0);
      continue;
    }
    break;
  }
  const Num v = JX_TRY(bisect(f, CALC(-R), R, Num(400)));
  // At the fixed point w* = (v* + a)/b = v* - v*^3/3 + I. The first form
  // divides the rounding of v* by b, and v* + a cancels when b is small
  // (v* is then next to -a); the second multiplies it by |1 - v*^2|. Each
  // form's bound on that error, in units of the rounding: the first form
  // unless the second's bound is below a quarter of its own.
  const Num nullcline_bound = CALC((abs(v) + abs(a)) / b);
  const Num cubic_bound = CALC(abs(v) + abs(pow(v, 3)) / 3.0 + abs(I) + abs(1.0 - v * v) * abs(v));
  const Num w =
      CALC(4.0 * cubic_bound < nullcline_bound) ? CALC(v - pow(v, 3) / 3.0 + I) : CALC((v + a) / b);
  const Num trace = CALC(1.0 - v * v - eps * b);
  const Num determinant = CALC(eps * (1.0 - b + b * v * v));  // > 0 for 0 < b < 1
  const Num stable = jx::ScriptValue::from_bool(CALC(trace < 0));
  return make_result(
      {{"v_star", v}, {"w_star", w}, {"trace", trace}, {"determinant", determinant}, {"stable", stable}});
}

}  // namespace hvnc
