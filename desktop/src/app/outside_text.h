// Texts that come from outside the program (the clipboard, the command
// line, the window system's characters) made fit for the toolkit.
//
// The toolkit (1.86) decodes UTF-8 without checking where a text ends: a
// text whose last bytes begin a character it does not finish is read past
// its end (a paste of such a clipboard overran the heap), and a byte that
// begins no character ends the text there. So whatever the program did not
// write itself reaches the toolkit as valid UTF-8.
//
// Example:
//   state.ask_text = ui::valid_utf8(*options.ask);
//   ImGui::GetIO().AddInputCharacter(ui::typed_character(c));
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvik::ui {

// `text` with each ill-formed sequence replaced by U+FFFD: a byte that
// begins no character, a character left unfinished (at the end or before
// any other byte), an overlong form, an encoded surrogate, a code point past
// U+10FFFF. One U+FFFD stands for each maximal part of a sequence that could
// have begun a character (the Unicode practice: "\xF0\x9F\x98" is one,
// "\xC0\xAF" two). A NUL becomes U+FFFD as well, since the toolkit's texts
// end at the first. Everything valid is kept as it is, in order.
std::string valid_utf8(std::string_view text);

// A character the window system reports typed, as the toolkit may take it: a
// surrogate or a number past U+10FFFF becomes U+FFFD.
uint32_t typed_character(uint32_t codepoint);

}  // namespace zorvik::ui
