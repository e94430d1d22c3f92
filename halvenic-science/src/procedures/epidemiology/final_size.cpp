// SIR and SEIR final size: the susceptible fraction left when the epidemic
// has burnt out, from the final-size relation ln(s0/s) = R0 (s0 + j0 - s).
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

// Below this the root's logarithm leaves the doubles: exp of it rounds to 0.0.
constexpr double kLnBelowSmallest = -746.0;

// u -> (ln s0 - u) - R0 ((s0 + j0) - exp(u)): the final-size relation in
// u = ln s. In u the bracket never underflows, whatever R0 (s0 + j0) is.
Num log_final_size_target(const Num& ln_s0, const Num& R0, const Num& total) {
  return jx::new_function([ln_s0, R0, total](jx::ArgSpan args) -> jx::ScriptResult {
    const Num u = args.empty() ? Num() : Num(args[0]);
    return calc(ln_s0 - u - R0 * (total - exp(u)));
  });
}

// The checks both bodies make first: R0, then s0.
jx::ScriptResult require_r0_and_s0(const Num& R0, const Num& s0) {
  JX_CHECK(require_positive("R0", {R0}));
  return require_fraction(jx::new_str("s0"), s0, jx::ScriptValue::from_bool(true),
                          jx::ScriptValue::from_bool(false));
}

// The most Newton steps the attack takes; from the start below they are a
// handful, and the cap only bounds the work in a degenerate case.
constexpr int kAttackSteps = 100;

// The attack s0 - s_inf. Below half of s0 that difference would lose the
// digits s_inf shares with s0, so the attack is then taken as the root of
// the final-size relation written in it, h(a) = a + s0 expm1(-R0 (a + j0)),
// by Newton's method from s0 - s_inf. h is convex with h(0) < 0 < h(s0): from
// the right of the root the steps fall monotonically onto it, and a step
// from its left (where h rises) lands on its right.
jx::ScriptResult attack_of(const Num& R0, const Num& s0, const Num& j0, const Num& s_inf) {
  Num a = CALC(s0 - s_inf);
  if (!CALC(2.0 * a < s0)) return a;
  bool right = false;
  for (int step = 0; step < kAttackSteps; ++step) {
    const Num x = CALC(-R0 * (a + j0));
    const Num h = CALC(a + s0 * expm1(x));
    if (CALC(h == 0.0) || (right && CALC(h < 0.0))) break;  // on the root, to rounding
    const Num slope = CALC(1.0 - R0 * s0 * exp(x));
    if (!CALC(0.0 < slope)) {
      // Left of h's minimum, far from the root: start again from s0.
      a = s0;
      right = true;
      continue;
    }
    const Num next = CALC(a - h / slope);
    if (right && !CALC(next < a)) break;
    if (CALC(0.0 < h)) right = true;
    a = next;
  }
  return a;
}

jx::ScriptResult final_size_result(const Num& R0, const Num& s0, const Num& j0, const Num& s_inf) {
  const Num attack = JX_TRY(attack_of(R0, s0, j0, s_inf));
  return make_result({{"s_inf", s_inf}, {"attack", attack}});
}

}  // namespace

jx::ScriptResult solve_final_size(const jx::ScriptValue& R0, const jx::ScriptValue& s0,
                                  const jx::ScriptValue& j0) {
  const Num total = CALC(s0 + j0);
  const Num ln_s0 = CALC(log(s0));
  // The root lies below ln s0 - R0 (s0 + j0) + R0 s_inf, and R0 s_inf is
  // then negligible: when that bound is under the smallest double, s_inf is
  // 0.0 (and the residual could no longer tell the bracket's signs apart).
  const Num decay = CALC(R0 * total);
  if (CALC(ln_s0 - decay < kLnBelowSmallest)) return Num(0.0);
  // ln of the bracket (0.5 s0 exp(-R0 (s0 + j0)), min(s0, 1/R0)]: the
  // residual is ln 2 + R0 s > 0 at the lower end and at most -R0 j0 < 0 at
  // the upper one.
  const Num lo = CALC(log(0.5 * s0) - decay);
  const Num hi = CALC(log(min(s0, 1.0 / R0)));
  const Num u = JX_TRY(bisect(log_final_size_target(ln_s0, R0, total), lo, hi, Num(400)));
  return calc(exp(u));
}

jx::ScriptResult procedure_hvnc_epi_sir_final_size(Num R0, Num s0, Num i0) {
  JX_CHECK(require_r0_and_s0(R0, s0));
  const Num yes = jx::ScriptValue::from_bool(true);
  JX_CHECK(require_fraction(jx::new_str("i0"), i0, yes, yes));
  JX_CHECK(require(s0 + i0 <= Num(1) + 1e-12, "s0 + i0 cannot exceed 1"));
  const Num s_inf = JX_TRY(solve_final_size(R0, s0, i0));
  return final_size_result(R0, s0, i0, s_inf);
}

jx::ScriptResult procedure_hvnc_epi_seir_final_size(Num R0, Num s0, Num e0, Num i0) {
  JX_CHECK(require_r0_and_s0(R0, s0));
  const Num no = jx::ScriptValue::from_bool(false);
  JX_CHECK(require_fraction(jx::new_str("e0"), e0, no, no));
  JX_CHECK(require_fraction(jx::new_str("i0"), i0, no, no));
  JX_CHECK(require(0 < e0 + i0, "some exposed or infected must be present at the start"));
  JX_CHECK(require(s0 + e0 + i0 <= Num(1) + 1e-12, "s0 + e0 + i0 cannot exceed 1"));
  const Num j0 = CALC(e0 + i0);
  const Num s_inf = JX_TRY(solve_final_size(R0, s0, j0));
  return final_size_result(R0, s0, j0, s_inf);
}

}  // namespace hvnc
