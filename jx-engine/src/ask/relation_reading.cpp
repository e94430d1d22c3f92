// Reading a question against the relations (formula capabilities) that the
// search proposes: the asked symbol named by the question's label, the
// stated quantities placed one-to-one on the other symbols by dimension and
// wording, values implied by phrases ("from rest"), the symbols still
// needed, and the situation and wording notes.
#include <algorithm>

#include "jx/ask.h"
#include "jx/num.h"  // float_repr
#include "jx/question_words.h"
#include "jx/wording.h"

namespace jx::ask {

namespace {

constexpr size_t kMaxRelationHits = 40;  // hits looked at, relations or not
constexpr float kRelationRatio = 1.25f;  // of assign_one_to_one

StringSet content_word_set(std::string_view text) {
  StringSet set;
  string_set_extend(set, content_words(text));
  return set;
}

const Relation* find_relation(const Pack& pack, std::string_view key) {
  for (const Relation& r : pack.relations) {
    if (r.key == key) return &r;
  }
  return nullptr;
}

const Dim* kind_dim(const Pack& pack, std::string_view kind) {
  const auto it = pack.kinds.find(std::string(kind));
  return it == pack.kinds.end() ? nullptr : &it->second.dim;
}

// The symbol the asked label names: the only one of its kind and role (a
// "plain" label takes any role), else the one whose description shares
// more asked stems than any other; nullptr when none or undecided.
const RelationSymbol* asked_symbol(const Relation& rel, const WordingAnalysis& w) {
  const AskedLabel& label = *w.asked_label;
  struct Candidate {
    const RelationSymbol* symbol;
    size_t shared;
  };
  std::vector<Candidate> candidates;
  for (const RelationSymbol& s : rel.symbols) {
    if (s.kind == label.kind && (label.role == "plain" || s.role == label.role))
      candidates.push_back({&s, 0});
  }
  if (candidates.empty()) return nullptr;
  if (candidates.size() == 1) return candidates[0].symbol;
  for (Candidate& c : candidates)
    c.shared = count_shared_words(w.asked_stems, content_word_set(c.symbol->desc));
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.shared > b.shared; });
  if (candidates[0].shared > 0 && candidates[0].shared > candidates[1].shared)
    return candidates[0].symbol;
  return nullptr;
}

// The words that describe an input symbol: its description's content words
// and those of every label of its kind and role.
StringSet symbol_vocabulary(const Pack& pack, const RelationSymbol& s) {
  StringSet words = content_word_set(s.desc);
  for (const auto& [phrase, label] : pack.labels) {
    if (label.kind == s.kind && label.role == s.role) string_set_extend(words, content_words(phrase));
  }
  return words;
}

std::string spaced_tag(std::string tag) {
  std::replace(tag.begin(), tag.end(), '_', ' ');
  return tag;
}

// One relation's reading, or nothing when the relation does not fit.
// `implied` holds only the rows whose phrase the question has.
std::optional<Reading> read_relation(const Pack& pack, const SearchIndex& index,
                                     const Relation& rel, const WordingAnalysis& w,
                                     const std::vector<ImpliedRow>& implied, float score) {
  const RelationSymbol* asked = asked_symbol(rel, w);
  if (!asked) return std::nullopt;

  Reading r;
  r.key = rel.key;
  r.target = asked->name;
  r.score = score;
  for (const std::string& tag : rel.requires_) {
    if (!w.tags.contains(tag))
      r.doubts.push_back("the situation '" + spaced_tag(tag) + "' is not stated");
  }
  for (const std::string& tag : rel.excludes) {
    if (w.tags.contains(tag)) return std::nullopt;
  }

  std::vector<const RelationSymbol*> inputs;
  for (const RelationSymbol& s : rel.symbols) {
    if (s.name != asked->name) inputs.push_back(&s);
  }
  std::vector<const Dim*> dims(inputs.size());
  for (size_t c = 0; c < inputs.size(); ++c) dims[c] = kind_dim(pack, inputs[c]->kind);

  // Stated quantities (rows) against input symbols (columns): only where the
  // dimension fits, by the words around the value, plus one for the only
  // input of that dimension.
  ScoreMatrix matrix(w.quantities.size(), std::vector<float>(inputs.size(), 0.0f));
  std::vector<std::optional<StringSet>> vocabularies(inputs.size());
  for (size_t row = 0; row < w.quantities.size(); ++row) {
    const StatedQuantity& q = w.quantities[row];
    size_t same_dim = 0;
    for (const Dim* d : dims) same_dim += d && *d == q.dim;
    for (size_t c = 0; c < inputs.size(); ++c) {
      if (!dims[c] || !(*dims[c] == q.dim)) continue;
      if (!vocabularies[c]) vocabularies[c] = symbol_vocabulary(pack, *inputs[c]);
      float cell = weighted_overlap(q.context, *vocabularies[c], index.term_weights);
      if (same_dim == 1) cell += 1.0f;
      matrix[row][c] = cell;
    }
  }
  const Assignment placed = assign_one_to_one(matrix, kRelationRatio);
  if (!placed.free_rows.empty()) return std::nullopt;

  std::vector<std::optional<std::string>> values(inputs.size());
  for (const auto& [row, c] : placed.pairs) values[c] = w.quantities[row].text;

  for (const ImpliedRow& row : implied) {
    for (size_t c = 0; c < inputs.size(); ++c) {
      if (!values[c] && inputs[c]->kind == row.kind && inputs[c]->role == row.role) {
        values[c] = float_repr(row.value) + " " + row.unit;
        break;
      }
    }
  }

  for (size_t c = 0; c < inputs.size(); ++c) {
    if (values[c]) continue;
    const std::optional<SymbolDefault>& d = inputs[c]->default_value;
    const bool default_applies =
        d && std::none_of(d->unless.begin(), d->unless.end(),
                          [&](const std::string& tag) { return w.tags.contains(tag); });
    if (!default_applies) r.needs.push_back(inputs[c]->name);
  }
  for (size_t c = 0; c < inputs.size(); ++c) {
    if (values[c]) r.inputs.push_back({inputs[c]->name, InputValue::text(std::move(*values[c]))});
  }
  r.doubts.insert(r.doubts.end(), w.notes.begin(), w.notes.end());

  if (!w.unread_asked_stems.empty()) {
    StringSet own = content_word_set(asked->desc);
    insert_split_stems(own, asked->kind, '_');
    insert_split_stems(own, asked->role, '_');
    for (const std::string& stem : w.unread_asked_stems) {
      if (own.contains(stem) || is_collection_word(stem)) continue;
      r.doubts.push_back("the asked '" + stem + "' is not part of " + asked->desc);
      break;
    }
  }
  return r;
}

}  // namespace

RelationReadings read_relations(const Model& model, const SearchIndex& index,
                                const std::vector<Token>& tokens,
                                const std::vector<ScoredEntry>& hits) {
  const Pack& pack = model.pack;
  RelationReadings out;
  WordingAnalysis w = analyse_wording(pack, tokens);
  if (w.asked_label) {
    std::vector<ImpliedRow> implied = implied_rows(pack);
    std::erase_if(implied, [&w](const ImpliedRow& row) {
      return !row.has_phrase || !phrase_found(phrase_words(row.phrase), w.question_words);
    });
    for (size_t i = 0; i < hits.size() && i < kMaxRelationHits; ++i) {
      const Relation* rel = find_relation(pack, index.entries.at(hits[i].entry).key);
      if (!rel) continue;
      if (auto r = read_relation(pack, index, *rel, w, implied, hits[i].score))
        out.readings.push_back(std::move(*r));
    }
  }
  out.notes = std::move(w.notes);
  if (!w.asked_label) out.notes.emplace_back("the asked quantity is not named");
  return out;
}

}  // namespace jx::ask
