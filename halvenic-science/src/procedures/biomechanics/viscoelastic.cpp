// Linear viscoelastic tissue models under a step load at t = 0: stress
// relaxation and creep of the standard linear solid (Zener), and creep of
// the Kelvin-Voigt element.
#include "procedures/biomechanics/biomechanics.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_sls_stress_relaxation(Num eps0, Num E_inf, Num E1, Num eta, Num t) {
  JX_CHECK(require_positive("eps0, E_inf, E1 and eta", {eps0, E_inf, E1, eta}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const Num x = CALC(-E1 * t / eta);
  const Num stress = CALC(eps0 * (E_inf + E1 * exp(x)));
  const Num stress_inf = CALC(eps0 * E_inf);
  return make_result({{"stress", stress}, {"stress_inf", stress_inf}});
}

jx::ScriptResult procedure_hvnc_sls_creep(Num sigma, Num E_inf, Num E1, Num eta, Num t) {
  JX_CHECK(require_positive("sigma, E_inf, E1 and eta", {sigma, E_inf, E1, eta}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  // The retardation time; a product of the moduli that underflows, or a
  // tau_c that rounds to 0, makes a division fail (ZeroDivision).
  const Num tau_c = CALC(eta * (E_inf + E1) / (E_inf * E1));
  const Num e_inf = CALC(sigma / E_inf);
  const Num e0 = CALC(sigma / (E_inf + E1));
  const Num strain = CALC(e_inf - (e_inf - e0) * exp(-t / tau_c));
  return make_result({{"strain", strain}, {"strain_inf", e_inf}});
}

jx::ScriptResult procedure_hvnc_kelvin_voigt_creep(Num sigma, Num E, Num eta, Num t) {
  JX_CHECK(require_positive("sigma, E and eta", {sigma, E, eta}));
  JX_CHECK(require_nonnegative("the time t", {t}));
  const Num e_inf = CALC(sigma / E);
  const Num x = CALC(-E * t / eta);
  // 1 - exp(x) as -expm1(x): no cancellation when E t / eta is small.
  const Num strain = CALC(e_inf * -expm1(x));
  return make_result({{"strain", strain}});
}

}  // namespace hvnc
