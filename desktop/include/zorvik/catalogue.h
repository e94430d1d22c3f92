// The desktop's two embedded documents and the model registry.
//
// The family catalogue lists the family's models with their topics and
// capabilities; the desktop keeps only its own model's record. This model's
// index entry describes every capability (name, purpose, equation, conditions,
// outputs, worked question and example values) and holds the explanation
// templates. Both are read once, on first use, and then only read, from any
// thread, without locks; everything they hold lives until the process ends.
//
// The two fail differently: a catalogue that does not read is fatal (the
// program cannot name itself), an index entry that does not read is replaced,
// silently, by an empty one (capabilities still compute, without
// descriptions).
//
// Example:
//   const zorvik::IndexModel* m = zorvik::catalogue_model("halvenic_science");
//   auto topic = zorvik::capability_topic("halvenic_science", "hvnc_bmi");
//   // topic->topic == "Biomechanics"
//   const zorvik::ModelIndexEntry* e = zorvik::model_index_entry("halvenic_science");
//   const zorvik::CapData* bmi = e->find_cap("hvnc_bmi");
//
// [SECTION] Records
// [SECTION] Readers
// [SECTION] The documents of this program
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "jx/json.h"
#include "jx/model.h"
#include "jx/result.h"

namespace zorvik {

inline constexpr std::string_view kModelId = "halvenic_science";

// [SECTION] Records

// One capability of a topic: key, display name and kind ("procedure").
struct CapabilityTriple {
  std::string key;
  std::string name;
  std::string kind;
};

struct IndexTopic {
  std::string name;
  std::vector<CapabilityTriple> caps;  // display order
};

// A model record of the family catalogue.
struct IndexModel {
  std::string id;
  std::string display;
  std::string field;
  std::string summary;
  std::string version;
  std::vector<IndexTopic> topics;  // display order
};

// One run of an equation line: 0 on the base line, 1 raised, 2 lowered.
struct EquationPiece {
  std::string text;
  uint8_t placement = 0;
};

struct Output {
  std::string symbol;
  std::string meaning;
  std::string unit;  // display unit; often empty
};

// Explanation templates of one capability ({in:m}, {out:BMI}, ...): a
// paragraph and a sentence, and variants for answers the two cannot
// describe (an optional input left out, an output that is none), tried in
// order after them.
struct ExplainVariant {
  std::optional<std::string> standard;
  std::optional<std::string> short_text;  // "short" in the document
};

struct Explain {
  std::optional<std::string> standard;
  std::optional<std::string> short_text;  // "short" in the document
  std::vector<ExplainVariant> variants;   // "variants": records of "standard" and "short"
};

// The description of one capability. The formula trees are kept as the JSON
// values they are stored as; the formula typesetter reads them. A document
// without them (no "eq", "math" or "cond_math") is valid: the window then
// shows no equation.
struct CapData {
  std::string name;
  std::string kind;
  std::string purpose;
  std::vector<EquationPiece> eq;
  std::optional<jx::json::Value> math;                    // null counts as absent
  std::vector<jx::json::Value> conditions;                // texts in this model's document
  std::vector<std::optional<jx::json::Value>> cond_math;  // parallel to conditions; may be shorter
  std::vector<Output> outputs;
  std::string question;
  std::optional<std::string> target;
  // Input symbol to (value text, unit text) as a form field takes them.
  std::unordered_map<std::string, std::pair<std::string, std::string>> example;
};

struct ModelIndexEntry {
  std::string id;
  std::string dist;
  std::string display;
  std::string version;
  std::unordered_map<std::string, CapData> caps;
  std::unordered_map<std::string, Explain> explain;

  // Exact-key lookups; nullptr when the document has no record.
  const CapData* find_cap(std::string_view key) const;
  const Explain* find_explain(std::string_view key) const;
};

// [SECTION] Readers

// Both readers apply the same rules to every record: keys match field names
// exactly; unknown keys are skipped with their value; a field twice is an
// error ("duplicate field `name`"), a required one missing too ("missing field
// `name`"); a record may be written as an array of its field values in
// declaration order ("invalid length 0, expected struct CapData with 11
// elements" when a required one is missing); pairs and triples have exactly
// their size; a wrong JSON type is "invalid type: {found}, expected {what}".
// Errors end with the position of the offending value: "... at line 3 column 7".

// The catalogue text: a JSON array of model records, all of them read (so all
// must be valid), only those with this model's id kept, in document order.
jx::Result<std::vector<IndexModel>, std::string> read_catalogue(std::string_view text);

// One index-entry object ("id", "display" and "caps" required; "dist",
// "version", "explain" optional; everything else skipped).
jx::Result<ModelIndexEntry, std::string> read_index_entry(std::string_view text);

// [SECTION] The documents of this program

// A model the desktop carries: its id, the accessor that builds the Model on
// first use, and its index-entry document.
struct RegisteredModel {
  std::string_view id;
  const jx::Model& (*model)();
  std::string_view index_json;
};

// The fixed list of carried models (one: this model).
std::span<const RegisteredModel> model_registry();

// The embedded catalogue, built on the first call. A catalogue that does not
// read throws std::runtime_error "the bundled index is valid: {reader's
// error}" and is read again (and fails again) on the next call.
const std::vector<IndexModel>& catalogue();

// The first catalogue record with this id, or nullptr.
const IndexModel* catalogue_model(std::string_view model_id);

// The topic and the catalogue name of a capability: the first triple with
// this key, topics in order, in the model's first record.
struct TopicOfCapability {
  std::string_view topic;
  std::string_view name;
};
std::optional<TopicOfCapability> capability_topic(std::string_view model_id, std::string_view key);

// The index entry of a registered model, built on first use (empty when its
// document does not read); nullptr for an id that is not registered.
const ModelIndexEntry* model_index_entry(std::string_view model_id);

// Lets the system take back the memory pages of the stored documents (the
// data pack, the index entry, the catalogue) that this process has read.
// They stay readable: a later read brings them back from the program file.
// For once the model, the documents and the fonts have been built from them.
void release_document_pages();

// "ZORVIK " and this model's display name from the catalogue, or "ZORVIK"
// alone when the catalogue has no record for it. The first call reads the
// catalogue (and throws as `catalogue` does).
std::string window_title();

}  // namespace zorvik
