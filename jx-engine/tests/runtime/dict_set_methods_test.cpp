// The methods of dicts and sets: results, the receiver afterwards, errors.
#include <gtest/gtest.h>

#include "builtins_test_util.h"
#include "jx/methods.h"

namespace jx {
namespace {

using namespace builtins_test;


// Runs dict and set methods through call_method and checks, for each case, the returned value or
// error and the receiver afterwards. Each run_method_cases row gives a label, the receiver, the
// method name, the arguments, the expected result repr (or an error as "Kind: message") and the
// receiver's repr once the call is done. Error rows show whether the receiver was left as it was.
// The separate tests then check aliasing: keys and copy yield independent values, an update
// through one handle is visible through the other, and updating a container with itself is
// handled.
ScriptValue d_a1() { return dict({{S("a"), I(1)}}); }

TEST(dict_set_methods_test, dict_methods) {
  // Lookups match across number kinds, so 1.0 finds the key 1, and a list can serve as a key. A
  // surplus argument to values is accepted. update only takes another dict, and any method not
  // handled reports Unsupported with the method's name.
  run_method_cases({
      {"get absent", d_a1(), "get", {S("b")}, "None", "{'a': 1}"},
      {"get absent with d", d_a1(), "get", {S("b"), I(0)}, "0", "{'a': 1}"},
      {"get present", d_a1(), "get", {S("a"), I(0)}, "1", "{'a': 1}"},
      {"get across kinds", dict({{I(1), S("x")}}), "get", {F(1.0)}, "'x'", "{1: 'x'}"},
      {"get missing", d_a1(), "get", {}, "Type: get() missing an argument", "{'a': 1}"},
      {"get a list key", dict({{list({I(1)}), I(5)}}), "get", {list({I(1)})}, "5", "{[1]: 5}"},
      {"pop present", d_a1(), "pop", {S("a")}, "1", "{}"},
      {"pop absent with d", dict({}), "pop", {S("a"), I(7)}, "7", "{}"},
      {"pop absent", dict({}), "pop", {S("a")}, "Key: 'a'", "{}"},
      {"pop absent int", dict({}), "pop", {I(3)}, "Key: 3", "{}"},
      {"pop missing", d_a1(), "pop", {}, "Type: pop() missing an argument", "{'a': 1}"},
      {"items in insertion order", dict({{S("b"), I(1)}, {S("a"), I(2)}}), "items", {}, "[('b', 1), ('a', 2)]",
       "{'b': 1, 'a': 2}"},
      {"keys", dict({{S("b"), I(1)}, {S("a"), I(2)}}), "keys", {}, "['b', 'a']", "{'b': 1, 'a': 2}"},
      {"values", dict({{S("b"), I(1)}, {S("a"), I(2)}}), "values", {I(1)}, "[1, 2]", "{'b': 1, 'a': 2}"},
      {"copy", d_a1(), "copy", {}, "{'a': 1}", "{'a': 1}"},
      {"clear", d_a1(), "clear", {}, "None", "{}"},
      {"update", d_a1(), "update", {dict({{S("b"), I(2)}, {S("a"), I(3)}})}, "None", "{'a': 3, 'b': 2}"},
      {"update with pairs", d_a1(), "update", {list({tuple({S("b"), I(2)})})},
       "Unsupported: dict.update with a non-dict", "{'a': 1}"},
      {"update missing", d_a1(), "update", {}, "Type: update() missing an argument", "{'a': 1}"},
      {"unknown", d_a1(), "setdefault", {S("a")}, "Unsupported: method .setdefault", "{'a': 1}"},
  });
}

TEST(dict_set_methods_test, dict_views_are_copies_and_self_update) {
  const ScriptValue d = dict({{S("a"), I(1)}});
  // keys returns a new list, so the later update adding "z" does not appear in it.
  const ScriptValue keys = call_method(d, "keys", {}).value();
  ASSERT_TRUE(call_method(d, "update", ValueVec{dict({{S("z"), I(0)}})}).ok());
  EXPECT_EQ(value_repr(keys), "['a']");
  // Updating d with itself leaves its two entries unchanged.
  ASSERT_TRUE(call_method(d, "update", ValueVec{d}).ok());
  EXPECT_EQ(value_repr(d), "{'a': 1, 'z': 0}");
  const ScriptValue copy = call_method(d, "copy", {}).value();
  // copy yields a separate payload, not another handle on the same dict.
  EXPECT_FALSE(copy.same_payload(d));
}

TEST(dict_set_methods_test, set_methods) {
  // Equal numbers of different kinds count as one member: adding 1.0 to {1} leaves it unchanged,
  // and discarding True removes 1. pop takes the first inserted member. Each argument is walked as
  // an iterable before the method is looked up, so an int argument fails with "not iterable" even
  // for an unknown method or a pop that ignores its argument. A str argument contributes its
  // characters, with duplicates merged.
  run_method_cases({
      {"add new", set({I(1)}), "add", {I(2)}, "None", "{1, 2}"},
      {"add present", set({I(1)}), "add", {F(1.0)}, "None", "{1}"},
      {"add a list", set({I(1)}), "add", {list({I(1)})}, "None", "{1, [1]}"},
      {"add missing", set({}), "add", {}, "Type: add() missing an argument", "set()"},
      {"remove", set({I(1), I(2)}), "remove", {I(1)}, "None", "{2}"},
      {"remove absent", set({I(1)}), "remove", {I(2)}, "Key: 2", "{1}"},
      {"remove absent str", set({I(1)}), "remove", {S("x")}, "Key: 'x'", "{1}"},
      {"remove missing", set({I(1)}), "remove", {}, "Type: remove() missing an argument", "{1}"},
      {"discard absent", set({I(1)}), "discard", {I(2)}, "None", "{1}"},
      {"discard present", set({I(1)}), "discard", {B(true)}, "None", "set()"},
      {"discard missing", set({I(1)}), "discard", {}, "Type: discard() missing an argument", "{1}"},
      {"pop", set({I(1), I(2)}), "pop", {}, "1", "{2}"},
      {"pop empty", set({}), "pop", {}, "Key: 'pop from an empty set'", "set()"},
      {"pop converts its surplus", set({I(1)}), "pop", {I(5)}, "Type: object is not iterable", "{1}"},
      {"clear", set({I(1)}), "clear", {}, "None", "set()"},
      {"copy", set({I(1), I(2)}), "copy", {}, "{1, 2}", "{1, 2}"},
      {"union", set({I(1), I(2)}), "union", {list({I(2), I(3)}), tuple({I(4), I(1)})}, "{1, 2, 3, 4}", "{1, 2}"},
      {"union of nothing", set({I(1)}), "union", {}, "{1}", "{1}"},
      {"union with an int", set({I(1)}), "union", {I(5)}, "Type: object is not iterable", "{1}"},
      {"union with a str", set({}), "union", {S("aba")}, "{'a', 'b'}", "set()"},
      {"update", set({I(1)}), "update", {list({I(2), I(1)})}, "None", "{1, 2}"},
      {"intersection", set({I(1), I(2), I(3)}), "intersection", {list({I(2), I(3)}), list({I(3)})}, "{3}",
       "{1, 2, 3}"},
      {"intersection of nothing", set({I(1)}), "intersection", {}, "{1}", "{1}"},
      {"intersection_update", set({I(1), I(2), I(3)}), "intersection_update", {list({I(3), I(1)})}, "None",
       "{1, 3}"},
      {"difference", set({I(1), I(2), I(3)}), "difference", {list({I(1)}), list({I(3)})}, "{2}", "{1, 2, 3}"},
      {"difference_update", set({I(1), I(2), I(3)}), "difference_update", {list({I(2)})}, "None", "{1, 3}"},
      {"symmetric_difference", set({I(1), I(2)}), "symmetric_difference", {list({I(2), I(3), I(3)})}, "{1, 3}",
       "{1, 2}"},
      {"symmetric_difference missing", set({I(1)}), "symmetric_difference", {},
       "Type: symmetric_difference() missing an argument", "{1}"},
      {"issubset", set({I(1), I(2)}), "issubset", {list({I(1), I(2), I(3)})}, "True", "{1, 2}"},
      {"issubset not", set({I(1), I(4)}), "issubset", {list({I(1)}), list({I(4)})}, "False", "{1, 4}"},
      {"issubset missing", set({I(1)}), "issubset", {}, "Type: issubset() missing an argument", "{1}"},
      {"isdisjoint", set({I(1)}), "isdisjoint", {list({I(2)})}, "True", "{1}"},
      {"isdisjoint not", set({I(1)}), "isdisjoint", {list({F(1.0)})}, "False", "{1}"},
      {"issuperset", set({I(1), I(2)}), "issuperset", {list({I(1)})}, "True", "{1, 2}"},
      {"issuperset not", set({I(1), I(2)}), "issuperset", {S("a")}, "False", "{1, 2}"},
      {"unknown", set({I(1)}), "frozen", {}, "Unsupported: method set.frozen", "{1}"},
      {"unknown with a non-iterable", set({I(1)}), "frozen", {I(5)}, "Type: object is not iterable", "{1}"},
  });
}

TEST(dict_set_methods_test, set_sharing) {
  // Copying the ScriptValue makes an alias of the same set, so the update through alias shows up
  // in s.
  const ScriptValue s = set({I(1)});
  const ScriptValue alias = s;
  ASSERT_TRUE(call_method(alias, "update", ValueVec{list({I(2)})}).ok());
  EXPECT_EQ(value_repr(s), "{1, 2}");
  // Updating a set with itself leaves it unchanged rather than failing.
  ASSERT_TRUE(call_method(s, "update", ValueVec{s}).ok());
  EXPECT_EQ(value_repr(s), "{1, 2}");
}

}  // namespace
}  // namespace jx
