// The check every formula tree of the index entry passes before it is laid
// out: a well-formed tree, or the first fault named.
//
// A node is a JSON array whose first element is a string, the tag; the
// elements after the tag are its arguments:
//   "g" [items]           row                "f" num den [0]     fraction (0: no bar)
//   "i" "n" "o" "p" "r"   identifier, number, operator, punctuation, upright
//   "k" "t" text          bold, prose        "s" em              space
//   "q" radicand [index]  root               "^" "_" base script; "^_" base sub sup
//   "L" op lower|null upper|null  big operator    "a" name body   accent
//   "d" open close body   fence              "m" [[cells]] open close [align]  matrix
//
// Example:
//   check_formula(parse(R"(["g",[["i","x"],["o","="]]])"))  -> ok
//   check_formula(parse(R"(["^",["i","x"]])"))  -> "unknown node ^ with 1 arguments"
#pragma once

#include <optional>
#include <string>

#include "jx/json.h"

namespace zorvik::math {

// Nothing when `formula` is well formed; otherwise the message of its first
// fault, depth first, arguments in order. Never fails otherwise.
std::optional<std::string> check_formula(const jx::json::Value& formula);

}  // namespace zorvik::math
