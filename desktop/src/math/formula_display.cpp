// Measuring a formula, and breaking a capability's formula into lines that
// fit the header; the drawing itself is show_formula.cpp's.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "jx/num.h"
#include "math/formula_check.h"
#include "math/math_box.h"
#include "math/math_nodes.h"

namespace zorvik::math {

using jx::json::Value;

namespace {

// The shortest text that reads back as the same 32-bit float, in plain
// notation ("0", "11.34", "inf"); "NaN" whatever its sign bit.
std::string float_text(float x) {
  if (std::isnan(x)) return "NaN";
  char buf[64];  // the widest float in plain notation has 40 characters
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

constexpr float kMinWidth = 80.0f;        // the narrowest width a formula is given
constexpr float kBreakSpace = 0.99f;      // ems of a space where a line may break
constexpr float kSmallestScale = 0.7f;    // of the size, for a line too wide
constexpr float kSmallestCondition = 11.625f;

}  // namespace

std::variant<FormulaSize, std::string> measure_formula(const MathFonts& fonts,
                                                       const Value& formula, float size) {
  if (std::optional<std::string> fault = check_formula(formula)) return *std::move(fault);
  const MathContext ctx{fonts, 0xffffffffu, 0xffffffffu};
  const MathBox box = layout_math(formula, ctx, MathStyle{size, size, true});
  if (!std::isfinite(box.width) || !std::isfinite(box.height) || !std::isfinite(box.depth) ||
      !(box.width > 0)) {
    return "empty or not finite: " + float_text(box.width) + " x " + float_text(box.height) + "+" +
           float_text(box.depth);
  }
  return FormulaSize{box.width, box.height, box.depth};
}

namespace {

// A run of the formula's top-level items, laid out as one row.
using Segment = std::span<const Value>;

bool is_break_space(const Value& item) {
  if (node_tag(item) != "s") return false;
  const Value* em = node_arg(item, 0);
  if (em == nullptr || !em->is_number()) return false;
  const std::optional<double> x = jx::parse_decimal_double(em->text());
  return x && *x >= kBreakSpace;
}

// Lays a line of segments out as the row ["g", [seg, ["s", 1], seg, ...]]
// would be: a 1-em space between segments, nothing else between them.
MathBox layout_line(std::span<const Segment> segments, const MathContext& ctx, float size) {
  const MathStyle style{size, size, true};
  MathBox line;
  float x = 0.0f;
  for (size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) x += size;
    MathBox part = layout_row(segments[i], ctx, style);
    const float w = part.width;
    place_box(line, std::move(part), x, 0.0f);
    x += w;
  }
  line.width = x;
  return line;
}

}  // namespace

std::vector<MathBox> formula_lines(const Value& formula, const MathContext& ctx,
                                   float available_width) {
  const float a = std::max(available_width, kMinWidth);
  const float size = kFormulaSize;
  const MathStyle style{size, size, true};
  std::vector<MathBox> lines;
  MathBox whole = layout_math(formula, ctx, style);
  if (a >= whole.width) {
    lines.push_back(std::move(whole));
    return lines;
  }

  // Segments: the items between break spaces of a top-level row.
  std::vector<Segment> segments;
  const Value* list = node_tag(formula) == "g" ? node_arg(formula, 0) : nullptr;
  if (list != nullptr && list->is_array()) {
    const std::span<const Value> items = list->items();
    size_t begin = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      if (is_break_space(items[i]) && i > begin) {
        segments.push_back(items.subspan(begin, i - begin));
        begin = i + 1;  // the space itself is dropped
      }
    }
    if (begin < items.size()) segments.push_back(items.subspan(begin));
  } else {
    segments.push_back(std::span<const Value>(&formula, 1));
  }

  // Fill lines greedily; a 1-em space joins two segments of a line.
  std::vector<std::vector<Segment>> filled(1);
  float w_line = 0.0f;
  for (const Segment& seg : segments) {
    const float w = layout_row(seg, ctx, style).width;
    if (!filled.back().empty() && size + w_line + w > a) {
      filled.emplace_back();
      w_line = 0.0f;
    }
    if (!filled.back().empty()) w_line += size;
    filled.back().push_back(seg);
    w_line += w;
  }
  for (const auto& segs : filled) {
    if (segs.empty()) continue;
    MathBox line = layout_line(segs, ctx, size);
    if (line.width > a) {
      const float f = std::max(a / line.width, kSmallestScale) * size;
      line = layout_line(segs, ctx, f);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

MathBox condition_line(const Value& formula, const MathContext& ctx, float available_width) {
  const float d = std::max(available_width, kMinWidth);
  MathBox box = layout_math(formula, ctx, MathStyle{kConditionSize, kConditionSize, false});
  if (box.width > d) {
    const float f = std::max(kConditionSize * d / box.width, kSmallestCondition);
    box = layout_math(formula, ctx, MathStyle{f, f, false});
  }
  return box;
}

}  // namespace zorvik::math
