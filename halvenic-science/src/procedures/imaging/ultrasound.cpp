// Ultrasound: the wavelength of a frequency in tissue, reflection and
// transmission at an interface between two media, and transmission through
// one matching layer of any thickness; all at normal incidence.
#include "procedures/imaging/imaging.h"

namespace hvnc {

namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

jx::ScriptResult procedure_hvnc_ultrasound_wavelength(Num f, Num c) {
  JX_CHECK(require_positive("the frequency and the speed of sound", {f, c}));
  const Num wavelength = CALC(c / f);
  const Num wavelength_mm = CALC(wavelength * 1000.0);
  const Num period = CALC(1.0 / f);
  // A c/f below the least double is 0.0: this division then fails with
  // ZeroDivision.
  const Num k = CALC(2 * Num(kPi) / wavelength);
  return make_result({{"wavelength", wavelength}, {"wavelength_mm", wavelength_mm}, {"period", period}, {"k", k}});
}

jx::ScriptResult procedure_hvnc_ultrasound_interface(Num Z1, Num Z2) {
  JX_CHECK(require_positive("the impedances Z1 and Z2", {Z1, Z2}));
  const Num r_p = CALC((Z2 - Z1) / (Z2 + Z1));
  const Num R = CALC(r_p * r_p);
  // From the impedances, not 1 - R: R + T is 1 only to rounding.
  const Num T = CALC(4.0 * Z1 * Z2 / pow(Z1 + Z2, 2));
  const Num t_p = CALC(2.0 * Z2 / (Z1 + Z2));
  return make_result({{"R", R}, {"T", T}, {"r_p", r_p}, {"t_p", t_p}});
}

jx::ScriptResult procedure_hvnc_ultrasound_matching_layer(Num Z1, Num Zm, Num Z2, Num d, Num c_m, Num f) {
  JX_CHECK(require_positive("Z1, Zm, Z2, d, c_m and f", {Z1, Zm, Z2, d, c_m, f}));
  // The wave number in the layer, 2 pi f / c_m, times its thickness.
  const Num kd = CALC(2.0 * Num(kPi) * f / c_m * d);
  // An infinite kd fails here with the cosine's "math domain error".
  const Num c = CALC(cos(kd));
  const Num s = CALC(sin(kd));
  const Num T = CALC(4.0 * Z1 * Z2 / (pow(Z1 + Z2, 2) * c * c + pow(Zm + Z1 * Z2 / Zm, 2) * s * s));
  return make_result({{"T", T}, {"kd", kd}});
}

}  // namespace hvnc
