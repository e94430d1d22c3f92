// The asking clause of a question and the phrase it asks about; the walks
// that hand out a capability's free input slots by type class.
#include <algorithm>

#include "jx/question_words.h"

namespace jx::ask {

// Words that open an asking clause. They are matched exactly against a token's lowercased text, so
// their position in the list does not matter.
const std::array<std::string_view, 14> QUESTION_VERBS = {
    "how",     "what",    "find",    "give",     "which",    "state",     "obtain",
    "compute", "express", "predict", "estimate", "evaluate", "calculate", "determine",
};

// When the question has no question verb, asked_phrase and asked_head_span test the first token
// against this list. If the first token is one of these words, the question is read as asking for
// nothing.
const std::array<std::string_view, 50> NON_ASKING_OPENERS = {
    "verify",  "check",  "show",     "prove", "decide",  "test",   "confirm", "is",  "are",
    "does",    "do",     "can",      "will",  "would",   "should", "could",   "if",  "given",
    "suppose", "assume", "consider", "let",   "use",     "using",  "with",    "for", "in",
    "a",       "an",     "there",    "we",    "i",       "you",    "they",    "it",  "here",
    "this",    "that",   "these",    "those", "imagine", "assess", "tell",    "say", "on",
    "at",      "after",  "when",     "two",   "three",
};

// This is a linear, exact, case-sensitive search, so callers pass the lowercased word.
bool is_question_verb(std::string_view word) noexcept {
  return std::find(QUESTION_VERBS.begin(), QUESTION_VERBS.end(), word) != QUESTION_VERBS.end();
}

namespace {

bool is_question_verb_token(const Token& t) {
  return t.kind == TokenKind::Word && is_question_verb(t.lower);
}

}  // namespace

// The clause starts at the last question-verb token in the question, or at 0 when there is none.
// It ends at the first sentence end after that start, or at the token count when there is none.
// For example, with 9 tokens, a verb at 5 and a sentence end at 8, the result is {5, 8}. Token
// `start` itself is never tested as a sentence end.
std::pair<size_t, size_t> question_clause_span(const std::vector<Token>& tokens) {
  if (tokens.empty()) return {0, 0};
  size_t start = 0;
  for (size_t i = tokens.size(); i-- > 0;) {
    if (is_question_verb_token(tokens[i])) {
      start = i;
      break;
    }
  }
  size_t end = tokens.size();
  for (size_t i = start + 1; i < tokens.size(); ++i) {
    if (is_sentence_end(tokens[i])) {
      end = i;
      break;
    }
  }
  return {start, end};
}

std::vector<std::string> asked_phrase(const std::vector<Token>& tokens) {
  return asked_phrase(tokens, question_clause_span(tokens));
}

// `span.first` is indexed directly, so it must lie inside `tokens`. That holds for any span that
// question_clause_span returns from a non-empty list. If the clause does not start with a question
// verb, the phrase is read from token 0 rather than from the span's start.
std::vector<std::string> asked_phrase(const std::vector<Token>& tokens,
                                      std::pair<size_t, size_t> span) {
  if (tokens.empty()) return {};
  const auto [start, end] = span;
  if (is_question_verb_token(tokens[start])) return noun_phrase(tokens, start + 1, end).head;
  const Token& first = tokens[0];
  if (first.kind == TokenKind::Word &&
      std::find(NON_ASKING_OPENERS.begin(), NON_ASKING_OPENERS.end(), first.lower) ==
          NON_ASKING_OPENERS.end()) {
    return noun_phrase(tokens, 0, end).head;
  }
  return {};
}

std::pair<size_t, size_t> asked_head_span(const std::vector<Token>& tokens) {
  return asked_head_span(tokens, question_clause_span(tokens));
}

// The result reaches from the clause start, including the verb, to the end of the phrase head. {0,
// 0} means nothing is asked: the opener is not a word or is non-asking, or the noun phrase has no
// head.
std::pair<size_t, size_t> asked_head_span(const std::vector<Token>& tokens,
                                          std::pair<size_t, size_t> span) {
  if (tokens.empty()) return {0, 0};
  const auto [start, end] = span;
  size_t from = start;
  if (is_question_verb_token(tokens[start])) {
    from = start + 1;
  } else if (tokens[0].kind != TokenKind::Word ||
             std::find(NON_ASKING_OPENERS.begin(), NON_ASKING_OPENERS.end(), tokens[0].lower) !=
                 NON_ASKING_OPENERS.end()) {
    return {0, 0};
  }
  const NounPhrase p = noun_phrase(tokens, from, end);
  if (p.head.empty()) return {0, 0};
  return {start, p.head_end};
}

namespace {

// The broad classes of input type that the free-input walks hand out.
enum class SlotClass : uint8_t { Number, Choice, List, None };

// An empty type counts as a number. "integer" gives Number, "edges" gives List, and any type not
// listed gives None.
SlotClass slot_class(std::string_view type) {
  if (type.empty() || type == "number" || type == "integer") return SlotClass::Number;
  if (type == "choice") return SlotClass::Choice;
  if (type == "edges" || type == "vector" || type == "matrix") return SlotClass::List;
  return SlotClass::None;
}

// `walk.next` moves past every input it examines, including those of another class or already
// used. A later call on the same walk, even for a different class, therefore never sees them
// again. Once the inputs run out, every call returns nullptr.
const InputSpec* next_free_input(InputWalk& walk, const StringSet& used, SlotClass wanted) {
  while (walk.next < walk.inputs.size()) {
    const InputSpec& in = walk.inputs[walk.next++];
    if (slot_class(in.type) == wanted && !used.contains(std::string_view(in.symbol))) return &in;
  }
  return nullptr;
}

}  // namespace

const InputSpec* next_free_number_input(InputWalk& walk, const StringSet& used) {
  return next_free_input(walk, used, SlotClass::Number);
}
const InputSpec* next_free_choice_input(InputWalk& walk, const StringSet& used) {
  return next_free_input(walk, used, SlotClass::Choice);
}
const InputSpec* next_free_list_input(InputWalk& walk, const StringSet& used) {
  return next_free_input(walk, used, SlotClass::List);
}

}  // namespace jx::ask
