// The methods of lists, and the two read-only ones tuples share.
//
// Lists are plain vectors without hashing: index, count, remove, add and
// each item of update scan linearly with value_eq (the element first, the
// argument second). value_eq runs no script code, so scans read the body in
// place; only extend and update materialise an argument first, which is what
// lets xs.extend(xs) append a copy of the items as they were.
#include <algorithm>

#include "jx/compare.h"
#include "jx/convert.h"
#include "jx/methods.h"
#include "jx/text.h"

namespace jx {

namespace {

// ORDER ListMethod
enum class ListMethod : uint8_t { Append, Extend, Insert, Remove, Pop, Index, Count, Copy, Clear, Add, Update, Unknown };

ListMethod list_method_named(std::string_view name) {
  static constexpr std::string_view kNames[] = {"append", "extend", "insert", "remove", "pop",    "index",
                                                "count",  "copy",   "clear",  "add",    "update"};  // ORDER ListMethod
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == name) return static_cast<ListMethod>(i);
  }
  return ListMethod::Unknown;
}

constexpr size_t kNotFound = ~size_t{0};

// The position of the first element equal to x, or kNotFound.
size_t find_equal(const ValueVec& items, const ScriptValue& x) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (value_eq(items[i], x)) return i;
  }
  return kNotFound;
}

ScriptResult index_of(const ValueVec& items, const ScriptValue& x) {
  const size_t i = find_equal(items, x);
  if (i == kNotFound) return value_error(value_repr(x) + " is not in list");
  return ScriptValue::from_int(static_cast<int64_t>(i));
}

ScriptResult count_of(const ValueVec& items, const ScriptValue& x) {
  int64_t n = 0;
  for (const auto& e : items) n += value_eq(e, x);
  return ScriptValue::from_int(n);
}

}  // namespace

ScriptResult list_method(const ScriptValue& list, std::string_view name, ArgSpan args) {
  ValueVec& items = list_of(list);
  const ListMethod m = list_method_named(name);
  switch (m) {
    case ListMethod::Copy: return new_list(items);
    case ListMethod::Clear: {
      // The body is already empty when the first element is dropped.
      ValueVec gone;
      gone.swap(items);
      return ScriptValue();
    }
    case ListMethod::Pop: {
      if (items.empty()) return index_error();
      size_t at = items.size() - 1;
      if (!args.empty()) {
        int64_t i = JX_TRY(to_i64(args[0]));
        const auto n = static_cast<int64_t>(items.size());
        if (i < 0) i += n;
        if (i < 0 || i >= n) return index_error();
        at = static_cast<size_t>(i);
      }
      ScriptValue x = std::move(items[at]);
      items.erase(items.begin() + static_cast<ptrdiff_t>(at));
      return x;
    }
    case ListMethod::Insert: {
      const auto n = static_cast<int64_t>(items.size());
      if (args.empty()) return missing_argument(name);
      int64_t i = JX_TRY(to_i64(args[0]));
      if (args.size() < 2) return missing_argument(name);
      ScriptValue x = args[1];  // a clone before the body moves
      if (i < 0) i = std::max<int64_t>(n + i, 0);
      i = std::min(i, n);
      items.insert(items.begin() + static_cast<ptrdiff_t>(i), std::move(x));
      return ScriptValue();
    }
    case ListMethod::Unknown: return unknown_method(name);
    default: break;
  }
  // Every other method takes one required argument.
  if (args.empty()) return missing_argument(name);
  const ScriptValue& x = args[0];
  switch (m) {
    case ListMethod::Append: {
      ScriptValue v = x;
      items.push_back(std::move(v));
      return ScriptValue();
    }
    case ListMethod::Extend: {
      ValueVec more = JX_TRY(iterable_items(x));
      items.insert(items.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
      return ScriptValue();
    }
    case ListMethod::Remove: {
      const size_t i = find_equal(items, x);
      if (i == kNotFound) return value_error("list.remove(x): x not in list");
      ScriptValue gone = std::move(items[i]);
      items.erase(items.begin() + static_cast<ptrdiff_t>(i));
      return ScriptValue();
    }
    case ListMethod::Index: return index_of(items, x);
    case ListMethod::Count: return count_of(items, x);
    case ListMethod::Add:
      if (find_equal(items, x) == kNotFound) {
        ScriptValue v = x;
        items.push_back(std::move(v));
      }
      return ScriptValue();
    case ListMethod::Update: {
      ValueVec more = JX_TRY(iterable_items(x));
      for (auto& v : more) {
        if (find_equal(items, v) == kNotFound) items.push_back(std::move(v));
      }
      return ScriptValue();
    }
    default: return unknown_method(name);  // not reached: handled above
  }
}

ScriptResult tuple_method(const ScriptValue& tuple, std::string_view name, ArgSpan args) {
  const bool index = name == "index";
  if (!index && name != "count") return unknown_method(name);
  if (args.empty()) return missing_argument(name);
  const ValueVec& items = seq_of(tuple);
  return index ? index_of(items, args[0]) : count_of(items, args[0]);
}

}  // namespace jx
