// The planner's own figures (choice bars, a matrix result's heat grid, letter
// shifts, prefix charts) and the planner's further steps, on the fixture
// pack with scripted solvers; and three capabilities of the model shaped as
// the pack records them (basal metabolic rate, the FitzHugh-Nagumo fixed
// point, the Reed-Frost final size), solved by the same formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "figure_capabilities.h"
#include "figure_fixture.h"
#include "jx/figure_charts.h"

namespace {

using namespace jx::figures;
using figure_fixture::count;
using figure_fixture::FakeClock;
using figure_fixture::FakeSolver;
using figure_fixture::number_input;
using figure_fixture::out;
using figure_fixture::out_json;
using figure_fixture::solved;
using figure_fixture::text_in;
using figure_fixture::text_input;
using figure_fixture::World;

// y by the choice of s and the flag b (f_all).
FakeSolver choice_solver(std::map<std::string, double> by_choice, bool flag_matters = false) {
  // The map and flag are captured by value, so the solver keeps working after the arguments are
  // gone. A choice missing from the map returns an INVALID_INPUT failure rather than a number, and
  // y2 is always twice y.
  return FakeSolver([by_choice, flag_matters](std::string_view, const std::vector<jx::NamedInput>& in) {
    const std::string s = text_input(in, "s");
    const auto it = by_choice.find(s);
    if (it == by_choice.end()) return jx::answer_failure("INVALID_INPUT", "no such shape");
    // The 10 is added only when `flag_matters` is set and b reads exactly "true". For example,
    // choice A worth 1 with b "true" gives 11, which is the "true: 11" the flag case expects.
    const double y = it->second + (flag_matters && text_input(in, "b") == "true" ? 10 : 0);
    return solved({out("y", y, "kg"), out("y2", 2 * y, "kg")});
  });
}

TEST(figure_own_test, choice_bars) {
  // The key " b ", spaces included, lets the solver answer the entered text itself with 2. So the
  // answer World already holds supplies the highlighted bar, and only A and C cost a solve.
  const FakeSolver solver = choice_solver({{" b ", 2}, {"A", 1}, {"B", 2}, {"C", 3}});
  World w(solver, "f_all", {text_in("x", "2 kg"), text_in("s", " b "), text_in("b", "true")});
  const auto chart = draw_choice_bars(w.state, w.ctx);
  ASSERT_TRUE(chart);
  EXPECT_EQ(w.solves(), 2u);  // B comes from the answer
  EXPECT_EQ(chart->title, "The result for each choice of shape");
  EXPECT_EQ(chart->caption,
            "The result for every choice of s, every other input as you entered it (highlighted: your choice). "
            "A: 1; B: 2; C: 3.");
  // Two unhighlighted bars (jxp-b4) and one highlighted bar (jxp-b) make up the three choices.
  EXPECT_EQ(count(chart->body, "<rect class=\"jxp-b4\""), 2u);
  EXPECT_EQ(count(chart->body, "<rect class=\"jxp-b\" "), 1u);
  EXPECT_NE(chart->body.find(">Shape</text>"), std::string::npos);
  // The unit in the axis label comes from the "kg" attached to y in the scripted output.
  EXPECT_NE(chart->body.find(">The result (kg)</text>"), std::string::npos);

  // No spread over the choices: the flag is tried next, as "true" and "false".
  const FakeSolver flag = choice_solver({{"A", 1}, {"B", 1}, {"C", 1}}, true);
  // All three choices give 1, so s shows no spread and the bars move on to b. With b "true" the
  // solver returns 1 + 10 = 11; with "false" it returns 1.
  World f(flag, "f_all", {text_in("s", "A"), text_in("b", "true")});
  const auto bars = draw_choice_bars(f.state, f.ctx);
  ASSERT_TRUE(bars);
  // Everything up to the first ". " is the shared opening of the caption; only the per-choice list
  // is compared.
  EXPECT_EQ(bars->caption.substr(bars->caption.find(". ") + 2), "true: 11; false: 1.");
  EXPECT_EQ(bars->title, "The result for each choice of flag");

  // Too few points for the choices: the next input is tried; 13 choices are too many.
  World tight(flag, "f_all", {text_in("s", "A"), text_in("b", "true")}, 2);
  // With a budget of 2 and nothing solved yet, both points are still available.
  EXPECT_EQ(sweep_points_left(tight.state), 2u);
  const FakeSolver spread = choice_solver({{"A", 1}, {"B", 2}, {"C", 3}}, true);
  World t2(spread, "f_all", {text_in("s", "A"), text_in("b", "true")}, 1);
  // Sweeping s needs two solves (its other two choices) but the budget holds one. The flag needs
  // one solve (its other value), so the figure switches to b.
  const auto only_flag = draw_choice_bars(t2.state, t2.ctx);  // 1 point: the flag (1 solve), not s (2)
  ASSERT_TRUE(only_flag);
  EXPECT_NE(only_flag->caption.find("choice of b,"), std::string::npos);
  World many(spread, "f_all", {text_in("s", "A")});
  for (FigureInput& fi : many.ctx.inputs) {
    // Padding s to 13 choices with "D" goes past the limit. The refusal happens before any solve,
    // which the zero count below checks.
    if (fi.symbol == "s") fi.choices.resize(13, "D");
  }
  EXPECT_FALSE(draw_choice_bars(many.state, many.ctx));
  EXPECT_EQ(many.solves(), 0u);
  // Without series there are no choice bars.
  World none(spread, "f_all", {text_in("s", "A")});
  // Without series, choice bars are refused even though s has choices.
  none.ctx.series.clear();
  EXPECT_FALSE(draw_choice_bars(none.state, none.ctx));
}

// Builds a context for f_grid straight from the given result quantities, without calling a solver.
// This lets the grid and letter figures be tested on fixed results.
FigureContext quantities_context(std::vector<ResultQuantity> qs, const std::vector<jx::NamedInput>& entered) {
  FigureContext ctx =
      build_figure_context(figure_fixture::model(), "f_grid", std::move(qs), std::nullopt, entered);
  return ctx;
}

TEST(figure_own_test, matrix_heat_grid) {
  const std::vector<jx::NamedInput> none;
  // Builds a `ResultQuantity` from a name, an optional meaning and JSON text. The JSON is
  // dereferenced without a check, so only valid literals may be passed.
  auto q = [](std::string name, std::string_view json, std::string meaning = "") {
    return ResultQuantity{std::move(name), "", std::move(meaning), *jx::json::parse(json)};
  };
  const auto grid = draw_matrix_heat_grid(quantities_context(
      {q("one", "[[5]]"), q("edges", "[[1, 2], [2, 3]]"), q("T", "[[1, 2, 3], [4, 5, 6]]", "the table")}, none));
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->title, "The table, as computed (2 x 3)");
  EXPECT_EQ(grid->caption, "Each cell is one entry of T for your inputs (row by row; shade by size and sign).");
  EXPECT_EQ(count(grid->body, "jxp-hp"), 6u);
  for (const char* label : {">1</text>", ">2</text>", ">3</text>"}) EXPECT_NE(grid->body.find(label), std::string::npos);
  // This pairing of a 1 x 1 matrix with a square one named edge_w draws no grid.
  EXPECT_FALSE(draw_matrix_heat_grid(quantities_context({q("one", "[[5]]"), q("edge_w", "[[1, 2], [3, 4]]")}, none)));
  const auto named = draw_matrix_heat_grid(quantities_context({q("M", "[[1], [2]]")}, none));
  ASSERT_TRUE(named);
  // With no meaning given, the title falls back to the quantity's name.
  EXPECT_EQ(named->title, "The computed M (2 x 1)");
}

TEST(figure_own_test, letter_shifts) {
  auto shifted = [](const std::vector<jx::NamedInput>& entered, std::string_view code) {
    // z and code are the only results; the figure pairs the letters of the entered w with the
    // letters of the text in code.
    const FigureContext ctx =
        quantities_context({ResultQuantity{"z", "", "", jx::json::Value::from_int(1)},
                            ResultQuantity{"code", "", "", jx::json::Value::string(std::string(code))}},
                           entered);
    return draw_letter_shifts(ctx);
  };
  const std::vector<jx::NamedInput> hello = {text_in("w", "HELLO")};
  const auto caesar = shifted(hello, "KHOOR");
  ASSERT_TRUE(caesar);
  EXPECT_EQ(caesar->title, "How far each letter of w moves");
  EXPECT_EQ(caesar->caption,
            "For each letter of w and the same position of code: how many places along the alphabet (A to Z, "
            "wrapping round) it moved.");
  // HELLO to KHOOR shifts every letter by 3. Each label joins the input and output letter, so L to
  // O appears twice and five labels read 3.
  for (const char* label : {">HK<", ">EH<", ">OR<"}) EXPECT_EQ(count(caesar->body, label), 1u) << label;
  EXPECT_EQ(count(caesar->body, ">LO<"), 2u);
  EXPECT_EQ(count(caesar->body, "text-anchor=\"middle\">3</text>"), 5u);

  const std::vector<jx::NamedInput> ab = {text_in("w", "A-b!")};
  // Only letters are paired. A to B moves 1, and b to a wraps round to 25 (0 − 1 + 26). The labels
  // keep each letter's case.
  const auto two = shifted(ab, "Ba");
  ASSERT_TRUE(two);
  EXPECT_NE(two->body.find("middle\">1</text><text class=\"jxp-t\" x=\"198.0\" y=\"298\" text-anchor=\"middle\">AB<"),
            std::string::npos);
  EXPECT_NE(two->body.find("middle\">25</text><text class=\"jxp-t\" x=\"402.0\" y=\"298\" text-anchor=\"middle\">ba<"),
            std::string::npos);

  const std::string long_in(45, 'a'), long_out(45, 'c');
  const std::vector<jx::NamedInput> long_text = {text_in("w", long_in)};
  const auto forty = shifted(long_text, long_out);
  ASSERT_TRUE(forty);
  // 45 letter pairs are cut to the first 40 bars, and the caption notes the cut.
  EXPECT_EQ(count(forty->body, "<rect class=\"jxp-b\""), 40u);
  EXPECT_TRUE(forty->caption.ends_with("it moved (first 40 letters)."));
  // Six code letters against five letters of HELLO draw nothing, as does a single letter.
  EXPECT_FALSE(shifted(hello, "KHOORS"));
  EXPECT_FALSE(shifted({text_in("w", "A")}, "B"));  // one letter is too few
}

// z grows with the lengths of the texts w and u (f_grid).
FakeSolver length_solver() {
  return FakeSolver([](std::string_view, const std::vector<jx::NamedInput>& in) {
    // Lengths are byte counts of the text. For example, w "abcde" with no u gives 5, the z = 5 the
    // caption shows.
    const double z = static_cast<double>(text_input(in, "w").size() + 10 * text_input(in, "u").size());
    return solved({out("z", z, "m"), out_json("code", "\"x\"")});
  });
}

TEST(figure_own_test, prefix_charts) {
  const FakeSolver solver = length_solver();
  World one(solver, "f_grid", {text_in("x", "1"), text_in("w", "abcde")}, 40);
  const auto curve = draw_prefix_charts(one.state, one.ctx);
  ASSERT_TRUE(curve);
  // Five prefix lengths but only four solves, because the full-length point reuses the answer. It
  // is still drawn, making five dots.
  EXPECT_EQ(one.solves(), 4u);  // lengths 1 to 5; the full text is the answer
  EXPECT_EQ(curve->title, "The score for growing prefixes of w");
  EXPECT_EQ(curve->caption,
            "The score for the first 1, 2, ... letters of w; the last point is your full input (z = 5).");
  EXPECT_NE(curve->body.find(">Length of the prefix of w</text>"), std::string::npos);
  EXPECT_NE(curve->body.find(">your full input</text>"), std::string::npos);
  EXPECT_EQ(count(curve->body, "<circle class=\"jxp-d\""), 5u);

  // Two texts, 9 points: 3 lengths each (first, middle, full).
  World two(solver, "f_grid", {text_in("w", "abcdefghi"), text_in("u", "New York")}, 9);
  const auto grid = draw_prefix_charts(two.state, two.ctx);
  ASSERT_TRUE(grid);
  EXPECT_EQ(two.solves(), 8u);
  EXPECT_EQ(grid->title, "The score for the prefixes of w and u");
  EXPECT_EQ(grid->caption,
            "Each cell: the score for the first letters of w (row, its last letters shown) and of u (column); the "
            "bottom-right cell is your full input.");
  // Long prefixes are labelled by their last letters behind "..", for example "..fghi" for all
  // nine letters of w.
  for (const char* label : {">a<", ">abcde<", ">..fghi<", ">N<", ">New <", ">..York<"}) {
    EXPECT_NE(grid->body.find(label), std::string::npos) << label;
  }
  World four(solver, "f_grid", {text_in("w", "abcdefghi"), text_in("u", "New York")}, 4);
  // With a budget of 4 the two-text chart is refused before any solve.
  EXPECT_FALSE(draw_prefix_charts(four.state, four.ctx));
  EXPECT_EQ(four.solves(), 0u);
  // No qualifying text: no figure.
  World digits(solver, "f_grid", {text_in("w", "R2D2")}, 40);
  // A text containing digits does not qualify for prefix charts.
  EXPECT_FALSE(draw_prefix_charts(digits.state, digits.ctx));
}

// [SECTION] The capabilities of the model, shaped as the pack has them.

using figure_fixture::bmr_answer;
using figure_fixture::fhn_answer;
using figure_fixture::reed_frost_answer;

// Returns the first figure whose title starts with the given text, or null if none does. The
// pointer refers into `figs` and is valid only while that vector lives.
const Figure* titled(const std::vector<Figure>& figs, std::string_view start) {
  for (const Figure& f : figs) {
    if (f.title.starts_with(start)) return &f;
  }
  return nullptr;
}

// Runs the whole planner with a fake clock and no optional arguments. The figures it returns are
// checked by title rather than by position.
std::vector<Figure> plan(const FakeSolver& solver, std::string_view key, const std::vector<jx::NamedInput>& in) {
  const FakeClock clock;
  return plan_figures(figure_fixture::model(), solver, clock, key, in, std::nullopt, std::nullopt, std::nullopt,
                      std::nullopt);
}

TEST(figure_own_test, basal_metabolic_rate_choice_bars) {
  const FakeSolver solver([](std::string_view, const auto& in) { return bmr_answer(in); });
  const std::vector<jx::NamedInput> in = {text_in("m", "70 kg"), text_in("h", "1.75 m"),
                                          jx::NamedInput{"age", jx::InputValue::integer(30)}, text_in("sex", "male"),
                                          text_in("equation", "mifflin_st_jeor")};
  const std::vector<Figure> figs = plan(solver, "hvnc_bmr", in);
  const Figure* bars = titled(figs, "Basal metabolic rate in kcal/day for each choice");
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->title,
            "Basal metabolic rate in kcal/day for each choice of sex (the equations have a male and a female form)");
  EXPECT_EQ(bars->caption,
            "Basal metabolic rate in kcal/day for every choice of sex, every other input as you entered it "
            "(highlighted: your choice). male: 1649; female: 1483. Your inputs: m = 70 kg, h = 1.75 m, age = 30, "
            "sex = male, equation = mifflin_st_jeor.");
  EXPECT_NE(bars->svg.find(">male</text>"), std::string::npos);
  EXPECT_NE(bars->svg.find(">female</text>"), std::string::npos);
  // The planner returns three figures here, with the choice bars in the middle.
  EXPECT_EQ(figs.size(), 3u) << "a sweep chart before the bars and one after";
}

TEST(figure_own_test, fitzhugh_nagumo_two_input_grid) {
  const FakeSolver solver([](std::string_view, const auto& in) { return fhn_answer(in); });
  const std::vector<jx::NamedInput> in = {text_in("a", "0.7"), text_in("b", "0.8"), text_in("eps", "0.08"),
                                          text_in("I", "0")};
  const std::vector<Figure> figs = plan(solver, "hvnc_fitzhugh_nagumo_fixed_point", in);
  const Figure* grid = titled(figs, "True when the fixed point is stable over ");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->title, "True when the fixed point is stable over a and I");
  EXPECT_TRUE(grid->caption.starts_with("True when the fixed point is stable for "));
  // The ring sits on the entered inputs, which the scripted answer judges stable, so the caption
  // reports "yes".
  EXPECT_NE(grid->caption.find(" combinations of a and I around your inputs (the other inputs as entered); the ring "
                               "marks your inputs, which give yes. Blank cells admit no answer."),
            std::string::npos);
  EXPECT_NE(grid->svg.find(">yes</text>"), std::string::npos);
  EXPECT_NE(grid->svg.find(">no</text>"), std::string::npos);
}

TEST(figure_own_test, reed_frost_list_plot_as_bars) {
  const FakeSolver solver([](std::string_view, const auto& in) { return reed_frost_answer(in); });
  const std::vector<jx::NamedInput> in = {jx::NamedInput{"n", jx::InputValue::integer(4)},
                                          jx::NamedInput{"m", jx::InputValue::integer(1)},
                                          jx::NamedInput{"p", jx::InputValue::real(0.2)}};
  const std::vector<Figure> figs = plan(solver, "hvnc_epi_reed_frost_final_size", in);
  const Figure* bars = titled(figs, "The computed probabilities");
  ASSERT_NE(bars, nullptr);
  // The title is cut off after 48 characters and ends with "...".
  EXPECT_EQ(bars->title, "The computed probabilities of 0, 1, ..., n susceptibles in...");  // labels stop at 48
  EXPECT_EQ(bars->caption,
            "Every entry of distribution as computed for your inputs (5 entries: 0.4096, 0.2097, 0.1636, 0.1352, "
            "0.08195). Your inputs: n = 4, m = 1, p = 0.2.");
  EXPECT_EQ(count(bars->svg, "<rect class=\"jxp-b\""), 5u);
}

}  // namespace
