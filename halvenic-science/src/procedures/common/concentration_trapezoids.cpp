// The area under a measured concentration-time series by linear trapezoids,
// with the series' checks.
#include <algorithm>

#include "hvnc/helpers.h"
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/convert.h"
#include "jx/math_module.h"  // math_fsum
#include "jx/ops.h"
#include "jx/text.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

// Gives the area under a concentration-time series by linear trapezoids, after refusing series of
// unequal or too short length, times that do not rise strictly, or negative concentrations. Each
// interval adds (t[i] - t[i-1]) * (c[i-1] + c[i]) / 2.0, and the areas are summed by math.fsum.
// For example, times [0, 2, 5] with concentrations [1, 3, 0] give 2 * 4 / 2 = 4.0 and 3 * 3 / 2 =
// 4.5, an area of 8.5.
ScriptResult concentration_trapezoids(const ScriptValue& times, const ScriptValue& concentrations,
                                      const ScriptValue& label) {
  const std::string name = jx::value_str(label);
  const ScriptValue n_times = JX_TRY(jx::builtin_len(times));
  const ScriptValue n_conc = JX_TRY(jx::builtin_len(concentrations));
  bool ok = jx::value_eq(n_times, n_conc);
  // The minimum count is compared only when the lengths agree, and both cases give the same
  // refusal.
  if (ok) ok = JX_TRY(jx::op_le(ScriptValue::from_int(2), n_times));
  JX_CHECK(require(ok, name + ": give at least two times and as many concentrations"));

  const jx::ValueVec ts = JX_TRY(jx::iterable_items(times));
  const jx::ValueVec cs = JX_TRY(jx::iterable_items(concentrations));
  // All comparisons first, then the verdict, for each check.
  bool increasing = true;
  for (size_t i = 1; i < ts.size(); ++i) increasing &= JX_TRY(jx::op_lt(ts[i - 1], ts[i]));
  JX_CHECK(require(increasing, name + ": the times must increase strictly"));
  bool nonnegative = true;
  for (const ScriptValue& c : cs) nonnegative &= JX_TRY(jx::op_le(ScriptValue::from_int(0), c));
  JX_CHECK(require(nonnegative, name + ": concentrations cannot be negative"));

  const size_t intervals = std::min(ts.size(), cs.size());
  jx::ValueVec areas;
  areas.reserve(intervals);
  const ScriptValue two = ScriptValue::from_float(2.0);
  for (size_t i = 1; i < intervals; ++i) {
    const ScriptValue width = JX_TRY(jx::op_sub(ts[i], ts[i - 1]));
    const ScriptValue height = JX_TRY(jx::op_add(cs[i - 1], cs[i]));
    const ScriptValue product = JX_TRY(jx::op_mul(width, height));
    areas.push_back(JX_TRY(jx::op_truediv(product, two)));
  }
  // The exactly rounded sum keeps the total independent of the order of the terms.
  return jx::math_fsum(jx::new_list(std::move(areas)));
}

}  // namespace hvnc
