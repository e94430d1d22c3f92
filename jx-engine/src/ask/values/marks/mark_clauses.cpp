// What the words around a question's numbers say of them whatever the
// capability: whom a clause is about, whether it states a wish, a plan, a
// condition, a past state or the premise the question asks under, which
// numbers are calendar years and which are written as the subject's age.
// Read once a question (QuestionScan::marks), as the passes of marking.h.
#include "marking.h"

namespace jx::ask {

bool ends_clause(const std::vector<Token>& tokens, size_t k) {
  const Token& t = tokens[k];
  if (t.kind != TokenKind::Symbol || t.text.size() != 1) return false;
  const bool at_end = k + 1 >= tokens.size();
  switch (t.text[0]) {
    case ',':
    case ';':
    case ':':
      return at_end || tokens[k + 1].space_before || tokens[k + 1].kind != TokenKind::Number;
    case '.':
    case '?':
    case '!':
      return at_end || (tokens[k + 1].space_before && tokens[k + 1].kind != TokenKind::Number);
    case '(':
    case ')':
    case '[':
    case ']':
      return true;
    default:
      return false;
  }
}

bool hedging_if(const std::vector<Token>& tokens, size_t k) {
  if (k + 1 >= tokens.size() || !is_word(tokens[k], "if")) return false;
  const Token& next = tokens[k + 1];
  return is_word(next, "that") || is_word(next, "any") || is_word(next, "so") ||
         is_word(next, "ever");
}

ClauseMarks mark_clauses(const std::vector<Token>& tokens, const std::vector<std::string>& words,
                         const std::vector<std::string>& stems,
                         const std::vector<const WordInfo*>& infos, const SearchIndex* index) {
  using namespace marking;
  ClauseMarks marks;
  marks.flags.assign(tokens.size(), 0);
  MarkingState st(tokens, words, stems, infos, index, marks.flags);
  // Who the question is about, and who else it names.
  mark_asking(st);
  find_subject(st);
  mark_other_persons(st);
  mark_asked_values(st);
  mark_references(st);
  mark_subject_words(st);
  // What its numbers describe rather than state.
  mark_ages(st);
  mark_years(st);
  // What its clauses state: as it is, wished, supposed, or of another time.
  const PremiseTies ties(st);
  mark_clause_states(st, ties);
  mark_asked_premises(st, ties);
  mark_dated_states(st);
  mark_hypotheticals(st);
  mark_values_set_aside(st);
  for (const uint32_t f : marks.flags) marks.all |= f;
  return marks;
}

}  // namespace jx::ask
