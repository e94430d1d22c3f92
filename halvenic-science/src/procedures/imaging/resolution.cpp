// Resolution of a system with a Gaussian point-spread function: the
// modulation transfer at a spatial frequency and the frequency at which it
// falls to one half.
#include "procedures/imaging/imaging.h"

namespace hvnc {

jx::ScriptResult module_fwhm_factor() {
  // 2.0 * sqrt(2.0 * ln 2) as a double; made on the thread's first read,
  // released when the thread ends; each read hands out a clone.
  thread_local const jx::ScriptValue slot = jx::ScriptValue::from_float(2.3548200450309493);
  return slot;
}

jx::ScriptResult procedure_hvnc_gaussian_psf_mtf(Num fwhm, Num f) {
  JX_CHECK(require_positive("the FWHM", {fwhm}));
  JX_CHECK(require_nonnegative("the spatial frequency f", {f}));
  const Num pi = 3.141592653589793;
  const Num sigma = CALC(fwhm / JX_TRY(module_fwhm_factor()));
  // The exponent -2 pi^2 sigma^2 f^2, strictly left to right; it is never
  // positive, so exp cannot overflow (far above f50 it underflows to 0).
  const Num MTF = CALC(exp(-Num(2.0) * pow(pi, 2) * sigma * sigma * f * f));
  const Num ln2 = JX_TRY(module_ln2());
  // The least subnormal FWHM gives sigma 0.0 and a ZeroDivision here.
  const Num f50 = CALC(sqrt(ln2 / 2.0) / (pi * sigma));
  return make_result({{"MTF", MTF}, {"f50", f50}});
}

}  // namespace hvnc
