// The clause check of every form a value is written in: a name and its
// value ("TR 12 ms", "TR = 12 ms"), a list, a table written row by row, a
// choice. Free phrasing reads a number only when every word of its clause
// keeps its meaning; a form is read by its own shape, so the words around
// it are looked at here: a word right before it that says it is not the
// value ("not TR 8 ms", "rows about 25 4 1 / ...", "previously rows ..."), a
// remark right after it ("TR 8 ms, at most", "[12, 18] h [sic]", "male?"),
// an alternative or a comparison ("TR 8 ms versus 15 ms"), a clause about
// someone or something else, and a wish, a condition or a past state of an
// input that states the subject's condition or a target.
#include <algorithm>

#include "../capability_read.h"
#include "jx/capability_reading.h"
#include "jx/units.h"

namespace jx::ask {

namespace {

// A mark that ends a clause, and a sentence's end mark wherever it stands:
// a form's remark goes no further than "0.5?" or "8 ms. TR 15 ms".
bool clause_mark(const std::vector<Token>& tokens, size_t k) {
  const Token& t = tokens[k];
  return ends_clause(tokens, k) || is_symbol(t, ".") || is_symbol(t, "?") || is_symbol(t, "!");
}

bool word_is(const Token& t, std::initializer_list<std::string_view> words) {
  if (t.kind != TokenKind::Word) return false;
  return std::find(words.begin(), words.end(), t.lower) != words.end();
}

// A word that says a value is not meant as written, wherever it stands
// beside it: a negation, a hedge, a bound, an old value, a doubt.
bool doubting_word(const CapabilityRead& cr, size_t k) {
  const Token& t = cr.tokens[k];
  if (t.kind != TokenKind::Word) return false;
  const std::string& w = cr.scan.words()[k];
  if (listed(BEFORE_VALUE_WORDS, w) || qualifies_value(t)) return true;
  if (const WordInfo* info = cr.scan.info(k); info && info->qualifier) return true;
  return word_is(t, {"sic", "really", "actually", "nominal", "nominally", "corrected", "correct",
                     "wrong", "maybe", "perhaps", "possibly", "probably", "estimated", "guess",
                     "unsure", "uncertain", "doubtful", "instead", "rather", "thereabouts"});
}

// An approximation or negation mark written before a value: "~", "≈", "≠".
bool doubting_mark(const Token& t) {
  return is_symbol(t, "~") || is_symbol(t, "\u2248") || is_symbol(t, "\u223C") ||
         is_symbol(t, "\u2243") || is_symbol(t, "\u2260");
}

// The word before the form at `first` (past articles and the words that
// lead to a value: "by", "with", "using", and the name's own words for a
// list or a table, "rows") that says it is not the value: its position.
std::optional<size_t> doubt_before(const CapabilityRead& cr, size_t first, uint64_t inputs,
                                   bool skip_own) {
  const std::vector<Token>& tokens = cr.tokens;
  size_t k = first;
  while (k > 0) {
    const Token& t = tokens[k - 1];
    if (t.kind != TokenKind::Word) break;
    if (word_is(t, {"the", "a", "an", "by", "with", "using", "via", "at", "of", "for"})) {
      --k;
      continue;
    }
    if (!skip_own || doubting_word(cr, k - 1)) break;
    bool own = false;
    const std::string& stem = cr.scan.stems()[k - 1];
    for (size_t c = 0; c < cr.words->inputs.size(); ++c) {
      if ((inputs & input_bit(c)) && (cr.words->inputs[c].own.contains(std::string_view(stem)) ||
                                      cr.proc.inputs[c].symbol == t.text))
        own = true;
    }
    if (!own) break;
    --k;
  }
  if (k == 0) return std::nullopt;
  const Token& b = tokens[k - 1];
  // The word before is the unit of the value before ("Q 1.45 L/min fu
  // 0.05"): no word of this value's.
  if (b.kind == TokenKind::Word && (!b.space_before ||
                                    (k >= 2 && tokens[k - 2].kind == TokenKind::Number &&
                                     units::parse_unit_text(b.text))))
    return std::nullopt;
  const bool alternative = word_is(b, {"or", "nor"});
  if (doubting_mark(b) || (!alternative && doubting_word(cr, k - 1))) return k - 1;
  // "8 ms versus TR 15 ms", "[...] h or [...] h": a second value set beside
  // or against the first.
  if (word_is(b, {"versus", "vs", "or", "nor"})) {
    for (size_t p = k - 1; p-- > 0 && p + 4 >= k;) {
      if (clause_mark(tokens, p)) break;
      if (tokens[p].kind == TokenKind::Number || tokens[p].kind == TokenKind::List) return p;
    }
  }
  // "at most", "up to", "other than", "instead of", "anything but".
  if (k >= 2 && b.kind == TokenKind::Word) {
    const Token& a = tokens[k - 2];
    if ((is_word(a, "at") && (is_word(b, "most") || is_word(b, "least"))) ||
        (is_word(a, "up") && is_word(b, "to")) ||
        ((is_word(a, "other") || is_word(a, "rather") || is_word(a, "less") ||
          is_word(a, "more")) &&
         is_word(b, "than")) ||
        (is_word(a, "instead") && is_word(b, "of")) || (is_word(a, "anything") && is_word(b, "but")))
      return k - 2;
  }
  return std::nullopt;
}

// A bracket right after a value that remarks on it rather than names it:
// "(?)", "(or 1000)", "(nominal, really 2.89 T)", "(sic)", an unclosed
// "(?". The last token it spans, or nothing.
std::optional<size_t> bracket_remark(const CapabilityRead& cr, size_t open) {
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  size_t k = open + 1;
  bool remark = false;
  // A legend ("(1 = relapse, 0 = censored)") or a name's value ("(n = 20)")
  // says what the value is, not that it is doubtful.
  for (; k < n && !is_symbol(tokens[k], ")"); ++k) {
    const Token& t = tokens[k];
    if (is_symbol(t, "?") || doubting_mark(t) || is_word(t, "or") || doubting_word(cr, k) ||
        word_is(t, {"old", "previous", "earlier", "prior", "before"}))
      remark = true;
  }
  if (k >= n) return remark || k == open + 1 ? std::optional<size_t>(n - 1) : std::nullopt;
  return remark ? std::optional<size_t>(k) : std::nullopt;
}

// A clause right after a value (past one "," or "and") that holds no
// number and remarks on the value: "TR 8 ms, at most", "45 if that", "...,
// or so", "... (?)". Its last token, or nothing.
std::optional<size_t> remark_clause_after(const CapabilityRead& cr, size_t j) {
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  if (j < n && (is_symbol(tokens[j], ",") || is_word(tokens[j], "and"))) ++j;
  if (j < n && is_word(tokens[j], "and")) ++j;
  if (j >= n) return std::nullopt;
  bool remark = qualifies_value(tokens[j]);
  // "or so", "or more" remark; "or right" writes an alternative, judged apart.
  if (word_is(tokens[j], {"or", "nor"}))
    remark = j + 1 < n && (qualifies_value(tokens[j + 1]) || doubting_word(cr, j + 1));
  // "45 if that", "45 if any".
  if (hedging_if(tokens, j)) remark = true;
  // Else a doubting word among words that say nothing else: ", at most",
  // ", in excess of", "[...] h, sic".
  bool doubting = false, only = true;
  size_t k = j;
  for (; k < n && !clause_mark(tokens, k) && !is_word(tokens[k], "and"); ++k) {
    const Token& t = tokens[k];
    if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return std::nullopt;
    if (t.kind == TokenKind::Word && pairing_mark(tokens, k + 1).tokens != 0) return std::nullopt;
    // A clause that opens about someone else (", for the other patient"),
    // not one that names its own value first (", sealed end in the other
    // cell").
    if (k == j && cr.scan.marks().has(k, ClauseMarks::elsewhere) &&
        !cr.scan.marks().has(k, ClauseMarks::label))
      remark = true;
    if (t.kind != TokenKind::Word) continue;
    if (doubting_word(cr, k)) {
      doubting = true;
    } else {
      const WordInfo* info = cr.scan.info(k);
      const bool linking = info && info->free &&
                           (listed(LINKING_WORDS, cr.scan.words()[k]) ||
                            listed(PREPOSITION_WORDS, cr.scan.words()[k]));
      only = only && linking;
    }
  }
  if (k < n && is_symbol(tokens[k], "?") && k == j) doubting = true;  // ", ?"
  if (!(remark || (doubting && only)) || k == j) return std::nullopt;
  return k - 1;
}

// The "?" at j ends a sentence that asks, and a new sentence follows it.
bool ends_asking_sentence(const CapabilityRead& cr, size_t j) {
  const std::vector<Token>& tokens = cr.tokens;
  return j > 0 && cr.scan.marks().has(j - 1, ClauseMarks::asking) && j + 1 < tokens.size() &&
         tokens[j + 1].space_before && tokens[j + 1].kind == TokenKind::Word;
}

// The question asks with a word of its own: a question verb, "what",
// "how", "which" anywhere.
bool has_asking_word(const CapabilityRead& cr) {
  for (size_t k = 0; k < cr.tokens.size(); ++k) {
    const std::string& w = cr.scan.words()[k];
    if (!w.empty() && (is_question_verb(w) || w == "whats")) return true;
  }
  return false;
}

}  // namespace

std::optional<std::pair<size_t, size_t>> form_held(const CapabilityRead& cr, size_t first,
                                                   size_t last, uint64_t inputs, FormShape shape) {
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  const ClauseMarks& marks = cr.scan.marks();
  const CapabilityClauseWords& cw = *cr.words;
  // Whom and when.
  uint64_t off_state = 0;
  for (size_t k = first; k <= last && k < n; ++k) {
    if (marks.has(k, ClauseMarks::elsewhere)) return std::pair{first, last};
    if (marks.has(k, ClauseMarks::condition))
      off_state |= shape == FormShape::choice ? ~uint64_t{0} : cw.state_inputs;
    if (marks.has(k, ClauseMarks::past)) off_state |= cw.state_inputs | cw.target_inputs;
    if (marks.has(k, ClauseMarks::measured)) off_state |= cw.target_inputs;
    if (marks.has(k, ClauseMarks::correction) || marks.has(k, ClauseMarks::negated))
      return std::pair{first, last};
    if (marks.has(k, ClauseMarks::wish) || marks.has(k, ClauseMarks::askers))
      off_state |= cw.state_inputs;
    // "his girlfriend weighs 60 kg", "... is female".
    if (marks.has(k, ClauseMarks::theirs))
      off_state |= shape == FormShape::choice ? ~uint64_t{0} : cw.state_inputs;
  }
  if ((inputs & off_state) != 0) return std::pair{first, last};
  // A word before it.
  if (const auto before = doubt_before(cr, first, inputs, shape != FormShape::value))
    return std::pair{*before, last};
  // What follows it in its clause.
  size_t j = last + 1;
  // "Use V = 50 L instead.": the value written in another's place.
  if (shape == FormShape::value && j < n && is_word(tokens[j], "instead") &&
      (j + 1 >= n || clause_mark(tokens, j + 1)))
    ++j;
  // "what would it be if the patient were female? m = 60 kg, ...", "what
  // is the Ernst angle at TR 10 ms? T1 is 900 ms.": the mark ends the
  // asking sentence the form stands in.
  if (j < n && is_symbol(tokens[j], "?") &&
      (marks.has(last, ClauseMarks::premise) || ends_asking_sentence(cr, j)))
    return std::nullopt;
  if (j < n && is_symbol(tokens[j], "?")) {
    if (j + 1 < n || (shape != FormShape::value && !has_asking_word(cr))) return std::pair{first, j};
    return std::nullopt;
  }
  if (j < n && tokens[j].kind == TokenKind::List && !read_list_value(tokens[j].text))
    return std::pair{first, j};  // "[sic]"
  if (j < n && is_symbol(tokens[j], "(")) {
    if (const auto end = bracket_remark(cr, j)) return std::pair{first, *end};
  }
  // "TR 8 ms or 15 ms", "TR 8 ms versus TR 15 ms", "rows 20 3 / 4 18, or
  // 21 3 / 4 17".
  const size_t alt = j < n && is_symbol(tokens[j], ",") ? j + 1 : j;
  if (alt + 1 < n && word_is(tokens[alt], {"or", "versus", "vs", "nor"})) {
    for (size_t k = alt + 1; k < n && k <= alt + 3 && !clause_mark(tokens, k); ++k) {
      if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List)
        return std::pair{first, k};
    }
  }
  // The rest of its clause: "TR 8 ms for the other patient", "TR 8 ms at
  // most".
  for (size_t k = j; k < n && !clause_mark(tokens, k) && !is_word(tokens[k], "and"); ++k) {
    // "[...] h [sic]": a bracket of words remarks on the value.
    if (tokens[k].kind == TokenKind::List && !read_list_value(tokens[k].text))
      return std::pair{first, k};
    if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List) break;
    if (tokens[k].kind == TokenKind::Word && pairing_mark(tokens, k + 1).tokens != 0) break;
    // "a woman whose husband ...": what follows says more of the form's
    // noun, and the other is the husband; a label opens their values.
    if (marks.has(k, ClauseMarks::scope_start) && marks.has(k, ClauseMarks::elsewhere) &&
        (is_word(tokens[k], "whose") || marks.has(k, ClauseMarks::label)))
      break;
    if (marks.has(k, ClauseMarks::elsewhere)) return std::pair{first, k};
    if (word_is(tokens[k], {"or", "nor"}) || !doubting_word(cr, k)) continue;
    // A hedge right before the next value is that value's: "[4.0, 2.9] at
    // times about [12, 18] h".
    size_t next = k + 1;
    while (next < n && word_is(tokens[next], {"the", "a", "an"})) ++next;
    if (next < n && (tokens[next].kind == TokenKind::Number || tokens[next].kind == TokenKind::List))
      break;
    return std::pair{first, k};
  }
  if (const auto end = remark_clause_after(cr, j)) return std::pair{first, *end};
  // "[0, 1, 2] h, really [0, 1, 4] h": another list in its place (a
  // number so corrected is taken away as any second value is).
  if (shape == FormShape::list && j + 1 < n && is_symbol(tokens[j], ",") &&
      tokens[j + 1].kind == TokenKind::Word && listed(CORRECTION_WORDS, cr.scan.words()[j + 1]))
    return std::pair{first, j + 1};
  return std::nullopt;
}

}  // namespace jx::ask
