// The words free phrasing may write beside the value of each input of a
// capability, made once per procedure when the search index is built.
#include <algorithm>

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

}  // namespace

bool is_free_word(std::string_view word) {
  return listed(LINKING_WORDS, word) || listed(PREPOSITION_WORDS, word) ||
         listed(NEUTRAL_WORDS, word);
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
    // "Vrest" for V_rest, and "gK max" for gK_max.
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
    for (const EverydayStems& e : everyday_stems()) {
      if (!ties_to(*e.entry, e.meaning, in, meaning, words)) continue;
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
    for (size_t p = 0; p + 1 < meaning_tokens.size(); ++p) {
      if (!is_word(meaning_tokens[p], "in")) continue;
      if (const auto unit = read_stated_unit(meaning_tokens, p)) iw.units.push_back(unit->text);
    }
    cw.inputs.push_back(std::move(iw));
  }
  // A word of the name that is an input's own or a choice's stays that
  // input's or choice's: "mass" of "body mass index" names the body mass,
  // not a height; "three" of "three-element" a model.
  StringSet taken;
  for (const InputClauseWords& iw : cw.inputs) {
    for (const std::string& w : iw.own) taken.insert(w);
  }
  for (const InputSpec& in : procedure.inputs) {
    for (const std::string& choice : in.choices) {
      for (const std::string& piece : phrase_words(choice)) taken.insert(stem_word(piece));
    }
  }
  // The words of the results' meanings that are no input's: a clause that
  // opens with them asks ("..., concentration at 10 h").
  for (const OutputSpec& out : procedure.outputs) {
    for (std::string& w : content_words(out.meaning)) {
      if (!taken.contains(std::string_view(w))) cw.results.insert(std::move(w));
    }
  }
  std::erase_if(cw.name,
                [&taken](const std::string& w) { return taken.contains(std::string_view(w)); });
  return cw;
}

}  // namespace jx::ask
