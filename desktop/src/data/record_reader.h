// Typed reading of JSON records, shared by the catalogue and the index entry.
//
// The JSON reader gives a tree; these helpers read it into records under one
// set of rules (exact field names, unknown fields skipped, duplicates and
// missing required fields refused, the array form of a record, fixed-size
// tuples) with error texts in one wording. The first error wins; its position
// is worked out only when the text is asked for, from the value it concerns.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "jx/json.h"

namespace zorvik::detail {

using jx::json::Value;

// One field of a record, in declaration order.
struct FieldSpec {
  std::string_view name;
  bool required = false;
};

class RecordReader {
 public:
  bool failed() const noexcept { return at_ != nullptr; }

  // Records the first error, at the value it concerns; always false.
  bool fail(const Value& at, std::string message);

  // "{message} at line {l} column {c}" for the recorded error, placing it
  // with the value starts that parse_with_starts gave for `root`.
  std::string error_text(std::string_view text, const Value& root,
                         const std::vector<size_t>& starts) const;

  // "invalid type: {what v is}, expected {expected}".
  bool wrong_type(const Value& v, std::string_view expected);

  // A record in object form (any key order, unknown keys skipped) or, when
  // `array_form`, as an array of its field values in declaration order.
  // read_field(i, value) reads field i and returns false after fail().
  // `expected` names the record ("struct CapData").
  template <class ReadField>
  bool read_record(const Value& v, std::string_view expected, std::span<const FieldSpec> fields,
                   bool array_form, ReadField&& read_field);

  // A JSON array, element by element.
  template <class ReadItem>
  bool read_seq(const Value& v, ReadItem&& read_item);

  // A JSON object, member by member (duplicates passed on in order).
  template <class ReadEntry>
  bool read_map(const Value& v, ReadEntry&& read_entry);

  // An array of exactly n elements; expected "a tuple of size n".
  template <class ReadItem>
  bool read_tuple(const Value& v, size_t n, ReadItem&& read_item);

  bool read_string(const Value& v, std::string& out);
  // A string, or null for none.
  bool read_optional_string(const Value& v, std::optional<std::string>& out);
  // An integer 0..255.
  bool read_u8(const Value& v, uint8_t& out);

 private:
  // Index of `name` in fields, or fields.size().
  static size_t field_index(std::span<const FieldSpec> fields, std::string_view name);
  bool missing_or_extra(const Value& v, std::string_view expected,
                        std::span<const FieldSpec> fields, size_t given);

  const Value* at_ = nullptr;
  std::string message_;
};

// "null", "boolean `true`", "integer `5`", "floating point `1.5`",
// "string \"x\"", "sequence", "map".
std::string describe_json_value(const Value& v);

template <class ReadField>
bool RecordReader::read_record(const Value& v, std::string_view expected,
                               std::span<const FieldSpec> fields, bool array_form,
                               ReadField&& read_field) {
  if (v.is_object()) {
    // Records have at most a dozen fields: a flag per field is enough.
    std::vector<bool> seen(fields.size(), false);
    for (const auto& m : v.members()) {
      const size_t i = field_index(fields, m.key);
      if (i == fields.size()) continue;
      if (seen[i]) return fail(m.value, "duplicate field `" + m.key + "`");
      seen[i] = true;
      if (!read_field(i, m.value)) return false;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].required && !seen[i])
        return fail(v, "missing field `" + std::string(fields[i].name) + "`");
    }
    return true;
  }
  if (array_form && v.is_array()) {
    const auto& items = v.items();
    const size_t given = std::min(items.size(), fields.size());
    for (size_t i = 0; i < given; ++i) {
      if (!read_field(i, items[i])) return false;
    }
    return missing_or_extra(v, expected, fields, items.size());
  }
  return wrong_type(v, expected);
}

template <class ReadItem>
bool RecordReader::read_seq(const Value& v, ReadItem&& read_item) {
  if (!v.is_array()) return wrong_type(v, "a sequence");
  for (const Value& item : v.items()) {
    if (!read_item(item)) return false;
  }
  return true;
}

template <class ReadEntry>
bool RecordReader::read_map(const Value& v, ReadEntry&& read_entry) {
  if (!v.is_object()) return wrong_type(v, "a map");
  for (const auto& m : v.members()) {
    if (!read_entry(m.key, m.value)) return false;
  }
  return true;
}

template <class ReadItem>
bool RecordReader::read_tuple(const Value& v, size_t n, ReadItem&& read_item) {
  const std::string expected = "a tuple of size " + std::to_string(n);
  if (!v.is_array()) return wrong_type(v, expected);
  const auto& items = v.items();
  if (items.size() < n)
    return fail(v, "invalid length " + std::to_string(items.size()) + ", expected " + expected);
  for (size_t i = 0; i < n; ++i) {
    if (!read_item(i, items[i])) return false;
  }
  if (items.size() > n) return fail(items[n], "trailing characters");
  return true;
}

}  // namespace zorvik::detail
