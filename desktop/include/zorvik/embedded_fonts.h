// The font files stored in the program: the window's font set and the figure
// rasteriser read the same bytes, embedded once at build time.
//
// Example:
//   std::span<const unsigned char> sans = zorvik::font_bytes(zorvik::FontFace::sans);
//   // 759,720 bytes of DejaVu Sans Book 2.37
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zorvik {

// ORDER FontFace: kEmbeddedFonts in embedded_fonts.cpp. The first three are
// the figure faces.
enum class FontFace : uint8_t { sans, sans_bold, mono, serif, serif_italic, serif_bold };

struct EmbeddedFont {
  FontFace face;
  std::string_view file_name;  // the file it was read from, e.g. "DejaVuSans.ttf"
  std::span<const unsigned char> bytes;
};

// Every face, in FontFace order.
std::span<const EmbeddedFont> embedded_fonts();
// The three faces figures are drawn with: sans, sans_bold, mono.
std::span<const EmbeddedFont> figure_font_faces();
std::span<const unsigned char> font_bytes(FontFace face);

// Lets the system take back the memory pages of `bytes`, read-only data
// stored in the program file (whole pages inside it only). The bytes stay
// readable: a later read brings them back from the program file.
void release_stored_pages(std::span<const unsigned char> bytes);

// release_stored_pages of every face's bytes. For after baking, when nothing
// reads them until the next bake.
void release_font_pages();

}  // namespace zorvik
