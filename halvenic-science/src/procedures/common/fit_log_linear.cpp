// The log-linear fit: an unweighted least-squares line through ln(value)
// against time, with centred, exactly rounded sums.
#include <algorithm>

#include "hvnc/helpers.h"
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/convert.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "jx/text.h"

namespace hvnc {

namespace {

using jx::ScriptResult;
using jx::ScriptValue;

// Whether the items hold two that differ: the size of their set is at least
// 2 exactly when some item is unequal to the first, so one pass decides it.
bool has_two_distinct(const jx::ValueVec& items) {
  for (size_t i = 1; i < items.size(); ++i)
    if (!jx::value_eq(items[i], items[0])) return true;
  return false;
}

}  // namespace

ScriptResult fit_log_linear(const ScriptValue& times, const ScriptValue& values, const ScriptValue& label) {
  const ScriptValue n_times = JX_TRY(jx::builtin_len(times));
  const ScriptValue n_values = JX_TRY(jx::builtin_len(values));
  JX_CHECK(require(jx::value_eq(n_times, n_values), "give one value per time"));
  JX_CHECK(require(JX_TRY(jx::op_le(ScriptValue::from_int(2), n_times)), "give at least two points"));

  const jx::ValueVec ts = JX_TRY(jx::iterable_items(times));
  const jx::ValueVec vs = JX_TRY(jx::iterable_items(values));
  // Every comparison is made before the verdict, so a value that cannot be
  // compared fails even behind one that is not positive.
  bool all_positive = true;
  for (const ScriptValue& v : vs) all_positive &= JX_TRY(jx::op_lt(ScriptValue::from_int(0), v));
  JX_CHECK(require(all_positive, jx::value_str(label) + " must be positive (a logarithm is taken)"));
  JX_CHECK(require(has_two_distinct(ts), "the times must not all be equal"));

  jx::ValueVec logs;
  logs.reserve(vs.size());
  for (const ScriptValue& v : vs) logs.push_back(JX_TRY(jx::call_math_function("log", v)));
  const ScriptValue log_list = jx::new_list(logs);

  const ScriptValue t_mean = JX_TRY(jx::op_truediv(JX_TRY(jx::math_fsum(times)), n_times));
  const ScriptValue l_mean = JX_TRY(jx::op_truediv(JX_TRY(jx::math_fsum(log_list)), n_times));

  const ScriptValue two = ScriptValue::from_int(2);
  jx::ValueVec squares, products;
  squares.reserve(ts.size());
  products.reserve(ts.size());
  for (const ScriptValue& t : ts) squares.push_back(JX_TRY(jx::op_pow(JX_TRY(jx::op_sub(t, t_mean)), two)));
  // zip(times, logs): as many pairs as the shorter has items.
  const size_t pairs = std::min(ts.size(), logs.size());
  for (size_t i = 0; i < pairs; ++i) {
    const ScriptValue dt = JX_TRY(jx::op_sub(ts[i], t_mean));
    const ScriptValue dl = JX_TRY(jx::op_sub(logs[i], l_mean));
    products.push_back(JX_TRY(jx::op_mul(dt, dl)));
  }
  const ScriptValue sxx = JX_TRY(jx::math_fsum(jx::new_list(std::move(squares))));
  const ScriptValue sxy = JX_TRY(jx::math_fsum(jx::new_list(std::move(products))));

  const ScriptValue slope = JX_TRY(jx::op_truediv(sxy, sxx));
  const ScriptValue intercept = JX_TRY(jx::op_sub(l_mean, JX_TRY(jx::op_mul(slope, t_mean))));
  return jx::new_tuple({slope, intercept});
}

}  // namespace hvnc
