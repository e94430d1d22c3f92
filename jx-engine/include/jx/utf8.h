// UTF-8 walking: texts are UTF-8 everywhere; positions, lengths and widths
// the language shows are in code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace jx {

// Decodes the code point at byte i and advances i past it. Texts inside the
// engine are valid UTF-8; a stray byte decodes as U+FFFD and advances by one.
char32_t utf8_next(std::string_view s, size_t& i) noexcept;
// Byte length of the sequence that starts with lead byte b (1 for a stray byte).
inline size_t utf8_seq_len(unsigned char b) noexcept {
  return b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
}
// Appends the UTF-8 bytes of code point c (at most U+10FFFF).
void utf8_append(std::string& out, char32_t c);
size_t utf8_length(std::string_view s) noexcept;
// The byte offset of the first byte that does not begin a well-formed
// sequence (overlong forms, encoded surrogates and code points past U+10FFFF
// are ill-formed), or s.size() when the whole text is well formed.
size_t utf8_invalid_at(std::string_view s) noexcept;

// The code points of a text, in order.
std::vector<char32_t> str_to_chars(std::string_view s);
// The UTF-8 text of a run of code points.
std::string chars_to_string(const char32_t* begin, const char32_t* end);
inline std::string chars_to_string(const std::vector<char32_t>& v) {
  return chars_to_string(v.data(), v.data() + v.size());
}

}  // namespace jx
