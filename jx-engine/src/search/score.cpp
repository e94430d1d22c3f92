// Scoring index entries against the word groups of a query.
#include <algorithm>

#include "jx/search.h"

namespace jx::ask {

namespace {

void sort_hits(const SearchIndex& index, std::vector<ScoredEntry>& hits) {
  std::stable_sort(hits.begin(), hits.end(), [&index](const ScoredEntry& a, const ScoredEntry& b) {
    if (a.score != b.score) return a.score > b.score;
    return index.entries[a.entry].key < index.entries[b.entry].key;
  });
}

}  // namespace

std::vector<ScoredEntry> score_index_entries(const SearchIndex& index, const std::vector<WordGroup>& groups) {
  const size_t n = index.entries.size();
  if (n == 0 || groups.empty()) return {};
  // Each group adds, to each entry, its single best (term, field) pairing:
  // (field weight x term weight) x rarity. The postings give every entry
  // that holds a term with the largest weight among its fields that hold it,
  // which is the best field for that term since rounding keeps the order.
  std::vector<float> score(n, 0.0f), best(n, 0.0f);
  std::vector<uint32_t> touched;
  for (const WordGroup& group : groups) {
    touched.clear();
    for (const QueryTerm& qt : group) {
      const auto id = index.term_ids.find(qt.term);
      if (id == index.term_ids.end()) continue;
      const float tw = index.term_weight(qt.term);
      for (const TermPosting& p : index.postings[id->second]) {
        const float c = (p.field_weight * qt.weight) * tw;
        if (best[p.entry] == 0.0f && c > 0.0f) touched.push_back(p.entry);
        if (c > best[p.entry]) best[p.entry] = c;
      }
    }
    for (uint32_t e : touched) {
      score[e] = score[e] + best[e];
      best[e] = 0.0f;
    }
  }
  std::vector<ScoredEntry> hits;
  for (size_t e = 0; e < n; ++e) {
    if (score[e] > 0.0f) hits.push_back({e, score[e]});
  }
  sort_hits(index, hits);

  // Name bonus: the share of the name's rarity that exact query terms cover.
  std::vector<std::string_view> exact;
  for (const WordGroup& group : groups) {
    for (const QueryTerm& qt : group) {
      if (qt.weight >= 1.0f) exact.push_back(qt.term);
    }
  }
  for (ScoredEntry& h : hits) {
    const NameTerms& nt = index.name_terms[h.entry];
    if (!(nt.weight > 0.0f)) continue;
    float s = 0.0f;
    for (const auto& w : nt.words) {
      if (std::find(exact.begin(), exact.end(), w) != exact.end()) s += index.term_weight(w);
    }
    h.score = h.score + (s * 4.0f) / nt.weight;
  }
  sort_hits(index, hits);
  return hits;
}

}  // namespace jx::ask
