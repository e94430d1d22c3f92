// Documented questions: the questions in words of the data pack's "forms",
// read into records a user's question can be fitted to, and the matcher that
// fits one and reads the values at its slots.
//
// A record keeps the question's tokens and, for each input of an answered
// form, either the form's fixed value or a slot: the place where the question
// writes the value and how (a plain number, a percentage, a number with its
// unit, a list, one element of a list). A place becomes a slot only when it
// is unambiguous and the form's checks confirm it.
//
// Example (the body mass index form of the pack):
//   auto q = jx::ask::read_documented_question(pack, form);
//   // 13 tokens; h = Slot(QuantityText "m", 11), m = Slot(QuantityText "kg", 6)
//   auto toks = jx::ask::tokenize("body mass index: m = 80 kg, h = 1.8 m");
//   auto v = jx::ask::match_documented_question(*q, toks, toks.size());
//   // [h: "1.8 m", m: "80 kg"]
//
// [SECTION] Records
// [SECTION] Matching
// [SECTION] Reading forms
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "jx/answer.h"  // NamedInput
#include "jx/input_text.h"  // remove_whitespace
#include "jx/json.h"
#include "jx/pack.h"
#include "jx/tokens.h"

namespace jx::ask {

// [SECTION] Records

// How a value is written at its slot. ORDER Notation
struct Notation {
  enum class Kind : uint8_t {
    PlainNumber,     // the number itself; is_integer
    Percent,         // the number times 100, then "%"
    QuantityText,    // a number and its unit, kept as text; unit, negated
    QuantityInUnit,  // a number in a unit, converted to SI; unit
    ListElement,     // entry `index` of a list; is_integer
    WholeList,       // a list with the same numbers, kept as an array
    ListText,        // a list kept as text; bracketed
  };
  Kind kind = Kind::PlainNumber;
  // PlainNumber, ListElement: the form's number is an integer literal.
  bool is_integer = false;
  std::string unit;       // QuantityText, QuantityInUnit
  bool negated = false;   // QuantityText: the question states the negative (relations only)
  size_t index = 0;       // ListElement
  bool bracketed = false; // ListText: the form's text was in "[" "]"

  friend bool operator==(const Notation&, const Notation&) = default;
};

// A slot: where the value stands in the record's tokens and how.
struct Slot {
  Notation notation;
  size_t position = 0;
  friend bool operator==(const Slot&, const Slot&) = default;
};

// Fixed (the form's JSON value; for a relation a number made from its "si")
// or Slot.
using ValueSource = std::variant<json::Value, Slot>;

struct DocumentedValue {
  std::string name;  // the input symbol
  ValueSource source;
};

struct DocumentedQuestion {
  std::vector<Token> tokens;           // "q" tokenized and trimmed
  std::vector<uint8_t> unit_marks;     // 1 for a token of a slot's written unit
  std::string outcome;                 // "" when the form gives none
  std::string key;                     // "" for an unanswered form
  std::vector<DocumentedValue> values; // one per input, in the form's order
  std::optional<std::string> target;
};

// [SECTION] Matching

// A Word that is not a stop word and is short (under 3 characters) or has an
// upper-case character after its first: "m", "V0", "gNa", "CL_int".
bool is_symbol_like_word(const Token& t);

// The text without any white-space character.
using jx::remove_whitespace;

// Text → string; integer → its decimal number; finite float → the JSON
// writer's number (70 gives "70.0"); non-finite float → null; JSON → a copy.
json::Value input_value_to_json(const InputValue& v);

// Same kind and equal: numbers by their texts ("70" differs from "70.0"),
// arrays in order, objects whatever the member order.
bool json_values_equal(const json::Value& a, const json::Value& b);

// Fits the first n question tokens to the record position by position and
// reads the values: one NamedInput per record value, in the record's order;
// nothing when the question does not follow the record.
std::optional<std::vector<NamedInput>> match_documented_question(const DocumentedQuestion& record,
                                                                 const std::vector<Token>& tokens, size_t n);

// [SECTION] Reading forms

// One form of the pack read into a record; nothing when the form is declined
// ("q" missing; an answered form without a key or an "inputs" object; a
// relation form whose unslotted input has no numeric "si").
std::optional<DocumentedQuestion> read_documented_question(const Pack& pack, const json::Value& form);

// Copies of tokens[begin, end).
std::vector<Token> clone_token_slice(const std::vector<Token>& tokens, size_t begin, size_t end);
// Positions in [begin, end) where the two tokens' texts differ, ascending.
std::vector<size_t> differing_positions(const std::vector<Token>& a, const std::vector<Token>& b, size_t begin,
                                        size_t end);
// Whether two values of an input agree: with relation, both {"si": x} with x
// within 1e-6 relative; otherwise numbers within 1e-6 relative, texts read as
// lists or else token by token, texts against arrays, arrays entry by entry,
// anything else by json_values_equal.
bool input_values_agree(const json::Value& a, const json::Value& b, bool relation);
// Pairwise: numbers within 1e-9 relative, other tokens by equal texts.
bool token_lists_agree(const std::vector<Token>& a, const std::vector<Token>& b);
bool dims_equal(const Dim& a, const Dim& b);

}  // namespace jx::ask
