// Bar charts: draw_bars (value axis from the data, grouped bars, value texts,
// thinned category labels, legend), the two figures built on it (the numeric
// entries of an object-valued result, the answers of one unit side by side)
// and the titles of computed quantities.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_svg.h"
#include "jx/number_display.h"
#include "svg_write.h"

namespace jx::figures {

namespace {

// The value axis: logarithmic over more than four decades of positive
// values, else linear through zero with 6% margins. Values map onto it by
// the plot's axis mapping, which divides before it scales, so that values
// near the largest double keep finite pixels.
PlotAxis bar_axis(double min, double max) {
  // Positive values spanning more than four decades get a logarithmic axis. For example, 0.5 and
  // 10000 (a ratio of 20000) give an axis from about 0.385 to 13000, and the 1.3 factors leave
  // room beyond the outermost bars.
  if (min > 0 && max / min > 1e4) {
    return PlotAxis{min / 1.3, detail::finite_end(max * 1.3), kPlotBottom, kPlotTop, true};
  }
  // The linear range always contains zero so that bars can grow from a zero baseline; values 3 to
  // 8 give 0 to 8 before padding.
  double lo0 = std::min(min, 0.0), hi0 = std::max(max, 0.0);
  // Since lo0 <= 0 <= hi0, both ends are equal only when every value is zero, which widens the
  // range to -1..1; a non-finite span with a negative low end is widened by a tenth of that end
  // instead.
  if (!(hi0 > lo0) || !std::isfinite(hi0 - lo0)) {
    const double d = lo0 == 0 ? 1.0 : std::fabs(lo0) / 10;
    lo0 -= d;
    hi0 += d;
  }
  // Adds the 6% margins on each side so the tallest bar and its value text do not touch the frame.
  detail::pad_range(lo0, hi0, 0.06);
  return PlotAxis{lo0, hi0, kPlotBottom, kPlotTop, false};
}

// Every step-th category is labelled, from the first: at least the step
// of one label per 14 categories, more when neighbouring labels would
// touch. Labels are moved inwards where they would leave the figure.
struct CategoryLabels {
  // Labels go on categories 0, step, 2*step, and so on.
  size_t step = 1;
  // Each text is already truncated to the character limit chosen by the category count.
  std::vector<std::string> texts;
  // Each centre is already moved inwards so its label stays inside the figure, so it can differ
  // from the slot centre.
  std::vector<double> centres;
};

CategoryLabels category_labels(const std::vector<std::string>& categories, double slot) {
  const size_t n = categories.size();
  // With fewer than 9 categories a label may keep 12 characters; with 9 or more it keeps 6.
  const size_t chars = n < 9 ? 12 : 6;
  const TextStyle style = text_style("jxp-t");
  CategoryLabels out;
  std::vector<double> widths;
  for (size_t i = 0; i < n; ++i) {
    out.texts.push_back(truncate_with_ellipsis(categories[i], chars));
    widths.push_back(text_width(out.texts.back(), style));
    // The centre of slot i; with a 50 px slot, category 2 sits 125 px right of kPlotLeft.
    const double centre = kPlotLeft + (static_cast<double>(i) + 0.5) * slot;
    out.centres.push_back(detail::fit_anchor_x(centre, widths.back(), "middle", kTextMargin, kViewWidth - kTextMargin));
  }
  // Starts at ceil(n/14); 30 categories give 43/14 = 3, so labels go on 0, 3, 6, and so on. The
  // loop then widens the step until neighbouring labels no longer touch.
  out.step = std::max<size_t>(1, (n + 13) / 14);
  while (out.step < n && !detail::labels_apart(out.centres, widths, 0, out.step)) ++out.step;
  return out;
}

}  // namespace

std::string draw_bars(const std::vector<std::string>& categories, const std::vector<BarSeries>& series,
                      const std::vector<size_t>& highlighted, std::string_view x_title, std::string_view y_title,
                      std::string_view value_text) {
  const size_t n = categories.size();
  // The infinite starting values are replaced by the first real value; missing values, NaN values
  // and values beyond the category count are skipped.
  double min = INFINITY, max = -INFINITY;
  bool any = false;
  for (const BarSeries& s : series) {
    for (size_t i = 0; i < s.values.size() && i < n; ++i) {
      if (!s.values[i] || std::isnan(*s.values[i])) continue;
      any = true;
      min = std::min(min, *s.values[i]);
      max = std::max(max, *s.values[i]);
    }
  }
  // An empty string means nothing to draw, and the callers test for it.
  if (n == 0 || !any) return {};

  const PlotAxis axis = bar_axis(min, max);
  std::string body;
  draw_plot_frame(body, std::nullopt, axis, x_title, y_title, value_text);

  // A log axis has no position for zero, so bars there rise from the plot bottom.
  const double baseline = axis.log ? kPlotBottom : axis.map(0);
  // Kept at least 1 so that the divisions below never divide by zero when there are no series.
  const size_t k = std::max<size_t>(series.size(), 1);
  const double slot = kPlotWidth / static_cast<double>(n);
  // Each group of k bars shares 78% of its slot, with each bar capped at 60 px. A 40 px slot with
  // 2 series gives e = 15.6 and a drawn width of 14.6, which leaves a 1 px gap between bars.
  const double e = std::min(0.78 * slot / static_cast<double>(k), 60.0);
  const double width = std::max(e - 1, 1.0);
  // With one series and a highlight list, bars are coloured lit or unlit by category; otherwise
  // each series gets its own class, cycling through four.
  const bool by_series = highlighted.empty() || series.size() >= 2;
  // Value texts are drawn only when there are at most 16 bars in all.
  const bool value_texts = k * n <= 16;
  const CategoryLabels labels = category_labels(categories, slot);

  for (size_t i = 0; i < n; ++i) {
    const double centre = kPlotLeft + (static_cast<double>(i) + 0.5) * slot;
    for (size_t j = 0; j < series.size(); ++j) {
      const std::vector<std::optional<double>>& values = series[j].values;
      if (i >= values.size() || !values[i] || std::isnan(*values[i])) continue;
      const double v = *values[i];
      // Centres the group on its slot; with a centre of 100, k = 2 and e = 15.6, the bars start at
      // x 84.4 and 100.
      const double x = centre - static_cast<double>(k) * e / 2 + static_cast<double>(j) * e;
      const double pv = axis.map(v);
      // An SVG rectangle needs its smaller y, so negative bars start at the baseline.
      const double top = std::min(pv, baseline);
      // Height is at least 0.5 px, so a zero value still shows as a sliver.
      const double height = std::max(std::fabs(pv - baseline), 0.5);
      const bool lit = std::find(highlighted.begin(), highlighted.end(), i) != highlighted.end();
      body += "<rect class=\"";
      body += by_series ? detail::kBarClass[j % 4] : lit ? detail::kBarClass[0] : detail::kBarClass[3];
      body += "\" x=\"";
      append_one_decimal(body, x);
      body += "\" y=\"";
      append_one_decimal(body, top);
      body += "\" width=\"";
      append_one_decimal(body, width);
      body += "\" height=\"";
      append_one_decimal(body, height);
      body += "\"/>";
      if (value_texts) {
        // The text goes above positive bars and every log-axis bar, or 13 px below the end of a
        // negative bar, and never higher than y 55.
        const double ty = std::max(v >= 0 || axis.log ? top - 4 : pv + 13, 55.0);
        body += "<text class=\"jxp-bt\" x=\"";
        append_one_decimal(body, x + e / 2);
        body += "\" y=\"";
        append_one_decimal(body, ty);
        body += "\" text-anchor=\"middle\">";
        append_xml_escaped(body, format_sig(v, 4));
        body += "</text>";
      }
    }
    if (i % labels.step == 0) {
      body += "<text class=\"jxp-t\" x=\"";
      append_one_decimal(body, labels.centres[i]);
      // Every category label sits on the same fixed row at y 298, under the plot.
      body += "\" y=\"298\" text-anchor=\"middle\">";
      append_xml_escaped(body, labels.texts[i]);
      body += "</text>";
    }
  }
  // A legend is drawn only when there are two or more series to tell apart.
  if (series.size() >= 2) {
    std::vector<LegendEntry> legend;
    for (size_t j = 0; j < series.size(); ++j)
      legend.push_back(LegendEntry{series[j].name, detail::kBarClass[j % 4]});
    draw_legend(body, legend);
  }
  return body;
}

std::optional<DrawnChart> draw_output_bars(const FigureContext& context, size_t min_entries) {
  for (const ResultQuantity& q : context.quantities) {
    if (!q.value.is_object()) continue;
    const json::Object& members = q.value.members();
    // Objects holding both "re" and "im" are complex numbers, not entry lists, so they are
    // skipped.
    if (q.value.find("re") != nullptr && q.value.find("im") != nullptr) continue;
    // Only objects with between min_entries and 30 members are considered.
    if (members.size() > 30 || members.size() < min_entries) continue;
    std::vector<std::pair<std::string_view, double>> pairs;
    for (const json::Member& m : members) {
      // Members that are not finite numbers are dropped, so the count is checked again below.
      if (const std::optional<double> x = json_finite_number(m.value)) pairs.emplace_back(m.key, *x);
    }
    if (pairs.size() < min_entries) continue;

    // The label carries the unit in parentheses for the axis, and plain_label strips it for the
    // title and caption.
    const std::string label = quantity_label(context.quantities, QuantityRef{q.name, std::nullopt});
    const std::string plain_label = strip_parenthetical(label);
    std::vector<std::string> categories;
    BarSeries s{q.name, {}};
    std::string items;
    for (const auto& [key, x] : pairs) {
      // Keys are cut to 10 characters on the axis, but the caption lists them in full.
      categories.push_back(truncate_with_ellipsis(key, 10));
      s.values.emplace_back(x);
      if (!items.empty()) items += ", ";
      items.append(key);
      items += ' ';
      items += format_sig(x, 4);
    }
    DrawnChart chart;
    chart.body = draw_bars(categories, {s}, {}, "", label, context.summary);
    // An empty drawing ends the search with no chart instead of trying the next quantity.
    if (chart.body.empty()) return std::nullopt;
    chart.title = computed_title(plain_label);
    chart.caption = capitalize_first(plain_label) + " for your inputs: " + items + ".";
    return chart;
  }
  return std::nullopt;
}

std::optional<DrawnChart> draw_answer_bars(const FigureContext& context, size_t min_quantities) {
  std::vector<const ResultQuantity*> numeric;
  std::vector<double> values;
  for (const ResultQuantity& q : context.quantities) {
    if (const std::optional<double> x = json_finite_number(q.value)) {
      numeric.push_back(&q);
      values.push_back(*x);
    }
  }
  if (numeric.empty()) return std::nullopt;
  // The largest group of one unit; of equal groups, the unit met first.
  std::string_view unit;
  size_t g = 0;
  for (const ResultQuantity* q : numeric) {
    // Counts each quantity's unit among all numeric ones; units m, s, m give 2, 1, 2, and the
    // strict > keeps the first m.
    const size_t size = std::count_if(numeric.begin(), numeric.end(), [&](const auto* o) { return o->unit == q->unit; });
    if (size > g) {
      g = size;
      unit = q->unit;
    }
  }
  if (g < min_quantities) return std::nullopt;

  std::vector<std::string> categories;
  BarSeries s;
  std::string items;
  const ResultQuantity* first = nullptr;
  // Draws at most 12 bars, taken in result order; values[i] lines up with numeric[i].
  for (size_t i = 0; i < numeric.size() && categories.size() < 12; ++i) {
    const ResultQuantity& q = *numeric[i];
    if (q.unit != unit) continue;
    if (first == nullptr) first = &q;
    categories.push_back(truncate_with_ellipsis(q.name, 12));
    s.values.emplace_back(values[i]);
    if (!items.empty()) items += "; ";
    items += q.name + " (" + (q.meaning.empty() ? q.name : q.meaning) + ") = " + format_sig(values[i], 4);
  }
  // An empty unit or the unit "1" gives the plain title "Value".
  const std::string y_title = unit.empty() || unit == "1" ? std::string("Value") : "Value (" + std::string(unit) + ")";
  DrawnChart chart;
  chart.body = draw_bars(categories, {s}, {}, "", y_title, context.summary);
  if (chart.body.empty()) return std::nullopt;
  // A lone answer is titled by its own label; first is set because g >= 1.
  if (g == 1) {
    chart.title = computed_title(strip_parenthetical(quantity_label(context.quantities, QuantityRef{first->name, {}})));
  } else {
    chart.title = "The computed values side by side";
  }
  chart.caption = std::string(g == 1 ? "The answer" : "Every answer of one unit") + " for your inputs: " + items + ".";
  return chart;
}

std::string computed_title(std::string_view label) {
  const std::string cut = truncate_with_ellipsis(label, 70);
  // Compares bytes without regard to case. "The speed" becomes "The speed, as computed", and
  // "Speed of sound" becomes "The computed speed of sound".
  const bool starts_the = cut.size() >= 4 && (cut[0] == 't' || cut[0] == 'T') && (cut[1] == 'h' || cut[1] == 'H') &&
                          (cut[2] == 'e' || cut[2] == 'E') && cut[3] == ' ';
  if (starts_the) return capitalize_first(cut) + ", as computed";
  return "The computed " + decapitalize_phrase(cut);
}

std::string indexed_name(const QuantityRef& ref) {
  if (!ref.entry) return ref.name;
  // Entries are shown one-based, so entry 0 is written as name[1].
  return ref.name + "[" + std::to_string(*ref.entry + 1) + "]";
}

}  // namespace jx::figures
