// Equality, ordering and identity.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "jx/compare.h"
#include "jx/mpf.h"
#include "jx/sym.h"
#include "jx/text.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace test;

// kInf and kNaN feed the float rows: value_eq treats NaN as unequal even to itself, op_lt and
// op_le answer false for a float NaN, and compare_values fails with an "nan" unsupported error.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Wraps a named symbol as a script value, so Expr operands can sit in the same case tables as
// ints, floats and strings.
ScriptValue sym(const char* name) { return sym_value(SymExpr::symbol(name)); }

// Puts the thread's working precision back.
struct PrecisionGuard {
  // The member initialiser runs before the constructor body, so the thread's old precision is
  // saved before set_precision_bits changes it.
  uint64_t saved = working_precision();
  explicit PrecisionGuard(uint64_t bits) { set_precision_bits(bits); }
  // The destructor restores the saved precision even when an ASSERT returns early from the test.
  ~PrecisionGuard() { set_precision_bits(saved); }
};

// An mpf holding the decimal text at `bits` (made above 53 bits).
ScriptValue mpf(const char* text, uint64_t bits = 200) {
  // The decimal text is rounded at `bits` bits. At the default 200,
  // "0.1000000000000000000000000001" keeps digits that a double would lose.
  return new_mpf(parse_decimal_bigfloat(text, bits));
}

// One value_eq row. The loop checks every row in both argument orders, so each listed result must
// hold symmetrically.
struct EqCase {
  const char* what;
  ScriptValue a, b;
  bool equal;
};

TEST(compare_test, value_eq) {
  // The same function value sits on both sides of its row, and the row still expects it to be
  // unequal.
  const ScriptValue fn = new_function([](ArgSpan) -> ScriptResult { return ScriptValue(); });
  // One list value sits on both sides of its row, so the row checks that a list equals itself.
  const ScriptValue shared = list({I(1)});
  // Numbers compare by value across kinds: bool, int, big int, float, Fraction, complex and Expr
  // numbers. Containers and strings equal only their own kind, so [1] and (1,) differ. For
  // example, the int 2**53+1 meets the float as its nearest double, 2**53, and is equal. The big
  // int 2**64+1 is compared exactly and is unequal to 2.0**64. Strings against numbers give false,
  // not an error.
  const EqCase cases[] = {
      {"None == None", ScriptValue(), ScriptValue(), true},
      {"None == 0", ScriptValue(), I(0), false},
      {"True == 1", B(true), I(1), true},
      {"True == 1.0", B(true), F(1.0), true},
      {"1 == True", I(1), B(true), true},
      {"int 2**53+1 meets the float as its nearest double", I((int64_t{1} << 53) + 1), F(9007199254740992.0), true},
      {"big int 2**64 + 1 meets a float exactly", int_from_bigint((mpz_class(1) << 64) + 1), F(18446744073709551616.0), false},
      {"big int 2**64 == float 2**64", pow2(64), F(18446744073709551616.0), true},
      {"nan != nan", F(kNaN), F(kNaN), false},
      {"0.0 == -0.0", F(0.0), F(-0.0), true},
      {"Fraction(1, 2) == 0.5", frac(1, 2), F(0.5), true},
      {"Fraction(1, 3) != 0.333...", frac(1, 3), F(1.0 / 3), false},
      {"Fraction(2, 1) == 2", frac(2, 1), I(2), true},
      {"Fraction == nan", frac(1, 2), F(kNaN), false},
      {"Fraction == 'a' (no error)", frac(1, 2), S("a"), false},
      {"complex(1, 0) == 1", ScriptValue::from_complex(1, 0), I(1), true},
      {"complex(1, -0.0) == 1.0", ScriptValue::from_complex(1, -0.0), F(1), true},
      {"complex(nan, 0) != itself", ScriptValue::from_complex(kNaN, 0), ScriptValue::from_complex(kNaN, 0), false},
      {"complex == 'x'", ScriptValue::from_complex(1, 0), S("x"), false},
      {"'ab' == 'ab'", S("ab"), S("ab"), true},
      {"'ab' != 'abc'", S("ab"), S("abc"), false},
      {"[1, 2] == [1, 2.0]", list({I(1), I(2)}), list({I(1), F(2)}), true},
      {"[1] != (1,)", list({I(1)}), tuple({I(1)}), false},
      {"[nan] != the same list", list({F(kNaN)}), list({F(kNaN)}), false},
      {"a list equals itself", shared, shared, true},
      {"(1, 'a') == (1, 'a')", tuple({I(1), S("a")}), tuple({I(1), S("a")}), true},
      {"{1, 2} == {2, 1}", set({I(1), I(2)}), set({I(2), I(1)}), true},
      {"{1, 2} != {1}", set({I(1), I(2)}), set({I(1)}), false},
      {"{1: 2} == {1: 2.0}", new_dict({{I(1), I(2)}}), new_dict({{I(1), F(2)}}), true},
      {"dict order does not matter", new_dict({{I(1), I(2)}, {S("a"), I(3)}}), new_dict({{S("a"), I(3)}, {I(1), I(2)}}), true},
      {"dicts of different values", new_dict({{I(1), I(2)}}), new_dict({{I(1), I(3)}}), false},
      {"a function never equals itself", fn, fn, false},
      {"Expr x == Expr x", sym("x"), sym("x"), true},
      {"Expr x != Expr y", sym("x"), sym("y"), false},
      {"Expr 2 == int 2", sym_value(SymExpr::number(Rational::from_int(2))), I(2), true},
      {"Expr 1/2 == 0.5", sym_value(SymExpr::number(Rational::from_ints(1, 2))), F(0.5), true},
      {"Expr x != 'x'", sym("x"), S("x"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(value_eq(c.a, c.b), c.equal);
    // Swapping the arguments checks symmetry. A rule that held in only one order would fail here.
    EXPECT_EQ(value_eq(c.b, c.a), c.equal);
  }
}

TEST(compare_test, value_eq_of_polys) {
  auto gen = std::make_shared<const std::string>("x");
  // Builds a Poly from coefficients, a generator name and an optional shared expression list.
  // Passing nullptr leaves the list absent.
  auto poly = [&](std::vector<Rational> cs, const char* g, std::shared_ptr<const std::vector<SymExpr>> e = nullptr) {
    return poly_value(Poly{std::move(cs), std::make_shared<const std::string>(g), std::move(e)});
  };
  const Rational one = Rational::from_int(1), two = Rational::from_int(2);
  const auto exprs = std::make_shared<const std::vector<SymExpr>>(std::vector<SymExpr>{SymExpr::pi()});
  // Poly equality needs the same coefficients and the same generator name. A shorter coefficient
  // list or a different name makes the values unequal.
  EXPECT_TRUE(value_eq(poly({one, two}, "x"), poly({one, two}, "x")));
  EXPECT_FALSE(value_eq(poly({one, two}, "x"), poly({one, two}, "y")));
  EXPECT_FALSE(value_eq(poly({one, two}, "x"), poly({one}, "x")));
  EXPECT_FALSE(value_eq(poly({one}, "x", exprs), poly({one}, "x")));  // one list absent
  EXPECT_TRUE(value_eq(poly({one}, "x", exprs), poly({one}, "x", exprs)));
  // The expression lists are compared by content: a separately built list holding pi still
  // compares equal.
  EXPECT_TRUE(value_eq(poly({one}, "x", exprs),
                       poly({one}, "x", std::make_shared<const std::vector<SymExpr>>(std::vector<SymExpr>{SymExpr::pi()}))));
  EXPECT_FALSE(value_eq(poly({one}, "x"), I(1)));  // a Poly equals only a Poly
  EXPECT_FALSE(value_eq(I(1), poly({one}, "x")));
}

// sym_equal compares trees node by node, with no reordering or simplification. So x+y and y+x
// differ, and the node kind (add or mul) and the function kind (Sin or Cos) both count.
TEST(compare_test, sym_equal_is_structural) {
  const SymExpr x = SymExpr::symbol("x"), y = SymExpr::symbol("y");
  EXPECT_TRUE(sym_equal(SymExpr::add_node({x, y}), SymExpr::add_node({x, y})));
  EXPECT_FALSE(sym_equal(SymExpr::add_node({x, y}), SymExpr::add_node({y, x})));  // no reordering
  EXPECT_FALSE(sym_equal(SymExpr::add_node({x, y}), SymExpr::mul_node({x, y})));
  EXPECT_TRUE(sym_equal(SymExpr::function_node(FunctionKind::Sin, x), SymExpr::function_node(FunctionKind::Sin, x)));
  EXPECT_FALSE(sym_equal(SymExpr::function_node(FunctionKind::Sin, x), SymExpr::function_node(FunctionKind::Cos, x)));
  EXPECT_TRUE(sym_equal(SymExpr::pi(), SymExpr::pi()));
  EXPECT_FALSE(sym_equal(SymExpr::pi(), SymExpr::e()));
  EXPECT_TRUE(sym_equal(SymExpr::pow_node(x, SymExpr::number(Rational::from_int(2))),
                        SymExpr::pow_node(x, SymExpr::number(Rational::from_int(2)))));
}

// Rows with expected Unordered are error rows. For those, `error` holds the exact ScriptError that
// compare_values must return.
struct OrderCase {
  const char* what;
  ScriptValue a, b;
  Ordering expected;  // Unordered: an error is expected
  ScriptError error;
};

TEST(compare_test, compare_values) {
  const ScriptError nan = unsupported_error("nan");
  const ScriptError not_supported = type_error("'<' not supported");
  // compare_values gives a three-way order and fails where value_eq would just answer false. It
  // fails for NaN, for kinds without an order (None, complex, sets) and for mixed kinds. Lists and
  // tuples compare item by item and then by length, so [1, 2] is Less than [1, 2, 0]. A bad item
  // pair, as in [1, 'a'] against [1, 2], surfaces that item's error. A Fraction against a str
  // fails with unsupported_operand("<") rather than the generic message. Strings order by code
  // point, so 'é' sorts above 'z'.
  const OrderCase cases[] = {
      {"1 < 2", I(1), I(2), Ordering::Less, {}},
      {"True == 1", B(true), I(1), Ordering::Equal, {}},
      {"2**70 > 1.5", pow2(70), F(1.5), Ordering::Greater, {}},
      {"2**70 < inf", pow2(70), F(kInf), Ordering::Less, {}},
      {"Fraction(1, 3) > 0.3333333333333333", frac(1, 3), F(0.3333333333333333), Ordering::Greater, {}},
      {"1.0 == 1", F(1.0), I(1), Ordering::Equal, {}},
      {"'a' < 'b'", S("a"), S("b"), Ordering::Less, {}},
      {"'ab' > 'a'", S("ab"), S("a"), Ordering::Greater, {}},
      {"'é' > 'z' (code point order)", S("\xc3\xa9"), S("z"), Ordering::Greater, {}},
      {"[1, 2] < [1, 2, 0]", list({I(1), I(2)}), list({I(1), I(2), I(0)}), Ordering::Less, {}},
      {"(1, 'b') > (1, 'a')", tuple({I(1), S("b")}), tuple({I(1), S("a")}), Ordering::Greater, {}},
      {"[1, 1.0] == [1, 1]", list({I(1), F(1.0)}), list({I(1), I(1)}), Ordering::Equal, {}},
      {"nan vs 1.0", F(kNaN), F(1.0), Ordering::Unordered, nan},
      {"1 vs nan", I(1), F(kNaN), Ordering::Unordered, nan},
      {"Fraction vs nan", frac(1, 2), F(kNaN), Ordering::Unordered, nan},
      {"2**70 vs nan", pow2(70), F(kNaN), Ordering::Unordered, nan},
      {"Fraction vs 'a'", frac(1, 2), S("a"), Ordering::Unordered, unsupported_operand("<")},
      {"[1, 'a'] vs [1, 2]", list({I(1), S("a")}), list({I(1), I(2)}), Ordering::Unordered, not_supported},
      {"None vs None", ScriptValue(), ScriptValue(), Ordering::Unordered, not_supported},
      {"'a' vs 1", S("a"), I(1), Ordering::Unordered, not_supported},
      {"[1] vs (1,)", list({I(1)}), tuple({I(1)}), Ordering::Unordered, not_supported},
      {"complex vs complex", ScriptValue::from_complex(1, 0), ScriptValue::from_complex(2, 0), Ordering::Unordered, not_supported},
      {"{1} vs {1}", set({I(1)}), set({I(1)}), Ordering::Unordered, not_supported},
      {"Expr x vs 1", sym("x"), I(1), Ordering::Unordered, type_error("Cannot convert expression to float")},
      {"Expr 2 > 1.5", sym_value(SymExpr::number(Rational::from_int(2))), F(1.5), Ordering::Greater, {}},
      {"Expr 2 vs None", sym_value(SymExpr::number(Rational::from_int(2))), ScriptValue(), Ordering::Unordered,
       type_error("a number is required")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = compare_values(c.a, c.b);
    if (c.expected == Ordering::Unordered) {
      // ASSERT stops the whole test if a call wrongly succeeds, so r.error() is never read from a
      // success value.
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error(), c.error);
    } else {
      ASSERT_TRUE(r.ok()) << error_debug_text(r.error());
      EXPECT_EQ(*r, c.expected);
    }
  }
}

struct LtCase {
  const char* what;
  ScriptValue a, b;
  // Either operator can be -1 independently. Both then share the single `error` field, so a row
  // can expect only one message.
  int lt, le;  // 0 false, 1 true, -1 the error below
  ScriptError error;
};

TEST(compare_test, op_lt_and_op_le) {
  // Unlike compare_values, op_lt and op_le answer false for a float NaN against a float. An int
  // beyond 64 bits against NaN still fails. For sets the operators test subsets: {1} < {1, 2}
  // holds, {1} <= {1} holds, and {1, 3} against {1, 2} is false both ways because neither contains
  // the other.
  const LtCase cases[] = {
      {"1 < 2", I(1), I(2), 1, 1, {}},
      {"2 < 2", I(2), I(2), 0, 1, {}},
      {"1.5 < 2", F(1.5), I(2), 1, 1, {}},
      {"nan < 1.0", F(kNaN), F(1.0), 0, 0, {}},
      {"1.0 < nan", F(1.0), F(kNaN), 0, 0, {}},
      {"True < 2.5", B(true), F(2.5), 1, 1, {}},
      // An int meets a float as its nearest double: 2**53 + 1 becomes 2**53.
      {"2**53+1 <= 2.0**53", I((int64_t{1} << 53) + 1), F(9007199254740992.0), 0, 1, {}},
      {"2**64 + 1 > 2.0**64 (big ints exactly)", int_from_bigint((mpz_class(1) << 64) + 1), F(18446744073709551616.0), 0, 0, {}},
      {"2.0**64 < 2**64 + 1", F(18446744073709551616.0), int_from_bigint((mpz_class(1) << 64) + 1), 1, 1, {}},
      {"-inf < -2**70", F(-kInf), int_from_bigint(-(mpz_class(1) << 70)), 1, 1, {}},
      {"2**70 < nan fails", pow2(70), F(kNaN), -1, -1, unsupported_error("nan")},
      {"Fraction(1, 3) < 0.34", frac(1, 3), F(0.34), 1, 1, {}},
      {"'a' < 'b'", S("a"), S("b"), 1, 1, {}},
      {"'a' < 1", S("a"), I(1), -1, -1, type_error("'<' not supported")},
      {"{1} < {1, 2}", set({I(1)}), set({I(1), I(2)}), 1, 1, {}},
      {"{1} < {1}", set({I(1)}), set({I(1)}), 0, 1, {}},
      {"{1, 3} < {1, 2}", set({I(1), I(3)}), set({I(1), I(2)}), 0, 0, {}},
      {"[1] < [1, 0]", list({I(1)}), list({I(1), I(0)}), 1, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto lt = op_lt(c.a, c.b);
    auto le = op_le(c.a, c.b);
    if (c.lt < 0) {
      ASSERT_FALSE(lt.ok());
      EXPECT_EQ(lt.error(), c.error);
    } else {
      ASSERT_TRUE(lt.ok()) << error_debug_text(lt.error());
      EXPECT_EQ(*lt, c.lt == 1);
    }
    if (c.le < 0) {
      ASSERT_FALSE(le.ok());
      EXPECT_EQ(le.error(), c.error);
    } else {
      ASSERT_TRUE(le.ok()) << error_debug_text(le.error());
      EXPECT_EQ(*le, c.le == 1);
    }
  }
  // A set against a non-set names the operator.
  EXPECT_EQ(op_lt(set({I(1)}), list({I(1)})).error(), unsupported_operand("<"));
  EXPECT_EQ(op_le(set({I(1)}), list({I(1)})).error(), unsupported_operand("<="));
  // The error is the same whichever side holds the set, so it does not depend on operand order.
  EXPECT_EQ(op_lt(list({I(1)}), set({I(1)})).error(), unsupported_operand("<"));
  EXPECT_EQ(op_le(list({I(1)}), set({I(1)})).error(), unsupported_operand("<="));
}

// With an mpf operand both orderings compare at full working precision, so
// they always agree: never b < a and a <= b together.
TEST(compare_test, mpf_orderings_agree) {
  // 200 bits is well above 53, so the strings below keep digits that a double drops.
  PrecisionGuard prec(200);
  // a and b differ only below double precision: both round to 0.1.
  const ScriptValue a = mpf("0.1000000000000000000000000001");
  const ScriptValue b = mpf("0.1");
  // This checks the premise: if the two did not round to the same double, the strict results below
  // would not show full-precision comparison.
  ASSERT_EQ(to_float(a).value(), to_float(b).value());
  EXPECT_TRUE(op_lt(b, a).value());
  EXPECT_FALSE(op_le(a, b).value());
  EXPECT_TRUE(op_le(b, a).value());
  EXPECT_FALSE(op_lt(a, b).value());
  // Against a float and an int as well.
  const ScriptValue third = mpf("0.33333333333333333333333333");
  EXPECT_FALSE(op_le(third, F(1.0 / 3)).value());  // 1/3 as a double lies below
  EXPECT_TRUE(op_lt(F(1.0 / 3), third).value());
  const ScriptValue near_one = mpf("1.00000000000000000000000001");
  // near_one exceeds 1 by about 1e-26, which a double cannot hold. At full precision it is
  // strictly greater, so op_le(near_one, 1) is false.
  EXPECT_FALSE(op_le(near_one, I(1)).value());
  EXPECT_TRUE(op_lt(I(1), near_one).value());
  EXPECT_TRUE(op_le(I(1), near_one).value());
  // Unordered is false for both, not an error.
  const ScriptValue mnan = mpf("nan");
  // An mpf NaN, or a str against an mpf, is unordered, and op_lt and op_le report that as false.
  EXPECT_FALSE(op_lt(mnan, I(1)).value());
  EXPECT_FALSE(op_le(mnan, I(1)).value());
  EXPECT_FALSE(op_lt(a, S("x")).value());
  EXPECT_FALSE(op_le(a, S("x")).value());
  // The general ordering reports what it cannot order.
  EXPECT_EQ(compare_values(mnan, I(1)).error(), unsupported_error("nan or not a number"));
  EXPECT_EQ(compare_values(a, S("x")).error(), unsupported_error("nan or not a number"));
  // b lies below a at full precision, so the three-way order agrees with op_lt(b, a).
  EXPECT_EQ(compare_values(b, a).value(), Ordering::Less);
}

TEST(compare_test, mpf_equality) {
  PrecisionGuard prec(200);
  // mpf equality is exact: 0.5 and 2 are exactly representable, so they match a float and an int
  // in both orders.
  EXPECT_TRUE(value_eq(mpf("0.5"), F(0.5)));
  EXPECT_TRUE(value_eq(F(0.5), mpf("0.5")));
  EXPECT_TRUE(value_eq(mpf("2"), I(2)));
  EXPECT_FALSE(value_eq(mpf("0.1"), F(0.1)));  // 0.1 as a double is not 1/10
  EXPECT_FALSE(value_eq(mpf("nan"), mpf("nan")));
  EXPECT_FALSE(value_eq(mpf("1"), S("1")));
  EXPECT_FALSE(value_eq(S("1"), mpf("1")));
  // mpf_compare returns Unordered for a complex operand, even one whose imaginary part is zero,
  // rather than an error.
  EXPECT_EQ(mpf_compare(mpf("1"), ScriptValue::from_complex(1, 0)), Ordering::Unordered);
}

TEST(compare_test, is_same) {
  const ScriptValue l = list({});
  const ScriptValue s = S("abc");
  const ScriptValue f = F(1.5);
  const ScriptValue fr = frac(1, 2);
  EXPECT_TRUE(is_same(ScriptValue(), ScriptValue()));
  EXPECT_TRUE(is_same(B(true), B(true)));
  EXPECT_FALSE(is_same(B(true), I(1)));
  // The boundaries show which ints are shared: 256 and -5 are the same object each time they are
  // made; 257 and -6 are not.
  EXPECT_TRUE(is_same(I(256), I(256)));
  EXPECT_FALSE(is_same(I(257), I(257)));
  EXPECT_TRUE(is_same(I(-5), I(-5)));
  EXPECT_FALSE(is_same(I(-6), I(-6)));
  // The same float or Fraction variable passed twice is still not reported as identical.
  EXPECT_FALSE(is_same(f, f));
  EXPECT_FALSE(is_same(fr, fr));
  // clone_value of a list yields the same object. A newly built empty list does not.
  EXPECT_TRUE(is_same(l, clone_value(l)));
  EXPECT_FALSE(is_same(l, list({})));
  // A string is identical to itself but not to an equal string built separately.
  EXPECT_TRUE(is_same(s, s));
  EXPECT_FALSE(is_same(s, S("abc")));
}

}  // namespace
}  // namespace jx
