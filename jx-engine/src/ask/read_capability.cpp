// Reading a question against one capability: the working state, the order
// of the phases, and the inputs and needs.
#include <algorithm>
#include <cmath>

#include "capability_read.h"

namespace jx::ask {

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

const InputValue* CapabilityRead::placed_value(std::string_view symbol) const {
  for (const NamedInput& in : placed) {
    if (in.symbol == symbol) return &in.value;
  }
  return nullptr;
}

void CapabilityRead::place(std::string_view symbol, InputValue value) {
  for (NamedInput& in : placed) {
    if (in.symbol == symbol) {
      in.value = std::move(value);
      return;
    }
  }
  placed.push_back({std::string(symbol), std::move(value)});
}

void CapabilityRead::unplace(std::string_view symbol) {
  std::erase_if(placed, [symbol](const NamedInput& in) { return in.symbol == symbol; });
}

QuestionScan::QuestionScan(const std::vector<Token>& tokens) : tokens_(tokens) {
  words_.resize(tokens.size());
  stems_.resize(tokens.size());
  infos_.assign(tokens.size(), nullptr);
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Word) continue;
    words_[k] = without_apostrophes(tokens[k].lower);
    stems_[k] = stem_word(words_[k]);
    infos_[k] = word_info(words_[k]);
  }
  for (const std::string& w : word_token_texts(tokens)) question_stems_.insert(stem_word(w));
}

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

const ClauseMarks& QuestionScan::marks() const {
  if (!marks_) marks_ = mark_clauses(tokens_, words_);
  return *marks_;
}

const CapabilityRead::FreeNumber* CapabilityRead::free_number(size_t at) const {
  for (const FreeNumber& f : free_numbers) {
    if (f.at == at) return &f;
  }
  return nullptr;
}

bool CapabilityRead::in_place(size_t k) const {
  return std::any_of(places.begin(), places.end(),
                     [k](const auto& span) { return span.first <= k && k < span.second; });
}

StringSet CapabilityRead::used_symbols() const {
  StringSet set = refused;
  for (const NamedInput& in : placed) set.insert(in.symbol);
  return set;
}

const Dim* CapabilityRead::kind_dim(const InputSpec& input) const {
  auto it = pack.kinds.find(input.kind);
  if (it == pack.kinds.end() || units::dim_is_dimensionless(it->second.dim)) return nullptr;
  return &it->second.dim;
}

bool CapabilityRead::is_distinctive(std::string_view stem) const {
  auto it = index.term_weights.find(stem);
  return it != index.term_weights.end() && it->second >= threshold;
}

bool names_unit(const CapabilityRead& cr, const InputSpec& input, std::string_view unit) {
  const size_t at = static_cast<size_t>(&input - cr.proc.inputs.data());
  if (at >= cr.words->inputs.size()) return false;
  const std::vector<std::string>& named = cr.words->inputs[at].units;
  return std::find(named.begin(), named.end(), unit) != named.end();
}

bool scales_pure_number(const UnitReading& unit) {
  return units::dim_is_dimensionless(unit.unit.dim) && unit.unit.factor != 1.0 &&
         unit.text != "%" && unit.text != "\u2030";
}

std::string pure_number_doubt(const InputSpec& input, const UnitReading& unit) {
  return input.symbol + " is a pure number, but '" + unit.text + "' is written after it";
}

std::string quantity_text(const Token& number, std::string_view unit) {
  std::string s = number.text;
  s += ' ';
  s += unit;
  return s;
}

float distinctive_threshold(size_t entries) {
  return std::log(1.0f + static_cast<float>(entries) / 15.0f);
}

size_t list_depth(const json::Value& list) {
  size_t depth = 1;
  const json::Value* at = &list;
  while (at->is_array() && !at->items().empty() && at->items().front().is_array()) {
    at = &at->items().front();
    ++depth;
  }
  return depth;
}

Reading read_capability(const Pack& pack, const SearchIndex& index, const Procedure& procedure,
                        const std::vector<Token>& tokens, const QuestionScan* scan) {
  std::optional<QuestionScan> own;
  if (!scan) scan = &own.emplace(tokens);
  CapabilityRead cr(pack, index, procedure, tokens, *scan);
  read_unreadable_numbers(cr);
  read_explicit_assignments(cr);
  read_qualified_numbers(cr);
  read_list_values(cr);
  read_free_clauses(cr);
  place_numbers(cr);
  place_choices(cr);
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
