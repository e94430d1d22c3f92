// Basal metabolic rate by a stated population regression: Mifflin-St Jeor
// (1990) or the revised Harris-Benedict (Roza and Shizgal 1984), in
// kcal/day, watts and MJ/day. A model calculation, not advice.
#include "procedures/biomechanics/biomechanics.h"

namespace hvnc {

jx::ScriptResult module_bmr_equations() {
  // Made on the thread's first read, released when the thread ends; each
  // read hands out a clone (sharing the tuple's payload).
  thread_local const jx::ScriptValue slot =
      jx::new_tuple({jx::new_str("mifflin_st_jeor"), jx::new_str("harris_benedict_revised")});
  return slot;
}

jx::ScriptResult module_w_per_kcal_day() {
  // 4184 J in one kcal over 86400 s in one day.
  thread_local const jx::ScriptValue slot = jx::ScriptValue::from_float(4184.0 / 86400.0);
  return slot;
}

jx::ScriptResult procedure_hvnc_bmr(Num m, Num h, Num age, Num sex, Num equation) {
  JX_CHECK(require_positive("the mass and the height", {m, h}));
  // Height first, then mass, each range stopping at its first false part;
  // the mass bounds are integers compared exactly.
  JX_CHECK(require(0.5 <= h && h <= 2.8 && 10 <= m && m <= 400,
                   "the height must lie between 0.5 and 2.8 m and the mass between 10 and 400 kg"));
  // Age has no positivity test of its own: the number test, then the range.
  const bool age_is_number = JX_TRY(is_finite_number(age)).as_bool();
  JX_CHECK(require(age_is_number && 18 <= age && age <= 120,
                   "the equations are stated for adults: age 18 to 120 years"));
  const Num male = jx::new_str("male");
  const Num sexes = jx::new_tuple({male, jx::new_str("female")});
  JX_CHECK(require(contains(sexes, sex), "sex must be male or female (the equations' two forms)"));
  const Num equations = JX_TRY(module_bmr_equations());
  JX_CHECK(require(contains(equations, equation), "equation must be mifflin_st_jeor or harris_benedict_revised"));

  const Num h_cm = CALC(h * 100.0);
  Num BMR;
  if (CALC(equation == Num(jx::new_str("mifflin_st_jeor")))) {
    // The three terms first, then the sex's constant.
    const Num terms = CALC(10.0 * m + 6.25 * h_cm - 5.0 * age);
    const Num s = CALC(sex == male) ? Num(5.0) : Num(-161.0);
    BMR = CALC(terms + s);
  } else if (CALC(sex == male)) {
    BMR = CALC(88.362 + 13.397 * m + 4.799 * h_cm - 5.677 * age);
  } else {
    BMR = CALC(447.593 + 9.247 * m + 3.098 * h_cm - 4.33 * age);
  }
  // Both conversions from the unrounded rate.
  const Num W_per_kcal_day = JX_TRY(module_w_per_kcal_day());
  const Num BMR_W = CALC(BMR * W_per_kcal_day);
  const Num BMR_MJ_day = CALC(BMR * 0.004184);
  return make_result({{"BMR_kcal_day", BMR}, {"BMR_W", BMR_W}, {"BMR_MJ_day", BMR_MJ_day}});
}

}  // namespace hvnc
