// Readers of the family catalogue and of a model index entry.
//
// ORDER fields: every field table below lists its record's fields in
// declaration order, which is also the order of the record's array form.
#include <array>

#include "data/record_reader.h"
#include "zorvik/catalogue.h"

namespace zorvik {

namespace {

using detail::FieldSpec;
using detail::RecordReader;
using jx::json::Value;

// Each table pairs a field name with its required flag; a field's position is the index read_field
// receives and its slot in the array form. All six model fields are required.
constexpr std::array kModelFields = {FieldSpec{"id", true},      FieldSpec{"display", true},
                                     FieldSpec{"field", true},   FieldSpec{"summary", true},
                                     FieldSpec{"version", true}, FieldSpec{"topics", true}};
constexpr std::array kTopicFields = {FieldSpec{"name", true}, FieldSpec{"caps", true}};
// Only the name is required; an absent field keeps whatever the CapData already held.
constexpr std::array kCapFields = {
    FieldSpec{"name", true}, FieldSpec{"kind"},       FieldSpec{"purpose"},   FieldSpec{"eq"},
    FieldSpec{"math"},       FieldSpec{"conditions"}, FieldSpec{"cond_math"}, FieldSpec{"outputs"},
    FieldSpec{"question"},   FieldSpec{"target"},     FieldSpec{"example"}};
constexpr std::array kOutputFields = {FieldSpec{"symbol"}, FieldSpec{"meaning"}, FieldSpec{"unit"}};
constexpr std::array kExplainFields = {FieldSpec{"standard"}, FieldSpec{"short"}, FieldSpec{"variants"}};
constexpr std::array kVariantFields = {FieldSpec{"standard"}, FieldSpec{"short"}};
// The id, the display text and caps are required; dist, version and explain may be absent.
constexpr std::array kEntryFields = {FieldSpec{"id", true},      FieldSpec{"dist"},
                                     FieldSpec{"display", true}, FieldSpec{"version"},
                                     FieldSpec{"caps", true},    FieldSpec{"explain"}};

// A sequence into `out`, emptied first: read_item(r, item, element) reads
// each item into a new last element.
template <class T, class ReadItem>
bool read_list(RecordReader& r, const Value& v, std::vector<T>& out, ReadItem read_item) {
  // The element is appended before its item is read, so a failed item still leaves a partly filled
  // last element, but the whole read then returns false.
  out.clear();
  return r.read_seq(v, [&](const Value& item) { return read_item(r, item, out.emplace_back()); });
}

// A map into `out`: read_value(r, value, element) reads each member's value;
// a later member with the same key replaces an earlier one.
template <class Map, class ReadValue>
bool read_keyed(RecordReader& r, const Value& v, Map& out, ReadValue read_value) {
  // Nothing is cleared here: callers that may refill a map clear it themselves, as read_cap does
  // for example, and read_entry starts from the empty entry that read_document builds.
  return r.read_map(v, [&](const std::string& key, const Value& value) {
    typename Map::mapped_type element;
    if (!read_value(r, value, element)) return false;
    out.insert_or_assign(key, std::move(element));
    return true;
  });
}

// A three-element array read in order into key, name and kind; any other length, or a non-string
// element, fails.
bool read_triple(RecordReader& r, const Value& v, CapabilityTriple& out) {
  return r.read_tuple(v, 3, [&](size_t i, const Value& item) {
    return r.read_string(item, i == 0 ? out.key : i == 1 ? out.name : out.kind);
  });
}

// Both fields are required; field 1 is the list of capability triples.
bool read_topic(RecordReader& r, const Value& v, IndexTopic& out) {
  return r.read_record(v, "struct IndexTopic", kTopicFields, true, [&](size_t i, const Value& f) {
    if (i == 0) return r.read_string(f, out.name);
    return read_list(r, f, out.caps, read_triple);
  });
}

bool read_model(RecordReader& r, const Value& v, IndexModel& out) {
  return r.read_record(v, "struct IndexModel", kModelFields, true, [&](size_t i, const Value& f) {
    // The case numbers follow kModelFields: 0 id through 4 version, and the default is field 5,
    // the topics.
    switch (i) {
      case 0:
        return r.read_string(f, out.id);
      case 1:
        return r.read_string(f, out.display);
      case 2:
        return r.read_string(f, out.field);
      case 3:
        return r.read_string(f, out.summary);
      case 4:
        return r.read_string(f, out.version);
      default:
        return read_list(r, f, out.topics, read_topic);
    }
  });
}

bool read_piece(RecordReader& r, const Value& v, EquationPiece& out) {
  return r.read_tuple(v, 2, [&](size_t i, const Value& item) {
    return i == 0 ? r.read_string(item, out.text) : r.read_u8(item, out.placement);
  });
}

bool read_output(RecordReader& r, const Value& v, Output& out) {
  return r.read_record(v, "struct Output", kOutputFields, true, [&](size_t i, const Value& f) {
    return r.read_string(f, i == 0 ? out.symbol : i == 1 ? out.meaning : out.unit);
  });
}

bool read_explain_variant(RecordReader& r, const Value& v, ExplainVariant& out) {
  return r.read_record(v, "struct ExplainVariant", kVariantFields, true, [&](size_t i, const Value& f) {
    // A null field clears the value, so each text can be explicitly absent.
    return r.read_optional_string(f, i == 0 ? out.standard : out.short_text);
  });
}

bool read_explain(RecordReader& r, const Value& v, Explain& out) {
  return r.read_record(v, "struct Explain", kExplainFields, true, [&](size_t i, const Value& f) {
    // Field 2 holds the variants; fields 0 and 1 are nullable texts.
    if (i == 2) return read_list(r, f, out.variants, read_explain_variant);
    return r.read_optional_string(f, i == 0 ? out.standard : out.short_text);
  });
}

bool read_text_pair(RecordReader& r, const Value& v, std::pair<std::string, std::string>& out) {
  return r.read_tuple(v, 2, [&](size_t i, const Value& item) {
    return r.read_string(item, i == 0 ? out.first : out.second);
  });
}

bool read_cap(RecordReader& r, const Value& v, CapData& out) {
  return r.read_record(v, "struct CapData", kCapFields, true, [&](size_t i, const Value& f) {
    switch (i) {
      case 0:
        return r.read_string(f, out.name);
      case 1:
        return r.read_string(f, out.kind);
      case 2:
        return r.read_string(f, out.purpose);
      case 3:
        return read_list(r, f, out.eq, read_piece);
      case 4:
        // Any JSON value is a formula tree here; the typesetter checks it.
        if (f.is_null()) {
          out.math.reset();
        } else {
          out.math = f;
        }
        return true;
      case 5:
        // Each condition is kept as a raw JSON value, whatever its type.
        out.conditions.clear();
        return r.read_seq(f, [&](const Value& item) {
          out.conditions.push_back(item);
          return true;
        });
      case 6:
        // Every item keeps one slot, with null becoming an empty slot, so the positions of the
        // items are preserved.
        out.cond_math.clear();
        return r.read_seq(f, [&](const Value& item) {
          out.cond_math.push_back(item.is_null() ? std::nullopt : std::optional<Value>(item));
          return true;
        });
      case 7:
        return read_list(r, f, out.outputs, read_output);
      case 8:
        return r.read_string(f, out.question);
      case 9:
        return r.read_optional_string(f, out.target);
      // The default case is field 10, the example: a map from symbol to a [value, unit] pair that
      // prefill in capability_form.cpp reads. A repeated symbol keeps its last pair.
      default:
        out.example.clear();
        return read_keyed(r, f, out.example, read_text_pair);
    }
  });
}

bool read_entry(RecordReader& r, const Value& v, ModelIndexEntry& out) {
  // The top level is an object only; its array form is no index entry.
  if (!v.is_object()) return r.wrong_type(v, "a map");
  // The array form is disabled, and the record is named "a map", so every type error reads
  // "expected a map".
  return r.read_record(v, "a map", kEntryFields, false, [&](size_t i, const Value& f) {
    switch (i) {
      case 0:
        return r.read_string(f, out.id);
      case 1:
        return r.read_string(f, out.dist);
      case 2:
        return r.read_string(f, out.display);
      case 3:
        return r.read_string(f, out.version);
      case 4:
        // Capability records are stored under their JSON keys; find_cap looks them up by the same
        // key.
        return read_keyed(r, f, out.caps, read_cap);
      default:
        return read_keyed(r, f, out.explain, read_explain);
    }
  });
}

// Parses `text` and reads its top level with `read`; the error text carries
// the position of the offending value.
template <class T, class Read>
jx::Result<T, std::string> read_document(std::string_view text, Read&& read) {
  // The parser fills starts with each value's text offset in document order; error_text uses it to
  // turn the failing value into a position.
  std::vector<size_t> starts;
  auto parsed = jx::json::parse_with_starts(text, starts);
  // A syntax error already carries its own position and is returned as it is.
  if (!parsed) return parsed.error().text();
  RecordReader r;
  T out{};
  // Reading stops at the first refused value, and error_text places that value in the text.
  if (!read(r, *parsed, out)) return r.error_text(text, *parsed, starts);
  return out;
}

}  // namespace

jx::Result<std::vector<IndexModel>, std::string> read_catalogue(std::string_view text) {
  return read_document<std::vector<IndexModel>>(
      text, [](RecordReader& r, const Value& root, std::vector<IndexModel>& out) {
        // The root must be a sequence of model records, each appended as it is read.
        if (!r.read_seq(root,
                        [&](const Value& item) { return read_model(r, item, out.emplace_back()); }))
          return false;
        // Only this model's records are kept; the others were read in full so
        // that the whole document is known to be valid.
        std::erase_if(out, [](const IndexModel& m) { return m.id != kModelId; });
        // A catalogue holding no record for this model is still read successfully, giving an empty
        // vector.
        return true;
      });
}

jx::Result<ModelIndexEntry, std::string> read_index_entry(std::string_view text) {
  return read_document<ModelIndexEntry>(
      text, [](RecordReader& r, const Value& root, ModelIndexEntry& out) {
        return read_entry(r, root, out);
      });
}

// The key is copied into a std::string for the lookup; the pointer refers into caps and is null
// when the key is absent.
const CapData* ModelIndexEntry::find_cap(std::string_view key) const {
  auto it = caps.find(std::string(key));
  return it == caps.end() ? nullptr : &it->second;
}

// Same lookup as find_cap, over the explain map.
const Explain* ModelIndexEntry::find_explain(std::string_view key) const {
  auto it = explain.find(std::string(key));
  return it == explain.end() ? nullptr : &it->second;
}

}  // namespace zorvik
