// Evaluation with a wide exponent range: eval_bounded's rules on 64-bit MPFR
// numbers, and the replacement of double values that under- or overflowed.
//
// [SECTION] Wide numbers
// [SECTION] eval_wide
// [SECTION] Values in range
#include "jx/expr_wide.h"

#include <cmath>

namespace jx {

namespace {

// [SECTION] Wide numbers

// 64 bits: more than a double's 53, so one rounding at the end gives the
// double nearest to the wide value; MPFR's exponent range does the rest.
constexpr uint64_t kBits = 64;
constexpr double kU = 2.220446049250313e-16;                 // 2^-52
constexpr double kFunctionRounding = 4.440892098500626e-16;  // 2^-51
constexpr double kTiny = 2.2250738585072014e-308;            // 2^-1022
constexpr double kTwoE = 5.43656365691809;

// Every helper below returns a kBits result, so precision never grows past 64 bits.
BigFloat wide(double x) { return BigFloat::from_double(x, kBits); }

// Error bounds are accumulated with MPFR_RNDU, so each rounded sum or product stays an upper
// bound. Values use the default round-to-nearest.
BigFloat add(const BigFloat& a, const BigFloat& b, mpfr_rnd_t rnd = MPFR_RNDN) {
  BigFloat r(kBits);
  mpfr_add(r.get(), a.get(), b.get(), rnd);
  return r;
}
BigFloat mul(const BigFloat& a, const BigFloat& b, mpfr_rnd_t rnd = MPFR_RNDN) {
  BigFloat r(kBits);
  mpfr_mul(r.get(), a.get(), b.get(), rnd);
  return r;
}
BigFloat div(const BigFloat& a, const BigFloat& b, mpfr_rnd_t rnd = MPFR_RNDN) {
  BigFloat r(kBits);
  mpfr_div(r.get(), a.get(), b.get(), rnd);
  return r;
}
BigFloat mul_d(const BigFloat& a, double d, mpfr_rnd_t rnd = MPFR_RNDN) {
  BigFloat r(kBits);
  mpfr_mul_d(r.get(), a.get(), d, rnd);
  return r;
}
BigFloat abs_of(const BigFloat& a) {
  BigFloat r(kBits);
  mpfr_abs(r.get(), a.get(), MPFR_RNDN);
  return r;
}
BigFloat max_of(const BigFloat& a, const BigFloat& b) {
  BigFloat r(kBits);
  mpfr_max(r.get(), a.get(), b.get(), MPFR_RNDN);
  return r;
}
BigFloat min_of(const BigFloat& a, const BigFloat& b) {
  BigFloat r(kBits);
  mpfr_min(r.get(), a.get(), b.get(), MPFR_RNDN);
  return r;
}
// A one-argument MPFR function.
BigFloat apply(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), const BigFloat& a,
               mpfr_rnd_t rnd = MPFR_RNDN) {
  BigFloat r(kBits);
  f(r.get(), a.get(), rnd);
  return r;
}

bool finite(const BigFloat& a) { return a.is_finite(); }
bool positive(const BigFloat& a) { return mpfr_sgn(a.get()) > 0 && !a.is_nan(); }
bool negative(const BigFloat& a) { return mpfr_sgn(a.get()) < 0 && !a.is_nan(); }

// |v| u: the rounding of one leaf or one operation.
BigFloat rounding(const BigFloat& v, double unit = kU) { return mul_d(abs_of(v), unit, MPFR_RNDU); }

// Each finite leaf starts with the bound |x|·2^-52, so 1.0 carries about 2.2e-16. Infinite and NaN
// leaves give nothing.
std::optional<WideBounded> leaf(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  BigFloat v = wide(x);
  BigFloat e = rounding(v);
  return WideBounded{std::move(v), std::move(e)};
}

// Composite results pass through here, so a non-finite value or bound, MPFR overflow and NaN
// included, ends the whole wide evaluation.
std::optional<WideBounded> checked(BigFloat v, BigFloat e) {
  if (!finite(v) || !finite(e)) return std::nullopt;
  return WideBounded{std::move(v), std::move(e)};
}

// [SECTION] eval_wide

std::optional<WideBounded> wide_sum(const ExprNode& node, const ExprBindings& bindings) {
  // The bound adds each term's bound plus u times the sum of the term moduli, which covers the
  // additions' rounding. Terms 1e400 and -1e400, each with bound 1e384, give the value 0 and a
  // bound of about 2e384 + 4.4e384.
  BigFloat v = wide(0.0), bounds = wide(0.0), moduli = wide(0.0);
  for (const ExprNode& t : node.children) {
    const auto x = eval_wide(t, bindings);
    if (!x) return std::nullopt;
    v = add(v, x->value);
    bounds = add(bounds, x->bound, MPFR_RNDU);
    moduli = add(moduli, abs_of(x->value), MPFR_RNDU);
  }
  BigFloat e = add(bounds, mul_d(moduli, kU, MPFR_RNDU), MPFR_RNDU);
  return checked(std::move(v), std::move(e));
}

std::optional<WideBounded> wide_product(const ExprNode& node, const ExprBindings& bindings) {
  std::vector<WideBounded> factors;
  factors.reserve(node.children.size());
  for (const ExprNode& f : node.children) {
    auto x = eval_wide(f, bindings);
    if (!x) return std::nullopt;
    factors.push_back(std::move(*x));
  }
  BigFloat v = wide(1.0), relative = wide(0.0), absolute = wide(0.0);
  for (const WideBounded& f : factors) v = mul(v, f.value);
  // A non-zero factor adds its relative error bound/|value|. A zero factor has no relative error,
  // so its bound times the other factors' moduli goes into the absolute part. For 2 ± 0.002 times
  // 3 ± 0.003, relative is 0.002 and the bound is (0.002 + u)·6, about 0.012.
  for (size_t i = 0; i < factors.size(); ++i) {
    const BigFloat m = abs_of(factors[i].value);
    if (!m.is_zero()) {
      relative = add(relative, div(factors[i].bound, m, MPFR_RNDU), MPFR_RNDU);
      continue;
    }
    BigFloat others = wide(1.0);
    for (size_t j = 0; j < factors.size(); ++j)
      if (j != i) others = mul(others, abs_of(factors[j].value), MPFR_RNDU);
    absolute = add(absolute, mul(factors[i].bound, others, MPFR_RNDU), MPFR_RNDU);
  }
  BigFloat e =
      add(absolute, mul(add(relative, wide(kU), MPFR_RNDU), abs_of(v), MPFR_RNDU), MPFR_RNDU);
  return checked(std::move(v), std::move(e));
}

// x^(1/3) and x^(-1/3) of a real x >= 0 take the real cube root, as in
// eval_complex.
bool is_cube_root(const ExprNode& exponent) {
  return exponent.kind == ExprKind::Rational && exponent.b == 3.0 &&
         (exponent.a == 1.0 || exponent.a == -1.0);
}

std::optional<WideBounded> wide_power(const ExprNode& node, const ExprBindings& bindings) {
  if (node.children.size() < 2) return std::nullopt;
  const auto b = eval_wide(node.children[0], bindings);
  if (!b) return std::nullopt;
  const auto t = eval_wide(node.children[1], bindings);
  if (!t) return std::nullopt;
  BigFloat v(kBits);
  // A non-negative base under ±1/3 takes the real cube root. Otherwise the power is real only for
  // a positive base or an integer exponent, and a zero base under a positive exponent gives 0.
  if (is_cube_root(node.children[1]) && !negative(b->value)) {
    v = apply(mpfr_cbrt, b->value);
    if (node.children[1].a < 0.0) v = div(wide(1.0), v);
  } else if (positive(b->value) || mpfr_integer_p(t->value.get())) {
    mpfr_pow(v.get(), b->value.get(), t->value.get(), MPFR_RNDN);
  } else if (b->value.is_zero() && positive(t->value)) {
    v = wide(0.0);
  } else {
    return std::nullopt;  // a complex value, or 0 under a negative exponent
  }
  const BigFloat mb = abs_of(b->value), mv = abs_of(v);
  // A base that may be zero under a negative exponent: no bound at all.
  if (negative(t->value) && mpfr_cmp(b->bound.get(), mb.get()) >= 0) return std::nullopt;
  BigFloat e = rounding(v);
  // The bound adds |v| times the spread of t ln b: the exponent's bound times |ln b|, plus the
  // base's relative bound times |t|. For base 2 and exponent 10 this is (0.69·e_t + 5·e_b)·1024.
  if (!mb.is_zero()) {
    const BigFloat log_b = abs_of(apply(mpfr_log, mb));
    const BigFloat spread =
        add(mul(t->bound, log_b, MPFR_RNDU),
            div(mul(b->bound, abs_of(t->value), MPFR_RNDU), mb, MPFR_RNDU), MPFR_RNDU);
    e = add(e, mul(spread, mv, MPFR_RNDU), MPFR_RNDU);
  } else if (!b->bound.is_zero()) {
    BigFloat p(kBits);
    mpfr_pow(p.get(), b->bound.get(), max_of(t->value, wide(0.0)).get(), MPFR_RNDU);
    e = add(e, p, MPFR_RNDU);
  }
  return checked(std::move(v), std::move(e));
}

// The wide Lambert W: through the double one where the argument has a normal
// double form; W(x) = x to 64 bits for a principal-branch x below 2^-1000.
std::optional<BigFloat> wide_lambert_w(const BigFloat& x, bool lower) {
  if (!lower && mpfr_cmpabs(x.get(), wide(std::ldexp(1.0, -1000)).get()) < 0) return x;
  // Other arguments go through lambert_w_real on the nearest double. A zero, subnormal or
  // non-finite double gives nothing.
  const double d = wide_to_double(x);
  if (!std::isfinite(d) || std::fabs(d) < kTiny) return std::nullopt;
  const auto w = lambert_w_real(d, lower);
  if (!w || !std::isfinite(*w)) return std::nullopt;
  return wide(*w);
}

// The value of a function of the real argument x; nothing off the real line.
std::optional<BigFloat> wide_function_value(const ExprNode& node, const BigFloat& x,
                                            const ExprBindings& bindings) {
  switch (node.function) {
    case ExprFunction::Sin:
      return apply(mpfr_sin, x);
    case ExprFunction::Cos:
      return apply(mpfr_cos, x);
    case ExprFunction::Tan:
      return apply(mpfr_tan, x);
    case ExprFunction::Asin:
    case ExprFunction::Acos:
      if (mpfr_cmpabs(x.get(), wide(1.0).get()) > 0) return std::nullopt;
      return apply(node.function == ExprFunction::Asin ? mpfr_asin : mpfr_acos, x);
    case ExprFunction::Atan:
      return apply(mpfr_atan, x);
    case ExprFunction::Exp:
      return apply(mpfr_exp, x);
    case ExprFunction::Expm1:
      return apply(mpfr_expm1, x);
    case ExprFunction::Log: {
      // log(b^t) = t ln b for a positive base, as in eval_complex.
      const ExprNode& arg = node.children[0];
      // For a power argument with a positive base, t·ln b replaces the log of the evaluated power.
      // Otherwise the log of x needs x > 0.
      if (arg.kind == ExprKind::Power && arg.children.size() >= 2) {
        const auto b = eval_wide(arg.children[0], bindings);
        const auto t = eval_wide(arg.children[1], bindings);
        if (b && t && positive(b->value)) return mul(t->value, apply(mpfr_log, b->value));
      }
      if (!positive(x)) return std::nullopt;
      return apply(mpfr_log, x);
    }
    case ExprFunction::Log1p:
      if (mpfr_cmp_si(x.get(), -1) <= 0) return std::nullopt;
      return apply(mpfr_log1p, x);
    case ExprFunction::Abs:
      return abs_of(x);
    case ExprFunction::Sinh:
      return apply(mpfr_sinh, x);
    case ExprFunction::Cosh:
      return apply(mpfr_cosh, x);
    case ExprFunction::Tanh:
      return apply(mpfr_tanh, x);
    case ExprFunction::LambertW:
      return wide_lambert_w(x, false);
    case ExprFunction::LambertWLower:
      return wide_lambert_w(x, true);
  }
  return std::nullopt;
}

// The smaller of the linear bound and sqrt(k e_x), for functions whose
// derivative is infinite at a point.
BigFloat capped(const BigFloat& linear, const BigFloat& ex, double k) {
  // Where a floored slope makes the linear bound huge, the square root takes over. With e_x =
  // 1e-20 the cap is about 1.4e-10, so a linear bound of 1e-12 stays as it is.
  return min_of(linear, apply(mpfr_sqrt, mul_d(ex, k, MPFR_RNDU), MPFR_RNDU));
}

// Carries the argument's bound through a bound on the derivative at x, then adds the function's
// own rounding of 2^-51 |v|.
std::optional<WideBounded> wide_function(const ExprNode& node, const ExprBindings& bindings) {
  if (node.children.empty()) return std::nullopt;
  const auto x = eval_wide(node.children[0], bindings);
  if (!x) return std::nullopt;
  auto value = wide_function_value(node, x->value, bindings);
  if (!value) return std::nullopt;
  const BigFloat& v = *value;
  const BigFloat& ex = x->bound;
  const BigFloat mv = abs_of(v);
  const BigFloat one = wide(1.0), tiny = wide(kTiny);
  BigFloat e(kBits);
  switch (node.function) {
    case ExprFunction::Sin:
    case ExprFunction::Cos:
    case ExprFunction::Abs:
    case ExprFunction::Tanh:
      // These derivatives have modulus at most 1, so the argument's bound passes through
      // unchanged.
      e = ex;
      break;
    case ExprFunction::Tan:
      e = mul(ex, add(one, mul(mv, mv, MPFR_RNDU), MPFR_RNDU), MPFR_RNDU);
      break;
    case ExprFunction::Asin:
    case ExprFunction::Acos: {
      // asin' and acos' have modulus 1/sqrt(1 - x^2). The slope is floored at kTiny, so x = ±1
      // gives a finite linear bound that capped replaces with sqrt(2 e_x).
      BigFloat gap = mul(x->value, x->value);
      mpfr_ui_sub(gap.get(), 1, gap.get(), MPFR_RNDN);
      const BigFloat slope = max_of(apply(mpfr_sqrt, abs_of(gap)), tiny);
      e = capped(div(ex, slope, MPFR_RNDU), ex, 2.0);
      break;
    }
    case ExprFunction::Atan:
      e = div(ex, add(one, mul(x->value, x->value)), MPFR_RNDU);
      break;
    case ExprFunction::Exp:
      e = mul(ex, mv, MPFR_RNDU);
      break;
    case ExprFunction::Expm1:
      // expm1' is e^x, bounded by the larger of |v| + 1 and e^x rounded up.
      e = mul(ex, max_of(add(mv, one, MPFR_RNDU), apply(mpfr_exp, x->value, MPFR_RNDU)), MPFR_RNDU);
      break;
    case ExprFunction::Log:
      e = div(ex, abs_of(x->value), MPFR_RNDU);
      break;
    case ExprFunction::Log1p:
      e = div(ex, max_of(abs_of(add(x->value, one)), tiny), MPFR_RNDU);
      break;
    case ExprFunction::Sinh:
    case ExprFunction::Cosh:
      // cosh bounds the modulus of both sinh' and cosh'.
      e = mul(ex, apply(mpfr_cosh, x->value, MPFR_RNDU), MPFR_RNDU);
      break;
    case ExprFunction::LambertW:
    case ExprFunction::LambertWLower: {
      // W' is 1/((1 + W) e^W). The slope floor and the square-root cap handle the branch point,
      // where 1 + W is zero.
      const BigFloat slope = max_of(abs_of(mul(add(v, one), apply(mpfr_exp, v))), tiny);
      e = capped(div(ex, slope, MPFR_RNDU), ex, kTwoE);
      break;
    }
  }
  e = add(e, rounding(v, kFunctionRounding), MPFR_RNDU);
  return checked(std::move(*value), std::move(e));
}

// [SECTION] Values in range

constexpr double kSmallestNormal = 2.2250738585072014e-308;  // 2^-1022

// The wide value as a bounded double when it settles a normal magnitude.
std::optional<BoundedValue> settled_in_range(const ExprNode& node, const ExprBindings& bindings) {
  const auto w = eval_wide(node, bindings);
  if (!w) return std::nullopt;
  // The bound within half the modulus: the decimal order is certain.
  if (mpfr_cmpabs(mul_d(w->bound, 2.0, MPFR_RNDU).get(), w->value.get()) > 0) return std::nullopt;
  const double v = wide_to_double(w->value);
  if (!std::isfinite(v) || std::fabs(v) < kSmallestNormal) return std::nullopt;
  // The value is real, and its bound is rounded up so it still covers the wide bound.
  return BoundedValue{{v, 0.0}, wide_to_double_up(w->bound)};
}

}  // namespace

std::optional<WideBounded> eval_wide(const ExprNode& node, const ExprBindings& bindings) {
  switch (node.kind) {
    case ExprKind::Number:
      return leaf(node.a);
    case ExprKind::Rational: {
      if (node.b == 0.0) return std::nullopt;
      BigFloat v = div(wide(node.a), wide(node.b));
      BigFloat e = rounding(v);
      return checked(std::move(v), std::move(e));
    }
    case ExprKind::Complex:
      if (node.b != 0.0) return std::nullopt;
      return leaf(node.a);
    case ExprKind::Symbol: {
      const auto it = bindings.find(node.name);
      if (it == bindings.end()) return std::nullopt;
      return leaf(it->second);
    }
    case ExprKind::Sum:
      return wide_sum(node, bindings);
    case ExprKind::Product:
      return wide_product(node, bindings);
    case ExprKind::Power:
      return wide_power(node, bindings);
    case ExprKind::Function:
      return wide_function(node, bindings);
  }
  return std::nullopt;
}

// True for any non-finite part, and for a real value below 2^-1022 in modulus, zero included. A
// complex value with tiny parts is not flagged.
bool outside_normal_range(Complex z) {
  const double re = z.real(), im = z.imag();
  if (!std::isfinite(re) || !std::isfinite(im)) return true;
  return im == 0.0 && std::fabs(re) < kSmallestNormal;
}

// The wide evaluation is consulted only when the double result lies outside the normal range. Its
// value replaces that result only when settled_in_range finds a certain normal magnitude;
// otherwise the double result or its error is returned unchanged.
ExprValue eval_complex_in_range(const ExprNode& node, const ExprBindings& bindings) {
  ExprValue z = eval_complex(node, bindings);
  if (!z || !outside_normal_range(*z)) return z;
  if (const auto w = settled_in_range(node, bindings)) return w->value;
  return z;
}

ExprBounded eval_bounded_in_range(const ExprNode& node, const ExprBindings& bindings) {
  ExprBounded r = eval_bounded(node, bindings);
  if (!r || !outside_normal_range(r->value)) return r;
  if (const auto w = settled_in_range(node, bindings)) return *w;
  return r;
}

std::optional<WideSums> wide_term_sums(const std::vector<ExprNode>& terms,
                                       const ExprBindings& bindings) {
  // Unlike wide_sum, no rounding term is added to the bounds; the moduli are kept apart for the
  // caller.
  WideSums s{wide(0.0), wide(0.0), wide(0.0)};
  for (const ExprNode& t : terms) {
    const auto x = eval_wide(t, bindings);
    if (!x) return std::nullopt;
    s.value = add(s.value, x->value);
    s.moduli = add(s.moduli, abs_of(x->value), MPFR_RNDU);
    s.bounds = add(s.bounds, x->bound, MPFR_RNDU);
  }
  return s;
}

// A term counts as lost when its double is non-finite or below the normal range and its wide value
// differs, such as a double 0 beside a wide 1e-400. A term whose wide evaluation fails, or that
// really is zero, is passed over.
bool terms_lost_range(const std::vector<ExprNode>& terms, const ExprBindings& bindings) {
  for (const ExprNode& t : terms) {
    const auto v = eval_complex(t, bindings);
    if (!v || !outside_normal_range(*v)) continue;
    const Complex z = *v;
    const auto w = eval_wide(t, bindings);
    if (!w) continue;
    // A real double compares exactly with the wide value; NaN never equals.
    if (std::isnan(z.real()) || z.imag() != 0.0 || mpfr_cmp_d(w->value.get(), z.real()) != 0)
      return true;
  }
  return false;
}

double wide_to_double(const BigFloat& x) { return mpfr_get_d(x.get(), MPFR_RNDN); }
// Rounding toward plus infinity keeps a converted bound an upper bound.
double wide_to_double_up(const BigFloat& x) { return mpfr_get_d(x.get(), MPFR_RNDU); }

}  // namespace jx
