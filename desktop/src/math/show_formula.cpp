// Formulas drawn with the GUI toolkit.
#include "math/show_formula.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "app/fonts.h"
#include "app/ui.h"
#include "math/formula_check.h"

namespace zorvik::math {

namespace {

// Maps the typesetter's families to the program's fonts; prose uses the proportional family.
FontFamily family_font(MathFamily family) {
  switch (family) {
    case MathFamily::math:
      return FontFamily::math;
    case MathFamily::math_it:
      return FontFamily::math_it;
    case MathFamily::math_bf:
      return FontFamily::math_bf;
    case MathFamily::prose:
      return FontFamily::proportional;
  }
  // Reached only for a value outside the listed enumerators.
  return FontFamily::math;
}

}  // namespace

float ImGuiMathFonts::run_width(std::string_view text, MathFamily family, float size) const {
  ImFont* f = font(family_font(family), size);
  // No width limit and no wrap width, so this is the x extent of the run as one line. The explicit
  // end pointer means the view needs no terminator.
  return f->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

float ImGuiMathFonts::run_baseline(std::string_view, MathFamily family, float size) const {
  // The toolkit sets every run on its font's ascent below the run's top.
  ImFont* f = font(family_font(family), size);
  // The ascent is scaled from the font's baked size to the requested one. For example, ascent 18
  // at baked size 20 gives 11.88 at size 13.2.
  return f->Ascent * size / f->FontSize;
}

void paint_math_items(ImDrawList* painter, ImVec2 origin, const std::vector<MathItem>& items,
                      ImU32 colour) {
  // Item positions are relative to the box's baseline origin.
  auto at = [&](Point p) { return ImVec2(origin.x + p.x, origin.y + p.y); };
  for (const MathItem& item : items) {
    if (const auto* t = std::get_if<TextItem>(&item)) {
      painter->AddText(font(family_font(t->family), t->size), t->size, at(t->pos), t->colour,
                       t->text.data(), t->text.data() + t->text.size());
    } else if (const auto* r = std::get_if<FilledRect>(&item)) {
      painter->AddRectFilled(at(r->min), at(r->max), colour);
    } else if (const auto* l = std::get_if<Polyline>(&item)) {
      // `!(stroke > 0)` also rejects a NaN stroke. Lines with fewer than two points are skipped as
      // well.
      if (!(l->stroke > 0) || l->points.size() < 2) continue;
      ImVector<ImVec2> points;
      points.reserve(static_cast<int>(l->points.size()));
      for (Point p : l->points) points.push_back(at(p));
      painter->AddPolyline(points.Data, points.Size, colour, ImDrawFlags_None, l->stroke);
    } else if (const auto* d = std::get_if<Disc>(&item)) {
      painter->AddCircleFilled(at(d->centre), d->radius, colour);
    } else if (const auto* g = std::get_if<Ring>(&item)) {
      // A segment count of 0 leaves the circle's smoothness to the toolkit.
      painter->AddCircle(at(g->centre), g->radius, colour, 0, g->stroke);
    }
  }
}

namespace {

// Reserves a hover-only rectangle of `width` x `height` at the cursor and,
// when any of it is visible, paints `box` with its baseline `baseline`
// below the rectangle's top, clipped to the rectangle grown by 2 points.
// Gives the rectangle.
ImRect paint_box_item(const MathBox& box, float width, float height, float baseline,
                      ImU32 colour) {
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const ImRect rect(pos, ImVec2(pos.x + width, pos.y + height));
  // The layout space is claimed before the visibility test, so an off-screen formula still takes
  // its height and the layout below it does not move.
  ImGui::ItemSize(rect.GetSize());
  if (!ImGui::ItemAdd(rect, 0)) return rect;  // scrolled out of view
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // The 2-point margin keeps glyph overhang at the rectangle's edges from being cut off.
  dl->PushClipRect(ImVec2(rect.Min.x - 2, rect.Min.y - 2), ImVec2(rect.Max.x + 2, rect.Max.y + 2),
                   true);
  paint_math_items(dl, ImVec2(rect.Min.x, rect.Min.y + baseline), box.items, colour);
  dl->PopClipRect();
  return rect;
}

// The equation pieces as one wrapping text: raised and lowered pieces
// smaller, at the top and the bottom of their line.
void equation_text(const CapData& record, ImU32 colour) {
  std::vector<ui::Section> sections;
  sections.reserve(record.eq.size());
  for (const EquationPiece& p : record.eq) {
    ui::Section s{p.text, font(FontFamily::proportional, 20.0f), 20.0f, colour};
    s.align = ui::VAlign::center;
    // Placement 1 is raised to the line's top and 2 is lowered to its bottom, both at 13.2 points.
    // Any other value is centred at 20.
    if (p.placement == 1 || p.placement == 2) {
      s.font = font(FontFamily::proportional, 13.2f);
      s.size = 13.2f;
      s.align = p.placement == 1 ? ui::VAlign::top : ui::VAlign::bottom;
    }
    sections.push_back(s);
  }
  ui::rich_text(sections, ui::available_width(), 0);
}

}  // namespace

void show_formula(const CapData& record, uint32_t colour) {
  const ImU32 c = ui::col(colour);
  const float available = ui::available_width();
  // A record without a math tree, or one whose tree check_formula reports on, is shown as equation
  // text instead.
  if (!record.math || check_formula(*record.math)) {
    equation_text(record, c);
    return;
  }
  const ImGuiMathFonts fonts;
  const MathContext ctx{fonts, c, c};
  // At least 80 points is given for line breaking, even in a narrower column.
  const float a = std::max(available, 80.0f);
  for (const MathBox& line : formula_lines(*record.math, ctx, a)) {
    // The rectangle leaves 2 points above the height and 2 below the depth, with the baseline 2
    // below its top. For example, height 14 and depth 4 give a 22-point rectangle with the
    // baseline at 16. The width is capped at the breaking width.
    paint_box_item(line, std::min(line.width, a), line.height + line.depth + 4, 2 + line.height, c);
  }
}

std::optional<float> show_condition_formula(const CapData& record, size_t index, uint32_t colour) {
  // An index out of range and a condition without a formula both give nothing, the same as a
  // formula that fails the check.
  if (index >= record.cond_math.size() || !record.cond_math[index]) return std::nullopt;
  const jx::json::Value& formula = *record.cond_math[index];
  if (check_formula(formula)) return std::nullopt;
  const ImU32 c = ui::col(colour);
  const ImGuiMathFonts fonts;
  const MathContext ctx{fonts, c, c};
  const float d = std::max(ui::available_width(), 80.0f);
  const MathBox box = condition_line(formula, ctx, d);
  const ImRect rect =
      paint_box_item(box, std::min(box.width, d), box.height + box.depth + 2, 1 + box.height, c);
  // The margins are 1 point here. The middle is taken from the reserved rectangle even when it was
  // scrolled out of view.
  return (rect.Min.y + rect.Max.y) / 2;
}

}  // namespace zorvik::math
