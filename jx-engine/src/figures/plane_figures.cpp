// Figures of the plane: the reader of a JSON matrix.
#include <vector>

#include "jx/figure_charts.h"

namespace jx::figures {

namespace {

constexpr size_t kMaxJsonMatrixSide = 40;

}  // namespace

std::optional<std::vector<std::vector<double>>> json_matrix(const json::Value& value) {
  if (!value.is_array()) return std::nullopt;
  const json::Array& rows = value.items();
  if (rows.empty() || rows.size() > kMaxJsonMatrixSide) return std::nullopt;
  std::vector<std::vector<double>> out;
  out.reserve(rows.size());
  for (const json::Value& row : rows) {
    if (!row.is_array()) return std::nullopt;
    const size_t c = row.items().size();
    if (c == 0 || c > kMaxJsonMatrixSide || (!out.empty() && c != out.front().size())) return std::nullopt;
    std::optional<std::vector<double>> xs = json_numbers(row.items());
    if (!xs) return std::nullopt;
    out.push_back(std::move(*xs));
  }
  return out;
}

}  // namespace jx::figures
