// The plot frame of every chart with axes: the axis mapping, tick values,
// grid lines with tick labels, the frame, the axis titles and the value text
// above the plot; and cut_label for row and column labels.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_svg.h"
#include "jx/float_cast.h"
#include "jx/number_display.h"
#include "jx/utf8.h"

namespace jx::figures {

namespace {

std::vector<double> log_ticks(const PlotAxis& a) {
  const int64_t k0 = saturating_cast<int32_t>(std::ceil(std::log10(a.lo)));
  const int64_t k1 = saturating_cast<int32_t>(std::floor(std::log10(a.hi)));
  const int64_t count = k1 - k0 + 1 >= 2 ? k1 - k0 + 1 : 1;
  const int64_t step = std::max<int64_t>(1, (count + 5) / 6);
  if (k1 < k0) return {std::sqrt(a.hi / a.lo) * a.lo};
  std::vector<double> out;
  for (int64_t k = k0; k <= k1; k += step) out.push_back(std::pow(10.0, static_cast<double>(k)));
  return out;
}

std::vector<double> linear_ticks(const PlotAxis& a) {
  double span = a.hi - a.lo;
  // Ends near the largest doubles: their distance overflows, half of it
  // does not (the steps come out the same).
  const bool halved = std::isinf(span) && std::isfinite(a.lo) && std::isfinite(a.hi);
  if (halved) span = a.hi / 2 - a.lo / 2;
  if (!(std::isfinite(span) && span > 0)) return {a.lo};
  const double raw = halved ? span / 2.5 : span / 5;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double n = raw / magnitude;
  const double factor = n < 1.5 ? 1 : n < 3 ? 2 : n < 7 ? 5 : 10;
  const double step = magnitude * factor;
  double t = std::ceil(a.lo / step) * step;
  const double limit = a.hi + step * 1e-9;
  std::vector<double> out;
  // A step past the largest double ends the ticks.
  while (t <= limit && std::isfinite(t) && out.size() < 12) {
    out.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
    t = t + step;
  }
  return out;
}

// The first labelled tick of every k-th: one whose value is a multiple of k
// steps (of k decades on a logarithmic axis) when there is one, so that the
// labels fall on round values; else the first.
size_t label_phase(const std::vector<double>& values, size_t k, bool log) {
  if (k <= 1 || values.size() < 2) return 0;
  const auto position = [&](double v) { return log ? std::log10(v) : v; };
  const double step = position(values[1]) - position(values[0]);
  for (size_t p = 0; p < k && p < values.size(); ++p) {
    const double q = position(values[p]) / (static_cast<double>(k) * step);
    if (std::isfinite(q) && std::fabs(q - std::round(q)) < 1e-6) return p;
  }
  return 0;
}

// The x grid and tick labels: the grid keeps every tick, the labels stand on
// every k-th one (the smallest k at which neighbours keep kLabelGap apart),
// moved inwards where they would leave the figure.
void draw_x_ticks(std::string& body, const PlotAxis& x) {
  const TextStyle style = text_style("jxp-t");
  // Per tick: its value, coordinate, label text and width, and where the
  // label's middle stands.
  std::vector<double> values, ats, widths, centres;
  std::vector<std::string> texts;
  for (double v : axis_ticks(x)) {
    const double px = x.map(v);
    if (!std::isfinite(px)) continue;
    values.push_back(v);
    ats.push_back(px);
    texts.push_back(format_sig(v, 4));
    widths.push_back(text_width(texts.back(), style));
    centres.push_back(detail::fit_anchor_x(px, widths.back(), "middle", kTextMargin, kViewWidth - kTextMargin));
  }
  const size_t n = values.size();
  size_t k = 1;
  while (k < n && !detail::labels_apart(centres, widths, label_phase(values, k, x.log), k)) ++k;
  const size_t phase = label_phase(values, k, x.log);
  for (size_t i = 0; i < n; ++i) {
    body += "<line class=\"jxp-g\" x1=\"";
    append_one_decimal(body, ats[i]);
    body += "\" y1=\"44\" x2=\"";
    append_one_decimal(body, ats[i]);
    body += "\" y2=\"278\"/>";
    if (i < phase || (i - phase) % k != 0) continue;
    body += "<text class=\"jxp-t\" x=\"";
    append_one_decimal(body, centres[i]);
    body += "\" y=\"298\" text-anchor=\"middle\">";
    append_xml_escaped(body, texts[i]);
    body += "</text>";
  }
}

}  // namespace

double PlotAxis::map(double v) const {
  double t;
  if (log) {
    t = (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
  } else {
    t = (v - lo) / (hi - lo);
    // Near the ends of the double range the differences overflow; halved
    // first they do not.
    if (!std::isfinite(t) && std::isfinite(v) && std::isfinite(lo) && std::isfinite(hi)) {
      t = (v / 2 - lo / 2) / (hi / 2 - lo / 2);
    }
  }
  return t * (end - start) + start;
}

std::vector<double> axis_ticks(const PlotAxis& axis) { return axis.log ? log_ticks(axis) : linear_ticks(axis); }

namespace {

// The value text's left end: 96, or further left when the text would leave
// the figure on the right; the font size it needs to fit at all.
struct ValueTextPlace {
  double x = 96;
  std::optional<double> font_size;  // the style sheet's 15 when absent
};

ValueTextPlace value_text_place(std::string_view text) {
  const TextStyle style = text_style("jxp-mt");
  const double w = text_width(text, style);
  const double room = kViewWidth - 2 * kTextMargin;
  if (96 + w <= kViewWidth - kTextMargin) return {};
  if (w <= room) return {kViewWidth - kTextMargin - w, std::nullopt};
  // Whole tenths of a unit, rounded down.
  return {kTextMargin, std::floor(style.size * room / w * 10) / 10};
}

void draw_value_text_at(std::string& body, std::string_view text, const ValueTextPlace& place) {
  body += "<text class=\"jxp-mt\" x=\"";
  if (place.x == 96) {
    body += "96";
  } else {
    append_one_decimal(body, place.x);
  }
  body += "\" y=\"20\"";
  if (place.font_size) {
    // A presentation attribute would lose to the class's size: a style wins.
    body += " style=\"font-size:";
    append_plain(body, *place.font_size);
    body += "px\"";
  }
  body += '>';
  append_xml_escaped(body, text);
  body += "</text>";
}

}  // namespace

void draw_value_text(std::string& body, std::string_view text) {
  if (!text.empty()) draw_value_text_at(body, text, value_text_place(text));
}

void draw_plot_frame(std::string& body, const std::optional<PlotAxis>& x, const std::optional<PlotAxis>& y,
                     std::string_view x_title, std::string_view y_title, std::string_view value_text) {
  // Measured once: the y title keeps below a value text placed far left.
  const ValueTextPlace value_place = value_text.empty() ? ValueTextPlace{} : value_text_place(value_text);
  if (x) draw_x_ticks(body, *x);
  if (y) {
    const TextStyle style = text_style("jxp-t");
    for (double v : axis_ticks(*y)) {
      const double py = y->map(v);
      if (!std::isfinite(py)) continue;
      const std::string label = format_sig(v, 4);
      body += "<line class=\"jxp-g\" x1=\"96\" y1=\"";
      append_one_decimal(body, py);
      body += "\" x2=\"504\" y2=\"";
      append_one_decimal(body, py);
      body += "\"/><text class=\"jxp-t\" x=\"";
      const double tx = detail::fit_anchor_x(90, text_width(label, style), "end", kTextMargin, 90);
      if (tx == 90) {
        body += "90";
      } else {
        append_one_decimal(body, tx);
      }
      body += "\" y=\"";
      append_one_decimal(body, py + 5);
      body += "\" text-anchor=\"end\">";
      append_xml_escaped(body, label);
      body += "</text>";
    }
  }
  body += "<rect class=\"jxp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
  const TextStyle title_style = text_style("jxp-l");
  if (!x_title.empty()) {
    // Centred under the plot, moved inwards when it would leave the figure;
    // past 62 characters or wider than the figure, shortened at a word.
    const std::string title = detail::shorten_title(x_title, title_style, kViewWidth - 2 * kTextMargin, 62);
    const double w = text_width(title, title_style);
    body += "<text class=\"jxp-l\" x=\"";
    append_one_decimal(body, detail::fit_anchor_x(300, w, "middle", kTextMargin, kViewWidth - kTextMargin));
    body += "\" y=\"326\" text-anchor=\"middle\">";
    append_xml_escaped(body, title);
    body += "</text>";
  }
  if (!y_title.empty()) {
    // Read upwards beside the plot, at most 34 characters; it keeps below a
    // value text that reaches the left edge.
    const double top = value_place.x < 24 ? 26 : kTextMargin;
    const double bottom = kViewHeight - kTextMargin;
    const std::string title = detail::shorten_title(y_title, title_style, bottom - top, 34);
    const double w = text_width(title, title_style);
    body += "<text class=\"jxp-l\" transform=\"translate(16,";
    append_one_decimal(body, detail::fit_anchor_x(161, w, "middle", top, bottom));
    body += ") rotate(-90)\" text-anchor=\"middle\">";
    append_xml_escaped(body, title);
    body += "</text>";
  }
  if (!value_text.empty()) draw_value_text_at(body, value_text, value_place);
}

namespace detail {

void pad_range(double& lo, double& hi, double fraction) {
  const double span = hi - lo;
  // A distance past the largest double is taken halved and doubled again.
  const double p = std::isfinite(span) ? fraction * span : 2 * fraction * (hi / 2 - lo / 2);
  lo = finite_end(lo - p);
  hi = finite_end(hi + p);
}

}  // namespace detail

std::string cut_label(std::string_view text, size_t n) {
  const size_t count = detail::char_count(text);
  if (count <= n) return std::string(text);
  size_t i = 0;
  for (size_t skip = count - (n - 2); skip > 0; --skip) utf8_next(text, i);
  return ".." + std::string(text.substr(i));
}

}  // namespace jx::figures
