// The first two placing phases of reading a capability: values assigned to
// an input by its symbol ("v = 3 m/s", "mode: fast"), and the lists a
// question states, bracketed or as runs of numbers, given to list inputs.
#include <algorithm>
#include <array>
#include <charconv>

#include "../capability_read.h"
#include "jx/input_text.h"  // lower_case_text
#include "jx/question_values.h"

namespace jx::ask {

namespace {

// After a word value: the end of the question, a clause mark, "and", or a
// colon before the next pairing ("at method = linear: t = ...").
bool ends_word_value(const std::vector<Token>& tokens, size_t v) {
  if (v + 1 >= tokens.size()) return true;
  const Token& next = tokens[v + 1];
  if (is_symbol(next, ":"))
    return v + 3 < tokens.size() && tokens[v + 2].kind == TokenKind::Word &&
           pairing_mark(tokens, v + 3).tokens != 0;
  if (next.kind == TokenKind::Symbol)
    return next.text == "." || next.text == "," || next.text == ";" || next.text == "!" ||
           next.text == "?";
  return is_word(next, "and");
}

// The value a number input's place [v, end) gives it, or nothing with the
// doubt that says why. The place must hold one number and at most its unit
// or percent mark, read whole: a bound, a negation, a correction, a second
// number or a word after it ("less than 1001", "45 or more", "10 ms is
// wrong", "160/2", "12 h 30 min") leave the input without value.
std::optional<InputValue> assigned_number(CapabilityRead& cr, const InputSpec& input, size_t v,
                                          size_t end, bool approximate) {
  const std::optional<PlaceNumber> read = read_place_number(cr.tokens, v, end);
  const std::string expression =
      input.symbol + " is written as an expression this reader does not read";
  if (!read) {
    cr.doubt(expression);
    return std::nullopt;
  }
  const Token& t = read->number;
  const std::optional<UnitReading>& unit = read->unit;
  // The number's own reading first, so that a number with a unit of another
  // kind gets that doubt, as it does alone.
  std::optional<InputValue> value;
  if (const Dim* dim = cr.kind_dim(input)) {
    if (!unit || !dims_equal(unit->unit.dim, *dim)) {
      cr.doubt(input.symbol + " needs a unit of its kind");
      return std::nullopt;
    }
    value = InputValue::text(quantity_text(t, unit->text));
  } else if (unit && !units::dim_is_dimensionless(unit->unit.dim) &&
             !names_unit(cr, input, unit->text)) {
    cr.doubt(input.symbol + " is a pure number, but a unit is written after it");
    return std::nullopt;
  } else if (unit && scales_pure_number(*unit) && !names_unit(cr, input, unit->text)) {
    // "I = 500 mg per kg": a ratio of units that is no 1 changes the
    // number; which number is meant is not clear.
    pure_number_doubt(cr, input, *unit);
    return std::nullopt;
  } else if (read->mark.tokens != 0) {
    value = InputValue::real(written_fraction(t, read->mark.digits));
  } else if (input.type == "integer" && written_value(t) != t.value) {
    // An integer input gets a Float here too: the engine decides whether
    // an assigned 3.0 is whole. A literal that is not whole though its
    // double is ("2.99999999999999999999") goes as written, so that the
    // engine judges the digits, not the double.
    value = InputValue::text(t.text);
  } else {
    value = InputValue::real(t.value);
  }
  if (!read->whole) {
    cr.doubt(expression);
    return std::nullopt;
  }
  // About that much: a hedge beside a value holds it, in a pairing as
  // anywhere else.
  if (approximate || read->approximate) {
    cr.doubt(input.symbol + " is written as an approximate value");
    return std::nullopt;
  }
  return value;
}

// The numbers and lists of a place that gives no value: stated values that
// no phase places (its words stay for the wording checks). Their count.
size_t lock_place_numbers(CapabilityRead& cr, size_t v, size_t end) {
  const std::vector<Token>& tokens = cr.tokens;
  size_t count = 0;
  for (size_t k = v; k < end; ++k) {
    // A form the reader does not take is counted already; an exponent is
    // no stated number.
    if (cr.used[k] || is_exponent_number(tokens, k) ||
        (tokens[k].kind != TokenKind::Number && tokens[k].kind != TokenKind::List))
      continue;
    cr.used[k] = 1;
    ++count;
    // The number's unit is read with it: "12 h 30 min" leaves no unit behind.
    if (tokens[k].kind != TokenKind::Number) continue;
    if (const auto unit = read_stated_unit(tokens, k); unit && k + unit->tokens_used < end) {
      for (size_t u = 1; u <= unit->tokens_used; ++u) cr.used[k + u] = 1;
    }
  }
  cr.reading.unread += count;
  return count;
}

// The value assigned to `input` by the tokens from v on, or nothing (a doubt
// may have been added). Numbers are read by assigned_number.
std::optional<InputValue> assigned_value(CapabilityRead& cr, const InputSpec& input, size_t v) {
  const Token& t = cr.tokens[v];
  switch (t.kind) {
    case TokenKind::Number:
      return std::nullopt;
    case TokenKind::List: {
      if (is_number_type(input.type)) return std::nullopt;
      std::optional<json::Value> list = read_list_value(t.text);
      if (!list) return std::nullopt;
      return InputValue::json(std::move(*list));
    }
    case TokenKind::Word:
      if (input.type != "choice" && input.type != "text") return std::nullopt;
      if (ends_word_value(cr.tokens, v)) return InputValue::text(t.text);
      cr.doubt(input.symbol + " is written as an expression this reader does not read");
      return std::nullopt;
    case TokenKind::Symbol:
      return std::nullopt;
  }
  return std::nullopt;
}

// A list value stated in the question: where it starts and its numbers.
struct ListValue {
  size_t at = 0;
  size_t last = 0;  // its last token, its unit's when one is written after it
  json::Value list;
  std::optional<UnitReading> unit;
};

bool list_takes_unit(const InputSpec& input, const UnitReading& unit);

// The list input whose symbol or word of its own meaning is written right
// before token i (past "at", "of", "the", a colon): its position, or
// SIZE_MAX. One that names several inputs names none.
size_t named_list_input(const CapabilityRead& cr, size_t i, bool vectors_only) {
  size_t k = i;
  while (k > 0 && (is_word(cr.tokens[k - 1], "at") || is_word(cr.tokens[k - 1], "of") ||
                   is_word(cr.tokens[k - 1], "the") || is_symbol(cr.tokens[k - 1], ":") ||
                   is_symbol(cr.tokens[k - 1], "=")))
    --k;
  if (k == 0 || cr.tokens[k - 1].kind != TokenKind::Word) return SIZE_MAX;
  const Token& w = cr.tokens[k - 1];
  // The name stands apart: the "rho" of "mu/rho" is no name of its own.
  if (k >= 2 && !w.space_before && cr.tokens[k - 2].kind == TokenKind::Symbol) return SIZE_MAX;
  const std::string stem = stem_word(without_apostrophes(w.lower));
  // Its symbol names it first ("b 0 and 800"), then a word of the first
  // phrase of its meaning ("times" of "sampling times, ...", not of
  // "concentrations at those times"), then any word of its own.
  size_t found[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
  bool twice[3] = {false, false, false};
  auto note = [&](int rank, size_t c) {
    if (found[rank] != SIZE_MAX) twice[rank] = true;
    found[rank] = c;
  };
  for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
    const InputSpec& in = cr.proc.inputs[c];
    if (vectors_only ? in.type != "vector" : !is_list_type(in.type)) continue;
    if (w.text == in.symbol) {
      note(0, c);
      continue;
    }
    if (!cr.words->inputs[c].own.contains(std::string_view(stem))) continue;
    bool leading = false;
    for (const Token& m : tokenize(lower_case_text(in.meaning))) {
      if (m.kind == TokenKind::Symbol || is_word(m, "at") || is_word(m, "in") ||
          is_word(m, "of") || is_word(m, "for") || is_word(m, "with"))
        break;
      leading = leading || (m.kind == TokenKind::Word && stem_word(m.lower) == stem);
    }
    note(leading ? 1 : 2, c);
  }
  for (int rank = 0; rank < 3; ++rank) {
    if (found[rank] != SIZE_MAX) return twice[rank] ? SIZE_MAX : found[rank];
  }
  return SIZE_MAX;
}

// The word right before token i is a list input's symbol or a word of its
// own meaning.
bool names_list_input(const CapabilityRead& cr, size_t i) {
  if (i == 0 || cr.tokens[i - 1].kind != TokenKind::Word) return false;
  const Token& w = cr.tokens[i - 1];
  const std::string stem = stem_word(w.lower);
  for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
    const InputSpec& in = cr.proc.inputs[c];
    if (in.type != "vector") continue;
    if (w.text == in.symbol || cr.words->inputs[c].own.contains(std::string_view(stem)))
      return true;
  }
  return false;
}

// An input of 0/1 indicators ("1 = event, 0 = censored") takes only a list
// of zeros and ones: "those at 10, 20 and 33 months died" are times.
bool takes_entries(const InputSpec& input, const json::Value& list) {
  const std::string& m = input.meaning;
  const bool indicator = m.find("1 = ") != std::string::npos && m.find("0 = ") != std::string::npos;
  if (!indicator || !list.is_array()) return true;
  for (const json::Value& x : list.items()) {
    if (!x.is_number()) return false;
    double v = -1.0;
    const std::string& t = x.text();
    std::from_chars(t.data(), t.data() + t.size(), v);
    if (v != 0.0 && v != 1.0) return false;
  }
  return true;
}

// A run of three or more numbers from i on, separated by ",", "and" or ", and";
// a number reached through "and" ends the run (and is left out when a ","
// follows it). Numbers written one after the other with only blanks
// between ("t 0 1 2 4 8 h") are a run too, all of it so written. Returns
// the index of its last token, or nothing.
std::optional<size_t> number_run(const CapabilityRead& cr, size_t i, json::Value& out) {
  constexpr size_t kMaxRun = 2000;
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  // Each number as written: 0.99999999999999999999 is no 0/1 indicator.
  std::vector<const Token*> numbers{&tokens[i]};
  size_t last = i;
  auto blank_next = [&](size_t k) {
    return k < n && tokens[k].kind == TokenKind::Number && tokens[k].space_before && !cr.used[k];
  };
  if (blank_next(i + 1)) {
    while (numbers.size() < kMaxRun && blank_next(last + 1)) numbers.push_back(&tokens[++last]);
  }
  const bool blanks = numbers.size() > 1;
  while (!blanks && numbers.size() < kMaxRun) {
    size_t next = last + 1;
    bool through_and = false;
    if (next < n && is_symbol(tokens[next], ",")) {
      ++next;
      if (next < n && is_word(tokens[next], "and")) {
        ++next;
        through_and = true;
      }
    } else if (next < n && is_word(tokens[next], "and")) {
      ++next;
      through_and = true;
    } else {
      break;
    }
    if (next >= n || tokens[next].kind != TokenKind::Number || cr.used[next]) break;
    if (through_and) {
      // "S 1200 and 420, ...": two numbers after a list input's name are
      // its pair, whatever follows.
      const bool named_pair = numbers.size() == 1 && names_list_input(cr, i);
      if (!named_pair && next + 1 < n && is_symbol(tokens[next + 1], ",")) break;
      numbers.push_back(&tokens[next]);
      last = next;
      break;
    }
    numbers.push_back(&tokens[next]);
    last = next;
  }
  // A list joined by "and" takes all its numbers or none ("b 0 and 800 and
  // 1000"), and a number written on against its last one ("b 0 and 8 00")
  // cuts it.
  if (!blanks) {
    size_t after = last + 1;
    if (after < n && is_symbol(tokens[after], ",")) ++after;
    if (after < n && is_word(tokens[after], "and")) ++after;
    if (after > last + 1 && after < n && tokens[after].kind == TokenKind::Number &&
        is_word(tokens[after - 1], "and"))
      return std::nullopt;
    if (last + 1 < n && tokens[last + 1].kind == TokenKind::Number && tokens[last + 1].space_before)
      return std::nullopt;
  }
  // Two numbers joined by "and" are a list right after a list input's
  // name or own word: "b 0 and 800 s/mm^2", "signals 1500 and 620".
  const bool pair = numbers.size() == 2 && !blanks && is_word(tokens[last - 1], "and") &&
                    names_list_input(cr, i);
  if (numbers.size() < 3 && !pair) return std::nullopt;
  out = json::Value::array();
  for (const Token* t : numbers) out.push(written_json_number(t->value, t->text));
  return last;
}

// A table written row by row: numbers separated by "," or blanks, rows by
// ";" or a "/" between blanks ("50, 12; 6, 32", "25 4 1 / 3 18 5 / 0 2 22"),
// two rows or more, all of one length of two or more. The index of its last
// token, or nothing; the table in `out` unless that is null.
std::optional<size_t> number_table(const CapabilityRead& cr, size_t i, json::Value* out) {
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  auto number = [&](size_t k) {
    return k < n && tokens[k].kind == TokenKind::Number && !cr.used[k] &&
           !(tokens[k].text[0] == '-' && !tokens[k].space_before);
  };
  std::vector<std::vector<const Token*>> rows(1);
  size_t k = i, last = i;
  while (number(k)) {
    rows.back().push_back(&tokens[k]);
    last = k;
    if (rows.size() * rows.front().size() > 2000) return std::nullopt;
    if (k + 1 < n && is_symbol(tokens[k + 1], ",") && number(k + 2)) {
      k += 2;
    } else if (number(k + 1) && tokens[k + 1].space_before) {
      k += 1;
    } else if (k + 1 < n &&
               (is_symbol(tokens[k + 1], ";") ||
                (is_symbol(tokens[k + 1], "/") && tokens[k + 1].space_before && k + 2 < n &&
                 tokens[k + 2].space_before)) &&
               number(k + 2)) {
      rows.emplace_back();
      k += 2;
    } else {
      break;
    }
  }
  if (rows.size() < 2 || rows.front().size() < 2) return std::nullopt;
  for (const auto& row : rows) {
    if (row.size() != rows.front().size()) return std::nullopt;
  }
  if (!out) return last;
  *out = json::Value::array();
  for (const auto& row : rows) {
    json::Value r = json::Value::array();
    for (const Token* t : row) r.push(written_json_number(t->value, t->text));
    out->push(std::move(r));
  }
  return last;
}

// The list inputs (bits) the words of a list's own clause leave it: a word
// some list inputs have and others not ("IV 5 mg: 50, 41, ...", "oral 10
// mg: 0, 30, ...") ties it to those. All list inputs when no such word is
// written. The clause runs back from the list to the mark before it.
uint64_t list_group_inputs(const CapabilityRead& cr, size_t at) {
  const std::vector<Token>& tokens = cr.tokens;
  uint64_t all = 0;
  for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
    if (is_list_type(cr.proc.inputs[c].type)) all |= input_bit(c);
  }
  uint64_t allowed = all;
  size_t k = at;
  if (k > 0 && is_symbol(tokens[k - 1], ":")) --k;
  for (; k > 0; --k) {
    const Token& t = tokens[k - 1];
    if (t.kind == TokenKind::List) break;
    if (t.kind == TokenKind::Symbol && t.text.size() == 1 &&
        std::string_view(",;:.?!()[]").find(t.text[0]) != std::string_view::npos)
      break;
    if (t.kind != TokenKind::Word) continue;
    // The unit of another value ("D=50 mg times 0 1 2 ...") says nothing of
    // this list.
    if (k >= 2 && tokens[k - 2].kind == TokenKind::Number) continue;
    const std::string& stem = cr.scan.stems()[k - 1];
    uint64_t owners = 0;
    for (size_t c = 0; c < cr.words->inputs.size(); ++c) {
      if ((all & input_bit(c)) && (cr.words->inputs[c].own.contains(std::string_view(stem)) ||
                                   cr.proc.inputs[c].symbol == t.text))
        owners |= input_bit(c);
    }
    if (owners != 0 && owners != all) allowed &= owners;
  }
  return allowed != 0 ? allowed : all;
}

bool accepts_depth(std::string_view type, size_t depth) {
  return type == "vector" ? depth == 1 : depth == 2;  // "matrix" and "edges"
}

// Each list value in order on the next list input that takes its depth,
// never going back; a required input that does not take it stops the list.
void place_lists_in_order(CapabilityRead& cr, const std::vector<ListValue>& lists,
                          const std::vector<const InputSpec*>& inputs) {
  size_t cursor = 0;
  for (const ListValue& lv : lists) {
    const size_t depth = list_depth(lv.list);
    bool placed = false;
    while (cursor < inputs.size()) {
      const InputSpec& in = *inputs[cursor];
      const size_t at = static_cast<size_t>(&in - cr.proc.inputs.data());
      if (accepts_depth(in.type, depth) && (!lv.unit || list_takes_unit(in, *lv.unit)) &&
          (list_group_inputs(cr, lv.at) & input_bit(at)) != 0 &&
          (takes_entries(in, lv.list) || named_list_input(cr, lv.at, false) == at)) {
        cr.place(in.symbol, InputValue::json(lv.list));
        ++cursor;
        placed = true;
        break;
      }
      if (in.required) break;  // tried again by the next list
      ++cursor;
    }
    if (!placed) ++cr.reading.unread;
  }
}

// The word writes the input's symbol as the pack does, or with its "_"
// left out ("Vrest" for V_rest) where no other input is written so.
// The text equals the other with its "_" left out.
bool equals_joined(std::string_view text, std::string_view with_underscores) {
  size_t k = 0;
  for (const char c : with_underscores) {
    if (c == '_') continue;
    if (k >= text.size() || text[k] != c) return false;
    ++k;
  }
  return k == text.size();
}

bool written_symbol(const CapabilityRead& cr, std::string_view word, const InputSpec& input) {
  if (word == input.symbol) return true;
  // "P_K" for PK.
  if (word.find('_') != std::string_view::npos && input.symbol.find('_') == std::string::npos)
    return equals_joined(input.symbol, word);
  if (input.symbol.find('_') == std::string::npos || !equals_joined(word, input.symbol))
    return false;
  return std::none_of(cr.proc.inputs.begin(), cr.proc.inputs.end(),
                      [&](const InputSpec& other) { return other.symbol == word; });
}

// A mark or word after a value that ends its place when the value is
// written without a pairing mark ("TR 12 ms, TE 15 ms", "TP 88 FN 12"):
// the end of the question, a mark that ends a clause, "and", a word that
// begins a phrase, or the next pairing.
bool ends_bare_place(const CapabilityRead& cr, size_t q) {
  const std::vector<Token>& tokens = cr.tokens;
  if (q >= tokens.size()) return true;
  const Token& t = tokens[q];
  if (t.kind == TokenKind::Symbol) {
    // "3,0" and "12:30" write one run, no end.
    if (q + 1 < tokens.size() && !tokens[q + 1].space_before &&
        tokens[q + 1].kind == TokenKind::Number)
      return false;
    return t.text == "," || t.text == ";" || t.text == "." || t.text == "?" || t.text == "!" ||
           t.text == ")" || t.text == ":";
  }
  if (t.kind != TokenKind::Word) return false;
  if (t.lower == "and" || begins_phrase(t) || pairing_mark(tokens, q + 1).tokens != 0) return true;
  if (q + 1 >= tokens.size() ||
      (tokens[q + 1].kind != TokenKind::Number && tokens[q + 1].kind != TokenKind::List))
    return false;
  return std::any_of(cr.proc.inputs.begin(), cr.proc.inputs.end(),
                     [&](const InputSpec& in) { return written_symbol(cr, t.text, in); });
}

// The word at i is read as the unit of the number right before it ("1.75 m
// 64 kg": the "m" names no input).
bool is_unit_of_number_before(const std::vector<Token>& tokens, size_t i) {
  if (i == 0 || tokens[i - 1].kind != TokenKind::Number) return false;
  const auto unit = read_stated_unit(tokens, i - 1);
  return unit.has_value();
}

// "TR 12 ms", "gNa 120 mS/cm^2", "t [0, 1, 2]": an input's symbol, written
// exactly as the pack writes it, right before its value with no pairing
// mark, the value read whole up to the end of its place. The end of the
// place, or 0 when the word and the value are no such pairing.
size_t bare_place_end(const CapabilityRead& cr, size_t i, const InputSpec& input) {
  const std::vector<Token>& tokens = cr.tokens;
  if (!written_symbol(cr, tokens[i].text, input)) return 0;
  // "R0 is 5", "R0 of 2.5", "R0 equals 2.5": a word between that says the
  // value is the symbol's.
  size_t v = i + 1;
  if (v < tokens.size() &&
      (is_word(tokens[v], "is") || is_word(tokens[v], "of") || is_word(tokens[v], "equals"))) {
    // ... where the symbol opens its phrase: the "level" of "a confidence
    // level of 95%" is a word of a longer name, read as free phrasing.
    if (i > 0 && tokens[i - 1].kind == TokenKind::Word && !is_word(tokens[i - 1], "and") &&
        !begins_phrase(tokens[i - 1]) && !is_free_word(without_apostrophes(tokens[i - 1].lower)))
      return 0;
    ++v;
  }
  if (v >= tokens.size() || !written_symbol(cr, tokens[i].text, input) || cr.used[v]) return 0;
  // The name stands apart: the "rho" of "mu/rho" is no name of its own.
  if (i > 0 && !tokens[i].space_before && tokens[i - 1].kind == TokenKind::Symbol &&
      !is_symbol(tokens[i - 1], "(") && !is_symbol(tokens[i - 1], ","))
    return 0;
  if (is_unit_of_number_before(tokens, i)) return 0;
  size_t q = 0;
  if (tokens[v].kind == TokenKind::List && is_list_type(input.type)) {
    q = v + 1;
    if (const auto unit = read_stated_unit(tokens, v)) q += unit->tokens_used;
  } else if (tokens[v].kind == TokenKind::Number && is_number_type(input.type)) {
    const std::optional<PlaceNumber> read = read_place_number(tokens, v, tokens.size());
    if (!read || read->approximate) return 0;
    q = read->last + 1;
    if (read->mark.tokens != 0) {
      q += read->mark.tokens;
    } else if (read->unit) {
      q += read->unit->tokens_used;
    } else if (q < tokens.size() && is_ordinal_suffix(read->number, tokens[q])) {
      ++q;
    }
  } else {
    return 0;
  }
  // A list is read to its bracket: the next value may follow it at once
  // ("x [1, 0, 1] 90% CI").
  const bool list_then_number =
      tokens[v].kind == TokenKind::List && q < tokens.size() && tokens[q].kind == TokenKind::Number;
  return ends_bare_place(cr, q) || list_then_number ? q : 0;
}

// The word at k is a word of one of the capability's inputs' own: "times"
// for sampling times, "tau" for tau_m. A piece of the symbol of an input
// whose own symbol is paired with a value in the question names another
// capability's input instead: the "t" of "T_inf = 1 h, ..., t = 48 h".
bool names_an_input(const CapabilityRead& cr, size_t k) {
  const Token& w = cr.tokens[k];
  if (w.kind != TokenKind::Word || cr.used[k]) return false;
  const std::string& word = cr.scan.words()[k];
  if (is_free_word(word) || is_stop_word(word)) return false;
  const std::string& stem = cr.scan.stems()[k];
  auto paired = [&](const std::string& symbol) {
    for (size_t t = 0; t + 1 < cr.tokens.size(); ++t) {
      if (cr.tokens[t].text == symbol && pairing_mark(cr.tokens, t + 1).tokens != 0) return true;
    }
    return false;
  };
  for (size_t c = 0; c < cr.words->inputs.size(); ++c) {
    if (!cr.words->inputs[c].own.contains(std::string_view(stem))) continue;
    const std::string& symbol = cr.proc.inputs[c].symbol;
    const std::vector<std::string> pieces = split_stems(lower_case_text(symbol), '_');
    if (std::find(pieces.begin(), pieces.end(), stem) == pieces.end() || !paired(symbol))
      return true;
  }
  return false;
}

// A word written right before a pairing's name that names another input of
// the capability and not this one ("water mu = 19.5 1/m" is no value of mu
// but of mu_water): the pairing is read as free phrasing instead.
bool named_otherwise(const CapabilityRead& cr, size_t i, const InputSpec& input) {
  if (i == 0) return false;
  const Token& w = cr.tokens[i - 1];
  if (w.kind != TokenKind::Word || cr.used[i - 1]) return false;
  const std::string word = without_apostrophes(w.lower);
  if (is_free_word(word)) return false;
  const std::string stem = stem_word(word);
  const CapabilityClauseWords& cw = *cr.words;
  if (cw.name.contains(std::string_view(stem))) return false;
  const size_t self = static_cast<size_t>(&input - cr.proc.inputs.data());
  if (cw.inputs[self].own.contains(std::string_view(stem))) return false;
  for (size_t c = 0; c < cw.inputs.size(); ++c) {
    if (c != self && cw.inputs[c].own.contains(std::string_view(stem))) return true;
  }
  return false;
}

// A list input takes a list written with this unit after it ("t = [0, 1,
// 2, 4] h"): its meaning names the unit ("sampling times in h", "thickness
// of each layer, cm"), or names the kind of value and the unit is of that
// kind ("in one time unit", "concentrations ... in one concentration unit",
// "any one unit").
bool list_takes_unit(const InputSpec& input, const UnitReading& unit) {
  const std::vector<Token> m = tokenize(input.meaning);
  for (size_t p = 0; p < m.size(); ++p) {
    if (!is_word(m[p], "in") && !is_symbol(m[p], ",")) continue;
    const auto named = read_stated_unit(m, p);
    if (!named || units::dim_is_dimensionless(named->unit.dim)) continue;
    return dims_equal(named->unit.dim, unit.unit.dim) && named->unit.factor == unit.unit.factor &&
           named->unit.offset == unit.unit.offset;
  }
  const std::vector<std::string> words = word_token_texts(tokenize(lower_case_text(input.meaning)));
  static const units::Unit second = *units::parse_unit_text("s");
  static const units::Unit mass_concentration = *units::parse_unit_text("kg/m^3");
  static const units::Unit molar_concentration = *units::parse_unit_text("mol/m^3");
  auto of_kind = [&](std::string_view kind) {
    if (kind == "time" || kind == "times") return dims_equal(unit.unit.dim, second.dim);
    return dims_equal(unit.unit.dim, mass_concentration.dim) ||
           dims_equal(unit.unit.dim, molar_concentration.dim);
  };
  auto is_kind_word = [](std::string_view w) {
    return w == "time" || w == "times" || w == "concentration" || w == "concentrations";
  };
  // "in one time unit", "in one concentration unit", "any one unit".
  for (size_t k = 1; k < words.size(); ++k) {
    if (words[k] != "unit") continue;
    if (words[k - 1] == "one" && k >= 2 && words[k - 2] == "any") return true;
    if (is_kind_word(words[k - 1])) return of_kind(words[k - 1]);
  }
  // Else the values the meaning names first: "sampling times", "oral
  // concentrations".
  for (const std::string& w : words) {
    if (is_kind_word(w)) return of_kind(w);
  }
  // Scores of any one measure ("troponin values ... in ng/L"): a meaning of
  // values compared among themselves leaves their unit free. An indicator or
  // a count ("1 = event, 0 = censored") takes none.
  return std::any_of(words.begin(), words.end(),
                     [](const std::string& w) { return w == "scores" || w == "score"; });
}

// The end of a place read up to `end`, or earlier where a word of another
// input of the capability, its symbol or a word of its own, is written
// before that input's number or list: "D=50 mg times 0 1 2 4 h conc ..."
// gives D its 50 mg and the times their list.
size_t own_place_end(const CapabilityRead& cr, const InputSpec* input, size_t v, size_t end) {
  const std::vector<Token>& tokens = cr.tokens;
  // The unit read after the value is the value's, whatever input it names.
  size_t from = v + 1;
  if (const auto unit = read_stated_unit(tokens, v)) from += unit->tokens_used;
  for (size_t k = from; k + 1 < end; ++k) {
    if (tokens[k].kind != TokenKind::Word || !tokens[k].space_before) continue;
    const TokenKind next = tokens[k + 1].kind;
    if (next != TokenKind::Number && next != TokenKind::List) continue;
    const std::string& stem = cr.scan.stems()[k];
    const WordInfo* info = cr.scan.info(k);
    if (info && info->free) continue;
    for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
      const InputSpec& other = cr.proc.inputs[c];
      if (&other == input) continue;
      if (other.symbol == tokens[k].text || cr.words->inputs[c].own.contains(std::string_view(stem)))
        return k;
    }
  }
  return end;
}

// A pairing from `first` in a clause of someone or something else, of the
// askers' own condition, or of a time or source the question sets aside
// ("Last year R0 = 2.5"): held, and no reason to doubt the subject's own
// value of its input.
bool not_the_subjects(const CapabilityRead& cr, size_t first) {
  const ClauseMarks& marks = cr.scan.marks();
  return marks.has(first, ClauseMarks::elsewhere) || marks.has(first, ClauseMarks::theirs) ||
         marks.has(first, ClauseMarks::askers) || marks.has(first, ClauseMarks::aside);
}

// Places the value a pairing gives the input (the pairing from `first` to
// `last`), unless the words around it say it is not the value. One value
// an input: a second pairing of an input written without "=" ("TR 8 ms,
// TR 15 ms") takes both away; a second "name =" keeps the later value, with
// a doubt. True when the value is placed.
bool place_pairing(CapabilityRead& cr, const InputSpec& input, size_t first, size_t last,
                   bool bare, StringSet& bare_placed, InputValue value) {
  const size_t at = static_cast<size_t>(&input - cr.proc.inputs.data());
  // An age without "=" is read in the forms of the subject's age only ("age
  // 45", not "at age 20").
  bool age_form = !bare || (cr.words->age_inputs & input_bit(at)) == 0;
  for (size_t k = first; k <= last && !age_form; ++k)
    age_form = cr.scan.marks().has(k, ClauseMarks::age);
  std::optional<std::pair<size_t, size_t>> held;
  if (!age_form) held = std::pair{first, last};
  if (!held) held = form_held(cr, first, last, input_bit(at), FormShape::value);
  if (held) {
    cr.doubt("'" + written_text(cr.tokens, held->first, held->second) +
             "' is not read as a stated value");
    // An age at an event ("diagnosed at age 20") is no value of the
    // subject's age: "45 years old" beside it still reads; nor is someone
    // else's ("..., the next subject: age 38", "my girlfriend: age 26").
    if (!age_form || not_the_subjects(cr, first)) {
      for (size_t k = first; k <= last; ++k) cr.used[k] = 1;
      ++cr.reading.unread;
      return true;
    }
    cr.refused.insert(input.symbol);
    if (cr.placed_value(input.symbol)) cr.unplace(input.symbol);
    return false;
  }
  const bool again = cr.placed_value(input.symbol) != nullptr;
  if (again && (bare || bare_placed.contains(std::string_view(input.symbol)))) {
    std::string earlier;
    for (const auto& v : cr.value_spans) {
      if (v.symbol == input.symbol) earlier = written_text(cr.tokens, v.first, v.last);
    }
    cr.doubt(input.symbol + " is given two values, '" + earlier + "' and '" +
             written_text(cr.tokens, first, last) + "'");
    cr.unplace(input.symbol);
    cr.refused.insert(input.symbol);
    for (size_t k = first; k <= last; ++k) cr.used[k] = 1;
    return true;
  }
  if (cr.refused.contains(std::string_view(input.symbol)) && bare) {
    // An earlier pairing of it was not read: this one is a second value.
    cr.doubt("'" + written_text(cr.tokens, first, last) + "' may be another value of " +
             input.symbol);
    for (size_t k = first; k <= last; ++k) cr.used[k] = 1;
    ++cr.reading.unread;
    return true;
  }
  if (again) {
    // "if m = 85 kg, what would the BMI be? m = 95 kg now": the premise's
    // value is the one to compute with.
    const ClauseMarks& marks = cr.scan.marks();
    bool restated = false;
    for (const auto& v : cr.value_spans) {
      if (v.symbol != input.symbol || !marks.has(v.first, ClauseMarks::premise) ||
          marks.has(first, ClauseMarks::premise))
        continue;
      ++cr.reading.unread;
      // "Assuming V = 60 L, ... What is it now with V = 50 L?": the asking
      // sentence states it otherwise, and its value is read.
      if (!marks.has(v.first, ClauseMarks::asking) && marks.has(first, ClauseMarks::asking)) {
        cr.doubt("'" + written_text(cr.tokens, v.first, v.last) +
                 "' is a premise the question then states otherwise");
        cr.unplace(input.symbol);
        restated = true;
        break;
      }
      for (size_t k = first; k <= last; ++k) cr.used[k] = 1;
      cr.doubt("'" + written_text(cr.tokens, first, last) + "' is set aside for the premise '" +
               written_text(cr.tokens, v.first, v.last) + "'");
      return true;
    }
    // "In our protocol TR = 10 ms. Suppose TR = 15 ms: ...": a value as it
    // is, then the premise the question asks under; the premise is read.
    const CapabilityRead::ValueSpan* actual = nullptr;
    for (const auto& v : cr.value_spans) {
      if (v.symbol == input.symbol) actual = &v;
    }
    if (!restated && actual && marks.has(first, ClauseMarks::premise) &&
        !marks.has(actual->first, ClauseMarks::premise)) {
      ++cr.reading.unread;
      cr.doubt("'" + written_text(cr.tokens, actual->first, actual->last) +
               "' is set aside for the premise '" + written_text(cr.tokens, first, last) + "'");
      restated = true;
    }
    if (!restated) cr.doubt(input.symbol + " is given twice");
  }
  if (bare) bare_placed.insert(input.symbol);
  cr.place(input.symbol, std::move(value));
  cr.value_spans.push_back({input.symbol, first, last});
  for (size_t k = first; k <= last; ++k) cr.used[k] = 1;
  return true;
}

// The lists and tables the words around them do not let be read (the
// clause check of every form), each with its doubt, and the pairs written
// per item ("muscle 4 cm (0.20, 1.05), bone 0.8 cm (0.38, 1.85)"): no one
// input's list. The input a held list's own name points to keeps no value
// ("rows ...; previously rows ..." gives two tables, neither read), and a
// list written in a unit its named input does not take goes to no other.
void hold_lists(CapabilityRead& cr, std::vector<ListValue>& lists, bool pairs) {
  uint64_t all = 0;
  for (size_t c = 0; c < cr.proc.inputs.size(); ++c) {
    if (is_list_type(cr.proc.inputs[c].type)) all |= input_bit(c);
  }
  // The clause check first: a held list is no second list of its input.
  std::vector<size_t> named(lists.size());
  std::vector<std::optional<std::pair<size_t, size_t>>> held(lists.size());
  for (size_t l = 0; l < lists.size(); ++l) {
    named[l] = named_list_input(cr, lists[l].at, false);
    const uint64_t bits = named[l] != SIZE_MAX ? input_bit(named[l]) : all;
    held[l] = form_held(cr, lists[l].at, lists[l].last, bits, FormShape::list);
  }
  // Two lists named for one input ("S 1200 and 420, S 1200 and 840"):
  // which is meant is not written.
  std::vector<size_t> named_count(cr.proc.inputs.size(), 0);
  for (size_t l = 0; l < lists.size(); ++l) {
    if (named[l] != SIZE_MAX && !held[l]) ++named_count[named[l]];
  }
  auto drop = [&](size_t l) {
    const ListValue& lv = lists[l];
    const Token& t = cr.tokens[lv.at];
    std::string doubt;
    if (held[l]) {
      doubt = "'" + written_text(cr.tokens, held[l]->first, held[l]->second) +
              "' is not read as a stated value";
      for (size_t k = held[l]->first; k <= held[l]->second; ++k) cr.used[k] = 1;
    } else if (named[l] != SIZE_MAX && named_count[named[l]] >= 2) {
      const std::string& symbol = cr.proc.inputs[named[l]].symbol;
      if (!cr.refused.contains(std::string_view(symbol))) cr.doubt(symbol + " is given two lists");
      cr.refused.insert(symbol);
      ++cr.reading.unread;
      return true;
    } else if (pairs && t.kind == TokenKind::List && !t.text.empty() && t.text[0] == '(') {
      ++cr.reading.unread;
      return true;
    } else if (named[l] != SIZE_MAX && lv.unit &&
               !list_takes_unit(cr.proc.inputs[named[l]], *lv.unit)) {
      doubt = cr.proc.inputs[named[l]].symbol + " is a list written in '" + lv.unit->text +
              "', a unit it does not take";
    } else {
      return false;
    }
    cr.doubt(std::move(doubt));
    ++cr.reading.unread;
    if (named[l] != SIZE_MAX) {
      cr.refused.insert(cr.proc.inputs[named[l]].symbol);
      cr.unplace(cr.proc.inputs[named[l]].symbol);
    }
    return true;
  };
  size_t kept = 0;
  for (size_t l = 0; l < lists.size(); ++l) {
    if (drop(l)) continue;
    if (kept != l) lists[kept] = std::move(lists[l]);
    ++kept;
  }
  lists.resize(kept);
}

// One part of a sample a question names ("deaths at 2, 5, 8 months",
// "censored at 3 and 10 months"): its tokens [from, to), its word, which
// part it is (1 the subjects with the event, 2 those censored) and the
// times it writes (its numbers that are no 0/1 codes, no pairing's).
struct SamplePart {
  size_t from = 0, to = 0;
  size_t word = 0;
  uint8_t which = 0;
  std::vector<double> times;
};

// The times a list value writes: numbers that are no 0/1 code.
void add_list_times(std::vector<double>& out, const json::Value& list) {
  if (!list.is_array()) return;
  for (const json::Value& x : list.items()) {
    if (!x.is_number()) continue;
    double d = 0.0;
    const std::string& text = x.text();
    std::from_chars(text.data(), text.data() + text.size(), d);
    if (d != 0.0 && d != 1.0) out.push_back(d);
  }
}

// The times a number or a list token writes.
void add_token_times(std::vector<double>& out, const Token& tok) {
  if (tok.kind == TokenKind::Number && tok.value != 0.0 && tok.value != 1.0) {
    out.push_back(tok.value);
  } else if (tok.kind == TokenKind::List) {
    if (const std::optional<json::Value> v = read_list_value(tok.text)) add_list_times(out, *v);
  }
}

// Where the part of the word at k begins: "2, 5, 8 months (deaths)", "3 and
// 10 months were censored": the numbers right before the word, past a
// bracket, a verb of being and their unit, are the part's, back over their
// run ("2, 5, 8", "3 and 10") down to `floor`.
size_t part_start(const std::vector<Token>& tokens, size_t k, size_t floor) {
  size_t t = k;
  while (t > 0 && (is_symbol(tokens[t - 1], "(") || is_word(tokens[t - 1], "were") ||
                   is_word(tokens[t - 1], "was") || is_word(tokens[t - 1], "are") ||
                   is_word(tokens[t - 1], "is")))
    --t;
  if (t > 1 && tokens[t - 1].kind == TokenKind::Word && tokens[t - 2].kind == TokenKind::Number)
    --t;  // the numbers' unit: "8 months (deaths)"
  if (t == 0 || !(tokens[t - 1].kind == TokenKind::Number || tokens[t - 1].kind == TokenKind::List))
    return k;
  size_t from = t - 1;
  auto in_run = [&](size_t u) {
    return tokens[u].kind == TokenKind::Number || tokens[u].kind == TokenKind::List ||
           is_symbol(tokens[u], ",") || is_word(tokens[u], "and");
  };
  while (from > floor && in_run(from - 1)) --from;
  while (from < t - 1 && tokens[from].kind != TokenKind::Number &&
         tokens[from].kind != TokenKind::List)
    ++from;
  return from;
}

// The parts of a sample the question names, each from its numbers before
// its word to the next part's or the end; another study's ("Another study
// had censoring at 3 and 10 months") is no part of this one.
std::vector<SamplePart> find_sample_parts(const CapabilityRead& cr) {
  const size_t n = cr.tokens.size();
  std::vector<SamplePart> parts;
  for (size_t k = 0; k < n; ++k) {
    const WordInfo* info = cr.scan.info(k);
    if (!info || info->sample_part == 0) continue;
    if (cr.scan.marks().has(k, ClauseMarks::elsewhere) ||
        cr.scan.marks().has(k, ClauseMarks::theirs))
      continue;
    if (!parts.empty() && parts.back().to == n) parts.back().to = k;
    const size_t floor = parts.empty() ? 0 : parts.back().word + 1;
    const size_t from = part_start(cr.tokens, k, floor);
    if (!parts.empty()) parts.back().to = std::min(parts.back().to, from);
    parts.push_back({from, n, k, info->sample_part, {}});
  }
  return parts;
}

// Where the part ends and the times it writes. It ends at the sentence's
// end, or after its word at a clause's end after a word ("censored at 3
// and 10 months, survival at 6 months?"; a list's own commas stand between
// numbers), or after its values at the next pairing ("events = [1, 0, 1],
// x = [...]", "..., t = 6"). A legend's codes ("deaths marked 1 and
// censored 0") are no times, nor a level ("95% CI") or a value of another
// kind.
void read_part_times(const CapabilityRead& cr, SamplePart& p) {
  static const units::Unit second = *units::parse_unit_text("s");
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  bool valued = false;  // a number or a list read in it
  for (size_t t = p.from; t < p.to; ++t) {
    const Token& tok = tokens[t];
    if (is_sentence_end(tokens[t]) ||
        (t > p.word + 1 && ends_clause(tokens, t) &&
         (tokens[t - 1].kind == TokenKind::Word || tokens[t - 1].kind == TokenKind::List ||
          (t + 1 < n && tokens[t + 1].kind == TokenKind::Word))) ||
        (t > p.word && tok.kind == TokenKind::Number && cr.in_place(t)) ||
        (valued && tok.kind == TokenKind::Word && pairing_mark(tokens, t + 1).tokens != 0)) {
      p.to = t;
      break;
    }
    valued = valued || tok.kind == TokenKind::Number || tok.kind == TokenKind::List;
    if (tok.kind == TokenKind::Number) {
      if (fraction_mark(tokens, t + 1).tokens != 0) continue;
      if (const auto& unit = cr.unit_after(t); unit && !dims_equal(unit->unit.dim, second.dim))
        continue;
    }
    add_token_times(p.times, tok);
  }
  // The marks that close the part are no words of it: "..., censored".
  while (p.to > p.from + 1 &&
         (is_symbol(tokens[p.to - 1], ",") || is_symbol(tokens[p.to - 1], ";") ||
          is_symbol(tokens[p.to - 1], ":")))
    --p.to;
}

// The times of the lists outside every part, which a part's times may be
// among ("times [2, 3, 5, 8, 10] ...; those censored at 3 and 10 months"),
// and of the lists placed by name; false when no such list writes a time.
bool times_outside(const CapabilityRead& cr, const std::vector<ListValue>& lists,
                   const std::vector<SamplePart>& parts, std::vector<double>& outside) {
  bool listed = false;
  for (const ListValue& lv : lists) {
    const bool in_part = std::any_of(parts.begin(), parts.end(), [&](const SamplePart& p) {
      return p.from <= lv.at && lv.at < p.to;
    });
    if (in_part || list_depth(lv.list) != 1) continue;
    for (size_t t = lv.at; t <= lv.last; ++t) {
      if (cr.tokens[t].kind == TokenKind::List || cr.tokens[t].kind == TokenKind::Number) {
        const size_t before = outside.size();
        add_token_times(outside, cr.tokens[t]);
        listed = listed || outside.size() > before;
      }
    }
  }
  for (const NamedInput& in : cr.placed) {
    if (!in.value.is_json()) continue;
    const size_t before = outside.size();
    add_list_times(outside, in.value.as_json());
    listed = listed || outside.size() > before;
  }
  return listed;
}

// No list is the sample's: every list goes (one of times is a part or
// leaves one out, and one of codes, "events 1, 1, 1", codes times no list
// read holds), and so does a list placed by its name ("times = [2, 5,
// 8]"), with a doubt that quotes the parts.
void hold_sample_lists(CapabilityRead& cr, std::vector<ListValue>& lists,
                       const std::vector<SamplePart>& parts) {
  std::string quoted;
  for (const SamplePart& p : parts) {
    if (p.times.empty()) continue;
    if (!quoted.empty()) quoted += " and ";
    quoted += "'" + written_text(cr.tokens, p.from, p.to - 1) + "'";
  }
  bool held = !lists.empty();
  cr.reading.unread += lists.size();
  lists.clear();
  std::vector<std::string> unplaced;
  for (const NamedInput& in : cr.placed) {
    if (in.value.is_json() && in.value.as_json().is_array()) unplaced.push_back(in.symbol);
  }
  for (const std::string& symbol : unplaced) {
    cr.unplace(symbol);
    cr.refused.insert(symbol);
    ++cr.reading.unread;
    held = true;
  }
  if (!held) return;
  const bool two = quoted.find("' and '") != std::string::npos;
  cr.doubt(quoted + (two ? " are parts of one sample, not its list"
                         : " is one part of a sample, and no list written is all of it"));
}

}  // namespace
// Times written for one part of a sample ("deaths at 2, 5, 8 months", "2,
// 5, 8 months (deaths)") beside times written for the other ("censored at 3
// and 10 months", "3 and 10 months were censored"), or beside a list of
// times that leaves that part's times out ("times = [2, 5, 8], censored:
// [3, 10]"): no list of times is the sample's, and a doubt quotes the
// parts. A part runs from its word to the next part's word or the end of
// the sentence, and back over the numbers right before its word.
void hold_sample_parts(CapabilityRead& cr, std::vector<ListValue>& lists) {
  if (!cr.scan.names_sample_part()) return;
  std::vector<SamplePart> parts = find_sample_parts(cr);
  if (parts.empty()) return;
  bool written[3] = {false, false, false};
  for (SamplePart& p : parts) {
    read_part_times(cr, p);
    if (!p.times.empty()) written[p.which] = true;
  }
  std::vector<double> outside;
  const bool listed_outside = times_outside(cr, lists, parts, outside);
  // A list outside them that holds every part's times is the sample's.
  bool left_out = false;
  for (const SamplePart& p : parts) {
    left_out = left_out || std::any_of(p.times.begin(), p.times.end(), [&](double d) {
                 return std::find(outside.begin(), outside.end(), d) == outside.end();
               });
  }
  // Censored times alone ("the censored times are 4, 9 and 15 months") are
  // no whole list of times either.
  const bool split = listed_outside ? left_out : written[2];
  if (split) hold_sample_lists(cr, lists, parts);
}


std::optional<size_t> table_end(const CapabilityRead& cr, size_t i) {
  return number_table(cr, i, nullptr);
}

namespace {

// The pairings of a question ("TR = 12 ms", "TR 12 ms", "t = [0, 1, 2]"),
// read name by name: which input the name is, where its place ends, and
// what the place gives a number input, another capability's symbol or a
// list input.
class PairingReader {
 public:
  explicit PairingReader(CapabilityRead& cr) : cr_(cr), tokens_(cr.tokens) {
    lower_symbols_.reserve(cr.proc.inputs.size());
    for (const InputSpec& in : cr.proc.inputs) {
      lower_symbols_.push_back(lower_case_text(in.symbol));
      if (!in.symbol.empty()) may_be_symbol_[static_cast<unsigned char>(in.symbol[0])] = true;
      std::string joined = in.symbol;
      std::erase(joined, '_');
      joined_symbols_.insert(std::move(joined));
    }
  }

  void read() {
    for (size_t i = 0; i + 1 < tokens_.size(); ++i) {
      if (tokens_[i].kind == TokenKind::Word) read_name(i);
    }
  }

 private:
  // "Cin = 12 mmol/L" for C_in: the symbol with its "_" left out, where it
  // is no other input's symbol.
  const InputSpec* joined_symbol(std::string_view lower) const {
    const InputSpec* found = nullptr;
    for (size_t c = 0; c < cr_.proc.inputs.size(); ++c) {
      if (lower_symbols_[c] == lower) return nullptr;
      std::string joined = lower_symbols_[c];
      if (joined.find('_') == std::string::npos) continue;
      std::erase(joined, '_');
      if (joined == lower) found = &cr_.proc.inputs[c];
    }
    return found;
  }

  void read_name(size_t i) {
    PairingMark mark = pairing_mark(tokens_, i + 1);
    const InputSpec* input = nullptr;
    // The end of the place of a value written without a pairing mark.
    size_t bare_end = 0;
    if (mark.tokens == 0) {
      // Most words are no symbol: compare the first letter, then the word
      // without its "_", before anything.
      if (!may_be_symbol_[static_cast<unsigned char>(tokens_[i].text[0])]) return;
      std::string joined = tokens_[i].text;
      std::erase(joined, '_');
      if (!joined_symbols_.contains(std::string_view(joined))) return;
      for (const InputSpec& in : cr_.proc.inputs) {
        if ((bare_end = bare_place_end(cr_, i, in)) != 0) {
          input = &in;
          break;
        }
      }
      if (!input) return;
    } else {
      const auto found = std::find(lower_symbols_.begin(), lower_symbols_.end(), tokens_[i].lower);
      input = found == lower_symbols_.end()
                  ? joined_symbol(tokens_[i].lower)
                  : &cr_.proc.inputs[static_cast<size_t>(found - lower_symbols_.begin())];
    }
    // A bare pairing may have "is" between ("R0 is 5"): the word stands in
    // the mark's place.
    if (bare_end != 0 && tokens_[i + 1].kind == TokenKind::Word) mark.tokens = 1;
    const size_t v = i + 1 + mark.tokens;
    if (v >= tokens_.size()) return;
    if (input && named_otherwise(cr_, i, *input)) return;
    // Another capability's symbol that is a word of this one's inputs
    // ("times = [0, 1, 2]" for sampling times) or written after one
    // ("treated events = 30"): free phrasing, no pairing.
    if (!input && (names_an_input(cr_, i) || (i > 0 && names_an_input(cr_, i - 1)))) return;
    // Another capability's symbol before a colon and a word ("the GHK
    // equation: permeability 4e-9 m/s") is a heading, no pairing.
    if (!input && is_symbol(tokens_[i + 1], ":") && tokens_[v].kind == TokenKind::Word) return;
    size_t place =
        bare_end != 0 ? bare_end : own_place_end(cr_, input, v, place_end(tokens_, v));
    // "m = 60 kg (the man across the hall: 51 kg)", "(my girlfriend: 60
    // kg)": a bracket about someone else ends the place; its numbers are
    // theirs.
    for (size_t q = v + 1; q + 1 < place; ++q) {
      if (is_symbol(tokens_[q], "(") && (cr_.scan.marks().has(q + 1, ClauseMarks::elsewhere) ||
                                         cr_.scan.marks().has(q + 1, ClauseMarks::theirs))) {
        place = q;
        break;
      }
    }
    // A pairing's numbers are its name's or none: no other input may be
    // left without value for them.
    if (input || cr_.index.symbols.contains(std::string_view(tokens_[i].lower)))
      cr_.places.emplace_back(i, place);
    if (input && is_number_type(input->type)) {
      read_number_place(*input, i, v, place, mark, bare_end != 0);
      return;
    }
    if (mark.kind != PairingMark::Kind::plain) return;
    // A value written in a form the reader does not take is counted already.
    if (cr_.used[i] || cr_.used[v]) return;
    if (!input) {
      read_foreign_place(i, v, place);
      return;
    }
    if (is_list_type(input->type) && !list_place_reads(*input, v, place)) return;
    std::optional<InputValue> value = assigned_value(cr_, *input, v);
    if (!value) return;
    if (is_list_type(input->type) && list_held(*input, i, v)) return;
    if (cr_.placed_value(input->symbol)) cr_.doubt(input->symbol + " is given twice");
    cr_.place(input->symbol, std::move(*value));
    for (size_t k = i; k <= v; ++k) cr_.used[k] = 1;
  }

  // A number input's place is read whole, and what it holds is that
  // input's or no input's: nothing of it is left to the number phase.
  void read_number_place(const InputSpec& input, size_t i, size_t v, size_t end,
                         const PairingMark& mark, bool bare) {
    if (end == v) return;
    bool clear = !cr_.used[i];
    for (size_t k = v; k < end; ++k) clear = clear && !cr_.used[k];
    const std::string expression =
        input.symbol + " is written as an expression this reader does not read";
    if (!clear) {
      // A form another phase quoted stands in the place: name the input too.
      if (!cr_.used[i]) {
        cr_.doubt(expression);
        cr_.refused.insert(input.symbol);
      }
    } else if (mark.kind == PairingMark::Kind::negated || !followed_by_clause(tokens_, end)) {
      cr_.doubt(expression);
      cr_.refused.insert(input.symbol);
    } else if (mark.kind == PairingMark::Kind::approximate && mark.tokens == 1 &&
               !is_symbol(tokens_[i + 1], "=")) {
      // "TR ≈ 8 ms": a hedge in the place of the mark.
      cr_.doubt("'" + written_text(tokens_, i, end - 1) +
                "' is an approximate value, not a stated one");
      cr_.refused.insert(input.symbol);
    } else if (std::optional<InputValue> value = assigned_number(
                   cr_, input, v, end, mark.kind == PairingMark::Kind::approximate)) {
      if (place_pairing(cr_, input, i, end - 1, bare, bare_placed_, std::move(*value))) return;
    } else {
      // A place that gives no value ("r = -0.05" with no unit) keeps its
      // input empty for every later phase.
      cr_.refused.insert(input.symbol);
    }
    lock_place_numbers(cr_, v, end);
  }

  // Another capability's symbol: its value is stated, and this reading
  // cannot place it. A place that holds more than one number and its unit
  // is left whole, with a doubt that names it.
  void read_foreign_place(size_t i, size_t v, size_t end) {
    if (!cr_.index.symbols.contains(std::string_view(tokens_[i].lower))) return;
    // A run of numbers is that name's list ("t = 0, 0.25, 0.5 h" where only
    // t_iv and t_oral are inputs): no number of it is another's.
    json::Value run;
    if (tokens_[v].kind == TokenKind::Number && !cr_.used[v]) {
      if (const std::optional<size_t> last = number_run(cr_, v, run)) {
        size_t through = *last;
        if (const auto unit = read_stated_unit(tokens_, through)) through += unit->tokens_used;
        for (size_t k = v; k <= through; ++k) cr_.used[k] = 1;
        ++cr_.reading.unread;
        return;
      }
    }
    const std::optional<PlaceNumber> read = read_place_number(tokens_, v, end);
    if (tokens_[v].kind == TokenKind::List || (read && read->whole && !read->approximate)) {
      // One value ("zz = 10 000" too), read with its unit ("h^-1": no 1 is
      // left behind).
      const size_t last = tokens_[v].kind == TokenKind::List ? v : end - 1;
      for (size_t k = v; k <= last; ++k) cr_.used[k] = 1;
      ++cr_.reading.unread;
    } else if (lock_place_numbers(cr_, v, end) != 0) {
      cr_.doubt(tokens_[i].text + " is written as an expression this reader does not read");
    }
  }

  void refuse_place(const InputSpec& input, size_t v, size_t end) {
    lock_place_numbers(cr_, v, end);
    cr_.doubt(input.symbol + " is written as an expression this reader does not read");
    cr_.refused.insert(input.symbol);
  }

  // A list input's value is its list, or a run of numbers that begins here
  // ("t = 0, 1, 2"), or one number. Any other place ("t = exceeding 8 h",
  // "t = 8 h is wrong", "t = unknown") is named, and its numbers are no
  // other input's. A list is the whole of its place: "t = [0, 2, ] 4, 6" is
  // no list of t, nor is "t = [0, 2], 4, 6]" (numbers go on after its
  // bracket). False where the place gives the input nothing.
  bool list_place_reads(const InputSpec& input, size_t v, size_t end) {
    if (tokens_[v].kind != TokenKind::List) {
      const bool run_begins = tokens_[v].kind == TokenKind::Number && end == v + 1 &&
                              end + 1 < tokens_.size() && is_symbol(tokens_[end], ",") &&
                              tokens_[end + 1].kind == TokenKind::Number;
      const std::optional<PlaceNumber> read = read_place_number(tokens_, v, end);
      if (!run_begins && !(read && read->whole && !read->approximate)) {
        refuse_place(input, v, end);
        return false;
      }
      return true;
    }
    // "x = [1, 0, 1], 95% CI": a number of its own after the list, with its
    // unit or words, is another value.
    const bool goes_on = end + 1 < tokens_.size() && is_symbol(tokens_[end], ",") &&
                         tokens_[end + 1].kind == TokenKind::Number &&
                         (end + 2 == tokens_.size() || is_symbol(tokens_[end + 2], ",") ||
                          is_symbol(tokens_[end + 2], "]") || is_symbol(tokens_[end + 2], ")") ||
                          is_symbol(tokens_[end + 2], ".") || is_symbol(tokens_[end + 2], ";"));
    // A unit after the list is read when the input takes it.
    const auto unit = read_stated_unit(tokens_, v);
    const bool with_unit = unit && end == v + 1 + unit->tokens_used;
    if ((end != v + 1 && !with_unit) || goes_on || !followed_by_clause(tokens_, end)) {
      refuse_place(input, v, end);
      return false;
    }
    if (with_unit && !list_takes_unit(input, *unit)) {
      cr_.used[v] = 1;
      ++cr_.reading.unread;
      cr_.doubt(input.symbol + " is a list written in '" + unit->text +
                "', a unit it does not take");
      cr_.refused.insert(input.symbol);
      return false;
    }
    if (with_unit) {
      for (size_t k = v + 1; k < end; ++k) cr_.used[k] = 1;
    }
    return true;
  }

  // A list's place is read whole; the words around it are looked at as
  // around any list: "t = [0, 1, 2] h [sic]", "t [0, 1, 2] h?". True where
  // they hold it.
  bool list_held(const InputSpec& input, size_t i, size_t v) {
    const size_t position = static_cast<size_t>(&input - cr_.proc.inputs.data());
    size_t last = v;
    if (const auto unit = read_stated_unit(tokens_, v); unit && cr_.used[v + 1])
      last += unit->tokens_used;
    const auto held = form_held(cr_, i, last, input_bit(position), FormShape::list);
    if (!held) return false;
    cr_.doubt("'" + written_text(tokens_, held->first, held->second) +
              "' is not read as a stated value");
    if (!not_the_subjects(cr_, i)) {
      cr_.refused.insert(input.symbol);
      cr_.unplace(input.symbol);
    }
    for (size_t k = i; k <= held->second; ++k) cr_.used[k] = 1;
    ++cr_.reading.unread;
    return true;
  }

  CapabilityRead& cr_;
  const std::vector<Token>& tokens_;
  std::vector<std::string> lower_symbols_;
  std::array<bool, 256> may_be_symbol_{};
  StringSet joined_symbols_;  // the symbols without their "_"
  StringSet bare_placed_;  // the inputs a pairing without "=" gave a value
};

}  // namespace

void read_explicit_assignments(CapabilityRead& cr) {
  if (cr.tokens.size() < 3) return;
  PairingReader(cr).read();
}

void read_list_values(CapabilityRead& cr) {
  const std::vector<Token>& tokens = cr.tokens;
  const std::vector<InputSpec>& inputs = cr.proc.inputs;
  const bool has_list_input = std::any_of(
      inputs.begin(), inputs.end(), [](const InputSpec& in) { return is_list_type(in.type); });
  const bool has_table_input = std::any_of(inputs.begin(), inputs.end(),
                                           [](const InputSpec& in) { return in.type == "matrix"; });
  size_t paren_lists = 0;
  for (const Token& t : tokens) {
    if (t.kind == TokenKind::List && !t.text.empty() && t.text[0] == '(') ++paren_lists;
  }

  std::vector<ListValue> lists;
  // A unit written after a list is read with it ("at 1, 3, 7 and 11 h").
  auto read_unit = [&](ListValue& lv, size_t last) {
    lv.last = last;
    if (auto unit = read_stated_unit(tokens, last)) {
      bool clear = true;
      for (size_t k = last + 1; k <= last + unit->tokens_used; ++k) clear = clear && !cr.used[k];
      if (!clear) return;
      lv.last = last + unit->tokens_used;
      lv.unit = std::move(unit);
    }
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (cr.used[i]) continue;
    if (t.kind == TokenKind::List) {
      if (!t.text.empty() && t.text[0] == '(' && paren_lists >= 2)
        cr.doubt("points written as pairs are read only by a documented form");
      if (std::optional<json::Value> list = read_list_value(t.text)) {
        ListValue lv{i, i, std::move(*list), std::nullopt};
        read_unit(lv, i);
        lists.push_back(std::move(lv));
      } else {
        cr.doubt("a list that is not a list of numbers");
      }
      cr.used[i] = 1;
    } else if (t.kind == TokenKind::Number && has_list_input) {
      json::Value run;
      if (std::optional<size_t> last = has_table_input ? number_table(cr, i, &run) : std::nullopt) {
        ListValue lv{i, *last, std::move(run), std::nullopt};
        lists.push_back(std::move(lv));
        for (size_t k = i; k <= *last; ++k) cr.used[k] = 1;
        i = *last;
      } else if (std::optional<size_t> last = number_run(cr, i, run)) {
        ListValue lv{i, *last, std::move(run), std::nullopt};
        read_unit(lv, *last);
        lists.push_back(std::move(lv));
        for (size_t k = i; k <= *last; ++k) cr.used[k] = 1;
      }
    }
  }
  if (lists.empty()) {
    // "times = [2, 5, 8]; censored at 3 and 10": a list placed by its name
    // may be one part of a sample.
    if (has_list_input) hold_sample_parts(cr, lists);
    return;
  }
  for (const ListValue& lv : lists) {
    for (size_t k = lv.at; k <= lv.last; ++k) cr.used[k] = 1;
    cr.list_spans.emplace_back(lv.at, lv.last);
  }
  hold_lists(cr, lists, paren_lists >= 2);
  hold_sample_parts(cr, lists);
  if (lists.empty()) return;

  std::vector<const InputSpec*> list_inputs;
  {
    const StringSet used = cr.used_symbols();
    InputWalk walk(inputs);
    while (const InputSpec* in = next_free_list_input(walk, used)) list_inputs.push_back(in);
  }
  if (list_inputs.empty()) {
    cr.reading.unread += lists.size();
    return;
  }
  // Each list scored by its own words (from the end of the value before
  // it) against each list input that takes its depth and its unit; an input
  // that alone takes the list's unit takes 1 more.
  ScoreMatrix m(lists.size(), std::vector<float>(list_inputs.size(), 0.0f));
  for (size_t r = 0; r < lists.size(); ++r) {
    const ListValue& lv = lists[r];
    const size_t lo = r == 0 ? 0 : lists[r - 1].last + 1;
    const std::vector<Token> before(tokens.begin() + static_cast<std::ptrdiff_t>(lo),
                                    tokens.begin() + static_cast<std::ptrdiff_t>(lv.at + 1));
    const std::vector<WeightedWord> words = context_words(before, lv.at - lo, 0);
    size_t taking = 0, only = 0;
    for (size_t c = 0; c < list_inputs.size(); ++c) {
      if (!accepts_depth(list_inputs[c]->type, list_depth(lv.list))) continue;
      if (lv.unit && !list_takes_unit(*list_inputs[c], *lv.unit)) continue;
      const size_t position = static_cast<size_t>(list_inputs[c] - inputs.data());
      if (!takes_entries(*list_inputs[c], lv.list) && named_list_input(cr, lv.at, false) != position)
        continue;
      if ((list_group_inputs(cr, lv.at) & input_bit(position)) == 0) continue;
      m[r][c] = weighted_overlap(words, input_words(*list_inputs[c]), cr.index.term_weights);
      // The input's symbol right before the list names it: "S 1500, 900
      // and 620".
      if (lv.at > 0 && tokens[lv.at - 1].kind == TokenKind::Word &&
          written_symbol(cr, tokens[lv.at - 1].text, *list_inputs[c]))
        m[r][c] += 1.0f;
      if (lv.unit) {
        ++taking;
        only = c;
      }
    }
    if (taking == 1) m[r][only] += 1.0f;
  }
  const Assignment a = assign_one_to_one(m, 1.25f);
  for (const auto& [r, c] : a.pairs)
    cr.place(list_inputs[c]->symbol, InputValue::json(lists[r].list));
  if (a.free_rows.empty()) return;
  bool any_positive = false;
  for (const auto& row : m) {
    for (const float x : row) any_positive = any_positive || x > 0.0f;
  }
  if (any_positive) cr.doubt("which list is which is not clear from the words before them");
  // The lists left, in order onto the inputs left, where no such list's own
  // words point to another input than the one that order gives it.
  std::vector<ListValue> rest;
  std::vector<const InputSpec*> open;
  for (const size_t r : a.free_rows) rest.push_back(lists[r]);
  for (const size_t c : a.free_columns) open.push_back(list_inputs[c]);
  bool pointed = false;
  size_t cursor = 0;
  for (const size_t r : a.free_rows) {
    const float own = cursor < a.free_columns.size() ? m[r][a.free_columns[cursor]] : 0.0f;
    for (size_t c = 0; c < list_inputs.size(); ++c) pointed = pointed || m[r][c] > own;
    ++cursor;
  }
  if (pointed) {
    cr.reading.unread += rest.size();
    return;
  }
  place_lists_in_order(cr, rest, open);
}

}  // namespace jx::ask
