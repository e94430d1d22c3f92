// Container operations: x[key], x[key] = v, x[start:], item in x, len(x),
// set(x) and dict update.
//
// A dict is an insertion-ordered vector of pairs and a set a vector of
// distinct values: every lookup is a linear scan with value_eq, first match
// wins. str positions and lengths count code points. Items handed out are
// clones (numbers copied, payloads shared).
//
// Index values: a bool counts as 0 or 1, an int as itself; a big int fails
// with Unsupported "an integer beyond 64 bits", any other kind with Type "an
// integer is required". A negative index i stands for i + length; outside
// 0..length-1 after that, the Index error (no message).
#pragma once

#include <cstdint>
#include <optional>

#include "jx/value.h"

namespace jx {

// container[key]: str gives a one-character str, list and tuple an item,
// dict the value of the first equal key (else a Key error holding the key's
// repr: 'x' with its quotes), re.Match its group (match_group); any other
// kind Type "object is not subscriptable".
ScriptResult get_item(const ScriptValue& container, const ScriptValue& key);

// container[key] = value; the value is taken over. A list replaces the item
// at the index; a dict replaces the value of the first equal key (the stored
// key stays) or appends a new entry; any other kind (str and tuple included)
// fails with Type "object does not support item assignment". A failure
// leaves the container unchanged.
Result<Unit> set_item(const ScriptValue& container, const ScriptValue& key, ScriptValue value);

// sequence[start:] (without start, all items). A negative start counts from
// the end; the start is clamped to 0..n. A str gives a str, a tuple a tuple,
// a list, set or dict (its keys) a list; anything else Type "object is not
// iterable".
ScriptResult slice_from(const ScriptValue& sequence, std::optional<int64_t> start);

// item in container: a substring test for a str container (the item must be
// a str: else Type "a str is required"; "" is in every str), a key test for a
// dict, an item test (value_eq) for the other iterables; a non-iterable
// container is Type "object is not iterable".
Result<bool> op_contains(const ScriptValue& container, const ScriptValue& item);

// len(value) as an int: code points of a str, items of a list, tuple, dict
// or set; anything else Type "object has no len()".
ScriptResult builtin_len(const ScriptValue& value);

// set(iterable): the items without later duplicates, first occurrences kept
// in first-seen order (set([1, 1.0, True, 2]) holds 1 and 2).
ScriptResult builtin_set(const ScriptValue& iterable);

// The items without later value_eq duplicates; quadratic in the count.
ValueVec dedupe_values(ValueVec items);

// Adds the entries of `source` to the dict `target`, in place:
//  - a dict: its pairs (copied first, so a dict may update from itself);
//  - a list or tuple of pairs: each item must have exactly two items, else
//    Value "dictionary update sequence element has length {}; 2 is
//    required" (a non-iterable item: Type "object is not iterable");
//  - anything else: Type "'object' is not a mapping".
// Entries stored before a failure stay. Precondition: target is a dict.
Result<Unit> dict_update(const ScriptValue& target, const ScriptValue& source);

}  // namespace jx
