// The complex roots figure: the answer's complex results as points of the
// complex plane (equal scale on both axes), with the line each traces as one
// input varies (solved again along the sweep, coarse to fine, under the
// request's budget) and the dashed unit circle when the answer speaks of a
// radius.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_charts.h"
#include "jx/number_display.h"
#include "svg_write.h"

namespace jx::figures {

namespace {

constexpr size_t kMaxComplexOutputs = 4;
constexpr uint64_t kMaxTraceValues = 31;

struct Root {
  std::string name;
  ComplexValue z;
};

struct Sample {
  double x = 0.0;
  std::vector<std::optional<ComplexValue>> values;  // one per complex output
};

std::optional<ComplexValue> complex_named(const std::vector<ResultQuantity>& qs, std::string_view name) {
  for (const ResultQuantity& q : qs) {
    if (q.name == name) return json_complex(q.value);
  }
  return std::nullopt;
}

// The number of sweep values to ask for: up to 9, more when many points are
// left (30%), at least 2 and at most 31.
size_t trace_count(uint64_t left) {
  uint64_t n = std::min<uint64_t>(left, 9);
  n = std::max<uint64_t>(n, left * 3 / 10);
  if (n < 3) n = 2;
  return static_cast<size_t>(std::min(n, kMaxTraceValues));
}

}  // namespace

std::optional<DrawnChart> draw_complex_roots(SweepState& state, const FigureContext& context,
                                             const std::optional<SweepAxis>& axis) {
  std::vector<std::string> outputs;
  for (const ResultQuantity& q : context.quantities) {
    if (outputs.size() == kMaxComplexOutputs) break;
    if (q.value.is_object() && q.value.find("re") != nullptr && q.value.find("im") != nullptr) outputs.push_back(q.name);
  }
  if (outputs.empty()) return std::nullopt;
  std::vector<Root> roots;
  for (const std::string& name : outputs) {
    if (const std::optional<ComplexValue> z = complex_named(context.quantities, name)) roots.push_back(Root{name, *z});
  }

  std::vector<std::vector<ComplexValue>> traces(outputs.size());
  if (axis) {
    const std::vector<double> values = sweep_values(*axis, trace_count(sweep_points_left(state)));
    std::vector<Sample> samples;
    for (const size_t i : bisection_order(values.size())) {
      if (sweep_budget_used_up(state)) break;
      std::optional<Answer> answer =
          sweep_solve(state, inputs_at_sweep_value(context.entered_inputs(), *axis, values[i]));
      if (!answer) continue;
      const std::vector<ResultQuantity> qs = result_quantities(*state.model, state.key, std::move(*answer));
      Sample s{values[i], {}};
      for (const std::string& name : outputs) s.values.push_back(complex_named(qs, name));
      samples.push_back(std::move(s));
    }
    std::stable_sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.x < b.x; });
    for (const Sample& s : samples) {
      for (size_t k = 0; k < outputs.size(); ++k) {
        if (s.values[k]) traces[k].push_back(*s.values[k]);
      }
    }
  }

  bool unit_circle = false;
  for (const ResultQuantity& q : context.quantities) {
    if (q.meaning.find("radius") != std::string::npos || q.name == "radius") unit_circle = true;
  }

  std::vector<double> re = {0}, im = {0};
  for (const auto& trace : traces) {
    for (const ComplexValue& z : trace) {
      re.push_back(z.re);
      im.push_back(z.im);
    }
  }
  for (const Root& r : roots) {
    re.push_back(r.z.re);
    im.push_back(r.z.im);
  }
  if (unit_circle) {
    re.insert(re.end(), {-1, 1});
    im.insert(im.end(), {-1, 1});
  }
  const auto [x, y] = detail::equal_scale_axes(re, im);

  std::string body;
  draw_plot_frame(body, x, y, "Real part", "Imaginary part", context.summary);
  body += detail::kPlotClipOpen;
  if (unit_circle) {
    body += "<circle class=\"jxp-c4\" stroke-dasharray=\"5 4\" cx=\"";
    append_one_decimal(body, x.map(0));
    body += "\" cy=\"";
    append_one_decimal(body, y.map(0));
    body += "\" r=\"";
    append_one_decimal(body, std::fabs(x.map(1) - x.map(0)));
    body += "\"/>";
  }
  for (size_t k = 0; k < traces.size(); ++k) {
    std::vector<std::optional<PlotPoint>> points;
    points.reserve(traces[k].size());
    for (const ComplexValue& z : traces[k]) points.emplace_back(PlotPoint{z.re, z.im});
    const std::string d = path_data(points, x, y);
    if (d.empty()) continue;
    body += "<path class=\"";
    body += detail::kLineClass[k];
    body += "\" d=\"";
    body += d;
    body += "\"/>";
  }
  body += "</g>";
  std::vector<std::string> labels;
  for (size_t j = 0; j < roots.size(); ++j) {
    const Root& r = roots[j];
    const double px = x.map(r.z.re), py = y.map(r.z.im);
    labels.push_back(r.name + " = " + complex_label(r.z.re, r.z.im));
    detail::append_circle(body, "jxp-m", px, py, "6");
    // Right of the marker; left of it when it would leave the figure there.
    const bool left = px + 9 + text_width(labels.back(), text_style("jxp-mt")) > kViewWidth - kTextMargin;
    body += "<text class=\"jxp-mt\" x=\"";
    append_one_decimal(body, left ? px - 9 : px + 9);
    body += "\" y=\"";
    append_one_decimal(body, py - 8 + 16 * static_cast<double>(j));
    body += left ? "\" text-anchor=\"end\">" : "\">";
    append_xml_escaped(body, labels.back());
    body += "</text>";
  }

  DrawnChart chart;
  chart.title = axis ? "The roots in the complex plane as " + sweep_axis_name(*axis) + " varies"
                     : std::string("The roots in the complex plane");
  chart.body = std::move(body);
  std::string given;
  for (size_t j = 0; j < labels.size(); ++j) given += (j ? ", " : "") + labels[j];
  // Complex results that none of them reads as a number: say so rather than
  // name an empty list.
  chart.caption = roots.empty() ? "Your inputs give no complex value that can be read." : "Your inputs give " + given + ".";
  if (axis) {
    const SweepRange range = sweep_range(*axis);
    chart.caption += " The lines trace each root as " + sweep_axis_name(*axis) + " runs from " +
                     format_sig(range.lo, 4) + " to " + format_sig(range.hi, 4) + " (the other inputs as entered).";
  }
  if (unit_circle) chart.caption += " Dashed: the unit circle.";
  return chart;
}

}  // namespace jx::figures
