// Arithmetic operators: the slow ladder of + - * /, unary minus, in-place
// add, bitwise or and the integer helpers.
//
// [SECTION] Helpers
// [SECTION] The ladders of + - * /
// [SECTION] Unary minus, in-place add, bitwise or
// [SECTION] Integer and rational helpers
#include "jx/ops.h"

#include <cmath>

#include "jx/mpf.h"
#include "jx/mpf_ops.h"
#include "jx/sym.h"

namespace jx {

// [SECTION] Helpers

namespace {

// A repetition whose result would take more memory than this is refused
// rather than left to end the process when the allocation fails.
constexpr size_t kMaxRepeatBytes = size_t{1} << 31;

bool is_symbolic(const ScriptValue& v) { return v.is_expr() || v.is_poly(); }

// bool, int or float: the pairs that need no rung but the integer and the
// double ones.
bool is_real_scalar(const ScriptValue& v) { return v.is_bool() || v.is_int() || v.is_float(); }
double real_scalar_double(const ScriptValue& v) {
  return v.is_float() ? v.as_float() : v.is_int() ? static_cast<double>(v.as_int()) : (v.as_bool() ? 1.0 : 0.0);
}

ScriptResult no_rung(ArithOp op) { return unsupported_operand(arith_op_text(op)); }

// The last numeric rung: both operands as doubles. For / the divisor is
// converted (and checked for zero) first.
ScriptResult float_rung(ArithOp op, const ScriptValue& a, const ScriptValue& b) {
  if (op == ArithOp::TrueDiv) {
    const double y = JX_TRY(to_float(b));
    if (y == 0.0) return zero_division_error();
    const double x = JX_TRY(to_float(a));
    return ScriptValue::from_float(x / y);
  }
  const double x = JX_TRY(to_float(a));
  const double y = JX_TRY(to_float(b));
  switch (op) {
    case ArithOp::Add: return ScriptValue::from_float(x + y);
    case ArithOp::Sub: return ScriptValue::from_float(x - y);
    default: return ScriptValue::from_float(x * y);
  }
}

// Smith's quotient (p + qi) / (r + si).
ScriptResult complex_quotient(Complex a, Complex b) {
  const double p = a.re, q = a.im, r = b.re, s = b.im;
  if (std::fabs(r) >= std::fabs(s)) {
    if (r == 0.0) return zero_division_error();
    const double t = s / r, den = r + s * t;
    return ScriptValue::from_complex((p + q * t) / den, (q - p * t) / den);
  }
  if (std::fabs(r) <= std::fabs(s)) {
    const double t = r / s, den = r * t + s;
    return ScriptValue::from_complex((p * t + q) / den, (q * t - p) / den);
  }
  return ScriptValue::from_complex(NAN, NAN);  // a NaN in the divisor
}

// `count` copies of a text or of a list's items; n <= 0 gives an empty one.
ScriptResult repeat_str(const std::string& s, int64_t n) {
  if (n <= 0 || s.empty()) return new_str(std::string());
  if (static_cast<uint64_t>(n) > kMaxRepeatBytes / s.size()) {
    return unsupported_error("a repeated sequence beyond 2 GiB");
  }
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) out += s;
  return new_str(std::move(out));
}

ScriptResult repeat_list(const ValueVec& items, int64_t n) {
  if (n <= 0 || items.empty()) return new_list({});
  if (static_cast<uint64_t>(n) > kMaxRepeatBytes / (items.size() * sizeof(ScriptValue))) {
    return unsupported_error("a repeated sequence beyond 2 GiB");
  }
  ValueVec out;
  out.reserve(items.size() * static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) out.insert(out.end(), items.begin(), items.end());
  return new_list(std::move(out));
}

ValueVec concat(const ValueVec& x, const ValueVec& y) {
  ValueVec out;
  out.reserve(x.size() + y.size());
  out.insert(out.end(), x.begin(), x.end());
  out.insert(out.end(), y.begin(), y.end());
  return out;
}

// [SECTION] The ladders of + - * /

ScriptResult add_rungs(const ScriptValue& a, const ScriptValue& b) {
  if (auto p = int_pair(a, b)) {
    int64_t r;
    if (!__builtin_add_overflow(p->first, p->second, &r)) return ScriptValue::from_int(r);
    return int_from_i128(static_cast<__int128>(p->first) + p->second);
  }
  if (auto p = bigint_pair(a, b)) return int_from_bigint(p->first + p->second);
  if (auto p = complex_pair(a, b)) return ScriptValue::from_complex(p->first.re + p->second.re, p->first.im + p->second.im);
  if (a.is_fraction() && b.is_fraction()) return fraction_value(fraction_of(a) + fraction_of(b));  // no copies
  if (auto p = rational_pair(a, b)) return fraction_value(rational_add(std::move(p->first), p->second));
  if (auto p = fraction_float_pair(a, b)) return op_add(p->first, p->second);
  if (is_real_number(a) && is_real_number(b)) return float_rung(ArithOp::Add, a, b);
  if (a.is_str() && b.is_str()) return new_str(str_of(a) + str_of(b));
  if (a.is_list() && b.is_list()) return new_list(concat(seq_of(a), seq_of(b)));
  if (a.is_tuple() && b.is_tuple()) return new_tuple(concat(seq_of(a), seq_of(b)));
  return no_rung(ArithOp::Add);
}

ScriptResult sub_rungs(const ScriptValue& a, const ScriptValue& b) {
  if (auto r = set_binary_op(a, b, ArithOp::Sub)) return std::move(*r);
  if (auto p = int_pair(a, b)) {
    int64_t r;
    if (!__builtin_sub_overflow(p->first, p->second, &r)) return ScriptValue::from_int(r);
    return int_sub_exact(p->first, p->second);
  }
  if (auto p = bigint_pair(a, b)) return int_from_bigint(p->first - p->second);
  if (auto p = complex_pair(a, b)) return ScriptValue::from_complex(p->first.re - p->second.re, p->first.im - p->second.im);
  if (a.is_fraction() && b.is_fraction()) return fraction_value(fraction_of(a) - fraction_of(b));
  if (auto p = rational_pair(a, b)) return fraction_value(rational_sub(p->first, p->second));
  if (auto p = fraction_float_pair(a, b)) return op_sub(p->first, p->second);
  if (is_real_number(a) && is_real_number(b)) return float_rung(ArithOp::Sub, a, b);
  return no_rung(ArithOp::Sub);
}

ScriptResult mul_rungs(const ScriptValue& a, const ScriptValue& b) {
  if (auto p = int_pair(a, b)) {
    int64_t r;
    if (!__builtin_mul_overflow(p->first, p->second, &r)) return ScriptValue::from_int(r);
    return int_from_i128(static_cast<__int128>(p->first) * p->second);
  }
  if (auto p = bigint_pair(a, b)) {
    const mpz_class &x = p->first, &y = p->second;
    // A product of non-zero integers has at least bits(x) + bits(y) - 1 bits:
    // refuse what is sure to exceed the cap before multiplying.
    if (x != 0 && y != 0 &&
        mpz_sizeinbase(x.get_mpz_t(), 2) + mpz_sizeinbase(y.get_mpz_t(), 2) - 1 > kMaxIntBits) {
      return unsupported_error("an integer beyond 64 bits");
    }
    return capped_int_value(x * y);
  }
  if (a.is_complex() || b.is_complex()) {
    if (auto p = complex_pair(a, b)) {
      const double pr = p->first.re, q = p->first.im, r = p->second.re, s = p->second.im;
      return ScriptValue::from_complex(pr * r - q * s, pr * s + q * r);
    }
  }
  if (a.is_fraction() && b.is_fraction()) return fraction_value(fraction_of(a) * fraction_of(b));
  if (auto p = rational_pair(a, b)) return fraction_value(p->first * p->second);
  if (auto p = fraction_float_pair(a, b)) return op_mul(p->first, p->second);
  // Repetition takes an int only (not a bool or a big int).
  if (a.is_str() && b.is_int()) return repeat_str(str_of(a), b.as_int());
  if (a.is_int() && b.is_str()) return repeat_str(str_of(b), a.as_int());
  if (a.is_list() && b.is_int()) return repeat_list(seq_of(a), b.as_int());
  if (a.is_int() && b.is_list()) return repeat_list(seq_of(b), a.as_int());
  if (is_real_number(a) && is_real_number(b)) return float_rung(ArithOp::Mul, a, b);
  return no_rung(ArithOp::Mul);
}

ScriptResult truediv_rungs(const ScriptValue& a, const ScriptValue& b) {
  if (auto p = complex_pair(a, b)) return complex_quotient(p->first, p->second);
  if (auto p = rational_pair(a, b)) {
    if (p->second.is_zero()) return zero_division_error();
    return fraction_value(p->first / p->second);
  }
  if (auto p = fraction_float_pair(a, b)) return op_truediv(p->first, p->second);
  if (auto p = bigint_pair(a, b)) {
    if (p->second == 0) return zero_division_error();
    // The exact quotient, rounded once.
    const double q = rational_from_parts(p->first, p->second).to_double();
    if (std::isinf(q)) return overflow_error();
    return ScriptValue::from_float(q);
  }
  if (is_real_number(a) && is_real_number(b)) return float_rung(ArithOp::TrueDiv, a, b);
  return no_rung(ArithOp::TrueDiv);
}

}  // namespace

ScriptResult detail::arith_slow(ArithOp op, const ScriptValue& a, const ScriptValue& b) {
  // bool, int and float pairs meet no rung but the integer and the double
  // ones: decide them before the ladder.
  if (is_real_scalar(a) && is_real_scalar(b)) {
    if (!a.is_float() && !b.is_float()) {
      switch (op) {
        case ArithOp::Add: return add_rungs(a, b);
        case ArithOp::Sub: return sub_rungs(a, b);
        case ArithOp::Mul: return mul_rungs(a, b);
        default: break;  // TrueDiv: always in doubles
      }
    }
    const double x = real_scalar_double(a), y = real_scalar_double(b);
    switch (op) {
      case ArithOp::Add: return ScriptValue::from_float(x + y);
      case ArithOp::Sub: return ScriptValue::from_float(x - y);
      case ArithOp::Mul: return ScriptValue::from_float(x * y);
      case ArithOp::TrueDiv:
        if (y == 0.0) return zero_division_error();
        return ScriptValue::from_float(x / y);
      default: return no_rung(op);
    }
  }
  if (a.is_mpf() || b.is_mpf()) {
    if (auto r = mpf_binary_op(a, b, op)) return std::move(*r);
  }
  if (is_symbolic(a) || is_symbolic(b)) {
    if (auto r = sym_binary_op(a, b, op)) return std::move(*r);
  }
  switch (op) {
    case ArithOp::Add: return add_rungs(a, b);
    case ArithOp::Sub: return sub_rungs(a, b);
    case ArithOp::Mul: return mul_rungs(a, b);
    case ArithOp::TrueDiv: return truediv_rungs(a, b);
    default: return no_rung(op);
  }
}

// [SECTION] Unary minus, in-place add, bitwise or

ScriptResult op_neg(const ScriptValue& a) {
  switch (a.tag()) {
    case Tag::Bool: return ScriptValue::from_int(a.as_bool() ? -1 : 0);
    case Tag::Int:
      if (a.as_int() == INT64_MIN) return int_from_bigint(-bigint_from_i64(INT64_MIN));
      return ScriptValue::from_int(-a.as_int());
    case Tag::BigInt: return int_from_bigint(-bigint_of(a));
    case Tag::Float: return ScriptValue::from_float(-a.as_float());  // flips the sign bit, NaN included
    case Tag::Complex: return ScriptValue::from_complex(-a.complex_re(), -a.complex_im());
    case Tag::Fraction: return fraction_value(-fraction_of(a));
    case Tag::Expr: return sym_value(sym_neg(expr_of(a)));
    case Tag::Poly:
      if (poly_of(a).exprs) return poly_refusal("__neg__");
      return poly_value(poly_neg(poly_of(a)));
    case Tag::Mpf: {
      const BigFloat& x = mpf_of(a);
      BigFloat r(x.precision());
      mpfr_neg(r.get(), x.get(), MPFR_RNDN);
      return bigfloat_to_value(std::move(r));
    }
    default: return unsupported_operand("unary -");
  }
}

ScriptResult op_iadd(const ScriptValue& a, const ScriptValue& b) {
  if (a.is_list() && (b.is_list() || b.is_tuple())) {
    const ValueVec items = seq_of(b);  // taken first: xs += xs doubles xs
    extend_cloned(list_of(a), items);
    return a;
  }
  return op_add(a, b);
}

ScriptResult op_or(const ScriptValue& a, const ScriptValue& b) {
  if (auto r = set_binary_op(a, b, ArithOp::Or)) return std::move(*r);
  if (a.is_bool() && b.is_bool()) return ScriptValue::from_bool(a.as_bool() || b.as_bool());
  if (auto p = bigint_pair(a, b)) {
    mpz_class r;
    mpz_ior(r.get_mpz_t(), p->first.get_mpz_t(), p->second.get_mpz_t());  // two's complement semantics
    return int_from_bigint(std::move(r));
  }
  if (auto p = int_pair(a, b)) return ScriptValue::from_int(p->first | p->second);
  return unsupported_operand("|");
}

// [SECTION] Integer and rational helpers

ScriptResult capped_int_value(mpz_class n) {
  if (mpz_sizeinbase(n.get_mpz_t(), 2) > kMaxIntBits) return unsupported_error("an integer beyond 64 bits");
  return int_from_bigint(std::move(n));
}

mpz_class bigint_add_i64(const mpz_class& n, int64_t v) { return n + bigint_from_i64(v); }

ScriptValue int_from_i128(__int128 v) {
  if (v >= INT64_MIN && v <= INT64_MAX) return ScriptValue::from_int(static_cast<int64_t>(v));
  // Straight into the limbs of a (recycled) payload: the magnitude's two
  // 64-bit halves.
  static_assert(GMP_LIMB_BITS == 64, "two limbs hold 128 bits");
  const bool negative = v < 0;
  const unsigned __int128 m = negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
  BigIntObj* p = take_bigint_payload();
  mpz_ptr n = p->v.get_mpz_t();
  mp_limb_t* limbs = mpz_limbs_write(n, 2);
  limbs[0] = static_cast<mp_limb_t>(m);
  limbs[1] = static_cast<mp_limb_t>(m >> 64);
  const mp_size_t size = limbs[1] != 0 ? 2 : 1;
  mpz_limbs_finish(n, negative ? -size : size);
  return ScriptValue::adopt(Tag::BigInt, p);
}

ValueVec clone_items(std::span<const ScriptValue> items) { return ValueVec(items.begin(), items.end()); }

void extend_cloned(ValueVec& out, std::span<const ScriptValue> items) { out.insert(out.end(), items.begin(), items.end()); }

Rational rational_from_parts(const mpz_class& num, const mpz_class& den) { return Rational(num, den); }

}  // namespace jx
