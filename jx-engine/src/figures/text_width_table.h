// The generated table of glyph advances behind text_width (see
// text_width_table.cpp and its generator).
#pragma once

#include <cstddef>
#include <cstdint>

namespace jx::figures::detail {

inline constexpr double kFontUnitsPerEm = 2048;

struct GlyphAdvance {
  char32_t code;
  uint16_t sans, bold, mono;  // font units
};

// Sorted by code point; Basic Latin U+0020..U+007E comes first, contiguous.
extern const GlyphAdvance kGlyphAdvances[];
extern const size_t kGlyphAdvanceCount;

}  // namespace jx::figures::detail
