// A static lever model of the horizontal forearm: the flexor muscle force
// from the moments about the elbow, and the joint reaction from the force
// balances.
#include "procedures/biomechanics/biomechanics.h"

namespace hvnc {

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

jx::ScriptResult procedure_hvnc_elbow_lever_muscle_force(Num W, Num d_load, Num W_arm, Num d_arm, Num d_muscle,
                                                         Num theta) {
  JX_CHECK(require_nonnegative("the weights W and W_arm", {W, W_arm}));
  JX_CHECK(require_positive("the distances d_load, d_arm and d_muscle", {d_load, d_arm, d_muscle}));
  JX_CHECK(require(0 < W + W_arm, "there is no load"));
  // Both ends excluded: sin(theta) > 0, so the lever arm never vanishes
  // (short of underflow).
  JX_CHECK(require(0 < theta && theta < kPi, "the muscle angle must lie between 0 and 180 degrees"));

  const Num s = CALC(sin(theta));
  const Num c = CALC(cos(theta));
  const Num F = CALC((W * d_load + W_arm * d_arm) / (d_muscle * s));
  Num R_x = CALC(F * c);
  const Num R_y = CALC(W + W_arm - F * s);
  // cos(pi/2) comes out about 6.1e-17, not 0: a right angle pulls straight
  // up and leaves no reaction along the forearm.
  if (CALC(abs(R_x) <= 1e-12 * F)) R_x = 0.0;
  const Num R = CALC(hypot(R_x, R_y));
  return make_result({{"F_muscle", F}, {"R_x", R_x}, {"R_y", R_y}, {"R", R}});
}

}  // namespace hvnc
