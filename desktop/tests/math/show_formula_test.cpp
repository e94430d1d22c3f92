// Formulas in a GUI context without a window: the toolkit's fonts as
// metrics, a header's formula typeset or shown as equation text, a
// condition's formula, and every formula tree of this model's index entry
// checked, typeset and covered by the glyphs of the window's fonts.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <set>

#include "app/fonts.h"
#include "app/shell_fixture.h"
#include "jx/utf8.h"
#include "math/fake_fonts.h"
#include "math/formula_check.h"
#include "math/show_formula.h"

namespace zorvik::math {
namespace {

using testing::parse;
using zorvik::testing::GuiContext;

// Runs `draw` inside a window of one frame; gives the height the window's
// cursor advanced and the vertices added to its draw list.
struct Drawn {
  float height;
  int vertices;
};
Drawn in_window(const std::function<void()>& draw) {
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(600, 800));
  ImGui::Begin("formula");
  const float y0 = ImGui::GetCursorPosY();
  const int v0 = ImGui::GetWindowDrawList()->VtxBuffer.Size;
  draw();
  const Drawn d{ImGui::GetCursorPosY() - y0, ImGui::GetWindowDrawList()->VtxBuffer.Size - v0};
  ImGui::End();
  ImGui::Render();
  return d;
}

TEST(show_formula_test, toolkit_metrics) {
  GuiContext gui;
  const ImGuiMathFonts fonts;
  EXPECT_GT(fonts.run_width("x", MathFamily::math_it, 21), 5.0f);
  EXPECT_NEAR(fonts.run_width("xx", MathFamily::math, 21), 2 * fonts.run_width("x", MathFamily::math, 21),
              1e-3f);
  EXPECT_NEAR(fonts.run_width("x", MathFamily::math, 42), 2 * fonts.run_width("x", MathFamily::math, 21),
              1e-3f);
  for (MathFamily f : {MathFamily::math, MathFamily::math_it, MathFamily::math_bf, MathFamily::prose}) {
    const float b = fonts.run_baseline("x", f, 21);
    // The toolkit sizes a font by its ascent plus descent: DejaVu's ascent
    // is about 0.8 of that.
    EXPECT_GT(b, 0.75f * 21);
    EXPECT_LT(b, 0.85f * 21);
  }
  // The measure of the self-test: letter-class heights whatever the fonts.
  const auto x = measure_formula(fonts, parse(R"~(["i","x"])~"), 21);
  ASSERT_TRUE(std::holds_alternative<FormulaSize>(x));
  EXPECT_FLOAT_EQ(std::get<FormulaSize>(x).height, 11.34f);
  EXPECT_FLOAT_EQ(std::get<FormulaSize>(x).depth, 0.42f);
}

TEST(show_formula_test, typeset_or_equation_text) {
  GuiContext gui;
  CapData bmi;
  bmi.eq = {{"BMI = m/h", 0}, {"2", 1}};
  bmi.math = parse(
      R"~(["g",[["r","BMI"],["o","="],["f",["g",[["i","m"]]],["g",[["^",["i","h"],["g",[["n","2"]]]]]]]]])~");
  const Drawn typeset = in_window([&] { show_formula(bmi, 0x1d1b26); });
  // One line: the fraction's height and depth and 4 points of margin.
  const auto size = std::get<FormulaSize>(measure_formula(ImGuiMathFonts(), *bmi.math, 21));
  // (The toolkit puts the cursor on whole points.)
  EXPECT_NEAR(typeset.height, size.height + size.depth + 4 + ImGui::GetStyle().ItemSpacing.y, 1.0f);
  EXPECT_GT(typeset.vertices, 0);

  CapData text = bmi;
  text.math = parse(R"~(["g",[["i"]]])~");  // fails the check: the pieces are shown
  const Drawn pieces = in_window([&] { show_formula(text, 0x1d1b26); });
  EXPECT_GT(pieces.vertices, 0);
  EXPECT_LT(pieces.height, typeset.height);
  text.math.reset();
  EXPECT_NEAR(in_window([&] { show_formula(text, 0x1d1b26); }).height, pieces.height, 1e-3f);
}

TEST(show_formula_test, condition_formulas) {
  GuiContext gui;
  CapData cap;
  cap.conditions = {parse(R"~("prose")~"), parse(R"~("h > 0")~"), parse(R"~("x")~"), parse(R"~("y")~")};
  cap.cond_math = {std::nullopt, parse(R"~(["g",[["i","h"],["o",">"],["n","0"]]])~"),
                   parse(R"~(["q"])~")};
  bool shown[4] = {};
  in_window([&] {
    for (size_t i = 0; i < 4; ++i) shown[i] = show_condition_formula(cap, i, 0xe8e6ef).has_value();
  });
  EXPECT_FALSE(shown[0]);  // null
  EXPECT_TRUE(shown[1]);
  EXPECT_FALSE(shown[2]);  // fails the check
  EXPECT_FALSE(shown[3]);  // the list is shorter than the conditions
}

// Every code point of the texts of a formula tree.
void collect_text(const jx::json::Value& v, std::set<char32_t>& out) {
  if (v.is_string()) {
    for (size_t i = 0; i < v.text().size();) out.insert(jx::utf8_next(v.text(), i));
  } else if (v.is_array()) {
    for (const jx::json::Value& item : v.items()) collect_text(item, out);
  }
}

// The index entry's trees: every "math" a "g" node, every tree passing the
// check and typesetting with the window's fonts, and no character drawn as
// the fonts' replacement box. (The self-test repeats the first two.)
TEST(show_formula_test, every_formula_of_the_index_entry) {
  GuiContext gui;
  ImGui::NewFrame();
  const ModelIndexEntry* entry = model_index_entry(kModelId);
  ASSERT_NE(entry, nullptr);
  const ImGuiMathFonts fonts;
  ImFont* math_font = font(FontFamily::math, 21);
  ImFont* italic_font = font(FontFamily::math_it, 21);
  for (const auto& [key, cap] : entry->caps) {
    SCOPED_TRACE(key);
    std::vector<std::pair<const jx::json::Value*, float>> trees;
    if (cap.math) {
      EXPECT_EQ(cap.math->is_array() && !cap.math->items().empty() ? cap.math->items()[0].text() : "",
                "g")
          << "math is a \"g\" node";
      trees.emplace_back(&*cap.math, kFormulaSize);
    }
    if (!cap.cond_math.empty()) {
      EXPECT_EQ(cap.cond_math.size(), cap.conditions.size()) << "one cond_math entry per condition";
    }
    for (const auto& c : cap.cond_math) {
      if (c) trees.emplace_back(&*c, kConditionSize);
    }
    for (const auto& [tree, size] : trees) {
      const auto r = measure_formula(fonts, *tree, size);
      if (const auto* error = std::get_if<std::string>(&r)) ADD_FAILURE() << *error;
      std::set<char32_t> chars;
      collect_text(*tree, chars);
      for (char32_t c : chars) {
        if (c < 0x20) continue;
        EXPECT_TRUE(math_font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr &&
                    italic_font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr)
            << "U+" << std::hex << static_cast<uint32_t>(c) << " has no glyph in the formula fonts";
      }
    }
  }
  ImGui::EndFrame();
}

}  // namespace
}  // namespace zorvik::math
