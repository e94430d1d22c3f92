// Builtins over whole iterables: sorted, min and max, min with a key, sum,
// zip, reversed and enumerate.
#include <algorithm>
#include <cmath>
#include <optional>

#include "jx/builtins.h"
#include "jx/compare.h"
#include "jx/convert.h"
#include "jx/ops.h"

namespace jx {

namespace {

// The items of an iterable. A list, tuple or set is read in place: the
// callers below run nothing that could change a container (no script
// function is called), so the view equals the snapshot iterable_items would
// take, without a reference-count bump per item. Anything else is
// materialised into `storage`.
Result<std::span<const ScriptValue>> items_view(const ScriptValue& v, ValueVec& storage) {
  if (v.is_list() || v.is_tuple()) return std::span<const ScriptValue>(seq_of(v));
  if (v.is_set()) return std::span<const ScriptValue>(set_of(v));
  storage = JX_TRY(iterable_items(v));
  return std::span<const ScriptValue>(storage);
}

ScriptError empty_sequence() { return value_error("min() arg is an empty sequence"); }

bool is_exact_integer(const ScriptValue& v) { return v.is_bool() || v.is_int() || v.is_bigint(); }

// Kinds whose general ordering is one plain comparison; a sort of items all
// of one such kind skips compare_values and its error slot (same result).
enum class Uniform : uint8_t { None, Ints, Floats, Strs };
Uniform uniform_kind(const ValueVec& items) {
  if (items.empty()) return Uniform::None;
  const Tag t = items[0].tag();
  if (t == Tag::Float) {
    for (const auto& x : items) {
      if (!x.is_float() || std::isnan(x.as_float())) return Uniform::None;  // NaN: the error path
    }
    return Uniform::Floats;
  }
  if (t == Tag::Int || t == Tag::Bool) {
    for (const auto& x : items) {
      if (!x.is_int() && !x.is_bool()) return Uniform::None;
    }
    return Uniform::Ints;
  }
  if (t == Tag::Str) {
    for (const auto& x : items) {
      if (!x.is_str()) return Uniform::None;
    }
    return Uniform::Strs;
  }
  return Uniform::None;
}

// One step of Neumaier's compensated summation: s += x, with the rounding
// error of the step collected in c. Neumaier's error term (big - t) + small,
// big the operand of larger magnitude, is the exact rounding error of s + x;
// Knuth's TwoSum below computes the same exact error without comparing
// magnitudes, so the sum is the same while the loop has no data-dependent
// branch (which mispredicts half the time on mixed magnitudes). Once an
// infinity or NaN enters, both forms make c non-finite, and c is then
// ignored by neumaier_result either way.
inline void neumaier_add(double& s, double& c, double x) {
  const double t = s + x;
  const double x_part = t - s;
  c += (s - (t - x_part)) + (x - x_part);
  s = t;
}

double neumaier_result(double s, double c) { return std::isfinite(c) && c != 0.0 ? s + c : s; }

// The sum of float items from s. Kept out of line: inlined into its caller,
// whose error exits take the address of s, it kept s in memory and put a
// store-to-load round trip on the loop's critical path.
[[gnu::noinline]] double neumaier_floats(std::span<const ScriptValue> items, double s) {
  double c = 0.0;
  for (const auto& x : items) neumaier_add(s, c, x.as_float());
  return neumaier_result(s, c);
}

int64_t small_int(const ScriptValue& v) { return v.is_bool() ? (v.as_bool() ? 1 : 0) : v.as_int(); }

ScriptResult sum_from(const ScriptValue& iterable, ScriptValue acc) {
  ValueVec storage;
  const auto items = JX_TRY(items_view(iterable, storage));
  size_t i = 0;
  const size_t n = items.size();
  // Exact phase: integers stay exact (and may grow into big ints).
  while (i < n && acc.is_integer() && is_exact_integer(items[i])) {
    acc = JX_TRY(op_add(acc, items[i]));
    ++i;
  }
  if (i == n) return acc;
  // The compensated double phase takes the real numbers only.
  bool summable = is_real_number(acc), all_floats = true;
  for (size_t k = i; summable && k < n; ++k) {
    summable = is_real_number(items[k]);
    all_floats = all_floats && items[k].is_float();
  }
  if (summable) {
    // Neumaier's compensated summation: the rounding error of each step is
    // collected in c and added once at the end.
    double s = JX_TRY(to_float(acc));
    if (all_floats) return ScriptValue::from_float(neumaier_floats(items.subspan(i), s));
    double c = 0.0;
    for (; i < n; ++i) {
      const double x = JX_TRY(to_float(items[i]));
      neumaier_add(s, c, x);
    }
    return ScriptValue::from_float(neumaier_result(s, c));
  }
  for (; i < n; ++i) acc = JX_TRY(op_add(acc, items[i]));
  return acc;
}

}  // namespace

ScriptResult builtin_sorted(const ScriptValue& iterable, bool reverse) {
  ValueVec items = JX_TRY(iterable_items(iterable));
  switch (uniform_kind(items)) {
    case Uniform::Floats:
      std::stable_sort(items.begin(), items.end(),
                       [](const ScriptValue& x, const ScriptValue& y) { return x.as_float() < y.as_float(); });
      break;
    case Uniform::Ints:
      std::stable_sort(items.begin(), items.end(),
                       [](const ScriptValue& x, const ScriptValue& y) { return small_int(x) < small_int(y); });
      break;
    case Uniform::Strs:
      std::stable_sort(items.begin(), items.end(),
                       [](const ScriptValue& x, const ScriptValue& y) { return str_of(x) < str_of(y); });
      break;
    case Uniform::None: {
      // A failed comparison counts as "not less" and the sort runs on; the
      // last failure is reported. The comparator stays a pure function of
      // its two operands, which is all std::stable_sort needs to stay within
      // bounds.
      std::optional<ScriptError> failure;
      std::stable_sort(items.begin(), items.end(), [&failure](const ScriptValue& x, const ScriptValue& y) {
        auto r = compare_values(x, y);
        if (!r) {
          failure = std::move(r.error());
          return false;
        }
        return *r == Ordering::Less;
      });
      if (failure) return std::move(*failure);
      break;
    }
  }
  if (reverse) std::reverse(items.begin(), items.end());
  return new_list(std::move(items));
}

ScriptResult builtin_min_max(ArgSpan args, bool is_max) {
  ValueVec storage;
  std::span<const ScriptValue> candidates = args;
  if (args.size() == 1) candidates = JX_TRY(items_view(args[0], storage));
  if (candidates.empty()) return empty_sequence();
  size_t best = 0;
  for (size_t i = 1; i < candidates.size(); ++i) {
    const bool better = is_max ? JX_TRY(op_lt(candidates[best], candidates[i]))
                               : JX_TRY(op_lt(candidates[i], candidates[best]));
    if (better) best = i;
  }
  return candidates[best];
}

ScriptResult builtin_min_key(const ScriptValue& iterable, const ScriptValue& key) {
  // A snapshot: the key function may change the container it walks.
  const ValueVec items = JX_TRY(iterable_items(iterable));
  if (items.empty()) return empty_sequence();
  if (!key.is_function()) return type_error("object is not callable");
  size_t best = 0;
  ScriptValue best_key = JX_TRY(call_function(key, ArgSpan(&items[0], 1)));
  for (size_t i = 1; i < items.size(); ++i) {
    ScriptValue k = JX_TRY(call_function(key, ArgSpan(&items[i], 1)));
    if (JX_TRY(op_lt(k, best_key))) {
      best = i;
      best_key = std::move(k);
    }
  }
  return items[best];
}

ScriptResult builtin_sum(const ScriptValue& iterable) { return sum_from(iterable, ScriptValue::from_int(0)); }

ScriptResult builtin_sum(const ScriptValue& iterable, const ScriptValue& start) { return sum_from(iterable, start); }

ScriptResult builtin_zip(ArgSpan args) {
  std::vector<ValueVec> columns;
  columns.reserve(args.size());
  size_t n = args.empty() ? 0 : SIZE_MAX;
  for (const auto& a : args) {
    columns.push_back(JX_TRY(iterable_items(a)));
    n = std::min(n, columns.back().size());
  }
  ValueVec rows;
  rows.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    ValueVec row;
    row.reserve(columns.size());
    for (auto& col : columns) row.push_back(std::move(col[i]));
    rows.push_back(new_tuple(std::move(row)));
  }
  return new_list(std::move(rows));
}

ScriptResult builtin_reversed(const ScriptValue& iterable) {
  ValueVec items = JX_TRY(iterable_items(iterable));
  std::reverse(items.begin(), items.end());
  return new_list(std::move(items));
}

ScriptResult builtin_enumerate(const ScriptValue& iterable) {
  ValueVec items = JX_TRY(iterable_items(iterable));
  ValueVec pairs;
  pairs.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    pairs.push_back(new_tuple({ScriptValue::from_int(static_cast<int64_t>(i)), std::move(items[i])}));
  }
  return new_list(std::move(pairs));
}

}  // namespace jx
