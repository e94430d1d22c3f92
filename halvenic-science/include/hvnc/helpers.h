// Helpers that procedure bodies of every topic share: building the result
// dictionary, and checking inputs with a worded refusal.
//
// A refusal is a Value error whose text is a short lower-case sentence: the
// body's label for the quantities ("the dose D") and a fixed ending (" must
// be a positive number"). Every other error (Overflow of a huge int, the
// work limit) passes up unchanged. All run on the calling thread and charge
// its work budget through the runtime's comparisons and arithmetic.
//
// Example:
//   JX_CHECK(hvnc::require_positive("the mass and the height", {m, h}));
//   return hvnc::make_result(jx::new_dict({{jx::new_str("BMI"), bmi}}));
//
// [SECTION] Result building
// [SECTION] Input validation
#pragma once

#include <initializer_list>
#include <string_view>

#include "jx/value.h"

namespace hvnc {

// [SECTION] Result building

// A new dict with the same keys in the same order and every value through
// clean_output; the first error is returned (no partial dict). A value
// without "items" gives the runtime's method error.
jx::ScriptResult make_result(const jx::ScriptValue& outputs);

// The form in which values leave a procedure: None, bool, str, int and big
// int unchanged; lists and tuples as new lists, cleaned at every depth; any
// zero (-0.0, 0j, Fraction 0) the float 0.0; a non-finite float unchanged;
// any other number float(format(x, ".12g")) + 0.0. Values without a float
// form (dict, non-zero complex, ...) fail with Type "a number is required".
jx::ScriptResult clean_output(const jx::ScriptValue& x);

// [SECTION] Input validation

// None when truth(condition), else a Value error with str(message).
jx::ScriptResult require(const jx::ScriptValue& condition, const jx::ScriptValue& message);
jx::ScriptResult require(bool condition, std::string_view message);

// Each value must pass the number test (an int, big int or float, not a
// bool, finite) and be > 0 / >= 0 / nothing more; the first that fails ends
// the walk with str(label) + " must be a positive number" / " must be zero
// or positive" / " must be a finite number". `values` is any iterable; a
// list is walked in place.
jx::ScriptResult require_positive(const jx::ScriptValue& label, const jx::ScriptValue& values);
jx::ScriptResult require_nonnegative(const jx::ScriptValue& label, const jx::ScriptValue& values);
jx::ScriptResult require_finite(const jx::ScriptValue& label, const jx::ScriptValue& values);
jx::ScriptResult require_positive(std::string_view label, std::initializer_list<jx::ScriptValue> values);
jx::ScriptResult require_nonnegative(std::string_view label, std::initializer_list<jx::ScriptValue> values);
jx::ScriptResult require_finite(std::string_view label, std::initializer_list<jx::ScriptValue> values);

// require_finite, then 0 < x (0 <= x without strict_low) and x < 1 (x <= 1
// without strict_high), else str(label) + " must be a fraction between 0
// and 1".
jx::ScriptResult require_fraction(const jx::ScriptValue& label, const jx::ScriptValue& x,
                                  const jx::ScriptValue& strict_low, const jx::ScriptValue& strict_high);

// x itself when it is an int or big int (not a bool) with minimum <= x, else
// str(label) + " must be a whole number of at least " + str(minimum).
jx::ScriptResult require_whole_at_least(const jx::ScriptValue& label, const jx::ScriptValue& x,
                                        const jx::ScriptValue& minimum);

// The number test as a bool value (never a refusal).
jx::ScriptResult is_finite_number(const jx::ScriptValue& x);

// The two-sided normal critical value of a confidence level c with
// 0.5 <= c < 1: z with P(Z <= z) = 0.5 + c / 2 (1.95996... for 0.95).
// Refuses a non-finite level with the require_finite text for "the
// confidence level", any other with "the confidence level must be a
// fraction such as 0.95 (or 95%)".
jx::ScriptResult confidence_z(const jx::ScriptValue& c);

}  // namespace hvnc
