// The plot frame of every chart with axes: the axis mapping, tick values,
// grid lines with tick labels, the frame, the axis titles and the value text
// above the plot; and cut_label for row and column labels.
#include <cmath>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_svg.h"
#include "jx/number_display.h"
#include "jx/utf8.h"

namespace jx::figures {

namespace {

int32_t saturating_i32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(x);
}

std::vector<double> log_ticks(const PlotAxis& a) {
  const int64_t k0 = saturating_i32(std::ceil(std::log10(a.lo)));
  const int64_t k1 = saturating_i32(std::floor(std::log10(a.hi)));
  const int64_t count = k1 - k0 + 1 >= 2 ? k1 - k0 + 1 : 1;
  const int64_t step = std::max<int64_t>(1, (count + 5) / 6);
  if (k1 < k0) return {std::sqrt(a.hi / a.lo) * a.lo};
  std::vector<double> out;
  for (int64_t k = k0; k <= k1; k += step) out.push_back(std::pow(10.0, static_cast<double>(k)));
  return out;
}

std::vector<double> linear_ticks(const PlotAxis& a) {
  const double span = a.hi - a.lo;
  if (!(std::isfinite(span) && span > 0)) return {a.lo};
  const double raw = span / 5;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double n = raw / magnitude;
  const double factor = n < 1.5 ? 1 : n < 3 ? 2 : n < 7 ? 5 : 10;
  const double step = magnitude * factor;
  double t = std::ceil(a.lo / step) * step;
  const double limit = a.hi + step * 1e-9;
  std::vector<double> out;
  while (t <= limit && out.size() < 12) {
    out.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
    t = t + step;
  }
  return out;
}

}  // namespace

double PlotAxis::map(double v) const {
  const double t = log ? (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo)) : (v - lo) / (hi - lo);
  return t * (end - start) + start;
}

std::vector<double> axis_ticks(const PlotAxis& axis) { return axis.log ? log_ticks(axis) : linear_ticks(axis); }

void draw_value_text(std::string& body, std::string_view text) {
  if (text.empty()) return;
  body += "<text class=\"jxp-mt\" x=\"96\" y=\"20\">";
  append_xml_escaped(body, text);
  body += "</text>";
}

void draw_plot_frame(std::string& body, const std::optional<PlotAxis>& x, const std::optional<PlotAxis>& y,
                     std::string_view x_title, std::string_view y_title, std::string_view value_text) {
  if (x) {
    for (double v : axis_ticks(*x)) {
      const double px = x->map(v);
      body += "<line class=\"jxp-g\" x1=\"";
      append_one_decimal(body, px);
      body += "\" y1=\"44\" x2=\"";
      append_one_decimal(body, px);
      body += "\" y2=\"278\"/><text class=\"jxp-t\" x=\"";
      append_one_decimal(body, px);
      body += "\" y=\"298\" text-anchor=\"middle\">";
      append_xml_escaped(body, format_sig(v, 4));
      body += "</text>";
    }
  }
  if (y) {
    for (double v : axis_ticks(*y)) {
      const double py = y->map(v);
      body += "<line class=\"jxp-g\" x1=\"96\" y1=\"";
      append_one_decimal(body, py);
      body += "\" x2=\"504\" y2=\"";
      append_one_decimal(body, py);
      body += "\"/><text class=\"jxp-t\" x=\"90\" y=\"";
      append_one_decimal(body, py + 5);
      body += "\" text-anchor=\"end\">";
      append_xml_escaped(body, format_sig(v, 4));
      body += "</text>";
    }
  }
  body += "<rect class=\"jxp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
  if (!x_title.empty()) {
    body += "<text class=\"jxp-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">";
    append_xml_escaped(body, truncate_with_ellipsis(x_title, 62));
    body += "</text>";
  }
  if (!y_title.empty()) {
    body += "<text class=\"jxp-l\" transform=\"translate(16,161.0) rotate(-90)\" text-anchor=\"middle\">";
    append_xml_escaped(body, truncate_with_ellipsis(y_title, 34));
    body += "</text>";
  }
  draw_value_text(body, value_text);
}

std::string cut_label(std::string_view text, size_t n) {
  const size_t count = detail::char_count(text);
  if (count <= n) return std::string(text);
  size_t i = 0;
  for (size_t skip = count - (n - 2); skip > 0; --skip) utf8_next(text, i);
  return ".." + std::string(text.substr(i));
}

}  // namespace jx::figures
