// The embedded font files (cmake/embed.cmake stores them in the binary).
#include "zorvik/embedded_fonts.h"

extern "C" {
extern const unsigned char zorvik_font_dejavu_sans_start[];
extern const uint64_t zorvik_font_dejavu_sans_size;
extern const unsigned char zorvik_font_dejavu_sans_bold_start[];
extern const uint64_t zorvik_font_dejavu_sans_bold_size;
extern const unsigned char zorvik_font_dejavu_sans_mono_start[];
extern const uint64_t zorvik_font_dejavu_sans_mono_size;
}

namespace zorvik {

namespace {

// ORDER FontFace
const std::array<EmbeddedFont, 3> kEmbeddedFonts = {{
    {FontFace::sans, "DejaVuSans.ttf", {zorvik_font_dejavu_sans_start, zorvik_font_dejavu_sans_size}},
    {FontFace::sans_bold, "DejaVuSans-Bold.ttf",
     {zorvik_font_dejavu_sans_bold_start, zorvik_font_dejavu_sans_bold_size}},
    {FontFace::mono, "DejaVuSansMono.ttf", {zorvik_font_dejavu_sans_mono_start, zorvik_font_dejavu_sans_mono_size}},
}};

}  // namespace

std::span<const EmbeddedFont> embedded_fonts() { return kEmbeddedFonts; }

std::span<const unsigned char> font_bytes(FontFace face) { return kEmbeddedFonts[static_cast<size_t>(face)].bytes; }

}  // namespace zorvik
