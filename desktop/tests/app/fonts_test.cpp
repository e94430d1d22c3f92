// The window's font set: one copy of each face, the glyphs every text and
// formula can need, and the first frame's fonts baked ahead of the rest.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/fonts.h"
#include "hvnc/data.h"
#include "shell_fixture.h"
#include "zorvik/embedded_fonts.h"

namespace zorvik {
namespace {

using testing::GuiContext;
using testing::test_shell;

constexpr FontFamily kTextFamilies[] = {FontFamily::proportional, FontFamily::monospace,
                                        FontFamily::bold};
constexpr FontFamily kFormulaFamilies[] = {FontFamily::math, FontFamily::math_it,
                                           FontFamily::math_bf};

// Every character of `text` beyond ASCII, in order of first appearance.
std::vector<unsigned int> wide_chars(std::string_view text) {
  std::vector<unsigned int> out;
  std::vector<bool> seen(0x10000);
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    unsigned int c = 0;
    p += ImTextCharFromUtf8(&c, p, end);
    if (c >= 0x80 && c < seen.size() && !seen[c]) {
      seen[c] = true;
      out.push_back(c);
    }
  }
  return out;
}

// Each font reads its faces' bytes where the program stores them: the atlas
// holds no copy and will never free them.
TEST(fonts_test, faces_are_not_copied) {
  GuiContext gui;
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ASSERT_EQ(atlas.ConfigData.Size, 41);
  for (const ImFontConfig& cfg : atlas.ConfigData) {
    bool embedded = false;
    for (const EmbeddedFont& f : embedded_fonts()) {
      embedded = embedded || (cfg.FontData == f.bytes.data() &&
                              cfg.FontDataSize == static_cast<int>(f.bytes.size()));
    }
    EXPECT_TRUE(embedded) << cfg.SizePixels;
    EXPECT_FALSE(cfg.FontDataOwnedByAtlas);
  }
}

// Letting the system take back the faces' pages loses nothing: the bytes
// read the same afterwards (they come back from the program file).
TEST(fonts_test, released_face_pages_read_the_same) {
  auto digest = [] {
    std::vector<uint64_t> sums;
    for (const EmbeddedFont& f : embedded_fonts()) {
      uint64_t h = 1469598103934665603u;
      for (unsigned char b : f.bytes) h = (h ^ b) * 1099511628211u;
      sums.push_back(h);
    }
    return sums;
  };
  const std::vector<uint64_t> before = digest();
  release_font_pages();
  EXPECT_EQ(digest(), before);
  GuiContext gui;  // bakes from them again
  EXPECT_EQ(font(FontFamily::bold, 22.0f)->FontSize, 22.0f);
  EXPECT_EQ(digest(), before);
}

// Every character a panel can show from the documents or the interface has a
// glyph in every size of the text families, and every character of the
// index entry (where the formulas come from) in every size of the formula
// families, together with the Greek letters and the typesetter's symbols.
TEST(fonts_test, glyphs_of_every_text) {
  GuiContext gui;
  std::vector<unsigned int> text_chars = wide_chars(hvnc::catalogue_json());
  for (std::string_view doc : {hvnc::index_json(), hvnc::pack_json(),
                               std::string_view("☀☾·—…•↑↓−×÷±≤≥≈≠°µ²³⁻¹√∞∑∫∂ΔλμπστωΩ₀₁₂\uFFFD")}) {
    for (unsigned int c : wide_chars(doc)) text_chars.push_back(c);
  }
  for (unsigned int c = 0x20; c < 0x7F; ++c) text_chars.push_back(c);
  std::vector<unsigned int> formula_chars = wide_chars(hvnc::index_json());
  for (unsigned int c :
       wide_chars("αβγδεζηθικλμνξοπρστυφχψωΓΔΘΛΞΠΣΦΨΩ−·×÷±∓∩∪∧∨⊕⊗∘∑∏∫∮√‖⌊⌋⌈⌉⟨⟩ℓ∂′″∞≈≠≤≥")) {
    formula_chars.push_back(c);
  }
  for (unsigned int c = 0x20; c < 0x7F; ++c) formula_chars.push_back(c);

  auto check = [](FontFamily family, const std::vector<unsigned int>& chars) {
    for (float size : baked_sizes(family)) {
      ImFont* f = font(family, size);
      ASSERT_EQ(f->FontSize, size);
      for (unsigned int c : chars) {
        EXPECT_NE(f->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
            << "U+" << std::hex << c << " in family " << static_cast<int>(family) << " at "
            << size;
      }
    }
  };
  for (FontFamily family : kTextFamilies) check(family, text_chars);
  for (FontFamily family : kFormulaFamilies) check(family, formula_chars);
}

// A window that starts at home bakes the fonts of its first frame first, and
// that frame asks for no other; the rest, baked after it, make the same
// atlas as baking everything at once.
TEST(fonts_test, first_frame_fonts_then_the_rest) {
  std::vector<unsigned char> all_pixels;
  int all_w = 0, all_h = 0;
  {
    GuiContext gui;
    unsigned char* pixels = nullptr;
    ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &all_w, &all_h);
    all_pixels.assign(pixels, pixels + all_w * all_h);
  }
  for (bool dark : {true, false}) {
    SCOPED_TRACE(dark);
    GuiContext gui;
    Shell shell = test_shell();
    shell.defer_fonts = true;
    auto state = create_app(LaunchOptions{{}, dark ? "dark" : "light", {}}, shell);
    ImGuiIO& io = ImGui::GetIO();
    EXPECT_LT(io.Fonts->ConfigData.Size, 41);
    EXPECT_EQ(font(FontFamily::bold, 26.0f)->FontSize, 26.0f);
    gui.frame(*state, shell);
    EXPECT_EQ(early_font_misses(), 0) << "the home page drew with a font baked later";

    ASSERT_TRUE(finish_fonts(io));
    EXPECT_FALSE(finish_fonts(io)) << "once";
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    ASSERT_EQ(w, all_w);
    ASSERT_EQ(h, all_h);
    EXPECT_TRUE(std::equal(all_pixels.begin(), all_pixels.end(), pixels));
    EXPECT_EQ(font(FontFamily::math_it, 21.0f)->FontSize, 21.0f);
    EXPECT_EQ(font(FontFamily::monospace, 17.0f)->FontSize, 17.0f);
    EXPECT_EQ(io.FontDefault, style_font(TextStyle::body));
    gui.frame(*state, shell);
    EXPECT_EQ(early_font_misses(), 0);
  }
}

// Asked for a font that is baked only later, the look-up says so and lends
// the nearest baked one; a family with nothing baked yet borrows the
// proportional family's.
TEST(fonts_test, fonts_asked_for_before_they_are_baked) {
  GuiContext gui;
  ImGuiIO& io = ImGui::GetIO();
  install_fonts(io, FontLoad::first_frame);
  EXPECT_EQ(early_font_misses(), 0);
  EXPECT_EQ(font(FontFamily::bold, 24.0f), font(FontFamily::bold, 26.0f));
  EXPECT_EQ(early_font_misses(), 1);
  EXPECT_EQ(font(FontFamily::math, 15.5f), font(FontFamily::proportional, 14.5f));
  EXPECT_EQ(early_font_misses(), 2);
  finish_fonts(io);
  EXPECT_EQ(font(FontFamily::bold, 24.0f)->FontSize, 24.0f);
  EXPECT_EQ(font(FontFamily::math, 15.5f)->FontSize, 15.5f);
  EXPECT_EQ(early_font_misses(), 2);
}

}  // namespace
}  // namespace zorvik
