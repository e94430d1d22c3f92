// The figure rasteriser: librsvg + cairo, with text from a private fontconfig
// configuration that holds exactly the three embedded DejaVu faces.
//
// These libraries (and the thirty-odd they pull in) are opened when the
// first figure is drawn, not when the program starts: the window's first
// frame does not wait for them to load, and a session that draws no figure
// never maps them.
//
// Fonts reach fontconfig as files: each embedded face is copied once into an
// anonymous memory file (memfd) and named by its /proc/self/fd path, which
// stays open for the life of the process. Generic families map to those
// faces (serif and sans-serif to DejaVu Sans, monospace to DejaVu Sans Mono)
// and DejaVu Sans is the last resort of every family list, so no system font
// is ever used and figures look the same on every machine.
//
// [SECTION] The rasteriser's libraries
// [SECTION] Font configuration
// [SECTION] Rasterising
#include <cairo.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "zorvik/figure_raster.h"
#include "jx/float_cast.h"
#include "zorvik/embedded_fonts.h"

namespace zorvik {

namespace {

// [SECTION] The rasteriser's libraries

// ORDER kRasterLibraries
enum RasterLibrary { kFontconfig, kGobject, kCairo, kPangoFt2, kPangoCairo, kRsvg };
constexpr const char* kRasterLibraries[] = {"libfontconfig.so.1",   "libgobject-2.0.so.0",
                                            "libcairo.so.2",        "libpangoft2-1.0.so.0",
                                            "libpangocairo-1.0.so.0", "librsvg-2.so.2"};

// Every function the rasteriser calls, with the library that has it.
#define ZORVIK_RASTER_FUNCTIONS(X)                         \
  X(kFontconfig, FcConfigCreate)                           \
  X(kFontconfig, FcConfigParseAndLoadFromMemory)           \
  X(kFontconfig, FcConfigAppFontAddFile)                   \
  X(kGobject, g_object_unref)                              \
  X(kCairo, cairo_image_surface_create)                    \
  X(kCairo, cairo_image_surface_get_data)                  \
  X(kCairo, cairo_image_surface_get_stride)                \
  X(kCairo, cairo_surface_status)                          \
  X(kCairo, cairo_surface_flush)                           \
  X(kCairo, cairo_surface_destroy)                         \
  X(kCairo, cairo_create)                                  \
  X(kCairo, cairo_scale)                                   \
  X(kCairo, cairo_destroy)                                 \
  X(kPangoFt2, pango_fc_font_map_set_config)               \
  X(kPangoCairo, pango_cairo_font_map_new_for_font_type)   \
  X(kPangoCairo, pango_cairo_font_map_set_default)         \
  X(kRsvg, rsvg_handle_new_from_data)                      \
  X(kRsvg, rsvg_handle_get_intrinsic_size_in_pixels)       \
  X(kRsvg, rsvg_handle_get_intrinsic_dimensions)           \
  X(kRsvg, rsvg_handle_render_document)

struct RasterLibs {
#define ZORVIK_DECLARE(library, name) decltype(&::name) name = nullptr;
  ZORVIK_RASTER_FUNCTIONS(ZORVIK_DECLARE)
#undef ZORVIK_DECLARE
};

// The libraries, opened once and never closed; null when one of them or
// one of its functions is missing (then no figure is drawn).
const RasterLibs* raster_libs() {
  static const RasterLibs* const libs = []() -> const RasterLibs* {
    void* handles[std::size(kRasterLibraries)];
    for (size_t i = 0; i < std::size(kRasterLibraries); ++i) {
      handles[i] = dlopen(kRasterLibraries[i], RTLD_NOW | RTLD_LOCAL);
      if (handles[i] == nullptr) return nullptr;
    }
    static RasterLibs l;
    bool found = true;
#define ZORVIK_RESOLVE(library, name)                                                    \
  l.name = reinterpret_cast<decltype(l.name)>(dlsym(handles[library], #name)); \
  found = found && l.name != nullptr;
    ZORVIK_RASTER_FUNCTIONS(ZORVIK_RESOLVE)
#undef ZORVIK_RESOLVE
    return found ? &l : nullptr;
  }();
  return libs;
}

// [SECTION] Font configuration

constexpr const char* kFontAliases = R"(<?xml version="1.0"?>
<fontconfig>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
)";

// A font file's bytes as a path fontconfig and FreeType can open; the memory
// file is never closed.
bool add_memory_font(const RasterLibs& lib, FcConfig* config, const EmbeddedFont& font) {
  const int fd = memfd_create(std::string(font.file_name).c_str(), MFD_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < font.bytes.size()) {
    const ssize_t n = write(fd, font.bytes.data() + done, font.bytes.size() - done);
    if (n <= 0) {
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  return lib.FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
}

struct FigureFonts {
  FcConfig* config = nullptr;
  bool complete = false;
};

// Built once, shared read-only by every rasterising thread, never freed.
// Needs the libraries.
const FigureFonts& figure_fonts(const RasterLibs& lib) {
  static const FigureFonts fonts = [&] {
    FigureFonts f;
    f.config = lib.FcConfigCreate();
    bool ok = lib.FcConfigParseAndLoadFromMemory(f.config, reinterpret_cast<const FcChar8*>(kFontAliases),
                                                 FcTrue) == FcTrue;
    for (const EmbeddedFont& font : figure_font_faces()) ok = add_memory_font(lib, f.config, font) && ok;
    f.complete = ok;
    return f;
  }();
  return fonts;
}

// librsvg lays text out with pango's default font map of the calling thread;
// give this thread one over the figure fonts, once.
// (A font map of the FreeType font type is a fontconfig font map: the
// casts are those of pango's own cast macros, without their type checks.)
void use_figure_fonts_on_this_thread(const RasterLibs& lib) {
  thread_local bool installed = false;
  if (installed) return;
  PangoFontMap* map = lib.pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (map == nullptr) return;
  lib.pango_fc_font_map_set_config(reinterpret_cast<PangoFcFontMap*>(map), figure_fonts(lib).config);
  lib.pango_cairo_font_map_set_default(reinterpret_cast<PangoCairoFontMap*>(map));
  lib.g_object_unref(map);
  installed = true;
}

struct HandleRef {
  const RasterLibs& lib;
  RsvgHandle* h = nullptr;
  ~HandleRef() {
    if (h != nullptr) lib.g_object_unref(h);
  }
};

struct SurfaceRef {
  const RasterLibs& lib;
  cairo_surface_t* s = nullptr;
  ~SurfaceRef() {
    if (s != nullptr) lib.cairo_surface_destroy(s);
  }
};

struct CairoRef {
  const RasterLibs& lib;
  cairo_t* c = nullptr;
  ~CairoRef() {
    if (c != nullptr) lib.cairo_destroy(c);
  }
};

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

bool figure_fonts_ready() {
  const RasterLibs* lib = raster_libs();
  return lib != nullptr && figure_fonts(*lib).complete;
}

// [SECTION] Rasterising

std::string swap_dark_greys(std::string text) {
  replace_all(text, "#85828f", "#b4b1bf");
  replace_all(text, "#7f7c8a", "#b9b6c4");
  replace_all(text, "#8a8794", "#a19eac");
  return text;
}

uint32_t raster_side(float units, float pixel_scale) {
  const float scaled = std::ceil(units * pixel_scale);
  return std::clamp<uint32_t>(jx::saturating_cast<uint32_t>(scaled), 1, kMaxRasterSide);  // NaN: 1
}

namespace {

// kStraight[alpha][c]: the straight value of premultiplied channel c at an
// alpha below 255: c / (alpha / 255) + 0.5 in doubles, clamped to 0..255
// and truncated (a colour over no alpha is infinite: 255; 0/0 gives 0).
// Evaluated once per pair when the program is compiled, with the same IEEE
// double arithmetic as at run time, so that each pixel costs only integer
// look-ups. (Exact integer rounding, (510 c + alpha) / (2 alpha), differs
// on 38 ties that the doubles round down.)
using StraightTable = std::array<std::array<uint8_t, 256>, 255>;
constexpr StraightTable make_straight_table() {
  StraightTable t{};
  for (int c = 1; c < 256; ++c) t[0][c] = 255;
  for (int alpha = 1; alpha < 255; ++alpha) {
    const double a = alpha / 255.0;
    for (int c = 0; c < 256; ++c) {
      const double v = c / a + 0.5;
      t[alpha][c] = jx::saturating_cast<uint8_t>(v);
    }
  }
  return t;
}
constexpr StraightTable kStraight = make_straight_table();

}  // namespace

void straight_rgba(uint32_t argb, uint8_t out[4]) {
  const uint32_t alpha = argb >> 24;
  const uint8_t r = static_cast<uint8_t>(argb >> 16), g = static_cast<uint8_t>(argb >> 8),
                b = static_cast<uint8_t>(argb);
  out[3] = static_cast<uint8_t>(alpha);
  if (alpha == 255) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    return;
  }
  const std::array<uint8_t, 256>& row = kStraight[alpha];
  out[0] = row[r];
  out[1] = row[g];
  out[2] = row[b];
}

std::optional<RasterImage> rasterize_figure(std::string_view svg, bool dark, float pixel_scale) {
  if (svg.empty()) return std::nullopt;
  std::string text = sanitize_figure_svg(svg);
  if (dark) text = swap_dark_greys(std::move(text));

  const RasterLibs* libs = raster_libs();
  if (libs == nullptr) return std::nullopt;
  const RasterLibs& lib = *libs;
  figure_fonts(lib);
  use_figure_fonts_on_this_thread(lib);

  // No base file or URI: the document can reference nothing outside itself.
  HandleRef handle{lib};
  handle.h = lib.rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), nullptr);
  if (handle.h == nullptr) return std::nullopt;

  gdouble width_units = 0, height_units = 0;
  if (!lib.rsvg_handle_get_intrinsic_size_in_pixels(handle.h, &width_units, &height_units)) {
    gboolean has_viewbox = FALSE;
    RsvgRectangle viewbox{};
    lib.rsvg_handle_get_intrinsic_dimensions(handle.h, nullptr, nullptr, nullptr, nullptr, &has_viewbox, &viewbox);
    if (has_viewbox) {
      width_units = viewbox.width;
      height_units = viewbox.height;
    }
  }
  const uint32_t width = raster_side(static_cast<float>(width_units), pixel_scale);
  const uint32_t height = raster_side(static_cast<float>(height_units), pixel_scale);

  SurfaceRef surface{lib};
  surface.s = lib.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  if (lib.cairo_surface_status(surface.s) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  {
    CairoRef cr{lib};
    cr.c = lib.cairo_create(surface.s);
    lib.cairo_scale(cr.c, pixel_scale, pixel_scale);
    const RsvgRectangle viewport{0, 0, width_units, height_units};
    if (!lib.rsvg_handle_render_document(handle.h, cr.c, &viewport, nullptr)) return std::nullopt;
  }
  lib.cairo_surface_flush(surface.s);

  RasterImage image;
  image.width = width;
  image.height = height;
  // Zero-filled: a fully transparent pixel, most of a figure, is already
  // right and is skipped.
  image.pixels.resize(static_cast<size_t>(width) * height * 4);
  const unsigned char* data = lib.cairo_image_surface_get_data(surface.s);
  const int stride = lib.cairo_image_surface_get_stride(surface.s);
  uint8_t* out = image.pixels.data();
  for (uint32_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (uint32_t x = 0; x < width; ++x, out += 4) {
      if (row[x] != 0) straight_rgba(row[x], out);
    }
  }
  return image;
}

}  // namespace zorvik
