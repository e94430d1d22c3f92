// Multi-precision polynomial roots: the Durand-Kerner (Weierstrass)
// simultaneous iteration with immediate updates, at the working precision
// plus a few bits, stopped by the absolute tolerance 2^(1 - prec).
//
// Products inside the Horner and division steps are exact (made at the sum of
// the operand precisions plus 64 bits) and rounded once when combined, so a
// step rounds where the algorithm says and nowhere else.
#include <algorithm>
#include <cmath>
#include <vector>

#include "jx/mpmath.h"
#include "jx/pow.h"

namespace jx {

namespace {

uint64_t exact_bits(const BigFloat& x) { return x.is_finite() ? x.precision() : 64; }

BigFloat exact_mul(const BigFloat& a, const BigFloat& b) {
  BigFloat r(exact_bits(a) + exact_bits(b) + 64);
  mpfr_mul(r.get(), a.get(), b.get(), MPFR_RNDN);
  return r;
}

BigFloat sqr(const BigFloat& a) { return exact_mul(a, a); }

// a + b (or a - b) rounded at p bits with the given rounding.
BigFloat add_at(const BigFloat& a, const BigFloat& b, uint64_t p, mpfr_rnd_t rnd = MPFR_RNDN) {
  BigFloat r(p);
  mpfr_add(r.get(), a.get(), b.get(), rnd);
  return r;
}
BigFloat sub_at(const BigFloat& a, const BigFloat& b, uint64_t p, mpfr_rnd_t rnd = MPFR_RNDN) {
  BigFloat r(p);
  mpfr_sub(r.get(), a.get(), b.get(), rnd);
  return r;
}
BigFloat div_at(const BigFloat& a, const BigFloat& b, uint64_t p) {
  BigFloat r(p);
  mpfr_div(r.get(), a.get(), b.get(), MPFR_RNDN);
  return r;
}
BigFloat abs_at(const BigFloat& a, uint64_t p) {
  BigFloat r(p);
  mpfr_abs(r.get(), a.get(), MPFR_RNDN);
  return r;
}

BigFloat exact_zero() {
  BigFloat z(64);
  mpfr_set_zero(z.get(), 1);
  return z;
}

bool finite_zero(const BigFloat& x) { return x.is_zero(); }

// Strictly less; false when a NaN takes part.
bool less(const BigFloat& a, const BigFloat& b) { return mpfr_less_p(a.get(), b.get()) != 0; }

// The largest value; NaN when any value is NaN, so that a correction that
// went NaN never passes for a converged one.
BigFloat mp_max(const std::vector<BigFloat>& values) {
  const BigFloat* m = &values[0];
  for (const auto& v : values) {
    if (v.is_nan()) return v;
    if (less(*m, v)) m = &v;
  }
  return *m;
}

// x * p + c, each part from exact products combined at wp, then c added at wp.
MpComplex mul_add(const MpComplex& x, const MpComplex& p, const MpComplex& c, uint64_t wp) {
  BigFloat re = sub_at(exact_mul(x.re, p.re), exact_mul(x.im, p.im), wp);
  BigFloat im = add_at(exact_mul(x.re, p.im), exact_mul(x.im, p.re), wp);
  return {add_at(re, c.re, wp), add_at(im, c.im, wp)};
}

MpComplex start_value(size_t k) {
  MpComplex z{BigFloat::from_i64(1, 64), exact_zero()};
  if (k == 0) return z;
  auto r = complex_pow(0.4, 0.9, static_cast<double>(k), 0.0);
  if (r && r->is_complex()) {
    z.re = BigFloat::from_double(r->complex_re(), 64);
    z.im = BigFloat::from_double(r->complex_im(), 64);
  } else {
    // (0.4 + 0.9i)^k shrinks with k, so the power never fails; should it, a
    // NaN start makes the iteration report that it did not converge.
    z.re = BigFloat(64);
    z.im = BigFloat(64);
  }
  return z;
}

struct ResultEntry {
  MpComplex value;
  bool real;
};

}  // namespace

Result<MpComplex> mp_complex_div(const MpComplex& x, const MpComplex& y, uint64_t p) {
  const BigFloat den = add_at(sqr(y.re), sqr(y.im), p + 10, MPFR_RNDZ);
  if (finite_zero(den)) return zero_division_error();
  const BigFloat num_re = add_at(exact_mul(x.re, y.re), exact_mul(x.im, y.im), p + 10, MPFR_RNDZ);
  const BigFloat num_im = sub_at(exact_mul(x.im, y.re), exact_mul(x.re, y.im), p + 10, MPFR_RNDZ);
  return MpComplex{div_at(num_re, den, p), div_at(num_im, den, p)};
}

BigFloat mp_complex_abs(const MpComplex& z, uint64_t p) {
  if (finite_zero(z.im)) return abs_at(z.re, p);
  if (finite_zero(z.re)) return abs_at(z.im, p);
  const BigFloat s = add_at(sqr(z.re), sqr(z.im), p + 4, MPFR_RNDZ);
  BigFloat r(p);
  mpfr_sqrt(r.get(), s.get(), MPFR_RNDN);  // NaN stays NaN, +inf stays +inf
  return r;
}

ScriptResult polyroots_iterate(uint64_t prec, const std::vector<MpCoefficient>& coefficients, uint64_t wp,
                               int maxsteps) {
  const size_t n = coefficients.size();
  const size_t deg = n - 1;
  const BigFloat tol = BigFloat::from_double(std::ldexp(1.0, 1 - static_cast<int>(prec)), 64);

  // Normalisation by the leading coefficient.
  std::vector<MpComplex> coeffs;
  coeffs.reserve(n);
  const MpCoefficient& lead = coefficients[0];
  const bool lead_is_one =
      !lead.value.re.is_nan() && mpfr_cmp_ui(lead.value.re.get(), 1) == 0 && lead.value.im.is_zero();
  if (lead_is_one) {
    for (const auto& c : coefficients) coeffs.push_back(c.value);
  } else if (!lead.is_complex) {
    if (finite_zero(lead.value.re)) return zero_division_error();
    for (const auto& c : coefficients) {
      BigFloat re = div_at(c.value.re, lead.value.re, wp);
      BigFloat im = c.is_complex ? div_at(c.value.im, lead.value.re, wp) : exact_zero();
      coeffs.push_back({std::move(re), std::move(im)});
    }
  } else {
    const MpComplex l = lead.value;
    for (const auto& c : coefficients) coeffs.push_back(JX_TRY(mp_complex_div(c.value, l, wp)));
  }

  std::vector<MpComplex> roots;
  roots.reserve(deg);
  for (size_t k = 0; k < deg; ++k) roots.push_back(start_value(k));
  std::vector<BigFloat> err(deg, BigFloat::from_i64(1, 64));

  for (int step = 1; step <= maxsteps; ++step) {
    if (less(mp_max(err), tol)) break;
    for (size_t i = 0; i < deg; ++i) {
      const MpComplex p = roots[i];
      MpComplex x = coeffs[0];
      for (size_t j = 1; j < n; ++j) x = mul_add(x, p, coeffs[j], wp);
      for (size_t j = 0; j < deg; ++j) {
        if (j == i) continue;
        const MpComplex d{sub_at(p.re, roots[j].re, wp), sub_at(p.im, roots[j].im, wp)};
        // Two approximations that coincide: their factor is left out.
        if (auto q = mp_complex_div(x, d, wp)) x = std::move(*q);
      }
      roots[i] = {sub_at(p.re, x.re, wp), sub_at(p.im, x.im, wp)};
      err[i] = mp_complex_abs(x, wp);
    }
  }
  if (!less(mp_max(err), tol)) return other_error("NoConvergence");

  std::vector<ResultEntry> entries;
  entries.reserve(deg);
  for (auto& r : roots) {
    if (less(mp_complex_abs(r, wp), tol)) {
      entries.push_back({{exact_zero(), exact_zero()}, true});
    } else if (less(abs_at(r.im, wp), tol)) {
      entries.push_back({{std::move(r.re), exact_zero()}, true});
    } else if (less(abs_at(r.re, wp), tol)) {
      entries.push_back({{exact_zero(), std::move(r.im)}, false});
    } else {
      entries.push_back({std::move(r), false});
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [](const ResultEntry& x, const ResultEntry& y) {
    const int c = mpfr_cmpabs(x.value.im.get(), y.value.im.get());
    if (c != 0 && !x.value.im.is_nan() && !y.value.im.is_nan()) return c < 0;
    return less(x.value.re, y.value.re);
  });

  ValueVec out;
  out.reserve(deg);
  for (auto& e : entries) {
    if (e.real) {
      out.push_back(bigfloat_to_value(round_bigfloat(std::move(e.value.re), prec)));
    } else {
      out.push_back(ScriptValue::from_complex(bigfloat_to_f64(round_bigfloat(std::move(e.value.re), prec)),
                                              bigfloat_to_f64(round_bigfloat(std::move(e.value.im), prec))));
    }
  }
  return new_list(std::move(out));
}

}  // namespace jx
