// The size of a vector or matrix input, measured without reading its entries
// as numbers, and the checks of coercion that need only that size.
#include "jx/input_size.h"

#include <fmt/format.h>

#include "jx/input_text.h"
#include "jx/utf8.h"

namespace jx {

namespace {

// The number of items element_items gives one element of a JSON matrix:
// a text's characters, an array's elements, an object's keys; nothing for
// a number, a boolean or null.
std::optional<size_t> element_item_count(const json::Value& e) {
  switch (e.type()) {
    case json::Type::String:
      return utf8_length(e.text());
    case json::Type::Array:
      return e.items().size();
    case json::Type::Object:
      return e.members().size();
    default:
      return std::nullopt;
  }
}

std::optional<ListSize> vector_size(const InputValue& raw) {
  if (raw.is_text()) return ListSize{VectorEntries(raw.as_text()).count(), 0, true};
  if (!raw.is_json()) return std::nullopt;
  const json::Value& j = raw.as_json();
  if (j.is_array()) return ListSize{j.items().size(), 0, true};
  if (j.is_object()) return ListSize{j.members().size(), 0, true};
  return std::nullopt;
}

// Rows of the given lengths, in order: the first row's length, and whether
// they make a rectangle.
class RowLengths {
 public:
  void add(size_t n) {
    if (size_.length++ == 0) {
      size_.columns = n;
      size_.rectangular = n != 0;
    } else if (n != size_.columns) {
      size_.rectangular = false;
    }
  }
  ListSize size() const {
    ListSize s = size_;
    if (s.length == 0) s.rectangular = false;
    return s;
  }

 private:
  ListSize size_;
};

std::optional<ListSize> matrix_size(const InputValue& raw) {
  RowLengths rows;
  if (raw.is_text()) {
    for (std::string_view row : matrix_text_rows(raw.as_text()))
      rows.add(VectorEntries(row).count());
    return rows.size();
  }
  if (!raw.is_json()) return std::nullopt;
  const json::Value& j = raw.as_json();
  if (j.is_array()) {
    for (const json::Value& e : j.items()) {
      const auto n = element_item_count(e);
      if (!n) return std::nullopt;
      rows.add(*n);
    }
    return rows.size();
  }
  if (j.is_object()) {
    for (const json::Member& m : j.members()) rows.add(utf8_length(m.key));  // a key's characters
    return rows.size();
  }
  return std::nullopt;
}

}  // namespace

std::optional<ListSize> list_input_size(const InputSpec& spec, const InputValue& raw) {
  if (needs_normalizing(raw)) return list_input_size(spec, input_value_from_json(raw.as_json()));
  if (spec.type == "vector") return vector_size(raw);
  if (spec.type == "matrix") return matrix_size(raw);
  return std::nullopt;
}

std::optional<CoercionFailure> entry_count_failure(const InputSpec& spec, uint64_t count) {
  if (spec.min_length && count < *spec.min_length) {
    return CoercionFailure::worded(
        fmt::format("{}: needs at least {} entries, got {}", spec.symbol, *spec.min_length, count));
  }
  if (spec.max_length && count > *spec.max_length) {
    return CoercionFailure::worded(
        fmt::format("{}: allows at most {} entries, got {}", spec.symbol, *spec.max_length, count));
  }
  return std::nullopt;
}

std::optional<CoercionFailure> list_size_failure(const InputSpec& spec, const ListSize& size) {
  if (spec.type == "matrix") {
    if (size.rectangular) return std::nullopt;
    return CoercionFailure::worded(
        fmt::format("{}: expected a rectangular matrix (rows of equal length)", spec.symbol));
  }
  return entry_count_failure(spec, size.length);
}

}  // namespace jx
