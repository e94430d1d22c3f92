// Formulas in the window: the toolkit's fonts as the typesetter's metrics,
// the painting of a laid-out box, a capability's formula in its header and
// a condition's formula in the conditions list.
//
// All of it runs on the UI thread inside a toolkit frame (or, for
// ImGuiMathFonts, inside any run of a context with the program's fonts).
#pragma once

#include <imgui.h>

#include <optional>
#include <vector>

#include "math/math_box.h"
#include "zorvik/catalogue.h"

namespace zorvik::math {

// The baked fonts of the current toolkit context: "math", "math-it",
// "math-bf" and the proportional family.
class ImGuiMathFonts final : public MathFonts {
 public:
  float run_width(std::string_view text, MathFamily family, float size) const override;
  float run_baseline(std::string_view text, MathFamily family, float size) const override;
};

// Adds the shapes of `items` at `origin` (the left end of the box's baseline,
// screen coordinates): text in its own colour, the other shapes in `colour`.
void paint_math_items(ImDrawList* painter, ImVec2 origin, const std::vector<MathItem>& items,
                      ImU32 colour);

// The record's formula at the cursor, across the available width: typeset
// when its "math" tree passes the check (broken into lines and shrunk when
// too wide), else its equation pieces as text. `colour` is 0xRRGGBB.
void show_formula(const CapData& record, uint32_t colour);

// The formula of condition `index` of the record at the cursor, when it has
// one that passes the check: the screen y of the middle of its rectangle.
// Nothing (and nothing drawn) otherwise.
std::optional<float> show_condition_formula(const CapData& record, size_t index, uint32_t colour);

}  // namespace zorvik::math
