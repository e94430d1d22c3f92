// The model's data pack: its records (kinds, procedures with their inputs and
// outputs, relations, labels, terms, forms) and the reader that builds them
// from the pack's JSON text.
//
// One Pack exists per process, inside the Model; it is built once and only
// read afterwards, from any thread, without locking. A text or list that the
// data does not give is empty, never absent, unless a field is optional.
//
// The reader is lenient: most members have a default and a member of the
// wrong JSON type counts as absent. That is why the embedded pack has a
// consistency test of its own: the reader would hide an authoring slip.
//
// Example:
//   auto pack = jx::read_pack(hvnc::pack_json());
//   if (!pack) fatal(pack.error());                 // e.g. "no relations"
//   const jx::Procedure* p = jx::find_procedure(pack->procedures, "hvnc_bmi");
//
// [SECTION] Records
// [SECTION] Reader
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "jx/expr.h"
#include "jx/json.h"
#include "jx/result.h"
#include "jx/units.h"  // Dim

namespace jx {

// [SECTION] Records

// A kind of quantity; dim is exactly the dimension of unit ("1" when none).
struct Kind {
  std::string name;
  Dim dim{};
  std::string unit;
  // Values are differences of an offset quantity: converting to SI applies
  // the unit's factor and not its offset ("5 degC" is 5 K here, 278.15 K for
  // a temperature).
  bool difference = false;
};

// A noun phrase of questions names a kind in a role ("plain", "initial", ...).
struct Label {
  std::string kind;
  std::string role;
};

// A bound of an input: an integer written as one keeps its digits (10000000),
// any other finite number has the float text of its double (3.0, 2.5e-07).
struct Bound {
  double value = 0.0;
  std::string text;
};

struct InputSpec {
  std::string symbol;
  std::string kind;
  std::string meaning;
  bool required = true;
  std::string type;  // "number", "vector", "integer", "choice", "matrix", ...
  std::vector<std::string> choices;
  std::optional<Bound> min;
  std::optional<Bound> max;
  std::optional<uint64_t> min_length;
  std::optional<uint64_t> max_length;
};

struct OutputSpec {
  std::string symbol;
  std::string kind;
  std::string meaning;
  std::optional<ExprNode> expr;
};

struct Condition {
  std::string text;
  ExprNode diff;  // compared with zero by op
  std::string op;
};

struct Equation {
  ExprNode lhs;
  ExprNode rhs;
};

struct Procedure {
  std::vector<InputSpec> inputs;  // the order the native body receives them
  std::vector<OutputSpec> outputs;
  std::vector<Condition> conditions;
  std::vector<Equation> equations;
  std::string key;  // "hvnc_" and snake_case words
  std::string name;
  std::string method;
  std::string primary;  // the symbol of the output an answer reports
  std::vector<std::string> assumptions;
  std::string structured_example;
  bool native = false;
  std::string topic;
  std::vector<std::string> keywords;
  std::vector<std::string> templates;
  std::vector<std::string> questions;
};

struct SymbolDefault {
  double value = 0.0;
  std::string unit;
  std::optional<std::string> assumption;
  std::vector<std::string> unless;
};

struct RelationSymbol {
  std::string name;
  std::string kind;
  std::string role = "plain";
  std::string sign = "any";
  std::string desc;
  std::optional<SymbolDefault> default_value;  // "default" in the data
};

struct RelationForm {
  std::optional<ExprNode> alt;
  std::vector<ExprNode> variants;
  ExprNode form;
  std::vector<ExprNode> terms;
  std::vector<ExprNode> bounded_terms;
};

struct Relation {
  std::string key;
  std::string name;
  std::string equation;
  std::string lhs;
  std::vector<RelationSymbol> symbols;  // in the data's "order"
  std::vector<std::string> assumptions;
  std::vector<std::string> requires_;  // "requires" in the data
  std::vector<std::string> excludes;
  std::vector<ExprNode> residual_terms;
  std::vector<ExprNode> residual_bounded;
  std::string family;
  std::vector<std::string> examples;
  std::unordered_map<std::string, std::vector<RelationForm>> forms;  // unknown -> solved forms
  bool dimensions_consistent = false;
};

struct Pack {
  std::unordered_map<std::string, Kind> kinds;
  std::vector<Relation> relations;
  std::vector<Procedure> procedures;
  std::unordered_map<std::string, Label> labels;
  std::string model;
  std::string distribution;
  std::string version;
  json::Value terms;               // raw; null when the data has none
  std::vector<json::Value> forms;  // raw documented questions, in order
};

// [SECTION] Reader

// Reads a pack text into its records, or gives the first error as a text:
// "{json message} at line {l} column {c}", "no kinds", "bad dimension of {}",
// "no relations", "no symbols", "no entry found for key", "{}: bad default",
// "invalid float literal", "cannot parse float from empty string",
// "no forms", "bad forms", "expected a list", or an expression reader's text.
Result<Pack, std::string> read_pack(std::string_view text);

// The first procedure whose key equals key byte for byte, or nullptr.
const Procedure* find_procedure(const std::vector<Procedure>& procedures, std::string_view key);

// The string member, or "" when absent or not a string.
std::string json_text(const json::Value& object, std::string_view member);
// The string elements of an array member, in order (others skipped); an
// absent member or a non-array gives an empty list.
std::vector<std::string> json_text_list(const json::Value& object, std::string_view member);
// read_expr_list of an array; any other value gives "expected a list".
Result<std::vector<ExprNode>, std::string> read_expr_list_value(const json::Value& j);

}  // namespace jx
