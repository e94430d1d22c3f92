// The figure audit: every worked example of the model's pack goes the
// window's road (solve, remember the answer, figures for the same request
// text) and every figure it gets must be a well-formed document whose ids
// resolve, whose classes are the style sheet's, whose coordinates are
// numbers, which keeps no light grey in the dark theme, and which rasterises
// with series-coloured pixels in the plot area of a curve or bar chart and
// nothing on its outermost pixels (where a text would be cut).
//
// The rasterised figures are written to build/desktop/test-out/figures as
// PNG files (light at scale 1, dark at scale 2); tools/figure-sheet.sh puts
// them on one contact sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "figure_checks.h"
#include "worked_examples.h"

namespace {

using namespace figure_checks;

TEST(figure_audit_test, every_worked_example) {
  const std::set<std::string> classes = style_sheet_classes();
  const std::filesystem::path out_dir = std::filesystem::path(DESKTOP_TEST_OUT_DIR) / "figures";
  std::filesystem::remove_all(out_dir);
  std::filesystem::create_directories(out_dir);

  size_t capabilities = 0, with_figures = 0, figures = 0;
  for (const figure_test::WorkedExample& ex : figure_test::worked_examples()) {
    SCOPED_TRACE(ex.request);
    ++capabilities;
    const jx::Answer answer = figure_test::solve_and_remember(ex.request);
    ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
    const std::vector<zorvik::FigureImage> figs = zorvik::figures_for_request(hvnc::get_model, ex.request, false, 1.0f);
    EXPECT_GE(figs.size(), 1u) << ex.key << " gets no figure";
    EXPECT_LE(figs.size(), 4u);
    with_figures += !figs.empty();
    for (size_t k = 0; k < figs.size(); ++k) {
      const zorvik::FigureImage& f = figs[k];
      SCOPED_TRACE(f.slug);
      ++figures;
      EXPECT_EQ(f.slug, jx::figures::figure_name(ex.key) + "-live-" + std::to_string(k + 1));
      EXPECT_FALSE(f.title.empty());
      EXPECT_FALSE(f.caption.empty());

      const std::optional<DocumentFacts> parsed = document_facts(f.svg);
      ASSERT_TRUE(parsed) << "not well-formed";
      const DocumentFacts& facts = *parsed;
      for (const std::string& ref : facts.references) EXPECT_TRUE(facts.ids.count(ref)) << "unresolved id " << ref;
      for (const std::string& c : facts.classes) EXPECT_TRUE(classes.count(c)) << "class " << c;
      EXPECT_TRUE(facts.bad_numbers.empty()) << facts.bad_numbers.front();

      const std::string dark = zorvik::swap_dark_greys(f.svg);
      for (const char* grey : {"#85828f", "#7f7c8a", "#8a8794"}) {
        EXPECT_EQ(dark.find(grey), std::string::npos) << grey;
        // The greys live in the style sheet only.
        EXPECT_EQ(f.svg.find(grey, f.svg.find("</style>")), std::string::npos) << grey;
      }

      ASSERT_TRUE(f.image) << "not drawn";
      EXPECT_EQ(f.image->width, 520u);
      EXPECT_EQ(f.image->height, 340u);
      EXPECT_EQ(border_pixels(*f.image), 0u) << "a text is cut at the edge";
      if (f.svg.find("<path class=\"jxp-c\"") != std::string::npos) {
        EXPECT_GT(series_pixels(*f.image, 0xe0, 0x30, 0x6f), 40u) << "no curve pixels";
      }
      if (f.svg.find("<rect class=\"jxp-b\" x=") != std::string::npos) {
        EXPECT_GT(series_pixels(*f.image, 0xe0, 0x30, 0x6f), 40u) << "no bar pixels";
      }
      const auto dark_image = zorvik::rasterize_figure(f.svg, true, 2.0f);
      ASSERT_TRUE(dark_image);
      EXPECT_EQ(dark_image->width, 1040u);
      write_png(*f.image, out_dir / (f.slug + ".png"));
      write_png(*dark_image, out_dir / (f.slug + "-dark.png"));
    }
  }
  std::printf("figure audit: %zu capabilities, %zu with figures, %zu figures\n", capabilities, with_figures, figures);
}

}  // namespace
