// Values the question sets aside: one it doubts ("I doubt V = 50 L", "It's
// doubtful that V = 50 L"), one of a source it says does not apply ("The
// textbook assumes V = 50 L, but that does not apply to her", "..., which
// is wrong for her"), and one it corrects in words ("She weighs 70 kg, I
// meant 75 kg"). None is a value of the subject's now; the subject's own
// value of the same input stays.
#include <algorithm>

#include "jx/capability_reading.h"
#include "marking.h"

namespace jx::ask::marking {

namespace {

// What a statement refuted "does not" do: "that does not apply to her",
// "this is not valid", "it doesn't hold".
constexpr std::string_view kApplying[] = {"apply", "applies", "hold",  "holds",    "valid",
                                          "true",  "correct", "right", "relevant", "fit",
                                          "fits",  "work",    "works", "accurate"};
// Words that refer back to the statement before: "that", "which".
constexpr std::string_view kReferringBack[] = {"that", "this", "which", "it", "thats", "its"};

template <size_t N>
bool one_of(const std::string_view (&words)[N], std::string_view w) {
  return std::find(std::begin(words), std::end(words), w) != std::end(words);
}

// "I doubt V = 50 L", "It's doubtful that ...": from the doubting word to
// the end of its clause; "no doubt", "without doubt" affirm.
void mark_doubted(MarkingState& st) {
  if ((st.present & K_DOUBT) == 0) return;
  for (size_t k = 0; k < st.n; ++k) {
    if (!st.kind_at(k, K_DOUBT)) continue;
    const std::string_view before = k > 0 ? st.word(k - 1) : "";
    if (before == "no" || before == "without" || before == "beyond" || st.asking[k]) continue;
    const size_t b = st.clause_end(k);
    bool valued = false;
    for (size_t t = k + 1; t < b && !valued; ++t) valued = st.valued(t);
    if (!valued) continue;
    st.flags[k] |= ClauseMarks::scope_start;
    st.mark(k, b, ClauseMarks::negated | ClauseMarks::aside);
    k = b;
  }
}

// The clause [a, b) refutes the statement before it and states nothing of
// its own: "(but) that does not apply to her", "which is wrong for him".
bool refutes_before(const MarkingState& st, size_t a, size_t b) {
  size_t t = a;
  while (t < b && (st.word(t) == "but" || st.word(t) == "and" || st.word(t) == "however" ||
                   st.word(t) == "though" || st.word(t) == "although"))
    ++t;
  if (t >= b || !one_of(kReferringBack, st.word(t))) return false;
  bool refutes = false;
  for (size_t u = t + 1; u < b; ++u) {
    if (st.valued(u)) return false;
    const std::string_view w = st.word(u);
    if (listed(REFUTING_WORDS, w)) refutes = true;
    if (st.kind_at(u, K_NEGATION)) {
      for (size_t v = u + 1; v < b && v <= u + 3; ++v)
        refutes = refutes || one_of(kApplying, st.word(v));
    }
  }
  return refutes;
}

// A statement a later clause of its sentence refutes: from the start of the
// sentence to the refutation ("The textbook assumes Z1 = 1.6e6 kg/(m^2*s),
// but that does not apply to him": the unit's brackets end no statement).
void mark_refuted(MarkingState& st) {
  if ((st.present & (K_REFUTE | K_NEGATION)) == 0) return;
  for (const Sentence& s : st.sentences) {
    if (s.asks) continue;
    for (size_t a = s.first; a < s.end;) {
      const size_t b = std::min(st.clause_end(a), s.end);
      if (a > s.first && refutes_before(st, a, b)) {
        bool valued = false;
        for (size_t t = s.first; t < a && !valued; ++t) valued = st.valued(t);
        if (valued) {
          st.flags[s.first] |= ClauseMarks::scope_start;
          st.mark(s.first, a, ClauseMarks::negated | ClauseMarks::aside);
        }
        break;
      }
      a = b + 1;
    }
  }
}

// The clause [a, b) opens with words that correct what was said before it:
// "I meant", "I mean", "sorry", "make that", "oops".
bool corrects(const MarkingState& st, size_t a, size_t b) {
  size_t t = a;
  while (t < b && (st.word(t) == "and" || st.word(t) == "no" || st.word(t) == "or")) ++t;
  if (t >= b) return false;
  const std::string_view w = st.word(t), next = st.word(t + 1);
  return w == "sorry" || w == "oops" || w == "correction" || (w == "make" && next == "that") ||
         ((w == "i" || w == "we") && (next == "meant" || next == "mean"));
}

// "was 1.80 m, now 1.75 m": a value put in the place of the one before it
// (the clause before is [prev, a), this one [a, b)), as "corrected to"
// does; neither is read, and nothing else of either clause is held.
void mark_now_instead(MarkingState& st, size_t prev, size_t a, size_t b) {
  size_t before = a;  // the last value before
  while (before > prev && !st.valued(before - 1)) --before;
  if (before > prev) st.mark(before - 1, a, ClauseMarks::negated);
  size_t end = a + 2;  // the value's own words: up to "and" or the next pairing
  while (end < b && st.word(end) != "and" &&
         !(st.tokens[end].kind == TokenKind::Word && pairing_mark(st.tokens, end + 1).tokens != 0))
    ++end;
  st.flags[a] |= ClauseMarks::scope_start;
  st.mark(a, end, ClauseMarks::negated);
}

// "She weighs 70 kg, I meant 75 kg", "70 kg, sorry, 75 kg": the value a
// correction in words takes back (its clause before). A pairing corrected
// ("V = 40 L, sorry, V = 45 L") is a name given twice, read as such.
void mark_corrected(MarkingState& st) {
  if ((st.present & (K_CORRECT | K_NOW)) == 0) return;
  for (const Sentence& s : st.sentences) {
    size_t prev = SIZE_MAX;       // the last clause before that holds a value
    size_t corrected = SIZE_MAX;  // the value a correction with no value of its own takes back
    for (size_t a = s.first; a < s.end;) {
      const size_t b = std::min(st.clause_end(a), s.end);
      bool valued = false, paired = false;
      for (size_t t = a; t < b; ++t) {
        valued = valued || st.valued(t);
        paired = paired || (st.tokens[t].kind == TokenKind::Word &&
                            pairing_mark(st.tokens, t + 1).tokens != 0);
      }
      if (prev != SIZE_MAX && valued && st.word(a) == "now" && a + 1 < b && st.valued(a + 1))
        mark_now_instead(st, prev, a, b);
      const bool correction = corrects(st, a, b);
      const size_t taken = correction && valued ? prev : valued ? corrected : SIZE_MAX;
      if (taken != SIZE_MAX && !paired) {
        st.flags[taken] |= ClauseMarks::scope_start;
        st.mark(taken, std::min(st.clause_end(taken), s.end),
                ClauseMarks::negated | ClauseMarks::aside);
      }
      corrected = correction && !valued ? prev : valued ? SIZE_MAX : corrected;
      if (valued) prev = a;
      a = b + 1;
    }
  }
}

}  // namespace

void mark_values_set_aside(MarkingState& st) {
  mark_doubted(st);
  mark_refuted(st);
  mark_corrected(st);
}

}  // namespace jx::ask::marking
