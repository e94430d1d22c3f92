// Free phrasing: the clauses of a question outside its pairings, and the
// rule that places a number written in one only when its clause is read
// whole ("a height of 1.75 m"): every other token of the clause is the
// number's unit or percent mark, a word the pack gives an input, a linking
// word or "=". A word that no table holds ("a height of some 1.75 m",
// "corrected to 70 kg", "SNR averaging in 2019") or a second number ("65 ±
// 20 year old", "70 kg to 140 kg") leaves every number of the clause
// without value: no list of bad words can be long enough, so the words that
// may stand there are the listed ones.
#include <algorithm>

#include "capability_read.h"
#include "jx/capability_reading.h"
#include "jx/num.h"  // all_ascii_digits
#include "jx/question_values.h"
#include "jx/units.h"

namespace jx::ask {

namespace {

template <size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view word) {
  return std::find(table.begin(), table.end(), word) != table.end();
}

// The mark or word at k separates two clauses: "and", a bracket, ",", ";"
// or ":" unless a number or a percent mark is written against it ("3,0",
// "12:30", "95,%": one run), and an end of sentence at the end of the
// question or before a blank and anything but a number ("0. 9" is no end).
bool separates(const std::vector<Token>& tokens, size_t k) {
  const Token& t = tokens[k];
  if (t.kind == TokenKind::Word) return t.lower == "and";
  if (t.kind != TokenKind::Symbol || t.text.size() != 1) return false;
  const bool at_end = k + 1 >= tokens.size();
  switch (t.text[0]) {
    case ',':
    case ';':
    case ':': {
      if (at_end || tokens[k + 1].space_before) return true;
      const Token& next = tokens[k + 1];
      return !(next.kind == TokenKind::Number || is_symbol(next, "%") || is_symbol(next, "\u2030"));
    }
    case '.':
    case '?':
    case '!':
      return at_end || (tokens[k + 1].space_before && tokens[k + 1].kind != TokenKind::Number);
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
      return true;
    default:
      return false;
  }
}

// The token at k begins a clause of its own: a word that begins a phrase
// ("with a volume of 40 L") or the name of a pairing ("V = 40 L").
bool begins_clause(const std::vector<Token>& tokens, size_t k) {
  const Token& t = tokens[k];
  return t.kind == TokenKind::Word && (begins_phrase(t) || pairing_mark(tokens, k + 1).tokens != 0);
}

bool is_free_number(const CapabilityRead& cr, size_t k) {
  return cr.tokens[k].kind == TokenKind::Number && !cr.used[k] && !is_exponent_number(cr.tokens, k);
}

// The tokens after the number at k that are read with it: its percent or
// per-mille mark, its unit, or an ordinal's suffix ("3rd").
size_t number_extent(const std::vector<Token>& tokens, size_t k) {
  if (const FractionMark mark = fraction_mark(tokens, k + 1); mark.tokens != 0) return mark.tokens;
  if (const auto unit = read_unit_after_number(tokens, k)) return unit->tokens_used;
  if (k + 1 < tokens.size() && is_ordinal_suffix(tokens[k], tokens[k + 1])) return 1;
  return 0;
}

// What the word (lower-cased, without apostrophes) with this stem is beside
// a number.
ClauseWord classify_word(const SearchIndex& index, std::string_view word, std::string_view stem) {
  if (listed(LINKING_WORDS, word)) return ClauseWord::linking;
  if (listed(QUALIFIER_WORDS, word)) return ClauseWord::other;
  if (is_stop_word(word) || is_stop_word(stem)) return ClauseWord::other;
  if (index.labels.stems.contains(stem)) return ClauseWord::label;
  if (index.labels.choice_stems.contains(stem)) return ClauseWord::choice;
  return ClauseWord::other;
}

// The token (with its stem, empty for any but a word) matches an item of a
// label run: a word by its stem, a number by its digits, a mark that ends a
// name ("Cl-") as written against the word before it.
bool matches_item(const Token& t, std::string_view stem, std::string_view item) {
  switch (t.kind) {
    case TokenKind::Word:
      return stem == item;
    case TokenKind::Number:
      return all_ascii_digits(t.text) && t.text == item;
    case TokenKind::Symbol:
      return !t.space_before && t.text == item;
    case TokenKind::List:
      return false;
  }
  return false;
}

// A word that reads as a unit of some dimension, standing apart from any
// number: "500 cable mg" writes no "500 mg".
bool is_unit_apart(const Token& t) {
  const auto unit = units::parse_unit_text(t.text);
  return unit && !units::dim_is_dimensionless(unit->dim);
}

// The words of a question as free phrasing reads them: each word's text
// without apostrophes and its stem, and the runs of a meaning's words.
struct FreeWords {
  std::vector<std::string> words, stems;  // empty for any token but a word
  // The run of an input's meaning (or label phrase) each token stands in,
  // numbered from 1; 0 for none.
  std::vector<uint32_t> run;
  std::vector<uint8_t> digit;  // a number inside a run: part of a name
};

// Finds the runs of two or more items of one meaning (or label phrase)
// around a content word: "events in group 1", "volumes above
// end-expiration", "weight of the forearm and hand". Runs hold words,
// digits and the marks that end a name ("Cl-"), so they never cross a
// clause mark; they may hold "and" or a word that begins a phrase, which
// then divide no clause.
void mark_label_runs(const CapabilityRead& cr, FreeWords& fw) {
  const std::vector<Token>& tokens = cr.tokens;
  const LabelWords& labels = cr.index.labels;
  const size_t n = tokens.size();
  auto matches = [&](size_t k, const std::vector<std::string>& run, size_t pos) {
    return !cr.used[k] && matches_item(tokens[k], fw.stems[k], run[pos]);
  };
  uint32_t id = 0;
  for (size_t p = 0; p < n; ++p) {
    if (tokens[p].kind != TokenKind::Word || cr.used[p] || fw.run[p] != 0) continue;
    auto it = labels.at.find(fw.stems[p]);
    if (it == labels.at.end()) continue;
    size_t first = p, last = p;
    for (const auto& [r, pos] : it->second) {
      const std::vector<std::string>& run = labels.runs[r];
      size_t before = 0, after = 0;
      while (p - before > 0 && pos > before && fw.run[p - before - 1] == 0 &&
             matches(p - before - 1, run, pos - before - 1))
        ++before;
      while (p + after + 1 < n && pos + after + 1 < run.size() &&
             matches(p + after + 1, run, pos + after + 1))
        ++after;
      if (after + before > last - first) {
        first = p - before;
        last = p + after;
      }
    }
    if (last == first) continue;
    ++id;
    for (size_t k = first; k <= last; ++k) {
      fw.run[k] = id;
      fw.digit[k] = tokens[k].kind == TokenKind::Number;
    }
    p = last;
  }
}

// The token at k stands inside a run, after its first token.
bool inside_run(const FreeWords& fw, size_t k) {
  return k > 0 && fw.run[k] != 0 && fw.run[k - 1] == fw.run[k];
}

// One clause [a, b): its numbers stay free for the number phase when the
// clause holds one and is read whole; otherwise each is held, with one doubt
// that quotes the clause.
void read_clause(CapabilityRead& cr, const FreeWords& fw, size_t a, size_t b) {
  bool any = false;
  for (size_t k = a; k < b && !any; ++k) any = is_free_number(cr, k);
  if (!any) return;  // most clauses hold no number

  const std::vector<Token>& tokens = cr.tokens;
  std::vector<std::pair<size_t, size_t>> numbers;  // each number and its extent
  bool whole = true;
  for (size_t k = a; k < b; ++k) {
    if (fw.run[k] != 0) continue;
    const Token& t = tokens[k];
    if (is_free_number(cr, k)) {
      const size_t extra = std::min(number_extent(tokens, k), b - 1 - k);
      numbers.emplace_back(k, extra);
      k += extra;
      continue;
    }
    if (cr.used[k]) {
      whole = false;  // another stated value, or a pairing's
    } else if (t.kind == TokenKind::Word) {
      if (!whole) continue;
      const ClauseWord kind = classify_word(cr.index, fw.words[k], fw.stems[k]);
      whole = kind == ClauseWord::linking ||
              (kind != ClauseWord::other && !is_unit_apart(t));
    } else {
      whole = whole && is_symbol(t, "=");
    }
  }
  if (numbers.empty() || (whole && numbers.size() == 1)) return;
  const std::string text = written_text(tokens, a, b - 1);
  cr.doubt("'" + text + "' is not read as a stated value");
  // "zz = 1.0": the numbers are that name's.
  const bool named = tokens[a].kind == TokenKind::Word && pairing_mark(tokens, a + 1).tokens != 0;
  for (const auto& [at, extra] : numbers) {
    for (size_t k = at; k <= at + extra; ++k) cr.used[k] = 1;
    ++cr.reading.unread;
    cr.held.push_back({at, a, text, named});
  }
}

}  // namespace

ClauseWord clause_word_kind(const SearchIndex& index, std::string_view word) {
  const std::string w = without_apostrophes(word);
  return classify_word(index, w, stem_word(w));
}

void read_free_clauses(CapabilityRead& cr) {
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  bool any = false;
  for (size_t k = 0; k < n && !any; ++k) any = is_free_number(cr, k);
  if (!any) return;

  FreeWords fw;
  fw.words.resize(n);
  fw.stems.resize(n);
  fw.run.assign(n, 0);
  fw.digit.assign(n, 0);
  for (size_t k = 0; k < n; ++k) {
    if (tokens[k].kind != TokenKind::Word) continue;
    fw.words[k] = without_apostrophes(tokens[k].lower);
    fw.stems[k] = stem_word(fw.words[k]);
  }
  mark_label_runs(cr, fw);
  // A number of an input's name is no stated value, whatever its clause.
  for (size_t k = 0; k < n; ++k) {
    if (fw.digit[k]) cr.used[k] = 1;
  }
  auto separator = [&](size_t k) { return separates(tokens, k) && !inside_run(fw, k); };
  size_t k = 0;
  while (k < n) {
    if (separator(k)) {
      ++k;
      continue;
    }
    size_t end = k + 1;
    while (end < n && !separator(end) && !(begins_clause(tokens, end) && !inside_run(fw, end)))
      ++end;
    read_clause(cr, fw, k, end);
    k = end;
  }
}

}  // namespace jx::ask
