// Script values: truth, type names, sharing, calling, error texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "jx/mpf.h"
#include "jx/ops.h"
#include "jx/sym.h"
#include "jx/value.h"

namespace jx {
namespace {

// A quiet NaN compares unequal to zero, so the cases below use it to show that NaN is truthy
// wherever it appears: as a float, as either part of a complex number, and in the mpf case.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The size bound is checked at compile time. Int and Complex are not shared, while BigInt and
// Fraction are tagged as shared payloads with a reference count.
TEST(value_test, inline_kinds_stay_small) {
  static_assert(sizeof(ScriptValue) <= 24);
  EXPECT_FALSE(tag_is_shared(Tag::Int));
  EXPECT_FALSE(tag_is_shared(Tag::Complex));
  EXPECT_TRUE(tag_is_shared(Tag::BigInt));
  EXPECT_TRUE(tag_is_shared(Tag::Fraction));
}

// Numbers are false only when they equal zero, so -0.0 is false and NaN is true. Containers and
// strings are false only when empty, and a function is always true. Each case is built from its
// constructor rather than parsed from script text.
TEST(value_test, truth_value) {
  struct Case {
    const char* what;
    ScriptValue v;
    bool truth;
  };
  const Case cases[] = {
      {"None", ScriptValue(), false},
      {"False", ScriptValue::from_bool(false), false},
      {"0", ScriptValue::from_int(0), false},
      {"-1", ScriptValue::from_int(-1), true},
      {"2**70", new_bigint_raw(mpz_class(1) << 70), true},
      {"0.0", ScriptValue::from_float(0.0), false},
      {"-0.0", ScriptValue::from_float(-0.0), false},
      {"nan", ScriptValue::from_float(kNaN), true},
      {"0j", ScriptValue::from_complex(0, 0), false},
      {"complex(0, nan)", ScriptValue::from_complex(0, kNaN), true},
      {"complex(nan, 0)", ScriptValue::from_complex(kNaN, 0), true},
      {"Fraction 0", fraction_value(Rational()), false},
      {"Fraction 1/3", fraction_value(Rational::from_ints(1, 3)), true},
      {"''", new_str(""), false},
      {"'a'", new_str("a"), true},
      {"[]", new_list({}), false},
      {"[0]", new_list({ScriptValue::from_int(0)}), true},
      {"()", new_tuple({}), false},
      {"{}", new_dict({}), false},
      {"set()", new_set({}), false},
      {"function", new_function([](ArgSpan) -> ScriptResult { return ScriptValue(); }), true},
      {"Expr 0", sym_value(SymExpr()), false},
      {"Expr x", sym_value(SymExpr::symbol("x")), true},
      {"Poly without coefficients", poly_value(Poly{}), false},
      {"mpf 0", new_mpf(BigFloat::from_double(0.0, 100)), false},
      {"mpf nan", new_mpf(BigFloat(100)), true},
  };
  // SCOPED_TRACE attaches the case label to any failure inside the loop, so a wrong entry is named
  // in the output.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(truth_value(c.v), c.truth);
  }
}

TEST(value_test, type_names) {
  EXPECT_EQ(type_name(ScriptValue()), "NoneType");
  EXPECT_EQ(type_name(new_bigint_raw(mpz_class(1) << 70)), "int");
  EXPECT_EQ(type_name(ScriptValue::from_int(3)), "int");
  EXPECT_EQ(type_name(fraction_value(Rational::from_ints(1, 2))), "Fraction");
  EXPECT_EQ(type_name(Tag::Pattern), "re.Pattern");
  EXPECT_EQ(type_name(Tag::Match), "re.Match");
  EXPECT_EQ(type_name(Tag::Mpf), "mpf");
}

// clone_value shares the payload instead of copying the list. A push through one holder is
// therefore seen through the other, and the count shows exactly two holders.
TEST(value_test, lists_are_shared_through_every_holder) {
  ScriptValue a = new_list({ScriptValue::from_int(1)});
  ScriptValue b = clone_value(a);
  list_of(a).push_back(ScriptValue::from_int(2));
  EXPECT_EQ(seq_of(b).size(), 2u);
  EXPECT_TRUE(a.same_payload(b));
  EXPECT_EQ(a.obj()->refs, 2u);
}

// While the outer list exists it holds one reference to inner. Dropping the outer list releases
// that reference but must not free inner, whose own holder keeps it alive with its contents
// intact.
TEST(value_test, dropping_an_outer_list_keeps_a_shared_inner_one) {
  ScriptValue inner = new_list({ScriptValue::from_int(7)});
  {
    ScriptValue outer = new_list({inner});
    EXPECT_EQ(inner.obj()->refs, 2u);
  }
  EXPECT_EQ(inner.obj()->refs, 1u);
  EXPECT_EQ(seq_of(inner)[0].as_int(), 7);
}

TEST(value_test, a_cloned_tuple_shares_its_elements) {
  ScriptValue s = new_str("x");
  ScriptValue t = new_tuple({s});
  // Plain copying of a ScriptValue shares the tuple payload too. If the elements were copied, s
  // would show three references instead of two.
  ScriptValue u = t;
  EXPECT_TRUE(seq_of(u)[0].same_payload(s));
  EXPECT_EQ(s.obj()->refs, 2u);  // one in s, one in the single shared tuple
}

// call_function hands the array to the callee as an ArgSpan, so args[0] and args[1] give 2 + 3 =
// 5.
TEST(value_test, call_function) {
  ScriptValue add = new_function([](ArgSpan args) -> ScriptResult {
    return ScriptValue::from_int(args[0].as_int() + args[1].as_int());
  });
  ScriptValue args[] = {ScriptValue::from_int(2), ScriptValue::from_int(3)};
  auto r = call_function(add, args);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->as_int(), 5);

  ScriptValue n = ScriptValue::from_int(4);
  // Calling a non-callable value returns a type_error result rather than throwing. The check
  // afterwards confirms that the failed call leaves the callee unchanged.
  auto e = call_function(n, {});
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.error(), type_error("object is not callable"));
  EXPECT_EQ(n.as_int(), 4);
}

// The debug text is the error kind followed by its message in quotes. Quotes and newlines are
// escaped as \" and \n, and a kind with no message, such as ZeroDivision, prints without
// parentheses.
TEST(value_test, error_debug_text) {
  EXPECT_EQ(error_debug_text(value_error("min() arg is an empty sequence")), "Value(\"min() arg is an empty sequence\")");
  EXPECT_EQ(error_debug_text(zero_division_error()), "ZeroDivision");
  EXPECT_EQ(error_debug_text(other_error("re.error: a \"b\"\n")), "Other(\"re.error: a \\\"b\\\"\\n\")");
  EXPECT_EQ(error_debug_text(value_error("x")), "Value(\"x\")");
  // Bytes that are not UTF-8 are shown, never copied raw.
  EXPECT_EQ(error_debug_text(other_error("a\xff" "b\xe2\x82")), "Other(\"a\\x{ff}b\\x{e2}\\x{82}\")");
  // A well-formed UTF-8 sequence passes through unescaped, so only bytes that are not valid UTF-8
  // are rewritten.
  EXPECT_EQ(error_debug_text(other_error("\xef\xbf\xbd")), "Other(\"\xef\xbf\xbd\")");
}

// Big ints made from recycled payloads hold exactly their own number,
// whatever the payload held before, and a payload dropped on another thread
// is reused there.
TEST(value_test, recycled_big_ints) {
  // INT64_MAX + (i + 1) overflows int64 for every i >= 0, so each op_add result in the loop is a
  // big int.
  const ScriptValue max = ScriptValue::from_int(INT64_MAX);
  ValueVec kept;
  for (int round = 0; round < 3; ++round) {
    for (int64_t i = 0; i < 100; ++i) kept.push_back(op_add(max, ScriptValue::from_int(i + 1)).value());
    // A big number's payload is dropped too: the cache frees it, and no later
    // value sees its limbs.
    kept.push_back(int_from_bigint(mpz_class(1) << 5000));
    // Dropping every even slot returns those payloads to the recycling cache while the odd slots
    // stay alive. The 2**5000 value lands at index 100, which is even, so it is dropped each
    // round.
    for (size_t i = 0; i < kept.size(); i += 2) kept[i] = ScriptValue();
    for (size_t i = 1; i < kept.size(); i += 2) {
      if (kept[i].is_none()) continue;
      ASSERT_TRUE(kept[i].is_bigint());
    }
    // Clearing drops the survivors, so the next round builds its big ints from payloads freed
    // here.
    kept.clear();
  }
  // For i >= 1 the product is at least 2 * -(2^63 - 1), which is outside int64, so each result is
  // a big int. Comparing against the exact mpz product catches any stale limbs left in a recycled
  // payload.
  for (int64_t i = 1; i <= 40; ++i) {
    const ScriptValue v = op_mul(ScriptValue::from_int(-INT64_MAX), ScriptValue::from_int(i + 1)).value();
    EXPECT_EQ(bigint_of(v), mpz_class(-INT64_MAX) * (i + 1));
  }
  // INT64_MIN - 1 overflows, so the value is a big int created on the main thread and then moved
  // into the worker.
  ScriptValue made = op_sub(ScriptValue::from_int(INT64_MIN), ScriptValue::from_int(1)).value();
  // Dropping the moved value on the worker thread frees its payload there. The worker's next big
  // int, INT64_MAX + 2 = 2^63 + 1, must still come out exact.
  std::thread([dropped = std::move(made)]() mutable {
    dropped = ScriptValue();
    const ScriptValue v = op_add(ScriptValue::from_int(INT64_MAX), ScriptValue::from_int(2)).value();
    EXPECT_EQ(bigint_of(v), mpz_class("9223372036854775809"));
  }).join();
}

#ifndef NDEBUG
// Debug builds stop at an accessor used on a value of another kind, naming
// what it expected and what it found.
TEST(value_test, accessors_check_the_kind) {
  // EXPECT_DEATH runs the statement in a child process and matches its error output against the
  // pattern, which names the kind expected and the kind found.
  EXPECT_DEATH((void)str_of(ScriptValue::from_int(1)), "expected str, found int");
  EXPECT_DEATH((void)seq_of(new_str("a")), "expected list or tuple, found str");
  // list_of rejects a tuple even though seq_of accepts both lists and tuples.
  EXPECT_DEATH((void)list_of(new_tuple({})), "expected list, found tuple");
  EXPECT_DEATH((void)ScriptValue::from_float(1).as_int(), "expected int, found float");
  EXPECT_DEATH((void)mpf_of(new_set({})), "expected mpf, found set");
}
#endif

}  // namespace
}  // namespace jx
