// Numeric conversions, exact comparison, the engine bridges and the loop
// protocol.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "jx/bridge.h"
#include "jx/coerced.h"
#include "jx/convert.h"
#include "jx/sym.h"
#include "jx/text.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace test;

// Tests the numeric conversion helpers, exact comparison across number kinds, the JSON and input
// bridges, and the iteration helpers, each case building its values with the test support
// constructors. A successful call is read through value() and a failure through error(), which is
// compared with the exact error the helper should produce. to_i64 and to_float report a failure as
// an error, while to_complex and to_rational report it as an empty optional. kInf and kNaN supply
// the non-finite doubles for the float, fraction and comparison cases.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();


TEST(convert_test, to_i64) {
  EXPECT_EQ(to_i64(ScriptValue::from_bool(true)).value(), 1);
  EXPECT_EQ(to_i64(ScriptValue::from_int(-5)).value(), -5);
  // A float is refused even when it holds a whole number, so only bools and integers convert.
  EXPECT_EQ(to_i64(ScriptValue::from_float(2.0)).error(), type_error("an integer is required"));
  // 2^70 needs more than 64 bits, so it is rejected rather than wrapped or truncated.
  EXPECT_EQ(to_i64(pow2(70)).error(), unsupported_error("an integer beyond 64 bits"));
}

TEST(convert_test, to_float) {
  EXPECT_EQ(to_float(frac(1, 3)).value(), 0.3333333333333333);
  // 2^70 is a power of two, so the double holds it exactly.
  EXPECT_EQ(to_float(pow2(70)).value(), 1180591620717411303424.0);
  // 2^53 + 1 rounds to even, not truncated.
  EXPECT_EQ(to_float(big("9007199254740993")).value(), 9007199254740992.0);
  // 2^53 + 3 lies halfway between 2^53 + 2 and 2^53 + 4; the tie goes to the even mantissa, 2^53 +
  // 4.
  EXPECT_EQ(to_float(big("9007199254740995")).value(), 9007199254740996.0);
  mpz_class ten400;
  mpz_ui_pow_ui(ten400.get_mpz_t(), 10, 400);
  // 10^400 is beyond the largest finite double (about 1.8e308), so the result is an overflow
  // error, not infinity.
  EXPECT_EQ(to_float(int_from_bigint(ten400)).error(), overflow_error());
  // A free symbol has no numeric value, while the closed expression 2*pi on the next line
  // evaluates to a double.
  EXPECT_EQ(to_float(sym_value(SymExpr::symbol("x"))).error(), type_error("Cannot convert expression to float"));
  EXPECT_EQ(to_float(sym_value(SymExpr::mul_node({SymExpr::number(Rational::from_int(2)), SymExpr::pi()}))).value(),
            6.283185307179586);
  // A complex value is refused even when its imaginary part is zero.
  EXPECT_EQ(to_float(ScriptValue::from_complex(1, 0)).error(), type_error("a number is required"));
  EXPECT_EQ(to_float(new_str("1")).error(), type_error("a number is required"));
}

TEST(convert_test, fraction_to_float_is_correctly_rounded_down_to_subnormals) {
  // 1/3 * 2^-1070 lies among subnormals: one correct rounding, no double rounding.
  mpz_class den(3);
  den <<= 1070;
  const double expected = std::ldexp(1.0, -1070) / 3.0;  // subnormal division is correctly rounded
  EXPECT_EQ(to_float(fraction_value(Rational(mpz_class(1), den))).value(), expected);
  // Exactly half the smallest subnormal ties to zero; a hair above rounds up.
  mpz_class half_min(1);
  half_min <<= 1075;
  // 2^-1075 is exactly half of the smallest subnormal 2^-1074; the tie goes to the even neighbour,
  // zero.
  EXPECT_EQ(to_float(fraction_value(Rational(mpz_class(1), half_min))).value(), 0.0);
  // 1/(2^1075 - 1) is a little more than half of 2^-1074, so it rounds up to 2^-1074, which prints
  // as 5e-324; the next line shows the sign is kept.
  EXPECT_EQ(to_float(fraction_value(Rational(mpz_class(1), half_min - 1))).value(), 5e-324);
  EXPECT_EQ(to_float(fraction_value(Rational(mpz_class(-1), half_min - 1))).value(), -5e-324);
}

TEST(convert_test, to_complex_and_to_rational) {
  EXPECT_FALSE(to_complex(new_str("x")));
  mpz_class ten400;
  mpz_ui_pow_ui(ten400.get_mpz_t(), 10, 400);
  EXPECT_FALSE(to_complex(int_from_bigint(ten400)));  // the Overflow is dropped
  auto c = to_complex(ScriptValue::from_int(3));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->re, 3.0);
  EXPECT_EQ(c->im, 0.0);
  // to_rational refuses a float even when it is exactly representable, such as 0.5.
  EXPECT_FALSE(to_rational(ScriptValue::from_float(0.5)));
  EXPECT_EQ(*to_rational(ScriptValue::from_bool(true)), Rational::from_int(1));
  // The stored fraction is reduced, so 6/4 compares equal to 3/2.
  EXPECT_EQ(*to_rational(frac(6, 4)), Rational::from_ints(3, 2));
}

TEST(convert_test, fraction_from_float) {
  // The double nearest 0.1 is exactly 3602879701896397 / 2^55, which is the ratio
  // fraction_from_float yields.
  EXPECT_EQ(fraction_from_float(0.1).value(),
            Rational(mpz_class(3602879701896397), mpz_class("36028797018963968", 10)));
  // Negative zero gives the zero Rational, so its sign is lost.
  EXPECT_EQ(fraction_from_float(-0.0).value(), Rational());
  EXPECT_EQ(fraction_from_float(1e300).value().to_double(), 1e300);
  // The smallest subnormal converts exactly to 1 / 2^1074.
  EXPECT_EQ(fraction_from_float(5e-324).value(), Rational(mpz_class(1), mpz_class(1) << 1074));
  EXPECT_EQ(fraction_from_float(-2.5).value(), Rational::from_ints(-5, 2));
  // NaN fails with a value error and either infinity fails with an overflow error, so only finite
  // doubles have a Fraction.
  EXPECT_EQ(fraction_from_float(kNaN).error(), value_error("cannot convert NaN to integer ratio"));
  EXPECT_EQ(fraction_from_float(-kInf).error(), overflow_error());
}

TEST(convert_test, int_from_bigint_normalises) {
  // -2^63 still fits in int64 and stays a small int, while +2^63 does not and becomes a big int;
  // zero is a small int.
  EXPECT_TRUE(int_from_bigint(-(mpz_class(1) << 63)).is_int());
  EXPECT_TRUE(int_from_bigint(mpz_class(1) << 63).is_bigint());
  EXPECT_TRUE(int_from_bigint(mpz_class(0)).is_int());
}

TEST(convert_test, exact_cmp) {
  struct Case {
    const char* what;
    ScriptValue a, b;
    Ordering expected;
  };
  mpz_class ten30;
  mpz_ui_pow_ui(ten30.get_mpz_t(), 10, 30);
  // The double 0.3333333333333333 is slightly below 1/3, so the fraction compares Greater. The
  // last case shows the comparison is exact: 2^53 + 1 is Greater than 2^53 even though to_float
  // rounds it to 2^53. NaN is Unordered from either side.
  const Case cases[] = {
      {"1/3 vs 0.3333333333333333", frac(1, 3), ScriptValue::from_float(0.3333333333333333), Ordering::Greater},
      {"10**30 vs inf", int_from_bigint(ten30), ScriptValue::from_float(kInf), Ordering::Less},
      {"10**30 vs -inf", int_from_bigint(ten30), ScriptValue::from_float(-kInf), Ordering::Greater},
      {"1/2 vs nan", frac(1, 2), ScriptValue::from_float(kNaN), Ordering::Unordered},
      {"nan vs 1/2", ScriptValue::from_float(kNaN), frac(1, 2), Ordering::Unordered},
      {"inf vs 2**70", ScriptValue::from_float(kInf), pow2(70), Ordering::Greater},
      {"2**70 vs 2.0**70", pow2(70), ScriptValue::from_float(1180591620717411303424.0), Ordering::Equal},
      {"2**53+1 vs 2.0**53", big("9007199254740993"), ScriptValue::from_float(9007199254740992.0), Ordering::Greater},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(exact_cmp(c.a, c.b).value(), c.expected);
  }
  // A non-number operand makes the comparison a type error rather than an ordering.
  EXPECT_EQ(exact_cmp(frac(1, 2), new_str("a")).error(), type_error("unsupported operand for <"));
}

TEST(convert_test, value_to_json) {
  struct Case {
    const char* what;
    ScriptValue v;
    const char* json;
  };
  auto fn = new_function([](ArgSpan) -> ScriptResult { return ScriptValue(); });
  // A non-finite float becomes null, even inside a complex object. A function also becomes null,
  // and -0.0 loses its sign. An int key and a str key that both print as "1" share one JSON key,
  // and the later one wins. Expressions with a numeric value become numbers, others their text.
  // The Poly coefficients are listed lowest degree first, so {1, 2} prints as "2*x + 1".
  const Case cases[] = {
      {"2**70", pow2(70), "1180591620717411303424"},
      {"0.1", ScriptValue::from_float(0.1), "0.1"},
      {"-0.0", ScriptValue::from_float(-0.0), "0.0"},
      {"1e16", ScriptValue::from_float(1e16), "1e+16"},
      {"1e15", ScriptValue::from_float(1e15), "1000000000000000.0"},
      {"123.0", ScriptValue::from_float(123.0), "123.0"},
      {"1e-7", ScriptValue::from_float(1e-7), "1e-7"},
      {"0.00001", ScriptValue::from_float(0.00001), "0.00001"},
      {"1.5e300", ScriptValue::from_float(1.5e300), "1.5e+300"},
      {"nan", ScriptValue::from_float(kNaN), "null"},
      {"complex(1, inf)", ScriptValue::from_complex(1, kInf), "{\"re\":1.0,\"im\":null}"},
      {"Fraction 1/4", frac(1, 4), "0.25"},
      {"dict {1: 'a', '1': 'b'}", new_dict({{ScriptValue::from_int(1), new_str("a")}, {new_str("1"), new_str("b")}}),
       "{\"1\":\"b\"}"},
      {"tuple", new_tuple({ScriptValue(), ScriptValue::from_bool(true), new_str("x\n")}), "[null,true,\"x\\n\"]"},
      {"set", new_set({ScriptValue::from_int(-3)}), "[-3]"},
      {"function", fn, "null"},
      {"Expr 2*pi", sym_value(SymExpr::mul_node({SymExpr::number(Rational::from_int(2)), SymExpr::pi()})),
       "6.283185307179586"},
      {"Expr x", sym_value(SymExpr::symbol("x")), "\"x\""},
      {"Poly", poly_value(Poly{{Rational::from_int(1), Rational::from_int(2)}, std::make_shared<const std::string>("x"), nullptr}),
       "\"2*x + 1\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(json::write(value_to_json(c.v)), c.json);
  }
  // Beyond the 4300-digit limit a big int is null.
  mpz_class ten4300;
  mpz_ui_pow_ui(ten4300.get_mpz_t(), 10, 4300);
  EXPECT_EQ(json::write(value_to_json(int_from_bigint(ten4300))), "null");
}

TEST(convert_test, input_to_value) {
  EdgeList edges{{"A", "B", std::nullopt}, {"B", "C", 2.5}};
  // An edge whose weight is absent becomes a 2-tuple and one with a weight becomes a 3-tuple;
  // matrix entries come back as floats.
  EXPECT_EQ(value_repr(input_to_value(coerced_value<CoercedKind::Edges>(edges))),
            "[('A', 'B'), ('B', 'C', 2.5)]");
  EXPECT_EQ(value_repr(input_to_value(coerced_value<CoercedKind::Matrix>(Matrix{{1, 2}, {3, 4}}))),
            "[[1.0, 2.0], [3.0, 4.0]]");
  EXPECT_EQ(value_repr(input_to_value(coerced_value<CoercedKind::Number>(70.0))), "70.0");
  EXPECT_EQ(value_repr(input_to_value(coerced_value<CoercedKind::Integer>(int64_t{3}))), "3");
  // A text holding a single quote is shown in double quotes.
  EXPECT_EQ(value_repr(input_to_value(coerced_value<CoercedKind::Text>(std::string("it's")))), "\"it's\"");
  EXPECT_EQ(value_repr(input_to_value(coerced_value<CoercedKind::Boolean>(true))), "True");
}

TEST(convert_test, iterable_items) {
  // A str is iterated by code point, so characters of one to four UTF-8 bytes each count as one
  // item; a dict is iterated by its keys.
  EXPECT_EQ(value_repr(new_list(iterable_items(new_str("aé€😀")).value())), "['a', 'é', '€', '😀']");
  EXPECT_EQ(value_repr(new_list(iterable_items(new_dict({{new_str("k"), ScriptValue::from_int(1)}})).value())), "['k']");
  EXPECT_EQ(iterable_items(ScriptValue::from_int(3)).error(), type_error("object is not iterable"));
}

TEST(convert_test, a_loop_over_a_list_sees_items_appended_by_its_body) {
  ScriptValue list = new_list({ScriptValue::from_int(1), ScriptValue::from_int(2)});
  auto it = iter_value(list).value();
  int seen = 0;
  // The list iterator checks the live length on each step: 1 appends 3 and 2 appends 4, then 3 and
  // 4 append nothing, so the loop sees four items.
  while (auto x = it.next()) {
    ++seen;
    if (x->as_int() < 3) list_of(list).push_back(ScriptValue::from_int(x->as_int() + 2));
  }
  EXPECT_EQ(seen, 4);  // 1, 2, 3, 4

  // A tuple is a snapshot.
  auto t = iter_value(new_tuple({ScriptValue::from_int(1)})).value();
  EXPECT_TRUE(t.next());
  EXPECT_FALSE(t.next());
}

// map_call_next returns one mapped item per call, advances the caller's cursor, and on a failure
// stores the error in err and returns nothing.
TEST(convert_test, map_call_next_parks_the_error) {
  ValueVec items{ScriptValue::from_int(1), ScriptValue::from_int(0), ScriptValue::from_int(5)};
  ScriptValue inv = new_function([](ArgSpan a) -> ScriptResult {
    if (a[0].as_int() == 0) return zero_division_error();
    return ScriptValue::from_float(1.0 / static_cast<double>(a[0].as_int()));
  });
  size_t cursor = 0;
  std::optional<ScriptError> err;
  ValueVec out;
  while (auto v = map_call_next(items, cursor, inv, err)) out.push_back(*v);
  EXPECT_EQ(out.size(), 1u);
  ASSERT_TRUE(err);
  EXPECT_EQ(*err, zero_division_error());
  EXPECT_EQ(cursor, 2u);

  cursor = 0;
  err.reset();
  // A callee that is not callable also parks its error in err instead of returning a value.
  EXPECT_FALSE(map_call_next(items, cursor, ScriptValue::from_int(1), err));
  EXPECT_EQ(*err, type_error("object is not callable"));
}

TEST(convert_test, take_kwarg_takes_the_first_match_only) {
  Kwargs kw{{new_str("a"), ScriptValue::from_int(1)},
            {new_str("b"), ScriptValue::from_int(2)},
            {new_str("a"), ScriptValue::from_int(3)}};
  // Only the first "a" is removed, and the remaining pairs keep their order, so "b" moves to the
  // front.
  EXPECT_EQ(take_kwarg(kw, "a")->as_int(), 1);
  ASSERT_EQ(kw.size(), 2u);
  EXPECT_EQ(str_of(kw[0].first), "b");
  // The later duplicate is now the first match; a missing key gives an empty result and leaves kw
  // alone.
  EXPECT_EQ(take_kwarg(kw, "a")->as_int(), 3);
  EXPECT_FALSE(take_kwarg(kw, "z"));
}

TEST(convert_test, poly_eval_exact) {
  // 1 + 2x + 3x^2 at x = 1/2 is 11/4.
  EXPECT_EQ(poly_eval_exact({Rational::from_int(1), Rational::from_int(2), Rational::from_int(3)},
                            Rational::from_ints(1, 2)),
            Rational::from_ints(11, 4));
  // An empty coefficient list evaluates to zero at any point.
  EXPECT_EQ(poly_eval_exact({}, Rational::from_int(5)), Rational());
}

}  // namespace
}  // namespace jx
