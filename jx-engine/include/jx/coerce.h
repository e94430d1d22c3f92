// Input coercion: a raw InputValue becomes a CoercedValue of the type its
// InputSpec declares, or a worded failure.
//
// Lenient about the written form ('[6, 6, 7]', '6 6 7', '6;6;7'; a choice in
// any letter case; '1,000'), strict about the result: every number finite,
// every integer exact, a matrix rectangular, counts within the declared
// bounds. Pure functions; any thread.
//
// Example:
//   jx::InputSpec spec;
//   spec.symbol = "x"; spec.type = "vector"; spec.max_length = 3;
//   auto r = jx::coerce_input(spec, jx::InputValue::text("1 2 3 4"));
//   // r.error().message == "x: allows at most 3 entries, got 4"
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "jx/coerced.h"
#include "jx/input_value.h"
#include "jx/pack.h"  // InputSpec
#include "jx/result.h"

namespace jx {

// Why coerce_input gave no value: a Message (the symbol, ": " and the words,
// no closing full stop), or Unreadable when the raw value does not have the
// outer form of the type at all; the caller words that one.
struct CoercionFailure {
  enum class Kind : uint8_t { Message, Unreadable };
  Kind kind = Kind::Unreadable;
  std::string message;  // empty for Unreadable

  static CoercionFailure unreadable() { return {Kind::Unreadable, {}}; }
  static CoercionFailure worded(std::string m) { return {Kind::Message, std::move(m)}; }
  bool is_unreadable() const noexcept { return kind == Kind::Unreadable; }
  friend bool operator==(const CoercionFailure&, const CoercionFailure&) = default;
};

// How a number item is read.
//   real   its nearest double (correctly rounded, ties to even; 0 below the
//          smallest double, infinity beyond the range): a literal is one
//          value wherever a request writes it, in a list or alone.
//   whole  for an input that holds whole numbers (an integer, a count, a
//          table cell, a 0/1 indicator): the literal decides, so one that is
//          not whole ("2.99999999999999999999", "1e-400") never reads as a
//          whole number, and is refused as 0.5 is (as_written).
enum class ItemReading : uint8_t { real, whole };

// Selects by the input's `type`: "text", "choice", "boolean", "integer",
// "vector", "matrix", "edges"; any other type (also "number" and "") gives
// "{symbol}: unknown input type {repr of type}". Reads symbol, type, choices,
// min, max, min_length and max_length of the input, never kind or required.
// `entries` says how the entries of a vector or matrix are read; an
// "integer" is always read whole, an edge's weight always real.
Result<CoercedValue, CoercionFailure> coerce_input(const InputSpec& spec, const InputValue& raw,
                                                   ItemReading entries = ItemReading::real);

// One number item: Int and Float as doubles; a Text with U+2212 as "-" and
// every "," removed, read by parse_float_text, as `reading` says. The
// failures (texts without full stop): "{s}: {repr} is not a number", "{s}:
// expected a number, got True", "{s}: {repr} is not a finite number".
Result<double, std::string> coerce_number_item(const InputValue& raw, std::string_view symbol,
                                               ItemReading reading = ItemReading::real);

// Stores value under symbol; hands back the value it replaced, if any.
std::optional<CoercedValue> coerced_inputs_insert(CoercedInputs& map, std::string symbol,
                                                  CoercedValue value);

// A short text of a coerced value for probes and tests: "Integer 3",
// "Vector [1.0, 2.5]", "Edges [A-B 2.0, B-C]".
std::string coerced_value_text(const CoercedValue& v);

}  // namespace jx
