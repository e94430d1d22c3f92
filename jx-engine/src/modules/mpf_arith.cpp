// Multi-precision arithmetic: the mpf rung of + - * / and **.
//
// Every operation runs at 64 bits beyond the working precision (117 bits at
// double precision) and is rounded once more to the working precision by
// bigfloat_to_value, so a chain of operations rounds after every step.
#include <cmath>

#include "jx/float_cast.h"
#include "jx/mpf.h"
#include "jx/mpf_ops.h"

namespace jx {

namespace {

// Integer exponents below this magnitude use the integer power.
constexpr double kIntegerPowerBound = 1e9;

// A value as a BigFloat: an mpf in place, anything else converted into
// `tmp`; nullptr for non-numbers.
const BigFloat* operand(const ScriptValue& v, std::optional<BigFloat>& tmp) {
  if (v.is_mpf()) return &mpf_of(v);
  tmp = value_to_bigfloat(v);
  return tmp ? &*tmp : nullptr;
}

uint64_t operation_precision() {
  const uint64_t wp = std::max<uint64_t>(working_precision(), 53);
  return std::min<uint64_t>(wp, kMaxPrecisionBits) + 64;
}

// x ** y at q bits into r.
Result<Unit> mpf_power(BigFloat& r, const BigFloat& x, const BigFloat& y, uint64_t q) {
  if (mpfr_integer_p(y.get())) {
    const double t = bigfloat_to_f64(y);
    if (std::fabs(t) < kIntegerPowerBound) {
      if (x.is_zero() && t < 0) return zero_division_error();
      const auto n = saturating_cast<int64_t>(t);
      mpfr_pow_ui(r.get(), x.get(), static_cast<unsigned long>(n < 0 ? -n : n), MPFR_RNDN);
      if (n < 0) mpfr_ui_div(r.get(), 1, r.get(), MPFR_RNDN);
      return Unit{};
    }
  }
  // A non-integer, NaN, infinite or huge exponent.
  if (x.is_nan() || (x.is_inf() && x.sign() > 0)) {
    r = mp_pow(x, y, q);
    return Unit{};
  }
  if (x.is_inf() || mpfr_signbit(x.get())) return unsupported_error("a complex power (mpc) of a negative mpf");
  if (!x.is_zero()) {
    r = mp_pow(x, y, q);
    return Unit{};
  }
  // x is +0.
  if (y.is_inf() ? y.sign() < 0 : (!y.is_nan() && mpfr_sgn(y.get()) < 0)) return zero_division_error();
  mpfr_set_zero(r.get(), 1);
  return Unit{};
}

}  // namespace

std::optional<ScriptResult> mpf_binary_op(const ScriptValue& left, const ScriptValue& right, ArithOp op) {
  if (!left.is_mpf() && !right.is_mpf()) return std::nullopt;
  if (op == ArithOp::Or) return std::nullopt;
  if (left.is_complex() || right.is_complex()) return std::nullopt;
  std::optional<BigFloat> tl, tr;
  const BigFloat* x = operand(left, tl);
  const BigFloat* y = x ? operand(right, tr) : nullptr;
  if (!x || !y) return ScriptResult(type_error("unsupported operand type(s) for " + std::string(arith_op_text(op))));

  const uint64_t q = operation_precision();
  BigFloat r(q);
  switch (op) {
    case ArithOp::Add: mpfr_add(r.get(), x->get(), y->get(), MPFR_RNDN); break;
    case ArithOp::Sub: mpfr_sub(r.get(), x->get(), y->get(), MPFR_RNDN); break;
    case ArithOp::Mul: mpfr_mul(r.get(), x->get(), y->get(), MPFR_RNDN); break;
    case ArithOp::TrueDiv:
      if (y->is_zero()) return ScriptResult(zero_division_error());
      mpfr_div(r.get(), x->get(), y->get(), MPFR_RNDN);
      break;
    default: {
      auto p = mpf_power(r, *x, *y, q);
      if (!p) return ScriptResult(p.take_error());
    }
  }
  return ScriptResult(bigfloat_to_value(std::move(r)));
}

}  // namespace jx
