// The script language's builtins: those over whole iterables (sorted, min,
// max, sum, zip, reversed, enumerate) and the numeric ones (abs, int, float,
// the real and imaginary parts and the inverse of the standard normal
// distribution function). math.comb, math.fsum and math.atan2 are in
// math_module.h.
//
// [SECTION] Builtins over iterables (builtins_iter.cpp)
// [SECTION] Numeric builtins (builtins_num.cpp)
//
// Every builtin is eager: it materialises the items of its argument
// (iterable_items: a str gives its characters, a dict its keys, anything that
// is not a str, list, tuple, dict or set fails with Type "object is not
// iterable") and returns a complete new value; none changes its argument.
// Arguments are borrowed.
#pragma once

#include <cstdint>

#include "jx/value.h"

namespace jx {

// [SECTION] Builtins over iterables

// sorted(iterable) / sorted(iterable, reverse=True): a new list, by a stable
// sort under compare_values (charges no work). When comparisons fail the
// last failure met is the result ("'<' not supported", "nan", ...). With
// reverse the sorted items are reversed afterwards, so equal items come out
// in the reverse of their input order.
// Example: builtin_sorted([3, 1, 2], true) is [3, 2, 1].
ScriptResult builtin_sorted(const ScriptValue& iterable, bool reverse = false);

// min(...) / max(...) (is_max). One argument: the least / greatest of its
// items; two or more: of the arguments themselves. Each comparison is op_lt
// (one work step; its errors pass up); ties keep the earliest candidate, and
// a NaN that comes first stays. No candidates: Value "min() arg is an empty
// sequence" (the same text for max).
// Example: builtin_min_max({1, 1.0}, true) is 1 (the first).
ScriptResult builtin_min_max(ArgSpan args, bool is_max);

// min(iterable, key=f): the item whose key f(item) is least (the first such),
// the item itself and not its key. No items: the empty-sequence error above;
// a key that is not a function value: Type "object is not callable"; errors
// of f and of op_lt pass up.
ScriptResult builtin_min_key(const ScriptValue& iterable, const ScriptValue& key);

// sum(iterable) / sum(iterable, start): ints (and bools) stay exact while the
// running total is an int; from the first other item on, a run of numbers
// (bool, int, big int, float, mpf) is summed as doubles with Neumaier's
// compensation (sum([0.1] * 10) is 1.0); anything else goes through op_add
// in order (Fractions stay exact, strs and lists concatenate). An empty
// iterable gives start (default the int 0) unchanged.
ScriptResult builtin_sum(const ScriptValue& iterable);
ScriptResult builtin_sum(const ScriptValue& iterable, const ScriptValue& start);

// zip(a, b, ...): a new list of tuples, as many as the shortest argument has
// items; no arguments give []. Arguments are read in order, the first that
// is not iterable fails.
ScriptResult builtin_zip(ArgSpan args);

// reversed(iterable): the items in reverse order, a new list.
ScriptResult builtin_reversed(const ScriptValue& iterable);

// enumerate(iterable): a new list of (i, item) tuples from i = 0.
ScriptResult builtin_enumerate(const ScriptValue& iterable);

// [SECTION] Numeric builtins

// abs(x) in the same family of kind: bool and int give ints (abs(-2**63) is
// a big int), floats clear the sign bit, a complex gives its modulus as a
// float (inf when a part is infinite, else nan when a part is nan, Overflow
// when finite parts give an infinite modulus), Fractions stay Fractions, an
// mpf stays at the working precision. Other kinds: Type "unsupported operand
// for abs".
ScriptResult builtin_abs(const ScriptValue& x);

// int(x): an int, or a big int beyond 64 bits.
//  - bool, int, big int as they are; a float truncated toward zero (NaN:
//    Value "cannot convert float NaN to integer"; infinity: Overflow); a
//    Fraction or a numeric Expr truncated exactly; an mpf or other Expr
//    through to_float.
//  - a str: white space (Unicode) trimmed, one sign, then ASCII digits with
//    single "_" between digits: "  -1_000 " is -1000. Otherwise Value
//    "invalid literal for int() with base 10: {}" with the repr of the str as
//    given; more than 4300 digits: Value "Exceeds the limit (4300 digits) for
//    integer string conversion: value has {} digits; use
//    sys.set_int_max_str_digits() to increase the limit".
//  - anything else: Type "unsupported operand for int".
ScriptResult builtin_int(const ScriptValue& x);

// The integer part of a double (toward zero): an int when |x| < 9.2e18 or the
// value still fits, else an exact big int. Infinity or NaN: Unsupported "an
// integer beyond 64 bits".
ScriptResult int_from_float(double x);

// float(x): a str through parse_float_text (failure: Value "could not convert
// string to float: {}" with the repr of the str); anything else through
// to_float, whose errors pass up.
ScriptResult builtin_float(const ScriptValue& x);

// x.real / x.imag of bool, int, big int, float and complex (bool gives an
// int; the imaginary part of a real int is the int 0, of a float 0.0).
// Other kinds: Type "object has no attribute 'real'" / "... 'imag'".
ScriptResult attr_real(const ScriptValue& x);
ScriptResult attr_imag(const ScriptValue& x);

// The p-quantile of the standard normal distribution (NormalDist().inv_cdf):
// p outside 0 < p < 1: Value "p must be in the range 0.0 < p < 1.0"; a NaN
// p gives NaN. Example: normal_inv_cdf(0.975) is 1.9599639845400536.
ScriptResult normal_inv_cdf(const ScriptValue& p);
// Wichura's AS 241 (PPND16) for 0 < p < 1: about 16 significant digits.
double normal_quantile(double p);

}  // namespace jx
