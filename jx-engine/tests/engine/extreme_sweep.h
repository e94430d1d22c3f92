// A sweep of extreme inputs over every procedure of a pack, and the check
// that no answer is SOLVED without its values: the worked example of each
// procedure (its structured example) with 1e±300, 5e-324 and ±1e308 put into
// each of its numbers in turn (every element of a list input too) and into
// every pair of its scalar inputs. Used by the engine's fixture tests and by
// the model's tests, so that a capability added later is swept as well.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/answer.h"
#include "jx/input_value.h"
#include "jx/json.h"
#include "jx/num.h"
#include "jx/pack.h"

namespace extreme_sweep {

// The extreme numbers, as the texts that replace an example's number.
inline constexpr std::string_view kExtremes[] = {"1e300",  "-1e300", "1e-300",
                                                 "5e-324", "1e308",  "-1e308"};

// One input of a structured example: its symbol and its value as JSON.
struct ExampleInput {
  std::string symbol;
  jx::json::Value value;
};

// The value text that starts at example[i], as a JSON value: '...' is a
// string, [...] a list (tuples as lists, True/False/None as JSON), anything
// else a bare token (a number, True or False). i moves past the value.
inline jx::json::Value example_value(std::string_view example, size_t& i) {
  if (example[i] == '\'') {
    const size_t end = example.find('\'', i + 1);
    std::string text(example.substr(i + 1, end - i - 1));
    i = end + 1;
    return jx::json::Value::string(std::move(text));
  }
  if (example[i] == '[') {
    size_t end = i;
    int depth = 0;
    bool quoted = false;
    for (; end < example.size(); ++end) {
      const char c = example[end];
      if (c == '\'') quoted = !quoted;
      if (quoted) continue;
      if (c == '[' || c == '(') ++depth;
      if ((c == ']' || c == ')') && --depth == 0) break;
    }
    std::string text(example.substr(i, end + 1 - i));
    i = end + 1;
    std::string json;
    for (size_t k = 0; k < text.size(); ++k) {
      const char c = text[k];
      if (c == '\'')
        json += '"';
      else if (c == '(')
        json += '[';
      else if (c == ')')
        json += ']';
      else if (text.compare(k, 4, "True") == 0)
        json += "true", k += 3;
      else if (text.compare(k, 5, "False") == 0)
        json += "false", k += 4;
      else if (text.compare(k, 4, "None") == 0)
        json += "null", k += 3;
      else
        json += c;
    }
    auto parsed = jx::json::parse(json);
    return parsed ? std::move(parsed).value() : jx::json::Value::string(std::move(text));
  }
  const size_t end = example.find_first_of(",)", i);
  const std::string token(example.substr(i, end - i));
  i = end;
  if (token == "True" || token == "False") return jx::json::Value::boolean(token == "True");
  auto parsed = jx::json::parse(token);
  return parsed ? std::move(parsed).value() : jx::json::Value::string(token);
}

// The inputs of "solve('key', a='1 kg', b=[1, 2], n=3)", in order.
inline std::vector<ExampleInput> example_inputs(std::string_view example) {
  std::vector<ExampleInput> out;
  size_t i = example.find("('");
  if (i == std::string_view::npos) return out;
  i = example.find('\'', i + 2) + 1;
  while (example.compare(i, 2, ", ") == 0) {
    i += 2;
    const size_t eq = example.find('=', i);
    std::string symbol(example.substr(i, eq - i));
    i = eq + 1;
    out.push_back({std::move(symbol), example_value(example, i)});
  }
  return out;
}

// The length of the number that starts a quantity text ("0.0005 kg"), 0 when
// the text does not start with one (a choice such as "linear").
inline size_t leading_number(const std::string& text) {
  size_t n = 0;
  while (n < text.size() && text[n] != ' ') ++n;
  return jx::parse_decimal_double(std::string_view(text).substr(0, n)) ? n : 0;
}

// A place that holds a number: input `input`, and within a list input the
// element at `element` (flattened, depth first), or the input itself (-1).
struct Slot {
  size_t input = 0;
  int element = -1;
};

// Puts `extreme` into the number at `target` (counting the numbers of v
// depth first from `seen`). True when it was found.
inline bool put_into(jx::json::Value& v, int target, int& seen, std::string_view extreme) {
  if (v.is_array()) {
    for (auto& item : v.items())
      if (put_into(item, target, seen, extreme)) return true;
    return false;
  }
  if (!v.is_number()) return false;
  if (seen++ != target) return false;
  v = jx::json::Value::number_text(std::string(extreme));
  return true;
}

inline int count_numbers(const jx::json::Value& v) {
  if (v.is_number()) return 1;
  int n = 0;
  if (v.is_array())
    for (const auto& item : v.items()) n += count_numbers(item);
  return n;
}

// The example with `extreme` in the slot; false when the slot holds no number.
inline bool substitute(std::vector<ExampleInput>& inputs, const Slot& s, std::string_view extreme) {
  jx::json::Value& v = inputs[s.input].value;
  if (s.element >= 0) {
    int seen = 0;
    return put_into(v, s.element, seen, extreme);
  }
  if (v.is_number()) {
    v = jx::json::Value::number_text(std::string(extreme));
    return true;
  }
  if (!v.is_string()) return false;
  const size_t n = leading_number(v.text());
  if (n == 0) return false;
  v = jx::json::Value::string(std::string(extreme) + v.text().substr(n));
  return true;
}

// Every request of the sweep for one procedure: each number slot alone with
// each extreme, and each pair of scalar slots with each pair of extremes.
inline std::vector<jx::SolveRequest> extreme_requests(const jx::Procedure& p) {
  const std::vector<ExampleInput> base = example_inputs(p.structured_example);
  std::vector<Slot> scalars, elements;
  for (size_t k = 0; k < base.size(); ++k) {
    const jx::json::Value& v = base[k].value;
    if (v.is_array()) {
      for (int e = 0; e < count_numbers(v); ++e) elements.push_back({k, e});
    } else if (v.is_number() || (v.is_string() && leading_number(v.text()) > 0)) {
      scalars.push_back({k, -1});
    }
  }
  std::vector<jx::SolveRequest> out;
  const auto emit = [&](const std::vector<ExampleInput>& inputs) {
    jx::SolveRequest r;
    r.key = p.key;
    for (const ExampleInput& in : inputs)
      r.inputs.push_back({in.symbol, jx::input_value_from_json(in.value)});
    out.push_back(std::move(r));
  };
  for (const auto* slots : {&scalars, &elements}) {
    for (const Slot& s : *slots) {
      for (std::string_view x : kExtremes) {
        auto inputs = base;
        if (substitute(inputs, s, x)) emit(inputs);
      }
    }
  }
  for (size_t a = 0; a < scalars.size(); ++a) {
    for (size_t b = a + 1; b < scalars.size(); ++b) {
      for (std::string_view x : kExtremes) {
        for (std::string_view y : kExtremes) {
          auto inputs = base;
          if (substitute(inputs, scalars[a], x) && substitute(inputs, scalars[b], y)) emit(inputs);
        }
      }
    }
  }
  return out;
}

// True when a JSON value holds a null, or a number that does not read as a
// finite double, at any depth.
inline bool holds_missing(const jx::json::Value& v) {
  if (v.is_null()) return true;
  if (v.is_number()) {
    const auto x = jx::parse_decimal_double(v.text());
    return !x || !std::isfinite(*x);
  }
  if (v.is_array())
    for (const auto& item : v.items())
      if (holds_missing(item)) return true;
  if (v.is_object())
    for (const auto& m : v.members())
      if (holds_missing(m.value)) return true;
  return false;
}

// What is wrong with a SOLVED answer ("" when nothing is, or when the answer
// is not SOLVED): a value that is not finite, a primary value missing though
// the primary output is a number, or a null or non-finite number in values.
inline std::string solved_fault(const jx::Answer& a) {
  if (a.outcome != "SOLVED") return {};
  if (a.value && !std::isfinite(*a.value)) return "a non-finite value";
  bool primary_listed = false;
  for (const jx::OutputValue& v : a.values) {
    if (holds_missing(v.value)) return "a null or non-finite value of " + v.symbol;
    if (a.target && v.symbol == *a.target && v.value.is_number()) primary_listed = true;
  }
  // A relation has no values: its value must be there. A procedure's primary
  // output may be a list, which has no single value.
  if (!a.value && (a.values.empty() || primary_listed)) return "no value";
  return {};
}

// The request as a line for a failure message: key(symbol=value, ...).
inline std::string request_text(const jx::SolveRequest& r) {
  std::string s = r.key + "(";
  for (size_t k = 0; k < r.inputs.size(); ++k) {
    if (k) s += ", ";
    s += r.inputs[k].symbol + "=" + jx::input_value_repr(r.inputs[k].value);
  }
  if (r.target) s += ", target=" + *r.target;
  return s + ")";
}

}  // namespace extreme_sweep
