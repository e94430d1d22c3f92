// Two people by their pronouns: where the asking sentence refers to its
// subject by one ("what would his BMI be", "the BMR of a man"), a
// sub-clause that refers to another ("if she weighed 60 kg", "she weighs 60
// kg", "I am 1.80 m tall" beside "your BMI") is theirs, and so are the
// sub-clauses after it in its sentence that refer to no one. Beside a man,
// a woman or a group asked about, "I", "you" and "we" are the askers, no
// person of the question.
#include "jx/capability_reading.h"
#include "jx/question_words.h"  // is_question_verb
#include "marking.h"

namespace jx::ask::marking {

namespace {

bool asker(Reference r) {
  return r == Reference::speaker || r == Reference::listener || r == Reference::speakers;
}

class References {
 public:
  explicit References(MarkingState& st) : st_(st), written_(st.n, -1) {}

  void mark() {
    const Reference asked = asked_reference();
    if (asked == Reference::none) return;
    const bool third =
        asked == Reference::he || asked == Reference::she || asked == Reference::they;
    bool other = false;   // the last sub-clause of the sentence is another's
    bool askers = false;  // ... or the askers' ("I am 1.75 m tall and weigh 70 kg")
    for (size_t a = 0; a < st_.n;) {
      size_t b = a + 1;
      while (b < st_.n && !splits(b)) ++b;
      read_sub_clause(a, b, asked, third, other, askers);
      if (askers) st_.mark(a, b, ClauseMarks::askers);
      if (other) {
        st_.flags[a] |= ClauseMarks::scope_start;
        st_.mark(a, b, ClauseMarks::elsewhere);
      }
      if (b < st_.n && st_.ends_sentence_at(b)) other = askers = false;
      // "(I am 1.90 m), h = 1.75 m": a bracket's remark ends there.
      if (b < st_.n && (is_symbol(st_.tokens[b], "(") || is_symbol(st_.tokens[b], ")")))
        askers = false;
      a = b;
    }
  }

 private:
  // The sub-clauses of a question, for whom each refers to: split at a
  // clause's or sentence's end, "and", "but", "while", "whereas", "if" and a
  // word of a condition or a premise ("unless", "suppose"). A conditional
  // one opens with "if" or such a word.
  bool splits(size_t t) const {
    if (st_.tokens[t].kind != TokenKind::Word)
      return st_.ends_clause_at(t) || st_.ends_sentence_at(t) || st_.conditional(t);
    const std::string_view w = st_.word(t);
    return w == "and" || w == "but" || w == "while" || w == "whereas" || st_.conditional(t);
  }

  // Whom the word refers to, as written.
  Reference written_reference(size_t t) const {
    const auto& tokens = st_.tokens;
    // "I = 0", "I 0.5": a symbol, no pronoun; "I weighed her: 61 kg": a
    // pronoun before a colon, of more than a letter.
    if (t + 1 < st_.n && ((pairing_mark(tokens, t + 1).tokens != 0 &&
                           (tokens[t].text.size() == 1 || !is_symbol(tokens[t + 1], ":"))) ||
                          tokens[t + 1].kind == TokenKind::Number))
      return Reference::none;
    if (st_.infos[t] && st_.infos[t]->reference != Reference::none) return st_.infos[t]->reference;
    const PersonKind p = st_.person_at(t);
    return p == PersonKind::male     ? Reference::he
           : p == PersonKind::female ? Reference::she
                                     : Reference::none;
  }

  // Whom the word refers to where it is the subject's (read once a token).
  Reference reference_at(size_t t) {
    if (st_.has(t, ClauseMarks::elsewhere | ClauseMarks::theirs)) return Reference::none;
    if (written_[t] < 0) written_[t] = static_cast<int8_t>(written_reference(t));
    return static_cast<Reference>(written_[t]);
  }

  // A possessive before a person ("his wife") refers to neither.
  bool owns_person(size_t t) const {
    if (!st_.possessive(t)) return false;
    for (size_t p = t + 1; p < st_.n && p <= t + 4 && !st_.ends_clause_at(p); ++p) {
      if (st_.person_at(p) != PersonKind::none) return true;
    }
    return false;
  }

  // The first reference of [from, end of its sentence), past conditional
  // sub-clauses (and past the askers' words, with `skip_askers`); none
  // where a possessive before a person comes first.
  Reference first_reference(size_t from, bool skip_askers) {
    bool skipping = false;
    for (size_t t = from; t < st_.n && !st_.ends_sentence_at(t); ++t) {
      if (splits(t)) skipping = st_.conditional(t);
      if (skipping || st_.tokens[t].kind != TokenKind::Word) continue;
      if (owns_person(t)) return Reference::none;
      const Reference r = reference_at(t);
      if (r != Reference::none && !(skip_askers && asker(r))) return r;
    }
    return Reference::none;
  }

  // Whom the asking sentences refer to, from their question word ("I
  // measured his weight: 70 kg": a heading's asker only measures); else
  // the first sentence that refers to someone.
  Reference asked_reference() {
    Reference asked = Reference::none;
    for (const Sentence* s : st_.asked) {
      if (asked != Reference::none) break;
      size_t q = s->first;
      for (size_t t = s->first; t < s->end; ++t) {
        if (st_.asks_word(t)) {
          q = t;
          break;
        }
      }
      asked = first_reference(q, !s->asks);
    }
    // "What is my son's BMI?", "... her son's ...": the relation asked of,
    // by its own pronoun.
    if (asked == Reference::none && st_.subject.asked_of && st_.subject.owned)
      asked = st_.subject.refers();
    for (size_t k = 0; k < st_.n && asked == Reference::none; ++k) {
      if (k == 0 || st_.ends_sentence_at(k - 1)) asked = first_reference(k, true);
    }
    return asked;
  }

  // Whom the sub-clause [a, b) refers to, which sets `other` (another's)
  // and `askers` (the askers' own condition) for it and those after it.
  void read_sub_clause(size_t a, size_t b, Reference asked, bool third, bool& other, bool& askers) {
    Reference r = Reference::none;
    // "they measured her at 1.66 m", "I weighed her: 61 kg": whoever acts,
    // the sub-clause is about the one it acts on.
    bool acts_on_asked = false;
    for (size_t t = a; t < b && !acts_on_asked; ++t) {
      acts_on_asked = t > a && st_.tokens[t].kind == TokenKind::Word &&
                      st_.tokens[t - 1].kind == TokenKind::Word && reference_at(t) == asked &&
                      !owns_person(t) && st_.object_pronoun(t);
    }
    if (acts_on_asked) r = asked;
    for (size_t t = a; t < b && r == Reference::none; ++t) {
      if (st_.tokens[t].kind != TokenKind::Word || owns_person(t)) continue;
      r = reference_at(t);
      // "if I weighed 60 kg", "I am 1.90 m tall" beside "his BMI": the
      // asker's own condition, no value of the subject's; "I measured 70
      // kg and 1.75 m": the askers act, and what they measured is the
      // subject's.
      if (third && asker(r) && !(t + 1 < st_.n && listed(ACTING_WORDS, st_.words[t + 1]))) {
        askers = true;
        r = Reference::none;
      } else if (third && asker(r)) {
        r = Reference::none;
      }
      // "for me: male": a person's word may say who the one asking is.
      if (!third && !(st_.infos[t] && st_.infos[t]->reference != Reference::none))
        r = Reference::none;
    }
    if (r != Reference::none) {
      other = r != asked;
      askers = false;
    }
  }

  MarkingState& st_;
  std::vector<int8_t> written_;
};

}  // namespace

void mark_references(MarkingState& st) { References(st).mark(); }

}  // namespace jx::ask::marking
