// Arithmetic with mpf operands.
#include <gtest/gtest.h>

#include <cmath>

#include "jx/mpf.h"
#include "jx/mpf_ops.h"
#include "jx/ops.h"
#include "jx/sym.h"
#include "jx/text.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace test;

// The default member initializer runs before the constructor body, so `saved` holds the precision
// in force before this guard changes it, and the destructor puts that value back.
struct PrecisionGuard {
  uint64_t saved = working_precision();
  explicit PrecisionGuard(uint64_t bits) { set_precision_bits(bits); }
  ~PrecisionGuard() { set_precision_bits(saved); }
};

// Parses at `bits` bits (128 unless given), so an operand's own precision does not depend on the
// working precision set by a guard.
ScriptValue mpf(const char* text, uint64_t bits = 128) { return new_mpf(parse_decimal_bigfloat(text, bits)); }

// The result's BigFloat (an mpf) or its double (a float) as a BigFloat.
BigFloat as_bigfloat(const ScriptValue& v) { return value_to_bigfloat(v).value(); }

// A row expects either an mpf equal to the decimal in `expected`, or, when `expected` is nullptr,
// a failed result whose error equals `error`; `op` is operator text turned into an ArithOp.
struct MpfCase {
  const char* what;
  ScriptValue a, b;
  const char* op;
  const char* expected;  // exact decimal of the result, or nullptr: the error below
  ScriptError error;
};

// The working precision is 86 bits because later in this file an mpf result at 53 bits comes back
// as a float, and this table checks that results are mpf values.
TEST(mpf_arith_test, operators_at_86_bits) {
  PrecisionGuard prec(86);
  // Both errors are built once and compared whole against each failing row's error.
  const ScriptError zero = zero_division_error();
  const ScriptError complex_power = unsupported_error("a complex power (mpc) of a negative mpf");
  // The two large-exponent rows pin which power route a negative base reaches: by their labels,
  // 10**9 takes the general power and is refused as complex, and 999999999 takes the integer power
  // and gives -1.
  const MpfCase cases[] = {
      {"mpf(-2) ** 3", mpf("-2"), I(3), "**", "-8", {}},
      {"mpf(-2) ** -1", mpf("-2"), I(-1), "**", "-0.5", {}},
      {"mpf(-2) ** -1.0 (integral float)", mpf("-2"), F(-1.0), "**", "-0.5", {}},
      {"2 ** mpf(10)", I(2), mpf("10"), "**", "1024", {}},
      {"mpf(0) ** 0", mpf("0"), I(0), "**", "1", {}},
      {"mpf(0) ** 2.5", mpf("0"), F(2.5), "**", "0", {}},
      {"mpf(0) ** inf", mpf("0"), F(INFINITY), "**", "0", {}},
      {"mpf(0) ** -1", mpf("0"), I(-1), "**", nullptr, zero},
      {"mpf(-0) ** -2", mpf("-0"), I(-2), "**", nullptr, zero},
      {"mpf(0) ** -2.5", mpf("0"), F(-2.5), "**", nullptr, zero},
      {"mpf(0) ** -inf", mpf("0"), F(-INFINITY), "**", nullptr, zero},
      {"mpf(0) / 0", mpf("0"), I(0), "/", nullptr, zero},
      {"mpf(1) / -0.0", mpf("1"), F(-0.0), "/", nullptr, zero},
      {"mpf(-8) ** (1/3)", mpf("-8"), F(1.0 / 3), "**", nullptr, complex_power},
      {"mpf(-0) ** 0.5", mpf("-0"), F(0.5), "**", nullptr, complex_power},
      {"mpf(-inf) ** 2.5", mpf("-inf"), F(2.5), "**", nullptr, complex_power},
      {"mpf(-2) ** 10**9 (the general power)", mpf("-2"), I(1000000000), "**", nullptr, complex_power},
      {"mpf(-1) ** 999999999 (the integer power)", mpf("-1"), I(999999999), "**", "-1", {}},
      {"mpf(1.5) + 1", mpf("1.5"), I(1), "+", "2.5", {}},
      {"mpf(1.5) - Fraction(1, 2)", mpf("1.5"), fraction_value(Rational::from_ints(1, 2)), "-", "1", {}},
      {"True * mpf(3)", ScriptValue::from_bool(true), mpf("3"), "*", "3", {}},
      {"'a' + mpf(1)", new_str("a"), mpf("1"), "+", nullptr, type_error("unsupported operand type(s) for +")},
      {"mpf(1) ** None", mpf("1"), ScriptValue(), "**", nullptr, type_error("unsupported operand type(s) for **")},
      {"mpf(1) * Expr x", mpf("1"), sym_value(SymExpr::symbol("x")), "*", nullptr,
       type_error("unsupported operand type(s) for *")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // `*` assumes every op text in the table is known to arith_op_from_text; the outer result says
    // whether the mpf path handled the operands, the inner one holds the value or the error.
    auto r = mpf_binary_op(c.a, c.b, *arith_op_from_text(c.op));
    // Every row has an mpf operand, so even the type-error rows must be handled here rather than
    // declined.
    ASSERT_TRUE(r.has_value());
    if (c.expected) {
      ASSERT_TRUE(r->ok()) << error_debug_text(r->error());
      EXPECT_TRUE(r->value().is_mpf());
      // The expected decimals are integers and halves, which are exact at 128 bits, so an mpfr_cmp
      // of 0 means an exact match.
      EXPECT_EQ(mpfr_cmp(as_bigfloat(r->value()).get(), parse_decimal_bigfloat(c.expected, 128).get()), 0);
    } else {
      ASSERT_FALSE(r->ok());
      EXPECT_EQ(r->error(), c.error);
    }
  }
}

TEST(mpf_arith_test, not_handled) {
  // An empty result means the mpf path declines: here because neither operand is an mpf, and next
  // because the other operand is a complex.
  EXPECT_FALSE(mpf_binary_op(I(1), F(2), ArithOp::Add).has_value());
  EXPECT_FALSE(mpf_binary_op(mpf("1"), ScriptValue::from_complex(1, 1), ArithOp::Add).has_value());
  // The operator then computes a complex with an mpf in double complex arithmetic.
  PrecisionGuard prec(86);
  // The repr shows a plain complex, so the declined mixed case gives no mpf in its result.
  EXPECT_EQ(value_repr(op_add(mpf("1"), ScriptValue::from_complex(1, 1)).value()), "(2+1j)");
}

TEST(mpf_arith_test, results_are_rounded_to_the_working_precision) {
  {
    // The inner block ends this guard, so the code after it runs at the test's starting precision,
    // which the 53-bit checks below depend on.
    PrecisionGuard prec(86);
    const ScriptValue third = op_truediv(mpf("1"), I(3)).value();
    ASSERT_TRUE(third.is_mpf());
    // Rounded once more to a double, the 86-bit third equals the double nearest 1/3.
    EXPECT_EQ(bigfloat_to_f64(mpf_of(third)), 1.0 / 3);
    // Rounded to 86 bits: 1/3 at 86 bits differs from 1/3 at 200 bits.
    BigFloat exact(200);
    mpfr_set_ui(exact.get(), 1, MPFR_RNDN);
    mpfr_div_ui(exact.get(), exact.get(), 3, MPFR_RNDN);
    BigFloat at86(86);
    mpfr_set(at86.get(), exact.get(), MPFR_RNDN);
    EXPECT_EQ(mpfr_cmp(mpf_of(third).get(), at86.get()), 0);
    // mpf(2) ** 0.5 is sqrt(2) at the working precision.
    BigFloat root(86);
    mpfr_sqrt_ui(root.get(), 2, MPFR_RNDN);
    // A float exponent of 0.5 goes through the power path, and its result must equal mpfr's
    // correctly rounded square root at the same 86 bits.
    const ScriptValue sqrt2 = mpf_binary_op(mpf("2"), F(0.5), ArithOp::Pow)->value();
    ASSERT_TRUE(sqrt2.is_mpf());
    EXPECT_EQ(mpfr_cmp(mpf_of(sqrt2).get(), root.get()), 0);
  }
  // At 53 bits an mpf made earlier at 200 bits plus 1 gives a float.
  const ScriptValue precise = mpf("0.1", 200);
  // The 200-bit operand does not keep the result an mpf: at 53 bits the sum is rounded to a
  // double, and 1 + 0.1 rounds to the same double as 1.1.
  const ScriptValue r = op_add(precise, I(1)).value();
  ASSERT_TRUE(r.is_float());
  EXPECT_EQ(r.as_float(), 1.1);
  // -mpf at 53 bits is a float too; above, an mpf.
  EXPECT_TRUE(op_neg(precise).value().is_float());
  // This guard is declared after the 53-bit check so that only the last check runs at 86 bits; its
  // destructor restores the precision at the end of the test.
  PrecisionGuard prec(86);
  EXPECT_TRUE(op_neg(precise).value().is_mpf());
}

}  // namespace
}  // namespace jx
