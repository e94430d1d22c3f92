// The tokenizer: normalisation of typographic characters, then words,
// numbers, lists and symbols.
#include <unicode/uchar.h>

#include <cmath>
#include <limits>

#include "jx/input_text.h"  // is_white_space, lower_case_text
#include "jx/num.h"         // parse_decimal_double
#include "jx/tokens.h"
#include "jx/utf8.h"

namespace jx::ask {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr size_t kMaxListPieces = 2000;  // numbers of a list in parentheses

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A character that shows nothing (a Hangul filler, a variation selector) is
// no letter, though some are of a letter's category: it stands apart, as a
// symbol, so that it is not read into a word or a number.
bool is_alphabetic(char32_t c) {
  if (c < 0x80) return is_ascii_letter(c);
  return u_isUAlphabetic(static_cast<UChar32>(c)) &&
         !u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}
// Unicode general categories Nd, Nl and No.
bool is_numeric(char32_t c) {
  if (c < 0x80) return is_digit(c);
  const int8_t t = u_charType(static_cast<UChar32>(c));
  return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

// The first kMaxTextChars characters of text with the typographic
// characters replaced by their plain forms.
std::vector<char32_t> normalise(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(std::min(text.size(), kMaxTextChars) + 8);
  size_t i = 0, read = 0;
  while (i < text.size() && read < kMaxTextChars) {
    const char32_t c = utf8_next(text, i);
    ++read;
    switch (c) {
      case 0x00A0: out.push_back(' '); break;
      case 0x00B7: case 0x00D7: case 0x22C5: out.push_back('*'); break;
      case 0x2013: case 0x2014: case 0x2212: out.push_back('-'); break;
      case 0x2018: case 0x2019: out.push_back('\''); break;
      case 0x201C: case 0x201D: out.push_back('"'); break;
      case 0x2264: out.push_back('<'); out.push_back('='); break;
      case 0x2265: out.push_back('>'); out.push_back('='); break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string to_text(const std::vector<char32_t>& c, size_t begin, size_t end) {
  return chars_to_string(c.data() + begin, c.data() + end);
}

// True when piece reads as a decimal literal made only of digits and
// "+-.eE" with at least one digit.
bool is_list_number(std::string_view piece) {
  if (piece.empty()) return false;
  bool digit = false;
  for (char ch : piece) {
    if (ch >= '0' && ch <= '9') {
      digit = true;
    } else if (ch != '+' && ch != '-' && ch != '.' && ch != 'e' && ch != 'E') {
      return false;
    }
  }
  return digit && parse_decimal_double(piece).has_value();
}

// The list test for the "(" at i: on success sets end past the ")" and the
// rebuilt text "(a, b, ...)".
bool read_paren_list(const std::vector<char32_t>& c, size_t i, size_t& end, std::string& text) {
  size_t j = i + 1;
  while (j < c.size() && c[j] != '(' && c[j] != ')') ++j;
  if (j >= c.size() || c[j] != ')') return false;
  text = "(";
  size_t pieces = 0;
  size_t start = i + 1;
  for (size_t k = i + 1; k <= j; ++k) {
    if (k < j && c[k] != ',') continue;
    // One piece: c[start..k) trimmed of white space.
    size_t a = start, b = k;
    while (a < b && is_white_space(c[a])) ++a;
    while (b > a && is_white_space(c[b - 1])) --b;
    // Only ASCII can pass the test, so a non-ASCII piece fails here.
    std::string piece;
    for (size_t m = a; m < b; ++m) {
      if (c[m] >= 0x80) return false;
      piece.push_back(static_cast<char>(c[m]));
    }
    if (!is_list_number(piece)) return false;
    if (++pieces > kMaxListPieces) return false;
    if (pieces > 1) text += ", ";
    text += piece;
    start = k + 1;
  }
  if (pieces < 2) return false;
  text += ")";
  end = j + 1;
  return true;
}

// The end (exclusive) of the number that starts at i, sign included when
// signed is set.
size_t scan_number(const std::vector<char32_t>& c, size_t i, bool sign) {
  const size_t n = c.size();
  size_t j = sign ? i + 1 : i;
  while (j < n && is_digit(c[j])) ++j;
  if (j + 1 < n && c[j] == '.' && is_digit(c[j + 1])) {
    j += 1;
    while (j < n && is_digit(c[j])) ++j;
  }
  if (j < n && (c[j] == 'e' || c[j] == 'E')) {
    size_t k = j + 1;
    if (k < n && (c[k] == '+' || c[k] == '-')) ++k;
    if (k < n && is_digit(c[k])) {
      while (k < n && is_digit(c[k])) ++k;
      // "2e3m" is the number 2 and the word "e3m".
      if (!(k < n && is_alphabetic(c[k]))) j = k;
    }
  }
  return j;
}

bool starts_number(const std::vector<char32_t>& c, size_t i) {
  return is_digit(c[i]) || (c[i] == '.' && i + 1 < c.size() && is_digit(c[i + 1]));
}

bool may_precede_sign(char32_t p) {
  switch (p) {
    case '(': case ',': case ':': case ';': case '<': case '=': case '>': case '[': case '{':
      return true;
    default:
      return is_white_space(p);
  }
}

}  // namespace

std::vector<Token> tokenize(std::string_view text) {
  const std::vector<char32_t> c = normalise(text);
  const size_t n = c.size();
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < n && tokens.size() < kMaxTokens) {
    if (is_white_space(c[i])) {
      ++i;
      continue;
    }
    Token t;
    t.space_before = i == 0 || is_white_space(c[i - 1]);
    t.value = kNaN;
    size_t end = i + 1;
    bool made = false;
    if (c[i] == '(') {
      std::string list;
      if (read_paren_list(c, i, end, list)) {
        t.kind = TokenKind::List;
        t.lower = list;
        t.text = std::move(list);
        made = true;
      }
    } else if (c[i] == '[') {
      size_t depth = 0, j = i;
      for (; j < n; ++j) {
        if (c[j] == '[') {
          ++depth;
        } else if (c[j] == ']' && --depth == 0) {
          break;
        }
      }
      if (j < n) {
        t.kind = TokenKind::List;
        t.text = to_text(c, i, j + 1);
        t.lower = lower_case_text(t.text);
        end = j + 1;
        made = true;
      }
    }
    if (!made) {
      const bool signed_number = (c[i] == '+' || c[i] == '-') && i + 1 < n && starts_number(c, i + 1) &&
                                 (i == 0 || may_precede_sign(c[i - 1]));
      if (signed_number || starts_number(c, i)) {
        end = scan_number(c, i, signed_number);
        t.kind = TokenKind::Number;
        t.text = to_text(c, i, end);
        t.lower = lower_case_text(t.text);
        t.value = parse_decimal_double(t.text).value_or(kNaN);
      } else if (is_alphabetic(c[i]) || c[i] == '_') {
        size_t j = i + 1;
        while (j < n) {
          const char32_t d = c[j];
          if (is_alphabetic(d) || is_digit(d) || d == '_' || is_numeric(d)) {
            ++j;
          } else if ((d == '-' || d == '\'') && j + 1 < n && is_alphabetic(c[j + 1])) {
            j += 2;
          } else {
            break;
          }
        }
        end = j;
        t.kind = TokenKind::Word;
        t.text = to_text(c, i, end);
        t.lower = lower_case_text(t.text);
      } else {
        t.kind = TokenKind::Symbol;
        t.text = to_text(c, i, end);
        t.lower = lower_case_text(t.text);
      }
    }
    tokens.push_back(std::move(t));
    i = end;
  }
  return tokens;
}

}  // namespace jx::ask
