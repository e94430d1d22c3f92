// X-ray attenuation through layers and the CT number: narrow-beam
// Beer-Lambert attenuation, and Hounsfield units against water and air.
#include "procedures/imaging/imaging.h"

namespace hvnc {

jx::ScriptResult procedure_hvnc_xray_attenuation_layers(Num I0, Num mu_rho, Num rho, Num x) {
  JX_CHECK(require_positive("I0", {I0}));
  const Num n = CALC(len(mu_rho));
  JX_CHECK(require(1 <= n && len(rho) == n && len(x) == n,
                   "give one mass attenuation coefficient, density and thickness per layer"));
  // Coefficients and densities are tested together, coefficients first; the
  // first value that is not above 0 (NaN included) refuses.
  const Nums positive = JX_TRY(items_of(CALC(mu_rho + rho)));
  for (const jx::ScriptValue& v : positive)
    JX_CHECK(require(0 < v, "attenuation coefficients and densities must be positive"));
  const Nums thickness = JX_TRY(items_of(x));
  for (const jx::ScriptValue& v : thickness) JX_CHECK(require(0 <= v, "thicknesses cannot be negative"));

  // One product (mu/rho)_i rho_i x_i per layer, summed exactly rounded: the
  // exponent does not depend on the order of the layers.
  const Nums coefficient = JX_TRY(items_of(mu_rho));
  const Nums density = JX_TRY(items_of(rho));
  Nums products;
  products.reserve(coefficient.size());
  for (size_t i = 0; i < coefficient.size(); ++i)
    products.push_back(CALC(coefficient[i] * density[i] * thickness[i]));
  const Num s = CALC(fsum(list_of(std::move(products))));
  // s >= 0: exp cannot overflow, and a thick stack underflows quietly to 0.
  const Num T = CALC(exp(-s));
  const Num I = CALC(I0 * T);
  return make_result({{"T", T}, {"I", I}});
}

jx::ScriptResult procedure_hvnc_hounsfield_units(Num mu, Num mu_water, Num mu_air) {
  JX_CHECK(require_positive("the attenuation coefficients", {mu, mu_water}));
  // No finiteness test of its own: NaN fails the first part, +inf the second.
  JX_CHECK(require(0 <= mu_air && mu_air < mu_water, "the air coefficient must lie in [0, mu_water)"));
  const Num HU = CALC(1000.0 * (mu - mu_water) / (mu_water - mu_air));
  const Num mu_rel = CALC(mu / mu_water);
  return make_result({{"HU", HU}, {"mu_rel", mu_rel}});
}

}  // namespace hvnc
