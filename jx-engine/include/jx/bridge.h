// The engine bridges: a coerced input into the script value a procedure
// receives, and a procedure's output value into the JSON of the answer.
#pragma once

#include "jx/coerced.h"
#include "jx/json.h"
#include "jx/value.h"

namespace jx {

// Number -> float, Integer -> int, Text -> str, Boolean -> bool, Vector -> a
// list of floats, Matrix -> a list of such lists, Edges -> a list of (u, v)
// or (u, v, weight) tuples.
ScriptValue input_to_value(const CoercedValue& c);

// Never fails: what cannot be written as a number becomes null or text.
json::Value value_to_json(const ScriptValue& v);

}  // namespace jx
