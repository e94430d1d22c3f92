// Whole documents of deterministic fixture figures, byte for byte: one of
// each chart kind that no worked example of the model reaches (a truth table,
// a Karnaugh map, a network, points with a separating line, the roots of a
// quadratic, the charts of a cross), and the model's own kinds on
// capabilities shaped as the pack records them.
//
// The expected documents live in tests/data/figures/NAME.svg; a run that
// differs writes what it got to build/jx-engine/test-out/figures/NAME.svg.
// The desktop's golden test parses and rasterises the same files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "figure_capabilities.h"
#include "figure_fixture.h"
#include "figure_solvers.h"
#include "jx/figure_charts.h"

namespace {

using namespace jx::figures;
using figure_fixture::FakeClock;
using figure_fixture::FakeSolver;
using figure_fixture::out;
using figure_fixture::out_json;
using figure_fixture::solved;
using figure_fixture::text_in;

// The document of a drawn chart as the planner would emit it first.
std::string document(std::optional<DrawnChart> chart) {
  // The summary and name are fixed, so every golden document carries the same inputs line and
  // differs only by its chart.
  std::vector<Figure> figs;
  emit_figure(" Your inputs: fixture.", "fixture", figs, std::move(chart));
  // No chart, or one emit_figure declines, gives an empty text, which expect_golden reports as "no
  // figure".
  return figs.empty() ? std::string() : figs.front().svg;
}

// The planner's figure whose title starts with `title`.
std::string planned(const FakeSolver& solver, std::string_view key, const std::vector<jx::NamedInput>& in,
                    std::string_view title) {
  // A clock of its own that stays at its start for the whole plan.
  const FakeClock clock;
  // Every optional argument of the planner is left out, so only the key and the entered inputs
  // shape the plan.
  for (const Figure& f : plan_figures(figure_fixture::model(), solver, clock, key, in, std::nullopt, std::nullopt,
                                      std::nullopt, std::nullopt)) {
    // The first figure in the planner's order whose title has this prefix. A prefix shared by two
    // figures picks the earlier one, and no match gives "", which fails in expect_golden.
    if (f.title.starts_with(title)) return f.svg;
  }
  return {};
}

FigureContext context_of(std::vector<ResultQuantity> qs, const std::vector<jx::NamedInput>& entered) {
  // Always keyed to f_grid, whatever the quantities are; its text inputs w and u are what the
  // letter-shift chart can find among the entered ones.
  return build_figure_context(figure_fixture::model(), "f_grid", std::move(qs), std::nullopt, entered);
}

ResultQuantity quantity(std::string name, std::string_view json, std::string unit = "", std::string meaning = "") {
  // The JSON must parse: the result is dereferenced unchecked.
  return ResultQuantity{std::move(name), std::move(unit), std::move(meaning), *jx::json::parse(json)};
}

void expect_golden(const std::string& name, const std::string& svg) {
  SCOPED_TRACE(name);
  // ASSERT leaves only this helper, so the test goes on to its other documents.
  ASSERT_FALSE(svg.empty()) << "no figure";
  const std::filesystem::path path = std::filesystem::path(JX_TEST_DATA_DIR) / "figures" / (name + ".svg");
  // A missing expected file reads as empty, so it shows up as a difference, and what was drawn is
  // written out.
  std::ifstream file(path);
  std::stringstream expected;
  expected << file.rdbuf();
  // The stored files end in one newline that the drawn text lacks.
  if (expected.str() != svg + "\n") {
    const std::filesystem::path out = std::filesystem::path(JX_TEST_OUT_DIR) / "figures";
    std::filesystem::create_directories(out);
    // Written with that same newline, so the output can be copied over the expected file as it
    // stands.
    std::ofstream(out / (name + ".svg")) << svg << '\n';
    ADD_FAILURE() << "differs from " << path << "; got " << (out / (name + ".svg"));
  }
}

TEST(figure_golden_test, grids_lists_and_the_planners_own) {
  // No entered inputs: these charts come from the quantities alone.
  const std::vector<jx::NamedInput> none;
  expect_golden("heat_grid_matrix",
                document(draw_matrix_heat_grid(context_of(
                    {quantity("z", "1"), quantity("T", "[[1.5, -2, 3], [0, 4.25, -0.5]]", "", "the transfer table")},
                    none))));
  expect_golden("list_pair_plot",
                document(draw_list_plot(context_of({quantity("t", "[0, 1, 2, 4]", "h", "time"),
                                                    quantity("C", "[10, 6.1, 3.7, 1.4]", "mg/L", "concentration"),
                                                    quantity("C2", "[5, 4.5, 3, 2.25]", "mg/L", "concentration 2")},
                                                   none))));
  const std::vector<jx::NamedInput> hello = {text_in("w", "HELLO")};
  expect_golden("letter_shifts", document(draw_letter_shifts(context_of(
                                     {quantity("z", "1"), quantity("code", "\"KHOOR\"")}, hello))));

  // The score counts bytes: z = |w|^2 + 3|u|. For "Halvenic" alone that is 8 * 8 + 0 = 64; with
  // "New York" as u it is 64 + 3 * 8 = 88.
  const FakeSolver lengths([](std::string_view, const std::vector<jx::NamedInput>& in) {
    const std::string w = figure_fixture::text_input(in, "w"), u = figure_fixture::text_input(in, "u");
    return solved({out("z", static_cast<double>(w.size() * w.size()) + 3.0 * static_cast<double>(u.size()), "m")});
  });
  // Same solver and key: the entered inputs and the title prefix choose the curve or the grid.
  expect_golden("prefix_curve", planned(lengths, "f_grid", {text_in("w", "Halvenic")}, "The score for growing"));
  expect_golden("prefix_grid",
                planned(lengths, "f_grid", {text_in("w", "Halvenic"), text_in("u", "New York")}, "The score for the"));

  // These solvers ignore the key and hand the inputs to the shared answer functions.
  const FakeSolver bmr([](std::string_view, const auto& in) { return figure_fixture::bmr_answer(in); });
  expect_golden("choice_bars_bmr",
                planned(bmr, "hvnc_bmr",
                        {text_in("m", "70 kg"), text_in("h", "1.75 m"), text_in("age", "30"), text_in("sex", "male"),
                         text_in("equation", "mifflin_st_jeor")},
                        "Basal metabolic rate in kcal/day for each choice"));
  const FakeSolver fhn([](std::string_view, const auto& in) { return figure_fixture::fhn_answer(in); });
  expect_golden("input_grid_fhn", planned(fhn, "hvnc_fitzhugh_nagumo_fixed_point",
                                          {text_in("a", "0.7"), text_in("b", "0.8"), text_in("eps", "0.08"),
                                           text_in("I", "0")},
                                          "True when the fixed point is stable over"));
  const FakeSolver reed([](std::string_view, const auto& in) { return figure_fixture::reed_frost_answer(in); });
  expect_golden("list_bars_reed_frost",
                planned(reed, "hvnc_epi_reed_frost_final_size",
                        {text_in("n", "4"), text_in("m", "1"), text_in("p", "0.2")}, "The computed probabilities"));
}

// The drawer's chart(s) for these entered inputs of `key`, solved by `solver`.
template <class Draw>
auto drawn(const FakeSolver& solver, std::string_view key, std::vector<jx::NamedInput> entered, Draw draw) {
  // Built with World's default budget of 400 points. The drawer's result is returned by value, and
  // the World, with the inputs its context borrows, is gone once this returns.
  figure_fixture::World w(solver, std::string(key), std::move(entered));
  return draw(w.state, w.ctx);
}

TEST(figure_golden_test, logic_graphs_planes_roots_and_crosses) {
  const FakeSolver logic([](std::string_view, const auto& in) { return figure_fixture::logic_answer(in); });
  const auto table = [](SweepState& st, const FigureContext& ctx) { return draw_truth_table(st, ctx); };
  // The same drawer gets two variables here and five below. The names record a truth table for two
  // and a Karnaugh map for five; truth values may be written as 1/0 or T/F.
  expect_golden("truth_table_two", document(drawn(logic, "f_logic", {text_in("A", "p = 1, q = 0")}, table)));
  expect_golden("karnaugh_five",
                document(drawn(logic, "f_logic", {text_in("A", "p = T, q = F, r = T, s = F, t = T")}, table)));

  // A fixed answer, whatever graph or start node is entered.
  const FakeSolver net([](std::string_view, const auto&) {
    return solved({out("d", 5), out_json("best_node", "\"b\""), out_json("order", "[\"a\", \"b\"]")});
  });
  expect_golden("network_triangle",
                document(drawn(net, "f_net", {text_in("G", "a-b 2; b-c 3; c-a 4"), text_in("src", "c")},
                               [](SweepState&, const FigureContext& ctx) { return draw_network(ctx); })));

  const FakeSolver plane([](std::string_view, const auto&) {
    // One prediction for each of the 8 rows of X. Row i gets "yes" exactly when x + y - 4.5 > 0,
    // so (2.5, 2), which lands on 0, is "no"; 0.875 is 7 of 8.
    return solved({out("acc", 0.875), out_json("predicted", "[\"no\", \"no\", \"no\", \"no\", \"yes\", \"yes\", "
                                                            "\"yes\", \"no\"]")});
  });
  expect_golden("points_line",
                document(drawn(plane, "f_plane",
                               {text_in("X", "0 0; 1 0.5; 0.5 1.5; 1.5 1; 3 3; 4 2.5; 3.5 4; 2.5 2"),
                                text_in("w", "1, 1"), text_in("b", "-4.5"), text_in("q", "2, 3.5")},
                               [](SweepState&, const FigureContext& ctx) { return draw_matrix_figures(ctx); })));

  const FakeSolver roots([](std::string_view, const auto& in) { return figure_fixture::quadratic(in); });
  // With a = b = c = 1 the discriminant is 1 - 4 = -3, so the two roots are the complex pair -1/2
  // ± i√3/2.
  expect_golden("roots_quadratic",
                document(drawn(roots, "f_roots", {text_in("a", "1"), text_in("b", "1"), text_in("c", "1")},
                               [](SweepState& st, const FigureContext& ctx) {
                                 // The swept coefficient starts at its entered value of 1.
                                 SweepAxis c;
                                 c.symbol = "c";
                                 c.label = "coefficient c";
                                 c.value = 1;
                                 return draw_complex_roots(st, ctx, c);
                               })));

  const FakeSolver cross([](std::string_view, const auto& in) { return figure_fixture::cross(in); });
  const std::vector<DrawnChart> charts =
      drawn(cross, "f_cross", {text_in("P1", "AaBb"), text_in("P2", "aabb")},
            [](SweepState& st, const FigureContext& ctx) { return draw_genotype_charts(st, ctx); });
  // Checked before indexing, so a drawer that returns fewer charts fails here instead of reading
  // past the end.
  ASSERT_EQ(charts.size(), 2u);
  expect_golden("genotype_cross_bars", document(charts[0]));
  expect_golden("genotype_cross_grid", document(charts[1]));
}

}  // namespace
