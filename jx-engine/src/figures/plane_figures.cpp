// Figures of the plane: a two-column matrix input as points (coloured by a
// list of labels, further point sets as squares, two-entry input vectors as
// stars, a dashed separating line w.x + b = 0), or else two-entry vectors of
// the inputs and the answer as arrows from the origin. Also the reader of a
// JSON matrix. Solves nothing.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "figure_util.h"
#include "jx/coerce.h"
#include "jx/figure_charts.h"
#include "jx/number_display.h"
#include "svg_write.h"

namespace jx::figures {

namespace {

// Limits: JSON matrices up to 40 rows and columns, a point matrix of 3 to 400 rows, further matrix
// inputs of at most 20 rows as squares, 40 squares drawn per set, a legend for at most 4 distinct
// labels, at most 5 arrows.
constexpr size_t kMaxJsonMatrixSide = 40;
constexpr size_t kMinPoints = 3;
constexpr size_t kMaxPoints = 400;
constexpr size_t kMaxSquareSetRows = 20;
constexpr size_t kMaxSquaresPerSet = 40;
constexpr size_t kMaxLegendLabels = 4;
constexpr size_t kMaxPlaneVectors = 5;

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

struct PointSet {
  std::string name;
  std::vector<PlanePoint> points;
};

struct PlaneVector {
  std::string name;
  double x = 0.0;
  double y = 0.0;
  // Answer vectors cycle through three colour classes; input vectors use the fourth.
  bool from_answer = false;
};

// Takes the first two entries of each row, so every row needs at least two; callers check only the
// first row's width.
std::vector<PlanePoint> two_column_points(const std::vector<std::vector<double>>& rows) {
  std::vector<PlanePoint> out;
  out.reserve(rows.size());
  for (const auto& r : rows) out.push_back(PlanePoint{r[0], r[1]});
  return out;
}

std::string pair_text(double x, double y) { return "(" + format_sig(x, 4) + ", " + format_sig(y, 4) + ")"; }

void append_point_pair(std::string& b, double x, double y) {
  append_one_decimal(b, x);
  b += ',';
  append_one_decimal(b, y);
}

// Expects coerced[points_at] to hold a matrix, as draw_matrix_figures ensures, and coerced to run
// index for index with the entered inputs.
std::optional<DrawnChart> points_figure(const FigureContext& ctx, const std::vector<std::optional<CoercedValue>>& coerced,
                                        size_t points_at, const std::vector<PlaneVector>& input_vectors) {
  const std::vector<NamedInput>& entered = ctx.entered_inputs();
  const std::string& points_name = entered[points_at].symbol;
  const std::vector<PlanePoint> points =
      two_column_points(coerced_as<CoercedKind::Matrix>(*coerced[points_at]));
  const size_t n = points.size();

  // Labels: an answer list of as many texts or numbers, else an input vector
  // of as many entries.
  std::string labels_name;
  std::vector<std::string> labels;
  // The first answer list of n strings or numbers labels the points, numbers to 4 significant
  // digits and a non-finite number as 0; failing that, the first input vector of n entries does.
  for (const ResultQuantity& q : ctx.quantities) {
    if (!q.value.is_array() || q.value.items().size() != n) continue;
    const json::Array& items = q.value.items();
    if (!std::all_of(items.begin(), items.end(), [](const json::Value& v) { return v.is_string() || v.is_number(); })) {
      continue;
    }
    for (const json::Value& v : items) {
      labels.push_back(v.is_string() ? v.text() : format_sig(json_finite_number(v).value_or(0.0), 4));
    }
    labels_name = q.name;
    break;
  }
  if (labels.empty()) {
    for (size_t i = 0; i < entered.size(); ++i) {
      if (!coerced[i] || coerced_kind(*coerced[i]) != CoercedKind::Vector) continue;
      const std::vector<double>& xs = coerced_as<CoercedKind::Vector>(*coerced[i]);
      if (xs.size() != n) continue;
      for (const double x : xs) labels.push_back(format_sig(x, 4));
      labels_name = entered[i].symbol;
      break;
    }
  }
  std::vector<std::string> distinct;
  std::vector<size_t> label_index;
  // Distinct labels keep first-appearance order: "1", "-1", "1" gives "1" and "-1", with point
  // indexes 0, 1, 0.
  for (const std::string& l : labels) {
    size_t at = static_cast<size_t>(std::find(distinct.begin(), distinct.end(), l) - distinct.begin());
    if (at == distinct.size()) distinct.push_back(l);
    label_index.push_back(at);
  }

  std::vector<PointSet> sets;
  for (const ResultQuantity& q : ctx.quantities) {
    // Every two-column answer matrix becomes a set of squares; json_matrix rejects empty matrices,
    // so front() exists.
    const std::optional<std::vector<std::vector<double>>> m = json_matrix(q.value);
    if (m && m->front().size() == 2) sets.push_back(PointSet{q.name, two_column_points(*m)});
  }
  for (size_t i = 0; i < entered.size(); ++i) {
    // Other matrix inputs join only with two columns and at most 20 rows; the point matrix itself
    // is skipped.
    if (i == points_at || !coerced[i] || coerced_kind(*coerced[i]) != CoercedKind::Matrix) continue;
    const Matrix& m = coerced_as<CoercedKind::Matrix>(*coerced[i]);
    if (m.empty() || m.front().size() != 2 || m.size() > kMaxSquareSetRows) continue;
    sets.push_back(PointSet{entered[i].symbol, two_column_points(m)});
  }

  // The separating line w.x + b = 0, and the stars.
  const PlaneVector* w = nullptr;
  std::vector<const PlaneVector*> stars;
  // The first input vector named w sets the line's normal; later ones named w are dropped, and
  // every other two-entry vector becomes a star.
  for (const PlaneVector& v : input_vectors) {
    if (v.name == "w" && w == nullptr) {
      w = &v;
    } else if (v.name != "w") {
      stars.push_back(&v);
    }
  }
  std::optional<double> b;
  if (w != nullptr) {
    // b comes from the first entered input named b; text that does not split into a number leaves
    // b empty and draws no line.
    for (const NamedInput& in : entered) {
      if (in.symbol != "b") continue;
      if (const std::optional<std::string> t = input_value_text(in.value)) {
        if (const std::optional<NumberAndUnit> nu = split_number_unit(*t)) b = nu->number;
      }
      break;
    }
  }

  // The frame covers the points, every point of every square set (even beyond the 40 drawn), and
  // the stars, but neither w nor the line.
  std::vector<double> xs, ys;
  for (const PlanePoint& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  for (const PointSet& s : sets) {
    for (const PlanePoint& p : s.points) {
      xs.push_back(p.x);
      ys.push_back(p.y);
    }
  }
  for (const PlaneVector* s : stars) {
    xs.push_back(s->x);
    ys.push_back(s->y);
  }
  const auto [x, y] = detail::equal_scale_axes(xs, ys);

  std::string body;
  draw_plot_frame(body, x, y, "First column", "Second column", ctx.summary);
  body += detail::kPlotClipOpen;
  bool line = false;
  if (w != nullptr && b) {
    const double w1 = w->x, w2 = w->y;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Solves the line at both ends of the x window: w = (1, 1), b = -2 over x -1..5 gives y 3..-3.
    // With w2 about 0 the line is upright at x = -b/w1; with w about (0, 0) nothing is drawn.
    if (std::fabs(w2) > 1e-300) {
      x1 = x.lo;
      y1 = -(w1 * x.lo + *b) / w2;
      x2 = x.hi;
      y2 = -(w1 * x.hi + *b) / w2;
      line = true;
    } else if (std::fabs(w1) > 1e-300) {
      x1 = x2 = -*b / w1;
      y1 = y.lo;
      y2 = y.hi;
      line = true;
    }
    if (line) {
      body += "<line class=\"jxp-c4\" stroke-dasharray=\"6 4\" x1=\"";
      append_one_decimal(body, x.map(x1));
      body += "\" y1=\"";
      append_one_decimal(body, y.map(y1));
      body += "\" x2=\"";
      append_one_decimal(body, x.map(x2));
      body += "\" y2=\"";
      append_one_decimal(body, y.map(y2));
      body += "\"/>";
    }
  }
  for (size_t i = 0; i < n; ++i) {
    // Colours cycle by distinct-label index mod 4: a fifth label reuses the first colour, and with
    // more than 4 labels the legend is left out.
    const std::string_view cls = labels.empty() ? "jxp-d" : detail::kDotClass[label_index[i] % 4];
    detail::append_circle(body, cls, x.map(points[i].x), y.map(points[i].y), "5");
  }
  for (const PointSet& s : sets) {
    // Each square is 12 by 12, centred on its point.
    for (size_t i = 0; i < s.points.size() && i < kMaxSquaresPerSet; ++i) {
      body += "<rect class=\"jxp-k\" x=\"";
      append_one_decimal(body, x.map(s.points[i].x) - 6);
      body += "\" y=\"";
      append_one_decimal(body, y.map(s.points[i].y) - 6);
      body += "\" width=\"12\" height=\"12\"/>";
    }
  }
  for (const PlaneVector* s : stars) {
    const double sx = x.map(s->x), sy = y.map(s->y);
    // A five-pointed star drawn as one closed path from a tip 9 above the point.
    body += "<path class=\"jxp-m\" d=\"M";
    append_point_pair(body, sx, sy - 9);
    body += " L";
    append_point_pair(body, sx + 8, sy + 6);
    body += " L";
    append_point_pair(body, sx - 8, sy - 3);
    body += " L";
    append_point_pair(body, sx + 8, sy - 3);
    body += " L";
    append_point_pair(body, sx - 8, sy + 6);
    body += " Z\"/>";
  }
  body += "</g>";
  if (!distinct.empty() && distinct.size() <= kMaxLegendLabels) {
    std::vector<LegendEntry> legend;
    for (size_t k = 0; k < distinct.size(); ++k) {
      legend.push_back(LegendEntry{labels_name + " " + distinct[k], detail::kDotClass[k]});
    }
    draw_legend(body, legend);
  }

  DrawnChart chart;
  chart.title = "The points of " + points_name + " in the plane";
  chart.body = std::move(body);
  chart.caption = "The " + std::to_string(n) + " rows of " + points_name + " as points (first column across, second up)";
  if (!labels.empty()) chart.caption += ", coloured by " + labels_name;
  chart.caption += ".";
  for (const PointSet& s : sets) {
    chart.caption += " Squares: " + s.name + " (" + std::to_string(s.points.size()) + " points).";
  }
  for (const PlaneVector* s : stars) chart.caption += " Star: " + s->name + " = " + pair_text(s->x, s->y) + ".";
  if (line) chart.caption += " Line: where w.x + b = 0.";
  return chart;
}

// Adds every two-number answer array after the input vectors; the unit of the first such answer
// becomes the reference. Only vectors in that unit are kept (an input not found in the figure's
// inputs counts as having no unit), and zero vectors are listed in the caption rather than drawn.
// At least two kept vectors, one from the answer, are needed.
std::optional<DrawnChart> vectors_figure(const FigureContext& ctx, std::vector<PlaneVector> vectors) {
  const auto unit_of_quantity = [&](std::string_view name) -> std::string {
    for (const ResultQuantity& q : ctx.quantities) {
      if (q.name == name) return q.unit;
    }
    return {};
  };
  bool any_answer = false;
  for (const ResultQuantity& q : ctx.quantities) {
    if (!q.value.is_array() || q.value.items().size() != 2) continue;
    const std::optional<std::vector<double>> xs = json_numbers(q.value.items());
    if (!xs) continue;
    vectors.push_back(PlaneVector{q.name, (*xs)[0], (*xs)[1], true});
    any_answer = true;
  }
  if (!any_answer) return std::nullopt;
  const std::string reference =
      unit_of_quantity(std::find_if(vectors.begin(), vectors.end(), [](const PlaneVector& v) { return v.from_answer; })->name);
  std::vector<PlaneVector> kept;
  std::vector<std::string> zeros;
  for (PlaneVector& v : vectors) {
    const FigureInput* fi = v.from_answer ? nullptr : ctx.input_for(v.name);
    const std::string unit = v.from_answer ? unit_of_quantity(v.name) : fi != nullptr ? fi->unit : std::string();
    if (unit != reference) continue;
    if (v.x == 0 && v.y == 0) {
      zeros.push_back(v.name);
      continue;
    }
    kept.push_back(std::move(v));
  }
  if (kept.size() < 2 || std::none_of(kept.begin(), kept.end(), [](const PlaneVector& v) { return v.from_answer; })) {
    return std::nullopt;
  }
  // Input vectors come first, so with more than five the last answer vectors are the ones left
  // out.
  if (kept.size() > kMaxPlaneVectors) kept.resize(kMaxPlaneVectors);

  // The origin joins the range so every arrow starts inside the window.
  std::vector<double> xs = {0}, ys = {0};
  for (const PlaneVector& v : kept) {
    xs.push_back(v.x);
    ys.push_back(v.y);
  }
  const auto [x, y] = detail::equal_scale_axes(xs, ys);
  std::string body;
  draw_plot_frame(body, x, y, "First entry", "Second entry", ctx.summary);
  const double ox = x.map(0), oy = y.map(0);
  std::vector<std::string> items;
  for (size_t i = 0; i < kept.size(); ++i) {
    const PlaneVector& v = kept[i];
    const double ex = x.map(v.x), ey = y.map(v.y);
    detail::append_line(body, v.from_answer ? detail::kLineClass[i % 3] : detail::kLineClass[3], ox, oy, ex, ey);
    detail::append_circle(body, v.from_answer ? detail::kDotClass[i % 3] : detail::kDotClass[3], ex, ey, "4.5");
    // Right of the end point; left of it when it would leave the figure.
    const std::string label = v.name + " " + pair_text(v.x, v.y);
    // Uses the measured width of the label text in the jxp-bt style against the view width minus
    // its margin.
    const bool left = ex + 7 + text_width(label, text_style("jxp-bt")) > kViewWidth - kTextMargin;
    body += "<text class=\"jxp-bt\" x=\"";
    append_one_decimal(body, left ? ex - 7 : ex + 7);
    body += "\" y=\"";
    append_one_decimal(body, ey - 7);
    body += left ? "\" text-anchor=\"end\">" : "\">";
    append_xml_escaped(body, label);
    body += "</text>";
    items.push_back(v.name + " = " + pair_text(v.x, v.y));
  }
  DrawnChart chart;
  chart.title = "The vectors in the plane";
  chart.body = std::move(body);
  chart.caption = "Each vector drawn from the origin: " + detail::join(items, ", ") + " (answers drawn bold).";
  if (!zeros.empty()) chart.caption += " Zero (not drawn): " + detail::join(zeros, ", ") + ".";
  return chart;
}

}  // namespace

namespace detail {

// Copies the input's spec, puts the entered symbol on it and coerces the entered value; no
// declared input, no spec or failed coercion gives nothing.
std::optional<CoercedValue> coerce_entered(const FigureContext& context, const NamedInput& input) {
  const FigureInput* fi = context.input_for(input.symbol);
  if (fi == nullptr || !fi->spec) return std::nullopt;
  InputSpec spec = *fi->spec;
  spec.symbol = input.symbol;
  auto coerced = coerce_input(spec, input.value);
  if (!coerced) return std::nullopt;
  return std::move(*coerced);
}

}  // namespace detail

// Accepts a non-empty array of up to 40 rows, each a non-empty array of up to 40 numbers as long
// as the first row: [[1, 2], [3]] fails.
std::optional<std::vector<std::vector<double>>> json_matrix(const json::Value& value) {
  if (!value.is_array()) return std::nullopt;
  const json::Array& rows = value.items();
  if (rows.empty() || rows.size() > kMaxJsonMatrixSide) return std::nullopt;
  std::vector<std::vector<double>> out;
  out.reserve(rows.size());
  for (const json::Value& row : rows) {
    if (!row.is_array()) return std::nullopt;
    const size_t c = row.items().size();
    if (c == 0 || c > kMaxJsonMatrixSide || (!out.empty() && c != out.front().size())) return std::nullopt;
    std::optional<std::vector<double>> xs = json_numbers(row.items());
    if (!xs) return std::nullopt;
    out.push_back(std::move(*xs));
  }
  return out;
}

// Coerces each entered input once, index for index, so points_figure can look them up. The first
// matrix of two columns and 3 to 400 rows becomes the point set, and each two-entry vector is
// collected. Any entered input declared as edges means no plane figure; otherwise points are drawn
// if found, else vectors.
std::optional<DrawnChart> draw_matrix_figures(const FigureContext& context) {
  const std::vector<NamedInput>& entered = context.entered_inputs();
  std::vector<std::optional<CoercedValue>> coerced;
  coerced.reserve(entered.size());
  std::optional<size_t> points_at;
  std::vector<PlaneVector> input_vectors;
  for (size_t i = 0; i < entered.size(); ++i) {
    coerced.push_back(detail::coerce_entered(context, entered[i]));
    const std::optional<CoercedValue>& v = coerced.back();
    if (!v) continue;
    if (coerced_kind(*v) == CoercedKind::Matrix) {
      const Matrix& m = coerced_as<CoercedKind::Matrix>(*v);
      if (!points_at && !m.empty() && m.front().size() == 2 && m.size() >= kMinPoints && m.size() <= kMaxPoints) {
        points_at = i;
      }
    } else if (coerced_kind(*v) == CoercedKind::Vector) {
      const std::vector<double>& xs = coerced_as<CoercedKind::Vector>(*v);
      if (xs.size() == 2) input_vectors.push_back(PlaneVector{entered[i].symbol, xs[0], xs[1], false});
    }
  }
  for (const NamedInput& in : entered) {
    for (const FigureInput& fi : context.inputs) {
      if (fi.symbol == in.symbol && fi.type == "edges") return std::nullopt;
    }
  }
  if (points_at) return points_figure(context, coerced, *points_at, input_vectors);
  return vectors_figure(context, std::move(input_vectors));
}

}  // namespace jx::figures
