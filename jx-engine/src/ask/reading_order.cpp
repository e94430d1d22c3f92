// How readings are ranked, which of them come close to the best one, and
// the capability keys of search hits.
#include <algorithm>
#include <cmath>

#include "jx/question_words.h"
#include "jx/reading.h"

namespace jx::ask {

// Higher scores come first, then keys in ascending order. For example, scores 2, NaN and 3 sort as
// 3, 2, NaN. Two NaN scores are ordered by key alone.
bool reading_order(const Reading& a, const Reading& b) {
  const bool a_nan = std::isnan(a.score);
  const bool b_nan = std::isnan(b.score);
  // A NaN score ranks after every number, so the order stays total.
  if (a_nan != b_nan) return b_nan;
  if (!a_nan) {
    if (a.score > b.score) return true;
    if (b.score > a.score) return false;
  }
  return a.key < b.key;
}

// The comparison falls back on the key, so stability only affects readings with equal scores and
// equal keys.
void sort_readings(std::vector<Reading>& readings) {
  std::stable_sort(readings.begin(), readings.end(), reading_order);
}

// Gives the stems of the head noun phrase in the target output's meaning. It gives nullopt when
// the key is not a procedure, there are no outputs or no target, the target is not an output, or
// the head is empty.
std::optional<std::vector<std::string>> asked_output_words(const std::vector<Procedure>& procedures,
                                                           const Reading& reading) {
  const Procedure* p = find_procedure(procedures, reading.key);
  if (!p || p->outputs.empty() || !reading.target) return std::nullopt;
  for (const OutputSpec& out : p->outputs) {
    if (out.symbol != *reading.target) continue;
    const std::vector<Token> tokens = tokenize(out.meaning);
    NounPhrase phrase = noun_phrase(tokens, 0, tokens.size());
    if (phrase.head.empty()) return std::nullopt;
    std::vector<std::string> stems;
    stems.reserve(phrase.head.size());
    for (const std::string& w : phrase.head) stems.push_back(stem_word(w));
    return stems;
  }
  return std::nullopt;
}

// Take a best score of 10. A reading scoring 8.4 is close (10.08 ≥ 10). One scoring 6 is close
// only with the same target or the same asked-output stems. One scoring 4 is never close.
bool is_close_reading(const Reading& r, const Reading& best,
                      const std::vector<Procedure>& procedures) {
  if (r.score * 1.2f >= best.score) return true;
  const bool within_two = 2.0f * r.score >= best.score;
  if (r.target && best.target && *r.target == *best.target) return within_two;
  auto mine = asked_output_words(procedures, r);
  if (!mine) return false;
  auto theirs = asked_output_words(procedures, best);
  if (!theirs) return false;
  return *mine == *theirs && within_two;
}

// Shares its cursor across calls: every reading examined is consumed, whether or not it is close.
const Reading* next_close_reading(ReadingWalk& walk, const Reading& best,
                                  const std::vector<Procedure>& procedures) {
  while (walk.next < walk.readings.size()) {
    const Reading& r = walk.readings[walk.next++];
    if (is_close_reading(r, best, procedures)) return &r;
  }
  return nullptr;
}

// Takes at most the first n hits. `at` throws on a position outside the entries.
std::vector<std::string> hit_keys(const std::vector<ScoredEntry>& hits, size_t n,
                                  const SearchIndex& index) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < hits.size() && i < n; ++i) {
    // Hits come from this index's scorer, so the position is one of its entries.
    keys.push_back(index.entries.at(hits[i].entry).key);
  }
  return keys;
}

}  // namespace jx::ask
