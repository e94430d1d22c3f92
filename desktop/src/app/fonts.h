// The window's font set: the embedded DejaVu faces baked into the GUI
// toolkit's atlas as the families and sizes the panels ask for by name.
//
// A family is an ordered fallback list of faces: a glyph missing from the
// first face is taken from the next. Each (family, size) pair the panels
// use is baked once at start; a size that was not baked is served by the
// nearest baked one of its family, drawn at the asked size.
//
// Example:
//   zorvik::install_fonts(ImGui::GetIO());
//   ImGui::PushFont(zorvik::font(zorvik::FontFamily::bold, 17));
#pragma once

#include <span>

struct ImFont;
struct ImGuiIO;

namespace zorvik {

enum class FontFamily {
  proportional,  // DejaVu Sans
  monospace,     // DejaVu Sans Mono, then DejaVu Sans
  bold,          // DejaVu Sans Bold, then DejaVu Sans
  math,          // DejaVu Serif, then DejaVu Sans
  math_it,       // DejaVu Serif Italic, DejaVu Serif, then DejaVu Sans
  math_bf,       // DejaVu Serif Bold, DejaVu Serif, then DejaVu Sans
};

// The toolkit's named text styles.
enum class TextStyle { heading, body, button, small, monospace };

// Registers the faces and families in the context's font atlas (replacing
// what it held) and makes Body the default font. Once per context, before
// its first frame.
void install_fonts(ImGuiIO& io);
// Releases what install_fonts kept for the context (its atlas keeps working
// until the context is destroyed).
void uninstall_fonts(ImGuiIO& io);

// The baked font of the family nearest to `size` points, of the current
// context.
ImFont* font(FontFamily family, float size);
// The font of a text style and its size in points.
ImFont* style_font(TextStyle style);
float style_size(TextStyle style);

// The sizes baked for a family, ascending (for tests).
std::span<const float> baked_sizes(FontFamily family);

}  // namespace zorvik
