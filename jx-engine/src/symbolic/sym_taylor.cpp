// Truncated Taylor series of expressions along a direction (automatic
// differentiation in doubles) and the directional derivative built on them.
//
// Every series of one evaluation has the same order R (R + 1 coefficients).
// Each operation makes a new series in O(R^2); the recurrences are the
// classical ones for products, reciprocals, real powers, exp, log, sin/cos
// and the inverse functions as integrals of their derivatives. Sums are taken
// in ascending index, as written, so results are reproducible to the bit.
#include <cmath>

#include "jx/f64.h"
#include "sym_util.h"

namespace jx {

namespace {

using SeriesResult = Result<Series, EvalFailure>;

// Coefficient 0 holds the value and all higher ones are 0; the series has order + 1 entries.
Series series_constant(double x, size_t order) {
  Series s(order + 1, 0.0);
  s[0] = x;
  return s;
}

// The truncated Cauchy product c_k = sum of a_j * b_(k-j), sized by a, so b must be at least as
// long.
Series series_product(const Series& a, const Series& b) {
  Series c(a.size(), 0.0);
  for (size_t k = 0; k < a.size(); ++k) {
    double sum = 0.0;
    for (size_t j = 0; j <= k; ++j) sum += a[j] * b[k - j];
    c[k] = sum;
  }
  return c;
}

// From b*q = 1: q_0 = 1/b_0 and q_i = -(sum of b_k * q_(i-k), k = 1..i) / b_0. For b = 1 + t this
// gives 1, -1, 1, -1; a zero value has no reciprocal.
SeriesResult series_reciprocal(const Series& b) {
  if (b[0] == 0) return EvalFailure::Undefined;
  Series q(b.size(), 0.0);
  q[0] = 1 / b[0];
  for (size_t i = 1; i < b.size(); ++i) {
    double sum = 0.0;
    for (size_t k = 1; k <= i; ++k) sum += b[k] * q[i - k];
    q[i] = -sum / b[0];
  }
  return q;
}

// From a*p' = r*a'*p: i*a_0*p_i = sum of (k*r - (i-k)) * a_k * p_(i-k). For a = 1 + t and r = 1/2,
// p_1 = 0.5 * 1 * 1 / 1 = 0.5, as in sqrt(1 + t).
SeriesResult series_power_real(const Series& a, double r) {
  if (a[0] == 0) return EvalFailure::Undefined;
  Series p(a.size(), 0.0);
  p[0] = pow_f64(a[0], r);
  for (size_t i = 1; i < a.size(); ++i) {
    double sum = 0.0;
    for (size_t k = 1; k <= i; ++k) {
      sum += (static_cast<double>(k) * r - static_cast<double>(i - k)) * a[k] * p[i - k];
    }
    p[i] = sum / (static_cast<double>(i) * a[0]);
  }
  return p;
}

// F with F_0 = start and F' = g * a'.
Series series_integral(const Series& a, const Series& g, double start) {
  Series f(a.size(), 0.0);
  f[0] = start;
  for (size_t i = 1; i < a.size(); ++i) {
    double sum = 0.0;
    // Matching coefficients of f' = g*a' gives i*f_i = sum of k * a_k * g_(i-k).
    for (size_t k = 1; k <= i; ++k) sum += static_cast<double>(k) * a[k] * g[i - k];
    f[i] = sum / static_cast<double>(i);
  }
  return f;
}

// The integral recurrence with g = e itself, since exp' = exp * a'; for a = t, e_1 = 1 and e_2 =
// (1*1*e_1)/2 = 0.5.
Series series_exp(const Series& a) {
  Series e(a.size(), 0.0);
  e[0] = exp_f64(a[0]);
  for (size_t i = 1; i < a.size(); ++i) {
    double sum = 0.0;
    for (size_t k = 1; k <= i; ++k) sum += static_cast<double>(k) * a[k] * e[i - k];
    e[i] = sum / static_cast<double>(i);
  }
  return e;
}

struct SinCosSeries {
  Series s, c;
};

// sin and cos of a (sinh and cosh when hyperbolic), filled together.
SinCosSeries series_sin_cos(const Series& a, bool hyperbolic) {
  // s' = c*a' and c' = -s*a' (+s*a' when hyperbolic); each new coefficient needs only earlier ones
  // of the other series, so both fill in one loop.
  SinCosSeries r{Series(a.size(), 0.0), Series(a.size(), 0.0)};
  r.s[0] = hyperbolic ? sinh_f64(a[0]) : std::sin(a[0]);
  r.c[0] = hyperbolic ? cosh_f64(a[0]) : std::cos(a[0]);
  for (size_t i = 1; i < a.size(); ++i) {
    double ss = 0.0, cs = 0.0;
    for (size_t k = 1; k <= i; ++k) {
      ss += static_cast<double>(k) * a[k] * r.c[i - k];
      cs += static_cast<double>(k) * a[k] * r.s[i - k];
    }
    r.s[i] = ss / static_cast<double>(i);
    r.c[i] = (hyperbolic ? cs : -cs) / static_cast<double>(i);
  }
  return r;
}

Series series_negate(Series a) {
  for (double& x : a) x = -x;
  return a;
}

Series series_scale(Series a, double x) {
  for (double& c : a) c *= x;
  return a;
}

Series series_add(Series a, const Series& b) {
  for (size_t i = 0; i < a.size(); ++i) a[i] += b[i];
  return a;
}

Series series_sub(Series a, const Series& b) {
  for (size_t i = 0; i < a.size(); ++i) a[i] -= b[i];
  return a;
}

// Exponents up to this are applied as that many products, one factor at a
// time; larger ones by squaring, so x**4000000000 costs about 64 products
// instead of four billion.
constexpr uint64_t kDirectPowerLimit = 64;

// b**n for 0 <= n < 2**32.
Series series_integer_power(const Series& b, uint64_t n) {
  // r starts as the constant 1, so n = 0 gives 1 even for a zero base.
  Series r = series_constant(1.0, b.size() - 1);
  if (n <= kDirectPowerLimit) {
    for (uint64_t i = 0; i < n; ++i) r = series_product(r, b);
    return r;
  }
  Series square = b;
  for (;;) {
    // Binary exponentiation for n > 64: n = 5 (binary 101) takes r = b, then square = b**2, b**4,
    // and finally r = b * b**4.
    if (n & 1) r = series_product(r, square);
    n >>= 1;
    if (n == 0) return r;
    square = series_product(square, square);
  }
}

struct TaylorWalk {
  // lookup gives each symbol's value and direction; it may be empty, in which case every symbol is
  // unbound.
  const SeriesLookup& lookup;
  size_t order;

  SeriesResult run(const SymExpr& e) {
    switch (e.kind()) {
      case SymKind::Number: return series_constant(e.number_value().to_double(), order);
      case SymKind::Pi: return series_constant(3.141592653589793, order);
      case SymKind::E: return series_constant(2.718281828459045, order);
      case SymKind::Symbol: {
        const auto vd = lookup ? lookup(e.name()) : std::nullopt;
        if (!vd) return EvalFailure::Unbound;
        Series s = series_constant(vd->first, order);
        // Coefficient 1 is the direction, so the series follows value + t * direction; with order
        // 0 only the value is kept.
        if (order > 0) s[1] = vd->second;
        return s;
      }
      case SymKind::ComplexInfinity:
      case SymKind::NaN: return EvalFailure::Unbound;
      case SymKind::Add: {
        Series sum(order + 1, 0.0);
        // Terms are added one by one in stored order, starting from the zero series.
        for (const SymExpr& t : e.items()) sum = series_add(std::move(sum), JX_TRY(run(t)));
        return sum;
      }
      case SymKind::Mul: {
        Series product = series_constant(1.0, order);
        for (const SymExpr& f : e.items()) product = series_product(product, JX_TRY(run(f)));
        return product;
      }
      case SymKind::Pow: return power(e.base(), e.exponent());
      case SymKind::Function: {
        const Series a = JX_TRY(run(e.arg()));
        return function(e.function(), a);
      }
    }
    return EvalFailure::Unbound;
  }

  SeriesResult power(const SymExpr& base, const SymExpr& exponent) {
    const Series b = JX_TRY(run(base));
    if (exponent.is_number()) {
      const Rational& r = exponent.number_value();
      if (r.is_integer()) {
        const mpz_class n = abs(r.num());
        // Exponents of 2**32 or more fail as Overflow here, which keeps the precondition of
        // series_integer_power.
        if (mpz_sizeinbase(n.get_mpz_t(), 2) > 32) return EvalFailure::Overflow;  // n >= 2**32
        const Series p = series_integer_power(b, mpz_get_ui(n.get_mpz_t()));
        if (r.sign() >= 0) return p;
        // A negative integer exponent is the reciprocal of the positive power and fails as
        // Undefined where that power's value is 0.
        return series_reciprocal(p);
      }
      // A non-integer exponent needs a nonnegative base value; a zero base then fails as Undefined
      // in series_power_real.
      if (b[0] < 0) return EvalFailure::NotReal;
      return series_power_real(b, r.to_double());
    }
    // base**x = exp(x * log(base)): the logarithm's rules decide the base.
    const Series l = JX_TRY(run(sym_apply_function(FunctionKind::Log, base)));
    const Series x = JX_TRY(run(exponent));
    // For x**x this is exp(x * log(x)), so a base whose value is not positive fails through the
    // Log case.
    return series_exp(series_product(x, l));
  }

  SeriesResult function(FunctionKind k, const Series& a) const {
    switch (k) {
      case FunctionKind::Sin: return series_sin_cos(a, false).s;
      case FunctionKind::Cos: return series_sin_cos(a, false).c;
      case FunctionKind::Tan: {
        const SinCosSeries sc = series_sin_cos(a, false);
        // tan = sin * (1/cos), failing as Undefined where cos is exactly 0.
        return series_product(sc.s, JX_TRY(series_reciprocal(sc.c)));
      }
      case FunctionKind::Sec: return series_reciprocal(series_sin_cos(a, false).c);
      case FunctionKind::Csc: return series_reciprocal(series_sin_cos(a, false).s);
      case FunctionKind::Cot: {
        const SinCosSeries sc = series_sin_cos(a, false);
        return series_product(sc.c, JX_TRY(series_reciprocal(sc.s)));
      }
      case FunctionKind::Sinh: return series_sin_cos(a, true).s;
      case FunctionKind::Cosh: return series_sin_cos(a, true).c;
      case FunctionKind::Tanh: {
        const SinCosSeries sc = series_sin_cos(a, true);
        return series_product(sc.s, JX_TRY(series_reciprocal(sc.c)));
      }
      case FunctionKind::Asin:
      case FunctionKind::Acos: {
        // The derivative 1/sqrt(1 - a**2) is infinite at +-1.
        if (std::fabs(a[0]) >= 1) return EvalFailure::NotReal;
        const Series one_minus_square = series_sub(series_constant(1.0, order), series_product(a, a));
        const Series w = JX_TRY(series_power_real(one_minus_square, -0.5));
        Series asin = series_integral(a, w, std::asin(a[0]));
        if (k == FunctionKind::Asin) return asin;
        // acos has the negated derivative of asin but its own value at a[0], so the constant term
        // is replaced.
        Series acos = series_negate(std::move(asin));
        acos[0] = std::acos(a[0]);
        return acos;
      }
      case FunctionKind::Atan: {
        const Series one_plus_square = series_add(series_constant(1.0, order), series_product(a, a));
        return series_integral(a, JX_TRY(series_reciprocal(one_plus_square)), std::atan(a[0]));
      }
      case FunctionKind::Exp: return series_exp(a);
      case FunctionKind::Log:
        if (a[0] == 0) return EvalFailure::Undefined;
        if (a[0] < 0) return EvalFailure::NotReal;
        // log' = a'/a, integrated from log of the value.
        return series_integral(a, JX_TRY(series_reciprocal(a)), log_f64(a[0]));
      case FunctionKind::Abs: {
        // Abs has no derivative at 0, so that point fails.
        if (a[0] == 0) return EvalFailure::Unbound;
        const double sign = a[0] > 0 ? 1.0 : a[0] < 0 ? -1.0 : NAN;
        // Near a nonzero value |a| equals a times that value's sign, so every coefficient is
        // scaled by it.
        return series_scale(a, sign);
      }
    }
    // Reached only for a kind outside the listed ones.
    return EvalFailure::Unbound;
  }
};

}  // namespace

// A fresh walker per call carries the lookup and the order through the recursion.
Result<Series, EvalFailure> taylor_series(const SymExpr& e, const SeriesLookup& lookup, size_t order) {
  return TaylorWalk{lookup, order}.run(e);
}

// Unbound has no message of its own and falls through to the generic ValueError text.
ScriptError symu::series_failure_error(EvalFailure f) {
  switch (f) {
    case EvalFailure::Undefined: return zero_division_error();
    case EvalFailure::NotReal: return value_error("the expression is not real there");
    case EvalFailure::Overflow: return value_error("the expression is not defined there (OverflowError)");
    case EvalFailure::Unbound: break;
  }
  return value_error("the expression is not defined there (ValueError)");
}

Result<double> directional_derivative(const SymExpr& e, const VariableNames& names, std::span<const double> values,
                                      std::span<const double> directions, size_t n) {
  // The first entry with the name decides; an index beyond either span leaves that symbol unbound.
  const SeriesLookup lookup = [&](const std::string& name) -> std::optional<std::pair<double, double>> {
    for (size_t i = 0; i < names.size(); ++i) {
      if (*names[i] != name) continue;
      if (i < values.size() && i < directions.size()) return std::pair{values[i], directions[i]};
      return std::nullopt;
    }
    return std::nullopt;
  };
  auto series = taylor_series(e, lookup, n);
  if (!series) return symu::series_failure_error(series.error());
  // Coefficient n is the n-th derivative along the direction divided by n!, so it is multiplied
  // back: for n = 2, coefficient 2 is f''/2 and the factorial is 2; n = 0 returns the value
  // itself.
  double factorial = 1.0;
  for (size_t i = 2; i <= n; ++i) factorial *= static_cast<double>(i);
  return (*series)[n] * factorial;
}

}  // namespace jx
