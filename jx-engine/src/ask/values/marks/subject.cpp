// Who a question is about: the person the asking sentence names ("the BMR
// of a man"; "her BMI" names her by a pronoun), else a heading's ("BMR of
// her father: 70 years, ..."), else the askers' relation the pronoun asked
// by refers to ("My husband weighs 90 kg ... What is his BMI?"); and the
// words that name them.
#include <algorithm>

#include "jx/capability_reading.h"
#include "marking.h"

namespace jx::ask::marking {

void mark_asking(MarkingState& st) {
  for (const Sentence& s : st.sentences) {
    // "the two-element? model": a "?" alone asks nothing of its own.
    if (s.by_word) st.mark(s.first, std::min(s.end, st.n), ClauseMarks::asking);
  }
}

namespace {

// Reads the subject of one asking sentence or heading.
class AskedSubject {
 public:
  AskedSubject(MarkingState& st, const Sentence& s)
      : st_(st), s_(s), end_(s.asks ? s.end : s.head_end), start_(s.first) {
    // From the word that asks ("Assuming the mother weighs 60 kg, what is
    // the child's BMI?"), past the conditions it is asked under ("what
    // would his BMI be if his wife weighed 60 kg").
    for (size_t t = s.first; s.by_word && t < end_; ++t) {
      if (st.asks_word(t)) {
        start_ = t;
        break;
      }
    }
  }

  void read() {
    if (!by_person()) by_pronoun();
  }

 private:
  // A condition at k is skipped to the end of its clause.
  bool skip_condition(size_t& k) const {
    if (!st_.conditional(k) || hedging_if(st_.tokens, k)) return false;
    while (k + 1 < end_ && !st_.ends_clause_at(k + 1)) ++k;
    return true;
  }

  // The first person's word that names what is asked of.
  bool by_person() {
    bool valued = false;  // a number or list read before
    for (size_t k = start_; k < end_ && k < st_.n; ++k) {
      valued = valued || st_.valued(k);
      if (st_.tokens[k].kind != TokenKind::Word || skip_condition(k)) continue;
      if (names_subject(k, valued)) return true;
    }
    return false;
  }

  bool names_subject(size_t k, bool valued) {
    const Person p = st_.person_at(k);
    if (p == Person::none) return false;
    // "the other patient" is someone else even where it is asked about;
    // "his child" too, after a value ("of 100 for his child"), not as what
    // is asked about ("the BMR of her father: 70 years, ..."); "the
    // patient's son" is the son.
    bool other = false, owned = false;
    for (size_t b = k; b-- > 0 && b + 4 > k;) {
      other = other || (st_.infos[b] && st_.infos[b]->other);
      owned = owned || st_.possessive(b);
    }
    if (other || (owned && valued)) return false;
    const size_t from = st_.phrase_start(k);
    // Owned, it is what is asked of ("the BMR of her father", "for my
    // son", "my son's BMI"), not one who acts ("her husband weighs ...").
    if (owned) {
      size_t b = from;
      if (b > 0 && st_.possessive(b - 1)) --b;
      const std::string_view lead = b > 0 ? st_.word(b - 1) : "";
      if (!(lead == "of" || lead == "for" || st_.owner_form(k))) return false;
    }
    Subject& subject = st_.subject;
    subject.owned = owned;
    if (st_.labels_after_value(from, k)) return false;
    if (st_.owner_form(k)) {
      bool owns = false;
      for (size_t q = k + 1; q < s_.end && q <= k + 3; ++q)
        owns = owns || st_.person_at(q) != Person::none;
      if (owns) return false;
    }
    subject.person = p;
    subject.word = std::string(st_.noun_of(k));
    subject.sex = st_.infos[k] ? st_.infos[k]->sex : Reference::none;
    subject.asked_of = true;
    if (subject.sex == Reference::none && st_.owner_form(k)) {
      if (const WordInfo* own = word_info(subject.word)) subject.sex = own->sex;
    }
    return true;
  }

  // "what is his BMI": a pronoun names the subject where no person does;
  // "Wife: 60 kg" is then someone else.
  void by_pronoun() {
    Subject& subject = st_.subject;
    for (size_t k = start_; k < s_.end && k < st_.n && !subject.known(); ++k) {
      if (skip_condition(k)) continue;
      const Reference r = st_.infos[k] ? st_.infos[k]->reference : Reference::none;
      if (r == Reference::he) subject.person = Person::male;
      if (r == Reference::she) subject.person = Person::female;
      if (r == Reference::they) subject.person = Person::generic;
      // A heading's pronoun states ("Body mass index: he weighs 70 kg").
      subject.by_pronoun = subject.known() && s_.asks;
    }
  }

  MarkingState& st_;
  const Sentence& s_;
  const size_t end_;
  size_t start_;
};

// "My husband weighs 90 kg ... What is his BMI?": the pronoun asked by
// refers to the askers' relation of its sex ("his wife", "the patient's
// son" are someone else's). "Her father is 70, ... What is his BMR?", "My
// partner ... their BMI": so does a relation owned by a pronoun of the
// other sex.
void relation_asked_by_pronoun(MarkingState& st) {
  Subject& subject = st.subject;
  const Reference sex = subject.person == Person::male     ? Reference::he
                        : subject.person == Person::female ? Reference::she
                                                           : Reference::they;
  for (size_t k = 0; k < st.n; ++k) {
    // "What is his BMI? He is 1.80 m; my son weighs 30 kg.": "he" came first.
    if (st.infos[k] && st.infos[k]->reference == sex && !st.asking[k]) break;
    // "my husband's weight": the relation as written.
    const WordInfo* relation = st.infos[k];
    if (!relation && st.owner_form(k)) relation = word_info(st.noun_of(k));
    if (!relation || relation->person != Person::relation ||
        relation->sex != (sex == Reference::they ? Reference::none : sex))
      continue;
    const size_t b = st.phrase_start(k);
    const WordInfo* owner = b > 0 ? st.infos[b - 1] : nullptr;
    if (!(owner && owner->free && owner->role == WordRole::possessive)) continue;
    const Reference r = owner->reference;
    const bool askers =
        r == Reference::speaker || r == Reference::speakers || r == Reference::listener;
    const bool other_sex =
        sex != Reference::they && (r == Reference::he || r == Reference::she) && r != sex;
    if (!(askers || other_sex)) continue;
    subject.person = Person::relation;
    subject.word = std::string(st.noun_of(k));
    subject.sex = sex == Reference::they ? Reference::none : sex;
    subject.owned = true;
    subject.asked_of = true;
    break;
  }
}

}  // namespace

void find_subject(MarkingState& st) {
  for (const Sentence* s : st.asked) {
    if (st.subject.known()) break;
    AskedSubject(st, *s).read();
  }
  if (st.subject.by_pronoun) relation_asked_by_pronoun(st);
}

// A man's or a woman's word ("the girl" of "her BMI"), and a relation's
// where it is asked of ("my son" of "his BMI", "the BMR of her father");
// not one only named first.
void mark_subject_words(MarkingState& st) {
  const Subject& subject = st.subject;
  for (size_t k = 0; k < st.n && subject.known(); ++k) {
    const Person p = st.person_at(k);
    if (p == Person::none || st.has(k, ClauseMarks::elsewhere | ClauseMarks::theirs)) continue;
    if (p == Person::relation && !(subject.asked_of && st.noun_of(k) == subject.word)) continue;
    if (!st.someone_else(p, st.noun_of(k))) st.flags[k] |= ClauseMarks::subject;
  }
}

}  // namespace jx::ask::marking
