// The engine's golden fixture figures (jx-engine/tests/data/figures/*.svg),
// each as the window would take it: well-formed, ids resolved, only the
// style sheet's classes, numbers in every position, every text inside the
// figure with its tick labels apart, drawn in both themes with series-coloured
// pixels where it has curves, bars or heat cells.
//
// The images are written to build/desktop/test-out/golden as PNG files
// (light at scale 1, dark at scale 2) to look at; tools/figure-sheet.sh puts
// them on a contact sheet of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "figure_checks.h"

namespace {

using namespace figure_checks;

TEST(figure_golden_render_test, every_golden_figure) {
  const std::set<std::string> classes = style_sheet_classes();
  const std::filesystem::path out_dir = std::filesystem::path(DESKTOP_TEST_OUT_DIR) / "golden";
  std::filesystem::remove_all(out_dir);
  std::filesystem::create_directories(out_dir);

  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(JX_FIGURE_GOLDEN_DIR)) {
    if (e.path().extension() == ".svg") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 8u);
  for (const std::filesystem::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string svg = text.str();
    if (!svg.empty() && svg.back() == '\n') svg.pop_back();

    const std::optional<DocumentFacts> facts = document_facts(svg);
    ASSERT_TRUE(facts) << "not well-formed";
    for (const std::string& ref : facts->references) EXPECT_TRUE(facts->ids.count(ref)) << "unresolved id " << ref;
    for (const std::string& c : facts->classes) EXPECT_TRUE(classes.count(c)) << "class " << c;
    EXPECT_TRUE(facts->bad_numbers.empty()) << facts->bad_numbers.front();
    EXPECT_EQ(text_faults(svg), std::vector<std::string>{});

    const auto light = zorvik::rasterize_figure(svg, false, 1.0f);
    ASSERT_TRUE(light) << "not drawn";
    const auto dark = zorvik::rasterize_figure(svg, true, 2.0f);
    ASSERT_TRUE(dark) << "not drawn in the dark theme";
    const bool coloured = svg.find("<path class=\"jxp-c\"") != std::string::npos ||
                          svg.find("<rect class=\"jxp-b\" x=") != std::string::npos ||
                          svg.find("<circle class=\"jxp-d\"") != std::string::npos;
    if (coloured) {
      EXPECT_GT(series_pixels(*light, 0xe0, 0x30, 0x6f), 40u) << "no series pixels";
    }
    if (svg.find("class=\"jxp-hp\"") != std::string::npos) {
      EXPECT_GT(series_pixels(*light, 0xe0, 0x30, 0x6f) + series_pixels(*light, 0xf0, 0xa0, 0xb8), 0u);
    }
    const std::string stem = path.stem().string();
    write_png(*light, out_dir / (stem + ".png"));
    write_png(*dark, out_dir / (stem + "-dark.png"));
  }
}

}  // namespace
