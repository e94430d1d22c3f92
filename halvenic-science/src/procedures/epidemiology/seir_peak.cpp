// SEIR peak: Taylor-series integration of the scaled SEIR system to the
// first maximum of the infectious fraction, located on the last step's series.
//
// Each step expands s, e and i in Taylor series of order N at the current
// state and takes the step that makes the last term of every series about
// 1e-17 of its component. Two things would make the number of steps grow
// with the rates, and each has its own remedy:
//   - s falls as exp(-R0 int i): with a large R0 its series needs steps of
//     about 1/(R0 i) however small s has become (and once 1e-17 s underflows
//     no step at all). s is therefore advanced as s exp(u(h)) from the
//     series u of ln s (u' = -R0 i), whose tail sets the step: the relative
//     error of s is the absolute error of u.
//   - e relaxes at the rate q towards R0 s i / q: with a large q an explicit
//     series is stable only for steps of about 2/q, whatever e does. Once q
//     is far above the other rates and the initial transient of e has died
//     away, the step takes the slow series instead: the series of i and s
//     forward as before, but those of e from the top order down, e[k] =
//     (R0 (s i)[k] - (k + 1) e[k+1]) / q, which damps what the forward
//     recurrence amplifies; the two are coupled, so a few sweeps solve them
//     together, starting from the last slow series shifted to the new point.
// The worked examples never meet either case: their steps are the explicit
// ones, s aside.
//
// [SECTION] The integrator in doubles
// [SECTION] The integrator on script values
// [SECTION] The body
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "jx/budget.h"
#include "jx/convert.h"
#include "jx/exact_sum.h"
#include "jx/math_module.h"
#include "jx/pow.h"
#include "procedures/epidemiology/epidemiology.h"

namespace hvnc {

namespace {

constexpr int64_t kMaxSteps = 200000;
constexpr double kHorizon = 100000.0;  // in infectious periods 1/gamma
constexpr int64_t kPeakHalvings = 200;

// The slow series is tried while q >= kSlowGate N max(1, R0 s, R0 i), where
// each sweep gains a digit or more; sweeps that stop gaining, or run out,
// leave the step to the explicit series.
constexpr int64_t kSlowGate = 4;
constexpr int64_t kMaxSweeps = 16;
// The sweeps have converged when no coefficient, times the step's power,
// moved by more than this part of its component.
constexpr double kSweepTolerance = 0x1p-50;
// The slow series leaves out the transient e0 - (slow e) e^{-q t}: it is
// taken once that gap is below kTransientGap of e, and after a larger gap
// only once the gap has decayed, by e^{-q t}, to kTransientTarget.
constexpr double kTransientGap = 1e-15;
constexpr double kTransientTarget = 1e-16;
// A slow attempt whose sweeps do not converge waits 2, 4, ... up to 1024
// steps before the next.
constexpr int64_t kMaxBackoff = 10;

jx::ScriptError never_rises() {
  return jx::value_error("no epidemic peak: the infectious fraction never rises");
}

jx::ScriptError beyond_horizon() {
  return jx::value_error(
      "the peak lies beyond the integration horizon (100000 infectious periods)");
}

int64_t backoff_steps(int64_t failures) { return int64_t{1} << std::min(failures, kMaxBackoff); }

// [SECTION] The integrator in doubles
//
// For float inputs (all the engine hands over) the integrator runs on
// doubles: the same operations in the same order as on script values, so the
// same numbers to the last bit, with the work of the operators charged in
// bulk. The charges are flushed before every operation that can fail (an
// exactly rounded sum, a power, a math function) and before every way out,
// so that a work limit ends the run where the operators one by one would
// have ended it, and an error of those operations comes with the same work
// charged. ORDER: each step below mirrors its twin on script values.
class DoublesIntegrator {
 public:
  DoublesIntegrator(double R0, double q, int64_t N)
      : R0_(R0), q_(q), neg_R0_(-R0), N_(N), tail_power_(static_cast<double>(N) / static_cast<double>(N - 1)),
        root_power_(1.0 / static_cast<double>(N)) {}

  jx::ScriptResult run(double s0, double e0, double i0);

 private:
  using Vec = std::vector<double>;

  // Work owed since the last flush.
  jx::Result<jx::Unit> flush() {
    const uint64_t owed = owed_;
    owed_ = 0;
    return jx::charge_work(owed);
  }

  // x ** k for 0 <= x <= 2 (every step and offset) and k <= 64, as the
  // runtime's float power gives it: 1.0 for k = 0, and never an overflow.
  static double power(double x, int64_t k) {
    return k == 0 ? 1.0 : std::pow(x, static_cast<double>(k));
  }

  // The powers x ** k, k = 0..N, of one offset (the series of a step share
  // theirs).
  void set_powers(double x) {
    for (int64_t k = 0; k <= N_; ++k) powers_[k] = power(x, k);
  }

  // The series evaluator's value at the offset of set_powers: sum of c[k] *
  // x ** k by the runtime's compensated float sum from 0.0, and one charged
  // product per term.
  double series(const Vec& c) {
    double s = 0.0, comp = 0.0;
    for (size_t k = 0; k < c.size(); ++k) {
      const double term = c[k] * powers_[k];
      const double t = s + term, part = t - s;
      comp += (s - (t - part)) + (term - part);
      s = t;
    }
    owed_ += c.size();
    return std::isfinite(comp) && comp != 0.0 ? s + comp : s;
  }

  // a ** b by the runtime's float power (an infinite result of finite
  // operands is its Overflow error), after the owed work.
  jx::Result<double> float_power(double a, double b) {
    JX_CHECK(flush());
    const Num r = JX_TRY(jx::float_pow(a, b));
    return r.as_float();
  }

  // math.name(x) of a float, after the owed work.
  jx::Result<double> math(std::string_view name, double x) {
    JX_CHECK(flush());
    const Num r = JX_TRY(jx::call_math_function(name, jx::ScriptValue::from_float(x)));
    return r.as_float();
  }

  // The exactly rounded sum of cs[j] * ci[k - j], j = 0..k (math.fsum).
  jx::Result<double> convolution(int64_t k) {
    sum_.clear();
    for (int64_t j = 0; j <= k; ++j) sum_.add(cs_[j] * ci_[k - j]);
    owed_ += k + 1;
    JX_CHECK(flush());
    return JX_TRY(sum_.value()).as_float();
  }

  jx::Result<jx::Unit> explicit_coefficients(double s, double e, double i);
  jx::Result<std::optional<double>> slow_coefficients(double s, double i);
  void log_coefficients();
  jx::Result<double> step_from_tails(double s, const Vec& ce, const Vec& ci);
  void shift_last_slow(double h);

  const double R0_, q_, neg_R0_;
  const int64_t N_;
  const double tail_power_, root_power_;
  uint64_t owed_ = 0;
  jx::ExactSum sum_;  // each convolution's, exactly rounded as math.fsum
  Vec powers_ = Vec(N_ + 1);
  Vec cs_ = Vec(N_ + 1), ce_ = Vec(N_ + 1), ci_ = Vec(N_ + 1), cu_ = Vec(N_ + 1), D_ = Vec(N_ + 1);
  Vec conv_ = Vec(N_ + 1), eold_ = Vec(N_ + 1), iold_ = Vec(N_ + 1), ce_next_ = Vec(N_ + 1);
  bool last_slow_ = false;  // ce_ then still holds the last step's slow series of e
};

// Taylor coefficients of s, e and i at the state: (k + 1) s[k+1] = -R0 (s
// i)[k], (k + 1) e[k+1] = R0 (s i)[k] - q e[k], (k + 1) i[k+1] = q e[k] -
// i[k], the convolution (s i)[k] summed exactly rounded.
jx::Result<jx::Unit> DoublesIntegrator::explicit_coefficients(double s, double e, double i) {
  const double R0 = R0_, q = q_;
  cs_[0] = s, ce_[0] = e, ci_[0] = i;
  for (int64_t k = 0; k < N_; ++k) {
    const double conv = JX_TRY(convolution(k));
    const double k1 = static_cast<double>(k + 1);
    const double qe = q * ce_[k];
    cs_[k + 1] = neg_R0_ * conv / k1;
    ce_[k + 1] = (R0 * conv - qe) / k1;
    ci_[k + 1] = (q * ce_[k] - ci_[k]) / k1;
    owed_ += 10;  // k + 1, q ce[k], two for cs, three for ce and for ci
  }
  return jx::Unit{};
}

// The series u of ln s: u[0] = 0.0, u[k+1] = -R0 i[k] / (k + 1).
void DoublesIntegrator::log_coefficients() {
  cu_[0] = 0.0;
  for (int64_t k = 0; k < N_; ++k) cu_[k + 1] = neg_R0_ * ci_[k] / static_cast<double>(k + 1);
  owed_ += 2 * N_;
}

// The step: the last term of each series, tail * h^N, about 1e-17 of the
// component's value (of 1 for u: the relative error of s); h at most 2.0;
// components at or below 0 do not limit it.
jx::Result<double> DoublesIntegrator::step_from_tails(double s, const Vec& ce, const Vec& ci) {
  const int64_t N = N_;
  double h = 2.0;
  const struct {
    const Vec* c;
    double value, scale;
  } parts[] = {{&cu_, s, 1.0}, {&ce, ce[0], ce[0]}, {&ci, ci[0], ci[0]}};
  for (const auto& part : parts) {
    const Vec& c = *part.c;
    const double a = std::fabs(c[N]);
    const double b = c[N - 1] != 0.0 ? JX_TRY(float_power(std::fabs(c[N - 1]), tail_power_)) : 0.0;
    const double tail = a < b ? b : a;
    owed_ += 2;  // max, 0 < tail
    if (!(0.0 < tail)) continue;
    owed_ += 1;  // 0 < value
    if (!(0.0 < part.value)) continue;
    owed_ += 2;  // 1e-17 scale, / tail
    const double p = JX_TRY(float_power(1e-17 * part.scale / tail, root_power_));
    owed_ += 1;  // min
    if (p < h) h = p;
  }
  return h;
}

// eold_ := the last slow series of e (still in ce_) moved to the point h
// further on: the coefficients of c(x + h).
void DoublesIntegrator::shift_last_slow(double h) {
  eold_ = ce_;
  for (int64_t j = 0; j < N_; ++j)
    for (int64_t k = N_ - 1; k >= j; --k) eold_[k] = eold_[k] + eold_[k + 1] * h;
  owed_ += static_cast<uint64_t>(N_ * (N_ + 1));
}

// The slow series at the state (s, i), from the guess eold_ of e's series:
// sweeps that take s and i forward and e[k] from e[k+1] of the sweep
// before, then e again from the top down. The step the series set when the
// sweeps converged (cs_, ce_, ci_ then hold the series, cu_ that of ln s and
// powers_ the step's powers), nothing when they stopped converging or ran
// out of sweeps.
jx::Result<std::optional<double>> DoublesIntegrator::slow_coefficients(double s, double i) {
  const int64_t N = N_;
  const double R0 = R0_, q = q_;
  std::fill(iold_.begin(), iold_.end(), 0.0);
  double last_de = 0.0, last_di = 0.0;
  for (int64_t sweep = 1; sweep <= kMaxSweeps; ++sweep) {
    cs_[0] = s, ci_[0] = i;
    for (int64_t k = 0;; ++k) {
      conv_[k] = JX_TRY(convolution(k));
      if (k == N) break;
      const double k1 = static_cast<double>(k + 1);
      cs_[k + 1] = neg_R0_ * conv_[k] / k1;
      ce_next_[k] = (R0 * conv_[k] - k1 * eold_[k + 1]) / q;
      ci_[k + 1] = (q * ce_next_[k] - ci_[k]) / k1;
      owed_ += 9;  // two for cs, four for e, three for ci
    }
    ce_next_[N] = R0 * conv_[N] / q;
    owed_ += 2;
    for (int64_t k = N - 1; k >= 0; --k)
      ce_next_[k] = (R0 * conv_[k] - static_cast<double>(k + 1) * ce_next_[k + 1]) / q;
    owed_ += 4 * N;
    log_coefficients();
    const double h = JX_TRY(step_from_tails(s, ce_next_, ci_));
    set_powers(h);
    // The largest move of a term c[k] h^k since the sweep before.
    double de = 0.0, di = 0.0;
    for (int64_t k = 0; k <= N; ++k) {
      const double me = std::fabs(ce_next_[k] - eold_[k]) * powers_[k];
      const double mi = std::fabs(ci_[k] - iold_[k]) * powers_[k];
      if (de < me) de = me;
      if (di < mi) di = mi;
    }
    owed_ += 6 * (N + 1);  // a difference, a product and a max per order, for e and for i
    owed_ += 2;            // tol |e[0]|, de <=
    bool converged = de <= kSweepTolerance * std::fabs(ce_next_[0]);
    if (converged) {
      owed_ += 2;  // tol |i[0]|, di <=
      converged = di <= kSweepTolerance * std::fabs(ci_[0]);
    }
    if (converged) {
      ce_.swap(ce_next_);
      return h;
    }
    if (sweep >= 3) {
      owed_ += 2;  // 0.5 last_de, < de
      bool stalled = 0.5 * last_de < de;
      if (!stalled) {
        owed_ += 2;  // 0.5 last_di, < di
        stalled = 0.5 * last_di < di;
      }
      if (stalled) return std::nullopt;
    }
    last_de = de, last_di = di;
    eold_.swap(ce_next_);
    iold_ = ci_;
  }
  return std::nullopt;
}

jx::ScriptResult DoublesIntegrator::run(double s0, double e0, double i0) {
  const int64_t N = N_;
  const double R0 = R0_, q = q_;
  double s = s0, e = e0, i = i0, tau = 0.0;
  owed_ += 3;  // q e, - i, 0 <
  bool rising = 0.0 < q * e - i;
  owed_ += 3;  // N - 1, N / (N - 1), 1.0 / N
  const double gate_n = static_cast<double>(kSlowGate * N);
  double wait_tau = 0.0, last_h = 0.0;
  int64_t skip = 0, failures = 0;

  for (int64_t step = 0; step < kMaxSteps; ++step) {
    bool slow = false;
    double h = 0.0;  // the step: a slow step's from its last sweep, else from the explicit tails
    if (skip > 0) {
      --skip;
    } else {
      owed_ += 1;  // wait_tau <= tau
      bool attempt = wait_tau <= tau;
      if (attempt) {
        owed_ += 6;  // R0 s, R0 i, two comparisons of max, the product, <= q
        const double Rs = R0 * s, Ri = R0 * i;
        double rate = Rs;
        if (rate < Ri) rate = Ri;
        if (rate < 1.0) rate = 1.0;
        attempt = gate_n * rate <= q;
      }
      if (attempt) {
        if (last_slow_) {
          shift_last_slow(last_h);
        } else {
          std::fill(eold_.begin(), eold_.end(), 0.0);
        }
        if (const std::optional<double> slow_h = JX_TRY(slow_coefficients(s, i))) {
          const double gap = e - ce_[0];
          owed_ += 3;  // e - e[0], 1e-15 |e|, <=
          if (std::fabs(gap) <= kTransientGap * std::fabs(e)) {
            slow = true;
            h = *slow_h;
          } else {
            owed_ += 1;  // 0 < |e[0]|
            if (0.0 < std::fabs(ce_[0])) {
              owed_ += 2;  // 1e-16 |e[0]|, |gap| / that
              const double l = JX_TRY(math("log", std::fabs(gap) / (kTransientTarget * std::fabs(ce_[0]))));
              owed_ += 2;  // / q, tau +
              wait_tau = tau + l / q;
            } else {
              skip = backoff_steps(++failures);
            }
          }
        } else {
          skip = backoff_steps(++failures);
        }
      }
    }
    if (!slow) {
      JX_CHECK(explicit_coefficients(s, e, i));
      log_coefficients();
      h = JX_TRY(step_from_tails(s, ce_, ci_));
    }
    last_slow_ = slow;
    last_h = h;
    // A step of no length (a tail beyond the doubles) never reaches the peak.
    owed_ += 1;
    if (!(0.0 < h)) {
      JX_CHECK(flush());
      return beyond_horizon();
    }
    for (int64_t k = 0; k <= N; ++k) D_[k] = q * ce_[k] - ci_[k];
    owed_ += 2 * (N + 1);
    // For the slope here and, past a peak test, the advance (a slow step's
    // series left them set).
    if (!slow) set_powers(h);
    const double dnew = series(D_);
    owed_ += 1;  // the first test of the slope
    if (!rising && 0.0 < dnew) {
      rising = true;
    } else if (rising && dnew <= 0.0) {
      // (when not rising, the second test is not made: its charge is the first's)
      double lo = 0.0, hi = h;
      for (int64_t n = 0; n < kPeakHalvings; ++n) {
        const double mid = 0.5 * (lo + hi);
        owed_ += 2;
        if (mid == lo || mid == hi) break;
        set_powers(mid);
        const double slope = series(D_);
        owed_ += 1;
        if (0.0 < slope)
          lo = mid;
        else
          hi = mid;
      }
      const double root = 0.5 * (lo + hi);
      const double t_peak = tau + root;
      owed_ += 3;
      set_powers(root);
      const double u_peak = series(cu_);
      const double s_peak = s * JX_TRY(math("exp", u_peak));
      owed_ += 1;
      const double e_peak = series(ce_), i_peak = series(ci_);
      JX_CHECK(flush());
      return jx::new_tuple({Num(t_peak), Num(s_peak), Num(e_peak), Num(i_peak)});
    }
    const double u = series(cu_);
    s = s * JX_TRY(math("exp", u));
    owed_ += 1;
    e = series(ce_);
    i = series(ci_);
    tau = tau + h;
    owed_ += 1;
    // Nor does a state beyond the doubles (rates so far apart that the series
    // overflow).
    if (!(std::isfinite(s) && std::isfinite(e) && std::isfinite(i))) {
      JX_CHECK(flush());
      return beyond_horizon();
    }
    if (!rising) {
      owed_ += 2;  // R0 s, <= 1.0
      if (R0 * s <= 1.0) {
        JX_CHECK(flush());
        return never_rises();
      }
    }
    owed_ += 1;  // horizon < tau
    if (kHorizon < tau) {
      JX_CHECK(flush());
      return beyond_horizon();
    }
  }
  JX_CHECK(flush());
  return beyond_horizon();
}

// [SECTION] The integrator on script values
//
// The same steps written with the runtime's operators, for values other
// than floats. ORDER: each step mirrors its twin in doubles.

struct Series {
  Nums cs, ce, ci;
};

// A slow step's series, with the series of ln s and the step they set.
struct SlowSeries {
  Series c;
  Nums cu;
  Num h;
};

// math.isfinite(x).
jx::Result<bool> finite(const Num& x) {
  return jx::truth_value(JX_TRY(jx::call_math_function("isfinite", x)));
}

// Taylor coefficients at the state, as DoublesIntegrator::explicit_coefficients.
jx::Result<Series> explicit_series(const Num& R0, const Num& neg_R0, const Num& q, const Num& s,
                                   const Num& e, const Num& i, int64_t N) {
  Series c{{s}, {e}, {i}};
  c.cs.reserve(N + 1), c.ce.reserve(N + 1), c.ci.reserve(N + 1);
  for (int64_t k = 0; k < N; ++k) {
    Nums products;
    products.reserve(k + 1);
    for (int64_t j = 0; j <= k; ++j) products.push_back(CALC(c.cs[j] * c.ci[k - j]));
    const Num conv = CALC(fsum(list_of(std::move(products))));
    const Num k1 = CALC(Num(k) + 1);
    const Num qe = CALC(q * c.ce[k]);
    c.cs.push_back(CALC(neg_R0 * conv / k1));
    c.ce.push_back(CALC((R0 * conv - qe) / k1));
    c.ci.push_back(CALC((q * c.ce[k] - c.ci[k]) / k1));
  }
  return c;
}

// The series u of ln s, as DoublesIntegrator::log_coefficients.
jx::Result<Nums> log_series(const Num& neg_R0, const Nums& ci, int64_t N) {
  Nums cu{Num(0.0)};
  cu.reserve(N + 1);
  for (int64_t k = 0; k < N; ++k) cu.push_back(CALC(neg_R0 * ci[k] / Num(k + 1)));
  return cu;
}

// The step from the tails, as DoublesIntegrator::step_from_tails.
jx::ScriptResult step_from_tails(const Nums& cu, const Num& s, const Nums& ce, const Nums& ci, int64_t N,
                                 const Num& tail_power, const Num& root_power) {
  Num h = 2.0;
  const Num one = 1.0;
  const struct {
    const Nums* c;
    const jx::ScriptValue* value;
    const jx::ScriptValue* scale;
  } parts[] = {{&cu, &s, &one}, {&ce, &ce[0], &ce[0]}, {&ci, &ci[0], &ci[0]}};
  for (const auto& part : parts) {
    const Nums& c = *part.c;
    const Num a = CALC(abs(c[N]));
    const Num b = jx::truth_value(c[N - 1]) ? CALC(pow(abs(c[N - 1]), tail_power)) : Num(0.0);
    const Num tail = CALC(max(a, b));
    if (CALC(0 < tail && 0 < *part.value))
      h = CALC(min(h, pow(1e-17 * *part.scale / tail, root_power)));
  }
  return h;
}

// The coefficients of c(x + h), as DoublesIntegrator::shift_last_slow.
jx::Result<Nums> shifted(Nums c, const Num& h, int64_t N) {
  for (int64_t j = 0; j < N; ++j)
    for (int64_t k = N - 1; k >= j; --k) c[k] = CALC(c[k] + c[k + 1] * h);
  return c;
}

// The slow series at (s, i) from the guess eold of e's series, as
// DoublesIntegrator::slow_coefficients: the series with that of ln s and
// their step, or nothing when the sweeps did not converge.
jx::Result<std::optional<SlowSeries>> slow_series(const Num& R0, const Num& neg_R0, const Num& q, const Num& s,
                                                  const Num& i, int64_t N, Nums eold, const Num& tail_power,
                                                  const Num& root_power) {
  Nums iold(N + 1, Num(0.0));
  Num last_de = 0.0, last_di = 0.0;
  for (int64_t sweep = 1; sweep <= kMaxSweeps; ++sweep) {
    Series c{{s}, Nums(N + 1), {i}};
    Nums conv(N + 1);
    for (int64_t k = 0;; ++k) {
      Nums products;
      products.reserve(k + 1);
      for (int64_t j = 0; j <= k; ++j) products.push_back(CALC(c.cs[j] * c.ci[k - j]));
      conv[k] = CALC(fsum(list_of(std::move(products))));
      if (k == N) break;
      const Num k1 = Num(k + 1);
      c.cs.push_back(CALC(neg_R0 * conv[k] / k1));
      c.ce[k] = CALC((R0 * conv[k] - k1 * eold[k + 1]) / q);
      c.ci.push_back(CALC((q * c.ce[k] - c.ci[k]) / k1));
    }
    c.ce[N] = CALC(R0 * conv[N] / q);
    for (int64_t k = N - 1; k >= 0; --k) c.ce[k] = CALC((R0 * conv[k] - Num(k + 1) * c.ce[k + 1]) / q);
    Nums cu = JX_TRY(log_series(neg_R0, c.ci, N));
    const Num h = JX_TRY(step_from_tails(cu, s, c.ce, c.ci, N, tail_power, root_power));
    Num de = 0.0, di = 0.0;
    for (int64_t k = 0; k <= N; ++k) {
      const Num power = CALC(pow(h, Num(k)));
      de = CALC(max(de, abs(c.ce[k] - eold[k]) * power));
      di = CALC(max(di, abs(c.ci[k] - iold[k]) * power));
    }
    if (CALC(de <= kSweepTolerance * abs(c.ce[0]) && di <= kSweepTolerance * abs(c.ci[0])))
      return SlowSeries{std::move(c), std::move(cu), h};
    if (sweep >= 3 && CALC(0.5 * last_de < de || 0.5 * last_di < di)) return std::nullopt;
    last_de = de, last_di = di;
    eold = std::move(c.ce);
    iold = std::move(c.ci);
  }
  return std::nullopt;
}

}  // namespace

jx::ScriptResult seir_taylor_peak(const jx::ScriptValue& R0, const jx::ScriptValue& q,
                                  const jx::ScriptValue& s0, const jx::ScriptValue& e0,
                                  const jx::ScriptValue& i0, const jx::ScriptValue& order) {
  const int64_t N = JX_TRY(jx::to_i64(order));
  if (R0.is_float() && q.is_float() && s0.is_float() && e0.is_float() && i0.is_float() && 2 <= N &&
      N <= 64)
    return DoublesIntegrator(R0.as_float(), q.as_float(), N)
        .run(s0.as_float(), e0.as_float(), i0.as_float());
  const Num series = polynomial_value();  // (c, x) -> sum of c[k] x^k
  const Num neg_R0 = CALC(-R0);
  Num s = s0, e = e0, i = i0, tau = 0.0;
  bool rising = CALC(0 < q * e - i);
  // The exponent N / (N - 1) of the step rule and the root 1 / N.
  const Num tail_power = CALC(Num(N) / (Num(N) - 1));
  const Num root_power = CALC(1.0 / Num(N));
  const Num gate_n = Num(kSlowGate * N);
  Num wait_tau = 0.0, last_h = 0.0;
  int64_t skip = 0, failures = 0;
  Nums last_ce;  // the last step's slow series of e; empty after an explicit step

  for (int64_t step = 0; step < kMaxSteps; ++step) {
    std::optional<SlowSeries> slow;
    if (skip > 0) {
      --skip;
    } else if (CALC(wait_tau <= tau && gate_n * max(R0 * s, R0 * i, 1.0) <= q)) {
      Nums guess = last_ce.empty() ? Nums(N + 1, Num(0.0)) : JX_TRY(shifted(last_ce, last_h, N));
      slow = JX_TRY(slow_series(R0, neg_R0, q, s, i, N, std::move(guess), tail_power, root_power));
      if (slow) {
        const Num gap = CALC(e - slow->c.ce[0]);  // the transient the slow series leaves out
        if (!CALC(abs(gap) <= kTransientGap * abs(e))) {
          if (CALC(0 < abs(slow->c.ce[0])))
            wait_tau = CALC(tau + log(abs(gap) / (kTransientTarget * abs(slow->c.ce[0]))) / q);
          else
            skip = backoff_steps(++failures);
          slow.reset();
        }
      } else {
        skip = backoff_steps(++failures);
      }
    }
    Series c;
    Nums cu;
    Num h;
    if (slow) {
      c = std::move(slow->c), cu = std::move(slow->cu), h = slow->h;
    } else {
      c = JX_TRY(explicit_series(R0, neg_R0, q, s, e, i, N));
      cu = JX_TRY(log_series(neg_R0, c.ci, N));
      h = JX_TRY(step_from_tails(cu, s, c.ce, c.ci, N, tail_power, root_power));
    }
    last_ce = slow ? c.ce : Nums();
    last_h = h;
    // A step of no length (a tail beyond the doubles) never reaches the peak.
    if (!CALC(0 < h)) return beyond_horizon();
    // Coefficients of di/dtau = q e - i at the start of the step.
    Nums D;
    D.reserve(N + 1);
    for (int64_t k = 0; k <= N; ++k) D.push_back(CALC(q * c.ce[k] - c.ci[k]));
    const Num D_list = list_of(std::move(D));
    const Num cu_list = list_of(cu);
    const Num ce_list = list_of(c.ce);
    const Num ci_list = list_of(c.ci);
    const Num dnew = CALC(call(series, D_list, h));
    if (!rising && CALC(0 < dnew)) {
      rising = true;
    } else if (rising && CALC(dnew <= 0)) {
      // The peak lies within this step: halve on the slope's series.
      Num lo = 0.0, hi = h;
      for (int64_t n = 0; n < kPeakHalvings; ++n) {
        const Num mid = CALC(0.5 * (lo + hi));
        if (CALC(mid == lo || mid == hi)) break;
        if (CALC(0 < call(series, D_list, mid)))
          lo = mid;
        else
          hi = mid;
      }
      const Num root = CALC(0.5 * (lo + hi));
      const Num t_peak = CALC(tau + root);
      const Num s_peak = CALC(s * exp(call(series, cu_list, root)));
      const Num e_peak = CALC(call(series, ce_list, root));
      const Num i_peak = CALC(call(series, ci_list, root));
      return jx::new_tuple({t_peak, s_peak, e_peak, i_peak});
    }
    s = CALC(s * exp(call(series, cu_list, h)));
    e = CALC(call(series, ce_list, h));
    i = CALC(call(series, ci_list, h));
    tau = CALC(tau + h);
    if (!JX_TRY(finite(s)) || !JX_TRY(finite(e)) || !JX_TRY(finite(i))) return beyond_horizon();
    // Not yet rising while R0 s has fallen to 1: it never will.
    if (!rising && CALC(R0 * s <= 1.0)) return never_rises();
    if (CALC(kHorizon < tau)) return beyond_horizon();
  }
  return beyond_horizon();
}

// [SECTION] The body

jx::ScriptResult procedure_hvnc_epi_seir_peak(Num beta, Num sigma, Num gamma, Num s0, Num e0,
                                              Num i0) {
  const Num yes = jx::ScriptValue::from_bool(true), no = jx::ScriptValue::from_bool(false);
  JX_CHECK(require_positive("beta, sigma and gamma", {beta, sigma, gamma}));
  JX_CHECK(require_fraction(jx::new_str("s0"), s0, yes, no));
  JX_CHECK(require_fraction(jx::new_str("e0"), e0, no, no));
  JX_CHECK(require_fraction(jx::new_str("i0"), i0, no, no));
  JX_CHECK(require(0 < e0 + i0, "an epidemic needs e0 + i0 > 0"));
  JX_CHECK(require(s0 + e0 + i0 <= Num(1) + 1e-12, "s0 + e0 + i0 cannot exceed 1"));
  const Num R0 = CALC(beta / gamma);
  JX_CHECK(require(Num(1.0) + 1e-06 < R0 * s0, "no epidemic peak: R0 s0 must exceed 1"));
  const Num q = CALC(sigma / gamma);
  const auto [tau_peak, s_p, e_p, i_p] =
      JX_TRY(unpack<4>(JX_TRY(seir_taylor_peak(R0, q, s0, e0, i0, Num(26)))));
  JX_CHECK(require(i0 * (Num(1) + 1e-09) < i_p,
                   "the infectious fraction never rises above its initial value"));
  const Num t_peak = CALC(tau_peak / gamma);
  return make_result({{"t_peak", t_peak}, {"i_max", i_p}, {"s_at_peak", s_p}, {"e_at_peak", e_p}});
}

}  // namespace hvnc
