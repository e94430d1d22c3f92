// Shaded grids (a table of numbers, the answer's label over two inputs), the
// text-input helpers of the prefix figures and the list plots, on the fixture
// pack with scripted solvers.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "figure_fixture.h"
#include "jx/figure_charts.h"
#include "jx/float_cast.h"

namespace {

using namespace jx::figures;
using figure_fixture::all;
using figure_fixture::count;
using figure_fixture::FakeSolver;
using figure_fixture::number_input;
using figure_fixture::out;
using figure_fixture::out_json;
using figure_fixture::solved;
using figure_fixture::text_in;
using figure_fixture::World;
using jx::json::Value;

// Stems of a pair plot: lines whose x1 and y1 both have one decimal (grid
// lines have a plain 96, 44 or 278 at one end).
size_t stems(const std::string& body) {
  const std::regex re("<line class=\"jxp-g\" x1=\"-?[0-9]+\\.[0-9]\" y1=\"-?[0-9]+\\.[0-9]\"");
  return static_cast<size_t>(std::distance(std::sregex_iterator(body.begin(), body.end(), re), std::sregex_iterator()));
}

FigureInput text_input_spec(std::string symbol) {
  FigureInput fi;
  fi.symbol = std::move(symbol);
  fi.type = "text";
  return fi;
}

TEST(figure_grid_test, spread_indices_and_prefix_labels) {
  struct Case {
    size_t n, count;
    std::vector<size_t> want;
  };
  const Case cases[] = {
      {10, 4, {1, 4, 7, 10}}, {5, 4, {1, 2, 3, 5}}, {3, 5, {1, 2, 3}}, {7, 1, {7}},
      {7, 0, {7}},            {0, 3, {}},           {5, 5, {1, 2, 3, 4, 5}}, {400, 40, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + "," + std::to_string(c.count));
    const std::vector<size_t> got = spread_indices(c.n, c.count);
    if (c.n == 400) {  // the longest case: 40 increasing lengths from 1 to 400
      ASSERT_EQ(got.size(), 40u);
      EXPECT_EQ(got.front(), 1u);
      EXPECT_EQ(got.back(), 400u);
      for (size_t i = 1; i < got.size(); ++i) EXPECT_LT(got[i - 1], got[i]);
    } else {
      EXPECT_EQ(got, c.want);
    }
  }
  // A prefix of 6 characters is shown whole, of 7 from the front; characters, not bytes.
  EXPECT_EQ(row_prefix_labels({1, 6, 7}, "abcdefgh"), (std::vector<std::string>{"a", "abcdef", "..defg"}));
  EXPECT_EQ(column_prefix_labels({7}, "äöüßéèê"), (std::vector<std::string>{"..ßéèê"}));
}

TEST(figure_grid_test, qualifying_text_inputs) {
  std::vector<jx::NamedInput> entered = {text_in("a", "ab"),       text_in("b", std::string(401, 'x')),
                                         text_in("c", "New York"), text_in("d", "R2D2"),
                                         text_in("e", "a-b c"),    text_in("f", "Zoë Ålund"),
                                         text_in("g", "third one"), text_in("n", "plain")};
  FigureContext ctx;
  for (const char* s : {"a", "b", "c", "d", "e", "f", "g"}) ctx.inputs.push_back(text_input_spec(s));
  ctx.inputs.push_back(text_input_spec("n"));
  ctx.inputs.back().type = "number";
  ctx.entered = &entered;
  TextInputCursor cursor;
  std::vector<std::string> got;
  while (auto t = next_text_input(ctx, cursor)) got.push_back(t->symbol + "=" + t->text);
  EXPECT_EQ(got, (std::vector<std::string>{"c=New York", "f=Zoë Ålund"}));  // only the first two
  TextInputCursor wide;
  wide.limit = 9;
  got.clear();
  while (auto t = next_text_input(ctx, wide)) got.push_back(t->symbol);
  EXPECT_EQ(got, (std::vector<std::string>{"c", "f", "g"}));
}

TEST(figure_grid_test, heat_grid_layout) {
  // 3 x 4: cell 70, left edge 167, value texts of size 14, labels of size 12.
  const std::string t = draw_heat_grid({{1, 2, 3, 4}, {5, 6, 7, 8}, {-9, 10, 11, 12}}, {"r1", "r2", "r3"},
                                       {"c1", "c2", "c3", "c4"}, "v = 1");
  EXPECT_EQ(t.substr(0, t.find("<rect")), "<text class=\"jxp-mt\" x=\"96\" y=\"20\">v = 1</text>");
  EXPECT_NE(t.find("<rect class=\"jxp-hp\" x=\"167.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\" "
                   "fill-opacity=\"0.18\"/><text class=\"jxp-ht\" x=\"202.0\" y=\"91.9\" text-anchor=\"middle\" "
                   "font-size=\"14\">1</text>"),
            std::string::npos);
  EXPECT_NE(t.find("<rect class=\"jxp-hn\" x=\"167.0\" y=\"192.0\" width=\"69.0\" height=\"69.0\" "
                   "fill-opacity=\"0.71\"/>"),
            std::string::npos);
  EXPECT_NE(t.find("fill-opacity=\"0.90\"/><text class=\"jxp-ht\" x=\"412.0\" y=\"231.9\" text-anchor=\"middle\" "
                   "font-size=\"14\">12</text>"),
            std::string::npos);
  EXPECT_NE(t.find("<text class=\"jxp-lt\" x=\"162.0\" y=\"91.0\" text-anchor=\"end\" font-size=\"12\">r1</text>"),
            std::string::npos);
  EXPECT_NE(t.find("<text class=\"jxp-lt\" x=\"202.0\" y=\"277.0\" text-anchor=\"middle\" font-size=\"12\">c1</text>"),
            std::string::npos);

  // 13 x 13: no value texts, value font raised to 8 would not show; every label written.
  std::vector<std::vector<double>> big(13, std::vector<double>(13, 1.0));
  std::vector<std::string> names;
  for (int i = 0; i < 13; ++i) names.push_back("abcdefghijkl" + std::to_string(i));
  const std::string b = draw_heat_grid(big, names, names, "");
  EXPECT_EQ(count(b, "jxp-ht"), 0u);
  EXPECT_EQ(count(b, "class=\"jxp-lt\""), 26u);
  EXPECT_NE(b.find(">abcdefg...</text>"), std::string::npos);  // rows keep the start
  EXPECT_NE(b.find(">..</text>"), std::string::npos);          // columns: width floor(19.5 / 7.5) = 2

  // All zero, a negative zero and a NaN.
  const std::string z = draw_heat_grid({{0.0, -0.0, NAN}}, {}, {}, "");
  EXPECT_EQ(count(z, "class=\"jxp-hp\""), 2u);
  EXPECT_EQ(count(z, "fill-opacity=\"0.12\""), 2u);
  EXPECT_NE(z.find("<rect class=\"jxp-f\" x=\"342.0\" y=\"52.0\" width=\"70.0\" height=\"70.0\"/>"), std::string::npos);
  EXPECT_EQ(count(z, "<text"), 2u);  // the two zeros; the empty cell has none

  // Cells of 70: column labels keep their last 6 characters behind "..".
  const std::string w = draw_heat_grid({{1}}, {}, {"abcdefghij"}, "");
  EXPECT_NE(w.find(">..efghij</text>"), std::string::npos);
  // Twelve rows: cells of 254/12, column labels floor(21.2 / 7.5) = 2 wide.
  const std::string n12 = draw_heat_grid(std::vector<std::vector<double>>(12, {1.0}), {}, {"abc"}, "");
  EXPECT_NE(n12.find(">..</text>"), std::string::npos);
}

TEST(figure_grid_test, pick_spread_values) {
  const std::vector<double> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(pick_spread_values(ten, 4), (std::vector<double>{0, 3, 6, 9}));
  EXPECT_EQ(pick_spread_values(ten, 10), ten);
  EXPECT_EQ(pick_spread_values({1, 2}, 5), (std::vector<double>{1, 2}));
  const std::vector<ResultQuantity> qs = {{"ok", "", "", Value::boolean(true)}, {"n", "", "", Value::from_int(3)}};
  EXPECT_EQ(quantity_value_label(qs, "ok"), "yes");
  EXPECT_EQ(quantity_value_label(qs, "n"), std::nullopt);
  EXPECT_EQ(quantity_value_label(qs, std::nullopt), std::nullopt);
  EXPECT_EQ(quantity_value_label(qs, "zz"), std::nullopt);
}

// f_grid's class over (x, y), as the solver's function says.
struct GridRun {
  std::optional<DrawnChart> chart;
  size_t solves = 0;
};

GridRun input_grid(const std::function<std::string(double, double)>& cls, uint64_t budget) {
  const FakeSolver solver([&](std::string_view, const std::vector<jx::NamedInput>& in) {
    const double x = number_input(in, "x"), y = number_input(in, "y");
    const std::string c = cls(x, y);
    if (c.empty()) return jx::answer_failure("INVALID_INPUT", "no class here");
    return solved({out("z", x * y), out_json("cls", "\"" + c + "\"")});
  });
  World w(solver, "f_grid", {text_in("x", "1"), text_in("y", "2")}, budget);
  SweepAxis a;
  a.symbol = "x";
  a.label = "first number";
  a.label_quantity = "cls";
  a.value = 1;
  SweepAxis b;
  b.symbol = "y";
  b.label = "second number";
  b.value = 2;
  GridRun run{draw_input_grid(w.state, w.ctx, a, b), 0};
  run.solves = w.solves();
  return run;
}

TEST(figure_grid_test, two_input_grid) {
  const auto low_high = [](double x, double y) { return std::string(x * y > 2 ? "high" : "low"); };
  // 24 points left: side 4, no grid and no solve. 25: a 5 x 5 grid.
  const GridRun small = input_grid(low_high, 24);
  EXPECT_FALSE(small.chart);
  EXPECT_EQ(small.solves, 0u);
  const GridRun run = input_grid(low_high, 25);
  ASSERT_TRUE(run.chart);
  EXPECT_EQ(run.solves, 25u);
  EXPECT_EQ(run.chart->title, "Class of the point over x and y");
  EXPECT_EQ(run.chart->caption,
            "Class of the point for 25 5 x 5 combinations of x and y around your inputs (the other inputs as "
            "entered); the ring marks your inputs, which give low. Blank cells admit no answer.");
  const std::string& body = run.chart->body;
  EXPECT_EQ(count(body, "<rect class=\"jxp-b\""), 15u + 1);  // 15 low cells and the legend swatch
  EXPECT_EQ(count(body, "<rect class=\"jxp-b2\""), 10u + 1);
  // The cells lie under the frame; the ring at (1, 2) over it; the legend last.
  EXPECT_LT(body.rfind("<rect class=\"jxp-b2\" x=\"3"), body.find("<rect class=\"jxp-f\""));
  EXPECT_GT(body.find("y=\"28\" width=\"12\""), body.find("<rect class=\"jxp-f\""));
  EXPECT_NE(body.find("<circle class=\"jxp-k\" cx=\"300.0\" cy=\"161.0\" r=\"8\"/>"
                      "<circle class=\"jxp-m\" cx=\"300.0\" cy=\"161.0\" r=\"4\"/>"),
            std::string::npos);
  EXPECT_NE(body.find(">First number</text>"), std::string::npos);
  // The corner cell is clipped to the plot area: x from 96, y up to 278.
  EXPECT_NE(body.find("<rect class=\"jxp-b\" x=\"96.0\" y=\""), std::string::npos);

  // Five classes, even if the fifth is the last cell: no figure. One class: none.
  const GridRun five = input_grid(
      [](double x, double y) {
        return x == 1.75 && y == 3.5 ? std::string("e")
                                     : std::string(1, "abcd"[jx::saturating_cast<int>(x * 2) % 4]);
      },
      400);
  EXPECT_FALSE(five.chart);
  EXPECT_FALSE(input_grid([](double, double) { return std::string("same"); }, 400).chart);
  // Fewer than 8 cells with a class: none.
  EXPECT_FALSE(input_grid([](double x, double y) { return x < 0.3 && y < 1.2 ? std::string(y < 0.9 ? "a" : "b") : ""; },
                          400)
                   .chart);
  // 400 points: side 11 (121 solves).
  EXPECT_EQ(input_grid(low_high, 400).solves, 121u);
}

FigureContext list_context(std::vector<ResultQuantity> qs) {
  FigureContext ctx;
  ctx.quantities = std::move(qs);
  ctx.summary = "s";
  return ctx;
}

ResultQuantity list(std::string name, std::string_view json, std::string unit = "", std::string meaning = "") {
  return ResultQuantity{std::move(name), std::move(unit), std::move(meaning), *jx::json::parse(json)};
}

TEST(figure_grid_test, list_plot_pairs) {
  const auto c = draw_list_plot(
      list_context({list("t", "[0, 1, 2, 4]", "h", "time"), list("C", "[10, 6.1, 3.7, 1.4]", "mg/L", "concentration")}));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->title, "Concentration against time");
  EXPECT_EQ(c->caption, "The computed C plotted against t (4 points, from your inputs).");
  EXPECT_EQ(count(c->body, "<path class=\"jxp-c\""), 1u);
  EXPECT_EQ(count(c->body, "<circle class=\"jxp-d\""), 4u);
  EXPECT_EQ(stems(c->body), 4u);
  EXPECT_EQ(count(c->body, "jxp-lt"), 0u);                          // one series: no legend
  EXPECT_EQ(c->body.find("clipPath"), std::string::npos);
  // y from 0 to 10 with 6% margins: the stems start at the 0 line.
  EXPECT_NE(c->body.find("<line class=\"jxp-g\" x1=\"117.9\" y1=\"265.5\" x2=\"117.9\" y2=\"56.5\"/>"),
            std::string::npos);

  // The axis may come after its values; four value lists: three drawn, with a legend.
  const auto four = draw_list_plot(list_context({list("a", "[1.5, 2, 3, 4, 5]"), list("b", "[0.5, 1, 1, 1, 1]"),
                                                 list("c", "[2.5, 1, 1, 1, 1]"), list("d", "[3.5, 1, 1, 1, 1]"),
                                                 list("e", "[4.5, 1, 1, 1, 1]"), list("x", "[1, 2, 3, 4, 5]")}));
  ASSERT_TRUE(four);
  EXPECT_EQ(four->caption, "The computed b and c and d plotted against a (5 points, from your inputs).")
      << "a itself increases, so it is the first axis tried";
  const auto later = draw_list_plot(list_context({list("v", "[1.5, 0.5, 2, 1]"), list("x", "[1, 2, 3, 4]")}));
  ASSERT_TRUE(later);
  EXPECT_EQ(later->caption, "The computed v plotted against x (4 points, from your inputs).");
  const auto legend = draw_list_plot(list_context(
      {list("x", "[1, 2, 3, 4]"), list("p", "[0.5, 1, 1, 1]"), list("q", "[1.5, 1, 1, 1]")}));
  ASSERT_TRUE(legend);
  EXPECT_EQ(legend->title, "Value against X");
  EXPECT_EQ(count(legend->body, "jxp-lt"), 2u);

  // 41 points: dots, no stems; 250: dots on the first 200 only.
  std::string xs = "[", ys = "[";
  for (int i = 0; i < 250; ++i) {
    xs += (i ? "," : "") + std::to_string(i);
    ys += (i ? "," : "") + std::to_string(i) + ".5";
  }
  const auto long_list = draw_list_plot(list_context({list("x", xs + "]"), list("y", ys + "]")}));
  ASSERT_TRUE(long_list);
  EXPECT_EQ(count(long_list->body, "<circle"), 200u);
  EXPECT_EQ(stems(long_list->body), 0u);
  const auto forty_one = draw_list_plot(list_context({list("x", xs.substr(0, xs.find(",41,")) + "]"),
                                                       list("y", ys.substr(0, ys.find(",41.5,")) + "]")}));
  ASSERT_TRUE(forty_one);
  EXPECT_EQ(count(forty_one->body, "<circle"), 41u);
  EXPECT_EQ(stems(forty_one->body), 0u);
}

TEST(figure_grid_test, list_plot_entries) {
  const auto w = draw_list_plot(list_context({list("w", "[1, 2, 3]")}));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->title, "The computed W");
  EXPECT_EQ(w->caption, "Every entry of w as computed for your inputs (3 entries: 1, 2, 3).");
  EXPECT_EQ(count(w->body, "<rect class=\"jxp-b\""), 3u);
  EXPECT_NE(w->body.find(">Entry</text>"), std::string::npos);

  // An increasing list of 3 never serves as the axis; whole-number pairs make no pair plot.
  EXPECT_NE(draw_list_plot(list_context({list("t", "[1, 2, 3]"), list("y", "[0.5, 1, 2]")}))->caption.find("Every"),
            std::string::npos);
  const auto days = draw_list_plot(list_context({list("day", "[1, 2, 3, 4, 5]", "d"), list("cases", "[3, 5, 8, 13, 21]", "d")}));
  EXPECT_EQ(days->caption, "Every entry of day as computed for your inputs (5 entries: 1, 2, 3, 4, 5).");
  // Companions: same count, unit, whole-number status and a related name.
  const auto auc = draw_list_plot(list_context({list("AUC_iv", "[1.5, 2]", "mg h/L"), list("AUC_oral", "[1.25, 1]", "mg h/L"),
                                                list("AUC_x", "[1, 1]", "mg h/L"), list("other", "[2.5, 3]", "mg h/L")}));
  ASSERT_TRUE(auc);
  EXPECT_EQ(auc->title, "The computed AUC_iv, AUC_oral");
  EXPECT_EQ(auc->caption,
            "Every entry of AUC_iv, AUC_oral as computed for your inputs (2 entries, AUC_iv first: 1.5, 2).");
  EXPECT_NE(auc->body.find(">Value (mg h/L)</text>"), std::string::npos);

  // Text labels of the same length, cut to 10 characters; 12 entries list 8 values and "...".
  const auto named = draw_list_plot(list_context(
      {list("p", "[0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,1,1.1,1.2]"),
       list("names", R"(["a","b","c","d","e","f","g","h","i","j","twelve chars","l"])"), list("short", R"(["a"])")}));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->caption,
            "Every entry of p as computed for your inputs (12 entries: 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, ...).");
  EXPECT_NE(named->body.find(">twe...</text>"), std::string::npos);  // 12 categories: labels cut to 6

  // 41 entries: curves over the entry number; 40: bars; 401: nothing.
  auto entries = [](int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(i % 7);
    return s + "]";
  };
  const auto curve = draw_list_plot(list_context({list("k", entries(41))}));
  ASSERT_TRUE(curve);
  EXPECT_EQ(count(curve->body, "<path class=\"jxp-c\""), 1u);
  EXPECT_EQ(count(curve->body, "<circle class=\"jxp-d\""), 41u);  // discrete: every point dotted
  EXPECT_EQ(count(draw_list_plot(list_context({list("k", entries(40))}))->body, "<rect class=\"jxp-b\""), 40u);
  EXPECT_FALSE(draw_list_plot(list_context({list("k", entries(401)), list("one", "[1]"), list("s", "[1, \"a\"]")})));
}

// A list whose meaning counts from 0 is numbered from 0, as bars and as a
// curve over the entry number; other meanings count from 1.
TEST(figure_grid_test, list_plot_counted_from_zero) {
  struct Case {
    const char* meaning;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"probabilities of 0, 1, ..., n susceptibles infected", {"0", "1", "2", "3"}},
      {"chances of 0, 1, 2, ... events", {"0", "1", "2", "3"}},
      {"counts of 0, 1, \u2026 cases", {"0", "1", "2", "3"}},
      {"probabilities of 10, 1, ..., n", {"1", "2", "3", "4"}},  // not a count from 0
      {"values at 0, 1, 5 and 9", {"1", "2", "3", "4"}},
      {"", {"1", "2", "3", "4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meaning);
    const auto bars = draw_list_plot(list_context({list("p", "[0.4, 0.3, 0.2, 0.1]", "", c.meaning)}));
    ASSERT_TRUE(bars);
    EXPECT_EQ(all(bars->body, "y=\"298\" text-anchor=\"middle\">([^<]*)</text>"), c.labels);
  }
  std::string many = "[";
  for (int i = 0; i < 41; ++i) many += (i ? ", 0." : "0.") + std::to_string(i + 1);
  const auto curve = draw_list_plot(list_context({list("p", many + "]", "", "probabilities of 0, 1, ..., n")}));
  ASSERT_TRUE(curve);
  // The first point stands on the tick of 0.
  std::smatch dot, zero;
  ASSERT_TRUE(std::regex_search(curve->body, dot, std::regex("<circle class=\"jxp-d\" cx=\"([^\"]*)\"")));
  ASSERT_TRUE(std::regex_search(curve->body, zero, std::regex("x=\"([^\"]*)\" y=\"298\" text-anchor=\"middle\">0<")));
  EXPECT_EQ(dot[1], zero[1]);
}

}  // namespace
