// The Fraction constructor and the reading of Fraction literals.
//
// A Fraction value holds one reduced Rational and stays a Fraction even when
// its denominator is 1. The exact value of a double (fraction_from_float) and
// the exact value of an integer or Fraction (to_rational) live in convert.h.
#pragma once

#include <string_view>

#include "jx/convert.h"
#include "jx/value.h"

namespace jx {

// Fraction(x) and Fraction(n, d); always a new Fraction value.
//  - two arguments: each a bool, int, big int or Fraction, else Type
//    "unsupported operand for Fraction"; a zero d is ZeroDivision;
//  - one argument: a float exactly (NaN: Value "cannot convert NaN to integer
//    ratio", infinity: Overflow), a str through fraction_from_text, a bool,
//    int, big int or Fraction as it is; anything else Type "argument should
//    be a string or a Rational instance";
//  - no argument: Type "Fraction() missing an argument". Surplus arguments
//    are ignored, as for methods.
// Example: fraction_new({4, 2}) is Fraction(2, 1); fraction_new({'1.25e-3'}) is 1/800.
ScriptResult fraction_new(ArgSpan args);

// A Fraction literal: optional white space and sign, then digits "/" digits,
// or a decimal with optional point and exponent ("5.", ".5", "1.25e-3").
// Malformed text: Value "Invalid literal for Fraction: {}" with the quoted
// text as given; "n/0": ZeroDivision; a decimal exponent (after the digits
// behind the point are taken into account) outside -100000..100000:
// Unsupported "a decimal exponent beyond 100000".
Result<Rational> fraction_from_text(std::string_view text);

}  // namespace jx
