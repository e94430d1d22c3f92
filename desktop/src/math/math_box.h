// The formula typesetter: boxes, their display items, and the layout of a
// checked formula tree (formula_check.h) into a box.
//
// Coordinates: a box has its origin at the left end of its baseline; x grows
// to the right and y downwards, so a point above the baseline has a negative
// y. Lengths are points; every constant of the typesetter is a multiple of
// the current size (the em).
//
// Layout is pure: it reads the tree and the fonts' advance widths through
// MathFonts and returns a box; painting happens later from the box's items
// (show_formula.h). Heights and depths come from letter classes, never from
// the fonts, so tests can lay formulas out against made-up metrics.
//
// Example:
//   MathContext ctx{fonts, white, white};
//   MathBox box = layout_math(tree, ctx, {21, 21, true});
//   // box.width, box.height (above the baseline), box.depth (below)
//
// [SECTION] Boxes and items
// [SECTION] Layout of nodes and rows (math_layout.cpp)
// [SECTION] Constructs (math_constructs.cpp)
// [SECTION] Fences and matrices (math_fences.cpp)
// [SECTION] Display and measurement (formula_display.cpp)
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "jx/json.h"

namespace zorvik::math {

// [SECTION] Boxes and items

// The font families of formula text. ORDER MathFamily
enum class MathFamily : uint8_t {
  math,     // upright: DejaVu Serif, then the proportional faces
  math_it,  // italic: DejaVu Serif Italic, DejaVu Serif, then the proportional faces
  math_bf,  // bold: DejaVu Serif Bold, DejaVu Serif, then the proportional faces
  prose,    // the proportional family of the interface
};

// What layout needs of the fonts: the advance of one unwrapped run, and
// where its baseline lies below the run's top.
class MathFonts {
 public:
  virtual ~MathFonts() = default;
  virtual float run_width(std::string_view text, MathFamily family, float size) const = 0;
  virtual float run_baseline(std::string_view text, MathFamily family, float size) const = 0;
};

struct Point {
  float x = 0, y = 0;
};

// A run of text; `pos` is the top-left corner of the run (its baseline lies
// run_baseline below). Drawn in its own colour.
struct TextItem {
  std::string text;
  MathFamily family;
  float size;
  uint32_t colour;
  Point pos;
};
// The items below are drawn in the formula colour.
struct FilledRect {
  Point min, max;
};
struct Polyline {  // an open path, two or more points
  std::vector<Point> points;
  float stroke;
};
struct Disc {
  Point centre;
  float radius;
};
struct Ring {  // a circle outline
  Point centre;
  float radius;
  float stroke;
};
using MathItem = std::variant<TextItem, FilledRect, Polyline, Disc, Ring>;

struct MathBox {
  std::vector<MathItem> items;  // relative to the box's origin
  float width = 0;              // advance
  float height = 0;             // extent above the baseline
  float depth = 0;              // extent below the baseline
  bool single_letter = false;   // only the box of an "i" node of one character
};

struct MathStyle {
  float size;       // the em of this part of the formula
  float base_size;  // the size of the whole formula; scripts never go below half of it
  bool display;     // full-size fractions, larger big operators, limits above and below
};

// Shared by the whole layout of one formula.
struct MathContext {
  const MathFonts& fonts;
  uint32_t math_colour;   // every text run except prose
  uint32_t prose_colour;  // "t" nodes
};

// Moves every item of `child` by (dx, dy) onto the end of `parent`'s items;
// grows parent's height and depth to cover the child (a child's value that
// is not a number leaves the parent's as it was); leaves parent's width.
void place_box(MathBox& parent, MathBox&& child, float dx, float dy);

// [SECTION] Layout of nodes and rows

// One run of text with letter-class metrics: height 0.74 em when any
// character is tall (upper case, digits, "bdfhklt()[]{}|/∑∏∫√‖⌊⌋⌈⌉ℓ∂"),
// else 0.54 em; depth 0.22 em when any descends ("gjpqyβγζημξρφχψ()[]{}|/,;∫⌊⌋"),
// else 0.02 em.
MathBox layout_text_run(std::string_view text, MathFamily family, float size, uint32_t colour,
                        const MathContext& ctx);
// The box of one node; anything that is not a node gives an empty box.
MathBox layout_math(const jx::json::Value& node, const MathContext& ctx, const MathStyle& style);
// Items side by side with the row's spacing of operators, punctuation and
// function names; items that are not nodes are skipped.
MathBox layout_row(std::span<const jx::json::Value> items, const MathContext& ctx,
                   const MathStyle& style);

// [SECTION] Constructs

// The size of scripts and inner fractions: max(0.71 s, 0.5 base_size).
float script_size(float size, float base_size);
MathBox layout_fraction(const jx::json::Value& numerator, const jx::json::Value& denominator,
                        bool with_bar, const MathContext& ctx, const MathStyle& style);
MathBox layout_root(const jx::json::Value& radicand, const jx::json::Value* index,
                    const MathContext& ctx, const MathStyle& style);
MathBox layout_scripts(const jx::json::Value& base, const jx::json::Value* subscript,
                       const jx::json::Value* superscript, const MathContext& ctx,
                       const MathStyle& style);
MathBox layout_big_operator(std::string_view op, const jx::json::Value* lower,
                            const jx::json::Value* upper, const MathContext& ctx,
                            const MathStyle& style);
MathBox layout_accent(std::string_view name, const jx::json::Value& body, const MathContext& ctx,
                      const MathStyle& style);

// [SECTION] Fences and matrices

// A bracket drawn as a stroked path from `top` above the baseline to
// `bottom` below it, 0.45 em wide; a text it cannot draw is set as a glyph.
MathBox stretched_delimiter(std::string_view text, float top, float bottom, float size,
                            const MathContext& ctx);
// The 17 vertices of a drawn parenthesis; `mirrored` gives ")".
std::vector<Point> paren_points(float top_y, float bottom_y, float width, bool mirrored);
// Delimiters around an already laid-out body: glyphs around one line, drawn
// brackets around taller material.
MathBox layout_fence(std::string_view open, std::string_view close, MathBox&& body, float size,
                     const MathContext& ctx);
// A grid of cells centred on the axis, with always drawn brackets.
MathBox layout_matrix(const jx::json::Value& rows, std::string_view open, std::string_view close,
                      std::string_view alignment, const MathContext& ctx, float size,
                      float base_size);

// [SECTION] Display and measurement

// The formula size of the capability header and the size of its conditions.
inline constexpr float kFormulaSize = 21.0f;
inline constexpr float kConditionSize = 15.5f;

struct FormulaSize {
  float width, height, depth;
};
// Lays `formula` out at `size` (display style) without drawing it: its size,
// or the check's message, or "empty or not finite: {w} x {h}+{d}" when the
// width is not positive or any of the three is not finite.
std::variant<FormulaSize, std::string> measure_formula(const MathFonts& fonts,
                                                       const jx::json::Value& formula, float size);

// The lines of a checked formula in `available_width` points (at least 80):
// one line when it fits; otherwise its segments (the items between spaces of
// at least 0.99 em of a top-level row) filled greedily into lines joined by
// 1-em spaces, each line shrunk to fit but never below 0.7 of the size.
std::vector<MathBox> formula_lines(const jx::json::Value& formula, const MathContext& ctx,
                                   float available_width);

// A condition's formula in `available_width` (at least 80): laid out at
// 15.5 points in text style, and again smaller (not below 11.625) when it
// is wider than that.
MathBox condition_line(const jx::json::Value& formula, const MathContext& ctx,
                       float available_width);

}  // namespace zorvik::math
