// Small helpers the figure files share: character counts, Unicode white
// space and trimming, joined word lists, and the coercion of an entered
// input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/coerced.h"
#include "jx/figure_data.h"
#include "jx/figure_svg.h"

namespace jx::figures::detail {

// Characters (code points) of a UTF-8 text.
size_t char_count(std::string_view s) noexcept;
// The Unicode White_Space property.
bool is_white(char32_t c) noexcept;
// Without Unicode white space at both ends / at the end.
std::string_view trim_white(std::string_view s) noexcept;
std::string_view trim_white_end(std::string_view s) noexcept;
// The first n characters of s (all of s when it is shorter).
std::string_view first_chars(std::string_view s, size_t n) noexcept;
// The parts with `sep` between each two ("a, b, c").
std::string join(const std::vector<std::string>& parts, std::string_view sep);

// The entered input coerced by the declaration of its FigureInput (the first
// with its symbol); none without one, without a spec, or when coercion
// refuses the value.
std::optional<CoercedValue> coerce_entered(const FigureContext& context, const NamedInput& input);

// The plane with equal scale across and up over these values (NaN ignored):
// the ranges centred, the larger one (at least 1e-300) times 1.16 high and
// 408/234 of that wide, an empty window pushed apart; x maps to 96..504 and
// y to 278..44.
std::pair<PlotAxis, PlotAxis> equal_scale_axes(const std::vector<double>& xs, const std::vector<double>& ys);

// The least room between two neighbouring tick or category labels.
inline constexpr double kLabelGap = 4;

// Whether the labels first, first + step, first + 2 step, ... keep kLabelGap
// apart, label i centred at centres[i] and widths[i] wide.
bool labels_apart(const std::vector<double>& centres, const std::vector<double>& widths, size_t first, size_t step);

// An end past the largest double is the largest double.
inline double finite_end(double v) {
  return std::clamp(v, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

// lo and hi moved apart by `fraction` of their distance on each side; the
// ends stay finite (a distance past the largest double is taken halved, an
// end past it is the largest double).
void pad_range(double& lo, double& hi, double fraction);

// The anchor position at which a text of this width lies within [lo, hi]:
// x itself when it does, else moved inwards just enough; a text wider than
// the room starts at lo. Anchors "start", "middle" and "end".
double fit_anchor_x(double x, double width, std::string_view anchor, double lo, double hi);

// A title of at most max_chars characters and no wider than max_width:
// itself when it fits; else cut after a whole word and ended with "...",
// keeping its unit (a last parenthesised part); by characters only when not
// even one word fits.
std::string shorten_title(std::string_view title, TextStyle style, double max_width, size_t max_chars);

}  // namespace jx::figures::detail
