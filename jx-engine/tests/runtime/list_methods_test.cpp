// The methods of lists and tuples: results, the receiver afterwards, errors.
#include <gtest/gtest.h>

#include "builtins_test_util.h"
#include "jx/methods.h"

namespace jx {
namespace {

using namespace builtins_test;


// Each row names the case, then gives the receiver, the method, its arguments, the expected
// outcome (a repr, or the error kind and message) and the receiver's repr afterwards, so a failing
// call must leave the list unchanged. insert clamps its index as slicing does: -10 on a 2-item
// list goes to the front, 99 appends, -1 goes before the last item, True counts as index 1 and
// INT64_MIN clamps to the front, while 2**64 fails before any clamping. The index type is checked
// before the missing x is noticed.
TEST(list_methods_test, append_extend_insert) {
  run_method_cases({
      {"append", list({I(1)}), "append", {I(2)}, "None", "[1, 2]"},
      {"append ignores surplus", list({I(1), I(2)}), "append", {I(3), I(4)}, "None", "[1, 2, 3]"},
      {"append missing", list({}), "append", {}, "Type: append() missing an argument", "[]"},
      {"extend with a str", list({}), "extend", {S("ab")}, "None", "['a', 'b']"},
      {"extend with a dict", list({}), "extend", {dict({{I(1), I(2)}})}, "None", "[1]"},
      {"extend with an int", list({I(1)}), "extend", {I(5)}, "Type: object is not iterable", "[1]"},
      {"insert at -10", list({I(1), I(2)}), "insert", {I(-10), I(0)}, "None", "[0, 1, 2]"},
      {"insert at -1", list({I(1), I(2)}), "insert", {I(-1), I(0)}, "None", "[1, 0, 2]"},
      {"insert at 99 appends", list({I(1), I(2)}), "insert", {I(99), I(3)}, "None", "[1, 2, 3]"},
      {"insert at True", list({I(1), I(2)}), "insert", {B(true), S("a")}, "None", "[1, 'a', 2]"},
      {"insert at 2 (the end)", list({I(1), I(2)}), "insert", {I(2), I(3)}, "None", "[1, 2, 3]"},
      {"insert with no x", list({I(1)}), "insert", {I(0)}, "Type: insert() missing an argument", "[1]"},
      {"insert with nothing", list({I(1)}), "insert", {}, "Type: insert() missing an argument", "[1]"},
      {"insert at 'a' (before the missing x)", list({I(1)}), "insert", {S("a")}, "Type: an integer is required", "[1]"},
      {"insert at 2**64", list({I(1)}), "insert", {pow2(64), I(0)}, "Unsupported: an integer beyond 64 bits", "[1]"},
      {"insert at INT64_MIN", list({I(1)}), "insert", {I(INT64_MIN), I(0)}, "None", "[0, 1]"},
  });
}

// remove, index and count match by equality, not kind, so 2.0 finds 2 and 1, 1.0 and True all
// count as 1. pop accepts -len through len-1: on [1, 2], -2 is the first item and -3 or 2 fail
// with an Index error. On an empty list, pop('x') reports Index, not Type, so emptiness is checked
// before the argument's type. Two separately made NaN floats are unequal, which gives a count of
// 0.
TEST(list_methods_test, remove_pop_index_count) {
  run_method_cases({
      {"remove the first", list({I(1), I(2), I(1)}), "remove", {I(1)}, "None", "[2, 1]"},
      {"remove across kinds", list({I(1), I(2)}), "remove", {F(2.0)}, "None", "[1]"},
      {"remove absent", list({I(1)}), "remove", {I(5)}, "Value: list.remove(x): x not in list", "[1]"},
      {"remove missing", list({I(1)}), "remove", {}, "Type: remove() missing an argument", "[1]"},
      {"pop", list({I(1), I(2), I(3)}), "pop", {}, "3", "[1, 2]"},
      {"pop(-1)", list({I(1), I(2)}), "pop", {I(-1)}, "2", "[1]"},
      {"pop(0)", list({I(1), I(2)}), "pop", {I(0)}, "1", "[2]"},
      {"pop(-2), the first", list({I(1), I(2)}), "pop", {I(-2)}, "1", "[2]"},
      {"pop(-3)", list({I(1), I(2)}), "pop", {I(-3)}, "Index", "[1, 2]"},
      {"pop(2)", list({I(1), I(2)}), "pop", {I(2)}, "Index", "[1, 2]"},
      {"pop(5) on [1]", list({I(1)}), "pop", {I(5)}, "Index", "[1]"},
      {"pop('x') on []", list({}), "pop", {S("x")}, "Index", "[]"},
      {"pop('x') on [1]", list({I(1)}), "pop", {S("x")}, "Type: an integer is required", "[1]"},
      {"pop(True)", list({I(1), I(2)}), "pop", {B(true)}, "2", "[1]"},
      {"index across kinds", list({I(1), I(2)}), "index", {F(2.0)}, "1", "[1, 2]"},
      {"index absent", list({I(1)}), "index", {S("b")}, "Value: 'b' is not in list", "[1]"},
      {"index missing", list({}), "index", {}, "Type: index() missing an argument", "[]"},
      {"count", list({I(1), F(1.0), B(true), I(2)}), "count", {I(1)}, "3", "[1, 1.0, True, 2]"},
      {"count of a list", list({list({I(1)}), list({I(1)})}), "count", {list({I(1)})}, "2", "[[1], [1]]"},
      {"count, nan is no nan", list({F(NAN)}), "count", {F(NAN)}, "0", "[nan]"},
  });
}

// add appends only when no equal item is present, so 1.0 is not added to [1]; update applies add
// to each item of an iterable in turn, which drops the repeats both within the argument and
// against the receiver, as "abca" onto ['a'] adds only 'b' and 'c'. clear ignores its surplus
// argument.
TEST(list_methods_test, copy_clear_add_update) {
  run_method_cases({
      {"copy", list({I(1), S("a")}), "copy", {}, "[1, 'a']", "[1, 'a']"},
      {"clear", list({I(1), S("a")}), "clear", {I(9)}, "None", "[]"},
      {"add a new one", list({I(1)}), "add", {I(2)}, "None", "[1, 2]"},
      {"add 1.0 to [1]", list({I(1)}), "add", {F(1.0)}, "None", "[1]"},
      {"add missing", list({}), "add", {}, "Type: add() missing an argument", "[]"},
      {"update", list({I(1)}), "update", {list({I(2), I(2), I(3)})}, "None", "[1, 2, 3]"},
      {"update with a str", list({S("a")}), "update", {S("abca")}, "None", "['a', 'b', 'c']"},
      {"update with None", list({I(1)}), "update", {N()}, "Type: object is not iterable", "[1]"},
  });
}

TEST(list_methods_test, sharing) {
  // Every holder sees the change; a copy is shallow; kept values are shared.
  const ScriptValue xs = list({I(1)});
  // Copying the ScriptValue copies the handle, not the list: both names share one payload, so the
  // append through alias shows in xs.
  const ScriptValue alias = xs;
  ASSERT_TRUE(call_method(alias, "append", ValueVec{I(2)}).ok());
  EXPECT_EQ(value_repr(xs), "[1, 2]");
  const ScriptValue inner = list({});
  ASSERT_TRUE(call_method(xs, "append", ValueVec{inner}).ok());
  const ScriptValue copy = call_method(xs, "copy", {}).value();
  // The copy was made before inner changed yet shows [9], because the copy holds the same inner
  // payload rather than a clone of it.
  ASSERT_TRUE(call_method(inner, "append", ValueVec{I(9)}).ok());
  EXPECT_EQ(value_repr(copy), "[1, 2, [9]]");
  EXPECT_FALSE(copy.same_payload(xs));
  // Extending a list with itself appends its items as they were.
  ASSERT_TRUE(call_method(xs, "extend", ValueVec{xs}).ok());
  // Six items, not an endless loop: the items to append are fixed before the receiver starts
  // growing.
  EXPECT_EQ(value_repr(xs), "[1, 2, [9], 1, 2, [9]]");
  // A list updated from itself finds every item present.
  ASSERT_TRUE(call_method(xs, "update", ValueVec{xs}).ok());
  EXPECT_EQ(seq_of(xs).size(), 6u);
  // An argument that is an element of the list itself.
  const ScriptValue ys = list({S("a")});
  // The argument points into ys's own storage; the append must still add 'a' even when growing the
  // list moves that storage.
  ASSERT_TRUE(call_method(ys, "append", ArgSpan(seq_of(ys).data(), 1)).ok());
  // Inserting ys into itself at index 0 makes ys contain itself, which the same_payload check then
  // confirms.
  ASSERT_TRUE(call_method(ys, "insert", ValueVec{I(0), ys}).ok());
  EXPECT_EQ(seq_of(ys).size(), 3u);
  EXPECT_TRUE(seq_of(ys)[0].same_payload(ys));
  list_of(ys).clear();  // break the cycle
}

// Tuples answer only index and count; the index error text says "list" for both kinds, and the
// mutating names are unsupported with the tuple unchanged.
TEST(list_methods_test, tuples) {
  run_method_cases({
      {"index", tuple({S("a"), S("b")}), "index", {S("b")}, "1", "('a', 'b')"},
      {"index says list", tuple({S("a")}), "index", {S("b")}, "Value: 'b' is not in list", "('a',)"},
      {"count", tuple({I(1), I(1)}), "count", {B(true)}, "2", "(1, 1)"},
      {"count missing", tuple({}), "count", {}, "Type: count() missing an argument", "()"},
      {"append", tuple({I(1), I(2)}), "append", {I(3)}, "Unsupported: method .append", "(1, 2)"},
      {"pop", tuple({I(1)}), "pop", {}, "Unsupported: method .pop", "(1,)"},
  });
}

}  // namespace
}  // namespace jx
