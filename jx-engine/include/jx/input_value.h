// InputValue: one raw input value as the caller supplied it, and the display
// texts of raw values and of JSON values that messages quote.
//
// Example:
//   auto v = jx::input_value_from_json(*jx::json::parse("3.0"));
//   // v.is_float(), v.as_float() == 3.0, jx::input_value_repr(v) == "3.0"
//   jx::json_value_repr(*jx::json::parse(R"([1, "x", [true]])"));
//   // "[1, 'x', [True]]"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "jx/json.h"

namespace jx {

// ORDER InputValue: Json, Text, Int, Float. A JSON string or number never
// stays Json when it comes through input_value_from_json.
class InputValue {
 public:
  enum class Kind : uint8_t { Json, Text, Int, Float };

  InputValue() : v_(std::in_place_index<0>) {}  // JSON null
  static InputValue json(json::Value j) { return InputValue(std::in_place_index<0>, std::move(j)); }
  static InputValue text(std::string s) { return InputValue(std::in_place_index<1>, std::move(s)); }
  static InputValue integer(int64_t n) { return InputValue(std::in_place_index<2>, n); }
  static InputValue real(double x) { return InputValue(std::in_place_index<3>, x); }

  Kind kind() const noexcept { return static_cast<Kind>(v_.index()); }
  bool is_json() const noexcept { return v_.index() == 0; }
  bool is_text() const noexcept { return v_.index() == 1; }
  bool is_int() const noexcept { return v_.index() == 2; }
  bool is_float() const noexcept { return v_.index() == 3; }

  const json::Value& as_json() const { return std::get<0>(v_); }
  const std::string& as_text() const { return std::get<1>(v_); }
  int64_t as_int() const { return std::get<2>(v_); }
  double as_float() const { return std::get<3>(v_); }

  friend bool operator==(const InputValue&, const InputValue&) = default;

 private:
  template <size_t I, class T>
  InputValue(std::in_place_index_t<I> i, T&& x) : v_(i, std::forward<T>(x)) {}
  std::variant<json::Value, std::string, int64_t, double> v_;
};

// A JSON number whose text is an optional sign and decimal digits within the
// 64-bit range gives Int (-0 gives Int 0); any other number Float (NaN when
// its text does not read as a finite double: 1e999); a string Text; null,
// booleans, arrays and objects a deep copy as Json. Never fails.
InputValue input_value_from_json(const json::Value& j);
// The same, moving a null, boolean, array or object instead of copying it:
// a large list handed over is never copied.
InputValue input_value_from_json(json::Value&& j);

// The scripting language's notation of a JSON value: None, True, False,
// 3, 3.0, 1000.0 (for 1e3), nan (for 1e400), 'ab', [1, 'x'], {'a': 1}.
std::string json_value_repr(const json::Value& j);
void append_json_value_repr(std::string& out, const json::Value& j);
// "{key repr}: {value repr}" of one object member.
std::string json_entry_repr(std::string_view key, const json::Value& value);

// Quoted in messages: Text as 'abc', Int in decimal, Float as float_repr,
// Json as json_value_repr.
std::string input_value_repr(const InputValue& v);
// Matched against words: Text unchanged, otherwise as input_value_repr.
std::string input_plain_text(const InputValue& v);
// "[" + input_value_repr of each item joined with ", " + "]": ['A', ''].
std::string input_list_repr(const std::vector<InputValue>& items);

}  // namespace jx
