// Methods called by name: value.name(args) for every receiver kind, and the
// method bodies of lists, tuples, strs, dicts, sets and re.Pattern values.
//
// [SECTION] Dispatch and shared argument rules (methods.cpp)
// [SECTION] list and tuple methods (list_methods.cpp)
// [SECTION] str methods (str_methods.cpp)
// [SECTION] dict and set methods (dict_set_methods.cpp)
//
// Which names exist (matched byte for byte, case-sensitive):
//   list     append extend insert remove pop index count copy clear add update
//   tuple    index count
//   str      find index count join split strip lstrip rstrip upper lower
//            title zfill ljust rjust center
//   dict     get pop keys values items copy clear update
//   set      add pop remove discard clear copy union update intersection
//            intersection_update difference difference_update
//            symmetric_difference issubset issuperset isdisjoint
//   re.Pattern  match search split sub
//   re.Match    every name goes to match_method (re.h)
//   Expr, Poly  every name goes to call_sym_method (sym.h)
// An unknown name is Unsupported: "str.{}" for a str, "method set.{}" for a
// set, "re.{}" for a pattern, and "method .{}" for lists, tuples, dicts and
// every kind without methods (None, bool, int, float, complex, Fraction,
// function, mpf).
//
// Shared argument rules: arguments are positional and borrowed; surplus ones
// are ignored; a missing required one is Type "{}() missing an argument" with
// the method name (str methods word a few of these differently: see below);
// integer arguments go through to_i64 (a bool is 0 or 1; a big int:
// Unsupported "an integer beyond 64 bits"; others: Type "an integer is
// required"); arguments are converted in order and the first failure wins.
//
// Lists, dicts and sets change in place for every holder; the changing
// methods return None, and a failing method leaves its receiver unchanged.
// Stored arguments and handed-out items are clones (payloads shared).
//
// Example:
//   call_method(new_str("a,b"), "split", {new_str(",")});   // ['a', 'b']
//   call_method(d, "get", {new_str("k"), ScriptValue::from_int(0)});
#pragma once

#include <string>
#include <string_view>

#include "jx/value.h"

namespace jx {

// [SECTION] Dispatch and shared argument rules

// receiver.name(*args) for every receiver kind.
ScriptResult call_method(const ScriptValue& receiver, std::string_view name, ArgSpan args);

// Unsupported "method .{}": the unknown-name error of lists, tuples, dicts
// and the kinds without methods.
ScriptError unknown_method(std::string_view name);

// re.Pattern methods: "match" and "search" (text, pos = 0), "split" (text,
// maxsplit = 0), "sub" (repl, text). Too few arguments: Type "{}()" with the
// name (e.g. "sub()"); a text that is not a str: Type "a str is required";
// pos and maxsplit through to_i64. Unknown names: Unsupported "re.{}".
ScriptResult pattern_method(const ScriptValue& pattern, std::string_view name, ArgSpan args);

// [SECTION] list and tuple methods

// The caller has checked the receiver's kind; unknown names: "method .{}".
//   append(x)  extend(it)  insert(i, x)  remove(x)  pop([i])  index(x)
//   count(x)  copy()  clear()  add(x)  update(it)
// add and update append only values not yet present (value_eq). Failures:
// remove: Value "list.remove(x): x not in list"; index: Value "{} is not in
// list" with the repr of x; pop of an empty list or outside the list: Index.
ScriptResult list_method(const ScriptValue& list, std::string_view name, ArgSpan args);
// index(x) and count(x), as for lists (the index failure says "list" too).
ScriptResult tuple_method(const ScriptValue& tuple, std::string_view name, ArgSpan args);

// [SECTION] str methods

// The caller has checked the receiver's kind; unknown names: "str.{}".
// Positions, lengths and widths count code points; white space is the
// Unicode White_Space property.
//   find / index / count (sub, start = 0)  no end argument; no arguments:
//       Type "missing argument"; index without an occurrence: Value
//       "substring not found"
//   split()      at runs of white space, no empty pieces
//   split(sep)   at every sep, empty pieces kept; '' cuts between all
//                characters ('ab' gives ['', 'a', 'b', '']); a maximum number
//                of cuts is ignored
//   join(it)     the items must be strs; no argument: Type "join"
//   strip / lstrip / rstrip ([chars])
//   upper / lower   full Unicode case mapping ('ß'.upper() is 'SS')
//   title        pieces between single spaces: first character upper-cased,
//                the rest lower-cased ("o'neil" gives "O'neil")
//   zfill(width) (no argument: Type "zfill"); ljust / rjust / center (width,
//                fill = ' ': its first character, ' ' when empty; no
//                argument: Type "width")
// A text argument that is not a str: Type "a str is required". A padded
// result beyond 2 GiB: Unsupported "a padded text beyond 2 GiB".
ScriptResult str_method(const ScriptValue& str, std::string_view name, ArgSpan args);

// The full upper-case mapping of the root locale, usable on any UTF-8 text
// (lower_case_text of input_text.h is its counterpart).
std::string text_upper(std::string_view text);
// The "title" method's mapping.
std::string text_title(std::string_view text);

// [SECTION] dict and set methods

// The caller has checked the receiver's kind; unknown names: "method .{}".
//   get(k, d = None)  pop(k[, d])  keys()  values()  items()  copy()
//   clear()  update(other)
// keys, values and items give new lists (not views); items holds 2-tuples.
// pop of an absent key without d: Key error with the repr of k; update with
// anything but a dict: Unsupported "dict.update with a non-dict".
ScriptResult dict_method(const ScriptValue& dict, std::string_view name, ArgSpan args);

// The caller has checked the receiver's kind. Except for add, remove and
// discard (whose one argument may be any value), every argument is first
// turned into its items (iterable_items, whose failure is the result, even
// for an unknown name); then unknown names fail with "method set.{}".
// remove of an absent value: Key error with its repr; pop of an empty set:
// Key error "'pop from an empty set'".
ScriptResult set_method(const ScriptValue& set, std::string_view name, ArgSpan args);

}  // namespace jx
