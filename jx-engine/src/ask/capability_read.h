// The working state of one read_capability call and its phases, shared by
// the files that hold them (assignments, lists, numbers and choices, the
// asked quantity, the wording checks). Internal to the question reader.
//
// The phases that read the values a question states live in src/ask/values/:
// the numbers as written (written_numbers, question_values), the place of a
// value after its name (value_places), the pairings and lists
// (assignments), the words free phrasing may write beside each input
// (input_clause_words, clause_words_table), the clauses of free phrasing
// (free_clauses), and the number phase with its scores (place_numbers,
// assignment). The clause marks they read (whom a clause is about, what it
// wishes, supposes or dates) are made once a question by the passes of
// src/ask/values/marks/. They call src/search/ for tokens and stems only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/answer.h"  // NamedInput
#include "jx/capability_reading.h"
#include "jx/question_values.h"  // UnitReading
#include "jx/question_words.h"
#include "jx/units.h"

namespace jx::ask {

// One question against one procedure. Tokens that a phase consumes are
// marked in `used`, so later phases skip them; values go through place().
struct CapabilityRead {
  CapabilityRead(const Pack& pack, const SearchIndex& index, const Procedure& procedure,
                 const std::vector<Token>& tokens, const QuestionScan& scan);

  const Pack& pack;
  const SearchIndex& index;
  const Procedure& proc;
  const std::vector<Token>& tokens;
  const QuestionScan& scan;

  // The words free phrasing may write beside each input's value: the
  // index's, or made for this call when the index holds none.
  const CapabilityClauseWords* words = nullptr;
  CapabilityClauseWords made_words;

  std::vector<uint8_t> used;        // one flag per token
  std::vector<NamedInput> placed;   // the placed-value map: one entry per symbol
  const StringSet& question_stems;  // the stems of word_token_texts of every token
  float threshold = 0.0f;           // distinctive_threshold of the index
  Reading reading;
  // Every pairing's span, from its name to the end of its place.
  std::vector<std::pair<size_t, size_t>> places;
  // Stated numbers outside a pairing that no phase may place (a bound, a
  // form the reader does not take, a clause not read whole): where each
  // number stands and the text its doubt quotes. An input given a value
  // elsewhere that such a number could be is left without value.
  struct Held {
    size_t at = 0;
    size_t first = 0;  // the first token of its clause or form
    std::string text;
    // Part of a name ("5-FU", "COVID-19") or the value of a name no input
    // has ("zz = 1.0"): no other input's value.
    bool named = false;
    // Its clause, [lo, hi): the words that say what it is.
    size_t lo = 0, hi = 0;
    // A value of someone or something else, a wish, a condition or a past
    // state: no other value of the subject's inputs, taking none away.
    bool foreign = false;
  };
  std::vector<Held> held;
  // A number outside a pairing whose clause is read whole for some input,
  // with the words of its own: the number phase places it only on those.
  struct FreeNumber {
    size_t at = 0, last = 0;  // the number, and its last token (a unit, a mark)
    size_t lo = 0, hi = 0;    // its words, [lo, hi)
    uint64_t whole = 0;       // the inputs (bits at their positions) its words are read for
    // For a later number of a clause, the words that lead the clause
    // ("load 80 N at 0.32 m"): they say more of what it is, at half weight.
    size_t lead_lo = 0, lead_hi = 0;
  };
  std::vector<FreeNumber> free_numbers;
  const FreeNumber* free_number(size_t at) const;
  // The unit read after the number at k (read_stated_unit), read once for
  // every phase and capability that asks.
  const std::optional<UnitReading>& unit_after(size_t k) const { return scan.unit_after(k); }
  // A number alone in a clause whose words are read for inputs it does not
  // fit ("a recovery rate of 0.2" for a rate in 1/day): those inputs.
  std::vector<std::pair<size_t, uint64_t>> unfit_words;
  // A count and its total written "8 of 120" or "12/150": where the two
  // numbers stand. Each goes to one group's count and size, or neither does.
  struct CountTotal {
    size_t count = 0, total = 0;
    std::string text;
  };
  std::vector<CountTotal> count_totals;
  // The text each number input's value was read from: [first, last].
  struct ValueSpan {
    std::string symbol;
    size_t first = 0, last = 0;
  };
  std::vector<ValueSpan> value_spans;
  // Where each list value the question states stands: [first, last]. A list
  // is a clause of its own for free phrasing.
  std::vector<std::pair<size_t, size_t>> list_spans;
  // The inputs whose place after "name =" was not read: no later phase
  // gives them a value from elsewhere in the question.
  StringSet refused;

  // Where each choice of each input is written (choice_matches, positions
  // in scan.pieces()), at the inputs' positions; read once a call.
  const std::vector<std::vector<std::vector<size_t>>>& choice_hits() const;
  mutable std::optional<std::vector<std::vector<std::vector<size_t>>>> hits;

  // The value placed on the symbol, or nullptr.
  const InputValue* placed_value(std::string_view symbol) const;
  // Places the value; a later value replaces an earlier one in its place.
  void place(std::string_view symbol, InputValue value);
  // Takes the symbol's value away.
  void unplace(std::string_view symbol);
  // The token lies inside a pairing's span.
  bool in_place(size_t k) const;
  // The symbols that hold a value, and the refused ones (for the free-slot
  // walks).
  StringSet used_symbols() const;
  // The input's kind has a dimension (a kind the pack lacks counts as
  // dimensionless); its Dim when it has.
  const Dim* kind_dim(const InputSpec& input) const;
  // term_weights holds the stem with a weight of at least the threshold.
  bool is_distinctive(std::string_view stem) const;
  void doubt(std::string text) { reading.doubts.push_back(std::move(text)); }
};

// The number at i is an exponent ("m^2", "h^-1"), no stated value.
inline bool is_exponent_number(const std::vector<Token>& tokens, size_t i) {
  if (i == 0) return false;
  if (is_symbol(tokens[i - 1], "^")) return true;
  return i >= 2 && is_sign_symbol(tokens[i - 1]) && is_symbol(tokens[i - 2], "^");
}

// A mark that ends a clause: ",", ";" or ":" unless a number is written
// against it ("1,000", "12:30"), a bracket, and an end of sentence at the
// end of the question or before a blank and anything but a number ("0. 9"
// is no end).
bool ends_clause(const std::vector<Token>& tokens, size_t k);

// "if that", "if any", "if so", "if ever" at k: a hedge on the value
// before it, no condition.
bool hedging_if(const std::vector<Token>& tokens, size_t k);

// "versus" or "vs": two values set side by side.
inline bool is_versus(const Token& t) { return is_word(t, "versus") || is_word(t, "vs"); }

// "last" before `next` names a time gone by ("last year", "last season");
// "the last dose", "her last check-up" are the latest there is.
inline bool last_names_time_gone_by(std::string_view next) {
  return next == "year" || next == "week" || next == "month" || next == "time" ||
         next == "night" || next == "season" || next == "summer" || next == "winter";
}

// A number that is no value but says when, or describes the subject: a
// calendar year, the subject's age where no input is an age.
bool describes(const CapabilityRead& cr, size_t k);

// An input that takes one number: type "", "number" or "integer".
inline bool is_number_type(std::string_view type) {
  return type.empty() || type == "number" || type == "integer";
}

// An input that takes a list: "vector", "matrix" or "edges".
inline bool is_list_type(std::string_view type) {
  return type == "vector" || type == "matrix" || type == "edges";
}

// A pure-number input whose meaning names the unit its number is in
// ("reduced gyromagnetic ratio gamma/2 pi in MHz/T"): that unit written
// after the number leaves the number as it is.
bool names_unit(const CapabilityRead& cr, const InputSpec& input, std::string_view unit);

// A unit of no dimension whose factor is not 1 ("mg/kg", "h/day", "mL/L",
// "kg/g"), written after a pure number: the number it gives is not the
// number written. Percent and per-mille are marks of their own.
bool scales_pure_number(const UnitReading& unit);
// Doubts "I is a pure number, but 'mg/kg' is written after it" and notes
// the input among the reading's scaled_inputs.
void pure_number_doubt(CapabilityRead& cr, const InputSpec& input, const UnitReading& unit);

// The number as written, a blank and the unit text: what the engine converts.
std::string quantity_text(const Token& number, std::string_view unit);

// A percent or per-mille mark after a number: "%", "percent", "per cent",
// "pct" (digits 2), "‰", "permille", "per mille" (digits 3); tokens 0 when
// the token at p begins none.
struct FractionMark {
  size_t tokens = 0;
  int digits = 0;
};
FractionMark fraction_mark(const std::vector<Token>& tokens, size_t p);
// The number divided by 10^digits, rounded once, as the percent sign divides
// it ("95" and 2 give 0.95, "800" and 3 give 0.8).
double written_fraction(const Token& number, int digits);

// The mark between a name and its value: "=" or ":" (plain), "≠", "~=",
// "!=", "-=", "+=", "*=", "/=" (negated: no value is stated), "≈"
// (approximate); tokens 0 when the token at p begins none.
struct PairingMark {
  enum class Kind : uint8_t { plain, negated, approximate };
  size_t tokens = 0;
  Kind kind = Kind::plain;
};
PairingMark pairing_mark(const std::vector<Token>& tokens, size_t p);

// A word after a value that begins a phrase of its own: "with", "for",
// "after", "when", "where", "given", "while", "every" ("500 mg every 12 h").
bool begins_phrase(const Token& t);

// A word first in a clause of its own after a value that says how that
// value is meant rather than begin something new: "and over", ", or so",
// "and later".
bool qualifies_value(const Token& t);

// The bit of the input at position i of a procedure's inputs (none past 63:
// no procedure has that many).
inline uint64_t input_bit(size_t i) { return i < 64 ? uint64_t{1} << i : 0; }

// The end (exclusive) of the value's place that starts at v, after a
// pairing mark: the next ",", ";", "and", end of sentence, closing bracket
// or pairing ("FN ="), or the end of the question. A comma or point written
// inside a run of digits ("1,000", "12.e2") does not end it.
size_t place_end(const std::vector<Token>& tokens, size_t v);

// What follows the mark that ends a place (at `end`, as place_end gives
// it) begins a pairing, a clause of its own or nothing: not a word that
// qualifies the value ("and over", ", or so"), a second number against an
// end of sentence ("0. 9"), nor a mark against it ("70 kg?, h = ...").
bool followed_by_clause(const std::vector<Token>& tokens, size_t end);

// The number a place begins with, as far as it reads: an approximation mark
// ("about 45", "~45"), the number (digit groups of three after a blank or an
// apostrophe joined: "10 000", "1'000"), then a percent mark or the unit
// read after it. `whole` when that is all the place holds.
struct PlaceNumber {
  Token number;     // the number as it is read (a joined token for digit groups)
  size_t last = 0;  // its last token
  FractionMark mark;
  std::optional<UnitReading> unit;
  bool approximate = false;
  bool whole = false;
};
std::optional<PlaceNumber> read_place_number(const std::vector<Token>& tokens, size_t v,
                                             size_t end);

// The question's words as the choice search reads them (word_token_texts),
// each with the token it comes from.
std::vector<std::pair<size_t, std::string>> word_pieces(const std::vector<Token>& tokens);
// Where a choice's words (phrase_words) are written as a run of the pieces,
// in any order ("revised Harris-Benedict" for harris_benedict_revised), a
// word people write for a choice standing for it ("woman" for female): the
// position of each run's first piece.
std::vector<size_t> choice_matches(const std::vector<std::pair<size_t, std::string>>& pieces,
                                   const std::vector<std::string>& words);
// Every word of a choice (or a word people write for it) is among the
// question's pieces: choice_matches may find it.
bool choice_written(const QuestionScan& scan, const std::vector<std::string>& words);

// The shape of a form a value is written in: a number (with its name, if
// any), a list or table, a choice.
enum class FormShape : uint8_t { value, list, choice };
// Where the form written from `first` to `last` for `inputs` (bits) is not
// read as a stated value, and the span its doubt quotes: a word before it
// that says it is not the value, a remark, an alternative or a comparison
// after it, a clause about someone or something else, a wish, condition or
// past state of the subject's condition or a target.
std::optional<std::pair<size_t, size_t>> form_held(const CapabilityRead& cr, size_t first,
                                                   size_t last, uint64_t inputs, FormShape shape);

// Phases, in the order read_capability runs them.
void read_unreadable_numbers(CapabilityRead& cr);
void read_explicit_assignments(CapabilityRead& cr);
// The numbers no pairing holds that are written with a bound, a negation or
// an approximation ("less than 45", "45 or more", "not 4 h", "about 45",
// "≠ 120", "~= 10"), or as one run of numbers ("10 000", "160/2", "12:30",
// "2026-12-15", "2 1/2", "12 h 30 min", "0.012 e3"): no phase places any of
// it; each is a stated value with a doubt that quotes it.
void read_qualified_numbers(CapabilityRead& cr);
// Tokens k to k + 2 write a count over its total, whole numbers against a
// "/" and the first no larger: "12/150".
bool count_over_total(const std::vector<Token>& tokens, size_t k);
void read_list_values(CapabilityRead& cr);
// The last token of a table written row by row from token i on ("25 4 1 /
// 3 18 5 / 0 2 22"), or nothing.
std::optional<size_t> table_end(const CapabilityRead& cr, size_t i);
// The numbers outside a pairing whose clause is not read whole: no phase
// places them, and their clause is quoted in a doubt.
void read_free_clauses(CapabilityRead& cr);
void place_numbers(CapabilityRead& cr);
void place_choices(CapabilityRead& cr);
// The optional input without value mentioned by a distinctive word.
void check_optional_input(CapabilityRead& cr, const InputSpec& input);
void read_target(CapabilityRead& cr);
void check_unmentioned_words(CapabilityRead& cr);
void check_distinguishing_words(CapabilityRead& cr);
void read_asked_phrase(CapabilityRead& cr);

}  // namespace jx::ask
