// Fitting a question to one documented question and reading the values at
// its slots; the JSON conversions and comparisons the readers share.
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "jx/documented.h"
#include "jx/float_cast.h"
#include "jx/input_text.h"  // is_white_space, trim_white
#include "jx/input_value.h"
#include "jx/num.h"
#include "jx/question_values.h"
#include "jx/units.h"
#include "jx/utf8.h"

namespace jx::ask {

namespace {

// Integers read from questions stay exact doubles up to here.
constexpr double kMaxExactInteger = 9e15;

// The whole number x as an integer input, when it is one and exact.
std::optional<InputValue> exact_integer(double x) {
  if (!std::isfinite(x) || x != std::trunc(x) || std::fabs(x) > kMaxExactInteger) return std::nullopt;
  return InputValue::integer(saturating_cast<int64_t>(x));
}

// 1 plus the depth of the first entry when that is an array.
size_t list_depth(const json::Value& v) {
  size_t d = 1;
  const json::Value* cur = &v;
  while (!cur->items().empty() && cur->items().front().is_array()) {
    ++d;
    cur = &cur->items().front();
  }
  return d;
}

// Every occurrence of pattern replaced, scanning from the start without overlaps.
std::string replace_all(std::string_view text, std::string_view pattern, std::string_view by) {
  std::string out;
  size_t i = 0;
  while (true) {
    const size_t at = text.find(pattern, i);
    if (at == std::string_view::npos) break;
    out.append(text, i, at - i);
    out += by;
    i = at + pattern.size();
  }
  out.append(text.substr(i));
  return out;
}

// The list-element slots at one list position: the two lists must have the
// same length, agree outside the slots, and the question's list hold only
// numbers.
bool list_elements_fit(const Token& e, const Token& q, const std::vector<size_t>& slot_indexes) {
  auto el = read_list_value(e.text);
  auto ql = read_list_value(q.text);
  if (!el || !ql || el->items().size() != ql->items().size()) return false;
  for (size_t j = 0; j < ql->items().size(); ++j) {
    if (!ql->items()[j].is_number()) return false;
    if (std::find(slot_indexes.begin(), slot_indexes.end(), j) != slot_indexes.end()) continue;
    if (!json_lists_agree(el->items()[j], ql->items()[j])) return false;
  }
  return true;
}

bool tokens_match(const Token& e, const Token& q, bool unit_mark) {
  bool same;
  if (!unit_mark && !is_symbol_like_word(e) && !is_symbol_like_word(q)) {
    same = e.kind == q.kind && e.lower == q.lower;
  } else {
    same = e.text == q.text;
  }
  if (same) return true;
  return e.kind == TokenKind::List && q.kind == TokenKind::List &&
         remove_whitespace(e.lower) == remove_whitespace(q.lower);
}

// A whole-number slot's value: the integer, or the literal as written when
// its double is whole but the digits are not ("45.0000000000000000001"), so
// that the engine refuses it as it refuses 45.5.
std::optional<InputValue> whole_slot_value(double x, std::string_view literal) {
  if (std::isfinite(x) && as_written(x, literal) != x)
    return InputValue::text(std::string(literal));
  return exact_integer(x);
}

std::optional<InputValue> read_slot(const Slot& slot, const Token& e, const Token& q) {
  const Notation& nt = slot.notation;
  const double x = q.value;
  switch (nt.kind) {
    case Notation::Kind::PlainNumber:
      if (!std::isfinite(x)) return std::nullopt;
      if (nt.is_integer) return whole_slot_value(x, q.text);
      return InputValue::real(x);
    case Notation::Kind::Percent:
      return InputValue::real(written_percent(q));
    case Notation::Kind::QuantityText: {
      std::string s;
      if (nt.negated) {
        std::string_view body = q.text;
        while (!body.empty() && body.front() == '+') body.remove_prefix(1);
        s = replace_all("-" + std::string(body), "--", "");
      } else {
        s = q.text;
      }
      if (!nt.unit.empty()) {
        s += ' ';
        s += nt.unit;
      }
      return InputValue::text(std::move(s));
    }
    case Notation::Kind::QuantityInUnit: {
      auto u = units::parse_unit_text(nt.unit);
      if (!u) return std::nullopt;
      return InputValue::real(x * u->factor + u->offset);
    }
    case Notation::Kind::ListElement: {
      auto l = read_list_value(q.text);
      if (!l || nt.index >= l->items().size() || !l->items()[nt.index].is_number()) return std::nullopt;
      auto y = parse_decimal_double(l->items()[nt.index].text());
      if (!y || !std::isfinite(*y)) return std::nullopt;
      if (nt.is_integer) return whole_slot_value(*y, l->items()[nt.index].text());
      return InputValue::real(*y);
    }
    case Notation::Kind::WholeList: {
      auto ql = read_list_value(q.text);
      if (!ql || e.kind != TokenKind::List) return std::nullopt;
      auto el = read_list_value(e.text);
      if (!el || list_depth(*el) != list_depth(*ql)) return std::nullopt;
      return InputValue::json(std::move(*ql));
    }
    case Notation::Kind::ListText: {
      auto ql = read_list_value(q.text);
      auto el = read_list_value(e.text);
      if (!ql || !el || list_depth(*el) != list_depth(*ql)) return std::nullopt;
      const std::vector<char32_t> chars = str_to_chars(trim_white(q.text));
      if (chars.size() < 2) return std::nullopt;
      std::string t = chars_to_string(chars.data() + 1, chars.data() + chars.size() - 1);
      if (nt.bracketed) t = "[" + t + "]";
      return InputValue::text(std::move(t));
    }
  }
  return std::nullopt;
}

}  // namespace

bool is_symbol_like_word(const Token& t) {
  if (t.kind != TokenKind::Word || is_stop_word(t.lower)) return false;
  size_t i = 0, count = 0;
  bool upper_after_first = false;
  while (i < t.text.size()) {
    const char32_t c = utf8_next(t.text, i);
    if (count > 0 && (c < 0x80 ? (c >= 'A' && c <= 'Z') : u_isUUppercase(static_cast<UChar32>(c)))) {
      upper_after_first = true;
    }
    ++count;
  }
  return count < 3 || upper_after_first;
}

json::Value input_value_to_json(const InputValue& v) {
  switch (v.kind()) {
    case InputValue::Kind::Text: return json::Value::string(v.as_text());
    case InputValue::Kind::Int: return json::Value::from_int(v.as_int());
    case InputValue::Kind::Float: return json::Value::from_double(v.as_float());  // null when not finite
    case InputValue::Kind::Json: return v.as_json();
  }
  return json::Value();
}

bool json_values_equal(const json::Value& a, const json::Value& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case json::Type::Null: return true;
    case json::Type::Bool: return a.as_bool() == b.as_bool();
    case json::Type::Number:
    case json::Type::String: return a.text() == b.text();
    case json::Type::Array:
      if (a.items().size() != b.items().size()) return false;
      for (size_t i = 0; i < a.items().size(); ++i) {
        if (!json_values_equal(a.items()[i], b.items()[i])) return false;
      }
      return true;
    case json::Type::Object:
      if (a.members().size() != b.members().size()) return false;
      for (const auto& m : a.members()) {
        const bool found = std::any_of(b.members().begin(), b.members().end(), [&](const json::Member& o) {
          return o.key == m.key && json_values_equal(m.value, o.value);
        });
        if (!found) return false;
      }
      return true;
  }
  return false;
}

std::optional<std::vector<NamedInput>> match_documented_question(const DocumentedQuestion& record,
                                                                 const std::vector<Token>& tokens, size_t n) {
  if (n != record.tokens.size() || n > tokens.size()) return std::nullopt;
  // The slots, by position (a list token may hold several list-element slots).
  std::vector<std::pair<size_t, const Slot*>> slots;
  for (const auto& v : record.values) {
    if (const Slot* s = std::get_if<Slot>(&v.source)) {
      if (s->position >= n) return std::nullopt;  // a record of another question
      slots.emplace_back(s->position, s);
    }
  }
  std::vector<size_t> element_indexes;
  for (size_t i = 0; i < n; ++i) {
    const Token& e = record.tokens[i];
    const Token& q = tokens[i];
    bool slot_here = false;
    element_indexes.clear();
    for (const auto& [pos, s] : slots) {
      if (pos != i) continue;
      slot_here = true;
      if (s->notation.kind == Notation::Kind::ListElement) element_indexes.push_back(s->notation.index);
    }
    if (slot_here) {
      if (e.kind != q.kind) return std::nullopt;
      if (!element_indexes.empty() && !list_elements_fit(e, q, element_indexes)) return std::nullopt;
      continue;
    }
    const bool mark = i < record.unit_marks.size() && record.unit_marks[i] != 0;
    if (!tokens_match(e, q, mark)) return std::nullopt;
  }
  // A number at a slot that is part of a form the reader does not take whole
  // ("5patients" for "5 patients") is not that slot's value.
  if (!slots.empty()) {
    for (const UnreadableNumber& u : unreadable_numbers(tokens)) {
      for (const auto& [pos, s] : slots) {
        if (pos >= u.first && pos <= u.last) return std::nullopt;
      }
    }
  }
  std::vector<NamedInput> out;
  out.reserve(record.values.size());
  for (const auto& v : record.values) {
    if (const json::Value* fixed = std::get_if<json::Value>(&v.source)) {
      out.push_back({v.name, input_value_from_json(*fixed)});
      continue;
    }
    const Slot& s = std::get<Slot>(v.source);
    auto value = read_slot(s, record.tokens[s.position], tokens[s.position]);
    if (!value) return std::nullopt;
    out.push_back({v.name, std::move(*value)});
  }
  return out;
}

}  // namespace jx::ask
