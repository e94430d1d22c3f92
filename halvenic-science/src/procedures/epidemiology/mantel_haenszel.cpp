// Mantel-Haenszel odds ratio pooled over strata of 2x2 tables, with the
// Robins-Breslow-Greenland variance of its logarithm.
#include <array>

#include "hvnc/helpers.h"
#include "jx/builtins.h"
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

using jx::ScriptResult;
using jx::ScriptValue;

// One stratum's terms R = ad/n, S = bc/n, P = (a + d)/n, Q = (b + c)/n.
struct Terms {
  ScriptValue R, S, P, Q;
};

ScriptResult fsum(jx::ValueVec v) { return jx::math_fsum(jx::new_list(std::move(v))); }

}  // namespace

ScriptResult procedure_hvnc_mantel_haenszel_odds_ratio(ScriptValue tables, ScriptValue level) {
  const ScriptValue zero = ScriptValue::from_int(0);
  // One row of four cells per stratum, at least one stratum.
  bool shape = JX_TRY(jx::op_le(ScriptValue::from_int(1), JX_TRY(jx::builtin_len(tables))));
  if (shape) {
    for (const ScriptValue& row : jx::seq_of(tables))
      shape &= jx::value_eq(JX_TRY(jx::builtin_len(row)), ScriptValue::from_int(4));
  }
  JX_CHECK(require(shape, "give one row [a, b, c, d] per stratum"));
  for (const ScriptValue& row : jx::seq_of(tables)) {
    for (const ScriptValue& x : jx::seq_of(row)) {
      bool whole = JX_TRY(jx::op_le(zero, x));
      if (whole) whole = jx::value_eq(JX_TRY(jx::builtin_float(x)), JX_TRY(jx::builtin_int(x)));
      JX_CHECK(require(whole, "cell counts are whole numbers >= 0"));
    }
    JX_CHECK(require(JX_TRY(jx::op_lt(zero, JX_TRY(jx::builtin_sum(row)))), "a stratum is empty"));
  }
  const ScriptValue z = JX_TRY(confidence_z(level));
  std::vector<Terms> terms;
  for (const ScriptValue& row : jx::seq_of(tables)) {
    const jx::ValueVec& cell = jx::seq_of(row);
    const ScriptValue &a = cell[0], &b = cell[1], &c = cell[2], &d = cell[3];
    const ScriptValue n = JX_TRY(jx::op_add(JX_TRY(jx::op_add(JX_TRY(jx::op_add(a, b)), c)), d));
    terms.push_back({JX_TRY(jx::op_truediv(JX_TRY(jx::op_mul(a, d)), n)),
                     JX_TRY(jx::op_truediv(JX_TRY(jx::op_mul(b, c)), n)),
                     JX_TRY(jx::op_truediv(JX_TRY(jx::op_add(a, d)), n)),
                     JX_TRY(jx::op_truediv(JX_TRY(jx::op_add(b, c)), n))});
  }
  // Every pooled sum exactly rounded, so the order of the strata does not matter.
  jx::ValueVec rs, ss, pr, ps_qr, qs;
  for (const Terms& t : terms) {
    rs.push_back(t.R);
    ss.push_back(t.S);
    pr.push_back(JX_TRY(jx::op_mul(t.P, t.R)));
    ps_qr.push_back(JX_TRY(jx::op_add(JX_TRY(jx::op_mul(t.P, t.S)), JX_TRY(jx::op_mul(t.Q, t.R)))));
    qs.push_back(JX_TRY(jx::op_mul(t.Q, t.S)));
  }
  const ScriptValue R_sum = JX_TRY(fsum(std::move(rs)));
  const ScriptValue S_sum = JX_TRY(fsum(std::move(ss)));
  const bool finite = JX_TRY(jx::op_lt(zero, R_sum)) && JX_TRY(jx::op_lt(zero, S_sum));
  JX_CHECK(require(finite, "the pooled odds ratio is zero or infinite"));
  const ScriptValue two = ScriptValue::from_int(2);
  const ScriptValue v1 =
      JX_TRY(jx::op_truediv(JX_TRY(fsum(std::move(pr))), JX_TRY(jx::op_mul(JX_TRY(jx::op_mul(two, R_sum)), R_sum))));
  const ScriptValue v2 = JX_TRY(
      jx::op_truediv(JX_TRY(fsum(std::move(ps_qr))), JX_TRY(jx::op_mul(JX_TRY(jx::op_mul(two, R_sum)), S_sum))));
  const ScriptValue v3 =
      JX_TRY(jx::op_truediv(JX_TRY(fsum(std::move(qs))), JX_TRY(jx::op_mul(JX_TRY(jx::op_mul(two, S_sum)), S_sum))));
  const ScriptValue V = JX_TRY(jx::op_add(JX_TRY(jx::op_add(v1, v2)), v3));
  const ScriptValue OR = JX_TRY(jx::op_truediv(R_sum, S_sum));
  const ScriptValue se = JX_TRY(jx::call_math_function("sqrt", V));
  const ScriptValue lower =
      JX_TRY(jx::op_mul(OR, JX_TRY(jx::call_math_function("exp", JX_TRY(jx::op_mul(JX_TRY(jx::op_neg(z)), se))))));
  const ScriptValue upper = JX_TRY(jx::op_mul(OR, JX_TRY(jx::call_math_function("exp", JX_TRY(jx::op_mul(z, se))))));
  return make_result(
      jx::new_dict({{jx::new_str("OR_MH"), OR}, {jx::new_str("lower"), lower}, {jx::new_str("upper"), upper}}));
}

}  // namespace hvnc
