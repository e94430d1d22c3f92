// Arithmetic operators of the script language: binary + - * /, unary -,
// the in-place += of lists, binary |, and the operand pairings and set
// operators that their ladders share.
//
// [SECTION] Binary arithmetic: op_add, op_sub, op_mul, op_truediv
// [SECTION] Unary minus, in-place add, bitwise or
// [SECTION] Operand pairing (operand_pairs.cpp) and set operators (set_ops.cpp)
// [SECTION] Integer and rational helpers
//
// Each binary operator charges one work step before it looks at its operands,
// then walks a fixed ladder: an mpf operand (not with a complex) goes to
// mpf_binary_op, an Expr or Poly operand to sym_binary_op, then the
// operator's own rungs (integers exact and growing into big ints, Fractions
// exact, complex spreading, everything else in doubles); no rung gives Type
// "unsupported operand for {}" with the operator's text. Two ints, two floats
// and an int with a float are decided inline here; every other pair goes to
// the one slow function of the family in ops.cpp.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "jx/arith_op.h"
#include "jx/budget.h"
#include "jx/convert.h"  // Complex
#include "jx/rational.h"
#include "jx/value.h"

namespace jx {

// An int when v fits 64 bits, else a big int: the exact result of a 64-bit
// sum, difference or product that overflowed.
ScriptValue int_from_i128(__int128 v);

namespace detail {
// The ladder of op (Add, Sub, Mul or TrueDiv) after the work charge, for
// every pair the inline paths do not decide.
ScriptResult arith_slow(ArithOp op, const ScriptValue& a, const ScriptValue& b);

// Both operands an int or a float and at least one a float: the doubles.
inline bool int_float_mix(const ScriptValue& a, const ScriptValue& b, double& x, double& y) {
  if (a.is_float()) {
    if (!b.is_int()) return false;
    x = a.as_float();
    y = static_cast<double>(b.as_int());
    return true;
  }
  if (b.is_float() && a.is_int()) {
    x = static_cast<double>(a.as_int());
    y = b.as_float();
    return true;
  }
  return false;
}
}  // namespace detail

// [SECTION] Binary arithmetic

// a + b. Two ints overflow into a big int; str + str, list + list and
// tuple + tuple concatenate; a Fraction with a float adds the two floats
// (charging a second step).
inline ScriptResult op_add(const ScriptValue& a, const ScriptValue& b) {
  JX_CHECK(charge_work());
  double x, y;
  if (a.tag() == b.tag()) {
    if (a.is_int()) {
      int64_t r;
      if (!__builtin_add_overflow(a.as_int(), b.as_int(), &r)) return ScriptValue::from_int(r);
      return int_from_i128(static_cast<__int128>(a.as_int()) + b.as_int());  // the integer rung's exact sum
    } else if (a.is_float()) {
      return ScriptValue::from_float(a.as_float() + b.as_float());
    }
  } else if (detail::int_float_mix(a, b, x, y)) {
    return ScriptValue::from_float(x + y);
  }
  return detail::arith_slow(ArithOp::Add, a, b);
}

// a - b. A list or set with a list or set gives the set difference.
inline ScriptResult op_sub(const ScriptValue& a, const ScriptValue& b) {
  JX_CHECK(charge_work());
  double x, y;
  if (a.tag() == b.tag()) {
    if (a.is_int()) {
      int64_t r;
      if (!__builtin_sub_overflow(a.as_int(), b.as_int(), &r)) return ScriptValue::from_int(r);
      return int_from_i128(static_cast<__int128>(a.as_int()) - b.as_int());
    } else if (a.is_float()) {
      return ScriptValue::from_float(a.as_float() - b.as_float());
    }
  } else if (detail::int_float_mix(a, b, x, y)) {
    return ScriptValue::from_float(x - y);
  }
  return detail::arith_slow(ArithOp::Sub, a, b);
}

// a * b. A product of big ints beyond 4194304 bits fails with Unsupported
// "an integer beyond 64 bits"; a str or list times an int (not a bool or big
// int) repeats it, n <= 0 giving an empty one.
inline ScriptResult op_mul(const ScriptValue& a, const ScriptValue& b) {
  JX_CHECK(charge_work());
  double x, y;
  if (a.tag() == b.tag()) {
    if (a.is_int()) {
      int64_t r;
      if (!__builtin_mul_overflow(a.as_int(), b.as_int(), &r)) return ScriptValue::from_int(r);
      return int_from_i128(static_cast<__int128>(a.as_int()) * b.as_int());
    } else if (a.is_float()) {
      return ScriptValue::from_float(a.as_float() * b.as_float());
    }
  } else if (detail::int_float_mix(a, b, x, y)) {
    return ScriptValue::from_float(x * y);
  }
  return detail::arith_slow(ArithOp::Mul, a, b);
}

// a / b: always a float (or complex, or Fraction). int / int divides the two
// nearest doubles; two integers one of which is a big int divide exactly and
// round once (Overflow beyond the double range). A zero divisor of any kind
// is ZeroDivision.
inline ScriptResult op_truediv(const ScriptValue& a, const ScriptValue& b) {
  JX_CHECK(charge_work());
  double x, y;
  if (a.tag() == b.tag() && (a.is_int() || a.is_float())) {
    x = a.is_int() ? static_cast<double>(a.as_int()) : a.as_float();
    y = b.is_int() ? static_cast<double>(b.as_int()) : b.as_float();
  } else if (!detail::int_float_mix(a, b, x, y)) {
    return detail::arith_slow(ArithOp::TrueDiv, a, b);
  }
  if (y == 0.0) return zero_division_error();
  return ScriptValue::from_float(x / y);
}

// [SECTION] Unary minus, in-place add, bitwise or

// -a for numbers, Expr and Poly; anything else Type "unsupported operand for
// unary -". Charges nothing. -(-2**63) is the big int 2**63.
ScriptResult op_neg(const ScriptValue& a);

// a += b. A list with a list or tuple is extended in place (b's items are
// taken first, so xs += xs doubles xs) and the result is a itself, charging
// nothing; any other pair is op_add(a, b).
ScriptResult op_iadd(const ScriptValue& a, const ScriptValue& b);

// a | b: union of lists and sets (always a set), merge of two dicts, or of
// two bools, bitwise or of integers (two's complement, sign-extended).
// Charges nothing.
ScriptResult op_or(const ScriptValue& a, const ScriptValue& b);

// [SECTION] Operand pairing and set operators
//
// A pairing that does not apply gives nothing and the operator tries its next
// rung; none reports an error of its own.

// Or ("|") or Sub ("-") on a list or set with a list or set (the result
// always a set: a's items then b's new ones, or a's items not in b), and Or
// on two dicts (a's keys in a's order with b's values winning, then b's other
// keys). Nothing for any other pair or operator.
std::optional<ScriptResult> set_binary_op(const ScriptValue& a, const ScriptValue& b, ArithOp op);

// Both as big integers when one is a big int and the other a bool, int or big int.
std::optional<std::pair<mpz_class, mpz_class>> bigint_pair(const ScriptValue& a, const ScriptValue& b);
// a - b exactly, an int or a big int.
ScriptValue int_sub_exact(int64_t a, int64_t b);
// Both as complex pairs when one is complex and both convert (to_complex).
std::optional<std::pair<Complex, Complex>> complex_pair(const ScriptValue& a, const ScriptValue& b);
// Both as rationals when one is a Fraction and the other a bool, int, big
// int or Fraction (a Fraction with a float gives nothing).
std::optional<std::pair<Rational, Rational>> rational_pair(const ScriptValue& a, const ScriptValue& b);
// A Fraction with a float, in either order: both as float values (nothing
// when a conversion fails).
std::optional<std::pair<ScriptValue, ScriptValue>> fraction_float_pair(const ScriptValue& a, const ScriptValue& b);

// [SECTION] Integer and rational helpers

// Bit length above which an exact integer result is refused.
constexpr size_t kMaxIntBits = size_t{1} << 22;

// Unsupported "an integer beyond 64 bits" when n has more than 4194304 bits,
// else int_from_bigint(n).
ScriptResult capped_int_value(mpz_class n);
// n + v exactly.
mpz_class bigint_add_i64(const mpz_class& n, int64_t v);
// Clones of the values; extend_cloned appends them.
ValueVec clone_items(std::span<const ScriptValue> items);
void extend_cloned(ValueVec& out, std::span<const ScriptValue> items);
// num/den reduced; den must not be zero.
Rational rational_from_parts(const mpz_class& num, const mpz_class& den);

}  // namespace jx
