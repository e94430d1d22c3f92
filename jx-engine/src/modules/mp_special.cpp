// Special functions of the multi-precision module: zeta, the exponential
// integral E1, the upper incomplete gamma function and the orthogonal
// polynomials. ("besselj" is the C library's jn, called from the module.)
//
// [SECTION] zeta
// [SECTION] e1
// [SECTION] gammainc
// [SECTION] legendre and chebyt
//
// All but e1 work in double precision at every working precision; e1 works
// with BigFloats and answers with an mpf above 53 bits.
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "jx/f64.h"
#include "jx/float_cast.h"
#include "jx/math_module.h"
#include "jx/mpmath.h"

namespace jx {

// [SECTION] zeta

namespace {

// B_2k / (2k)! for k = 1..10.
constexpr double kEulerMaclaurin[10] = {
    0.08333333333333333,    -0.001388888888888889,  3.3068783068783064e-05, -8.267195767195768e-07,
    2.08767569878681e-08,   -5.284190138687493e-10, 1.338253653068468e-11,  -3.3896802963225827e-13,
    8.586062056277845e-15,  -2.174868698558062e-16,
};

}  // namespace

ScriptResult mpmath_zeta(ArgSpan args) {
  const double s = JX_TRY(to_float(args[0]));
  if (s == 1) return value_error("zeta(1) is a pole");
  if (s < 1) return unsupported_error("mpmath.zeta for s <= 1");
  if (s > 60) return ScriptValue::from_float((pow_f64(2, -s) + 1) + pow_f64(3, -s));
  // Euler-Maclaurin with N = 12: the first 11 terms summed smallest first,
  // the tail as integral, half term and ten correction terms.
  double v = pow_f64(11, -s);
  for (int n = 10; n >= 1; --n) v += pow_f64(n, -s);
  double pw = pow_f64(12, -1 - s);  // 12^(-s-2k+1) for k = 1
  double t = 0.5 * pow_f64(12, -s) + pow_f64(12, 1 - s) / (s - 1) + v + kEulerMaclaurin[0] * s * pw;
  double rising = s;
  for (int k = 2; k <= 10; ++k) {
    rising *= s + (2 * k - 3);
    rising *= s + (2 * k - 2);
    pw /= 144;
    t += kEulerMaclaurin[k - 1] * rising * pw;
  }
  return ScriptValue::from_float(t);
}

// [SECTION] e1

namespace {

constexpr std::string_view kEulerGamma =
    "0.5772156649015328606065120900824024310421593359399235988057672348848677267776646709369470632917467495";

// E1(x) for finite x > 0 by the power series (x < 20) at B + 3x + 64 bits.
Result<Unit> e1_series(const BigFloat& x, double d, uint64_t b, BigFloat& out) {
  const uint64_t w = b + saturating_cast<uint64_t>(3 * d) + 64;  // 0 <= d < 20
  const BigFloat gamma = parse_decimal_bigfloat(kEulerGamma, w);
  BigFloat term = BigFloat::from_i64(1, w), sum(w), u(w), neg_x(w);
  mpfr_set_zero(sum.get(), 1);
  mpfr_neg(neg_x.get(), x.get(), MPFR_RNDN);
  const double stop_scale = std::ldexp(1.0, -static_cast<int>(w) - 4);
  for (unsigned long j = 1;; ++j) {
    if (j > 100000) return unsupported_error("mpmath.e1 series did not converge");
    mpfr_mul(term.get(), term.get(), neg_x.get(), MPFR_RNDN);
    mpfr_div_ui(term.get(), term.get(), j, MPFR_RNDN);
    mpfr_div_ui(u.get(), term.get(), j, MPFR_RNDN);
    mpfr_add(sum.get(), sum.get(), u.get(), MPFR_RNDN);
    if (static_cast<double>(j) > d &&
        (u.is_zero() || std::fabs(bigfloat_to_f64(u)) <= std::fabs(bigfloat_to_f64(sum)) * stop_scale)) {
      break;
    }
  }
  BigFloat v(w);
  mpfr_log(v.get(), x.get(), MPFR_RNDN);
  mpfr_add(v.get(), v.get(), gamma.get(), MPFR_RNDN);
  mpfr_neg(v.get(), v.get(), MPFR_RNDN);  // -gamma - ln x
  mpfr_sub(v.get(), v.get(), sum.get(), MPFR_RNDN);
  out = BigFloat(b);
  mpfr_set(out.get(), v.get(), MPFR_RNDN);
  return Unit{};
}

// E1(x) for x >= 20 by the continued fraction (modified Lentz) at B + 32 bits.
Result<Unit> e1_continued_fraction(const BigFloat& x, uint64_t b, BigFloat& out) {
  const uint64_t w = b + 32;
  const double tol = std::ldexp(1.0, -static_cast<int>(b) - 32);
  BigFloat bb(w), c = BigFloat::from_double(1e300, w), d(w), h(w), aj(w), tmp(w), delta(w);
  mpfr_add_ui(bb.get(), x.get(), 1, MPFR_RNDN);
  mpfr_ui_div(d.get(), 1, bb.get(), MPFR_RNDN);
  mpfr_set(h.get(), d.get(), MPFR_RNDN);
  bool done = false;
  for (long j = 1; j <= 99999; ++j) {
    mpfr_set_si(aj.get(), -j * j, MPFR_RNDN);
    mpfr_add_ui(bb.get(), bb.get(), 2, MPFR_RNDN);
    mpfr_mul(tmp.get(), aj.get(), d.get(), MPFR_RNDN);
    mpfr_add(tmp.get(), tmp.get(), bb.get(), MPFR_RNDN);
    mpfr_ui_div(d.get(), 1, tmp.get(), MPFR_RNDN);
    mpfr_div(tmp.get(), aj.get(), c.get(), MPFR_RNDN);
    mpfr_add(c.get(), bb.get(), tmp.get(), MPFR_RNDN);
    mpfr_mul(delta.get(), c.get(), d.get(), MPFR_RNDN);
    mpfr_mul(h.get(), h.get(), delta.get(), MPFR_RNDN);
    mpfr_sub_ui(tmp.get(), delta.get(), 1, MPFR_RNDN);
    if (std::fabs(bigfloat_to_f64(tmp)) < tol) {
      done = true;
      break;
    }
  }
  if (!done) return unsupported_error("mpmath.e1 continued fraction did not converge");
  BigFloat neg_x(w);
  mpfr_neg(neg_x.get(), x.get(), MPFR_RNDN);
  const BigFloat ex = mp_exp(neg_x, w);
  mpfr_mul(h.get(), h.get(), ex.get(), MPFR_RNDN);
  out = BigFloat(b);
  mpfr_set(out.get(), h.get(), MPFR_RNDN);
  return Unit{};
}

}  // namespace

ScriptResult mpmath_e1(ArgSpan args) {
  auto xv = value_to_bigfloat(args[0]);
  if (!xv) return type_error("e1 of a non-number");
  const BigFloat& x = *xv;
  const uint64_t prec = working_precision();
  BigFloat special(std::max<uint64_t>(std::min(prec, kMaxWorkingPrecision), 53));
  if (x.is_nan()) return bigfloat_to_value(std::move(special));
  if (x.is_zero()) {
    mpfr_set_inf(special.get(), 1);
    return bigfloat_to_value(std::move(special));
  }
  if (mpfr_signbit(x.get())) return unsupported_error("mpmath.e1 of a negative argument (complex)");
  if (x.is_inf()) {
    mpfr_set_zero(special.get(), 1);
    return bigfloat_to_value(std::move(special));
  }
  if (prec > 300) return unsupported_error("mpmath.e1 above 300 bits");
  const double d = bigfloat_to_f64(x);
  const uint64_t b = std::max<uint64_t>(prec, 64);
  BigFloat v(b);
  if (d < 20) {
    JX_CHECK(e1_series(x, d, b, v));
  } else {
    JX_CHECK(e1_continued_fraction(x, b, v));
  }
  if (prec <= 53) return ScriptValue::from_float(bigfloat_to_f64(v));
  return bigfloat_to_value(std::move(v));
}

// [SECTION] gammainc

std::pair<double, double> regularized_gamma_pq(double a, double x) {
  if (x <= 0) return {0.0, 1.0};
  if (x == HUGE_VAL) return {1.0, 0.0};
  auto lgr = math_lgamma(a);
  const double lg = lgr ? *lgr : HUGE_VAL;
  const double pre = exp_f64(log_f64(x) * a - x - lg);
  if (x < a + 1) {
    double sum = 1 / a, del = sum, ap = a;
    for (int n = 0; n < 100000; ++n) {
      ap += 1;
      del = (x / ap) * del;
      sum += del;
      if (std::fabs(sum) * 1e-17 > std::fabs(del)) break;
    }
    const double p = pre * sum;
    return {p, 1 - p};
  }
  constexpr double kTiny = 1e-300;
  double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
  for (int i = 1; i <= 99999; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < kTiny) d = kTiny;
    d = 1 / d;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < 1e-17) break;
  }
  const double q = pre * h;
  return {1 - q, q};
}

namespace {

// Γ(n, z) for an integral order n >= 1 and z < 0, where the value is real:
// Γ(n, z) = e^-z * P(z) with P(z) = sum_{k<n} (n-1)!/k! * z^k. z is a double,
// so P(z) is an exact rational; it is evaluated exactly (Horner), and only the
// product with e^-z rounds (at 128 bits, then once to a double). The series
// of the regularised functions would need log(z) here.
Result<double> upper_gamma_negative(uint32_t n, double z) {
  if (std::isinf(z)) return overflow_error();
  const Rational x = JX_TRY(fraction_from_float(z));
  // P = ((1*z + (n-1)) * z + (n-1)(n-2)) * z + ...: coefficient of z^k is
  // (n-1)!/k!, built from the top down.
  Rational p = Rational::from_int(1);
  mpz_class coef = 1;
  for (uint32_t k = n - 1; k >= 1; --k) {
    coef *= k;  // (n-1)!/(k-1)!
    p = p * x + Rational(coef);
  }
  BigFloat pb(128), e(128), negz = BigFloat::from_double(-z, 64);
  mpfr_set_q(pb.get(), p.raw(), MPFR_RNDN);
  e = mp_exp(negz, 128);
  mpfr_mul(pb.get(), pb.get(), e.get(), MPFR_RNDN);
  const double r = bigfloat_to_f64(pb);
  if (std::isinf(r)) return overflow_error();
  return r;
}

}  // namespace

ScriptResult mpmath_gammainc(ArgSpan args) {
  const double a = JX_TRY(to_float(args[0]));
  const double z = args.size() >= 2 ? JX_TRY(to_float(args[1])) : 0.0;
  if (!(a > 0)) return unsupported_error("mpmath.gammainc of an order <= 0");
  // Γ(a) overflows beyond a = 171.6 and an infinite order is the far end of
  // that range, whatever z. (The gamma function hands +inf back as a value,
  // which would make Γ(a, z) inf or inf * 0; and an infinite order passes the
  // whole-number test below.)
  if (std::isinf(a)) return overflow_error();
  if (z < 0) {
    // Γ(a, z) is complex for a negative z unless the order is integral.
    if (a != std::trunc(a)) return unsupported_error("mpmath.gammainc of a negative argument (complex)");
    auto g = math_gamma(a);  // fails beyond a = 171, as for z >= 0
    if (!g) return overflow_error();
    // The order now lies in 1..171; a count that does not fit is refused all
    // the same rather than wrapped into a loop over big rationals.
    const auto n = checked_cast<uint32_t>(a);
    if (!n) return overflow_error();
    return ScriptValue::from_float(JX_TRY(upper_gamma_negative(*n, z)));
  }
  const auto [p, q] = regularized_gamma_pq(a, z);
  auto g = math_gamma(a);
  if (!g) return overflow_error();
  return ScriptValue::from_float((p < 0.5 ? 1 - p : q) * *g);
}

// [SECTION] legendre and chebyt

namespace {

// |P_n(x)| >= |x|^n and |T_n(x)| >= |x|^n for |x| >= 1 (Laplace's integral
// and Jensen's inequality; (a^n + b^n)/2 >= ((a+b)/2)^n): beyond 2^1025 the
// exact value rounds to an infinity, whose sign is that of x^n.
std::optional<double> certain_overflow(uint32_t n, const Rational& x) {
  const double ax = std::fabs(x.to_double());
  if (!(ax >= 2) || static_cast<double>(n) * std::log2(ax) <= 1100) return std::nullopt;
  return x.sign() < 0 && n % 2 == 1 ? -HUGE_VAL : HUGE_VAL;
}

// Q_n / 2^k rounded once to the nearest double.
double scaled_to_double(const mpz_class& q, uint64_t k) {
  BigFloat v(std::max<uint64_t>(mpz_sizeinbase(q.get_mpz_t(), 2), 64));
  mpfr_set_z(v.get(), q.get_mpz_t(), MPFR_RNDN);  // exact
  mpfr_div_2ui(v.get(), v.get(), k, MPFR_RNDN);   // exact: the exponent range is wide
  return bigfloat_to_f64(v);
}

// The exact value of the recurrence, rounded once.
double orthogonal_exact(OrthogonalKind kind, uint32_t n, const Rational& x) {
  const bool legendre = kind == OrthogonalKind::Legendre;
  const mpz_class num = x.num(), den = x.den();
  mpz_class prev = 1, cur, next, t;
  if (mpz_popcount(den.get_mpz_t()) == 1) {
    // x = u * 2^e with u odd (every double): with s = max(0, -e),
    // Q_i = P_i(x) * 2^i * 2^(s i) (Legendre) or T_i(x) * 2^(s i) (Chebyshev)
    // are integers, and the three-term recurrences become integer ones whose
    // factors of two are shifts and whose division by i + 1 is exact. This is
    // the exact value of the rational recurrence, at linear cost per step.
    const uint64_t s = mpz_sizeinbase(den.get_mpz_t(), 2) - 1;
    uint64_t tz = 0;
    mpz_class u = num;
    if (mpz_sgn(u.get_mpz_t()) != 0) {
      tz = mpz_scan1(u.get_mpz_t(), 0);
      mpz_tdiv_q_2exp(u.get_mpz_t(), u.get_mpz_t(), tz);
    }
    // x * 2^s = u * 2^a with a = e + s >= 0 (s > 0 only when u is odd).
    const uint64_t a = s > 0 ? 0 : tz;
    const uint64_t lead = legendre ? 1 : 0;  // Legendre carries one more 2 per degree
    cur = u;
    mpz_mul_2exp(cur.get_mpz_t(), cur.get_mpz_t(), a + lead);  // Q_1
    for (uint32_t i = 1; i < n; ++i) {
      // next = (2i+1 or 1) * u * 2^(a+1) * Q_i - (i or 1) * 2^(2s+2 lead) * Q_{i-1}
      mpz_mul(next.get_mpz_t(), cur.get_mpz_t(), u.get_mpz_t());
      if (legendre) mpz_mul_ui(next.get_mpz_t(), next.get_mpz_t(), 2 * static_cast<unsigned long>(i) + 1);
      mpz_mul_2exp(next.get_mpz_t(), next.get_mpz_t(), a + 1);
      mpz_mul_2exp(t.get_mpz_t(), prev.get_mpz_t(), 2 * s + 2 * lead);
      if (legendre) mpz_mul_ui(t.get_mpz_t(), t.get_mpz_t(), i);
      next -= t;
      if (legendre) mpz_divexact_ui(next.get_mpz_t(), next.get_mpz_t(), i + 1UL);
      std::swap(prev, cur);
      std::swap(cur, next);
    }
    return scaled_to_double(cur, static_cast<uint64_t>(n) * (s + lead));
  }
  // Any other rational x = m/d: Q_i = P_i(x) * (2d)^i or T_i(x) * d^i.
  const mpz_class scale = legendre ? mpz_class(2 * den) : den;
  const mpz_class scale2 = scale * scale;
  cur = legendre ? mpz_class(2 * num) : num;
  for (uint32_t i = 1; i < n; ++i) {
    mpz_mul(next.get_mpz_t(), cur.get_mpz_t(), num.get_mpz_t());
    mpz_mul_ui(next.get_mpz_t(), next.get_mpz_t(), legendre ? 2 * (2 * static_cast<unsigned long>(i) + 1) : 2);
    mpz_mul(t.get_mpz_t(), prev.get_mpz_t(), scale2.get_mpz_t());
    if (legendre) mpz_mul_ui(t.get_mpz_t(), t.get_mpz_t(), i);
    next -= t;
    if (legendre) mpz_divexact_ui(next.get_mpz_t(), next.get_mpz_t(), i + 1UL);
    std::swap(prev, cur);
    std::swap(cur, next);
  }
  mpz_class d;
  mpz_pow_ui(d.get_mpz_t(), scale.get_mpz_t(), n);
  return Rational(cur, d).to_double();
}

// A closed interval [lo, hi] of BigFloats at one precision; every operation
// rounds its lower end down and its upper end up, so the exact value of the
// recurrence never leaves it.
struct Interval {
  BigFloat lo, hi;
  explicit Interval(uint64_t w) : lo(w), hi(w) {}
};

// r = a * t for an exact t.
void interval_scale(Interval& r, const Interval& a, const BigFloat& t) {
  if (mpfr_sgn(t.get()) >= 0) {
    mpfr_mul(r.lo.get(), a.lo.get(), t.get(), MPFR_RNDD);
    mpfr_mul(r.hi.get(), a.hi.get(), t.get(), MPFR_RNDU);
  } else {
    mpfr_mul(r.lo.get(), a.hi.get(), t.get(), MPFR_RNDD);
    mpfr_mul(r.hi.get(), a.lo.get(), t.get(), MPFR_RNDU);
  }
}

// P_n(x) or T_n(x) in interval arithmetic at w bits; the double when both ends
// of the final interval round to the same one (then so does the exact value,
// rounding being monotonic), nothing when the interval is too wide to tell.
std::optional<double> orthogonal_interval(OrthogonalKind kind, uint32_t n, const BigFloat& x, uint64_t w) {
  const bool legendre = kind == OrthogonalKind::Legendre;
  Interval prev(w), cur(w), next(w), t(w);
  mpfr_set_ui(prev.lo.get(), 1, MPFR_RNDN);
  mpfr_set_ui(prev.hi.get(), 1, MPFR_RNDN);
  mpfr_set(cur.lo.get(), x.get(), MPFR_RNDD);
  mpfr_set(cur.hi.get(), x.get(), MPFR_RNDU);
  BigFloat factor(x.precision() + 64);  // (2i + 1) x or 2x, exact
  for (uint32_t i = 1; i < n; ++i) {
    mpfr_mul_ui(factor.get(), x.get(), legendre ? 2UL * i + 1 : 2UL, MPFR_RNDN);
    interval_scale(next, cur, factor);
    if (legendre) {
      mpfr_mul_ui(t.lo.get(), prev.lo.get(), i, MPFR_RNDD);
      mpfr_mul_ui(t.hi.get(), prev.hi.get(), i, MPFR_RNDU);
    } else {
      mpfr_set(t.lo.get(), prev.lo.get(), MPFR_RNDD);
      mpfr_set(t.hi.get(), prev.hi.get(), MPFR_RNDU);
    }
    mpfr_sub(next.lo.get(), next.lo.get(), t.hi.get(), MPFR_RNDD);
    mpfr_sub(next.hi.get(), next.hi.get(), t.lo.get(), MPFR_RNDU);
    if (legendre) {
      mpfr_div_ui(next.lo.get(), next.lo.get(), i + 1UL, MPFR_RNDD);
      mpfr_div_ui(next.hi.get(), next.hi.get(), i + 1UL, MPFR_RNDU);
    }
    std::swap(prev, cur);
    std::swap(cur, next);
  }
  if (cur.lo.is_nan() || cur.hi.is_nan()) return std::nullopt;
  // An interval around zero cannot tell the sign of a zero result.
  if (mpfr_sgn(cur.lo.get()) < 0 && mpfr_sgn(cur.hi.get()) > 0) return std::nullopt;
  const double lo = bigfloat_to_f64(cur.lo), hi = bigfloat_to_f64(cur.hi);
  if (std::bit_cast<uint64_t>(lo) != std::bit_cast<uint64_t>(hi)) return std::nullopt;
  return lo;
}

}  // namespace

double orthogonal_poly_value(OrthogonalKind kind, uint32_t n, const Rational& x) {
  if (n == 0) return 1.0;
  if (n == 1) return x.to_double();
  if (auto inf = certain_overflow(n, x)) return *inf;
  // A dyadic x (every double) is exact in binary, and interval arithmetic
  // decides the rounding cheaply where its width stays small; the exact
  // recurrence, whose numbers grow with n times the bits of x, is the last
  // resort. The width grows by |x| + sqrt(x^2 + 1) per degree (the root of
  // r^2 = 2|x| r + 1), against values of at least |x|^n beyond 1, and of
  // about |x| for an odd degree near 0.
  if (mpz_popcount(x.den_ptr()) == 1) {
    const double ax = std::fabs(x.to_double());
    double lost = static_cast<double>(n) * std::log2(ax + std::sqrt(ax * ax + 1));
    if (ax >= 1) lost -= static_cast<double>(n) * std::log2(ax);
    if (ax < 1 && ax > 0 && n % 2 == 1) lost -= std::log2(ax);
    const double w = 128 + std::ceil(lost);
    if (w <= 4096) {
      BigFloat xb(std::max<uint64_t>(mpz_sizeinbase(x.num_ptr(), 2), 64));
      mpfr_set_q(xb.get(), x.raw(), MPFR_RNDN);  // exact: the precision holds the numerator
      for (uint64_t bits : {saturating_cast<uint64_t>(w), saturating_cast<uint64_t>(4 * w)}) {
        if (auto v = orthogonal_interval(kind, n, xb, bits)) return *v;
      }
    }
  }
  return orthogonal_exact(kind, n, x);
}

}  // namespace jx
