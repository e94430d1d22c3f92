// The window's font set baked into the GUI toolkit's atlas.
#include "app/fonts.h"

#include <imgui.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "hvnc/data.h"
#include "zorvik/embedded_fonts.h"

namespace zorvik {

namespace {

// The sizes (points) each family is baked at: every size a panel asks for.
constexpr float kProportionalSizes[] = {12.0f, 13.5f, 14.0f, 14.5f, 16.0f};
constexpr float kMonospaceSizes[] = {14.0f, 17.0f};
constexpr float kBoldSizes[] = {11.5f, 14.5f, 15.0f, 17.0f, 19.0f, 22.0f, 24.0f, 26.0f};
constexpr float kMathSizes[] = {15.5f, 21.0f};

struct FamilySpec {
  FontFamily family;
  std::array<FontFace, 3> faces;  // fallback order
  int face_count;
  std::span<const float> sizes;
};

// ORDER FontFamily
const FamilySpec kFamilies[] = {
    {FontFamily::proportional, {FontFace::sans}, 1, kProportionalSizes},
    {FontFamily::monospace, {FontFace::mono, FontFace::sans}, 2, kMonospaceSizes},
    {FontFamily::bold, {FontFace::sans_bold, FontFace::sans}, 2, kBoldSizes},
    {FontFamily::math, {FontFace::serif, FontFace::sans}, 2, kMathSizes},
    {FontFamily::math_it, {FontFace::serif_italic, FontFace::serif, FontFace::sans}, 3, kMathSizes},
    {FontFamily::math_bf, {FontFace::serif_bold, FontFace::serif, FontFace::sans}, 3, kMathSizes},
};

// Characters the interface itself writes beyond the documents' own.
constexpr const char* kInterfaceText = "☀☾·—…•↑↓−×÷±≤≥≈≠°µ²³⁻¹√∞∑∫∂ΔλμπστωΩ";

// Blocks a typed value or a unit is likely to use: Latin, Greek,
// punctuation, super- and subscripts. (Every symbol the documents write is
// added from their text; a wider set would make the atlas much larger.)
constexpr ImWchar kExtraRanges[] = {0x0100, 0x017F, 0x0370, 0x03FF, 0x2000,
                                    0x206F, 0x2070, 0x209F, 0};

struct BakedFont {
  FontFamily family;
  float size;
  ImFont* font;
};

struct FontBook {
  ImVector<ImWchar> ranges;  // must outlive the atlas build
  std::vector<BakedFont> fonts;
};

FontBook* book() { return static_cast<FontBook*>(ImGui::GetIO().UserData); }

void add_text(ImFontGlyphRangesBuilder& b, std::string_view text) {
  b.AddText(text.data(), text.data() + text.size());
}

}  // namespace

void install_fonts(ImGuiIO& io) {
  uninstall_fonts(io);
  auto* fb = new FontBook;
  io.UserData = fb;

  ImFontGlyphRangesBuilder ranges;
  ranges.AddRanges(io.Fonts->GetGlyphRangesDefault());
  ranges.AddRanges(kExtraRanges);
  add_text(ranges, kInterfaceText);
  add_text(ranges, hvnc::catalogue_json());
  add_text(ranges, hvnc::index_json());
  add_text(ranges, hvnc::pack_json());
  ranges.BuildRanges(&fb->ranges);

  io.Fonts->Clear();
  for (const FamilySpec& family : kFamilies) {
    for (float size : family.sizes) {
      ImFont* font = nullptr;
      for (int i = 0; i < family.face_count; ++i) {
        std::span<const unsigned char> bytes = font_bytes(family.faces[i]);
        ImFontConfig cfg;
        cfg.FontDataOwnedByAtlas = false;  // the bytes live in the program
        cfg.MergeMode = i > 0;             // later faces only fill glyphs the first lacks
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        font = io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), size, &cfg,
                                              fb->ranges.Data);
      }
      fb->fonts.push_back(BakedFont{family.family, size, font});
    }
  }
  io.Fonts->Build();
  io.FontDefault = font(FontFamily::proportional, style_size(TextStyle::body));
}

void uninstall_fonts(ImGuiIO& io) {
  delete static_cast<FontBook*>(io.UserData);
  io.UserData = nullptr;
}

ImFont* font(FontFamily family, float size) {
  FontBook* fb = book();
  ImFont* best = nullptr;
  float best_gap = INFINITY;
  if (fb != nullptr) {
    for (const BakedFont& f : fb->fonts) {
      if (f.family != family) continue;
      const float gap = std::fabs(f.size - size);
      if (gap < best_gap) {
        best = f.font;
        best_gap = gap;
      }
    }
  }
  return best != nullptr ? best : ImGui::GetFont();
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
  return kFamilies[static_cast<int>(family)].sizes;
}

}  // namespace zorvik
