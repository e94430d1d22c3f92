// The bodies of the truth-table figure: a table with one row per assignment
// of 0 and 1 to up to four variables and one or more value columns, and a
// Karnaugh map of one value column over five or six variables, its rows and
// columns in Gray-code order.
#include <algorithm>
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

// A cell with a value: its box, class jxp-b4 for 0 and jxp-b otherwise, and
// the value at (tx, ty).
void append_value_cell(std::string& b, double v, double x, double y, double w, double h, double tx, double ty,
                       double font_size) {
  detail::append_rect(b, v == 0 ? "jxp-b4" : "jxp-b", x, y, w, h);
  detail::append_text(b, "jxp-bt", tx, ty, "middle", font_size, format_sig(v, 4));
}

// Binary-reflected Gray code, where neighbouring indices differ in one bit. For example, 2 maps to
// 3 and 3 maps to 2.
size_t gray(size_t g) { return g ^ (g >> 1); }

// The most significant bit comes first. For example, value 5 with 4 digits gives "0101".
std::string binary_label(size_t value, size_t digits) {
  std::string out(digits, '0');
  for (size_t k = 0; k < digits; ++k) {
    if ((value >> k) & 1U) out[digits - 1 - k] = '1';
  }
  return out;
}

// Names in the half-open range [from, to), separated by spaces.
std::string join_names(const std::vector<std::string>& names, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) {
    if (i > from) out += ' ';
    out += names[i];
  }
  return out;
}

}  // namespace

// One header row plus one row per assignment in a 300-high band from y 34, and n + b columns
// centred in 520. For example, n = 3 and b = 1 give 9 rows, h = min(33.3, 24) = 24, w = 72, left =
// 116 and font size min(14, max(8, 17.28)) = 14.
std::string draw_truth_grid(const std::vector<std::string>& variables, const std::vector<BarSeries>& columns,
                            bool ring, size_t ringed, std::string_view value_text) {
  const size_t n = variables.size(), b = columns.size();
  const size_t assignments = size_t{1} << n;
  const double rows = static_cast<double>(assignments + 1);
  const double cols = static_cast<double>(n + b);
  const double h = std::min(300 / rows, 24.0);
  const double top = (300 - h * rows) / 2 + 34;
  const double w = std::min(440 / cols, 72.0);
  const double left = (520 - w * cols) / 2;
  const double f = std::min(14.0, std::max(8.0, 0.72 * h));
  const double t = 0.72 * h;
  // About 6.8 units per header character, but never fewer than 3. For example, w = 72 gives 10.
  const size_t header_chars = std::max<size_t>(3, saturating_cast<size_t>(std::floor(w / 6.8)));

  std::string body;
  draw_value_text(body, value_text);
  for (size_t j = 0; j < n + b; ++j) {
    const std::string& name = j < n ? variables[j] : columns[j - n].name;
    detail::append_text(body, "jxp-bt", left + (static_cast<double>(j) + 0.5) * w, top + t, "middle", f,
                        truncate_with_ellipsis(name, header_chars));
  }
  // A vertical rule separates variable columns from value columns, and the next line rules off the
  // header.
  detail::append_line(body, "jxp-g", left + static_cast<double>(n) * w, top, left + static_cast<double>(n) * w,
                      top + rows * h);
  detail::append_line(body, "jxp-g", left, top + h, left + cols * w, top + h);
  for (size_t r = 0; r < assignments; ++r) {
    const double y0 = top + static_cast<double>(r + 1) * h;
    for (size_t k = 0; k < n; ++k) {
      // The first variable is the most significant bit of r. For example, r = 5 with n = 3 gives
      // 1, 0, 1.
      const bool bit = (r >> (n - 1 - k)) & 1U;
      body += "<text class=\"jxp-t\" x=\"";
      append_one_decimal(body, left + (static_cast<double>(k) + 0.5) * w);
      body += "\" y=\"";
      append_one_decimal(body, y0 + t);
      body += "\" text-anchor=\"middle\" font-size=\"";
      append_plain(body, f);
      body += bit ? "\">1</text>" : "\">0</text>";
    }
    for (size_t c = 0; c < b; ++c) {
      const double x0 = left + static_cast<double>(n + c) * w;
      const std::vector<std::optional<double>>& values = columns[c].values;
      // A value that is absent or lies beyond the column's length shows as "-".
      if (r < values.size() && values[r]) {
        append_value_cell(body, *values[r], x0 + 3, y0 + 1, w - 6, h - 2, x0 + w / 2, y0 + t, f);
      } else {
        detail::append_text(body, "jxp-t", x0 + w / 2, y0 + t, "middle", f, "-");
      }
    }
    // The ring spans every column of the ringed assignment's row.
    if (ring && r == ringed) detail::append_rect(body, "jxp-k", left - 2, y0, cols * w + 4, h);
  }
  return body;
}

std::string draw_karnaugh_map(const std::vector<std::string>& variables,
                              const std::vector<std::optional<double>>& cells, bool ring, size_t ringed,
                              std::string_view value_text) {
  const size_t n = variables.size();
  // The first n/2 variables index the rows and the rest the columns. For example, n = 5 gives 4
  // rows and 8 columns, o = min(47.5, 60, 48) = 47.5, and the grid is centred in 380 from x 120.
  const size_t rv = n / 2, cv = n - rv;
  const size_t rows = size_t{1} << rv, cols = size_t{1} << cv;
  const double o = std::min({380.0 / static_cast<double>(cols), 240.0 / static_cast<double>(rows), 48.0});
  const double f = std::min(14.0, std::max(8.0, 0.4 * o));
  const double u = (380 - static_cast<double>(cols) * o) / 2 + 120;

  std::string body;
  draw_value_text(body, value_text);
  body += "<text class=\"jxp-l\" x=\"";
  append_one_decimal(body, u + static_cast<double>(cols) * o / 2);
  body += "\" y=\"48\" text-anchor=\"middle\">";
  append_xml_escaped(body, join_names(variables, rv, n));
  body += "</text><text class=\"jxp-l\" x=\"";
  append_one_decimal(body, u - 40);
  body += "\" y=\"";
  append_one_decimal(body, 68);
  body += "\" text-anchor=\"end\">";
  append_xml_escaped(body, join_names(variables, 0, rv));
  body += "</text>";
  for (size_t j = 0; j < cols; ++j) {
    body += "<text class=\"jxp-lt\" x=\"";
    append_one_decimal(body, u + (static_cast<double>(j) + 0.5) * o);
    body += "\" y=\"";
    append_one_decimal(body, 68);
    body += "\" text-anchor=\"middle\">";
    body += binary_label(gray(j), cv);
    body += "</text>";
  }
  for (size_t i = 0; i < rows; ++i) {
    const double y = 74 + static_cast<double>(i) * o;
    body += "<text class=\"jxp-lt\" x=\"";
    append_one_decimal(body, u - 6);
    body += "\" y=\"";
    append_one_decimal(body, y + o / 2 + 4);
    body += "\" text-anchor=\"end\">";
    body += binary_label(gray(i), rv);
    body += "</text>";
    for (size_t j = 0; j < cols; ++j) {
      // The assignment number has the row variables' bits high and the column bits low. This
      // matches the truth grid's order, where the first variable is most significant.
      const size_t a = gray(i) * cols + gray(j);
      const double x = u + static_cast<double>(j) * o;
      if (a < cells.size() && cells[a]) {
        append_value_cell(body, *cells[a], x, y, o - 2, o - 2, x + o / 2 - 1, y + o / 2 + 0.35 * f, f);
      } else {
        detail::append_rect(body, "jxp-f", x, y, o - 2, o - 2);
      }
      // The ring follows the assignment index, so it lands wherever Gray ordering puts that
      // assignment.
      if (ring && a == ringed) detail::append_rect(body, "jxp-k", x - 2, y - 2, o + 2, o + 2);
    }
  }
  return body;
}

}  // namespace jx::figures
