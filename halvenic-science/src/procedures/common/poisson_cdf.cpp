// The Poisson distribution function P(X <= k) and its upper tail P(X >= n).
//
// Counts up to kDirectTerms are summed term by term from the logarithms of
// the terms, the largest factored out. Larger counts go through the
// regularized incomplete gamma functions, P(X <= k; mu) = Q(k + 1, mu) and
// P(X >= n; mu) = P(n, mu), in a fixed number of steps whatever the count:
// Temme's uniform expansion near the mean (|mu - a| < 0.3 a), the continued
// fraction of Q above it and the series of P below it, each converging at a
// rate that does not depend on a.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "hvnc/helpers.h"
#include "jx/budget.h"
#include "jx/builtins.h"  // builtin_min_max
#include "jx/compare.h"
#include "jx/convert.h"
#include "jx/math_module.h"
#include "jx/ops.h"
#include "procedures/common/nonnegative_sum.h"
#include "procedures/common/temme_table.h"

namespace hvnc {

namespace {

using jx::ScriptResult;
using jx::ScriptValue;

// The most terms summed one by one: every count the exact Poisson limits of
// a standardised mortality ratio need (observed up to 1000).
constexpr int64_t kDirectTerms = 1001;
constexpr double kEps = 0x1p-53;

// log(1 + s) - s for -0.3 <= s, without the cancellation of the two terms:
// -s^2/(2 + s) + 2 (u^3/3 + u^5/5 + ...) with u = s/(2 + s).
double log1pmx(double s) {
  if (std::fabs(s) > 0.5) return std::log1p(s) - s;
  const double u = s / (2.0 + s), u2 = u * u;
  double power = u * u2, sum = 0.0;
  for (int n = 3; n < 200; n += 2) {
    const double term = power / n;
    sum += term;
    if (std::fabs(term) <= kEps * std::fabs(sum)) break;
    power *= u2;
  }
  return -(s * s) / (2.0 + s) + 2.0 * sum;
}

// ln of Gamma(a) / (sqrt(2 pi / a) (a/e)^a), the Stirling correction, for
// a > 1000 (the next term is below 1e-24).
double stirling_correction(double a) {
  const double a2 = a * a;
  return (1.0 / 12.0 - (1.0 / 360.0 - 1.0 / (1260.0 * a2)) / a2) / a;
}

// x^a e^-x / Gamma(a), from a (log(x/a) - x/a + 1), which keeps its digits
// when a and x are huge and close.
double gamma_prefix(double a, double x) {
  return std::exp(a * log1pmx((x - a) / a) - stirling_correction(a)) * std::sqrt(a / (2.0 * std::numbers::pi));
}

// Temme's expansion: Q (upper) or P of a > 1000 with |x - a| < 0.3 a.
double temme(double a, double x, bool upper) {
  const double s = (x - a) / a;
  const double lm = log1pmx(s);
  const double eta = s == 0.0 ? 0.0 : std::copysign(std::sqrt(-2.0 * lm), s);
  const double sign = upper ? 1.0 : -1.0;
  double sum = 0.0, afac = 1.0, previous = INFINITY;
  for (int k = 0; k < temme::kTerms; ++k) {
    double ck = temme::kD[k][0], power = 1.0;
    for (int n = 1; n < temme::kPowers; ++n) {
      power *= eta;
      const double t = temme::kD[k][n] * power;
      ck += t;
      if (std::fabs(t) < kEps * std::fabs(ck)) break;
    }
    const double term = ck * afac;
    if (std::fabs(term) > previous) break;  // the asymptotic series turns
    sum += term;
    if (std::fabs(term) < kEps * std::fabs(sum)) break;
    previous = std::fabs(term);
    afac /= a;
  }
  return 0.5 * std::erfc(sign * eta * std::sqrt(a / 2.0)) +
         sign * std::exp(a * lm) * sum / std::sqrt(2.0 * std::numbers::pi * a);
}

// P(a, x) for x <= 0.7 a: prefix / a times 1 + x/(a+1) + x^2/((a+1)(a+2)) + ...,
// whose ratios stay below 0.7.
double series_p(double a, double x) {
  double sum = 1.0, term = 1.0;
  for (int n = 1; n < 1000; ++n) {
    term *= x / (a + n);
    sum += term;
    if (term <= kEps * sum) break;
  }
  return gamma_prefix(a, x) / a * sum;
}

// Q(a, x) for x >= 1.3 a by the continued fraction of Gamma(a, x) (modified
// Lentz), which converges within a few dozen terms there.
double fraction_q(double a, double x) {
  constexpr double tiny = 1e-300;
  double b = x + 1.0 - a, c = 1.0 / tiny, d = 1.0 / b, h = d;
  for (int i = 1; i < 10000; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) <= kEps) break;
  }
  return gamma_prefix(a, x) * h;
}

// Q(a, x) when upper, else P(a, x), for a > 1000 and any x >= 0.
double regularized_gamma(double a, double x, bool upper) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return upper ? 0.0 : 1.0;
  const double s = (x - a) / a;
  if (s <= -0.3) {
    const double p = series_p(a, x);
    return upper ? 1.0 - p : p;
  }
  if (s < 0.3) return temme(a, x, upper);
  const double q = fraction_q(a, x);
  return upper ? q : 1.0 - q;
}

// ln i! for the counts summed term by term, made once per process: every
// evaluation of a bisection needs the same values. The sums of P(X <= k) use
// the math module's lgamma(i + 1), the upper tails (whose terms run on past
// the count) the C library's lgamma_r.
//
// Both tables are filled by a run-time loop into a mutable array: GCC may
// evaluate a constant initializer that calls lgamma_r while compiling, with
// MPFR's correctly rounded value, which differs from the C library's in the
// last bit for some i (ln 47! for one).
constexpr int64_t kTailTableSize = 4096;

const std::array<double, kDirectTerms>& sum_log_factorials() {
  static std::array<double, kDirectTerms> table;
  static const bool filled = [] {
    for (int64_t i = 0; i < kDirectTerms; ++i) table[i] = *jx::math_lgamma(static_cast<double>(i + 1));
    return true;
  }();
  (void)filled;
  return table;
}

const std::array<double, kTailTableSize>& tail_log_factorials() {
  static std::array<double, kTailTableSize> table;
  static const bool filled = [] {
    int sign = 0;
    for (int64_t j = 0; j < kTailTableSize; ++j) table[j] = lgamma_r(static_cast<double>(j) + 1.0, &sign);
    return true;
  }();
  (void)filled;
  return table;
}

// The lesser of 1.0 and p, 1.0 given first (a NaN p gives 1.0).
ScriptResult at_most_one(double p) {
  const ScriptValue pair[] = {ScriptValue::from_float(1.0), ScriptValue::from_float(p)};
  return jx::builtin_min_max(pair, false);
}

// The sum of the terms for a float mean, in doubles: the same operations in
// the same order as on script values (so the same result to the last bit),
// and the work of those operations charged at once.
ScriptResult summed_cdf(double mu, double log_mu, int64_t count) {
  // Per term a product, a sum and a difference, a comparison for the
  // largest and a difference before its exponential.
  JX_CHECK(jx::charge_work(5 * static_cast<uint64_t>(count)));
  std::vector<double> terms(static_cast<size_t>(count));
  const auto& log_factorial = sum_log_factorials();  // count <= kDirectTerms
  double largest = 0.0;
  for (int64_t i = 0; i < count; ++i) {
    terms[i] = (-mu + static_cast<double>(i) * log_mu) - log_factorial[i];
    if (i == 0 || largest < terms[i]) largest = terms[i];  // the first greatest
  }
  for (double& t : terms) t = std::exp(t - largest);
  // The exactly rounded sum: of the terms as they are (none negative), or,
  // for a NaN among them, math.fsum's.
  const auto exact = nonnegative_fsum(terms);
  const ScriptValue s = exact ? ScriptValue::from_float(*exact) : JX_TRY(jx::math_fsum(jx::new_float_list(terms)));
  const ScriptValue scale = JX_TRY(jx::call_math_function("exp", ScriptValue::from_float(largest)));
  return at_most_one(JX_TRY(jx::to_float(JX_TRY(jx::op_mul(scale, s)))));
}

}  // namespace

ScriptResult poisson_cdf(const ScriptValue& k, const ScriptValue& mu) {
  if (jx::value_eq(mu, ScriptValue::from_int(0))) return ScriptValue::from_float(1.0);
  const ScriptValue log_mu = JX_TRY(jx::call_math_function("log", mu));
  const int64_t count = JX_TRY(jx::to_i64(JX_TRY(jx::op_add(k, ScriptValue::from_int(1)))));
  if (count > kDirectTerms) return at_most_one(regularized_gamma(static_cast<double>(count), JX_TRY(jx::to_float(mu)), true));

  if (mu.is_float() && log_mu.is_float() && count > 0) return summed_cdf(mu.as_float(), log_mu.as_float(), count);

  jx::ValueVec terms;
  terms.reserve(static_cast<size_t>(std::max<int64_t>(count, 0)));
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

ScriptResult poisson_upper_tail(const ScriptValue& n, const ScriptValue& mu) {
  const int64_t first = JX_TRY(jx::to_i64(n));
  if (first <= 0) return ScriptValue::from_float(1.0);
  if (jx::value_eq(mu, ScriptValue::from_int(0))) return ScriptValue::from_float(0.0);
  JX_TRY(jx::call_math_function("log", mu));  // a negative mean: "math domain error"
  const double m = JX_TRY(jx::to_float(mu));
  if (first > kDirectTerms) return at_most_one(regularized_gamma(static_cast<double>(first), m, false));
  if (!(m < static_cast<double>(first))) {
    // At or below the mean the tail is at least about one half: no digits
    // are lost in 1 - P(X <= n - 1).
    const double below = JX_TRY(jx::to_float(JX_TRY(poisson_cdf(ScriptValue::from_int(first - 1), mu))));
    return ScriptValue::from_float(1.0 - below);
  }
  // Above the mean the terms fall from i = n on, each by mu / (i + 1) < 1:
  // sum them from the logarithms of the terms until a term is e^-50 of the
  // first (what is left then is below 1e-19 of the sum).
  const double log_m = std::log(m);
  const auto& table = tail_log_factorials();
  auto log_term = [&](int64_t i) {
    int sign = 0;
    const double log_factorial = i < kTailTableSize ? table[i] : lgamma_r(static_cast<double>(i) + 1.0, &sign);
    return -m + static_cast<double>(i) * log_m - log_factorial;
  };
  const double largest = log_term(first);
  double sum = 0.0, c = 0.0;  // Neumaier summation
  for (int64_t i = first;; ++i) {
    const double t = log_term(i) - largest;
    if (t < -50.0) break;
    const double x = std::exp(t), y = sum + x;
    c += std::fabs(sum) >= x ? (sum - y) + x : (x - y) + sum;
    sum = y;
  }
  return at_most_one(std::exp(largest) * (sum + c));
}

}  // namespace hvnc
