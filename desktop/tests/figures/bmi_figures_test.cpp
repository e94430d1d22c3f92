// The figures of the body-mass-index worked example, exactly: two sweep
// charts (height first: it moves the answer most), their titles, captions
// and documents. The road is the window's (solve, remember, figures of the
// same request text), with a clock that does not move so that the 250 ms
// limit cannot depend on the machine.
//
// The expected documents are bmi_figures.json beside this file; a run writes
// what it got to build/desktop/test-out/bmi_figures.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "worked_examples.h"

namespace {

class StillClock final : public jx::figures::FigureClock {
 public:
  uint64_t now_us() const override { return 1000000; }
};

TEST(bmi_figures_test, worked_example) {
  const std::string request = R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75 m"},"target":null})";
  ASSERT_EQ(figure_test::solve_and_remember(request).outcome, "SOLVED");
  const jx::figures::ModelSolver solver(hvnc::get_model());
  const StillClock clock;
  const std::string got = jx::figures::figures_json_for_request(hvnc::get_model(), solver, clock, request);
  jx::figures::clear_answer_cache();

  std::filesystem::create_directories(DESKTOP_TEST_OUT_DIR);
  std::ofstream(std::filesystem::path(DESKTOP_TEST_OUT_DIR) / "bmi_figures.json") << got << '\n';

  const auto figs = jx::json::parse(got);
  ASSERT_TRUE(figs);
  ASSERT_EQ(figs->items().size(), 2u);
  const auto& h = figs->items()[0];
  const auto& m = figs->items()[1];
  EXPECT_EQ(h.find("slug")->text(), "hvnc-bmi-live-1");
  EXPECT_EQ(h.find("title")->text(), "Body mass index in kg/m^2 as height varies");
  EXPECT_EQ(h.find("caption")->text(),
            "Body mass index in kg/m^2 as h runs from 0.4375 to 2.8 m, every other input as you entered it "
            "(37 solutions). Marked: your h = 1.75 m gives BMI = 22.86. Your inputs: m = 70 kg, h = 1.75 m.");
  EXPECT_EQ(m.find("slug")->text(), "hvnc-bmi-live-2");
  EXPECT_EQ(m.find("title")->text(), "Body mass index in kg/m^2 as body mass varies");
  EXPECT_EQ(m.find("caption")->text(),
            "Body mass index in kg/m^2 as m runs from 17.5 to 122.5 kg, every other input as you entered it "
            "(29 solutions). Marked: your m = 70 kg gives BMI = 22.86. Your inputs: m = 70 kg, h = 1.75 m.");

  std::ifstream file(std::filesystem::path(FIGURE_TEST_DIR) / "bmi_figures.json");
  ASSERT_TRUE(file) << "bmi_figures.json is missing";
  std::stringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(got + "\n", expected.str()) << "compare with " DESKTOP_TEST_OUT_DIR "/bmi_figures.json";
}

}  // namespace
