// src/search/ is the capability search, which the window calls on every
// keystroke: the text tokens and stems (tokenize, stems), the index of a
// model and its process-wide cache (search_index, index_cache), and the
// query with its scores (search_query, score). It calls src/ask/values/
// only for the words each input may stand beside, made once with the index.
//
// Building the search index of a model: entry fields, term weights, the
// vocabulary, documented questions, symbols, name terms and input
// signatures, the words the pack gives its inputs, and the lookups the
// query side derives from them.
#include <algorithm>
#include <cmath>

#include "jx/capability_reading.h"  // capability_clause_words, EVERYDAY_WORDS
#include "jx/input_text.h"  // lower_case_text
#include "jx/num.h"         // all_ascii_digits
#include "jx/question_words.h"  // phrase_words
#include "jx/search_index.h"
#include "jx/utf8.h"

namespace jx::ask {

namespace {

// Field weights, as 32-bit floats (0.7f is 0.699999988).
constexpr float kName = 4.0f, kKey = 3.5f, kKeywords = 3.0f, kTopic = 2.0f, kMeanings = 1.5f, kTexts = 1.0f,
                kMethod = 0.7f;
constexpr std::string_view kProcedureKind = "procedure";
constexpr std::string_view kFormulaKind = "formula";

std::string with_spaces(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}

struct BuiltEntry {
  IndexEntry entry;
  std::vector<std::vector<std::string>> snippet_words;  // at the positions of entry.snippets
};

// Builds one entry: its record, its name and key fields, then the fields the
// caller begins, each text's content words going to the last field begun.
// Keeps the content words of each snippet text, so that snippets are not
// tokenized twice.
class EntryBuilder {
 public:
  EntryBuilder(const std::string& key, const std::string& name, std::string topic, const std::string& formula,
               std::string_view kind) {
    IndexEntry& e = b_.entry;
    e.key = key;
    e.name = name;
    e.topic = std::move(topic);
    e.formula = formula;
    e.kind = kind;
    field(kName);
    add(name);
    field(kKey);
    add(with_spaces(key));
  }
  void field(float weight) { b_.entry.fields.push_back({weight, {}}); }
  // Adds the text's words to the last field.
  void add(std::string_view text) { add_words(content_words(text)); }
  // Adds the text's words to the last field, and keeps the text as a snippet.
  void add_snippet(const std::string& text) {
    snippet(text);
    add_words(b_.snippet_words.back());
  }
  // Keeps the text as a snippet only.
  void snippet(const std::string& text) {
    b_.entry.snippets.push_back(text);
    b_.snippet_words.push_back(content_words(text));
  }
  BuiltEntry take() { return std::move(b_); }

 private:
  void add_words(const std::vector<std::string>& words) {
    for (const auto& w : words) b_.entry.fields.back().words.insert(w);
  }

  BuiltEntry b_;
};

BuiltEntry relation_entry(const Relation& r) {
  EntryBuilder f(r.key, r.name, r.family.empty() ? "formulas" : with_spaces(r.family), r.equation, kFormulaKind);
  f.field(kTopic);
  f.add(with_spaces(r.family));
  f.field(kMeanings);
  for (const auto& s : r.symbols) f.add(s.desc + " " + with_spaces(s.kind));
  f.field(kTexts);
  for (const auto& x : r.examples) f.add_snippet(x);
  f.field(kMethod);
  for (const auto& a : r.assumptions) f.add(a);
  f.snippet(r.equation);
  return f.take();
}

BuiltEntry procedure_entry(const Procedure& p) {
  EntryBuilder f(p.key, p.name, p.topic.empty() ? "other" : with_spaces(p.topic), p.method, kProcedureKind);
  f.field(kKeywords);
  for (const auto& k : p.keywords) f.add(k);
  f.field(kTopic);
  f.add(with_spaces(p.topic));
  f.field(kMeanings);
  for (const auto& in : p.inputs) f.add(in.meaning);
  for (const auto& out : p.outputs) f.add(out.meaning);
  f.field(kTexts);
  for (const auto& t : p.templates) f.add_snippet(t);
  for (const auto& q : p.questions) f.add_snippet(q);
  f.field(kMethod);
  f.add_snippet(p.method);
  return f.take();
}

// The query side's lookups from the index's records; snippet_words, when
// given, holds the content words of every snippet, at the same positions.
void derive_lookups(SearchIndex& ix, const std::vector<std::vector<std::vector<std::string>>>* snippet_words) {
  if (ix.vocabulary.empty()) {
    for (const auto& [term, w] : ix.term_weights) ix.vocabulary.push_back(term);
    std::sort(ix.vocabulary.begin(), ix.vocabulary.end());
  }
  ix.term_ids.clear();
  ix.vocabulary_chars.clear();
  ix.term_ids.reserve(ix.vocabulary.size());
  ix.vocabulary_chars.reserve(ix.vocabulary.size());
  for (size_t i = 0; i < ix.vocabulary.size(); ++i) {
    ix.term_ids.emplace(ix.vocabulary[i], static_cast<uint32_t>(i));
    ix.vocabulary_chars.push_back(static_cast<uint32_t>(utf8_length(ix.vocabulary[i])));
  }
  ix.postings.assign(ix.vocabulary.size(), {});
  for (size_t e = 0; e < ix.entries.size(); ++e) {
    for (const auto& field : ix.entries[e].fields) {
      for (const auto& w : field.words) {
        auto id = ix.term_ids.find(w);
        if (id == ix.term_ids.end()) continue;  // a word without a weight scores nothing
        auto& list = ix.postings[id->second];
        if (!list.empty() && list.back().entry == e) {
          list.back().field_weight = std::max(list.back().field_weight, field.weight);
        } else {
          list.push_back({static_cast<uint32_t>(e), field.weight});
        }
      }
    }
  }
  ix.snippet_terms.assign(ix.entries.size(), {});
  for (size_t e = 0; e < ix.entries.size(); ++e) {
    for (size_t s = 0; s < ix.entries[e].snippets.size(); ++s) {
      const std::vector<std::string> words =
          snippet_words ? (*snippet_words)[e][s] : content_words(ix.entries[e].snippets[s]);
      std::vector<uint32_t> ids;
      for (const auto& w : words) {
        // Words outside the vocabulary can never meet a query term.
        if (auto it = ix.term_ids.find(w); it != ix.term_ids.end()) ids.push_back(it->second);
      }
      std::sort(ids.begin(), ids.end());
      ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
      ix.snippet_terms[e].push_back(std::move(ids));
    }
  }
}

}  // namespace

void derive_query_lookups(SearchIndex& index) { derive_lookups(index, nullptr); }

size_t InputSignatureHash::operator()(const InputSignature& s) const noexcept {
  size_t h = s.size();
  for (const auto& [type, kind] : s) {
    h = h * 1000003u ^ std::hash<std::string>{}(type);
    h = h * 1000003u ^ std::hash<std::string>{}(kind);
  }
  return h;
}

float SearchIndex::term_weight(std::string_view term) const {
  auto it = term_weights.find(term);
  return it == term_weights.end() ? 0.0f : it->second;
}

void insertion_sort_strings(std::vector<std::string>& list) { std::stable_sort(list.begin(), list.end()); }

void dedup_strings(std::vector<std::string>& list) { list.erase(std::unique(list.begin(), list.end()), list.end()); }

InputSignature input_type_kind_pairs(const std::vector<InputSpec>& inputs, bool required_only) {
  InputSignature pairs;
  for (const auto& in : inputs) {
    if (required_only && !in.required) continue;
    pairs.emplace_back(in.type.empty() ? "number" : in.type, in.kind);
  }
  std::stable_sort(pairs.begin(), pairs.end());
  return pairs;
}

namespace {

// A mark that ends a run of a meaning or a label phrase.
bool ends_label_run(std::string_view mark) {
  return std::string_view(",;:.?!").find(mark[0]) != std::string_view::npos;
}

// Adds one meaning or label text to the label words: its content stems, and
// its runs of words (and of digits written after a word) between marks.
void add_label_text(LabelWords& labels, std::string_view text) {
  string_set_extend(labels.stems, content_words(text));
  for (auto& run :
       label_runs(tokenize(lower_case_text(text)), ends_label_run, labels.at, labels.runs.size()))
    labels.runs.push_back(std::move(run));
}

LabelWords label_words(const Pack& pack) {
  LabelWords labels;
  for (const auto& p : pack.procedures) {
    for (const auto& in : p.inputs) {
      add_label_text(labels, in.meaning);
      for (const auto& choice : in.choices) {
        for (const std::string& w : phrase_words(choice)) labels.choice_stems.insert(stem_word(w));
      }
    }
  }
  // The label phrases sorted, so that the runs do not follow the map's order.
  std::vector<std::string> phrases;
  for (const auto& [phrase, label] : pack.labels) phrases.push_back(phrase);
  std::sort(phrases.begin(), phrases.end());
  for (const std::string& phrase : phrases) add_label_text(labels, phrase);
  // The words a capability's name gives every input of it, and the
  // everyday words that say which input a value is.
  for (const auto& p : pack.procedures) {
    string_set_extend(labels.stems, content_words(p.name));
    std::string topic = p.topic;
    std::replace(topic.begin(), topic.end(), '_', ' ');
    string_set_extend(labels.stems, content_words(topic));
    for (const std::string& k : p.keywords) string_set_extend(labels.stems, content_words(k));
  }
  for (const EverydayWord& e : EVERYDAY_WORDS) labels.stems.insert(stem_word(e.word));
  return labels;
}

}  // namespace

std::vector<std::vector<std::string>> label_runs(const std::vector<Token>& tokens,
                                                 bool (*ends)(std::string_view mark),
                                                 RunPositions& at, size_t first) {
  std::vector<std::vector<std::string>> runs;
  std::vector<std::string> run;
  auto close_run = [&] {
    if (run.size() >= 2) {
      const auto r = static_cast<uint32_t>(first + runs.size());
      // Runs are found from their content words only: "of" would lead to
      // every run.
      for (size_t k = 0; k < run.size(); ++k) {
        if (!is_stop_word(run[k]) && !all_ascii_digits(run[k]))
          at[run[k]].emplace_back(r, static_cast<uint32_t>(k));
      }
      runs.push_back(std::move(run));
    }
    run.clear();
  };
  for (size_t k = 0; k < tokens.size(); ++k) {
    const Token& t = tokens[k];
    if (t.kind == TokenKind::Word) {
      run.push_back(stem_word(without_apostrophes(t.lower)));
    } else if (t.kind == TokenKind::Number && !run.empty() && all_ascii_digits(t.text) &&
               t.space_before) {
      run.push_back(t.text);
    } else if (t.kind == TokenKind::Symbol && !run.empty() && !t.space_before && !ends(t.text) &&
               tokens[k - 1].kind == TokenKind::Word &&
               (k + 1 == tokens.size() || tokens[k + 1].space_before)) {
      run.push_back(t.text);
    } else {
      close_run();
    }
  }
  close_run();
  return runs;
}

std::shared_ptr<const SearchIndex> build_search_index(const Model& model) {
  const Pack& pack = model.pack;
  auto index = std::make_shared<SearchIndex>();
  SearchIndex& ix = *index;

  std::vector<std::vector<std::vector<std::string>>> snippet_words;
  auto add_entry = [&](BuiltEntry b) {
    ix.entries.push_back(std::move(b.entry));
    snippet_words.push_back(std::move(b.snippet_words));
  };
  for (const auto& r : pack.relations) add_entry(relation_entry(r));
  for (const auto& p : pack.procedures) add_entry(procedure_entry(p));

  // Document frequencies: a term counts once per entry, whatever its fields.
  struct Frequency {
    uint32_t count = 0;
    size_t last_entry = SIZE_MAX;
  };
  std::unordered_map<std::string, Frequency, TextHash, std::equal_to<>> df;
  for (size_t e = 0; e < ix.entries.size(); ++e) {
    for (const auto& field : ix.entries[e].fields) {
      for (const auto& w : field.words) {
        Frequency& f = df[w];
        if (f.last_entry != e) {
          ++f.count;
          f.last_entry = e;
        }
      }
    }
  }
  const float n_entries = static_cast<float>(ix.entries.size());
  ix.term_weights.reserve(df.size());
  ix.vocabulary.reserve(df.size());
  for (const auto& [term, f] : df) {
    const float ratio = n_entries / static_cast<float>(f.count) + 1.0f;
    ix.term_weights.emplace(term, static_cast<float>(std::log(static_cast<double>(ratio))));
    ix.vocabulary.push_back(term);
  }
  std::sort(ix.vocabulary.begin(), ix.vocabulary.end());

  for (const auto& form : pack.forms) {
    if (auto q = read_documented_question(pack, form)) ix.documented_questions.push_back(std::move(*q));
  }

  for (const auto& r : pack.relations) {
    for (const auto& s : r.symbols) ix.symbols.insert(lower_case_text(s.name));
  }
  for (const auto& p : pack.procedures) {
    for (const auto& in : p.inputs) ix.symbols.insert(lower_case_text(in.symbol));
  }

  ix.name_terms.reserve(ix.entries.size());
  for (const auto& e : ix.entries) {
    NameTerms nt;
    nt.words = content_words(e.name);
    insertion_sort_strings(nt.words);
    dedup_strings(nt.words);
    for (const auto& w : nt.words) nt.weight += ix.term_weight(w);
    ix.name_terms.push_back(std::move(nt));
  }

  for (const auto& p : pack.procedures) {
    ix.signatures[input_type_kind_pairs(p.inputs, true)].push_back(p.key);
    InputSignature all = input_type_kind_pairs(p.inputs, false);
    all.emplace_back("*", "all");
    ix.signatures[std::move(all)].push_back(p.key);
  }

  ix.labels = label_words(pack);
  for (const auto& p : pack.procedures) ix.clause_words.emplace(p.key, capability_clause_words(p));
  derive_lookups(ix, &snippet_words);
  return index;
}

}  // namespace jx::ask
