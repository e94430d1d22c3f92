// Reading a question against one capability: the working state, the order
// of the phases, and the inputs and needs.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "capability_read.h"

namespace jx::ask {

// `words` points either at the index's entry for this key or at this object's own `made_words`.
// `used` starts with one zero flag per token.
CapabilityRead::CapabilityRead(const Pack& pack_, const SearchIndex& index_,
                               const Procedure& procedure, const std::vector<Token>& tokens_,
                               const QuestionScan& scan_)
    : pack(pack_),
      index(index_),
      proc(procedure),
      tokens(tokens_),
      scan(scan_),
      used(tokens_.size(), 0),
      question_stems(scan_.question_stems()) {
  if (auto it = index.clause_words.find(proc.key); it != index.clause_words.end()) {
    words = &it->second;
  } else {
    made_words = capability_clause_words(proc);
    words = &made_words;
  }
  threshold = distinctive_threshold(index.entries.size());
  reading.key = proc.key;
}

// Returns the first entry for the symbol, or nullptr when the symbol has not been placed.
const InputValue* CapabilityRead::placed_value(std::string_view symbol) const {
  for (const NamedInput& in : placed) {
    if (in.symbol == symbol) return &in.value;
  }
  return nullptr;
}

// Placing a symbol again replaces its value in place, so the symbol keeps the position of its
// first placement.
void CapabilityRead::place(std::string_view symbol, InputValue value) {
  for (NamedInput& in : placed) {
    if (in.symbol == symbol) {
      in.value = std::move(value);
      return;
    }
  }
  placed.push_back({std::string(symbol), std::move(value)});
}

// Removes every entry with this symbol. Unplacing a symbol that was never placed does nothing.
void CapabilityRead::unplace(std::string_view symbol) {
  std::erase_if(placed, [symbol](const NamedInput& in) { return in.symbol == symbol; });
}

// Fills per-token caches, indexed like `tokens`. Slots for non-word tokens stay empty or null, and
// their `first_` stays SIZE_MAX. A repeated word copies the slots of its first occurrence instead
// of being computed again.
QuestionScan::QuestionScan(const std::vector<Token>& tokens, const SearchIndex* index)
    : tokens_(tokens), index_(index) {
  const size_t n = tokens.size();
  words_.resize(n);
  stems_.resize(n);
  infos_.assign(n, nullptr);
  stop_.assign(n, 0);
  pieces_.emplace();
  // A word written again is read again from its first reading.
  std::unordered_map<std::string_view, size_t> seen;
  first_.assign(n, SIZE_MAX);
  std::vector<size_t>& first = first_;
  for (size_t k = 0; k < n; ++k) {
    if (tokens[k].kind != TokenKind::Word) continue;
    // emplace keeps the existing index when the word was already seen, so `it->second` is always
    // the first occurrence.
    const auto [it, added] = seen.emplace(tokens[k].lower, k);
    first[k] = it->second;
    if (!added) {
      words_[k] = words_[first[k]];
      stems_[k] = stems_[first[k]];
      infos_[k] = infos_[first[k]];
      stop_[k] = stop_[first[k]];
      continue;
    }
    // The stem is taken from the word with apostrophes removed. A token is a stop word if either
    // its word or its stem is one.
    words_[k] = without_apostrophes(tokens[k].lower);
    stems_[k] = stem_word(words_[k]);
    infos_[k] = word_info(words_[k]);
    stop_[k] = is_stop_word(words_[k]) || is_stop_word(stems_[k]);
    sample_part_ = sample_part_ || (infos_[k] && infos_[k]->sample_part != 0);
  }
  // The stems are not moved once hashed: the views stay good.
  hashed_.reserve(n);
  // `first[k] < k` for every repeat, so the copied entry already exists. The copy is then pointed
  // at this token's own stem text.
  for (size_t k = 0; k < n; ++k) {
    if (first[k] != SIZE_MAX && first[k] != k) {
      hashed_.push_back(hashed_[first[k]]);
      hashed_.back().text = stems_[k];
    } else {
      hashed_.emplace_back(stems_[k]);
    }
  }
  for (size_t k = 0; k < n; ++k) {
    if (tokens[k].kind != TokenKind::Word) continue;
    // The pieces between hyphens (word_token_texts, word_pieces): the word
    // itself where it has none.
    const std::string_view text = tokens[k].lower;
    // A word without hyphens is one piece, unless removing apostrophes left it empty. Only first
    // occurrences add to `question_stems_`.
    if (text.find('-') == std::string_view::npos) {
      if (!words_[k].empty()) {
        pieces_->emplace_back(k, words_[k]);
        if (first[k] == k) question_stems_.insert(stems_[k]);
      }
      continue;
    }
    // For example, "two-way" gives `dash` 3 and the piece "two", then `dash` 7 (the size) and the
    // piece "way", and `i` becomes 8, which ends the loop. `dash > i` skips the empty pieces left
    // by leading, trailing or doubled hyphens.
    for (size_t i = 0; i <= text.size();) {
      const size_t dash = std::min(text.find('-', i), text.size());
      if (dash > i) {
        std::string piece = without_apostrophes(text.substr(i, dash - i));
        if (first[k] == k) question_stems_.insert(stem_word(piece));
        pieces_->emplace_back(k, std::move(piece));
      }
      i = dash + 1;
    }
  }
}

// The flag and result vectors are sized on the first call. Each position is then read once, and an
// empty reading is cached too. `k` must be below the token count.
const std::optional<UnitReading>& QuestionScan::unit_after(size_t k) const {
  if (unit_read_.empty()) {
    unit_read_.assign(tokens_.size(), 0);
    units_.resize(tokens_.size());
  }
  if (!unit_read_[k]) {
    units_[k] = read_stated_unit(tokens_, k);
    unit_read_[k] = 1;
  }
  return units_[k];
}

const std::vector<UnreadableNumber>& QuestionScan::unreadable() const {
  if (!unreadable_) unreadable_ = unreadable_numbers(tokens_);
  return *unreadable_;
}

// The cache holds 0 for not yet read, 1 for no dimensioned unit and 2 for a dimensioned unit. A
// repeated word shares the entry of its first occurrence.
bool QuestionScan::unit_apart(size_t k) const {
  if (unit_apart_.empty()) unit_apart_.assign(tokens_.size(), 0);
  if (first_[k] != SIZE_MAX) k = first_[k];
  if (unit_apart_[k] == 0) {
    const auto unit = units::parse_unit_text(tokens_[k].text);
    unit_apart_[k] = unit && !units::dim_is_dimensionless(unit->dim) ? 2 : 1;
  }
  return unit_apart_[k] == 2;
}

const std::vector<std::pair<size_t, std::string>>& QuestionScan::pieces() const {
  return *pieces_;
}

// The set is built from first-occurrence pieces. While it stays empty, it is recomputed on every
// call.
const StringSet& QuestionScan::piece_set() const {
  if (piece_set_.empty()) {
    for (const auto& [k, piece] : *pieces_) {
      if (first_[k] == k) piece_set_.insert(piece);
    }
  }
  return piece_set_;
}

const ClauseMarks& QuestionScan::marks() const {
  if (!marks_) marks_ = mark_clauses(tokens_, words_, stems_, infos_, index_);
  return *marks_;
}

std::pair<size_t, size_t> QuestionScan::clause_span() const {
  if (!clause_span_) clause_span_ = question_clause_span(tokens_);
  return *clause_span_;
}

// Indexed as [input][choice option] and holding the match positions from `choice_matches`. The
// list is empty when `choice_written` rejects the option's words. `words->choice_words` needs an
// entry for every input.
const std::vector<std::vector<std::vector<size_t>>>& CapabilityRead::choice_hits() const {
  if (!hits) {
    hits.emplace(proc.inputs.size());
    for (size_t c = 0; c < proc.inputs.size(); ++c) {
      for (const std::vector<std::string>& words : words->choice_words[c]) {
        (*hits)[c].push_back(choice_written(scan, words) ? choice_matches(scan.pieces(), words)
                                                         : std::vector<size_t>{});
      }
    }
  }
  return *hits;
}

const CapabilityRead::FreeNumber* CapabilityRead::free_number(size_t at) const {
  for (const FreeNumber& f : free_numbers) {
    if (f.at == at) return &f;
  }
  return nullptr;
}

// Spans are half-open: first is included, second is excluded.
bool CapabilityRead::in_place(size_t k) const {
  return std::any_of(places.begin(), places.end(),
                     [k](const auto& span) { return span.first <= k && k < span.second; });
}

// The symbols no longer free: the refused ones plus every placed one.
StringSet CapabilityRead::used_symbols() const {
  StringSet set = refused;
  for (const NamedInput& in : placed) set.insert(in.symbol);
  return set;
}

// An unknown kind and a dimensionless kind both give nullptr, so a pure-number input has no
// dimension to match.
const Dim* CapabilityRead::kind_dim(const InputSpec& input) const {
  auto it = pack.kinds.find(input.kind);
  if (it == pack.kinds.end() || units::dim_is_dimensionless(it->second.dim)) return nullptr;
  return &it->second.dim;
}

// A stem with no weight in the index is never distinctive.
bool CapabilityRead::is_distinctive(std::string_view stem) const {
  auto it = index.term_weights.find(stem);
  return it != index.term_weights.end() && it->second >= threshold;
}

// The input's position is found by its address, so `input` must be an element of `cr.proc.inputs`.
// A position past the clause words' inputs gives false.
bool names_unit(const CapabilityRead& cr, const InputSpec& input, std::string_view unit) {
  const size_t at = static_cast<size_t>(&input - cr.proc.inputs.data());
  if (at >= cr.words->inputs.size()) return false;
  const std::vector<std::string>& named = cr.words->inputs[at].units;
  return std::find(named.begin(), named.end(), unit) != named.end();
}

// True only for a dimensionless unit whose factor is not 1, excluding "%" and "‰". A factor within
// 1e-9 of 1 still counts as scaling when the unit's text does not reduce to a factor of one.
bool scales_pure_number(const UnitReading& unit) {
  if (!units::dim_is_dimensionless(unit.unit.dim) || unit.unit.factor == 1.0 || unit.text == "%" ||
      unit.text == "\u2030")
    return false;
  // "mL/cm^3": a factor of 1 that the doubles' quotient misses by an ulp.
  return std::fabs(unit.unit.factor - 1.0) > 1e-9 || !units::unit_factor_is_one(unit.text);
}

// Each call adds one doubt and one scaled input. complete_but_units compares these two counts.
void pure_number_doubt(CapabilityRead& cr, const InputSpec& input, const UnitReading& unit) {
  cr.doubt(input.symbol + " is a pure number, but '" + unit.text + "' is written after it");
  cr.reading.scaled_inputs.push_back(input.symbol);
}

// For example, "12" and "m" give "12 m".
std::string quantity_text(const Token& number, std::string_view unit) {
  std::string s = number.text;
  s += ' ';
  s += unit;
  return s;
}

// log(1 + entries / 15). With 15 entries the threshold is ln 2 ≈ 0.693. With 0 entries it is 0.
float distinctive_threshold(size_t entries) {
  return std::log(1.0f + static_cast<float>(entries) / 15.0f);
}

// The depth is found by following first elements. [[1,2],[3]] gives 2, while [] and a non-array
// both give 1.
size_t list_depth(const json::Value& list) {
  size_t depth = 1;
  const json::Value* at = &list;
  while (at->is_array() && !at->items().empty() && at->items().front().is_array()) {
    at = &at->items().front();
    ++depth;
  }
  return depth;
}

// A scan is built here only when the caller passes none, and it lives until the return. The phases
// run in this order on the shared CapabilityRead.
Reading read_capability(const Pack& pack, const SearchIndex& index, const Procedure& procedure,
                        const std::vector<Token>& tokens, const QuestionScan* scan) {
  std::optional<QuestionScan> own;
  if (!scan) scan = &own.emplace(tokens, &index);
  CapabilityRead cr(pack, index, procedure, tokens, *scan);
  read_unreadable_numbers(cr);
  read_explicit_assignments(cr);
  read_qualified_numbers(cr);
  read_list_values(cr);
  read_free_clauses(cr);
  place_numbers(cr);
  place_choices(cr);
  // A placed input becomes an input of the reading, and a required unplaced input becomes a need.
  // An unplaced optional choice input gets neither.
  for (const InputSpec& in : procedure.inputs) {
    if (const InputValue* v = cr.placed_value(in.symbol)) {
      cr.reading.inputs.push_back({in.symbol, *v});
    } else if (in.required) {
      cr.reading.needs.push_back(in.symbol);
    } else if (in.type != "choice") {
      check_optional_input(cr, in);
    }
  }
  read_target(cr);
  check_unmentioned_words(cr);
  check_distinguishing_words(cr);
  read_asked_phrase(cr);
  return std::move(cr.reading);
}

}  // namespace jx::ask
