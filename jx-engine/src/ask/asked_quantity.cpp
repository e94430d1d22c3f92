// The asked quantity of a reading: its target output with the doubts about
// it, and the bonus for how well the asked words fit that output, with the
// doubts when they point at an input, a symbol or words the capability
// does not know.
#include "capability_read.h"
#include "jx/input_text.h"  // lower_case_text
#include "jx/utf8.h"

namespace jx::ask {

namespace {

const OutputSpec* find_output(const Procedure& p, std::string_view symbol) {
  for (const OutputSpec& out : p.outputs) {
    if (out.symbol == symbol) return &out;
  }
  return nullptr;
}

bool is_dropped_stem(std::string_view stem) {
  return is_stop_word(stem) || is_collection_word(stem);
}

void add_content_words(StringSet& set, std::string_view text) {
  string_set_extend(set, content_words(text));
}

// The capability's own words for an asked head word: its name, topic and
// keywords, and the target's meaning and symbol.
StringSet capability_vocabulary(const Procedure& p, const OutputSpec* target,
                                const std::optional<std::string>& symbol) {
  StringSet v;
  add_content_words(v, p.name);
  add_content_words(v, p.topic);
  for (const std::string& k : p.keywords) add_content_words(v, k);
  if (symbol) {
    if (target) add_content_words(v, target->meaning);
    const std::string lower = lower_case_text(*symbol);
    insert_split_stems(v, lower, '_');
    v.insert(stem_word(lower));
  }
  return v;
}

// Every result and input the capability names: for a complement word.
StringSet result_vocabulary(const Procedure& p) {
  StringSet v;
  add_content_words(v, p.name);
  for (const OutputSpec& out : p.outputs) {
    add_content_words(v, out.meaning);
    v.insert(stem_word(lower_case_text(out.symbol)));
  }
  for (const InputSpec& in : p.inputs) add_content_words(v, in.meaning);
  for (const std::string& k : p.keywords) add_content_words(v, k);
  return v;
}

// A hyphenated word whose pieces are all the capability's words (short
// pieces, stop words and collection words aside).
bool pieces_in(std::string_view word, const StringSet& vocabulary) {
  if (word.find('-') == std::string_view::npos) return false;
  for (const std::string& piece : split_stems(word, '-')) {
    if (utf8_length(piece) < 3 || is_dropped_stem(piece)) continue;
    if (!vocabulary.contains(std::string_view(piece))) return false;
  }
  return true;
}

}  // namespace

void read_target(CapabilityRead& cr) {
  cr.reading.target = asked_output(cr.proc, cr.tokens, cr.scan.clause_span());
  if (!cr.reading.target) {
    cr.doubt("the question does not name a result this capability gives");
    return;
  }
  const OutputSpec* out = find_output(cr.proc, *cr.reading.target);
  if (!out) return;
  const std::vector<Token> meaning = tokenize(out->meaning);
  const NounPhrase phrase = noun_phrase(meaning, 0, meaning.size());
  // The words that make this output one variant of its noun (the peak of a
  // plasma concentration); the noun itself is not reported.
  WordStream stream;
  for (size_t i = 0; i + 1 < phrase.head.size(); ++i) {
    for (std::string& s : split_stems(phrase.head[i], '-')) stream.words.push_back(std::move(s));
  }
  if (std::optional<std::string> unsaid = next_subject_word(stream, cr.question_stems))
    cr.doubt("the result is the '" + *unsaid + "' one, which the question does not say");
}

void read_asked_phrase(CapabilityRead& cr) {
  const std::vector<Token>& tokens = cr.tokens;
  const auto [start, end] = cr.scan.clause_span();
  const size_t skip = start < tokens.size() && tokens[start].kind == TokenKind::Word &&
                              is_question_verb(tokens[start].lower)
                          ? 1
                          : 0;
  NounPhrase phrase;
  if (!asked_phrase(tokens, cr.scan.clause_span()).empty()) phrase = noun_phrase(tokens, start + skip, end);
  if (phrase.head.empty()) cr.doubt("the question does not say which quantity it asks for");

  StringSet asked;
  for (const std::string& w : phrase.head) add_subject_word(asked, w);
  for (const std::string& w : phrase.complement) add_subject_word(asked, w);

  const std::optional<std::string>& target = cr.reading.target;
  const OutputSpec* out = target ? find_output(cr.proc, *target) : nullptr;
  if (target) {
    StringSet t;
    if (out) {
      add_content_words(t, out->meaning);
      t.insert(stem_word(lower_case_text(out->symbol)));
    }
    const size_t shared = count_shared_words(asked, t);
    cr.reading.bonus = static_cast<float>(shared);
    if (*target == cr.proc.primary) cr.reading.bonus += 1.5f;
    for (const InputSpec& in : cr.proc.inputs) {
      if (count_shared_words(asked, input_words(in)) > shared) {
        cr.doubt("the asked quantity is the input " + in.symbol);
        break;
      }
    }
  }

  const StringSet v1 = capability_vocabulary(cr.proc, out, target);
  for (const std::string& word : phrase.head) {
    const std::string stem = stem_word(word);
    if (is_dropped_stem(stem)) continue;
    if (utf8_length(stem) < 3) {
      cr.doubt("the asked quantity is written as the symbol '" + stem + "'");
      break;
    }
    if (v1.contains(std::string_view(stem)) || pieces_in(word, v1)) continue;
    cr.doubt("the asked '" + stem + "' is not a word of this capability");
    break;
  }

  if (phrase.complement.empty()) return;
  const StringSet v2 = result_vocabulary(cr.proc);
  for (const std::string& word : phrase.complement) {
    for (const std::string& stem : split_stems(word, '-')) {
      if (is_dropped_stem(stem)) continue;
      if (!v2.contains(std::string_view(stem))) {
        cr.doubt("the question asks about a result of '" + stem +
                 "', which this capability does not name");
        return;
      }
    }
  }
}

}  // namespace jx::ask
