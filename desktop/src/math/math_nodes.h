// Reading the arguments of a formula node, leniently: the layout accepts any
// tree the check accepts, and never fails on one it did not check.
#pragma once

#include <string_view>

#include "jx/json.h"

namespace zorvik::math {

// A JSON array whose first element is a string.
bool is_node(const jx::json::Value& v);
// The tag of a node; empty for anything else.
std::string_view node_tag(const jx::json::Value& v);
// Argument i (0 = the first after the tag), or nullptr when there is none.
const jx::json::Value* node_arg(const jx::json::Value& node, size_t i);
// Argument i as text; "" when it is missing or not a string.
std::string_view arg_text(const jx::json::Value& node, size_t i);
// Argument i, or a null value (which lays out as an empty box) when missing.
const jx::json::Value& arg_or_null(const jx::json::Value& node, size_t i);

}  // namespace zorvik::math
