// The question reader's word tools: word lists and phrases made from
// question tokens and pack texts, the weighted overlap of the words around a
// value with the words of an input, the one-to-one pairing of a score
// matrix, the asking clause of a question and the free input slots of a
// capability.
//
// Everything here is a pure function of its arguments (the set operations
// change only the set they are given) and never fails. Words are compared as
// lower-case texts by exact bytes, mostly as stems (stem_word).
//
// Example:
//   auto t = jx::ask::tokenize("the total kinetic energy of the moving car");
//   auto [head, complement] = jx::ask::noun_phrase(t, 0, t.size());
//   // head {"kinetic", "energy"}, complement {"moving", "car"}
//   auto a = jx::ask::assign_one_to_one({{5, 4}, {1, 3}}, 1.25f);
//   // pairs {(0, 0)}, free rows {1}, free columns {1}
//   auto q = jx::ask::tokenize("What is the kinetic energy of a 3 kg ball moving at 4 m/s?");
//   jx::ask::asked_phrase(q);   // {"kinetic", "energy"}
//
// [SECTION] Word lists
// [SECTION] Phrases and the words around a value
// [SECTION] Word sets
// [SECTION] Overlap and one-to-one assignment
// [SECTION] The asking clause
// [SECTION] Free input slots
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/pack.h"
#include "jx/search_index.h"
#include "jx/tokens.h"

namespace jx::ask {

// [SECTION] Word lists

// Words skipped before the first head word of a noun phrase (29).
extern const std::array<std::string_view, 29> LEADING_FILLER_WORDS;
// Words that end a noun phrase once it has begun (55).
extern const std::array<std::string_view, 55> PHRASE_STOP_WORDS;
// Words after a noun phrase's head that open its complement (5).
extern const std::array<std::string_view, 5> COMPLEMENT_OPENERS;
// Words skipped inside a complement (10).
extern const std::array<std::string_view, 10> COMPLEMENT_SKIP_WORDS;
// Words that name a collection or a generic quantity rather than what a list
// holds (26).
extern const std::array<std::string_view, 26> COLLECTION_WORDS;
// The words that open an asking clause (14).
extern const std::array<std::string_view, 14> QUESTION_VERBS;
// First words after which a question without a question verb does not name
// what it asks for (50).
extern const std::array<std::string_view, 50> NON_ASKING_OPENERS;

bool is_leading_filler_word(std::string_view word) noexcept;
bool is_phrase_stop_word(std::string_view word) noexcept;
bool is_collection_word(std::string_view word) noexcept;
bool is_question_verb(std::string_view word) noexcept;

// [SECTION] Phrases and the words around a value

// A stemmed lower-case word and how much it counts.
struct WeightedWord {
  std::string word;
  float weight = 0.0f;
  friend bool operator==(const WeightedWord&, const WeightedWord&) = default;
};

// The texts of the Word tokens, each split at "-" (empty pieces dropped) with
// its apostrophes removed: "don't-stop" gives {"dont", "stop"}. Not stemmed.
std::vector<std::string> word_token_texts(const std::vector<Token>& tokens);
// word_token_texts of a pack text, lower-cased, with "-" and "_" read as
// blanks: "half_life-time" gives {"half", "life", "time"}.
std::vector<std::string> phrase_words(std::string_view text);

struct NounPhrase {
  std::vector<std::string> head;        // at most 8 words, not stemmed
  std::vector<std::string> complement;  // at most 6 words, not stemmed
  size_t head_end = 0;  // the token after the head's last word (from, with no head)
};
// The noun phrase that starts at token `from` (to is clipped to the token
// count): leading filler words, numbers, "'" and "%" are skipped before the
// head; the head ends at a phrase stop word or a non-word token; after an
// "of", "in", "for", "about" or "around" the complement follows.
NounPhrase noun_phrase(const std::vector<Token>& tokens, size_t from, size_t to);

// The stemmed words around a value that occupies tokens [at, at + extra]:
// up to 6 words before it (nearest first; weights 1.0, 1.0, then 0.8) and up
// to 3 after it (1.5, 0.5, 0.5), each side ending at a number, a list, a
// ".?!;," or "and". Stop-word stems are dropped but still count as places.
std::vector<WeightedWord> context_words(const std::vector<Token>& tokens, size_t at, size_t extra);

// [SECTION] Word sets

// The content words of the input's meaning and the stems of the "_"-pieces
// of its lower-cased symbol ("C_max" gives "c" and "max").
StringSet input_words(const InputSpec& input);
// The content words of the text with at least 3 characters, without "-",
// that are not collection words.
StringSet list_subject_words(std::string_view text);
// Inserts the word's stem unless it is a stop word or a collection word.
void add_subject_word(StringSet& set, std::string_view word);

// A sequence of owned words consumed front to back.
struct WordStream {
  std::vector<std::string> words;
  size_t next = 0;
};
// The next word of the stream with at least 3 characters that is neither a
// stop word, nor a collection word, nor in `set` (moved out); the words
// passed over are consumed. Nothing when the stream ends.
std::optional<std::string> next_subject_word(WordStream& stream, const StringSet& set);

// The stems of the pieces of text split at every `separator`, empty pieces
// kept: split_stems("a-", '-') gives {"a", ""}.
std::vector<std::string> split_stems(std::string_view text, char separator);
// The same stems, inserted into the set.
void insert_split_stems(StringSet& set, std::string_view text, char separator);

// How many words of a are in b.
size_t count_shared_words(const StringSet& a, const StringSet& b);

// A walk over a set in the set's own (unspecified) order.
struct SetWalk {
  StringSet::const_iterator at;
  StringSet::const_iterator end;
  explicit SetWalk(const StringSet& set) : at(set.begin()), end(set.end()) {}
};
// A copy of the walk's next word that b does not hold and that is not "how";
// nothing at the end. Callers that need a stable order sort what they collect.
std::optional<std::string> next_word_not_in(SetWalk& walk, const StringSet& b);

// Whether any weighted word set of entry i holds the word (i must be an
// entry of the list).
bool entry_has_word(const std::vector<IndexEntry>& entries, size_t i, std::string_view word);

// [SECTION] Overlap and one-to-one assignment

// The sum, over the distinct words of the list that the set holds (the first
// occurrence's weight counting), of weight x max(term weight, 0.5), the term
// weight being 1.0 for a word the table lacks. 0 for an empty list or set.
float weighted_overlap(const std::vector<WeightedWord>& words, const StringSet& set,
                       const TermWeightMap& weights);

// Rows x columns of scores; every row as long as the first.
using ScoreMatrix = std::vector<std::vector<float>>;

struct Assignment {
  std::vector<std::pair<size_t, size_t>> pairs;  // (row, column), in acceptance order
  std::vector<size_t> free_rows;                 // ascending
  std::vector<size_t> free_columns;              // ascending
  friend bool operator==(const Assignment&, const Assignment&) = default;
};

// Pairs rows with columns greedily, best positive cell first (ties: the
// first in row-major order), accepting a pair only when its score is at
// least ratio times every other score of its row and of its column (paired
// or not); a contested row, else column, is left open instead.
Assignment assign_one_to_one(const ScoreMatrix& matrix, float ratio);

// [SECTION] The asking clause

// [start, end): from the last question verb (0 when none) to the first ".",
// "?", "!" or ";" after it (the token count when none). (0, 0) for no tokens.
std::pair<size_t, size_t> question_clause_span(const std::vector<Token>& tokens);
// The head words of the noun phrase the question asks about: after its last
// question verb, or from its first word when it has no question verb and
// does not open with a non-asking word ("Is a dose of 5 mg safe?" gives none).
std::vector<std::string> asked_phrase(const std::vector<Token>& tokens);
// The same with the question's clause span read before.
std::vector<std::string> asked_phrase(const std::vector<Token>& tokens,
                                      std::pair<size_t, size_t> span);
// The tokens of the asking: [first, end) from the question verb (or the
// first token) to the end of the asked phrase's head; (0, 0) when the
// question asks about no phrase.
std::pair<size_t, size_t> asked_head_span(const std::vector<Token>& tokens);
std::pair<size_t, size_t> asked_head_span(const std::vector<Token>& tokens,
                                          std::pair<size_t, size_t> span);

// [SECTION] Free input slots

// A walk over a procedure's inputs in pack order: each call of a filter
// resumes where the last one stopped; inputs passed over are not offered
// again by the same walk.
struct InputWalk {
  std::span<const InputSpec> inputs;
  size_t next = 0;
  explicit InputWalk(std::span<const InputSpec> all) : inputs(all) {}
};
// The next input of the walk whose type is "", "number" or "integer" /
// "choice" / "edges", "vector" or "matrix", and whose symbol is not in
// `used`; nullptr at the end.
const InputSpec* next_free_number_input(InputWalk& walk, const StringSet& used);
const InputSpec* next_free_choice_input(InputWalk& walk, const StringSet& used);
const InputSpec* next_free_list_input(InputWalk& walk, const StringSet& used);

}  // namespace jx::ask
