// The question reader: a question in words to the AskResult JSON.
//
// read_question checks the question's size, tokenizes it and first fits it
// to the documented questions of the pack (its forms): when the question
// follows one word for word with its own values, that documented question
// decides. Otherwise the candidate stage reads it against the capabilities
// that the search proposes. It never fails: every problem is an outcome
// code with a message inside the result. It runs on the caller's thread
// (the window's UI thread), reads the Model and the shared search index
// only, and keeps nothing between questions.
//
// Example:
//   jx::json::Value r = jx::ask::read_question(model, "Body mass index: m = 90 kg, h = 180 cm");
//   // {"capability":"hvnc_bmi","name":"...","kind":"procedure",
//   //  "inputs":{"h":"180 cm","m":"90 kg"},"target":null,"request":{...},
//   //  "reading":"form","outcome":"SOLVED","message":"...","answer":{...}}
//
// [SECTION] The entry
// [SECTION] The candidate stage
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/json.h"
#include "jx/model.h"
#include "jx/reading.h"
#include "jx/search.h"
#include "jx/search_index.h"
#include "jx/tokens.h"

namespace jx::ask {

// [SECTION] The entry

constexpr size_t kMaxQuestionChars = 2000;    // a longer question is refused
constexpr size_t kMaxQuestionTokens = 399;    // a question of more tokens is refused
constexpr size_t kMaxDocumentedMatches = 17;  // documented matching stops at this many

// The AskResult of a question (see jx/reading.h for its two shapes).
json::Value read_question(const Model& model, std::string_view question);

// The text of an AskResult, as jx-probe and the desktop log write it.
std::string read_question_text(const Model& model, std::string_view question);

// [SECTION] The candidate stage

constexpr size_t kMaxQueryWords = 60;
constexpr size_t kMaxSearchHitsRead = 12;  // hits read against their capability
constexpr float kCandidateCut = 0.3f;      // of the best hit's score
constexpr float kAmbiguityFactor = 1.5f;   // an incomplete reading this far ahead
constexpr size_t kMaxListedAlternatives = 4;
constexpr size_t kMaxTraceLines = 8;  // of the JX_ASK_DEBUG trace

// Words that change a question's meaning in a way the reader does not read
// ("not", "without", "clockwise", ...), compared with word_token_texts (27).
extern const std::array<std::string_view, 27> SENSE_WORDS;
bool is_sense_word(std::string_view word) noexcept;

// The search groups of the question's content: one group (stem, 1.0) per
// distinct stem of the word tokens of [begin, end) that is not a stop word,
// apostrophes removed, at most kMaxQueryWords.
std::vector<WordGroup> query_words(const std::vector<Token>& tokens, size_t begin, size_t end);

// The readings of a question against the relations of the pack that the
// first 40 hits propose (in hit order, each scored with its hit's score),
// and the question-wide notes on its wording (see jx/wording.h), ending with
// "the asked quantity is not named" when no label names it. A relation
// gives no reading when the question names none of its symbols, states a
// situation it excludes, or states a quantity none of its symbols takes.
// The candidate stage adds the "the wording ..." notes to every procedure
// reading too.
struct RelationReadings {
  std::vector<Reading> readings;
  std::vector<std::string> notes;
};
RelationReadings read_relations(const Model& model, const SearchIndex& index,
                                const std::vector<Token>& tokens,
                                const std::vector<ScoredEntry>& hits);

// The result for a question that no documented question decided. `tokens`
// is the full token list, [begin, end) its trimmed range. The search hits
// are read against their capabilities (at most kMaxSearchHitsRead, while a
// hit scores at least kCandidateCut of the best), the readings ranked by
// search score plus bonus, and the best complete one answered, unless
// another capability reads the question about as well (AMBIGUOUS), or an
// incomplete reading leads it by kAmbiguityFactor. With JX_ASK_DEBUG=1 the
// first readings are traced on standard error, one line each.
json::Value read_candidates(const Model& model, const SearchIndex& index,
                            const std::vector<Token>& tokens, size_t begin, size_t end);

// The result from the ranked readings of a question (at least one): the
// best complete reading solved; AMBIGUOUS over it when complete readings of
// other capabilities come close to it, or over the best reading when that
// one is incomplete and leads it by kAmbiguityFactor; the best reading
// (NEEDS_INPUT) with its rivals' keys when none is complete.
json::Value choose_reading(const Model& model, const std::vector<Reading>& readings);

// The trace line of one reading: key, score, complete, needs, unread,
// doubts, target.
std::string reading_trace_line(const Reading& reading);

}  // namespace jx::ask
