// The pack's wording tables and what a question's wording makes of them:
// situation tags, quantities stated with their units, the asked quantity
// named by a label, and notes on wording the reader does not read. Only the
// reading of formula capabilities (relations) uses them.
//
// The pack holds two tables. "labels" maps a phrase of questions to the kind
// and the role of the quantity it names ("initial speed" is a speed in the
// role "initial"). "terms" holds seven lists:
//   "unsupported", "sign", "refine"  phrases the reader does not read: a
//                                    found phrase gives a note
//   "context"                        {"phrase", "tag"}: a found phrase sets
//                                    a situation tag
//   "kind_tags"                      kind name -> tag: a quantity stated in
//                                    that kind's dimension sets the tag
//   "role_default_tags"              tags whose presence decides which state
//                                    a stated quantity belongs to (a note)
//   "implied"                        {"kind", "phrase", "role", "unit",
//                                    "value"}: a found phrase states a value
// A table that is missing or of another form reads as empty; an entry of
// the wrong type is skipped or read as empty (see analyse_wording).
//
// A phrase is found when its words (phrase_words) stand as consecutive
// question words (word_token_texts); numbers and symbols of the question are
// not words, so 'dropped from rest.' holds "from rest". In "sign" and
// "refine" a one-word phrase of at least 6 bytes is also found at the start
// of a question word ("decelerat" in "decelerates").
//
// Nothing is cached: the tables are walked afresh for every question.
//
// Example (a pack with the context row "comes to rest" -> "accelerated"):
//   auto t = jx::ask::tokenize("The cart comes to rest. What is its final speed?");
//   jx::ask::WordingAnalysis w = jx::ask::analyse_wording(pack, t);
//   // w.tags holds "accelerated"; w.asked_words {"final", "speed"};
//   // w.asked_label {"speed", "final", {"final", "speed"}} with a label
//   // "final speed" -> ["speed", "final"]
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/pack.h"
#include "jx/question_words.h"
#include "jx/tokens.h"
#include "jx/units.h"

namespace jx::ask {

// A number of the question with the unit written after it.
struct StatedQuantity {
  std::string text;                   // "3 kg"; the number alone without a unit
  std::vector<WeightedWord> context;  // context_words around number and unit
  Dim dim{};                          // the unit's; dimensionless without one
};

// The label whose phrase names the asked quantity.
struct AskedLabel {
  std::string kind;
  std::string role;
  std::vector<std::string> words;  // phrase_words of its phrase
};

// The question-wide analysis of one question's wording.
struct WordingAnalysis {
  std::vector<std::string> question_words;  // word_token_texts of every token
  // In this order: unsupported, sign, refine wording, one "a list of values"
  // per bracketed list, one note per role-default tag that is set.
  std::vector<std::string> notes;
  StringSet tags;  // situation tags
  std::vector<StatedQuantity> quantities;
  std::vector<std::string> asked_words;  // "how" (when the clause opens with it) and the asked phrase
  StringSet asked_stems;                 // their stems, stop words left out
  std::optional<AskedLabel> asked_label;
  std::vector<std::string> unread_asked_stems;  // asked stems of no label word, by bytes
};

// The question-wide analysis of a question's full token list against the
// pack's labels, kinds and terms. Never fails.
WordingAnalysis analyse_wording(const Pack& pack, const std::vector<Token>& tokens);

// Whether phrase (at least one word) stands as consecutive elements of words.
bool phrase_found(const std::vector<std::string>& phrase, const std::vector<std::string>& words);

// One row of the "implied" table, as the reader takes it: a kind that is not
// a text is "", a role that is not a text "plain", a unit that is not a text
// "", a value that is not a number NaN.
struct ImpliedRow {
  std::string kind;
  std::string phrase;
  std::string role;
  std::string unit;
  double value = 0.0;
  bool has_phrase = false;  // the phrase was a text
};
// The rows of the pack's "implied" table, in table order.
std::vector<ImpliedRow> implied_rows(const Pack& pack);

}  // namespace jx::ask
