// relative_difference: how far the self-check's second run strays from the
// first, with the runtime's own operations (and so its work budget).
#include <cmath>
#include <limits>

#include "hvnc/procedure.h"
#include "jx/builtins.h"  // builtin_float, builtin_min_max
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/ops.h"

namespace hvnc {

namespace {

using jx::ScriptResult;
using jx::ScriptValue;

constexpr double kInf = std::numeric_limits<double>::infinity();

bool is_sequence(const ScriptValue& v) { return v.is_list() || v.is_tuple(); }

// float() for relative_difference: a value without a float form (a Type or
// Value error, or Other "TypeError") gives nothing; other failures pass up.
jx::Result<std::optional<double>> float_or_none(const ScriptValue& x) {
  auto r = jx::builtin_float(x);
  if (r) return std::optional<double>(r->as_float());
  const jx::ScriptError& e = r.error();
  if (e.kind == jx::ErrorKind::Type || e.kind == jx::ErrorKind::Value ||
      (e.kind == jx::ErrorKind::Other && e.message == "TypeError"))
    return std::optional<double>();
  return r.take_error();
}

ScriptResult sequence_difference(const ScriptValue& a, const ScriptValue& b) {
  if (!is_sequence(a) || !is_sequence(b)) return ScriptValue::from_float(kInf);
  const jx::ValueVec& xs = jx::seq_of(a);
  const jx::ValueVec& ys = jx::seq_of(b);
  if (xs.size() != ys.size()) return ScriptValue::from_float(kInf);
  jx::ValueVec terms;
  terms.reserve(xs.size());
  for (size_t i = 0; i < xs.size(); ++i) terms.push_back(JX_TRY(relative_difference(xs[i], ys[i])));
  // The terms followed by one more term 0.0 (a list addition, one step).
  const ScriptValue all = JX_TRY(
      jx::op_add(jx::new_list(std::move(terms)), jx::new_list({ScriptValue::from_float(0.0)})));
  return jx::builtin_min_max({&all, 1}, true);
}

}  // namespace

ScriptResult relative_difference(const ScriptValue& a, const ScriptValue& b) {
  if (is_sequence(a) || is_sequence(b)) return sequence_difference(a, b);
  const auto exact = [](const ScriptValue& v) { return v.is_bool() || v.is_str() || v.is_none(); };
  if (exact(a) || exact(b)) return ScriptValue::from_float(jx::value_eq(a, b) ? 0.0 : kInf);

  const auto fa = JX_TRY(float_or_none(a));
  if (!fa) return ScriptValue::from_float(kInf);
  const auto fb = JX_TRY(float_or_none(b));
  if (!fb) return ScriptValue::from_float(kInf);
  const double x = *fa, y = *fb;
  // Two infinities are no agreement: neither run produced a value.
  if (!std::isfinite(x) || !std::isfinite(y)) return ScriptValue::from_float(kInf);

  const ScriptValue xv = ScriptValue::from_float(x), yv = ScriptValue::from_float(y);
  const ScriptValue d = JX_TRY(jx::op_sub(xv, yv));
  const ScriptValue diff = ScriptValue::from_float(std::fabs(d.as_float()));
  if (diff.as_float() == 0.0) return ScriptValue::from_float(0.0);
  const ScriptValue ax = ScriptValue::from_float(std::fabs(x)), ay = ScriptValue::from_float(std::fabs(y));
  const ScriptValue tiny = ScriptValue::from_float(1e-15);
  if (JX_TRY(jx::op_lt(ax, tiny)) && JX_TRY(jx::op_lt(ay, tiny))) return ScriptValue::from_float(0.0);
  const ScriptValue both[2] = {ax, ay};
  const ScriptValue largest = JX_TRY(jx::builtin_min_max(both, true));
  return jx::op_truediv(diff, largest);
}

}  // namespace hvnc
