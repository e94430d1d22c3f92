// The solve request reader, the plain failure answers and the answer's JSON
// writer.
#include "jx/answer.h"

#include <cmath>
#include <type_traits>

#include "jx/num.h"

namespace jx {

namespace {

// The request member of that name, as const as the request; a member given
// twice counts with its last value.
template <class V>
auto request_member(V& request, std::string_view name) {
  // Yields a pointer that callers test for null before use, so an absent member leaves that field
  // of the request at its default; it is const exactly when the request is.
  return request.find_last(name);
}

// A value of a request that is read-only is copied; one of a request handed
// over is moved, so that a large list is never copied.
template <class V>
InputValue input_of(V& value) {
  // Chosen at compile time: a const value picks the copying overload of input_value_from_json, and
  // a non-const one picks the rvalue overload, which moves a string's text or a whole array or
  // object.
  if constexpr (std::is_const_v<V>)
    return input_value_from_json(value);
  else
    return input_value_from_json(std::move(value));
}

// One element of an "inputs" array: [symbol, value].
template <class V>
NamedInput array_input(V& element) {
  NamedInput in;
  // Anything but an array gives a NamedInput with its fields at their defaults.
  if (!element.is_array()) return in;  // the empty symbol and null
  auto& items = element.items();
  // A first item that is not a string leaves the symbol empty, but the value is still read, so [5,
  // 3] gives an empty symbol with value 3; items after the second are ignored.
  if (!items.empty() && items[0].is_string()) in.symbol = items[0].text();
  if (items.size() >= 2) in.value = input_of(items[1]);
  return in;
}

template <class V>
SolveRequest read_request(V& request) {
  SolveRequest r;
  if (const json::Value* key = request_member(request, "key"); key && key->is_string())
    r.key = key->text();
  // "inputs" may be an object of name to value or an array of [symbol, value] pairs; any other
  // type leaves r.inputs empty.
  if (auto* inputs = request_member(request, "inputs")) {
    if (inputs->is_object()) {
      r.inputs.reserve(inputs->members().size());
      // Members are pushed in order, each as its own entry, so a name repeated in the object gives
      // two inputs.
      for (auto& m : inputs->members()) r.inputs.push_back({m.key, input_of(m.value)});
    } else if (inputs->is_array()) {
      r.inputs.reserve(inputs->items().size());
      for (auto& e : inputs->items()) r.inputs.push_back(array_input(e));
    }
  }
  // A "target" that is not a string is ignored, just as "key" is above.
  if (const json::Value* t = request_member(request, "target"); t && t->is_string())
    r.target = t->text();
  return r;
}

// A double as the writer writes numbers: shortest round trip, null when not
// finite.
void write_double(std::string& out, double x) {
  // JSON has no NaN or infinity, so a non-finite value becomes null rather than invalid output.
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  out += json_float_text(x);
}

// Writes a leading comma, so it only follows an earlier member; the key is written unescaped, and
// each call here passes a plain literal.
void write_key(std::string& out, std::string_view key) {
  out += ",\"";
  out += key;
  out += "\":";
}

void write_optional_text(std::string& out, const std::optional<std::string>& t) {
  if (t)
    json::write_string(out, *t);
  else
    out += "null";
}

}  // namespace

SolveRequest solve_request_from_json(const json::Value& request) { return read_request(request); }

// Inside read_request the parameter is a non-const lvalue, so V is non-const and member values
// move out of the handed-over request.
SolveRequest solve_request_from_json(json::Value&& request) { return read_request(request); }

// Only outcome and message are set; every other field keeps its default and is written as null or
// left out.
Answer answer_failure(std::string_view outcome, std::string message) {
  Answer a;
  a.outcome = std::string(outcome);
  a.message = std::move(message);
  return a;
}

// Underscores become spaces: "heat_capacity" gives "heat capacity".
std::string spaced_name(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c == '_') c = ' ';
  return s;
}

// With name "m", kind name "mass_flow" and unit "kg/s" the message reads "cannot read m=<raw
// repr>: give a number and a unit of mass flow (e.g. '3 kg/s').".
Answer unreadable_quantity_failure(std::string_view name, const InputValue& raw, const Kind& kind) {
  const std::string kind_words = spaced_name(kind.name);
  std::string m = "cannot read ";
  m += name;
  m += '=';
  m += input_value_repr(raw);
  m += ": give a number and a unit of ";
  m += kind_words;
  m += " (e.g. '3 ";
  m += kind.unit;
  m += "').";
  return answer_failure(kInvalidInput, std::move(m));
}

// "outcome", "message", "value" and "unit" are always written, in that order, with "outcome" first
// because write_key prefixes a comma; the remaining keys appear only when set or non-empty.
void write_answer_json(std::string& out, const Answer& a) {
  out += "{\"outcome\":";
  json::write_string(out, a.outcome);
  write_key(out, "message");
  json::write_string(out, a.message);
  write_key(out, "value");
  // An absent value is null, and a present but non-finite one also becomes null through
  // write_double.
  if (a.value)
    write_double(out, *a.value);
  else
    out += "null";
  write_key(out, "unit");
  write_optional_text(out, a.unit);
  if (a.solved_for) {
    write_key(out, "solved_for");
    json::write_string(out, *a.solved_for);
  }
  if (!a.si.empty()) {
    write_key(out, "si");
    out += '[';
    for (size_t i = 0; i < a.si.size(); ++i) {
      if (i) out += ',';
      out += '[';
      json::write_string(out, a.si[i].first);
      out += ',';
      write_double(out, a.si[i].second);
      out += ']';
    }
    out += ']';
  }
  if (!a.values.empty()) {
    write_key(out, "values");
    out += '[';
    for (size_t i = 0; i < a.values.size(); ++i) {
      if (i) out += ',';
      out += '[';
      json::write_string(out, a.values[i].symbol);
      out += ',';
      // The output's JSON value is written as it stands, not reparsed as a double.
      json::write_to(out, a.values[i].value);
      out += ',';
      json::write_string(out, a.values[i].unit);
      out += ']';
    }
    out += ']';
  }
  if (a.target) {
    write_key(out, "target");
    json::write_string(out, *a.target);
  }
  if (!a.phrase.empty()) {
    write_key(out, "phrase");
    json::write_string(out, a.phrase);
  }
  if (!a.assumptions.empty()) {
    write_key(out, "assumptions");
    out += '[';
    for (size_t i = 0; i < a.assumptions.size(); ++i) {
      if (i) out += ',';
      json::write_string(out, a.assumptions[i]);
    }
    out += ']';
  }
  if (!a.name.empty()) {
    write_key(out, "name");
    json::write_string(out, a.name);
  }
  if (!a.equation.empty()) {
    write_key(out, "equation");
    json::write_string(out, a.equation);
  }
  out += '}';
}

std::string answer_json_text(const Answer& a) {
  std::string out;
  out.reserve(256);
  write_answer_json(out, a);
  return out;
}

}  // namespace jx
