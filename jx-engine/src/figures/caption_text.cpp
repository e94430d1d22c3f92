// Words of figure titles, axes, legends and captions: cutting with an
// ellipsis, first-letter case, parenthetical remarks and quantity labels.
// Lengths are characters, never bytes.
#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>
#include <string_view>
#include <vector>

#include "figure_util.h"
#include "jx/figure_data.h"
#include "jx/utf8.h"

namespace jx::figures {

namespace detail {

size_t char_count(std::string_view s) noexcept {
  size_t n = 0;
  for (unsigned char b : s) n += (b & 0xC0) != 0x80;
  return n;
}

bool is_white(char32_t c) noexcept { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

std::string_view trim_white_end(std::string_view s) noexcept {
  // Walk forwards: a UTF-8 text cannot be decoded backwards safely when it
  // holds stray bytes, and the texts here are short.
  size_t keep = 0;
  for (size_t i = 0; i < s.size();) {
    const char32_t c = utf8_next(s, i);
    if (!is_white(c)) keep = i;
  }
  return s.substr(0, keep);
}

std::string_view trim_white(std::string_view s) noexcept {
  size_t i = 0;
  while (i < s.size()) {
    size_t j = i;
    if (!is_white(utf8_next(s, j))) break;
    i = j;
  }
  return trim_white_end(s.substr(i));
}

std::string_view first_chars(std::string_view s, size_t n) noexcept {
  size_t i = 0;
  for (size_t k = 0; k < n && i < s.size(); ++k) utf8_next(s, i);
  return s.substr(0, i);
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += sep;
    out += parts[i];
  }
  return out;
}

}  // namespace detail

namespace {

// The full case mapping of one character in the root locale (one character
// may map to several: U+00DF to "SS").
std::string map_case(char32_t c, bool upper) {
  if (c < 0x80) {
    char ch = static_cast<char>(c);
    if (upper && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (!upper && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return std::string(1, ch);
  }
  icu::UnicodeString u(static_cast<UChar32>(c));
  if (upper) {
    u.toUpper(icu::Locale::getRoot());
  } else {
    u.toLower(icu::Locale::getRoot());
  }
  std::string out;
  u.toUTF8String(out);
  return out;
}

}  // namespace

std::string truncate_with_ellipsis(std::string_view text, size_t n) {
  if (detail::char_count(text) <= n) return std::string(text);
  const size_t keep = n >= 3 ? n - 3 : 0;
  std::string out(detail::trim_white_end(detail::first_chars(text, keep)));
  out += "...";
  return out;
}

std::string capitalize_first(std::string_view text) {
  if (text.empty()) return {};
  size_t i = 0;
  const char32_t c = utf8_next(text, i);
  std::string out = map_case(c, true);
  out.append(text.substr(i));
  return out;
}

std::string lowercase_first(char32_t c, std::string_view rest) {
  std::string out = map_case(c, false);
  out.append(rest);
  return out;
}

std::string decapitalize_phrase(std::string_view phrase) {
  // The first word is the first run of characters that are not white space.
  // Without one there is nothing to change; a phrase that begins with white
  // space keeps its case too, since its first character is not the word's.
  if (phrase.empty()) return {};
  size_t k = 0;
  const char32_t first = utf8_next(phrase, k);
  if (detail::is_white(first)) return std::string(phrase);
  const bool upper = (first >= 'A' && first <= 'Z') || u_isUUppercase(static_cast<UChar32>(first));
  if (!upper) return std::string(phrase);
  // Every other character of the word a lower-case letter, and at least one.
  size_t others = 0;
  for (size_t i = k; i < phrase.size();) {
    const char32_t c = utf8_next(phrase, i);
    if (detail::is_white(c)) break;
    if (!((c >= 'a' && c <= 'z') || u_isULowercase(static_cast<UChar32>(c)))) return std::string(phrase);
    ++others;
  }
  if (others == 0) return std::string(phrase);
  return lowercase_first(first, phrase.substr(k));
}

std::string strip_parenthetical(std::string_view text) {
  if (text.empty() || text.back() != ')') return std::string(text);
  const size_t at = text.rfind(" (");
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, at));
}

std::string quantity_label(const std::vector<ResultQuantity>& quantities, const QuantityRef& ref) {
  const ResultQuantity* found = nullptr;
  for (const ResultQuantity& q : quantities) {
    if (q.name == ref.name) {
      found = &q;
      break;
    }
  }
  const std::string& base = found != nullptr && !found->meaning.empty() ? found->meaning : ref.name;
  std::string out = truncate_with_ellipsis(capitalize_first(base), 48);
  if (ref.entry) {
    out += ", entry ";
    out += std::to_string(*ref.entry + 1);
  }
  if (found != nullptr && !found->unit.empty() && found->unit != "1") {
    out += " (";
    out += found->unit;
    out += ')';
  }
  return out;
}

}  // namespace jx::figures
