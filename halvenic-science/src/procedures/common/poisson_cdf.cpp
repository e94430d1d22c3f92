// The Poisson cumulative probability P(X <= k), summed from the logarithms
// of its terms with the largest term factored out.
#include "hvnc/helpers.h"
#include "jx/builtins.h"  // builtin_min_max
#include "jx/compare.h"
#include "jx/convert.h"
#include "jx/math_module.h"
#include "jx/ops.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptResult poisson_cdf(const ScriptValue& k, const ScriptValue& mu) {
  if (jx::value_eq(mu, ScriptValue::from_int(0))) return ScriptValue::from_float(1.0);
  const ScriptValue log_mu = JX_TRY(jx::call_math_function("log", mu));
  const int64_t count = JX_TRY(jx::to_i64(JX_TRY(jx::op_add(k, ScriptValue::from_int(1)))));

  // FIXME-OPT: the terms are kept whole, as the largest must be known before
  // any is summed; a count in the millions holds as many values.
  jx::ValueVec terms;
  for (int64_t i = 0; i < count; ++i) {
    const ScriptValue neg_mu = JX_TRY(jx::op_neg(mu));
    const ScriptValue i_log = JX_TRY(jx::op_mul(ScriptValue::from_int(i), log_mu));
    const ScriptValue sum = JX_TRY(jx::op_add(neg_mu, i_log));
    const ScriptValue lg = JX_TRY(jx::call_math_function("lgamma", ScriptValue::from_int(i + 1)));
    terms.push_back(JX_TRY(jx::op_sub(sum, lg)));
  }
  const ScriptValue term_list = jx::new_list(std::move(terms));
  const ScriptValue largest = JX_TRY(jx::builtin_min_max(jx::ArgSpan(&term_list, 1), true));

  jx::ValueVec scaled;
  scaled.reserve(jx::seq_of(term_list).size());
  for (const ScriptValue& t : jx::seq_of(term_list))
    scaled.push_back(JX_TRY(jx::call_math_function("exp", JX_TRY(jx::op_sub(t, largest)))));
  const ScriptValue s = JX_TRY(jx::math_fsum(jx::new_list(std::move(scaled))));
  const ScriptValue total = JX_TRY(jx::op_mul(JX_TRY(jx::call_math_function("exp", largest)), s));
  const ScriptValue pair[] = {ScriptValue::from_float(1.0), total};
  return jx::builtin_min_max(pair, false);
}

}  // namespace hvnc
