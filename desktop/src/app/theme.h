// The toolkit's looks: the light and the dark theme in the program's
// colours, and the sizes of its text styles and spacings.
#pragma once

struct ImGuiStyle;

namespace zorvik {

// Height of interactive widgets (buttons, fields, the spinner), points.
inline constexpr float kInteractHeight = 26.0f;

// Puts the toolkit into the dark or the light theme with the program's
// colours; then set_text_styles. From then on only this call changes the
// theme.
void apply_theme(bool dark);

// Spacing between items 8 x 7, padding in buttons 10 x 5 (so interactive
// widgets are 26 points high). The text styles' sizes live with the fonts.
void set_text_styles(ImGuiStyle& style);

}  // namespace zorvik
