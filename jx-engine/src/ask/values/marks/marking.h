// The clause marking: what the words around a question's numbers say of
// them whatever the capability, read as passes over one state. The state
// (MarkingState) holds the question's tokens and words, what each word is
// to the passes, the sentences and which of them ask, and the subject; each
// pass reads it and sets ClauseMarks flags. mark_clauses (mark_clauses.cpp)
// runs the passes in the order they are declared here, and a pass may read
// the flags of those before it.
//
// The passes by file:
//   subject.cpp         who the question is about, and the words that name them
//   other_persons.cpp   clauses about someone or something else, groups and labels
//   references.cpp      two people told apart by their pronouns
//   asked_values.cpp    values asked about ("Is V 60 L?"), not stated
//   ages_and_years.cpp  the subject's age and calendar years
//   clause_states.cpp   wishes, plans, conditions, past states, goals, levels
//   premises.cpp        premises and how they tie to the asked clause;
//                       hypotheticals no question asks under
//   dated_states.cpp    states of a time gone by
//   values_set_aside.cpp  values doubted, or of a source that does not apply
// Internal to the question reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../../capability_read.h"  // ends_clause, hedging_if, is_versus
#include "jx/capability_reading.h"

namespace jx::ask::marking {

using Person = PersonKind;
using Infos = std::vector<const WordInfo*>;

// What a word is to the marking passes, read once a token: the lists they
// look for are scanned once, not at every turn of every pass, and a pass
// whose words the question has none of is skipped.
enum WordKind : uint32_t {
  K_NEGATION = 1u << 0,
  K_TARGET = 1u << 1,
  K_ACTUAL = 1u << 2,
  K_WHETHER_LEAD = 1u << 3,
  K_QUESTION_VERB = 1u << 4,
  K_ASKS = 1u << 5,      // "what", "whats", "how", "which"
  K_REACH = 1u << 6,     // "reach", "achieve"...
  K_DATED = 1u << 7,     // "ago", "last", "before"...
  K_MODAL = 1u << 8,     // "if", "would", "were"...
  K_STATE = 1u << 9,     // "trough", "assumed", "whether"... of no table
  K_NOW = 1u << 10,      // "now", "today", "currently"
  K_ARM = 1u << 11,      // "arm", "group", "volunteers"... (ARM_NOUNS)
  K_DOUBT = 1u << 12,    // "doubt", "doubtful", "questionable"... (DOUBTING_WORDS)
  K_REFUTE = 1u << 13,   // "wrong", "incorrect"... (REFUTING_WORDS)
  K_CORRECT = 1u << 14,  // "sorry", "meant", "mean", "make", "oops", "correction"
};
uint32_t word_kinds(std::string_view w);

// One sentence of a question, [first, end), its end mark at `end`; and
// whether it asks: "what", "how", a question verb or "which" that opens a
// clause (`by_word`), or a "?" at its end; or names what it asks for in a
// heading of words before a colon ("Basal metabolic rate: he weighs ...").
struct Sentence {
  size_t first = 0, end = 0;
  bool asks = false, by_word = false, heads = false;
  size_t head_end = 0;  // a heading's colon
};

// Whom the question is about: the person the asking sentence or a heading
// names, else the first person named.
struct Subject {
  Person person = Person::none;
  std::string word;                 // the noun that names them, without a possessive "'s"
  bool owned = false;               // named with a possessive: "the BMR of her father: ..."
  Reference sex = Reference::none;  // a relation's: "he" of a father
  bool by_pronoun = false;          // named by a pronoun alone: "what is his BMI"
  bool asked_of = false;            // named where it is asked of, not only first named
  bool known() const { return person != Person::none; }
  // The pronoun that refers to them: "her" of a woman or a mother.
  Reference refers() const {
    return person == Person::male ? Reference::he : person == Person::female ? Reference::she : sex;
  }
};

// The question as the passes read it, and what is known of each token once.
struct MarkingState {
  MarkingState(const std::vector<Token>& tokens, const std::vector<std::string>& words,
               const std::vector<std::string>& stems, const Infos& infos, const SearchIndex* index,
               std::vector<uint32_t>& flags);

  const std::vector<Token>& tokens;
  const std::vector<std::string>& words;  // lower-cased, no apostrophes; empty for other tokens
  const std::vector<std::string>& stems;
  const Infos& infos;        // word_info of each word token
  const SearchIndex* index;  // of the pack read, or null
  const size_t n;
  std::vector<uint32_t>& flags;  // the marks set so far

  std::vector<uint32_t> kinds;                      // word_kinds of each word token
  uint32_t present = 0;                             // the kinds of all of them
  std::vector<uint8_t> clause_mark, sentence_mark;  // ends_clause, and the end of a sentence
  std::vector<uint32_t> clause_end_of;  // the first end of a clause at or after each token, or n
  std::vector<uint32_t> word_run_end;   // the first token at or after each that is no word, or n
  std::vector<uint8_t> valued_before;   // a number or a list before it in its sentence
  std::vector<Sentence> sentences;
  std::vector<uint32_t> sentence_of;   // each token's sentence, its end mark's too
  std::vector<uint8_t> asking;         // the token's sentence asks
  std::vector<const Sentence*> asked;  // the asking sentences, then the headings
  Subject subject;

  std::string_view word(size_t k) const { return k < n ? std::string_view(words[k]) : ""; }
  bool kind_at(size_t t, uint32_t kind) const { return t < n && (kinds[t] & kind) != 0; }
  bool ends_clause_at(size_t k) const { return clause_mark[k] != 0; }
  bool ends_sentence_at(size_t k) const { return sentence_mark[k] != 0; }
  // The first end of a clause at or after k, or n.
  size_t clause_end(size_t k) const { return k < n ? clause_end_of[k] : n; }
  bool has(size_t k, uint32_t flag) const { return (flags[k] & flag) != 0; }
  void mark(size_t from, size_t to, uint32_t flag) {
    for (size_t t = from; t < to; ++t) flags[t] |= flag;
  }
  bool valued(size_t k) const {
    return tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List;
  }

  // A word written with a possessive "'s": "child's", "patient’s".
  bool owner_form(size_t k) const;
  // A possessive free word: "his", "her", "my", "whose".
  bool possessive(size_t k) const {
    return infos[k] && infos[k]->free && infos[k]->role == WordRole::possessive;
  }
  // "what", "whats", "how", "which" or a question verb.
  bool asks_word(size_t t) const;
  // The person a word names as written, without a possessive "'s".
  Person person_at(size_t p) const;
  // The person noun as the subject's word is compared: "child's" is "child".
  std::string_view noun_of(size_t p) const;
  // The first word after a possessive or "other" at k that says whom or
  // what it is about ("his 12 year old son", "her own weight"), or SIZE_MAX.
  size_t owned_noun(size_t k) const;
  // A noun that names neither a person nor anything of the pack's:
  // someone or something else's ("his girlfriend", "the next bed").
  bool names_no_input(size_t p) const;
  // A person named as a label after a value of the sentence ("m = 60 kg
  // (the man across the hall: 51 kg)"): someone beside the subject.
  bool labels_after_value(size_t from, size_t k) const;
  // The first token of the noun phrase that ends at k ("a 20 year old
  // child" begins at "a").
  size_t phrase_start(size_t k) const;
  // The pronoun at k stands as an object ("measured her at 1.66 m").
  bool object_pronoun(size_t k) const;
  // The role of the word at k in a wish, plan, condition or past state, and
  // the tokens it takes (two for "needs to"); plain when it has none.
  std::pair<WordRole, size_t> state_role(size_t k) const;
  // The word at t opens a condition or a premise: "if", "unless", "suppose".
  bool conditional(size_t t) const;
  // The clause after "if" at k (up to b) is written against what is ("if
  // he weighed", "if it were").
  bool counterfactual(size_t k, size_t b) const;
  // The person named later is not the subject.
  bool someone_else(Person later, std::string_view later_word) const;
};

// A past participle after "had": "had weighed", "had been", "had lost".
bool is_participle(std::string_view w);
// The token is written before a noun of the phrase that ends at the noun.
bool leads_noun(const Token& t, std::string_view w);

// [SECTION] The passes, in their order

// Marks `asking` on each token of a sentence that asks by its words.
void mark_asking(MarkingState& st);
// Finds the subject: the person the asking sentences or a heading name (a
// person's word, else a pronoun), or the askers' relation the pronoun asked
// by refers to ("My husband ... What is his BMI?"). Marks nothing.
void find_subject(MarkingState& st);
// Someone or something else (a possessive, "the other", a person not the
// subject, a group set against another): marks elsewhere, theirs, label
// and scope_start to the end of their clause; may name the subject, the
// first person named, where the asking sentences named none.
void mark_other_persons(MarkingState& st);
// "Is k = 0.1 h^-1?": marks negated on a sentence that asks whether a
// value is so.
void mark_asked_values(MarkingState& st);
// Two people by their pronouns: marks elsewhere and scope_start on a
// sub-clause that refers to another than the one asked of, askers on the
// askers' own condition beside a third person.
void mark_references(MarkingState& st);
// Marks subject on the words that name the subject.
void mark_subject_words(MarkingState& st);
// Marks age and age_word on the subject's age as written.
void mark_ages(MarkingState& st);
// Marks year on calendar years.
void mark_years(MarkingState& st);

// How a premise's word stands to the asked clause (premises.cpp): tied to
// it, a textbook's setup before it, denied or taken back, or too far.
enum class Tie : uint8_t { tied, setup, denied, far };
// What the question asks, and how a premise ties to the asked clause.
// Reads the sentences and the year marks: made after mark_years.
class PremiseTies {
 public:
  explicit PremiseTies(const MarkingState& st);
  Tie tie(size_t k, bool own_sentence) const;
  // The sentence of k is dated in the past: "two years ago, assuming ...".
  bool dated(size_t k) const;
  bool asks_target() const { return asks_target_; }  // "what is his BMI at the target?"

 private:
  // What a sentence holds that ties a premise in it, read once when first
  // asked.
  struct SentenceFacts {
    bool next_read = false, own_read = false;
    bool taken_back = false;       // by the next sentence: "Actually no", "That was the old ..."
    bool dated = false;            // a year, "ago", "yesterday"
    size_t first_past = SIZE_MAX;  // the first word of a past state or an old value
    size_t last_refuting = 0;      // the last word that refutes ("which is wrong"), or 0
  };
  // The facts of sentence i: what the next sentence says of it, and with
  // `own`, what it holds itself.
  const SentenceFacts& facts(uint32_t i, bool own) const;

  const MarkingState& st_;
  bool any_asks_ = false, asks_actual_ = false, asks_target_ = false;
  uint32_t last_ask_ = 0;
  uint32_t ask_before_last_ = UINT32_MAX;  // the asking sentence before the last, or none
  mutable std::vector<SentenceFacts> facts_;
};

// Wishes, plans, conditions, premises, past states, goals and levels, each
// from its word to the end of its clause (clause_states.cpp): marks
// condition, wish, past, correction, measured, premise, negated and
// scope_start.
void mark_clause_states(MarkingState& st, const PremiseTies& ties);
// A question asked of what would be ("... at B = 3 T?", "... with V = 50 L
// instead?"): marks premise on the phrases of its values.
void mark_asked_premises(MarkingState& st, const PremiseTies& ties);
// States of a time gone by ("In 2019, V was 50 L"): marks negated.
void mark_dated_states(MarkingState& st);
// What would be under a condition no question asks under ("If she were
// obese, V would be 60 L"), what may be or should have been: marks negated.
void mark_hypotheticals(MarkingState& st);
// Values the question doubts ("I doubt V = 50 L") or says do not apply
// ("The textbook assumes V = 50 L, but that does not apply to her"): marks
// negated and aside (values_set_aside.cpp).
void mark_values_set_aside(MarkingState& st);

}  // namespace jx::ask::marking
