// The truth-table figure and its bodies: the table and the Karnaugh map, the
// rewriting of assignment and formula texts, the assignment and formula forms
// with their budgets, columns, rings and captions, on the fixture pack with a
// scripted solver that reads the texts it is given.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "figure_fixture.h"
#include "figure_solvers.h"
#include "jx/figure_charts.h"

namespace {

using namespace jx::figures;
using figure_fixture::count;
using figure_fixture::FakeSolver;
using figure_fixture::out;
using figure_fixture::out_json;
using figure_fixture::solved;
using figure_fixture::text_in;
using figure_fixture::logic_answer;
using figure_fixture::text_input;
using figure_fixture::World;

BarSeries column(std::string name, std::vector<std::optional<double>> values) {
  return BarSeries{std::move(name), std::move(values)};
}

TEST(figure_logic_test, truth_grid) {
  // One variable, one column: rows 24 high from y 148, columns 72 wide from x 188.
  const std::string one = draw_truth_grid({"p"}, {column("y", {1, 0})}, false, 0, "y = 1");
  EXPECT_NE(one.find("<text class=\"jxp-bt\" x=\"224.0\" y=\"165.3\" text-anchor=\"middle\" font-size=\"14\">p</text>"
                     "<text class=\"jxp-bt\" x=\"296.0\" y=\"165.3\" text-anchor=\"middle\" font-size=\"14\">y</text>"
                     "<line class=\"jxp-g\" x1=\"260.0\" y1=\"148.0\" x2=\"260.0\" y2=\"220.0\"/>"
                     "<line class=\"jxp-g\" x1=\"188.0\" y1=\"172.0\" x2=\"332.0\" y2=\"172.0\"/>"
                     "<text class=\"jxp-t\" x=\"224.0\" y=\"189.3\" text-anchor=\"middle\" font-size=\"14\">0</text>"
                     "<rect class=\"jxp-b\" x=\"263.0\" y=\"173.0\" width=\"66.0\" height=\"22.0\"/>"
                     "<text class=\"jxp-bt\" x=\"296.0\" y=\"189.3\" text-anchor=\"middle\" font-size=\"14\">1</text>"),
            std::string::npos);
  EXPECT_NE(one.find("<rect class=\"jxp-b4\" x=\"263.0\" y=\"197.0\""), std::string::npos);  // the value 0
  EXPECT_EQ(one.find("jxp-k"), std::string::npos);                                          // no ring

  // Absent, negative; a ring on assignment 0 outlines the first row below the header.
  const std::string marks = draw_truth_grid({"p"}, {column("y", {std::nullopt, -2})}, true, 0, "");
  EXPECT_NE(marks.find("font-size=\"14\">-</text>"), std::string::npos);
  EXPECT_NE(marks.find("<rect class=\"jxp-b\" x=\"263.0\" y=\"197.0\""), std::string::npos);
  EXPECT_NE(marks.find("<rect class=\"jxp-k\" x=\"186.0\" y=\"172.0\" width=\"148.0\" height=\"24.0\"/>"),
            std::string::npos);

  // Four variables and four columns: 17 rows of 300/17, columns 55 wide, names of 8 characters whole.
  std::vector<BarSeries> four;
  for (const char* name : {"abcdefgh", "abcdefghi", "c", "d"}) four.push_back(column(name, {}));
  const std::string wide = draw_truth_grid({"p", "q", "r", "s"}, four, false, 0, "");
  EXPECT_NE(wide.find("font-size=\"12.705882352941178\">abcdefgh</text>"), std::string::npos);
  EXPECT_NE(wide.find(">abcde...</text>"), std::string::npos);
  EXPECT_EQ(count(wide, ">-</text>"), 64u);
  EXPECT_NE(wide.find("y2=\"334.0\""), std::string::npos);  // fills y 34 to 334
}

TEST(figure_logic_test, karnaugh_map) {
  std::vector<std::optional<double>> cells;
  for (int a = 0; a < 32; ++a) cells.push_back(a == 7 ? std::optional<double>() : std::optional<double>(a));
  const std::string map = draw_karnaugh_map({"a", "b", "c", "d", "e"}, cells, true, 26, "");
  EXPECT_NE(map.find("<text class=\"jxp-l\" x=\"310.0\" y=\"48\" text-anchor=\"middle\">c d e</text>"
                     "<text class=\"jxp-l\" x=\"80.0\" y=\"68.0\" text-anchor=\"end\">a b</text>"),
            std::string::npos);
  std::string columns;
  const std::regex label(">([01]{3})</text>");
  for (auto it = std::sregex_iterator(map.begin(), map.end(), label); it != std::sregex_iterator(); ++it) {
    columns += (*it)[1].str() + " ";
  }
  EXPECT_EQ(columns, "000 001 011 010 110 111 101 100 ");
  std::string rows;
  const std::regex row_label("text-anchor=\"end\">([01]{2})</text>");
  for (auto it = std::sregex_iterator(map.begin(), map.end(), row_label); it != std::sregex_iterator(); ++it) {
    rows += (*it)[1].str() + " ";
  }
  EXPECT_EQ(rows, "00 01 11 10 ");
  // Grid row 2, column 3 holds assignment 3 x 8 + 2 = 26, ringed; pitch 47.5 from x 120.
  EXPECT_NE(map.find("<rect class=\"jxp-b\" x=\"262.5\" y=\"169.0\" width=\"45.5\" height=\"45.5\"/>"
                     "<text class=\"jxp-bt\" x=\"285.2\" y=\"197.7\" text-anchor=\"middle\" font-size=\"14\">26</text>"
                     "<rect class=\"jxp-k\" x=\"260.5\" y=\"167.0\" width=\"49.5\" height=\"49.5\"/>"),
            std::string::npos);
  EXPECT_EQ(count(map, "class=\"jxp-f\""), 1u);  // the absent cell
  EXPECT_EQ(count(draw_karnaugh_map({"a", "b", "c", "d", "e"}, {1, 2}, false, 0, ""), "class=\"jxp-f\""), 30u);
  // Six variables: an 8 x 8 map of pitch 30 from x 190.
  EXPECT_NE(draw_karnaugh_map({"a", "b", "c", "d", "e", "f"}, {}, false, 0, "")
                .find("<rect class=\"jxp-f\" x=\"190.0\" y=\"74.0\" width=\"28.0\" height=\"28.0\"/>"),
            std::string::npos);
}

TEST(figure_logic_test, rewriting_texts) {
  struct Case {
    const char* text;
    size_t row;
    const char* want;
  };
  const Case cases[] = {
      {"P = True, q = 0", 1, "P = False, q = 1"}, {"p = T", 0, "p = F"},     {"p = TRUE", 0, "p = FALSE"},
      {"p = true", 0, "p = false"},               {"p=1;q:f", 2, "p=1;q:f"}, {"a = f, b = t", 3, "a = t, b = t"},
      {"x = False", 1, "x = True"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto pairs = read_truth_assignment(c.text);
    ASSERT_TRUE(pairs);
    EXPECT_EQ(rewrite_assignment_text(c.text, *pairs, c.row), c.want);
  }
  const auto f = read_boolean_formula("(p and q) -> not p");
  ASSERT_TRUE(f);
  EXPECT_EQ(replace_formula_variables("(p and q) -> not p", f->occurrences, f->variables, {true, false}, "true", "false"),
            "(true and false) -> not true");
}

struct Table {
  std::optional<DrawnChart> chart;
  size_t solves = 0;
};

Table truth_table(std::vector<jx::NamedInput> entered, uint64_t budget = 400, bool digits = true) {
  const FakeSolver solver([digits](std::string_view, const auto& in) { return logic_answer(in, digits); });
  World w(solver, "f_logic", std::move(entered), budget);
  Table t{draw_truth_table(w.state, w.ctx), 0};
  t.solves = w.solves();
  return t;
}

TEST(figure_logic_test, assignment_form) {
  const Table t = truth_table({text_in("A", "p = 1, q = 0")});
  ASSERT_TRUE(t.chart);
  EXPECT_EQ(t.solves, 3u);  // the entered row comes from the answer
  EXPECT_EQ(t.chart->title, "Truth table: y for every value of p, q");
  EXPECT_EQ(t.chart->caption,
            "The count for each of the 4 assignments of 0 and 1 to p, q, each computed with that assignment as A and "
            "your other inputs as entered; 3 of 4 give a nonzero value. Ringed row: your A (p = 1, q = 0) gives y = 2.");
  EXPECT_EQ(count(t.chart->body, "<rect class=\"jxp-k\""), 1u);

  // The entered row costs no solve: 3 variables need 7 points.
  EXPECT_TRUE(truth_table({text_in("A", "p=1, q=0, r=1")}, 7).chart);
  EXPECT_FALSE(truth_table({text_in("A", "p=1, q=0, r=1")}, 6).chart);

  // Five variables: a Karnaugh map, its caption says so and rings a cell.
  const Table five = truth_table({text_in("A", "p=1, q=0, r=1, s=0, t=T")});
  ASSERT_TRUE(five.chart);
  EXPECT_NE(five.chart->caption.find("to p, q, r, s, t (cells ordered as a Karnaugh map), each"), std::string::npos);
  EXPECT_NE(five.chart->caption.find(" Ringed cell: your A (p=1, q=0, r=1, s=0, t=T) gives y = 22."),
            std::string::npos);
  EXPECT_NE(five.chart->body.find(">r s t</text>"), std::string::npos);

  // An assignment beside a formula: the assignment form, the formula ignored.
  const Table both = truth_table({text_in("F", "p and q"), text_in("A", "p = 0, q = 1")});
  ASSERT_TRUE(both.chart);
  EXPECT_TRUE(both.chart->title.starts_with("Truth table: y"));
}

TEST(figure_logic_test, formula_form) {
  // One influential formula: only its column, "Column" with a capital C, ring from the answer's object.
  const Table one = truth_table({text_in("F", "p and q")});
  ASSERT_TRUE(one.chart);
  EXPECT_EQ(one.chart->title, "Truth table of F over p, q");
  EXPECT_EQ(one.chart->caption,
            "Every assignment of true (1) and false (0) to p, q (4 rows), each computed with the variables of F "
            "replaced by those values. Column F: the formula's value in that row; 1 of 4 rows make it true. Ringed: "
            "model (p = 1, q = 0).");
  EXPECT_EQ(one.solves, 2u + 4u);  // probe, influence, four rows
  EXPECT_EQ(count(one.chart->body, "<rect class=\"jxp-k\""), 1u);

  // Two variables: 5 points start the figure, 4 do not.
  EXPECT_TRUE(truth_table({text_in("F", "p and q")}, 5).chart);
  EXPECT_FALSE(truth_table({text_in("F", "p and q")}, 4).chart);

  // Two influential formulas over four variables: both columns, then the answer's.
  const Table two = truth_table({text_in("F", "p and q"), text_in("G", "r or s")});
  ASSERT_TRUE(two.chart);
  EXPECT_EQ(two.chart->title, "Truth table of F and G over p, q, r, s");
  EXPECT_NE(two.chart->caption.find(" values. Columns F, G: each formula's value in that row; column holds (whether it "
                                    "holds): the answer for that row's values alone; 3 of 16 rows give true."),
            std::string::npos);

  // A formula that leaves the answer unchanged gets no column.
  const Table ignored = truth_table({text_in("F", "p or q"), text_in("H", "p and q")});
  ASSERT_TRUE(ignored.chart);
  EXPECT_NE(ignored.chart->caption.find("Columns F: each formula's value"), std::string::npos);
  EXPECT_EQ(ignored.chart->body.find(">H</text>"), std::string::npos);

  // Five variables: the last column as a Karnaugh map, no "Columns" piece.
  const Table five = truth_table({text_in("F", "a and b and c and d and e")});
  ASSERT_TRUE(five.chart);
  EXPECT_NE(five.chart->caption.find("(32 cells, ordered as a Karnaugh map)"), std::string::npos);
  EXPECT_NE(five.chart->caption.find("Column F: the formula's value in that row; 1 of 32 rows make it true."),
            std::string::npos);

  // Digits refused: the probe falls back to true and false.
  const Table words = truth_table({text_in("F", "p or q")}, 400, false);
  ASSERT_TRUE(words.chart);
  EXPECT_NE(words.chart->caption.find("3 of 4 rows make it true"), std::string::npos);

  // Seven variables: no figure.
  EXPECT_FALSE(truth_table({text_in("F", "a and b and c and d and e and f and g")}).chart);
}

TEST(figure_logic_test, rings_from_the_answer) {
  auto ring_of = [](std::string_view model_json) {
    const FakeSolver solver([&](std::string_view, const auto& in) {
      jx::Answer a = logic_answer(in);
      a.values.back().value = *jx::json::parse(model_json);
      return a;
    });
    World w(solver, "f_logic", {text_in("F", "p and q")});
    const auto chart = draw_truth_table(w.state, w.ctx);
    const size_t at = chart->caption.find(" Ringed: ");
    return at == std::string::npos ? std::string() : chart->caption.substr(at);
  };
  EXPECT_EQ(ring_of(R"({"p": true, "q": 0})"), " Ringed: model (p = 1, q = 0).");
  EXPECT_EQ(ring_of(R"({"q": 2.5})"), " Ringed: model (p = 0, q = 1).");
  EXPECT_EQ(ring_of(R"({"p": true, "z": 0})"), "");
  EXPECT_EQ(ring_of(R"({"p": "yes"})"), "");
  EXPECT_EQ(ring_of(R"({})"), "");
}

}  // namespace
