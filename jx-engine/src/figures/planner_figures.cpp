// Figures the planner assembles itself and hands to a general drawer: bars of
// the main quantity for every choice of a choice input, how far each letter
// of a text input moved in a text result, a matrix result as a heat grid, and
// the main quantity over growing prefixes of text inputs.
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_charts.h"
#include "jx/float_cast.h"
#include "jx/number_display.h"
#include "jx/utf8.h"

namespace jx::figures {

namespace {

constexpr size_t kMinChoices = 2;
constexpr size_t kMaxChoices = 12;
constexpr size_t kMinShiftLetters = 2;
constexpr size_t kMaxShiftLetters = 400;
constexpr size_t kMaxShiftBars = 40;
constexpr size_t kMaxPrefixGridSide = 10;
constexpr size_t kMaxPrefixPoints = 40;

// Folds case one code point at a time: ASCII capitals are mapped directly, and every other code
// point goes through ICU's u_tolower. The result serves only for comparing an entered choice with
// the listed choices.
std::string lower_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const char32_t c = utf8_next(s, i);
    if (c < 0x80) {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    } else {
      utf8_append(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))));
    }
  }
  return out;
}

// Too little spread to show: the largest present value minus the smallest at
// most 1e-12 of the larger magnitude.
bool flat(const std::vector<std::optional<double>>& values) {
  // With no present value, lo stays infinite and hi negative infinite, so hi - lo is negative
  // infinity and the test holds: an all-empty list counts as flat, as does one whose present
  // values are all equal.
  double lo = INFINITY, hi = -INFINITY;
  for (const auto& v : values) {
    if (!v) continue;
    lo = std::min(lo, *v);
    hi = std::max(hi, *v);
  }
  return hi - lo <= 1e-12 * std::max(std::fabs(hi), std::fabs(lo));
}

size_t present_count(const std::vector<std::optional<double>>& values) {
  return static_cast<size_t>(std::count_if(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }));
}

// The main quantity in the answer solved at these inputs; none without an
// answer or a number.
std::optional<double> main_value_at(SweepState& state, const QuantityRef& main, const std::vector<NamedInput>& inputs) {
  // Returns none when the solve yields no answer, or when the answer holds no finite number for
  // the main quantity.
  std::optional<Answer> answer = sweep_solve(state, inputs);
  if (!answer) return std::nullopt;
  // The answer is handed over as an rvalue, so result_quantities moves its values rather than
  // copying them.
  return output_number(result_quantities(*state.model, state.key, std::move(*answer)), main);
}

// Keeps only ASCII letters; digits, spaces, punctuation and every byte of a multi-byte UTF-8
// character are dropped, so letter positions in the input and the result line up after stripping.
std::string ascii_letters(std::string_view s) {
  std::string out;
  for (const char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c;
  }
  return out;
}

// Maps a lowercase ASCII letter to its capital's code and leaves any other char as it is, so
// shifts are measured case-blind.
int upper_code(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

std::optional<DrawnChart> prefix_grid(SweepState& state, const FigureContext& ctx, const TextInput& first,
                                      const TextInput& second) {
  const QuantityRef& main = ctx.series.front();
  const uint64_t left = sweep_points_left(state);
  // The grid needs up to side squared solves, so its side is the largest m with m*m not above the
  // points left; with 50 points left, m is 7 and the grid is at most 7 by 7.
  const size_t m = saturating_cast<size_t>(std::floor(std::sqrt(static_cast<double>(left))));
  // Fewer than 9 points left gives a side of 2 or less, which is too small for a grid.
  if (m <= 2) return std::nullopt;
  const size_t k = std::min(m, kMaxPrefixGridSide);
  const size_t n1 = detail::char_count(first.text), n2 = detail::char_count(second.text);
  const std::vector<size_t> row_lengths = spread_indices(n1, k);
  const std::vector<size_t> column_lengths = spread_indices(n2, k);
  // Cells start as NaN, so a prefix pair with no answer stays an empty cell.
  std::vector<std::vector<double>> cells(row_lengths.size(), std::vector<double>(column_lengths.size(), NAN));
  size_t finite = 0;
  for (size_t r = 0; r < row_lengths.size(); ++r) {
    for (size_t c = 0; c < column_lengths.size(); ++c) {
      std::optional<double> v;
      // The full-length pair reuses the main quantity already computed for the entered inputs
      // instead of solving again.
      if (row_lengths[r] == n1 && column_lengths[c] == n2) {
        v = output_number(ctx.quantities, main);
      } else {
        const std::vector<NamedInput> inputs =
            inputs_with_value(inputs_with_value(ctx.entered_inputs(), first.symbol,
                                                detail::first_chars(first.text, row_lengths[r])),
                              second.symbol, detail::first_chars(second.text, column_lengths[c]));
        v = main_value_at(state, main, inputs);
      }
      if (v) {
        cells[r][c] = *v;
        // output_number only yields finite numbers, so this counts every cell that got a value.
        finite += std::isfinite(*v);
      }
    }
  }
  // At least four filled cells are needed; otherwise no grid is drawn.
  if (finite <= 3) return std::nullopt;
  const std::string label = strip_parenthetical(quantity_label(ctx.quantities, main));
  DrawnChart chart;
  chart.title = truncate_with_ellipsis(label, 50) + " for the prefixes of " + first.symbol + " and " + second.symbol;
  chart.body = draw_heat_grid(cells, row_prefix_labels(row_lengths, first.text),
                              column_prefix_labels(column_lengths, second.text), ctx.summary);
  chart.caption = "Each cell: " + decapitalize_phrase(label) + " for the first letters of " + first.symbol +
                  " (row, its last letters shown) and of " + second.symbol +
                  " (column); the bottom-right cell is your full input.";
  return chart;
}

std::optional<DrawnChart> prefix_curve(SweepState& state, const FigureContext& ctx, const TextInput& input) {
  const QuantityRef& main = ctx.series.front();
  const std::optional<double> entered = output_number(ctx.quantities, main);
  const size_t n = detail::char_count(input.text);
  const uint64_t left = sweep_points_left(state);
  // One sample per prefix length, capped both by the points left and by kMaxPrefixPoints.
  const std::vector<size_t> lengths = spread_indices(n, static_cast<size_t>(std::min<uint64_t>(left, kMaxPrefixPoints)));
  CurveSeries series;
  std::vector<std::optional<double>> values;
  for (const size_t k : lengths) {
    const std::optional<double> v =
        k == n ? entered
               : main_value_at(state, main,
                               inputs_with_value(ctx.entered_inputs(), input.symbol, detail::first_chars(input.text, k)));
    values.push_back(v);
    if (v) {
      series.points.emplace_back(PlotPoint{static_cast<double>(k), *v});
    } else {
      // A length without a value still adds an empty point, so the series stays aligned with
      // lengths and the curve shows a gap there.
      series.points.emplace_back(std::nullopt);
    }
  }
  // Needs at least three values with visible spread and a value for the full input, which the
  // chart marks as its highlighted point.
  if (present_count(values) <= 2 || flat(values) || !entered) return std::nullopt;

  const std::string label = quantity_label(ctx.quantities, main);
  const std::string plain = strip_parenthetical(label);
  DrawnChart chart;
  draw_curves(chart.body, {series}, {}, 1, static_cast<double>(n), "Length of the prefix of " + input.symbol, label,
              PlotPoint{static_cast<double>(n), *entered}, "your full input", ctx.summary, true, false);
  chart.title = truncate_with_ellipsis(plain, 50) + " for growing prefixes of " + input.symbol;
  chart.caption = capitalize_first(plain) + " for the first 1, 2, ... letters of " + input.symbol +
                  "; the last point is your full input (" + indexed_name(main) + " = " + format_sig(*entered, 4) +
                  ").";
  return chart;
}

}  // namespace

std::optional<DrawnChart> draw_choice_bars(SweepState& state, const FigureContext& context) {
  // The bars show the first quantity in context.series; with none, there is nothing to plot.
  if (context.series.empty()) return std::nullopt;
  const QuantityRef& main = context.series.front();
  const std::string label = quantity_label(context.quantities, main);
  // Inputs are tried in order, and the first one that yields a drawable chart wins; every failing
  // check moves on to the next input.
  for (const NamedInput& in : context.entered_inputs()) {
    const FigureInput* fi = context.input_for(in.symbol);
    if (fi == nullptr || (fi->type != "boolean" && fi->type != "choice")) continue;
    const size_t count = fi->choices.size();
    if (count < kMinChoices || count > kMaxChoices) continue;
    // The entered choice reuses the current answer, so one solve fewer than the number of choices
    // is needed.
    if (sweep_points_left(state) < count - 1) continue;
    const std::optional<std::string> raw = input_value_text(in.value);
    // A missing text leaves entered empty; it is trimmed and case-folded so that the comparison
    // below ignores case and surrounding white space.
    const std::string entered = raw ? lower_text(detail::trim_white(*raw)) : std::string();

    std::vector<std::optional<double>> values;
    std::vector<size_t> highlighted;
    for (size_t i = 0; i < count; ++i) {
      const std::string& choice = fi->choices[i];
      // Only the first choice that matches is highlighted and takes the entered answer; any later
      // duplicate is solved like the others.
      if (highlighted.empty() && lower_text(choice) == entered) {
        highlighted.push_back(i);
        values.push_back(output_number(context.quantities, main));
      } else {
        values.push_back(main_value_at(state, main, inputs_with_value(context.entered_inputs(), in.symbol, choice)));
      }
    }
    // Needs two answered choices whose values differ enough to show.
    if (present_count(values) < 2 || flat(values)) continue;

    std::string pairs;
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) pairs += "; ";
      // Each choice is listed with its value to 4 significant digits, or "no answer", for the
      // caption.
      pairs += fi->choices[i] + ": " + (values[i] ? format_sig(*values[i], 4) : std::string("no answer"));
    }
    const std::string meaning = truncate_with_ellipsis(fi->meaning, 50);
    const std::string plain = strip_parenthetical(label);
    DrawnChart chart;
    chart.body = draw_bars(fi->choices, {BarSeries{"", values}}, highlighted, capitalize_first(meaning), label,
                           context.summary);
    // When the drawer returns no body, the next input is tried.
    if (chart.body.empty()) continue;
    chart.title = truncate_with_ellipsis(plain, 60) + " for each choice of " + decapitalize_phrase(meaning);
    chart.caption = capitalize_first(plain) + " for every choice of " + in.symbol +
                    ", every other input as you entered it (highlighted: your choice). " + pairs + ".";
    return chart;
  }
  return std::nullopt;
}

std::optional<DrawnChart> draw_matrix_heat_grid(const FigureContext& context) {
  for (const ResultQuantity& q : context.quantities) {
    // Any quantity whose name contains "edge", matched case-sensitively, is never drawn as a grid.
    if (q.name.find("edge") != std::string::npos) continue;
    std::optional<std::vector<std::vector<double>>> rows = json_matrix(q.value);
    if (!rows) continue;
    const size_t r = rows->size(), c = rows->front().size();
    // A single cell has nothing to compare, so it is skipped.
    if (r * c <= 1) continue;
    std::vector<std::string> row_labels, column_labels;
    // Rows and columns are labelled from 1.
    for (size_t i = 1; i <= r; ++i) row_labels.push_back(std::to_string(i));
    for (size_t j = 1; j <= c; ++j) column_labels.push_back(std::to_string(j));
    DrawnChart chart;
    chart.title = truncate_with_ellipsis(computed_title(q.meaning.empty() ? q.name : q.meaning), 60) + " (" +
                  std::to_string(r) + " x " + std::to_string(c) + ")";
    chart.body = draw_heat_grid(*rows, row_labels, column_labels, context.summary);
    chart.caption = "Each cell is one entry of " + q.name + " for your inputs (row by row; shade by size and sign).";
    return chart;
  }
  return std::nullopt;
}

std::optional<DrawnChart> draw_letter_shifts(const FigureContext& context) {
  for (const NamedInput& in : context.entered_inputs()) {
    const FigureInput* fi = context.input_for(in.symbol);
    if (fi == nullptr || fi->type != "text") continue;
    const std::optional<std::string> text = input_value_text(in.value);
    // A text input whose value has no text form ends the search for every input, not just this
    // one.
    if (!text) return std::nullopt;
    const std::string l = ascii_letters(*text);
    for (const ResultQuantity& q : context.quantities) {
      if (!q.value.is_string()) continue;
      const std::string m = ascii_letters(q.value.text());
      // The result must have exactly as many ASCII letters as the input, between kMinShiftLetters
      // and kMaxShiftLetters.
      if (m.size() != l.size() || l.size() < kMinShiftLetters || l.size() > kMaxShiftLetters) continue;
      std::vector<std::string> categories;
      BarSeries shifts;
      // Only the first kMaxShiftBars letters become bars; the caption below notes the cut.
      for (size_t i = 0; i < l.size() && i < kMaxShiftBars; ++i) {
        // Each category is the input letter followed by the output letter, for example "Yb".
        categories.push_back(std::string{l[i], m[i]});
        // C++ % keeps the sign, so 26 is added before the second %. Example: Y to b is 66 - 89 =
        // -23, -23 % 26 = -23, and (-23 + 26) % 26 = 3.
        shifts.values.emplace_back(static_cast<double>(((upper_code(m[i]) - upper_code(l[i])) % 26 + 26) % 26));
      }
      DrawnChart chart;
      chart.body = draw_bars(categories, {shifts}, {}, "Letter (in, out)", "Shift in the alphabet", context.summary);
      chart.title = "How far each letter of " + in.symbol + " moves";
      chart.caption = "For each letter of " + in.symbol + " and the same position of " + q.name +
                      ": how many places along the alphabet (A to Z, wrapping round) it moved" +
                      (l.size() > kMaxShiftBars ? " (first 40 letters)" : "") + ".";
      return chart;
    }
  }
  return std::nullopt;
}

std::optional<DrawnChart> draw_prefix_charts(SweepState& state, const FigureContext& context) {
  // Prefix charts are skipped when the main quantity picks one entry of an array.
  if (context.series.empty() || context.series.front().entry) return std::nullopt;
  TextInputCursor cursor;
  cursor.limit = 2;
  std::optional<TextInput> first = next_text_input(context, cursor);
  if (!first) return std::nullopt;
  std::optional<TextInput> second = next_text_input(context, cursor);
  // With two text inputs the grid is drawn; when the grid fails, there is no fallback to a curve.
  if (second) return prefix_grid(state, context, *first, *second);
  return prefix_curve(state, context, *first);
}

}  // namespace jx::figures
