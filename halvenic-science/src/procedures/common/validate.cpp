// Input validation helpers: require and its family, the number test, and the
// normal critical value of a confidence level.
#include <cmath>
#include <type_traits>

#include "hvnc/helpers.h"
#include "jx/budget.h"
#include "jx/builtins.h"  // normal_quantile
#include "jx/compare.h"
#include "jx/convert.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "jx/text.h"

namespace hvnc {

namespace {

using jx::ScriptResult;
using jx::ScriptValue;

// The number test: a bool, int, big int or float; not a bool; finite. Only
// an int beyond the double range can fail (Overflow), and that passes up.
jx::Result<bool> number_test(const ScriptValue& x) {
  if (!(x.is_bool() || x.is_integer() || x.is_float())) return false;
  if (x.is_bool()) return false;
  const ScriptValue finite = JX_TRY(jx::call_math_function("isfinite", x));
  return jx::truth_value(finite);
}

enum class Test : uint8_t { Positive, Nonnegative, Finite };

constexpr std::string_view ending(Test t) {
  switch (t) {
    case Test::Positive: return " must be a positive number";
    case Test::Nonnegative: return " must be zero or positive";
    case Test::Finite: return " must be a finite number";
  }
  return "";
}

jx::Result<bool> passes(Test t, const ScriptValue& x) {
  if (!JX_TRY(number_test(x))) return false;
  const ScriptValue zero = ScriptValue::from_int(0);
  switch (t) {
    case Test::Positive: return jx::op_lt(zero, x);
    case Test::Nonnegative: return jx::op_le(zero, x);
    case Test::Finite: return true;
  }
  return true;
}

// The refusal composed only when a value fails: str(label) + ending.
template <class Label>
jx::ScriptError refusal(const Label& label, Test t) {
  std::string m;
  if constexpr (std::is_same_v<Label, ScriptValue>)
    m = jx::value_str(label);
  else
    m = std::string(label);
  m += ending(t);
  return jx::value_error(std::move(m));
}

template <class Label>
ScriptResult check_values(const Label& label, const ScriptValue& values, Test t) {
  if (values.is_list()) {
    // In place: the length is read afresh at each step.
    for (size_t i = 0; i < jx::seq_of(values).size(); ++i) {
      const ScriptValue x = jx::seq_of(values)[i];
      if (!JX_TRY(passes(t, x))) return refusal(label, t);
    }
    return ScriptValue::none();
  }
  jx::ValueIter it = JX_TRY(jx::iter_value(values));
  while (auto x = it.next())
    if (!JX_TRY(passes(t, *x))) return refusal(label, t);
  return ScriptValue::none();
}

ScriptResult check_list(std::string_view label, std::initializer_list<ScriptValue> values, Test t) {
  for (const ScriptValue& x : values)
    if (!JX_TRY(passes(t, x))) return refusal(label, t);
  return ScriptValue::none();
}

}  // namespace

ScriptResult require(const ScriptValue& condition, const ScriptValue& message) {
  if (jx::truth_value(condition)) return ScriptValue::none();
  return jx::value_error(jx::value_str(message));
}

ScriptResult require(bool condition, std::string_view message) {
  if (condition) return ScriptValue::none();
  return jx::value_error(std::string(message));
}

ScriptResult require_positive(const ScriptValue& label, const ScriptValue& values) {
  return check_values(label, values, Test::Positive);
}
ScriptResult require_nonnegative(const ScriptValue& label, const ScriptValue& values) {
  return check_values(label, values, Test::Nonnegative);
}
ScriptResult require_finite(const ScriptValue& label, const ScriptValue& values) {
  return check_values(label, values, Test::Finite);
}
ScriptResult require_positive(std::string_view label, std::initializer_list<ScriptValue> values) {
  return check_list(label, values, Test::Positive);
}
ScriptResult require_nonnegative(std::string_view label, std::initializer_list<ScriptValue> values) {
  return check_list(label, values, Test::Nonnegative);
}
ScriptResult require_finite(std::string_view label, std::initializer_list<ScriptValue> values) {
  return check_list(label, values, Test::Finite);
}

ScriptResult require_fraction(const ScriptValue& label, const ScriptValue& x, const ScriptValue& strict_low,
                              const ScriptValue& strict_high) {
  JX_CHECK(check_values(label, jx::new_tuple({x}), Test::Finite));
  const ScriptValue zero = ScriptValue::from_int(0), one = ScriptValue::from_int(1);
  bool ok = JX_TRY(jx::truth_value(strict_low) ? jx::op_lt(zero, x) : jx::op_le(zero, x));
  if (ok) ok = JX_TRY(jx::truth_value(strict_high) ? jx::op_lt(x, one) : jx::op_le(x, one));
  if (ok) return ScriptValue::none();
  return jx::value_error(jx::value_str(label) + " must be a fraction between 0 and 1");
}

ScriptResult require_whole_at_least(const ScriptValue& label, const ScriptValue& x, const ScriptValue& minimum) {
  bool ok = (x.is_bool() || x.is_integer()) && !x.is_bool();
  if (ok) ok = JX_TRY(jx::op_le(minimum, x));
  if (!ok) return jx::value_error(jx::value_str(label) + " must be a whole number of at least " + jx::value_str(minimum));
  return x;
}

ScriptResult is_finite_number(const ScriptValue& x) { return ScriptValue::from_bool(JX_TRY(number_test(x))); }

ScriptResult confidence_z(const ScriptValue& c) {
  JX_CHECK(require_finite("the confidence level", {c}));
  bool ok = JX_TRY(jx::op_le(ScriptValue::from_float(0.5), c));
  if (ok) ok = JX_TRY(jx::op_lt(c, ScriptValue::from_int(1)));
  // The quantile is taken in the lower tail, z = -Phi^-1((1 - c) / 2): the
  // upper point 0.5 + c / 2 would round the level's tail away. A level that
  // passed is a float (no int lies in [0.5, 1)), so p = (1 - c) / 2 is formed
  // in doubles, charged as the subtraction and the division it is, and is
  // exact. A level whose upper point still rounds to 1, that is with p at
  // most 2^-54 (the largest double below 1 is the only one), is no usable
  // level.
  double p = 0.0;
  if (ok) {
    JX_CHECK(jx::charge_work(2));
    p = (1.0 - JX_TRY(jx::to_float(c))) / 2.0;
    ok = 0x1p-54 < p;
  }
  JX_CHECK(require(ok, "the confidence level must be a fraction such as 0.95 (or 95%)"));
  return ScriptValue::from_float(-jx::normal_quantile(p));
}

}  // namespace hvnc
