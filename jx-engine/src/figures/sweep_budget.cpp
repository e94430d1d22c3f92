// The sweep budget of one figure request: every extra solve goes through
// sweep_solve, which refuses points past the point, work and time limits and
// sets the thread's work limit around each solve so that one runaway input
// value cannot eat the whole budget. Also the changed input lists.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include "jx/budget.h"
#include "jx/figure_data.h"
#include "jx/float_cast.h"
#include "jx/num.h"
#include "jx/solve.h"

namespace jx::figures {

namespace {

// The ceiling every saturating helper below returns in place of a wrapped result: the largest
// uint64_t.
constexpr uint64_t kAllOnes = ~uint64_t{0};

// Unsigned addition wraps, and a wrapped sum is always smaller than `a`, which is how overflow is
// detected; for example kAllOnes + 1 wraps to 0, and the function returns kAllOnes.
uint64_t sat_add(uint64_t a, uint64_t b) noexcept { return a + b < a ? kAllOnes : a + b; }
// The GCC/Clang builtin reports whether the true product fits in `r`; when it does not, the result
// pins at kAllOnes.
uint64_t sat_mul(uint64_t a, uint64_t b) noexcept {
  uint64_t r;
  return __builtin_mul_overflow(a, b, &r) ? kAllOnes : r;
}
// Clamps at zero instead of wrapping: sat_sub(3, 5) is 0, so a clock that reads earlier than the
// start, or steps used past the budget, gives "nothing left".
uint64_t sat_sub(uint64_t a, uint64_t b) noexcept { return a > b ? a - b : 0; }

// The thread's work limit goes back to unlimited however the solve ends.
struct UnlimitedAfterwards {
  // A destructor also runs during stack unwinding, so a solve that throws still leaves the
  // thread's work limit cleared.
  ~UnlimitedAfterwards() { clear_work_limit(); }
};

}  // namespace

// Forwards to the free jx::solve with the model this solver holds.
Answer ModelSolver::solve(std::string_view key, const std::vector<NamedInput>& inputs,
                          const std::optional<std::string>& target) const {
  return jx::solve(model_, key, inputs, target);
}

// A steady clock is monotonic, so wall-clock adjustments cannot make sweep_elapsed_us jump; the
// count is truncated to whole microseconds.
uint64_t SteadyClock::now_us() const {
  const auto t = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(t).count());
}

// The state keeps raw pointers to model, solver and clock, so all three must outlive it. Elapsed
// time is counted from this call, not from the first solve. A time budget counts only when it is
// finite and positive; otherwise time_budget_given keeps its default.
SweepState start_sweep_state(const Model& model, const FigureSolver& solver, const FigureClock& clock,
                             std::string key, std::optional<std::string> target, std::optional<uint64_t> budget,
                             std::optional<double> ms) {
  SweepState s;
  if (ms && std::isfinite(*ms) && *ms > 0) {
    s.time_budget_given = true;
    s.ms = *ms;
  }
  s.start_us = clock.now_us();
  s.model = &model;
  s.solver = &solver;
  s.clock = &clock;
  s.key = std::move(key);
  s.target = std::move(target);
  // A missing budget means the cap, 0 becomes 1, and anything above kSweepPointCap becomes the
  // cap.
  s.point_budget = std::clamp<uint64_t>(budget.value_or(kSweepPointCap), 1, kSweepPointCap);
  return s;
}

void set_known_cost(SweepState& state, uint64_t steps) {
  state.cost_known = true;
  // The floor keeps a nearly free first solve from producing a cost, and so work budgets, of
  // almost zero.
  state.cost = std::max(steps, kMinSolveCost);
}

// With a time budget, the work is cost × min(450 / ms, 400): ms = 3 gives 150 × cost, and ms = 1
// hits the 400 cap. Without one, it is 1.5 × cost × point_budget. For example, cost 1000 and 40
// points give 60000. If the product saturates, halving leaves kAllOnes / 2.
uint64_t sweep_work_budget(const SweepState& s) {
  if (s.time_budget_given)
    return saturating_cast<uint64_t>(std::min(450.0 / s.ms, 400.0) * static_cast<double>(s.cost));
  return sat_mul(sat_mul(s.cost, s.point_budget), 3) / 2;
}

uint64_t sweep_point_limit(const SweepState& s) {
  // An expensive solve (cost at least 20000) under a time budget gets the full point cap, because
  // sweep_budget_used_up also checks the work budget.
  if (s.time_budget_given && s.cost_known && s.cost >= 20000) return kSweepPointCap;
  return s.point_budget;
}

uint64_t sweep_elapsed_us(const SweepState& s) { return sat_sub(s.clock->now_us(), s.start_us); }

// The checks run in this order: points, then work (only once the first solve has measured the
// cost), then elapsed time against the fixed kSweepTimeLimitUs, not against `ms`.
bool sweep_budget_used_up(const SweepState& s) {
  if (s.points >= sweep_point_limit(s)) return true;
  if (s.cost_known && sweep_work_budget(s) <= s.steps_used) return true;
  return sweep_elapsed_us(s) >= kSweepTimeLimitUs;
}

std::optional<Answer> sweep_solve(SweepState& s, const std::vector<NamedInput>& inputs) {
  // Cleared first, so a refusal by the budget reads as "not stopped by a limit".
  s.limit_hit = false;
  if (sweep_budget_used_up(s)) return std::nullopt;
  // The point is counted before the solve, so a solve that fails or hits its limit still uses one
  // point.
  ++s.points;
  WorkBudget& budget = work_budget();
  const uint64_t c0 = budget.counter;
  Answer answer;
  if (!s.cost_known) {
    // The first solve measures what one solve costs; it runs without a limit.
    answer = s.solver->solve(s.key, inputs, s.target);
    // The counter difference is this solve's steps, floored by set_known_cost; steps_used starts
    // at that floored cost, not at the raw difference.
    set_known_cost(s, budget.counter - c0);
    s.steps_used = s.cost;
  } else {
    const uint64_t w = sweep_work_budget(s);
    const uint64_t room = sat_sub(w, s.steps_used);
    // The allowance is the larger of 1.5 × cost and an eighth of the work budget, but no more than
    // the room left, and never below 1. For example, cost 1000, w 60000 and 10000 used give
    // max(1500, 7500) = 7500, which is under the room of 50000.
    const uint64_t allowance = std::max<uint64_t>(1, std::min(std::max(sat_add(s.cost, s.cost / 2), w / 8), room));
    {
      // The guard's scope closes before `exhausted` is read, so the limit is already cleared when
      // the flag is examined.
      UnlimitedAfterwards restore;
      set_work_allowance(allowance);
      answer = s.solver->solve(s.key, inputs, s.target);
    }
    s.limit_hit = budget.exhausted;
    // Resetting the flag keeps a stale "exhausted" from marking the next solve as stopped.
    budget.exhausted = false;
    const uint64_t steps = budget.counter - c0;
    s.steps_used = sat_add(s.steps_used, steps);
    // measured_steps and `solves` count only limited solves, so the average in sweep_points_left
    // leaves out the first, unlimited measurement.
    s.measured_steps = sat_add(s.measured_steps, steps);
    ++s.solves;
    // Both a stopped solve and an unsolved answer return nullopt; limit_hit tells callers which
    // one happened, so they can tell "too long" from "no answer".
    if (s.limit_hit) return std::nullopt;
  }
  if (answer.outcome != kSolved) return std::nullopt;
  return answer;
}

// The estimate is the smallest of three figures: points left, work left divided by the average
// steps per solve, and time left divided by the average time per point so far.
uint64_t sweep_points_left(const SweepState& s) {
  const bool capped = s.time_budget_given && s.cost_known && s.cost >= 20000;
  uint64_t left = sat_sub(capped ? kSweepPointCap : s.point_budget, s.points);
  if (s.cost_known) {
    // Before any limited solve has run, the first solve's cost stands in for the average.
    const uint64_t average = s.solves > 0 ? std::max<uint64_t>(1, s.measured_steps / s.solves) : s.cost;
    left = std::min(left, sat_sub(sweep_work_budget(s), s.steps_used) / std::max<uint64_t>(average, 1));
  }
  const uint64_t e = sweep_elapsed_us(s);
  if (e >= kSweepTimeLimitUs) return 0;
  // With no point yet there is no time per point to extrapolate from, so only the point and work
  // figures apply.
  if (s.points == 0) return left;
  // For example, 200000 µs over 10 points gives 20000 µs per point, and the time figure is
  // (kSweepTimeLimitUs − 200000) / 20000.
  const uint64_t per_point = std::max<uint64_t>(1, e / s.points);
  return std::min(left, (kSweepTimeLimitUs - e) / per_point);
}

namespace {

std::string rounded_integer_text(double v) {
  // The value is rounded and then saturated, so a huge value cannot overflow int64_t.
  return std::to_string(saturating_cast<int64_t>(std::round(v)));
}

// The text that puts `value` into the axis's input.
std::string sweep_value_text(const SweepAxis& axis, double value) {
  // A text axis splices the rounded number between span_start and span_end of the original text.
  // For example, "abc12def" with span 3..5 and value 15 gives "abc15def".
  if (axis.text) {
    const std::string& t = *axis.text;
    return t.substr(0, axis.span_start) + rounded_integer_text(value) + t.substr(axis.span_end);
  }
  // An entry axis rewrites the whole list with one entry replaced. An entry index past the end
  // leaves the list as entered.
  if (axis.kind == SweepAxis::Kind::entry) {
    std::vector<double> xs = axis.values;
    if (axis.entry < xs.size()) xs[axis.entry] = value;
    std::string out;
    if (axis.columns) {
      // Clamping to 1 prevents a modulo by zero. Rows are split every c entries: [1, 2, 3, 4] with
      // c = 2 is written "1 2; 3 4".
      const size_t c = std::max<size_t>(*axis.columns, 1);
      for (size_t i = 0; i < xs.size(); ++i) {
        if (i > 0) out += i % c == 0 ? "; " : " ";
        out += float_repr(xs[i]);
      }
    } else {
      for (size_t i = 0; i < xs.size(); ++i) {
        if (i > 0) out += ", ";
        out += float_repr(xs[i]);
      }
    }
    return out;
  }
  // Integer axes are written rounded; otherwise the unit the user typed is appended again, so the
  // new value is read in the same unit.
  if (axis.integer) return rounded_integer_text(value);
  std::string out = float_repr(value);
  if (!axis.entered_unit.empty()) {
    out += ' ';
    out += axis.entered_unit;
  }
  return out;
}

}  // namespace

std::vector<NamedInput> inputs_at_sweep_value(const std::vector<NamedInput>& inputs, const SweepAxis& axis,
                                              double value) {
  return inputs_with_value(inputs, axis.symbol, sweep_value_text(axis, value));
}

// Every input whose symbol equals `name` gets the new text, and all others are copied in their
// order. If no symbol matches, the list comes back unchanged.
std::vector<NamedInput> inputs_with_value(const std::vector<NamedInput>& inputs, std::string_view name,
                                          std::string_view text) {
  std::vector<NamedInput> out;
  out.reserve(inputs.size());
  for (const NamedInput& in : inputs) {
    if (in.symbol == name) {
      out.push_back(NamedInput{in.symbol, InputValue::text(std::string(text))});
    } else {
      out.push_back(in);
    }
  }
  return out;
}

}  // namespace jx::figures
