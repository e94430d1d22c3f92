// The methods of dicts and sets.
//
// Neither container hashes: a key or element is found by scanning with
// value_eq (the stored one first). value_eq and iterable_items run no script
// code, so nothing can change a body while a method reads it: methods read
// the live body where the set methods' snapshot would hold the same items,
// and only copy what they hand out.
#include <algorithm>
#include <cstring>

#include "jx/compare.h"
#include "jx/container.h"
#include "jx/convert.h"
#include "jx/methods.h"
#include "jx/text.h"

namespace jx {

namespace {

constexpr size_t kNotFound = ~size_t{0};

// Whether the str value a equals the str k: the last byte rules out most
// keys that share a prefix ("mean_x", "mean_y") before the full comparison.
bool str_equal(const ScriptValue& a, const std::string& k) {
  const std::string& s = str_of(a);
  return s.size() == k.size() && (k.empty() || (s.back() == k.back() && std::memcmp(s.data(), k.data(), k.size()) == 0));
}

size_t find_key(const std::vector<ValuePair>& pairs, const ScriptValue& k) {
  if (k.is_str()) {
    // A str equals only a str: matched by bytes, without the general rules.
    const std::string& text = str_of(k);
    for (size_t i = 0; i < pairs.size(); ++i) {
      if (pairs[i].first.is_str() && str_equal(pairs[i].first, text)) return i;
    }
    return kNotFound;
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (value_eq(pairs[i].first, k)) return i;
  }
  return kNotFound;
}

size_t find_item(std::span<const ScriptValue> items, const ScriptValue& x) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (value_eq(items[i], x)) return i;
  }
  return kNotFound;
}

bool contains(std::span<const ScriptValue> items, const ScriptValue& x) { return find_item(items, x) != kNotFound; }

// ORDER DictMethod
enum class DictMethod : uint8_t { Get, Pop, Keys, Values, Items, Copy, Clear, Update, Unknown };

DictMethod dict_method_named(std::string_view name) {
  static constexpr std::string_view kNames[] = {"get",  "pop",  "keys",  "values",
                                                "items", "copy", "clear", "update"};  // ORDER DictMethod
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == name) return static_cast<DictMethod>(i);
  }
  return DictMethod::Unknown;
}

// ORDER SetMethod
enum class SetMethod : uint8_t {
  Add, Pop, Remove, Discard, Clear, Copy, Union, Update, Intersection, IntersectionUpdate, Difference,
  DifferenceUpdate, SymmetricDifference, Issubset, Issuperset, Isdisjoint, Unknown
};

SetMethod set_method_named(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "add",          "pop",          "remove",
      "discard",      "clear",        "copy",
      "union",        "update",       "intersection",
      "intersection_update", "difference", "difference_update",
      "symmetric_difference", "issubset", "issuperset",
      "isdisjoint"};  // ORDER SetMethod
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == name) return static_cast<SetMethod>(i);
  }
  return SetMethod::Unknown;
}

// union: the set's elements, then each new item of every argument in order.
ValueVec union_of(const ValueVec& s, const std::vector<ValueVec>& vecs) {
  ValueVec out = s;
  for (const auto& v : vecs) {
    for (const auto& x : v) {
      if (!contains(out, x)) out.push_back(x);
    }
  }
  return out;
}

// The elements equal to some item of every argument (keep) or to no item of
// any argument (!keep), in the set's order.
ValueVec filter_by(const ValueVec& s, const std::vector<ValueVec>& vecs, bool keep) {
  ValueVec out;
  for (const auto& e : s) {
    bool in_all = true, in_any = false;
    for (const auto& v : vecs) {
      const bool in = contains(v, e);
      in_all = in_all && in;
      in_any = in_any || in;
    }
    if (keep ? in_all : !in_any) out.push_back(e);
  }
  return out;
}

}  // namespace

ScriptResult dict_method(const ScriptValue& dict, std::string_view name, ArgSpan args) {
  std::vector<ValuePair>& pairs = dict_of(dict);
  switch (dict_method_named(name)) {
    case DictMethod::Get: {
      if (args.empty()) return missing_argument(name);
      const size_t i = find_key(pairs, args[0]);
      if (i != kNotFound) return pairs[i].second;
      return args.size() > 1 ? args[1] : ScriptValue();
    }
    case DictMethod::Pop: {
      if (args.empty()) return missing_argument(name);
      const size_t i = find_key(pairs, args[0]);
      if (i == kNotFound) {
        if (args.size() > 1) return args[1];
        return key_error(value_repr(args[0]));
      }
      ValuePair gone = std::move(pairs[i]);
      pairs.erase(pairs.begin() + static_cast<ptrdiff_t>(i));
      return std::move(gone.second);
    }
    case DictMethod::Keys: {
      ValueVec out;
      out.reserve(pairs.size());
      for (const auto& p : pairs) out.push_back(p.first);
      return new_list(std::move(out));
    }
    case DictMethod::Values: {
      ValueVec out;
      out.reserve(pairs.size());
      for (const auto& p : pairs) out.push_back(p.second);
      return new_list(std::move(out));
    }
    case DictMethod::Items: {
      ValueVec out;
      out.reserve(pairs.size());
      for (const auto& p : pairs) out.push_back(new_tuple({p.first, p.second}));
      return new_list(std::move(out));
    }
    case DictMethod::Copy: return new_dict(pairs);
    case DictMethod::Clear: {
      std::vector<ValuePair> gone;
      gone.swap(pairs);
      return ScriptValue();
    }
    case DictMethod::Update: {
      if (args.empty()) return missing_argument(name);
      if (!args[0].is_dict()) return unsupported_error("dict.update with a non-dict");
      // A copy of the pairs first, so a dict may update from itself.
      const std::vector<ValuePair> source = dict_of(args[0]);
      for (const auto& [k, v] : source) JX_CHECK(set_item(dict, k, v));
      return ScriptValue();
    }
    case DictMethod::Unknown: break;
  }
  return unknown_method(name);
}

ScriptResult set_method(const ScriptValue& set, std::string_view name, ArgSpan args) {
  ValueVec& body = set_of(set);
  const SetMethod m = set_method_named(name);
  // add, remove and discard take any value; the rest see their arguments as
  // items first, unknown names included.
  if (m == SetMethod::Add || m == SetMethod::Remove || m == SetMethod::Discard) {
    if (args.empty()) return missing_argument(name);
    const ScriptValue& x = args[0];
    const size_t i = find_item(body, x);
    if (m == SetMethod::Add) {
      if (i == kNotFound) {
        ScriptValue v = x;
        body.push_back(std::move(v));
      }
      return ScriptValue();
    }
    if (i == kNotFound) {
      if (m == SetMethod::Remove) return key_error(value_repr(x));
      return ScriptValue();
    }
    ScriptValue gone = std::move(body[i]);
    body.erase(body.begin() + static_cast<ptrdiff_t>(i));
    return ScriptValue();
  }
  std::vector<ValueVec> vecs;
  vecs.reserve(args.size());
  for (const auto& a : args) vecs.push_back(JX_TRY(iterable_items(a)));
  switch (m) {
    case SetMethod::Pop: {
      if (body.empty()) return key_error("'pop from an empty set'");
      ScriptValue x = std::move(body.front());
      body.erase(body.begin());
      return x;
    }
    case SetMethod::Clear: {
      ValueVec gone;
      gone.swap(body);
      return ScriptValue();
    }
    case SetMethod::Copy: return new_set(body);
    case SetMethod::Union: return new_set(union_of(body, vecs));
    case SetMethod::Update: {
      ValueVec next = union_of(body, vecs);
      body.swap(next);
      return ScriptValue();
    }
    case SetMethod::Intersection: return new_set(filter_by(body, vecs, true));
    case SetMethod::IntersectionUpdate: {
      ValueVec next = filter_by(body, vecs, true);
      body.swap(next);
      return ScriptValue();
    }
    case SetMethod::Difference: return new_set(filter_by(body, vecs, false));
    case SetMethod::DifferenceUpdate: {
      ValueVec next = filter_by(body, vecs, false);
      body.swap(next);
      return ScriptValue();
    }
    case SetMethod::SymmetricDifference: {
      if (vecs.empty()) return missing_argument(name);
      const ValueVec b = dedupe_values(std::move(vecs[0]));
      ValueVec out;
      for (const auto& e : body) {
        if (!contains(b, e)) out.push_back(e);
      }
      for (const auto& x : b) {
        if (!contains(body, x)) out.push_back(x);
      }
      return new_set(std::move(out));
    }
    case SetMethod::Issubset: {
      if (vecs.empty()) return missing_argument(name);
      const ValueVec& a1 = vecs[0];
      return ScriptValue::from_bool(
          std::all_of(body.begin(), body.end(), [&](const ScriptValue& e) { return contains(a1, e); }));
    }
    case SetMethod::Issuperset: {
      if (vecs.empty()) return missing_argument(name);
      const ValueVec& a1 = vecs[0];
      return ScriptValue::from_bool(
          std::all_of(a1.begin(), a1.end(), [&](const ScriptValue& x) { return contains(body, x); }));
    }
    case SetMethod::Isdisjoint: {
      if (vecs.empty()) return missing_argument(name);
      const ValueVec& a1 = vecs[0];
      return ScriptValue::from_bool(
          std::none_of(body.begin(), body.end(), [&](const ScriptValue& e) { return contains(a1, e); }));
    }
    default: break;
  }
  return unsupported_error("method set." + std::string(name));
}

}  // namespace jx
