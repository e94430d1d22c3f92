// Conversions between the numeric kinds, the items of iterables and the
// exact comparison behind the orderings. The bridges to the engine (coerced
// inputs into values, output values into JSON) are in bridge.h; the
// conversion of numbers into symbolic expressions (value_to_sym) in sym.h.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/rational.h"
#include "jx/value.h"

namespace jx {

// [SECTION] Numeric conversions

// bool and int; big int: Unsupported "an integer beyond 64 bits"; anything
// else (float included): Type "an integer is required".
Result<int64_t> to_i64(const ScriptValue& v);
// The nearest double; big ints beyond the double range: Overflow; an Expr
// with a free symbol: Type "Cannot convert expression to float"; non-numbers:
// Type "a number is required".
Result<double> to_float(const ScriptValue& v);

struct Complex {
  double re = 0, im = 0;
};
// A complex pair for numbers; nothing for non-numbers and failed conversions.
std::optional<Complex> to_complex(const ScriptValue& v);
// bool, int, big int and Fraction exactly; nothing otherwise (float included).
std::optional<Rational> to_rational(const ScriptValue& v);
// The exact rational value of a double: 0.1 is 3602879701896397/2^55.
Result<Rational> fraction_from_float(double x);
// An int when the integer fits 64 bits, else a big int.
ScriptValue int_from_bigint(mpz_class n);
// The two integers when both values are bool or int.
std::optional<std::pair<int64_t, int64_t>> int_pair(const ScriptValue& a, const ScriptValue& b);

enum class Ordering : uint8_t { Less, Equal, Greater, Unordered };
// Exact comparison when a big int or a Fraction takes part; a non-number:
// Type "unsupported operand for <".
Result<Ordering> exact_cmp(const ScriptValue& a, const ScriptValue& b);

// [SECTION] Protocol pieces

// The items of a str (one-character strs), list, tuple, set or dict (keys);
// anything else: Type "object is not iterable".
Result<ValueVec> iterable_items(const ScriptValue& v);

// A loop over a value: a live list (items appended during the loop are
// visited) or a snapshot of the items of anything else.
class ValueIter {
 public:
  std::optional<ScriptValue> next();

 private:
  friend Result<ValueIter> iter_value(const ScriptValue& v);
  ScriptValue list_;  // None unless iterating a live list
  ValueVec snapshot_;
  size_t pos_ = 0;
};
Result<ValueIter> iter_value(const ScriptValue& v);

// One step of mapping f over items: calls f(items[cursor]) and advances the
// cursor. On a failure the error goes into `error` (replacing any) and the
// sequence ends; nothing also means the items are exhausted.
std::optional<ScriptValue> map_call_next(const ValueVec& items, size_t& cursor, const ScriptValue& f,
                                         std::optional<ScriptError>& error);

using Kwargs = std::vector<ValuePair>;
// Removes and returns the first pair whose key is a str equal to name.
std::optional<ScriptValue> take_kwarg(Kwargs& kwargs, std::string_view name);

// The next character of a str's text as a one-character str.
std::optional<ScriptValue> next_char_value(std::string_view text, size_t& byte_pos);

// Horner's rule over exact rationals, ascending coefficients.
Rational poly_eval_exact(const std::vector<Rational>& coeffs, const Rational& x);

}  // namespace jx
