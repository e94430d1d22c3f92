// Set operators on lists, sets and dicts, and the operand pairings.
#include <gtest/gtest.h>

#include "jx/ops.h"
#include "jx/text.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace test;


// A null repr marks a pairing set_binary_op does not handle, where it returns an empty optional
// rather than an error.
struct SetCase {
  const char* what;
  ScriptValue a, b;
  ArithOp op;
  const char* repr;  // nullptr: not applicable
};

TEST(set_ops_test, set_binary_op) {
  // Lists are collected into sets, so duplicates drop out; 1 and 1.0 count as one element, keeping
  // the first seen, and dict | dict takes the right side's value for a shared key.
  const SetCase cases[] = {
      {"[1, 2, 2] | [2, 3]", list({I(1), I(2), I(2)}), list({I(2), I(3)}), ArithOp::Or, "{1, 2, 3}"},
      {"[1, 2, 3] - [2]", list({I(1), I(2), I(3)}), list({I(2)}), ArithOp::Sub, "{1, 3}"},
      {"{1, 2} - [1]", set({I(1), I(2)}), list({I(1)}), ArithOp::Sub, "{2}"},
      {"[1] - {1.0}", list({I(1)}), set({F(1.0)}), ArithOp::Sub, "set()"},
      {"[1, 1.0] | []", list({I(1), F(1.0)}), list({}), ArithOp::Or, "{1}"},
      {"{'b'} | {'a', 'b'}", set({S("b")}), set({S("a"), S("b")}), ArithOp::Or, "{'b', 'a'}"},
      {"dict | dict", dict({{S("a"), I(1)}, {S("b"), I(2)}}), dict({{S("b"), I(3)}, {S("c"), I(4)}}), ArithOp::Or,
       "{'a': 1, 'b': 3, 'c': 4}"},
      {"dict - dict", dict({{S("a"), I(1)}}), dict({{S("a"), I(1)}}), ArithOp::Sub, nullptr},
      {"list | tuple", list({I(1)}), new_tuple({I(2)}), ArithOp::Or, nullptr},
      {"dict | list", dict({}), list({}), ArithOp::Or, nullptr},
      {"int | int", I(1), I(2), ArithOp::Or, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = set_binary_op(c.a, c.b, c.op);
    if (!c.repr) {
      // Not applicable means no result at all, not a failed one.
      EXPECT_FALSE(r.has_value());
      continue;
    }
    ASSERT_TRUE(r.has_value());
    // The optional holds a ScriptResult, which must also succeed.
    ASSERT_TRUE(r->ok());
    EXPECT_EQ(value_repr(r->value()), c.repr);
    // Only dict | dict keeps its operand's kind; every other accepted pairing yields a set.
    if (!c.a.is_dict()) {
      EXPECT_TRUE(r->value().is_set());
    }
  }
}

TEST(set_ops_test, pairings) {
  // A bool pairs with a big integer as 0 or 1; here True becomes 1.
  auto bp = bigint_pair(pow2(70), B(true));
  ASSERT_TRUE(bp);
  EXPECT_EQ(bp->first, mpz_class(1) << 70);
  EXPECT_EQ(bp->second, 1);
  // A float does not pair with a big integer.
  EXPECT_FALSE(bigint_pair(pow2(70), F(1.5)));
  // Two small ints give no pair, since neither side is a big integer.
  EXPECT_FALSE(bigint_pair(I(1), I(2)));

  auto rp = rational_pair(frac(1, 2), I(2));
  ASSERT_TRUE(rp);
  EXPECT_EQ(rp->first, Rational::from_ints(1, 2));
  EXPECT_EQ(rp->second, Rational::from_int(2));
  // A float does not pair with a Fraction here.
  EXPECT_FALSE(rational_pair(frac(1, 2), F(0.5)));
  EXPECT_FALSE(rational_pair(I(1), I(2)));

  // Both sides come out as floats, and the Fraction may be on either side, as the row below shows.
  auto fp = fraction_float_pair(frac(1, 2), F(0.5));
  ASSERT_TRUE(fp);
  EXPECT_EQ(fp->first.as_float(), 0.5);
  EXPECT_EQ(fp->second.as_float(), 0.5);
  EXPECT_TRUE(fraction_float_pair(F(0.25), frac(1, 3)));
  // An int with a Fraction is not this pairing.
  EXPECT_FALSE(fraction_float_pair(frac(1, 2), I(1)));
  EXPECT_FALSE(fraction_float_pair(F(1), F(2)));

  // The Fraction 1/4 becomes the complex 0.25 + 0j.
  auto cp = complex_pair(ScriptValue::from_complex(1, 2), frac(1, 4));
  ASSERT_TRUE(cp);
  EXPECT_EQ(cp->second.re, 0.25);
  EXPECT_EQ(cp->second.im, 0.0);
  EXPECT_FALSE(complex_pair(ScriptValue::from_complex(1, 2), S("x")));
  mpz_class huge;
  mpz_ui_pow_ui(huge.get_mpz_t(), 10, 400);
  // 10**400 is beyond the largest double, so the int cannot become a complex part.
  EXPECT_FALSE(complex_pair(ScriptValue::from_complex(1, 2), int_from_bigint(huge)));  // the Overflow is dropped
  EXPECT_FALSE(complex_pair(I(1), F(2)));

  // INT64_MIN - 1 does not fit in int64 and is promoted to a big integer instead of wrapping.
  EXPECT_EQ(value_repr(int_sub_exact(INT64_MIN, 1)), "-9223372036854775809");
  EXPECT_TRUE(int_sub_exact(INT64_MIN, 1).is_bigint());
  EXPECT_TRUE(int_sub_exact(5, 7).is_int());

  const ScriptValue whole = fraction_value(Rational::from_int(2));
  // A whole Fraction is not folded to an int.
  EXPECT_TRUE(whole.is_fraction());  // stays a Fraction with denominator 1
}

}  // namespace
}  // namespace jx
