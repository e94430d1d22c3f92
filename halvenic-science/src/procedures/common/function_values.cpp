// Function values that procedure code builds over its own parameters
// (targets of a bisection, curves, integrands, key functions) and the
// per-thread module constant ln 2.
//
// Each value captures clones of its parameters in a lambda; the call reads
// x from the front of the arguments (None when there is none) and never
// changes the captures.
#include "hvnc/helpers.h"
#include "jx/builtins.h"
#include "jx/container.h"
#include "jx/convert.h"
#include "jx/math_module.h"
#include "jx/mpmath.h"
#include "jx/ops.h"
#include "jx/pow.h"

namespace hvnc {

namespace {

using jx::ArgSpan;
using jx::ScriptResult;
using jx::ScriptValue;

ScriptValue arg(ArgSpan args, size_t i) { return i < args.size() ? args[i] : ScriptValue::none(); }

ScriptResult exp_of(const ScriptValue& x) { return jx::call_math_function("exp", x); }

}  // namespace

ScriptValue final_size_target(const ScriptValue& s0, const ScriptValue& R0, const ScriptValue& i0) {
  return jx::new_function([s0, R0, i0](ArgSpan args) -> ScriptResult {
    const ScriptValue x = arg(args, 0);
    const ScriptValue q = JX_TRY(jx::op_truediv(s0, x));
    const ScriptValue l = JX_TRY(jx::call_math_function("log", q));
    const ScriptValue t = JX_TRY(jx::op_sub(JX_TRY(jx::op_add(s0, i0)), x));
    return jx::op_sub(l, JX_TRY(jx::op_mul(R0, t)));
  });
}

ScriptValue polynomial_value() {
  return jx::new_function([](ArgSpan args) -> ScriptResult {
    const ScriptValue c = arg(args, 0), x = arg(args, 1);
    const int64_t n = JX_TRY(jx::to_i64(JX_TRY(jx::builtin_len(c))));
    jx::ValueVec terms;
    terms.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
      const ScriptValue index = ScriptValue::from_int(i);
      const ScriptValue ci = JX_TRY(jx::get_item(c, index));
      terms.push_back(JX_TRY(jx::op_mul(ci, JX_TRY(jx::op_pow(x, index)))));
    }
    return jx::builtin_sum(jx::new_list(std::move(terms)));
  });
}

ScriptValue sir_time_integrand(const ScriptValue& c0, const ScriptValue& c1, const ScriptValue& c2,
                               const ScriptValue& c3) {
  return jx::new_function([c0, c1, c2, c3](ArgSpan args) -> ScriptResult {
    const ScriptValue x = arg(args, 0);
    const ScriptValue a = JX_TRY(jx::op_mul(c0, x));
    const ScriptValue b = JX_TRY(jx::op_sub(JX_TRY(jx::op_add(c1, c2)), x));
    const ScriptValue ratio = JX_TRY(jx::op_truediv(x, c1));
    const ScriptValue l = JX_TRY(jx::call_mpmath_function("log", ArgSpan(&ratio, 1)));
    const ScriptValue g = JX_TRY(jx::op_truediv(JX_TRY(jx::op_mul(l, c3)), c0));
    const ScriptValue denominator = JX_TRY(jx::op_mul(a, JX_TRY(jx::op_add(b, g))));
    return jx::op_truediv(ScriptValue::from_int(1), denominator);
  });
}

ScriptValue fitzhugh_nagumo_target(const ScriptValue& a, const ScriptValue& b, const ScriptValue& I) {
  return jx::new_function([a, b, I](ArgSpan args) -> ScriptResult {
    const ScriptValue v = arg(args, 0);
    const ScriptValue p = JX_TRY(jx::op_pow(v, ScriptValue::from_int(3)));
    const ScriptValue r = JX_TRY(jx::op_sub(v, JX_TRY(jx::op_truediv(p, ScriptValue::from_float(3.0)))));
    const ScriptValue s = JX_TRY(jx::op_truediv(JX_TRY(jx::op_add(v, a)), b));
    return jx::op_add(JX_TRY(jx::op_sub(r, s)), I);
  });
}

ScriptResult module_ln2() {
  // Made on the thread's first use, released when the thread ends; each
  // read hands out a clone of the held value.
  thread_local const ScriptValue slot = ScriptValue::from_float(0.6931471805599453);
  return slot;
}

ScriptValue steady_state_oral_curve(const ScriptValue& c, const ScriptValue& k, const ScriptValue& r_k,
                                    const ScriptValue& ka, const ScriptValue& r_a) {
  return jx::new_function([c, k, r_k, ka, r_a](ArgSpan args) -> ScriptResult {
    const ScriptValue x = arg(args, 0);
    const ScriptValue slow = JX_TRY(exp_of(JX_TRY(jx::op_mul(JX_TRY(jx::op_neg(k)), x))));
    const ScriptValue e1 = JX_TRY(jx::op_truediv(slow, r_k));
    const ScriptValue fast = JX_TRY(exp_of(JX_TRY(jx::op_mul(JX_TRY(jx::op_neg(ka)), x))));
    const ScriptValue e2 = JX_TRY(jx::op_truediv(fast, r_a));
    return jx::op_mul(c, JX_TRY(jx::op_sub(e1, e2)));
  });
}

ScriptValue exponential_difference_curve(const ScriptValue& a, const ScriptValue& tau1, const ScriptValue& tau2) {
  return jx::new_function([a, tau1, tau2](ArgSpan args) -> ScriptResult {
    const ScriptValue neg_x = JX_TRY(jx::op_neg(arg(args, 0)));
    const ScriptValue e1 = JX_TRY(exp_of(JX_TRY(jx::op_truediv(neg_x, tau1))));
    const ScriptValue e2 = JX_TRY(exp_of(JX_TRY(jx::op_truediv(neg_x, tau2))));
    return jx::op_mul(a, JX_TRY(jx::op_sub(e1, e2)));
  });
}

ScriptValue float_function() {
  return jx::new_function([](ArgSpan args) -> ScriptResult {
    if (args.empty()) return jx::type_error("float() takes one argument");
    return jx::builtin_float(args[0]);
  });
}

ScriptValue pivot_magnitude_key(const ScriptValue& rows, const ScriptValue& column) {
  return jx::new_function([rows, column](ArgSpan args) -> ScriptResult {
    const ScriptValue row = JX_TRY(jx::get_item(rows, arg(args, 0)));
    return jx::builtin_abs(JX_TRY(jx::get_item(row, column)));
  });
}

ScriptValue poisson_upper_target(const ScriptValue& n, const ScriptValue& p) {
  return jx::new_function([n, p](ArgSpan args) -> ScriptResult {
    return jx::op_sub(JX_TRY(poisson_cdf(n, arg(args, 0))), p);
  });
}

ScriptValue poisson_lower_target(const ScriptValue& n, const ScriptValue& p) {
  // The upper tail summed directly, not 1 - P(X <= n - 1): near a level of
  // 1 the tail is far below the spacing of the doubles next to 1.
  return jx::new_function([n, p](ArgSpan args) -> ScriptResult {
    return jx::op_sub(JX_TRY(poisson_upper_tail(n, arg(args, 0))), p);
  });
}

}  // namespace hvnc
