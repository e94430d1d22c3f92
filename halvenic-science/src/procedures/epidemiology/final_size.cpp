// SIR and SEIR final size: the susceptible fraction left when the epidemic
// has burnt out, from the final-size relation ln(s0/s) = R0 (s0 + j0 - s).
#include "hvnc/helpers.h"
#include "jx/builtins.h"
#include "jx/compare.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

using jx::ArgSpan;
using jx::ScriptResult;
using jx::ScriptValue;

ScriptValue F(double x) { return ScriptValue::from_float(x); }

// Below this the root's logarithm leaves the doubles: exp of it rounds to 0.0.
constexpr double kLnBelowSmallest = -746.0;

// u -> (ln s0 - u) - R0 ((s0 + j0) - exp(u)): the final-size relation in
// u = ln s. In u the bracket never underflows, whatever R0 (s0 + j0) is.
ScriptValue log_final_size_target(const ScriptValue& ln_s0, const ScriptValue& R0, const ScriptValue& total) {
  return jx::new_function([ln_s0, R0, total](ArgSpan args) -> ScriptResult {
    const ScriptValue u = args.empty() ? ScriptValue::none() : args[0];
    const ScriptValue l = JX_TRY(jx::op_sub(ln_s0, u));
    const ScriptValue s = JX_TRY(jx::call_math_function("exp", u));
    const ScriptValue p = JX_TRY(jx::op_mul(R0, JX_TRY(jx::op_sub(total, s))));
    return jx::op_sub(l, p);
  });
}

// The checks both bodies share after their own: R0 first, then s0.
ScriptResult require_r0_and_s0(const ScriptValue& R0, const ScriptValue& s0) {
  JX_CHECK(require_positive("R0", {R0}));
  const ScriptValue yes = ScriptValue::from_bool(true), no = ScriptValue::from_bool(false);
  return require_fraction(jx::new_str("s0"), s0, yes, no);
}

ScriptResult final_size_result(const ScriptValue& s0, const ScriptValue& s_inf) {
  const ScriptValue attack = JX_TRY(jx::op_sub(s0, s_inf));
  return make_result(jx::new_dict({{jx::new_str("s_inf"), s_inf}, {jx::new_str("attack"), attack}}));
}

// The float 1 + 1e-12, the tolerance of a total of fractions above 1.
ScriptResult total_limit() { return jx::op_add(ScriptValue::from_int(1), F(1e-12)); }

}  // namespace

ScriptResult solve_final_size(const ScriptValue& R0, const ScriptValue& s0, const ScriptValue& j0) {
  const ScriptValue total = JX_TRY(jx::op_add(s0, j0));
  const ScriptValue ln_s0 = JX_TRY(jx::call_math_function("log", s0));
  // The root lies below ln s0 - R0 (s0 + j0) + R0 s_inf, and R0 s_inf is
  // then negligible: when that bound is under the smallest double, s_inf is
  // 0.0 (and the residual could no longer tell the bracket's signs apart).
  const ScriptValue decay = JX_TRY(jx::op_mul(R0, total));
  const ScriptValue top = JX_TRY(jx::op_sub(ln_s0, decay));
  if (JX_TRY(jx::op_lt(top, F(kLnBelowSmallest)))) return F(0.0);
  // ln of the bracket (0.5 s0 exp(-R0 (s0 + j0)), min(s0, 1/R0)]: the
  // residual is ln 2 + R0 s > 0 at the lower end and at most -R0 j0 < 0 at
  // the upper one.
  const ScriptValue lo = JX_TRY(jx::op_sub(JX_TRY(jx::call_math_function("log", JX_TRY(jx::op_mul(F(0.5), s0)))), decay));
  const ScriptValue inverse = JX_TRY(jx::op_truediv(F(1.0), R0));
  const ScriptValue ends[] = {s0, inverse};
  const ScriptValue hi = JX_TRY(jx::call_math_function("log", JX_TRY(jx::builtin_min_max(ends, false))));
  const ScriptValue g = log_final_size_target(ln_s0, R0, total);
  const ScriptValue u = JX_TRY(bisect(g, lo, hi, ScriptValue::from_int(400)));
  return jx::call_math_function("exp", u);
}

ScriptResult procedure_hvnc_epi_sir_final_size(ScriptValue R0, ScriptValue s0, ScriptValue i0) {
  JX_CHECK(require_r0_and_s0(R0, s0));
  const ScriptValue yes = ScriptValue::from_bool(true);
  JX_CHECK(require_fraction(jx::new_str("i0"), i0, yes, yes));
  const bool within = JX_TRY(jx::op_le(JX_TRY(jx::op_add(s0, i0)), JX_TRY(total_limit())));
  JX_CHECK(require(within, "s0 + i0 cannot exceed 1"));
  const ScriptValue s_inf = JX_TRY(solve_final_size(R0, s0, i0));
  return final_size_result(s0, s_inf);
}

ScriptResult procedure_hvnc_epi_seir_final_size(ScriptValue R0, ScriptValue s0, ScriptValue e0, ScriptValue i0) {
  JX_CHECK(require_r0_and_s0(R0, s0));
  const ScriptValue no = ScriptValue::from_bool(false);
  JX_CHECK(require_fraction(jx::new_str("e0"), e0, no, no));
  JX_CHECK(require_fraction(jx::new_str("i0"), i0, no, no));
  const bool present = JX_TRY(jx::op_lt(ScriptValue::from_int(0), JX_TRY(jx::op_add(e0, i0))));
  JX_CHECK(require(present, "some exposed or infected must be present at the start"));
  const ScriptValue sum = JX_TRY(jx::op_add(JX_TRY(jx::op_add(s0, e0)), i0));
  JX_CHECK(require(JX_TRY(jx::op_le(sum, JX_TRY(total_limit()))), "s0 + e0 + i0 cannot exceed 1"));
  const ScriptValue j0 = JX_TRY(jx::op_add(e0, i0));
  const ScriptValue s_inf = JX_TRY(solve_final_size(R0, s0, j0));
  return final_size_result(s0, s_inf);
}

}  // namespace hvnc
