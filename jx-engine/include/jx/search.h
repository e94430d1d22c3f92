// The capability search: a query's words expanded into index terms, every
// index entry scored against them, bonuses for names and keys, and the hits
// as a JSON array.
//
// The search box and the question routing call search_capability_index on
// the UI thread for every change of the text, so all of its work is bounded:
// 200 characters, 12 words, 40 terms a word, edit distances over at most 40
// characters. Scores are 32-bit floats computed in a fixed order.
//
// Example:
//   std::string hits = jx::ask::search_capability_index(hvnc::get_model(), "body mass index", 6);
//   // [{"key":"hvnc_bmi","name":"Body mass index","kind":"procedure",
//   //   "topic":"biomechanics","score":...,"snippet":"..."}, ...]
//
// [SECTION] Word groups
// [SECTION] Scoring
// [SECTION] The search
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/model.h"
#include "jx/search_index.h"

namespace jx::ask {

// [SECTION] Word groups

// An index term a query word may stand for, and how well it fits: 1.0 equal
// to the stem, 0.85 a prefix of the word being typed, 0.7 a prefix of a
// finished word, 0.65 one edit away, 0.5 two edits away.
struct QueryTerm {
  std::string term;
  float weight = 0.0f;
};

// The terms of one query word, best weight first, then by term bytes; at
// most 40. May be empty.
using WordGroup = std::vector<QueryTerm>;

constexpr size_t kMaxGroupTerms = 40;

// The terms of the vocabulary (sorted, distinct) that the stem may stand
// for. partial: the word is the last of the query and still being typed.
WordGroup expand_query_word(const std::vector<std::string>& vocabulary, std::string_view stem, bool partial);
// The same over an index's vocabulary, using its stored term lengths.
WordGroup expand_query_word(const SearchIndex& index, std::string_view stem, bool partial);

// The Levenshtein distance of the first 40 characters of a and b when it is
// at most max_distance; max_distance + 1 otherwise.
size_t bounded_edit_distance(std::string_view a, std::string_view b, size_t max_distance);

// [SECTION] Scoring

// One scored entry: its position in index.entries and its score (> 0).
struct ScoredEntry {
  size_t entry = 0;
  float score = 0.0f;
};

// Every entry that matches at all, best first (then by key): for each group
// the best of field weight x term weight x rarity of any of its terms in any
// field of the entry, summed over the groups, plus up to 4.0 for the share of
// the entry's name words that are exact terms of the query.
std::vector<ScoredEntry> score_index_entries(const SearchIndex& index, const std::vector<WordGroup>& groups);

// [SECTION] The search

// The word groups of a query (its first 200 characters and 12 words).
std::vector<WordGroup> query_word_groups(const SearchIndex& index, std::string_view query);

// The best `limit` hits for the query as a compact JSON array of objects
// {"key", "name", "kind", "topic", "score" (3 decimals, or null), "snippet"};
// "[]" when nothing fits. Never fails.
std::string search_index_query(const SearchIndex& index, std::string_view query, size_t limit);

// search_index_query over the model's shared index (get_search_index).
std::string search_capability_index(const Model& model, std::string_view query, size_t limit);

// The score as the hit JSON writes it: rounded to three decimals (halves away
// from zero), in plain decimal notation with at least one digit after the
// point ("12.0", "7.125"); "null" when not finite.
std::string hit_score_text(float score);

}  // namespace jx::ask
