// The output a question asks for: the head of the asked phrase against the
// head words and symbols of the outputs, then the capability's own name,
// then the words of the asking clause.
#include <algorithm>

#include "jx/capability_reading.h"
#include "jx/input_text.h"  // lower_case_text
#include "jx/question_words.h"
#include "jx/utf8.h"

namespace jx::ask {

namespace {

bool is_dropped_stem(std::string_view stem) {
  return is_stop_word(stem) || is_collection_word(stem);
}

// The non-empty "_" pieces of a lower-cased symbol.
std::vector<std::string_view> symbol_pieces(std::string_view symbol) {
  std::vector<std::string_view> pieces;
  size_t i = 0;
  while (i <= symbol.size()) {
    size_t cut = symbol.find('_', i);
    if (cut == std::string_view::npos) cut = symbol.size();
    if (cut > i) pieces.push_back(symbol.substr(i, cut - i));
    i = cut + 1;
  }
  return pieces;
}

// The stem of the last head word of the noun phrase over the whole text.
std::optional<std::string> last_head_stem(std::string_view text) {
  const std::vector<Token> tokens = tokenize(text);
  NounPhrase p = noun_phrase(tokens, 0, tokens.size());
  if (p.head.empty()) return std::nullopt;
  return stem_word(p.head.back());
}

// The stems of the asked phrase's words (a hyphenated word also gives its
// pieces), stop words and collection words dropped, repeats kept.
std::vector<std::string> asked_stems(const std::vector<Token>& tokens,
                                     std::pair<size_t, size_t> span) {
  std::vector<std::string> stems;
  for (const std::string& word : asked_phrase(tokens, span)) {
    std::string stem = stem_word(word);
    if (!is_dropped_stem(stem)) stems.push_back(std::move(stem));
    if (word.find('-') == std::string::npos) continue;
    size_t i = 0;
    while (i <= word.size()) {
      size_t dash = word.find('-', i);
      if (dash == std::string::npos) dash = word.size();
      if (dash > i) {
        std::string piece = stem_word(std::string_view(word).substr(i, dash - i));
        if (!is_dropped_stem(piece)) stems.push_back(std::move(piece));
      }
      i = dash + 1;
    }
  }
  return stems;
}

// One entry: that entry; more: the last with two characters or more.
std::optional<std::string> head_stem(const std::vector<std::string>& stems) {
  if (stems.size() == 1) return stems[0];
  for (size_t i = stems.size(); i-- > 0;) {
    if (utf8_length(stems[i]) >= 2) return stems[i];
  }
  return std::nullopt;
}

std::optional<std::string> from_clause(const Procedure& p, const std::vector<Token>& tokens,
                                       std::pair<size_t, size_t> span) {
  if (p.outputs.empty()) return std::nullopt;
  StringSet clause;
  const auto [start, end] = span;
  for (size_t i = start; i < end; ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    std::string word = tokens[i].lower;
    std::erase(word, '\'');
    std::string stem = stem_word(word);
    if (!is_dropped_stem(stem)) clause.insert(std::move(stem));
  }
  std::vector<size_t> counts;
  counts.reserve(p.outputs.size());
  for (const OutputSpec& out : p.outputs) {
    StringSet set;
    string_set_extend(set, content_words(out.meaning));
    set.insert(stem_word(lower_case_text(out.symbol)));
    counts.push_back(count_shared_words(set, clause));
  }
  if (p.outputs.size() == 1) {
    if (counts[0] > 0) return p.outputs[0].symbol;
    return std::nullopt;
  }
  std::vector<size_t> order(p.outputs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return counts[a] > counts[b]; });
  if (counts[order[0]] > 0 && counts[order[0]] > counts[order[1]])
    return p.outputs[order[0]].symbol;
  return std::nullopt;
}

// The head names the capability itself: its primary output.
std::optional<std::string> from_name(const Procedure& p, std::string_view head) {
  const std::optional<std::string> name_head = last_head_stem(p.name);
  if (!name_head || *name_head != head || p.outputs.empty()) return std::nullopt;
  for (const OutputSpec& out : p.outputs) {
    if (out.symbol == p.primary) return p.primary;
  }
  if (p.outputs.size() == 1) return p.outputs[0].symbol;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> asked_output(const Procedure& procedure,
                                        const std::vector<Token>& tokens) {
  return asked_output(procedure, tokens, question_clause_span(tokens));
}

std::optional<std::string> asked_output(const Procedure& procedure,
                                        const std::vector<Token>& tokens,
                                        std::pair<size_t, size_t> span) {
  const std::vector<std::string> stems = asked_stems(tokens, span);
  const std::optional<std::string> head = head_stem(stems);
  if (!head) return from_clause(procedure, tokens, span);

  const std::vector<OutputSpec>& outputs = procedure.outputs;
  std::vector<StringSet> sets(outputs.size());
  std::vector<uint8_t> matches(outputs.size(), 0);
  bool any_match = false;
  for (size_t i = 0; i < outputs.size(); ++i) {
    const std::string symbol = lower_case_text(outputs[i].symbol);
    string_set_extend(sets[i], content_words(outputs[i].meaning));
    const std::vector<std::string_view> pieces = symbol_pieces(symbol);
    for (std::string_view piece : pieces) sets[i].insert(stem_word(piece));
    sets[i].insert(stem_word(symbol));

    const std::optional<std::string> meaning_head = last_head_stem(outputs[i].meaning);
    bool match = meaning_head && *meaning_head == *head;
    for (size_t k = 0; !match && k < pieces.size(); ++k) match = stem_word(pieces[k]) == *head;
    matches[i] = match;
    any_match = any_match || match;
  }

  // The candidates that hold the head stem, by how many asked stems they hold.
  size_t best = 0, best_count = 0, at_best = 0;
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (any_match && !matches[i]) continue;
    if (!sets[i].contains(std::string_view(*head))) continue;
    size_t count = 0;
    for (const std::string& s : stems) count += sets[i].contains(std::string_view(s)) ? 1 : 0;
    if (at_best == 0 || count > best_count) {
      best = i;
      best_count = count;
      at_best = 1;
    } else if (count == best_count) {
      ++at_best;
    }
  }
  if (at_best == 1) return outputs[best].symbol;
  if (at_best >= 2) return std::nullopt;
  return from_name(procedure, *head);
}

}  // namespace jx::ask
