// UTF-8 decoding, encoding and validation.
#include "jx/utf8.h"

#include <cstdint>
#include <cstring>

namespace jx {

// Decodes the code point at byte i and moves i past what it used; the caller must keep i below
// s.size(). A malformed lead, a truncated tail or a bad continuation byte yields U+FFFD and
// advances i by exactly one byte, so decoding resumes at the next byte.
char32_t utf8_next(std::string_view s, size_t& i) noexcept {
  const unsigned char b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  const size_t n = utf8_seq_len(b0);
  if (n == 1 || i + n > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The lead byte keeps only its payload bits and each continuation byte adds six more: E2 82 AC
  // gives 0x2, then 0x82, then 0x20AC.
  char32_t c = n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (size_t k = 1; k < n; ++k) {
    const unsigned char b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += n;
  return c;
}

// Chooses one to four bytes by the size of c, so U+20AC takes the three-byte branch and gives E2
// 82 AC.
void utf8_append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

size_t utf8_length(std::string_view s) noexcept {
  size_t n = 0;
  // Counts each byte that is not a continuation byte (10xxxxxx); for well-formed input that equals
  // the number of code points.
  for (unsigned char b : s) n += (b & 0xC0) != 0x80;
  return n;
}

// Returns the byte offset of the first ill-formed sequence, or s.size() when the whole view is
// well-formed.
size_t utf8_invalid_at(std::string_view s) noexcept {
  const char* const begin = s.data();
  const char* const end = begin + s.size();
  const char* p = begin;
  while (p < end) {
    // ASCII runs are the common case: test eight bytes at a time.
    while (end - p >= 8) {
      uint64_t w;
      // memcpy reads the eight bytes regardless of alignment, and any set high bit sends the scan
      // to the byte-by-byte checks.
      std::memcpy(&w, p, 8);
      if (w & 0x8080808080808080ull) break;
      p += 8;
    }
    if (p == end) break;
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x80) {
      ++p;
      continue;
    }
    int n;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    // C0 and C1 could only start overlong two-byte forms, so they fall to the rejecting else along
    // with lone continuation bytes and F5 to FF.
    if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      if (c == 0xE0) lo = 0xA0;  // no overlong forms
      if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0) lo = 0x90;  // no overlong forms
      if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
      return static_cast<size_t>(p - begin);
    }
    if (end - p < n) return static_cast<size_t>(p - begin);
    const auto c1 = static_cast<unsigned char>(p[1]);
    if (c1 < lo || c1 > hi) return static_cast<size_t>(p - begin);
    for (int i = 2; i < n; ++i) {
      if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return static_cast<size_t>(p - begin);
    }
    p += n;
  }
  return s.size();
}

std::vector<char32_t> str_to_chars(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out.push_back(utf8_next(s, i));
  return out;
}

std::string chars_to_string(const char32_t* begin, const char32_t* end) {
  std::string out;
  out.reserve(static_cast<size_t>(end - begin));
  for (const char32_t* p = begin; p != end; ++p) utf8_append(out, *p);
  return out;
}

}  // namespace jx
