// Wishes, plans, conditions, premises and past states: from their word to
// the end of its clause. A wish or a plan is the subject's only after
// words that name the subject ("who would weigh"); "what would the BMI be"
// asks. A condition the asking sentence is asked under ("what would the BMI
// be if he weighed 85 kg", "if it were 85 kg, what ...", "had he weighed
// 85 kg, what would ...") and a premise ("suppose ...", "assuming ...")
// state the values to compute with. Goals ("Target: 60 kg"), levels as
// they are ("Current concentration: 15 mg/L"), negations ("which never
// had ...") and "whether" are read here too.
#include <algorithm>
#include <array>
#include <bit>

#include "jx/capability_reading.h"
#include "jx/question_words.h"  // is_question_verb
#include "marking.h"

namespace jx::ask::marking {

namespace {

// A word that says its clause is about the subject: a relative word, a
// pronoun, a person, a possessive of the subject.
bool refers_to_subject(const WordInfo* info) {
  if (!info) return false;
  if (info->person != Person::none) return true;
  return info->free && (info->role == WordRole::relative || info->role == WordRole::pronoun ||
                        info->role == WordRole::possessive);
}

// The end of a label's value: past the colon after b ("Target: 60 kg").
size_t past_label(const MarkingState& st, size_t b) {
  size_t end = b;
  if (end < st.n && is_symbol(st.tokens[end], ":"))
    for (++end; end < st.n && !st.ends_clause_at(end); ++end) {
    }
  return end;
}

class ClauseStates {
 public:
  ClauseStates(MarkingState& st, const PremiseTies& ties) : st_(st), ties_(ties) {}

  void mark() {
    for (size_t a = 0; a < st_.n;) {
      const size_t b = st_.clause_end(a);
      Clause c(a, b);
      read_clause(c);
      a = b + 1;
    }
  }

 private:
  // One clause [a, b) and what its words read so far say; and what is
  // known of it once read, so that no word reads the clause again.
  struct Clause {
    Clause(size_t a_, size_t b_) : a(a_), b(b_) { filled_from.fill(b_); }
    size_t a = 0, b = 0;
    bool subject_named = false, asker_named = false, asked = false, premise = false;
    size_t number = SIZE_MAX;      // the last number before, with no word of the subject after it
    size_t any_number = SIZE_MAX;  // the last number before
    // Each flag's marks up to b: [filled_from[bit], b) holds it.
    std::array<size_t, 32> filled_from{};
    size_t negated_to = 0;  // a negation's marks end there
    bool goal_marked = false, level_marked = false;
    int8_t goal = -1;  // the clause names a goal: -1 unread
    // One past the last word of a goal or a state, and of a date (0 for
    // none, SIZE_MAX unread).
    size_t goal_or_state_end = SIZE_MAX, dating_end = SIZE_MAX;
    // No number or list in [value_from, value_at); value_at is one, or b.
    size_t value_from = SIZE_MAX, value_at = 0;
  };

  // Marks [from, c.b) with each of the flags, past what the clause holds
  // already.
  void fill(Clause& c, size_t from, uint32_t flags) {
    for (uint32_t rest = flags; rest != 0; rest &= rest - 1) {
      const int bit = std::countr_zero(rest);
      size_t& filled = c.filled_from[static_cast<size_t>(bit)];
      if (from >= filled) continue;
      st_.mark(from, filled, 1u << bit);
      filled = from;
    }
  }

  void read_clause(Clause& c) {
    for (size_t k = c.a; k < c.b; ++k) {
      if (st_.tokens[k].kind == TokenKind::Number) c.number = c.any_number = k;
      // "weighs 72 kg now and will weigh 65 kg": what follows "and" says
      // nothing of the value before it.
      if (st_.word(k) == "and" && k + 1 < c.b && st_.state_role(k + 1).first == WordRole::modal)
        c.number = c.any_number = SIZE_MAX;
      // A word of no table and of no kind looked for here says nothing of
      // a state.
      if (st_.tokens[k].kind != TokenKind::Word ||
          (!st_.infos[k] && st_.kinds[k] == 0 && !st_.owner_form(k)))
        continue;
      mark_negation(c, k);
      mark_goal(c, k);
      mark_level(c, k);
      k = read_word(c, k);
    }
  }

  // "which never had a distance of 300 um", "does not have ...": the value
  // that follows is not so.
  void mark_negation(Clause& c, size_t k) {
    // A negation before another's value marks no further than it did.
    if (!st_.kind_at(k, K_NEGATION) || k < c.negated_to) return;
    for (size_t t = k; t < c.b; ++t) {
      st_.flags[t] |= ClauseMarks::negated;
      c.negated_to = t + 1;
      if (st_.valued(t) || (t + 1 < st_.n && is_symbol(st_.tokens[t + 1], "="))) break;
    }
  }

  // "Target: 60 kg", "an ideal weight of 60 kg": a goal for the subject's
  // condition, no state of it; where the question asks at the goal ("what
  // is his BMI at the target?"), the premise it asks under.
  void mark_goal(Clause& c, size_t k) {
    if (!st_.kind_at(k, K_TARGET) || c.goal_marked) return;
    c.goal_marked = true;
    const size_t end = past_label(st_, c.b);
    const uint32_t flag = ties_.asks_target() ? ClauseMarks::premise : ClauseMarks::wish;
    for (size_t t = c.a; t < end; ++t) {
      st_.flags[t] |= flag;
      // "his dietitian set a goal of 85 kg": the subject's goal.
      if (ties_.asks_target()) st_.flags[t] &= ~uint32_t{ClauseMarks::theirs};
    }
  }

  // "Current concentration: 15 mg/L", "the actual level is 15 mg/L",
  // "Trough: 15 mg/L", "His concentration is 15 mg/L": a level as it is, no
  // target to reach; "Trough target: 15 mg/L", "desired trough": a goal
  // after all.
  void mark_level(Clause& c, size_t k) {
    if (c.level_marked ||
        !(st_.kind_at(k, K_ACTUAL) || st_.word(k) == "trough" || subject_level(c, k)) ||
        st_.asking[k] || goal(c))
      return;
    c.level_marked = true;
    st_.mark(c.a, past_label(st_, c.b), ClauseMarks::measured);
  }

  bool goal(Clause& c) const {
    if (c.goal < 0) {
      c.goal = 0;
      for (size_t t = c.a; t < c.b && c.goal == 0; ++t)
        c.goal = st_.kind_at(t, K_TARGET) || st_.word(t) == "desired" || st_.word(t) == "aim";
    }
    return c.goal != 0;
  }

  // "His concentration is 15 mg/L": the subject's possessive before a
  // level stated as it is, with no word of a goal, a wish or a plan.
  bool subject_level(Clause& c, size_t k) const {
    const Reference r = st_.infos[k] ? st_.infos[k]->reference : Reference::none;
    const bool own = (st_.possessive(k) &&
                      (r == Reference::he || r == Reference::she || r == Reference::they)) ||
                     (st_.owner_form(k) && st_.person_at(k) != Person::none);
    if (!own || st_.word(k + 1).empty() ||
        (k + 2 < st_.n && st_.word(k + 2) != "is" && st_.word(k + 2) != "was"))
      return false;
    if (c.goal_or_state_end == SIZE_MAX) {
      c.goal_or_state_end = 0;
      for (size_t t = c.a; t < c.b; ++t) {
        if (listed(TARGET_WORDS, st_.word(t)) || st_.state_role(t).first != WordRole::plain)
          c.goal_or_state_end = t + 1;
      }
    }
    return c.goal_or_state_end <= k;
  }

  // The role of the state word at k, as its neighbours leave it, and the
  // tokens it takes.
  std::pair<WordRole, size_t> role_at(const Clause& c, size_t k) const {
    auto [role, width] = st_.state_role(k);
    // "I need it for a height of 1.75 m", "he wants it for ...": the
    // result is what is wanted.
    const std::string_view it = st_.word(k + width);
    if (role == WordRole::modal && (it == "it" || it == "this" || it == "them") &&
        st_.word(k + width + 1) == "for")
      role = WordRole::plain;
    // "45 if that", "if any": a hedge, no condition.
    if (hedging_if(st_.tokens, k)) role = WordRole::plain;
    // "say" is a premise where it opens its clause ("say the weight is 85
    // kg"), not in "as they say".
    if (role == WordRole::premise && st_.word(k) == "say" && k != c.a) role = WordRole::plain;
    return {role, width};
  }

  // The word at k in its clause: a premise, a state, or a word that says
  // who the clause is about or that it asks. The last token it takes.
  size_t read_word(Clause& c, size_t k) {
    auto [role, width] = role_at(c, k);
    const size_t skipped = k + std::max<size_t>(width, 1) - 1;
    switch (read_premise(c, k, role)) {
      case Premise::none:
        break;
      case Premise::read:
        return k;
      case Premise::read_whole:
        return skipped;
    }
    if (c.premise && role != WordRole::modal) role = WordRole::plain;
    const bool whole = of_value(c, k, role, width);
    if (const uint32_t flag = state_flag(c, k, role, whole); flag != 0) {
      mark_state(c, k, role, whole, flag);
      return k + width - 1;
    }
    if (st_.kind_at(k, K_QUESTION_VERB | K_ASKS)) c.asked = true;
    if (refers_to_subject(st_.infos[k])) {
      c.subject_named = true;
      c.number = SIZE_MAX;
    }
    if (st_.infos[k] && st_.infos[k]->free && st_.infos[k]->role == WordRole::asker)
      c.asker_named = true;
    return k;
  }

  // What read_premise made of a word: nothing (its role may have changed),
  // or read, the word alone or with the tokens its role takes.
  enum class Premise : uint8_t { none, read, read_whole };

  // The clause from k states nothing of what is: a supposition of the
  // past, a whether, a premise denied.
  void negate_from(Clause& c, size_t k) {
    st_.flags[k] |= ClauseMarks::scope_start;
    fill(c, k, ClauseMarks::negated);
  }

  // A premise, a whether, a supposition of the past, an "if" asked under.
  Premise read_premise(Clause& c, size_t k, WordRole& role) {
    const std::string_view w = st_.word(k);
    // "Yesterday we supposed V = 50 L": a supposition of the past.
    if ((w == "supposed" || w == "assumed") && ties_.dated(k)) {
      negate_from(c, k);
      return Premise::read;
    }
    bool opens = false;
    // "whether k = 0.1 h^-1", "I wonder if he weighs 85 kg", "tell me if
    // V is 60 L": whether it is, which says nothing of what is.
    const bool whether =
        w == "whether" ||
        (w == "if" && k > 0 &&
         (st_.kind_at(k - 1, K_WHETHER_LEAD) || (k > 1 && st_.kind_at(k - 2, K_WHETHER_LEAD))));
    if (whether) {
      if (asks_whether(c, k)) {
        negate_from(c, k);
        return Premise::read;
      }
      role = WordRole::condition;
    } else if (role == WordRole::premise) {
      // A premise not tied to the asked clause holds the subject's
      // condition as a condition does; one denied or taken back holds
      // every value; a textbook's setup before the question ("Assume she
      // weighs 58 kg. She is 1.70 m tall. What is her BMI?") states as
      // any sentence does, and a later value of its input ("Our patient
      // actually has V = 55 L") is a second value.
      const Tie tie = ties_.tie(k, false);
      if (tie == Tie::denied) negate_from(c, k);
      if (tie == Tie::denied || tie == Tie::setup) return Premise::read_whole;
      opens = tie == Tie::tied;
      if (!opens) role = WordRole::condition;
    } else if (role == WordRole::condition && w == "if") {
      const Tie tie = st_.asking[k] ? ties_.tie(k, true) : Tie::far;
      if (tie == Tie::denied) {
        negate_from(c, k);
        return Premise::read;
      }
      if (tie == Tie::tied && !dates_back(c, k)) {
        opens = true;
      } else if (!st_.asking[k] && !st_.counterfactual(k, c.b)) {
        // "the BMI if the weight is 70 kg. ...": a premise stated as it
        // is; "if he weighed 90 kg", "if the end were sealed" are
        // conditions against what is.
        st_.flags[k] |= ClauseMarks::scope_start;  // still a clause of its own
        role = WordRole::plain;
      }
    }
    // "Had he weighed 85 kg, what would his BMI be?"
    if (w == "had" && k == c.a && k + 1 < st_.n && st_.tokens[k + 1].kind == TokenKind::Word &&
        !is_participle(st_.word(k + 1)) && st_.asking[k] && ties_.tie(k, true) == Tie::tied)
      opens = true;
    if (!opens) return Premise::none;
    st_.flags[k] |= ClauseMarks::scope_start;
    fill(c, k, ClauseMarks::premise);
    c.premise = true;
    return Premise::read_whole;
  }

  // "whether k = 0.1 h^-1", "tell me if he weighs 85 kg": the first value
  // of the clause is what is asked about, right after "is", "=" or a verb
  // of weighing; "check if the concentration 6 h after ... stays above"
  // asks of a result with its values stated.
  bool asks_whether(Clause& c, size_t k) const {
    const size_t t = next_value(c, k + 1);
    if (t >= c.b) return false;
    const std::string_view w = st_.word(t - 1);
    return is_symbol(st_.tokens[t - 1], "=") || w == "is" || w == "are" || w == "was" ||
           w == "were" || w == "be" || w == "equals" || w == "weighs" || w == "weigh" ||
           w == "weighed";
  }

  // The first number or list of the clause at or after `from`, or b.
  size_t next_value(Clause& c, size_t from) const {
    if (from < c.value_from || from > c.value_at) {
      c.value_from = from;
      c.value_at = from;
      while (c.value_at < c.b && !st_.valued(c.value_at)) ++c.value_at;
    }
    return c.value_at;
  }

  // "..., if he weighed 90 kg last year", "if it was 30 mg/L in 2019": a
  // condition dated in the past is no premise to compute with.
  bool dates_back(Clause& c, size_t k) const {
    if (c.dating_end == SIZE_MAX) {
      c.dating_end = 0;
      for (size_t t = c.a; t < c.b; ++t) {
        if (st_.has(t, ClauseMarks::year) || st_.word(t) == "ago" || st_.word(t) == "last" ||
            (st_.infos[t] && st_.infos[t]->state == WordRole::correction))
          c.dating_end = t + 1;
      }
    }
    return c.dating_end > k;
  }

  // Said of the value before it: "a height of 1.75 m is needed", "...
  // would be ideal", "... if we could"; "if he weighed 90 kg" opens a
  // condition of its own.
  bool of_value(const Clause& c, size_t k, WordRole role, size_t width) const {
    const bool if_we = role == WordRole::condition && k + 2 < st_.n && st_.infos[k + 1] &&
                       st_.infos[k + 1]->free && st_.infos[k + 1]->role == WordRole::asker &&
                       st_.state_role(k + 2).first == WordRole::modal;
    // "a 30-year-old patient would be ideal", "... across the patient is
    // planned": a state that ends its clause is said of all of it.
    auto ends_on_state = [&] {
      size_t words_after = 0;
      for (size_t t = k + width; t < c.b; ++t) {
        if (st_.valued(t)) return false;
        if (st_.tokens[t].kind == TokenKind::Word && ++words_after > 2) return false;
        if (is_question_verb(st_.word(t))) return false;
      }
      return true;
    };
    return (c.number != SIZE_MAX || (c.any_number != SIZE_MAX && ends_on_state())) &&
           (role != WordRole::condition || if_we);
  }

  // The flag a state word of this role sets on its clause, or 0; `whole`:
  // it is said of the value before it.
  uint32_t state_flag(const Clause& c, size_t k, WordRole role, bool whole) const {
    // "h would be 1.75 m": a modal that does not ask ("what would the BMI
    // be", "can you ...") states a wish or a plan.
    const bool not_asking = k > c.a && !c.asked;
    if (role == WordRole::condition ||
        (role == WordRole::modal && (c.subject_named || whole || not_asking)))
      return ClauseMarks::condition;
    if (role == WordRole::measured) {
      // "who was 20 years old in 1990": a year makes it a past state.
      // "The target concentration was 15 mg/L" states the target set.
      bool dated = false, target = false;
      for (size_t t = c.a; t < c.b; ++t) {
        dated = dated || st_.has(t, ClauseMarks::year);
        target = target || listed(TARGET_WORDS, st_.word(t));
      }
      return dated ? ClauseMarks::past : target ? 0u : uint32_t{ClauseMarks::measured};
    }
    if (role == WordRole::past)
      return st_.word(k) == "had" ? ClauseMarks::past | ClauseMarks::condition : ClauseMarks::past;
    if (role == WordRole::correction) return ClauseMarks::correction;
    // "we want a height of 1.75 m": the asker's wish, unless it asks ("I
    // want the BMI of ...": the capability's words tell).
    if (role == WordRole::modal && c.asker_named) return ClauseMarks::wish;
    return 0;
  }

  // A state said of the value before it marks its whole clause, else from
  // its word: "a man 1.8 m tall who would weigh 90 kg": the wish is a clause
  // of its own; "the dosing rate should be 300 mg/day" is one clause.
  void mark_state(Clause& c, size_t k, WordRole role, bool whole, uint32_t flag) {
    if (!whole && (flag & (ClauseMarks::condition | ClauseMarks::past)) &&
        (role == WordRole::condition || c.subject_named || c.any_number != SIZE_MAX))
      st_.flags[k] |= ClauseMarks::scope_start;
    fill(c, whole ? c.a : k, flag);
  }

  MarkingState& st_;
  const PremiseTies& ties_;
};

}  // namespace

void mark_clause_states(MarkingState& st, const PremiseTies& ties) {
  ClauseStates(st, ties).mark();
}

}  // namespace jx::ask::marking
