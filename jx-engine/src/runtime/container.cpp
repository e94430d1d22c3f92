// Container operations: subscripts, tail slices, membership, length, set
// building and dict update.
#include "jx/container.h"

#include <cstring>

#include "jx/compare.h"
#include "jx/convert.h"
#include "jx/re.h"
#include "jx/text.h"
#include "jx/utf8.h"

namespace jx {

namespace {

// An index value against a length: the position, or the error.
Result<size_t> index_of(const ScriptValue& key, size_t length) {
  // Negative indexes count back from the end once: with length 3, -1 becomes 2, while -4 becomes
  // -1 and fails. A length of 0 rejects every index. A bigint key fails inside to_i64 before any
  // wrapping.
  int64_t i = JX_TRY(to_i64(key));
  if (i < 0) i += static_cast<int64_t>(length);
  if (i < 0 || static_cast<uint64_t>(i) >= length) return index_error();
  return static_cast<size_t>(i);
}

// Byte offset of code point `index` (at most the count) in a text.
size_t byte_offset_of(std::string_view s, size_t index) {
  size_t pos = 0;
  // An index past the code point count stops at the end of the text, so the result is at most
  // s.size().
  for (size_t k = 0; k < index && pos < s.size(); ++k) utf8_next(s, pos);
  return pos;
}

size_t code_point_count(std::string_view s) {
  size_t n = 0, pos = 0;
  while (pos < s.size()) {
    utf8_next(s, pos);
    ++n;
  }
  return n;
}

// The first pair whose key equals `key`, or nullptr. A str key can only equal
// a str key, so it is matched by bytes without the general rules.
ValuePair* find_entry(std::vector<ValuePair>& pairs, const ScriptValue& key) {
  if (key.is_str()) {
    const std::string& k = str_of(key);
    const size_t n = k.size();
    for (auto& p : pairs) {
      if (!p.first.is_str()) continue;
      if (p.first.same_payload(key)) return &p;
      // Keys made by procedures often share a prefix ("mean_x", "mean_y"):
      // the last byte rules most of them out before the full comparison.
      const std::string& s = str_of(p.first);
      // The n == 0 guard keeps s.back() from being read on an empty string; two empty strs match
      // by size alone.
      if (s.size() == n && (n == 0 || (s.back() == k.back() && std::memcmp(s.data(), k.data(), n) == 0))) return &p;
    }
    return nullptr;
  }
  // Other keys use the general equality, so 1 and True and 1.0 can all find the same entry.
  for (auto& p : pairs) {
    if (value_eq(key, p.first)) return &p;
  }
  return nullptr;
}

bool contains_item(const ValueVec& items, const ScriptValue& item) {
  for (const auto& x : items) {
    if (value_eq(x, item)) return true;
  }
  return false;
}

}  // namespace

ScriptResult get_item(const ScriptValue& container, const ScriptValue& key) {
  switch (container.tag()) {
    case Tag::Str: {
      const std::string& s = str_of(container);
      // The index counts code points, not bytes: in "héllo", index 1 yields the two bytes of é as
      // a one-character str.
      const size_t i = JX_TRY(index_of(key, code_point_count(s)));
      size_t pos = byte_offset_of(s, i);
      const size_t start = pos;
      utf8_next(s, pos);
      return new_str(std::string_view(s).substr(start, pos - start));
    }
    case Tag::List:
    case Tag::Tuple: {
      const ValueVec& items = seq_of(container);
      // The element is returned as a ScriptValue copy of the stored one.
      return items[JX_TRY(index_of(key, items.size()))];
    }
    case Tag::Dict: {
      if (const ValuePair* p = find_entry(dict_of(container), key)) return p->second;
      // A missing key raises key_error carrying the key's repr, not the key itself.
      return key_error(value_repr(key));
    }
    case Tag::Match: return match_group(container, key);
    default: return type_error("object is not subscriptable");
  }
}

Result<Unit> set_item(const ScriptValue& container, const ScriptValue& key, ScriptValue value) {
  switch (container.tag()) {
    case Tag::List: {
      ValueVec& items = list_of(container);
      // Only lists accept assignment; tuples and strs reach the type error below, and the index
      // follows index_of's wrap and range rules.
      const size_t i = JX_TRY(index_of(key, items.size()));
      items[i] = std::move(value);
      return Unit{};
    }
    case Tag::Dict: {
      auto& pairs = dict_of(container);
      if (ValuePair* p = find_entry(pairs, key)) {
        // An existing key keeps its stored key and its position; only the value is replaced.
        p->second = std::move(value);
      } else {
        // A new key goes at the end, so pairs stay in insertion order.
        pairs.emplace_back(key, std::move(value));
      }
      return Unit{};
    }
    default: return type_error("object does not support item assignment");
  }
}

ScriptResult slice_from(const ScriptValue& sequence, std::optional<int64_t> start) {
  // With n = 5: no start gives 0, start -2 gives 3, start -7 gives 0, start 9 gives 5. The result
  // is always within [0, n].
  auto clamp = [&](size_t n) -> size_t {
    if (!start) return 0;
    int64_t s = *start;
    if (s < 0) s += static_cast<int64_t>(n);
    if (s < 0) return 0;
    return static_cast<uint64_t>(s) > n ? n : static_cast<size_t>(s);
  };
  if (sequence.is_str()) {
    const std::string& s = str_of(sequence);
    // The start is clamped in code points and then turned into a byte offset, so a slice never
    // splits a multi-byte character.
    const size_t from = byte_offset_of(s, clamp(code_point_count(s)));
    return new_str(std::string_view(s).substr(from));
  }
  if (sequence.is_list() || sequence.is_tuple()) {
    const ValueVec& items = seq_of(sequence);
    ValueVec tail(items.begin() + static_cast<ptrdiff_t>(clamp(items.size())), items.end());
    return sequence.is_tuple() ? new_tuple(std::move(tail)) : new_list(std::move(tail));
  }
  // Any other iterable, such as a dict or a set, is read as its items, and its tail is always
  // returned as a list.
  ValueVec items = JX_TRY(iterable_items(sequence));
  items.erase(items.begin(), items.begin() + static_cast<ptrdiff_t>(clamp(items.size())));
  return new_list(std::move(items));
}

Result<bool> op_contains(const ScriptValue& container, const ScriptValue& item) {
  switch (container.tag()) {
    case Tag::Str:
      if (!item.is_str()) return type_error("a str is required");
      // A str operand is a byte substring search, so an empty item is always found.
      return str_of(container).find(str_of(item)) != std::string::npos;
    // Membership in a dict tests keys only, by the same rules as lookup.
    case Tag::Dict: return find_entry(dict_of(container), item) != nullptr;
    case Tag::List:
    case Tag::Tuple: return contains_item(seq_of(container), item);
    case Tag::Set: return contains_item(set_of(container), item);
    default: return type_error("object is not iterable");
  }
}

ScriptResult builtin_len(const ScriptValue& value) {
  size_t n;
  switch (value.tag()) {
    case Tag::Str: n = utf8_length(str_of(value)); break;
    case Tag::List:
    case Tag::Tuple: n = seq_of(value).size(); break;
    case Tag::Dict: n = dict_of(value).size(); break;
    case Tag::Set: n = set_of(value).size(); break;
    default: return type_error("object has no len()");
  }
  return ScriptValue::from_int(static_cast<int64_t>(n));
}

ValueVec dedupe_values(ValueVec items) {
  ValueVec kept;
  kept.reserve(items.size());
  for (auto& x : items) {
    // The scan is quadratic. The first of any run of equal values is kept, in input order, and x
    // is moved only after the check has read it.
    if (!contains_item(kept, x)) kept.push_back(std::move(x));
  }
  return kept;
}

ScriptResult builtin_set(const ScriptValue& iterable) {
  return new_set(dedupe_values(JX_TRY(iterable_items(iterable))));
}

Result<Unit> dict_update(const ScriptValue& target, const ScriptValue& source) {
  if (source.is_dict()) {
    // Entries are applied one by one through set_item, so an existing key keeps its position and
    // takes the new value.
    const std::vector<ValuePair> pairs = dict_of(source);  // the source may be the target
    for (const auto& [k, v] : pairs) JX_CHECK(set_item(target, k, v));
    return Unit{};
  }
  if (!source.is_list() && !source.is_tuple()) return type_error("'object' is not a mapping");
  // Entries are copied first for the same reason as the dict case.
  const ValueVec entries = seq_of(source);
  for (const auto& entry : entries) {
    // Any iterable of exactly two items is a pair, including a two-character str: "ab" sets key
    // "a" to "b".
    ValueVec kv = JX_TRY(iterable_items(entry));
    if (kv.size() != 2) {
      return value_error("dictionary update sequence element has length " + std::to_string(kv.size()) +
                         "; 2 is required");
    }
    // On an error, pairs applied before the failing entry stay in the target.
    JX_CHECK(set_item(target, kv[0], std::move(kv[1])));
  }
  return Unit{};
}

}  // namespace jx
