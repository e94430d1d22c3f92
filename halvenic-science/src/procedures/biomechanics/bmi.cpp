// Body mass index: BMI = m / h^2 and BMI prime = BMI / 25, a plain
// calculation with no category and no advice.
#include "hvnc/helpers.h"
#include "procedures/biomechanics/biomechanics.h"
#include "jx/compare.h"
#include "jx/ops.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_bmi(jx::ScriptValue m, jx::ScriptValue h) {
  using jx::ScriptValue;
  JX_CHECK(require_positive("the mass and the height", {m, h}));
  // Height first, then mass; each range a chained comparison that stops at
  // its first false part. The mass bounds are integers compared exactly.
  bool in_range = JX_TRY(jx::op_le(ScriptValue::from_float(0.3), h)) &&
                  JX_TRY(jx::op_le(h, ScriptValue::from_float(2.8))) &&
                  JX_TRY(jx::op_le(ScriptValue::from_int(1), m)) &&
                  JX_TRY(jx::op_le(m, ScriptValue::from_int(700)));
  JX_CHECK(require(in_range, "the height must lie between 0.3 and 2.8 m and the mass between 1 and 700 kg"));
  const ScriptValue h2 = JX_TRY(jx::op_mul(h, h));
  const ScriptValue bmi = JX_TRY(jx::op_truediv(m, h2));
  // From the unrounded index: make_result rounds each output on its own.
  const ScriptValue prime = JX_TRY(jx::op_truediv(bmi, ScriptValue::from_float(25.0)));
  return make_result(jx::new_dict({{jx::new_str("BMI"), bmi}, {jx::new_str("BMI_prime"), prime}}));
}

}  // namespace hvnc
