// The linear two-compartment model after an IV bolus, both ways: from the
// biexponential curve C(t) = A exp(-alpha t) + B exp(-beta t) to the central
// volume and the micro-constants, and from the micro-constants to the
// exponents, the coefficients and the concentration at a time.
#include "procedures/pk/pk.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_pk_two_compartment_micro_constants(Num D, Num A, Num alpha, Num B, Num beta) {
  JX_CHECK(require_positive("D, A, alpha, B and beta", {D, A, alpha, B, beta}));
  // alpha must stand above beta by more than a relative 1e-9; 1 + 1e-9 is
  // itself a runtime sum.
  JX_CHECK(require(beta * (Num(1) + 1e-9) < alpha, "alpha must exceed beta"));

  const Num V1 = CALC(D / (A + B));
  const Num k21 = CALC((A * beta + B * alpha) / (A + B));
  const Num k10 = CALC(alpha * beta / k21);
  // k12 = alpha + beta - k21 - k10 cancels when k12 is small beside alpha +
  // beta; the same quantity is A B (alpha - beta)^2 / ((A + B) (A beta + B
  // alpha)), here as the product of A / (A + B) <= 1, alpha - beta and
  // B (alpha - beta) / (A beta + B alpha) < 1, so that no factor leaves the
  // range that alpha and beta themselves are in.
  const Num spread = CALC(alpha - beta);
  const Num k12 = CALC(A / (A + B) * spread * (B * spread / (A * beta + B * alpha)));
  const Num CL = CALC(k10 * V1);
  const Num Vss = CALC(V1 * (1.0 + k12 / k21));
  return make_result({{"V1", V1}, {"k10", k10}, {"k12", k12}, {"k21", k21}, {"CL", CL}, {"Vss", Vss}});
}

jx::ScriptResult procedure_hvnc_pk_two_compartment_bolus(Num D, Num V1, Num k10, Num k12, Num k21, Num t) {
  JX_CHECK(require_positive("D, V1, k10, k12 and k21", {D, V1, k10, k12, k21}));
  JX_CHECK(require_nonnegative("the time t", {t}));

  // The exponents are the roots of x^2 - s x + k10 k21. Its discriminant
  // s^2 - 4 k10 k21 is written as the sum (k10 - k21)^2 + k12 (2 s - k12),
  // which cannot cancel when k10 is close to k21 and k12 is tiny. The
  // smaller root comes from the product of the roots, not from s - q.
  const Num s = CALC(k10 + k12 + k21);
  const Num gap = CALC(k10 - k21);
  const Num q = CALC(sqrt(gap * gap + k12 * (2.0 * s - k12)));  // alpha - beta
  const Num alpha = CALC((s + q) / 2.0);
  const Num beta = CALC(k10 * k21 / alpha);
  // Positive rate constants keep the roots apart; roots within a relative
  // 1e-9 are taken as coinciding, and the coefficients would divide by it.
  JX_CHECK(require(1e-9 * alpha < q, "the two exponents coincide (degenerate model)"));

  // alpha - k21 = (g + q) / 2 and k21 - beta = (q - g) / 2 with g = k10 + k12
  // - k21; whichever of the two would cancel comes from their product,
  // k12 k21.
  const Num g = CALC(gap + k12);
  Num above, below;  // alpha - k21, k21 - beta
  if (CALC(0.0 <= g)) {
    above = CALC((g + q) / 2.0);
    below = CALC(k12 * (k21 / above));
  } else {
    below = CALC((q - g) / 2.0);
    above = CALC(k12 * (k21 / below));
  }
  const Num c0 = CALC(D / V1);
  const Num A = CALC(c0 * above / q);
  const Num B = CALC(c0 * below / q);
  const Num fast = CALC(exp(-alpha * t));
  const Num slow = CALC(exp(-beta * t));
  const Num C = CALC(A * fast + B * slow);
  return make_result({{"alpha", alpha}, {"beta", beta}, {"A", A}, {"B", B}, {"C", C}});
}

}  // namespace hvnc
