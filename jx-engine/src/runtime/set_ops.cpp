// Set operators on lists, sets and dicts: | and - (set_binary_op).
#include "jx/compare.h"
#include "jx/container.h"
#include "jx/ops.h"

namespace jx {

namespace {

bool is_list_or_set(const ScriptValue& v) { return v.is_list() || v.is_set(); }

const ValueVec& items_of(const ScriptValue& v) { return v.is_set() ? set_of(v) : seq_of(v); }

bool contains_eq(const ValueVec& items, const ScriptValue& x) {
  for (const auto& y : items) {
    if (value_eq(x, y)) return true;
  }
  return false;
}

}  // namespace

std::optional<ScriptResult> set_binary_op(const ScriptValue& a, const ScriptValue& b, ArithOp op) {
  if (op != ArithOp::Or && op != ArithOp::Sub) return std::nullopt;
  if (a.is_dict() && b.is_dict()) {
    if (op != ArithOp::Or) return std::nullopt;
    ScriptValue merged = new_dict({});
    // Updating from a dict cannot fail.
    (void)dict_update(merged, a);
    (void)dict_update(merged, b);
    return ScriptResult(std::move(merged));
  }
  if (!is_list_or_set(a) || !is_list_or_set(b)) return std::nullopt;
  ValueVec left = items_of(a);
  const ValueVec right = items_of(b);
  ValueVec out;
  if (op == ArithOp::Or) {
    // b's items are checked against a's only; set building then drops any
    // later duplicates among them.
    out = left;
    for (const auto& x : right) {
      if (!contains_eq(left, x)) out.push_back(x);
    }
  } else {
    for (auto& x : left) {
      if (!contains_eq(right, x)) out.push_back(std::move(x));
    }
  }
  return ScriptResult(new_set(dedupe_values(std::move(out))));
}

}  // namespace jx
