// The premise a question asks under and how it ties to the asked clause
// ("what would the BMI be if he weighed 85 kg", "suppose ...", "with V = 50
// L instead"); and what would be under a condition no question asks under
// ("If she were obese, V would be 60 L."), which is no value of anything.
#include "jx/capability_reading.h"
#include "jx/question_words.h"  // is_question_verb
#include "marking.h"

namespace jx::ask::marking {

PremiseTies::PremiseTies(const MarkingState& st) : st_(st) {
  for (uint32_t i = 0; i < st.sentences.size(); ++i) {
    const Sentence& s = st.sentences[i];
    if (s.asks) {
      if (any_asks_) ask_before_last_ = last_ask_;
      last_ask_ = i;
    }
    any_asks_ = any_asks_ || s.asks;
    for (size_t t = s.first; t <= s.end && t < st.n; ++t) {
      const std::string_view w = st.word(t);
      // "what is his actual BMI"; "the current were 0.3" may be a current.
      asks_actual_ =
          asks_actual_ || (s.asks && st.kind_at(t, K_ACTUAL) && w != "current" && w != "currently");
      // "at the target", "at his goal weight": the question asks there.
      const bool at_target =
          st.kind_at(t, K_TARGET) && t > s.first &&
          (st.word(t - 1) == "at" || (t > s.first + 1 && st.word(t - 2) == "at"));
      // "once he reaches it", "after she reaches the target".
      const bool reaches = st.kind_at(t, K_REACH);
      asks_target_ = asks_target_ || (s.asks && at_target) || (s.by_word && reaches);
    }
  }
}

const PremiseTies::SentenceFacts& PremiseTies::facts(uint32_t i, bool own) const {
  if (facts_.empty()) facts_.resize(st_.sentences.size());
  SentenceFacts& f = facts_[i];
  if (own && !f.own_read) {
    f.own_read = true;
    const Sentence& s = st_.sentences[i];
    for (size_t t = s.first; t < s.end; ++t) {
      const std::string_view w = st_.word(t);
      f.dated = f.dated || st_.has(t, ClauseMarks::year) || w == "ago" || w == "yesterday";
      const WordRole role = st_.state_role(t).first;
      if (f.first_past == SIZE_MAX && (role == WordRole::past || role == WordRole::correction))
        f.first_past = t;
      if (listed(REFUTING_WORDS, w)) f.last_refuting = t;
    }
  }
  if (f.next_read || i + 1 >= st_.sentences.size()) return f;
  f.next_read = true;
  const Sentence& next = st_.sentences[i + 1];
  size_t seen = 0;
  for (size_t t = next.first; t < next.end && seen < 3 && !f.taken_back; ++t) {
    if (st_.tokens[t].kind != TokenKind::Word) continue;
    ++seen;
    f.taken_back = listed(WITHDRAWING_WORDS, st_.word(t));
  }
  // "...; that was the old question.": the next sentence puts it back
  // in time.
  const std::string_view opener = st_.word(next.first);
  if (opener == "that" || opener == "this" || opener == "it") {
    for (size_t t = next.first; t < next.end && !f.taken_back; ++t) {
      const std::string_view w = st_.word(t);
      f.taken_back = w == "old" || w == "previous" || w == "earlier" || w == "before" ||
                     listed(REFUTING_WORDS, w);
    }
  }
  return f;
}

bool PremiseTies::dated(size_t k) const {
  const SentenceFacts& f = facts(st_.sentence_of[k], true);
  return f.dated || f.first_past < k;
}

// A premise is tied to the asked clause: in the last asking sentence (for
// "if" and "had ..., what would", only there: `own_sentence`), or the
// sentence right before or after it, or anywhere in a question that asks in
// no sentence; not denied ("why assume", "without assuming"), not taken
// back by the next sentence ("Actually no, ..."), and not beside an asking
// sentence that asks for what is ("what is his actual BMI").
Tie PremiseTies::tie(size_t k, bool own_sentence) const {
  const auto& sentences = st_.sentences;
  const uint32_t i = st_.sentence_of[k];
  for (size_t t = k; t-- > 0 && t + 3 > k;) {
    if (listed(DENYING_WORDS, st_.word(t))) return Tie::denied;
  }
  if (facts(i, false).taken_back || asks_actual_) return Tie::denied;
  // "Most people assume V = 50 L, which is wrong for him."
  if (!own_sentence && (facts(i, true).last_refuting > k || dated(k))) return Tie::denied;
  // "What is the SNR? Suppose 16 averages.": the sentence after it too;
  // and the setup before it, where no other question stands between
  // ("Assume she weighs 58 kg. She is 1.70 m tall. What is her BMI?").
  const bool setup = !own_sentence && !sentences[i].asks && i < last_ask_ &&
                     (ask_before_last_ == UINT32_MAX || ask_before_last_ <= i);
  const bool tied = !any_asks_ ? !own_sentence
                               : i == last_ask_ || (!own_sentence && !sentences[i].asks &&
                                                    (i + 1 == last_ask_ || i == last_ask_ + 1));
  // "What if TR were 15 ms? TR = 10 ms, T1 = 800 ms. Ernst angle?": a
  // sentence that asks what if asks under its premise the question after
  // it, where no other stands between.
  const bool what_if = own_sentence && k == sentences[i].first + 1 &&
                       st_.word(sentences[i].first) == "what" && i < last_ask_ &&
                       (ask_before_last_ == UINT32_MAX || ask_before_last_ <= i);
  return tied || what_if ? Tie::tied : setup ? Tie::setup : Tie::far;
}

namespace {

// The sentence supposes: "what would ... be", "... instead"; `asked_at` is
// its question word (s.end where none).
bool supposes(const MarkingState& st, const Sentence& s, size_t& asked_at) {
  bool supposed = false;
  asked_at = s.end;
  for (size_t t = s.first; t < s.end; ++t) {
    const std::string_view w = st.word(t);
    if (asked_at == s.end && st.asks_word(t)) asked_at = t;
    if ((w == "would" && asked_at < t) || w == "instead") supposed = true;
  }
  return supposed;
}

// The phrase from k (up to b) states a value or a change; its end is at b.
bool states_value(const MarkingState& st, const Sentence& s, size_t k, size_t& b) {
  bool stated = false;
  b = k;
  // "at 6 h be if V were doubled": the condition is a premise of its own.
  while (b < s.end && !st.ends_clause_at(b) && !(b > k && st.conditional(b))) {
    stated = stated || st.valued(b) || listed(SUPPOSED_CHANGES, st.word(b));
    ++b;
  }
  return stated;
}

// "What would the odds ratio be with a = 30, ... if a were 40?": a name the
// phrase [k, b) pairs with a value that a premise of the sentence names too
// is the value as it is, and the premise the one asked under.
bool supposed_otherwise(const MarkingState& st, const Sentence& s, size_t k, size_t b) {
  for (size_t t = k; t + 1 < b; ++t) {
    if (st.tokens[t].kind != TokenKind::Word || pairing_mark(st.tokens, t + 1).tokens == 0)
      continue;
    for (size_t u = s.first; u < s.end; ++u) {
      if ((u < k || u >= b) && st.has(u, ClauseMarks::premise) && st.word(u) == st.word(t))
        return true;
    }
  }
  return false;
}

}  // namespace

// A question asked of what would be ("what would the Larmor frequency be
// at B = 3 T?", "... with TR doubled?"), of a case it sets against what is
// ("... with V = 50 L instead?") or under a value it opens with ("With V
// = 50 L, what is ...?"): the phrases of its values state its premises.
void mark_asked_premises(MarkingState& st, const PremiseTies& ties) {
  constexpr uint32_t kOtherwise =
      ClauseMarks::elsewhere | ClauseMarks::theirs | ClauseMarks::askers | ClauseMarks::negated |
      ClauseMarks::premise | ClauseMarks::past | ClauseMarks::correction;
  for (const Sentence& s : st.sentences) {
    if (!s.by_word) continue;
    size_t asked_at = s.end;
    const bool supposed = supposes(st, s, asked_at);
    for (size_t k = s.first; k < s.end; ++k) {
      const std::string_view w = st.word(k);
      if (!(w == "with" || w == "at" || w == "for" || w == "given" || w == "using" || w == "when" ||
            w == "after"))
        continue;
      if (!supposed && !(w == "with" && k == s.first && asked_at > k)) continue;
      size_t b = k;
      const bool stated = states_value(st, s, k, b);
      if (stated && !st.has(k, kOtherwise) && !supposed_otherwise(st, s, k, b) &&
          ties.tie(k, true) == Tie::tied) {
        st.flags[k] |= ClauseMarks::scope_start;
        st.mark(k, b, ClauseMarks::premise);
      }
      k = b;
    }
  }
}

namespace {

// The sentence states what would be against what is: "if" with a past or
// subjunctive verb (not "even if"), "Had she been ...", "Were she ...";
// `would` that it says what would be.
bool against_what_is(const MarkingState& st, const Sentence& s, bool& would) {
  bool against = false;
  would = false;
  for (size_t k = s.first; k < s.end && k < st.n; ++k) {
    const std::string_view w = st.word(k);
    // "Even if V were 50 L, the concentration would be above 2 mg/L": what
    // holds either way.
    if (w == "if" && !st.has(k, ClauseMarks::premise) && !hedging_if(st.tokens, k) &&
        !(k > 0 && st.word(k - 1) == "even"))
      against = against || st.counterfactual(k, st.clause_end(k));
    if (w == "had" && k == s.first && k + 2 < s.end && is_participle(st.word(k + 2)))
      against = true;
    // "Were she obese, ...", "Should she be obese, ...".
    if ((w == "were" || w == "should") && k == s.first && k + 1 < s.end &&
        st.tokens[k + 1].kind == TokenKind::Word)
      against = true;
    would = would || w == "would" || w == "could" || w == "might";
  }
  return against;
}

// "V could be 60 L.", "He should have received 1 g IV.": what may be or
// should have been, which is not. "It may be assumed that V = 40 L"
// permits.
void mark_may_be(MarkingState& st, const Sentence& s) {
  for (size_t k = s.first; k < s.end && k + 1 < st.n; ++k) {
    const std::string_view w = st.word(k), next = st.word(k + 1);
    const bool may_be = (w == "could" || w == "might" || w == "may") && next == "be" &&
                        !(k + 2 < st.n && is_participle(st.word(k + 2)));
    const bool should_have = (w == "should" || w == "would" || w == "could") && next == "have" &&
                             k + 2 < st.n && is_participle(st.word(k + 2));
    if (!(may_be || should_have) || st.has(k, ClauseMarks::premise)) continue;
    size_t a = k, b = k;
    while (a > s.first && !st.ends_clause_at(a - 1)) --a;
    while (b < s.end && !st.ends_clause_at(b)) ++b;
    st.mark(a, b, ClauseMarks::negated);
    k = b;
  }
}

// "asked what it would be if V were 60 L": the consequence (its whole
// clause) and the condition after a modal (from its word) state nothing;
// "If I were you, I would compute it with a = 0.7" requests.
void mark_would_be(MarkingState& st, const Sentence& s) {
  bool would_before = false;
  for (size_t k = s.first; k < s.end && k < st.n; ++k) {
    const std::string_view w = st.word(k);
    const bool modal = w == "would" || w == "could" || w == "might";
    const bool condition = (w == "if" && !hedging_if(st.tokens, k) && would_before) ||
                           (w == "had" && k == s.first && would_before);
    would_before = would_before || modal;
    if (!(modal || condition) || st.has(k, ClauseMarks::premise)) continue;
    size_t a = k, b = k;
    if (modal)
      while (a > s.first && !st.ends_clause_at(a - 1)) --a;
    while (b < s.end && !st.ends_clause_at(b)) ++b;
    bool requests = false;
    for (size_t t = a; t < b && modal; ++t) requests = requests || is_question_verb(st.word(t));
    if (!requests) st.mark(a, b, ClauseMarks::negated);
    k = b;
  }
}

}  // namespace

// "If she were obese, V would be 60 L.", "Had she been heavier, V would
// have been 50 L.": what would be under a condition the question is not
// asked under, in a sentence that does not ask, is no value of anything.
void mark_hypotheticals(MarkingState& st) {
  if ((st.present & K_MODAL) == 0) return;
  for (const Sentence& s : st.sentences) {
    if (s.asks) continue;
    bool modal = false;
    for (size_t k = s.first; k < s.end && k < st.n && !modal; ++k) modal = st.kind_at(k, K_MODAL);
    if (!modal) continue;
    bool would = false;
    const bool against = against_what_is(st, s, would);
    if (!against) mark_may_be(st, s);
    if (against && would) mark_would_be(st, s);
  }
}

}  // namespace jx::ask::marking
