// Arithmetic with an mpf operand: the multi-precision rung of the operators.
#pragma once

#include <optional>

#include "jx/arith_op.h"
#include "jx/value.h"

namespace jx {

// left op right for op Add, Sub, Mul, TrueDiv or Pow when either operand is
// an mpf and neither is complex (nothing otherwise, and for Or: the caller
// goes on with its own rules). Computed at max(working precision, 53) + 64 bits and returned
// through bigfloat_to_value: an mpf rounded to the working precision, or a
// float at 53 bits or fewer.
//  - an operand that is not a bool, int, big int, float, Fraction or mpf:
//    Type "unsupported operand type(s) for {}" with the operator's text;
//  - division by a zero, a zero base with a negative exponent: ZeroDivision;
//  - a negative (or negative zero, or -inf) base with an exponent that is not
//    an integer below 10^9 in magnitude: Unsupported "a complex power (mpc) of
//    a negative mpf".
// Charges no work step: the operators charge before they call it.
std::optional<ScriptResult> mpf_binary_op(const ScriptValue& left, const ScriptValue& right, ArithOp op);

}  // namespace jx
