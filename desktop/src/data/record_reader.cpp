// Typed reading of JSON records: errors, positions and the scalar readers.
#include "data/record_reader.h"

#include <algorithm>

#include "jx/num.h"

namespace zorvik::detail {

namespace {

// Any number text without '.', 'e' or 'E' counts as an integer: "5" and "-3" are integers, while
// "1.5" and "1e3" are floating point.
bool is_integer_literal(const std::string& text) {
  return text.find_first_of(".eE") == std::string::npos;
}

// The position of `target` among the values of `root` in document order (a
// container before its contents), as parse_with_starts numbers them; false
// when `target` is not inside `root`.
bool document_index(const Value& root, const Value* target, size_t& index) {
  // Counts in pre-order, so a container comes before its contents. For root [a, [b]], target b:
  // the root gives index 1, a gives 2, the inner array gives 3, and b matches at index 3.
  if (&root == target) return true;
  ++index;
  if (root.is_array()) {
    for (const Value& item : root.items()) {
      if (document_index(item, target, index)) return true;
    }
  } else if (root.is_object()) {
    for (const auto& m : root.members()) {
      if (document_index(m.value, target, index)) return true;
    }
  }
  return false;
}

}  // namespace

std::string describe_json_value(const Value& v) {
  switch (v.type()) {
    case jx::json::Type::Null:
      return "null";
    case jx::json::Type::Bool:
      return v.as_bool() ? "boolean `true`" : "boolean `false`";
    case jx::json::Type::Number:
      // A number keeps its literal text, so 1e3 is described as "floating point `1e3`".
      return (is_integer_literal(v.text()) ? "integer `" : "floating point `") + v.text() + "`";
    case jx::json::Type::String: {
      std::string out = "string ";
      // write_string adds the quotes and escapes, so the string shows as it would in JSON.
      jx::json::write_string(out, v.text());
      return out;
    }
    case jx::json::Type::Array:
      return "sequence";
    case jx::json::Type::Object:
      return "map";
  }
  return "value";
}

// Inner readers fail first and outer ones only pass false upward, so keeping only the first call
// puts the error at the innermost failing value.
bool RecordReader::fail(const Value& at, std::string message) {
  if (!at_) {
    at_ = &at;
    message_ = std::move(message);
  }
  return false;
}

std::string RecordReader::error_text(std::string_view text, const Value& root,
                                     const std::vector<size_t>& starts) const {
  size_t index = 0;
  // When the failing value cannot be found under root, or has no start offset, the bare message is
  // returned with no position.
  if (!at_ || !document_index(root, at_, index) || index >= starts.size()) return message_;
  return jx::json::error_at(text, starts[index], message_).text();
}

bool RecordReader::wrong_type(const Value& v, std::string_view expected) {
  return fail(v, "invalid type: " + describe_json_value(v) + ", expected " + std::string(expected));
}

// Returns fields.size() for a name not in the table, which read_record uses to skip unknown keys.
size_t RecordReader::field_index(std::span<const FieldSpec> fields, std::string_view name) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name == name) return i;
  }
  return fields.size();
}

bool RecordReader::missing_or_extra(const Value& v, std::string_view expected,
                                    std::span<const FieldSpec> fields, size_t given) {
  // given is the array's length. If any required field lies beyond it, the array is too short: 4
  // items for the 6 required model fields gives "invalid length 4, expected struct IndexModel with
  // 6 elements".
  for (size_t i = given; i < fields.size(); ++i) {
    if (fields[i].required) {
      return fail(v, "invalid length " + std::to_string(given) + ", expected " +
                         std::string(expected) + " with " + std::to_string(fields.size()) +
                         " elements");
    }
  }
  // A surplus item is reported at the first item past the table, so 7 items for 6 fields fail at
  // items[6].
  if (given > fields.size()) return fail(v.items()[fields.size()], "trailing characters");
  return true;
}

bool RecordReader::read_string(const Value& v, std::string& out) {
  if (!v.is_string()) return wrong_type(v, "a string");
  out = v.text();
  return true;
}

bool RecordReader::read_optional_string(const Value& v, std::optional<std::string>& out) {
  if (v.is_null()) {
    out.reset();
    return true;
  }
  if (!v.is_string()) return wrong_type(v, "a string");
  out = v.text();
  return true;
}

bool RecordReader::read_u8(const Value& v, uint8_t& out) {
  // The literal check refuses 2.0 even though its value is whole; a literal that parse_i64
  // rejects, or one outside 0..255, gives "invalid value".
  if (!v.is_number() || !is_integer_literal(v.text())) return wrong_type(v, "u8");
  const auto n = jx::parse_i64(v.text());
  if (!n || *n < 0 || *n > 255)
    return fail(v, "invalid value: integer `" + v.text() + "`, expected u8");
  out = static_cast<uint8_t>(*n);
  return true;
}

}  // namespace zorvik::detail
