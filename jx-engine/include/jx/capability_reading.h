// Reading a question against one capability: which values the question
// states for which inputs, what is still missing, which output it asks for,
// how well its asked words fit that output, and what the reader doubts.
//
// read_capability runs its phases in a fixed order over one working state:
// explicit assignments ("R0 = 2.5"), list values (bracketed lists and runs
// of three or more numbers), numbers with their units placed one-to-one on
// the numeric inputs by the words around them, choices named in the
// question, then the inputs and needs, the asked output, and the wording
// checks. It never fails and never refuses: what it cannot use becomes a
// doubt, a need or a count of unread values. It reads the pack and the
// search index only and keeps nothing between calls.
//
// Example (the SIR final-size capability):
//   auto t = jx::ask::tokenize("What is the susceptible fraction at the end of an SIR "
//                              "epidemic with R0 = 2.5, s0 = 0.99, i0 = 0.01?");
//   jx::ask::Reading r = jx::ask::read_capability(pack, *index, *sir_final_size, t);
//   // inputs R0 2.5, s0 0.99, i0 0.01 (Float); target "s_inf"; bonus 3.5;
//   // needs, doubts empty, unread 0: a complete reading
//   jx::ask::asked_output(*sir_final_size, t);   // "s_inf"
//
// [SECTION] Word lists
// [SECTION] Free phrasing
// [SECTION] The asked output
// [SECTION] Reading one capability
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/json.h"
#include "jx/pack.h"
#include "jx/question_values.h"  // UnitReading, UnreadableNumber
#include "jx/reading.h"
#include "jx/search_index.h"
#include "jx/tokens.h"

namespace jx::ask {

// [SECTION] Word lists

// Words that ask for arithmetic on results (a sum, a ratio, a share), which
// a capability answers only when its own words hold them (30).
extern const std::array<std::string_view, 30> ARITHMETIC_WORDS;
bool is_arithmetic_word(std::string_view word) noexcept;

// [SECTION] Free phrasing
//
// A number written outside a pairing ("a height of 1.75 m") is placed on an
// input only when every other token of its clause is read for that input:
// its unit or percent mark, a word of that input's own (its meaning, its
// symbol, an everyday word tied to it), a word of the capability's name, a
// linking word, a preposition, a word that names no quantity, or "=". A
// word of another input, of an output, of a choice, or of no table leaves
// the number off that input; off every input, the clause is held with a
// doubt that quotes it.

// The role in which a word of the tables keeps a value's meaning. In its
// role a word stands beside a value as it stands beside any; out of it, it
// holds the value's clause as a word of no table does: "child" names the
// subject of "a child weighing 20 kg", someone else in "a man whose child
// weighs 20 kg"; "years" is an age in "45 years old", a duration in "for
// 20 years".
enum class WordRole : uint8_t {
  plain,       // beside any value, wherever it stands
  subject,     // a person: the question's subject the first time a person is named
  relation,    // a person of the subject's ("son", "wife"): someone else once a subject is named
  possessive,  // "whose", "his": before a person, once a subject is named, someone else's
  relative,    // "who", "which", "that": what follows says more of what it follows
  pronoun,     // "he", "they": the subject again
  asker,       // "i", "you", "we": the one who asks, never the subject
  modal,       // "would", "wants": after the subject, a wish, a plan or a condition
  condition,   // "if", "unless": a condition
  premise,     // "suppose", "assuming": the values the question asks under
  past,        // "had been", "used to": a past state
  measured,    // "was", "were": a level measured; of a target, not the target
  correction,  // "previously", "formerly": an old value beside the one meant
  change,      // "by", "from" between a value's name and its number: a change
  comparison,  // "versus": two values set side by side
  age,         // "old", "years": only in the forms of the subject's age
  medium,      // a tissue: only where the question names it among its media
  bound,       // "above", "maximum": the value is a bound
  hedge,       // "roughly", "nearly": the value is an estimate
};

// A word of a table and its role.
struct TableWord {
  std::string_view word;
  WordRole role = WordRole::plain;
};

// The linking words: articles, "of", "is", "what" and the words that begin
// a phrase (14).
extern const std::array<TableWord, 14> LINKING_WORDS;
// Prepositions that keep a value's meaning, and the two that may say a
// change ("CL by 1 L/h") or set two values side by side (19).
extern const std::array<TableWord, 19> PREPOSITION_WORDS;
// Words that name no quantity: pronouns, auxiliaries, the people a question
// is about, the words of a premise or a plan, each in its role (90).
extern const std::array<TableWord, 95> NEUTRAL_WORDS;
// An everyday word and the inputs it may introduce: those of the kind (when
// not empty) whose meaning holds the word `meaning` (when not empty; a
// phrase of several words in a row), in its role. A word tied to a meaning
// also scores its number for those inputs; one tied to a kind alone
// ("after" for a time) only lets the number be read.
struct EverydayWord {
  std::string_view word;
  std::string_view kind;
  std::string_view meaning;
  WordRole role = WordRole::plain;
};
extern const std::array<EverydayWord, 124> EVERYDAY_WORDS;
// Words that make a number beside them a bound or an estimate, even where an
// input's meaning uses one ("above", "maximum"): such a word is read only
// inside a longer run of that meaning's words (18).
extern const std::array<TableWord, 18> QUALIFIER_WORDS;
// The stems that open the meaning of an input counting in a group, and of
// the input giving that group's size ("events in ...", "size of ...").
extern const std::array<std::string_view, 3> COUNT_WORDS;
extern const std::array<std::string_view, 3> TOTAL_WORDS;

// The entry of a role table for the word, or nullptr.
template <size_t N>
const TableWord* find_word(const std::array<TableWord, N>& table, std::string_view word) {
  for (const TableWord& t : table) {
    if (t.word == word) return &t;
  }
  return nullptr;
}
template <size_t N>
bool listed(const std::array<TableWord, N>& table, std::string_view word) {
  return find_word(table, word) != nullptr;
}

// The word is one of the table's.
template <size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view word) {
  return std::find(table.begin(), table.end(), word) != table.end();
}

// A word (lower-cased, without apostrophes) that may stand beside any
// number: a linking word, a preposition or a neutral word.
bool is_free_word(std::string_view word);

// The person a word names: none, anyone ("patient", "person"), a man, a
// woman, a child, or a person of the subject's ("son", "wife").
enum class PersonKind : uint8_t { none, generic, male, female, young, relation };

// Whom a pronoun refers to: the one who asks ("I", "my"), the one asked
// ("you", "your"), the askers together ("we", "our"), a man ("he", "his"), a
// woman ("she", "her"), a group ("they", "their").
enum class Reference : uint8_t { none, speaker, listener, speakers, he, she, they };
struct PronounWord {
  std::string_view word;
  Reference reference;
};

// What the tables say of one word (lower-cased, without apostrophes),
// looked up once: whether it may stand beside any number and in which role,
// whether it makes a number a bound or an estimate, and the everyday
// entries of the word.
struct WordInfo {
  bool free = false;       // a linking word, a preposition or a neutral word
  bool qualifier = false;  // a word of QUALIFIER_WORDS
  WordRole role = WordRole::plain;  // as a free word or a qualifier
  std::vector<const EverydayWord*> everyday;
  // The role of its everyday entries (one role a word).
  WordRole everyday_role = WordRole::plain;
  // Of the clause tables: the person it names, its role among the wishes,
  // conditions, premises and past states (STATE_WORDS and the neutral
  // words'), and whether it is an OTHER_WORDS, THING_NOUNS, EVENT_WORDS,
  // YEAR_LEADS, MONTHS or COUNT_NOUNS word, or opens a STATE_PAIRS entry.
  PersonKind person = PersonKind::none;
  WordRole state = WordRole::plain;
  bool other = false, thing = false, event = false, year_lead = false, month = false;
  bool pair_first = false, count = false;
  // The part of a sample it ties times to: 1 the subjects with the event
  // (EVENT_PART_WORDS), 2 those censored (CENSORED_PART_WORDS), else 0.
  uint8_t sample_part = 0;
  // Whom it refers to, as a pronoun (PRONOUN_WORDS).
  Reference reference = Reference::none;
  // The pronoun that refers to the relation it names (SEXED_RELATIONS):
  // "he" of a son, "she" of a wife.
  Reference sex = Reference::none;
};
// Nothing for a word of no table.
const WordInfo* word_info(std::string_view word);

// The clause words of a procedure (the search index holds them for its own
// pack's procedures).
CapabilityClauseWords capability_clause_words(const Procedure& procedure);

enum class ClauseWord : uint8_t { other, linking, label, choice };
// What a word (lower-cased) written in a clause beside a number is to the
// reader of the index's pack: a word that may stand beside any number
// (`linking`), a word some input or capability of the pack may have beside
// its value (`label`), a choice, or none of these (`other`, which leaves the
// number unplaced). A word is read beside a number only for the inputs
// whose words it is; a stop word that is no linking word is `other` unless
// it stands inside a run of a meaning's words, which this one-word test
// does not see.
ClauseWord clause_word_kind(const SearchIndex& index, std::string_view word);

// [SECTION] The asked output

// The symbol of the output the question asks for, as the pack writes it:
// the output whose meaning's head word (or symbol piece) is the head of the
// asked phrase and that shares most of its words; the primary output when
// the asked head names the capability itself; the output whose words the
// asking clause shares most when the phrase has no head. Nothing when the
// question does not tell. `tokens` is the question's full token list.
std::optional<std::string> asked_output(const Procedure& procedure,
                                        const std::vector<Token>& tokens);
// The same with the question's clause span read before.
std::optional<std::string> asked_output(const Procedure& procedure,
                                        const std::vector<Token>& tokens,
                                        std::pair<size_t, size_t> span);

// [SECTION] Reading one capability

// The weight from which an index term tells capabilities apart:
// ln(1 + entries / 15), in 32-bit floats.
float distinctive_threshold(size_t entries);

// 1 for a flat list (and for []), plus one for each further level reached
// through first elements that are arrays: [[0, 1], [1, 2]] has depth 2.
size_t list_depth(const json::Value& list);

// What the words around a question's numbers say of them, whatever the
// capability: a clause about someone or something else ("whose child
// weighs 20 kg", "for the other patient"), a wish, plan or condition of the
// subject ("who would weigh 90 kg", "if he weighed 90 kg"), a past state
// ("the concentration was 20 mg/L"), a calendar year ("in 2019"), the
// forms of the subject's age ("45 years old", "aged 45"). Flags per token.
struct ClauseMarks {
  enum Flag : uint32_t {
    elsewhere = 1,     // in a clause about someone or something else
    condition = 2,     // in a clause of the subject's wish, plan or condition
    past = 4,          // in a clause of a past state
    year = 8,          // a number that is a calendar year
    age = 16,          // a number written as the subject's age
    age_word = 32,     // a word of such a form ("years old", "aged")
    scope_start = 64,  // begins a clause about someone or something else, or a wish
    correction = 128,  // in a clause of an old value ("previously 60 kg")
    negated = 256,     // in a clause a negation opens ("which never had ...")
    wish = 512,        // in a clause of the asker's wish ("we want ...")
    measured = 1024,   // in a clause of a level measured ("the concentration was 20 mg/L")
    premise = 2048,    // in a premise the question asks under ("what would ... be if he weighed")
    label = 4096,      // names someone else before ":" ("her sister: height 1.62 m")
    asking = 8192,     // in a sentence that asks by its words ("what ...", "calculate ...")
    askers = 16384,    // the askers' own condition beside a man or woman asked about
    theirs = 32768,    // of someone's thing no table names ("his girlfriend", "the next bed")
    subject = 65536,   // a person's word that names the subject ("the girl", "my son ... his")
    // in a clause the question sets aside, no value of the subject now: a
    // state of a time gone by ("Last year R0 = 2.5"), a value doubted ("I
    // doubt V = 50 L") or one that does not apply ("The textbook assumes V =
    // 50 L, but that does not apply to her"); the subject's own value stays
    aside = 131072,
  };
  std::vector<uint32_t> flags;
  uint32_t all = 0;  // the flags of any token
  bool has(size_t k, Flag f) const { return k < flags.size() && (flags[k] & f) != 0; }
  // Some token has the flag: a pass that looks for it has nothing to do
  // without.
  bool any(Flag f) const { return (all & f) != 0; }
};
// `words`: each word token lower-cased without apostrophes (empty for other
// tokens), `stems` their stems; `infos`: word_info of each; `index`: the
// search index of the pack read (a noun none of its words names, after
// "his" or "the other", is someone or something else's), or null.
ClauseMarks mark_clauses(const std::vector<Token>& tokens, const std::vector<std::string>& words,
                         const std::vector<std::string>& stems,
                         const std::vector<const WordInfo*>& infos, const SearchIndex* index);

// The words that say what the words of a clause are about, each in its
// role (clause_marks_table.cpp).
// People the subject is not: "son", "wife", "mother"...
extern const std::array<std::string_view, 50> RELATION_NOUNS;
// Before a person or a thing: "the other patient", "another cell", "the
// next bed", "the neighbouring town".
extern const std::array<std::string_view, 10> OTHER_WORDS;
// Things and places a clause may be about instead of the subject's: "in the
// other cell", "in the neighbouring town".
extern const std::array<std::string_view, 33> THING_NOUNS;
// Arms and groups of a study: "the control arm", "healthy volunteers".
extern const std::array<std::string_view, 10> ARM_NOUNS;
// Words that doubt what the clause goes on to state: "I doubt V = 50 L".
extern const std::array<std::string_view, 7> DOUBTING_WORDS;
// Wishes, conditions and past states beyond the neutral words ("may",
// "hopes", "unless", "previously"), each in its role.
extern const std::array<TableWord, 22> STATE_WORDS;
// Two words that make one: "needs to", "used to", "going to".
struct WordPair {
  std::string_view first, second;
  WordRole role;
};
extern const std::array<WordPair, 9> STATE_PAIRS;
// Words before a number, or before an age's word, that make it an age at an
// event rather than the subject's age: "at age 20", "since 20", "diagnosed at".
extern const std::array<std::string_view, 14> EVENT_WORDS;
// Words before a whole number from 1800 to 2100 that make it a calendar
// year ("in 2019", "since 1990"), and the months and seasons.
extern const std::array<std::string_view, 9> YEAR_LEADS;
extern const std::array<std::string_view, 28> MONTHS;
// Words that name the reference group of two ("control", "placebo") and the
// other one ("treated", "exposed").
extern const std::array<std::string_view, 11> REFERENCE_GROUP_WORDS;
extern const std::array<std::string_view, 8> INDEX_GROUP_WORDS;
// Words that, first after a value and a comma, put another value in its
// place ("70 kg, corrected to 75 kg", "8 ms, down to 6 ms").
extern const std::array<std::string_view, 16> CORRECTION_WORDS;
// The meanings of the inputs that state the subject's own condition, as
// their meaning opens ("body mass", "height", "age in years"); the first
// of them whose meaning opens with "age" are the subject's age.
extern const std::array<std::string_view, 4> SUBJECT_STATE_MEANINGS;
// Words that, written right before a value or its name, say it is not the
// value: a negation, a hedge, a bound, an old value, a dismissal ("not TR 8
// ms", "rows about 25 4 1 / ...", "previously rows ...", "forget V = 60 L").
extern const std::array<TableWord, 29> BEFORE_VALUE_WORDS;
// The pronouns and whom each refers to: two of them that refer to two
// people ("what would his BMI be if she weighed 60 kg") name two people.
extern const std::array<PronounWord, 25> PRONOUN_WORDS;
// The relations a pronoun of one sex refers to: "my son ... his BMI" asks
// of the son, "her father: ..., male" is the father.
extern const std::array<PronounWord, 23> SEXED_RELATIONS;
// Words that, opening the sentence after a premise, take it back ("Actually
// no, that is wrong", "Never mind", "Make that 60 L") or, before it, deny it ("why assume",
// "without assuming", "rather than suppose").
extern const std::array<std::string_view, 18> WITHDRAWING_WORDS;
extern const std::array<std::string_view, 11> DENYING_WORDS;
// Words that, after a premise in its sentence, refute it ("Most people
// assume V = 50 L, which is wrong for him").
extern const std::array<std::string_view, 5> REFUTING_WORDS;
// Words that deny what the clause goes on to state ("which never had ...",
// "don't aim for 15 mg/L").
extern const std::array<std::string_view, 19> NEGATION_WORDS;
// Words of a premise that change an input without a number ("if the
// target were doubled", "if he weighed as much as his wife"): its stated
// value is no value to compute with.
extern const std::array<std::string_view, 25> SUPPOSED_CHANGES;
// Words after a number that make it the amount of a change ("if T1 were 20%
// longer", "4 h later"): no value of its input.
extern const std::array<std::string_view, 18> CHANGED_BY_WORDS;
// Words of an asking sentence that ask for what is, not what is supposed:
// "what is his actual BMI".
extern const std::array<std::string_view, 5> ACTUAL_WORDS;
// Words that open a question asked for a yes or a no ("Is k = 0.1 h^-1?"):
// a value right after one is asked about, not stated.
extern const std::array<std::string_view, 16> YES_NO_OPENERS;
// Words that judge a value asked about, ending its question ("Is V = 60 L
// right?"); any other word after the value states a condition of a result
// asked about ("Is R0 = 2.5 with s0 = 0.99 enough for ...?").
extern const std::array<std::string_view, 14> JUDGING_WORDS;
// Verbs by which the askers act on the subject or speak of it ("I measured
// 70 kg" beside "his BMI", "I meant 75 kg"): what follows
// is the subject's, not the askers' own.
extern const std::array<std::string_view, 14> ACTING_WORDS;
// Words that count people or cases ("1 infected", "a town of 20000"): such
// a count is no value of a fraction.
extern const std::array<std::string_view, 33> COUNT_NOUNS;
// Words that make a level stated the target set ("the target
// concentration was 15 mg/L"), and the inputs targets; of the subject's
// own condition, a goal ("Target: 60 kg").
extern const std::array<std::string_view, 3> TARGET_WORDS;
// Words before "if" that make it "whether" ("I wonder if he weighs 85 kg").
extern const std::array<std::string_view, 12> WHETHER_LEADS;
// The words of a meaning that make its input a fraction of a whole.
extern const std::array<std::string_view, 3> FRACTION_MEANINGS;
// The words that tie a sample's times to the subjects with the event
// ("deaths at ...") and to those censored ("censored at ...").
extern const std::array<std::string_view, 17> EVENT_PART_WORDS;
extern const std::array<std::string_view, 12> CENSORED_PART_WORDS;

// What a question's tokens read as whatever the capability: the unit after
// each number and the number forms no reading takes, each read once for
// all the capabilities the question is read against.
class QuestionScan {
 public:
  // `index`: the search index of the pack the question is read against,
  // or null.
  explicit QuestionScan(const std::vector<Token>& tokens, const SearchIndex* index = nullptr);
  const std::optional<UnitReading>& unit_after(size_t k) const;
  const std::vector<UnreadableNumber>& unreadable() const;
  // Each word token lower-cased without apostrophes, and its stem (empty
  // for any other token); the stems of word_token_texts of every token.
  const std::vector<std::string>& words() const { return words_; }
  const std::vector<std::string>& stems() const { return stems_; }
  // Each stem with its hash, for the lookups of every capability.
  const HashedText& hashed_stem(size_t k) const { return hashed_[k]; }
  const StringSet& question_stems() const { return question_stems_; }
  // What the tables say of each word token (nullptr for a word of none and
  // for any other token).
  const WordInfo* info(size_t k) const { return infos_[k]; }
  // The word token's text or stem is a stop word.
  bool stop(size_t k) const { return stop_[k] != 0; }
  // Some word names a part of a sample ("deaths", "censored").
  bool names_sample_part() const { return sample_part_; }
  // The word reads as a unit of some dimension, standing apart from any
  // number: "500 cable mg" writes no "500 mg".
  bool unit_apart(size_t k) const;
  const ClauseMarks& marks() const;
  // question_clause_span of the question.
  std::pair<size_t, size_t> clause_span() const;
  // The question's words as the choice search reads them (word_pieces), and
  // the set of their texts.
  const std::vector<std::pair<size_t, std::string>>& pieces() const;
  const StringSet& piece_set() const;

 private:
  const std::vector<Token>& tokens_;
  const SearchIndex* index_;
  std::vector<std::string> words_, stems_;
  std::vector<const WordInfo*> infos_;
  std::vector<HashedText> hashed_;
  std::vector<uint8_t> stop_;
  bool sample_part_ = false;
  std::vector<size_t> first_;  // each word token's first writing (SIZE_MAX for any other token)
  StringSet question_stems_;
  mutable std::optional<std::vector<std::pair<size_t, std::string>>> pieces_;
  mutable std::vector<uint8_t> unit_apart_;  // 0 unread, 1 no, 2 yes
  mutable StringSet piece_set_;
  mutable std::vector<uint8_t> unit_read_;
  mutable std::vector<std::optional<UnitReading>> units_;
  mutable std::optional<std::vector<UnreadableNumber>> unreadable_;
  mutable std::optional<ClauseMarks> marks_;
  mutable std::optional<std::pair<size_t, size_t>> clause_span_;
};

// The reading of the question (its full token list) against one procedure
// of the pack; score is left 0 for the caller to set. `scan` is the
// question's, shared by the capabilities it is read against (made for the
// call when null).
Reading read_capability(const Pack& pack, const SearchIndex& index, const Procedure& procedure,
                        const std::vector<Token>& tokens, const QuestionScan* scan = nullptr);

}  // namespace jx::ask
