// InputValue from JSON, and the display texts of raw and JSON values.
#include "jx/input_value.h"

#include <cmath>
#include <limits>
#include <utility>

#include "jx/input_text.h"  // as_written
#include "jx/num.h"         // parse_i64, parse_decimal_double, float_repr
#include "jx/text.h"  // str_repr

namespace jx {

namespace {

// The double of a JSON number's text, NaN when it does not read as a finite
// double.
double finite_or_nan(std::string_view text) {
  auto d = parse_decimal_double(text);
  if (!d || !std::isfinite(*d)) return std::numeric_limits<double>::quiet_NaN();
  return *d;
}

}  // namespace

InputValue input_value_from_json(const json::Value& j) {
  switch (j.type()) {
    case json::Type::Number: {
      if (auto n = parse_i64(j.text())) return InputValue::integer(*n);
      const double x = finite_or_nan(j.text());
      // A literal whose nearest double says something it does not (1e-400
      // reads as 0, 2.99999999999999999999 as the whole 3) stays its text,
      // so every reader reads it as it reads the same text typed: as that
      // nearest double where it is a real number, and never as an exact 0 or
      // a whole number where it is a count, an integer or an indicator.
      if (std::isfinite(x) && as_written(x, j.text()) != x) return InputValue::text(j.text());
      return InputValue::real(x);
    }
    case json::Type::String:
      return InputValue::text(j.text());
    default:
      return InputValue::json(j);
  }
}

void append_json_value_repr(std::string& out, const json::Value& j) {
  switch (j.type()) {
    case json::Type::Null:
      out += "None";
      return;
    case json::Type::Bool:
      out += j.as_bool() ? "True" : "False";
      return;
    case json::Type::Number: {
      if (auto n = parse_i64(j.text())) {
        out += std::to_string(*n);
        return;
      }
      const double x = finite_or_nan(j.text());
      out += std::isnan(x) ? std::string("nan") : float_repr(x);
      return;
    }
    case json::Type::String:
      out += str_repr(j.text());
      return;
    case json::Type::Array: {
      out += '[';
      bool first = true;
      for (const json::Value& e : j.items()) {
        if (!first) out += ", ";
        first = false;
        append_json_value_repr(out, e);
      }
      out += ']';
      return;
    }
    case json::Type::Object: {
      out += '{';
      bool first = true;
      for (const json::Member& m : j.members()) {
        if (!first) out += ", ";
        first = false;
        out += str_repr(m.key);
        out += ": ";
        append_json_value_repr(out, m.value);
      }
      out += '}';
      return;
    }
  }
}

std::string json_value_repr(const json::Value& j) {
  std::string s;
  append_json_value_repr(s, j);
  return s;
}

std::string json_entry_repr(std::string_view key, const json::Value& value) {
  std::string s = str_repr(key);
  s += ": ";
  append_json_value_repr(s, value);
  return s;
}

InputValue input_value_from_json(json::Value&& j) {
  // A number is read anew; a string's text and any value kept whole move.
  if (j.is_number()) return input_value_from_json(std::as_const(j));
  if (j.is_string()) return InputValue::text(j.release_text());
  return InputValue::json(std::move(j));
}

std::string input_value_repr(const InputValue& v) {
  switch (v.kind()) {
    case InputValue::Kind::Json:
      return json_value_repr(v.as_json());
    case InputValue::Kind::Text:
      return str_repr(v.as_text());
    case InputValue::Kind::Int:
      return std::to_string(v.as_int());
    case InputValue::Kind::Float:
      return float_repr(v.as_float());
  }
  return {};
}

std::string input_plain_text(const InputValue& v) {
  if (v.is_text()) return v.as_text();
  return input_value_repr(v);
}

std::string input_list_repr(const std::vector<InputValue>& items) {
  std::string s = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) s += ", ";
    s += input_value_repr(items[i]);
  }
  return s + "]";
}

}  // namespace jx
