// Explanation templates: prose with placeholders {in:m}, {out:BMI},
// {val:t} and {unit:t}, filled from a context of inputs and outputs, or not
// at all: a half-filled sentence is never shown.
//
// The context is a JSON object {"inputs": {symbol: {"value": v, "unit": u}},
// "outputs": {...}}. "val" and "unit" look among the outputs first. A unit
// "1", null or absent adds nothing. Numbers show with 6 significant digits,
// integers keep their digits. Pure functions; any thread.
//
// Example:
//   auto ctx = *jx::json::parse(
//       R"({"outputs": {"BMI": {"value": 22.857142857, "unit": "kg/m^2"}}})");
//   jx::fill_explanation("BMI {out:BMI}", ctx);   // "BMI 22.8571 kg/m^2"
//   jx::fill_explanation("{in:m} and {ratio}", ctx);  // nothing: m is unknown
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "jx/json.h"

namespace jx {

// A placeholder read from the text after a "{": its namespace ("in", "out",
// "val" or "unit"), its name (an ASCII letter or "_", then letters, digits
// or "_") and the bytes consumed up to and including the "}".
struct Placeholder {
  std::string_view space;
  std::string_view name;
  size_t length = 0;
};
std::optional<Placeholder> parse_placeholder(std::string_view rest);

// The filled template, or nothing when any well-formed placeholder could not
// be filled. Braces that form no placeholder stay in the text.
std::optional<std::string> fill_explanation(std::string_view template_text, const json::Value& context);

// The display text of one value: null none; booleans yes/no; an integer's
// JSON text ("-0" as "0"); any other number 6 significant digits; a text
// unchanged; a list "[a, b]"; {"re", "im"} numbers as "1.5 - 2i"; any other
// object "{k: v, ...}". Nothing when any part has no text.
std::optional<std::string> explain_value_text(const json::Value& value);

// The double a JSON number's text reads as; nothing for other values.
std::optional<double> json_number_value(const json::Value& value);

}  // namespace jx
