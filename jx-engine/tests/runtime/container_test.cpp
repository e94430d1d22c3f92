// Subscripts, tail slices, membership, length, set building and dict update.
#include <gtest/gtest.h>

#include "jx/container.h"
#include "jx/convert.h"
#include "jx/re.h"
#include "jx/text.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace test;


struct ItemCase {
  const char* what;
  ScriptValue container, key;
  // A null repr marks an error row, checked against `error`.
  const char* repr;  // nullptr: the error below
  ScriptError error;
};

TEST(container_test, get_item) {
  // é takes two UTF-8 bytes, but indices count code points. The length is 5: [1] is é, [4] and
  // [-1] are the last 'o', [-5] is 'h' and [-6] is out of range.
  const ScriptValue hello = S("h\xc3\xa9llo");  // 'héllo'
  const ScriptValue d = dict({{I(1), S("one")}, {S("x"), I(2)}, {F(2.5), I(3)}});
  // Negative indices must stay within -len, so INT64_MIN on a one-item tuple is an index error. A
  // float index fails even when it is integral, while True acts as 1 and False as 0. Ints beyond
  // 64 bits get an unsupported error. Dict lookup matches equal keys, so 1, 1.0 and True all find
  // the entry stored as 1. A missing key's error carries that key's repr.
  const ItemCase cases[] = {
      {"'héllo'[1]", hello, I(1), "'\xc3\xa9'", {}},
      {"'héllo'[-1]", hello, I(-1), "'o'", {}},
      {"'héllo'[4] (last)", hello, I(4), "'o'", {}},
      {"'héllo'[5]", hello, I(5), nullptr, index_error()},
      {"'héllo'[-5] (first)", hello, I(-5), "'h'", {}},
      {"'héllo'[-6]", hello, I(-6), nullptr, index_error()},
      {"'héllo'[1.0]", hello, F(1.0), nullptr, type_error("an integer is required")},
      {"'héllo'[True]", hello, B(true), "'\xc3\xa9'", {}},
      {"'abc'[2**70]", S("abc"), pow2(70), nullptr, unsupported_error("an integer beyond 64 bits")},
      {"''[0]", S(""), I(0), nullptr, index_error()},
      {"[1, 2][-2]", list({I(1), I(2)}), I(-2), "1", {}},
      {"[1, 2][2]", list({I(1), I(2)}), I(2), nullptr, index_error()},
      {"(1, 2)[False]", tuple({I(1), I(2)}), B(false), "1", {}},
      {"(1,)[-9223372036854775808]", tuple({I(1)}), I(INT64_MIN), nullptr, index_error()},
      {"d[1]", d, I(1), "'one'", {}},
      {"d[1.0] (equal key)", d, F(1.0), "'one'", {}},
      {"d[True] (equal key)", d, B(true), "'one'", {}},
      {"d['x']", d, S("x"), "2", {}},
      {"d[2.5]", d, F(2.5), "3", {}},
      {"d['y']", d, S("y"), nullptr, key_error("'y'")},
      {"d[(1,)]", d, tuple({I(1)}), nullptr, key_error("(1,)")},
      {"5[0]", I(5), I(0), nullptr, type_error("object is not subscriptable")},
      {"{1}[0]", set({I(1)}), I(0), nullptr, type_error("object is not subscriptable")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = get_item(c.container, c.key);
    if (c.repr) {
      ASSERT_TRUE(r.ok()) << error_debug_text(r.error());
      EXPECT_EQ(value_repr(*r), c.repr);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error(), c.error);
    }
  }
  // A match is subscripted by group.
  const PatternRef p = re_compile("(?P<y>\\d+)-(x)?").value();
  const ScriptValue m = re_match(*p, "search", S("a 12-"), 0).value();
  ASSERT_TRUE(m.is_match());
  EXPECT_EQ(value_repr(get_item(m, I(0)).value()), "'12-'");
  EXPECT_EQ(value_repr(get_item(m, S("y")).value()), "'12'");
  EXPECT_EQ(value_repr(get_item(m, I(2)).value()), "None");
  EXPECT_EQ(get_item(m, I(3)).error(), index_error());
  // Items are clones: the same payload as the stored one.
  const ScriptValue inner = list({});
  // The result shares the stored item's payload rather than holding a copy of the inner list.
  EXPECT_TRUE(get_item(list({inner}), I(0)).value().same_payload(inner));
}

TEST(container_test, set_item) {
  const ScriptValue xs = list({I(1), I(2)});
  // alias copies the handle only: a change made through xs shows in alias.
  const ScriptValue alias = xs;
  // -1 counts from the end, so it replaces the last item.
  ASSERT_TRUE(set_item(xs, I(-1), S("b")).ok());
  EXPECT_EQ(value_repr(alias), "[1, 'b']");
  EXPECT_EQ(set_item(xs, I(2), I(0)).error(), index_error());
  EXPECT_EQ(set_item(xs, F(0), I(0)).error(), type_error("an integer is required"));
  EXPECT_EQ(value_repr(xs), "[1, 'b']");  // unchanged by the failures

  const ScriptValue d = dict({{I(1), S("a")}});
  ASSERT_TRUE(set_item(d, F(1.0), S("b")).ok());  // the stored key 1 stays
  ASSERT_TRUE(set_item(d, S("k"), I(7)).ok());
  EXPECT_EQ(value_repr(d), "{1: 'b', 'k': 7}");

  // Strings, tuples, sets and ints all refuse item assignment with the same error.
  for (const ScriptValue& c : {S("ab"), tuple({I(1)}), set({I(1)}), I(3)}) {
    SCOPED_TRACE(value_repr(c));
    EXPECT_EQ(set_item(c, I(0), I(0)).error(), type_error("object does not support item assignment"));
  }
}

struct SliceCase {
  const char* what;
  ScriptValue seq;
  // std::nullopt stands for an omitted start, as in [:].
  std::optional<int64_t> start;
  const char* repr;
};

TEST(container_test, slice_from) {
  // Starts are clamped: below -len means the start, and past the end gives an empty result.
  // INT64_MIN and INT64_MAX are handled without error. Strings slice by code point, so 'héllo'[1:]
  // begins at é. Sets and dicts slice in iteration order and yield a list, and a dict yields its
  // keys.
  const SliceCase cases[] = {
      {"'abc'[-5:]", S("abc"), -5, "'abc'"},
      {"'abc'[3:]", S("abc"), 3, "''"},
      {"'abc'[1:]", S("abc"), 1, "'bc'"},
      {"'abc'[9:]", S("abc"), 9, "''"},
      {"'héllo'[1:]", S("h\xc3\xa9llo"), 1, "'\xc3\xa9llo'"},
      {"'héllo'[-4:]", S("h\xc3\xa9llo"), -4, "'\xc3\xa9llo'"},
      {"'abc'[:]", S("abc"), std::nullopt, "'abc'"},
      {"(1, 2, 3)[1:]", tuple({I(1), I(2), I(3)}), 1, "(2, 3)"},
      {"[1, 2, 3][-1:]", list({I(1), I(2), I(3)}), -1, "[3]"},
      {"[1, 2][INT64_MIN:]", list({I(1), I(2)}), INT64_MIN, "[1, 2]"},
      {"[1, 2][INT64_MAX:]", list({I(1), I(2)}), INT64_MAX, "[]"},
      {"{1, 2}[1:] is a list", set({I(1), I(2)}), 1, "[2]"},
      {"{'a': 1, 'b': 2}[1:] is a list of keys", dict({{S("a"), I(1)}, {S("b"), I(2)}}), 1, "['b']"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = slice_from(c.seq, c.start);
    ASSERT_TRUE(r.ok()) << error_debug_text(r.error());
    EXPECT_EQ(value_repr(*r), c.repr);
  }
  EXPECT_EQ(slice_from(I(5), 0).error(), type_error("object is not iterable"));
  // A full slice of a list is a new list.
  const ScriptValue xs = list({I(1)});
  // Even a full slice builds a new list, so the result does not share the original's payload.
  EXPECT_FALSE(slice_from(xs, std::nullopt).value().same_payload(xs));
}

struct ContainsCase {
  const char* what;
  ScriptValue container, item;
  // 1 means true, 0 false, and -1 means the call must fail with `error`.
  int expected;  // -1: the error below
  ScriptError error;
};

TEST(container_test, op_contains) {
  // For strings `in` is a substring test: '' is in every string, and a non-str item is a type
  // error. For a dict it tests keys only, so 2 in {1: 2} is false. Lists, tuples and sets match by
  // equality, so 1.0 finds 1 and True finds 1.
  const ContainsCase cases[] = {
      {"'' in 'abc'", S("abc"), S(""), 1, {}},
      {"'bc' in 'abc'", S("abc"), S("bc"), 1, {}},
      {"'é' in 'héllo'", S("h\xc3\xa9llo"), S("\xc3\xa9"), 1, {}},
      {"'ca' in 'abc'", S("abc"), S("ca"), 0, {}},
      {"1 in 'abc'", S("abc"), I(1), -1, type_error("a str is required")},
      {"1 in {1: 2}", dict({{I(1), I(2)}}), I(1), 1, {}},
      {"2 in {1: 2}", dict({{I(1), I(2)}}), I(2), 0, {}},
      {"1.0 in [1, 2]", list({I(1), I(2)}), F(1.0), 1, {}},
      {"True in (0, 1)", tuple({I(0), I(1)}), B(true), 1, {}},
      {"'a' in {'a'}", set({S("a")}), S("a"), 1, {}},
      {"[1] in [[1]]", list({list({I(1)})}), list({I(1)}), 1, {}},
      {"1 in 5", I(5), I(1), -1, type_error("object is not iterable")},
      {"1 in None", ScriptValue(), I(1), -1, type_error("object is not iterable")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = op_contains(c.container, c.item);
    if (c.expected < 0) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error(), c.error);
    } else {
      ASSERT_TRUE(r.ok()) << error_debug_text(r.error());
      EXPECT_EQ(*r, c.expected == 1);
    }
  }
}

TEST(container_test, builtin_len) {
  // len counts code points: 'héllo' is six UTF-8 bytes but has length 5.
  EXPECT_EQ(builtin_len(S("h\xc3\xa9llo")).value().as_int(), 5);
  EXPECT_EQ(builtin_len(S("")).value().as_int(), 0);
  EXPECT_EQ(builtin_len(list({I(1), I(2)})).value().as_int(), 2);
  EXPECT_EQ(builtin_len(tuple({})).value().as_int(), 0);
  EXPECT_EQ(builtin_len(dict({{I(1), I(2)}})).value().as_int(), 1);
  EXPECT_EQ(builtin_len(set({I(1), I(2), I(3)})).value().as_int(), 3);
  EXPECT_EQ(builtin_len(I(5)).error(), type_error("object has no len()"));
  EXPECT_EQ(builtin_len(F(1)).error(), type_error("object has no len()"));
}

TEST(container_test, builtin_set_and_dedupe) {
  // 1, 1.0 and True are equal, so only the first, the int 1, is kept.
  const ScriptValue s = builtin_set(list({I(1), F(1.0), B(true), I(2)})).value();
  ASSERT_TRUE(s.is_set());
  EXPECT_EQ(value_repr(s), "{1, 2}");  // the int 1 kept
  // Iterating a string yields its characters, and iterating a dict yields its keys.
  EXPECT_EQ(value_repr(builtin_set(S("abca")).value()), "{'a', 'b', 'c'}");
  EXPECT_EQ(value_repr(builtin_set(dict({{I(1), I(0)}, {I(2), I(0)}})).value()), "{1, 2}");
  EXPECT_EQ(value_repr(builtin_set(list({})).value()), "set()");
  EXPECT_EQ(builtin_set(I(3)).error(), type_error("object is not iterable"));
  // dedupe_values keeps the first of equal values and the original order. 2.0 comes first, so the
  // int 2 after it is dropped.
  EXPECT_EQ(value_repr(new_list(dedupe_values({F(2.0), I(2), S("a"), S("a"), F(2.5)}))), "[2.0, 'a', 2.5]");
}

TEST(container_test, dict_update) {
  const ScriptValue d = dict({});
  // Each element must be a two-item iterable: the string "bc" supplies the key 'b' and the value
  // 'c'.
  ASSERT_TRUE(dict_update(d, list({tuple({S("a"), I(1)}), S("bc")})).ok());
  EXPECT_EQ(value_repr(d), "{'a': 1, 'b': 'c'}");

  const ScriptValue e = dict({{S("x"), I(0)}});
  // Entries are stored one at a time, so the pair before the bad element stays after the error.
  auto r = dict_update(e, list({tuple({S("y"), I(1)}), tuple({S("a"), I(1), I(2)})}));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), value_error("dictionary update sequence element has length 3; 2 is required"));
  EXPECT_EQ(value_repr(e), "{'x': 0, 'y': 1}");  // stored before the failure, kept

  // An element that is not iterable fails as not iterable. A string or a set passed directly is
  // rejected as not a mapping.
  EXPECT_EQ(dict_update(e, list({I(1)})).error(), type_error("object is not iterable"));
  EXPECT_EQ(dict_update(e, S("ab")).error(), type_error("'object' is not a mapping"));
  EXPECT_EQ(dict_update(e, set({})).error(), type_error("'object' is not a mapping"));

  // From a dict, itself included; equal keys keep the stored key.
  const ScriptValue f = dict({{I(1), S("a")}});
  // The key 1.0 equals the stored 1, so only the value changes, and the new key 2 is appended.
  ASSERT_TRUE(dict_update(f, dict({{F(1.0), S("b")}, {I(2), S("c")}})).ok());
  EXPECT_EQ(value_repr(f), "{1: 'b', 2: 'c'}");
  // Updating a dict from itself leaves its contents unchanged.
  ASSERT_TRUE(dict_update(f, f).ok());
  EXPECT_EQ(value_repr(f), "{1: 'b', 2: 'c'}");
  // From a tuple of lists.
  ASSERT_TRUE(dict_update(f, tuple({list({I(3), I(4)})})).ok());
  EXPECT_EQ(value_repr(f), "{1: 'b', 2: 'c', 3: 4}");
}

}  // namespace
}  // namespace jx
