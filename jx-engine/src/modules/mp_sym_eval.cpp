// Multi-precision evaluation of symbolic expressions: sym_eval_bigfloat and
// mp_apply_function.
//
// Each node is computed at the thread's working precision, read when the node
// starts; numeric literals keep the precision the expression function was
// made with. Failures are codes, never script errors: the expression function
// that called us words them.
#include <cmath>
#include <limits>

#include "jx/float_cast.h"
#include "jx/mpmath.h"
#include "jx/num.h"
#include "jx/sym.h"

namespace jx {

namespace {

using MpEval = Result<BigFloat, MpEvalFailure>;

// A finite zero of either sign.
bool finite_zero(const BigFloat& x) { return x.is_zero(); }
// The sign bit of a number that is not NaN: negative numbers, -0 and -inf.
bool negative_sign(const BigFloat& x) { return !x.is_nan() && mpfr_signbit(x.get()) != 0; }

BigFloat one_over(const BigFloat& x, uint64_t wp) {
  BigFloat r(wp);
  mpfr_ui_div(r.get(), 1, x.get(), MPFR_RNDN);
  return r;
}

// base ** |n| at wp, inverted at wp when n < 0.
BigFloat integer_power(const BigFloat& base, int64_t n, uint64_t wp) {
  // |INT64_MIN| is 2^63, which an unsigned 64-bit long holds.
  const unsigned long magnitude = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  BigFloat r(wp);
  mpfr_pow_ui(r.get(), base.get(), magnitude, MPFR_RNDN);
  if (n < 0) return one_over(r, wp);
  return r;
}

struct MpEvaluator {
  const MpEnv& env;
  uint64_t literal_bits;  // the creation precision, at least 1

  MpEval run(const SymExpr& e) {
    const uint64_t wp = working_precision();
    switch (e.kind()) {
      case SymKind::Number: return number(e.number_value(), wp);
      case SymKind::Pi: return round_bigfloat(mp_pi(wp), wp);
      case SymKind::E: return round_bigfloat(mp_e(wp), wp);
      case SymKind::Symbol: {
        const std::string& name = e.name();
        for (size_t i = 0; i < env.names.size(); ++i) {
          if (*env.names[i] != name) continue;
          if (i >= env.values.size()) return MpEvalFailure::NoValue;
          return env.values[i];
        }
        return MpEvalFailure::NoValue;
      }
      case SymKind::ComplexInfinity:
      case SymKind::NaN: return MpEvalFailure::NoValue;
      case SymKind::Add:
      case SymKind::Mul: {
        const bool sum = e.kind() == SymKind::Add;
        const auto& items = e.items();
        BigFloat total = JX_TRY(run(items[0]));
        for (size_t i = 1; i < items.size(); ++i) {
          const BigFloat next = JX_TRY(run(items[i]));
          BigFloat r(wp);
          (sum ? mpfr_add : mpfr_mul)(r.get(), total.get(), next.get(), MPFR_RNDN);
          total = std::move(r);
        }
        return total;
      }
      case SymKind::Function: {
        const BigFloat x = JX_TRY(run(e.arg()));
        return round_bigfloat(JX_TRY(mp_apply_function(e.function(), x, wp)), wp);
      }
      case SymKind::Pow: return power(e.base(), e.exponent(), wp);
    }
    return MpEvalFailure::NoValue;
  }

  // p/q: p rounded to the creation precision; a fraction divided with 64
  // guard bits and rounded to it.
  MpEval number(const Rational& r, uint64_t wp) const {
    BigFloat n = round_bigfloat(bigint_to_bigfloat(r.num(), wp), literal_bits);
    if (r.is_integer()) return n;
    const BigFloat d = bigint_to_bigfloat(r.den(), wp);
    BigFloat q(literal_bits + 64);
    mpfr_div(q.get(), n.get(), d.get(), MPFR_RNDN);
    return round_bigfloat(std::move(q), literal_bits);
  }

  MpEval power(const SymExpr& base_node, const SymExpr& exponent, uint64_t wp) {
    const BigFloat base = JX_TRY(run(base_node));
    if (exponent.is_number() && exponent.number_value().is_integer()) {
      const mpz_class n = exponent.number_value().num();
      if (!bigint_fits_i64(n)) return MpEvalFailure::Overflow;
      const int64_t k = bigint_get_i64(n);
      if (finite_zero(base) && k < 0) return MpEvalFailure::ZeroDivision;
      return integer_power(base, k, wp);
    }
    if (exponent.is_number() && exponent.number_value() == Rational::from_ints(1, 2)) {
      if (negative_sign(base)) return MpEvalFailure::NotReal;
      BigFloat r(wp);
      mpfr_sqrt(r.get(), base.get(), MPFR_RNDN);
      return r;
    }
    const BigFloat ex = JX_TRY(run(exponent));
    if (base.is_nan() || (base.sign() > 0)) return round_bigfloat(mp_pow(base, ex, wp), wp);
    if (!finite_zero(base)) {
      // A negative base, -inf included: only whole exponents have a real value.
      if (!ex.is_finite() || !mpfr_integer_p(ex.get())) return MpEvalFailure::NotReal;
      return integer_power(base, saturating_cast<int64_t>(bigfloat_to_f64(ex)), wp);
    }
    // 0 ** e.
    if (ex.is_inf() ? negative_sign(ex) : (ex.is_finite() && negative_sign(ex))) return MpEvalFailure::ZeroDivision;
    BigFloat r(wp);
    mpfr_set_ui(r.get(), ex.is_finite() && ex.is_zero() ? 1 : 0, MPFR_RNDN);
    return r;
  }
};

}  // namespace

MpEval sym_eval_bigfloat(const SymExpr& e, const MpEnv& env, uint64_t b) {
  return MpEvaluator{env, std::max<uint64_t>(b, 1)}.run(e);
}

MpEval mp_apply_function(FunctionKind kind, const BigFloat& x, uint64_t wp) {
  BigFloat r(wp);
  switch (kind) {
    case FunctionKind::Sin: return mp_sin(x, wp);
    case FunctionKind::Cos: return mp_cos(x, wp);
    case FunctionKind::Tan: mpfr_tan(r.get(), x.get(), MPFR_RNDN); return r;
    case FunctionKind::Sec: return one_over(mp_cos(x, wp), wp);
    case FunctionKind::Csc:
    case FunctionKind::Cot: {
      const BigFloat s = mp_sin(x, wp);
      if (finite_zero(s)) return MpEvalFailure::ZeroDivision;
      if (kind == FunctionKind::Csc) return one_over(s, wp);
      mpfr_div(r.get(), mp_cos(x, wp).get(), s.get(), MPFR_RNDN);
      return r;
    }
    case FunctionKind::Asin:
    case FunctionKind::Acos:
      if (std::fabs(bigfloat_to_f64(x)) > 1) return MpEvalFailure::NotReal;
      (kind == FunctionKind::Asin ? mpfr_asin : mpfr_acos)(r.get(), x.get(), MPFR_RNDN);
      return r;
    case FunctionKind::Atan: mpfr_atan(r.get(), x.get(), MPFR_RNDN); return r;
    case FunctionKind::Sinh: mpfr_sinh(r.get(), x.get(), MPFR_RNDN); return r;
    case FunctionKind::Cosh: mpfr_cosh(r.get(), x.get(), MPFR_RNDN); return r;
    case FunctionKind::Tanh: mpfr_tanh(r.get(), x.get(), MPFR_RNDN); return r;
    case FunctionKind::Exp: return mp_exp(x, wp);
    case FunctionKind::Log:
      // NaN stays NaN and +inf gives +inf (MPFR's own answers); -0, -inf
      // and negative numbers have no real logarithm; +0 gives -inf.
      if (negative_sign(x)) return MpEvalFailure::NotReal;
      mpfr_log(r.get(), x.get(), MPFR_RNDN);
      return r;
    case FunctionKind::Abs: mpfr_abs(r.get(), x.get(), MPFR_RNDN); return r;
  }
  return MpEvalFailure::NoValue;
}

}  // namespace jx
