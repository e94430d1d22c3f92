// Numerical integration ("quad") and the bridge through which the module's
// numerical methods call script functions with doubles.
//
// [SECTION] Calling script functions
// [SECTION] Tanh-sinh on a finite interval
// [SECTION] Gauss-Kronrod 7/15, adaptive
// [SECTION] quad
//
// Everything is computed in double precision with complex values; the working
// precision only sets how deep the tanh-sinh rule may refine (6 levels at 53
// bits, 7 at 113). Abscissas and weights are computed on the fly.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "jx/f64.h"
#include "jx/float_cast.h"
#include "jx/mpmath.h"
#include "jx/number_display.h"  // log10_f64

namespace jx {

namespace {

constexpr double kHalfPi = 1.5707963267948966;

double cabs(Complex z) { return std::hypot(z.re, z.im); }
Complex cadd(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
Complex csub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
Complex cscale(Complex a, double s) { return {a.re * s, a.im * s}; }
bool cequal(Complex a, Complex b) { return a.re == b.re && a.im == b.im; }
bool cfinite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

ScriptResult call_with_double(const ScriptValue& f, double x) {
  const ScriptValue arg = ScriptValue::from_float(x);
  return call_function(f, ArgSpan(&arg, 1));
}

Result<Complex> as_complex_pair(const ScriptValue& v) {
  if (v.is_complex()) return Complex{v.complex_re(), v.complex_im()};
  return Complex{JX_TRY(to_float(v)), 0.0};
}

}  // namespace

// [SECTION] Calling script functions

Result<double> call_float_function(const ScriptValue& f, double x) {
  const ScriptValue r = JX_TRY(call_with_double(f, x));
  return to_float(r);
}

Result<Complex> call_at_point(const ScriptValue& f, double x) {
  const ScriptValue r = JX_TRY(call_with_double(f, x));
  return as_complex_pair(r);
}

Result<Complex> call_at_node(const ScriptValue& f, double x, double a, double b) {
  if (std::fmin(a, b) < x && x < std::fmax(a, b)) return call_at_point(f, x);
  // A node that rounded onto or beyond an end: the integrand may well be
  // singular there, so its failures count as nothing.
  auto r = call_at_point(f, x);
  if (!r || !cfinite(*r)) return Complex{0.0, 0.0};
  return *r;
}

bool next_as_float(const ValueVec& items, size_t& cursor, double& out, std::optional<ScriptError>& error) {
  if (cursor >= items.size()) return false;
  auto r = to_float(items[cursor++]);
  if (!r) {
    error = std::move(r.error());
    return false;
  }
  out = *r;
  return true;
}

// [SECTION] Tanh-sinh on a finite interval

namespace {

// Neumaier's compensated sum of one part.
struct CompensatedSum {
  double sum = 0, comp = 0;
  void add(double x) {
    const double t = sum + x;
    if (std::fabs(sum) >= std::fabs(x)) {
      comp += (sum - t) + x;
    } else {
      comp += (x - t) + sum;
    }
    sum = t;
  }
  double total() const { return sum + comp; }
};

struct QuadSettings {
  int levels;  // m
  double prec;
  double eps;  // 2^(-prec-2)
  double tol;  // 2^(-prec-10)
};

QuadSettings quad_settings(uint64_t prec) {
  const double p = static_cast<double>(prec);
  const double depth = std::trunc(4 + std::fmax(0.0, log2_f64(p / 30))) + 2;
  return {saturating_cast<int>(depth), p, std::ldexp(1.0, -static_cast<int>(prec) - 2),
          std::ldexp(1.0, -static_cast<int>(prec) - 10)};
}

// The error estimate from level 3 on.
double level_error(Complex rk, Complex rk1, Complex rk2, double mk, const QuadSettings& s) {
  double e;
  if (cequal(rk, rk1) && cequal(rk, rk2)) {
    e = 0;
  } else {
    const double d1 = log10_f64(cabs(csub(rk, rk1)));
    const double d2 = log10_f64(cabs(csub(rk, rk2)));
    // The maximum over the candidates that are not NaN.
    double d = -s.prec;
    for (double c : {d1 * d1 / d2, 2 * d1}) {
      if (!std::isnan(c) && c > d) d = c;
    }
    const double ex = std::trunc(std::fmin(0.0, d));
    e = std::pow(10.0, saturating_cast<int32_t>(ex));  // NaN gives 10^0
  }
  const double norm = std::fmax(std::fmax(cabs(rk), mk), 0x1p-1022);  // fmax skips NaN
  if (cabs(csub(rk, rk1)) <= 1e-14 * norm && cabs(csub(rk, rk2)) <= 1e-13 * norm) e = std::fmin(e, s.eps);
  return e;
}

Result<Complex> tanh_sinh(const ScriptValue& f, double a, double b, const QuadSettings& s) {
  const double c = (b + a) * 0.5;
  const double hw = (b - a) * 0.5;
  const double w = hw * kHalfPi;
  std::vector<Complex> results;
  results.reserve(static_cast<size_t>(s.levels));
  double m_prev = 0;
  for (int k = 1; k <= s.levels; ++k) {
    const double h = std::ldexp(1.0, -k);
    CompensatedSum sre, sim;
    double mag = 0;
    double step = 2 * h;
    if (k == 1) {
      const Complex fc = JX_TRY(call_at_point(f, c));
      sre.sum = fc.re * w;
      sim.sum = fc.im * w;
      mag = cabs(fc) * std::fabs(w);
      step = h;
    }
    const int64_t jmax = int64_t{20} << k;
    for (int64_t j = 0; j <= jmax; ++j) {
      const double t = h + static_cast<double>(j) * step;
      const double u = kHalfPi * sinh_f64(t);
      const double d = 2 / (exp_f64(2 * u) + 1);  // 1 - tanh(u)
      if (d <= s.tol) break;
      const double cu = cosh_f64(u);
      const double weight = cosh_f64(t) * w / (cu * cu);
      const double delta = d * hw;
      const Complex f1 = JX_TRY(call_at_node(f, b - delta, a, b));
      const Complex f2 = JX_TRY(call_at_node(f, a + delta, a, b));
      sre.add(weight * (f1.re + f2.re));
      sim.add(weight * (f1.im + f2.im));
      mag += std::fabs(weight) * (cabs(f1) + cabs(f2));
    }
    Complex r{sre.total(), sim.total()};
    double mk = mag;
    if (k > 1) {
      r = cadd(r, cscale(results.back(), 1 / (2 * h)));
      mk = mag + m_prev / (2 * h);
    }
    r = cscale(r, h);
    mk *= h;
    results.push_back(r);
    m_prev = mk;
    if (k == 1) continue;
    const double e = k == 2 ? cabs(csub(r, results[0]))
                            : level_error(r, results[results.size() - 2], results[results.size() - 3], mk, s);
    if (e <= s.eps) break;
  }
  return results.back();
}

}  // namespace

// [SECTION] Gauss-Kronrod 7/15, adaptive

namespace {

// QUADPACK QK15: the positive Kronrod nodes, largest first, their weights, and
// the weights of the embedded Gauss nodes (the 2nd, 4th and 6th).
constexpr double kKronrodNodes[7] = {0.9914553711208126, 0.9491079123427585, 0.8648644233597691,
                                     0.7415311855993945, 0.5860872354676911, 0.4058451513773972,
                                     0.2077849550078985};
constexpr double kKronrodWeights[7] = {0.02293532201052922, 0.06309209262997855, 0.1047900103222502,
                                       0.1406532597155259,  0.1690047266392679,  0.1903505780647854,
                                       0.2044329400752989};
constexpr double kGaussWeights[3] = {0.1294849661688697, 0.2797053914892767, 0.3818300505051189};
constexpr double kKronrodCentre = 0.20948214108472782;
constexpr double kGaussCentre = 0.4179591836734694;

constexpr int kMaxSplits = 4000;

struct Interval {
  double a, b;
  QuadValue q;
};

// Greater in IEEE total order (a NaN error ranks above everything).
bool total_greater_or_equal(double x, double y) {
  auto key = [](double v) {
    const auto bits = std::bit_cast<int64_t>(v);
    return bits < 0 ? bits ^ std::numeric_limits<int64_t>::max() : bits;
  };
  return key(x) >= key(y);
}

QuadValue sums(const std::vector<Interval>& list) {
  QuadValue t{{0, 0}, 0};
  for (const auto& r : list) {
    t.value = cadd(t.value, r.q.value);
    t.error += r.q.error;
  }
  return t;
}

}  // namespace

Result<QuadValue> gauss_kronrod_15(const ComplexIntegrand& g, double a, double b) {
  const double c = (a + b) * 0.5;
  const double hw = (b - a) * 0.5;
  const Complex fc = JX_TRY(g(c));
  Complex k = cscale(fc, kKronrodCentre);
  Complex gs = cscale(fc, kGaussCentre);
  for (int i = 0; i < 7; ++i) {
    const double dx = kKronrodNodes[i] * hw;
    const Complex f1 = JX_TRY(g(c - dx));
    const Complex f2 = JX_TRY(g(c + dx));
    const Complex pair = cadd(f1, f2);
    k = cadd(k, cscale(pair, kKronrodWeights[i]));
    if (i % 2 == 1) gs = cadd(gs, cscale(pair, kGaussWeights[i / 2]));
  }
  const Complex diff = csub(k, gs);
  return QuadValue{cscale(k, hw), std::fabs(diff.im * hw) + std::fabs(diff.re * hw)};
}

Result<QuadValue> gk_adaptive(const ComplexIntegrand& g, double a, double b) {
  std::vector<Interval> list;
  list.push_back({a, b, JX_TRY(gauss_kronrod_15(g, a, b))});
  int splits = 0;
  for (;;) {
    const QuadValue total = sums(list);
    if (total.error <= std::fmax(1e-14 * cabs(total.value), 1e-300)) return total;
    size_t worst = 0;
    for (size_t i = 1; i < list.size(); ++i) {
      if (total_greater_or_equal(list[i].q.error, list[worst].q.error)) worst = i;
    }
    const Interval taken = list[worst];
    list[worst] = list.back();  // the last record moves into the freed slot
    const double mid = (taken.a + taken.b) * 0.5;
    if (!(taken.a < mid && mid < taken.b)) {
      // Cannot be halved any more: this is as good as it gets.
      list.back() = {taken.a, taken.b, JX_TRY(gauss_kronrod_15(g, taken.a, taken.b))};
      return sums(list);
    }
    list.back() = {taken.a, mid, JX_TRY(gauss_kronrod_15(g, taken.a, mid))};
    list.push_back({mid, taken.b, JX_TRY(gauss_kronrod_15(g, mid, taken.b))});
    if (++splits == kMaxSplits) return sums(list);
  }
}

Result<QuadValue> quad_infinite_interval(const ScriptValue& f, double a, double b) {
  if (a == b) return QuadValue{};
  if (a > b) {
    QuadValue q = JX_TRY(quad_infinite_interval(f, b, a));
    q.value = cscale(q.value, -1.0);
    return q;
  }
  // t in (0, 1] maps to base + (1 - t) / t (sign +1) or base - (1 - t) / t.
  auto mapped = [&f](double base, double sign) {
    return ComplexIntegrand([&f, base, sign](double t) -> Result<Complex> {
      const Complex v = JX_TRY(call_at_point(f, base + sign * ((1 - t) / t)));
      const double t2 = t * t;
      return Complex{v.re / t2, v.im / t2};
    });
  };
  const bool a_inf = std::isinf(a), b_inf = std::isinf(b);
  if (!a_inf && !b_inf) {
    return gk_adaptive([&f](double x) { return call_at_point(f, x); }, a, b);
  }
  if (!a_inf) return gk_adaptive(mapped(a, 1.0), 0.0, 1.0);
  if (!b_inf) return gk_adaptive(mapped(b, -1.0), 0.0, 1.0);
  const QuadValue left = JX_TRY(gk_adaptive(mapped(0.0, -1.0), 0.0, 1.0));
  const QuadValue right = JX_TRY(gk_adaptive(mapped(0.0, 1.0), 0.0, 1.0));
  return QuadValue{cadd(left.value, right.value), left.error + right.error};
}

// [SECTION] quad

ScriptResult mpmath_quad(const ScriptValue& f, const ScriptValue& points) {
  const ValueVec items = JX_TRY(iterable_items(points));
  std::vector<double> xs;
  xs.reserve(items.size());
  size_t cursor = 0;
  std::optional<ScriptError> error;
  double x;
  while (next_as_float(items, cursor, x, error)) xs.push_back(x);
  if (error) return std::move(*error);
  if (xs.size() < 2) return type_error("quad needs at least two points");
  const QuadSettings s = quad_settings(JX_TRY(checked_working_precision()));
  Complex total{0, 0};
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    const double a = xs[i], b = xs[i + 1];
    if (a == b) continue;
    if (std::isfinite(a) && std::isfinite(b)) {
      total = cadd(total, JX_TRY(tanh_sinh(f, a, b, s)));
    } else {
      total = cadd(total, JX_TRY(quad_infinite_interval(f, a, b)).value);
    }
  }
  if (total.im == 0) return ScriptValue::from_float(total.re);
  return ScriptValue::from_complex(total.re, total.im);
}

}  // namespace jx
