// The first two placing phases of reading a capability: values assigned to
// an input by its symbol ("v = 3 m/s", "mode: fast"), and the lists a
// question states, bracketed or as runs of numbers, given to list inputs.
#include <algorithm>

#include "capability_read.h"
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
  } else if (unit && !units::dim_is_dimensionless(unit->unit.dim)) {
    cr.doubt(input.symbol + " is a pure number, but a unit is written after it");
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
  // About that much: the form may show it, but the reading is not answered
  // at once.
  if (approximate || read->approximate)
    cr.doubt(input.symbol + " is written as an approximate value");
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
    if (const auto unit = read_unit_after_number(tokens, k); unit && k + unit->tokens_used < end) {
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
  json::Value list;
};

// A run of three or more numbers from i on, separated by ",", "and" or ", and";
// a number reached through "and" ends the run (and is left out when a ","
// follows it). Returns the index of its last token, or nothing.
std::optional<size_t> number_run(const CapabilityRead& cr, size_t i, json::Value& out) {
  constexpr size_t kMaxRun = 2000;
  const std::vector<Token>& tokens = cr.tokens;
  const size_t n = tokens.size();
  // Each number as written: 0.99999999999999999999 is no 0/1 indicator.
  std::vector<const Token*> numbers{&tokens[i]};
  size_t last = i;
  while (numbers.size() < kMaxRun) {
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
      if (next + 1 < n && is_symbol(tokens[next + 1], ",")) break;
      numbers.push_back(&tokens[next]);
      last = next;
      break;
    }
    numbers.push_back(&tokens[next]);
    last = next;
  }
  if (numbers.size() < 3) return std::nullopt;
  out = json::Value::array();
  for (const Token* t : numbers) out.push(written_json_number(t->value, t->text));
  return last;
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
      if (accepts_depth(in.type, depth)) {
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

}  // namespace

void read_explicit_assignments(CapabilityRead& cr) {
  const std::vector<Token>& tokens = cr.tokens;
  if (tokens.size() < 3) return;
  std::vector<std::string> lower_symbols;
  lower_symbols.reserve(cr.proc.inputs.size());
  for (const InputSpec& in : cr.proc.inputs) lower_symbols.push_back(lower_case_text(in.symbol));

  for (size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    const PairingMark mark = pairing_mark(tokens, i + 1);
    if (mark.tokens == 0) continue;
    const size_t v = i + 1 + mark.tokens;
    if (v >= tokens.size()) continue;
    const auto found = std::find(lower_symbols.begin(), lower_symbols.end(), tokens[i].lower);
    const InputSpec* input =
        found == lower_symbols.end()
            ? nullptr
            : &cr.proc.inputs[static_cast<size_t>(found - lower_symbols.begin())];
    // A pairing's numbers are its name's or none: no other input may be
    // left without value for them.
    if (input || cr.index.symbols.contains(std::string_view(tokens[i].lower)))
      cr.places.emplace_back(i, place_end(tokens, v));
    // A number input's place is read whole, and what it holds is that
    // input's or no input's: nothing of it is left to the number phase.
    if (input && is_number_type(input->type)) {
      const size_t end = place_end(tokens, v);
      if (end == v) continue;
      bool clear = !cr.used[i];
      for (size_t k = v; k < end; ++k) clear = clear && !cr.used[k];
      const std::string expression =
          input->symbol + " is written as an expression this reader does not read";
      if (!clear) {
        // A form another phase quoted stands in the place: name the input too.
        if (!cr.used[i]) {
          cr.doubt(expression);
          cr.refused.insert(input->symbol);
        }
      } else if (mark.kind == PairingMark::Kind::negated || !followed_by_clause(tokens, end)) {
        cr.doubt(expression);
        cr.refused.insert(input->symbol);
      } else {
        if (std::optional<InputValue> value =
                assigned_number(cr, *input, v, end, mark.kind == PairingMark::Kind::approximate)) {
          if (cr.placed_value(input->symbol)) cr.doubt(input->symbol + " is given twice");
          cr.place(input->symbol, std::move(*value));
          cr.value_ends.emplace_back(input->symbol, end - 1);
          for (size_t k = i; k < end; ++k) cr.used[k] = 1;
          continue;
        }
      }
      lock_place_numbers(cr, v, end);
      continue;
    }
    if (mark.kind != PairingMark::Kind::plain) continue;
    // A value written in a form the reader does not take is counted already.
    if (cr.used[i] || cr.used[v]) continue;
    if (!input) {
      // Another capability's symbol: its value is stated, and this reading
      // cannot place it. A place that holds more than one number and its
      // unit is left whole, with a doubt that names it.
      if (!cr.index.symbols.contains(std::string_view(tokens[i].lower))) continue;
      const size_t end = place_end(tokens, v);
      const std::optional<PlaceNumber> read = read_place_number(tokens, v, end);
      if (tokens[v].kind == TokenKind::List || (read && read->whole && !read->approximate)) {
        // One value ("zz = 10 000" too), read with its unit ("h^-1": no 1
        // is left behind).
        const size_t last = tokens[v].kind == TokenKind::List ? v : end - 1;
        for (size_t k = v; k <= last; ++k) cr.used[k] = 1;
        ++cr.reading.unread;
      } else if (lock_place_numbers(cr, v, end) != 0) {
        cr.doubt(tokens[i].text + " is written as an expression this reader does not read");
      }
      continue;
    }
    // A list input's value is its list, or a run of numbers that begins
    // here ("t = 0, 1, 2"), or one number. Any other place ("t = exceeding
    // 8 h", "t = 8 h is wrong", "t = unknown") is named, and its numbers are
    // no other input's.
    if (is_list_type(input->type) && tokens[v].kind != TokenKind::List) {
      const size_t end = place_end(tokens, v);
      const bool run_begins = tokens[v].kind == TokenKind::Number && end == v + 1 &&
                              end + 1 < tokens.size() && is_symbol(tokens[end], ",") &&
                              tokens[end + 1].kind == TokenKind::Number;
      const std::optional<PlaceNumber> read = read_place_number(tokens, v, end);
      if (!run_begins && !(read && read->whole && !read->approximate)) {
        lock_place_numbers(cr, v, end);
        cr.doubt(input->symbol + " is written as an expression this reader does not read");
        cr.refused.insert(input->symbol);
        continue;
      }
    }
    // A list is the whole of its place: "t = [0, 2, ] 4, 6" is no list of
    // t, nor is "t = [0, 2], 4, 6]" (numbers go on after its bracket).
    if (is_list_type(input->type) && tokens[v].kind == TokenKind::List) {
      const size_t end = place_end(tokens, v);
      const bool goes_on = end + 1 < tokens.size() && is_symbol(tokens[end], ",") &&
                           tokens[end + 1].kind == TokenKind::Number;
      if (end != v + 1 || goes_on || !followed_by_clause(tokens, end)) {
        lock_place_numbers(cr, v, end);
        cr.doubt(input->symbol + " is written as an expression this reader does not read");
        cr.refused.insert(input->symbol);
        continue;
      }
    }
    std::optional<InputValue> value = assigned_value(cr, *input, v);
    if (!value) continue;
    if (cr.placed_value(input->symbol)) cr.doubt(input->symbol + " is given twice");
    cr.place(input->symbol, std::move(*value));
    cr.used[i] = cr.used[i + 1] = cr.used[v] = 1;
  }
}

void read_list_values(CapabilityRead& cr) {
  const std::vector<Token>& tokens = cr.tokens;
  const std::vector<InputSpec>& inputs = cr.proc.inputs;
  const bool has_list_input = std::any_of(inputs.begin(), inputs.end(), [](const InputSpec& in) {
    return is_list_type(in.type);
  });
  size_t paren_lists = 0;
  for (const Token& t : tokens) {
    if (t.kind == TokenKind::List && !t.text.empty() && t.text[0] == '(') ++paren_lists;
  }

  std::vector<ListValue> lists;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (cr.used[i]) continue;
    if (t.kind == TokenKind::List) {
      if (!t.text.empty() && t.text[0] == '(' && paren_lists >= 2)
        cr.doubt("points written as pairs are read only by a documented form");
      if (std::optional<json::Value> list = read_list_value(t.text)) {
        lists.push_back({i, std::move(*list)});
      } else {
        cr.doubt("a list that is not a list of numbers");
      }
      cr.used[i] = 1;
    } else if (t.kind == TokenKind::Number && has_list_input) {
      json::Value run;
      if (std::optional<size_t> last = number_run(cr, i, run)) {
        lists.push_back({i, std::move(run)});
        for (size_t k = i; k <= *last; ++k) cr.used[k] = 1;
      }
    }
  }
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
  if (lists.size() >= 2) {
    ScoreMatrix m(lists.size(), std::vector<float>(list_inputs.size(), 0.0f));
    bool any_positive = false;
    for (size_t c = 0; c < list_inputs.size(); ++c) {
      const StringSet words = input_words(*list_inputs[c]);
      for (size_t r = 0; r < lists.size(); ++r) {
        if (!accepts_depth(list_inputs[c]->type, list_depth(lists[r].list))) continue;
        m[r][c] =
            weighted_overlap(context_words(tokens, lists[r].at, 0), words, cr.index.term_weights);
        any_positive = any_positive || m[r][c] > 0.0f;
      }
    }
    const Assignment a = assign_one_to_one(m, 1.25f);
    if (a.free_rows.empty()) {
      for (const auto& [r, c] : a.pairs)
        cr.place(list_inputs[c]->symbol, InputValue::json(lists[r].list));
      return;
    }
    if (any_positive) cr.doubt("which list is which is not clear from the words before them");
  }
  place_lists_in_order(cr, lists, list_inputs);
}

}  // namespace jx::ask
