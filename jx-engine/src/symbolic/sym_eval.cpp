// Evaluation of expressions in doubles: sym_eval_f64 (symbols from a lookup,
// infinities pass through) and sym_to_f64 (finite values only).
#include <cmath>
#include <limits>

#include "jx/f64.h"
#include "sym_util.h"

namespace jx {

namespace {

// The exact integer exponent n applied to u. While |n| <= 2**53 the double
// (double)n is n itself; beyond, every double is even, so the parity of n is
// applied by hand: (-1)**(2**70 + 1) is -1, not 1.
double integer_power(double u, const mpz_class& n) {
  // bigint_to_double rounds n to the nearest double, so for a wide n, dn can differ from n. For a
  // negative base, the sign then comes from n's own lowest bit.
  const double dn = bigint_to_double(n);
  if (mpz_sizeinbase(n.get_mpz_t(), 2) <= 53 || !(u < 0)) return std::pow(u, dn);
  const double magnitude = std::pow(-u, dn);
  return mpz_odd_p(n.get_mpz_t()) ? -magnitude : magnitude;
}

// Symbols come from the caller's lookup, and an empty lookup leaves every symbol Unbound. Unlike
// FiniteEvaluator, infinite intermediate values are passed on, not rejected.
struct Evaluator {
  const SymbolLookup& lookup;

  Result<double, EvalFailure> run(const SymExpr& e) {
    switch (e.kind()) {
      case SymKind::Number:
        return e.number_value().to_double();
      case SymKind::Pi:
        return 3.141592653589793;
      case SymKind::E:
        return 2.718281828459045;
      case SymKind::Symbol: {
        std::optional<double> v = lookup ? lookup(e.name()) : std::nullopt;
        if (!v) return EvalFailure::Unbound;
        return *v;
      }
      case SymKind::ComplexInfinity:
      case SymKind::NaN:
        // zoo and nan have no double value, so they report Unbound, the same failure as a missing
        // symbol.
        return EvalFailure::Unbound;
      case SymKind::Add: {
        const auto& t = e.items();
        double s = JX_TRY(run(t[0]));
        for (size_t i = 1; i < t.size(); ++i) s += JX_TRY(run(t[i]));
        return s;
      }
      case SymKind::Mul: {
        const auto& f = e.items();
        double p = JX_TRY(run(f[0]));
        for (size_t i = 1; i < f.size(); ++i) p *= JX_TRY(run(f[i]));
        return p;
      }
      case SymKind::Pow:
        return power(e.base(), e.exponent());
      case SymKind::Function: {
        const double u = JX_TRY(run(e.arg()));
        return function(e.function(), u);
      }
    }
    // This is reached only for a kind that the switch does not list.
    return EvalFailure::Undefined;
  }

  // There are three exponent cases. An exact integer goes through integer_power, so (-8)**3 stays
  // real, and exactly 1/2 uses sqrt. Any other exponent is evaluated and passed to pow_f64.
  Result<double, EvalFailure> power(const SymExpr& b, const SymExpr& ex) {
    const double u = JX_TRY(run(b));
    if (symu::is_integer_number(ex)) {
      const mpz_class& n = ex.number_value().q().get_num();
      if (u == 0 && sgn(n) < 0) return EvalFailure::Undefined;
      return integer_power(u, n);
    }
    if (symu::is_num(ex, 1, 2)) {
      // -0.0 is not below zero, so it passes and std::sqrt gives -0.0.
      if (u < 0) return EvalFailure::NotReal;
      return std::sqrt(u);
    }
    const double v = JX_TRY(run(ex));
    if (u == 0 && v < 0) return EvalFailure::Undefined;
    // A negative base with a finite non-integer exponent has no real value: (-8)**(1/3), evaluated
    // as (-8)**0.333..., is NotReal. An infinite exponent is left to pow_f64.
    if (std::isfinite(v) && v != std::floor(v) && u < 0) return EvalFailure::NotReal;
    return pow_f64(u, v);
  }

  // Csc and Cot fail only when sin(u) is exactly 0, as at u = 0; the double nearest pi gives a
  // tiny nonzero sine. Log of 0 returns -infinity rather than failing.
  static Result<double, EvalFailure> function(FunctionKind k, double u) {
    switch (k) {
      case FunctionKind::Sin: return std::sin(u);
      case FunctionKind::Cos: return std::cos(u);
      case FunctionKind::Tan: return std::tan(u);
      case FunctionKind::Sec: return 1 / std::cos(u);
      case FunctionKind::Csc:
        if (std::sin(u) == 0) return EvalFailure::Undefined;
        return 1 / std::sin(u);
      case FunctionKind::Cot:
        if (std::sin(u) == 0) return EvalFailure::Undefined;
        return std::cos(u) / std::sin(u);
      case FunctionKind::Asin:
        if (std::fabs(u) > 1) return EvalFailure::NotReal;
        return std::asin(u);
      case FunctionKind::Acos:
        if (std::fabs(u) > 1) return EvalFailure::NotReal;
        return std::acos(u);
      case FunctionKind::Atan: return std::atan(u);
      case FunctionKind::Sinh: return sinh_f64(u);
      case FunctionKind::Cosh: return cosh_f64(u);
      case FunctionKind::Tanh: return tanh_f64(u);
      case FunctionKind::Exp: return exp_f64(u);
      case FunctionKind::Log:
        if (u < 0) return EvalFailure::NotReal;
        if (u == 0) return -HUGE_VAL;
        return log_f64(u);
      case FunctionKind::Abs: return std::fabs(u);
    }
    return EvalFailure::Undefined;
  }
};

// sym_to_f64's walk: the first failure is returned at once and every node's
// value must be finite.
struct FiniteEvaluator {
  // This is a pointer, so the one-argument sym_to_f64 can pass nullptr. Both the pointer and the
  // function it points to are tested before a call.
  const SymbolLookup* lookup;

  // Turns any infinity or NaN into Undefined. It wraps the values computed below, so a non-finite
  // double from those nodes becomes a failure and is not returned.
  static Result<double, F64Failure> finite(double v) {
    if (!std::isfinite(v)) return F64Failure::Undefined;
    return v;
  }

  Result<double, F64Failure> run(const SymExpr& e) {
    switch (e.kind()) {
      case SymKind::Number:
        return finite(e.number_value().to_double());
      case SymKind::Pi:
        return 3.141592653589793;
      case SymKind::E:
        return 2.718281828459045;
      case SymKind::Symbol: {
        std::optional<double> v = lookup && *lookup ? (*lookup)(e.name()) : std::nullopt;
        if (!v) return F64Failure::Undefined;
        return finite(*v);
      }
      case SymKind::ComplexInfinity:
      case SymKind::NaN:
        return F64Failure::Undefined;
      case SymKind::Add: {
        // Starts from 0.0 here, and from 1.0 for products, so no item is read before the loop. The
        // check on the total catches overflow from finite items, such as 1e308 + 1e308.
        double s = 0.0;
        for (const auto& t : e.items()) s += JX_TRY(run(t));
        return finite(s);
      }
      case SymKind::Mul: {
        double p = 1.0;
        for (const auto& f : e.items()) p *= JX_TRY(run(f));
        return finite(p);
      }
      case SymKind::Pow:
        return power(e.base(), e.exponent());
      case SymKind::Function: {
        const double x = JX_TRY(run(e.arg()));
        return function(e.function(), x);
      }
    }
    return F64Failure::Undefined;
  }

  Result<double, F64Failure> power(const SymExpr& base, const SymExpr& ex) {
    const double b = JX_TRY(run(base));
    if (symu::is_integer_number(ex)) {
      const mpz_class& n = ex.number_value().q().get_num();
      // Integer exponents must fit an int; a larger one is Undefined here, although Evaluator
      // accepts it.
      if (!mpz_fits_sint_p(n.get_mpz_t())) return F64Failure::Undefined;
      const long k = mpz_get_si(n.get_mpz_t());
      if (b == 0 && k < 0) return F64Failure::Undefined;
      // k converts to double exactly, so std::pow sees the true integer and keeps the sign of a
      // negative base with an odd k.
      return finite(std::pow(b, static_cast<double>(k)));
    }
    if (symu::is_num(ex, 1, 2)) {
      if (b < 0) return F64Failure::NotReal;
      return finite(std::sqrt(b));
    }
    const double e = JX_TRY(run(ex));
    // Here the non-integer test comes before the zero-base test and uses trunc. An infinite
    // exponent equals its trunc, so it is not NotReal.
    if (b < 0 && e != std::trunc(e)) return F64Failure::NotReal;
    if (b == 0 && e < 0) return F64Failure::Undefined;
    return finite(pow_f64(b, e));
  }

  static Result<double, F64Failure> function(FunctionKind k, double x) {
    switch (k) {
      case FunctionKind::Sin: return finite(std::sin(x));
      case FunctionKind::Cos: return finite(std::cos(x));
      case FunctionKind::Tan: return finite(std::tan(x));
      case FunctionKind::Sec: return finite(1 / std::cos(x));
      // Csc and Cot have no separate check: a zero sine gives an infinity, which finite reports as
      // Undefined.
      case FunctionKind::Csc: return finite(1 / std::sin(x));
      case FunctionKind::Cot: return finite(std::cos(x) / std::sin(x));
      case FunctionKind::Asin:
        if (std::fabs(x) > 1) return F64Failure::NotReal;
        return finite(std::asin(x));
      case FunctionKind::Acos:
        if (std::fabs(x) > 1) return F64Failure::NotReal;
        return finite(std::acos(x));
      case FunctionKind::Atan: return finite(std::atan(x));
      case FunctionKind::Sinh: return finite(sinh_f64(x));
      case FunctionKind::Cosh: return finite(cosh_f64(x));
      case FunctionKind::Tanh: return finite(tanh_f64(x));
      case FunctionKind::Exp: return finite(exp_f64(x));
      case FunctionKind::Log:
        if (x < 0) return F64Failure::NotReal;
        // Log of 0 is Undefined here, where Evaluator returns -infinity.
        if (x == 0) return F64Failure::Undefined;
        return finite(log_f64(x));
      // The argument was already checked finite, so its absolute value is finite too.
      case FunctionKind::Abs: return std::fabs(x);
    }
    return F64Failure::Undefined;
  }
};

}  // namespace

// The failures are EvalFailure values, which tell an unbound symbol apart from Undefined and
// NotReal results.
Result<double, EvalFailure> sym_eval_f64(const SymExpr& e, const SymbolLookup& lookup) {
  return Evaluator{lookup}.run(e);
}

Result<double, F64Failure> sym_to_f64(const SymExpr& e, const SymbolLookup& lookup) {
  return FiniteEvaluator{&lookup}.run(e);
}

// With no lookup every symbol fails, so only an expression without symbols gives a value. The kind
// of failure is dropped.
std::optional<double> sym_to_f64(const SymExpr& e) {
  auto r = FiniteEvaluator{nullptr}.run(e);
  if (!r) return std::nullopt;
  return *r;
}

}  // namespace jx
