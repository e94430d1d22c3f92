// Reading a question against one capability: which values the question
// states for which inputs, what is still missing, which output it asks for,
// how well its asked words fit that output, and what the reader doubts.
//
// read_capability runs its phases in a fixed order over one working state:
// explicit assignments ("R0 = 2.5"), list values (bracketed lists and runs
// of three or more numbers), numbers with their units placed one-to-one on
// the numeric inputs by the words around them, choices named in the
// question, then the inputs and needs, the asked output, and the wording
// checks. It never fails and never refuses: what it cannot use becomes a
// doubt, a need or a count of unread values. It reads the pack and the
// search index only and keeps nothing between calls.
//
// Example (the SIR final-size capability):
//   auto t = jx::ask::tokenize("What is the susceptible fraction at the end of an SIR "
//                              "epidemic with R0 = 2.5, s0 = 0.99, i0 = 0.01?");
//   jx::ask::Reading r = jx::ask::read_capability(pack, *index, *sir_final_size, t);
//   // inputs R0 2.5, s0 0.99, i0 0.01 (Float); target "s_inf"; bonus 3.5;
//   // needs, doubts empty, unread 0: a complete reading
//   jx::ask::asked_output(*sir_final_size, t);   // "s_inf"
//
// [SECTION] Word lists
// [SECTION] Free phrasing
// [SECTION] The asked output
// [SECTION] Reading one capability
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/json.h"
#include "jx/pack.h"
#include "jx/question_values.h"  // UnitReading, UnreadableNumber
#include "jx/reading.h"
#include "jx/search_index.h"
#include "jx/tokens.h"

namespace jx::ask {

// [SECTION] Word lists

// Words that ask for arithmetic on results (a sum, a ratio, a share), which
// a capability answers only when its own words hold them (30).
extern const std::array<std::string_view, 30> ARITHMETIC_WORDS;
bool is_arithmetic_word(std::string_view word) noexcept;

// [SECTION] Free phrasing
//
// A number written outside a pairing ("a height of 1.75 m") is placed on an
// input only when every other token of its clause is read for that input:
// its unit or percent mark, a word of that input's own (its meaning, its
// symbol, an everyday word tied to it), a word of the capability's name, a
// linking word, a preposition, a word that names no quantity, or "=". A
// word of another input, of an output, of a choice, or of no table leaves
// the number off that input; off every input, the clause is held with a
// doubt that quotes it.

// The linking words: articles, "of", "is", "what" and the words that begin
// a phrase (14).
extern const std::array<std::string_view, 14> LINKING_WORDS;
// Prepositions that keep a value's meaning (19).
extern const std::array<std::string_view, 19> PREPOSITION_WORDS;
// Words that name no quantity and say nothing of a value: pronouns,
// auxiliaries, the people a question is about (77).
extern const std::array<std::string_view, 79> NEUTRAL_WORDS;
// An everyday word and the inputs it may introduce: those of the kind (when
// not empty) whose meaning holds the word `meaning` (when not empty; a
// phrase of several words in a row). A
// word tied to a meaning also scores its number for those inputs; one tied
// to a kind alone ("after" for a time) only lets the number be read.
struct EverydayWord {
  std::string_view word;
  std::string_view kind;
  std::string_view meaning;
};
extern const std::array<EverydayWord, 110> EVERYDAY_WORDS;
// Words that make a number beside them a bound or an estimate, even where an
// input's meaning uses one ("above", "maximum"): such a word is read only
// inside a longer run of that meaning's words (18).
extern const std::array<std::string_view, 18> QUALIFIER_WORDS;
// The stems that open the meaning of an input counting in a group, and of
// the input giving that group's size ("events in ...", "size of ...").
extern const std::array<std::string_view, 3> COUNT_WORDS;
extern const std::array<std::string_view, 3> TOTAL_WORDS;

// The word is one of the table's.
template <size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view word) {
  return std::find(table.begin(), table.end(), word) != table.end();
}

// A word (lower-cased, without apostrophes) that may stand beside any
// number: a linking word, a preposition or a neutral word.
bool is_free_word(std::string_view word);

// The clause words of a procedure (the search index holds them for its own
// pack's procedures).
CapabilityClauseWords capability_clause_words(const Procedure& procedure);

enum class ClauseWord : uint8_t { other, linking, label, choice };
// What a word (lower-cased) written in a clause beside a number is to the
// reader of the index's pack: a word that may stand beside any number
// (`linking`), a word some input or capability of the pack may have beside
// its value (`label`), a choice, or none of these (`other`, which leaves the
// number unplaced). A word is read beside a number only for the inputs
// whose words it is; a stop word that is no linking word is `other` unless
// it stands inside a run of a meaning's words, which this one-word test
// does not see.
ClauseWord clause_word_kind(const SearchIndex& index, std::string_view word);

// [SECTION] The asked output

// The symbol of the output the question asks for, as the pack writes it:
// the output whose meaning's head word (or symbol piece) is the head of the
// asked phrase and that shares most of its words; the primary output when
// the asked head names the capability itself; the output whose words the
// asking clause shares most when the phrase has no head. Nothing when the
// question does not tell. `tokens` is the question's full token list.
std::optional<std::string> asked_output(const Procedure& procedure,
                                        const std::vector<Token>& tokens);

// [SECTION] Reading one capability

// The weight from which an index term tells capabilities apart:
// ln(1 + entries / 15), in 32-bit floats.
float distinctive_threshold(size_t entries);

// 1 for a flat list (and for []), plus one for each further level reached
// through first elements that are arrays: [[0, 1], [1, 2]] has depth 2.
size_t list_depth(const json::Value& list);

// What a question's tokens read as whatever the capability: the unit after
// each number and the number forms no reading takes, each read once for
// all the capabilities the question is read against.
class QuestionScan {
 public:
  explicit QuestionScan(const std::vector<Token>& tokens);
  const std::optional<UnitReading>& unit_after(size_t k) const;
  const std::vector<UnreadableNumber>& unreadable() const;
  // Each word token lower-cased without apostrophes, and its stem (empty
  // for any other token); the stems of word_token_texts of every token.
  const std::vector<std::string>& words() const { return words_; }
  const std::vector<std::string>& stems() const { return stems_; }
  const StringSet& question_stems() const { return question_stems_; }

 private:
  const std::vector<Token>& tokens_;
  std::vector<std::string> words_, stems_;
  StringSet question_stems_;
  mutable std::vector<uint8_t> unit_read_;
  mutable std::vector<std::optional<UnitReading>> units_;
  mutable std::optional<std::vector<UnreadableNumber>> unreadable_;
};

// The reading of the question (its full token list) against one procedure
// of the pack; score is left 0 for the caller to set. `scan` is the
// question's, shared by the capabilities it is read against (made for the
// call when null).
Reading read_capability(const Pack& pack, const SearchIndex& index, const Procedure& procedure,
                        const std::vector<Token>& tokens, const QuestionScan* scan = nullptr);

}  // namespace jx::ask
