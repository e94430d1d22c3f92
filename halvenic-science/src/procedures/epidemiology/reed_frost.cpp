// Reed-Frost chain-binomial epidemic: the exact final-size distribution of a
// small closed group, summed over every path of the chain on (susceptibles,
// infectives).
#include "hvnc/helpers.h"
#include "jx/builtins.h"
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/convert.h"
#include "jx/math_module.h"
#include "jx/methods.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

using jx::ScriptResult;
using jx::ScriptValue;

ScriptValue I(int64_t x) { return ScriptValue::from_int(x); }

// An int (or bool or big int) from 1 to 30, the second test made only when
// the first holds.
ScriptResult in_group_range(const ScriptValue& x) {
  if (!(x.is_int() || x.is_bool() || x.is_bigint())) return ScriptValue::from_bool(false);
  const bool ok = JX_TRY(jx::op_le(I(1), x)) && JX_TRY(jx::op_le(x, I(30)));
  return ScriptValue::from_bool(ok);
}

}  // namespace

ScriptResult procedure_hvnc_epi_reed_frost_final_size(ScriptValue n, ScriptValue m, ScriptValue p) {
  JX_CHECK(require(JX_TRY(in_group_range(n)).as_bool(), "n (initial susceptibles) is a whole number from 1 to 30"));
  JX_CHECK(require(JX_TRY(in_group_range(m)).as_bool(), "m (initial infectives) is a whole number from 1 to 30"));
  const ScriptValue yes = ScriptValue::from_bool(true);
  JX_CHECK(require_fraction(jx::new_str("p"), p, yes, yes));
  const ScriptValue zero = I(0);
  const ScriptValue q = JX_TRY(jx::op_sub(ScriptValue::from_float(1.0), p));
  ScriptValue states = jx::new_dict({{jx::new_tuple({n, m}), ScriptValue::from_float(1.0)}});
  const ScriptValue final_size =
      JX_TRY(jx::op_mul(jx::new_list({ScriptValue::from_float(0.0)}), JX_TRY(jx::op_add(n, I(1)))));
  // Each generation maps the states (s, i) with their probabilities to the
  // next; a state with no infective or no susceptible is final.
  while (jx::truth_value(states)) {
    const ScriptValue next = jx::new_dict({});
    const ScriptValue items = JX_TRY(jx::call_method(states, "items", {}));
    for (const ScriptValue& item : jx::seq_of(items)) {
      const jx::ValueVec& pair = jx::seq_of(item);
      const jx::ValueVec& key = jx::seq_of(pair[0]);
      const ScriptValue &pr = pair[1], &s = key[0], &i = key[1];
      if (jx::value_eq(i, zero) || jx::value_eq(s, zero)) {
        const ScriptValue at = JX_TRY(jx::op_sub(n, s));
        const ScriptValue sum = JX_TRY(jx::op_iadd(JX_TRY(jx::get_item(final_size, at)), pr));
        JX_TRY(jx::set_item(final_size, at, sum));
        continue;
      }
      const ScriptValue esc = JX_TRY(jx::op_pow(q, i));
      const ScriptValue inf = JX_TRY(jx::op_sub(ScriptValue::from_float(1.0), esc));
      const int64_t count = JX_TRY(jx::to_i64(JX_TRY(jx::op_add(s, I(1)))));
      for (int64_t j = 0; j < count; ++j) {
        const ScriptValue k = I(j);
        const ScriptValue ways = JX_TRY(jx::math_comb(s, k));
        const ScriptValue w1 = JX_TRY(jx::op_mul(JX_TRY(jx::op_mul(pr, ways)), JX_TRY(jx::op_pow(inf, k))));
        const ScriptValue w = JX_TRY(jx::op_mul(w1, JX_TRY(jx::op_pow(esc, JX_TRY(jx::op_sub(s, k))))));
        if (!jx::truth_value(w)) continue;  // underflowed: the path is dropped
        const ScriptValue successor = jx::new_tuple({JX_TRY(jx::op_sub(s, k)), k});
        const ScriptValue get_args[] = {successor, ScriptValue::from_float(0.0)};
        const ScriptValue held = JX_TRY(jx::call_method(next, "get", get_args));
        JX_TRY(jx::set_item(next, successor, JX_TRY(jx::op_add(held, w))));
      }
    }
    states = next;
  }
  jx::ValueVec weighted;
  const ScriptValue pairs = JX_TRY(jx::builtin_enumerate(final_size));
  for (const ScriptValue& pair : jx::seq_of(pairs)) {
    const jx::ValueVec& jp = jx::seq_of(pair);
    weighted.push_back(JX_TRY(jx::op_mul(jp[0], jp[1])));
  }
  const ScriptValue mean_final = JX_TRY(jx::math_fsum(jx::new_list(std::move(weighted))));
  const ScriptValue no_spread = JX_TRY(jx::get_item(final_size, zero));
  return make_result(jx::new_dict({{jx::new_str("mean_final"), mean_final},
                                   {jx::new_str("P_no_spread"), no_spread},
                                   {jx::new_str("distribution"), final_size}}));
}

}  // namespace hvnc
