// Reed-Frost chain-binomial epidemic: the exact final-size distribution of a
// small closed group, summed over every path of the chain on (susceptibles,
// infectives).
#include <array>
#include <cstdint>
#include <utility>

#include "jx/convert.h"
#include "jx/methods.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

// An int (or bool or big int) from 1 to 30, the second test made only when
// the first holds.
jx::Result<bool> in_group_range(const Num& x) {
  if (!(x.is_int() || x.is_bool() || x.is_bigint())) return false;
  return calc(1 <= x && x <= 30);
}

}  // namespace

jx::ScriptResult procedure_hvnc_epi_reed_frost_final_size(Num n, Num m, Num p) {
  JX_CHECK(require(JX_TRY(in_group_range(n)),
                   "n (initial susceptibles) is a whole number from 1 to 30"));
  JX_CHECK(
      require(JX_TRY(in_group_range(m)), "m (initial infectives) is a whole number from 1 to 30"));
  const Num yes = jx::ScriptValue::from_bool(true);
  JX_CHECK(require_fraction(jx::new_str("p"), p, yes, yes));
  // ln(1 - p), so that a small p keeps its digits in q^i and 1 - q^i; both
  // depend on i alone, so each i (at most 30) computes them once.
  const Num log_q = CALC(log1p(-p));
  std::array<std::pair<Num, Num>, 31> escapes;  // i -> (q^i, 1 - q^i); None until needed
  Num states = jx::new_dict({{jx::new_tuple({n, m}), Num(1.0)}});
  const Num final_size = CALC(list_of({Num(0.0)}) * (n + 1));
  // Each generation maps the states (s, i) with their probabilities to the
  // next; a state with no infective or no susceptible is final.
  while (jx::truth_value(states)) {
    const Num next = jx::new_dict({});
    const Num items = JX_TRY(jx::call_method(states, "items", {}));
    for (const jx::ScriptValue& state : jx::seq_of(items)) {
      // Each item a pair ((s, i), probability), as built here: read in place.
      const jx::ValueVec& pair = jx::seq_of(state);
      const jx::ValueVec& key = jx::seq_of(pair[0]);
      const jx::ScriptValue &pr = pair[1], &s = key[0], &i = key[1];
      if (CALC(i == 0 || s == 0)) {
        const Num at = CALC(n - s);
        JX_TRY(jx::set_item(final_size, at, CALC(item(final_size, at) + pr)));
        continue;
      }
      // One susceptible escapes all i infectives with q^i = e^(i ln q).
      auto& [esc, inf] = escapes[static_cast<size_t>(JX_TRY(jx::to_i64(i)))];
      if (esc.is_none()) {
        const Num x = CALC(i * log_q);
        esc = CALC(exp(x));
        inf = CALC(-expm1(x));
      }
      const int64_t count = JX_TRY(jx::to_i64(CALC(s + 1)));
      for (int64_t j = 0; j < count; ++j) {
        const Num k = j;
        const Num ways = JX_TRY(jx::math_comb(s, k));
        const Num w = CALC(pr * ways * pow(inf, k) * pow(esc, s - k));
        if (!jx::truth_value(w)) continue;  // underflowed: the path is dropped
        const Num successor = jx::new_tuple({CALC(s - k), k});
        const jx::ScriptValue get_args[] = {successor, Num(0.0)};
        const Num held = JX_TRY(jx::call_method(next, "get", get_args));
        JX_TRY(jx::set_item(next, successor, CALC(held + w)));
      }
    }
    states = next;
  }
  Nums weighted;
  const Num pairs = JX_TRY(jx::builtin_enumerate(final_size));
  for (const jx::ScriptValue& pair : jx::seq_of(pairs)) {
    const jx::ValueVec& j_entry = jx::seq_of(pair);
    weighted.push_back(CALC(j_entry[0] * j_entry[1]));
  }
  const Num mean_final = CALC(fsum(list_of(std::move(weighted))));
  const Num no_spread = CALC(item(final_size, 0));
  return make_result(
      {{"mean_final", mean_final}, {"P_no_spread", no_spread}, {"distribution", final_size}});
}

}  // namespace hvnc
