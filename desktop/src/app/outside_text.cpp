// Texts from outside the program made valid UTF-8 for the toolkit.
#include "app/outside_text.h"

#include <unicode/utf8.h>

#include "jx/utf8.h"

namespace zorvik::ui {

std::string valid_utf8(std::string_view text) {
  // Most texts are valid and hold no NUL: they are copied as they are.
  if (jx::utf8_invalid_at(text) == text.size() && text.find('\0') == std::string_view::npos)
    return std::string(text);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int64_t length = static_cast<int64_t>(text.size());
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (int64_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, i, length, c);  // advances past the maximal ill-formed part
    jx::utf8_append(out, c == 0 ? 0xFFFD : static_cast<char32_t>(c));
  }
  return out;
}

uint32_t typed_character(uint32_t codepoint) {
  const bool surrogate = codepoint >= 0xD800 && codepoint <= 0xDFFF;
  return surrogate || codepoint > 0x10FFFF ? 0xFFFD : codepoint;
}

}  // namespace zorvik::ui
