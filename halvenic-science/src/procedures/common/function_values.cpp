// Function values that procedure code builds over its own parameters
// (targets of a bisection, curves, integrands, key functions) and the
// per-thread module constant ln 2.
//
// Each value captures clones of its parameters in a lambda; the call reads
// x from the front of the arguments (None when there is none) and never
// changes the captures.
#include <cmath>
#include <optional>

#include "hvnc/helpers.h"
#include "hvnc/num.h"
#include "jx/budget.h"
#include "jx/mpf.h"
#include "jx/builtins.h"
#include "jx/container.h"
#include "jx/convert.h"
#include "jx/math_module.h"
#include "jx/mpmath.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "procedures/common/mp_log.h"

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

namespace {

// An MPFR number with its limbs on the stack, of at most kStackBits bits.
constexpr uint64_t kStackBits = 4 * GMP_NUMB_BITS;
struct StackFloat {
  mp_limb_t limbs[kStackBits / GMP_NUMB_BITS];
  mpfr_t v;
  explicit StackFloat(uint64_t bits) {
    mpfr_custom_init(limbs, static_cast<mpfr_prec_t>(bits));
    mpfr_custom_init_set(v, MPFR_NAN_KIND, 0, static_cast<mpfr_prec_t>(bits), limbs);
  }
  StackFloat(const StackFloat&) = delete;
  StackFloat& operator=(const StackFloat&) = delete;
};

bool finite(mpfr_srcptr x) { return mpfr_number_p(x) != 0; }
bool regular(mpfr_srcptr x) { return mpfr_regular_p(x) != 0; }  // finite and not zero

// The SIR time integrand on multi-precision captures and a float x, computed
// with MPFR in place of the runtime's mpf operators and with their roundings
// (each of + - * / exactly rounded at 64 bits beyond the working precision,
// then to the working precision; log at the working precision), so the same
// value to the last bit. Its stack numbers spare the quadrature, hundreds of
// evaluations, the allocations of the script values. Nothing when a value
// leaves the ordinary case (a zero capture or divisor, a ratio that is not
// positive, a non-finite or a very long number): the script operators then
// answer. The work of the nine operators is charged at the end, at once.
std::optional<ScriptResult> sir_integrand_in_place(const ScriptValue& c0, const ScriptValue& c1,
                                                   const ScriptValue& c2, const ScriptValue& c3,
                                                   const ScriptValue& x) {
  if (!(c0.is_mpf() && c1.is_mpf() && c2.is_mpf() && c3.is_mpf() && x.is_float())) return std::nullopt;
  const uint64_t wp = jx::working_precision();
  if (wp < 54 || wp + 64 > kStackBits) return std::nullopt;
  const mpfr_srcptr B = jx::mpf_of(c0).get(), S = jx::mpf_of(c1).get(), I = jx::mpf_of(c2).get(),
                    G = jx::mpf_of(c3).get();
  const double s = x.as_float();
  if (!std::isfinite(s) || s == 0.0 || !regular(B) || !regular(S) || !regular(I) || !regular(G))
    return std::nullopt;
  StackFloat wide(wp + 64), x53(53), u(wp), w(wp), ws(wp), ratio(wp), L(wp), v(wp), r(wp), i(wp), d(wp);
  mpfr_set_d(x53.v, s, MPFR_RNDN);  // exact: the runtime's operand of the float
  const auto rounded = [&wide](StackFloat& target) {
    mpfr_set(target.v, wide.v, MPFR_RNDN);
    return finite(target.v);
  };
  mpfr_mul(wide.v, B, x53.v, MPFR_RNDN);  // u = B * s
  if (!rounded(u)) return std::nullopt;
  mpfr_add(wide.v, S, I, MPFR_RNDN);  // w = S + I
  if (!rounded(w)) return std::nullopt;
  mpfr_sub(wide.v, w.v, x53.v, MPFR_RNDN);  // w - s
  if (!rounded(ws)) return std::nullopt;
  mpfr_div(wide.v, x53.v, S, MPFR_RNDN);  // s / S
  if (!rounded(ratio) || mpfr_sgn(ratio.v) <= 0) return std::nullopt;
  if (!log_rounded_to_nearest(L.v, ratio.v)) mpfr_log(L.v, ratio.v, MPFR_RNDN);
  mpfr_mul(wide.v, L.v, G, MPFR_RNDN);  // v = L * G
  if (!rounded(v)) return std::nullopt;
  mpfr_div(wide.v, v.v, B, MPFR_RNDN);  // r = v / B
  if (!rounded(r)) return std::nullopt;
  mpfr_add(wide.v, ws.v, r.v, MPFR_RNDN);  // i = (w - s) + r
  if (!rounded(i)) return std::nullopt;
  mpfr_mul(wide.v, u.v, i.v, MPFR_RNDN);  // d = u * i
  if (!rounded(d) || !regular(d.v)) return std::nullopt;
  jx::BigFloat quotient(wp + 64);  // 1 / d, held at the width of an operator's result
  mpfr_ui_div(quotient.get(), 1, d.v, MPFR_RNDN);
  if (!finite(quotient.get())) return std::nullopt;
  if (auto charged = jx::charge_work(9); !charged) return ScriptResult(charged.take_error());
  return ScriptResult(jx::bigfloat_to_value(std::move(quotient)));
}

}  // namespace

ScriptValue sir_time_integrand(const ScriptValue& c0, const ScriptValue& c1, const ScriptValue& c2,
                               const ScriptValue& c3) {
  return jx::new_function([c0, c1, c2, c3](ArgSpan args) -> ScriptResult {
    const ScriptValue x = arg(args, 0);
    if (auto fast = sir_integrand_in_place(c0, c1, c2, c3, x)) return std::move(*fast);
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
  return jx::new_function([a = Num(a), tau1 = Num(tau1), tau2 = Num(tau2)](ArgSpan args) -> ScriptResult {
    const Num x = arg(args, 0);
    // e^(-x/tau1) - e^(-x/tau2) = +-e^(-x/hi) (1 - e^(-(x/lo) (hi - lo)/hi)),
    // hi and lo the longer and the shorter time constant: the difference
    // kept whole through expm1, so that close time constants keep their
    // digits.
    const bool first_longer = CALC(tau2 < tau1);
    const Num& hi = first_longer ? tau1 : tau2;
    const Num& lo = first_longer ? tau2 : tau1;
    const Num part = CALC(exp(-x / hi) * -expm1(-(x / lo) * ((hi - lo) / hi)));
    return first_longer ? calc(a * part) : calc(a * -part);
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
