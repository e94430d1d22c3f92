// CoercedValue: one engine input after coercion to its declared type, and the
// map of them that a procedure receives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace jx {

struct Edge {
  std::string u;  // trimmed, not empty
  std::string v;  // trimmed, not empty
  std::optional<double> weight;
  friend bool operator==(const Edge&, const Edge&) = default;
};

using Matrix = std::vector<std::vector<double>>;
using EdgeList = std::vector<Edge>;

// ORDER CoercedValue: Number, Integer, Text, Boolean, Vector, Matrix, Edges.
using CoercedValue = std::variant<double, int64_t, std::string, bool, std::vector<double>, Matrix, EdgeList>;

enum class CoercedKind : uint8_t { Number, Integer, Text, Boolean, Vector, Matrix, Edges };
inline CoercedKind coerced_kind(const CoercedValue& v) { return static_cast<CoercedKind>(v.index()); }

// Making and reading a CoercedValue by its kind rather than by variant index:
//   CoercedValue m = coerced_value<CoercedKind::Matrix>(std::move(rows));
//   const Matrix& r = coerced_as<CoercedKind::Matrix>(m);  // the caller has checked the kind
template <CoercedKind K, class T>
CoercedValue coerced_value(T&& x) {
  return CoercedValue(std::in_place_index<static_cast<size_t>(K)>, std::forward<T>(x));
}
template <CoercedKind K>
const auto& coerced_as(const CoercedValue& v) {
  return std::get<static_cast<size_t>(K)>(v);
}

// Input symbol (exact bytes) to its coerced value; one map per computation.
using CoercedInputs = std::unordered_map<std::string, CoercedValue>;

}  // namespace jx
