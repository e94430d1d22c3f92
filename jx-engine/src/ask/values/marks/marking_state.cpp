// What the marking passes know of a question before they mark: each word's
// kinds, the ends of clauses and sentences, the sentences and which of them
// ask; and the readings of a word or a phrase that several passes make
// (whom a word names, a state word's role).
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

#include "jx/question_words.h"  // is_question_verb
#include "jx/units.h"
#include "marking.h"

namespace jx::ask::marking {

namespace {

// The end of a sentence: after it, a clause about someone else is over.
bool ends_sentence(const std::vector<Token>& tokens, size_t k) {
  const Token& t = tokens[k];
  if (t.kind != TokenKind::Symbol || t.text.size() != 1) return false;
  const char c = t.text[0];
  if (c == ';') return true;
  if (c != '.' && c != '?' && c != '!') return false;
  return k + 1 >= tokens.size() ||
         (tokens[k + 1].space_before && tokens[k + 1].kind != TokenKind::Number);
}

// An open table of 512 slots (about 80 words): a word's slot by its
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
    add(ARM_NOUNS, K_ARM);
    add(DOUBTING_WORDS, K_DOUBT);
    add(REFUTING_WORDS, K_REFUTE);
    add(std::array<std::string_view, 6>{"sorry", "meant", "mean", "make", "oops", "correction"},
        K_CORRECT);
  }
  uint32_t find(std::string_view w) const {
    if (w.empty()) return 0;
    for (size_t i = slot(w);; i = (i + 1) % kSlots) {
      if (slots_[i].word.empty()) return 0;
      if (slots_[i].word == w) return slots_[i].kinds;
    }
  }

 private:
  static constexpr size_t kSlots = 512;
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

// Whether the sentence [first, k) asks by its words: "what", "how" or a
// question verb anywhere, "which" opening a clause; not a question told
// ("I asked my colleague what it would be").
bool asks_by_word(const MarkingState& st, size_t first, size_t k) {
  bool by_word = false;
  for (size_t t = first; t < k && !by_word; ++t) {
    if ((st.kinds[t] & (K_ASKS | K_QUESTION_VERB)) == 0) continue;
    const std::string& w = st.words[t];
    const bool opens = t == first || st.ends_clause_at(t - 1);
    by_word = w == "what" || w == "whats" || w == "how" ||
              (opens && (w == "which" || (st.kinds[t] & K_QUESTION_VERB) != 0));
    for (size_t b = t; by_word && b-- > first && b + 4 > t;)
      by_word = (st.kinds[b] & K_WHETHER_LEAD) == 0;
  }
  return by_word;
}

// A heading names something of the pack's before its colon ("Basal
// metabolic rate: he weighs ..."); "The girl: age 26" names a person only.
void read_heading(const MarkingState& st, Sentence& s) {
  const auto& tokens = st.tokens;
  bool colon = false;
  for (size_t t = s.first; t < s.end && !s.asks && !colon; ++t) colon = is_symbol(tokens[t], ":");
  bool known = false;
  for (size_t t = s.first; t < s.end && colon; ++t) {
    if (is_symbol(tokens[t], ":")) {
      s.heads = t > s.first && known;
      s.head_end = t;
      break;
    }
    if (tokens[t].kind != TokenKind::Word && !is_symbol(tokens[t], "-")) break;
    const WordInfo* info = st.infos[t];
    if (tokens[t].kind == TokenKind::Word &&
        !(info && (info->free || info->person != PersonKind::none)) && st.index &&
        (st.index->labels.stems.contains(std::string_view(st.stems[t])) ||
         st.index->term_ids.contains(std::string_view(st.stems[t]))))
      known = true;
  }
}

std::vector<Sentence> read_sentences(const MarkingState& st) {
  std::vector<Sentence> out;
  size_t first = 0;
  for (size_t k = 0; k <= st.n; ++k) {
    if (k < st.n && !st.ends_sentence_at(k)) continue;
    Sentence s{first, k, false, false};
    s.by_word = asks_by_word(st, first, k);
    s.asks = s.by_word || (k < st.n && is_symbol(st.tokens[k], "?"));
    read_heading(st, s);
    if (k > first) out.push_back(s);
    first = k + 1;
  }
  return out;
}

Person person_of(const WordInfo* info) { return info ? info->person : Person::none; }

}  // namespace

uint32_t word_kinds(std::string_view w) {
  static const WordKindTable table;
  return table.find(w);
}

MarkingState::MarkingState(const std::vector<Token>& tokens_,
                           const std::vector<std::string>& words_,
                           const std::vector<std::string>& stems_, const Infos& infos_,
                           const SearchIndex* index_, std::vector<uint32_t>& flags_)
    : tokens(tokens_),
      words(words_),
      stems(stems_),
      infos(infos_),
      index(index_),
      n(tokens_.size()),
      flags(flags_),
      kinds(n, 0),
      clause_mark(n, 0),
      sentence_mark(n, 0),
      clause_end_of(n, 0),
      word_run_end(n, 0),
      valued_before(n, 0),
      sentence_of(n, 0),
      asking(n, 0) {
  bool value_seen = false;  // in the sentence so far
  for (size_t t = 0; t < n; ++t) {
    if (tokens[t].kind == TokenKind::Word) present |= kinds[t] = word_kinds(words[t]);
    clause_mark[t] = ends_clause(tokens, t);
    sentence_mark[t] = ends_sentence(tokens, t);
    if (t > 0 && sentence_mark[t - 1]) value_seen = false;
    valued_before[t] = value_seen;
    value_seen = value_seen || valued(t);
  }
  for (size_t t = n; t-- > 0;) {
    const bool last = t + 1 == n;
    clause_end_of[t] = clause_mark[t] ? static_cast<uint32_t>(t)
                       : last         ? static_cast<uint32_t>(n)
                                      : clause_end_of[t + 1];
    word_run_end[t] = tokens[t].kind != TokenKind::Word ? static_cast<uint32_t>(t)
                      : last                            ? static_cast<uint32_t>(n)
                                                        : word_run_end[t + 1];
  }
  sentences = read_sentences(*this);
  for (uint32_t i = 0; i < sentences.size(); ++i) {
    const Sentence& s = sentences[i];
    for (size_t t = s.first; t <= s.end && t < n; ++t) sentence_of[t] = i;
    for (size_t t = s.first; t < s.end && t < n; ++t) asking[t] = s.asks;
  }
  for (const Sentence& s : sentences) {
    if (s.asks) asked.push_back(&s);
  }
  for (const Sentence& s : sentences) {
    if (s.heads) asked.push_back(&s);
  }
}

bool MarkingState::owner_form(size_t k) const {
  const Token& t = tokens[k];
  const std::string& lower = t.lower;
  return t.kind == TokenKind::Word && lower.size() > 2 &&
         (lower.ends_with("'s") || lower.ends_with("’s"));
}

bool MarkingState::asks_word(size_t t) const {
  const std::string_view w = word(t);
  return w == "what" || w == "whats" || w == "how" || w == "which" || is_question_verb(w);
}

Person MarkingState::person_at(size_t p) const {
  if (p >= n) return Person::none;
  // "a relative permeability", "relative risk": an adjective before a
  // word of no table.
  if (word(p) == "relative" && p + 1 < n && tokens[p + 1].kind == TokenKind::Word && !infos[p + 1])
    return Person::none;
  const Person found = person_of(infos[p]);
  if (found != Person::none) return found;
  if (owner_form(p)) {
    const std::string_view w = word(p);
    return person_of(word_info(w.substr(0, w.size() - 1)));
  }
  return found;
}

std::string_view MarkingState::noun_of(size_t p) const {
  // The word without apostrophes: "son's" is "sons", a plural of a table
  // of its own, yet the noun is "son".
  const std::string_view w = word(p);
  return owner_form(p) ? w.substr(0, w.size() - 1) : w;
}

size_t MarkingState::owned_noun(size_t k) const {
  for (size_t p = k + 1; p < n && p <= k + 5 && !ends_clause_at(p); ++p) {
    const Token& t = tokens[p];
    if (t.kind != TokenKind::Word) continue;
    const std::string_view w = word(p);
    if (person_at(p) != Person::none) return p;
    if (is_stop_word(w) || (infos[p] && infos[p]->free) || leads_noun(t, w)) continue;
    return p;
  }
  return SIZE_MAX;
}

bool MarkingState::names_no_input(size_t p) const {
  if (!index || person_at(p) != Person::none) return false;
  // "her goal is 60 kg": the subject's goal.
  if (listed(TARGET_WORDS, word(p))) return false;
  if (infos[p] && !infos[p]->thing) return false;
  const std::string_view stem = stems[p];
  return !index->labels.stems.contains(stem) && !index->term_ids.contains(stem);
}

bool MarkingState::labels_after_value(size_t from, size_t k) const {
  // A word ends no clause: the colon is the first token after the words.
  const size_t colon = k + 1 < n ? word_run_end[k + 1] : n;
  if (colon >= n || !is_symbol(tokens[colon], ":")) return false;
  return valued_before[from] != 0;
}

size_t MarkingState::phrase_start(size_t k) const {
  while (k > 0 && leads_noun(tokens[k - 1], word(k - 1)) && !ends_clause_at(k - 1)) --k;
  return k;
}

bool MarkingState::object_pronoun(size_t k) const {
  if (k + 1 >= n || tokens[k + 1].kind != TokenKind::Word) return true;
  constexpr std::string_view kAfterObject[] = {"this",  "that",      "at", "on",    "in",   "for",
                                               "to",    "with",      "by", "from",  "and",  "or",
                                               "today", "yesterday", "as", "again", "twice"};
  return std::find(std::begin(kAfterObject), std::end(kAfterObject), words[k + 1]) !=
         std::end(kAfterObject);
}

std::pair<WordRole, size_t> MarkingState::state_role(size_t k) const {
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

bool MarkingState::conditional(size_t t) const {
  if (std::string_view(words[t]) == "if") return true;
  return infos[t] &&
         (infos[t]->state == WordRole::condition || infos[t]->state == WordRole::premise);
}

bool MarkingState::counterfactual(size_t k, size_t b) const {
  for (size_t t = k + 1; t < b; ++t) {
    if (valued(t)) return false;
    const std::string_view w = words[t];
    if (w == "were" || w == "was" || w == "had" || w == "would" || w == "could" || w == "might" ||
        w == "should" || (w.size() > 3 && w.ends_with("ed")))
      return true;
    // The past of the verbs people write of a body or a dose: "if he got".
    constexpr std::string_view kPast[] = {"got",  "took", "gave", "became", "grew", "lost",
                                          "fell", "rose", "went", "came",   "ate",  "kept"};
    if (std::find(std::begin(kPast), std::end(kPast), w) != std::end(kPast)) return true;
  }
  return false;
}

bool MarkingState::someone_else(Person later, std::string_view later_word) const {
  if (later_word == subject.word) return false;
  // "a 30-year-old patient ... a 20 year old child": a child of a grown
  // subject is someone else.
  if (later == Person::young) return subject.person != Person::young;
  // "the BMR of her father: 70 years, male": the relation's own sex.
  if (subject.person == Person::relation && subject.sex != Reference::none &&
      (later == Person::male || later == Person::female))
    return (later == Person::male) != (subject.sex == Reference::he);
  if (later == Person::generic || subject.person == Person::generic)
    return later == Person::relation;
  if (later == Person::relation) return true;
  return later != subject.person;
}

bool is_participle(std::string_view w) {
  if (w.size() > 3 && w.ends_with("ed")) return true;
  constexpr std::string_view kIrregular[] = {"been",  "grown", "lost",   "gained", "become",
                                             "taken", "given", "fallen", "risen",  "gone",
                                             "had",   "got",   "gotten", "done",   "made"};
  return std::find(std::begin(kIrregular), std::end(kIrregular), w) != std::end(kIrregular);
}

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

}  // namespace jx::ask::marking
