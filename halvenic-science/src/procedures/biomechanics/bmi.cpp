// Body mass index: BMI = m / h^2 and BMI prime = BMI / 25, a plain
// calculation with no category and no advice.
#include "procedures/biomechanics/biomechanics.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_bmi(Num m, Num h) {
  JX_CHECK(require_positive("the mass and the height", {m, h}));
  // Height first, then mass; each range a chained comparison that stops at
  // its first false part. The mass bounds are integers compared exactly.
  JX_CHECK(require(0.3 <= h && h <= 2.8 && 1 <= m && m <= 700,
                   "the height must lie between 0.3 and 2.8 m and the mass between 1 and 700 kg"));
  const Num BMI = CALC(m / (h * h));
  // From the unrounded index: make_result rounds each output on its own.
  const Num BMI_prime = CALC(BMI / 25.0);
  return make_result({{"BMI", BMI}, {"BMI_prime", BMI_prime}});
}

}  // namespace hvnc
