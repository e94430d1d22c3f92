// The window's font set: the embedded DejaVu faces baked into the GUI
// toolkit's atlas as the families and sizes the panels ask for by name.
//
// A family is an ordered fallback list of faces: a glyph missing from the
// first face is taken from the next. Each (family, size) pair the panels
// use is baked once at start; a size that was not baked is served by the
// nearest baked one of its family, drawn at the asked size.
//
// The atlas holds every face's bytes once, where the program stores them
// (no copies), and only the glyphs its texts can need: the text families
// (proportional, monospace, bold) every character a typed value, a unit or
// any document of the program may hold; the formula families the characters
// a formula may hold. A window that starts at home may bake only what its
// first frame draws with, and the rest right after that frame
// (FontLoad::first_frame, then finish_fonts).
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

// How much install_fonts bakes before it returns.
enum class FontLoad {
  all,          // every family and size with all its glyphs
  first_frame,  // only the fonts the home page and the bars draw with, and
                // only the characters their texts hold; finish_fonts bakes
                // the rest
};

// Registers the faces and families in the context's font atlas (replacing
// what it held), builds the atlas and makes Body the default font. Once per
// context, before its first frame. The atlas texture is the caller's to
// upload (the atlas's alpha is all it holds).
void install_fonts(ImGuiIO& io, FontLoad load = FontLoad::all);
// Bakes what install_fonts(FontLoad::first_frame) left out, between two
// frames. True when the atlas was rebuilt: its texture must be uploaded
// again. Fonts handed out before stay valid.
bool finish_fonts(ImGuiIO& io);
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
// How often font() was asked, since install_fonts, for a font that
// finish_fonts had yet to bake (for tests: the home page's first frame
// asks for none).
int early_font_misses();

}  // namespace zorvik
