// Line charts: curves of one or more series over a shared x range, dots,
// shaded bands where a labelled result keeps its label, the marked point
// (the user's own input) and the legends; path data with breaks at gaps and
// at jumps across zero.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_svg.h"
#include "svg_write.h"

namespace jx::figures {

namespace {

// ORDER series classes: the style sheet's 1..4, as the tables of svg_write.h.
constexpr std::array<std::string_view, 4> kBandClass = {"jxp-s", "jxp-s2", "jxp-s3", "jxp-s4"};

// A jump across zero of more than three fifths of the plot height starts a
// new subpath (a pole such as 1/x at 0 is not joined).
constexpr double kPoleJump = 140.4;

// The figure coordinates of a point that can be drawn on these axes.
std::optional<PlotPoint> drawable(const std::optional<PlotPoint>& p, const PlotAxis& x, const PlotAxis& y) {
  if (!p) return std::nullopt;
  if (x.log && !(p->x > 0)) return std::nullopt;
  if (y.log && !(p->y > 0)) return std::nullopt;
  if (!std::isfinite(p->x) || !std::isfinite(p->y)) return std::nullopt;
  const PlotPoint f{x.map(p->x), y.map(p->y)};
  if (!std::isfinite(f.x) || !std::isfinite(f.y)) return std::nullopt;
  return f;
}

// Widens an empty or non-finite range: by 1 around 0, else by a tenth of |lo|.
void widen_degenerate(double& lo, double& hi) {
  if (!(lo < hi) || !std::isfinite(hi - lo)) {
    const double d = lo == 0 ? 1.0 : 0.1 * std::fabs(lo);
    lo -= d;
    hi += d;
  }
}

PlotAxis curve_x_axis(double lo, double hi, bool discrete, bool log_x) {
  const bool log = log_x && 0 < lo && lo < hi;
  if (log) {
    if (discrete) {
      lo /= 1.3;
      hi *= 1.3;
    }
    return PlotAxis{lo, detail::finite_end(hi), kPlotLeft, kPlotRight, true};
  }
  const bool same = lo == hi;
  widen_degenerate(lo, hi);
  if (same || discrete) detail::pad_range(lo, hi, 0.06);
  return PlotAxis{detail::finite_end(lo), detail::finite_end(hi), kPlotLeft, kPlotRight, false};
}

// The y range from the data: logarithmic over more than three decades,
// otherwise linear and cut to the bulk of the data when outliers stretch it.
PlotAxis curve_y_axis(std::vector<double> ys, const std::optional<PlotPoint>& marked) {
  const double ymin = *std::min_element(ys.begin(), ys.end());
  const double ymax = *std::max_element(ys.begin(), ys.end());
  if (ymin > 0 && ymax / ymin > 1000) {
    return PlotAxis{ymin / 1.3, detail::finite_end(ymax * 1.3), kPlotBottom, kPlotTop, true};
  }
  double lo = ymin, hi = ymax;
  const size_t n = ys.size();
  if (n >= 10) {
    std::sort(ys.begin(), ys.end());
    const double p10 = ys[n / 10];
    const double p90 = ys[9 * n / 10];
    if (p10 < p90 && ymax - ymin > 8 * (p90 - p10)) {
      const double s = p90 - p10;
      lo = std::max(ymin, p10 - s);
      hi = std::min(ymax, p90 + s);
      if (marked && !std::isnan(marked->y)) {
        lo = std::min(lo, marked->y);
        hi = std::max(hi, marked->y);
      }
    }
  }
  widen_degenerate(lo, hi);
  detail::pad_range(lo, hi, 0.06);  // the ends come out finite
  return PlotAxis{lo, hi, kPlotBottom, kPlotTop, false};
}

void draw_bands(std::string& body, const std::vector<BandSample>& bands, const PlotAxis& x) {
  std::vector<std::string_view> distinct;
  for (size_t j = 0; j < bands.size();) {
    if (!bands[j].label) {
      ++j;
      continue;
    }
    const std::string& label = *bands[j].label;
    size_t m = j;
    while (m + 1 < bands.size() && bands[m + 1].label && *bands[m + 1].label == label) ++m;
    size_t index = std::find(distinct.begin(), distinct.end(), label) - distinct.begin();
    if (index == distinct.size()) distinct.push_back(label);
    const double start = j == 0 ? bands[j].x : (bands[j - 1].x + bands[j].x) / 2;
    const double end = m + 1 == bands.size() ? bands[m].x : (bands[m].x + bands[m + 1].x) / 2;
    const double left = std::max(kPlotLeft, x.map(start));
    const double right = std::min(kPlotRight, x.map(end));
    if (left < right) {
      body += "<rect class=\"";
      body += kBandClass[index % 4];
      body += "\" x=\"";
      append_one_decimal(body, left);
      body += "\" y=\"44\" width=\"";
      append_one_decimal(body, right - left);
      body += "\" height=\"234\"/>";
    }
    j = m + 1;
  }
  const size_t r = std::min<size_t>(4, distinct.size());
  for (size_t k = 0; k < r; ++k) {
    const double y = 270.0 - 16.0 * static_cast<double>(r - 1) + 16.0 * static_cast<double>(k);
    body += "<rect class=\"";
    body += kBandClass[k];
    body += "\" x=\"104\" y=\"";
    append_one_decimal(body, y - 9);
    body += "\" width=\"12\" height=\"10\"/><text class=\"jxp-lt\" x=\"120\" y=\"";
    append_one_decimal(body, y);
    body += "\">";
    append_xml_escaped(body, truncate_with_ellipsis(distinct[k], 40));
    body += "</text>";
  }
}

// What the marker text must not cover: the curves as drawn (runs of figure
// points, the pen lifted between runs) and the dots.
struct Obstacles {
  std::vector<std::vector<PlotPoint>> runs;
  std::vector<PlotPoint> dots;
};

struct TextBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The length of the segment pq inside the box (Liang-Barsky clipping).
double length_inside(const PlotPoint& p, const PlotPoint& q, const TextBox& b) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  double t0 = 0, t1 = 1;
  const double edges[4][2] = {{-dx, p.x - b.left}, {dx, b.right - p.x}, {-dy, p.y - b.top}, {dy, b.bottom - p.y}};
  for (const auto& [towards, room] : edges) {
    if (towards == 0) {
      if (room < 0) return 0;
    } else if (towards < 0) {
      t0 = std::max(t0, room / towards);
    } else {
      t1 = std::min(t1, room / towards);
    }
  }
  return t1 > t0 ? (t1 - t0) * std::hypot(dx, dy) : 0;
}

// A piece of curve between two neighbouring points of a run.
struct Segment {
  PlotPoint p, q;
};

// What a text box spanning top..bottom can cover: the segments whose
// heights reach that band (one wholly above or below it has no length inside
// such a box) and the dots that reach into it. Every place of one row of the
// marker-text search shares its band, so the row filters once.
struct BandObstacles {
  std::vector<Segment> segments;
  std::vector<PlotPoint> dots;
};

BandObstacles obstacles_in_band(const Obstacles& o, double top, double bottom) {
  BandObstacles band;
  for (const std::vector<PlotPoint>& run : o.runs) {
    for (size_t i = 1; i < run.size(); ++i) {
      const PlotPoint& p = run[i - 1];
      const PlotPoint& q = run[i];
      if (std::max(p.y, q.y) >= top && std::min(p.y, q.y) <= bottom) band.segments.push_back({p, q});
    }
  }
  for (const PlotPoint& d : o.dots) {
    if (d.y + 3 > top && d.y - 3 < bottom) band.dots.push_back(d);
  }
  return band;
}

// How much of the curves and dots a text box within the band covers: the
// length of curve inside it, and six units for each dot that touches it.
double covered(const TextBox& b, const BandObstacles& o) {
  double sum = 0;
  for (const Segment& s : o.segments) sum += length_inside(s.p, s.q, b);
  for (const PlotPoint& d : o.dots) {
    if (d.x + 3 > b.left && d.x - 3 < b.right) sum += 6;
  }
  return sum;
}

struct MarkerPlace {
  double x = 0, y = 0;
  std::string_view anchor;
};

// The marked point and its text. The text stands right of the point, else
// left of it, else centred, and above it (below it near the top), unless
// there it covers a curve: then it moves to the side away from the curves.
void draw_marked_point(std::string& body, const PlotPoint& marked, std::string_view marker_text, const PlotAxis& x,
                       const PlotAxis& y, const Obstacles& obstacles) {
  const double cx = x.map(marked.x);
  const double cy = y.map(marked.y);
  if (!std::isfinite(cx) || !std::isfinite(cy)) return;
  const std::string text = truncate_with_ellipsis(marker_text, 40);
  const double w = 9.0 * static_cast<double>(detail::char_count(text));
  MarkerPlace place;
  if (cx + 10 + w <= kPlotRight) {
    place = {cx + 10, 0, "start"};
  } else if (cx - 10 - w >= kPlotLeft) {
    place = {cx - 10, 0, "end"};
  } else {
    place = {std::clamp(300.0, kPlotLeft + w / 2, kPlotRight - w / 2), 0, "middle"};
  }
  place.y = cy < 74 ? cy + 22 : cy - 10;

  const TextStyle style = text_style("jxp-mt");
  const double width = text_width(text, style);
  const auto box_of = [&](const MarkerPlace& m) {
    const double left = m.anchor == "start" ? m.x : m.anchor == "end" ? m.x - width : m.x - width / 2;
    return TextBox{left, m.y - kTextAscent * style.size, left + width, m.y + kTextDescent * style.size};
  };
  const auto padded = [](TextBox b) { return TextBox{b.left - 2, b.top - 2, b.right + 2, b.bottom + 2}; };
  const TextBox first = padded(box_of(place));
  if (covered(first, obstacles_in_band(obstacles, first.top, first.bottom)) > 0) {
    // Other places in rows ever further above and below the point, and along
    // each row, kept 4 units inside the plot: the one that covers the least
    // of the curves and dots, and of those the nearest to the point.
    const double inner_left = kPlotLeft + 4, inner_right = kPlotRight - 4;
    double best_cover = INFINITY, best_distance = INFINITY;
    const auto consider = [&](double left, double ty, const BandObstacles& band) {
      left = std::clamp(left, inner_left, std::max(inner_left, inner_right - width));
      const MarkerPlace m = left >= cx   ? MarkerPlace{left, ty, "start"}
                            : left + width <= cx ? MarkerPlace{left + width, ty, "end"}
                                                 : MarkerPlace{left + width / 2, ty, "middle"};
      const TextBox b = box_of(m);
      const double c = covered(padded(b), band);
      const double dx = std::max({b.left - cx, 0.0, cx - b.right});
      const double dy = std::max({b.top - cy, 0.0, cy - b.bottom});
      const double d = std::hypot(dx, dy);
      if (c < best_cover || (c == best_cover && d < best_distance)) {
        best_cover = c;
        best_distance = d;
        place = m;
      }
    };
    for (int step = 0;; ++step) {
      bool searched = false;
      for (const double ty : {cy - 10 - 6.0 * step, cy + 22 + 6.0 * step}) {
        if (ty - kTextAscent * style.size < kPlotTop || ty + kTextDescent * style.size > kPlotBottom) continue;
        // Every place of the row is at least the row's height away from the
        // point. Once a place covers nothing, a row that is not nearer than
        // it cannot win (on a tie the earlier place stays), nor can any row
        // further out: when no row of a step can, the search ends.
        const TextBox row = box_of(MarkerPlace{cx, ty, "start"});
        if (best_cover == 0 && std::max({row.top - cy, 0.0, cy - row.bottom}) >= best_distance) continue;
        searched = true;
        const TextBox band = padded(row);
        const BandObstacles near = obstacles_in_band(obstacles, band.top, band.bottom);
        consider(cx + 10, ty, near);
        consider(cx - 10 - width, ty, near);
        consider(cx - width / 2, ty, near);
        for (double left = inner_left; left + width <= inner_right; left += 8) consider(left, ty, near);
      }
      if (!searched) break;
    }
  }
  detail::append_circle(body, "jxp-m", cx, cy, "6");
  body += "<text class=\"jxp-mt\" x=\"";
  append_one_decimal(body, place.x);
  body += "\" y=\"";
  append_one_decimal(body, place.y);
  body += "\" text-anchor=\"";
  body += place.anchor;
  body += "\">";
  append_xml_escaped(body, text);
  body += "</text>";
}

// The figure points of a curve in runs drawn without lifting the pen: the
// pen lifts at a point that cannot be drawn and at a jump across zero.
std::vector<std::vector<PlotPoint>> curve_runs(const std::vector<std::optional<PlotPoint>>& points, const PlotAxis& x,
                                               const PlotAxis& y) {
  std::vector<std::vector<PlotPoint>> runs;
  bool pen_down = false;
  double prev_y = 0.0, prev_py = 0.0;
  for (const std::optional<PlotPoint>& p : points) {
    const std::optional<PlotPoint> f = drawable(p, x, y);
    if (!f) {
      pen_down = false;
      continue;
    }
    const bool jump = pen_down && p->y * prev_y < 0 && std::fabs(f->y - prev_py) > kPoleJump;
    if (!pen_down || jump) runs.emplace_back();
    runs.back().push_back(*f);
    pen_down = true;
    prev_y = p->y;
    prev_py = f->y;
  }
  return runs;
}

// Path data of runs of figure points: "M" starts a run, "L" continues it.
std::string path_text(const std::vector<std::vector<PlotPoint>>& runs) {
  std::string d;
  for (const std::vector<PlotPoint>& run : runs) {
    for (size_t i = 0; i < run.size(); ++i) {
      d += i == 0 ? 'M' : 'L';
      append_one_decimal(d, run[i].x);
      d += ',';
      append_one_decimal(d, run[i].y);
      d += ' ';
    }
  }
  while (!d.empty() && d.back() == ' ') d.pop_back();
  return d;
}

}  // namespace

std::string path_data(const std::vector<std::optional<PlotPoint>>& points, const PlotAxis& x, const PlotAxis& y) {
  return path_text(curve_runs(points, x, y));
}

void draw_legend(std::string& body, const std::vector<LegendEntry>& entries) {
  const TextStyle style = text_style("jxp-lt");
  double x = kPlotRight;
  size_t drawn = 0;
  for (size_t i = entries.size(); i-- > 0 && drawn < 4;) {
    const LegendEntry& e = entries[i];
    if (e.label.empty()) continue;
    const std::string text = truncate_with_ellipsis(e.label, 22);
    // 7 units a character; more when the text is so wide that it would run
    // into the next swatch (the text ends at least 2 units before it).
    const double reserved = std::max(7.0 * static_cast<double>(detail::char_count(text)), text_width(text, style) - 4);
    // An entry that would leave the figure on the left is left out, with
    // every entry before it.
    if (x - reserved - 22.0 < kTextMargin) break;
    x -= reserved + 22.0;
    body += "<rect class=\"";
    body += e.css_class;
    body += "\" x=\"";
    append_one_decimal(body, x);
    body += "\" y=\"28\" width=\"12\" height=\"10\"/><text class=\"jxp-lt\" x=\"";
    append_one_decimal(body, x + 16);
    body += "\" y=\"37\">";
    append_xml_escaped(body, text);
    body += "</text>";
    ++drawn;
  }
}

void draw_curves(std::string& body, const std::vector<CurveSeries>& series, const std::vector<BandSample>& bands,
                 double x_lo, double x_hi, std::string_view x_title, std::string_view y_title,
                 const std::optional<PlotPoint>& marked, std::string_view marker_text, std::string_view value_text,
                 bool discrete, bool log_x) {
  // NaN y values take no part in the range (none of the drawers makes one).
  std::vector<double> ys;
  for (const CurveSeries& s : series) {
    for (const std::optional<PlotPoint>& p : s.points) {
      if (p && !std::isnan(p->y)) ys.push_back(p->y);
    }
  }
  if (marked && !std::isnan(marked->y)) ys.push_back(marked->y);

  const PlotAxis x = curve_x_axis(x_lo, x_hi, discrete, log_x);
  std::optional<PlotAxis> y;
  if (!ys.empty()) y = curve_y_axis(std::move(ys), marked);

  if (!bands.empty()) draw_bands(body, bands, x);
  draw_plot_frame(body, x, y, x_title, y_title, value_text);

  if (!y) {
    if (const double c = marked ? x.map(marked->x) : NAN; std::isfinite(c)) {
      body += "<line class=\"jxp-k\" x1=\"";
      append_one_decimal(body, c);
      body += "\" y1=\"44\" x2=\"";
      append_one_decimal(body, c);
      body += "\" y2=\"278\"/>";
    }
    return;
  }

  body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
          "<g clip-path=\"url(#CLIPID)\">";
  // The curves and dots are obstacles only to a marked point's text.
  const bool mark = marked && !(y->log && !(marked->y > 0));
  Obstacles obstacles;
  for (size_t i = 0; i < series.size(); ++i) {
    const CurveSeries& s = series[i];
    std::vector<std::vector<PlotPoint>> runs = curve_runs(s.points, x, *y);
    const std::string d = path_text(runs);
    if (mark) {
      obstacles.runs.insert(obstacles.runs.end(), std::make_move_iterator(runs.begin()),
                            std::make_move_iterator(runs.end()));
    }
    if (!d.empty()) {
      body += "<path class=\"";
      body += detail::kLineClass[i % 4];
      body += "\" d=\"";
      body += d;
      body += "\"/>";
    }
    const size_t present = std::count_if(s.points.begin(), s.points.end(), [](const auto& p) { return p.has_value(); });
    if (discrete || present <= 12) {
      size_t seen = 0;
      for (const std::optional<PlotPoint>& p : s.points) {
        if (!p) continue;
        if (seen++ >= 64) break;
        if (y->log && !(p->y > 0)) continue;
        const PlotPoint f{x.map(p->x), y->map(p->y)};
        if (!std::isfinite(f.x) || !std::isfinite(f.y)) continue;
        detail::append_circle(body, detail::kDotClass[i % 4], f.x, f.y, "3");
        if (mark) obstacles.dots.push_back(f);
      }
    } else {
      // A point whose neighbours both have no value would be a lone "M" in
      // the path, which draws nothing: give it a dot so that a curve whose
      // values alternate with gaps stays visible.
      for (size_t k = 0; k < s.points.size(); ++k) {
        const std::optional<PlotPoint> f = drawable(s.points[k], x, *y);
        if (!f) continue;
        const bool before = k > 0 && drawable(s.points[k - 1], x, *y);
        const bool after = k + 1 < s.points.size() && drawable(s.points[k + 1], x, *y);
        if (!before && !after) {
          detail::append_circle(body, detail::kDotClass[i % 4], f->x, f->y, "3");
          if (mark) obstacles.dots.push_back(*f);
        }
      }
    }
  }
  body += "</g>";

  if (series.size() > 1) {
    std::vector<LegendEntry> legend;
    legend.reserve(series.size());
    for (size_t i = 0; i < series.size(); ++i)
      legend.push_back(LegendEntry{series[i].label, detail::kBarClass[i % 4]});
    draw_legend(body, legend);
  }

  if (mark) draw_marked_point(body, *marked, marker_text, x, *y, obstacles);
}

}  // namespace jx::figures
