// The figure audit: every worked example of the model's pack goes the
// window's road (solve, remember the answer, figures for the same request
// text) and every figure it gets must be a well-formed document whose ids
// resolve, whose classes are the style sheet's, whose coordinates are
// numbers, which keeps no light grey in the dark theme, and which rasterises
// with series-coloured pixels in the plot area of a curve or bar chart.
//
// The rasterised figures are written to build/desktop/test-out/figures as
// PNG files (light at scale 1, dark at scale 2); tools/figure-sheet.sh puts
// them on one contact sheet.
#include <cairo.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "zorvik/figures.h"
#include "jx/figure_svg.h"
#include "worked_examples.h"

namespace {

std::set<std::string> style_sheet_classes() {
  std::set<std::string> out{"jxp"};
  const std::string_view css = jx::figures::kFigureStyleSheet;
  for (size_t at = css.find(".jxp-"); at != std::string_view::npos; at = css.find(".jxp-", at + 1)) {
    size_t end = at + 1;
    while (end < css.size() && (std::isalnum(static_cast<unsigned char>(css[end])) || css[end] == '-')) ++end;
    out.insert(std::string(css.substr(at + 1, end - at - 1)));
  }
  return out;
}

struct DocumentFacts {
  std::set<std::string> ids;
  std::vector<std::string> references;  // ids named by aria-* and url(#...)
  std::vector<std::string> classes;
  std::vector<std::string> bad_numbers;  // positional attributes holding nan or inf
};

void walk(xmlNode* node, DocumentFacts& facts) {
  static const std::set<std::string> kNumeric = {"x",  "y",  "cx", "cy", "r",  "width", "height", "x1",
                                                 "y1", "x2", "y2", "d",  "rx", "ry",    "transform", "viewBox"};
  for (xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    for (xmlAttr* a = n->properties; a != nullptr; a = a->next) {
      xmlChar* raw = xmlNodeListGetString(n->doc, a->children, 1);
      const std::string name = reinterpret_cast<const char*>(a->name);
      const std::string value = raw != nullptr ? reinterpret_cast<const char*>(raw) : "";
      xmlFree(raw);
      if (name == "id") facts.ids.insert(value);
      if (name == "aria-labelledby" || name == "aria-describedby") facts.references.push_back(value);
      for (size_t at = value.find("url(#"); at != std::string::npos; at = value.find("url(#", at + 1)) {
        facts.references.push_back(value.substr(at + 5, value.find(')', at) - at - 5));
      }
      if (name == "class") facts.classes.push_back(value);
      std::string lower = value;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (kNumeric.count(name) && (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos)) {
        facts.bad_numbers.push_back(name + "=" + value);
      }
    }
    walk(n->children, facts);
  }
}

// Pixels in the plot area (scale 1) within a few levels of a series colour.
size_t series_pixels(const zorvik::RasterImage& img, int r, int g, int b) {
  size_t count = 0;
  for (uint32_t y = 44; y < 278 && y < img.height; ++y) {
    for (uint32_t x = 96; x < 504 && x < img.width; ++x) {
      const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
      if (p[3] > 80 && std::abs(p[0] - r) < 12 && std::abs(p[1] - g) < 12 && std::abs(p[2] - b) < 12) ++count;
    }
  }
  return count;
}

void write_png(const zorvik::RasterImage& img, const std::filesystem::path& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(img.width),
                                                  static_cast<int>(img.height));
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (uint32_t y = 0; y < img.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (uint32_t x = 0; x < img.width; ++x) {
      const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
      const auto pre = [&](uint8_t c) { return static_cast<uint32_t>(c * p[3] / 255); };
      row[x] = (uint32_t{p[3]} << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
    }
  }
  cairo_surface_mark_dirty(s);
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
}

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

      xmlDoc* doc = xmlReadMemory(f.svg.data(), static_cast<int>(f.svg.size()), "figure.svg", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
      ASSERT_NE(doc, nullptr) << "not well-formed";
      DocumentFacts facts;
      walk(xmlDocGetRootElement(doc), facts);
      xmlFreeDoc(doc);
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
