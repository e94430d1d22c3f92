// CoercedValue: one engine input after coercion to its declared type, and the
// map of them that a procedure receives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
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

// Input symbol (exact bytes) to its coerced value; one map per computation.
using CoercedInputs = std::unordered_map<std::string, CoercedValue>;

}  // namespace jx
