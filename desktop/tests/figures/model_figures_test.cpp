// The figures of three worked examples of the model that reach the
// planner's own kinds: basal metabolic rate gets bars over its sex choice,
// the FitzHugh-Nagumo fixed point its stable/unstable grid over two inputs,
// the Reed-Frost final size its distribution as bars. The road is the
// window's, with a clock that does not move. A capability that the pack does
// not hold yet is skipped (the engine tests prove the same roads on fixture
// records of its shape).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "worked_examples.h"

namespace {

// The figures of the capability's worked example, or none when the pack has
// no such capability.
std::optional<jx::json::Value> example_figures(std::string_view key) {
  for (const figure_test::WorkedExample& ex : figure_test::worked_examples()) {
    if (ex.key != key) continue;
    EXPECT_EQ(figure_test::solve_and_remember(ex.request).outcome, "SOLVED");
    return figure_test::still_figures(ex.request);
  }
  return std::nullopt;
}

const jx::json::Value* titled(const jx::json::Value& figs, std::string_view start) {
  for (const jx::json::Value& f : figs.items()) {
    if (f.find("title")->text().starts_with(start)) return &f;
  }
  return nullptr;
}

TEST(model_figures_test, basal_metabolic_rate_choice_bars) {
  const auto figs = example_figures("hvnc_bmr");
  if (!figs) GTEST_SKIP() << "hvnc_bmr is not in the pack";
  const jx::json::Value* bars = titled(*figs, "Basal metabolic rate in kcal/day for each choice of ");
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->find("title")->text(),
            "Basal metabolic rate in kcal/day for each choice of sex (the equations have a male and a female form)");
  EXPECT_TRUE(bars->find("caption")->text().starts_with(
      "Basal metabolic rate in kcal/day for every choice of sex, every other input as you entered it (highlighted: "
      "your choice). male: 1649; female: 1483. Your inputs: "));
}

TEST(model_figures_test, fitzhugh_nagumo_two_input_grid) {
  const auto figs = example_figures("hvnc_fitzhugh_nagumo_fixed_point");
  if (!figs) GTEST_SKIP() << "hvnc_fitzhugh_nagumo_fixed_point is not in the pack";
  const jx::json::Value* grid = titled(*figs, "True when the fixed point is stable over ");
  ASSERT_NE(grid, nullptr);
  EXPECT_NE(grid->find("caption")->text().find("the ring marks your inputs, which give yes. Blank cells admit no answer."),
            std::string::npos);
}

TEST(model_figures_test, reed_frost_distribution_as_bars) {
  const auto figs = example_figures("hvnc_epi_reed_frost_final_size");
  if (!figs) GTEST_SKIP() << "hvnc_epi_reed_frost_final_size is not in the pack";
  const jx::json::Value* bars = titled(*figs, "The computed probabilities of 0, 1, ..., n susceptibles in...");
  ASSERT_NE(bars, nullptr);
  EXPECT_TRUE(bars->find("caption")->text().starts_with(
      "Every entry of distribution as computed for your inputs (5 entries: 0.4096, 0.2097, 0.1636, 0.1352, 0.08195)."));
}

}  // namespace
