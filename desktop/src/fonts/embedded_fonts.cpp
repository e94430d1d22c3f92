// The embedded font files (cmake/embed.cmake stores them in the binary).
#include "zorvik/embedded_fonts.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

extern "C" {
// Each face is a start/size pair. The pairs are read only through kEmbeddedFonts.
extern const unsigned char zorvik_font_dejavu_sans_start[];
extern const uint64_t zorvik_font_dejavu_sans_size;
extern const unsigned char zorvik_font_dejavu_sans_bold_start[];
extern const uint64_t zorvik_font_dejavu_sans_bold_size;
extern const unsigned char zorvik_font_dejavu_sans_mono_start[];
extern const uint64_t zorvik_font_dejavu_sans_mono_size;
extern const unsigned char zorvik_font_dejavu_serif_start[];
extern const uint64_t zorvik_font_dejavu_serif_size;
extern const unsigned char zorvik_font_dejavu_serif_italic_start[];
extern const uint64_t zorvik_font_dejavu_serif_italic_size;
extern const unsigned char zorvik_font_dejavu_serif_bold_start[];
extern const uint64_t zorvik_font_dejavu_serif_bold_size;
}

namespace zorvik {

namespace {

// ORDER FontFace
const std::array<EmbeddedFont, 6> kEmbeddedFonts = {{
    {FontFace::sans,
     "DejaVuSans.ttf",
     {zorvik_font_dejavu_sans_start, zorvik_font_dejavu_sans_size}},
    {FontFace::sans_bold,
     "DejaVuSans-Bold.ttf",
     {zorvik_font_dejavu_sans_bold_start, zorvik_font_dejavu_sans_bold_size}},
    {FontFace::mono,
     "DejaVuSansMono.ttf",
     {zorvik_font_dejavu_sans_mono_start, zorvik_font_dejavu_sans_mono_size}},
    {FontFace::serif,
     "DejaVuSerif.ttf",
     {zorvik_font_dejavu_serif_start, zorvik_font_dejavu_serif_size}},
    {FontFace::serif_italic,
     "DejaVuSerif-Italic.ttf",
     {zorvik_font_dejavu_serif_italic_start, zorvik_font_dejavu_serif_italic_size}},
    {FontFace::serif_bold,
     "DejaVuSerif-Bold.ttf",
     {zorvik_font_dejavu_serif_bold_start, zorvik_font_dejavu_serif_bold_size}},
}};

}  // namespace

// All six faces, in FontFace order.
std::span<const EmbeddedFont> embedded_fonts() { return kEmbeddedFonts; }

std::span<const EmbeddedFont> figure_font_faces() {
  // The first three entries in array order are DejaVu Sans, Sans Bold and Sans Mono. Reordering
  // the array changes which faces the figure rasteriser loads.
  return std::span<const EmbeddedFont>(kEmbeddedFonts).first(3);
}

std::span<const unsigned char> font_bytes(FontFace face) {
  // Indexes by the enumerator's value, so the FontFace order must match the array order.
  return kEmbeddedFonts[static_cast<size_t>(face)].bytes;
}

// Only whole pages inside the span are released: the start is rounded up and the end rounded down.
// Example: with 4096-byte pages, begin 5000 and size 10000 give first 8192 and last 12288, which
// is one page. A span smaller than a page releases nothing.
void release_stored_pages(std::span<const unsigned char> bytes) {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(bytes.data());
  const uintptr_t first = (begin + page - 1) / page * page;
  const uintptr_t last = (begin + bytes.size()) / page * page;
  // The bytes are read-only data of the program file: dropped pages are read
  // again from it, never lost. A refusal only keeps them resident.
  if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void release_font_pages() {
  for (const EmbeddedFont& f : kEmbeddedFonts) release_stored_pages(f.bytes);
}

}  // namespace zorvik
