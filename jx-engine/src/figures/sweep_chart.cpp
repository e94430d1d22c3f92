// The one-input sweep chart: solves the capability again at other values of
// one input (every other input as entered), under the request's sweep
// budget, and draws one curve per tracked quantity with the user's own point
// marked, bands where a labelled result changes, and a caption that counts
// the values without an answer. Also the names of a swept input.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_svg.h"
#include "jx/number_display.h"

namespace jx::figures {

namespace {

// One swept x value: one optional number per series reference, in axis.series order (nullopt where
// the answer lacks it), and the short label text when a label quantity is tracked.
struct SweepPoint {
  std::vector<std::optional<double>> values;  // one per series reference
  double x = 0.0;
  std::optional<std::string> label;

  bool useful() const {
    // A point from a failed solve has only empty values and no label, so it counts as unanswered
    // everywhere below.
    return label.has_value() || std::any_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); });
  }
};

std::string unit_part(std::string_view unit) {
  // The unit "1" is treated as no unit, so no suffix is written.
  if (unit.empty() || unit == "1") return {};
  return " " + std::string(unit);
}

// Collects the points and the skipped values for one axis; it keeps references to the state,
// context and axis, so those must outlive the run. walk and pass each leave points_ sorted by x.
class SweepRun {
 public:
  SweepRun(SweepState& state, const FigureContext& context, const SweepAxis& axis)
      : state_(state), context_(context), axis_(axis) {}

  SweepPoint read_point(const std::vector<ResultQuantity>& q, double x) const {
    SweepPoint p;
    p.x = x;
    p.values.reserve(axis_.series.size());
    // output_number picks each series value out of the quantities. The label comes from the first
    // quantity whose name matches label_quantity.
    for (const QuantityRef& ref : axis_.series) p.values.push_back(output_number(q, ref));
    if (axis_.label_quantity) {
      for (const ResultQuantity& r : q) {
        if (r.name == *axis_.label_quantity) {
          p.label = short_value_label(r.value);
          break;
        }
      }
    }
    return p;
  }

  // The user's own answer serves as the point at the entered value and costs no solve.
  SweepPoint entered_point() const { return read_point(context_.quantities, axis_.value); }

  // One solve at x: a point, a point without an answer, or (stopped by its
  // work limit) a skipped value.
  void try_value(double x) {
    std::optional<Answer> answer = sweep_solve(state_, inputs_at_sweep_value(context_.entered_inputs(), axis_, x));
    if (answer) {
      points_.push_back(read_point(result_quantities(*state_.model, state_.key, std::move(*answer)), x));
    } else if (state_.limit_hit) {
      // A value stopped by its work limit becomes no point at all; it is kept apart so the caption
      // can report it separately from values without an answer.
      skipped_.push_back(x);
    } else {
      // A value with no answer is still recorded, with every value empty, so the caption can count
      // it.
      SweepPoint p;
      p.x = x;
      p.values.assign(axis_.series.size(), std::nullopt);
      points_.push_back(std::move(p));
    }
  }

  size_t useful_count() const {
    return static_cast<size_t>(std::count_if(points_.begin(), points_.end(), [](const SweepPoint& p) { return p.useful(); }));
  }

  void sort_points() {
    // stable_sort keeps the insertion order of equal x values.
    std::stable_sort(points_.begin(), points_.end(), [](const SweepPoint& a, const SweepPoint& b) { return a.x < b.x; });
  }

  // Outward from the entered value in unit steps until enough points answer.
  void walk(size_t n) {
    points_.push_back(entered_point());
    const double v = axis_.value;
    // The solve cap is 4 × max(n, 24); for example, n = 10 gives 96. Values outside the input's
    // bounds are skipped and do not count as solves.
    const size_t max_solves = 4 * std::max<size_t>(n, 24);
    size_t solves = 0;
    // Steps alternate v − k and v + k for k up to 400. The walk stops at 16 useful points (the
    // entered point counts), at the solve cap, or when the budget is used up.
    for (int k = 1; k <= 400; ++k) {
      for (const double x : {v - k, v + k}) {
        if (solves >= max_solves || useful_count() >= 16 || sweep_budget_used_up(state_)) {
          sort_points();
          return;
        }
        if ((axis_.has_minimum && x < axis_.minimum) || (axis_.has_maximum && x > axis_.maximum)) continue;
        try_value(x);
        ++solves;
      }
    }
    sort_points();
  }

  // One pass over a list of values in coarse-to-fine order.
  void pass(const std::vector<double>& values) {
    const double v = axis_.value;
    // The tolerance is relative to the entered value: v = 2 gives 2e-12. The 1e-300 floor keeps it
    // positive when v is 0.
    const double tol = 1e-12 * std::max(std::fabs(v), 1e-300);
    for (const size_t index : bisection_order(values.size())) {
      const double x = values[index];
      // Exact duplicates of an existing x, and values already stopped by their limit, are not
      // solved again.
      if (std::any_of(points_.begin(), points_.end(), [&](const SweepPoint& p) { return p.x == x; })) continue;
      if (std::find(skipped_.begin(), skipped_.end(), x) != skipped_.end()) continue;
      // A value within the tolerance of the entered value reuses the entered point instead of
      // solving.
      if (std::fabs(x - v) <= tol) {
        points_.push_back(entered_point());
      } else if (!sweep_budget_used_up(state_)) {
        try_value(x);
      }
    }
    sort_points();
  }

  // A second pass between the neighbours of the stretch that answered, when
  // most of the first range gave no answer.
  void refine() {
    // Only continuous axes are refined; stepped, explicit and integer axes keep their first grid.
    const bool continuous = !axis_.step && !axis_.explicit_values && !axis_.integer;
    const size_t u = useful_count();
    // Refining needs at least one useful point, fewer useful points than half of all points (for
    // example 3 of 10), and at least 8 points left.
    if (!continuous || u < 1 || 2 * u >= points_.size() || sweep_points_left(state_) < 8) return;
    const auto is_useful = [](const SweepPoint& p) { return p.useful(); };
    const size_t first = std::find_if(points_.begin(), points_.end(), is_useful) - points_.begin();
    const size_t last = points_.size() - 1 - (std::find_if(points_.rbegin(), points_.rend(), is_useful) - points_.rbegin());
    // The range widens by one neighbour on each side of the useful stretch, so the new grid
    // reaches into the transitions. At either end of the list, the useful point itself is the
    // bound.
    const double a = points_[first == 0 ? 0 : first - 1].x;
    const double b = points_[last + 1 == points_.size() ? last : last + 1].x;
    const uint64_t l0 = sweep_points_left(state_);
    // m is half the points left, but at least min(l0, 8); d caps it at 25 divisions. For example,
    // l0 = 40 gives 19 new values, and l0 = 100 gives 24.
    const uint64_t m = std::max<uint64_t>(std::min<uint64_t>(l0, 8), l0 / 2);
    const uint64_t d = std::min<uint64_t>(m, 25);
    std::vector<double> values;
    // Only interior values are added, since a and b are points already.
    for (uint64_t j = 1; j < d; ++j) values.push_back(a + (b - a) * static_cast<double>(j) / static_cast<double>(d));
    pass(values);
  }

  // This is a mutable reference so that draw_sweep_chart can erase points outside the plotted
  // range.
  std::vector<SweepPoint>& points() { return points_; }
  const std::vector<double>& skipped() const { return skipped_; }

 private:
  SweepState& state_;
  const FigureContext& context_;
  const SweepAxis& axis_;
  std::vector<SweepPoint> points_;
  std::vector<double> skipped_;
};

const ResultQuantity* find_quantity(const std::vector<ResultQuantity>& qs, std::string_view name) {
  for (const ResultQuantity& q : qs) {
    if (q.name == name) return &q;
  }
  // The first quantity with that name wins; nullptr when there is none.
  return nullptr;
}

// No curves give an empty title. One curve gives the first series' label, or, when the label is 35
// characters or longer, its indexed name with the unit. Several curves give "Value", with the
// first quantity's unit unless that series is an entry.
std::string y_axis_title(const FigureContext& context, const SweepAxis& axis, size_t curve_count) {
  if (curve_count == 0) return {};
  const QuantityRef& first = axis.series.front();
  const ResultQuantity* q = find_quantity(context.quantities, first.name);
  if (axis.series.size() == 1 || curve_count == 1) {
    std::string label = quantity_label(context.quantities, first);
    if (detail::char_count(label) < 35) return label;
    std::string out = indexed_name(first);
    if (q != nullptr && !q->unit.empty() && q->unit != "1") out += " (" + q->unit + ")";
    return out;
  }
  if (!first.entry && q != nullptr && !q->unit.empty() && q->unit != "1") return "Value (" + q->unit + ")";
  return "Value";
}

}  // namespace

std::optional<DrawnChart> draw_sweep_chart(SweepState& state, const FigureContext& context, const SweepAxis& axis,
                                           size_t n) {
  // With neither a series nor a label quantity, there is nothing to draw or shade.
  if (axis.series.empty() && !axis.label_quantity) return std::nullopt;
  const double v = axis.value;
  SweepRun run(state, context, axis);
  if (axis.walk) {
    run.walk(n);
  } else {
    // A pass needs at least 3 values.
    run.pass(sweep_values(axis, std::max<size_t>(n, 3)));
    run.refine();
  }
  std::vector<SweepPoint>& points = run.points();

  const size_t u = run.useful_count();
  // Integer or stepped axes need 2 useful points; continuous ones need 3.
  if (u < (axis.integer || axis.step ? 2u : 3u)) return std::nullopt;

  // Labels of the useful points in x order; they vary with 2 to 4 texts.
  std::vector<std::string> labels;
  for (const SweepPoint& p : points) {
    if (p.useful() && p.label && std::find(labels.begin(), labels.end(), *p.label) == labels.end()) {
      labels.push_back(*p.label);
    }
  }
  // One label means it never changes. Shading is drawn only for 2 to 4 distinct labels.
  const bool vary = labels.size() >= 2 && labels.size() <= 4;

  // The x and y ranges come from useful points only.
  double ymin = INFINITY, ymax = -INFINITY, xmin = INFINITY, xmax = -INFINITY;
  bool any_value = false;
  for (const SweepPoint& p : points) {
    if (!p.useful()) continue;
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    for (const std::optional<double>& y : p.values) {
      if (!y) continue;
      any_value = true;
      ymin = std::min(ymin, *y);
      ymax = std::max(ymax, *y);
    }
  }
  // The curve is flat when there is no value, or when the spread is within 1e-12 relative: ymin =
  // ymax = 5 gives 0 ≤ 5e-12. A flat curve with no varying label gives no chart.
  const bool flat = !any_value || ymax - ymin <= 1e-12 * std::max(std::fabs(ymax), std::fabs(ymin));
  if (flat && !vary) return std::nullopt;

  // The range is widened to include the entered value unless it is NaN. Since lo ≤ xmin and hi ≥
  // xmax, no useful point is dropped. The negated test also drops any NaN x.
  const double lo = std::isnan(v) ? xmin : std::min(xmin, v);
  const double hi = std::isnan(v) ? xmax : std::max(xmax, v);
  std::erase_if(points, [&](const SweepPoint& p) { return !(p.x >= lo && p.x <= hi); });

  std::vector<CurveSeries> curves;
  if (!flat) {
    for (size_t i = 0; i < axis.series.size(); ++i) {
      CurveSeries c{indexed_name(axis.series[i]), {}};
      c.points.reserve(points.size());
      size_t present = 0;
      for (const SweepPoint& p : points) {
        if (p.values[i]) {
          c.points.emplace_back(PlotPoint{p.x, *p.values[i]});
          ++present;
        } else {
          // Empty slots keep each curve aligned with the x values, so gaps show where there is no
          // answer.
          c.points.emplace_back(std::nullopt);
        }
      }
      // A series with fewer than 2 numbers is not drawn.
      if (present >= 2) curves.push_back(std::move(c));
    }
  }
  std::vector<BandSample> bands;
  if (vary) {
    // Every remaining point becomes a band sample, including unanswered ones with no label.
    for (const SweepPoint& p : points) bands.push_back(BandSample{p.x, p.label});
  }

  const std::string y_title = y_axis_title(context, axis, curves.size());
  const std::string axis_name = sweep_axis_name(axis);
  // The marker uses the user's own answer, not a swept one, and is shown only when the curve is
  // not flat.
  const std::optional<double> y0 =
      axis.series.empty() ? std::nullopt : output_number(context.quantities, axis.series.front());
  std::optional<PlotPoint> marked;
  std::string marker_text;
  if (!flat && y0) {
    marked = PlotPoint{v, *y0};
    marker_text = indexed_name(axis.series.front()) + " = " + format_sig(*y0, 4) + " at " + axis_name + " = " +
                  format_sig(v, 4);
  } else {
    marker_text = "your " + axis_name + " = " + format_sig(v, 4);
  }

  DrawnChart chart;
  // Stepped or integer axes and the log flag are passed on, so the axis ticks match the sweep.
  draw_curves(chart.body, curves, bands, lo, hi, sweep_axis_title(axis), y_title, marked, marker_text,
              context.summary, axis.integer || axis.step.has_value(), axis.log);

  std::string phrase;
  if (!axis.series.empty() && !flat) {
    phrase = quantity_label(context.quantities, axis.series.front());
  } else if (axis.label_quantity) {
    phrase = quantity_meaning(context.quantities, *axis.label_quantity);
  }
  const std::string plain_phrase = strip_parenthetical(phrase);
  // The title parts are cut at 60 and 50 characters.
  chart.title = capitalize_first(truncate_with_ellipsis(plain_phrase, 60)) + " as " +
                decapitalize_phrase(truncate_with_ellipsis(axis.label, 50)) + " varies";

  const std::string units = unit_part(axis.unit);
  std::string& c = chart.caption;
  // The caption states the useful span xmin..xmax, not lo..hi. `u` was counted before the erase,
  // which removes no useful point.
  c = capitalize_first(plain_phrase) + " as " + axis_name + " runs from " + format_sig(xmin, 4) + " to " +
      format_sig(xmax, 4) + units + ", every other input as you entered it (" + std::to_string(u) + " solutions).";
  // Counted after the erase, so only unanswered values inside the plotted range are reported.
  const size_t unanswered = static_cast<size_t>(
      std::count_if(points.begin(), points.end(), [](const SweepPoint& p) { return !p.useful(); }));
  if (unanswered > 0) {
    c += " Values in this range where the inputs admit no answer (" + std::to_string(unanswered) + " of " +
         std::to_string(points.size()) + ") are left out.";
  }
  const size_t too_long = static_cast<size_t>(
      std::count_if(run.skipped().begin(), run.skipped().end(), [&](double x) { return x >= lo && x <= hi; }));
  if (too_long > 0) {
    c += " " + std::to_string(too_long) + (too_long == 1 ? " value" : " values") +
         " that would take too long to compute here " + (too_long == 1 ? "is" : "are") + " left out.";
  }
  if (marked) {
    c += " Marked: your " + axis_name + " = " + format_sig(v, 4) + units + " gives " +
         indexed_name(axis.series.front()) + " = " + format_sig(marked->y, 4) + ".";
  }
  if (vary) {
    std::string shown;
    for (const std::string& l : labels) {
      if (!shown.empty()) shown += ", ";
      shown += l;
    }
    // vary implies that labels came from read_point, which sets them only when label_quantity is
    // present, so the dereference has a value.
    c += " Shaded by " + decapitalize_phrase(quantity_meaning(context.quantities, *axis.label_quantity)) + ": " +
         shown + ".";
  }
  return chart;
}

std::string sweep_axis_title(const SweepAxis& axis) {
  // The label is cut at 52 characters before the unit is appended, so the unit is never cut.
  std::string out = truncate_with_ellipsis(capitalize_first(axis.label), 52);
  if (!axis.unit.empty() && axis.unit != "1") out += " (" + axis.unit + ")";
  return out;
}

std::string sweep_axis_name(const SweepAxis& axis) {
  if (axis.text) return "the number in " + axis.symbol;
  if (axis.kind == SweepAxis::Kind::whole) return axis.symbol;
  if (axis.columns) {
    const size_t k = std::max<size_t>(*axis.columns, 1);
    // Matrix names are 1-based in row-major order: entry 5 with 3 columns gives [2,3].
    return axis.symbol + "[" + std::to_string(axis.entry / k + 1) + "," + std::to_string(axis.entry % k + 1) + "]";
  }
  return axis.symbol + "[" + std::to_string(axis.entry + 1) + "]";
}

std::string quantity_meaning(const std::vector<ResultQuantity>& quantities, std::string_view name) {
  for (const ResultQuantity& q : quantities) {
    // An empty meaning falls back to the name, and an unknown name is returned as given.
    if (q.name == name) return q.meaning.empty() ? q.name : q.meaning;
  }
  return std::string(name);
}

}  // namespace jx::figures
