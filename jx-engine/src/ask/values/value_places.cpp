// Where a stated value stands and what stands around it: the place of a
// value after a pairing mark ("name = ..."), the percent and per-mille marks
// after a number, numbers written in digit groups, and, outside the places,
// the words and signs that make a stated number no value of its own (a
// bound, a negation, an approximation) or a part of a longer run of numbers.
#include <algorithm>
#include <array>
#include <cmath>

#include "../capability_read.h"
#include "jx/num.h"  // all_ascii_digits, parse_decimal_double, with_exponent_raised
#include "jx/question_values.h"

namespace jx::ask {

namespace {

bool is_pairing_mark(const Token& t) { return is_symbol(t, "=") || is_symbol(t, ":"); }

// A group of a number written in groups of three: "000" of "10 000".
bool is_digit_group(const Token& t) {
  return t.kind == TokenKind::Number && t.text.size() == 3 && all_ascii_digits(t.text);
}

// The first group of such a number: one to three digits, signed or not.
bool is_leading_group(const Token& t) {
  if (t.kind != TokenKind::Number) return false;
  std::string_view s = t.text;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  // "0 450", "00 045": no number is written with a first group of zeros.
  return s.size() <= 3 && all_ascii_digits(s) && s.find_first_not_of('0') != std::string_view::npos;
}

// A word written before a number that says it is about that much, or the
// sign of typography that says so ("~45", "≈ 45").
bool is_approximation_mark(const Token& t) {
  if (t.kind == TokenKind::Word)
    return t.lower == "about" || t.lower == "approximately" || t.lower == "roughly" ||
           t.lower == "around" || t.lower == "approx" || t.lower == "circa";
  return is_symbol(t, "~") || is_symbol(t, "\u2248") || is_symbol(t, "\u223C") ||
         is_symbol(t, "\u2243");
}

// Words that, written right before a number, make it something other than
// the value: a bound, a negation or an approximation. Longer phrases first,
// so that "no more than" is quoted whole.
struct Qualifier {
  std::array<std::string_view, 3> words;  // the unused ones empty
  size_t count;
  UnreadableWhy why;
};

constexpr Qualifier kBefore[] = {
    {{"no", "more", "than"}, 3, UnreadableWhy::bound},
    {{"no", "less", "than"}, 3, UnreadableWhy::bound},
    {{"not", "more", "than"}, 3, UnreadableWhy::bound},
    {{"not", "less", "than"}, 3, UnreadableWhy::bound},
    {{"less", "than", ""}, 2, UnreadableWhy::bound},
    {{"more", "than", ""}, 2, UnreadableWhy::bound},
    {{"greater", "than", ""}, 2, UnreadableWhy::bound},
    {{"fewer", "than", ""}, 2, UnreadableWhy::bound},
    {{"at", "least", ""}, 2, UnreadableWhy::bound},
    {{"at", "most", ""}, 2, UnreadableWhy::bound},
    {{"up", "to", ""}, 2, UnreadableWhy::bound},
    {{"other", "than", ""}, 2, UnreadableWhy::negation},
    {{"anything", "but", ""}, 2, UnreadableWhy::negation},
    {{"not", "", ""}, 1, UnreadableWhy::negation},
    {{"never", "", ""}, 1, UnreadableWhy::negation},
    {{"except", "", ""}, 1, UnreadableWhy::negation},
    {{"about", "", ""}, 1, UnreadableWhy::approximation},
    {{"approximately", "", ""}, 1, UnreadableWhy::approximation},
    {{"roughly", "", ""}, 1, UnreadableWhy::approximation},
    {{"around", "", ""}, 1, UnreadableWhy::approximation},
    {{"approx", "", ""}, 1, UnreadableWhy::approximation},
    {{"circa", "", ""}, 1, UnreadableWhy::approximation},
};

// Written after a number (and its unit): "45 or more".
constexpr std::string_view kAfterOr[] = {"more",   "less",  "fewer", "greater",
                                         "higher", "lower", "above", "below"};

bool words_before(const std::vector<Token>& tokens, size_t at, const Qualifier& q) {
  if (at < q.count) return false;
  for (size_t k = 0; k < q.count; ++k) {
    if (!is_word(tokens[at - q.count + k], q.words[k])) return false;
  }
  return true;
}

// The first token of a qualifier written before the number at i, and why;
// i when there is none.
std::pair<size_t, UnreadableWhy> qualifier_before(const std::vector<Token>& tokens, size_t i) {
  if (i == 0) return {i, UnreadableWhy::form};
  const Token& b = tokens[i - 1];
  if (b.kind == TokenKind::Word) {
    for (const Qualifier& q : kBefore) {
      if (words_before(tokens, i, q)) return {i - q.count, q.why};
    }
    return {i, UnreadableWhy::form};
  }
  if (is_symbol(b, "\u2260")) return {i - 1, UnreadableWhy::negation};  // ≠
  if (is_approximation_mark(b)) return {i - 1, UnreadableWhy::approximation};
  // "~= 10", "!= 10", "-= 2.5": a relation or an update, no stated value.
  if (is_pairing_mark(b) && i >= 2 && !b.space_before && tokens[i - 2].kind == TokenKind::Symbol) {
    const Token& op = tokens[i - 2];
    if (op.text == "~" || op.text == "!" || op.text == "-" || op.text == "+" || op.text == "*" ||
        op.text == "/" || op.text == "\u2248")
      return {i - 2, UnreadableWhy::negation};
  }
  return {i, UnreadableWhy::form};
}

// The last token of "or more" (and the like) or "at least", "at most"
// written after position p, or 0.
size_t qualifier_after(const std::vector<Token>& tokens, size_t p) {
  if (p + 2 >= tokens.size()) return 0;
  if (is_word(tokens[p + 1], "at"))
    return is_word(tokens[p + 2], "least") || is_word(tokens[p + 2], "most") ? p + 2 : 0;
  if (!is_word(tokens[p + 1], "or")) return 0;
  for (std::string_view w : kAfterOr) {
    if (is_word(tokens[p + 2], w)) return p + 2;
  }
  return 0;
}

// A separator written between two numbers of one run: "160/2", "12:30",
// "1'000", "2026-12-15", "2 x 3", "2 * 3".
bool is_run_separator(const Token& t) {
  if (t.kind == TokenKind::Word) return t.lower == "x";
  return is_symbol(t, "/") || is_symbol(t, ":") || is_symbol(t, "'") || is_symbol(t, "-") ||
         is_symbol(t, "*");
}

// A mark that may close a sentence or a bracketed clause, or a comma.
bool is_closing_mark(const Token& t) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 &&
         std::string_view(",;.?!)]}").find(t.text[0]) != std::string_view::npos;
}

// A word that leads from one value on to the next pairing.
bool leads_to_pairing(const Token& t) {
  if (t.kind != TokenKind::Word) return false;
  constexpr std::string_view kLinking[] = {"with", "for",   "at",    "after", "in",   "of",
                                           "when", "where", "given", "plus",  "then", "while"};
  for (std::string_view w : kLinking) {
    if (t.lower == w) return true;
  }
  return false;
}

// Words that, first in a clause of their own after a value, say how that
// value is meant rather than begin something new: "m = 70 kg and over",
// "70 kg and up", "70 kg, or so", "70 kg, not sure".
constexpr std::string_view kQualifyingNext[] = {
    "over",     "up",      "above",         "below",    "under", "beyond",      "more",
    "less",     "higher",  "lower",         "greater",  "fewer", "larger",      "smaller",
    "older",    "younger", "longer",        "shorter",  "so",    "thereabouts", "upward",
    "upwards",  "onward",  "onwards",       "plus",     "max",   "maximum",     "min",
    "minimum",  "approx",  "approximately", "roughly",  "about", "around",      "or",
    "not",      "maybe",   "perhaps",       "possibly", "ish",   "odd",         "either",
    "counting", "later",   "earlier",       "sooner"};

}  // namespace

bool qualifies_value(const Token& t) {
  if (t.kind != TokenKind::Word) return false;
  return std::find(std::begin(kQualifyingNext), std::end(kQualifyingNext), t.lower) !=
         std::end(kQualifyingNext);
}

bool followed_by_clause(const std::vector<Token>& tokens, size_t end) {
  const size_t n = tokens.size();
  if (end >= n) return true;
  const Token& t = tokens[end];
  if (t.kind == TokenKind::Word && t.lower != "and") return true;  // a phrase, or a pairing
  if (is_symbol(t, ".") || is_symbol(t, "?") || is_symbol(t, "!")) {
    // The end of the question, or a new sentence after a blank: not "0. 9",
    // "30...60" or "70 kg?, h = 1.75 m".
    return end + 1 == n ||
           (tokens[end + 1].space_before && tokens[end + 1].kind == TokenKind::Word);
  }
  size_t next = end + 1;
  if (!is_word(t, "and")) {
    if (!is_symbol(t, ",") && !is_symbol(t, ";")) return true;  // a bracket, a colon
    if (next < n && is_word(tokens[next], "and")) ++next;
    if (next >= n) return true;  // a comma at the end
  }
  if (next >= n) return false;  // "m = 70 kg and"
  const Token& u = tokens[next];
  switch (u.kind) {
    case TokenKind::Number:
    case TokenKind::List:
      return true;
    case TokenKind::Word:
      return pairing_mark(tokens, next + 1).tokens != 0 || !qualifies_value(u);
    case TokenKind::Symbol:
      return is_symbol(u, "(") || is_symbol(u, "[") || is_symbol(u, "\"") || is_symbol(u, "'");
  }
  return true;
}

bool begins_phrase(const Token& t) {
  if (t.kind != TokenKind::Word) return false;
  constexpr std::string_view kBegins[] = {"with",  "for",   "after", "when",
                                          "where", "given", "while", "every"};
  for (std::string_view w : kBegins) {
    if (t.lower == w) return true;
  }
  return false;
}

PairingMark pairing_mark(const std::vector<Token>& tokens, size_t p) {
  const size_t n = tokens.size();
  if (p >= n || tokens[p].kind != TokenKind::Symbol) return {};
  const Token& t = tokens[p];
  // "=>" is an arrow: "1.80 m => 1.75 m" pairs no "m".
  if (is_symbol(t, "=") && p + 1 < n && is_symbol(tokens[p + 1], ">") &&
      !tokens[p + 1].space_before)
    return {};
  if (is_pairing_mark(t)) return {1, PairingMark::Kind::plain};
  if (t.text == "\u2260") return {1, PairingMark::Kind::negated};      // ≠
  if (t.text == "\u2248") return {1, PairingMark::Kind::approximate};  // ≈
  // "~=", "!=", "-=", "+=", "*=", "/=": a relation or an update.
  if (p + 1 < n && is_symbol(tokens[p + 1], "=") && !tokens[p + 1].space_before &&
      (t.text == "~" || t.text == "!" || t.text == "-" || t.text == "+" || t.text == "*" ||
       t.text == "/"))
    return {2, PairingMark::Kind::negated};
  return {};
}

FractionMark fraction_mark(const std::vector<Token>& tokens, size_t p) {
  if (p >= tokens.size()) return {};
  const Token& t = tokens[p];
  if (is_symbol(t, "%")) return {1, 2};
  if (is_symbol(t, "\u2030")) return {1, 3};  // ‰
  if (t.kind != TokenKind::Word) return {};
  if (t.lower == "percent" || t.lower == "pct") return {1, 2};
  if (t.lower == "permille") return {1, 3};
  if (t.lower == "per" && p + 1 < tokens.size()) {
    if (is_word(tokens[p + 1], "cent")) return {2, 2};
    if (is_word(tokens[p + 1], "mille")) return {2, 3};
  }
  return {};
}

double written_fraction(const Token& number, int digits) {
  if (digits == 2) return written_percent(number);
  if (digits <= 0) return number.value;
  if (const auto shifted = with_exponent_raised(number.text, -digits)) {
    if (const auto x = parse_decimal_double(*shifted)) return *x;
  }
  return number.value / std::pow(10.0, digits);
}

namespace {

// A word after a value that opens a clause of its own: a condition or a
// premise ("T2 = 100 ms if TE were 30 ms", "V = 40 L unless ..."; not the
// hedge "if that"), or the time the value is of ("R0 = 1.8 now", "R0 = 2.5
// last year", "... yesterday"). The value ends before it.
bool opens_clause_after_value(const std::vector<Token>& tokens, size_t k) {
  const Token& t = tokens[k];
  const std::string_view w = t.lower;
  if (w == "if") return !hedging_if(tokens, k);
  if (w == "now" || w == "today" || w == "currently" || w == "presently" || w == "yesterday")
    return true;
  if (w == "last") return k + 1 < tokens.size() && last_names_time_gone_by(tokens[k + 1].lower);
  if (w == "say" || w == "whether") return false;
  const WordInfo* info = word_info(w);
  return info && (info->state == WordRole::condition || info->state == WordRole::premise);
}

}  // namespace

size_t place_end(const std::vector<Token>& tokens, size_t v) {
  const size_t n = tokens.size();
  int open = 0;
  // The unit read after the value's number: "15 ms: what is ..." writes no
  // pairing "ms:".
  size_t unit_end = v;
  if (v < n && tokens[v].kind == TokenKind::Number) {
    if (const auto unit = read_stated_unit(tokens, v)) unit_end = v + 1 + unit->tokens_used;
  }
  for (size_t k = v; k < n; ++k) {
    const Token& t = tokens[k];
    if (t.kind == TokenKind::Word && k < unit_end) continue;
    if (t.kind == TokenKind::Word) {
      if (t.lower == "and") return k;
      // "D = 500 mg with a volume of distribution of 40 L": a word that
      // begins another phrase ends the value before it. Words that may go on
      // to say how much ("of", "plus", "then") or that begin a bound ("at
      // least") are no such end.
      if (k > v && (begins_phrase(t) || opens_clause_after_value(tokens, k))) return k;
      // "with V = 50 L instead?": a last word that says the value replaces
      // another.
      if (k > v && t.lower == "instead" &&
          (k + 1 == n || (tokens[k + 1].kind == TokenKind::Symbol && ends_clause(tokens, k + 1))))
        return k;
      // The next pairing: "..., FN = 5". A colon after the value's last
      // word before a pairing ends the value there: "t = 6 h: R0 = 50 mg/h".
      if (pairing_mark(tokens, k + 1).tokens != 0) {
        if (k > v && is_symbol(tokens[k + 1], ":") && k + 3 < n &&
            tokens[k + 2].kind == TokenKind::Word && pairing_mark(tokens, k + 3).tokens != 0)
          return k + 1;
        return k;
      }
      continue;
    }
    if (t.kind != TokenKind::Symbol) continue;
    // An arrow ends the value: "i0 = 0.01 -> final susceptible fraction?".
    if (t.text == "-" && k > v && k + 1 < n && is_symbol(tokens[k + 1], ">") &&
        !tokens[k + 1].space_before)
      return k;
    // A colon before the next pairing: "t = 6 h: R0 = 50 mg/h".
    if (t.text == ":" && k > v && k + 2 < n && tokens[k + 1].kind == TokenKind::Word &&
        pairing_mark(tokens, k + 2).tokens != 0)
      return k;
    // A mark written inside a run of digits ("1,000", "12.e2") does not end
    // the place: the run is the place's to read.
    const bool inside = k > v && !t.space_before && k + 1 < n && !tokens[k + 1].space_before &&
                        tokens[k - 1].kind == TokenKind::Number;
    // "level = 0.90: Wilson CIs ...": a colon before a blank ends the value.
    if (t.text == ":" && k > v && (k + 1 >= n || tokens[k + 1].space_before)) return k;
    if (t.text == "," || t.text == ";") {
      if (inside && t.text == "," && tokens[k + 1].kind == TokenKind::Number) continue;
      // "95,%": the mark belongs to the number, and the place is no number
      // this reader takes.
      if (k + 1 < n && !tokens[k + 1].space_before &&
          (is_symbol(tokens[k + 1], "%") || is_symbol(tokens[k + 1], "\u2030")))
        continue;
      return k;
    }
    if (t.text == "(") {
      ++open;
      continue;
    }
    if (t.text == ")" && open > 0) {
      --open;
      continue;
    }
    // An end of sentence or a closing bracket ends the place where nothing
    // is written against it ("95!%", "99]%", "]-54 mV" are no ends).
    if (t.text == "." || t.text == "?" || t.text == "!" || t.text == ")" || t.text == "]" ||
        t.text == "}") {
      if (k + 1 >= n || tokens[k + 1].space_before || is_closing_mark(tokens[k + 1])) return k;
    }
  }
  return n;
}

std::optional<PlaceNumber> read_place_number(const std::vector<Token>& tokens, size_t v,
                                             size_t end) {
  PlaceNumber out;
  // A value in quotes: 't = "-0.5"'.
  if (end >= v + 3 && (is_symbol(tokens[v], "\"") || is_symbol(tokens[v], "'")) &&
      tokens[end - 1].text == tokens[v].text) {
    ++v;
    --end;
  }
  size_t p = v;
  if (p < end && is_approximation_mark(tokens[p])) {
    out.approximate = true;
    ++p;
  }
  if (p >= end || tokens[p].kind != TokenKind::Number) return std::nullopt;
  out.number = tokens[p];
  out.last = p;
  // Digit groups of three after a blank or an apostrophe ("10 000",
  // "1'000'000"), one kind of separator throughout, after a whole number of
  // one to three digits: the number they write together.
  if (is_leading_group(tokens[p]) && p + 1 < end) {
    const bool apostrophe = is_symbol(tokens[p + 1], "'") && !tokens[p + 1].space_before;
    size_t k = p;
    std::string text = tokens[p].text;
    while (true) {
      const size_t g = apostrophe ? k + 2 : k + 1;
      if (g >= end || !is_digit_group(tokens[g])) break;
      if (apostrophe ? !(is_symbol(tokens[k + 1], "'") && !tokens[k + 1].space_before &&
                         !tokens[g].space_before)
                     : !tokens[g].space_before)
        break;
      text += tokens[g].text;
      k = g;
    }
    if (k != p) {
      out.number.text = text;
      out.number.lower = text;
      out.number.value = parse_decimal_double(text).value_or(NAN);
      out.last = k;
    }
  }
  out.mark = fraction_mark(tokens, out.last + 1);
  size_t q = out.last + 1 + out.mark.tokens;
  if (out.mark.tokens == 0) {
    // A word read as a unit that is the next pairing's name is no unit:
    // "n=20 m=1".
    if (auto unit = read_stated_unit(tokens, out.last);
        unit && out.last + unit->tokens_used < end) {
      q += unit->tokens_used;
      out.unit = std::move(unit);
    } else if (q < end && is_ordinal_suffix(out.number, tokens[q])) {
      ++q;  // "n = 21st" is 21, as "n = 21 st" is
    }
  }
  // Words that only lead on to the next pairing ("D = 500 mg with V = 40 L")
  // are no part of the value.
  if (q < end && pairing_mark(tokens, end + 1).tokens != 0) {
    size_t k = q;
    while (k < end && leads_to_pairing(tokens[k])) ++k;
    if (k == end) q = end;
  }
  out.whole = q == end;
  return out;
}

// What stands before a table's first number (`start`) or after its last
// leaves it whole: the question's end, a word apart that joins nothing
// ("rows 25 4 1 / ..."), a mark that opens or closes a clause; not another
// number, a "/" or a word that carries a run on ("1 / to 3", "5 and / 0 2",
// "13C").
bool table_edge(const std::vector<Token>& tokens, size_t k, bool start) {
  const size_t n = tokens.size();
  if (start ? k == 0 : k + 1 >= n) return true;
  const Token& t = tokens[start ? k - 1 : k + 1];
  // The token beyond that one: no number or mark of a run ("3 person-years
  // 18 5 / 0 2", "/ , 7 8 / 9 10").
  const bool beyond_clear =
      start ? k < 2 || tokens[k - 2].kind == TokenKind::Word
            : k + 2 >= n || tokens[k + 2].kind != TokenKind::Number;
  if (t.kind == TokenKind::Word) {
    const bool apart = start || t.space_before;
    return apart && beyond_clear && t.lower != "and" && t.lower != "to" && t.lower != "or" &&
           t.lower != "of" && t.lower != "x" && t.lower != "by";
  }
  if (t.kind != TokenKind::Symbol) return false;
  if (start)
    return beyond_clear && (t.text == ":" || t.text == "=" || t.text == "(" || t.text == ",");
  // "40 10 / 5 45 (in the old protocol ...)": a bracket set apart opens a
  // remark on the table.
  if (t.text == "(" && t.space_before) return true;
  const bool closes = t.text == "." || t.text == "?" || t.text == "!" || t.text == ")" ||
                      t.text == "," || t.text == ";";
  return closes && (k + 2 >= n || tokens[k + 2].kind == TokenKind::Word);
}

bool count_over_total(const std::vector<Token>& tokens, size_t k) {
  if (k + 2 >= tokens.size()) return false;
  const Token& c = tokens[k];
  const Token& t = tokens[k + 2];
  return c.kind == TokenKind::Number && t.kind == TokenKind::Number && all_ascii_digits(c.text) &&
         all_ascii_digits(t.text) && c.value <= t.value && is_symbol(tokens[k + 1], "/") &&
         !tokens[k + 1].space_before && !t.space_before &&
         !(k + 3 < tokens.size() && !tokens[k + 3].space_before &&
           (tokens[k + 3].kind == TokenKind::Number || is_run_separator(tokens[k + 3])));
}

void read_qualified_numbers(CapabilityRead& cr) {
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  bool has_list_input = false, has_table_input = false;
  for (const InputSpec& in : cr.proc.inputs) {
    has_list_input = has_list_input || is_list_type(in.type);
    has_table_input = has_table_input || in.type == "matrix";
  }

  auto free_number = [&](size_t k) {
    return k < n && tokens[k].kind == TokenKind::Number && !cr.used[k] &&
           !is_exponent_number(tokens, k);
  };
  for (size_t i = 0; i < n; ++i) {
    if (!free_number(i)) continue;
    // A table written row by row stays what the list reader makes of it;
    // one begins after no number of its run ("25 4 1 / 3 18 5 / 0 2" holds
    // no table "18 5 / 0 2").
    const bool run_before =
        i > 0 && (tokens[i - 1].kind == TokenKind::Number ||
                  (i > 1 && tokens[i - 2].kind == TokenKind::Number &&
                   (is_symbol(tokens[i - 1], "/") || is_symbol(tokens[i - 1], ";") ||
                    is_symbol(tokens[i - 1], ","))));
    if (has_table_input && !run_before && table_edge(tokens, i, true)) {
      if (const std::optional<size_t> end = table_end(cr, i); end && table_edge(tokens, *end, false)) {
        i = *end;
        continue;
      }
    }
    // A count over its total is read by the words around it, where the
    // capability has a group's count and size.
    if (!cr.words->count_totals.empty() && !run_before && count_over_total(tokens, i)) {
      i += 2;
      continue;
    }
    size_t first = i, last = i;
    UnreadableWhy why = UnreadableWhy::form;
    bool found = false;
    // A run: numbers written against each other, or with one separator
    // between them. "0.5 1/day" is a number and a unit that begins with 1,
    // not a run.
    while (true) {
      const size_t k = last + 1;
      // "6 7 10" stays what the list reader makes of it.
      if (!has_list_input && free_number(k) && tokens[k].space_before &&
          !(tokens[k].text == "1" && k + 2 < n && is_symbol(tokens[k + 1], "/") &&
            tokens[k + 2].kind == TokenKind::Word)) {
        last = k;
      } else if (k < n && is_run_separator(tokens[k]) && free_number(k + 1) &&
                 !(tokens[k].kind == TokenKind::Word && !tokens[k].space_before) &&
                 // "censored 0: 1, 0, 1": a colon and a blank end a clause.
                 !(is_symbol(tokens[k], ":") && tokens[k + 1].space_before)) {
        last = k + 1;
      } else if (k < n && is_symbol(tokens[k], ",") && !has_list_input && !tokens[k].space_before &&
                 free_number(k + 1) && !tokens[k + 1].space_before &&
                 is_digit_group(tokens[k + 1])) {
        last = k + 1;  // "1,000": a thousands separator or a decimal comma
      } else if (k < n && is_exponent_word(tokens[k]) && tokens[k].space_before) {
        last = k;  // "0.012 e3"
        break;
      } else {
        break;
      }
    }
    if (last == i) {
      // "12 h 30 min": a number and a unit, then a number with a unit of the
      // same dimension.
      if (const auto& u = cr.unit_after(i)) {
        const size_t k = i + u->tokens_used + 1;
        if (free_number(k) && tokens[k].space_before) {
          const auto& v = cr.unit_after(k);
          if (v && dims_equal(u->unit.dim, v->unit.dim)) last = k + v->tokens_used;
        }
      }
    }
    if (last != i) {
      found = true;
      why = UnreadableWhy::run;
    } else {
      const auto [at, w] = qualifier_before(tokens, i);
      if (at != i) {
        found = true;
        why = w;
        first = at;
      }
      size_t end = i;
      const FractionMark mark = fraction_mark(tokens, i + 1);
      if (mark.tokens) {
        end = i + mark.tokens;
      } else if (const auto& u = cr.unit_after(i)) {
        end = i + u->tokens_used;
      }
      if (const size_t after = qualifier_after(tokens, end)) {
        if (!found) why = UnreadableWhy::bound;
        found = true;
        last = after;
      } else if (found) {
        last = end;
      }
    }
    if (!found) continue;
    bool clear = true;
    for (size_t k = first; k <= last; ++k) clear = clear && !cr.used[k];
    if (!clear) continue;
    UnreadableNumber form{first, last, written_text(tokens, first, last), why};
    cr.doubt(unreadable_number_doubt(form));
    ++cr.reading.unread;
    for (size_t k = first; k <= last; ++k) cr.used[k] = 1;
    cr.held.push_back({i, first, std::move(form.text)});
    i = last;
  }
}

}  // namespace jx::ask
