// The power operator a ** b of the script language, and the exact and
// floating kernels behind it.
//
// op_pow walks a fixed ladder: an mpf operand (not with a complex) goes to
// mpf_binary_op, an Expr or Poly operand to sym_binary_op, a complex operand
// to complex_pow, a Fraction operand to the exact rational power (integral
// exponents) or the float path, then integers stay exact and grow into big
// ints, and everything else meets as doubles. A power never charges the work
// budget.
//
// Size limits (Unsupported errors):
//   "an integer beyond 64 bits"      an exact integer power above 2^22 bits,
//                                    an integer exponent of 2^32 or more
//                                    (base other than 0, ±1), an exponent
//                                    beyond 64 bits
//   "an exact power beyond 100000"   a Fraction power with |n| > 100000
// Other failures: ZeroDivision for zero to a negative (or, for complex, a
// non-real) power; Overflow when finite operands give an infinite result;
// Type "unsupported operand for **" when no rung applies.
//
// Example:
//   op_pow(2, 64)                 // the big int 18446744073709551616
//   op_pow(Fraction(2, 3), -2)    // Fraction(9, 4)
//   op_pow(-8.0, 1.0 / 3)         // (1.0000000000000002+1.7320508075688772j)
#pragma once

#include <gmpxx.h>

#include <cstdint>

#include "jx/rational.h"
#include "jx/value.h"

namespace jx {

// a ** b over every pair of numeric kinds (see the ladder above).
ScriptResult op_pow(const ScriptValue& a, const ScriptValue& b);

// x ** y for doubles: a float; a complex for a negative x with a finite,
// non-integral y; ZeroDivision for ±0 to a finite negative power; Overflow
// when finite x and y give an infinity. y = ±0 gives 1.0 even for a NaN x,
// and 1 ** NaN is 1.0.
ScriptResult float_pow(double x, double y);

// (re_a + im_a i) ** (re_b + im_b i) as a complex value. A real integral
// exponent of magnitude at most 100 multiplies exactly as binary powers (so
// (1+1j) ** 2 is exactly 2j); any other uses the polar form. Zero to a
// negative or non-real power: ZeroDivision; a part that is not finite while
// all four inputs are finite: Overflow.
ScriptResult complex_pow(double re_a, double im_a, double re_b, double im_b);

// base ** n exactly, refused with "an integer beyond 64 bits" when
// (bit length of |base| - 1) * n exceeds 2^22; an int when it fits 64 bits.
ScriptResult bigint_pow(mpz_class base, uint64_t n);

// r ** n exactly; |n| > 100000: "an exact power beyond 100000"; 0 ** -n:
// ZeroDivision; a numerator or denominator that would exceed 2^22 bits:
// "an integer beyond 64 bits". r ** 0 is 1 (0 ** 0 included).
Result<Rational> rational_pow_i64(Rational r, int64_t n);

// The numerator of an integral Fraction exponent as a 64-bit integer, or
// Unsupported "an integer beyond 64 bits".
Result<int64_t> int_exponent_of(const mpz_class& n);

}  // namespace jx
