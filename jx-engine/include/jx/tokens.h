// Text normalisation, tokens and stems: what the capability search and the
// question reader make of free text.
//
// tokenize splits a text into words, numbers, lists and single symbols after
// mapping typographic characters (no-break space, dashes, curly quotes,
// multiplication signs, <= and >=) to their plain forms; content_words
// reduces a text to the stems of its meaningful words; stem_word files one
// word under its stem. All three are pure, never fail and bound their work:
// at most the first kMaxTextChars characters are read and at most kMaxTokens
// tokens are made; the rest is ignored without notice.
//
// Example:
//   auto t = jx::ask::tokenize("A 3 kg object moves at 4 m/s.");
//   // Word "A" (lower "a"), Number 3, Word "kg", ..., Symbol "/", Word "s", Symbol "."
//   jx::ask::content_words("What is the half-life of caffeine's elimination?");
//   // {"half-life", "half", "life", "caffeine", "elimination"}
//   jx::ask::stem_word("studies");   // "study"
//
// [SECTION] Tokens
// [SECTION] Stop words, stems and content words
// [SECTION] Sets of texts
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace jx::ask {

// [SECTION] Tokens

// ORDER TokenKind
enum class TokenKind : uint8_t {
  Word,    // letters, digits and "_", starting with a letter or "_"; inner "-" and "'" before a letter
  Number,  // a decimal number with optional sign, fraction and exponent
  List,    // "[" ... matching "]", or "(" two or more numbers separated by "," ")"
  Symbol,  // one character that starts none of the above
};

struct Token {
  // text after the full lower-case mapping of the whole text; for a list in
  // parentheses an exact copy of text.
  std::string lower;
  // The characters as they stand in the normalised text; for a list in
  // parentheses its rebuilt text "(1, 2, 3)".
  std::string text;
  // Number: the nearest double of text (infinity when too large); NaN otherwise.
  double value = 0.0;
  // The token starts the text or follows white space.
  bool space_before = false;
  TokenKind kind = TokenKind::Symbol;
};

constexpr size_t kMaxTextChars = 2000;  // characters read of any text
constexpr size_t kMaxTokens = 400;      // tokens made of any text

// The tokens of the first 2000 characters of text, at most 400, in order.
// White space separates tokens and makes none.
std::vector<Token> tokenize(std::string_view text);

// The token is the symbol `text` ("^", ",", "=").
inline bool is_symbol(const Token& t, std::string_view text) {
  return t.kind == TokenKind::Symbol && t.text == text;
}

// The token ends a sentence: ".", "?", "!" or ";".
inline bool is_sentence_end(const Token& t) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 &&
         std::string_view(".?!;").find(t.text[0]) != std::string_view::npos;
}

// The token is the word `lower` (compared lower-cased: "and", "x").
inline bool is_word(const Token& t, std::string_view lower) {
  return t.kind == TokenKind::Word && t.lower == lower;
}

// The token is a sign symbol, "+" or "-" (the tokenizer writes the minus
// sign and the en and em dashes "-").
inline bool is_sign_symbol(const Token& t) { return is_symbol(t, "+") || is_symbol(t, "-"); }

// [SECTION] Stop words, stems and content words

// The words that carry no meaning for the search and the question reader.
extern const std::array<std::string_view, 110> STOP_WORDS;

// Exact, case-sensitive membership in STOP_WORDS.
bool is_stop_word(std::string_view word) noexcept;

// The stem of one word (callers pass a lower-case word without apostrophes):
// a named Greek letter becomes its name (σ gives "sigma"), "times" stays,
// words of more than four characters ending in "ies" end in "y" instead,
// words of four or more characters lose a final "s" unless they end in "ss",
// "us" or "is". Words of at most three characters stay as they are.
std::string stem_word(std::string_view word);

// The text without its apostrophes: "don't" gives "dont".
std::string without_apostrophes(std::string_view text);

// The stems of the text's Word tokens (lower case, apostrophes removed) that
// are not stop words, in text order; a hyphenated word also gives the stems
// of its non-stop-word pieces: "half-life" gives half-life, half, life.
std::vector<std::string> content_words(std::string_view text);

// [SECTION] Sets of texts

// A text with its TextHash worked out once, to look up in many sets.
struct HashedText {
  std::string_view text;
  size_t hash = 0;
  explicit HashedText(std::string_view t)
      : text(t), hash(std::hash<std::string_view>{}(t)) {}
  friend bool operator==(const std::string& a, const HashedText& b) { return a == b.text; }
};

// Hashing that lets a set or map of std::string be searched with a
// string_view, without building a string.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  size_t operator()(const HashedText& h) const noexcept { return h.hash; }
};

using StringSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// Adds text to the set; true when an equal text was already there (the new
// one is then dropped), false when it was added.
bool string_set_insert(StringSet& set, std::string text);
// Adds every text of the list.
void string_set_extend(StringSet& set, std::vector<std::string> texts);

}  // namespace jx::ask
