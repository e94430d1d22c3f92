// The working state of one read_capability call and its phases, shared by
// the files that hold them (assignments, lists, numbers and choices, the
// asked quantity, the wording checks). Internal to the question reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/answer.h"  // NamedInput
#include "jx/capability_reading.h"
#include "jx/question_words.h"
#include "jx/units.h"

namespace jx::ask {

// One question against one procedure. Tokens that a phase consumes are
// marked in `used`, so later phases skip them; values go through place().
struct CapabilityRead {
  CapabilityRead(const Pack& pack, const SearchIndex& index, const Procedure& procedure,
                 const std::vector<Token>& tokens);

  const Pack& pack;
  const SearchIndex& index;
  const Procedure& proc;
  const std::vector<Token>& tokens;

  std::vector<uint8_t> used;       // one flag per token
  std::vector<NamedInput> placed;  // the placed-value map: one entry per symbol
  StringSet question_stems;        // the stems of word_token_texts of every token
  float threshold = 0.0f;          // distinctive_threshold of the index
  Reading reading;

  // The value placed on the symbol, or nullptr.
  const InputValue* placed_value(std::string_view symbol) const;
  // Places the value; a later value replaces an earlier one in its place.
  void place(std::string_view symbol, InputValue value);
  // The symbols that hold a value (for the free-slot walks).
  StringSet used_symbols() const;
  // The input's kind has a dimension (a kind the pack lacks counts as
  // dimensionless); its Dim when it has.
  const Dim* kind_dim(const InputSpec& input) const;
  // term_weights holds the stem with a weight of at least the threshold.
  bool is_distinctive(std::string_view stem) const;
  void doubt(std::string text) { reading.doubts.push_back(std::move(text)); }
};

// The number as written, a blank and the unit text: what the engine converts.
std::string quantity_text(const Token& number, std::string_view unit);

// Phases, in the order read_capability runs them.
void read_unreadable_numbers(CapabilityRead& cr);
void read_explicit_assignments(CapabilityRead& cr);
void read_list_values(CapabilityRead& cr);
void place_numbers(CapabilityRead& cr);
void place_choices(CapabilityRead& cr);
// The optional input without value mentioned by a distinctive word.
void check_optional_input(CapabilityRead& cr, const InputSpec& input);
void read_target(CapabilityRead& cr);
void check_unmentioned_words(CapabilityRead& cr);
void check_distinguishing_words(CapabilityRead& cr);
void read_asked_phrase(CapabilityRead& cr);

}  // namespace jx::ask
