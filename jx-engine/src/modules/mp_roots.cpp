// Root finding: "findroot" by bisection, and "polyroots": its front (reading
// the coefficients, choosing the path) and the double-precision iteration.
//
// [SECTION] findroot
// [SECTION] polyroots: routing and the multi-precision front
// [SECTION] polyroots in double precision
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "jx/mpmath.h"

namespace jx {

// [SECTION] findroot

namespace {

// -1 for a set sign bit, 1 otherwise, NaN for NaN.
double sigma(double v) {
  if (std::isnan(v)) return v;
  return std::signbit(v) ? -1.0 : 1.0;
}

bool same_sign(double u, double v) {
  const double a = sigma(u), b = sigma(v);
  return !std::isnan(a) && !std::isnan(b) && a == b;
}

}  // namespace

ScriptResult mpmath_findroot(const ScriptValue& f, const ScriptValue& bracket) {
  const ValueVec items = JX_TRY(iterable_items(bracket));
  if (items.size() != 2) return unsupported_error("mpmath.findroot without a bracket");
  double a = JX_TRY(to_float(items[0]));
  double b = JX_TRY(to_float(items[1]));
  double fa = JX_TRY(call_float_function(f, a));
  const double fb = JX_TRY(call_float_function(f, b));
  if (fa == 0) return ScriptValue::from_float(a);
  if (fb == 0) return ScriptValue::from_float(b);
  if (same_sign(fa, fb)) return unsupported_error("mpmath.findroot: no sign change in the bracket");
  for (int i = 0; i < 200; ++i) {
    const double t = (b + a) * 0.5;
    // No double strictly inside the bracket: t is as close as it gets.
    if (t <= std::min(a, b) || t >= std::max(a, b)) return ScriptValue::from_float(t);
    const double w = JX_TRY(call_float_function(f, t));
    if (w == 0) return ScriptValue::from_float(t);
    if (same_sign(w, fa)) {
      a = t;
      fa = w;
    } else {
      b = t;
    }
  }
  return ScriptValue::from_float((b + a) * 0.5);
}

// [SECTION] polyroots: routing and the multi-precision front

bool only_known_keywords(std::span<const std::string_view> names) {
  return std::all_of(names.begin(), names.end(),
                     [](std::string_view n) { return n == "error" || n == "extraprec" || n == "maxsteps"; });
}

bool precision_above_double() { return working_precision() > 53; }

namespace {

ScriptError zero_polynomial_error() { return value_error("Input to polyroots must not be the zero polynomial"); }

BigFloat exact_zero() {
  BigFloat z(64);
  mpfr_set_zero(z.get(), 1);
  return z;
}

}  // namespace

std::optional<ScriptResult> polyroots_mp_front(const ValueVec& items) {
  for (const auto& v : items) {
    if (!(v.is_complex() || v.is_bool() || v.is_integer() || v.is_float() || v.is_fraction() || v.is_mpf())) {
      return std::nullopt;
    }
  }
  // Each number makes a coefficient entry: a complex exactly from its two
  // doubles, any other number through value_to_bigfloat (which never fails
  // for these kinds).
  auto entry = [](const ScriptValue& v) -> MpCoefficient {
    if (v.is_complex()) {
      return {{BigFloat::from_double(v.complex_re(), 64), BigFloat::from_double(v.complex_im(), 64)}, true};
    }
    return {{*value_to_bigfloat(v), exact_zero()}, false};
  };
  if (items.empty()) return ScriptResult(zero_polynomial_error());
  if (items.size() == 1) {
    const MpCoefficient c = entry(items[0]);
    if (c.value.re.is_zero() && c.value.im.is_zero()) return ScriptResult(zero_polynomial_error());
    return ScriptResult(new_list({}));
  }
  // Above 1000 bits the double path answers (and nothing is converted at a
  // precision that large).
  const uint64_t prec = working_precision();
  if (prec > 1000) return std::nullopt;
  std::vector<MpCoefficient> coeffs;
  coeffs.reserve(items.size());
  for (const auto& v : items) coeffs.push_back(entry(v));
  return polyroots_iterate(prec, coeffs, prec + 10, 50);
}

ScriptResult mpmath_polyroots(const ScriptValue& coefficients) {
  if (precision_above_double() && only_known_keywords({})) {
    const ValueVec items = JX_TRY(iterable_items(coefficients));
    if (auto r = polyroots_mp_front(items)) return std::move(*r);
  }
  const ValueVec items = JX_TRY(iterable_items(coefficients));
  return polyroots_double(items);
}

// [SECTION] polyroots in double precision

namespace {

Complex cmul(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
Complex cadd(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
Complex csub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
double cabs(Complex z) { return std::hypot(z.re, z.im); }
bool cfinite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// x / y by Smith's method; NaN parts when the parts of y compare in neither
// way.
Complex smith_div(Complex x, Complex y) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(y.re) >= std::fabs(y.im)) {
    const double r = y.im / y.re, den = y.re + y.im * r;
    return {(x.re + x.im * r) / den, (x.im - x.re * r) / den};
  }
  if (std::fabs(y.re) < std::fabs(y.im)) {
    const double r = y.re / y.im, den = y.re * r + y.im;
    return {(x.re * r + x.im) / den, (x.im * r - x.re) / den};
  }
  return {nan, nan};
}

Complex horner(const std::vector<Complex>& a, Complex p) {
  Complex x{0, 0};
  for (const auto& c : a) x = cadd(cmul(x, p), c);
  return x;
}

// The largest value, NaN skipped (-inf when all are NaN).
double max_skipping_nan(const std::vector<double>& v) {
  double m = -HUGE_VAL;
  for (double e : v) m = std::fmax(m, e);
  return m;
}

// Ascending by |Im r|, then by Re r in IEEE total order (-0 before +0).
bool root_before(Complex x, Complex y) {
  const double ix = std::fabs(x.im), iy = std::fabs(y.im);
  if (ix != iy) return ix < iy;
  auto key = [](double v) {
    const auto bits = std::bit_cast<int64_t>(v);
    return bits < 0 ? bits ^ std::numeric_limits<int64_t>::max() : bits;
  };
  return key(x.re) < key(y.re);
}

}  // namespace

ScriptResult polyroots_double(const ValueVec& items) {
  std::vector<Complex> c;
  c.reserve(items.size());
  for (const auto& v : items) {
    if (v.is_complex()) {
      c.push_back({v.complex_re(), v.complex_im()});
    } else {
      c.push_back({JX_TRY(to_float(v)), 0.0});
    }
  }
  if (c.empty()) return new_list({});
  if (c[0].re == 0 && c[0].im == 0) {
    if (c.size() == 1) return new_list({});
    return zero_polynomial_error();
  }
  if (c.size() == 1) return new_list({});

  const size_t deg = c.size() - 1;
  std::vector<Complex> a(c.size());
  for (size_t j = 0; j < c.size(); ++j) a[j] = smith_div(c[j], c[0]);
  std::vector<Complex> roots(deg);
  Complex z{1, 0};
  for (size_t k = 0; k < deg; ++k) {
    roots[k] = z;
    z = cmul(z, {0.4, 0.9});
  }
  std::vector<double> err(deg, 1.0);
  double amax = 1.0;
  for (const auto& aj : a) amax = std::fmax(amax, cabs(aj));
  const double tau = 1e-15 * amax;

  for (int sweep = 0; sweep < 200; ++sweep) {
    if (max_skipping_nan(err) < tau) break;
    for (size_t k = 0; k < deg; ++k) {
      const Complex p = roots[k];
      Complex x = horner(a, p);
      for (size_t m = 0; m < deg; ++m) {
        if (m == k) continue;
        const Complex d = csub(p, roots[m]);
        if (d.re == 0 && d.im == 0) continue;
        x = smith_div(x, d);
      }
      roots[k] = csub(p, x);
      err[k] = cabs(x);
    }
  }
  // Newton polishing, three steps per root.
  std::vector<Complex> da(deg);
  for (size_t j = 0; j < deg; ++j) {
    const double factor = static_cast<double>(deg - j);
    da[j] = {a[j].re * factor, a[j].im * factor};
  }
  for (auto& r : roots) {
    for (int step = 0; step < 3; ++step) {
      const Complex dp = horner(da, r);
      if (dp.re == 0 && dp.im == 0) continue;
      const Complex q = smith_div(horner(a, r), dp);
      if (!cfinite(q)) break;
      r = csub(r, q);
    }
  }
  for (const auto& r : roots) {
    if (!cfinite(r)) return unsupported_error("polyroots did not converge");
  }
  // The sweeps must also have brought every correction below the tolerance:
  // the approximations of an iteration that stalled (a multiple root) are
  // not the roots, polished or not. An infinite coefficient makes the
  // tolerance infinite and stops the sweeps before the first: no roots either.
  for (double e : err) {
    if (!(e < tau) || !std::isfinite(tau)) return other_error("NoConvergence");
  }
  for (auto& r : roots) {
    const double m = cabs(r);
    if (m < 1e-14) {
      r = {0, 0};
      continue;
    }
    const double s = 1e-10 * std::fmax(m, 1.0);
    if (std::fabs(r.im) < s) {
      r.im = 0;
    } else if (std::fabs(r.re) < s) {
      r.re = 0;
    }
  }
  std::stable_sort(roots.begin(), roots.end(), root_before);
  ValueVec out;
  out.reserve(deg);
  for (const auto& r : roots) {
    out.push_back(r.im == 0 ? ScriptValue::from_float(r.re) : ScriptValue::from_complex(r.re, r.im));
  }
  return new_list(std::move(out));
}

}  // namespace jx
