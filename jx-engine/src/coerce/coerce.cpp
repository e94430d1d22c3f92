// coerce_input: raw input values to the declared types, with every message.
//
// [SECTION] Shared steps
// [SECTION] One function per type
// [SECTION] coerce_input
#include "jx/coerce.h"

#include <fmt/format.h>
#include <cmath>

#include "jx/float_cast.h"
#include "jx/input_size.h"
#include "jx/input_text.h"
#include "jx/num.h"
#include "jx/number_display.h"  // format_sig
#include "jx/text.h"            // str_repr
#include "jx/utf8.h"

namespace jx {

namespace {

using Coerced = Result<CoercedValue, CoercionFailure>;

CoercionFailure message(std::string text) { return CoercionFailure::worded(std::move(text)); }

bool is_json_bool(const InputValue& v) { return v.is_json() && v.as_json().is_bool(); }

// [SECTION] Shared steps

Result<double, CoercionFailure> number_item(const InputValue& raw, std::string_view symbol,
                                            ItemReading reading) {
  // Converts the plain string error of coerce_number_item into a worded CoercionFailure, so JX_TRY
  // can pass it straight out of functions that return a failure type.
  auto r = coerce_number_item(raw, symbol, reading);
  if (!r) return message(std::move(r.error()));
  return *r;
}

// [SECTION] One function per type

Coerced coerce_text(const InputSpec& spec, const InputValue& raw) {
  // Only text is accepted; a JSON value of any kind is refused here rather than converted, and its
  // length is counted with utf8_length before being checked against the spec's entry limits.
  if (!raw.is_text())
    return message(fmt::format("{}: expected text, got {}", spec.symbol, input_value_repr(raw)));
  if (auto f = entry_count_failure(spec, utf8_length(raw.as_text()))) return *f;
  return coerced_value<CoercedKind::Text>(raw.as_text());
}

Coerced coerce_choice(const InputSpec& spec, const InputValue& raw) {
  // Only the input is trimmed; both sides are lower-cased, and the first choice that matches in
  // declared order is returned as declared, so " YES " against a choice "Yes" yields "Yes".
  const std::string t = lower_case_text(trim_white(input_plain_text(raw)));
  for (const std::string& choice : spec.choices) {
    if (lower_case_text(choice) == t) return coerced_value<CoercedKind::Text>(choice);
  }
  // The failure lists every declared choice joined by ", "; with no choices declared the list is
  // empty and nothing can match.
  std::string joined;
  for (size_t i = 0; i < spec.choices.size(); ++i) {
    if (i) joined += ", ";
    joined += spec.choices[i];
  }
  return message(fmt::format("{}: one of {}; got {}", spec.symbol, joined, input_value_repr(raw)));
}

Coerced coerce_boolean(const InputSpec& spec, const InputValue& raw) {
  // A JSON boolean is taken as is; anything else is compared, trimmed and lower-cased, with
  // exactly three spellings for each value, so "Yes" gives true and "off" is refused.
  if (is_json_bool(raw)) return coerced_value<CoercedKind::Boolean>(raw.as_json().as_bool());
  const std::string t = lower_case_text(trim_white(input_plain_text(raw)));
  if (t == "true" || t == "yes" || t == "1") return coerced_value<CoercedKind::Boolean>(true);
  if (t == "false" || t == "no" || t == "0") return coerced_value<CoercedKind::Boolean>(false);
  return message(
      fmt::format("{}: expected true or false, got {}", spec.symbol, input_value_repr(raw)));
}

Coerced coerce_integer(const InputSpec& spec, const InputValue& raw) {
  // JSON booleans are refused before any numeric reading, so true never becomes 1.
  if (is_json_bool(raw)) {
    return message(fmt::format("{}: expected a whole number, got {}", spec.symbol,
                               json_value_repr(raw.as_json())));
  }
  // Shared by all three reading paths below, so a value that is not exactly a whole number gets
  // the same message whichever path caught it.
  auto not_exact = [&] {
    return message(fmt::format("{}: expected a whole number written exactly, got {}", spec.symbol,
                               input_value_repr(raw)));
  };
  int64_t n = 0;
  // Three paths: a stored integer is taken directly; integer-looking text is parsed as int64, so
  // no precision is lost through a double; anything else is read as a double with the whole
  // reading.
  if (raw.is_int()) {
    n = raw.as_int();
  } else if (raw.is_text() && looks_like_integer(raw.as_text())) {
    // Digits are read exactly over the whole 64-bit range.
    const std::string digits =
        strip_digit_separators(replace_minus_sign(trim_white(raw.as_text())));
    // The text has had U+2212 turned into "-" and its "," and "_" separators removed, so "−1,000"
    // reaches parse_i64 as "-1000"; a failed parse is reported as not exact.
    auto v = parse_i64(digits);
    if (!v) return not_exact();
    n = *v;
  } else {
    // ItemReading::whole runs the literal through as_written: "3.0000000000000001" parses to 3.0,
    // is moved to the next double above 3, and so fails the trunc test below.
    const double x = JX_TRY(number_item(raw, spec.symbol, ItemReading::whole));
    // 9007199254740992 is 2^53; beyond it a double no longer holds every whole number, so such
    // values are refused rather than cast.
    if (x != std::trunc(x) || std::fabs(x) > 9007199254740992.0) return not_exact();
    n = saturating_cast<int64_t>(x);  // exact: |x| <= 2^53
  }
  // Both bounds are compared as doubles; the message shows the bound as its declared text and the
  // value to six significant digits.
  const double nd = static_cast<double>(n);
  if (spec.min && spec.min->value > nd) {
    return message(fmt::format("{}: must be at least {}, got {}", spec.symbol, spec.min->text,
                               format_sig(nd, 6)));
  }
  if (spec.max && nd > spec.max->value) {
    return message(fmt::format("{}: must be at most {}, got {}", spec.symbol, spec.max->text,
                               format_sig(nd, 6)));
  }
  return coerced_value<CoercedKind::Integer>(n);
}

// Vectors and matrices, item by item.
//
// The items are read one at a time where they stand (a text's entries, a
// JSON list's elements): no list of raw items is made, and no row is copied.
// `read` takes each item in order and gives the failure that ends the walk.

template <class Read>
std::optional<CoercionFailure> each_text_entry(std::string_view text, Read& read) {
  // Each entry view is copied into its own text InputValue; the first failure returned by read
  // stops the walk.
  VectorEntries entries(text);
  while (auto e = entries.next())
    if (auto f = read(InputValue::text(std::string(*e)))) return f;
  return std::nullopt;
}

// text_char_items, one at a time.
template <class Read>
std::optional<CoercionFailure> each_char_item(std::string_view text, Read& read) {
  // utf8_next moves i past one character, so each item is one whole UTF-8 character, possibly
  // several bytes.
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = i;
    utf8_next(text, i);
    if (auto f = read(InputValue::text(std::string(text.substr(at, i - at))))) return f;
  }
  return std::nullopt;
}

// json_list_items of an array or object, one at a time.
template <class Read>
std::optional<CoercionFailure> each_json_item(const json::Value& list, Read& read) {
  // Array elements are converted with input_value_from_json; for an object only the keys are
  // items, as text, and the values are ignored.
  if (list.is_array()) {
    for (const json::Value& e : list.items())
      if (auto f = read(input_value_from_json(e))) return f;
  } else {
    for (const json::Member& m : list.members())
      if (auto f = read(InputValue::text(m.key))) return f;
  }
  return std::nullopt;
}

// The items of a vector whose size was measured (so it has items).
template <class Read>
std::optional<CoercionFailure> each_vector_item(const InputValue& raw, Read& read) {
  // Anything that is not text is taken as a JSON array or object, the only other forms that
  // list_input_size measures.
  if (raw.is_text()) return each_text_entry(raw.as_text(), read);
  return each_json_item(raw.as_json(), read);
}

// The rows of a matrix whose size was measured, and their items: row()
// before the items of each row.
template <class Row, class Read>
std::optional<CoercionFailure> each_matrix_item(const InputValue& raw, Row& row, Read& read) {
  // A text gives one row per matrix_text_rows piece; a JSON object makes each key a row of its
  // characters; in an array a string is a row of characters and any other element a row of its
  // items.
  if (raw.is_text()) {
    for (std::string_view r : matrix_text_rows(raw.as_text())) {
      // row() must run before a row's items, since the matrix reader appends to the row it opens.
      row();
      if (auto f = each_text_entry(r, read)) return f;
    }
    return std::nullopt;
  }
  const json::Value& j = raw.as_json();
  if (j.is_object()) {
    for (const json::Member& m : j.members()) {
      row();
      if (auto f = each_char_item(m.key, read)) return f;
    }
    return std::nullopt;
  }
  for (const json::Value& e : j.items()) {
    row();
    auto f = e.is_string() ? each_char_item(e.text(), read) : each_json_item(e, read);
    if (f) return f;
  }
  return std::nullopt;
}

// The size is judged before any entry is read: a list refused for its size
// (too many or too few entries, a matrix that is not rectangular) costs no
// more than measuring it, whatever its entries hold. A list whose size
// passes reports its first entry that does not read.
Coerced coerce_vector(const InputSpec& spec, const InputValue& raw, const ListSize& size,
                      ItemReading entries) {
  // For a vector list_size_failure checks the entry count against min_length and max_length; the
  // measured length also sizes the reservation.
  if (auto refused = list_size_failure(spec, size)) return *refused;
  std::vector<double> out;
  out.reserve(size.length);
  // Each item is read as a number with the given reading and appended; the first item that fails
  // ends the walk with its message.
  auto read = [&](const InputValue& item) -> std::optional<CoercionFailure> {
    auto x = coerce_number_item(item, spec.symbol, entries);
    if (!x) return message(std::move(x.error()));
    out.push_back(*x);
    return std::nullopt;
  };
  if (auto f = each_vector_item(raw, read)) return *f;
  return coerced_value<CoercedKind::Vector>(std::move(out));
}

Coerced coerce_matrix(const InputSpec& spec, const InputValue& raw, const ListSize& size,
                      ItemReading entries) {
  // For a matrix list_size_failure checks only that the rows are rectangular; entry limits are not
  // applied.
  if (auto refused = list_size_failure(spec, size)) return *refused;
  Matrix m;
  m.reserve(size.length);
  // Opens an empty row sized to the measured column count; read pushes into m.back(), so a row
  // must be opened before its first item.
  auto start_row = [&] { m.emplace_back().reserve(size.columns); };
  auto read = [&](const InputValue& item) -> std::optional<CoercionFailure> {
    auto x = coerce_number_item(item, spec.symbol, entries);
    if (!x) return message(std::move(x.error()));
    m.back().push_back(*x);
    return std::nullopt;
  };
  if (auto f = each_matrix_item(raw, start_row, read)) return *f;
  return coerced_value<CoercedKind::Matrix>(std::move(m));
}

// Each element of a JSON list as its own items (element_items); nothing when
// some element has none.
std::optional<std::vector<std::vector<InputValue>>> nested_items(const InputValue& raw) {
  // All or nothing: one element without items, such as a number, boolean or null, makes the whole
  // result empty, which coerce_edges reports as unreadable.
  auto outer = json_list_items(raw);
  if (!outer) return std::nullopt;
  std::vector<std::vector<InputValue>> rows;
  rows.reserve(outer->size());
  for (const InputValue& e : *outer) {
    auto items = element_items(e);
    if (!items) return std::nullopt;
    rows.push_back(std::move(*items));
  }
  return rows;
}

Coerced coerce_edges(const InputSpec& spec, const InputValue& raw) {
  std::vector<std::vector<InputValue>> edges;
  // Text is split into edge pieces by read_edge_text; the first piece that fits neither form is
  // reported with both accepted spellings.
  if (raw.is_text()) {
    EdgeTextReading r = read_edge_text(raw.as_text());
    if (r.bad_piece) {
      return message(fmt::format("{}: cannot read the edge {}; write 'A-B 4' or 'A B 4'",
                                 spec.symbol, str_repr(*r.bad_piece)));
    }
    for (auto& e : r.edges) {
      std::vector<InputValue> items;
      for (std::string& s : e) items.push_back(InputValue::text(std::move(s)));
      edges.push_back(std::move(items));
    }
  } else {
    auto nested = nested_items(raw);
    if (!nested) return CoercionFailure::unreadable();
    edges = std::move(*nested);
  }
  EdgeList out;
  out.reserve(edges.size());
  size_t weighted = 0;
  for (const auto& items : edges) {
    // Each edge needs two node names and an optional weight; node names are trimmed plain text,
    // and an empty name is refused.
    if (items.size() != 2 && items.size() != 3) {
      return message(fmt::format("{}: each edge is (u, v) or (u, v, weight); got {}", spec.symbol,
                                 input_list_repr(items)));
    }
    Edge e{std::string(trim_white(input_plain_text(items[0]))),
           std::string(trim_white(input_plain_text(items[1]))), std::nullopt};
    if (e.u.empty() || e.v.empty()) {
      return message(fmt::format("{}: an edge needs two node names; got {}", spec.symbol,
                                 input_list_repr(items)));
    }
    if (items.size() == 3) {
      e.weight = JX_TRY(number_item(items[2], spec.symbol, ItemReading::real));
      ++weighted;
    }
    out.push_back(std::move(e));
  }
  // Weights are all or none: three edges with two weighted give weighted 2, not 0 and not 3, and
  // are refused.
  if (weighted != 0 && weighted != out.size()) {
    return message(fmt::format("{}: give a weight for every edge or for none", spec.symbol));
  }
  // Unlike vectors, the edge count is checked only after every edge has been read.
  if (auto f = entry_count_failure(spec, out.size())) return *f;
  return coerced_value<CoercedKind::Edges>(std::move(out));
}

}  // namespace

// [SECTION] coerce_input

Result<double, std::string> coerce_number_item(const InputValue& raw, std::string_view symbol,
                                               ItemReading reading) {
  // A JSON string or number is first converted with input_value_from_json and then read again.
  if (needs_normalizing(raw))
    return coerce_number_item(input_value_from_json(raw.as_json()), symbol, reading);
  double x = 0.0;
  switch (raw.kind()) {
    case InputValue::Kind::Int:
      x = static_cast<double>(raw.as_int());
      break;
    case InputValue::Kind::Float:
      x = raw.as_float();
      break;
    case InputValue::Kind::Text: {
      // In a single number "," groups digits; it is never a decimal comma.
      std::string_view t = raw.as_text();
      std::string rewritten;
      // The text is rewritten only when it holds a comma or the lead byte of U+2212: "1,234"
      // becomes "1234" and "−5" becomes "-5"; the comma is always removed, never read as a decimal
      // point.
      if (t.find_first_of(",\xE2") != std::string_view::npos) {  // \xE2 leads U+2212
        rewritten = replace_minus_sign(t);
        std::erase(rewritten, ',');
        t = rewritten;
      }
      auto d = parse_float_text(t);
      if (!d) return fmt::format("{}: {} is not a number", symbol, input_value_repr(raw));
      // The whole reading keeps a non-whole literal off a whole double, so integer checks can
      // refuse it later.
      x = reading == ItemReading::whole ? as_written(*d, t) : *d;
      break;
    }
    case InputValue::Kind::Json:
      // JSON booleans get their own message; arrays, objects and null are simply not numbers.
      if (raw.as_json().is_bool()) {
        return fmt::format("{}: expected a number, got {}", symbol, json_value_repr(raw.as_json()));
      }
      return fmt::format("{}: {} is not a number", symbol, input_value_repr(raw));
  }
  // Text such as "inf" or "nan" parses, but is refused here.
  if (!std::isfinite(x))
    return fmt::format("{}: {} is not a finite number", symbol, input_value_repr(raw));
  return x;
}

Result<CoercedValue, CoercionFailure> coerce_input(const InputSpec& spec, const InputValue& raw,
                                                   ItemReading entries) {
  if (needs_normalizing(raw))
    return coerce_input(spec, input_value_from_json(raw.as_json()), entries);
  const std::string& type = spec.type;
  if (type == "text") return coerce_text(spec, raw);
  if (type == "choice") return coerce_choice(spec, raw);
  if (type == "boolean") return coerce_boolean(spec, raw);
  if (type == "integer") return coerce_integer(spec, raw);
  // Vectors and matrices are measured before any entry is read; an input that cannot be measured,
  // such as a JSON boolean, is unreadable.
  if (type == "vector" || type == "matrix") {
    const std::optional<ListSize> size = list_input_size(spec, raw);
    if (!size) return CoercionFailure::unreadable();
    return coerce_list_input(spec, raw, *size, entries);
  }
  if (type == "edges") return coerce_edges(spec, raw);
  return message(fmt::format("{}: unknown input type {}", spec.symbol, str_repr(type)));
}

Result<CoercedValue, CoercionFailure> coerce_list_input(const InputSpec& spec,
                                                        const InputValue& raw, const ListSize& size,
                                                        ItemReading entries) {
  // Normalizes on its own because it can also be called directly with a size measured beforehand.
  if (needs_normalizing(raw))
    return coerce_list_input(spec, input_value_from_json(raw.as_json()), size, entries);
  // Any type other than "matrix" is coerced as a vector.
  if (spec.type == "matrix") return coerce_matrix(spec, raw, size, entries);
  return coerce_vector(spec, raw, size, entries);
}

std::optional<CoercedValue> coerced_inputs_insert(CoercedInputs& map, std::string symbol,
                                                  CoercedValue value) {
  // try_emplace leaves value untouched when the key already exists, so it can still be moved into
  // the old slot; the earlier value is returned, and a new key gives nothing.
  auto [it, inserted] = map.try_emplace(std::move(symbol), std::move(value));
  if (inserted) return std::nullopt;
  std::optional<CoercedValue> old(std::move(it->second));
  it->second = std::move(value);
  return old;
}

std::string coerced_value_text(const CoercedValue& v) {
  // Numbers are written with float_repr, joined by ", " inside brackets.
  auto numbers = [](const std::vector<double>& xs) {
    std::string s = "[";
    for (size_t i = 0; i < xs.size(); ++i) {
      if (i) s += ", ";
      s += float_repr(xs[i]);
    }
    return s + "]";
  };
  // Each kind is shown with its name first; an edge is shown as u-v, with a space and the weight
  // after it when it has one.
  switch (coerced_kind(v)) {
    case CoercedKind::Number:
      return "Number " + float_repr(coerced_as<CoercedKind::Number>(v));
    case CoercedKind::Integer:
      return "Integer " + std::to_string(coerced_as<CoercedKind::Integer>(v));
    case CoercedKind::Text:
      return "Text " + str_repr(coerced_as<CoercedKind::Text>(v));
    case CoercedKind::Boolean:
      return coerced_as<CoercedKind::Boolean>(v) ? "Boolean True" : "Boolean False";
    case CoercedKind::Vector:
      return "Vector " + numbers(coerced_as<CoercedKind::Vector>(v));
    case CoercedKind::Matrix: {
      std::string s = "Matrix [";
      const Matrix& m = coerced_as<CoercedKind::Matrix>(v);
      for (size_t i = 0; i < m.size(); ++i) {
        if (i) s += ", ";
        s += numbers(m[i]);
      }
      return s + "]";
    }
    case CoercedKind::Edges: {
      std::string s = "Edges [";
      const EdgeList& es = coerced_as<CoercedKind::Edges>(v);
      for (size_t i = 0; i < es.size(); ++i) {
        if (i) s += ", ";
        s += es[i].u + "-" + es[i].v;
        if (es[i].weight) s += " " + float_repr(*es[i].weight);
      }
      return s + "]";
    }
  }
  // Reached only for a kind outside the enumerators, and then gives an empty string.
  return {};
}

}  // namespace jx
