// The sweep plan: which entered inputs change the answer, how (a small
// window, across zero, over factors of ten, only far away for a whole
// number) and which change it most. Every probe is one solve of the
// request's sweep budget, so the probing is bounded: at most 10 candidates,
// one per 10 points left, 14 probes per candidate outside the walk window.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/coerce.h"
#include "jx/figures.h"
#include "jx/float_cast.h"

namespace jx::figures {

namespace {

// plain: small windows around the value; wide: ±2|v| (±3 at zero); log: factors of ten and three;
// walk: unit steps outward.
enum class WindowKind : uint8_t { plain, wide, log, walk };

struct ProbeWindow {
  // Set only for the half-step and unit windows; probe copies it into axis.step.
  std::optional<double> step;
  std::vector<double> values;
  WindowKind kind = WindowKind::plain;
};

struct PlanEntry {
  SweepAxis axis;
  double score = 0.0;
};

constexpr size_t kMaxCandidates = 10;
constexpr size_t kMaxSecondGroup = 8;
constexpr size_t kMaxProbesPerCandidate = 14;
// The largest relative change, or score, that still counts as no effect.
constexpr double kNoEffect = 1e-9;

// Infinities and NaN are never whole.
bool is_whole(double x) { return std::isfinite(x) && x == std::trunc(x); }

SweepAxis axis_for(const FigureInput& fi, const NamedInput& in) {
  SweepAxis a;
  a.symbol = in.symbol;
  if (fi.min) {
    a.has_minimum = true;
    a.minimum = *fi.min;
  }
  if (fi.max) {
    a.has_maximum = true;
    a.maximum = *fi.max;
  }
  return a;
}

// The digit runs of a text that the plan may sweep: whole numbers of at most
// six digits that are not part of a decimal number; at most two.
void text_candidates(const FigureInput& fi, const NamedInput& in, const std::string& text,
                     std::vector<SweepAxis>& group) {
  // Texts over 400 characters, truth assignments and boolean formulas are not searched for
  // numbers.
  if (text.size() > 400 || read_truth_assignment(text) || read_boolean_formula(text)) return;
  size_t kept = 0;
  for (size_t i = 0; i < text.size() && kept < 2;) {
    if (!(text[i] >= '0' && text[i] <= '9')) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const bool after_point = start > 0 && text[start - 1] == '.';
    const bool before_point = i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '0' && text[i + 1] <= '9';
    // Runs that belong to a decimal are skipped: in "3.25" both "3" (before ".2") and "25" (after
    // ".") are skipped. A run of more than 6 digits, such as 1234567, is skipped too. In "3."
    // followed by a non-digit, "3" is kept.
    if (after_point || before_point || i - start > 6) continue;
    SweepAxis a = axis_for(fi, in);
    a.integer = true;
    double number = 0;
    // Building the value digit by digit is exact for at most six digits.
    for (size_t k = start; k < i; ++k) number = number * 10 + (text[k] - '0');
    a.value = number;
    // The whole text is kept so that sweep_value_text can splice new numbers into it.
    a.text = text;
    a.span_start = start;
    a.span_end = i;
    a.label = "the number " + text.substr(start, i - start) + " in " + in.symbol + " (" +
              truncate_with_ellipsis(text, 24) + ")";
    group.push_back(std::move(a));
    ++kept;
  }
}

// Candidate groups in priority order. first: number and integer inputs. second: numbers inside
// text, and vector entries. third: matrix entries, used only when the other two give none.
struct Groups {
  std::vector<SweepAxis> first, second, third;
};

void collect_candidates(const FigureInput& fi, const NamedInput& in, Groups& g) {
  const std::optional<std::string> text = input_value_text(in.value);
  if (fi.type == "number") {
    if (!text) return;
    const std::optional<NumberAndUnit> nu = split_number_unit(*text);
    if (!nu) return;
    SweepAxis a = axis_for(fi, in);
    a.value = nu->number;
    // The entered unit is kept so swept values are written back in it; the displayed unit falls
    // back to the input's declared unit.
    a.entered_unit = nu->unit;
    a.unit = nu->unit.empty() ? fi.unit : nu->unit;
    a.label = display_name(fi);
    g.first.push_back(std::move(a));
  } else if (fi.type == "integer") {
    if (!text) return;
    const std::optional<NumberAndUnit> nu = split_number_unit(*text);
    // Integer candidates must carry no unit, be whole and stay within 1e15 in magnitude.
    if (!nu || !nu->unit.empty() || std::fabs(nu->number) > 1e15 || !is_whole(nu->number)) return;
    SweepAxis a = axis_for(fi, in);
    a.integer = true;
    a.value = nu->number;
    a.label = display_name(fi);
    g.first.push_back(std::move(a));
  } else if (fi.type == "text") {
    if (text) text_candidates(fi, in, *text, g.second);
  } else if (fi.type == "vector" || fi.type == "matrix") {
    if (!fi.spec) return;
    InputSpec spec = *fi.spec;
    spec.symbol = in.symbol;
    const auto coerced = coerce_input(spec, in.value);
    if (!coerced) return;
    if (fi.type == "vector") {
      const auto* xs = std::get_if<std::vector<double>>(&*coerced);
      // Vectors of up to 64 entries qualify, and only their first 6 entries become candidates.
      if (xs == nullptr || xs->empty() || xs->size() > 64) return;
      for (size_t k = 0; k < xs->size() && k < 6; ++k) {
        SweepAxis a = axis_for(fi, in);
        a.kind = SweepAxis::Kind::entry;
        a.entry = k;
        a.value = (*xs)[k];
        a.values = *xs;
        a.unit = fi.unit;
        a.label = display_name(fi) + ", entry " + std::to_string(k + 1);
        g.second.push_back(std::move(a));
      }
    } else {
      const auto* m = std::get_if<Matrix>(&*coerced);
      if (m == nullptr || m->empty() || m->front().empty()) return;
      const size_t c = m->front().size();
      // Matrices of up to 400 cells qualify; entries are flattened row-major with the first row's
      // width, and only the first 4 are candidates.
      if (m->size() * c > 400) return;
      std::vector<double> flat;
      for (const std::vector<double>& row : *m) flat.insert(flat.end(), row.begin(), row.end());
      for (size_t k = 0; k < flat.size() && k < 4; ++k) {
        SweepAxis a = axis_for(fi, in);
        a.kind = SweepAxis::Kind::entry;
        a.entry = k;
        a.columns = c;
        a.value = flat[k];
        a.values = flat;
        a.unit = fi.unit;
        a.label = display_name(fi) + ", row " + std::to_string(k / c + 1) + " column " + std::to_string(k % c + 1);
        g.third.push_back(std::move(a));
      }
    }
  }
}

// Node names of the entered graphs: a number equal to one names a node and is
// not swept.
std::vector<std::string> graph_node_names(const FigureContext& ctx) {
  std::vector<std::string> names;
  for (const NamedInput& in : ctx.entered_inputs()) {
    const FigureInput* fi = ctx.input_for(in.symbol);
    if (fi == nullptr || fi->type != "edges" || !fi->spec) continue;
    InputSpec spec = *fi->spec;
    spec.symbol = in.symbol;
    const auto coerced = coerce_input(spec, in.value);
    if (!coerced) continue;
    const auto* edges = std::get_if<EdgeList>(&*coerced);
    if (edges == nullptr) continue;
    // Only the first 200 edges of each edge input are read; both endpoints are added, without
    // duplicates.
    for (size_t e = 0; e < edges->size() && e < 200; ++e) {
      for (const std::string* n : {&(*edges)[e].u, &(*edges)[e].v}) {
        if (std::find(names.begin(), names.end(), *n) == names.end()) names.push_back(*n);
      }
    }
  }
  return names;
}

std::vector<ProbeWindow> probe_windows(const SweepAxis& a) {
  const double v = a.value;
  std::vector<ProbeWindow> w;
  // For v = 5 the windows are [3, 7], [4.5, 5.5], [4.95, 5.05], the step windows [4.5, 5.5] and
  // [4, 6], the wide [−5, 15], and the log values 0.5, 50, 1.67 and 15.
  if (!a.integer) {
    if (v != 0) {
      w.push_back({std::nullopt, {0.6 * v, 1.4 * v}, WindowKind::plain});
      w.push_back({std::nullopt, {0.9 * v, 1.1 * v}, WindowKind::plain});
      w.push_back({std::nullopt, {0.99 * v, 1.01 * v}, WindowKind::plain});
    } else {
      w.push_back({std::nullopt, {-0.5, 0.5}, WindowKind::plain});
      w.push_back({std::nullopt, {-0.05, 0.05}, WindowKind::plain});
    }
    // Half-step and unit windows apply only to a plain value that is a multiple of 0.5 and within
    // 50 of zero.
    if (a.kind == SweepAxis::Kind::whole && !a.text && std::fabs(v) <= 50 && is_whole(2 * v)) {
      w.push_back({0.5, {v - 0.5, v + 0.5}, WindowKind::plain});
      w.push_back({1.0, {v - 1, v + 1}, WindowKind::plain});
    }
    const double reach = v == 0 ? 3 : 2 * std::fabs(v);
    w.push_back({std::nullopt, {v - reach, v + reach}, WindowKind::wide});
    if (v > 0 && !a.text && !a.columns) w.push_back({std::nullopt, {v / 10, 10 * v, v / 3, 3 * v}, WindowKind::log});
    return w;
  }
  // For integers, h = max(round(0.4|v|), 1): v = 20 gives windows ±8, ±1, ±2, ±3, ±4 and ±6. A
  // walk of 80 alternating unit steps follows for plain whole values with |v| ≥ 10.
  const double h = std::max(std::round(0.4 * std::fabs(v)), 1.0);
  for (const double d : {h, 1.0, 2.0, 3.0, 4.0, 6.0}) w.push_back({std::nullopt, {v - d, v + d}, WindowKind::plain});
  if (std::fabs(v) >= 10 && a.kind == SweepAxis::Kind::whole && !a.text) {
    ProbeWindow walk{std::nullopt, {}, WindowKind::walk};
    for (int k = 1; k <= 40; ++k) {
      walk.values.push_back(v - k);
      walk.values.push_back(v + k);
    }
    w.push_back(std::move(walk));
  }
  return w;
}

// A text of a label quantity in a probe's answer: a text of at most 48
// characters as it is, a boolean as yes or no.
std::optional<std::string> probe_label_text(const json::Value& v) {
  // A text longer than 48 characters, or any other kind of value, gives nullopt.
  if (v.is_bool()) return std::string(v.as_bool() ? "yes" : "no");
  if (v.is_string() && detail::char_count(v.text()) <= 48) return v.text();
  return std::nullopt;
}

const ResultQuantity* find_quantity(const std::vector<ResultQuantity>& qs, std::string_view name) {
  for (const ResultQuantity& q : qs) {
    if (q.name == name) return &q;
  }
  return nullptr;
}

class Prober {
 public:
  Prober(SweepState& state, const FigureContext& ctx) : state_(state), ctx_(ctx) {
    // Entry series are tracked as given. Otherwise up to 12 quantities with a finite number are
    // tracked, whether or not they appear in ctx.series.
    series_are_entries_ = !ctx.series.empty() && ctx.series.front().entry.has_value();
    if (series_are_entries_) {
      tracked_ = ctx.series;
    } else {
      for (const ResultQuantity& q : ctx.quantities) {
        if (tracked_.size() >= 12) break;
        if (json_finite_number(q.value)) tracked_.push_back(QuantityRef{q.name, std::nullopt});
      }
    }
    for (const QuantityRef& r : tracked_) answer_values_.push_back(output_number(ctx.quantities, r));
    // Up to 4 label quantities are tracked: the context's label first, then quantities with a
    // short label whose names do not end in "_exact".
    if (ctx.label) labels_.push_back(*ctx.label);
    for (const ResultQuantity& q : ctx.quantities) {
      if (labels_.size() >= 4) break;
      if (!short_value_label(q.value) || q.name.ends_with("_exact")) continue;
      if (std::find(labels_.begin(), labels_.end(), q.name) == labels_.end()) labels_.push_back(q.name);
    }
    for (const std::string& name : labels_) {
      const ResultQuantity* q = find_quantity(ctx.quantities, name);
      // The baseline values and labels come from the user's own answer, and each probe is compared
      // against them.
      answer_labels_.push_back(q != nullptr ? short_value_label(q->value) : std::nullopt);
    }
  }

  // Probes the candidate window by window; its score when some window shows
  // an effect (the candidate then carries its range rule, series and label
  // quantity), else none.
  std::optional<double> probe(SweepAxis& a) {
    const SweepRange range = sweep_range(a);
    size_t probes = 0;
    // Windows are tried in the order probe_windows lists them, and the first one with an effect
    // decides.
    for (const ProbeWindow& w : probe_windows(a)) {
      if (sweep_points_left(state_) < 3) return std::nullopt;
      // The 14-probe cap does not stop the walk window. The walk instead stops after 8 answers, or
      // when 2 or fewer points are left.
      if (w.kind != WindowKind::walk && probes >= kMaxProbesPerCandidate) return std::nullopt;
      std::vector<double> changes(tracked_.size(), 0.0);
      std::vector<bool> label_changed(labels_.size(), false);
      size_t answered = 0;
      for (const double x : w.values) {
        if (w.kind == WindowKind::walk) {
          if (answered >= 8 || sweep_points_left(state_) <= 2) break;
          if ((a.has_minimum && x < a.minimum) || (a.has_maximum && x > a.maximum)) continue;
        } else if (a.integer && (x < range.lo || x > range.hi || x == a.value)) {
          continue;
        }
        // Every attempted solve counts as a probe, including those without an answer.
        ++probes;
        std::optional<Answer> answer = sweep_solve(state_, inputs_at_sweep_value(ctx_.entered_inputs(), a, x));
        if (!answer) continue;
        ++answered;
        const std::vector<ResultQuantity> q = result_quantities(*state_.model, state_.key, std::move(*answer));
        for (size_t t = 0; t < tracked_.size(); ++t) {
          const std::optional<double> p = output_number(q, tracked_[t]);
          const std::optional<double>& base = answer_values_[t];
          if (p && base) {
            // The relative change lies in [0, 1]: base 10 and probe 12 give 2/22 ≈ 0.091. The
            // 1e-300 avoids 0/0 when both are zero.
            changes[t] = std::max(changes[t], std::fabs(*p - *base) / (std::fabs(*base) + std::fabs(*p) + 1e-300));
          }
        }
        for (size_t l = 0; l < labels_.size(); ++l) {
          const ResultQuantity* r = find_quantity(q, labels_[l]);
          const std::optional<std::string> text = r != nullptr ? probe_label_text(r->value) : std::nullopt;
          // A label missing from the probe's answer gives nullopt. That differs from a present
          // baseline label and counts as a change.
          if (text != answer_labels_[l]) label_changed[l] = true;
        }
      }
      double score = 0.0;
      for (const double c : changes) score = std::max(score, c);
      const auto first_changed = std::find(label_changed.begin(), label_changed.end(), true);
      // A label change adds 1, more than any numeric change can reach. Candidates that change a
      // label therefore rank above those that only move numbers.
      if (first_changed != label_changed.end()) score += 1;
      // A window with no effect falls through to the next window.
      if (score <= kNoEffect) continue;

      // The window that showed the effect fixes how the chart sweeps: wide, log, walk or stepped.
      a.wide = w.kind == WindowKind::wide;
      a.log = w.kind == WindowKind::log;
      a.walk = w.kind == WindowKind::walk;
      a.step = w.step;
      a.series = series_for(changes);
      if (first_changed != label_changed.end()) {
        // The first changed label, in tracking order, shades the chart.
        a.label_quantity = labels_[first_changed - label_changed.begin()];
      } else {
        a.label_quantity = ctx_.label;
      }
      return score;
    }
    return std::nullopt;
  }

 private:
  // Keeps the context's series when its first entry changed, and always keeps entry series.
  // Otherwise it picks the single most changed tracked quantity; ties go to the later one. It
  // returns empty when nothing changed, leaving only the label quantity.
  std::vector<QuantityRef> series_for(const std::vector<double>& changes) const {
    if (!ctx_.series.empty()) {
      const auto it = std::find(tracked_.begin(), tracked_.end(), ctx_.series.front());
      if (it != tracked_.end() && changes[it - tracked_.begin()] > kNoEffect) return ctx_.series;
      if (series_are_entries_) return ctx_.series;
    }
    size_t best = tracked_.size();
    for (size_t t = 0; t < tracked_.size(); ++t) {
      if (changes[t] > kNoEffect && (best == tracked_.size() || changes[t] >= changes[best])) best = t;
    }
    if (best == tracked_.size()) return {};
    return {tracked_[best]};
  }

  SweepState& state_;
  const FigureContext& ctx_;
  bool series_are_entries_ = false;
  std::vector<QuantityRef> tracked_;
  std::vector<std::optional<double>> answer_values_;
  std::vector<std::string> labels_;
  std::vector<std::optional<std::string>> answer_labels_;
};

}  // namespace

std::vector<SweepAxis> build_sweep_plan(SweepState& state, const FigureContext& ctx) {
  Groups groups;
  for (const NamedInput& in : ctx.entered_inputs()) {
    if (const FigureInput* fi = ctx.input_for(in.symbol)) collect_candidates(*fi, in, groups);
  }
  // The result keeps all first-group candidates, then up to 8 from the second while the total is
  // under 10. The third group is used only when nothing else qualifies.
  std::vector<SweepAxis> candidates = std::move(groups.first);
  size_t from_second = 0;
  for (SweepAxis& a : groups.second) {
    if (from_second >= kMaxSecondGroup || candidates.size() >= kMaxCandidates) break;
    candidates.push_back(std::move(a));
    ++from_second;
  }
  if (candidates.empty()) candidates = std::move(groups.third);
  if (candidates.size() > kMaxCandidates) candidates.resize(kMaxCandidates);

  const std::vector<std::string> nodes = graph_node_names(ctx);
  if (!nodes.empty()) {
    // A number or vector entry whose whole value is written like a node name (3 and node "3")
    // names a node, so it is dropped.
    std::erase_if(candidates, [&](const SweepAxis& a) {
      const FigureInput* fi = ctx.input_for(a.symbol);
      if (fi == nullptr || (fi->type != "number" && fi->type != "vector")) return false;
      if (!is_whole(a.value) || std::fabs(a.value) >= 9.2e18) return false;
      const std::string digits = std::to_string(saturating_cast<int64_t>(a.value));
      return std::find(nodes.begin(), nodes.end(), digits) != nodes.end();
    });
  }

  const uint64_t left = sweep_points_left(state);
  // At most one candidate is kept per 10 points left, and at least one: 45 left keeps 4.
  const size_t cap = std::max<uint64_t>(1, left / 10);
  if (candidates.size() > cap) candidates.resize(cap);

  // With 9 or fewer points left there is no probing. The first candidate is swept with the
  // context's own series and label.
  if (left <= 9) {
    std::vector<SweepAxis> plan;
    if (candidates.empty()) return plan;
    SweepAxis a = std::move(candidates.front());
    a.series = ctx.series;
    a.label_quantity = ctx.label;
    const double v = a.value;
    if (a.kind == SweepAxis::Kind::whole && a.integer && !a.text && v >= 16 && left <= 2) {
      std::vector<double> xs;
      const double floor_value = a.has_minimum ? a.minimum : 0.0;
      // Fractions of v below v, at or above the minimum (or 0). For v = 100 they give 50, 25, 75,
      // 13, 38, 6, 88 and 3, because halves round away from zero.
      for (const double f : {0.5, 0.25, 0.75, 0.125, 0.375, 0.0625, 0.875, 0.03125}) {
        const double x = std::round(f * v);
        if (x >= floor_value && x < v && std::find(xs.begin(), xs.end(), x) == xs.end()) xs.push_back(x);
      }
      a.explicit_values = std::move(xs);
      a.log = true;
    } else if (!a.integer && v != 0 && left <= 5) {
      // A non-integer with 5 or fewer points left gets only the two values 0.7v and 1.3v.
      a.explicit_values = std::vector<double>{0.7 * v, 1.3 * v};
    }
    plan.push_back(std::move(a));
    return plan;
  }

  Prober prober(state, ctx);
  std::vector<PlanEntry> entries;
  for (SweepAxis& a : candidates) {
    // Once fewer than 3 points are left, the remaining candidates are not probed and are left out
    // of the plan, as are candidates whose probe shows no effect.
    if (sweep_points_left(state) < 3) break;
    if (const std::optional<double> score = prober.probe(a)) entries.push_back(PlanEntry{std::move(a), *score});
  }
  // The plan is ordered by descending score; stable_sort keeps the candidate order, and so the
  // group priority, among equal scores.
  std::stable_sort(entries.begin(), entries.end(), [](const PlanEntry& x, const PlanEntry& y) { return x.score > y.score; });
  std::vector<SweepAxis> plan;
  plan.reserve(entries.size());
  for (PlanEntry& e : entries) plan.push_back(std::move(e.axis));
  return plan;
}

}  // namespace jx::figures
