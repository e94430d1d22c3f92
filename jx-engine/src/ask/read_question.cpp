// src/ask/ is the question reader's stages: this entry, the documented
// questions (documented_match, documented_read), the candidates the search
// proposes (candidates, relation_reading), reading one capability
// (read_capability, capability_read.h), the asked quantity (asked_*,
// question_clause, phrase_words), the wording checks and the result. It
// calls src/search/ for the tokens and the candidates, and src/ask/values/
// for the values the question states.
//
// The question reader's entry: the size limits, the documented questions
// and their decision.
#include <algorithm>

#include "jx/ask.h"
#include "jx/capability_reading.h"
#include "jx/documented.h"
#include "jx/question_values.h"
#include "jx/reading.h"
#include "jx/utf8.h"

namespace jx::ask {

namespace {

constexpr std::string_view kUnansweredFormMessage =
    "This documented question is not answered by the package: see the capability's guide for what "
    "it computes.";
constexpr std::string_view kAmbiguousFormsMessage =
    "This question matches documented questions of different capabilities, or reads its values "
    "differently: "
    "choose one.";

struct DocumentedMatch {
  const DocumentedQuestion* question;
  std::vector<NamedInput> values;
};

// The decision's label of a match: its capability, or "!" and the recorded
// outcome for a form the package does not answer.
std::string match_label(const DocumentedMatch& m) {
  return m.question->key.empty() ? "!" + m.question->outcome : m.question->key;
}

// Same target, and the same symbols with equal values in the same places.
bool matches_agree(const DocumentedMatch& a, const DocumentedMatch& b) {
  if (a.question->target != b.question->target) return false;
  if (a.values.size() != b.values.size()) return false;
  for (size_t i = 0; i < a.values.size(); ++i) {
    if (a.values[i].symbol != b.values[i].symbol) return false;
    if (!json_values_equal(input_value_to_json(a.values[i].value),
                           input_value_to_json(b.values[i].value))) {
      return false;
    }
  }
  return true;
}

json::Value documented_decision(const Model& model, const std::vector<Token>& tokens,
                               std::vector<DocumentedMatch>& matches) {
  std::vector<std::string> labels;
  labels.reserve(matches.size());
  for (const DocumentedMatch& m : matches) labels.push_back(match_label(m));
  insertion_sort_strings(labels);
  dedup_strings(labels);

  bool agree = labels.size() == 1;
  for (size_t i = 1; agree && i < matches.size(); ++i)
    agree = matches_agree(matches[0], matches[i]);

  if (agree) {
    DocumentedMatch& first = matches[0];
    const DocumentedQuestion& q = *first.question;
    if (q.key.empty()) {
      json::Value r = refusal_result(q.outcome.empty() ? "UNRECOGNIZED_FORMAT" : q.outcome,
                                     std::string(kUnansweredFormMessage));
      r.add("reading", json::Value::string(std::string(kReadingForm)));
      return r;
    }
    Reading reading;
    reading.key = q.key;
    reading.inputs = std::move(first.values);
    reading.target = q.target;
    // For a procedure the question's own words name the asked output.
    if (const Procedure* p = find_procedure(model.pack.procedures, q.key))
      reading.target = asked_output(*p, tokens);
    return reading_result(model, reading, kReadingForm, json::Value::array());
  }

  std::vector<std::string> answered;
  for (std::string& label : labels) {
    if (label.empty() || label[0] != '!') answered.push_back(std::move(label));
  }
  json::Value r = refusal_result(kAmbiguous, std::string(kAmbiguousFormsMessage));
  r.add("alternatives", alternative_list(model.pack, answered));
  r.add("reading", json::Value::string(std::string(kReadingForm)));
  return r;
}

}  // namespace

json::Value read_question(const Model& model, std::string_view question) {
  if (utf8_length(question) > kMaxQuestionChars) {
    return refusal_result(kInvalidInput, "The question is longer than " +
                                             std::to_string(kMaxQuestionChars) + " characters.");
  }
  std::vector<Token> written = tokenize(question_reading_text(question));
  if (written.size() > kMaxQuestionTokens)
    return refusal_result(kInvalidInput, "The question is too long to read.");
  // Signs and sizes written in words or apart are joined to their numbers
  // before anything reads a value, so that every reading sees them alike.
  const std::vector<Token> tokens = join_written_numbers(std::move(written));
  if (tokens.empty()) {
    return refusal_result("UNRECOGNIZED_FORMAT",
                          "Type a question, e.g. one of the documented examples.");
  }

  const std::shared_ptr<const SearchIndex> index = get_search_index(model);
  const auto [begin, end] = trim_question_tokens(tokens);
  const std::vector<Token> trimmed = clone_token_slice(tokens, begin, end);

  std::vector<DocumentedMatch> matches;
  for (const DocumentedQuestion& q : index->documented_questions) {
    auto values = match_documented_question(q, trimmed, trimmed.size());
    if (!values) continue;
    matches.push_back({&q, std::move(*values)});
    if (matches.size() == kMaxDocumentedMatches) break;
  }
  if (!matches.empty()) return documented_decision(model, tokens, matches);
  return read_candidates(model, *index, tokens, begin, end);
}

std::string read_question_text(const Model& model, std::string_view question) {
  return json::write(read_question(model, question));
}

}  // namespace jx::ask
