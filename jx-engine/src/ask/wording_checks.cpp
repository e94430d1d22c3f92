// The wording checks of a reading: a distinctive word of an optional input
// left without value, words the capability does not mention, and the word
// that tells the capability from another with the same inputs. Each adds at
// most a doubt; none changes a value.
#include <unicode/uchar.h>

#include <algorithm>

#include "capability_read.h"
#include "jx/utf8.h"

namespace jx::ask {

const std::array<std::string_view, 30> ARITHMETIC_WORDS = {
    "divided",    "divide",      "ratio",      "times",      "plus",       "minus",
    "multiplied", "multiply",    "product",    "squared",    "square",     "root",
    "twice",      "double",      "triple",     "half",       "adding",     "add",
    "subtract",   "subtracting", "difference", "quotient",   "reciprocal", "inverse",
    "percent",    "percentage",  "fraction",   "proportion", "total",      "combined",
};

bool is_arithmetic_word(std::string_view word) noexcept {
  return std::find(ARITHMETIC_WORDS.begin(), ARITHMETIC_WORDS.end(), word) !=
         ARITHMETIC_WORDS.end();
}

namespace {

// Two or more characters, all upper-case letters or decimal digits, at
// least one letter: "SIR", "R0", "ADC".
bool is_capital_word(const Token& t) {
  if (t.kind != TokenKind::Word) return false;
  size_t i = 0, count = 0;
  bool letter = false;
  while (i < t.text.size()) {
    const char32_t c = utf8_next(t.text, i);
    ++count;
    if (u_isUUppercase(static_cast<UChar32>(c))) {
      letter = true;
    } else if (!u_isdigit(static_cast<UChar32>(c))) {
      return false;
    }
  }
  return count >= 2 && letter;
}

std::optional<size_t> entry_of(const SearchIndex& index, std::string_view key) {
  for (size_t i = 0; i < index.entries.size(); ++i) {
    if (index.entries[i].key == key) return i;
  }
  return std::nullopt;
}

// The "*" at k closes a name an input's meaning writes so ("T2*" of
// "effective transverse relaxation time T2*"): written against the word
// before it, it multiplies nothing.
bool names_with_star(const CapabilityRead& cr, size_t k) {
  const std::vector<Token>& tokens = cr.tokens;
  if (k == 0 || tokens[k].space_before || tokens[k - 1].kind != TokenKind::Word) return false;
  const std::string& name = tokens[k - 1].lower;
  return std::any_of(cr.proc.inputs.begin(), cr.proc.inputs.end(), [&](const InputSpec& in) {
    if (in.meaning.find('*') == std::string::npos) return false;
    const std::vector<Token> meaning = tokenize(in.meaning);
    for (size_t p = 0; p + 1 < meaning.size(); ++p) {
      if (meaning[p].kind == TokenKind::Word && meaning[p].lower == name &&
          is_symbol(meaning[p + 1], "*") && !meaning[p + 1].space_before)
        return true;
    }
    return false;
  });
}

// The first word of the question that offends this capability's entry, or
// nothing: a capital word the index knows and the entry does not, then in
// the asking clause an arithmetic word, a distinctive word or an operator
// the entry does not hold.
std::optional<std::string> unmentioned_word(const CapabilityRead& cr, size_t entry) {
  const std::vector<IndexEntry>& entries = cr.index.entries;
  const std::vector<Token>& tokens = cr.tokens;
  for (const Token& t : tokens) {
    if (!is_capital_word(t)) continue;
    std::string stem = stem_word(t.lower);
    if (cr.index.term_weights.contains(std::string_view(stem)) &&
        !entry_has_word(entries, entry, stem))
      return stem;
  }
  const auto [start, end] = cr.scan.clause_span();
  for (size_t i = start; i < end; ++i) {
    const Token& t = tokens[i];
    if (cr.used[i]) continue;  // a value, its unit, or an assignment read
    if (t.kind == TokenKind::Symbol) {
      if (t.text == "*" && names_with_star(cr, i)) continue;
      if (t.text.size() == 1 && std::string_view("/+*|").find(t.text[0]) != std::string_view::npos)
        return t.text;
      continue;
    }
    if (t.kind != TokenKind::Word) continue;
    const bool capital = is_capital_word(t);
    std::string word = t.lower;
    std::erase(word, '\'');
    for (std::string& piece : split_stems(word, '-')) {
      if (is_stop_word(piece) || utf8_length(piece) < 2) continue;
      const bool offends = capital || is_arithmetic_word(piece)
                               ? !entry_has_word(entries, entry, piece)
                               : cr.is_distinctive(piece) && !entry_has_word(entries, entry, piece);
      if (offends) return std::move(piece);
    }
  }
  return std::nullopt;
}

}  // namespace

void check_optional_input(CapabilityRead& cr, const InputSpec& input) {
  for (const std::string& w : content_words(input.meaning)) {
    if (is_collection_word(w)) continue;
    if (cr.question_stems.contains(std::string_view(w)) && cr.is_distinctive(w)) {
      cr.doubt("the question mentions '" + w + "' of the optional input " + input.symbol +
               ", which is not read");
      return;
    }
  }
}

void check_unmentioned_words(CapabilityRead& cr) {
  const std::optional<size_t> entry = entry_of(cr.index, cr.proc.key);
  if (!entry) return;
  if (std::optional<std::string> word = unmentioned_word(cr, *entry))
    cr.doubt("the question asks about '" + *word + "', which this capability does not mention");
}

void check_distinguishing_words(CapabilityRead& cr) {
  InputSignature all = input_type_kind_pairs(cr.proc.inputs, false);
  all.emplace_back("*", "all");
  std::vector<std::string> keys;
  for (const InputSignature& sig : {all, input_type_kind_pairs(cr.proc.inputs, true)}) {
    auto it = cr.index.signatures.find(sig);
    if (it == cr.index.signatures.end()) continue;
    for (const std::string& key : it->second) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
  }
  if (keys.size() < 2) return;

  const StringSet mine = list_subject_words(cr.proc.name);
  for (const std::string& key : keys) {
    if (key == cr.proc.key) continue;
    const Procedure* other = find_procedure(cr.pack.procedures, key);
    if (!other) continue;
    const StringSet theirs = list_subject_words(other->name);
    std::vector<std::string> distinguishing;
    for (const std::string& w : mine) {
      if (!theirs.contains(std::string_view(w))) distinguishing.push_back(w);
    }
    if (distinguishing.empty()) continue;
    std::sort(distinguishing.begin(), distinguishing.end());
    const bool said = std::any_of(
        distinguishing.begin(), distinguishing.end(),
        [&](const std::string& w) { return cr.question_stems.contains(std::string_view(w)); });
    if (said) continue;
    cr.doubt("the question does not say '" + distinguishing.front() +
             "', which tells this capability from " + other->name);
    return;
  }
}

}  // namespace jx::ask
