// The formula check: walks a tree depth first and names its first fault.
#include "math/formula_check.h"

#include <fmt/format.h>

#include <string_view>

namespace zorvik::math {

namespace {

using jx::json::Value;
using Fault = std::optional<std::string>;

// Gives text such as "a: text" for a tag whose string argument is missing.
Fault text_fault(std::string_view tag) { return fmt::format("{}: text", tag); }

// Declared ahead of check_list because the two recurse into each other.
Fault check_node(const Value& v);

// Stops at the first item that faults, so later items are not checked.
Fault check_list(const Value& list) {
  for (const Value& item : list.items()) {
    if (Fault f = check_node(item)) return f;
  }
  return std::nullopt;
}

Fault check_node(const Value& v) {
  // A node is a non-empty array led by a string tag, and the items after the tag are its
  // arguments. The fault quotes the offending JSON.
  if (!v.is_array() || v.items().empty() || !v.items()[0].is_string())
    return fmt::format("not a node: {}", jx::json::write(v));
  const std::string& tag = v.items()[0].text();
  const size_t n = v.items().size() - 1;
  const Value* arg = v.items().data() + 1;  // arg[0 .. n-1]
  const auto unknown = [&] { return Fault(fmt::format("unknown node {} with {} arguments", tag, n)); };

  if (tag.size() == 1) {
    switch (tag[0]) {
      case 'g':
        // The first argument must be an array of nodes. Any further arguments are not checked.
        if (n == 0 || !arg[0].is_array()) return "g: row";
        return check_list(arg[0]);
      case 'i':
      case 'n':
      case 'o':
      case 'p':
      case 'r':
      case 'k':
      case 't':
        // Only the first argument's type is checked. Any further arguments are ignored.
        if (n == 0 || !arg[0].is_string()) return text_fault(tag);
        return std::nullopt;
      case 's':
        if (n == 0 || !arg[0].is_number()) return "s: em";
        return std::nullopt;
      case 'f':
        // Needs at least two node arguments; any after the second are not checked.
        if (n < 2) return unknown();
        if (Fault f = check_node(arg[0])) return f;
        return check_node(arg[1]);
      case 'q':
        if (n < 1) return unknown();
        if (Fault f = check_node(arg[0])) return f;
        // The second argument is optional but must be a node when present.
        return n >= 2 ? check_node(arg[1]) : std::nullopt;
      case '^':
      case '_':
        if (n != 2) return unknown();
        if (Fault f = check_node(arg[0])) return f;
        return check_node(arg[1]);
      case 'a':
        if (n != 2) return unknown();
        if (!arg[0].is_string()) return text_fault(tag);
        return check_node(arg[1]);
      case 'L':
        if (n != 3) return unknown();
        if (!arg[0].is_string()) return text_fault(tag);
        for (int i = 1; i <= 2; ++i) {
          // Null marks an absent argument in either of the two later positions.
          if (arg[i].is_null()) continue;
          if (Fault f = check_node(arg[i])) return f;
        }
        return std::nullopt;
      case 'd':
        if (n != 3) return unknown();
        if (!arg[0].is_string() || !arg[1].is_string()) return text_fault(tag);
        return check_node(arg[2]);
      case 'm':
        // Every row must be an array of nodes, and an empty row list passes. Then two string
        // arguments must follow.
        if (n < 3) return unknown();
        if (!arg[0].is_array()) return "m: rows";
        for (const Value& row : arg[0].items()) {
          if (!row.is_array()) return "m: row";
          if (Fault f = check_list(row)) return f;
        }
        if (!arg[1].is_string() || !arg[2].is_string()) return text_fault(tag);
        return std::nullopt;  // the alignment is read leniently by the layout
      default:
        return unknown();
    }
  }
  // The only multi-character tag accepted, with exactly three node arguments.
  if (tag == "^_") {
    if (n != 3) return unknown();
    for (int i = 0; i < 3; ++i) {
      if (Fault f = check_node(arg[i])) return f;
    }
    return std::nullopt;
  }
  return unknown();
}

}  // namespace

// Returns nullopt when the whole tree checks out. Otherwise it returns the first fault met in
// depth-first order.
std::optional<std::string> check_formula(const jx::json::Value& formula) {
  return check_node(formula);
}

}  // namespace zorvik::math
