// Figure rasterising: an SVG document of the figure code becomes a straight
// RGBA image for a theme and a pixel scale, drawn by librsvg and cairo with
// text from the three embedded DejaVu faces only (a private fontconfig
// configuration; the system's fonts are never consulted).
//
// The work, in order: a text pass that keeps extreme coordinates away from
// the rasteriser (sanitize_figure_svg), the dark theme's grey swap, parsing
// (no base file or URI: a document can load nothing from outside), rendering
// onto a transparent canvas of at most 4096 x 4096 pixels, and conversion of
// cairo's premultiplied ARGB to packed straight RGBA.
//
// Any number of threads may rasterise at once: the font configuration is
// built once and only read; each rasterising thread installs its own pango
// font map on first use.
//
// Example:
//   std::optional<zorvik::RasterImage> img = zorvik::rasterize_figure(svg, /*dark=*/true, 2.0f);
//   // 1040 x 680 pixels for a 520 x 340 document; none when the text is not SVG
//
// [SECTION] Rasterising
// [SECTION] The text pass
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

// [SECTION] Rasterising

// One rasterised figure: rows top to bottom, 4 bytes per pixel (R, G, B, A),
// straight alpha, no row padding.
struct RasterImage {
  std::vector<uint8_t> pixels;  // width * height * 4
  uint32_t width = 0;           // 1 to 4096
  uint32_t height = 0;          // 1 to 4096
};

inline constexpr uint32_t kMaxRasterSide = 4096;

// None for an empty text or one that the SVG reader rejects.
std::optional<RasterImage> rasterize_figure(std::string_view svg, bool dark, float pixel_scale);

// The dark theme's swap of the style sheet's three greys (plain, case-
// sensitive text replacement; the alpha forms change with their grey).
std::string swap_dark_greys(std::string text);

// Pixels of a document side at a scale: the side times the scale in 32-bit
// float arithmetic, rounded up, then 1 to 4096 (NaN and negatives give 1).
uint32_t raster_side(float units, float pixel_scale);

// One premultiplied cairo pixel (0xAARRGGBB) as straight R, G, B, A;
// fully transparent pixels come out as (0, 0, 0, 0).
void straight_rgba(uint32_t argb, uint8_t out[4]);

// Makes sure the shared font configuration is built (it is built by the
// first rasterisation otherwise). True when the three faces loaded.
bool figure_fonts_ready();

// [SECTION] The text pass

// Every double-quoted attribute value after a space and a positional name
// (d, x, y, r, cx, cy, x1, y1, x2, y2, rx, ry, width, height, points) has its
// numbers clamped to +-100000; path data of absolute moves and lines with a
// coordinate beyond 3000 is clipped to the view box widened by 4000.
std::string sanitize_figure_svg(std::string_view text);
// Numbers of magnitude above 100000 clamped; infinite ones written "0".
std::string clamp_numbers(std::string_view value);
// An "M"/"L" path clipped (Liang-Barsky) to x -4000..4520, y -4000..4340.
std::string clip_path_data(std::string_view value);
// Two decimals, trailing zeros and point removed: 4520, 9.04, -0.
std::string short_number_text(double x);

}  // namespace zorvik
