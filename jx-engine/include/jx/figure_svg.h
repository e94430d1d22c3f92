// Figures as SVG documents: the document writer with its fixed style sheet,
// the plot frame with its axes and ticks, curves, bands and legends, the
// sweep range and values, the one-input sweep chart and the bar charts.
//
// Every figure is one self-contained document of 520 x 340 user units on one
// line. Colours live only in the style sheet (classes named jxp-...): the
// window's dark theme swaps the sheet's three greys by plain text
// substitution, so they must not appear anywhere else. The plot area is x 96
// to 504, y 44 (top) to 278 (bottom).
//
// Drawers return a DrawnChart or nothing; data that do not fit are never
// errors. Every text from the model, the user or a computed label goes
// through xml_escape before it enters a document.
//
// Example:
//   std::vector<jx::figures::Figure> figs;
//   jx::figures::emit_figure(" Your inputs: m = 70 kg.", "hvnc-bmi", figs,
//                            jx::figures::DrawnChart{"A title", "<rect .../>", "A caption."});
//   // figs[0].slug == "hvnc-bmi-live-1"; figs[0].svg starts with <svg class="jxp" ...
//
// [SECTION] Document, style sheet and number forms
// [SECTION] Text extents
// [SECTION] Plot frame, axes and ticks
// [SECTION] Curves, bands and legend
// [SECTION] Sweep range and sweep values
// [SECTION] One-input sweep chart and swept-input names
// [SECTION] Bar charts
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/figure_data.h"

namespace jx::figures {

// [SECTION] Document, style sheet and number forms

// What a drawer returns. The body may name its own clip path "CLIPID".
struct DrawnChart {
  std::string title;
  std::string body;
  std::string caption;
};

// One finished figure; title and caption unescaped.
struct Figure {
  std::string slug;  // "{name}-live-{n}"
  std::string title;
  std::string svg;
  std::string caption;  // the drawer's caption followed by the inputs tail
};

inline constexpr size_t kMaxFigures = 4;

// The embedded style sheet (1,230 bytes), identical in every document.
extern const std::string_view kFigureStyleSheet;

// Wraps a chart into its document and appends it, unless four figures are
// there already; an absent chart does nothing.
void emit_figure(std::string_view tail, std::string_view name, std::vector<Figure>& figures,
                 std::optional<DrawnChart> chart);

// "&", "<", ">" and '"' as entities. A character XML 1.0 does not allow (C0
// controls other than tab, line feed and carriage return; U+FFFE, U+FFFF)
// and a byte that is not UTF-8 become U+FFFD, so that no text can make a
// document ill-formed.
std::string xml_escape(std::string_view text);
void append_xml_escaped(std::string& out, std::string_view text);

// Number forms of figure text. Plain: the shortest round-trip digits, never
// with an exponent, no fraction for an integral value (44, 0.25). One
// decimal: exactly one digit after the point, correctly rounded, exact ties
// to even (96.0, 0.2 for 0.25).
std::string plain_number(double x);
void append_plain(std::string& out, double x);
std::string one_decimal(double x);
void append_one_decimal(std::string& out, double x);

// [SECTION] Text extents

// The faces figure text is drawn with: the desktop's DejaVu Sans, Sans Bold
// (the style sheet's weight 600) and Sans Mono.
enum class TextFace { sans, sans_bold, mono };

struct TextStyle {
  TextFace face = TextFace::sans;
  double size = 12;  // font size in figure units
};

// The face and size of a text of a style sheet class ("jxp-t": mono 14,
// "jxp-l": bold 15). A class without a size of its own ("jxp-ht", or no
// class) has the document's 12; its element may give another.
TextStyle text_style(std::string_view css_class);

// The estimated advance width of a text in figure units: the sum of its
// characters' advances in the face (from a table generated from the DejaVu
// fonts; a character the table lacks counts one em, a control character
// nothing).
double text_width(std::string_view text, TextStyle style);

// The view box, the margin every text keeps inside it, and how far a line of
// text reaches above and below its base line (fractions of the font size).
inline constexpr double kViewWidth = 520, kViewHeight = 340, kTextMargin = 2;
inline constexpr double kTextAscent = 0.8, kTextDescent = 0.25;

// [SECTION] Plot frame, axes and ticks

inline constexpr double kPlotLeft = 96, kPlotRight = 504, kPlotTop = 44, kPlotBottom = 278;
inline constexpr double kPlotWidth = 408, kPlotHeight = 234;

// One axis: data lo..hi mapped to figure coordinates start..end.
struct PlotAxis {
  double lo = 0.0;
  double hi = 1.0;
  double start = 0.0;
  double end = 1.0;
  bool log = false;
  // The figure coordinate of v; nothing is clamped.
  double map(double v) const;
};

// Tick values, ascending, at least one.
std::vector<double> axis_ticks(const PlotAxis& axis);
// Grid lines with tick labels, the frame, the axis titles and the value
// text, every text inside the figure: tick labels moved inwards at the ends
// and labelled on every k-th tick when neighbours would touch; titles of at
// most 62 (x) and 34 (y) characters, moved inwards and shortened at a word,
// keeping their unit, when too long or too wide.
void draw_plot_frame(std::string& body, const std::optional<PlotAxis>& x, const std::optional<PlotAxis>& y,
                     std::string_view x_title, std::string_view y_title, std::string_view value_text);
// The value text at the top left (moved left, and set smaller, when it
// would leave the figure); nothing for an empty text.
void draw_value_text(std::string& body, std::string_view text);
// At most n characters, else ".." and the last n - 2 characters.
std::string cut_label(std::string_view text, size_t n);

// [SECTION] Curves, bands and legend

struct PlotPoint {
  double x = 0.0;
  double y = 0.0;
};

struct CurveSeries {
  std::string label;
  std::vector<std::optional<PlotPoint>> points;  // absent: no value at this sample
};

struct BandSample {
  double x = 0.0;
  std::optional<std::string> label;
};

struct LegendEntry {
  std::string label;
  std::string_view css_class;  // one of the style sheet's class names
};

// The body of a line chart; the y range (and a logarithmic y scale) comes
// from the data.
void draw_curves(std::string& body, const std::vector<CurveSeries>& series, const std::vector<BandSample>& bands,
                 double x_lo, double x_hi, std::string_view x_title, std::string_view y_title,
                 const std::optional<PlotPoint>& marked, std::string_view marker_text, std::string_view value_text,
                 bool discrete, bool log_x);
// "M96.0,278.0 L100.0,270.0 ...": the pen lifts at a point that cannot be
// drawn and at a jump across zero of more than 140.4 units.
std::string path_data(const std::vector<std::optional<PlotPoint>>& points, const PlotAxis& x, const PlotAxis& y);
// Swatches and labels right-aligned above the plot, the last entry rightmost.
void draw_legend(std::string& body, const std::vector<LegendEntry>& entries);

// [SECTION] Sweep range and sweep values

struct SweepRange {
  double lo = 0.0;
  double hi = 0.0;
};
SweepRange sweep_range(const SweepAxis& axis);
// The values at which to solve; they always contain the entered value.
std::vector<double> sweep_values(const SweepAxis& axis, size_t count);

// [SECTION] One-input sweep chart and swept-input names

// How the answer changes as one input varies, every other input as entered;
// n is the number of values to try. Solves through sweep_solve.
std::optional<DrawnChart> draw_sweep_chart(SweepState& state, const FigureContext& context, const SweepAxis& axis,
                                           size_t n);
// "Dose (mg/L)": the label capitalised and cut to 52 characters, then the unit.
std::string sweep_axis_title(const SweepAxis& axis);
// "m", "v[3]", "m[2,3]", "the number in f".
std::string sweep_axis_name(const SweepAxis& axis);
// The meaning of the quantity of that name, else its name.
std::string quantity_meaning(const std::vector<ResultQuantity>& quantities, std::string_view name);

// [SECTION] Bar charts

struct BarSeries {
  std::string name;
  std::vector<std::optional<double>> values;  // one per category
};

// The body of a bar chart; "" when there is no category or no value.
std::string draw_bars(const std::vector<std::string>& categories, const std::vector<BarSeries>& series,
                      const std::vector<size_t>& highlighted, std::string_view x_title, std::string_view y_title,
                      std::string_view value_text);
// The numeric entries of the first object-valued quantity with at least
// min_entries of them.
std::optional<DrawnChart> draw_output_bars(const FigureContext& context, size_t min_entries);
// The largest group of numeric quantities of one unit, if it has at least
// min_quantities members.
std::optional<DrawnChart> draw_answer_bars(const FigureContext& context, size_t min_quantities);
// "The half-life, as computed" for "the half-life"; "The computed clearance".
std::string computed_title(std::string_view label);
// "x", or "x[3]" for entry 2.
std::string indexed_name(const QuantityRef& ref);

}  // namespace jx::figures
