// The search index of a model: one weighted entry per capability, the
// rarity weight of every term, the documented questions of the pack, the
// input symbols and the capabilities grouped by the inputs they take.
//
// An index is built once per model and shared read-only: get_search_index
// keeps at most 64 of them in a process-wide cache keyed by the model's
// address and a fingerprint of its pack, under one mutex that is held only
// to scan or to append, never during a build. Any number of threads may read
// an index at once without locking.
//
// Example:
//   auto index = jx::ask::get_search_index(hvnc::get_model());
//   float w = index->term_weight("bmi");   // ln(86 / 1 + 1) with 86 entries
//   for (const auto& q : index->documented_questions) ...
//
// [SECTION] Records
// [SECTION] Building and caching
// [SECTION] Word lists and signatures
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "jx/documented.h"
#include "jx/model.h"
#include "jx/tokens.h"

namespace jx::ask {

// [SECTION] Records

// The texts of one field of an entry reduced to their distinct content words.
struct WeightedField {
  float weight = 0.0f;  // 4.0, 3.5, 3.0, 2.0, 1.5, 1.0 or 0.7 as a 32-bit float
  StringSet words;
};

// Term to weight: the rarity weight of every term of an index.
using TermWeightMap = std::unordered_map<std::string, float, TextHash, std::equal_to<>>;

// One capability: a procedure (7 fields) or a relation (6 fields).
struct IndexEntry {
  std::string key;
  std::string name;
  std::string topic;  // underscores as spaces; "other" / "formulas" when empty
  std::vector<WeightedField> fields;
  std::vector<std::string>
      snippets;           // procedure: templates, questions, method; relation: examples, equation
  std::string formula;    // the method or the equation
  std::string_view kind;  // "procedure" or "formula"
};

// The distinct content words of an entry's name, sorted, and the sum of
// their term weights (0 for a name of stop words only).
struct NameTerms {
  std::vector<std::string> words;
  float weight = 0.0f;
};

// (type, kind) pairs of a procedure's inputs, sorted; see input_type_kind_pairs.
using InputSignature = std::vector<std::pair<std::string, std::string>>;

// Where each stem of a set of runs stands: (run, position).
using RunPositions = std::unordered_map<std::string, std::vector<std::pair<uint32_t, uint32_t>>,
                                        TextHash, std::equal_to<>>;

// The words the pack gives its inputs, for reading free phrasing: what a
// word written around a stated number may be so that the number is read.
struct LabelWords {
  // The content stems of every input's meaning and of the label phrases.
  StringSet stems;
  // The stems of the words of every choice input's choices.
  StringSet choice_stems;
  // Each meaning and label phrase as runs of items between its marks: the
  // stem of a word, the digits of a number written after a word of the run
  // ("events in group 1"), or a mark that ends a word ("Cl-", "K+").
  std::vector<std::vector<std::string>> runs;
  // Where each stem that is no stop word stands in the runs.
  RunPositions at;
};

// What free phrasing may write beside the value of one capability's inputs
// ("a clearance of 5 L/h", "a woman weighing 58 kg"): each input's own words
// and the capability's.
struct InputClauseWords {
  // Stems that name this input beside its value: the content words of its
  // meaning (bracketed remarks aside: a default, a condition, a range, an
  // example), the pieces of its symbol, and the everyday words tied to its
  // kind or meaning ("weighing" for a mass, "old" for an age).
  StringSet own;
  // What its value is scored with: input_words and the same everyday words.
  StringSet score;
  // The everyday words of `own` that are not words of its meaning or symbol.
  StringSet tied;
  // The units its meaning names ("... in MHz/T").
  std::vector<std::string> units;
  // The range its meaning states for a plain number ("1 to 30", "0 < p <
  // 1", "> 0"): a number without a unit outside it is no value of it.
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool low_open = false, high_open = false;
  bool in_range(double x) const {
    return (low_open ? x > low : x >= low) && (high_open ? x < high : x <= high);
  }
};

// A run of one input's meaning: the stems of its words, the digits written
// after a word ("group 1") and the marks that end a name ("Cl-").
struct ClauseRun {
  uint32_t input = 0;
  std::vector<std::string> items;
};

struct CapabilityClauseWords {
  StringSet name;     // content stems of its name, topic and keywords
  StringSet results;  // content stems of its outputs' meanings, no input's nor choice's
  std::vector<InputClauseWords> inputs;  // at the positions of its inputs
  std::vector<ClauseRun> runs;           // the runs of two items or more
  // Where each content stem of a run stands.
  RunPositions run_at;
  // Each count input with the total of its group ("events in the treated
  // group", "size of the treated group"): "8 of 120" writes both.
  std::vector<std::pair<uint32_t, uint32_t>> count_totals;
  // Two inputs whose meanings differ only in the group they name, the
  // first group's first ("events in group 1", "events in group 2").
  std::vector<std::pair<uint32_t, uint32_t>> group_pairs;
  // The inputs (bits at their positions) that state the subject's own
  // condition (a body mass, a height, an age): a wish, a plan, a condition
  // or a past state is no value of theirs. Of them, the ages: read only in
  // the forms of an age. The targets ("target concentration"): a past
  // state of their quantity is a level measured, not the target.
  uint64_t state_inputs = 0;
  uint64_t age_inputs = 0;
  uint64_t target_inputs = 0;
  // The fractions of a whole ("initial infected fraction"): a count of
  // people or cases ("1 infected") is no value of theirs.
  uint64_t fraction_inputs = 0;
  // Each stem of the inputs' own words and the inputs (bits) whose it is:
  // one lookup a word.
  std::unordered_map<std::string, uint64_t, TextHash, std::equal_to<>> owners;
  // The phrase_words of each choice of each input, at the inputs' positions
  // (empty for an input of no choices).
  std::vector<std::vector<std::vector<std::string>>> choice_words;
};

struct InputSignatureHash {
  size_t operator()(const InputSignature& s) const noexcept;
};

// Where a term stands: the entry and the largest weight among the entry's
// fields that hold it. The scorer reads these instead of testing every field
// of every entry; the two give the same scores.
struct TermPosting {
  uint32_t entry = 0;
  float field_weight = 0.0f;
};

struct SearchIndex {
  std::vector<IndexEntry> entries;      // relations, then procedures, in pack order
  std::vector<std::string> vocabulary;  // every distinct term, sorted by bytes
  std::vector<DocumentedQuestion> documented_questions;
  std::vector<NameTerms> name_terms;  // at the positions of entries
  TermWeightMap term_weights;
  StringSet symbols;  // input and relation symbols, lower-cased
  std::unordered_map<InputSignature, std::vector<std::string>, InputSignatureHash> signatures;
  LabelWords labels;
  // Each procedure's clause words, by capability key.
  std::unordered_map<std::string, CapabilityClauseWords, TextHash, std::equal_to<>> clause_words;

  // Derived lookups for the query side, built with the rest.
  // The position of each vocabulary term.
  std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> term_ids;
  // At a term's position: where it stands, entries ascending.
  std::vector<std::vector<TermPosting>> postings;
  // At a term's position: its number of characters.
  std::vector<uint32_t> vocabulary_chars;
  // For each entry and each of its snippets: the positions of the snippet's
  // content words in the vocabulary, sorted, distinct.
  std::vector<std::vector<std::vector<uint32_t>>> snippet_terms;

  // The weight of a term; 0 for a term the index does not hold.
  float term_weight(std::string_view term) const;
};

// [SECTION] Building and caching

// The runs of a label text's tokens (lower case): the stem of each word, the
// digits of a number written after a word ("events in group 1") and a mark
// written against a word that ends a name ("Cl-", "K+", "T2*"), between the
// other tokens and the marks `ends` says end a run. Only runs of two items or
// more; each is also filed in `at` under its content stems (no stop words,
// no digits) as run `first` + its place among them.
std::vector<std::vector<std::string>> label_runs(const std::vector<Token>& tokens,
                                                 bool (*ends)(std::string_view mark),
                                                 RunPositions& at, size_t first);

// Builds the index of a model's pack. Never fails on the model's data.
std::shared_ptr<const SearchIndex> build_search_index(const Model& model);

// Fills the lookups the query side derives from an index's records
// (term_ids, vocabulary_chars, postings, snippet_terms; the vocabulary too
// when it is empty). build_search_index does this itself; an index put
// together by hand, as in tests, needs it before it is searched.
void derive_query_lookups(SearchIndex& index);

// The shared index of the model, built on the first call (outside the cache
// lock) and cached; the caller keeps it as long as it needs it.
std::shared_ptr<const SearchIndex> get_search_index(const Model& model);

// SipHash-1-3 with the 128-bit key (k0, k1): the hash CPython gives bytes
// (with PYTHONHASHSEED=0 both key words are 0).
uint64_t siphash13(uint64_t k0, uint64_t k1, std::string_view bytes) noexcept;

// The fingerprint of a pack: SipHash-1-3 with a zero key over its model id,
// version, number of forms, relation keys, and procedure keys, names and
// numbers of templates and inputs. Other pack content does not enter it.
uint64_t search_index_fingerprint(const Pack& pack);

// A first-in, first-out list of at most `capacity` indexes by (model
// identity, fingerprint). get_search_index uses one process-wide cache with
// capacity 64; tests make their own.
class SearchIndexCache {
 public:
  explicit SearchIndexCache(size_t capacity) : capacity_(capacity) {}
  using Builder = std::function<std::shared_ptr<const SearchIndex>()>;
  // The cached index of (identity, fingerprint), or the one `build` makes,
  // built without holding the lock and then appended (evicting the oldest
  // slot when full). A hit does not move its slot.
  std::shared_ptr<const SearchIndex> get(const void* identity, uint64_t fingerprint,
                                         const Builder& build);
  size_t size() const;

 private:
  struct CacheSlot {
    const void* identity;
    uint64_t fingerprint;
    std::shared_ptr<const SearchIndex> index;
  };
  size_t capacity_;
  mutable std::mutex mutex_;
  std::vector<CacheSlot> slots_;  // oldest first
};

constexpr size_t kSearchIndexCacheSlots = 64;

// [SECTION] Word lists and signatures

// One (type, kind) pair per input (only the required ones when
// required_only), the type "number" when empty, sorted by type then kind.
InputSignature input_type_kind_pairs(const std::vector<InputSpec>& inputs, bool required_only);

// Sort by bytes (stable) and drop consecutive repeats: together a sorted word set.
void insertion_sort_strings(std::vector<std::string>& list);
void dedup_strings(std::vector<std::string>& list);

}  // namespace jx::ask
