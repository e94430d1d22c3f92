// Word lists, noun phrases, the words around a value and the word sets of
// inputs and list subjects.
#include <algorithm>

#include "jx/input_text.h"  // lower_case_text
#include "jx/question_words.h"
#include "jx/utf8.h"

namespace jx::ask {

// noun_phrase skips these words only while the head is still empty. For example, in "the expected
// total mass" the first three are passed over and the head starts at "mass". The lists are matched
// against lower-cased text with apostrophes removed.
const std::array<std::string_view, 29> LEADING_FILLER_WORDS = {
    "a",        "is",        "an",        "be",          "are",           "was",
    "the",      "its",       "new",       "were",        "this",          "that",
    "will",     "much",      "many",      "their",       "these",         "would",
    "value",    "exact",     "total",     "values",      "needed",        "required",
    "expected", "resulting", "numerical", "approximate", "corresponding",
};

// Once the head holds a word, any of these ends it, and any of these also ends a complement. In
// "density of water at 20", the head is "density", "of" stops it, and the complement stops at
// "at".
const std::array<std::string_view, 55> PHRASE_STOP_WORDS = {
    "given",  "with",     "when",   "if",     "where",  "using",   "that",    "which",
    "whose",  "assuming", "for",    "from",   "of",     "in",      "at",      "to",
    "by",     "on",       "after",  "before", "under",  "between", "while",   "as",
    "than",   "and",      "or",     "is",     "are",    "was",     "were",    "be",
    "will",   "does",     "do",     "would",  "should", "can",     "could",   "must",
    "has",    "have",     "had",    "about",  "around", "over",    "across",  "among",
    "within", "per",      "versus", "vs",     "into",   "onto",    "through",
};

// A complement is read only when one of these stands right where the head stopped.
const std::array<std::string_view, 5> COMPLEMENT_OPENERS = {"of", "in", "for", "about", "around"};

// Inside a complement these words are dropped rather than stopping it. This check runs before the
// stop-word check, so "of" and "for" are skipped there even though both are phrase stop words.
const std::array<std::string_view, 10> COMPLEMENT_SKIP_WORDS = {
    "a", "an", "of", "the", "its", "for", "this", "each", "these", "their"};

const std::array<std::string_view, 26> COLLECTION_WORDS = {
    "set",     "data",      "list",       "item",        "value",       "given",  "score",
    "point",   "these",     "those",      "above",       "below",       "entry",  "group",
    "sample",  "number",    "series",     "result",      "figure",      "record", "dataset",
    "reading", "following", "collection", "observation", "measurement",
};

namespace {

// This is a linear, exact and case-sensitive match, so callers pass words that are already
// lower-cased.
template <size_t N>
bool in_list(const std::array<std::string_view, N>& list, std::string_view word) noexcept {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// The five symbols that end a clause, and the word "and".
bool is_context_stop(const Token& t) {
  if (t.kind == TokenKind::Symbol)
    return t.text.size() == 1 &&
           std::string_view(".?!;,").find(t.text[0]) != std::string_view::npos;
  return t.kind == TokenKind::Word && t.lower == "and";
}

// The stems of one counted word's "-"-pieces, stop words dropped.
void append_context_stems(std::vector<WeightedWord>& out, std::string_view word, float weight) {
  // The "<=" bound makes the last piece, or the whole word when it has no dash, get read. Empty
  // pieces from a leading dash or "--" are skipped. For example, "end-expiration" yields the stems
  // of "end" and "expiration", and the stop-word test is made on each stem.
  size_t i = 0;
  while (i <= word.size()) {
    size_t dash = word.find('-', i);
    if (dash == std::string_view::npos) dash = word.size();
    const std::string piece = without_apostrophes(word.substr(i, dash - i));
    if (!piece.empty()) {
      std::string stem = stem_word(piece);
      if (!is_stop_word(stem)) out.push_back({std::move(stem), weight});
    }
    i = dash + 1;
  }
}

}  // namespace

bool is_leading_filler_word(std::string_view word) noexcept {
  return in_list(LEADING_FILLER_WORDS, word);
}
bool is_phrase_stop_word(std::string_view word) noexcept {
  return in_list(PHRASE_STOP_WORDS, word);
}
bool is_collection_word(std::string_view word) noexcept { return in_list(COLLECTION_WORDS, word); }

// Each word token's lower-cased form is split at dashes, and empty pieces are dropped. All other
// kinds of token add nothing, so "X-ray 5" gives "x" and "ray".
std::vector<std::string> word_token_texts(const std::vector<Token>& tokens) {
  std::vector<std::string> out;
  for (const Token& t : tokens) {
    if (t.kind != TokenKind::Word) continue;
    const std::string_view text = t.lower;
    size_t i = 0;
    while (i <= text.size()) {
      size_t dash = text.find('-', i);
      if (dash == std::string_view::npos) dash = text.size();
      if (dash > i) out.push_back(without_apostrophes(text.substr(i, dash - i)));
      i = dash + 1;
    }
  }
  return out;
}

// Dashes and underscores become blanks before tokenizing, so "tidal_volume" and "tidal-volume"
// both give "tidal" and "volume".
std::vector<std::string> phrase_words(std::string_view text) {
  std::string lowered = lower_case_text(text);
  std::replace(lowered.begin(), lowered.end(), '-', ' ');
  std::replace(lowered.begin(), lowered.end(), '_', ' ');
  return word_token_texts(tokenize(lowered));
}

// Before the head, numbers, an apostrophe or "%" are passed over, and any other non-word ends the
// phrase. After the head has started, any non-word ends it. The head holds at most 8 words.
// head_end is where the scan stopped, or from when no head was found.
NounPhrase noun_phrase(const std::vector<Token>& tokens, size_t from, size_t to) {
  NounPhrase p;
  to = std::min(to, tokens.size());
  if (from >= to) return p;
  size_t i = from;
  for (; i < to; ++i) {
    const Token& t = tokens[i];
    if (t.kind != TokenKind::Word) {
      if (!p.head.empty()) break;
      if (t.kind == TokenKind::Number || t.text == "'" || t.text == "%") continue;
      break;
    }
    std::string word = without_apostrophes(t.lower);
    if (p.head.empty()) {
      if (is_leading_filler_word(word)) continue;
    } else if (is_phrase_stop_word(word)) {
      break;
    }
    p.head.push_back(std::move(word));
    if (p.head.size() == 8) {
      ++i;
      break;
    }
  }
  p.head_end = p.head.empty() ? from : i;
  // The complement reads at most 6 kept words after the opener and stops at the first non-word or
  // stop word.
  if (i < to && in_list(COMPLEMENT_OPENERS, tokens[i].lower)) {
    for (size_t j = i + 1; j < to && p.complement.size() < 6; ++j) {
      if (tokens[j].kind != TokenKind::Word) break;
      std::string word = without_apostrophes(tokens[j].lower);
      if (in_list(COMPLEMENT_SKIP_WORDS, word)) continue;
      if (is_phrase_stop_word(word)) break;
      p.complement.push_back(std::move(word));
    }
  }
  return p;
}

// The scan looks back up to 6 words, weighted 1.0 for the two nearest and 0.8 beyond, and forward
// up to 3 words past the number and its extra tokens, weighted 1.5 for the first and 0.5 after.
// For "a body mass of 70 kg" with at 4 and extra 1, "of" takes the first backward slot before its
// stem is tested, so "mass" is second at 1.0 and "body" third at 0.8.
std::vector<WeightedWord> context_words(const std::vector<Token>& tokens, size_t at, size_t extra) {
  std::vector<WeightedWord> out;
  at = std::min(at, tokens.size());
  size_t counted = 0;
  for (size_t i = at; i-- > 0 && counted < 6;) {
    const Token& t = tokens[i];
    // A number or list token ends the scan, while other symbols are passed over without using a
    // slot.
    if (t.kind != TokenKind::Word && t.kind != TokenKind::Symbol) break;
    if (is_context_stop(t)) break;
    if (t.kind == TokenKind::Symbol) continue;
    ++counted;
    append_context_stems(out, t.lower, counted <= 2 ? 1.0f : 0.8f);
  }
  counted = 0;
  // at + extra + 1 cannot wrap: at is at most the token count.
  for (size_t i = at + extra + 1; i < tokens.size() && counted < 3; ++i) {
    const Token& t = tokens[i];
    if (t.kind != TokenKind::Word && t.kind != TokenKind::Symbol) break;
    if (is_context_stop(t)) break;
    if (t.kind == TokenKind::Symbol) continue;
    ++counted;
    append_context_stems(out, t.lower, counted == 1 ? 1.5f : 0.5f);
  }
  return out;
}

// The symbol is lower-cased and split at "_", and each non-empty piece is stemmed, so "V_max" adds
// the stems of "v" and "max".
StringSet input_words(const InputSpec& input) {
  StringSet set;
  string_set_extend(set, content_words(input.meaning));
  const std::string symbol = lower_case_text(input.symbol);
  size_t i = 0;
  while (i <= symbol.size()) {
    size_t cut = symbol.find('_', i);
    if (cut == std::string::npos) cut = symbol.size();
    if (cut > i) string_set_insert(set, stem_word(std::string_view(symbol).substr(i, cut - i)));
    i = cut + 1;
  }
  return set;
}

StringSet list_subject_words(std::string_view text) {
  StringSet set;
  for (std::string& w : content_words(text)) {
    // Words shorter than 3 by utf8_length, words holding a dash, and collection words are left
    // out.
    if (utf8_length(w) < 3 || w.find('-') != std::string::npos || is_collection_word(w)) continue;
    string_set_insert(set, std::move(w));
  }
  return set;
}

void add_subject_word(StringSet& set, std::string_view word) {
  std::string stem = stem_word(word);
  // The stop and collection tests are made on the stem, not on the word as given.
  if (is_stop_word(stem) || is_collection_word(stem)) return;
  string_set_insert(set, std::move(stem));
}

// stream.next moves past every word examined, including the one returned. The returned word is
// moved out, which leaves its slot in the stream in a moved-from state. Words already in the set
// are skipped, so the same word is not given twice.
std::optional<std::string> next_subject_word(WordStream& stream, const StringSet& set) {
  while (stream.next < stream.words.size()) {
    std::string& w = stream.words[stream.next++];
    if (utf8_length(w) < 3 || is_stop_word(w) || is_collection_word(w) ||
        set.contains(std::string_view(w))) {
      continue;
    }
    return std::move(w);
  }
  return std::nullopt;
}

// This always yields one more piece than there are separators. Unlike input_words, empty pieces
// such as the middle of "a__b" are kept and passed to stem_word.
std::vector<std::string> split_stems(std::string_view text, char separator) {
  std::vector<std::string> out;
  size_t i = 0;
  while (true) {
    const size_t cut = text.find(separator, i);
    if (cut == std::string_view::npos) {
      out.push_back(stem_word(text.substr(i)));
      return out;
    }
    out.push_back(stem_word(text.substr(i, cut - i)));
    i = cut + 1;
  }
}

void insert_split_stems(StringSet& set, std::string_view text, char separator) {
  for (std::string& s : split_stems(text, separator)) string_set_insert(set, std::move(s));
}

// Each word of a that is also in b counts once.
size_t count_shared_words(const StringSet& a, const StringSet& b) {
  if (a.empty() || b.empty()) return 0;
  size_t n = 0;
  for (const std::string& w : a) n += b.contains(std::string_view(w)) ? 1 : 0;
  return n;
}

// The walk moves past every word examined. "how" and the words of b are skipped, and nullopt means
// the walk is exhausted.
std::optional<std::string> next_word_not_in(SetWalk& walk, const StringSet& b) {
  while (walk.at != walk.end) {
    const std::string& w = *walk.at;
    ++walk.at;
    if (w != "how" && !b.contains(std::string_view(w))) return w;
  }
  return std::nullopt;
}

bool entry_has_word(const std::vector<IndexEntry>& entries, size_t i, std::string_view word) {
  // entries.at throws std::out_of_range when i is past the end.
  for (const WeightedField& f : entries.at(i).fields) {
    if (f.words.contains(word)) return true;
  }
  return false;
}

}  // namespace jx::ask
