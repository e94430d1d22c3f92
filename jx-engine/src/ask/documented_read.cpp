// Reading one form of the data pack into a documented question: candidate
// places for each input's value, the unambiguous ones, and their
// confirmation by the form's checks.
//
// [SECTION] Small operations
// [SECTION] Candidates
// [SECTION] Unambiguous places
// [SECTION] Confirmation by the checks
// [SECTION] The reader
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "jx/documented.h"
#include "jx/input_text.h"  // trim_white
#include "jx/num.h"
#include "jx/question_values.h"

namespace jx::ask {

namespace {

// At most this many entries of a form's "checks" array are examined; any later entries are
// ignored.
constexpr size_t kMaxChecks = 32;
// Relative tolerance for agree_within: 100 and 100.00005 differ by 5e-5, within 1e-6 × 100.00005 ≈
// 1.0e-4, so they agree, while 100 and 100.001 do not.
constexpr double kAgreeTolerance = 1e-6;

// One possible place for an input's value in the form's question. It records the token position
// and, only when the value is a single element of a list token, that element's index. The notation
// tells read_slot how to read the value back from a user's question.
struct SlotCandidate {
  std::string name;
  size_t position = 0;
  std::optional<size_t> element;
  Notation notation;
};

using Slots = std::vector<std::pair<std::string, Slot>>;  // name → slot, names distinct
using NameSet = std::vector<std::string>;

// Gives NaN for a non-number, an unparsable literal or an infinite value, so agree_within refuses
// any comparison with it.
double number_or_nan(const json::Value& v) {
  if (!v.is_number()) return std::numeric_limits<double>::quiet_NaN();
  auto x = parse_decimal_double(v.text());
  return x && std::isfinite(*x) ? *x : std::numeric_limits<double>::quiet_NaN();
}

// Measures the difference against the larger magnitude. The 1e-300 floor keeps two zeros agreeing:
// max gives 1e-300, the difference 0 is within it.
bool agree_within(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  return std::fabs(x - y) <= kAgreeTolerance * std::max({std::fabs(x), std::fabs(y), 1e-300});
}

// The JSON text of an integer literal (signed or unsigned 64-bit).
bool is_integer_literal(const json::Value& v) {
  // The unsigned parse also admits literals above the signed range, such as 18446744073709551615.
  return v.is_number() && (parse_i64(v.text()) || parse_u64(v.text()));
}

// A text read as a list: as written, or else inside "[" and "]".
std::optional<json::Value> text_as_list(const std::string& text) {
  // A text that reads as a list only once brackets are added is taken as the inside of a list.
  if (auto l = read_list_value(text)) return l;
  return read_list_value("[" + text + "]");
}

// Linear search; the first symbol with the name wins, and nullptr means the relation has none.
const RelationSymbol* relation_symbol(const Relation& r, std::string_view name) {
  for (const auto& s : r.symbols) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Gives nullptr both when the relation lacks the symbol and when the pack has no kind under the
// symbol's kind name.
const Kind* symbol_kind(const Pack& pack, const Relation& r, std::string_view name) {
  const RelationSymbol* s = relation_symbol(r, name);
  if (!s) return nullptr;
  auto it = pack.kinds.find(s->kind);
  return it == pack.kinds.end() ? nullptr : &it->second;
}

// NameSet keeps insertion order and holds each name at most once.
void name_set_insert(NameSet& set, const std::string& name) {
  if (std::find(set.begin(), set.end(), name) == set.end()) set.push_back(name);
}

bool name_set_has(const NameSet& set, std::string_view name) {
  return std::find(set.begin(), set.end(), name) != set.end();
}

// [SECTION] Candidates

void relation_candidates(const Pack& pack, const Relation& rel, const std::vector<Token>& tokens, size_t i,
                         const std::string& name, const json::Value& value, std::vector<SlotCandidate>& out) {
  // Relation inputs are objects with a numeric "si". The number at token i is converted to SI
  // through the unit written after it, provided that unit has the kind's dimension. A difference
  // kind takes the factor but not the offset, so an interval is only scaled.
  const Kind* kind = symbol_kind(pack, rel, name);
  const json::Value* si = value.is_object() ? value.find("si") : nullptr;
  if (!kind || !si || !si->is_number()) return;
  auto s = parse_decimal_double(si->text());
  if (!s) return;
  const double number = tokens[i].value;
  double x;
  std::string unit_text;
  auto u = read_unit_after_number(tokens, i);
  if (u && dims_equal(u->unit.dim, kind->dim)) {
    x = number * u->unit.factor + (kind->difference ? 0.0 : u->unit.offset);
    unit_text = u->text;
  } else if (units::dim_is_dimensionless(kind->dim)) {
    x = number;
  } else {
    // A dimensional kind with no matching unit after the number gives no candidate.
    return;
  }
  auto add = [&](bool negated) {
    SlotCandidate c{name, i, std::nullopt, {}};
    c.notation.kind = Notation::Kind::QuantityText;
    c.notation.unit = unit_text;
    c.notation.negated = negated;
    out.push_back(std::move(c));
  };
  // Both candidates can be added: with x = 0 and si = 0, two candidates share one position, and
  // unambiguous_slots then drops both.
  if (values_close(x, *s)) add(false);
  if (values_close(-x, *s)) add(true);
}

void number_candidates(const std::vector<Token>& tokens, size_t i, const std::string& name, const json::Value& value,
                       std::vector<SlotCandidate>& out) {
  const double number = tokens[i].value;
  SlotCandidate c{name, i, std::nullopt, {}};
  // A number input is tried as written, then as a percentage, then through the unit after it. For
  // example, tokens "95" "%" against 0.95: 95 is not close, but 95/100 is, so the notation is
  // Percent.
  if (value.is_number()) {
    const double v = number_or_nan(value);
    if (values_close(number, v)) {
      c.notation.kind = Notation::Kind::PlainNumber;
      // Whether the form's literal is an integer decides whether read_slot later returns an
      // integer (or the literal text) rather than a real.
      c.notation.is_integer = is_integer_literal(value);
    } else if (i + 1 < tokens.size() && tokens[i + 1].text == "%" && values_close(number / 100.0, v)) {
      c.notation.kind = Notation::Kind::Percent;
    } else {
      auto u = read_unit_after_number(tokens, i);
      if (!u || !values_close(number * u->unit.factor + u->unit.offset, v)) return;
      c.notation.kind = Notation::Kind::QuantityInUnit;
      c.notation.unit = u->text;
    }
    out.push_back(std::move(c));
    return;
  }
  // A string input qualifies only when it starts with the same number literal as the token and the
  // rest is exactly the unit text after that token. For example, "1.75 m" fits tokens "1.75" "m".
  if (!value.is_string()) return;
  const std::vector<Token> vt = tokenize(value.text());
  if (vt.empty() || vt[0].kind != TokenKind::Number || !values_close(vt[0].value, number)) return;
  std::string_view rest = trim_white(value.text());
  if (rest.substr(0, vt[0].text.size()) != vt[0].text) return;  // the text was normalised: no plain prefix
  rest = trim_white(rest.substr(vt[0].text.size()));
  // A string holding only the number gives no candidate.
  if (rest.empty()) return;
  auto u = read_unit_after_number(tokens, i);
  if (!u || u->text != rest) return;
  c.notation.kind = Notation::Kind::QuantityText;
  c.notation.unit = std::string(rest);
  out.push_back(std::move(c));
}

void list_candidates(const std::vector<Token>& tokens, size_t i, const std::string& name, const json::Value& value,
                     std::vector<SlotCandidate>& out) {
  auto list = read_list_value(tokens[i].text);
  if (!list) return;
  SlotCandidate c{name, i, std::nullopt, {}};
  if (value.is_string()) {
    const std::string_view t = trim_white(value.text());
    // Whether the form wrote the brackets is recorded, so read_slot can rewrap the list text the
    // same way.
    const bool bracketed = !t.empty() && t.front() == '[';
    auto given = bracketed ? read_list_value(t) : read_list_value("[" + std::string(t) + "]");
    if (!given || !json_lists_agree(*list, *given)) return;
    c.notation.kind = Notation::Kind::ListText;
    c.notation.bracketed = bracketed;
    out.push_back(std::move(c));
  } else if (value.is_array()) {
    if (!json_lists_agree(*list, value)) return;
    c.notation.kind = Notation::Kind::WholeList;
    out.push_back(std::move(c));
  } else if (value.is_number()) {
    const double v = number_or_nan(value);
    for (size_t j = 0; j < list->items().size(); ++j) {
      const json::Value& e = list->items()[j];
      if (!e.is_number() || !values_close(number_or_nan(e), v)) continue;
      SlotCandidate el{name, i, j, {}};
      el.notation.kind = Notation::Kind::ListElement;
      el.notation.index = j;
      el.notation.is_integer = is_integer_literal(value);
      out.push_back(std::move(el));
    }
  }
}

// Pairs every number or list token with every input. Under a relation only number tokens are
// tried, so list tokens give no relation candidates.
std::vector<SlotCandidate> find_candidates(const Pack& pack, const Relation* rel, const std::vector<Token>& tokens,
                                           const json::Value& inputs) {
  std::vector<SlotCandidate> out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind != TokenKind::Number && t.kind != TokenKind::List) continue;
    if (i > 0 && tokens[i - 1].text == "^") continue;  // an exponent is never a value
    for (const auto& [name, value] : inputs.members()) {
      if (rel) {
        if (t.kind == TokenKind::Number) relation_candidates(pack, *rel, tokens, i, name, value, out);
      } else if (t.kind == TokenKind::Number) {
        number_candidates(tokens, i, name, value, out);
      } else {
        list_candidates(tokens, i, name, value, out);
      }
    }
  }
  return out;
}

// [SECTION] Unambiguous places

// The value's text stands somewhere else in the question (an exponent's
// number does not count).
bool text_repeated(const std::vector<Token>& tokens, size_t t) {
  // Tokens match when they have the same kind and lowercase text. A token directly after "^" is
  // skipped here too, matching find_candidates.
  for (size_t u = 0; u < tokens.size(); ++u) {
    if (u == t) continue;
    if (u > 0 && tokens[u - 1].text == "^") continue;
    if (tokens[u].kind == tokens[t].kind && tokens[u].lower == tokens[t].lower) return true;
  }
  return false;
}

// A candidate becomes a slot only when it is its name's sole candidate and nothing else occupies
// its place. Its token's text must also not occur elsewhere in the question.
Slots unambiguous_slots(const std::vector<SlotCandidate>& cands, const std::vector<Token>& tokens) {
  // Counts instead of comparing every pair: a long list may give many
  // element candidates.
  std::unordered_map<std::string, size_t> per_name;
  std::unordered_map<size_t, size_t> per_position, whole_at_position;
  std::unordered_map<uint64_t, size_t> per_element;  // (position, element)
  // Packs the position into the high 32 bits and the element into the low bits. XOR acts as OR
  // while the element index fits in 32 bits.
  auto element_key = [](size_t pos, size_t el) { return (static_cast<uint64_t>(pos) << 32) ^ el; };
  for (const auto& c : cands) {
    ++per_name[c.name];
    ++per_position[c.position];
    if (c.element) {
      ++per_element[element_key(c.position, *c.element)];
    } else {
      ++whole_at_position[c.position];
    }
  }
  Slots slots;
  for (const auto& c : cands) {
    // An element candidate conflicts with whole-token candidates at its position and with others
    // for the same element, but not with other elements of the same list. So two inputs at
    // elements 0 and 1 of one list can both survive, while a whole-token candidate conflicts with
    // everything at its position.
    const size_t occupying = c.element ? whole_at_position[c.position] + per_element[element_key(c.position, *c.element)]
                                       : per_position[c.position];
    if (occupying != 1 || per_name[c.name] != 1 || text_repeated(tokens, c.position)) continue;
    slots.emplace_back(c.name, Slot{c.notation, c.position});
  }
  return slots;
}

// [SECTION] Confirmation by the checks

std::vector<std::string> slots_at_position(const Slots& slots, size_t position) {
  std::vector<std::string> names;
  for (const auto& [name, slot] : slots) {
    if (slot.position == position) names.push_back(name);
  }
  return names;
}

// Collects the names whose values disagree or that appear in only one of the two objects. Under a
// relation, values are compared by their "si" numbers.
NameSet differing_inputs(const json::Value& form_inputs, const json::Value& check_inputs, bool relation) {
  NameSet d;
  for (const auto& m : form_inputs.members()) {
    const json::Value* other = check_inputs.find(m.key);
    if (!other || !input_values_agree(m.value, *other, relation)) name_set_insert(d, m.key);
  }
  for (const auto& m : check_inputs.members()) {
    if (!form_inputs.find(m.key)) name_set_insert(d, m.key);
  }
  return d;
}

// The value read at a relation slot as {"si": x}, from its number and the
// unit written after it.
std::optional<json::Value> relation_value_read(const Pack& pack, const Relation& rel, const std::string& name,
                                               const InputValue& read) {
  // Only text readings (QuantityText) convert. The leading number is scaled by the unit after it,
  // with the offset skipped for difference kinds as in relation_candidates. A number with no unit
  // is taken bare.
  if (!read.is_text()) return std::nullopt;
  const std::vector<Token> vt = tokenize(read.as_text());
  if (vt.empty() || vt[0].kind != TokenKind::Number) return std::nullopt;
  double x = vt[0].value;
  if (auto u = read_unit_after_number(vt, 0)) {
    const Kind* kind = symbol_kind(pack, rel, name);
    const bool difference = kind && kind->difference;
    x = x * u->unit.factor + (difference ? 0.0 : u->unit.offset);
  }
  json::Value si = json::Value::object();
  si.add("si", json::Value::from_double(x));
  return si;
}

// Each name at the changed position must be among the inputs the check changes. Its slot is then
// read from the check's own question and compared with the check's value for that name.
bool check_confirms_slots(const Pack& pack, const Relation* rel, const std::string& key, const Slots& slots,
                          const std::vector<std::string>& names, const NameSet& differing,
                          const std::vector<Token>& check_tokens, const json::Value& check_inputs) {
  for (const auto& name : names) {
    if (!name_set_has(differing, name)) return false;
    const auto slot = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.first == name; });
    DocumentedQuestion one;
    one.tokens = check_tokens;
    // The record is matched against its own tokens, so every position outside the slot agrees.
    // Only the slot's reading or an unreadable number at the slot can make the match fail.
    one.unit_marks.assign(check_tokens.size(), 0);
    one.outcome = "SOLVED";
    one.key = key;
    one.values.push_back({name, slot->second});
    auto read = match_documented_question(one, check_tokens, check_tokens.size());
    if (!read || read->empty()) return false;
    const InputValue& value = read->back().value;
    json::Value as_json;
    if (rel) {
      auto si = relation_value_read(pack, *rel, name, value);
      if (!si) return false;
      as_json = std::move(*si);
    } else {
      as_json = input_value_to_json(value);
    }
    const json::Value* expected = check_inputs.find(name);
    if (!expected || !input_values_agree(as_json, *expected, rel != nullptr)) return false;
  }
  return true;
}

// Keeps the slots that some check confirmed and none refuted; a form
// without a "checks" array keeps them all.
void confirm_slots(const Pack& pack, const Relation* rel, const std::string& key, const json::Value& form,
                   const std::vector<Token>& tokens, Slots& slots) {
  const json::Value* checks = form.find("checks");
  if (!checks || !checks->is_array()) return;
  // Dereferenced without a test, so this must only be called once the form's "inputs" is known to
  // exist. read_documented_question checks that before calling.
  const json::Value& inputs = *form.find("inputs");
  NameSet confirmed, refuted;
  const size_t n = tokens.size();
  const auto& list = checks->items();
  for (size_t c = 0; c < list.size() && c < kMaxChecks; ++c) {
    const json::Value* q = list[c].find("q");
    const json::Value* check_inputs = list[c].find("inputs");
    if (!q || !q->is_string() || !check_inputs || !check_inputs->is_object()) continue;
    const std::vector<Token> all = tokenize(q->text());
    const auto [start, end] = trim_question_tokens(all);
    // A check is usable only when its trimmed question has as many tokens as the form's.
    if (end - start != n) continue;
    const std::vector<Token> check_tokens = clone_token_slice(all, start, end);
    const std::vector<size_t> diff = differing_positions(tokens, check_tokens, 0, n);
    // Only checks whose text differs at exactly one token position test slots. "height 1.75 m"
    // against "height 1.80 m" differs only at the number.
    if (diff.size() != 1) continue;
    const std::vector<std::string> names = slots_at_position(slots, diff[0]);
    if (names.empty()) continue;
    const NameSet differing = differing_inputs(inputs, *check_inputs, rel != nullptr);
    // The counts must be equal, so a check that also changes an input with no slot at that
    // position refutes the slots there.
    const bool ok = names.size() == differing.size() &&
                    check_confirms_slots(pack, rel, key, slots, names, differing, check_tokens, *check_inputs);
    // One refutation removes a name even when other checks confirmed it.
    for (const auto& name : names) name_set_insert(ok ? confirmed : refuted, name);
  }
  // retain_confirmed_slots
  std::erase_if(slots, [&](const auto& s) { return !name_set_has(confirmed, s.first) || name_set_has(refuted, s.first); });
}

// The value an input keeps where the question writes no slot for it: the
// form's own value, except that a percentage the question writes once for
// it ("level = 95%") is that number divided by 100, rounded once (0.95),
// whatever rounding the form's value carries (0.9500000000000001, as a
// number or a text): a user who types the same words gets the value those
// words give.
json::Value fixed_value(const std::vector<Token>& tokens, const json::Value& value) {
  // The value is parsed as a number, or from its trimmed text. A value that is neither, or not
  // finite, is returned unchanged.
  std::optional<double> v;
  if (value.is_number()) {
    v = parse_decimal_double(value.text());
  } else if (value.is_string()) {
    v = parse_decimal_double(trim_white(value.text()));
  }
  if (!v || !std::isfinite(*v)) return value;
  const Token* percent = nullptr;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    // Only a number token directly followed by the "%" symbol counts as a written percentage.
    if (tokens[i].kind != TokenKind::Number || !is_symbol(tokens[i + 1], "%")) continue;
    if (!values_close(tokens[i].value / 100.0, *v)) continue;
    if (percent) return value;  // written twice: which one is not clear
    percent = &tokens[i];
  }
  if (!percent) return value;
  const double x = written_percent(*percent);
  // The form's type is kept: a number stays a number, and a text becomes the float's JSON text.
  return value.is_number() ? json::Value::from_double(x) : json::Value::string(json_float_text(x));
}

}  // namespace

// [SECTION] Small operations

std::vector<Token> clone_token_slice(const std::vector<Token>& tokens, size_t begin, size_t end) {
  // Half-open range; the caller keeps begin ≤ end ≤ tokens.size().
  return std::vector<Token>(tokens.begin() + static_cast<std::ptrdiff_t>(begin),
                            tokens.begin() + static_cast<std::ptrdiff_t>(end));
}

// Compares raw text, so "1.0" and "1" differ. Positions past the shorter vector are never
// reported.
std::vector<size_t> differing_positions(const std::vector<Token>& a, const std::vector<Token>& b, size_t begin,
                                        size_t end) {
  std::vector<size_t> out;
  for (size_t i = begin; i < end && i < a.size() && i < b.size(); ++i) {
    if (a[i].text != b[i].text) out.push_back(i);
  }
  return out;
}

bool dims_equal(const Dim& a, const Dim& b) { return a == b; }

// Number tokens agree by values_close, so "1.75" and "1.750" agree; all other tokens need
// identical text.
bool token_lists_agree(const std::vector<Token>& a, const std::vector<Token>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind == TokenKind::Number && b[i].kind == TokenKind::Number) {
      if (!values_close(a[i].value, b[i].value)) return false;
    } else if (a[i].text != b[i].text) {
      return false;
    }
  }
  return true;
}

bool input_values_agree(const json::Value& a, const json::Value& b, bool relation) {
  if (relation) {
    const json::Value* x = a.is_object() ? a.find("si") : nullptr;
    const json::Value* y = b.is_object() ? b.find("si") : nullptr;
    return x && y && agree_within(number_or_nan(*x), number_or_nan(*y));
  }
  if (a.is_number() && b.is_number()) return agree_within(number_or_nan(a), number_or_nan(b));
  if (a.is_string() && b.is_string()) {
    // Two texts that both read as lists are compared element by element. Otherwise both are
    // tokenized and compared token by token.
    auto la = text_as_list(a.text());
    auto lb = text_as_list(b.text());
    if (la && lb) return input_values_agree(*la, *lb, false);
    const std::vector<Token> ta = tokenize(a.text()), tb = tokenize(b.text());
    return ta.size() == tb.size() && token_lists_agree(ta, tb);
  }
  if (a.is_string() && b.is_array()) {
    auto la = text_as_list(a.text());
    return la && input_values_agree(*la, b, false);
  }
  // The string-and-array case is symmetric and handled by swapping the arguments.
  if (a.is_array() && b.is_string()) return input_values_agree(b, a, false);
  if (a.is_array() && b.is_array()) {
    if (a.items().size() != b.items().size()) return false;
    for (size_t i = 0; i < a.items().size(); ++i) {
      if (!input_values_agree(a.items()[i], b.items()[i], false)) return false;
    }
    return true;
  }
  // Remaining pairs fall to exact structural equality. A number against a string has different
  // types there and never agrees.
  return json_values_equal(a, b);
}

// [SECTION] The reader

std::optional<DocumentedQuestion> read_documented_question(const Pack& pack, const json::Value& form) {
  const json::Value* q = form.find("q");
  // Without a "q" string the form yields no record.
  if (!q || !q->is_string()) return std::nullopt;
  DocumentedQuestion rec;
  {
    const std::vector<Token> all = tokenize(q->text());
    const auto [start, end] = trim_question_tokens(all);
    rec.tokens = clone_token_slice(all, start, end);
  }
  const size_t n = rec.tokens.size();
  rec.unit_marks.assign(n, 0);
  rec.outcome = json_text(form, "outcome");
  // An unsolved form keeps only its tokens, empty unit marks and its outcome.
  if (rec.outcome != "SOLVED") return rec;  // an unanswered form keeps no key
  const std::string key = json_text(form, "key");
  const json::Value* inputs = form.find("inputs");
  // A solved form needs a non-empty key and an "inputs" object, or the whole form is refused.
  if (key.empty() || !inputs || !inputs->is_object()) return std::nullopt;
  const Relation* rel = nullptr;
  // The first relation with the form's key is used; with none, inputs are read as plain values.
  for (const auto& r : pack.relations) {
    if (r.key == key) {
      rel = &r;
      break;
    }
  }

  // The order matters: candidates, then the unambiguous ones, then the checks, which can only
  // remove slots.
  Slots slots = unambiguous_slots(find_candidates(pack, rel, rec.tokens, *inputs), rec.tokens);
  confirm_slots(pack, rel, key, form, rec.tokens, slots);

  for (const json::Member& member : inputs->members()) {
    // Named references rather than a structured binding: clang 14 cannot
    // capture a binding in the lambda below.
    const std::string& name = member.key;
    const json::Value& value = member.value;
    const auto slot = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.first == name; });
    if (slot != slots.end()) {
      const Slot& s = slot->second;
      const bool has_unit = (s.notation.kind == Notation::Kind::QuantityText ||
                             s.notation.kind == Notation::Kind::QuantityInUnit) &&
                            !s.notation.unit.empty();
      if (has_unit) {
        if (auto u = read_unit_after_number(rec.tokens, s.position)) {
          // Marks the tokens the unit used after the number, capped at the question's end.
          // match_documented_question then compares those positions by exact text rather than
          // lowercase.
          for (size_t k = 1; k <= u->tokens_used && s.position + k < n; ++k) rec.unit_marks[s.position + k] = 1;
        }
      }
      rec.values.push_back({name, s});
    } else if (rel) {
      const json::Value* si = value.is_object() ? value.find("si") : nullptr;
      if (!si || !si->is_number()) return std::nullopt;
      rec.values.push_back({name, json::Value::from_double(parse_decimal_double(si->text()).value_or(NAN))});
    } else {
      // A plain input with no slot keeps the form's value, adjusted for a written percentage by
      // fixed_value.
      rec.values.push_back({name, fixed_value(rec.tokens, value)});
    }
  }
  rec.key = key;
  // "target" is optional and kept only when it is a string.
  if (const json::Value* t = form.find("target"); t && t->is_string()) rec.target = t->text();
  return rec;
}

}  // namespace jx::ask
