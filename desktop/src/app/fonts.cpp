// The window's font set baked into the GUI toolkit's atlas.
//
// [SECTION] Families, sizes and glyph sets
// [SECTION] Adding faces without copies
// [SECTION] Install and finish
// [SECTION] Look-up
#include "app/fonts.h"

#include <imgui.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "hvnc/data.h"
#include "zorvik/embedded_fonts.h"

namespace zorvik {

namespace {

// [SECTION] Families, sizes and glyph sets

// The sizes (points) each family is baked at: every size a panel asks for.
constexpr float kProportionalSizes[] = {12.0f, 13.5f, 14.0f, 14.5f, 16.0f};
constexpr float kMonospaceSizes[] = {14.0f, 17.0f};
constexpr float kBoldSizes[] = {11.5f, 14.5f, 15.0f, 17.0f, 19.0f, 22.0f, 24.0f, 26.0f};
constexpr float kMathSizes[] = {15.5f, 21.0f};

// Which characters a family's fonts are baked with.
enum class GlyphSet {
  text,     // anything a panel writes or a user types
  formula,  // what a typeset formula may hold
};

struct FamilySpec {
  FontFamily family;
  std::array<FontFace, 3> faces;  // fallback order
  int face_count;
  std::span<const float> sizes;
  GlyphSet glyphs;
};

// ORDER FontFamily
const FamilySpec kFamilies[] = {
    {FontFamily::proportional, {FontFace::sans}, 1, kProportionalSizes, GlyphSet::text},
    {FontFamily::monospace, {FontFace::mono, FontFace::sans}, 2, kMonospaceSizes, GlyphSet::text},
    {FontFamily::bold, {FontFace::sans_bold, FontFace::sans}, 2, kBoldSizes, GlyphSet::text},
    {FontFamily::math, {FontFace::serif, FontFace::sans}, 2, kMathSizes, GlyphSet::formula},
    {FontFamily::math_it,
     {FontFace::serif_italic, FontFace::serif, FontFace::sans},
     3,
     kMathSizes,
     GlyphSet::formula},
    {FontFamily::math_bf,
     {FontFace::serif_bold, FontFace::serif, FontFace::sans},
     3,
     kMathSizes,
     GlyphSet::formula},
};

const FamilySpec& family_spec(FontFamily family) { return kFamilies[static_cast<int>(family)]; }

// What the home page and the two bars draw with: the fonts a window that
// starts at home bakes before its first frame. (A test runs that frame and
// checks that it asks for nothing else.)
struct FontKey {
  FontFamily family;
  float size;
};
constexpr FontKey kFirstFrameFonts[] = {
    {FontFamily::proportional, 12.0f}, {FontFamily::proportional, 13.5f},
    {FontFamily::proportional, 14.0f}, {FontFamily::proportional, 14.5f},
    {FontFamily::bold, 11.5f},         {FontFamily::bold, 15.0f},
    {FontFamily::bold, 19.0f},         {FontFamily::bold, 26.0f},
};

bool in_first_frame(FontFamily family, float size) {
  for (const FontKey& k : kFirstFrameFonts) {
    if (k.family == family && k.size == size) return true;
  }
  return false;
}

// Characters the interface itself writes beyond the documents' own (U+FFFD
// stands for the bytes of a pasted text that are not UTF-8; with it, it is
// also the glyph of a character no font has).
constexpr const char* kInterfaceText = "☀☾·—…•↑↓−×÷±≤≥≈≠°µ²³⁻¹√∞∑∫∂ΔλμπστωΩ\uFFFD";

// Blocks a typed value or a unit is likely to use: Latin, Greek,
// punctuation, super- and subscripts. (Every symbol the documents write is
// added from their text; a wider set would make the atlas much larger.)
constexpr ImWchar kExtraRanges[] = {0x0100, 0x017F, 0x0370, 0x03FF, 0x2000,
                                    0x206F, 0x2070, 0x209F, 0};

// A formula holds the documents' own characters (its text comes from the
// model's index entry), Latin, Greek, and the symbols the typesetter lays
// out as operators, fences, big operators and primes.
constexpr ImWchar kFormulaRanges[] = {0x0020, 0x00FF, 0x0370, 0x03FF, 0};
constexpr const char* kFormulaSymbols = "−·×÷±∓∩∪∖∧∨⊕⊗⊙∘∗∙⊔∑∏∫∬∭∮∯√‖⌊⌋⌈⌉⟨⟩ℓ∂′″‴∞≈≠≤≥";

constexpr ImWchar kPrintableAscii[] = {0x0020, 0x007E, 0};

// Every character beyond ASCII that `text` holds (printable ASCII is in
// every glyph set already). Skipping ASCII bytes makes this several times
// faster than the builder's AddText over the 650 kB of documents.
void add_wide_chars(ImFontGlyphRangesBuilder& b, std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    if (static_cast<unsigned char>(*p) < 0x80) {
      ++p;
      continue;
    }
    unsigned int c = 0;
    const int n = ImTextCharFromUtf8(&c, p, end);
    if (c <= IM_UNICODE_CODEPOINT_MAX) b.AddChar(static_cast<ImWchar>(c));
    p += n > 0 ? n : 1;
  }
}

// [SECTION] Adding faces without copies

// One face of a font. The toolkit copies a face's bytes into every font it
// is added to, even when the caller keeps them (FontDataOwnedByAtlas =
// false asks for that copy); 41 fonts would hold about 26 MB of copies.
// The atlas takes the bytes as they are when it believes it owns them, so
// the flag is set for the add and cleared at once: the font then reads the
// program's own bytes, and the atlas never frees them.
void add_face(ImFontAtlas& atlas, FontFace face, float size, bool merge, const ImWchar* ranges) {
  const std::span<const unsigned char> bytes = font_bytes(face);
  ImFontConfig cfg;
  cfg.FontData = const_cast<unsigned char*>(bytes.data());
  cfg.FontDataSize = static_cast<int>(bytes.size());
  cfg.FontDataOwnedByAtlas = true;
  cfg.SizePixels = size;
  cfg.GlyphRanges = ranges;
  cfg.MergeMode = merge;  // later faces only fill glyphs the first lacks
  cfg.OversampleH = 2;
  cfg.OversampleV = 1;
  atlas.AddFont(&cfg);
  atlas.ConfigData.back().FontDataOwnedByAtlas = false;
}

// [SECTION] Install and finish

struct BakedFont {
  FontFamily family;
  float size;
  ImFont* font;  // null until baked
};

struct FontBook {
  // The glyph ranges must outlive every build of the atlas.
  ImVector<ImWchar> first_frame_ranges;
  ImVector<ImWchar> text_ranges;
  ImVector<ImWchar> formula_ranges;
  std::vector<BakedFont> fonts;
  bool pending = false;
  int early_misses = 0;

  const ImWchar* ranges(FontFamily family) const {
    return family_spec(family).glyphs == GlyphSet::text ? text_ranges.Data : formula_ranges.Data;
  }
};

FontBook* book() { return static_cast<FontBook*>(ImGui::GetIO().UserData); }

void add_font(ImFontAtlas& atlas, BakedFont& f, const ImWchar* ranges) {
  const FamilySpec& family = family_spec(f.family);
  for (int i = 0; i < family.face_count; ++i) add_face(atlas, family.faces[i], f.size, i > 0, ranges);
  f.font = atlas.Fonts.back();
}

// The characters the home page can show: the interface's own and those of
// the catalogue, whose names and summaries it writes.
void build_first_frame_ranges(FontBook& fb) {
  ImFontGlyphRangesBuilder first;
  first.AddRanges(kPrintableAscii);
  add_wide_chars(first, kInterfaceText);
  add_wide_chars(first, hvnc::catalogue_json());
  first.BuildRanges(&fb.first_frame_ranges);
}

// The glyph sets of the finished atlas.
void build_final_ranges(FontBook& fb) {
  // Beyond ASCII: the interface's and the documents' characters, which
  // both sets hold (the builders copy them).
  ImFontGlyphRangesBuilder documents;
  add_wide_chars(documents, kInterfaceText);
  add_wide_chars(documents, hvnc::catalogue_json());
  add_wide_chars(documents, hvnc::index_json());
  ImVector<ImWchar> document_ranges;
  documents.BuildRanges(&document_ranges);

  ImFontGlyphRangesBuilder text;
  text.AddRanges(ImGui::GetIO().Fonts->GetGlyphRangesDefault());
  text.AddRanges(kExtraRanges);
  text.AddRanges(document_ranges.Data);
  add_wide_chars(text, hvnc::pack_json());
  text.BuildRanges(&fb.text_ranges);

  ImFontGlyphRangesBuilder formula;
  formula.AddRanges(kFormulaRanges);
  add_wide_chars(formula, kFormulaSymbols);
  formula.AddRanges(document_ranges.Data);
  formula.BuildRanges(&fb.formula_ranges);
}

}  // namespace

void install_fonts(ImGuiIO& io, FontLoad load) {
  uninstall_fonts(io);
  auto* fb = new FontBook;
  io.UserData = fb;
  if (load == FontLoad::all) {
    build_final_ranges(*fb);
  } else {
    build_first_frame_ranges(*fb);
  }

  for (const FamilySpec& family : kFamilies) {
    for (float size : family.sizes)
      fb->fonts.push_back(BakedFont{family.family, size, nullptr});
  }

  ImFontAtlas& atlas = *io.Fonts;
  atlas.Clear();
  for (BakedFont& f : fb->fonts) {
    if (load == FontLoad::all) {
      add_font(atlas, f, fb->ranges(f.family));
    } else if (in_first_frame(f.family, f.size)) {
      add_font(atlas, f, fb->first_frame_ranges.Data);
    }
  }
  atlas.Build();
  fb->pending = load != FontLoad::all;
  // The faces are not read again once every font is baked.
  if (!fb->pending) release_font_pages();
  io.FontDefault = font(FontFamily::proportional, style_size(TextStyle::body));
}

bool finish_fonts(ImGuiIO& io) {
  FontBook* fb = static_cast<FontBook*>(io.UserData);
  if (fb == nullptr || !fb->pending) return false;
  ImFontAtlas& atlas = *io.Fonts;
  build_final_ranges(*fb);
  // The early fonts get their full glyph sets; the atlas bakes every font
  // again on build, and keeps the font objects.
  for (ImFontConfig& cfg : atlas.ConfigData) {
    for (const BakedFont& f : fb->fonts) {
      if (f.font != nullptr && cfg.DstFont == f.font) cfg.GlyphRanges = fb->ranges(f.family);
    }
  }
  for (BakedFont& f : fb->fonts) {
    if (f.font == nullptr) add_font(atlas, f, fb->ranges(f.family));
  }
  // The atlas places glyphs in the order of its faces: put them in the
  // families' order (each font's faces stay together, its first face
  // first), so that the atlas is the one a single build makes.
  auto rank = [&](const ImFontConfig& cfg) {
    for (size_t i = 0; i < fb->fonts.size(); ++i) {
      if (fb->fonts[i].font == cfg.DstFont) return i;
    }
    return fb->fonts.size();
  };
  std::vector<ImFontConfig> faces(atlas.ConfigData.begin(), atlas.ConfigData.end());
  std::stable_sort(faces.begin(), faces.end(),
                   [&](const ImFontConfig& a, const ImFontConfig& b) { return rank(a) < rank(b); });
  std::copy(faces.begin(), faces.end(), atlas.ConfigData.begin());
  atlas.Build();
  fb->pending = false;
  release_font_pages();
  return true;
}

void uninstall_fonts(ImGuiIO& io) {
  delete static_cast<FontBook*>(io.UserData);
  io.UserData = nullptr;
}

// [SECTION] Look-up

namespace {

// The font of `family` nearest to `size`, among all or among those baked.
const BakedFont* nearest_font(const FontBook& fb, FontFamily family, float size, bool baked) {
  const BakedFont* nearest = nullptr;
  for (const BakedFont& f : fb.fonts) {
    if (f.family != family || (baked && f.font == nullptr)) continue;
    if (nearest == nullptr || std::fabs(f.size - size) < std::fabs(nearest->size - size))
      nearest = &f;
  }
  return nearest;
}

}  // namespace

ImFont* font(FontFamily family, float size) {
  FontBook* fb = book();
  if (fb == nullptr) return ImGui::GetFont();
  const BakedFont* f = nearest_font(*fb, family, size, false);
  if (f != nullptr && f->font != nullptr) return f->font;
  // Not baked yet: the nearest baked one of the family stands in, else the
  // proportional family's.
  ++fb->early_misses;
  f = nearest_font(*fb, family, size, true);
  if (f == nullptr) f = nearest_font(*fb, FontFamily::proportional, size, true);
  return f != nullptr ? f->font : ImGui::GetFont();
}

float style_size(TextStyle style) {
  switch (style) {
    case TextStyle::heading:
      return 22.0f;
    case TextStyle::body:
      return 14.5f;
    case TextStyle::button:
      return 14.0f;
    case TextStyle::small:
      return 12.0f;
    case TextStyle::monospace:
      return 14.0f;
  }
  return 14.5f;
}

ImFont* style_font(TextStyle style) {
  switch (style) {
    case TextStyle::heading:
      return font(FontFamily::bold, style_size(style));
    case TextStyle::monospace:
      return font(FontFamily::monospace, style_size(style));
    default:
      return font(FontFamily::proportional, style_size(style));
  }
}

std::span<const float> baked_sizes(FontFamily family) {
  return family_spec(family).sizes;
}

int early_font_misses() {
  const FontBook* fb = book();
  return fb != nullptr ? fb->early_misses : 0;
}

}  // namespace zorvik
