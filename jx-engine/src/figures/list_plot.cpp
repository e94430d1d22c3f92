// List plots: the answer's lists of numbers, either as values against a
// strictly increasing list (a pair plot: lines, stems and dots), or entry by
// entry (bars up to 40 entries, curves over the entry number beyond).
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_charts.h"
#include "jx/number_display.h"
#include "jx/utf8.h"
#include "svg_write.h"

namespace jx::figures {

namespace {

// Limits on the lists: number_lists keeps arrays of 2 to 400 entries. A list serves as the axis of
// a pair plot only with at least 4 entries. At most 3 value lists are drawn. Dots stop after 200
// per series, stems appear only for series of at most 40 points, and entries_plot draws bars up to
// 40 entries.
constexpr size_t kMinListEntries = 2;
constexpr size_t kMaxListEntries = 400;
constexpr size_t kMinAxisEntries = 4;
constexpr size_t kMaxValueLists = 3;
constexpr size_t kMaxDotsPerSeries = 200;
constexpr size_t kMaxStemPoints = 40;
constexpr size_t kMaxBarEntries = 40;

// One answer list read as numbers; quantity points into the vector handed to number_lists, so that
// vector must outlive every NumberList made from it.
struct NumberList {
  const ResultQuantity* quantity;
  std::vector<double> values;
};

// Keeps, in the order of quantities, each array of 2 to 400 entries that json_numbers turns into
// numbers; a 1- or 401-entry array is skipped.
std::vector<NumberList> number_lists(const std::vector<ResultQuantity>& quantities) {
  std::vector<NumberList> out;
  for (const ResultQuantity& q : quantities) {
    if (!q.value.is_array()) continue;
    const size_t n = q.value.items().size();
    if (n < kMinListEntries || n > kMaxListEntries) continue;
    if (std::optional<std::vector<double>> xs = json_numbers(q.value.items())) out.push_back({&q, std::move(*xs)});
  }
  return out;
}

// Whole when nothing is left after truncation: 3.0 gives 0 and counts, 2.5 leaves 0.5 and does
// not; infinity gives inf - inf = NaN and NaN gives NaN, so neither counts as whole.
bool whole(double v) { return v - std::trunc(v) == 0; }
// An empty list counts as all whole.
bool all_whole(const std::vector<double>& xs) { return std::all_of(xs.begin(), xs.end(), whole); }

// Written as !(a > b) so equal neighbours and NaN both fail: {1, 2, 2} and {1, NaN, 3} are not
// increasing; lists of 0 or 1 entry are.
bool strictly_increasing(const std::vector<double>& xs) {
  for (size_t i = 1; i < xs.size(); ++i) {
    if (!(xs[i] > xs[i - 1])) return false;
  }
  return true;
}

// Names that look like companions: a common beginning or ending of 3 or more
// characters, equal, or both shorter than 3 bytes (x and y).
bool related_names(std::string_view a, std::string_view b) {
  // The size test is in bytes while head and tail count decoded characters: "mean_a" and "mean_b"
  // share the 5-character head "mean_", but "p_low" and "p_high" share only "p_" and are not
  // related.
  if (a == b || (a.size() < 3 && b.size() < 3)) return true;
  const std::vector<char32_t> x = str_to_chars(a), y = str_to_chars(b);
  const size_t n = std::min(x.size(), y.size());
  // Both scans stop at the shorter length n, which keeps the tail indexes inside both strings;
  // head and tail may overlap.
  size_t head = 0, tail = 0;
  while (head < n && x[head] == y[head]) ++head;
  while (tail < n && x[x.size() - 1 - tail] == y[y.size() - 1 - tail]) ++tail;
  return head >= 3 || tail >= 3;
}

// Pushed apart when empty or non-finite, then 6% on both sides.
void pad_range(double& lo, double& hi) {
  // The negated test also catches a reversed or NaN range, not only an empty one.
  if (!(lo < hi) || !std::isfinite(hi - lo)) {
    const double d = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
    lo -= d;
    hi += d;
  }
  const double p = 0.06 * (hi - lo);
  lo -= p;
  hi += p;
}

// Expects a non-empty axis (min_element is dereferenced) and value lists as long as the axis,
// since axis.values[i] is read for every value index; draw_list_plot guarantees both and passes at
// most three lists.
DrawnChart pair_plot(const FigureContext& ctx, const NumberList& axis, const std::vector<const NumberList*>& ys) {
  double x_lo = *std::min_element(axis.values.begin(), axis.values.end());
  double x_hi = *std::max_element(axis.values.begin(), axis.values.end());
  // Starting at 0..0 keeps zero inside the value range, so the stem base y0 lies in the frame:
  // values 5..9 give 0..9, padded to -0.54..9.54.
  double y_lo = 0, y_hi = 0;  // the range always holds 0
  for (const NumberList* y : ys) {
    for (const double v : y->values) {
      y_lo = std::min(y_lo, v);
      y_hi = std::max(y_hi, v);
    }
  }
  pad_range(x_lo, x_hi);
  pad_range(y_lo, y_hi);
  const PlotAxis x{x_lo, x_hi, kPlotLeft, kPlotRight, false};
  const PlotAxis y{y_lo, y_hi, kPlotBottom, kPlotTop, false};
  // Pixel position of value 0, the foot of every stem.
  const double y0 = y.map(0);

  const std::string x_title = quantity_label(ctx.quantities, QuantityRef{axis.quantity->name, std::nullopt});
  // One series takes its quantity's label as the axis title; several share the plain title
  // "Value".
  const std::string y_title =
      ys.size() == 1 ? quantity_label(ctx.quantities, QuantityRef{ys[0]->quantity->name, std::nullopt}) : "Value";
  std::string body;
  draw_plot_frame(body, x, y, x_title, y_title, ctx.summary);
  std::vector<std::string> names;
  std::vector<LegendEntry> legend;
  for (size_t j = 0; j < ys.size(); ++j) {
    const std::vector<double>& vs = ys[j]->values;
    std::vector<std::optional<PlotPoint>> points;
    points.reserve(vs.size());
    // Every point is present, so path_data draws one unbroken line through all entries.
    for (size_t i = 0; i < vs.size(); ++i) points.emplace_back(PlotPoint{axis.values[i], vs[i]});
    body += "<path class=\"";
    body += detail::kLineClass[j];
    body += "\" d=\"";
    body += path_data(points, x, y);
    body += "\"/>";
    // The line covers every entry but dots stop at 200; a 100-point series gets its line and 100
    // dots and no stems. Each stem is appended before its dot, so the dot is painted over it.
    for (size_t i = 0; i < vs.size() && i < kMaxDotsPerSeries; ++i) {
      const double px = x.map(axis.values[i]), py = y.map(vs[i]);
      if (vs.size() <= kMaxStemPoints) detail::append_line(body, "jxp-g", px, y0, px, py);
      detail::append_circle(body, detail::kDotClass[j], px, py, "3.5");
    }
    names.push_back(ys[j]->quantity->name);
    // The legend reuses the bar colour class of the same series index.
    legend.push_back(LegendEntry{ys[j]->quantity->name, detail::kBarClass[j]});
  }
  // A single series is named by the axis title, so only two or more get a legend.
  if (ys.size() >= 2) draw_legend(body, legend);

  DrawnChart chart;
  // Both titles lose their parenthetical part and are cut to 50 characters; the x title's phrase
  // is decapitalised to read after "against".
  chart.title = truncate_with_ellipsis(strip_parenthetical(y_title), 50) + " against " +
                decapitalize_phrase(truncate_with_ellipsis(strip_parenthetical(x_title), 50));
  chart.body = std::move(body);
  // The point count is the length of the axis list.
  chart.caption = "The computed " + detail::join(names, " and ") + " plotted against " + axis.quantity->name + " (" +
                  std::to_string(axis.values.size()) + " points, from your inputs).";
  return chart;
}

// A list whose meaning counts its entries from 0 ("probabilities of 0, 1,
// ..., n susceptibles infected") is numbered from 0, every other from 1.
size_t first_entry_number(std::string_view meaning) {
  constexpr std::string_view kStart = "0, 1, ";
  // Each rejected occurrence resumes the search one byte later, so later occurrences are still
  // tried.
  for (size_t at = meaning.find(kStart); at != std::string_view::npos; at = meaning.find(kStart, at + 1)) {
    // The start of the text counts as a space, so a meaning that opens with "0, 1, ..." is
    // numbered from 0.
    const char before = at > 0 ? meaning[at - 1] : ' ';
    if ((before >= '0' && before <= '9') || before == '.' || before == '-') continue;  // 10, 1, ... or 2.0, 1
    std::string_view rest = meaning.substr(at + kStart.size());
    if (rest.starts_with("2, ")) rest.remove_prefix(3);
    if (rest.starts_with("...") || rest.starts_with("\u2026")) return 0;
  }
  return 1;
}

// The first list is the reference and always passes its own test, so shown starts with it; up to
// two more join only with the same length, unit, wholeness and a related name. Requires lists to
// be non-empty.
std::optional<DrawnChart> entries_plot(const FigureContext& ctx, const std::vector<NumberList>& lists) {
  const NumberList& ref = lists.front();
  const size_t n = ref.values.size();
  const bool ref_whole = all_whole(ref.values);
  std::vector<const NumberList*> shown;
  for (const NumberList& l : lists) {
    if (shown.size() == kMaxValueLists) break;
    if (l.values.size() != n || l.quantity->unit != ref.quantity->unit || all_whole(l.values) != ref_whole ||
        !related_names(l.quantity->name, ref.quantity->name)) {
      continue;
    }
    shown.push_back(&l);
  }

  // Category texts come from the first answer array of n entries that are all strings, which need
  // not be one of the plotted lists; each text is cut to 10 characters.
  std::vector<std::string> categories;
  for (const ResultQuantity& q : ctx.quantities) {
    if (!q.value.is_array() || q.value.items().size() != n) continue;
    const json::Array& items = q.value.items();
    if (!std::all_of(items.begin(), items.end(), [](const json::Value& v) { return v.is_string(); })) continue;
    for (const json::Value& v : items) categories.push_back(truncate_with_ellipsis(v.text(), 10));
    break;
  }
  const size_t first = first_entry_number(ref.quantity->meaning);
  if (categories.empty()) {
    // With first = 0 and n = 5 the entries read 0 to 4; with first = 1 they read 1 to 5.
    for (size_t i = 0; i < n; ++i) categories.push_back(std::to_string(i + first));
  }

  std::string y_title;
  if (shown.size() == 1) {
    y_title = quantity_label(ctx.quantities, QuantityRef{ref.quantity->name, std::nullopt});
  } else {
    const std::string& unit = ref.quantity->unit;
    // A unit of "" or "1" gives "Value", a unit such as m gives "Value (m)".
    y_title = unit.empty() || unit == "1" ? "Value" : "Value (" + unit + ")";
  }
  std::vector<std::string> names;
  for (const NumberList* l : shown) names.push_back(l->quantity->name);

  DrawnChart chart;
  // Up to 40 entries become grouped bars; longer lists become curves over the entry number,
  // spanning first to n - 1 + first, so 100 entries numbered from 1 run from 1 to 100.
  if (n <= kMaxBarEntries) {
    std::vector<BarSeries> series;
    for (const NumberList* l : shown) {
      series.push_back(BarSeries{l->quantity->name, std::vector<std::optional<double>>(l->values.begin(), l->values.end())});
    }
    chart.body = draw_bars(categories, series, {}, "Entry", y_title, ctx.summary);
  } else {
    std::vector<CurveSeries> series;
    for (const NumberList* l : shown) {
      CurveSeries s{l->quantity->name, {}};
      s.points.reserve(n);
      for (size_t i = 0; i < n; ++i) s.points.emplace_back(PlotPoint{static_cast<double>(i + first), l->values[i]});
      series.push_back(std::move(s));
    }
    draw_curves(chart.body, series, {}, static_cast<double>(first), static_cast<double>(n - 1 + first), "Entry",
                y_title, std::nullopt, "", ctx.summary, true, false);
  }
  // When the drawing helper writes nothing there is no chart.
  if (chart.body.empty()) return std::nullopt;
  chart.title = shown.size() == 1 ? computed_title(strip_parenthetical(y_title))
                                  : "The computed " + detail::join(names, ", ");

  std::vector<std::string> firsts;
  // Quotes the first 8 reference entries to 4 significant digits; from 9 entries on, ", ..." marks
  // the ones left out.
  for (size_t i = 0; i < n && i < 8; ++i) firsts.push_back(format_sig(ref.values[i], 4));
  // With several lists the caption names the reference list, since only its entries are quoted.
  chart.caption = "Every entry of " + detail::join(names, ", ") + " as computed for your inputs (" + std::to_string(n) +
                  " entries" + (shown.size() >= 2 ? ", " + ref.quantity->name + " first" : std::string()) + ": " +
                  detail::join(firsts, ", ") + (n >= 9 ? ", ..." : "") + ").";
  return chart;
}

}  // namespace

// Tries each list of at least 4 strictly increasing entries as the axis, pairing it with up to
// three other lists of the same length whose entries are not all whole; the first axis with a
// partner gives a pair plot. Example: t = [0, 0.5, 1, 1.5] with v = [1.2, 0.8, 0.5, 0.3] pairs,
// but v = [1, 2, 3, 4] is all whole and does not. With no pair, every list goes to entries_plot.
std::optional<DrawnChart> draw_list_plot(const FigureContext& context) {
  const std::vector<NumberList> lists = number_lists(context.quantities);
  if (lists.empty()) return std::nullopt;
  for (const NumberList& x : lists) {
    if (x.values.size() < kMinAxisEntries || !strictly_increasing(x.values)) continue;
    std::vector<const NumberList*> ys;
    for (const NumberList& y : lists) {
      if (ys.size() == kMaxValueLists) break;
      // The axis itself, lists of another length, and integer-valued lists such as counts are
      // never value lists.
      if (y.quantity->name == x.quantity->name || y.values.size() != x.values.size() || all_whole(y.values)) continue;
      ys.push_back(&y);
    }
    if (!ys.empty()) return pair_plot(context, x, ys);
  }
  return entries_plot(context, lists);
}

}  // namespace jx::figures
