// Equality, ordering and identity of script values.
//
// [SECTION] Equality: value_eq (never fails, charges nothing), sym_equal
// [SECTION] Ordering: compare_values, op_lt, op_le (these two charge one step)
// [SECTION] Identity and subsets: is_same, is_subset
// [SECTION] Multi-precision: mpf_compare
//
// There is no hashing anywhere: every container that looks for a value scans
// with value_eq. Two int or two float operands are decided inline; every
// other pair goes to the one slow function of its family in compare.cpp.
#pragma once

#include "jx/budget.h"
#include "jx/convert.h"  // Ordering
#include "jx/value.h"

namespace jx {

class SymExpr;

namespace detail {
bool value_eq_slow(const ScriptValue& a, const ScriptValue& b);
// a < b (or_equal false) or a <= b (or_equal true), after the work charge.
Result<bool> order_slow(bool or_equal, const ScriptValue& a, const ScriptValue& b);
}  // namespace detail

// [SECTION] Equality

// a == b. Never fails. True equals 1 and 1.0; an int meets a float as its
// nearest double (2**53 + 1 == 2.0**53), while a big int or a Fraction meets
// a float exactly. function, re.Pattern and re.Match values equal nothing,
// not even themselves; a list never equals a tuple.
inline bool value_eq(const ScriptValue& a, const ScriptValue& b) {
  if (a.tag() == b.tag()) {
    if (a.is_int()) return a.as_int() == b.as_int();
    if (a.is_float()) return a.as_float() == b.as_float();
  }
  return detail::value_eq_slow(a, b);
}

// Structural equality of two expression trees: kinds must match, children
// compared in stored order (no reordering), shared children are equal.
bool sym_equal(const SymExpr& x, const SymExpr& y);

// [SECTION] Ordering

// The general ordering behind sorted(): never Unordered. Fails with
// Unsupported "nan" for a NaN, Unsupported "nan or not a number" when an mpf
// cannot be ordered, Type "'<' not supported" for kinds without an order, and
// passes up the errors of to_float and exact_cmp. Charges nothing.
Result<Ordering> compare_values(const ScriptValue& a, const ScriptValue& b);

// a < b. Charges one work step first (its failure is the result). A NaN, or
// an mpf that cannot be ordered, gives false rather than an error; two sets
// compare as proper subsets.
inline Result<bool> op_lt(const ScriptValue& a, const ScriptValue& b) {
  JX_CHECK(charge_work());
  if (a.tag() == b.tag()) {
    if (a.is_int()) return a.as_int() < b.as_int();
    if (a.is_float()) return a.as_float() < b.as_float();
  }
  return detail::order_slow(false, a, b);
}

// a <= b. Charges one work step first. Agrees with op_lt: with an mpf
// operand both compare at full working precision.
inline Result<bool> op_le(const ScriptValue& a, const ScriptValue& b) {
  JX_CHECK(charge_work());
  if (a.tag() == b.tag()) {
    if (a.is_int()) return a.as_int() <= b.as_int();
    if (a.is_float()) return a.as_float() <= b.as_float();
  }
  return detail::order_slow(true, a, b);
}

// [SECTION] Identity and subsets

// a is b: None and bools by value, ints only within -5..256, str and the
// containers by shared payload; every other kind is never identical, not
// even to itself.
bool is_same(const ScriptValue& a, const ScriptValue& b);

// Whether every item of a equals (value_eq) some item of b: the items of two
// set payloads.
bool is_subset(const ValueVec& a, const ValueVec& b);

// [SECTION] Multi-precision

// Both values at the current working precision (value_to_bigfloat); Unordered
// when either is not a number or either is NaN.
Ordering mpf_compare(const ScriptValue& a, const ScriptValue& b);

}  // namespace jx
