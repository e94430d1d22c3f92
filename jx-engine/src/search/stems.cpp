// Stop words, stems, content words and the sets of texts built from them.
#include <algorithm>

#include "jx/tokens.h"
#include "jx/utf8.h"

namespace jx::ask {

// The table is not sorted here; is_stop_word sorts a copy of it once.
const std::array<std::string_view, 110> STOP_WORDS = {
    "a",       "an",      "the",     "of",       "in",        "on",      "at",      "to",     "for",
    "and",     "or",      "is",      "are",      "was",       "were",    "be",      "been",   "by",
    "with",    "from",    "as",      "that",     "this",      "these",   "those",   "it",     "its",
    "what",    "which",   "who",     "whom",     "find",      "compute", "calculate", "determine",
    "given",   "give",    "using",   "use",      "how",       "does",    "do",      "if",     "when",
    "where",   "there",   "then",    "than",     "into",      "per",     "has",     "have",   "had",
    "will",    "would",   "can",     "could",    "should",    "must",    "we",      "you",    "your",
    "our",     "i",       "me",      "my",       "they",      "their",   "he",      "she",    "his",
    "her",     "them",    "so",      "such",     "each",      "any",     "all",     "some",   "about",
    "after",   "before",  "over",    "under",    "between",   "through", "during",  "out",    "up",
    "down",    "off",     "not",     "no",       "only",      "also",    "very",    "just",   "please",
    "evaluate", "obtain", "get",     "whats",    "what's",    "let",     "suppose", "assume", "consider",
    "value",   "result",  "answer",
};

// Only the ASCII apostrophe byte is removed; every other byte is kept as it is.
std::string without_apostrophes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\'') out += c;
  }
  return out;
}

bool is_stop_word(std::string_view word) noexcept {
  // The longest stop word has 9 bytes. Asked for every word of every
  // reading: a binary search of the table sorted once.
  if (word.size() > 9) return false;
  // The sorted copy is a function-local static, built once on first use, and C++ initialises it
  // thread-safely.
  static const std::array<std::string_view, STOP_WORDS.size()> sorted = [] {
    std::array<std::string_view, STOP_WORDS.size()> out = STOP_WORDS;
    std::sort(out.begin(), out.end());
    return out;
  }();
  return std::binary_search(sorted.begin(), sorted.end(), word);
}

namespace {

struct GreekName {
  char32_t letter;
  std::string_view name;
};
// Each letter maps to a spelled name. Small and capital delta both become "delta", and the micro
// sign and small mu both become "mu", so the symbol and the word meet on one term.
constexpr GreekName kGreekNames[] = {
    {0x03B1, "alpha"}, {0x03B2, "beta"}, {0x03B4, "delta"}, {0x0394, "delta"},  {0x03B8, "theta"},
    {0x03BB, "lambda"}, {0x03BC, "mu"},  {0x00B5, "mu"},    {0x03C0, "pi"},     {0x03C1, "rho"},
    {0x03C3, "sigma"}, {0x03C9, "omega"},
};

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

std::string stem_word(std::string_view word) {
  // A single named Greek letter becomes its name, which no later rule changes.
  if (!word.empty() && word.size() <= 4) {
    size_t i = 0;
    const char32_t c = utf8_next(word, i);
    // The word must be exactly one code point. Every letter in the table takes 2 bytes in UTF-8,
    // which is within the 4-byte check.
    if (i == word.size()) {
      for (const auto& g : kGreekNames) {
        if (g.letter == c) return std::string(g.name);
      }
    }
  }
  // "times" is kept whole because the s rule would turn it into "time".
  if (word == "times") return std::string(word);
  const size_t n = utf8_length(word);
  // Words of 3 or fewer characters, such as "gas" and "bus", are left as they are.
  if (n <= 3) return std::string(word);
  // "energies" becomes "energy". A 4-character "ties" falls through to the s rule and becomes
  // "tie".
  if (n >= 5 && ends_with(word, "ies")) {
    std::string s(word.substr(0, word.size() - 3));
    s += 'y';
    return s;
  }
  // One final s is dropped ("volts" becomes "volt"), but "mass", "radius" and "axis" keep theirs.
  if (ends_with(word, "s") && !ends_with(word, "ss") && !ends_with(word, "us") && !ends_with(word, "is")) {
    return std::string(word.substr(0, word.size() - 1));
  }
  return std::string(word);
}

// This is the indexing side of query_word_groups, with the same lower-casing, apostrophe removal,
// stemming and hyphen split. Because the stem is also tested, "values" is dropped: its stem
// "value" is a stop word.
std::vector<std::string> content_words(std::string_view text) {
  std::vector<std::string> out;
  for (const Token& t : tokenize(text)) {
    if (t.kind != TokenKind::Word) continue;
    std::string w = t.lower;
    w.erase(std::remove(w.begin(), w.end(), '\''), w.end());
    std::string s = stem_word(w);
    const bool keep = !is_stop_word(w) && !is_stop_word(s);
    if (keep) out.push_back(std::move(s));
    if (w.find('-') == std::string::npos) continue;
    // A hyphenated word also files its pieces; the piece is tested, not its stem.
    size_t start = 0;
    while (start <= w.size()) {
      size_t dash = w.find('-', start);
      if (dash == std::string::npos) dash = w.size();
      const std::string_view piece(w.data() + start, dash - start);
      // Any non-empty piece is kept here, while the query side needs 2 bytes, so a one-letter
      // piece is indexed but never looked up as a piece.
      if (!piece.empty() && !is_stop_word(piece)) out.push_back(stem_word(piece));
      start = dash + 1;
    }
  }
  return out;
}

// The result is true when the text was already in the set, which is the inverse of insert's
// second.
bool string_set_insert(StringSet& set, std::string text) { return !set.insert(std::move(text)).second; }

// The vector is taken by value, and each text is moved into the set.
void string_set_extend(StringSet& set, std::vector<std::string> texts) {
  for (auto& t : texts) set.insert(std::move(t));
}

}  // namespace jx::ask
