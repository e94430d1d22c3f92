// Charts on axes: tick values, the plot frame, path data, the curve drawer
// (scales from the data, dots, legends, bands, the marked point) and the bar
// drawer with its two figures.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "figure_fixture.h"
#include "jx/figure_svg.h"
#include "jx/number_display.h"

namespace {

using namespace jx::figures;
using figure_fixture::all;
using figure_fixture::count;
using jx::json::Value;

std::vector<std::string> tick_labels(const PlotAxis& axis) {
  std::vector<std::string> out;
  for (double v : axis_ticks(axis)) out.push_back(jx::format_sig(v, 4));
  return out;
}

std::vector<std::string> y_tick_labels(const std::string& body) {
  return all(body, "<text class=\"jxp-t\" x=\"90\" y=\"[^\"]*\" text-anchor=\"end\">([^<]*)</text>");
}

using Labels = std::vector<std::string>;

TEST(figure_plot_test, axis_ticks) {
  const auto lin = [](double lo, double hi) { return PlotAxis{lo, hi, 96, 504, false}; };
  const auto log = [](double lo, double hi) { return PlotAxis{lo, hi, 278, 44, true}; };
  EXPECT_EQ(tick_labels(lin(0, 1)), (Labels{"0", "0.2", "0.4", "0.6", "0.8", "1"}));
  EXPECT_EQ(axis_ticks(lin(0, 1))[3], 0.6000000000000001);  // labelled 0.6
  EXPECT_EQ(tick_labels(lin(0, 7)), (Labels{"0", "1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(tick_labels(lin(-1, 1)), (Labels{"-1", "-0.5", "0", "0.5", "1"}));
  EXPECT_EQ(tick_labels(lin(0, 100)), (Labels{"0", "20", "40", "60", "80", "100"}));
  const std::vector<double> sym = axis_ticks(lin(-3, 3));
  EXPECT_EQ(tick_labels(lin(-3, 3)), (Labels{"-3", "-2", "-1", "0", "1", "2", "3"}));
  EXPECT_EQ(std::signbit(sym[3]), false);  // exactly 0, not -0
  EXPECT_EQ(tick_labels(lin(0.5, 0.5)), Labels{"0.5"});
  EXPECT_EQ(tick_labels(lin(1, 0)), Labels{"1"});
  EXPECT_EQ(tick_labels(lin(0, INFINITY)), Labels{"0"});
  EXPECT_EQ(tick_labels(lin(0, 1 - 1e-12)).back(), "1");  // within a billionth of a step
  EXPECT_EQ(tick_labels(lin(0, 1e6)), (Labels{"0", "2e+05", "4e+05", "6e+05", "8e+05", "1e+06"}));
  EXPECT_EQ(tick_labels(log(1, 1000)), (Labels{"1", "10", "100", "1000"}));
  EXPECT_EQ(tick_labels(log(0.001, 1e9)), (Labels{"0.001", "1", "1000", "1e+06", "1e+09"}));
  EXPECT_EQ(tick_labels(log(2, 9)), Labels{"4.243"});
  EXPECT_EQ(tick_labels(log(2, 50)), Labels{"10"});
  EXPECT_EQ(tick_labels(log(1e-7, 1e6)), (Labels{"1e-07", "0.0001", "0.1", "100", "1e+05"}));  // 14 decades
}

TEST(figure_plot_test, plot_frame) {
  std::string body;
  draw_plot_frame(body, std::nullopt, std::nullopt, "X", "Y", "V & W");
  EXPECT_EQ(body,
            "<rect class=\"jxp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"
            "<text class=\"jxp-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">X</text>"
            "<text class=\"jxp-l\" transform=\"translate(16,161.0) rotate(-90)\" text-anchor=\"middle\">Y</text>"
            "<text class=\"jxp-mt\" x=\"96\" y=\"20\">V &amp; W</text>");
  body.clear();
  // Titles are cut to 62 and 34 characters ("i" is narrow: the cut titles fit the figure).
  draw_plot_frame(body, PlotAxis{-1, 1, 96, 504, false}, PlotAxis{0, 1, 278, 44, false}, std::string(70, 'i'),
                  std::string(40, 'i'), "");
  EXPECT_NE(body.find("<line class=\"jxp-g\" x1=\"300.0\" y1=\"44\" x2=\"300.0\" y2=\"278\"/>"
                      "<text class=\"jxp-t\" x=\"300.0\" y=\"298\" text-anchor=\"middle\">0</text>"),
            std::string::npos);
  EXPECT_NE(body.find("<line class=\"jxp-g\" x1=\"96\" y1=\"278.0\" x2=\"504\" y2=\"278.0\"/>"
                      "<text class=\"jxp-t\" x=\"90\" y=\"283.0\" text-anchor=\"end\">0</text>"),
            std::string::npos);
  EXPECT_NE(body.find(">" + std::string(59, 'i') + "...</text>"), std::string::npos);
  EXPECT_NE(body.find(">" + std::string(31, 'i') + "...</text>"), std::string::npos);
  EXPECT_EQ(body.find("jxp-mt"), std::string::npos);  // no value text
  EXPECT_EQ(cut_label("abcdefghij", 6), "..ghij");
  EXPECT_EQ(cut_label("abcdefghij", 10), "abcdefghij");
  EXPECT_EQ(cut_label("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "..");
}

TEST(figure_plot_test, path_data) {
  const PlotAxis x{0, 4, 96, 504, false};
  const PlotAxis y{0, 4, 278, 44, false};
  EXPECT_EQ(path_data({PlotPoint{0, 0}, PlotPoint{1, 1}, std::nullopt, PlotPoint{3, 3}}, x, y),
            "M96.0,278.0 L198.0,219.5 M402.0,102.5");
  EXPECT_EQ(path_data({std::nullopt}, x, y), "");
  EXPECT_EQ(path_data({PlotPoint{1, NAN}, PlotPoint{1, INFINITY}}, x, y), "");
  // 1/x across its pole: a jump of more than 140.4 units starts a new subpath.
  const PlotAxis wide{-10, 10, 278, 44, false};
  EXPECT_EQ(path_data({PlotPoint{1, -10}, PlotPoint{2, 10}}, x, wide), "M198.0,278.0 M300.0,44.0");
  const PlotAxis tall{-100, 100, 278, 44, false};
  EXPECT_EQ(path_data({PlotPoint{1, -10}, PlotPoint{2, 10}}, x, tall), "M198.0,172.7 L300.0,149.3");
  const PlotAxis log_y{1, 100, 278, 44, true};
  EXPECT_EQ(path_data({PlotPoint{0, 10}, PlotPoint{1, 0}, PlotPoint{2, 10}}, x, log_y), "M96.0,161.0 M300.0,161.0");
}

CurveSeries series_of(const std::string& label, const std::vector<double>& ys) {
  CurveSeries s{label, {}};
  for (size_t i = 0; i < ys.size(); ++i) s.points.emplace_back(PlotPoint{static_cast<double>(i), ys[i]});
  return s;
}

std::string curves(const std::vector<CurveSeries>& s, bool discrete = false,
                   const std::optional<PlotPoint>& marked = std::nullopt, const std::string& marker = "",
                   const std::vector<BandSample>& bands = {}, double lo = 0, double hi = 20) {
  std::string body;
  draw_curves(body, s, bands, lo, hi, "x", "y", marked, marker, "", discrete, false);
  return body;
}

TEST(figure_plot_test, curve_scales) {
  const Labels log = y_tick_labels(curves({series_of("", {1, 5000})}));
  EXPECT_EQ(log, (Labels{"1", "10", "100", "1000"}));  // from 1/1.3 to 6500
  const Labels lin = y_tick_labels(curves({series_of("", {0, 5000})}));
  EXPECT_EQ(lin.front(), "0");
  EXPECT_EQ(lin.back(), "5000");
  // Ten values with a ratio of exactly 1000: linear and not cut.
  const Labels ten = y_tick_labels(curves({series_of("", {1, 2, 3, 4, 5, 6, 7, 8, 9, 1000})}));
  EXPECT_EQ(ten.back(), "1000");
  // Nineteen values in [-1, 1] and one outlier: the range is cut to the bulk.
  std::vector<double> bulk;
  for (int i = 0; i < 19; ++i) bulk.push_back(-1 + i / 9.0);
  bulk.push_back(1e6);
  const Labels cut = y_tick_labels(curves({series_of("", bulk)}));
  EXPECT_EQ(cut.front(), "-1");
  EXPECT_EQ(cut.back(), "3");  // p90 + (p90 - p10), padded
  // A single x value is widened by a tenth and padded: the point sits in the middle.
  const std::string one = curves({series_of("", {5})}, false, std::nullopt, "", {}, 0, 0);
  EXPECT_NE(one.find("cx=\"300.0\""), std::string::npos);
  std::string at2;
  draw_curves(at2, {CurveSeries{"", {PlotPoint{2, 1}}}}, {}, 2, 2, "", "", std::nullopt, "", "", false, false);
  // The range became 1.776 to 2.224.
  EXPECT_NE(at2.find("<text class=\"jxp-t\" x=\"117.9\" y=\"298\" text-anchor=\"middle\">1.8</text>"),
            std::string::npos);
  EXPECT_NE(at2.find("cx=\"300.0\""), std::string::npos);
}

TEST(figure_plot_test, curve_dots_and_legends) {
  std::vector<double> ys(12, 1.0);
  for (size_t i = 0; i < ys.size(); ++i) ys[i] = static_cast<double>(i * i);
  EXPECT_EQ(count(curves({series_of("", ys)}), "<circle class=\"jxp-d\""), 12u);
  ys.push_back(200);
  EXPECT_EQ(count(curves({series_of("", ys)}), "<circle class=\"jxp-d\""), 0u);
  std::vector<double> many(70, 1.0);
  many[0] = 0;
  EXPECT_EQ(count(curves({series_of("", many)}, true), "<circle class=\"jxp-d\""), 64u);

  const std::string two = curves({series_of("a", {1, 2}), series_of("b", {2, 3})});
  EXPECT_NE(two.find("<rect class=\"jxp-b2\" x=\"475.0\" y=\"28\" width=\"12\" height=\"10\"/>"
                     "<text class=\"jxp-lt\" x=\"491.0\" y=\"37\">b</text>"),
            std::string::npos);
  EXPECT_NE(two.find("<rect class=\"jxp-b\" x=\"446.0\" y=\"28\""), std::string::npos);
  EXPECT_EQ(count(curves({series_of("a", {1, 2})}), "y=\"28\""), 0u);  // one series: no legend

  std::vector<LegendEntry> entries;
  for (const char* l : {"one", "", "three", "four", "five", "six"}) entries.push_back({l, "jxp-b"});
  std::string legend;
  draw_legend(legend, entries);
  EXPECT_EQ(count(legend, "<rect"), 4u);  // the last four with a label
  EXPECT_EQ(legend.find(">one<"), std::string::npos);

}

// Values that alternate with gaps would leave only bare moves in the path:
// each present point between two gaps is drawn as a dot.
TEST(figure_plot_test, isolated_points_get_dots) {
  CurveSeries s{"", {}};
  for (int i = 0; i < 30; ++i) {
    if (i % 2 == 0) {
      s.points.emplace_back(PlotPoint{static_cast<double>(i), static_cast<double>(i % 7)});
    } else {
      s.points.emplace_back(std::nullopt);
    }
  }
  const std::string body = curves({s}, false, std::nullopt, "", {}, 0, 29);
  EXPECT_EQ(count(body, "<circle class=\"jxp-d\""), 15u);
  EXPECT_EQ(count(body, " L"), 0u);
  // Joined points keep their plain curve.
  s.points[1] = PlotPoint{1, 3};
  EXPECT_EQ(count(curves({s}, false, std::nullopt, "", {}, 0, 29), "<circle class=\"jxp-d\""), 13u);
}

TEST(figure_plot_test, bands_and_marker) {
  const std::vector<BandSample> bands = {{0, "a"}, {1, "a"}, {2, "b"}, {3, "b"}, {4, "a"}};
  const std::string body = curves({series_of("", {1, 2, 3, 4, 5})}, false, std::nullopt, "", bands, 0, 4);
  EXPECT_EQ(all(body, "<rect class=\"(jxp-s\\d?)\" x=\"[^\"]*\" y=\"44\""), (Labels{"jxp-s", "jxp-s2", "jxp-s"}));
  EXPECT_NE(body.find("<rect class=\"jxp-s\" x=\"104\" y=\"245.0\" width=\"12\" height=\"10\"/>"
                      "<text class=\"jxp-lt\" x=\"120\" y=\"254.0\">a</text>"
                      "<rect class=\"jxp-s2\" x=\"104\" y=\"261.0\" width=\"12\" height=\"10\"/>"
                      "<text class=\"jxp-lt\" x=\"120\" y=\"270.0\">b</text>"),
            std::string::npos);
  // Bands come first, then the frame.
  EXPECT_LT(body.find("jxp-s"), body.find("jxp-f"));

  // Where the text covers no curve: right of the point, else left of it,
  // else centred; above it, below it near the top. (Flat lines at 0 and 20
  // lie clear of every one of these places.)
  const auto anchor = [](const std::string& b) { return all(b, "text-anchor=\"(start|end|middle)\">[^<]*</text>$"); };
  const std::vector<CurveSeries> line = {series_of("", {0, 0, 0}), series_of("", {20, 20, 20})};
  EXPECT_EQ(anchor(curves(line, false, PlotPoint{0, 10}, "left", {}, 0, 2)), Labels{"start"});
  EXPECT_EQ(anchor(curves(line, false, PlotPoint{2, 20}, "at the right edge", {}, 0, 2)), Labels{"end"});
  const std::string middle = curves(line, false, PlotPoint{1, 10}, std::string(38, 'm'), {}, 0, 2);
  EXPECT_EQ(anchor(middle), Labels{"middle"});
  EXPECT_NE(middle.find("x=\"300.0\" y=\"151.0\" text-anchor=\"middle\""), std::string::npos);
  // Near the top the text goes below the point.
  const std::string top = curves(line, false, PlotPoint{2, 20}, "t", {}, 0, 2);
  const Labels cy = all(top, "<circle class=\"jxp-m\" cx=\"504.0\" cy=\"([^\"]*)\" r=\"6\"/>");
  const Labels ty = all(top, "<text class=\"jxp-mt\" x=\"494.0\" y=\"([^\"]*)\" text-anchor=\"end\">t</text>");
  ASSERT_EQ(cy.size(), 1u);
  ASSERT_EQ(ty.size(), 1u);
  EXPECT_LT(std::stod(cy[0]), 74);
  EXPECT_NEAR(std::stod(ty[0]), std::stod(cy[0]) + 22, 0.11);
  // No y values: a marker line only.
  std::string empty;
  draw_curves(empty, {CurveSeries{"", {std::nullopt}}}, {}, 0, 2, "", "", PlotPoint{1, NAN}, "m", "", false, false);
  EXPECT_NE(empty.find("<line class=\"jxp-k\" x1=\"300.0\" y1=\"44\" x2=\"300.0\" y2=\"278\"/>"), std::string::npos);
  EXPECT_EQ(empty.find("clipPath"), std::string::npos);
}

std::string bars(const std::vector<std::string>& cats, const std::vector<BarSeries>& s,
                 const std::vector<size_t>& lit = {}) {
  return draw_bars(cats, s, lit, "", "y", "");
}

std::vector<std::string> names(size_t n) {
  std::vector<std::string> out;
  for (size_t i = 0; i < n; ++i) out.push_back("category" + std::to_string(i));
  return out;
}

BarSeries values_of(const std::vector<double>& xs, std::string name = "") {
  BarSeries s{std::move(name), {}};
  for (double x : xs) s.values.emplace_back(x);
  return s;
}

TEST(figure_plot_test, bar_axes) {
  EXPECT_EQ(bars({}, {values_of({1})}), "");
  EXPECT_EQ(bars({"a"}, {BarSeries{"", {std::nullopt}}}), "");
  // All zero: -1.12 to 1.12, bars of height 0.5 on the zero line at 161.
  const std::string zero = bars({"a", "b"}, {values_of({0, 0})});
  EXPECT_EQ(all(zero, "<rect class=\"jxp-b\" x=\"[^\"]*\" y=\"([^\"]*)\" width=\"[^\"]*\" height=\"0.5\"/>"),
            (Labels{"161.0", "161.0"}));
  // Values 1 and 20000: logarithmic, bars standing on 278.
  const std::string log = bars({"a", "b"}, {values_of({1, 20000})});
  const Labels ys = all(log, "<rect class=\"jxp-b\" x=\"[^\"]*\" y=\"([^\"]*)\"");
  const Labels hs = all(log, "<rect class=\"jxp-b\" x=\"[^\"]*\" y=\"[^\"]*\" width=\"[^\"]*\" height=\"([^\"]*)\"");
  ASSERT_EQ(ys.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(std::stod(ys[i]) + std::stod(hs[i]), 278, 0.11);
  EXPECT_EQ(y_tick_labels(log).front(), "1");
  EXPECT_EQ(y_tick_labels(bars({"a", "b"}, {values_of({1, 10000})})).front(), "0");  // ratio 1e4: linear
  // A negative value hangs from the zero line; its text stands 13 below its end.
  const std::string neg = bars({"a", "b"}, {values_of({-2, 2})});
  EXPECT_NE(neg.find("<rect class=\"jxp-b\" x=\"168.0\" y=\"161.0\" width=\"59.0\" height=\"104.5\"/>"
                     "<text class=\"jxp-bt\" x=\"198.0\" y=\"278.5\" text-anchor=\"middle\">-2</text>"),
            std::string::npos);
}

TEST(figure_plot_test, bar_texts_labels_and_classes) {
  EXPECT_EQ(count(bars(names(16), {values_of(std::vector<double>(16, 1))}), "jxp-bt"), 16u);
  EXPECT_EQ(count(bars(names(17), {values_of(std::vector<double>(17, 1))}), "jxp-bt"), 0u);
  EXPECT_EQ(count(bars(names(9), {values_of(std::vector<double>(9, 1)), values_of(std::vector<double>(9, 2))}),
                  "jxp-bt"),
            0u);
  // 30 categories: at least every third labelled, each cut to 6 characters;
  // labels 50.6 units wide 13.6 apart need every fifth to keep 4 units free.
  const std::string thirty = bars(names(30), {values_of(std::vector<double>(30, 1))});
  EXPECT_EQ(all(thirty, "y=\"298\" text-anchor=\"middle\">([^<]*)</text>"), Labels(6, "cat..."));
  EXPECT_EQ(all(thirty, "<text class=\"jxp-t\" x=\"([^\"]*)\" y=\"298\""),
            (Labels{"102.8", "170.8", "238.8", "306.8", "374.8", "442.8"}));  // categories 0, 5, ..., 25
  // 9 short labels: every one.
  const std::string nine = bars({"a", "b", "c", "d", "e", "f", "g", "h", "i"}, {values_of(std::vector<double>(9, 1))});
  EXPECT_EQ(count(nine, "y=\"298\" text-anchor"), 9u);
  const std::string eight = bars(names(8), {values_of(std::vector<double>(8, 1))});
  EXPECT_EQ(all(eight, "y=\"298\" text-anchor=\"middle\">([^<]*)</text>")[0], "category0");
  // A shorter second series leaves its slots empty.
  const std::string ragged = bars({"a", "b", "c"}, {values_of({1, 2, 3}, "p"), values_of({4}, "q")});
  EXPECT_EQ(count(ragged, "<rect class=\"jxp-b\" x="), 4u);   // three bars and the legend swatch
  EXPECT_EQ(count(ragged, "<rect class=\"jxp-b2\" x="), 2u);  // one bar and the legend swatch
  // A highlighted category with one series; ignored with two.
  const std::string lit = bars({"a", "b", "c"}, {values_of({1, 2, 3})}, {2});
  EXPECT_EQ(all(lit, "<rect class=\"(jxp-b\\d?)\" x="), (Labels{"jxp-b4", "jxp-b4", "jxp-b"}));
  const std::string unlit = bars({"a", "b"}, {values_of({1, 2}, "p"), values_of({1, 2}, "q")}, {1});
  EXPECT_EQ(all(unlit, "<rect class=\"(jxp-b\\d?)\" x=\"[^\"]*\" y=\"[^\"]*\" width"),
            (Labels{"jxp-b", "jxp-b2", "jxp-b", "jxp-b2", "jxp-b2", "jxp-b"}));  // bars, then the legend
}

FigureContext context_of(std::vector<ResultQuantity> qs) {
  FigureContext ctx;
  ctx.quantities = std::move(qs);
  ctx.summary = "summary";
  return ctx;
}

TEST(figure_plot_test, answer_and_output_bars) {
  const FigureContext units = context_of({{"a", "m", "length a", Value::number_text("1")},
                                          {"b", "s", "", Value::number_text("2")},
                                          {"c", "m", "", Value::number_text("3")},
                                          {"d", "s", "", Value::number_text("4")}});
  const auto chart = draw_answer_bars(units, 2);
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->title, "The computed values side by side");
  EXPECT_EQ(chart->caption, "Every answer of one unit for your inputs: a (length a) = 1; c (c) = 3.");
  EXPECT_NE(chart->body.find(">Value (m)</text>"), std::string::npos);
  EXPECT_FALSE(draw_answer_bars(units, 3));

  std::vector<ResultQuantity> thirteen;
  for (int i = 0; i < 13; ++i) thirteen.push_back({"q" + std::to_string(i), "", "", Value::from_int(i + 1)});
  const auto many = draw_answer_bars(context_of(thirteen), 2);
  ASSERT_TRUE(many);
  EXPECT_EQ(count(many->caption, "; "), 11u);
  EXPECT_NE(many->body.find(">Value</text>"), std::string::npos);

  const auto one = draw_answer_bars(context_of({{"CL", "m^3/s", "clearance (renal)", Value::number_text("2")}}), 1);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->title, "The computed clearance (renal)");  // only the unit's parentheses go
  EXPECT_EQ(one->caption, "The answer for your inputs: CL (clearance (renal)) = 2.");

  const FigureContext objects = context_of({{"z", "", "", *jx::json::parse(R"({"re": 1, "im": 2})")},
                                            {"w", "", "", *jx::json::parse(R"({"re": 2})")},
                                            {"p", "kg", "the parts", *jx::json::parse(R"({"a": 1, "b": "x", "c": 3})")}});
  const auto parts = draw_output_bars(objects, 2);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->title, "The parts, as computed");
  EXPECT_EQ(parts->caption, "The parts for your inputs: a 1, c 3.");
  const auto single = draw_output_bars(objects, 1);
  ASSERT_TRUE(single);
  EXPECT_EQ(single->caption, "W for your inputs: re 2.");
  EXPECT_FALSE(draw_output_bars(objects, 3));
}

// Text widths come from the DejaVu advances: the mono face is 1233/2048 em
// for every character.
TEST(figure_plot_test, text_widths) {
  EXPECT_DOUBLE_EQ(text_width("0.0035", text_style("jxp-t")), 6 * 1233.0 / 2048 * 14);
  EXPECT_DOUBLE_EQ(text_width("Entry", TextStyle{TextFace::sans_bold, 15}), (1399 + 1458 + 979 + 1010 + 1335) / 2048.0 * 15);
  EXPECT_DOUBLE_EQ(text_width("\xCE\xBC", TextStyle{TextFace::sans, 10}), 1303 / 2048.0 * 10);  // μ
  EXPECT_DOUBLE_EQ(text_width("\xE4\xB8\xAD", TextStyle{TextFace::sans, 10}), 10);  // not in the table: one em
  EXPECT_DOUBLE_EQ(text_width("\t", TextStyle{TextFace::sans, 10}), 0);
  EXPECT_EQ(text_style("jxp-l").face, TextFace::sans_bold);
  EXPECT_EQ(text_style("jxp-lt").size, 13);
  EXPECT_EQ(text_style("").size, 12);
}

// The x tick labels of a figure: [x, width] of each, in order.
std::vector<std::pair<double, double>> x_label_spans(const std::string& body) {
  std::vector<std::pair<double, double>> out;
  const std::regex re("<text class=\"jxp-t\" x=\"([^\"]*)\" y=\"298\" text-anchor=\"middle\">([^<]*)</text>");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), re); it != std::sregex_iterator(); ++it) {
    out.emplace_back(std::stod((*it)[1]), text_width((*it)[2].str(), text_style("jxp-t")));
  }
  return out;
}

// Tick labels stay inside the figure and apart; the grid keeps every tick.
TEST(figure_plot_test, tick_labels_inside_and_apart) {
  struct Case {
    const char* what;
    PlotAxis axis;
    Labels labels;
    size_t grid_lines;
  };
  const Case cases[] = {
      // The vessel radius: 0.0035 at the right end would be cut at the edge.
      {"end label", {0.00032, 0.00368, 96, 504, false}, {"0.0005", "0.001", "0.0015", "0.002", "0.0025", "0.003", "0.0035"}, 7},
      // The bolus dose: 0.0001, 0.00012, ... would run together; every second
      // one stands on a multiple of two steps.
      {"crowded", {2.5e-05, 0.000175, 96, 504, false}, {"4e-05", "8e-05", "0.00012", "0.00016"}, 7},
      {"plain", {0, 1, 96, 504, false}, {"0", "0.2", "0.4", "0.6", "0.8", "1"}, 6},
      {"decades", {1e-7, 1e6, 96, 504, true}, {"1e-07", "0.0001", "0.1", "100", "1e+05"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string body;
    draw_plot_frame(body, c.axis, std::nullopt, "", "", "");
    EXPECT_EQ(all(body, "y=\"298\" text-anchor=\"middle\">([^<]*)</text>"), c.labels);
    EXPECT_EQ(count(body, "y1=\"44\""), c.grid_lines);
    const auto spans = x_label_spans(body);
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_GE(spans[i].first - spans[i].second / 2, 0);
      EXPECT_LE(spans[i].first + spans[i].second / 2, 520);
      if (i > 0) {
        EXPECT_GE(spans[i].first - spans[i].second / 2 - (spans[i - 1].first + spans[i - 1].second / 2), 4);
      }
    }
  }
}

// Axis titles and the value text stay inside the figure: moved inwards,
// shortened at a word keeping the unit only when wider than the figure.
TEST(figure_plot_test, titles_and_value_text_fit) {
  const TextStyle title = text_style("jxp-l");
  const auto x_title = [](const std::string& body) {
    return all(body, "<text class=\"jxp-l\" x=\"([^\"]*)\" y=\"326\" text-anchor=\"middle\">([^<]*)</text>");
  };
  std::string body;
  // Cut earlier by characters inside a word: the part word goes. Still
  // about 460 units wide, centred on 300 it would leave the figure on the
  // right.
  draw_plot_frame(body, std::nullopt, std::nullopt, "Full width at half maximum of the point-spread fu... (m)", "", "");
  const std::string mtf = "Full width at half maximum of the point-spread... (m)";
  EXPECT_NE(body.find(">" + mtf + "</text>"), std::string::npos);
  const double x = std::stod(x_title(body).at(0));
  EXPECT_LT(x, 300);
  EXPECT_NEAR(x + text_width(mtf, title) / 2, 518, 0.06);
  body.clear();
  // Too wide: cut after a word, the unit kept.
  draw_plot_frame(body, std::nullopt, std::nullopt,
                  "Exponential growth rate of the epidemic, negative for a decline in cases (1/s)", "", "");
  EXPECT_NE(body.find(">Exponential growth rate of the epidemic, negative... (1/s)</text>"), std::string::npos);
  // 63 characters: the 62 a title may have end at a word too, and the unit stays.
  body.clear();
  draw_plot_frame(body, std::nullopt, std::nullopt, "Linear attenuation coefficient of the material, per layer (1/m)",
                  "", "");
  EXPECT_NE(body.find(">Linear attenuation coefficient of the material, per... (1/m)</text>"), std::string::npos);
  // A value text that does not fit right of 96 moves left; one wider than
  // the figure gets a smaller font.
  const std::string v54 = "C_max_ss = 0.03785 kg/m^3;  C_min_ss = 0.009335 kg/m^3";
  body.clear();
  draw_value_text(body, v54);
  EXPECT_EQ(body, "<text class=\"jxp-mt\" x=\"" + one_decimal(518 - text_width(v54, text_style("jxp-mt"))) +
                      "\" y=\"20\">" + v54 + "</text>");
  body.clear();
  draw_value_text(body, std::string(64, 'v'));
  // 64 characters of 9.03 units: 15 x 516 / 578.0 = 13.39, to tenths below.
  EXPECT_EQ(body, "<text class=\"jxp-mt\" x=\"2.0\" y=\"20\" style=\"font-size:13.3px\">" + std::string(64, 'v') +
                      "</text>");
  // The y title then keeps below the value text's line.
  body.clear();
  draw_plot_frame(body, std::nullopt, std::nullopt, "", std::string(34, 'W'), std::string(60, 'v'));
  const Labels centre = all(body, "translate\\(16,([^)]*)\\) rotate");
  ASSERT_EQ(centre.size(), 1u);
  const Labels y_text = all(body, "rotate\\(-90\\)\" text-anchor=\"middle\">([^<]*)</text>");
  EXPECT_GE(std::stod(centre[0]) - text_width(y_text.at(0), title) / 2, 26 - 0.06);
}

// The marked point's text keeps off the curve: a rising line through the
// point would cross the text right of it and above.
TEST(figure_plot_test, marker_text_keeps_off_the_curve) {
  struct Case {
    std::vector<double> ys;
    PlotPoint marked;
    std::string text;
  };
  const Case cases[] = {
      {{0, 10, 20}, {1, 10}, "C = 10 at D = 1"},
      {{0, 10, 20}, {0.5, 5}, "a rather longer marker text = 5"},
      {{20, 10, 0}, {1.5, 5}, "falling = 5 at x = 1.5"},
      {{0, 1, 4, 9, 16, 25, 36, 49, 64}, {8, 64}, "your full input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CurveSeries s = series_of("", c.ys);
    const std::string body = curves({s}, false, c.marked, c.text, {}, 0, static_cast<double>(c.ys.size() - 1));
    const std::regex text_re("<text class=\"jxp-mt\" x=\"([^\"]*)\" y=\"([^\"]*)\" text-anchor=\"([a-z]*)\">");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(body, m, text_re));
    const double w = text_width(c.text, text_style("jxp-mt"));
    const double tx = std::stod(m[1]), ty = std::stod(m[2]);
    const double left = m[3] == "start" ? tx : m[3] == "end" ? tx - w : tx - w / 2;
    EXPECT_GE(left, 96);
    EXPECT_LE(left + w, 504);
    // Walk the drawn path in half-unit steps: no point of it under the text.
    std::vector<PlotPoint> pts;
    const std::string d = all(body, "<path class=\"jxp-c\" d=\"([^\"]*)\"").at(0);
    const std::regex pt_re("[ML]([-0-9.]+),([-0-9.]+)");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), pt_re); it != std::sregex_iterator(); ++it) {
      pts.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    }
    size_t under = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
      const double len = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
      for (double t = 0; t <= len; t += 0.5) {
        const double px = pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t / len;
        const double py = pts[i - 1].y + (pts[i].y - pts[i - 1].y) * t / len;
        under += px > left && px < left + w && py > ty - 12 && py < ty + 3.75;
      }
    }
    EXPECT_EQ(under, 0u);
  }
}

// Bars of values near the largest double: every number the figure writes
// is finite (the values are scaled by dividing first).
TEST(figure_plot_test, huge_bar_values_stay_finite) {
  const std::vector<std::vector<double>> cases = {{2.5e307, 7e304}, {1e308}, {-1e308, 1e308}, {8e305, 1},
                                                  {-1.7e308, 1.7e308}, {1.7e308, 1e-300}};
  const std::regex attr(" ([a-z0-9-]+)=\"([^\"]*)\"");
  const std::regex number("-?[0-9.]+(e[-+]?[0-9]+)?|[a-z]+");
  for (const std::vector<double>& values : cases) {
    SCOPED_TRACE(::testing::PrintToString(values));
    std::vector<std::string> cats;
    for (size_t i = 0; i < values.size(); ++i) cats.push_back("c" + std::to_string(i));
    for (const std::string& body :
         {bars(cats, {values_of(values)}), curves({series_of("", values)}, true, PlotPoint{0, values[0]}, "m")}) {
      EXPECT_NE(body.find("<rect"), std::string::npos);
      size_t numbers = 0;
      for (auto it = std::sregex_iterator(body.begin(), body.end(), attr); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1], value = (*it)[2];
        if (name == "class" || name == "text-anchor" || name == "id" || name == "clip-path") continue;
        for (auto n = std::sregex_iterator(value.begin(), value.end(), number); n != std::sregex_iterator(); ++n) {
          const std::string token = (*n)[0];
          if (token == "translate" || token == "rotate" || token == "px" || token == "font" || token == "size") continue;
          ++numbers;
          EXPECT_TRUE(std::isfinite(std::stod(token))) << name << "=\"" << value << "\"";
        }
      }
      EXPECT_GT(numbers, 10u);
    }
  }
}

}  // namespace
