// Free phrasing: the clauses of a question outside its pairings, and the
// rule that reads a number written in one only for the inputs whose words
// the clause holds ("a height of 1.75 m" is the height's): every other
// token of the clause is the number's unit or percent mark, a word of that
// input's own, a word of the capability's name, a linking word, a
// preposition, a word that names no quantity, or "=". A word of another
// input, of an output or of no table ("a height of some 1.75 m", "a
// peripheral volume of 20 L" for the central one, "corrected to 70 kg")
// keeps the number off the input; off every input, every number of the
// clause is held with one doubt that quotes it: no list of bad words can be
// long enough, so the words that may stand there are the listed ones.
//
// A clause may hold several numbers, each with its own words ("after 6 h at
// an infusion rate of 50 mg/h", "a 70 year old woman weighing 58 kg"): the
// clause is split so that each number's words are read for an input of it.
// A range, a correction or an alternative ("1.70 m to 1.80 m", "65 ± 20")
// gives a second number no words of its own and holds every number.
#include <algorithm>
#include <bit>

#include "../capability_read.h"
#include "jx/capability_reading.h"
#include "jx/num.h"  // all_ascii_digits
#include "jx/question_values.h"
#include "jx/units.h"

namespace jx::ask {

namespace {

// The mark or word at k separates two clauses: "and", a bracket, ",", ";"
// or ":" unless a number or a percent mark is written against it ("3,0",
// "12:30", "95,%": one run), and an end of sentence at the end of the
// question or before a blank and anything but a number ("0. 9" is no end).
bool separates(const std::vector<Token>& tokens, size_t k) {
  const Token& t = tokens[k];
  if (t.kind == TokenKind::Word) return std::string_view(t.lower) == "and";
  if ((is_symbol(t, ",") || is_symbol(t, ";") || is_symbol(t, ":")) && k + 1 < tokens.size() &&
      !tokens[k + 1].space_before &&
      (is_symbol(tokens[k + 1], "%") || is_symbol(tokens[k + 1], "\u2030")))
    return false;
  return ends_clause(tokens, k) || is_symbol(t, "{") || is_symbol(t, "}");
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
size_t number_extent(const CapabilityRead& cr, size_t k) {
  const std::vector<Token>& tokens = cr.tokens;
  if (const FractionMark mark = fraction_mark(tokens, k + 1); mark.tokens != 0) return mark.tokens;
  if (const auto& unit = cr.unit_after(k)) return unit->tokens_used;
  if (k + 1 < tokens.size() && is_ordinal_suffix(tokens[k], tokens[k + 1])) return 1;
  return 0;
}


// The token (with its stem, empty for any but a word) matches an item of a
// run: a word by its stem, a number by its digits, a mark that ends a name
// ("Cl-") as written against the word before it.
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

// What each token of the question is to this capability's free phrasing.
struct ClauseTokens {
  explicit ClauseTokens(const QuestionScan& scan) : words(scan.words()), stems(scan.stems()) {}
  const std::vector<std::string>& words;  // empty for any token but a word
  const std::vector<std::string>& stems;
  // The inputs (bits at their positions) for which the token may stand
  // beside a value.
  std::vector<uint64_t> mask;
  // The token names an input: a word of its own, or an item of a run of
  // its meaning.
  std::vector<uint8_t> names;
  // Inside a run of a meaning, after its first item: an "and" or a phrase
  // word there divides no clause ("weight of the forearm and hand").
  std::vector<uint8_t> run_inside;
  std::vector<uint8_t> digit;      // a number inside a run: part of a name
  std::vector<uint8_t> asked_end;  // begins a clause: the end of the asked phrase
  // The inputs whose whole meaning (a run of two words or more) the token
  // is written in: "exposed with the outcome" is a's, not b's "exposed
  // without the outcome".
  std::vector<uint64_t> whole_meaning;
  std::vector<uint8_t> choice;  // a word of a choice written, or of its input's own after it
  // A word that makes its clause about something else: a tissue the
  // question does not name among its media ("(fat is 7.8 MRayl)").
  std::vector<uint8_t> foreign;
};

// The runs of the capability's meanings written in the question: each
// token of a match of two items or more may stand beside that input's
// value ("events in group 1", "relative permeability to Cl-").
void mark_runs(const CapabilityRead& cr, ClauseTokens& ct) {
  const std::vector<Token>& tokens = cr.tokens;
  const CapabilityClauseWords& cw = *cr.words;
  const size_t n = tokens.size();
  for (size_t p = 0; p < n; ++p) {
    if (tokens[p].kind != TokenKind::Word || cr.used[p]) continue;
    auto it = cw.run_at.find(ct.stems[p]);
    if (it == cw.run_at.end()) continue;
    for (const auto& [r, pos] : it->second) {
      const ClauseRun& run = cw.runs[r];
      auto matches = [&](size_t k, size_t item) {
        return !cr.used[k] && matches_item(tokens[k], ct.stems[k], run.items[item]);
      };
      size_t before = 0, after = 0;
      while (p - before > 0 && pos > before && matches(p - before - 1, pos - before - 1)) ++before;
      while (p + after + 1 < n && pos + after + 1 < run.items.size() &&
             matches(p + after + 1, pos + after + 1))
        ++after;
      if (before + after == 0) continue;
      const bool whole = before + after + 1 == run.items.size();
      for (size_t k = p - before; k <= p + after; ++k) {
        ct.mask[k] |= input_bit(run.input);
        if (whole) ct.whole_meaning[k] |= input_bit(run.input);
        ct.names[k] = 1;
        if (k > p - before) ct.run_inside[k] = 1;
        if (tokens[k].kind == TokenKind::Number) ct.digit[k] = 1;
      }
    }
  }
}

// The choices of the capability written whole in the question ("three
// element"), and the words of the choice input's own written right after
// one ("sealed end"): values of their own. Followed by a linking word or a
// preposition, one stands beside a number as a neutral word does ("a sealed
// end at a length of 800 um"); written against a number, it holds it ("a
// specific membrane resistance of killed 10001 ohm*cm^2").
void mark_choices(const CapabilityRead& cr, ClauseTokens& ct, uint64_t all) {
  const std::vector<std::pair<size_t, std::string>>* pieces = nullptr;
  for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
    const InputSpec& in = cr.proc.inputs[c];
    if (in.type != "choice") continue;
    if (!pieces) pieces = &cr.scan.pieces();
    const InputClauseWords& own = cr.words->inputs[c];
    const std::vector<std::vector<std::string>>& choices = cr.words->choice_words[c];
    for (size_t h = 0; h < choices.size(); ++h) {
      const std::vector<std::string>& cw = choices[h];
      for (const size_t s : cr.choice_hits()[c][h]) {
        size_t j = s + cw.size();
        while (j < pieces->size() && own.own.contains(std::string_view(stem_word((*pieces)[j].second))))
          ++j;
        const size_t after = (*pieces)[j - 1].first + 1;
        const bool apart = after < cr.tokens.size() && cr.tokens[after].kind == TokenKind::Word &&
                           is_free_word(without_apostrophes(cr.tokens[after].lower));
        for (size_t p = s; p < j; ++p) {
          ct.choice[(*pieces)[p].first] = 1;
          // A word that names no quantity ("male") stays one.
          if (!is_free_word(ct.words[(*pieces)[p].first])) ct.mask[(*pieces)[p].first] = apart ? all : 0;
        }
      }
    }
  }
}

// The inputs a word (its stem) may stand beside as a word of their own or
// of the capability's name; `names` set when it is an input's own.
template <typename Key>
uint64_t word_inputs(const CapabilityClauseWords& cw, const Key& stem, uint64_t all,
                     uint8_t& names) {
  const auto it = cw.owners.find(stem);
  uint64_t own = it == cw.owners.end() ? 0 : it->second;
  if (own != 0) names = 1;
  if (cw.name.contains(stem)) own = all;
  return own;
}

// The role a free word plays beside the number after it: a change after a
// value's name ("CL by 1 L/h"), a hedge ("45 if that"). The inputs it may
// stand beside in that role.
uint64_t free_word_role_mask(const CapabilityRead& cr, const ClauseTokens& ct, size_t k,
                             WordRole role, uint64_t all) {
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  // "CL by 1 L/h", "by 30 min", "target from 20 mg/L": a change or a
  // deadline, no value; "fall from 30 mg/L", "starting from 1%" go from it.
  if (role == WordRole::change && k + 1 < n && tokens[k + 1].kind == TokenKind::Number) {
    if (ct.words[k] == "by") return 0;
    const std::string_view before = k > 0 ? std::string_view(ct.words[k - 1]) : "";
    constexpr std::string_view kMoves[] = {
        "go",      "goes",    "going",    "went",     "fall",      "falls",      "falling",
        "fell",    "drop",    "drops",    "dropping", "dropped",   "decline",    "declines",
        "declining", "declined", "rise",  "rises",    "rising",    "rose",       "start",
        "starts",  "starting", "started", "begin",    "begins",    "beginning",  "began",
        "come",    "comes",   "coming",   "came",     "decrease",  "decreases",  "decreasing",
        "decreased", "increase", "increases", "increasing", "increased", "change", "changes",
        "changing", "changed", "move",    "moves",    "moving",    "moved"};
    if (std::find(std::begin(kMoves), std::end(kMoves), before) == std::end(kMoves)) return 0;
  }
  if (role == WordRole::condition && hedging_if(tokens, k)) return 0;
  return all;
}

// A tissue the question names among its media: written elsewhere in it too
// ("a soft tissue / bone interface, tissue 1.38 MRayl"), or after a word of
// a path ("from soft tissue with an impedance of ..."). Another tissue
// ("(fat is 7.8 MRayl)") is no medium of this question.
bool names_medium(const CapabilityRead& cr, const ClauseTokens& ct, size_t k) {
  // The only tissue the question names is its medium.
  bool other = false;
  for (size_t j = 0; j < cr.tokens.size() && !other; ++j) {
    const WordInfo* info = cr.scan.info(j);
    other = info && info->everyday_role == WordRole::medium && ct.stems[j] != ct.stems[k];
  }
  if (!other) return true;
  if (k > 0) {
    const std::string_view before = ct.words[k - 1];
    if (before == "from" || before == "into" || before == "to" || before == "through" ||
        before == "in" || before == "across" || before == "between")
      return true;
  }
  // "fat 1.63 MRayl into bone ...": a path's first medium.
  for (size_t j = k + 1; j + 1 < cr.tokens.size(); ++j) {
    const std::string_view path = ct.words[j];
    if (path != "into" && path != "to" && path != "through") continue;
    size_t m = j + 1;
    if (m + 1 < cr.tokens.size() && (ct.words[m] == "the" || ct.words[m] == "a")) ++m;
    const WordInfo* info = cr.scan.info(m);
    if (info && info->everyday_role == WordRole::medium) return true;
  }
  const std::string_view stem = ct.stems[k];
  for (size_t j = 0; j < cr.tokens.size(); ++j) {
    if (j == k || cr.tokens[j].kind != TokenKind::Word) continue;
    if (ct.stems[j] == stem) return true;
    if (ct.words[j].find('-') == std::string::npos) continue;
    for (const std::string& piece : split_stems(ct.words[j], '-')) {
      if (piece == stem) return true;
    }
  }
  return false;
}

// The inputs a word may stand beside (its bits), as the tables and the
// capability's own words say, each word in its role.
uint64_t word_mask(const CapabilityRead& cr, ClauseTokens& ct, size_t k, uint64_t all) {
  const CapabilityClauseWords& cw = *cr.words;
  const ClauseMarks& marks = cr.scan.marks();
  const Token& t = cr.tokens[k];
  const std::string_view w = ct.words[k];
  const std::string& s = ct.stems[k];
  const WordInfo* info = cr.scan.info(k);
  if (info && info->free) {
    uint64_t mask = all;
    // "inside", "outside" name the concentrations they stand beside.
    const uint64_t own = word_inputs(cw, cr.scan.hashed_stem(k), all, ct.names[k]);
    // "if a were 40", "if I were 0.3": a symbol written as a free word, then
    // a verb of being and a number, names its input alone.
    const size_t n = cr.tokens.size();
    if (t.text.size() == 1 && k + 2 < n && cr.tokens[k + 2].kind == TokenKind::Number &&
        (ct.words[k + 1] == "were" || ct.words[k + 1] == "was" || ct.words[k + 1] == "is" ||
         ct.words[k + 1] == "equals")) {
      for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
        if (cr.proc.inputs[c].symbol != t.text || (all & input_bit(c)) == 0) continue;
        // A stop word ("a") is no word of its input's own: its symbol names it.
        return (own & input_bit(c)) != 0 ? own : input_bit(c);
      }
    }
    // A free word that is also an everyday word of a kind stands beside
    // the inputs of that kind it is tied to alone: "6 h after a bolus"
    // is a time after it, no dosing interval.
    for (const EverydayWord* e : info->everyday) {
      if (e->kind.empty()) continue;
      for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
        if (cr.proc.inputs[c].kind == e->kind && !cw.inputs[c].own.contains(std::string_view(s)))
          mask &= ~input_bit(c);
      }
    }
    return mask & free_word_role_mask(cr, ct, k, info->role, all);
  }
  if (info && info->qualifier) return 0;
  // "The girl weighs 40 kg", "my son is 1.40 m": the subject's word says
  // whom the clause is of.
  if (marks.has(k, ClauseMarks::subject)) return all;
  // A month beside a calendar year says when: "in March 2019" ("July 12 h"
  // is a date, no value).
  if (info && info->month &&
      (marks.has(k + 1, ClauseMarks::year) || (k > 0 && marks.has(k - 1, ClauseMarks::year))))
    return all;
  // An age's word stands beside the subject's age only in its forms ("45
  // years old", "aged 45"), and describes the subject where no input is an
  // age ("a 70 year old woman weighing 58 kg" for a body mass index).
  if (marks.has(k, ClauseMarks::age_word)) {
    if (cw.age_inputs == 0) return all;
  } else if (info && info->everyday_role == WordRole::age) {
    return 0;
  }
  // A stop word stands beside a value only as an input's own ("K out
  // 5 mM", "out" tied to an outside concentration).
  const bool stop = cr.scan.stop(k);
  uint8_t names = 0;
  uint64_t own = word_inputs(cw, cr.scan.hashed_stem(k), all, names);
  if (stop && names == 0) return 0;
  ct.names[k] = names;
  // A hyphenated word is read when each of its pieces is: "year-old".
  if (own == 0 && w.find('-') != std::string::npos) {
    own = all;
    uint8_t piece_names = 0;
    for (const std::string& piece : split_stems(w, '-')) {
      if (piece.empty() || is_free_word(piece)) continue;
      own &= is_stop_word(piece) ? 0 : word_inputs(cw, std::string_view(piece), all, piece_names);
    }
    if (own != 0) ct.names[k] = piece_names;
  }
  // A tissue stands beside a medium's value only where the question names
  // it among its media.
  if (own != 0 && info && info->everyday_role == WordRole::medium && !names_medium(cr, ct, k)) {
    for (size_t c = 0; c < cw.inputs.size(); ++c) {
      if (cw.inputs[c].tied.contains(std::string_view(s))) own &= ~input_bit(c);
    }
    if (own == 0) ct.foreign[k] = 1;
  }
  // A word that reads as a unit, apart from its number, is read only as
  // the exact symbol of an input: "70 height kg" is no body mass.
  // A piece of a symbol, as the symbol writes it, still names its input:
  // the "K" of "K out 5 mM" for K_o.
  if (own != 0 && cr.scan.unit_apart(k)) {
    uint64_t exact = 0;
    for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
      const std::string_view symbol = cr.proc.inputs[c].symbol;
      bool piece = symbol == t.text;
      for (size_t at = 0; !piece && at <= symbol.size();) {
        const size_t cut = std::min(symbol.find('_', at), symbol.size());
        piece = symbol.substr(at, cut - at) == t.text;
        at = cut + 1;
      }
      if (piece) exact |= input_bit(c);
    }
    own &= exact;
  }
  return own;
}

// A word that opens a question: a question verb, "what's".
bool asks(std::string_view word) { return is_question_verb(word) || word == "whats"; }

ClauseTokens clause_tokens(const CapabilityRead& cr, uint64_t all) {
  const std::vector<Token>& tokens = cr.tokens;
  const CapabilityClauseWords& cw = *cr.words;
  const size_t n = tokens.size();
  ClauseTokens ct(cr.scan);
  ct.mask.assign(n, 0);
  ct.names.assign(n, 0);
  ct.run_inside.assign(n, 0);
  ct.digit.assign(n, 0);
  ct.asked_end.assign(n, 0);
  ct.whole_meaning.assign(n, 0);
  ct.choice.assign(n, 0);
  ct.foreign.assign(n, 0);
  const ClauseMarks& marks = cr.scan.marks();
  for (size_t k = 0; k < n; ++k) {
    const Token& t = tokens[k];
    if (t.kind == TokenKind::Symbol) {
      // "=", and a "/" between two words ("sensitivity/specificity").
      const bool between_words =
          std::string_view(t.text) == "/" && k > 0 && k + 1 < n && !t.space_before && !tokens[k + 1].space_before &&
          tokens[k - 1].kind == TokenKind::Word && tokens[k + 1].kind == TokenKind::Word;
      if (std::string_view(t.text) == "=" || between_words) ct.mask[k] = all;
      // The "-" of "45-year-old".
      if (marks.has(k, ClauseMarks::age_word)) ct.mask[k] = cw.age_inputs != 0 ? cw.age_inputs : all;
      continue;
    }
    if (t.kind == TokenKind::Number && describes(cr, k)) ct.mask[k] = all;
    if (t.kind != TokenKind::Word) continue;
    ct.mask[k] = word_mask(cr, ct, k, all);
  }
  mark_runs(cr, ct);
  mark_choices(cr, ct, all);
  // The asked phrase is a clause of its own: "What is the ultrasound
  // wavelength at 7 MHz?" asks about the wavelength and states a frequency.
  // So is every asking phrase ("what is the MTF at 0.1 mm^-1 and at what
  // frequency ..."); a question verb inside a clause ("steady state of 0.9")
  // asks nothing.
  auto mark_asked = [&](size_t first, size_t end) {
    bool named = false;
    for (size_t k = first; k < end; ++k)
      named = named || (tokens[k].kind == TokenKind::Word && !is_stop_word(ct.stems[k]) &&
                        !is_question_verb(tokens[k].lower));
    if (!named) return;
    if (end < n) ct.asked_end[end] = 1;
    ct.asked_end[first] = 1;
  };
  for (size_t k = 0; k < n; ++k) {
    const Token& verb = tokens[k];
    if (verb.kind != TokenKind::Word || !asks(ct.words[k])) continue;
    // "give 500 mg every 8 h" gives a dose; it asks for nothing; nor does
    // "what if TR were 15 ms", which states a premise.
    if (k + 1 < n && (tokens[k + 1].kind == TokenKind::Number ||
                      (is_word(verb, "what") && is_word(tokens[k + 1], "if"))))
      continue;
    const bool opens = k == 0 || separates(tokens, k - 1) || is_word(verb, "what") ||
                       is_word(verb, "how") || is_word(verb, "which");
    if (!opens) continue;
    size_t stop = k + 1;
    while (stop < n && !is_sentence_end(tokens[stop])) ++stop;
    mark_asked(k, noun_phrase(tokens, k + 1, stop).head_end);
  }
  // "The age was 61. Mifflin-St Jeor BMR of ...": a head of words read for
  // an input that a verb of being gives a number states it; it asks nothing.
  auto states_head = [&](size_t first, size_t end) {
    if (!(end + 1 < n &&
          (is_word(tokens[end], "was") || is_word(tokens[end], "is") ||
           is_word(tokens[end], "were")) &&
          tokens[end + 1].kind == TokenKind::Number))
      return false;
    for (size_t k = first; k < end; ++k) {
      if (tokens[k].kind == TokenKind::Word && ct.mask[k] == 0) return false;
    }
    return true;
  };
  if (const auto [first, end] = asked_head_span(tokens, cr.scan.clause_span());
      end > first && first == 0 && !is_question_verb(tokens[0].lower) && !states_head(first, end))
    mark_asked(first, end);
  // So is a clause's head of a result's words before a linking word or a
  // preposition: "..., concentration at 10 h", "stress at 2 s?".
  for (size_t k = 0; k < n; ++k) {
    if (k > 0 && !separates(tokens, k - 1)) continue;
    size_t e = k;
    bool result = false;
    while (e < n && tokens[e].kind == TokenKind::Word && !is_free_word(ct.words[e])) {
      if (!cw.results.contains(std::string_view(ct.stems[e]))) {
        result = false;
        break;
      }
      result = true;
      ++e;
    }
    if (result && e < n && tokens[e].kind == TokenKind::Word && is_free_word(ct.words[e]) &&
        !listed(NEUTRAL_WORDS, ct.words[e]))
      mark_asked(k, e);
  }
  return ct;
}

// The inputs the number at k may be placed on by its unit and type.
uint64_t fitting_inputs(const CapabilityRead& cr, size_t k) {
  const std::vector<Token>& tokens = cr.tokens;
  std::optional<UnitReading> unit;
  const FractionMark mark = fraction_mark(tokens, k + 1);
  if (mark.tokens == 0) unit = cr.unit_after(k);
  uint64_t fits = 0;
  for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
    const InputSpec& in = cr.proc.inputs[c];
    if (!is_number_type(in.type)) continue;
    if (const Dim* dim = cr.kind_dim(in)) {
      if (!unit || !dims_equal(unit->unit.dim, *dim)) continue;
    } else if (unit && !units::dim_is_dimensionless(unit->unit.dim) &&
               !names_unit(cr, in, unit->text)) {
      continue;
    } else if (unit && scales_pure_number(*unit) && !names_unit(cr, in, unit->text)) {
      continue;
    }
    if (in.type == "integer" && (!written_whole(tokens[k]) || mark.tokens != 0)) continue;
    fits |= input_bit(c);
  }
  return fits;
}

// Of the inputs in `mask`, those whose stated range ("0 < p < 1", "1 to 30")
// holds the plain number at k, where that tells some apart ("5
// susceptibles" for n, not p); else all of them: a value out of its range
// is the capability's to refuse.
uint64_t within_range(const CapabilityRead& cr, size_t k, uint64_t mask) {
  const std::vector<Token>& tokens = cr.tokens;
  if (fraction_mark(tokens, k + 1).tokens != 0 || cr.unit_after(k)) return mask;
  uint64_t inside = 0;
  for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
    if ((mask & input_bit(c)) && cr.words->inputs[c].in_range(tokens[k].value))
      inside |= input_bit(c);
  }
  return inside != 0 ? inside : mask;
}

// One number of a clause, with the tokens read with it.
struct ClauseNumber {
  size_t at = 0, last = 0;
  uint64_t fits = 0;
  bool pure = true;  // no unit
  Dim dim{};
};

// The inputs all tokens of [a, b) may stand beside, numbers' own tokens
// left out.
uint64_t span_mask(const ClauseTokens& ct, size_t a, size_t b, uint64_t all) {
  uint64_t m = all;
  for (size_t k = a; k < b; ++k) m &= ct.mask[k];
  return m;
}

// A word or mark that joins the two ends of a range or two alternatives.
bool joins_range(const Token& t) {
  if (t.kind == TokenKind::Word)
    return std::string_view(t.lower) == "to" || std::string_view(t.lower) == "or" || std::string_view(t.lower) == "through" || std::string_view(t.lower) == "until" ||
           std::string_view(t.lower) == "till" || std::string_view(t.lower) == "versus" || std::string_view(t.lower) == "vs" || std::string_view(t.lower) == "thru";
  return is_symbol(t, "-") || is_symbol(t, "/") || is_symbol(t, "~");
}

bool names_input(const ClauseTokens& ct, size_t a, size_t b) {
  for (size_t k = a; k < b; ++k) {
    if (ct.names[k]) return true;
  }
  return false;
}

// The split of a clause of several numbers into each number's words: for
// the gap between two numbers, where the words of the second begin. Each
// number's words must be read for an input it fits; of the splits that do
// so, the one that gives later numbers the most words before them, or with
// `latest` the fewest. Empty when there is none.
std::vector<size_t> split_clause(const ClauseTokens& ct, const std::vector<ClauseNumber>& nums,
                                 size_t a, size_t b, uint64_t all, bool latest) {
  const size_t m = nums.size();
  // The gap before number i (i >= 1) is [nums[i-1].last + 1, nums[i].at).
  auto gap_begin = [&](size_t i) { return nums[i - 1].last + 1; };
  auto gap_end = [&](size_t i) { return nums[i].at; };
  // ok[i][p]: numbers 0..i-1 can be read with the gap before number i split
  // at p (an offset into the gap). Suffix and prefix masks of each gap make
  // each test a pair of lookups.
  // A word of an input's whole meaning is read for that input alone.
  auto word_mask = [&](size_t k) {
    return ct.whole_meaning[k] != 0 ? ct.mask[k] & ct.whole_meaning[k] : ct.mask[k];
  };
  std::vector<std::vector<uint8_t>> ok(m);
  std::vector<std::vector<uint64_t>> prefix(m), suffix(m);
  for (size_t i = 1; i < m; ++i) {
    const size_t g0 = gap_begin(i), g1 = gap_end(i), len = g1 - g0;
    prefix[i].assign(len + 1, all);
    suffix[i].assign(len + 1, all);
    for (size_t p = 0; p < len; ++p) prefix[i][p + 1] = prefix[i][p] & word_mask(g0 + p);
    for (size_t p = len; p-- > 0;) suffix[i][p] = suffix[i][p + 1] & word_mask(g0 + p);
    ok[i].assign(len + 1, 0);
  }
  const uint64_t lead0 = span_mask(ct, a, nums[0].at, all);
  for (size_t i = 1; i < m; ++i) {
    const size_t len = gap_end(i) - gap_begin(i);
    for (size_t p = 0; p <= len; ++p) {
      // Number i-1 takes the gap before it from q on, and this gap up to p.
      if (i == 1) {
        ok[i][p] = (lead0 & prefix[i][p] & nums[0].fits) != 0;
        continue;
      }
      const size_t before = gap_end(i - 1) - gap_begin(i - 1);
      for (size_t q = 0; q <= before && !ok[i][p]; ++q) {
        ok[i][p] = ok[i - 1][q] && (suffix[i - 1][q] & prefix[i][p] & nums[i - 1].fits) != 0;
      }
    }
  }
  // The last number takes the rest of the clause.
  const uint64_t tail = span_mask(ct, nums[m - 1].last + 1, b, all);
  std::vector<size_t> split(m, 0);
  const size_t last_len = gap_end(m - 1) - gap_begin(m - 1);
  // The q-th offset of a gap of len, from the start or, with `latest`,
  // from the end.
  auto offset = [latest](size_t q, size_t len) { return latest ? len - q : q; };
  bool found = false;
  for (size_t q = 0; q <= last_len && !found; ++q) {
    const size_t p = offset(q, last_len);
    if (ok[m - 1][p] && (suffix[m - 1][p] & tail & nums[m - 1].fits) != 0) {
      split[m - 1] = p;
      found = true;
    }
  }
  if (!found) return {};
  // Back: each earlier split the first that reaches the one after it.
  for (size_t i = m - 1; i >= 2; --i) {
    const size_t q_next = split[i];
    const size_t len = gap_end(i - 1) - gap_begin(i - 1);
    for (size_t q = 0; q <= len; ++q) {
      const size_t p = offset(q, len);
      if (ok[i - 1][p] && (suffix[i - 1][p] & prefix[i][q_next] & nums[i - 1].fits) != 0) {
        split[i - 1] = p;
        break;
      }
    }
  }
  return split;
}

// The two numbers are joined as a count and a total are, whatever their
// values: "of", "out of", or a "/" against both.
bool joined_as_count(const std::vector<Token>& tokens, const ClauseNumber& count,
                     const ClauseNumber& total) {
  if (count.last != count.at || total.last != total.at) return false;
  const size_t gap = total.at - count.at - 1;
  if (gap == 1 && is_word(tokens[count.at + 1], "of")) return true;
  if (gap == 2 && is_word(tokens[count.at + 1], "out") && is_word(tokens[count.at + 2], "of"))
    return true;
  return gap == 1 && is_symbol(tokens[count.at + 1], "/") && !tokens[count.at + 1].space_before &&
         !tokens[total.at].space_before;
}

// The two numbers write a count and the size of its group: whole numbers
// without a unit, the first no larger, so joined ("8 of 120", "12/150").
bool writes_count_of(const std::vector<Token>& tokens, const ClauseNumber& count,
                     const ClauseNumber& total) {
  if (!joined_as_count(tokens, count, total)) return false;
  if (is_symbol(tokens[count.at + 1], "/")) return count_over_total(tokens, count.at);
  const Token& c = tokens[count.at];
  const Token& t = tokens[total.at];
  return all_ascii_digits(c.text) && all_ascii_digits(t.text) && c.value <= t.value;
}

// A numberless clause right after a number's clause that remarks on that
// number: it opens with a word that qualifies a value ("and below", ", or
// more", "and later") or holds such a word or a "?" among nothing but
// linking words, prepositions and marks (", at most", "(?)", ", in excess
// of").
bool is_remark_clause(const CapabilityRead& cr, size_t a, size_t b) {
  const std::vector<Token>& tokens = cr.tokens;
  if (a >= b) return false;
  if (qualifies_value(tokens[a])) return true;
  // "45, if that", "if any".
  if (a + 1 < b && hedging_if(tokens, a)) return true;
  bool remarks = false;
  for (size_t k = a; k < b; ++k) {
    const Token& t = tokens[k];
    if (cr.used[k] || t.kind == TokenKind::Number || t.kind == TokenKind::List) return false;
    if (t.kind == TokenKind::Word) {
      const bool qualifier = qualifies_value(t) || listed(QUALIFIER_WORDS, t.lower);
      if (!(qualifier || listed(LINKING_WORDS, t.lower) || listed(PREPOSITION_WORDS, t.lower)))
        return false;
      remarks = remarks || qualifier;
    } else {
      remarks = remarks || is_symbol(t, "?");
    }
  }
  return remarks;
}

struct Clause {
  size_t a = 0, b = 0;
  std::vector<size_t> numbers;  // the numbers recorded as free, by index into free_numbers
};

void hold_numbers(CapabilityRead& cr, const std::vector<ClauseNumber>& nums, size_t a, size_t b,
                  const std::string& text, bool foreign = false, const std::string& why = "") {
  cr.doubt(why.empty() ? "'" + text + "' is not read as a stated value" : why);
  // "zz = 1.0": the numbers are that name's.
  const bool named =
      cr.tokens[a].kind == TokenKind::Word && pairing_mark(cr.tokens, a + 1).tokens != 0;
  for (const ClauseNumber& num : nums) {
    for (size_t k = num.at; k <= num.last; ++k) cr.used[k] = 1;
    ++cr.reading.unread;
    cr.held.push_back({num.at, a, text, named, a, b, foreign});
  }
}

// The clause is about someone or something else, or its numbers state a
// wish, a plan, a condition or a past state of an input they fit that is
// the subject's own condition or a target: no number of it is a value.
// Numbers not written as an age are no value of an age.
// An old value beside the one meant ("weighing 58 kg, previously 60 kg"):
// no value, and another value of the input its words name.
bool states_old_value(const CapabilityRead& cr, const std::vector<ClauseNumber>& nums) {
  return std::any_of(nums.begin(), nums.end(), [&](const ClauseNumber& num) {
    return cr.scan.marks().has(num.at, ClauseMarks::correction);
  });
}

enum class NoValue : uint8_t { none, held, foreign };

// A word of time or of an event beside a number: it is a duration or an age
// at an event ("for 20 years", "at age 20", "20 years ago").
bool says_when(const CapabilityRead& cr, size_t a, size_t b) {
  for (size_t k = a; k < b; ++k) {
    const std::string& w = cr.scan.words()[k];
    if (w.empty()) continue;
    if (w == "years" || w == "year" || w == "yrs" || w == "ago" || w == "for" ||
        listed(EVENT_WORDS, w))
      return true;
  }
  return false;
}

// The asker's wish that holds the number at k asks for a result instead:
// "I want the BMI of a man weighing 80 kg" (a word of the capability's name
// or results between the wish and the number).
bool wish_asks(const CapabilityRead& cr, size_t k) {
  const ClauseMarks& marks = cr.scan.marks();
  const CapabilityClauseWords& cw = *cr.words;
  for (size_t t = k; t-- > 0 && marks.has(t, ClauseMarks::wish);) {
    const std::string& stem = cr.scan.stems()[t];
    if (!stem.empty() && (cw.results.contains(std::string_view(stem)) ||
                          cw.name.contains(std::string_view(stem))))
      return true;
  }
  return false;
}

NoValue states_no_value(const CapabilityRead& cr, const ClauseTokens& ct,
                        std::vector<ClauseNumber>& nums, size_t a, size_t b, uint64_t all) {
  const ClauseMarks& marks = cr.scan.marks();
  const CapabilityClauseWords& cw = *cr.words;
  for (size_t k = a; k < b; ++k) {
    if (marks.has(k, ClauseMarks::elsewhere) || ct.foreign[k]) return NoValue::foreign;
  }
  // "A patient weighs 70 kg" (or "weighs 500 mg... no, 70 kg") where no
  // input is a body mass: a body weight, no dose of that unit ("the forearm
  // weighs 16 N" is a force).
  static const units::Unit kilogram = *units::parse_unit_text("kg");
  auto is_mass = [&](const ClauseNumber& num) {
    return !num.pure && dims_equal(num.dim, kilogram.dim);
  };
  if (std::any_of(nums.begin(), nums.end(), is_mass) &&
      std::none_of(cr.proc.inputs.begin(), cr.proc.inputs.end(), [](const InputSpec& in) {
        return in.meaning.find("body") != std::string::npos;
      })) {
    // The sentence goes on past an ellipsis ("weighs 500 mg... no, 70 kg").
    size_t from = a;
    while (from > 0) {
      if (!is_sentence_end(cr.tokens[from - 1])) {
        --from;
        continue;
      }
      size_t dots = from;
      while (dots > 0 && is_symbol(cr.tokens[dots - 1], ".")) --dots;
      if (from - dots < 2) break;
      from = dots;
    }
    for (size_t k = from; k < b; ++k) {
      const std::string_view w = ct.words[k];
      if (w == "weighs" || w == "weigh" || w == "weighing" || w == "weighed")
        return NoValue::foreign;
    }
    // "given to a 70 kg man": a mass that names a person is their weight.
    for (const ClauseNumber& num : nums) {
      if (!is_mass(num)) continue;
      size_t t = num.last + 1;
      while (t < cr.tokens.size() && is_symbol(cr.tokens[t], "-")) ++t;
      const WordInfo* info = t < cr.tokens.size() ? cr.scan.info(t) : nullptr;
      if (info && info->person != PersonKind::none) return NoValue::foreign;
    }
  }
  // The inputs the clause's words are read for, its numbers aside: "the
  // number of averages was 16" is about N, whatever else 16 fits.
  uint64_t words = all;
  for (size_t k = a, i = 0; k < b; ++k) {
    if (i < nums.size() && k == nums[i].at) {
      k = nums[i++].last;
      continue;
    }
    words &= ct.mask[k];
  }
  for (ClauseNumber& num : nums) {
    // A number that could be only an age but is not written as one ("for
    // 20 years", "at age 20") is a duration or an age at an event; with no
    // word of either ("(SD 5)", "65 ± 20"), another value of the age.
    // Someone's age ("(my girlfriend: 26)") takes none away either.
    if (!marks.has(num.at, ClauseMarks::age) && (num.fits & cw.age_inputs) != 0) {
      num.fits &= ~cw.age_inputs;
      if (num.fits == 0)
        return says_when(cr, a, b) || marks.has(num.at, ClauseMarks::theirs) ||
                       marks.has(num.at, ClauseMarks::askers)
                   ? NoValue::foreign
                   : NoValue::held;
    }
    uint64_t off = 0;
    if (marks.has(num.at, ClauseMarks::condition)) off |= cw.state_inputs;
    if (marks.has(num.at, ClauseMarks::past)) off |= cw.state_inputs | cw.target_inputs;
    if (marks.has(num.at, ClauseMarks::wish) && !wish_asks(cr, num.at)) off |= cw.state_inputs;
    if (marks.has(num.at, ClauseMarks::askers) || marks.has(num.at, ClauseMarks::theirs))
      off |= cw.state_inputs;
    if ((num.fits & off) != 0) return NoValue::foreign;
    // "the body mass was 70 kg" is measured, and so is "the number of
    // averages was 16" (whatever else 16 fits); "the concentration was 20
    // mg/L" is no target: of the inputs its words are read for, those it
    // may still be.
    if (marks.has(num.at, ClauseMarks::measured)) {
      const uint64_t read = (num.fits & words) != 0 ? num.fits & words : num.fits;
      if ((read & cw.target_inputs) != 0) {
        if ((read & ~cw.target_inputs) == 0) return NoValue::foreign;
        num.fits &= ~cw.target_inputs;
      }
    }
    if (marks.has(num.at, ClauseMarks::negated)) return NoValue::foreign;
  }
  return NoValue::none;
}

// "versus" or "vs" between two numbers of a clause.
bool compared_between(const std::vector<Token>& tokens, const ClauseNumber& x,
                      const ClauseNumber& y) {
  for (size_t k = x.last + 1; k < y.at; ++k) {
    if (is_versus(tokens[k])) return true;
  }
  return false;
}

// The reading of one clause [a, b), step by step: its numbers, the words
// that hold them all, its counts with their totals, the words of each.
class ClauseReader {
 public:
  ClauseReader(CapabilityRead& cr, ClauseTokens& ct, const Clause& clause, uint64_t all)
      : cr_(cr), ct_(ct), tokens_(cr.tokens), a_(clause.a), b_(clause.b), all_(all) {}

  // Each number recorded free with the words read for it (their indices
  // into cr.free_numbers added to `numbers`), or every number held with a
  // doubt that quotes the clause.
  void read(std::vector<size_t>& numbers) {
    gather();
    if (nums_.empty() || holds_every_number()) return;
    written_ = nums_;
    if (!merge_counts()) return hold(written_);
    if (lone_number_unread()) return;
    note_pairing_names();
    std::vector<size_t> split;
    bool whole = !pairing_;
    if (whole && nums_.size() >= 2) {
      split = split_clause(ct_, nums_, a_, b_, all_, false);
      whole = !split.empty() && !joined_as_range(split) && !words_between_unclear(split);
    }
    std::vector<CapabilityRead::FreeNumber> found;
    if (!whole || !number_reads(split, found)) return hold(written_);
    for (const auto& f : found) {
      numbers.push_back(cr_.free_numbers.size());
      cr_.free_numbers.push_back(f);
    }
  }

 private:
  // The clause's free numbers, and whether it holds another stated value
  // or a pairing's token.
  void gather() {
    for (size_t k = a_; k < b_; ++k) {
      if (ct_.digit[k]) continue;
      if (is_free_number(cr_, k)) {
        ClauseNumber num;
        num.at = k;
        const size_t extra = std::min(number_extent(cr_, k), b_ - 1 - k);
        num.last = k + extra;
        num.fits = fitting_inputs(cr_, k);
        if (fraction_mark(tokens_, k + 1).tokens == 0) {
          if (const auto& unit = cr_.unit_after(k); unit && extra >= unit->tokens_used) {
            num.pure = units::dim_is_dimensionless(unit->unit.dim);
            num.dim = unit->unit.dim;
          }
        }
        nums_.push_back(num);
        k = num.last;
        continue;
      }
      if (cr_.used[k] && !describes(cr_, k)) pairing_ = true;
    }
    // A number beside others whose unit is no input's kind ("of 13C at 7
    // T") is no value here: it only counts as unread, and stands in no
    // other number's words.
    if (nums_.size() >= 2) {
      std::erase_if(nums_, [&](const ClauseNumber& num) {
        // "0.2S 1/day": the number after it may be its unit's.
        const bool number_next = num.last + 1 < tokens_.size() &&
                                 tokens_[num.last + 1].kind == TokenKind::Number;
        if (num.fits != 0 || num.pure || number_next) return false;
        for (size_t k = num.at; k <= num.last; ++k) ct_.mask[k] = all_;
        return true;
      });
    }
  }

  void hold(const std::vector<ClauseNumber>& nums, bool foreign = false) {
    hold_numbers(cr_, nums, a_, b_, written_text(tokens_, a_, b_ - 1), foreign, doubt_);
  }

  // Number i is a count of people or cases: a whole number of 1 or more
  // written without unit or mark, with a word that counts ("1 infected",
  // "10 infected people", "a town of 20000") among [lo, hi), and none that
  // says it is a fraction ("an infectious fraction of 1").
  bool counts_people(size_t i, size_t lo, size_t hi) const {
    const ClauseNumber& num = nums_[i];
    const Token& t = tokens_[num.at];
    if (num.last != num.at || !all_ascii_digits(t.text) || t.value < 1.0) return false;
    bool counts = false;
    for (size_t k = lo; k < hi; ++k) {
      if (listed(FRACTION_MEANINGS, cr_.scan.words()[k])) return false;
      if (const WordInfo* info = cr_.scan.info(k); info && info->count) counts = true;
    }
    return counts;
  }

  // Someone else's clause, a wish, a past or an old value, or a count over
  // its total where no input is a group's size: no number of it is read.
  bool holds_every_number() {
    if (const NoValue no = states_no_value(cr_, ct_, nums_, a_, b_, all_); no != NoValue::none) {
      hold(nums_, no == NoValue::foreign);
      return true;
    }
    if (states_old_value(cr_, nums_)) {
      hold(nums_);
      return true;
    }
    // "8 of 120 exposed got sick" where no input is a group's size: the
    // total is no count, and which count the first is, is not clear.
    if (cr_.words->count_totals.empty()) {
      for (size_t i = 0; i + 1 < nums_.size(); ++i) {
        if (writes_count_of(tokens_, nums_[i], nums_[i + 1])) {
          hold(nums_);
          return true;
        }
      }
    }
    return false;
  }

  // "8 of 120", "12/150": a count and the size of its group, read as one
  // number for the group's count inputs; the total follows its count.
  // False for a chain ("8 of 120 of 130"), which is no count and total.
  bool merge_counts() {
    totals_.assign(nums_.size(), std::nullopt);
    if (cr_.words->count_totals.empty()) return true;
    uint64_t counts = 0;
    for (const auto& [count, total] : cr_.words->count_totals) counts |= input_bit(count);
    std::vector<ClauseNumber> merged;
    std::vector<std::optional<ClauseNumber>> merged_totals;
    for (size_t i = 0; i < nums_.size(); ++i) {
      const bool chained =
          (i > 0 && joined_as_count(tokens_, nums_[i - 1], nums_[i])) ||
          (i + 2 < nums_.size() && joined_as_count(tokens_, nums_[i + 1], nums_[i + 2]));
      if (chained && i + 1 < nums_.size() && joined_as_count(tokens_, nums_[i], nums_[i + 1]))
        return false;
      if (i + 1 < nums_.size() && writes_count_of(tokens_, nums_[i], nums_[i + 1])) {
        ClauseNumber m = nums_[i];
        m.last = nums_[i + 1].last;
        m.fits &= counts;
        merged.push_back(m);
        merged_totals.push_back(nums_[i + 1]);
        ++i;
        continue;
      }
      merged.push_back(nums_[i]);
      merged_totals.emplace_back();
    }
    nums_ = std::move(merged);
    totals_ = std::move(merged_totals);
    return true;
  }

  // A lone number whose words are read for inputs it does not fit: noted
  // for the contest; where it fits none, it only counts as unread (true).
  bool lone_number_unread() {
    if (nums_.size() != 1 || pairing_ || totals_[0]) return false;
    const ClauseNumber& num = nums_[0];
    uint64_t words = span_mask(ct_, a_, num.at, all_) & span_mask(ct_, num.last + 1, b_, all_);
    uint64_t named = 0;
    for (size_t k = a_; k < b_; ++k) named |= ct_.whole_meaning[k];
    if (named != 0) words &= named;
    // A ratio of units written after a number ("step strain 800 mg/kg")
    // makes it a pure number's, never a time's or a length's.
    const auto& unit = cr_.unit_after(num.at);
    const bool scaled = unit && scales_pure_number(*unit);
    if (scaled) {
      for (size_t c = 0; c < cr_.proc.inputs.size(); ++c) {
        if (cr_.kind_dim(cr_.proc.inputs[c])) words &= ~input_bit(c);
      }
    }
    if (words != 0 && (words & num.fits) == 0) cr_.unfit_words.emplace_back(num.at, words);
    // A lone number that fits no input (its unit is no input's kind) is no
    // doubt where its words are read ("a rod length of 5 kg"): it only
    // counts as unread; but a pure number written in a ratio of units
    // ("an applied current of 0.5 mL/L") names its input's doubt, and its
    // words are read as that input's.
    if (num.fits != 0 || words == 0) return false;
    if (scaled && std::popcount(words) == 1) {
      const size_t c = static_cast<size_t>(std::countr_zero(words));
      if (c < cr_.proc.inputs.size()) {
        pure_number_doubt(cr_, cr_.proc.inputs[c], *unit);
        for (size_t k = a_; k < b_; ++k) {
          if (k != num.at) cr_.used[k] = 1;
        }
      }
    }
    return true;
  }

  // A number written before "=" is part of a name: "age 2 = 30".
  void note_pairing_names() {
    for (const ClauseNumber& num : nums_) {
      const size_t after = num.last + 1;
      pairing_ = pairing_ || (pairing_mark(tokens_, after).tokens != 0 &&
                              !(is_symbol(tokens_[after], ":") &&
                                (after + 1 >= tokens_.size() || tokens_[after + 1].space_before)));
    }
  }

  // A second number joined to one of its kind by "to", "or", a dash...,
  // without words of its own, is a range, a correction or an alternative:
  // "1.70 m to 1.80 m", "10 to 20 mg/L".
  bool joined_as_range(const std::vector<size_t>& split) const {
    for (size_t i = 1; i < nums_.size(); ++i) {
      const size_t lo = nums_[i - 1].last + 1 + split[i];
      const size_t hi = i + 1 == nums_.size() ? b_ : nums_[i].last + 1 + split[i + 1];
      const bool same_kind =
          nums_[i - 1].pure || (!nums_[i].pure && dims_equal(nums_[i - 1].dim, nums_[i].dim));
      bool joined = false;
      for (size_t k = nums_[i - 1].last + 1; k < nums_[i].at; ++k)
        joined = joined || joins_range(tokens_[k]);
      if (same_kind && joined && !names_input(ct_, lo, nums_[i].at) &&
          !names_input(ct_, nums_[i].last + 1, hi))
        return true;
      // "8 of 120 to 10 of 120 treated": two counts so joined are a range
      // whatever words follow. Two groups compared ("versus") are no range.
      if (joined && !compared_between(tokens_, nums_[i - 1], nums_[i]) &&
          (totals_[i - 1] || totals_[i]))
        return true;
    }
    return false;
  }

  // The words of number i under a split: its span and the inputs they are
  // read for.
  std::tuple<size_t, size_t, uint64_t> number_words(const std::vector<size_t>& cut,
                                                    size_t i) const {
    const size_t lo = i == 0 ? a_ : nums_[i - 1].last + 1 + cut[i];
    const size_t hi = i + 1 == nums_.size() ? b_ : nums_[i].last + 1 + cut[i + 1];
    uint64_t mask = span_mask(ct_, lo, nums_[i].at, all_) &
                    span_mask(ct_, nums_[i].last + 1, hi, all_) & nums_[i].fits;
    // An input's whole meaning written beside the number names that input
    // alone.
    uint64_t named = 0;
    for (size_t k = lo; k < hi; ++k) named |= ct_.whole_meaning[k];
    if (named != 0) mask &= named;
    return std::tuple{lo, hi, within_range(cr_, nums_[i].at, mask)};
  }

  // Words between two numbers that may be read with either, and are read
  // for other inputs as they go ("from an SNR of 8 in one acquisition to
  // an SNR of 30"): which number they are is not clear.
  bool words_between_unclear(const std::vector<size_t>& split) const {
    const std::vector<size_t> other = split_clause(ct_, nums_, a_, b_, all_, true);
    for (size_t i = 0; i < nums_.size(); ++i) {
      if (std::get<2>(number_words(split, i)) != std::get<2>(number_words(other, i))) return true;
    }
    return false;
  }

  // Each number (a count and its total apart) with the inputs its words are
  // read for; false where one has none, or two values of one input are set
  // side by side ("95% vs 90% confidence").
  bool number_reads(const std::vector<size_t>& split,
                    std::vector<CapabilityRead::FreeNumber>& found) {
    // Inputs of two groups, which two numbers set side by side may be.
    uint64_t grouped = 0;
    for (const auto& [x, y] : cr_.words->group_pairs) grouped |= input_bit(x) | input_bit(y);
    for (const auto& [x, y] : cr_.words->count_totals) grouped |= input_bit(x) | input_bit(y);
    uint64_t before_mask = 0;
    bool reads = true;
    for (size_t i = 0; i < nums_.size() && reads; ++i) {
      auto [lo, hi, mask] = number_words(split, i);
      // "1 infected" beside an initial infected fraction: a count, no
      // fraction, and the doubt says so.
      if (const uint64_t fractions = mask & cr_.words->fraction_inputs;
          fractions != 0 && counts_people(i, lo, hi)) {
        mask &= ~fractions;
        if (mask == 0) {
          const size_t c = static_cast<size_t>(std::countr_zero(fractions));
          doubt_ = cr_.proc.inputs[c].symbol + " is a fraction; '" +
                   written_text(tokens_, a_, b_ - 1) + "' is a count";
        }
      }
      // The count is noted with its total even where the clause is held.
      if (mask == 0) reads = false;
      if (i > 0 && compared_between(tokens_, nums_[i - 1], nums_[i]) &&
          (before_mask & mask & ~grouped) != 0)
        reads = false;
      before_mask = mask;
      const size_t lead_lo = i == 0 ? 0 : a_, lead_hi = i == 0 ? 0 : nums_[0].at;
      if (!totals_[i]) {
        found.push_back({nums_[i].at, nums_[i].last, lo, hi, mask, lead_lo, lead_hi});
        continue;
      }
      const ClauseNumber& total = *totals_[i];
      uint64_t sizes = 0;
      for (const auto& [count, of] : cr_.words->count_totals) {
        if (mask & input_bit(count)) sizes |= input_bit(of);
      }
      found.push_back({nums_[i].at, nums_[i].at, lo, hi, mask, lead_lo, lead_hi});
      found.push_back({total.at, total.last, lo, hi, sizes & total.fits, lead_lo, lead_hi});
      cr_.count_totals.push_back(
          {nums_[i].at, total.at, written_text(tokens_, nums_[i].at, total.last)});
    }
    return reads;
  }

  CapabilityRead& cr_;
  ClauseTokens& ct_;
  const std::vector<Token>& tokens_;
  const size_t a_, b_;
  const uint64_t all_;
  std::vector<ClauseNumber> nums_;
  std::vector<ClauseNumber> written_;  // each number apart, for holding
  std::vector<std::optional<ClauseNumber>> totals_;
  bool pairing_ = false;  // another stated value, or a pairing's token
  std::string doubt_;     // why the clause is held, where it says more than that it is
};

// One clause [a, b): each number is recorded free with the words read for
// it, or every number is held with a doubt that quotes the clause.
void read_clause(CapabilityRead& cr, ClauseTokens& ct, Clause& clause, uint64_t all) {
  // With no number input, every number only counts as unread.
  if (all == 0) return;
  ClauseReader(cr, ct, clause, all).read(clause.numbers);
}

}  // namespace

ClauseWord clause_word_kind(const SearchIndex& index, std::string_view word) {
  const std::string w = without_apostrophes(word);
  const std::string stem = stem_word(w);
  if (is_free_word(w)) return ClauseWord::linking;
  if (listed(QUALIFIER_WORDS, w)) return ClauseWord::other;
  if (is_stop_word(w) || is_stop_word(stem)) return ClauseWord::other;
  if (index.labels.stems.contains(stem)) return ClauseWord::label;
  if (index.labels.choice_stems.contains(stem)) return ClauseWord::choice;
  return ClauseWord::other;
}

namespace {

// The words of the number (its own, and the clause's leading words when no
// "versus" stands between them and it) name the group of input `group`
// rather than that of `order`: a word of the reference group's or the
// other's table, or a word one input of the pair has and the other not.
bool names_group(const CapabilityRead& cr, const CapabilityRead::FreeNumber& num, uint32_t group,
                 uint32_t order) {
  const std::vector<Token>& tokens = cr.tokens;
  const InputClauseWords& g = cr.words->inputs[group];
  const InputClauseWords& o = cr.words->inputs[order];
  // Which of the two is the reference: the second, where an input's
  // meaning names a reference group ("events in group 2 (reference)");
  // where none does, the words of the tables tell no group.
  const bool reference_named =
      std::any_of(cr.proc.inputs.begin(), cr.proc.inputs.end(), [](const InputSpec& in) {
        return in.meaning.find("reference") != std::string::npos;
      });
  const bool group_is_reference = group > order;
  auto names = [&](size_t k) {
    if (tokens[k].kind != TokenKind::Word) return false;
    const std::string& w = cr.scan.words()[k];
    const std::string& stem = cr.scan.stems()[k];
    const bool reference = listed(REFERENCE_GROUP_WORDS, w);
    const bool index = listed(INDEX_GROUP_WORDS, w);
    if (reference || index) return reference_named && reference == group_is_reference;
    return g.own.contains(std::string_view(stem)) && !o.own.contains(std::string_view(stem));
  };
  for (size_t k = num.lo; k < num.hi; ++k) {
    if (names(k)) return true;
  }
  // Before a "versus", the words up to it are its group's: "33 events in
  // 1400 person-months in the reference group versus ...".
  for (size_t k = num.hi; k < tokens.size(); ++k) {
    if (is_versus(tokens[k])) {
      for (size_t t = num.hi; t < k; ++t) {
        if (names(t)) return true;
      }
      break;
    }
    if (is_symbol(tokens[k], ".") || is_symbol(tokens[k], ";") || is_symbol(tokens[k], "?")) break;
  }
  for (size_t k = num.lead_hi; k < num.at; ++k) {
    if (is_versus(tokens[k])) return false;
  }
  for (size_t k = num.lead_lo; k < num.lead_hi; ++k) {
    if (names(k)) return true;
  }
  return false;
}

}  // namespace

// Two groups written in the order of their inputs ("33 events in 1400
// person-months versus 21 events in 1750 person-months"): where exactly two
// numbers are read for the two inputs of a group pair alone, and no other
// number for either, the first written is the first group's.
void order_groups(CapabilityRead& cr) {
  for (const auto& [one, two] : cr.words->group_pairs) {
    if (cr.placed_value(cr.proc.inputs[one].symbol) || cr.placed_value(cr.proc.inputs[two].symbol))
      continue;
    const uint64_t both = input_bit(one) | input_bit(two);
    std::vector<size_t> pair, any;
    bool other = false;
    for (size_t f = 0; f < cr.free_numbers.size(); ++f) {
      const uint64_t w = cr.free_numbers[f].whole;
      if ((w & both) == 0) continue;
      any.push_back(f);
      if (w == both) {
        pair.push_back(f);
      } else {
        other = true;
      }
    }
    // A group's own words against the order of two numbers of the pair ("in
    // the reference group 21 events ... versus 33 events", "1400
    // person-months in the reference group versus 1750"): which is which is
    // not clear, whatever else reads them.
    if (any.size() == 2) {
      if (cr.free_numbers[any[0]].at > cr.free_numbers[any[1]].at) std::swap(any[0], any[1]);
      CapabilityRead::FreeNumber& first = cr.free_numbers[any[0]];
      CapabilityRead::FreeNumber& second = cr.free_numbers[any[1]];
      const bool first_two = names_group(cr, first, two, one);
      const bool second_one = names_group(cr, second, one, two);
      // "an impedance of the second medium of 7.8 MRayl ... the first
      // medium is 1.63 MRayl": each names its own group, and is its value.
      if (first_two && second_one && !names_group(cr, first, one, two) &&
          !names_group(cr, second, two, one)) {
        first.whole = input_bit(two);
        second.whole = input_bit(one);
        continue;
      }
      if (first_two || second_one) {
        pair = any;
        other = false;
      }
    }
    for (const CapabilityRead::Held& h : cr.held) other = other || h.hi > h.lo;
    if (other || pair.size() != 2) continue;
    if (cr.free_numbers[pair[0]].at > cr.free_numbers[pair[1]].at) std::swap(pair[0], pair[1]);
    if (names_group(cr, cr.free_numbers[pair[0]], two, one) ||
        names_group(cr, cr.free_numbers[pair[1]], one, two)) {
      for (const size_t f : pair) {
        CapabilityRead::FreeNumber& num = cr.free_numbers[f];
        num.whole = 0;
        for (size_t k = num.at; k <= num.last; ++k) cr.used[k] = 1;
        ++cr.reading.unread;
        cr.held.push_back({num.at, num.lo, written_text(cr.tokens, num.at, num.last), false,
                           num.lo, num.hi});
      }
      cr.doubt("'" + written_text(cr.tokens, cr.free_numbers[pair[0]].at,
                                  cr.free_numbers[pair[1]].last) +
               "' is not read as the values of two groups in order");
      continue;
    }
    cr.free_numbers[pair[0]].whole = input_bit(one);
    cr.free_numbers[pair[1]].whole = input_bit(two);
  }
  std::erase_if(cr.free_numbers, [](const CapabilityRead::FreeNumber& f) { return f.whole == 0; });
}

namespace {

// The question cut into clauses: at marks that separate, where a pairing's
// place or a list begins or ends, where a phrase about someone else begins
// or ends, and where the question's ask ends.
std::vector<Clause> cut_clauses(const CapabilityRead& cr, const ClauseTokens& ct) {
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  auto separator = [&](size_t k) {
    return separates(tokens, k) && !(tokens[k].kind == TokenKind::Word && ct.run_inside[k]);
  };
  // A pairing's place is a clause of its own, whether or not a mark
  // writes it ("TR 12 ms TE 15 ms").
  std::vector<uint8_t> place_edge(n + 1, 0);
  for (const auto& [name, end] : cr.places) {
    place_edge[name] = 1;
    place_edge[std::min(end, n)] = 1;
  }
  for (const auto& [first, last] : cr.list_spans) {
    place_edge[first] = 1;
    place_edge[std::min(last + 1, n)] = 1;
  }
  // A pairing's name written after a word of its own ("water mu = 19.5
  // 1/m") is part of that phrase, which the assignments did not read as a
  // pairing.
  auto named_on = [&](size_t k) {
    return k > 0 && tokens[k - 1].kind == TokenKind::Word && !cr.used[k - 1] &&
           !is_free_word(ct.words[k - 1]) && !separates(tokens, k - 1);
  };
  // "with 95% CI: exposed ...": a word before a colon and a word is the end
  // of a heading, unless it is an input's symbol ("method: linear").
  auto heading_end = [&](size_t k) {
    return k + 2 < n && is_symbol(tokens[k + 1], ":") && tokens[k + 2].kind == TokenKind::Word &&
           std::none_of(cr.proc.inputs.begin(), cr.proc.inputs.end(),
                        [&](const InputSpec& in) { return in.symbol == tokens[k].text; });
  };
  const ClauseMarks& marks = cr.scan.marks();
  auto begins = [&](size_t k) {
    if (ct.asked_end[k] || place_edge[k] || marks.has(k, ClauseMarks::scope_start)) return true;
    // "for his child versus 30 of 100 controls": where another's phrase
    // ends, the subject's words go on.
    if (k > 0 && marks.has(k - 1, ClauseMarks::elsewhere) && !marks.has(k, ClauseMarks::elsewhere))
      return true;
    if (!begins_clause(tokens, k) || ct.run_inside[k] || heading_end(k)) return false;
    return begins_phrase(tokens[k]) || !named_on(k);
  };
  // A number's unit is read whole, its brackets too: "1.38e6 kg/(m^2*s)
  // max" is one clause.
  auto past = [&](size_t t) {
    return is_free_number(cr, t) ? std::min(n, t + 1 + number_extent(cr, t)) : t + 1;
  };
  std::vector<Clause> clauses;
  size_t k = 0;
  while (k < n) {
    if (separator(k)) {
      ++k;
      continue;
    }
    size_t end = past(k);
    while (end < n && !separator(end) && !begins(end)) end = past(end);
    clauses.push_back({k, end, {}});
    k = end;
  }
  return clauses;
}

// A phrase of words right after a number's clause that names the input the
// number is read for is that number's ("110 mS/cm^2 for sodium", "52 mV
// (Na)"): the two are one clause. A phrase word that says what a number of
// its kind is ("6 h after an IV bolus": a time since it) is that number's,
// whatever the phrase.
void join_naming_phrases(const CapabilityRead& cr, ClauseTokens& ct, std::vector<Clause>& clauses,
                         uint64_t all) {
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  auto has_number = [&](const Clause& c) {
    for (size_t t = c.a; t < c.b; ++t) {
      if ((tokens[t].kind == TokenKind::Number && !describes(cr, t)) ||
          tokens[t].kind == TokenKind::List)
        return true;
    }
    return false;
  };
  // The word's table entry lists its everyday words.
  auto says_kind = [&](size_t k) {
    const WordInfo* info = tokens[k].kind == TokenKind::Word ? cr.scan.info(k) : nullptr;
    return info && info->free &&
           std::any_of(info->everyday.begin(), info->everyday.end(),
                       [](const EverydayWord* e) { return !e->kind.empty(); });
  };
  for (size_t i = 0; i + 1 < clauses.size(); ++i) {
    Clause& c = clauses[i];
    Clause& next = clauses[i + 1];
    const bool bracketed = next.a == c.b + 1 && is_symbol(tokens[c.b], "(") && next.b < n &&
                           is_symbol(tokens[next.b], ")");
    if (!(next.a == c.b && begins_phrase(tokens[next.a])) && !bracketed) continue;
    // The number's own tokens end the clause: its last number and unit.
    size_t last = SIZE_MAX, end = 0;
    for (size_t t = c.a; t < c.b; ++t) {
      if (!is_free_number(cr, t)) continue;
      last = t;
      end = t + 1 + number_extent(cr, t);
      t = end - 1;
    }
    if (last == SIZE_MAX || end != c.b) continue;
    const bool whole = !has_number(next) && names_input(ct, next.a, next.b) &&
                       (span_mask(ct, next.a, next.b, all) & fitting_inputs(cr, last)) != 0;
    if (!whole) {
      if (!bracketed && says_kind(next.a) && next.b > next.a + 1) {
        ++c.b;
        ++next.a;
      }
      continue;
    }
    if (bracketed) {
      ct.mask[c.b] = all;
      ct.mask[next.b] = all;
    }
    c.b = bracketed ? next.b + 1 : next.b;
    clauses.erase(clauses.begin() + static_cast<std::ptrdiff_t>(i + 1));
  }
}

// The clause that holds token k, or null (clauses are in order and apart).
const Clause* clause_of(const std::vector<Clause>& clauses, size_t k) {
  auto it = std::upper_bound(clauses.begin(), clauses.end(), k,
                             [](size_t t, const Clause& c) { return t < c.a; });
  if (it == clauses.begin()) return nullptr;
  --it;
  return k < it->b ? &*it : nullptr;
}

// The clause of each number held before (a bound, a form the reader does
// not take): the words that say what it is, from the clause of the form's
// first token, or of the token before a bracket it opens with ("a
// confidence level of (95)%"), to the clause of its number.
void widen_held(CapabilityRead& cr, const std::vector<Clause>& clauses) {
  for (CapabilityRead::Held& h : cr.held) {
    if (h.hi > h.lo) continue;
    const Clause* at = clause_of(clauses, h.at);
    if (!at) continue;
    size_t from = h.first;
    while (from > 0 && !clause_of(clauses, from) && separates(cr.tokens, from)) --from;
    const Clause* first = clause_of(clauses, from);
    h.lo = first && first->a < at->a ? first->a : at->a;
    h.hi = at->b;
  }
}

// The phrases right after a number's clause that take its value away: a
// remark ("15 mg/L and below", "70 kg, at most", "70 kg (?)"), a phrase
// about someone or something else ("..., for his child"), a correction of a
// count ("15 of 100 treated, really 30 of 100"), words not read for it that
// name no input ("70 kg, other than").
class RemarksAfter {
 public:
  RemarksAfter(CapabilityRead& cr, const ClauseTokens& ct, const std::vector<Clause>& clauses,
               uint64_t all)
      : cr_(cr), ct_(ct), tokens_(cr.tokens), n_(cr.tokens.size()), clauses_(clauses), all_(all) {}

  void hold() {
    for (size_t i = 0; i < clauses_.size(); ++i) {
      const Clause& c = clauses_[i];
      if (c.numbers.empty()) continue;
      // "70 kg (?" at the end, "70 kg (?), ...".
      if (c.b + 1 < n_ && is_symbol(tokens_[c.b], "(") && is_symbol(tokens_[c.b + 1], "?") &&
          (c.b + 2 == n_ || !is_symbol(tokens_[c.b + 2], ")"))) {
        hold_free(c, c.numbers.back(), c.b + 1);
        continue;
      }
      if (i + 1 == clauses_.size()) continue;
      const Clause& next = clauses_[i + 1];
      if (sentence_between(c, next)) continue;
      const size_t f = c.numbers.back();
      if (about_another(next)) {
        hold_free(c, f, next.b - 1, true);
        continue;
      }
      if (held_by_chain(i, f) || held_by_count_correction(c, next, f)) continue;
      if (!is_remark_clause(cr_, next.a, next.b) && !unread_after(c, next, f)) continue;
      // The quote closes the remark's bracket: "1.2 h^-1 (except)".
      const bool closes = next.a > 0 && is_symbol(tokens_[next.a - 1], "(") && next.b < n_ &&
                          is_symbol(tokens_[next.b], ")");
      hold_free(c, f, closes ? next.b : next.b - 1);
    }
  }

 private:
  // The "?" at t ends a sentence that asks, and a new sentence follows:
  // "what is his BMR at 70 kg, 175 cm, male? age = 50".
  bool ends_asking_sentence(size_t t) const {
    return t > 0 && cr_.scan.marks().has(t - 1, ClauseMarks::asking) && t + 1 < n_ &&
           tokens_[t + 1].space_before && tokens_[t + 1].kind == TokenKind::Word;
  }

  bool sentence_between(const Clause& c, const Clause& next) const {
    for (size_t s = c.b; s < next.a; ++s) {
      if (is_sentence_end(tokens_[s])) return true;
    }
    return false;
  }

  // The free number f is held with a doubt that quotes its clause up to
  // `last`.
  void hold_free(const Clause& c, size_t f, size_t last, bool foreign = false) {
    const CapabilityRead::FreeNumber num = cr_.free_numbers[f];
    cr_.free_numbers[f].whole = 0;
    const std::string text = written_text(tokens_, c.a, last);
    cr_.doubt("'" + text + "' is not read as a stated value");
    for (size_t t = num.at; t <= num.last; ++t) cr_.used[t] = 1;
    ++cr_.reading.unread;
    cr_.held.push_back({num.at, c.a, text, false, c.a, last + 1, foreign});
  }

  // A phrase about someone or something else right after a number's
  // clause ("a 500 mg tablet for the other patient", "..., for his child")
  // makes the number theirs; a label that opens their own values (", her
  // sister: height 1.62 m") does not.
  bool about_another(const Clause& next) const {
    bool elsewhere = false;
    for (size_t t = next.a; t < next.b; ++t) {
      if (tokens_[t].kind == TokenKind::Number && !describes(cr_, t)) return false;
      if (tokens_[t].kind == TokenKind::List) return false;
      if (cr_.scan.marks().has(t, ClauseMarks::label)) return false;
      elsewhere = elsewhere || cr_.scan.marks().has(t, ClauseMarks::elsewhere);
    }
    return elsewhere;
  }

  // Past phrases of its own that hold no number ("250 ms given to the
  // patient, or more", "2 ms after the start for a second subject", "70 kg
  // given to the patient?, h = ..."), a remark or another's phrase is the
  // number's too; a "?" in mid-question against the phrase doubts it.
  bool held_by_chain(size_t i, size_t f) {
    for (size_t j = i + 1; j < clauses_.size(); ++j) {
      const Clause& later = clauses_[j];
      bool stop = sentence_between(clauses_[j - 1], later);
      for (size_t t = later.a; t < later.b && !stop; ++t) {
        stop = (tokens_[t].kind == TokenKind::Number && !describes(cr_, t)) ||
               tokens_[t].kind == TokenKind::List || ct_.asked_end[t] ||
               (tokens_[t].kind == TokenKind::Word && pairing_mark(tokens_, t + 1).tokens != 0);
      }
      if (stop) return false;
      size_t mark = later.b;
      while (mark > later.a && tokens_[mark - 1].kind == TokenKind::Symbol) --mark;
      bool asked_mark = false, words = false;
      for (size_t t = mark; t <= later.b && t + 1 < n_; ++t)
        asked_mark = asked_mark || (is_symbol(tokens_[t], "?") && !tokens_[t].space_before &&
                                    !ends_asking_sentence(t));
      for (size_t t = later.a; t < later.b; ++t) words = words || tokens_[t].kind == TokenKind::Word;
      asked_mark = asked_mark && words;
      if (asked_mark ||
          (j > i + 1 && (about_another(later) || is_remark_clause(cr_, later.a, later.b)))) {
        hold_free(clauses_[i], f, later.b - 1, about_another(later));
        return true;
      }
    }
    return false;
  }

  // "15 of 100 treated, really 30 of 100 versus ...": another count in its
  // place (a single value so corrected takes its input's value away as any
  // second value does).
  bool held_by_count_correction(const Clause& c, const Clause& next, size_t f) {
    const bool counted = std::any_of(cr_.count_totals.begin(), cr_.count_totals.end(),
                                     [&](const CapabilityRead::CountTotal& t) {
                                       return t.count >= c.a && t.count < c.b;
                                     });
    if (!counted || next.a <= c.b || !is_symbol(tokens_[next.a - 1], ",") ||
        tokens_[next.a].kind != TokenKind::Word || !listed(CORRECTION_WORDS, ct_.words[next.a]))
      return false;
    hold_free(c, f, next.a);
    return true;
  }

  // Words after it not read for it that name no input, other than a
  // question ("70 kg, other than", "1.2 h^-1 (except)"; not ", what is the
  // BMI?" nor ", PK:PNa = ..."). A phrase that opens without a mark is a
  // phrase of its own ("6 h after an IV bolus of ...").
  bool unread_after(const Clause& c, const Clause& next, size_t f) const {
    if (ct_.asked_end[next.a] || next.a == c.b || names_input(ct_, next.a, next.b))
      return false;
    // "45 years old, diagnosed at age 20": words that lead into the
    // pairing after them are that value's.
    if (next.b < n_ && next.b > next.a && tokens_[next.b - 1].kind == TokenKind::Word &&
        (listed(PREPOSITION_WORDS, tokens_[next.b - 1].lower) ||
         listed(LINKING_WORDS, tokens_[next.b - 1].lower)) &&
        std::any_of(cr_.places.begin(), cr_.places.end(),
                    [&](const auto& p) { return p.first == next.b; }))
      return false;
    for (size_t t = next.a; t < next.b; ++t) {
      const Token& tok = tokens_[t];
      if (cr_.used[t] || tok.kind == TokenKind::Number || tok.kind == TokenKind::List) return false;
      // ", her sister: height 1.62 m": a label that opens another's values.
      if (cr_.scan.marks().has(t, ClauseMarks::label)) return false;
      // A choice is a value of its own: "165 cm tall, Mifflin-St Jeor".
      if (ct_.choice[t] || (tok.kind == TokenKind::Word && asks(ct_.words[t]))) return false;
    }
    return (span_mask(ct_, next.a, next.b, all_) & cr_.free_numbers[f].whole) == 0;
  }

  CapabilityRead& cr_;
  const ClauseTokens& ct_;
  const std::vector<Token>& tokens_;
  const size_t n_;
  const std::vector<Clause>& clauses_;
  const uint64_t all_;
};

// The question asks under a premise ("what would the BMI be if he weighed
// 85 kg"): a value of the same input stated as it is ("he weighs 95 kg") is
// not the one to compute with, and is set aside with a doubt that names
// both; the premise's value is read. Its steps: the inputs the premises
// suppose (note_*), the asking sentence's own values that take a premise
// before it away (contest), and the stated values set aside (set_aside_*).
class PremiseKeeping {
 public:
  PremiseKeeping(CapabilityRead& cr, const ClauseTokens& ct)
      : cr_(cr), ct_(ct), tokens_(cr.tokens), n_(cr.tokens.size()), marks_(cr.scan.marks()) {}

  void keep() {
    if (!marks_.any(ClauseMarks::premise)) return;
    note_changes();
    note_numbers();
    note_pairings();
    if (supposed_ == 0) return;
    contest();
    if (supposed_ == 0) return;
    set_aside_numbers();
    set_aside_pairings();
  }

 private:
  // The inputs a premise over [lo, hi) supposes; the first premise's words
  // go in the doubt.
  void note(uint64_t inputs, size_t lo, size_t hi) {
    if (inputs == 0) return;
    supposed_ |= inputs;
    if (!marks_.has(lo, ClauseMarks::asking)) before_asked_ |= inputs;
    if (premise_.empty()) premise_ = written_text(tokens_, lo, hi - 1);
  }

  // A free number no longer read, with the doubt `why` gives of its text.
  template <typename Why>
  void hold(CapabilityRead::FreeNumber& f, const Why& why) {
    f.whole = 0;
    for (size_t u = f.at; u <= f.last; ++u) cr_.used[u] = 1;
    ++cr_.reading.unread;
    const std::string text = written_text(tokens_, f.lo, f.hi - 1);
    cr_.held.push_back({f.at, f.lo, text, false, f.lo, f.hi, true});
    cr_.doubt(why(text));
  }

  size_t position(const std::string& symbol) const {
    for (size_t c = 0; c < cr_.proc.inputs.size(); ++c) {
      if (cr_.proc.inputs[c].symbol == symbol) return c;
    }
    return cr_.proc.inputs.size();
  }

  // The last pairing of its input holds the value placed: a premise's
  // pairing the asking sentence restates ("Assuming V = 60 L, ... What is
  // it now with V = 50 L?") supposes nothing.
  bool last_of_input(size_t i) const {
    return std::none_of(
        cr_.value_spans.begin() + static_cast<std::ptrdiff_t>(i) + 1, cr_.value_spans.end(),
        [&](const auto& later) { return later.symbol == cr_.value_spans[i].symbol; });
  }

  // "if the target were doubled", "if V were halved": a premise that
  // changes an input it names, with no number, makes its stated value no
  // value to compute with. One premise a run: "at 6 h be if V were
  // doubled" holds two.
  void note_changes() {
    for (size_t k = 0; k < n_;) {
      if (!marks_.has(k, ClauseMarks::premise)) {
        ++k;
        continue;
      }
      size_t e = k;
      bool number = false, changes = false;
      uint64_t named = 0;
      for (; e < n_ && marks_.has(e, ClauseMarks::premise) &&
             !(e > k && marks_.has(e, ClauseMarks::scope_start));
           ++e) {
        number =
            number || tokens_[e].kind == TokenKind::Number || tokens_[e].kind == TokenKind::List;
        changes = changes || listed(SUPPOSED_CHANGES, ct_.words[e]);
        if (tokens_[e].kind == TokenKind::Word && ct_.names[e] && !is_free_word(ct_.words[e]))
          named |= ct_.whole_meaning[e] != 0 ? ct_.whole_meaning[e] : ct_.mask[e];
      }
      if (!number && changes) note(named, k, e);
      note_changed_by(k, e, named);
      k = e;
    }
  }

  // "if T1 were 20% longer", "after another 4 hours": a number of the
  // premise [k, e) that says by how much is no value of its input, and the
  // input's stated value is not the one to compute with.
  void note_changed_by(size_t k, size_t e, uint64_t named) {
    for (size_t t = k; t < e; ++t) {
      if (tokens_[t].kind != TokenKind::Number) continue;
      const size_t last = t + number_extent(cr_, t);
      const std::string_view before = t > 0 ? std::string_view(ct_.words[t - 1]) : "";
      const std::string_view after = last + 1 < n_ ? std::string_view(ct_.words[last + 1]) : "";
      if (!(before == "another" || listed(CHANGED_BY_WORDS, after))) continue;
      note(named != 0 ? named : fitting_inputs(cr_, t), k, e);
      CapabilityRead::FreeNumber* f = nullptr;
      for (CapabilityRead::FreeNumber& g : cr_.free_numbers) {
        if (g.at == t && g.whole != 0) f = &g;
      }
      if (f)
        hold(*f, [](const std::string& text) { return "'" + text + "' is a change, not a value"; });
    }
  }

  // An age that describes a person named ("assume ... in a 20 year old
  // child") says who, not what to compute with.
  bool describes_person(size_t at) const {
    if (!marks_.has(at, ClauseMarks::age)) return false;
    size_t t = at + 1;
    while (t < n_ && marks_.has(t, ClauseMarks::age_word)) ++t;
    const WordInfo* info = t < n_ ? cr_.scan.info(t) : nullptr;
    return info && info->person != PersonKind::none;
  }

  // A premise's number supposes the inputs it is read for: "at 400 mg/day"
  // beside a dosing rate and a maximal rate of that kind leaves neither
  // stated value standing. A bare number ("at 16") that many inputs take
  // says not which: it only stays unread. "if a were 40" (the article) or
  // "if I were 0.3" say which.
  void note_numbers() {
    for (const CapabilityRead::FreeNumber& f : cr_.free_numbers) {
      if (f.whole == 0 || !marks_.has(f.at, ClauseMarks::premise) || describes_person(f.at))
        continue;
      if (std::popcount(f.whole) == 1 || (cr_.unit_after(f.at) && f.last > f.at))
        note(f.whole, f.lo, f.hi);
    }
  }

  // A premise's pairing whose value stands supposes its input.
  void note_pairings() {
    for (size_t i = 0; i < cr_.value_spans.size(); ++i) {
      const CapabilityRead::ValueSpan& v = cr_.value_spans[i];
      if (marks_.has(v.first, ClauseMarks::premise) && cr_.placed_value(v.symbol) &&
          last_of_input(i))
        note(input_bit(position(v.symbol)), v.first, v.last + 1);
    }
  }

  // The asking sentence's own values of inputs a premise before it
  // supposes: the asking sentence's is read, the premise set aside.
  void contest() {
    uint64_t contested = 0;
    for (const CapabilityRead::FreeNumber& f : cr_.free_numbers) {
      if (!marks_.has(f.at, ClauseMarks::premise) && marks_.has(f.at, ClauseMarks::asking))
        contested |= f.whole & before_asked_;
    }
    for (const CapabilityRead::ValueSpan& v : cr_.value_spans) {
      if (!marks_.has(v.first, ClauseMarks::premise) && marks_.has(v.first, ClauseMarks::asking) &&
          cr_.placed_value(v.symbol))
        contested |= input_bit(position(v.symbol)) & before_asked_;
    }
    if (contested == 0) return;
    auto otherwise = [](const std::string& text) {
      return "'" + text + "' is a premise the question then states otherwise";
    };
    for (CapabilityRead::FreeNumber& f : cr_.free_numbers) {
      if ((f.whole & contested) == 0 || !marks_.has(f.at, ClauseMarks::premise)) continue;
      f.whole &= ~contested;
      if (f.whole == 0) hold(f, otherwise);
    }
    for (const CapabilityRead::ValueSpan& v : cr_.value_spans) {
      if (marks_.has(v.first, ClauseMarks::premise) && cr_.placed_value(v.symbol) &&
          (input_bit(position(v.symbol)) & contested) != 0) {
        cr_.unplace(v.symbol);
        ++cr_.reading.unread;
        cr_.doubt(otherwise(written_text(tokens_, v.first, v.last)));
      }
    }
    supposed_ &= ~contested;
  }

  std::string set_aside(const std::string& text) const {
    return "'" + text + "' is set aside for the premise '" + premise_ + "'";
  }

  // The numbers stated as they are of the inputs supposed.
  void set_aside_numbers() {
    for (CapabilityRead::FreeNumber& f : cr_.free_numbers) {
      if (f.whole == 0 || (f.whole & supposed_) == 0 || marks_.has(f.at, ClauseMarks::premise))
        continue;
      f.whole &= ~supposed_;
      if (f.whole == 0) hold(f, [&](const std::string& text) { return set_aside(text); });
    }
  }

  // A pairing stated as it is whose value stands (the last written of its
  // input).
  void set_aside_pairings() {
    for (size_t i = 0; i < cr_.value_spans.size(); ++i) {
      const CapabilityRead::ValueSpan& v = cr_.value_spans[i];
      if (!last_of_input(i) || marks_.has(v.first, ClauseMarks::premise) ||
          !cr_.placed_value(v.symbol) || (input_bit(position(v.symbol)) & supposed_) == 0)
        continue;
      cr_.unplace(v.symbol);
      ++cr_.reading.unread;
      cr_.doubt(set_aside(written_text(tokens_, v.first, v.last)));
    }
  }

  CapabilityRead& cr_;
  const ClauseTokens& ct_;
  const std::vector<Token>& tokens_;
  const size_t n_;
  const ClauseMarks& marks_;
  uint64_t supposed_ = 0;
  // The inputs supposed by a premise outside the asking sentence
  // ("Assuming V = 60 L, the last bolus was 900 mg. What is it now with V
  // = 50 L?"): a value the asking sentence states of one of them takes the
  // premise away.
  uint64_t before_asked_ = 0;
  std::string premise_;  // the first premise's words, for the doubt
};

}  // namespace

bool describes(const CapabilityRead& cr, size_t k) {
  const ClauseMarks& marks = cr.scan.marks();
  return marks.has(k, ClauseMarks::year) ||
         (marks.has(k, ClauseMarks::age) && cr.words->age_inputs == 0);
}

void read_free_clauses(CapabilityRead& cr) {
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  bool any = !cr.held.empty();
  for (size_t k = 0; k < n && !any; ++k) any = is_free_number(cr, k);
  // "with TR doubled? TR = 10 ms": a premise may set a pairing aside.
  any = any || cr.scan.marks().any(ClauseMarks::premise);
  if (!any) return;

  uint64_t all = 0;
  for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
    if (is_number_type(cr.proc.inputs[c].type)) all |= input_bit(c);
  }
  ClauseTokens ct = clause_tokens(cr, all);
  // A number of an input's name is no stated value, whatever its clause.
  for (size_t k = 0; k < n; ++k) {
    if (ct.digit[k]) cr.used[k] = 1;
  }
  std::vector<Clause> clauses = cut_clauses(cr, ct);
  join_naming_phrases(cr, ct, clauses, all);
  for (Clause& c : clauses) read_clause(cr, ct, c, all);
  widen_held(cr, clauses);
  RemarksAfter(cr, ct, clauses, all).hold();
  PremiseKeeping(cr, ct).keep();
  std::erase_if(cr.free_numbers, [](const CapabilityRead::FreeNumber& f) { return f.whole == 0; });
  order_groups(cr);
}

}  // namespace jx::ask
