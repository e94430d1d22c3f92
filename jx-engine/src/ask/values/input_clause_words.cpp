// The words free phrasing may write beside the value of each input of a
// capability, made once per procedure when the search index is built.
#include <algorithm>
#include <unordered_map>

#include "../capability_read.h"  // input_bit
#include "jx/capability_reading.h"
#include "jx/input_text.h"       // lower_case_text
#include "jx/question_values.h"  // read_stated_unit
#include "jx/question_words.h"

namespace jx::ask {

namespace {

// A bracketed part of a meaning that remarks on the input rather than names
// it: a default ("default: the proton"), a condition ("three-element model
// only", "> 0"), a range ("1 to 30"), an example or the unit to use.
bool is_remark(std::string_view inner) {
  for (const Token& t : tokenize(lower_case_text(inner))) {
    switch (t.kind) {
      case TokenKind::Number:
      case TokenKind::List:
        return true;
      case TokenKind::Symbol:
        if (t.text == "<" || t.text == ">" || t.text == "=") return true;
        break;
      case TokenKind::Word:
        if (t.lower == "default" || t.lower == "only" || t.lower == "or" || t.lower == "unit")
          return true;
        break;
    }
  }
  return false;
}

// The meaning with its remarks left out (a blank in place of each).
std::string without_remarks(std::string_view meaning) {
  std::string out;
  out.reserve(meaning.size());
  size_t i = 0;
  while (i < meaning.size()) {
    if (meaning[i] == '(') {
      size_t j = i + 1;
      int depth = 1;
      for (; j < meaning.size(); ++j) {
        if (meaning[j] == '(') ++depth;
        if (meaning[j] == ')' && --depth == 0) break;
      }
      if (j < meaning.size() && is_remark(meaning.substr(i + 1, j - i - 1))) {
        out += ' ';
        i = j + 1;
        continue;
      }
    }
    out += meaning[i++];
  }
  return out;
}

// The range a bracketed remark states before any ";": "1 to 30", "0 < p <
// 1", "0 < fu <= 1", "> 0". Nothing else changes the input's range.
void read_range(InputClauseWords& iw, std::string_view inner) {
  std::vector<Token> t;
  for (Token& tok : tokenize(inner)) {
    if (is_symbol(tok, ";")) break;
    t.push_back(std::move(tok));
  }
  auto number = [&](size_t k) { return k < t.size() && t[k].kind == TokenKind::Number; };
  auto less = [&](size_t k) {
    if (k >= t.size() || t[k].kind != TokenKind::Symbol) return 0;
    if (t[k].text == "<") return k + 1 < t.size() && is_symbol(t[k + 1], "=") ? 2 : 1;
    if (t[k].text == "<=" || t[k].text == "≤") return 3;
    return 0;
  };
  // "<" then "=" is "<=": two tokens; "<=" or "≤" written as one: one.
  auto width = [&](int mark) { return mark == 2 ? 2 : 1; };
  if (t.size() == 3 && number(0) && is_word(t[1], "to") && number(2)) {
    iw.low = t[0].value;
    iw.high = t[2].value;
    return;
  }
  if (number(0)) {
    const int first = less(1);
    if (first == 0) return;
    const size_t name = 1 + static_cast<size_t>(width(first));
    if (name >= t.size() || t[name].kind != TokenKind::Word) return;
    const int second = less(name + 1);
    const size_t high = name + 1 + static_cast<size_t>(width(second));
    if (second == 0 || !number(high) || high + 1 != t.size()) return;
    iw.low = t[0].value;
    iw.low_open = first == 1;
    iw.high = t[high].value;
    iw.high_open = second == 1;
    return;
  }
  if (t.size() == 2 && is_symbol(t[0], ">") && number(1)) {
    iw.low = t[1].value;
    iw.low_open = true;
  }
}

// The range the first bracketed remark of a meaning states.
void read_meaning_range(InputClauseWords& iw, std::string_view meaning) {
  const size_t open = meaning.find('(');
  const size_t close = meaning.find(')', open);
  if (open == std::string_view::npos || close == std::string_view::npos) return;
  read_range(iw, meaning.substr(open + 1, close - open - 1));
}

// A mark that ends a clause or a sentence: never an item of a run.
bool ends_clause(std::string_view text) {
  return text.size() == 1 &&
         std::string_view(",;:.?!()[]{}").find(text[0]) != std::string_view::npos;
}

// The runs of an input's meaning or symbol, filed as that input's.
void add_runs(CapabilityClauseWords& cw, uint32_t input, const std::vector<Token>& tokens) {
  for (auto& run : label_runs(tokens, ends_clause, cw.run_at, cw.runs.size()))
    cw.runs.push_back({input, std::move(run)});
}

// The everyday words with the stems of the word and of its meaning word.
struct EverydayStems {
  const EverydayWord* entry;
  std::string word, meaning;
};

const std::vector<EverydayStems>& everyday_stems() {
  static const std::vector<EverydayStems> stems = [] {
    std::vector<EverydayStems> out;
    for (const EverydayWord& e : EVERYDAY_WORDS)
      out.push_back({&e, stem_word(e.word), e.meaning.empty() ? "" : stem_word(e.meaning)});
    return out;
  }();
  return stems;
}

// The words of `phrase` written in a row among `words`.
bool holds_phrase(const std::vector<std::string_view>& words, std::string_view phrase) {
  std::vector<std::string_view> items;
  for (size_t at = 0; at <= phrase.size();) {
    const size_t cut = std::min(phrase.find(' ', at), phrase.size());
    items.push_back(phrase.substr(at, cut - at));
    at = cut + 1;
  }
  if (items.size() > words.size()) return false;
  for (size_t k = 0; k + items.size() <= words.size(); ++k) {
    if (std::equal(items.begin(), items.end(), words.begin() + static_cast<std::ptrdiff_t>(k)))
      return true;
  }
  return false;
}

// The everyday word may introduce the input: of its kind, and with its
// meaning word among the meaning's (a phrase of several, in a row among
// its words: "with the outcome" is not "without the outcome").
bool ties_to(const EverydayWord& e, std::string_view meaning_stem, const InputSpec& input,
             const StringSet& meaning, const std::vector<std::string_view>& words) {
  if (e.kind.empty() && e.meaning.empty()) return false;
  if (!e.kind.empty() && e.kind != input.kind) return false;
  if (e.meaning.find(' ') != std::string_view::npos) return holds_phrase(words, e.meaning);
  return e.meaning.empty() || meaning.contains(meaning_stem);
}

// The first word of a meaning and the rest of its content stems: "events
// in the treated group" is "events" of {treated, group}.
std::pair<std::string, std::vector<std::string>> head_and_group(std::string_view meaning) {
  std::vector<std::string> words = content_words(without_remarks(meaning));
  if (words.empty()) return {};
  std::string head = std::move(words.front());
  words.erase(words.begin());
  std::sort(words.begin(), words.end());
  return {std::move(head), std::move(words)};
}

// The integer inputs that count in a group ("events ...") and those that
// give its size ("size of ...", "number of ..."), paired by the group their
// meanings name.
void add_count_totals(CapabilityClauseWords& cw, const Procedure& procedure) {
  const std::vector<InputSpec>& inputs = procedure.inputs;
  std::vector<std::pair<std::string, std::vector<std::string>>> heads(inputs.size());
  for (size_t c = 0; c < inputs.size(); ++c) {
    if (inputs[c].type == "integer") heads[c] = head_and_group(inputs[c].meaning);
  }
  for (size_t c = 0; c < inputs.size(); ++c) {
    const auto& [head, group] = heads[c];
    if (group.empty() || !listed(COUNT_WORDS, head)) continue;
    for (size_t t = 0; t < inputs.size(); ++t) {
      if (t != c && heads[t].second == group && listed(TOTAL_WORDS, heads[t].first))
        cw.count_totals.emplace_back(static_cast<uint32_t>(c), static_cast<uint32_t>(t));
    }
  }
}

// The word texts of a meaning outside its brackets, from its tokens: "events
// in group 2 (reference)" is "events in group 2".
std::vector<std::string> meaning_words(const std::vector<Token>& tokens) {
  std::vector<std::string> out;
  int depth = 0;
  for (const Token& t : tokens) {
    if (is_symbol(t, "(")) ++depth;
    if (is_symbol(t, ")") && depth > 0) --depth;
    if (depth == 0 && (t.kind == TokenKind::Word || t.kind == TokenKind::Number))
      out.push_back(t.lower);
  }
  return out;
}

// Pairs of inputs of one type and kind whose meanings are word for word the
// same but for "1" and "2", or "first" and "second" (`words`: each input's
// meaning_words).
void add_group_pairs(CapabilityClauseWords& cw, const Procedure& procedure,
                     const std::vector<std::vector<std::string>>& words) {
  const std::vector<InputSpec>& inputs = procedure.inputs;
  auto group = [](const std::string& a, const std::string& b) {
    return (a == "1" && b == "2") || (a == "first" && b == "second");
  };
  for (size_t i = 0; i < inputs.size(); ++i) {
    for (size_t j = 0; j < inputs.size(); ++j) {
      if (i == j || inputs[i].type != inputs[j].type || inputs[i].kind != inputs[j].kind ||
          words[i].size() != words[j].size())
        continue;
      size_t differ = 0;
      bool grouped = false;
      for (size_t w = 0; w < words[i].size(); ++w) {
        if (words[i][w] == words[j][w]) continue;
        ++differ;
        grouped = group(words[i][w], words[j][w]);
      }
      if (differ == 1 && grouped)
        cw.group_pairs.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(j));
    }
  }
}

// The inputs of the subject's own condition, of its age, the targets and the
// fractions, by the words of the input's meaning (outside its remarks).
void note_state_input(CapabilityClauseWords& cw, size_t i,
                      const std::vector<std::string_view>& words) {
  static const std::vector<std::vector<std::string>> openings = [] {
    std::vector<std::vector<std::string>> out;
    for (std::string_view state : SUBJECT_STATE_MEANINGS) out.push_back(phrase_words(state));
    return out;
  }();
  for (const std::vector<std::string>& opening : openings) {
    if (words.size() < opening.size() || !std::equal(opening.begin(), opening.end(), words.begin()))
      continue;
    cw.state_inputs |= input_bit(i);
    if (opening.size() == 1 && opening[0] == "age") cw.age_inputs |= input_bit(i);
  }
  if (std::any_of(words.begin(), words.end(),
                  [](std::string_view w) { return listed(TARGET_WORDS, w); }))
    cw.target_inputs |= input_bit(i);
  if (std::any_of(words.begin(), words.end(),
                  [](std::string_view w) { return listed(FRACTION_MEANINGS, w); }))
    cw.fraction_inputs |= input_bit(i);
}

using WordInfoMap = std::unordered_map<std::string, WordInfo, TextHash, std::equal_to<>>;

const WordInfoMap& word_infos() {
  static const WordInfoMap map = [] {
    WordInfoMap m;
    auto add_free = [&m](const auto& table) {
      for (const TableWord& t : table) {
        WordInfo& info = m[std::string(t.word)];
        info.free = true;
        info.role = t.role;
      }
    };
    add_free(LINKING_WORDS);
    add_free(PREPOSITION_WORDS);
    add_free(NEUTRAL_WORDS);
    for (const TableWord& t : QUALIFIER_WORDS) {
      WordInfo& info = m[std::string(t.word)];
      info.qualifier = true;
      if (!info.free) info.role = t.role;
    }
    for (const EverydayWord& e : EVERYDAY_WORDS) {
      WordInfo& info = m[std::string(e.word)];
      info.everyday.push_back(&e);
      if (e.role != WordRole::plain) info.everyday_role = e.role;
    }
    // The people: the subjects of the neutral words, then those of the
    // subject's.
    for (const TableWord& t : NEUTRAL_WORDS) {
      if (t.role != WordRole::subject) continue;
      PersonKind& kind = m[std::string(t.word)].person;
      kind = t.word == "man" || t.word == "male"       ? PersonKind::male
             : t.word == "woman" || t.word == "female" ? PersonKind::female
             : t.word == "child"                       ? PersonKind::young
                                                       : PersonKind::generic;
    }
    for (std::string_view w : RELATION_NOUNS) {
      PersonKind& kind = m[std::string(w)].person;
      kind = w == "men" || w == "boy" || w == "gentleman"  ? PersonKind::male
             : w == "women" || w == "girl" || w == "lady" ? PersonKind::female
                                                           : PersonKind::relation;
    }
    // The wishes, conditions and levels measured: the neutral words' own
    // ("would", "if", "was"), then the rest.
    for (const TableWord& t : NEUTRAL_WORDS) {
      if (t.role == WordRole::modal || t.role == WordRole::condition ||
          t.role == WordRole::measured || t.role == WordRole::premise)
        m[std::string(t.word)].state = t.role;
    }
    for (const TableWord& t : STATE_WORDS) m[std::string(t.word)].state = t.role;
    for (const WordPair& p : STATE_PAIRS) m[std::string(p.first)].pair_first = true;
    for (std::string_view w : OTHER_WORDS) m[std::string(w)].other = true;
    for (std::string_view w : THING_NOUNS) m[std::string(w)].thing = true;
    for (std::string_view w : EVENT_WORDS) m[std::string(w)].event = true;
    for (std::string_view w : YEAR_LEADS) m[std::string(w)].year_lead = true;
    for (std::string_view w : MONTHS) m[std::string(w)].month = true;
    for (std::string_view w : COUNT_NOUNS) m[std::string(w)].count = true;
    for (const PronounWord& p : PRONOUN_WORDS) m[std::string(p.word)].reference = p.reference;
    for (const PronounWord& p : SEXED_RELATIONS) m[std::string(p.word)].sex = p.reference;
    for (std::string_view w : EVENT_PART_WORDS) m[std::string(w)].sample_part = 1;
    for (std::string_view w : CENSORED_PART_WORDS) m[std::string(w)].sample_part = 2;
    return m;
  }();
  return map;
}

}  // namespace

const WordInfo* word_info(std::string_view word) {
  const WordInfoMap& m = word_infos();
  auto it = m.find(word);
  return it == m.end() ? nullptr : &it->second;
}

bool is_free_word(std::string_view word) {
  const WordInfo* info = word_info(word);
  return info && info->free;
}

// The name's words that are words: the "x2" of "2x2" is none.
void add_name_words(StringSet& set, std::string_view text) {
  for (std::string& w : content_words(text)) {
    if (std::none_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; }))
      set.insert(std::move(w));
  }
}

CapabilityClauseWords capability_clause_words(const Procedure& procedure) {
  CapabilityClauseWords cw;
  add_name_words(cw.name, procedure.name);
  std::string topic = procedure.topic;
  std::replace(topic.begin(), topic.end(), '_', ' ');
  add_name_words(cw.name, topic);
  for (const std::string& k : procedure.keywords) add_name_words(cw.name, k);

  cw.inputs.reserve(procedure.inputs.size());
  std::vector<std::vector<std::string>> group_words;  // each meaning's words, brackets aside
  group_words.reserve(procedure.inputs.size());
  for (size_t i = 0; i < procedure.inputs.size(); ++i) {
    const InputSpec& in = procedure.inputs[i];
    InputClauseWords iw;
    // content_words of the meaning without its remarks, from tokens made once.
    const std::vector<Token> named = tokenize(lower_case_text(without_remarks(in.meaning)));
    std::string text;
    for (const Token& t : named) {
      if (t.kind != TokenKind::Word) continue;
      if (!text.empty()) text += ' ';
      text += t.lower;
    }
    for (std::string& w : content_words(text)) {
      // "cut-off" is also written "cutoff".
      if (w.find('-') != std::string::npos) {
        std::string joined = w;
        std::erase(joined, '-');
        iw.own.insert(stem_word(joined));
      }
      iw.own.insert(std::move(w));
    }
    iw.score = input_words(in);
    const std::string symbol = lower_case_text(in.symbol);
    for (const std::string& piece : split_stems(symbol, '_')) {
      if (!piece.empty()) iw.own.insert(piece);
    }
    // The symbol as written ("if n_c were 100"), "Vrest" for V_rest, and
    // "gK max" for gK_max.
    if (symbol.find('_') != std::string::npos) iw.own.insert(stem_word(symbol));
    std::string joined = symbol;
    std::erase(joined, '_');
    iw.own.insert(stem_word(joined));
    if (symbol.find('_') != std::string::npos) {
      std::string spaced = symbol;
      std::replace(spaced.begin(), spaced.end(), '_', ' ');
      add_runs(cw, static_cast<uint32_t>(i), tokenize(spaced));
    }
    const StringSet meaning = iw.score;  // the meaning's words and the symbol's pieces
    std::vector<std::string_view> words;
    for (const Token& t : named) {
      if (t.kind == TokenKind::Word) words.push_back(t.lower);
    }
    note_state_input(cw, i, words);
    for (const EverydayStems& e : everyday_stems()) {
      if (!ties_to(*e.entry, e.meaning, in, meaning, words)) continue;
      if (!iw.own.contains(std::string_view(e.word))) iw.tied.insert(e.word);
      iw.own.insert(e.word);
      if (e.meaning.empty()) continue;
      iw.score.insert(e.word);
      // A number's words are scored piece by piece: "non-cases" as "non", "case".
      if (e.word.find('-') != std::string::npos) {
        for (const std::string& piece : split_stems(e.word, '-')) {
          if (!piece.empty() && !is_stop_word(piece)) iw.score.insert(piece);
        }
      }
    }
    add_runs(cw, static_cast<uint32_t>(i), named);
    const std::vector<Token> meaning_tokens = tokenize(in.meaning);
    group_words.push_back(meaning_words(meaning_tokens));
    for (size_t p = 0; p + 1 < meaning_tokens.size(); ++p) {
      if (!is_word(meaning_tokens[p], "in")) continue;
      if (const auto unit = read_stated_unit(meaning_tokens, p)) iw.units.push_back(unit->text);
    }
    if (in.type == "number" || in.type == "integer") read_meaning_range(iw, in.meaning);
    cw.inputs.push_back(std::move(iw));
  }
  // A word of the name that is an input's own or a choice's stays that
  // input's or choice's: "mass" of "body mass index" names the body mass,
  // not a height; "three" of "three-element" a model.
  StringSet taken;
  for (const InputClauseWords& iw : cw.inputs) {
    for (const std::string& w : iw.own) taken.insert(w);
  }
  cw.choice_words.resize(procedure.inputs.size());
  for (size_t c = 0; c < procedure.inputs.size(); ++c) {
    for (const std::string& choice : procedure.inputs[c].choices) {
      cw.choice_words[c].push_back(phrase_words(choice));
      for (const std::string& piece : cw.choice_words[c].back()) taken.insert(stem_word(piece));
    }
  }
  // The words of the results' meanings that are no input's: a clause that
  // opens with them asks ("..., concentration at 10 h").
  // So do a result's symbol and its pieces ("m, h, n at -50 mV" for m_inf,
  // h_inf and n_inf).
  for (const OutputSpec& out : procedure.outputs) {
    std::vector<std::string> words = content_words(out.meaning);
    for (std::string& piece : split_stems(lower_case_text(out.symbol), '_')) {
      if (!piece.empty()) words.push_back(std::move(piece));
    }
    for (std::string& w : words) {
      if (!taken.contains(std::string_view(w))) cw.results.insert(std::move(w));
    }
  }
  std::erase_if(cw.name,
                [&taken](const std::string& w) { return taken.contains(std::string_view(w)); });
  add_count_totals(cw, procedure);
  add_group_pairs(cw, procedure, group_words);
  for (size_t c = 0; c < cw.inputs.size(); ++c) {
    for (const std::string& w : cw.inputs[c].own) cw.owners[w] |= input_bit(c);
  }
  return cw;
}

}  // namespace jx::ask
