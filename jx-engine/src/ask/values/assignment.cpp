// How well the words around a value fit an input, and the one-to-one pairing
// of values with inputs (or lists with list inputs) from a score matrix.
#include <cmath>

#include "jx/question_words.h"

namespace jx::ask {

float weighted_overlap(const std::vector<WeightedWord>& words, const StringSet& set,
                       const TermWeightMap& weights) {
  if (words.empty() || set.empty()) return 0.0f;
  float sum = 0.0f;
  // The lists are a few words long: a linear scan of what was counted.
  std::vector<std::string_view> counted;
  for (const WeightedWord& w : words) {
    if (!set.contains(std::string_view(w.word))) continue;
    bool seen = false;
    for (std::string_view c : counted) seen = seen || c == w.word;
    if (seen) continue;
    counted.push_back(w.word);
    float factor = 1.0f;
    if (auto it = weights.find(std::string_view(w.word)); it != weights.end()) {
      // A rare word counts by its weight, a common one (or a NaN) by 0.5 at least.
      factor = it->second >= 0.5f ? it->second : 0.5f;
    }
    sum = sum + w.weight * factor;
  }
  return sum;
}

Assignment assign_one_to_one(const ScoreMatrix& matrix, float ratio) {
  Assignment result;
  const size_t rows = matrix.size();
  const size_t cols = rows == 0 ? 0 : matrix[0].size();
  // A short row reads as zeros past its end rather than out of bounds.
  auto cell = [&matrix](size_t i, size_t j) { return j < matrix[i].size() ? matrix[i][j] : 0.0f; };
  std::vector<uint8_t> row_free(rows, 1), row_blocked(rows, 0);
  std::vector<uint8_t> col_free(cols, 1), col_blocked(cols, 0);
  if (rows > 0 && cols > 0) {
    // Each pass blocks a row, blocks a column or pairs one of each.
    for (size_t pass = 0; pass < rows + cols; ++pass) {
      bool found = false;
      size_t r = 0, c = 0;
      float s = 0.0f;
      for (size_t i = 0; i < rows; ++i) {
        if (!row_free[i] || row_blocked[i]) continue;
        for (size_t j = 0; j < cols; ++j) {
          if (!col_free[j] || col_blocked[j]) continue;
          const float x = cell(i, j);
          // NaN fails both comparisons, so it never qualifies.
          if (x > 0.0f && (!found || x > s)) {
            found = true;
            r = i;
            c = j;
            s = x;
          }
        }
      }
      if (!found) break;
      float row_rival = 0.0f, col_rival = 0.0f;
      for (size_t j = 0; j < cols; ++j) {
        if (j != c && cell(r, j) > row_rival) row_rival = cell(r, j);
      }
      for (size_t i = 0; i < rows; ++i) {
        if (i != r && cell(i, c) > col_rival) col_rival = cell(i, c);
      }
      if (ratio * row_rival > s) {
        row_blocked[r] = 1;
      } else if (ratio * col_rival > s) {
        col_blocked[c] = 1;
      } else {
        result.pairs.emplace_back(r, c);
        row_free[r] = 0;
        col_free[c] = 0;
      }
    }
  }
  for (size_t i = 0; i < rows; ++i) {
    if (row_free[i]) result.free_rows.push_back(i);
  }
  for (size_t j = 0; j < cols; ++j) {
    if (col_free[j]) result.free_columns.push_back(j);
  }
  return result;
}

}  // namespace jx::ask
