// Shaded grids: a table of numbers as square cells shaded by size and sign,
// and the two-input grid, which solves the capability over combinations of
// two inputs around the entered values and colours each cell by the short
// label (yes/no, a category) that the answer gives there.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_charts.h"
#include "jx/float_cast.h"
#include "jx/number_display.h"
#include "svg_write.h"

namespace jx::figures {

namespace {

// Value texts are written only up to this many cells.
constexpr size_t kMaxCellTexts = 144;
// A fifth distinct label drops the input grid; at least eight coloured cells are needed to draw
// it.
constexpr size_t kMaxGridLabels = 4;
constexpr size_t kMinGridCells = 8;

// to_chars writes no terminator, so only buf..r.ptr is appended. 400 bytes hold any fixed-format
// double with two decimals, even the largest one with its 309 integer digits.
void append_two_decimals(std::string& out, double x) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
  out.append(buf, r.ptr);
}

// A linear axis over values[0]..values.back(), pushed apart when empty and
// given 6% on both sides.
PlotAxis grid_axis(const std::vector<double>& values, double start, double end) {
  // values must be non-empty and ascending. An empty or overflowing width is widened by a tenth of
  // |lo| on each side, or by 1 at zero. Example: 5..5 gives 4.5..5.5, then padding of 0.06 makes
  // it 4.44..5.56.
  double lo = values.front(), hi = values.back();
  if (!(lo < hi) || !std::isfinite(hi - lo)) {
    const double d = lo == 0 ? 1.0 : std::fabs(lo) / 10;
    lo -= d;
    hi += d;
  }
  const double p = 0.06 * (hi - lo);
  return PlotAxis{lo - p, hi + p, start, end, false};
}

// The data extent of cell i: from the midpoint with its left neighbour to the
// midpoint with its right one; the outer cells reach as far beyond their
// value as half the gap to their one neighbour. A lone value spans the axis.
std::pair<double, double> cell_extent(const std::vector<double>& values, size_t i, const PlotAxis& axis) {
  // Example: values 1, 2, 4 give cell 0 the extent 0.5..1.5 and cell 2 the extent 3..5.
  if (values.size() < 2) return {axis.lo, axis.hi};
  const double v = values[i];
  const double left = i == 0 ? v - (values[1] - values[0]) / 2 : (values[i - 1] + v) / 2;
  const size_t last = values.size() - 1;
  const double right = i == last ? v + (values[last] - values[last - 1]) / 2 : (v + values[i + 1]) / 2;
  return {left, right};
}

}  // namespace

std::string draw_heat_grid(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& row_labels,
                           const std::vector<std::string>& column_labels, std::string_view value_text) {
  std::string body;
  draw_value_text(body, value_text);
  const size_t r = rows.size();
  const size_t c = rows.empty() ? 0 : rows.front().size();
  // The cell side is the smallest of 394 / columns, 254 / rows and 70, and the grid is centred in
  // the 394 wide band starting at x 110. The column count comes from the first row only.
  const double s = std::min({394.0 / static_cast<double>(c), 254.0 / static_cast<double>(r), 70.0});
  const double x0 = 110 + (394 - s * static_cast<double>(c)) / 2;
  // g is the largest finite |v|. Opacity runs from 0.12 to 0.9 in proportion to |v| / g, and is
  // 0.12 when all values are zero. Example: g = 10 and v = -5 give 0.51 with class jxp-hn.
  double g = 0;
  for (const auto& row : rows) {
    for (const double v : row) {
      if (std::isfinite(v)) g = std::max(g, std::fabs(v));
    }
  }
  // Fonts scale with the cell side: s = 70 gives 22.4, clamped to 14; s = 30 gives 9.6.
  const double f = std::clamp(0.32 * s, 8.0, 14.0);
  const double fl = std::clamp(0.6 * s, 8.0, 12.0);
  // Value texts are written only up to 144 cells, for example 12 x 12.
  const bool texts = r * c <= kMaxCellTexts;

  for (size_t i = 0; i < r; ++i) {
    for (size_t j = 0; j < rows[i].size(); ++j) {
      const double v = rows[i][j];
      const double x = x0 + static_cast<double>(j) * s, y = 52 + static_cast<double>(i) * s;
      if (!std::isfinite(v)) {
        // An empty cell is filled at full side s; a shaded cell is s - 1 wide, leaving a 1 unit
        // gap.
        detail::append_rect(body, "jxp-f", x, y, s, s);
        continue;
      }
      body += "<rect class=\"";
      body += v < 0 ? "jxp-hn" : "jxp-hp";
      body += "\" x=\"";
      append_one_decimal(body, x);
      body += "\" y=\"";
      append_one_decimal(body, y);
      body += "\" width=\"";
      append_one_decimal(body, s - 1);
      body += "\" height=\"";
      append_one_decimal(body, s - 1);
      body += "\" fill-opacity=\"";
      append_two_decimals(body, g == 0 ? 0.12 : 0.12 + 0.78 * std::fabs(v) / g);
      body += "\"/>";
      if (texts)
        detail::append_text(body, "jxp-ht", x + s / 2, y + s / 2 + 0.35 * f, "middle", f, format_sig(v, 3));
    }
  }

  // At most 16 row labels: the step is ceil(r / 16), so 40 rows label rows 0, 3, ..., 39.
  const size_t row_step = std::max<size_t>(1, (r + 15) / 16);
  for (size_t k = 0; k < row_labels.size(); k += row_step) {
    detail::append_text(body, "jxp-lt", x0 - 5, 52 + (static_cast<double>(k) + 0.5) * s + 4, "end", fl,
                        truncate_with_ellipsis(row_labels[k], 10));
  }
  const size_t col_step = std::max<size_t>(1, (c + 15) / 16);
  // Characters per column label grow with the room a label has: s = 70 and step 1 give floor(9.33)
  // = 9, clamped to 8.
  const size_t width = saturating_cast<size_t>(
      std::clamp(std::floor(s * static_cast<double>(col_step) / 7.5), 2.0, 8.0));
  for (size_t k = 0; k < column_labels.size(); k += col_step) {
    detail::append_text(body, "jxp-lt", x0 + (static_cast<double>(k) + 0.5) * s,
                        52 + static_cast<double>(r) * s + 15, "middle", fl, cut_label(column_labels[k], width));
  }
  return body;
}

// Picks count values evenly by index, first and last included; 9 values and count 5 give indices
// 0, 2, 4, 6, 8. Fewer than two picks, or no more values than picks, return all values.
std::vector<double> pick_spread_values(const std::vector<double>& values, size_t count) {
  if (values.size() <= count || count < 2) return values;
  std::vector<double> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) out.push_back(values[i * (values.size() - 1) / (count - 1)]);
  return out;
}

// Takes the first quantity with that name.
std::optional<std::string> quantity_value_label(const std::vector<ResultQuantity>& quantities,
                                                const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  for (const ResultQuantity& q : quantities) {
    if (q.name == *name) return short_value_label(q.value);
  }
  return std::nullopt;
}

std::optional<DrawnChart> draw_input_grid(SweepState& state, const FigureContext& context, const SweepAxis& a,
                                          const SweepAxis& b) {
  if (!a.label_quantity) return std::nullopt;
  const uint64_t p = sweep_points_left(state);
  // Uses at least min(p, 25) points, else 60% of p, and at most 121, so n * n never exceeds p.
  // Example: p = 100 gives 60 and n = 7; p = 20 gives n = 4 and no grid.
  const uint64_t m = std::min<uint64_t>(std::max<uint64_t>(std::min<uint64_t>(p, 25), p * 6 / 10), 121);
  const size_t n = saturating_cast<size_t>(std::floor(std::sqrt(static_cast<double>(m))));
  if (n < 5) return std::nullopt;
  // Each sweep gives its values for n - 1, thinned to at most n evenly spaced ones.
  const std::vector<double> columns = pick_spread_values(sweep_values(a, n - 1), n);
  const std::vector<double> rows = pick_spread_values(sweep_values(b, n - 1), n);
  if (columns.empty() || rows.empty()) return std::nullopt;

  struct Cell {
    size_t column;
    size_t row;
    size_t label;  // position in the distinct labels
  };
  std::vector<Cell> cells;
  std::vector<std::string> labels;
  // Row i holds b's value and column j holds a's.
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < columns.size(); ++j) {
      const std::vector<NamedInput> inputs =
          inputs_at_sweep_value(inputs_at_sweep_value(context.entered_inputs(), a, columns[j]), b, rows[i]);
      std::optional<Answer> answer = sweep_solve(state, inputs);
      // Cells whose solve fails or whose answer has no label are left blank.
      if (!answer) continue;
      const std::optional<std::string> text =
          quantity_value_label(result_quantities(*state.model, state.key, std::move(*answer)), a.label_quantity);
      if (!text) continue;
      // Labels are kept in order of first appearance; a label's index picks both its fill class
      // and its legend entry.
      size_t at = std::find(labels.begin(), labels.end(), *text) - labels.begin();
      if (at == labels.size()) {
        if (labels.size() == kMaxGridLabels) return std::nullopt;  // a fifth class: no figure
        labels.push_back(*text);
      }
      cells.push_back(Cell{j, i, at});
    }
  }
  if (labels.size() < 2 || cells.size() < kMinGridCells) return std::nullopt;

  const PlotAxis x = grid_axis(columns, kPlotLeft, kPlotRight);
  const PlotAxis y = grid_axis(rows, kPlotBottom, kPlotTop);
  std::string body;
  for (const Cell& cell : cells) {
    const auto [x_lo, x_hi] = cell_extent(columns, cell.column, x);
    const auto [y_lo, y_hi] = cell_extent(rows, cell.row, y);
    // The min/max pairs allow for an axis that maps downwards, such as y. Each rectangle is
    // clipped to the plot area, and one left with no width or height is skipped.
    const double left = std::max(kPlotLeft, std::min(x.map(x_lo), x.map(x_hi)));
    const double right = std::min(kPlotRight, std::max(x.map(x_lo), x.map(x_hi)));
    const double top = std::max(kPlotTop, std::min(y.map(y_lo), y.map(y_hi)));
    const double bottom = std::min(kPlotBottom, std::max(y.map(y_lo), y.map(y_hi)));
    if (!(right - left > 0) || !(bottom - top > 0)) continue;
    detail::append_rect(body, detail::kBarClass[cell.label], left, top, right - left, bottom - top);
  }
  draw_plot_frame(body, x, y, sweep_axis_title(a), sweep_axis_title(b), context.summary);
  // Two concentric circles mark the entered values of a and b.
  const double cx = x.map(a.value), cy = y.map(b.value);
  detail::append_circle(body, "jxp-k", cx, cy, "8");
  detail::append_circle(body, "jxp-m", cx, cy, "4");
  std::vector<LegendEntry> legend;
  for (size_t k = 0; k < labels.size(); ++k) legend.push_back(LegendEntry{labels[k], detail::kBarClass[k]});
  draw_legend(body, legend);

  const std::string label = capitalize_first(quantity_meaning(context.quantities, *a.label_quantity));
  const std::string a_name = sweep_axis_name(a), b_name = sweep_axis_name(b);
  DrawnChart chart;
  chart.title = truncate_with_ellipsis(label, 50) + " over " + a_name + " and " + b_name;
  chart.body = std::move(body);
  // The caption counts only the coloured cells; the entered answer's label is empty when it has
  // none.
  chart.caption = label + " for " + std::to_string(cells.size()) + " " + std::to_string(columns.size()) + " x " +
                  std::to_string(rows.size()) + " combinations of " + a_name + " and " + b_name +
                  " around your inputs (the other inputs as entered); the ring marks your inputs, which give " +
                  quantity_value_label(context.quantities, a.label_quantity).value_or("") +
                  ". Blank cells admit no answer.";
  return chart;
}

}  // namespace jx::figures
