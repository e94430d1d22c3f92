// Cox proportional-hazards regression with one covariate: Efron's partial
// log-likelihood with its derivatives, and the Newton-Raphson fit with step
// halving that gives the log hazard ratio, its standard error and the Wald
// limits of the hazard ratio.
//
// [SECTION] Efron's partial likelihood
// [SECTION] The fit
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "jx/budget.h"
#include "jx/exact_sum.h"
#include "procedures/survival/survival.h"
#include "procedures/survival/survival_steps.h"

namespace hvnc {

using jx::ScriptResult;
using jx::ScriptValue;

// [SECTION] Efron's partial likelihood
//
// Written out, the likelihood walks every subject at every distinct event
// time (the risk set R: t <= T[i]) and takes seven exactly rounded sums
// there. The risk sets shrink as the event time grows, so the three sums
// over R are kept running instead, from the last event time down, adding
// each subject once: an exactly rounded sum does not depend on the order of
// its items, so the sums are the same doubles. The work charged is that of
// the written-out walk (one comparison per subject and event time, the
// products of each sum's items), and everything that can fail (exp, log,
// the square) is called in the written-out order.

namespace {

// The covariate terms of one subject: r = exp(beta x), r x and (r x) x.
struct Terms {
  double r, rx, rxx;
};

// The sums over the risk set of one event time.
struct RiskSums {
  double S0, S1, S2;
};

// Below this magnitude no sum of at most a few hundred items can overflow
// on the way, whatever the order of adding: the running sums are then
// exactly the sums of each risk set.
constexpr double kSafeMagnitude = 0x1p990;

bool safe(double v) { return std::fabs(v) < kSafeMagnitude; }

// The sums over R of an event time u in subject order, as the written-out
// math.fsum calls take them (an overflow on the way is their error).
jx::Result<RiskSums> risk_sums_written_out(const std::vector<double>& t,
                                           const std::vector<Terms>& terms, double u) {
  jx::ExactSum s0, s1, s2;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!(u <= t[i])) continue;
    s0.add(terms[i].r);
    s1.add(terms[i].rx);
    s2.add(terms[i].rxx);
  }
  const ScriptValue S0 = JX_TRY(s0.value());
  const ScriptValue S1 = JX_TRY(s1.value());
  const ScriptValue S2 = JX_TRY(s2.value());
  return RiskSums{S0.as_float(), S1.as_float(), S2.as_float()};
}

// The numbers of a list, converted as the arithmetic would convert them.
jx::Result<std::vector<double>> doubles_of(const jx::ValueVec& items) {
  std::vector<double> out;
  out.reserve(items.size());
  for (const ScriptValue& v : items)
    out.push_back(v.is_float() ? v.as_float() : JX_TRY(jx::to_float(v)));
  return out;
}

jx::Result<double> float_of(const ScriptResult& r) {
  if (!r) return r.error();
  return r->as_float();
}

// What the likelihood needs that does not depend on beta: the sample, its
// event times and risk sets, the tied events of each event time in subject
// order and the sums of their covariate values (or the error such a sum
// meets, raised where the written-out walk would meet it).
struct CoxSample {
  std::vector<double> t, x;
  std::vector<survival::EventTime> event_times;
  std::vector<size_t> risk_count;    // per event time: subjects at risk
  std::vector<size_t> tied_begin;    // per event time, into `tied`; one more at the end
  std::vector<size_t> tied;          // the event subjects, by time, then subject order
  std::vector<size_t> latest_first;  // every subject, latest time first
  std::vector<ScriptResult> tied_x;  // per event time: fsum of x over the tied events
};

jx::Result<CoxSample> prepare(const ScriptValue& T, const ScriptValue& E, const ScriptValue& X) {
  const jx::ValueVec ts = JX_TRY(jx::iterable_items(T));
  const jx::ValueVec es = JX_TRY(jx::iterable_items(E));
  const jx::ValueVec xs = JX_TRY(jx::iterable_items(X));
  // One entry per subject in each list: a shorter covariate or indicator
  // list would be indexed past its end.
  if (xs.size() < ts.size() || es.size() < ts.size()) return jx::index_error();
  CoxSample s;
  s.t = JX_TRY(doubles_of(ts));
  s.x = JX_TRY(doubles_of(xs));
  s.x.resize(s.t.size());
  const size_t n = s.t.size();
  if (std::any_of(s.t.begin(), s.t.end(), [](double v) { return std::isnan(v); }))
    return jx::other_error("a NaN time has no place in a risk set");  // checked samples have none
  const std::vector<char> flags = survival::event_flags(es, n);
  s.event_times = survival::distinct_event_times(s.t, flags);
  const std::vector<double> ascending = survival::sorted_copy(s.t);
  for (size_t i = 0; i < n; ++i)
    if (flags[i]) s.tied.push_back(i);
  std::stable_sort(s.tied.begin(), s.tied.end(),
                   [&](size_t a, size_t b) { return s.t[a] < s.t[b]; });
  size_t k = 0;
  for (const survival::EventTime& e : s.event_times) {
    s.risk_count.push_back(survival::count_at_least(ascending, e.u));
    s.tied_begin.push_back(k);
    jx::ExactSum sx;
    for (; k < s.tied.size() && s.t[s.tied[k]] == e.u; ++k) sx.add(s.x[s.tied[k]]);
    s.tied_x.push_back(sx.value());
  }
  s.tied_begin.push_back(k);
  s.latest_first.resize(n);
  std::iota(s.latest_first.begin(), s.latest_first.end(), size_t{0});
  std::stable_sort(s.latest_first.begin(), s.latest_first.end(),
                   [&](size_t a, size_t b) { return s.t[a] > s.t[b]; });
  return s;
}

// The sums over the risk set of every event time (ascending), from running
// sums of the subjects, latest time first.
std::vector<RiskSums> risk_sums_running(const CoxSample& s, const std::vector<Terms>& terms) {
  std::vector<RiskSums> sums(s.event_times.size());
  jx::ExactSum s0, s1, s2;
  size_t next = 0;
  for (size_t j = s.event_times.size(); j-- > 0;) {
    const double u = s.event_times[j].u;
    for (; next < s.latest_first.size() && u <= s.t[s.latest_first[next]]; ++next) {
      const Terms& x = terms[s.latest_first[next]];
      s0.add(x.r);
      s1.add(x.rx);
      s2.add(x.rxx);
    }
    // The magnitudes were checked: these sums cannot fail.
    sums[j] = {s0.value()->as_float(), s1.value()->as_float(), s2.value()->as_float()};
  }
  return sums;
}

// (ll, score, info) at beta.
ScriptResult likelihood(const CoxSample& s, double beta) {
  const size_t n = s.t.size();
  // The risk scores r = exp(beta x) in subject order (one product each).
  std::vector<Terms> terms(n);
  bool all_safe = true;
  for (size_t i = 0; i < n; ++i) {
    JX_CHECK(jx::charge_work());
    const double r =
        JX_TRY(float_of(jx::call_math_function("exp", ScriptValue::from_float(beta * s.x[i]))));
    terms[i] = {r, r * s.x[i], (r * s.x[i]) * s.x[i]};
    all_safe = all_safe && safe(terms[i].r) && safe(terms[i].rx) && safe(terms[i].rxx);
  }
  const std::vector<RiskSums> running =
      all_safe ? risk_sums_running(s, terms) : std::vector<RiskSums>{};

  double ll = 0.0, score = 0.0, info = 0.0;
  for (size_t j = 0; j < s.event_times.size(); ++j) {
    const RiskSums S =
        all_safe ? running[j] : JX_TRY(risk_sums_written_out(s.t, terms, s.event_times[j].u));
    const size_t first = s.tied_begin[j], last = s.tied_begin[j + 1];
    const size_t d = last - first;
    // The comparisons over every subject, the products r x and (r x) x over
    // R and over the tied events.
    JX_CHECK(jx::charge_work(n + 3 * s.risk_count[j] + 3 * d));
    jx::ExactSum e0, e1, e2;
    for (size_t k = first; k < last; ++k) {
      const Terms& x = terms[s.tied[k]];
      e0.add(x.r);
      e1.add(x.rx);
      e2.add(x.rxx);
    }
    const double E0 = JX_TRY(float_of(e0.value()));
    const double E1 = JX_TRY(float_of(e1.value()));
    const double E2 = JX_TRY(float_of(e2.value()));
    const double sD = JX_TRY(float_of(s.tied_x[j]));

    JX_CHECK(jx::charge_work(3));  // ll += beta sD; score += sD
    ll += beta * sD;
    score += sD;
    // The l-th of the d tied events sees the risk set less l/d of the tied
    // subjects' own sums.
    for (size_t l = 0; l < d; ++l) {
      JX_CHECK(jx::charge_work(7));  // f, and a, b, c (a product and a difference each)
      const double f = static_cast<double>(l) / static_cast<double>(d);
      const double a = S.S0 - f * E0;
      const double b = S.S1 - f * E1;
      const double c = S.S2 - f * E2;
      const double log_a =
          JX_TRY(float_of(jx::call_math_function("log", ScriptValue::from_float(a))));
      JX_CHECK(jx::charge_work(5));  // ll - log a; b / a and its subtraction; c / a; b / a again
      ll = ll - log_a;
      score = score - b / a;
      const double square = JX_TRY(float_of(jx::float_pow(b / a, 2.0)));  // (b / a) ** 2
      JX_CHECK(jx::charge_work(2));  // the difference and the in-place add
      info += c / a - square;
    }
  }
  return jx::new_tuple(
      {ScriptValue::from_float(ll), ScriptValue::from_float(score), ScriptValue::from_float(info)});
}

}  // namespace

ScriptResult cox_efron_likelihood(const ScriptValue& T, const ScriptValue& E, const ScriptValue& X,
                                  const ScriptValue& beta) {
  const CoxSample s = JX_TRY(prepare(T, E, X));
  return likelihood(s, JX_TRY(jx::to_float(beta)));
}

// [SECTION] The fit

namespace {

// ll, score and info at one beta.
struct Fit {
  Num ll, score, info;
};

// The likelihood at beta (a float) on the sample prepared once for the fit.
jx::Result<Fit> likelihood_at(const CoxSample& s, const Num& beta) {
  const auto [ll, score, info] = JX_TRY(unpack<3>(JX_TRY(likelihood(s, beta.as_float()))));
  return Fit{ll, score, info};
}

}  // namespace

jx::ScriptResult procedure_hvnc_cox_hazard_ratio(Num times, Num events, Num x, Num level) {
  const survival::Sample sample = JX_TRY(survival::checked_sample(times, events, "times"));
  JX_CHECK(require(len(x) == len(sample.times), "give one covariate value per subject"));
  const Nums xs = JX_TRY(items_of(x));
  for (const jx::ScriptValue& v : xs) JX_CHECK(require_finite("every covariate value", {v}));
  const Num D = JX_TRY(jx::builtin_sum(sample.events));
  JX_CHECK(require(2 <= D, "at least two events are needed"));
  const Num distinct = JX_TRY(jx::builtin_set(x));
  JX_CHECK(require(2 <= len(distinct), "the covariate does not vary"));
  const Num z = JX_TRY(confidence_z(level));

  // The fit runs on the centred covariate: a shift multiplies every risk
  // score by one factor, which cancels, and centring keeps exp(beta x)
  // near 1.
  const Num mean = CALC(fsum(x) / len(x));
  Nums centred_items;
  centred_items.reserve(xs.size());
  for (const jx::ScriptValue& v : xs) centred_items.push_back(CALC(v - mean));
  const CoxSample prepared =
      JX_TRY(prepare(sample.times, sample.events, list_of(std::move(centred_items))));

  // Newton-Raphson with step halving: a trial is taken once its
  // likelihood falls short of the current one by at most 1e-12 of its
  // magnitude, or after 60 halvings whatever it is.
  Num beta = 0.0;
  Fit at = JX_TRY(likelihood_at(prepared, beta));
  for (int iteration = 0; iteration < 200; ++iteration) {
    JX_CHECK(
        require(0 < at.info, "the partial likelihood is flat: the hazard ratio is not estimable"));
    Num step = CALC(at.score / at.info);
    Num b = CALC(beta + step);
    Fit trial = JX_TRY(likelihood_at(prepared, b));
    Num halvings = 0;
    while (CALC(trial.ll < at.ll - 1e-12 * abs(at.ll) && halvings < 60)) {
      step = CALC(step / 2.0);
      b = CALC(beta + step);
      trial = JX_TRY(likelihood_at(prepared, b));
      halvings = CALC(halvings + 1);
    }
    JX_CHECK(
        require(abs(b) < 25,
                "the estimate diverges (monotone likelihood): the hazard ratio is not finite"));
    const bool converged = CALC(abs(b - beta) <= 1e-14 * max(1.0, abs(b)));
    beta = std::move(b);
    at = std::move(trial);
    if (converged) break;
  }
  // Without convergence in 200 steps the last accepted values stand.

  const Num se = CALC(1.0 / sqrt(at.info));  // from the information at the last beta
  const Num HR = CALC(exp(beta));
  const Num HR_lower = CALC(exp(beta - z * se));
  const Num HR_upper = CALC(exp(beta + z * se));
  return make_result(
      {{"beta", beta}, {"HR", HR}, {"se", se}, {"HR_lower", HR_lower}, {"HR_upper", HR_upper}});
}

}  // namespace hvnc
