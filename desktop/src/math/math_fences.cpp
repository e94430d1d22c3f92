// Brackets sized to their content (drawn as stroked paths around tall
// material) and matrices, whose brackets are always drawn.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "math/math_box.h"
#include "math/math_nodes.h"

namespace zorvik::math {

using jx::json::Value;

// [SECTION] Drawn delimiters

std::vector<Point> paren_points(float top_y, float bottom_y, float width, bool mirrored) {
  // The parenthesis is a sine bulge sampled at 17 evenly spaced heights. "(" has its ends at 0.7 w
  // and its middle at 0.25 w; ")" has them at 0.3 w and 0.75 w.
  std::vector<Point> points;
  points.reserve(17);
  for (int i = 0; i <= 16; ++i) {
    const float q = static_cast<float>(i) / 16;
    const float bulge = 0.45f * width * std::sin(std::numbers::pi_v<float> * q);
    const float x = mirrored ? 0.3f * width + bulge : 0.7f * width - bulge;
    points.push_back({x, top_y + q * (bottom_y - top_y)});
  }
  return points;
}

namespace {

// The curve goes 0 to 1 with zero slope at both ends, so the brace's arm and point meet the
// straight stem without a kink.
float smoothstep(float q) { return q * q * (3 - 2 * q); }

// The brace's x (in widths) at distance sigma from its middle (0 at the
// point, 1 at the ends): arms curl out to 0.82 at the ends, the point
// reaches 0.08 in the middle, straight stems at 0.45 between.
float brace_profile(float sigma) {
  // In the outer 18% of each half the arm curls from 0.45 out to 0.82 at the end. In the inner 18%
  // the stem moves in to the point at 0.08.
  if (sigma > 0.82f) return 0.45f + 0.37f * smoothstep((sigma - 0.82f) / 0.18f);
  if (sigma < 0.18f) return 0.45f - 0.37f * smoothstep((0.18f - sigma) / 0.18f);
  return 0.45f;
}

std::vector<Point> brace_points(float yt, float yb, float w, bool closing) {
  std::vector<Point> points;
  points.reserve(49);
  const float ym = (yb + yt) / 2;
  const float half = 0.5f * (yb - yt);
  for (int i = 0; i <= 48; ++i) {
    const float y = yt + (static_cast<float>(i) / 48) * (yb - yt);
    // For a zero-height span every point counts as an end, which avoids dividing by zero.
    const float sigma = half > 0 ? std::min(std::fabs(y - ym) / half, 1.0f) : 1.0f;
    const float f = brace_profile(sigma);
    // A closing brace mirrors the profile: ends at 0.18 w, point at 0.92 w.
    points.push_back({(closing ? 1 - f : f) * w, y});
  }
  return points;
}

}  // namespace

MathBox stretched_delimiter(std::string_view text, float top, float bottom, float size,
                            const MathContext& ctx) {
  // The box is 0.45 em wide and spans top and bottom exactly for every drawn shape. The stroke is
  // never under 1.3 points.
  const float w = 0.45f * size;
  const float stroke = std::max(0.075f * size, 1.3f);
  // top is a distance above the baseline, so its y is negative.
  const float yt = -top, yb = bottom, ym = (yb + yt) / 2;
  MathBox box;
  box.width = w;
  box.height = top;
  box.depth = bottom;
  auto path = [&](std::vector<Point> points) {
    box.items.emplace_back(Polyline{std::move(points), stroke});
  };
  if (text == "(" || text == ")") {
    path(paren_points(yt, yb, w, text == ")"));
  } else if (text == "[") {
    // Square brackets have their stem at 0.35 w with serifs out to 0.8 w; the ceiling and floor
    // brackets keep only the top or the bottom serif.
    path({{0.8f * w, yt}, {0.35f * w, yt}, {0.35f * w, yb}, {0.8f * w, yb}});
  } else if (text == "]") {
    path({{0.2f * w, yt}, {0.65f * w, yt}, {0.65f * w, yb}, {0.2f * w, yb}});
  } else if (text == "⌈") {
    path({{0.8f * w, yt}, {0.35f * w, yt}, {0.35f * w, yb}});
  } else if (text == "⌊") {
    path({{0.35f * w, yt}, {0.35f * w, yb}, {0.8f * w, yb}});
  } else if (text == "⌉") {
    path({{0.2f * w, yt}, {0.65f * w, yt}, {0.65f * w, yb}});
  } else if (text == "⌋") {
    path({{0.65f * w, yt}, {0.65f * w, yb}, {0.2f * w, yb}});
  } else if (text == "{" || text == "}") {
    path(brace_points(yt, yb, w, text == "}"));
  } else if (text == "|") {
    path({{0.5f * w, yt}, {0.5f * w, yb}});
  } else if (text == "‖") {
    path({{0.35f * w, yt}, {0.35f * w, yb}});
    path({{0.65f * w, yt}, {0.65f * w, yb}});
  } else if (text == "⟨") {
    // The angle's apex is at the middle of the span, ym, which is not the axis.
    path({{0.8f * w, yt}, {0.25f * w, ym}, {0.8f * w, yb}});
  } else if (text == "⟩") {
    path({{0.2f * w, yt}, {0.75f * w, ym}, {0.2f * w, yb}});
  } else {
    // Nothing to draw for it: the glyph, unstretched.
    return layout_text_run(text, MathFamily::math, size, ctx.math_colour, ctx);
  }
  return box;
}

// [SECTION] Fences

MathBox layout_fence(std::string_view open, std::string_view close, MathBox&& body, float size,
                     const MathContext& ctx) {
  const float s = size;
  // Only material taller than 1.15 em gets drawn brackets. One run of text is at most 0.96 em
  // (0.74 + 0.22), so it keeps glyphs.
  const bool tall = body.height + body.depth > 1.15f * s;
  const float gap = (tall ? 0.10f : 0.04f) * s;
  // Drawn brackets reach 0.08 em past the body, and past a tall letter's extent when the body is
  // shallower.
  const float top = 0.08f * s + std::max(body.height, 0.74f * s);
  const float bottom = 0.08f * s + std::max(body.depth, 0.22f * s);
  auto delimiter = [&](std::string_view text) {
    // A missing delimiter leaves 0.05 em of blank space.
    if (text.empty()) {
      MathBox empty;
      empty.width = 0.05f * s;
      return empty;
    }
    return tall ? stretched_delimiter(text, top, bottom, s, ctx)
                : layout_text_run(text, MathFamily::math, s, ctx.math_colour, ctx);
  };
  MathBox box;
  float x = 0.0f;
  auto append = [&](MathBox&& part) {
    const float w = part.width;
    place_box(box, std::move(part), x, 0.0f);
    x += w;
  };
  append(delimiter(open));
  x += gap;
  append(std::move(body));
  x += gap;
  append(delimiter(close));
  box.width = x;
  return box;
}

// [SECTION] Matrices

MathBox layout_matrix(const Value& rows, std::string_view open, std::string_view close,
                      std::string_view alignment, const MathContext& ctx, float size,
                      float base_size) {
  const float s = size;
  const MathStyle cell_style{s, base_size, false};  // cells keep the full size

  // Every cell laid out, row by row; an element that is no list is an empty row.
  std::vector<std::vector<MathBox>> cells;
  // A rows value that is not a list gives no cells: an empty, zero-width grid.
  if (rows.is_array()) {
    cells.resize(rows.items().size());
    for (size_t r = 0; r < rows.items().size(); ++r) {
      const Value& row = rows.items()[r];
      if (!row.is_array()) continue;
      cells[r].reserve(row.items().size());
      for (const Value& cell : row.items()) cells[r].push_back(layout_math(cell, ctx, cell_style));
    }
  }

  // The column count is the longest row's length; shorter rows leave their last columns empty.
  size_t n = 0;
  for (const auto& row : cells) n = std::max(n, row.size());
  std::vector<float> column(n, 0.0f);
  for (const auto& row : cells) {
    for (size_t j = 0; j < row.size(); ++j) column[j] = std::max(column[j], row[j].width);
  }
  const bool left = alignment == "l";
  const bool right_left = alignment == "rl";
  // Column gaps: "l" puts 1 em after every column. "rl" pairs the columns, 1 em after even ones
  // and none after odd ones, so a right-aligned column meets its left-aligned partner. Any other
  // alignment puts 0.8 em after every column.
  auto gap_after = [&](size_t j) {
    if (left) return s;
    if (right_left) return j % 2 == 0 ? s : 0.0f;
    return 0.8f * s;
  };

  std::vector<float> ascent(cells.size()), descent(cells.size());
  const float row_gap = 0.28f * s;
  float total = 0.0f;
  for (size_t r = 0; r < cells.size(); ++r) {
    // Every row is at least 0.7 em high and 0.2 em deep, even when it is empty.
    ascent[r] = 0.7f * s;
    descent[r] = 0.2f * s;
    for (const MathBox& c : cells[r]) {
      ascent[r] = std::max(ascent[r], c.height);
      descent[r] = std::max(descent[r], c.depth);
    }
    total += ascent[r] + descent[r] + (r > 0 ? row_gap : 0.0f);
  }
  // Example: two rows of tall letters at s = 21 have ascent 15.54 and descent 4.62 each, so total
  // = 2 × 20.16 + 5.88 = 46.2, top = 23.1 + 6.3 = 29.4, and the depth is 16.8.
  const float top = 0.5f * total + 0.3f * s;  // the grid is centred on the axis

  MathBox grid;
  float c = 0.0f;
  for (size_t r = 0; r < cells.size(); ++r) {
    // c is the top of row r, measured down from the grid's top edge.
    const float baseline = c - top + ascent[r];
    float x = 0.0f;
    for (size_t j = 0; j < cells[r].size(); ++j) {
      MathBox& cell = cells[r][j];
      float a = (column[j] - cell.width) / 2;
      if (left) a = 0.0f;
      if (right_left) a = j % 2 == 0 ? column[j] - cell.width : 0.0f;
      place_box(grid, std::move(cell), x + a, baseline);
      x += column[j];
      if (j + 1 < n) x += gap_after(j);
    }
    c += ascent[r] + descent[r] + row_gap;
  }
  float width = 0.0f;
  // The gaps come only between columns, so the width has no trailing gap.
  for (size_t j = 0; j < n; ++j) width += column[j] + (j + 1 < n ? gap_after(j) : 0.0f);
  grid.width = width;
  // The row minimums count even when the cells are smaller, so empty rows still take up room.
  grid.height = std::max(grid.height, top);
  grid.depth = std::max(grid.depth, total - top);
  if (open.empty() && close.empty()) return grid;

  MathBox box;
  float x = 0.0f;
  // The brackets reach 0.06 em beyond the grid's extent.
  const float bracket_top = grid.height + 0.06f * s, bracket_bottom = grid.depth + 0.06f * s;
  auto append = [&](MathBox&& part) {
    const float w = part.width;
    place_box(box, std::move(part), x, 0.0f);
    x += w;
  };
  if (!open.empty()) append(stretched_delimiter(open, bracket_top, bracket_bottom, s, ctx));
  // The 0.18 em margin stays even on a side whose bracket is empty.
  x += 0.18f * s;
  append(std::move(grid));
  x += 0.18f * s;
  if (!close.empty()) append(stretched_delimiter(close, bracket_top, bracket_bottom, s, ctx));
  box.width = x;
  return box;
}

}  // namespace zorvik::math
