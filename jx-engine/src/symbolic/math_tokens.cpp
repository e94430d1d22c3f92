// Math text into tokens.
//
// The tokenizer knows the whole lexical syntax of a general expression
// language (names, numbers with radix prefixes and underscores, strings,
// comments, line continuations, operators of one to three characters), so
// that merely unsupported constructs can be told apart from unreadable text.
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "jx/num.h"
#include "jx/utf8.h"
#include "math_text.h"

namespace jx::mathtext {

namespace {

// Three-character operators are tried before two, and two before one, so "**=" is one token rather
// than "**" followed by "=".
constexpr std::array<std::string_view, 5> kOps3 = {"**=", "//=", ">>=", "<<=", "..."};
constexpr std::array<std::string_view, 19> kOps2 = {"**", "//", "<<", ">>", "<=", ">=", "==", "!=", "->", ":=",
                                                    "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "@="};
constexpr std::u32string_view kOps1 = U"+-*/%@&|^~<>()[]{},:.;=";
// Letters allowed before a quote. With the two-letter limit at the prefix test, "rb'x'" reads as
// one String token.
constexpr std::u32string_view kStringPrefix = U"rRbBuUfF";

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

bool starts_identifier(char32_t c) {
  // Above U+00A9, a character starts a name only if Unicode marks it alphabetic.
  return is_ascii_letter(c) || c == '_' || (c > 0xA9 && u_isUAlphabetic(static_cast<UChar32>(c)));
}

bool continues_identifier(char32_t c) {
  if (is_ascii_letter(c) || is_digit(c) || c == '_') return true;
  if (c <= 0xA9) return false;
  if (u_isUAlphabetic(static_cast<UChar32>(c))) return true;
  // Beyond U+00B1, a character with any Unicode numeric type, such as a digit of another script,
  // continues a name.
  return c > 0xB1 && u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool is_blank_line(const std::vector<char32_t>& s, size_t from, size_t to) {
  // Trimmed of white space, the line is empty or a comment.
  while (from < to && u_isUWhiteSpace(static_cast<UChar32>(s[from]))) ++from;
  // The range is [from, to). A line holding only spaces or a "#" comment counts as blank.
  return from == to || s[from] == '#';
}

// A string literal starting at the quote s[i]; returns the index after it.
std::optional<size_t> scan_string(const std::vector<char32_t>& s, size_t i) {
  const char32_t q = s[i];
  const size_t n = s.size();
  // Three equal quotes open a string that may span lines. A single quote's string fails at a line
  // feed. In both, a backslash skips the next character.
  if (i + 2 < n && s[i + 1] == q && s[i + 2] == q) {
    for (size_t j = i + 3; j < n; ++j) {
      if (s[j] == '\\') {
        ++j;
      } else if (s[j] == q && j + 2 < n && s[j + 1] == q && s[j + 2] == q) {
        return j + 3;
      }
    }
    return std::nullopt;
  }
  for (size_t j = i + 1; j < n; ++j) {
    if (s[j] == '\\') {
      ++j;
    } else if (s[j] == '\n') {
      return std::nullopt;
    } else if (s[j] == q) {
      return j + 1;
    }
  }
  return std::nullopt;
}

bool matches(const std::vector<char32_t>& s, size_t i, std::string_view op) {
  if (i + op.size() > s.size()) return false;
  for (size_t k = 0; k < op.size(); ++k) {
    // Compares code points with the bytes of op, which works because every operator is ASCII.
    if (s[i + k] != static_cast<unsigned char>(op[k])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<Token>> tokenize_math_text(const std::vector<char32_t>& s) {
  std::vector<Token> out;
  // Open brackets minus closed, counted over all three bracket kinds.
  long depth = 0;
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const char32_t c = s[i];
    if (c == ' ' || c == '\t' || c == '\f') {
      ++i;
    } else if (c == '\n' || c == '\r') {
      // Inside brackets a line break is only white space.
      if (depth > 0) {
        ++i;
        continue;
      }
      // The expression ends here; what follows must be blank or comments.
      size_t line = i;
      // Checks every remaining line, with a trailing or leading carriage return stripped, so text
      // on a later line makes the whole input unreadable.
      while (line < n) {
        size_t end = line;
        while (end < n && s[end] != '\n') ++end;
        size_t stop = end;
        if (stop > line && s[stop - 1] == '\r') --stop;
        size_t from = line;
        while (from < stop && s[from] == '\r') ++from;
        if (!is_blank_line(s, from, stop)) return std::nullopt;
        line = end + 1;
      }
      break;
    } else if (c == '#') {
      while (i < n && s[i] != '\n') ++i;
    } else if (c == '\\') {
      // A line continuation; a carriage return and line feed are one break.
      if (i + 1 >= n || (s[i + 1] != '\n' && s[i + 1] != '\r')) return std::nullopt;
      // A backslash followed by CR LF skips 3 characters and one followed by a single break skips
      // 2. Anything else after the backslash is an error.
      i += s[i + 1] == '\r' && i + 2 < n && s[i + 2] == '\n' ? 3 : 2;
    } else if (is_digit(c) || (c == '.' && i + 1 < n && is_digit(s[i + 1]))) {
      std::string t;
      auto hex_prefix = [&t] { return t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'); };
      while (i < n) {
        const char32_t d = s[i];
        // Greedy: letters, digits, dots and underscores are all taken, so "1.2.3" or "2x" would be
        // one Number token. Its validity is left to the parser.
        if (is_ascii_letter(d) || is_digit(d) || d == '.' || d == '_') {
          t += static_cast<char>(d);
        } else if ((d == '+' || d == '-') && !t.empty() && (t.back() == 'e' || t.back() == 'E') && !hex_prefix()) {
          t += static_cast<char>(d);
        } else {
          break;
        }
        ++i;
      }
      out.push_back({TokenKind::Number, std::move(t)});
    } else if (starts_identifier(c)) {
      size_t j = i;
      while (j < n && continues_identifier(s[j])) ++j;
      // A name of at most two prefix letters, immediately followed by a quote, is read as a string
      // prefix instead.
      const bool prefix = j - i <= 2 && j < n && (s[j] == '"' || s[j] == '\'') &&
                          std::all_of(s.begin() + static_cast<long>(i), s.begin() + static_cast<long>(j),
                                      [](char32_t ch) { return kStringPrefix.find(ch) != std::u32string_view::npos; });
      if (prefix) {
        auto end = scan_string(s, j);
        if (!end) return std::nullopt;
        // String tokens carry no text, because the grammar has no use for their contents.
        out.push_back({TokenKind::String, {}});
        i = *end;
      } else {
        out.push_back({TokenKind::Name, chars_to_string(s.data() + i, s.data() + j)});
        i = j;
      }
    } else if (c == '"' || c == '\'') {
      auto end = scan_string(s, i);
      if (!end) return std::nullopt;
      out.push_back({TokenKind::String, {}});
      i = *end;
    } else {
      std::string_view op;
      for (auto o : kOps3) {
        if (matches(s, i, o)) op = o;
        if (!op.empty()) break;
      }
      if (op.empty()) {
        for (auto o : kOps2) {
          if (matches(s, i, o)) {
            op = o;
            break;
          }
        }
      }
      std::string one;
      if (op.empty()) {
        // A character that is no operator, name, number or quote makes the text unreadable.
        if (kOps1.find(c) == std::u32string_view::npos) return std::nullopt;
        one = std::string(1, static_cast<char>(c));
        op = one;
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
          // A closing bracket with none open fails at once.
          if (--depth < 0) return std::nullopt;
        }
      }
      out.push_back({TokenKind::Operator, std::string(op)});
      i += op.size();
    }
  }
  // Brackets still open at the end also fail. Otherwise the single End token closes the list.
  if (depth != 0) return std::nullopt;
  out.push_back({TokenKind::End, {}});
  return out;
}

}  // namespace jx::mathtext
