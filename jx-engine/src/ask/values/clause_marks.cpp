// What the words around a question's numbers say of them whatever the
// capability: whom a clause is about (the subject the asking sentence or a
// heading names, someone else by their word, a possessive, "the other" or a
// pronoun of another), whether it states a wish, a plan, a condition, a past
// state or the premise the question asks under, which numbers are calendar
// years and which are written as the subject's age. Read once a question
// (QuestionScan::marks).
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

#include "../capability_read.h"
#include "jx/capability_reading.h"
#include "jx/num.h"  // all_ascii_digits
#include "jx/question_values.h"
#include "jx/question_words.h"  // is_question_verb
#include "jx/units.h"

namespace jx::ask {

bool ends_clause(const std::vector<Token>& tokens, size_t k) {
  const Token& t = tokens[k];
  if (t.kind != TokenKind::Symbol || t.text.size() != 1) return false;
  const bool at_end = k + 1 >= tokens.size();
  switch (t.text[0]) {
    case ',':
    case ';':
    case ':':
      return at_end || tokens[k + 1].space_before || tokens[k + 1].kind != TokenKind::Number;
    case '.':
    case '?':
    case '!':
      return at_end || (tokens[k + 1].space_before && tokens[k + 1].kind != TokenKind::Number);
    case '(':
    case ')':
    case '[':
    case ']':
      return true;
    default:
      return false;
  }
}

bool hedging_if(const std::vector<Token>& tokens, size_t k) {
  if (k + 1 >= tokens.size() || !is_word(tokens[k], "if")) return false;
  const Token& next = tokens[k + 1];
  return is_word(next, "that") || is_word(next, "any") || is_word(next, "so") ||
         is_word(next, "ever");
}

namespace {

// The end of a sentence: after it, a clause about someone else is over.
inline bool ends_sentence(const std::vector<Token>& tokens, size_t k) {
  const Token& t = tokens[k];
  if (t.kind != TokenKind::Symbol || t.text.size() != 1) return false;
  const char c = t.text[0];
  if (c == ';') return true;
  if (c != '.' && c != '?' && c != '!') return false;
  return k + 1 >= tokens.size() ||
         (tokens[k + 1].space_before && tokens[k + 1].kind != TokenKind::Number);
}

using Person = PersonKind;

// What a word is to the marking passes, read once a token: the lists they
// look for are scanned once, not at every turn of every pass, and a pass
// whose words the question has none of is skipped.
enum WordKind : uint32_t {
  K_NEGATION = 1u << 0,
  K_TARGET = 1u << 1,
  K_ACTUAL = 1u << 2,
  K_WHETHER_LEAD = 1u << 3,
  K_QUESTION_VERB = 1u << 4,
  K_ASKS = 1u << 5,    // "what", "whats", "how", "which"
  K_REACH = 1u << 6,   // "reach", "achieve"...
  K_DATED = 1u << 7,   // "ago", "last", "before"...
  K_MODAL = 1u << 8,   // "if", "would", "were"...
  K_STATE = 1u << 9,   // "trough", "assumed", "whether"... of no table
  K_NOW = 1u << 10,    // "now", "today", "currently"
};

// An open table of 256 slots (about 60 words): a word's slot by its
// length and its first, second and last letters, then the next ones.
class WordKindTable {
 public:
  WordKindTable() {
    auto add = [&](const auto& words, uint32_t kind) {
      for (std::string_view word : words) insert(word, kind);
    };
    add(NEGATION_WORDS, K_NEGATION);
    add(TARGET_WORDS, K_TARGET);
    add(ACTUAL_WORDS, K_ACTUAL);
    add(WHETHER_LEADS, K_WHETHER_LEAD);
    add(QUESTION_VERBS, K_QUESTION_VERB);
    add(std::array<std::string_view, 4>{"what", "whats", "how", "which"}, K_ASKS);
    add(std::array<std::string_view, 5>{"reach", "reaches", "reached", "achieve", "achieves"},
        K_REACH);
    add(std::array<std::string_view, 8>{"ago", "yesterday", "previous", "formerly", "originally",
                                        "last", "old", "before"},
        K_DATED);
    add(std::array<std::string_view, 8>{"if", "had", "were", "should", "would", "could", "might",
                                        "may"},
        K_MODAL);
    add(std::array<std::string_view, 6>{"trough", "supposed", "assumed", "whether", "desired",
                                        "aim"},
        K_STATE);
    add(std::array<std::string_view, 4>{"now", "today", "currently", "presently"}, K_NOW);
  }
  uint32_t find(std::string_view w) const {
    if (w.empty()) return 0;
    for (size_t i = slot(w);; i = (i + 1) % kSlots) {
      if (slots_[i].word.empty()) return 0;
      if (slots_[i].word == w) return slots_[i].kinds;
    }
  }

 private:
  static constexpr size_t kSlots = 256;
  struct Slot {
    std::string_view word;
    uint32_t kinds = 0;
  };
  static size_t slot(std::string_view w) {
    const auto c = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(w[i])); };
    return (w.size() * 131 + c(0) * 31 + c(w.size() / 2) * 7 + c(w.size() - 1)) % kSlots;
  }
  void insert(std::string_view w, uint32_t kind) {
    for (size_t i = slot(w);; i = (i + 1) % kSlots) {
      if (slots_[i].word.empty()) slots_[i].word = w;
      if (slots_[i].word == w) {
        slots_[i].kinds |= kind;
        return;
      }
    }
  }
  std::array<Slot, kSlots> slots_{};
};

uint32_t word_kinds(std::string_view w) {
  static const WordKindTable table;
  return table.find(w);
}

// One sentence of a question, [first, end), its end mark at `end`; and
// whether it asks: "what", "how", a question verb or "which" that opens a
// clause (`by_word`), or a "?" at its end; or names what it asks for in a
// heading of words before a colon ("Basal metabolic rate: he weighs ...").
struct Sentence {
  size_t first = 0, end = 0;
  bool asks = false, by_word = false, heads = false;
  size_t head_end = 0;  // a heading's colon
};

std::vector<Sentence> read_sentences(const std::vector<Token>& tokens,
                                     const std::vector<std::string>& words,
                                     const std::vector<std::string>& stems,
                                     const std::vector<const WordInfo*>& infos,
                                     const std::vector<uint32_t>& kinds,
                                     const SearchIndex* index) {
  std::vector<Sentence> out;
  const size_t n = tokens.size();
  size_t first = 0;
  for (size_t k = 0; k <= n; ++k) {
    if (k < n && !ends_sentence(tokens, k)) continue;
    Sentence s{first, k, false, false};
    for (size_t t = first; t < k && !s.by_word; ++t) {
      if ((kinds[t] & (K_ASKS | K_QUESTION_VERB)) == 0) continue;
      const std::string& w = words[t];
      const bool opens = t == first || ends_clause(tokens, t - 1);
      s.by_word = w == "what" || w == "whats" || w == "how" ||
                  (opens && (w == "which" || (kinds[t] & K_QUESTION_VERB) != 0));
      // "I asked my colleague what it would be": a question told, not
      // asked.
      for (size_t b = t; s.by_word && b-- > first && b + 4 > t;)
        s.by_word = (kinds[b] & K_WHETHER_LEAD) == 0;
    }
    s.asks = s.by_word || (k < n && is_symbol(tokens[k], "?"));
    // A heading names something of the pack's: "The girl: age 26" names a
    // person only.
    bool known = false;
    bool colon = false;
    for (size_t t = first; t < k && !s.asks && !colon; ++t) colon = is_symbol(tokens[t], ":");
    for (size_t t = first; t < k && colon; ++t) {
      if (is_symbol(tokens[t], ":")) {
        s.heads = t > first && known;
        s.head_end = t;
        break;
      }
      if (tokens[t].kind != TokenKind::Word && !is_symbol(tokens[t], "-")) break;
      if (tokens[t].kind == TokenKind::Word &&
          !(infos[t] && (infos[t]->free || infos[t]->person != PersonKind::none)) && index &&
          (index->labels.stems.contains(std::string_view(stems[t])) ||
           index->term_ids.contains(std::string_view(stems[t]))))
        known = true;
    }
    if (k > first) out.push_back(s);
    first = k + 1;
  }
  return out;
}

// A word written with a possessive "'s": "child's", "patient’s".
inline bool owner_form(const Token& t) {
  const std::string& lower = t.lower;
  return t.kind == TokenKind::Word && lower.size() > 2 &&
         (lower.ends_with("'s") || lower.ends_with("’s"));
}

// The table entry of a word, or nullptr.
using Infos = std::vector<const WordInfo*>;

Person person_of(const WordInfo* info) { return info ? info->person : Person::none; }

// The person named later is not the subject: another sex, a relation, a
// child of a grown subject. A generic word ("the patient") names the subject
// again.
bool someone_else(Person subject, std::string_view subject_word, Reference subject_sex,
                  Person later, std::string_view later_word) {
  if (later_word == subject_word) return false;
  // "a 30-year-old patient ... a 20 year old child": a child of a grown
  // subject is someone else.
  if (later == Person::young) return subject != Person::young;
  // "the BMR of her father: 70 years, male": the relation's own sex.
  if (subject == Person::relation && subject_sex != Reference::none &&
      (later == Person::male || later == Person::female))
    return (later == Person::male) != (subject_sex == Reference::he);
  if (later == Person::generic || subject == Person::generic) return later == Person::relation;
  if (later == Person::relation) return true;
  return later != subject;
}

// The token at k is written before a noun of the phrase that ends at the
// noun: an article, a number, a unit, an age's word ("with a 20 year old
// child" begins at "a").
bool leads_noun(const Token& t, std::string_view w) {
  if (t.kind == TokenKind::Number) return true;
  if (t.kind == TokenKind::Symbol) return t.text == "-" && !t.space_before;
  if (t.kind != TokenKind::Word) return false;
  if (w == "a" || w == "an" || w == "the" || w == "one" || w == "year" || w == "years" ||
      w == "old" || w.find("-old") != std::string_view::npos)
    return true;
  // A unit's reading is kept a while: the same few words are asked of
  // question after question.
  thread_local std::unordered_map<std::string, bool> units_read;
  if (const auto it = units_read.find(t.text); it != units_read.end()) return it->second;
  if (units_read.size() > 4096) units_read.clear();
  const bool unit = static_cast<bool>(units::parse_unit_text(t.text));
  units_read.emplace(t.text, unit);
  return unit;
}

// A word that says its clause is about the subject: a relative word, a
// pronoun, a person, a possessive of the subject.
// The pronoun at k stands as an object ("measured her at 1.66 m", "weighed
// her this morning", "for her."), not before a noun it owns ("her weight").
bool object_pronoun(const std::vector<Token>& tokens, const std::vector<std::string>& words,
                    size_t k) {
  if (k + 1 >= tokens.size() || tokens[k + 1].kind != TokenKind::Word) return true;
  constexpr std::string_view kAfterObject[] = {"this", "that", "at", "on", "in", "for", "to",
                                               "with", "by", "from", "and", "or", "today",
                                               "yesterday", "as", "again", "twice"};
  return std::find(std::begin(kAfterObject), std::end(kAfterObject), words[k + 1]) !=
         std::end(kAfterObject);
}

bool refers_to_subject(const WordInfo* info) {
  if (!info) return false;
  if (info->person != Person::none) return true;
  return info->free && (info->role == WordRole::relative || info->role == WordRole::pronoun ||
                        info->role == WordRole::possessive);
}

// A past participle after "had": "had weighed", "had been", "had lost".
bool is_participle(std::string_view w) {
  if (w.size() > 3 && w.ends_with("ed")) return true;
  constexpr std::string_view kIrregular[] = {"been",  "grown", "lost",  "gained", "become",
                                             "taken", "given", "fallen", "risen", "gone",
                                             "had",   "got",   "gotten", "done",  "made"};
  return std::find(std::begin(kIrregular), std::end(kIrregular), w) != std::end(kIrregular);
}

// The role of the word at k in a wish, plan, condition or past state, and
// the tokens it takes (two for "needs to"); plain when it has none.
std::pair<WordRole, size_t> state_role(const std::vector<std::string>& words, const Infos& infos,
                                       size_t k) {
  const WordInfo* info = infos[k];
  if (!info) return {WordRole::plain, 0};
  const std::string_view w = words[k];
  if (info->pair_first && k + 1 < words.size()) {
    for (const WordPair& p : STATE_PAIRS) {
      if (p.first == w && p.second == words[k + 1]) return {p.role, 2};
    }
  }
  if (w == "had") {
    if (k + 1 < words.size() && is_participle(words[k + 1])) return {WordRole::past, 1};
    return {WordRole::plain, 0};
  }
  if (info->state != WordRole::plain) return {info->state, 1};
  return {WordRole::plain, 0};
}

// The word at t opens a condition or a premise: "if", "unless", "suppose".
bool conditional(const std::vector<std::string>& words, const Infos& infos, size_t t) {
  if (std::string_view(words[t]) == "if") return true;
  return infos[t] &&
         (infos[t]->state == WordRole::condition || infos[t]->state == WordRole::premise);
}

// The clause after "if" at k (up to b) is written against what is: a past
// or subjunctive verb before its first value ("if he weighed", "if it were",
// "if she had been"); "if the weight is 70 kg" states a premise.
bool counterfactual(const std::vector<std::string>& words, const std::vector<Token>& tokens,
                    size_t k, size_t b) {
  for (size_t t = k + 1; t < b; ++t) {
    if (tokens[t].kind == TokenKind::Number || tokens[t].kind == TokenKind::List) return false;
    const std::string_view w = words[t];
    if (w == "were" || w == "was" || w == "had" || w == "would" || w == "could" ||
        w == "might" || w == "should" || (w.size() > 3 && w.ends_with("ed")))
      return true;
    // The past of the verbs people write of a body or a dose: "if he got".
    constexpr std::string_view kPast[] = {"got",  "took", "gave", "became", "grew", "lost",
                                          "fell", "rose", "went", "came",   "ate",  "kept"};
    if (std::find(std::begin(kPast), std::end(kPast), w) != std::end(kPast)) return true;
  }
  return false;
}

// The sub-clauses of a question, for whom each refers to: split at a
// clause's or sentence's end, "and", "but", "while", "whereas", "if" and a
// word of a condition or a premise ("unless", "suppose"). A conditional one
// opens with "if" or such a word.
bool splits_reference(const std::vector<Token>& tokens, const std::vector<std::string>& words,
                      const Infos& infos, size_t t) {
  if (tokens[t].kind != TokenKind::Word)
    return ends_clause(tokens, t) || ends_sentence(tokens, t) || conditional(words, infos, t);
  const std::string_view w = words[t];
  return w == "and" || w == "but" || w == "while" || w == "whereas" || conditional(words, infos, t);
}

// Two people by their pronouns: where the asking sentence refers to its
// subject by one ("what would his BMI be", "the BMR of a man"), a
// sub-clause that refers to another ("if she weighed 60 kg", "she weighs 60
// kg", "I am 1.80 m tall" beside "your BMI") is theirs, and so are the
// sub-clauses after it in its sentence that refer to no one. Beside a man,
// a woman or a group asked about, "I", "you" and "we" are the askers, no
// person of the question.
template <typename PersonAt>
void mark_references(const std::vector<Token>& tokens, const std::vector<std::string>& words,
                     const Infos& infos, const std::vector<const Sentence*>& asked_sentences,
                     std::vector<uint32_t>& flags, const PersonAt& person_at) {
  const size_t n = tokens.size();
  // Whom the word refers to, as written (read once a token).
  auto written_reference = [&](size_t t) {
    // "I = 0", "I 0.5": a symbol, no pronoun.
    if (t + 1 < n &&
        (pairing_mark(tokens, t + 1).tokens != 0 || tokens[t + 1].kind == TokenKind::Number))
      return Reference::none;
    if (infos[t] && infos[t]->reference != Reference::none) return infos[t]->reference;
    const PersonKind p = person_at(t);
    return p == PersonKind::male ? Reference::he : p == PersonKind::female ? Reference::she
                                                                            : Reference::none;
  };
  std::vector<int8_t> written(n, -1);
  auto reference_at = [&](size_t t) {
    if ((flags[t] & (ClauseMarks::elsewhere | ClauseMarks::theirs)) != 0) return Reference::none;
    if (written[t] < 0) written[t] = static_cast<int8_t>(written_reference(t));
    return static_cast<Reference>(written[t]);
  };
  // A possessive before a person ("his wife") refers to neither.
  auto owns_person = [&](size_t t) {
    if (!(infos[t] && infos[t]->free && infos[t]->role == WordRole::possessive)) return false;
    for (size_t p = t + 1; p < n && p <= t + 4 && !ends_clause(tokens, p); ++p) {
      if (person_at(p) != PersonKind::none) return true;
    }
    return false;
  };
  auto asker = [](Reference r) {
    return r == Reference::speaker || r == Reference::listener || r == Reference::speakers;
  };
  // The first reference of [from, end of its sentence), past conditional
  // sub-clauses (and past the askers' words, with `skip_askers`); none
  // where a possessive before a person comes first.
  auto first_reference = [&](size_t from, bool skip_askers) {
    bool skipping = false;
    for (size_t t = from; t < n && !ends_sentence(tokens, t); ++t) {
      if (splits_reference(tokens, words, infos, t)) skipping = conditional(words, infos, t);
      if (skipping || tokens[t].kind != TokenKind::Word) continue;
      if (owns_person(t)) return Reference::none;
      const Reference r = reference_at(t);
      if (r != Reference::none && !(skip_askers && asker(r))) return r;
    }
    return Reference::none;
  };
  Reference asked = Reference::none;
  for (const Sentence* sp : asked_sentences) {
    const Sentence& s = *sp;
    if (asked != Reference::none) continue;
    size_t q = s.first;
    for (size_t t = s.first; t < s.end; ++t) {
      const std::string_view w = words[t];
      if (w == "what" || w == "whats" || w == "how" || w == "which" || is_question_verb(w)) {
        q = t;
        break;
      }
    }
    // "I measured his weight: 70 kg": a heading's asker only measures.
    asked = first_reference(q, !s.asks);
  }
  for (size_t k = 0; k < n && asked == Reference::none; ++k) {
    if (k == 0 || ends_sentence(tokens, k - 1)) asked = first_reference(k, true);
  }
  if (asked == Reference::none) return;
  const bool third = asked == Reference::he || asked == Reference::she || asked == Reference::they;
  bool other = false;  // the last sub-clause of the sentence is another's
  bool askers = false;  // ... or the askers' ("I am 1.75 m tall and weigh 70 kg")
  size_t a = 0;
  while (a < n) {
    size_t b = a + 1;
    while (b < n && !splits_reference(tokens, words, infos, b)) ++b;
    Reference r = Reference::none;
    bool referred = false;  // the sub-clause refers to someone
    // "they measured her at 1.66 m", "I weighed her: 61 kg": whoever acts,
    // the sub-clause is about the one it acts on.
    bool acts_on_asked = false;
    for (size_t t = a; t < b && !acts_on_asked; ++t) {
      acts_on_asked = t > a && tokens[t].kind == TokenKind::Word &&
                      tokens[t - 1].kind == TokenKind::Word && reference_at(t) == asked &&
                      !owns_person(t) && object_pronoun(tokens, words, t);
    }
    if (acts_on_asked) r = asked;
    for (size_t t = a; t < b && r == Reference::none; ++t) {
      if (tokens[t].kind != TokenKind::Word || owns_person(t)) continue;
      r = reference_at(t);
      referred = referred || r != Reference::none;
      // "if I weighed 60 kg", "I am 1.90 m tall" beside "his BMI": the
      // asker's own condition, no value of the subject's; "we gave him
      // 500 mg": the askers act.
      // "I measured 70 kg and 1.75 m": the askers act, and what they
      // measured is the subject's.
      if (third && asker(r) && !(t + 1 < n && listed(ACTING_WORDS, words[t + 1]))) {
        askers = true;
        r = Reference::none;
      } else if (third && asker(r)) {
        r = Reference::none;
      }
      // "for me: male": a person's word may say who the one asking is.
      if (!third && !(infos[t] && infos[t]->reference != Reference::none)) r = Reference::none;
    }
    if (r != Reference::none) {
      other = r != asked;
      askers = false;
    } else if (referred && !askers) {
      askers = false;
    }
    if (askers)
      for (size_t u = a; u < b; ++u) flags[u] |= ClauseMarks::askers;
    if (other) {
      flags[a] |= ClauseMarks::scope_start;
      for (size_t t = a; t < b; ++t) flags[t] |= ClauseMarks::elsewhere;
    }
    if (b < n && ends_sentence(tokens, b)) other = askers = false;
    // "(I am 1.90 m), h = 1.75 m": a bracket's remark ends there.
    if (b < n && (is_symbol(tokens[b], "(") || is_symbol(tokens[b], ")"))) askers = false;
    a = b;
  }
}

// The groups a statement may open with, and the one of each.
constexpr std::pair<std::string_view, std::string_view> GROUPS[] = {
    {"men", "man"},       {"women", "woman"}, {"adults", "adult"},     {"children", "child"},
    {"boys", "boy"},      {"girls", "girl"},  {"neonates", "neonate"}, {"infants", "infant"},
};

// The one of a group a plural names ("women" -> "woman"), or empty.
std::string_view group_member(std::string_view w) {
  for (const auto& [group, one] : GROUPS) {
    if (w == group) return one;
  }
  return {};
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

// "50 years" at k as a clause of its own among the subject's description: a
// person of the question's, not someone else's, within the clauses around
// it that hold nothing but a short value or word ("man, 50 years, 90 kg",
// "50 years, 90 kg, male"). "for 50 years", "50 years ago" are no such
// clause.
template <typename PersonAt>
bool described_age(const std::vector<Token>& tokens, const std::vector<std::string>& words,
                   const Infos& infos, const std::vector<uint32_t>& flags,
                   const PersonAt& person_at, std::string_view subject_word, size_t k) {
  const size_t n = tokens.size();
  auto clause_end = [&](size_t t) { return t >= n || ends_clause(tokens, t); };
  if (!(k == 0 || clause_end(k - 1)) || !clause_end(k + 2)) return false;
  // "10 years, 3 years after his stroke": years that the next clause dates
  // are no age.
  for (size_t t = k + 3; t < n && !clause_end(t); ++t) {
    if (infos[t] && (infos[t]->event || infos[t]->state == WordRole::past)) return false;
  }
  // A relation only where it is the subject: "BMR of her father: 70 years".
  auto subject_at = [&](size_t t) {
    return person_at(t) != PersonKind::none && (flags[t] & ClauseMarks::elsewhere) == 0 &&
           infos[t] && (infos[t]->person != PersonKind::relation || words[t] == subject_word);
  };
  // Across marks that end a clause (not a sentence), a few tokens a clause,
  // each clause crossed a value of the description ("man, 90 kg, 180 cm,
  // 50 years"); "man, 90 kg, widowed, 5 years" dates the widowhood.
  auto search = [&](size_t from, int step) {
    size_t in_clause = 0;
    bool valued = true;  // the clause of "N years" itself
    for (size_t t = from; t < n; t = step > 0 ? t + 1 : t - 1) {
      if (ends_sentence(tokens, t) || is_symbol(tokens[t], "(") || is_symbol(tokens[t], ")"))
        return false;
      if (ends_clause(tokens, t)) {
        if (!valued) return false;
        in_clause = 0;
        valued = false;
      } else if (tokens[t].kind == TokenKind::Number) {
        // "type 2 diabetes, 7 years": a number inside a name describes;
        // one with a unit or opening its clause ("2 children") is a value.
        valued = valued || read_stated_unit(tokens, t).has_value() || t == 0 ||
                 ends_clause(tokens, t - 1);
        ++in_clause;
      } else if (++in_clause > 3) {
        return false;
      } else if (subject_at(t)) {
        // "man, 85 kg, 178 cm, 2 years": no man is 2.
        const std::string_view w = words[t];
        const bool grown = w == "man" || w == "woman" || w == "male" || w == "female" ||
                           w == "gentleman" || w == "lady" || w == "adult";
        return !grown || tokens[k].value >= 16.0;
      }
      if (t == 0 && step < 0) return false;
    }
    return false;
  };
  return (k > 0 && search(k - 1, -1)) || search(k + 2, 1);
}

// The numbers written as the subject's age: "45 years old", "45-year-old",
// "45 yo", "45 y", "45 yrs", "45 y/o", "45 years of age", "aged 45", "age
// 45", "age: 45", "age is 45", "age was 45", "age of 45", and "45 years"
// as a clause of its own in the subject's description ("man, 50 years, 90
// kg"); never after a word of an event ("at age 20", "since 20", "when 20
// years old"). `person_at` gives the person a token names.
template <typename PersonAt>
void mark_ages(const std::vector<Token>& tokens, const std::vector<std::string>& words,
               const Infos& infos, std::vector<uint32_t>& flags, const PersonAt& person_at,
               std::string_view subject_word) {
  const size_t n = tokens.size();
  auto word = [&](size_t k) -> std::string_view { return k < n ? std::string_view(words[k]) : ""; };
  for (size_t k = 0; k < n; ++k) {
    if (tokens[k].kind != TokenKind::Number) continue;
    size_t first = k, last = k;
    bool form = false;
    // After the number.
    const std::string_view a = word(k + 1), b = word(k + 2), c = word(k + 3);
    if ((a == "years" || a == "year" || a == "yrs" || a == "yr" || a == "y") && b == "old") {
      last = k + 2;
      form = true;
    } else if ((a == "years" || a == "year") && b == "of" && c == "age") {
      last = k + 3;
      form = true;
    } else if (k + 2 < n && is_symbol(tokens[k + 1], "-") && !tokens[k + 1].space_before &&
               !tokens[k + 2].space_before &&
               (b == "year-old" || b == "yr-old" || b == "years-old" || b == "year")) {
      last = k + 2;
      form = true;
      if (b == "year" && word(k + 3) == "old") last = k + 3;
    } else if (a == "year-old" || a == "yr-old" || a == "yo") {
      last = k + 1;
      form = true;
    } else if ((a == "y" || a == "yrs") && tokens[k + 1].space_before) {
      last = k + 1;
      form = true;
      if (a == "y" && k + 3 < n && is_symbol(tokens[k + 2], "/") && word(k + 3) == "o")
        last = k + 3;
    } else if ((a == "years" || a == "year" || a == "yr") &&
               described_age(tokens, words, infos, flags, person_at, subject_word, k)) {
      last = k + 1;
      form = true;
    }
    // Before it.
    // "30 years of age 20 years after surgery": an age word of the form
    // before is none of this number's.
    if (k >= 1 && (word(k - 1) == "aged" || word(k - 1) == "age") &&
        (flags[k - 1] & ClauseMarks::age_word) == 0) {
      first = k - 1;
      form = true;
    } else if (k >= 2 && (is_symbol(tokens[k - 1], ":") || word(k - 1) == "is" ||
                          word(k - 1) == "was" || word(k - 1) == "were" || word(k - 1) == "been" ||
                          word(k - 1) == "of" || is_symbol(tokens[k - 1], "=") ||
                          (word(k - 1) == "at" && word(k - 2) == "age"))) {
      // "age: 45", "age is 45", "the age was 45", "had his age been 45",
      // "with the age at 45", "an age of 45", the meaning's own "an age in
      // years of 45".
      size_t a = k - 1;
      while (a > 0 && a + 4 >= k &&
             (word(a - 1) == "in" || word(a - 1) == "years" || word(a - 1) == "year"))
        --a;
      if (a > 0 && word(a - 1) == "age") {
        first = a - 1;
        form = true;
      }
    }
    if (!form) continue;
    // An age is a plain number of years: "age 4 mg/L" writes none.
    if (last == k && read_stated_unit(tokens, k)) continue;
    // "aged 45 years" reads whole.
    if (first < k && last == k && (a == "years" || a == "yrs")) last = k + 1;
    auto event = [&](size_t t) { return infos[t] && infos[t]->event; };
    if (first > 0 && event(first - 1)) continue;
    if (first > 1 && word(first - 1) == "the" && event(first - 2)) continue;
    flags[k] |= ClauseMarks::age;
    for (size_t t = first; t <= last; ++t) {
      if (t != k) flags[t] |= ClauseMarks::age_word;
    }
  }
}

// A whole number from 1800 to 2100 with no unit, after "in", "since", "from",
// "until", "by", "during", beside a month or season, or after "of" a month,
// and followed by nothing that makes it a quantity ("in 1750 person-months"
// is none): a calendar year. "from 2015 to 2020" writes two.
void mark_years(const std::vector<Token>& tokens, const std::vector<std::string>& words,
                const Infos& infos, std::vector<uint32_t>& flags) {
  const size_t n = tokens.size();
  auto word = [&](size_t k) -> std::string_view { return k < n ? std::string_view(words[k]) : ""; };
  size_t last_year = SIZE_MAX;
  for (size_t k = 0; k < n; ++k) {
    const Token& t = tokens[k];
    if (t.kind != TokenKind::Number || t.text.size() != 4 || !all_ascii_digits(t.text) ||
        t.value < 1800 || t.value > 2100)
      continue;
    if (read_stated_unit(tokens, k)) continue;
    if (k + 1 < n) {
      const Token& next = tokens[k + 1];
      if (next.kind == TokenKind::Number || next.kind == TokenKind::List) continue;
      if (next.kind == TokenKind::Symbol &&
          (next.text == "%" || next.text == "/" || next.text == "*" || next.text == "^"))
        continue;
      const WordInfo* after = infos[k + 1];
      if (next.kind == TokenKind::Word && !(after && (after->free || after->month)) &&
          word(k + 1) != "and" && word(k + 1) != "or" && word(k + 1) != "but")
        continue;
    }
    const std::string_view before = k > 0 ? word(k - 1) : "";
    auto is = [&](size_t t, bool WordInfo::*flag) { return t < n && infos[t] && infos[t]->*flag; };
    bool year = (k > 0 && (is(k - 1, &WordInfo::year_lead) || is(k - 1, &WordInfo::month))) ||
                is(k + 1, &WordInfo::month);
    if (!year && before == "of" && k >= 2) {
      const std::string_view of = word(k - 2);
      year = is(k - 2, &WordInfo::month) || of == "year";
    }
    // "from 2015 to 2020", "2015-2020".
    if (!year && last_year != SIZE_MAX && k >= 2 && last_year == k - 2 &&
        (before == "to" || before == "until" || before == "and" || is_symbol(tokens[k - 1], "-")))
      year = true;
    if (!year) continue;
    flags[k] |= ClauseMarks::year;
    last_year = k;
  }
}

}  // namespace

ClauseMarks mark_clauses(const std::vector<Token>& tokens, const std::vector<std::string>& words,
                         const std::vector<std::string>& stems, const Infos& infos,
                         const SearchIndex* index) {
  ClauseMarks marks;
  const size_t n = tokens.size();
  marks.flags.assign(n, 0);
  std::vector<uint32_t>& flags = marks.flags;
  auto word = [&](size_t k) -> std::string_view { return k < n ? std::string_view(words[k]) : ""; };
  std::vector<uint32_t> kinds(n, 0);
  uint32_t present = 0;  // the kinds of all the question's words
  for (size_t t = 0; t < n; ++t) {
    if (tokens[t].kind == TokenKind::Word) present |= kinds[t] = word_kinds(words[t]);
  }
  auto kind_at = [&](size_t t, uint32_t kind) { return t < n && (kinds[t] & kind) != 0; };
  const std::vector<Sentence> sentences =
      read_sentences(tokens, words, stems, infos, kinds, index);
  std::vector<uint8_t> asking(n, 0);  // the token's sentence asks
  for (const Sentence& s : sentences) {
    for (size_t k = s.first; k < s.end && k < n; ++k) {
      asking[k] = s.asks;
      // "the two-element? model": a "?" alone asks nothing of its own.
      if (s.by_word) flags[k] |= ClauseMarks::asking;
    }
  }

  // A person's word as written, without a possessive "'s": "child's".
  auto person_at = [&](size_t p) {
    if (p >= n) return Person::none;
    // "a relative permeability", "relative risk": an adjective before a
    // word of no table.
    if (word(p) == "relative" && p + 1 < n && tokens[p + 1].kind == TokenKind::Word &&
        !infos[p + 1])
      return Person::none;
    const Person found = person_of(infos[p]);
    if (found != Person::none) return found;
    if (owner_form(tokens[p])) {
      const std::string_view w = word(p);
      return person_of(word_info(w.substr(0, w.size() - 1)));
    }
    return found;
  };
  // The person noun as the subject's word is compared: "child's" is "child".
  auto noun_of = [&](size_t p) {
    const std::string_view w = word(p);
    return owner_form(tokens[p]) && person_of(infos[p]) == Person::none ? w.substr(0, w.size() - 1)
                                                                          : w;
  };
  // The first word after a possessive or "other" at k that says whom or what
  // it is about ("his 12 year old son", "her own weight"), or SIZE_MAX.
  auto owned_noun = [&](size_t k) {
    for (size_t p = k + 1; p < n && p <= k + 5 && !ends_clause(tokens, p); ++p) {
      const Token& t = tokens[p];
      if (t.kind != TokenKind::Word) continue;
      const std::string_view w = word(p);
      if (person_at(p) != Person::none) return p;
      if (is_stop_word(w) || (infos[p] && infos[p]->free) || leads_noun(t, w)) continue;
      return p;
    }
    return SIZE_MAX;
  };
  // A noun that names neither a person nor anything of the pack's (an
  // input, a result, a word of its questions): someone or something
  // else's ("his girlfriend", "the next bed"); "her BMI", "his dose" are
  // the subject's.
  auto names_no_input = [&](size_t p) {
    if (!index || person_at(p) != Person::none) return false;
    // "her goal is 60 kg": the subject's goal.
    if (listed(TARGET_WORDS, word(p))) return false;
    if (infos[p] && !infos[p]->thing) return false;
    const std::string_view stem = stems[p];
    return !index->labels.stems.contains(stem) && !index->term_ids.contains(stem);
  };

  // A person named as a label after a value of the sentence ("m = 60 kg
  // (the man across the hall: 51 kg)"): someone beside the subject, never
  // the subject.
  auto labels_after_value = [&](size_t from, size_t k) {
    size_t colon = k + 1;
    while (colon < n && !ends_clause(tokens, colon) && tokens[colon].kind == TokenKind::Word)
      ++colon;
    if (colon >= n || !is_symbol(tokens[colon], ":")) return false;
    for (size_t t = from; t-- > 0 && !ends_sentence(tokens, t);) {
      if (tokens[t].kind == TokenKind::Number || tokens[t].kind == TokenKind::List) return true;
    }
    return false;
  };
  // The subject: the person the asking sentence names ("the BMR of a man",
  // "her BMI" names none), else the first person named.
  Person subject = Person::none;
  std::string subject_word;
  bool subject_owned = false;  // named with a possessive: "the BMR of her father: ..."
  Reference subject_sex = Reference::none;  // a relation's: "he" of a father
  bool by_pronoun = false;  // named by a pronoun alone: "what is his BMI"
  bool asked_of = false;  // named where it is asked of, not only first named
  // The asking sentences first, then a heading's ("Basal metabolic rate:
  // he weighs 70 kg, ...").
  std::vector<const Sentence*> asked;
  for (const Sentence& s : sentences) {
    if (s.asks) asked.push_back(&s);
  }
  for (const Sentence& s : sentences) {
    if (s.heads) asked.push_back(&s);
  }
  for (const Sentence* sp : asked) {
    const Sentence& s = *sp;
    if (subject != Person::none) continue;
    const size_t end = s.asks ? s.end : s.head_end;
    // From the word that asks ("Assuming the mother weighs 60 kg, what is
    // the child's BMI?"), past the conditions it is asked under ("what
    // would his BMI be if his wife weighed 60 kg").
    size_t start = s.first;
    for (size_t t = s.first; s.by_word && t < end; ++t) {
      const std::string_view w = word(t);
      if (w == "what" || w == "whats" || w == "how" || w == "which" || is_question_verb(w)) {
        start = t;
        break;
      }
    }
    auto skip_condition = [&](size_t& k) {
      if (!conditional(words, infos, k) || hedging_if(tokens, k)) return false;
      while (k + 1 < end && !ends_clause(tokens, k + 1)) ++k;
      return true;
    };
    bool valued = false;  // a number or list read before
    for (size_t k = start; k < end && k < n; ++k) {
      valued = valued || tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List;
      if (tokens[k].kind != TokenKind::Word || skip_condition(k)) continue;
      const Person p = person_at(k);
      if (p == Person::none) continue;
      // "the other patient" is someone else even where it is asked about;
      // "his child" too, after a value ("of 100 for his child"), not as what
      // is asked about ("the BMR of her father: 70 years, ..."); "the
      // patient's son" is the son.
      bool other = false, owned = false;
      for (size_t b = k; b-- > 0 && b + 4 > k;) {
        other = other || (infos[b] && infos[b]->other);
        owned = owned || (infos[b] && infos[b]->free && infos[b]->role == WordRole::possessive);
      }
      if (other || (owned && valued)) continue;
      size_t from = k;
      while (from > 0 && leads_noun(tokens[from - 1], word(from - 1)) &&
             !ends_clause(tokens, from - 1))
        --from;
      // Owned, it is what is asked of ("the BMR of her father", "for my
      // son", "my son's BMI"), not one who acts ("her husband weighs ...").
      if (owned) {
        size_t b = from;
        if (b > 0 && infos[b - 1] && infos[b - 1]->free &&
            infos[b - 1]->role == WordRole::possessive)
          --b;
        const std::string_view lead = b > 0 ? word(b - 1) : "";
        if (!(lead == "of" || lead == "for" || owner_form(tokens[k]))) continue;
      }
      subject_owned = owned;
      if (labels_after_value(from, k)) continue;
      if (owner_form(tokens[k])) {
        bool owned = false;
        for (size_t q = k + 1; q < s.end && q <= k + 3; ++q)
          owned = owned || person_at(q) != Person::none;
        if (owned) continue;
      }
      subject = p;
      subject_word = std::string(noun_of(k));
      subject_sex = infos[k] ? infos[k]->sex : Reference::none;
      asked_of = true;
      if (subject_sex == Reference::none && owner_form(tokens[k])) {
        if (const WordInfo* own = word_info(subject_word)) subject_sex = own->sex;
      }
      break;
    }
    // "what is his BMI": a pronoun names the subject where no person does;
    // "Wife: 60 kg" is then someone else.
    for (size_t k = start; k < s.end && k < n && subject == Person::none; ++k) {
      if (skip_condition(k)) continue;
      const Reference r = infos[k] ? infos[k]->reference : Reference::none;
      if (r == Reference::he) subject = Person::male;
      if (r == Reference::she) subject = Person::female;
      if (r == Reference::they) subject = Person::generic;
      // A heading's pronoun states ("Body mass index: he weighs 70 kg").
      by_pronoun = subject != Person::none && s.asks;
    }
  }
  // "My husband weighs 90 kg ... What is his BMI?": the pronoun asked by
  // refers to the askers' relation of its sex ("his wife", "the patient's
  // son" are someone else's).
  // "Her father is 70, ... What is his BMR?", "My partner ... their BMI":
  // so does a relation owned by a pronoun of the other sex.
  if (by_pronoun) {
    const Reference sex = subject == Person::male     ? Reference::he
                          : subject == Person::female ? Reference::she
                                                      : Reference::they;
    for (size_t k = 0; k < n; ++k) {
      // "What is his BMI? He is 1.80 m; my son weighs 30 kg.": "he" came first.
      if (infos[k] && infos[k]->reference == sex && !asking[k]) break;
      // "my husband's weight": the relation as written.
      const WordInfo* relation = infos[k];
      if (!relation && owner_form(tokens[k])) relation = word_info(noun_of(k));
      if (!relation || relation->person != Person::relation ||
          relation->sex != (sex == Reference::they ? Reference::none : sex))
        continue;
      size_t b = k;
      while (b > 0 && leads_noun(tokens[b - 1], word(b - 1)) && !ends_clause(tokens, b - 1)) --b;
      const WordInfo* owner = b > 0 ? infos[b - 1] : nullptr;
      if (!(owner && owner->free && owner->role == WordRole::possessive)) continue;
      const Reference r = owner->reference;
      const bool askers = r == Reference::speaker || r == Reference::speakers ||
                          r == Reference::listener;
      const bool other_sex = sex != Reference::they &&
                             (r == Reference::he || r == Reference::she) && r != sex;
      if (!(askers || other_sex)) continue;
      subject = Person::relation;
      subject_word = std::string(noun_of(k));
      subject_sex = sex == Reference::they ? Reference::none : sex;
      subject_owned = true;
      asked_of = true;
      break;
    }
  }

  // Someone or something else: from the words that name them to the end of
  // their clause; a label ("her sister: height 1.62 m") and a sentence they
  // open ("The girl had a weight of 93 kg.") are theirs to the end.
  auto names_subject_again = [&](size_t from, size_t to) {
    for (size_t t = from; t < to; ++t) {
      const Person p = person_at(t);
      if (p == Person::none || subject == Person::none) continue;
      if (!someone_else(subject, subject_word, subject_sex, p, noun_of(t))) return true;
    }
    return false;
  };
  auto asks_word = [&](size_t t) {
    const std::string_view w = word(t);
    return w == "what" || w == "whats" || w == "how" || w == "which" || is_question_verb(w);
  };
  // The pronoun that refers to the subject: "her" of a woman or a mother.
  const Reference subject_refers = subject == Person::male     ? Reference::he
                                   : subject == Person::female ? Reference::she
                                                               : subject_sex;
  auto holds_value = [&](size_t from, size_t to) {
    for (size_t t = from; t < to; ++t) {
      if (tokens[t].kind == TokenKind::Number || tokens[t].kind == TokenKind::List) return true;
    }
    return false;
  };
  // `flag`: elsewhere for someone else, theirs for someone's thing of no
  // table ("his girlfriend", "the next bed"), which holds only what is
  // said of the subject's own condition.
  auto open_from = [&](size_t at, uint32_t flag = ClauseMarks::elsewhere) {
    // "for his child", "in another patient": the phrase's word too.
    if (at > 0) {
      const std::string_view lead = word(at - 1);
      if (lead == "for" || lead == "in" || lead == "with" || lead == "of" || lead == "to" ||
          lead == "at" || lead == "from" || lead == "on" || lead == "by")
        --at;
    }
    // "Her GP recorded 58 kg and 1.62 m for her": someone who acts on the
    // subject states the subject's values.
    if (flag == ClauseMarks::theirs && subject_refers != Reference::none) {
      for (size_t t = at + 2; t < n && !ends_sentence(tokens, t); ++t) {
        if (infos[t] && infos[t]->reference == subject_refers && object_pronoun(tokens, words, t))
          return;
      }
    }
    flags[at] |= ClauseMarks::scope_start;
    size_t first = at;  // the sentence's first token
    while (first > 0 && !ends_sentence(tokens, first - 1)) --first;
    bool opens_sentence = true;
    for (size_t t = first; t < at && opens_sentence; ++t)
      opens_sentence = infos[t] && infos[t]->free && listed(LINKING_WORDS, word(t));
    // Inside a bracket opened before it: the bracket's close ends it.
    int depth = 0;
    for (size_t t = first; t < at; ++t) {
      if (is_symbol(tokens[t], "(") || is_symbol(tokens[t], "[")) ++depth;
      if ((is_symbol(tokens[t], ")") || is_symbol(tokens[t], "]")) && depth > 0) --depth;
    }
    // A label is their phrase alone before a colon, opening its clause
    // ("her sister: height 1.62 m"), not the end of a longer one ("the
    // mother of a boy: 50 years").
    const bool opens_clause = at == first || ends_clause(tokens, at - 1) ||
                              is_word(tokens[at - 1], "and");
    bool label = false;
    for (size_t t = at; t < n && !ends_sentence(tokens, t); ++t) {
      // "... for his child versus 30 of 100 controls": the comparison's
      // other side is no clause of theirs.
      if (t > at && is_versus(tokens[t])) break;
      if (t > at && ends_clause(tokens, t)) {
        const bool closes = is_symbol(tokens[t], ")") || is_symbol(tokens[t], "]");
        if (closes && depth > 0) break;
        // "Her doctor measured her: 60 kg, 1.65 m": what follows is the
        // subject's.
        bool measures_subject = false;
        for (size_t l = at + 1; l < t && subject_refers != Reference::none; ++l)
          measures_subject = measures_subject ||
                             (infos[l] && infos[l]->reference == subject_refers &&
                              object_pronoun(tokens, words, l));
        if (is_symbol(tokens[t], ":") && measures_subject) break;
        if (is_symbol(tokens[t], ":") && !label && opens_clause && !holds_value(at, t)) {
          // "her sister: height 1.62 m": the values after the label are hers.
          for (size_t l = at; l < t; ++l) flags[l] |= ClauseMarks::label;
          label = true;
        } else if (!(label || opens_sentence)) {
          // "like his father, who weighs 70 kg": what follows says more
          // of them.
          if (!(is_symbol(tokens[t], ",") && t + 1 < n &&
                (is_word(tokens[t + 1], "who") || is_word(tokens[t + 1], "whose") ||
                 is_word(tokens[t + 1], "which"))))
            break;
        } else {
          // A clause that names the subject again is the subject's; so is
          // one that asks ("With his sister at 1.62 m, what would his BMI
          // be at 85 kg?").
          size_t end = t + 1;
          while (end < n && !ends_clause(tokens, end) && !ends_sentence(tokens, end)) ++end;
          if (names_subject_again(t + 1, end) ||
              (t + 1 < n && (flags[t + 1] & ClauseMarks::asking) != 0 && asks_word(t + 1)))
            break;
        }
      }
      // "her husband weighs 85 kg and she is 1.62 m tall": the subject again.
      if (t > at && word(t) == "and" && t + 1 < n && subject_refers != Reference::none &&
          infos[t + 1] && infos[t + 1]->reference == subject_refers &&
          !(infos[t + 1]->free && infos[t + 1]->role == WordRole::possessive))
        break;
      flags[t] |= flag;
    }
  };
  for (size_t k = 0; k < n; ++k) {
    if (ends_sentence(tokens, k)) continue;
    // Inside a clause about someone else already: "whose child" names no
    // further person.
    if (tokens[k].kind != TokenKind::Word || (flags[k] & ClauseMarks::elsewhere)) continue;
    const WordInfo* info = infos[k];
    // "weighed her this morning": an object, no owner.
    if (info && info->free && info->role == WordRole::possessive && k > 0 &&
        tokens[k - 1].kind == TokenKind::Word && object_pronoun(tokens, words, k) &&
        info->reference != Reference::none)
      continue;
    if (info && info->free && info->role == WordRole::possessive) {
      // "whose child", "his 12 year old son", "his girlfriend": another
      // person or thing; "her weight", "his dose": the subject's.
      // "my patient" is the one asked about, whoever asks.
      const size_t p = owned_noun(k);
      const Person owned = p != SIZE_MAX ? person_at(p) : Person::none;
      if (owned != Person::none && owned != Person::generic &&
          !(subject_owned && noun_of(p) == subject_word)) {
        open_from(k);
        continue;
      }
      if (p != SIZE_MAX && owned == Person::none && names_no_input(p)) {
        open_from(k, ClauseMarks::theirs);
        continue;
      }
    }
    if (info && info->other) {
      const size_t p = owned_noun(k);
      if (p != SIZE_MAX && p <= k + 2 &&
          (person_at(p) != Person::none || (infos[p] && infos[p]->thing) || names_no_input(p))) {
        const std::string_view article = k > 0 ? word(k - 1) : "";
        open_from(article == "the" || article == "a" || article == "an" ? k - 1 : k);
        k = p;
        continue;
      }
    }
    // A group a statement opens with, set against another group or person
    // ("In men, CL is 6 L/h; in women 4 L/h.", "In adults, V = 40 L. A
    // child ..."), has values of a group, none of them the subject's; a
    // question asked "for women" is of them, and "In adults, V = 40 L" of
    // an unnamed patient is theirs.
    const std::string_view w = word(k);
    const std::string_view lead = k > 0 ? word(k - 1) : "";
    const bool led = lead == "in" || lead == "for" || lead == "among";
    const std::string_view one = led || (k + 1 < n && is_symbol(tokens[k + 1], ":"))
                                     ? group_member(w)
                                     : std::string_view{};
    if (!one.empty() && led &&
        (flags[k] & ClauseMarks::asking) == 0 && (k == 1 || ends_clause(tokens, k - 2))) {
      // The subject named as one of the group ("... a woman need?") makes
      // it theirs.
      bool against = false, own = false;
      for (size_t q = 0; q < n && !own; ++q) {
        if (q == k || tokens[q].kind != TokenKind::Word) continue;
        const std::string_view other = group_member(word(q));
        const Person pq = person_at(q);
        if (!other.empty()) {
          against = against || word(q) != w;
        } else if (pq != Person::none) {
          // "this adult" sets itself against "children" too.
          const std::string_view noun = noun_of(q);
          if (in_group(w, noun))
            own = true;
          else if (pq != Person::generic || names_group_member(noun))
            against = true;
        }
      }
      // Either way the group names no subject.
      if (against && !own) open_from(k - 1);
      continue;
    }
    const bool group = !one.empty();
    const Person p = person_at(k);
    if (p == Person::none) continue;
    size_t from = k;
    while (from > 0 && leads_noun(tokens[from - 1], word(from - 1)) &&
           !ends_clause(tokens, from - 1))
      --from;
    // "Men: CL = 6 L/h; women: CL = 4 L/h.": a group's label sets values of
    // a group, none of them the subject's.
    const bool group_label = group && k + 1 < n && is_symbol(tokens[k + 1], ":");
    if (subject == Person::none && !labels_after_value(from, k) && !group_label) {
      subject = p;
      subject_word = std::string(noun_of(k));
      continue;
    }
    if (subject != Person::none && !group_label &&
        !someone_else(subject, subject_word, subject_sex, p, noun_of(k)))
      continue;
    // "of the man's daughter" (the daughter asked about): whose she is.
    if (owner_form(tokens[k])) {
      bool owns_subject = false;
      for (size_t q = k + 1; q < n && q <= k + 3 && !ends_clause(tokens, q); ++q)
        owns_subject = owns_subject || (person_at(q) != Person::none && noun_of(q) == subject_word);
      if (owns_subject) continue;
    }
    open_from(from);
  }

  // "Is k = 0.1 h^-1?", "Is V 60 L?": a value asked about, not stated.
  for (const Sentence& s : sentences) {
    if (s.by_word || s.end >= n || !is_symbol(tokens[s.end], "?") ||
        !listed(YES_NO_OPENERS, word(s.first)))
      continue;
    // The name right after the opener ("Is the V 60 L?"), not a phrase
    // that goes on ("Will a dose of 500 mg ... still be above 5 mg/L?").
    size_t name = s.first + 1;
    if (name < s.end && word(name) == "the") ++name;
    // "Could V be 60 L?", "Can k equal 0.1 h^-1?"
    size_t at = name + 1;
    if (at + 1 < s.end && (word(at) == "be" || word(at) == "equal")) ++at;
    const bool value_asked =
        at < s.end && tokens[name].kind == TokenKind::Word &&
        (pairing_mark(tokens, at).tokens != 0 || tokens[at].kind == TokenKind::Number);
    if (!value_asked) continue;
    // "Is R0 = 2.5 with s0 = 0.99 enough for ...?" asks of a result with
    // its values stated: the value asked about ends the question, or a word
    // that judges it does ("Is V = 60 L right?").
    bool ends = true;
    for (size_t t = at + 1; t < s.end && ends; ++t)
      ends = tokens[t].kind != TokenKind::Word || word(t) == "or" ||
             (t + 1 == s.end && listed(JUDGING_WORDS, word(t))) ||
             static_cast<bool>(units::parse_unit_text(tokens[t].text));
    if (!ends) continue;
    for (size_t t = s.first; t < s.end; ++t) flags[t] |= ClauseMarks::negated;
  }
  mark_references(tokens, words, infos, asked, flags, person_at);

  // The words that name the subject: a man's or a woman's ("the girl" of
  // "her BMI"), and a relation's where it is asked of ("my son" of "his
  // BMI", "the BMR of her father"); not one only named first.
  for (size_t k = 0; k < n && subject != Person::none; ++k) {
    const Person p = person_at(k);
    if (p == Person::none || (flags[k] & (ClauseMarks::elsewhere | ClauseMarks::theirs)) != 0)
      continue;
    if (p == Person::relation && !(asked_of && noun_of(k) == subject_word)) continue;
    if (!someone_else(subject, subject_word, subject_sex, p, noun_of(k)))
      flags[k] |= ClauseMarks::subject;
  }
  mark_ages(tokens, words, infos, flags, person_at, subject_word);
  mark_years(tokens, words, infos, flags);

  // Wishes, plans, conditions, premises and past states: from their word to
  // the end of its clause. A wish or a plan is the subject's only after
  // words that name the subject ("who would weigh"); "what would the BMI
  // be" asks. A condition the asking sentence is asked under ("what would
  // the BMI be if he weighed 85 kg", "if it were 85 kg, what ...", "had he
  // weighed 85 kg, what would ...") and a premise ("suppose ...",
  // "assuming ...") state the values to compute with.
  // A premise is tied to the asked clause: in the last asking sentence (for
  // "if" and "had ..., what would", only there), or the sentence right
  // before or after it, or anywhere in a question that asks in no sentence; not
  // denied ("why assume", "without assuming"), not taken back by the next
  // sentence ("Actually no, ..."), and not beside an asking sentence that
  // asks for what is ("what is his actual BMI").
  std::vector<uint32_t> sentence_of(n, 0);
  bool any_asks = false, asks_actual = false;
  bool asks_target = false;  // "what is his BMI at the target?"
  // "Yesterday I asked: suppose ..., what is ...? Today: what is ...?"
  // asks the last.
  uint32_t last_ask = 0;
  for (uint32_t i = 0; i < sentences.size(); ++i) {
    const Sentence& s = sentences[i];
    any_asks = any_asks || s.asks;
    if (s.asks) last_ask = i;
    for (size_t t = s.first; t <= s.end && t < n; ++t) {
      sentence_of[t] = i;
      // "what is his actual BMI"; "the current were 0.3" may be a current.
      asks_actual = asks_actual || (s.asks && kind_at(t, K_ACTUAL) &&
                                    word(t) != "current" && word(t) != "currently");
      // "at the target", "at his goal weight": the question asks there.
      const bool at_target = kind_at(t, K_TARGET) && t > s.first &&
                             (word(t - 1) == "at" || (t > s.first + 1 && word(t - 2) == "at"));
      // "once he reaches it", "after she reaches the target".
      const bool reaches = kind_at(t, K_REACH);
      asks_target = asks_target || (s.asks && at_target) || (s.by_word && reaches);
    }
  }
  // How a premise's word at k stands to the asked clause: tied to it, or
  // denied ("why assume", "without assuming", "even if"), taken back by the
  // next sentence ("Actually no, ...", "Sorry, I meant ..."), beside an
  // asking sentence that asks for what is ("what is his actual BMI") or in
  // a sentence dated in the past ("two years ago, assuming ..."), or too far
  // from it.
  enum class Tie : uint8_t { tied, setup, denied, far };
  // The sentence of k is dated in the past: "two years ago, assuming ...",
  // "yesterday we supposed ...", "we used to assume ...".
  auto dated = [&](size_t k) {
    const Sentence& s = sentences[sentence_of[k]];
    for (size_t t = s.first; t < s.end; ++t) {
      if ((flags[t] & ClauseMarks::year) != 0 || word(t) == "ago" || word(t) == "yesterday")
        return true;
      const WordRole before = t < k ? state_role(words, infos, t).first : WordRole::plain;
      if (before == WordRole::past || before == WordRole::correction) return true;
    }
    return false;
  };
  auto premise_tie = [&](size_t k, bool own_sentence) {
    const uint32_t i = sentence_of[k];
    for (size_t t = k; t-- > 0 && t + 3 > k;) {
      if (listed(DENYING_WORDS, word(t))) return Tie::denied;
    }
    if (i + 1 < sentences.size()) {
      size_t seen = 0;
      for (size_t t = sentences[i + 1].first; t < sentences[i + 1].end && seen < 3; ++t) {
        if (tokens[t].kind != TokenKind::Word) continue;
        ++seen;
        if (listed(WITHDRAWING_WORDS, word(t))) return Tie::denied;
      }
      // "...; that was the old question.": the next sentence puts it back
      // in time.
      const Sentence& next = sentences[i + 1];
      const std::string_view opener = word(next.first);
      if (opener == "that" || opener == "this" || opener == "it") {
        for (size_t t = next.first; t < next.end; ++t) {
          const std::string_view w = word(t);
          if (w == "old" || w == "previous" || w == "earlier" || w == "before" ||
              listed(REFUTING_WORDS, w))
            return Tie::denied;
        }
      }
    }
    if (asks_actual) return Tie::denied;
    // "Most people assume V = 50 L, which is wrong for him."
    if (!own_sentence) {
      for (size_t t = k + 1; t < sentences[i].end; ++t) {
        if (listed(REFUTING_WORDS, word(t))) return Tie::denied;
      }
    }
    if (!own_sentence && dated(k)) return Tie::denied;
    // "What is the SNR? Suppose 16 averages.": the sentence after it too;
    // and the setup before it, where no other question stands between
    // ("Assume she weighs 58 kg. She is 1.70 m tall. What is her BMI?").
    bool setup = !own_sentence && !sentences[i].asks && i < last_ask;
    for (uint32_t j = i + 1; j < last_ask && setup; ++j) setup = !sentences[j].asks;
    const bool tied = !any_asks ? !own_sentence
                                : i == last_ask || (!own_sentence && !sentences[i].asks &&
                                                    (i + 1 == last_ask || i == last_ask + 1));
    return tied ? Tie::tied : setup ? Tie::setup : Tie::far;
  };
  // "whether k = 0.1 h^-1", "tell me if he weighs 85 kg": the first value
  // of the clause is what is asked about, right after "is", "=" or a verb
  // of weighing; "check if the concentration 6 h after ... stays above"
  // asks of a result with its values stated.
  auto asks_whether = [&](size_t k, size_t b) {
    for (size_t t = k + 1; t < b; ++t) {
      if (tokens[t].kind != TokenKind::Number && tokens[t].kind != TokenKind::List) continue;
      const std::string_view w = word(t - 1);
      return is_symbol(tokens[t - 1], "=") || w == "is" || w == "are" || w == "was" ||
             w == "were" || w == "be" || w == "equals" || w == "weighs" || w == "weigh" ||
             w == "weighed";
    }
    return false;
  };
  // "His concentration is 15 mg/L": the subject's possessive before a
  // level stated as it is, with no word of a goal, a wish or a plan.
  auto subject_level = [&](size_t k, size_t b) {
    const Reference r = infos[k] ? infos[k]->reference : Reference::none;
    const bool own = (infos[k] && infos[k]->free && infos[k]->role == WordRole::possessive &&
                      (r == Reference::he || r == Reference::she || r == Reference::they)) ||
                     (owner_form(tokens[k]) && person_at(k) != Person::none);
    if (!own || word(k + 1).empty() || (k + 2 < n && word(k + 2) != "is" && word(k + 2) != "was"))
      return false;
    for (size_t t = k; t < b; ++t) {
      if (listed(TARGET_WORDS, word(t)) || state_role(words, infos, t).first != WordRole::plain)
        return false;
    }
    return true;
  };
  // "..., if he weighed 90 kg last year", "if it was 30 mg/L in 2019": a
  // condition dated in the past is no premise to compute with.
  auto dates_back = [&](size_t from, size_t to) {
    for (size_t t = from; t < to; ++t) {
      if ((flags[t] & ClauseMarks::year) != 0 || word(t) == "ago" || word(t) == "last") return true;
      if (infos[t] && infos[t]->state == WordRole::correction) return true;
    }
    return false;
  };
  size_t a = 0;
  while (a < n) {
    size_t b = a;
    while (b < n && !ends_clause(tokens, b)) ++b;
    bool subject_named = false, asker_named = false, asked = false, premise = false;
    size_t number = SIZE_MAX;  // the last number before, with no word of the subject after it
    size_t any_number = SIZE_MAX;  // the last number before
    for (size_t k = a; k < b; ++k) {
      if (tokens[k].kind == TokenKind::Number) number = any_number = k;
      // A word of no table and of no kind looked for here says nothing of
      // a state.
      if (tokens[k].kind != TokenKind::Word ||
          (!infos[k] && kinds[k] == 0 && !owner_form(tokens[k])))
        continue;
      // "which never had a distance of 300 um", "does not have ...": the
      // value that follows is not so.
      if (kind_at(k, K_NEGATION)) {
        for (size_t t = k; t < b; ++t) {
          flags[t] |= ClauseMarks::negated;
          if (tokens[t].kind == TokenKind::Number || tokens[t].kind == TokenKind::List ||
              (t + 1 < n && is_symbol(tokens[t + 1], "=")))
            break;
        }
      }
      // "Target: 60 kg", "an ideal weight of 60 kg": a goal for the
      // subject's condition, no state of it; where the question asks at the
      // goal ("what is his BMI at the target?"), the premise it asks under.
      if (kind_at(k, K_TARGET)) {
        size_t end = b;  // past a label's colon: "Target: 60 kg"
        if (end < n && is_symbol(tokens[end], ":"))
          for (++end; end < n && !ends_clause(tokens, end); ++end) {}
        const uint32_t flag = asks_target ? ClauseMarks::premise : ClauseMarks::wish;
        for (size_t t = a; t < end; ++t) {
          flags[t] |= flag;
          // "his dietitian set a goal of 85 kg": the subject's goal.
          if (asks_target) flags[t] &= ~uint32_t{ClauseMarks::theirs};
        }
      }
      // "Current concentration: 15 mg/L", "the actual level is 15 mg/L",
      // "Trough: 15 mg/L", "His concentration is 15 mg/L": a level as it
      // is, no target to reach.
      // "Trough target: 15 mg/L", "desired trough": a goal after all.
      auto goal = [&] {
        for (size_t t = a; t < b; ++t) {
          if (kind_at(t, K_TARGET) || word(t) == "desired" || word(t) == "aim")
            return true;
        }
        return false;
      };
      if ((kind_at(k, K_ACTUAL) || word(k) == "trough" || subject_level(k, b)) &&
          !asking[k] && !goal()) {
        size_t end = b;
        if (end < n && is_symbol(tokens[end], ":"))
          for (++end; end < n && !ends_clause(tokens, end); ++end) {}
        for (size_t t = a; t < end; ++t) flags[t] |= ClauseMarks::measured;
      }
      auto [role, width] = state_role(words, infos, k);
      // "I need it for a height of 1.75 m", "he wants it for ...": the
      // result is what is wanted.
      if (role == WordRole::modal &&
          (word(k + width) == "it" || word(k + width) == "this" || word(k + width) == "them") &&
          word(k + width + 1) == "for")
        role = WordRole::plain;
      // "45 if that", "if any": a hedge, no condition.
      if (hedging_if(tokens, k)) role = WordRole::plain;
      // "say" is a premise where it opens its clause ("say the weight is
      // 85 kg"), not in "as they say".
      if (role == WordRole::premise && word(k) == "say" && k != a) role = WordRole::plain;
      // "Yesterday we supposed V = 50 L": a supposition of the past.
      if ((word(k) == "supposed" || word(k) == "assumed") && dated(k)) {
        flags[k] |= ClauseMarks::scope_start;
        for (size_t t = k; t < b; ++t) flags[t] |= ClauseMarks::negated;
        continue;
      }
      bool opens_premise = false;
      // "whether k = 0.1 h^-1", "I wonder if he weighs 85 kg", "tell me if
      // V is 60 L": whether it is, which says nothing of what is.
      const bool whether =
          word(k) == "whether" ||
          (word(k) == "if" && k > 0 &&
           (kind_at(k - 1, K_WHETHER_LEAD) || (k > 1 && kind_at(k - 2, K_WHETHER_LEAD))));
      if (whether) {
        if (asks_whether(k, b)) {
          flags[k] |= ClauseMarks::scope_start;
          for (size_t t = k; t < b; ++t) flags[t] |= ClauseMarks::negated;
          continue;
        }
        role = WordRole::condition;
      } else if (role == WordRole::premise) {
        // A premise not tied to the asked clause holds the subject's
        // condition as a condition does; one denied or taken back holds
        // every value; a textbook's setup before the question ("Assume she
        // weighs 58 kg. She is 1.70 m tall. What is her BMI?") states as
        // any sentence does, and a later value of its input ("Our patient
        // actually has V = 55 L") is a second value.
        const Tie tie = premise_tie(k, false);
        if (tie == Tie::denied) {
          flags[k] |= ClauseMarks::scope_start;
          for (size_t t = k; t < b; ++t) flags[t] |= ClauseMarks::negated;
          k += std::max<size_t>(width, 1) - 1;
          continue;
        }
        if (tie == Tie::setup) {
          k += std::max<size_t>(width, 1) - 1;
          continue;
        }
        opens_premise = tie == Tie::tied;
        if (!opens_premise) role = WordRole::condition;
      } else if (role == WordRole::condition && word(k) == "if") {
        const Tie tie = asking[k] ? premise_tie(k, true) : Tie::far;
        if (tie == Tie::denied) {
          flags[k] |= ClauseMarks::scope_start;
          for (size_t t = k; t < b; ++t) flags[t] |= ClauseMarks::negated;
          continue;
        }
        if (tie == Tie::tied && !dates_back(k, b)) {
          opens_premise = true;
        } else if (!asking[k] && !counterfactual(words, tokens, k, b)) {
          // "the BMI if the weight is 70 kg. ...": a premise stated as it
          // is; "if he weighed 90 kg", "if the end were sealed" are
          // conditions against what is.
          flags[k] |= ClauseMarks::scope_start;  // still a clause of its own
          role = WordRole::plain;
        }
      }
      // "Had he weighed 85 kg, what would his BMI be?"
      if (word(k) == "had" && k == a && k + 1 < n && tokens[k + 1].kind == TokenKind::Word &&
          !is_participle(word(k + 1)) && asking[k] && premise_tie(k, true) == Tie::tied)
        opens_premise = true;
      if (opens_premise) {
        flags[k] |= ClauseMarks::scope_start;
        for (size_t t = k; t < b; ++t) flags[t] |= ClauseMarks::premise;
        premise = true;
        k += std::max<size_t>(width, 1) - 1;
        continue;
      }
      // Inside a premise, "were", "had", "was" state what it supposes; a
      // wish is still a wish.
      if (premise && role != WordRole::modal) role = WordRole::plain;
      uint32_t flag = 0;
      // Said of the value before it: "a height of 1.75 m is needed", "...
      // would be ideal", "... if we could"; "if he weighed 90 kg" opens a
      // condition of its own.
      const bool if_we = role == WordRole::condition && k + 2 < n && infos[k + 1] &&
                         infos[k + 1]->free && infos[k + 1]->role == WordRole::asker &&
                         state_role(words, infos, k + 2).first == WordRole::modal;
      // "a 30-year-old patient would be ideal", "... across the patient is
      // planned": a state that ends its clause is said of all of it.
      // A structured binding is copied in: clang 14 cannot capture one.
      auto ends_on_state = [&, width = width] {
        size_t words_after = 0;
        for (size_t t = k + width; t < b; ++t) {
          if (tokens[t].kind == TokenKind::Number || tokens[t].kind == TokenKind::List) return false;
          if (tokens[t].kind == TokenKind::Word && ++words_after > 2) return false;
          if (is_question_verb(word(t))) return false;
        }
        return true;
      };
      const bool of_value = (number != SIZE_MAX || (any_number != SIZE_MAX && ends_on_state())) &&
                            (role != WordRole::condition || if_we);
      // "h would be 1.75 m": a modal that does not ask ("what would the BMI
      // be", "can you ...") states a wish or a plan.
      const bool not_asking = k > a && !asked;
      if (role == WordRole::condition ||
          (role == WordRole::modal && (subject_named || of_value || not_asking))) {
        flag = ClauseMarks::condition;
      } else if (role == WordRole::measured) {
        // "who was 20 years old in 1990": a year makes it a past state.
        // "The target concentration was 15 mg/L" states the target set.
        bool dated = false, target = false;
        for (size_t t = a; t < b; ++t) {
          dated = dated || (flags[t] & ClauseMarks::year) != 0;
          target = target || listed(TARGET_WORDS, word(t));
        }
        flag = dated ? ClauseMarks::past : target ? 0u : uint32_t{ClauseMarks::measured};
      } else if (role == WordRole::past) {
        flag = ClauseMarks::past;
        if (word(k) == "had") flag |= ClauseMarks::condition;
      } else if (role == WordRole::correction) {
        flag = ClauseMarks::correction;
      } else if (role == WordRole::modal && asker_named) {
        // "we want a height of 1.75 m": the asker's wish, unless it asks
        // ("I want the BMI of ...": the capability's words tell).
        flag = ClauseMarks::wish;
      }
      if (flag != 0) {
        // "a man 1.8 m tall who would weigh 90 kg": the wish is a clause of
        // its own; "the dosing rate should be 300 mg/day" is one clause.
        if (!of_value && (flag & (ClauseMarks::condition | ClauseMarks::past)) &&
            (role == WordRole::condition || subject_named || any_number != SIZE_MAX))
          flags[k] |= ClauseMarks::scope_start;
        for (size_t t = of_value ? a : k; t < b; ++t) flags[t] |= flag;
        k += width - 1;
        continue;
      }
      if (kind_at(k, K_QUESTION_VERB | K_ASKS)) asked = true;
      if (refers_to_subject(infos[k])) {
        subject_named = true;
        number = SIZE_MAX;
      }
      if (infos[k] && infos[k]->free && infos[k]->role == WordRole::asker)
        asker_named = true;
    }
    a = b + 1;
  }

  // A question asked of what would be ("what would the Larmor frequency be
  // at B = 3 T?", "... with TR doubled?"), of a case it sets against what is
  // ("... with V = 50 L instead?") or under a value it opens with ("With V
  // = 50 L, what is ...?"): the phrases of its values state its premises.
  for (const Sentence& s : sentences) {
    if (!s.by_word) continue;
    bool supposes = false;
    size_t asked_at = s.end;  // the question word
    for (size_t t = s.first; t < s.end; ++t) {
      const std::string_view w = word(t);
      if (asked_at == s.end && (w == "what" || w == "whats" || w == "how" || w == "which" ||
                                is_question_verb(w)))
        asked_at = t;
      if ((w == "would" && asked_at < t) || w == "instead") supposes = true;
    }
    for (size_t k = s.first; k < s.end; ++k) {
      const std::string_view w = word(k);
      if (!(w == "with" || w == "at" || w == "for" || w == "given" || w == "using" ||
            w == "when" || w == "after"))
        continue;
      if (!supposes && !(w == "with" && k == s.first && asked_at > k)) continue;
      size_t b = k;
      bool stated = false;
      // "at 6 h be if V were doubled": the condition is a premise of its own.
      while (b < s.end && !ends_clause(tokens, b) && !(b > k && conditional(words, infos, b))) {
        stated = stated || tokens[b].kind == TokenKind::Number ||
                 tokens[b].kind == TokenKind::List || listed(SUPPOSED_CHANGES, word(b));
        ++b;
      }
      constexpr uint32_t kOtherwise = ClauseMarks::elsewhere | ClauseMarks::theirs |
                                      ClauseMarks::askers | ClauseMarks::negated |
                                      ClauseMarks::premise | ClauseMarks::past |
                                      ClauseMarks::correction;
      if (!stated || (flags[k] & kOtherwise) != 0 || premise_tie(k, true) != Tie::tied) {
        k = b;
        continue;
      }
      flags[k] |= ClauseMarks::scope_start;
      for (size_t t = k; t < b; ++t) flags[t] |= ClauseMarks::premise;
      k = b;
    }
  }

  // "If she were obese, V would be 60 L.", "Had she been heavier, V would
  // have been 50 L.": what would be under a condition the question is not
  // asked under, in a sentence that does not ask, is no value of anything.
  // "In 2019, V was 50 L.", "On his last admission, V was 50 L.", "In the
  // old protocol we assumed V = 50 L.": a state of a time gone by, dated in
  // its sentence, is no value now.
  // A question asked of that time ("What was her BMI in 2019?", "what
  // would have been best?") reads it.
  // Only a year or a word of a time gone by dates a state ("before" where
  // it opens its sentence), and only in a sentence that does not ask.
  bool any_dated = false;
  for (size_t t = 0; t < n && !any_dated; ++t) {
    if (asking[t]) continue;
    any_dated = (flags[t] & ClauseMarks::year) != 0 ||
                (kind_at(t, K_DATED) &&
                 (word(t) != "before" || t == 0 || ends_sentence(tokens, t - 1)) &&
                 (word(t) != "old" || (flags[t] & ClauseMarks::age_word) == 0));
  }
  if (any_dated) {
    // Asked of a year, the states of that year read and those of another
    // year do not ("In 2015 he weighed 120 kg. ... What is his BMI in 2023?").
    bool asks_past = false;
    std::vector<std::string_view> asked_years;
    for (const Sentence& s : sentences) {
      for (size_t t = s.first; s.asks && t < s.end && t < n; ++t) {
        const std::string_view w = word(t);
        if ((flags[t] & ClauseMarks::year) != 0 && tokens[t].kind == TokenKind::Number)
          asked_years.push_back(tokens[t].text);
        asks_past = asks_past || w == "was" || w == "were" || w == "did" ||
                    (w == "have" && t > s.first && word(t - 1) == "would");
      }
    }
    if (!asked_years.empty()) asks_past = false;
    // Dated by its year, a state is of the subject as they were (a person or
    // pronoun in its sentence), or of a quantity the question states again
    // ("In 1999, TR was 2000 ms. TR = 500 ms."), or the question sets it
    // against now ("Now R0 = 1.6", "What is it now?"); "In 2020, R0 was 2.5
    // for COVID-19" is a fact to compute with.
    bool asks_now = false;
    for (const Sentence& s : sentences) {
      for (size_t t = s.first; t < s.end && t < n && !asks_now; ++t) {
        const std::string_view w = word(t);
        asks_now = w == "now" || w == "currently" || w == "today" || (s.asks && w == "after");
      }
    }
    auto valued_name = [&](size_t t) {
      return tokens[t].kind == TokenKind::Word && t + 1 < n &&
             (pairing_mark(tokens, t + 1).tokens != 0 || word(t + 1) == "was" ||
              word(t + 1) == "is" || word(t + 1) == "were" || word(t + 1) == "of" ||
              tokens[t + 1].kind == TokenKind::Number);
    };
    auto stated_again = [&](const Sentence& s) {
      for (size_t t = s.first; t < s.end && t < n; ++t) {
        if (!valued_name(t) || (infos[t] && infos[t]->free)) continue;
        for (size_t q = 0; q < n; ++q) {
          if ((q < s.first || q >= s.end) && word(q) == word(t) && valued_name(q)) return true;
        }
      }
      return false;
    };
    for (const Sentence& s : sentences) {
      if (s.asks || asks_past) continue;
      bool asked_year = false;
      for (size_t t = s.first; t < s.end && t < n && !asked_year; ++t) {
        asked_year =
            (flags[t] & ClauseMarks::year) != 0 && tokens[t].kind == TokenKind::Number &&
            std::find(asked_years.begin(), asked_years.end(), tokens[t].text) != asked_years.end();
      }
      if (asked_year) continue;
      bool personal = asks_now || !asked_years.empty();
      for (size_t t = s.first; t < s.end && t < n && !personal; ++t) {
        const Reference r = infos[t] ? infos[t]->reference : Reference::none;
        personal = person_at(t) != Person::none || r == Reference::he || r == Reference::she ||
                   r == Reference::they;
      }
      bool dated_by_year = false;
      for (size_t t = s.first; t < s.end && t < n && !dated_by_year; ++t)
        dated_by_year = (flags[t] & ClauseMarks::year) != 0;
      if (dated_by_year && !personal) personal = stated_again(s);
      // "last year", "last time": a time gone by; "the last dose", "at her
      // last check-up" are the latest there is.
      bool dated = s.first < n && word(s.first) == "before";
      for (size_t t = s.first; t < s.end && t < n && !dated; ++t) {
        const std::string_view w = word(t);
        const std::string_view next = t + 1 < n ? word(t + 1) : "";
        dated = ((flags[t] & ClauseMarks::year) != 0 && personal) ||
                (kind_at(t, K_DATED) && w != "last" && w != "old" && w != "before") ||
                (w == "last" &&
                 (next == "year" || next == "week" || next == "month" || next == "time" ||
                  next == "night" || next == "summer" || next == "winter")) ||
                (w == "old" && (flags[t] & ClauseMarks::age_word) == 0 && t + 1 < n &&
                 tokens[t + 1].kind == TokenKind::Word);
      }
      if (!dated) continue;
      // Asked of another year, the sentence's every value is of its own
      // year ("In 2024 she weighs 72 kg. ... What was her BMI in 2015?").
      const bool other_year = dated_by_year && !asked_years.empty();
      // A list that goes on from a dated value, or from the year that opens
      // the sentence ("In 2018, V = 50 L and k = 0.2 h^-1"), is of that
      // time too, until a word of now ("she now weighs 60 kg").
      bool carry = false;
      for (size_t a = s.first; a < s.end;) {
        size_t b = a;
        while (b < s.end && !ends_clause(tokens, b)) ++b;
        bool was = false, valued = false, now = false, dates = false;
        for (size_t t = a; t < b; ++t) {
          const std::string_view w = word(t);
          const bool value = (tokens[t].kind == TokenKind::Number &&
                              (flags[t] & ClauseMarks::year) == 0) ||
                             pairing_mark(tokens, t).tokens != 0;
          valued = valued || value;
          dates = dates || (flags[t] & ClauseMarks::year) != 0;
          now = now || kind_at(t, K_NOW);
          was = was || w == "assumed" || w == "supposed" || w == "estimated" ||
                (value && t > a &&
                 (word(t - 1) == "was" || word(t - 1) == "were" || word(t - 1) == "weighed"));
        }
        const bool negate = was || (valued && !now && (carry || other_year));
        if (negate)
          for (size_t t = a; t < b; ++t) flags[t] |= ClauseMarks::negated;
        // "In 2018," alone opens what follows.
        carry = !now && (negate || (a == s.first && dates && !valued));
        a = b + 1;
      }
    }
  }

  // "... asked what it would be if V were 60 L.": the condition too.
  for (const Sentence& s : sentences) {
    if (s.asks || (present & K_MODAL) == 0) continue;
    bool modal = false;
    for (size_t k = s.first; k < s.end && k < n && !modal; ++k) modal = kind_at(k, K_MODAL);
    if (!modal) continue;
    bool against = false, would = false;
    for (size_t k = s.first; k < s.end && k < n; ++k) {
      // "Even if V were 50 L, the concentration would be above 2 mg/L": what
      // holds either way.
      if (word(k) == "if" && (flags[k] & ClauseMarks::premise) == 0 && !hedging_if(tokens, k) &&
          !(k > 0 && word(k - 1) == "even")) {
        size_t b = k;
        while (b < n && !ends_clause(tokens, b)) ++b;
        against = against || counterfactual(words, tokens, k, b);
      }
      if (word(k) == "had" && k == s.first && k + 2 < s.end && is_participle(word(k + 2)))
        against = true;
      // "Were she obese, ...", "Should she be obese, ...".
      if ((word(k) == "were" || word(k) == "should") && k == s.first && k + 1 < s.end &&
          tokens[k + 1].kind == TokenKind::Word)
        against = true;
      would = would || word(k) == "would" || word(k) == "could" || word(k) == "might";
    }
    // "V could be 60 L.", "He should have received 1 g IV.": what may be or
    // should have been, which is not.
    for (size_t k = s.first; k < s.end && k + 1 < n && !against; ++k) {
      const std::string_view w = word(k), next = word(k + 1);
      // "It may be assumed that V = 40 L" permits.
      const bool may_be = (w == "could" || w == "might" || w == "may") && next == "be" &&
                          !(k + 2 < n && is_participle(word(k + 2)));
      const bool should_have = (w == "should" || w == "would" || w == "could") &&
                               next == "have" && k + 2 < n && is_participle(word(k + 2));
      if (!(may_be || should_have) || (flags[k] & ClauseMarks::premise) != 0) continue;
      size_t a = k, b = k;
      while (a > s.first && !ends_clause(tokens, a - 1)) --a;
      while (b < s.end && !ends_clause(tokens, b)) ++b;
      for (size_t t = a; t < b; ++t) flags[t] |= ClauseMarks::negated;
      k = b;
    }
    if (!against || !would) continue;
    bool would_before = false;  // "asked what it would be if V were 60 L"
    for (size_t k = s.first; k < s.end && k < n; ++k) {
      const bool modal = word(k) == "would" || word(k) == "could" || word(k) == "might";
      const bool condition = (word(k) == "if" && !hedging_if(tokens, k) && would_before) ||
                             (word(k) == "had" && k == s.first && would_before);
      would_before = would_before || modal;
      if (!(modal || condition) || (flags[k] & ClauseMarks::premise) != 0) continue;
      size_t a = k, b = k;
      // The consequence is its whole clause ("V would be 60 L"); a
      // condition runs from its word.
      if (modal)
        while (a > s.first && !ends_clause(tokens, a - 1)) --a;
      while (b < s.end && !ends_clause(tokens, b)) ++b;
      // "If I were you, I would compute it with a = 0.7": a request.
      bool requests = false;
      for (size_t t = a; t < b && modal; ++t) requests = requests || is_question_verb(word(t));
      if (!requests)
        for (size_t t = a; t < b; ++t) flags[t] |= ClauseMarks::negated;
      k = b;
    }
  }
  for (const uint32_t f : flags) marks.all |= f;
  return marks;
}

}  // namespace jx::ask
