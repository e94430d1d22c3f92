// Values asked about, not stated: "Is k = 0.1 h^-1?", "Is V 60 L?", "Could
// V be 60 L?". ("whether k = 0.1 h^-1" is read with the clause states.)
#include "jx/capability_reading.h"
#include "jx/units.h"
#include "marking.h"

namespace jx::ask::marking {

namespace {

// The sentence asks for a yes or a no of the value after its name, and
// nothing after that value but its unit, "or" and a word that judges it
// ("Is V = 60 L right?"); "Is R0 = 2.5 with s0 = 0.99 enough for ...?"
// asks of a result with its values stated.
bool asks_of_value(const MarkingState& st, const Sentence& s) {
  const auto& tokens = st.tokens;
  if (s.by_word || s.end >= st.n || !is_symbol(tokens[s.end], "?") ||
      !listed(YES_NO_OPENERS, st.word(s.first)))
    return false;
  // The name right after the opener ("Is the V 60 L?"), not a phrase
  // that goes on ("Will a dose of 500 mg ... still be above 5 mg/L?").
  size_t name = s.first + 1;
  if (name < s.end && st.word(name) == "the") ++name;
  // "Could V be 60 L?", "Can k equal 0.1 h^-1?"
  size_t at = name + 1;
  if (at + 1 < s.end && (st.word(at) == "be" || st.word(at) == "equal")) ++at;
  const bool value_asked =
      at < s.end && tokens[name].kind == TokenKind::Word &&
      (pairing_mark(tokens, at).tokens != 0 || tokens[at].kind == TokenKind::Number);
  if (!value_asked) return false;
  bool ends = true;
  for (size_t t = at + 1; t < s.end && ends; ++t)
    ends = tokens[t].kind != TokenKind::Word || st.word(t) == "or" ||
           (t + 1 == s.end && listed(JUDGING_WORDS, st.word(t))) ||
           static_cast<bool>(units::parse_unit_text(tokens[t].text));
  return ends;
}

}  // namespace

void mark_asked_values(MarkingState& st) {
  for (const Sentence& s : st.sentences) {
    if (asks_of_value(st, s)) st.mark(s.first, s.end, ClauseMarks::negated);
  }
}

}  // namespace jx::ask::marking
