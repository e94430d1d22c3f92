// The candidate stage: a question that no documented question decided is
// searched with its content words.
//
// FIXME: the stage does not yet read the question against its candidate
// capabilities; until it does, every question it gets is answered
// OUT_OF_SCOPE with the best hits as alternatives (UNRECOGNIZED_FORMAT when
// nothing matches its words at all).
#include <algorithm>

#include "jx/ask.h"
#include "jx/reading.h"

namespace jx::ask {

std::vector<WordGroup> query_words(const std::vector<Token>& tokens, size_t begin, size_t end) {
  std::vector<WordGroup> groups;
  std::vector<std::string> taken;
  end = std::min(end, tokens.size());
  for (size_t i = begin; i < end && taken.size() < kMaxQueryWords; ++i) {
    const Token& t = tokens[i];
    if (t.kind != TokenKind::Word) continue;
    std::string word = t.lower;
    std::erase(word, '\'');
    std::string stem = stem_word(word);
    if (is_stop_word(stem) || std::find(taken.begin(), taken.end(), stem) != taken.end()) continue;
    taken.push_back(stem);
    groups.push_back(WordGroup{QueryTerm{std::move(stem), 1.0f}});
  }
  return groups;
}

json::Value read_candidates(const Model& model, const SearchIndex& index,
                            const std::vector<Token>& tokens, size_t begin, size_t end) {
  const std::vector<ScoredEntry> hits = score_index_entries(index, query_words(tokens, begin, end));
  if (hits.empty()) {
    return refusal_result(
        "UNRECOGNIZED_FORMAT",
        "No capability of this model matches these words. Search the capabilities or use one of "
        "the documented examples.");
  }
  json::Value r = refusal_result(kOutOfScope,
                                 "No capability of this model reads this question. Search the "
                                 "capabilities, or use a documented "
                                 "example.");
  r.add("alternatives",
        alternative_list(model.pack, hit_keys(hits, kMaxListedAlternatives, index)));
  return r;
}

}  // namespace jx::ask
