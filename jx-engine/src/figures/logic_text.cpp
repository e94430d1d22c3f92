// Recognisers of logic texts: an assignment of truth values ("p = 1, q: F")
// and a boolean formula ("(p and q) -> not r"). They only report the shape
// and where variables and values stand (byte offsets); a truth table gets
// its cells by rewriting the text and solving again. The sweep plan uses them
// to leave the digits of such texts alone.
#include <algorithm>
#include <string>
#include <string_view>

#include "figure_util.h"
#include "jx/figure_data.h"
#include "jx/utf8.h"

namespace jx::figures {

namespace {

// Both readers refuse texts over 400 bytes and more than 6 distinct variables.
constexpr size_t kMaxLogicTextBytes = 400;
constexpr size_t kMaxLogicVariables = 6;

// ASCII white space without the vertical tab.
bool ascii_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool name_char(char c) { return ascii_letter(c) || ascii_digit(c) || c == '_'; }

// Only the left side is lowered, so the right side must already be lowercase, as every option list
// passed to any_nocase is: "TRUE" matches "true".
bool equals_ascii_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
}

bool any_nocase(std::string_view word, std::initializer_list<std::string_view> options) {
  return std::any_of(options.begin(), options.end(), [&](std::string_view o) { return equals_ascii_nocase(word, o); });
}

}  // namespace

// Reads name (= or :) value pairs separated by spaces, commas or semicolons. Names start with a
// letter or underscore; values are true, false, t, f, 1 or 0 in any case. Each TruthPair keeps the
// byte range of its value: "p = 1, q: F" gives p at 4..5 and q at 10..11. Empty text, only
// separators, a repeated name, a seventh pair or any other character gives nothing.
std::optional<std::vector<TruthPair>> read_truth_assignment(std::string_view t) {
  if (t.empty() || t.size() > kMaxLogicTextBytes) return std::nullopt;
  std::vector<TruthPair> pairs;
  size_t i = 0;
  while (true) {
    while (i < t.size() && (ascii_space(t[i]) || t[i] == ',' || t[i] == ';')) ++i;
    if (i == t.size()) {
      if (pairs.empty()) return std::nullopt;
      return pairs;
    }
    if (!(ascii_letter(t[i]) || t[i] == '_')) return std::nullopt;
    const size_t name_start = i;
    while (i < t.size() && name_char(t[i])) ++i;
    const std::string_view name = t.substr(name_start, i - name_start);
    while (i < t.size() && ascii_space(t[i])) ++i;
    if (i == t.size() || (t[i] != '=' && t[i] != ':')) return std::nullopt;
    ++i;
    while (i < t.size() && ascii_space(t[i])) ++i;
    const size_t value_start = i;
    while (i < t.size() && (ascii_letter(t[i]) || ascii_digit(t[i]))) ++i;
    const std::string_view value = t.substr(value_start, i - value_start);
    if (value.empty() || !any_nocase(value, {"true", "false", "t", "f", "1", "0"})) return std::nullopt;
    if (std::any_of(pairs.begin(), pairs.end(), [&](const TruthPair& p) { return p.name == name; })) {
      return std::nullopt;
    }
    if (pairs.size() >= kMaxLogicVariables) return std::nullopt;
    pairs.push_back(TruthPair{std::string(name), value_start, i});
    if (i == t.size()) return pairs;
  }
}

// Walks the text one UTF-8 character at a time, skipping white space and parentheses, counting
// operator symbols and operator words, allowing the constants 0, 1, true and false, and recording
// every other word as a variable occurrence with its byte range. Any other character rejects the
// text. "(p and q) -> not r" gives p at 1..2, q at 7..8, r at 17..18 and three operators.
std::optional<FormulaReading> read_boolean_formula(std::string_view t) {
  if (t.size() > kMaxLogicTextBytes) return std::nullopt;
  FormulaReading reading;
  size_t operators = 0;
  for (size_t i = 0; i < t.size();) {
    const size_t at = i;
    const char32_t c = utf8_next(t, i);
    if (detail::is_white(c) || c == '(' || c == ')') continue;
    switch (c) {
      case '!': case '&': case '^': case '|': case '~':
      case 0x00AC: case 0x2192: case 0x2194: case 0x21D2: case 0x21D4: case 0x2227: case 0x2228: case 0x2295:
        ++operators;
        continue;
      default:
        break;
    }
    if (c == '-' || c == '=') {
      // A lone '-' or '=' (as in "a - b" or "x = 1") rejects the text.
      if (i >= t.size() || t[i] != '>') return std::nullopt;
      ++i;
      ++operators;
      continue;
    }
    if (c == '<') {
      const std::string_view rest = t.substr(at);
      if (rest.substr(0, 3) != "<->" && rest.substr(0, 3) != "<=>") return std::nullopt;
      i = at + 3;
      ++operators;
      continue;
    }
    if (c == '0' || c == '1') {
      // A 0 or 1 followed by a dot, letter or digit ("10", "1.5", "1x") rejects the text.
      if (i < t.size() && (t[i] == '.' || ascii_letter(t[i]) || ascii_digit(t[i]))) return std::nullopt;
      continue;
    }
    // i is already past the first character, so the loop gathers the rest of the name.
    if (c < 0x80 && (ascii_letter(static_cast<char>(c)) || c == '_')) {
      while (i < t.size() && name_char(t[i])) ++i;
      const std::string_view word = t.substr(at, i - at);
      if (any_nocase(word, {"or", "and", "not", "xor", "iff", "nor", "nand", "xnor", "implies"})) {
        ++operators;
      } else if (!any_nocase(word, {"true", "false"})) {
        reading.occurrences.push_back(FormulaOccurrence{at, i, std::string(word)});
      }
      continue;
    }
    return std::nullopt;
  }
  // Occurrences keep text order and repeats; variables become their sorted distinct names.
  for (const FormulaOccurrence& o : reading.occurrences) reading.variables.push_back(o.name);
  std::sort(reading.variables.begin(), reading.variables.end());
  reading.variables.erase(std::unique(reading.variables.begin(), reading.variables.end()), reading.variables.end());
  // A formula needs at least one operator and 1 to 6 distinct variables.
  if (operators == 0 || reading.variables.empty() || reading.variables.size() > kMaxLogicVariables) return std::nullopt;
  return reading;
}

}  // namespace jx::figures
