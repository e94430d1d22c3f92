// States of a time gone by: "In 2019, V was 50 L.", "On his last admission,
// V was 50 L.", "In the old protocol we assumed V = 50 L." A state dated in
// its sentence is no value now; a question asked of that time ("What was
// her BMI in 2019?", "what would have been best?") reads it. Only a year or
// a word of a time gone by dates a state ("before" where it opens its
// sentence), and only in a sentence that does not ask.
#include <algorithm>
#include <unordered_map>

#include "jx/capability_reading.h"
#include "jx/question_values.h"  // read_stated_unit
#include "jx/units.h"
#include "marking.h"

namespace jx::ask::marking {

namespace {

// Some sentence that does not ask holds a year or a word of a time gone by.
bool any_dated(const MarkingState& st) {
  for (size_t t = 0; t < st.n; ++t) {
    if (st.asking[t]) continue;
    const std::string_view w = st.word(t);
    if (st.has(t, ClauseMarks::year) ||
        (st.kind_at(t, K_DATED) && (w != "before" || t == 0 || st.ends_sentence_at(t - 1)) &&
         (w != "old" || !st.has(t, ClauseMarks::age_word))))
      return true;
  }
  return false;
}

class DatedStates {
 public:
  explicit DatedStates(MarkingState& st) : st_(st) { read_asked(); }

  void mark() {
    for (const Sentence& s : st_.sentences) {
      if (s.asks || asks_past_ || asked_year(s)) continue;
      read_sentence(s);
    }
  }

 private:
  // What the asking sentences ask of: a year ("What is his BMI in 2023?"),
  // a time gone by ("What was her BMI?"), or now (any sentence's "now").
  void read_asked() {
    for (const Sentence& s : st_.sentences) {
      for (size_t t = s.first; s.asks && t < s.end && t < st_.n; ++t) {
        const std::string_view w = st_.word(t);
        if (st_.has(t, ClauseMarks::year) && st_.tokens[t].kind == TokenKind::Number)
          asked_years_.push_back(st_.tokens[t].text);
        asks_past_ = asks_past_ || w == "was" || w == "were" || w == "did" ||
                     (w == "have" && t > s.first && st_.word(t - 1) == "would");
      }
    }
    if (!asked_years_.empty()) asks_past_ = false;
    // Dated by its year, a state is of the subject as they were (a person or
    // pronoun in its sentence), or of a quantity the question states again
    // ("In 1999, TR was 2000 ms. TR = 500 ms."), or the question sets it
    // against now ("Now R0 = 1.6", "What is it now?"); "In 2020, R0 was 2.5
    // for COVID-19" is a fact to compute with.
    for (const Sentence& s : st_.sentences) {
      for (size_t t = s.first; t < s.end && t < st_.n && !asks_now_; ++t) {
        const std::string_view w = st_.word(t);
        asks_now_ = w == "now" || w == "currently" || w == "today" || (s.asks && w == "after");
      }
    }
  }

  // Asked of a year, the states of that year read.
  bool asked_year(const Sentence& s) const {
    for (size_t t = s.first; t < s.end && t < st_.n; ++t) {
      if (st_.has(t, ClauseMarks::year) && st_.tokens[t].kind == TokenKind::Number &&
          std::find(asked_years_.begin(), asked_years_.end(), st_.tokens[t].text) !=
              asked_years_.end())
        return true;
    }
    return false;
  }

  bool valued_name(size_t t) const {
    const size_t n = st_.n;
    return st_.tokens[t].kind == TokenKind::Word && t + 1 < n &&
           (pairing_mark(st_.tokens, t + 1).tokens != 0 || st_.word(t + 1) == "was" ||
            st_.word(t + 1) == "is" || st_.word(t + 1) == "were" || st_.word(t + 1) == "of" ||
            st_.tokens[t + 1].kind == TokenKind::Number);
  }

  // A quantity of the sentence is stated again outside it: its name is
  // written with a value more often in the question than in the sentence.
  bool stated_again(const Sentence& s) const {
    if (!names_read_) {
      for (size_t q = 0; q < st_.n; ++q) {
        if (valued_name(q)) ++valued_names_[st_.word(q)];
      }
      names_read_ = true;
    }
    std::unordered_map<std::string_view, uint32_t> inside;
    for (size_t t = s.first; t < s.end && t < st_.n; ++t) {
      if (valued_name(t)) ++inside[st_.word(t)];
    }
    for (size_t t = s.first; t < s.end && t < st_.n; ++t) {
      // A free word names a quantity only before a pairing mark ("a = 16").
      const bool named =
          !(st_.infos[t] && st_.infos[t]->free) || pairing_mark(st_.tokens, t + 1).tokens != 0;
      if (valued_name(t) && named && valued_names_[st_.word(t)] > inside[st_.word(t)]) return true;
    }
    return false;
  }

  // The sentence's states are of the subject (or of a quantity the question
  // states again) where its year dates them.
  bool personal(const Sentence& s, bool dated_by_year) const {
    bool personal = asks_now_ || !asked_years_.empty();
    for (size_t t = s.first; t < s.end && t < st_.n && !personal; ++t) {
      const Reference r = st_.infos[t] ? st_.infos[t]->reference : Reference::none;
      personal = st_.person_at(t) != Person::none || r == Reference::he || r == Reference::she ||
                 r == Reference::they;
    }
    if (dated_by_year && !personal) personal = stated_again(s) || measured_again(s);
    return personal;
  }

  // A quantity of a dimension the sentence states with its unit is stated
  // again outside it ("In 2019 the elimination rate constant was 0.08 h^-1.
  // ... k = 0.1 h^-1"): the sentence's is of its year. A pure number ("In
  // 2020, R0 was 2.5") is told apart by its name only.
  bool measured_again(const Sentence& s) const {
    for (size_t t = s.first; t < s.end && t < st_.n; ++t) {
      if (st_.tokens[t].kind != TokenKind::Number || st_.has(t, ClauseMarks::year)) continue;
      const auto unit = read_stated_unit(st_.tokens, t);
      if (!unit || units::dim_is_dimensionless(unit->unit.dim)) continue;
      for (size_t q = 0; q < st_.n; ++q) {
        if ((q >= s.first && q < s.end) || st_.tokens[q].kind != TokenKind::Number) continue;
        const auto other = read_stated_unit(st_.tokens, q);
        if (other && dims_equal(other->unit.dim, unit->unit.dim)) return true;
      }
    }
    return false;
  }

  // "last year", "last time": a time gone by. The token at t dates its sentence
  // (a year only where `by_year`: the state is of the subject as they were).
  bool dates_at(size_t t, bool by_year) const {
    const std::string_view w = st_.word(t);
    const std::string_view next = t + 1 < st_.n ? st_.word(t + 1) : "";
    return (st_.has(t, ClauseMarks::year) && by_year) ||
           (st_.kind_at(t, K_DATED) && w != "last" && w != "old" && w != "before") ||
           (w == "last" && last_names_time_gone_by(next)) ||
           (w == "old" && !st_.has(t, ClauseMarks::age_word) && t + 1 < st_.n &&
            st_.tokens[t + 1].kind == TokenKind::Word);
  }

  bool dated(const Sentence& s, bool by_year) const {
    bool dated = s.first < st_.n && st_.word(s.first) == "before";
    for (size_t t = s.first; t < s.end && t < st_.n && !dated; ++t) dated = dates_at(t, by_year);
    return dated;
  }

  void read_sentence(const Sentence& s) {
    bool dated_by_year = false;
    for (size_t t = s.first; t < s.end && t < st_.n && !dated_by_year; ++t)
      dated_by_year = st_.has(t, ClauseMarks::year);
    const bool by_year = dated_by_year && personal(s, dated_by_year);
    if (!dated(s, by_year)) return;
    // Asked of another year, the sentence's every value is of its own
    // year ("In 2024 she weighs 72 kg. ... What was her BMI in 2015?").
    const bool other_year = dated_by_year && !asked_years_.empty();
    negate_clauses(s, other_year, by_year);
  }

  // A list that goes on from a dated value, or from the year that opens the
  // sentence ("In 2018, V = 50 L and k = 0.2 h^-1"), is of that time too,
  // until a word of now ("she now weighs 60 kg").
  void negate_clauses(const Sentence& s, bool other_year, bool by_year) {
    bool carry = false;
    for (size_t a = s.first; a < s.end;) {
      size_t b = a;
      while (b < s.end && !st_.ends_clause_at(b)) ++b;
      bool was = false, valued = false, now = false, dates = false, paired = false;
      bool clause_dated = a == s.first && st_.word(a) == "before";
      for (size_t t = a; t < b; ++t) {
        const std::string_view w = st_.word(t);
        const bool value =
            (st_.tokens[t].kind == TokenKind::Number && !st_.has(t, ClauseMarks::year)) ||
            pairing_mark(st_.tokens, t).tokens != 0;
        valued = valued || value;
        dates = dates || st_.has(t, ClauseMarks::year);
        clause_dated = clause_dated || dates_at(t, by_year);
        now = now || st_.kind_at(t, K_NOW);
        paired = paired || (value && t > a && pairing_mark(st_.tokens, t).tokens != 0);
        was = was || w == "assumed" || w == "supposed" || w == "estimated" ||
              (value && t > a &&
               (st_.word(t - 1) == "was" || st_.word(t - 1) == "were" ||
                st_.word(t - 1) == "weighed"));
      }
      // "Last year R0 = 2.5", "Before the dialysis V = 50 L": a name and its
      // value in a clause of that time state it as "was" does.
      was = was || (paired && clause_dated && !now);
      const bool negate = was || (valued && !now && (carry || other_year));
      if (negate) st_.mark(a, b, ClauseMarks::negated | ClauseMarks::aside);
      // "In 2018," or "Two years ago," alone opens what follows.
      carry = !now && (negate || (a == s.first && (dates || clause_dated) && !valued));
      a = b + 1;
    }
  }

  MarkingState& st_;
  bool asks_past_ = false, asks_now_ = false;
  std::vector<std::string_view> asked_years_;
  // How often each name is written with a value in the question, once read.
  mutable std::unordered_map<std::string_view, uint32_t> valued_names_;
  mutable bool names_read_ = false;
};

// The clause [a, b) holds a value and a word of now ("weighs 72 kg now"),
// or a value stated in the past tense ("She weighed 80 kg", "R0 was 2.5").
bool states_now(const MarkingState& st, size_t a, size_t b) {
  bool valued = false, now = false;
  for (size_t t = a; t < b; ++t) {
    valued = valued || st.valued(t);
    now = now || st.kind_at(t, K_NOW);
  }
  return valued && now;
}

bool states_past(const MarkingState& st, size_t a, size_t b) {
  for (size_t t = a + 1; t < b; ++t) {
    if (!st.valued(t) || st.kind_at(t, K_NOW)) continue;
    const std::string_view w = st.word(t - 1);
    return w == "weighed" || w == "was" || w == "were" || w == "had";
  }
  return false;
}

// "She weighed 80 kg, weighs 72 kg now and ...": beside a value of now, a
// value the sentence states in the past tense is of a time gone by.
void mark_before_now(MarkingState& st) {
  if ((st.present & K_NOW) == 0) return;
  for (const Sentence& s : st.sentences) {
    bool now = false;
    for (size_t a = s.first; a < s.end && !now; a = st.clause_end(a) + 1)
      now = states_now(st, a, std::min(st.clause_end(a), s.end));
    if (!now) continue;
    for (size_t a = s.first; a < s.end;) {
      const size_t b = std::min(st.clause_end(a), s.end);
      if (!states_now(st, a, b) && states_past(st, a, b)) {
        st.flags[a] |= ClauseMarks::scope_start;
        st.mark(a, b, ClauseMarks::negated | ClauseMarks::aside);
      }
      a = b + 1;
    }
  }
}

}  // namespace

void mark_dated_states(MarkingState& st) {
  if (any_dated(st)) DatedStates(st).mark();
  mark_before_now(st);
}

}  // namespace jx::ask::marking
