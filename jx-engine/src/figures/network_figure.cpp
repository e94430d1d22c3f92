// The network figure: the edges of an edges input, or the edge lists the
// answer computed, as a graph. Nodes stand on a circle or at the coordinates
// of a two-column matrix input; nodes the answer names are filled, nodes the
// other inputs name get a ring, and a list of per-node numbers of the answer
// can be written under the nodes. Solves nothing.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_charts.h"
#include "jx/number_display.h"
#include "svg_write.h"

namespace jx::figures {

namespace {

// Limits: 60 edges, 32 nodes, node lists of up to 64 entries, and weight labels only when there
// are at most 30 edges.
constexpr size_t kMaxNetworkEdges = 60;
constexpr size_t kMaxNetworkNodes = 32;
constexpr size_t kMaxNodeListEntries = 64;
constexpr size_t kMaxWeightLabels = 30;

// Only edges from an edges input carry a weight; edges read from the answer never do.
struct GraphEdge {
  std::string from;
  std::string to;
  std::optional<double> weight;
};

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// The text of a JSON value naming a node: a string as it is, anything else
// as its compact JSON text.
std::string node_text(const json::Value& v) { return v.is_string() ? v.text() : json::write(v); }

// A JSON number whose text is a whole number within 64 bits, in decimal.
std::optional<std::string> integer_text(const json::Value& v) {
  // from_chars must consume the whole text, so "3.0" and "1e2" fail; re-printing gives the decimal
  // text compared with node names.
  if (!v.is_number()) return std::nullopt;
  const std::string& t = v.text();
  int64_t n = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return std::to_string(n);
}

// "12", "+3": a row index below `rows`.
std::optional<size_t> row_index(std::string_view name, size_t rows) {
  // One leading '+' is dropped; the unsigned parse rejects '-'. "+3" with 5 rows gives 3, "5" with
  // 5 rows gives nothing.
  if (!name.empty() && name.front() == '+') name.remove_prefix(1);
  if (name.empty()) return std::nullopt;
  uint64_t n = 0;
  const auto r = std::from_chars(name.data(), name.data() + name.size(), n);
  if (r.ec != std::errc() || r.ptr != name.data() + name.size() || n >= rows) return std::nullopt;
  return static_cast<size_t>(n);
}

bool contains(const std::vector<std::string>& list, std::string_view s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// A centred text at (x, y), with the text XML-escaped.
void append_label(std::string& b, std::string_view css_class, double x, double y, std::string_view text) {
  b += "<text class=\"";
  b += css_class;
  b += "\" x=\"";
  append_one_decimal(b, x);
  b += "\" y=\"";
  append_one_decimal(b, y);
  b += "\" text-anchor=\"middle\">";
  append_xml_escaped(b, text);
  b += "</text>";
}

}  // namespace

namespace detail {

// Frames the data as a window 408/234 times wider than high: the larger of the two ranges sets the
// span, the half-height is 0.58 of it, both halves sit on the data's centre, and NaN coordinates
// are ignored. x 0..10 with y 0..4: span 10, half-height 5.8, x about -5.11..15.11, y -3.8..7.8.
std::pair<PlotAxis, PlotAxis> equal_scale_axes(const std::vector<double>& xs, const std::vector<double>& ys) {
  double x_lo = INFINITY, x_hi = -INFINITY, y_lo = INFINITY, y_hi = -INFINITY;
  for (const double x : xs) {
    if (std::isnan(x)) continue;
    x_lo = std::min(x_lo, x);
    x_hi = std::max(x_hi, x);
  }
  for (const double y : ys) {
    if (std::isnan(y)) continue;
    y_lo = std::min(y_lo, y);
    y_hi = std::max(y_hi, y);
  }
  const double x_range = x_hi - x_lo, y_range = y_hi - y_lo;
  // When the y range is NaN the x range alone sets the span.
  double span = std::isnan(y_range) ? x_range : std::max(x_range, y_range);
  // A span that is not at least 1e-300, NaN included, becomes 1e-300, so the half-height stays
  // positive.
  if (!(span >= 1e-300)) span = 1e-300;  // also when both ranges are NaN
  const double h = 0.58 * span;
  const double cx = (x_lo + x_hi) / 2, cy = (y_lo + y_hi) / 2;
  double xl = cx - 408 * h / 234, xh = cx + 408 * h / 234, yl = cy - h, yh = cy + h;
  // The same widening as pad_range in the list plot, without its 6% margin.
  const auto push_apart = [](double& lo, double& hi) {
    if (!(lo < hi) || !std::isfinite(hi - lo)) {
      const double pad = lo == 0 ? 1.0 : 0.1 * std::fabs(lo);
      lo -= pad;
      hi += pad;
    }
  };
  push_apart(xl, xh);
  push_apart(yl, yh);
  return {PlotAxis{xl, xh, kPlotLeft, kPlotRight, false}, PlotAxis{yl, yh, kPlotBottom, kPlotTop, false}};
}

}  // namespace detail

// Edges come from the first entered input of type edges that coerces to edges, weights included.
// Failing that, every answer array whose name contains "edge" adds up to 60 of its pairs, and the
// last such array names the figure. More than 60 edges in all, more than 32 nodes, or a computed
// item that is not an array of at least two entries gives no figure.
std::optional<DrawnChart> draw_network(const FigureContext& context) {
  const std::vector<NamedInput>& entered = context.entered_inputs();
  std::vector<GraphEdge> edges;
  std::string name;
  bool computed = false;
  for (const NamedInput& in : entered) {
    const FigureInput* fi = context.input_for(in.symbol);
    if (fi == nullptr || fi->type != "edges" || !fi->spec) continue;
    const std::optional<CoercedValue> v = detail::coerce_entered(context, in);
    if (!v || coerced_kind(*v) != CoercedKind::Edges) continue;
    for (const Edge& e : coerced_as<CoercedKind::Edges>(*v)) edges.push_back(GraphEdge{e.u, e.v, e.weight});
    name = in.symbol;
    break;
  }
  if (edges.empty()) {
    for (const ResultQuantity& q : context.quantities) {
      if (q.name.find("edge") == std::string::npos || !q.value.is_array()) continue;
      const json::Array& items = q.value.items();
      for (size_t i = 0; i < items.size() && i < kMaxNetworkEdges; ++i) {
        if (!items[i].is_array() || items[i].items().size() < 2) return std::nullopt;
        edges.push_back(GraphEdge{node_text(items[i].items()[0]), node_text(items[i].items()[1]), std::nullopt});
      }
      name = q.name;
      computed = true;
    }
  }
  if (edges.empty() || edges.size() > kMaxNetworkEdges) return std::nullopt;

  std::vector<std::string> nodes;
  // Nodes are listed by first appearance, from before to: (a, b), (b, c) gives a, b, c.
  for (const GraphEdge& e : edges) {
    for (const std::string* n : {&e.from, &e.to}) {
      if (!contains(nodes, *n)) nodes.push_back(*n);
    }
  }
  if (nodes.size() > kMaxNetworkNodes) return std::nullopt;
  const size_t node_count = nodes.size();

  // Coordinates: the last two-column matrix input whose rows every node names.
  std::optional<std::vector<Point>> data_points;
  // No break: each later matrix that fits replaces an earlier one. Each node name must read as a
  // row index, so nodes "0", "2" and "+1" fit a 3-row matrix.
  for (const NamedInput& in : entered) {
    const FigureInput* fi = context.input_for(in.symbol);
    if (fi == nullptr || fi->type != "matrix" || !fi->spec) continue;
    const std::optional<CoercedValue> v = detail::coerce_entered(context, in);
    if (!v || coerced_kind(*v) != CoercedKind::Matrix) continue;
    const Matrix& rows = coerced_as<CoercedKind::Matrix>(*v);
    // Only the first row's width is checked.
    if (rows.empty() || rows.front().size() != 2) continue;
    std::vector<Point> pts;
    for (const std::string& n : nodes) {
      const std::optional<size_t> at = row_index(n, rows.size());
      // The first name that is not a row index stops the loop; pts is then shorter than node_count
      // and this matrix is not used.
      if (!at) break;
      pts.push_back(Point{rows[*at][0], rows[*at][1]});
    }
    if (pts.size() == node_count) data_points = std::move(pts);
  }
  std::vector<Point> at(node_count);
  if (data_points) {
    std::vector<double> xs, ys;
    for (const Point& p : *data_points) {
      xs.push_back(p.x);
      ys.push_back(p.y);
    }
    const auto [x_axis, y_axis] = detail::equal_scale_axes(xs, ys);
    for (size_t i = 0; i < node_count; ++i) at[i] = Point{x_axis.map((*data_points)[i].x), y_axis.map((*data_points)[i].y)};
  } else {
    for (size_t i = 0; i < node_count; ++i) {
      // Angles start at -pi/2, the top of the ellipse (smallest y) centred at (300, 165) with
      // radii 136.25 and 109. Four nodes stand at (300, 56), (436.25, 165), (300, 274) and
      // (163.75, 165).
      const double t = static_cast<double>(i) * 2 * std::numbers::pi / static_cast<double>(node_count) - std::numbers::pi / 2;
      at[i] = Point{300 + 136.25 * std::cos(t), 165 + 109 * std::sin(t)};
    }
  }

  // Filled nodes and the values under the nodes.
  std::vector<std::string> filled;
  std::string values_name;
  std::vector<std::string> values;
  // Answer arrays play one of two parts. The first whose length equals the node count and whose
  // entries are all finite becomes the values under the nodes, written to 3 significant digits. A
  // shorter array whose entries all name nodes, as strings or whole numbers, fills those nodes. A
  // single value naming a node fills it when the quantity's name holds best, most, node, nearest
  // or farthest.
  for (const ResultQuantity& q : context.quantities) {
    if (q.value.is_array()) {
      const json::Array& items = q.value.items();
      if (items.empty() || items.size() > kMaxNodeListEntries) continue;
      // values.empty() lets only the first fitting list be written under the nodes.
      if (items.size() == node_count && values.empty()) {
        std::vector<std::string> texts;
        for (const json::Value& v : items) {
          const std::optional<double> x = json_finite_number(v);
          if (!x) break;
          texts.push_back(format_sig(*x, 3));
        }
        if (texts.size() == node_count) {
          values_name = q.name;
          values = std::move(texts);
          continue;
        }
      }
      // A list as long as the node count is never read as named nodes, as it could name every
      // node.
      if (items.size() >= node_count) continue;
      std::vector<std::string> names;
      for (const json::Value& v : items) {
        std::optional<std::string> t = v.is_string() ? std::optional<std::string>(v.text()) : integer_text(v);
        if (!t || !contains(nodes, *t)) break;
        names.push_back(std::move(*t));
      }
      if (names.size() != items.size()) continue;
      for (std::string& n : names) {
        if (!contains(filled, n)) filled.push_back(std::move(n));
      }
    } else {
      const std::optional<std::string> t =
          q.value.is_string() ? std::optional<std::string>(q.value.text()) : integer_text(q.value);
      if (!t || !contains(nodes, *t)) continue;
      for (const char* word : {"best", "most", "node", "nearest", "farthest"}) {
        if (q.name.find(word) != std::string::npos) {
          filled.push_back(*t);
          break;
        }
      }
    }
  }

  // Ringed nodes: those the other inputs name.
  std::vector<std::string> ringed;
  // Every input except the one that gave the edges is split on commas, semicolons and spaces
  // (text, integer and vector inputs) or taken whole (number inputs). Its pieces ring nodes only
  // when there are fewer pieces than nodes and each piece is a node name: with nodes a, b, c, a
  // source input of "a" rings a.
  for (const NamedInput& in : entered) {
    if (in.symbol == name) continue;
    const FigureInput* fi = context.input_for(in.symbol);
    if (fi == nullptr) continue;
    const std::string text = input_value_text(in.value).value_or("");
    std::vector<std::string> tokens;
    if (fi->type == "text" || fi->type == "integer" || fi->type == "vector") {
      size_t start = 0;
      // i runs one past the end so the last piece is cut off too.
      for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',' || text[i] == ';' || text[i] == ' ') {
          const std::string_view piece = detail::trim_white(std::string_view(text).substr(start, i - start));
          if (!piece.empty()) tokens.emplace_back(piece);
          start = i + 1;
        }
      }
    } else if (fi->type == "number") {
      tokens.emplace_back(detail::trim_white(text));
    } else {
      continue;
    }
    if (tokens.size() >= node_count) continue;
    if (!std::all_of(tokens.begin(), tokens.end(), [&](const std::string& t) { return contains(nodes, t); })) continue;
    for (std::string& t : tokens) {
      if (!contains(ringed, t)) ringed.push_back(std::move(t));
    }
  }

  std::string body;
  draw_value_text(body, context.summary);
  // Every edge end is in nodes by construction, so the index is always in range.
  const auto index_of = [&](const std::string& n) { return static_cast<size_t>(std::find(nodes.begin(), nodes.end(), n) - nodes.begin()); };
  bool weights = false;
  for (const GraphEdge& e : edges) {
    const Point a = at[index_of(e.from)], b = at[index_of(e.to)];
    detail::append_line(body, "jxp-k", a.x, a.y, b.x, b.y);
    // A weight is written 4 units right of and above the edge's midpoint.
    if (edges.size() <= kMaxWeightLabels && e.weight) {
      weights = true;
      body += "<text class=\"jxp-vt\" x=\"";
      append_one_decimal(body, (a.x + b.x) / 2 + 4);
      body += "\" y=\"";
      append_one_decimal(body, (a.y + b.y) / 2 - 4);
      body += "\" text-anchor=\"middle\">";
      append_xml_escaped(body, format_sig(*e.weight, 4));
      body += "</text>";
    }
  }
  // 16 or fewer nodes get radius 13, more get 9. A ring of radius r + 5 is drawn before its node,
  // the name is cut to 4 characters and set 4.5 below the centre, and the value r + 15 below.
  const double r = node_count <= 16 ? 13 : 9;
  for (size_t i = 0; i < node_count; ++i) {
    const Point p = at[i];
    if (contains(ringed, nodes[i])) detail::append_circle(body, "jxp-k", p.x, p.y, one_decimal(r + 5));
    detail::append_circle(body, contains(filled, nodes[i]) ? "jxp-d" : "jxp-d4", p.x, p.y, plain_number(r));
    append_label(body, "jxp-bt", p.x, p.y + 4.5, truncate_with_ellipsis(nodes[i], 4));
    if (!values.empty()) append_label(body, "jxp-vt", p.x, p.y + r + 15, values[i]);
  }

  DrawnChart chart;
  // Computed edges are titled by the quantity; entered edges also give their node and edge counts.
  chart.title = computed ? "The computed " + name + " as a graph"
                         : "The network of " + name + " (" + std::to_string(node_count) + " nodes, " +
                               std::to_string(edges.size()) + " edges)";
  chart.body = std::move(body);
  chart.caption = "The " + std::to_string(edges.size()) + " edges as given" +
                  (weights ? " (weights written on them)" : "") + ", drawn " +
                  (data_points ? "at the given coordinates" : "with the nodes on a circle") + ".";
  if (!filled.empty()) chart.caption += " Filled: nodes named by the answer (" + detail::join(filled, ", ") + ").";
  if (!ringed.empty()) chart.caption += " Ringed: nodes named in the inputs (" + detail::join(ringed, ", ") + ").";
  if (!values.empty()) chart.caption += " Under each node: its " + values_name + ".";
  return chart;
}

}  // namespace jx::figures
