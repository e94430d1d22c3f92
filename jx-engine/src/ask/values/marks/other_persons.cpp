// Clauses about someone or something else than the subject: named by a
// possessive before a person or a thing no table names ("his wife", "his
// girlfriend"), by "the other / next" ("the other patient"), by a person's
// word that is not the subject ("The girl had a weight of 93 kg."), by a
// label ("her sister: height 1.62 m") or a group set against another ("In
// men, CL is 6 L/h; in women 4 L/h."). Their clause holds its values.
#include <algorithm>
#include <array>
#include <iterator>

#include "jx/capability_reading.h"
#include "jx/question_values.h"  // read_stated_unit
#include "jx/units.h"
#include "marking.h"

namespace jx::ask::marking {

namespace {

// The groups a statement may open with, and the one of each.
constexpr std::pair<std::string_view, std::string_view> GROUPS[] = {
    {"men", "man"},  {"women", "woman"}, {"adults", "adult"},     {"children", "child"},
    {"boys", "boy"}, {"girls", "girl"},  {"neonates", "neonate"}, {"infants", "infant"},
};

constexpr size_t kNoGroup = SIZE_MAX;
// The group a plural names, as its place in GROUPS, or kNoGroup.
size_t group_index(std::string_view w) {
  for (size_t g = 0; g < std::size(GROUPS); ++g) {
    if (w == GROUPS[g].first) return g;
  }
  return kNoGroup;
}

// The one of a group a plural names ("women" -> "woman"), or empty.
std::string_view group_member(std::string_view w) {
  const size_t g = group_index(w);
  return g == kNoGroup ? std::string_view{} : GROUPS[g].second;
}

bool names_group_member(std::string_view noun) {
  return std::any_of(std::begin(GROUPS), std::end(GROUPS),
                     [&](const auto& g) { return noun == g.second; });
}

// Whether a person the noun names is one of the group: "a woman" of
// "women", "a man" of "adults", "a boy" of "children".
bool in_group(std::string_view group, std::string_view noun) {
  if (noun == group_member(group)) return true;
  if (group == "adults") return noun == "man" || noun == "woman";
  if (group == "children") return noun == "boy" || noun == "girl" || noun == "kid";
  return false;
}

class OtherClauses {
 public:
  explicit OtherClauses(MarkingState& st) : st_(st), refers_(st.subject.refers()) {}

  void mark() {
    for (size_t k = 0; k < st_.n; ++k) {
      if (st_.ends_sentence_at(k)) continue;
      // Inside a clause about someone else already: "whose child" names no
      // further person.
      if (st_.tokens[k].kind != TokenKind::Word || st_.has(k, ClauseMarks::elsewhere)) continue;
      if (by_possessive(k)) continue;
      if (const size_t p = by_other_word(k); p != SIZE_MAX) {
        k = p;
        continue;
      }
      if (by_group(k)) continue;
      by_person(k);
    }
  }

 private:
  // "whose child", "his 12 year old son", "his girlfriend": another person
  // or thing; "her weight", "his dose": the subject's. "my patient" is the
  // one asked about, whoever asks.
  bool by_possessive(size_t k) {
    if (!st_.possessive(k)) return false;
    // "weighed her this morning": an object, no owner.
    if (k > 0 && st_.tokens[k - 1].kind == TokenKind::Word && st_.object_pronoun(k) &&
        st_.infos[k]->reference != Reference::none)
      return true;
    const size_t p = st_.owned_noun(k);
    const Person owned = p != SIZE_MAX ? st_.person_at(p) : Person::none;
    if (owned != Person::none && owned != Person::generic &&
        !(st_.subject.owned && st_.noun_of(p) == st_.subject.word)) {
      open(k);
      return true;
    }
    if (p != SIZE_MAX && owned == Person::none && st_.names_no_input(p)) {
      open(k, ClauseMarks::theirs);
      return true;
    }
    return false;
  }

  // "the other patient", "another cell", "the next bed": the noun after it,
  // or SIZE_MAX.
  size_t by_other_word(size_t k) {
    if (!(st_.infos[k] && st_.infos[k]->other)) return SIZE_MAX;
    const size_t p = st_.owned_noun(k);
    if (p == SIZE_MAX || p > k + 2 ||
        !(st_.person_at(p) != Person::none || (st_.infos[p] && st_.infos[p]->thing) ||
          st_.names_no_input(p)))
      return SIZE_MAX;
    const std::string_view article = k > 0 ? st_.word(k - 1) : "";
    open(article == "the" || article == "a" || article == "an" ? k - 1 : k);
    return p;
  }

  // A group a statement opens with, set against another group or person
  // ("In men, CL is 6 L/h; in women 4 L/h.", "In adults, V = 40 L. A
  // child ..."), has values of a group, none of them the subject's; a
  // question asked "for women" is of them, and "In adults, V = 40 L" of
  // an unnamed patient is theirs.
  bool by_group(size_t k) {
    const std::string_view w = st_.word(k);
    const std::string_view lead = k > 0 ? st_.word(k - 1) : "";
    const bool led = lead == "in" || lead == "for" || lead == "among";
    const size_t g = group_index(w);
    if (!led || g == kNoGroup || st_.has(k, ClauseMarks::asking) ||
        !(k == 1 || st_.ends_clause_at(k - 2)))
      return false;
    if (group_read_[g] == 0) group_read_[g] = set_against(w) ? 1 : 2;
    // Either way the group names no subject.
    if (group_read_[g] == 1) open(k - 1);
    return true;
  }

  // The question names another group or a person not of the group, and
  // not the subject as one of it ("... a woman need?").
  bool set_against(std::string_view group) const {
    bool against = false;
    for (size_t q = 0; q < st_.n; ++q) {
      if (st_.tokens[q].kind != TokenKind::Word) continue;
      const std::string_view w = st_.word(q);
      const Person p = st_.person_at(q);
      if (group_index(w) != kNoGroup) {
        against = against || w != group;
      } else if (p != Person::none) {
        // "this adult" sets itself against "children" too.
        const std::string_view noun = st_.noun_of(q);
        if (in_group(group, noun)) return false;
        if (p != Person::generic || names_group_member(noun)) against = true;
      }
    }
    return against;
  }

  // A person's word: the subject where none is known yet, else someone
  // else unless it names the subject again.
  void by_person(size_t k) {
    const Person p = st_.person_at(k);
    if (p == Person::none) return;
    const size_t from = st_.phrase_start(k);
    // "Men: CL = 6 L/h; women: CL = 4 L/h.": a group's label sets values of
    // a group, none of them the subject's.
    const bool group_label =
        k + 1 < st_.n && is_symbol(st_.tokens[k + 1], ":") && !group_member(st_.word(k)).empty();
    Subject& subject = st_.subject;
    if (!subject.known() && !st_.labels_after_value(from, k) && !group_label) {
      subject.person = p;
      subject.word = std::string(st_.noun_of(k));
      return;
    }
    if (subject.known() && !group_label && !st_.someone_else(p, st_.noun_of(k))) return;
    // "of the man's daughter" (the daughter asked about): whose she is.
    if (st_.owner_form(k)) {
      bool owns_subject = false;
      for (size_t q = k + 1; q < st_.n && q <= k + 3 && !st_.ends_clause_at(q); ++q)
        owns_subject =
            owns_subject || (st_.person_at(q) != Person::none && st_.noun_of(q) == subject.word);
      if (owns_subject) return;
    }
    open(from);
  }

  // A clause that names the subject again is the subject's.
  bool names_subject_again(size_t from, size_t to) const {
    for (size_t t = from; t < to; ++t) {
      const Person p = st_.person_at(t);
      if (p == Person::none || !st_.subject.known()) continue;
      if (!st_.someone_else(p, st_.noun_of(t))) return true;
    }
    return false;
  }

  // The subject as an object at l: "measured her", "for her".
  bool subject_object(size_t l) const {
    return st_.infos[l] && st_.infos[l]->reference == refers_ && st_.object_pronoun(l);
  }

  // Someone or something else from `at` to the end of their clause; a
  // label ("her sister: height 1.62 m") and a sentence they open ("The
  // girl had a weight of 93 kg.") are theirs to the end. `flag`: elsewhere
  // for someone else, theirs for someone's thing of no table ("his
  // girlfriend", "the next bed"), which holds only what is said of the
  // subject's own condition.
  void open(size_t at, uint32_t flag = ClauseMarks::elsewhere) {
    // "for his child", "in another patient": the phrase's word too.
    if (at > 0) {
      const std::string_view lead = st_.word(at - 1);
      if (lead == "for" || lead == "in" || lead == "with" || lead == "of" || lead == "to" ||
          lead == "at" || lead == "from" || lead == "on" || lead == "by")
        --at;
    }
    // "Her GP recorded 58 kg and 1.62 m for her": someone who acts on the
    // subject states the subject's values.
    if (flag == ClauseMarks::theirs && refers_ != Reference::none && subject_object_after(at + 2))
      return;
    st_.flags[at] |= ClauseMarks::scope_start;
    const Sentence& sentence = st_.sentences[st_.sentence_of[at]];
    // A label is their phrase alone before a colon, opening its clause
    // ("her sister: height 1.62 m"), not the end of a longer one ("the
    // mother of a boy: 50 years").
    const bool opens_clause =
        at == sentence.first || st_.ends_clause_at(at - 1) || is_word(st_.tokens[at - 1], "and");
    mark_theirs(at, flag, opens_clause);
  }

  // Marks `flag` from `at` (see open) to where their clause ends.
  void mark_theirs(size_t at, uint32_t flag, bool opens_clause) {
    if (linking_before_.empty()) read_sentence_starts();
    const bool opens_sentence = linking_before_[at] != 0;
    // Inside a bracket opened before it: the bracket's close ends it.
    const bool bracketed = depth_before_[at] > 0;
    bool label = false;
    bool value_seen = false;        // a number or list in [at, t)
    bool measures_subject = false;  // the subject as an object in (at, t)
    for (size_t t = at; t < st_.n && !st_.ends_sentence_at(t); ++t) {
      // "... for his child versus 30 of 100 controls": the comparison's
      // other side is no clause of theirs.
      if (t > at && is_versus(st_.tokens[t])) break;
      if (t > at && st_.ends_clause_at(t)) {
        const Token& mark = st_.tokens[t];
        const bool closes = is_symbol(mark, ")") || is_symbol(mark, "]");
        if (closes && bracketed) break;
        // "Her doctor measured her: 60 kg, 1.65 m": what follows is the
        // subject's.
        if (is_symbol(mark, ":") && measures_subject) break;
        if (is_symbol(mark, ":") && !label && opens_clause && !value_seen) {
          // "her sister: height 1.62 m": the values after the label are hers.
          st_.mark(at, t, ClauseMarks::label);
          label = true;
        } else if (!(label || opens_sentence)) {
          // "like his father, who weighs 70 kg": what follows says more
          // of them.
          if (!(is_symbol(mark, ",") && t + 1 < st_.n &&
                (is_word(st_.tokens[t + 1], "who") || is_word(st_.tokens[t + 1], "whose") ||
                 is_word(st_.tokens[t + 1], "which"))))
            break;
        } else if (subject_again_after(t)) {
          break;
        }
      }
      // "her husband weighs 85 kg and she is 1.62 m tall": the subject again.
      if (t > at && st_.word(t) == "and" && t + 1 < st_.n && refers_ != Reference::none &&
          st_.infos[t + 1] && st_.infos[t + 1]->reference == refers_ && !st_.possessive(t + 1))
        break;
      st_.flags[t] |= flag;
      value_seen = value_seen || st_.valued(t);
      if (t > at && refers_ != Reference::none)
        measures_subject = measures_subject || subject_object(t);
    }
  }

  // A clause that names the subject again is the subject's; so is one that
  // asks ("With his sister at 1.62 m, what would his BMI be at 85 kg?"):
  // the clause after the mark at t.
  bool subject_again_after(size_t t) const {
    size_t end = t + 1;
    while (end < st_.n && !st_.ends_clause_at(end) && !st_.ends_sentence_at(end)) ++end;
    return names_subject_again(t + 1, end) ||
           (t + 1 < st_.n && st_.has(t + 1, ClauseMarks::asking) && st_.asks_word(t + 1));
  }

  // The subject as an object at or after `from` in its sentence: "... for
  // her." (read once a question).
  bool subject_object_after(size_t from) {
    if (object_after_.empty()) {
      object_after_.assign(st_.n + 1, 0);
      for (size_t t = st_.n; t-- > 0;)
        object_after_[t] =
            !st_.ends_sentence_at(t) && (subject_object(t) || object_after_[t + 1] != 0);
    }
    return from < st_.n && object_after_[from] != 0;
  }

  // What is known of each token of its sentence before it: whether only
  // linking words stand before it (their phrase opens the sentence), and
  // how deep in brackets it stands.
  void read_sentence_starts() {
    linking_before_.assign(st_.n, 1);
    depth_before_.assign(st_.n, 0);
    bool linking = true;
    int depth = 0;
    for (size_t t = 0; t < st_.n; ++t) {
      if (t > 0 && st_.ends_sentence_at(t - 1)) {
        linking = true;
        depth = 0;
      }
      linking_before_[t] = linking;
      depth_before_[t] = static_cast<uint16_t>(std::min(depth, 0xFFFF));
      const Token& tok = st_.tokens[t];
      linking = linking && st_.infos[t] && st_.infos[t]->free && listed(LINKING_WORDS, st_.word(t));
      if (is_symbol(tok, "(") || is_symbol(tok, "[")) ++depth;
      if ((is_symbol(tok, ")") || is_symbol(tok, "]")) && depth > 0) --depth;
    }
  }

  MarkingState& st_;
  // The pronoun that refers to the subject as known before the pass: a
  // subject it names (the first person named) does not change it.
  const Reference refers_;
  std::vector<uint8_t> linking_before_;
  std::vector<uint16_t> depth_before_;
  std::vector<uint8_t> object_after_;  // subject_object_after, once read
  // Whether a group a statement opens with is set against another group
  // or person, and whether the subject is one of it, by group.
  std::array<int8_t, std::size(GROUPS)> group_read_{};  // 0 unread, 1 against, 2 not
};

// Arms and groups of a study set against the subject's own values ("Other
// arm: times = [...]", "The control arm had times = [...]", "Placebo arm:
// ...", "The comparison group had R0 = 2.5", "In healthy volunteers V = 50
// L"): from the phrase that names one to the end of its sentence, the values
// are that arm's where the question pairs one of their names with a value
// outside every such sentence. Alone, an arm's values are the question's
// own, and a capability of two groups reads each arm by its own names.
class OtherArms {
 public:
  explicit OtherArms(MarkingState& st) : st_(st) {}

  void mark() {
    if ((st_.present & K_ARM) == 0) return;
    std::vector<std::pair<size_t, size_t>> arms;  // [start, end of sentence)
    for (size_t k = 0; k < st_.n; ++k) {
      const size_t start = arm_phrase(k);
      if (start == SIZE_MAX) continue;
      const Sentence& s = st_.sentences[st_.sentence_of[k]];
      if (!arms.empty() && arms.back().second > start) continue;
      arms.emplace_back(start, s.end);
    }
    if (arms.empty()) return;
    // The names paired outside every arm's sentence.
    std::vector<std::string_view> own;
    size_t next = 0;
    for (size_t t = 0; t + 1 < st_.n; ++t) {
      while (next < arms.size() && arms[next].second <= t) ++next;
      const bool in_arm = next < arms.size() && arms[next].first <= t;
      if (!in_arm && paired_name(t)) own.push_back(st_.word(t));
    }
    for (const auto& [start, end] : arms) {
      bool against = false;
      for (size_t t = start; t < end && !against; ++t)
        against = paired_name(t) && std::find(own.begin(), own.end(), st_.word(t)) != own.end();
      if (!against) against = measured_against(arms, start, end);
      if (!against) continue;
      st_.flags[start] |= ClauseMarks::scope_start;
      st_.mark(start, end, ClauseMarks::elsewhere);
    }
  }

 private:
  bool paired_name(size_t t) const {
    return st_.tokens[t].kind == TokenKind::Word && pairing_mark(st_.tokens, t + 1).tokens != 0;
  }

  // "The control arm had an elimination rate constant of 0.08 h^-1. ...: k =
  // 0.1 h^-1": the arm's value in words, of a dimension the question pairs
  // with a value of its own outside every arm.
  bool measured_against(const std::vector<std::pair<size_t, size_t>>& arms, size_t start,
                        size_t end) const {
    auto dimension_at = [&](size_t t) -> std::optional<Dim> {
      if (st_.tokens[t].kind != TokenKind::Number) return std::nullopt;
      const auto unit = read_stated_unit(st_.tokens, t);
      if (!unit || units::dim_is_dimensionless(unit->unit.dim)) return std::nullopt;
      return unit->unit.dim;
    };
    for (size_t t = start; t < end; ++t) {
      const auto dim = dimension_at(t);
      if (!dim) continue;
      for (size_t q = 1; q + 1 < st_.n; ++q) {
        const bool in_arm = std::any_of(
            arms.begin(), arms.end(), [&](const auto& a) { return a.first <= q && q < a.second; });
        if (in_arm || pairing_mark(st_.tokens, q).tokens == 0) continue;
        const size_t v = q + pairing_mark(st_.tokens, q).tokens;
        if (v >= st_.n) continue;
        const auto other = dimension_at(v);
        if (other && dims_equal(*other, *dim)) return true;
      }
    }
    return false;
  }

  // The first token of a phrase naming another arm whose noun is at k (its
  // article, an "in" before it), or SIZE_MAX; an arm the asking sentence
  // names is the subject's.
  size_t arm_phrase(size_t k) const {
    const std::string_view noun = st_.word(k);
    if (!st_.kind_at(k, K_ARM) || st_.asking[k]) return SIZE_MAX;
    size_t start = k;
    for (size_t b = k; b-- > 0 && b + 3 > k;) {
      const std::string_view w = st_.word(b);
      if ((st_.infos[b] && st_.infos[b]->other) || listed(REFERENCE_GROUP_WORDS, w) ||
          w == "healthy")
        start = b;
    }
    if (start == k && noun != "volunteers" && noun != "controls") return SIZE_MAX;
    while (start > 0 && (st_.word(start - 1) == "the" || st_.word(start - 1) == "in" ||
                         st_.word(start - 1) == "a" || st_.word(start - 1) == "an"))
      --start;
    return start;
  }

  MarkingState& st_;
};

}  // namespace

void mark_other_persons(MarkingState& st) {
  OtherClauses(st).mark();
  OtherArms(st).mark();
}

}  // namespace jx::ask::marking
