// The Fraction constructor and Fraction literals.
#include <gtest/gtest.h>

#include <limits>

#include "jx/fraction.h"
#include "jx/text.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace test;


// Computes 10**k exactly as a GMP integer, so the checks after the text loop can compare values
// whose size no double can hold.
mpz_class pow10(unsigned long k) {
  mpz_class r;
  mpz_ui_pow_ui(r.get_mpz_t(), 10, k);
  return r;
}

// A row with expected set must parse to that value_str; a row with a non-default error must fail
// with exactly that error; a row with neither must only succeed.
struct TextCase {
  const char* text;
  // value_str is the plain text form, such as "3/2", "0" or "-5", not the Fraction(n, d) repr.
  const char* expected;  // value_str of the Fraction, or nullptr for an error
  ScriptError error;
};

TEST(fraction_test, fraction_from_text) {
  const ScriptError zero = zero_division_error();
  const ScriptError beyond = unsupported_error("a decimal exponent beyond 100000");
  // The message quotes the whole input through str_repr, surrounding white space included, so "  "
  // and "" yield different expected errors.
  auto invalid = [](const char* t) { return value_error(std::string("Invalid literal for Fraction: ") + str_repr(t)); };
  const TextCase cases[] = {
      {"  -3/4 ", "-3/4", {}},
      {"6/4", "3/2", {}},
      {"+0/5", "0", {}},
      {"007/0014", "1/2", {}},
      {"\u3000 1/2\u2003", "1/2", {}},  // Unicode white space at both ends
      {"3/-4", nullptr, invalid("3/-4")},
      {"3 / 4", nullptr, invalid("3 / 4")},
      {"1_000", nullptr, invalid("1_000")},
      {"abc", nullptr, invalid("abc")},
      {"1/0", nullptr, zero},
      {"x/0", nullptr, invalid("x/0")},  // the digit check comes first
      {"1/", nullptr, invalid("1/")},
      {"/2", nullptr, invalid("/2")},
      {"1.25e-3", "1/800", {}},
      {"5.", "5", {}},
      {".5", "1/2", {}},
      {"-.5E+1", "-5", {}},
      {".", nullptr, invalid(".")},
      {"1e", nullptr, invalid("1e")},
      {"e5", nullptr, invalid("e5")},
      {"1e+", nullptr, invalid("1e+")},
      {"1.2.3", nullptr, invalid("1.2.3")},
      {"1e5e5", nullptr, invalid("1e5e5")},
      {"inf", nullptr, invalid("inf")},
      {"", nullptr, invalid("")},
      {"  ", nullptr, invalid("  ")},
      {"-", nullptr, invalid("-")},
      {"1e99999999999999999999", nullptr, invalid("1e99999999999999999999")},  // exponent beyond 64 bits
      {"1e100001", nullptr, beyond},
      {"0e100001", nullptr, beyond},  // checked even for zero
      {"1e-100001", nullptr, beyond},
      {"0.1e-100000", nullptr, beyond},  // k = -100001
      {"1.5e100000", nullptr, {}},  // k = 99999: allowed (checked below)
      {"1e-100000", nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = fraction_from_text(c.text);
    // The three branches follow the TextCase rules; a default ScriptError (empty message, kind
    // Other) is what routes a row to the success-only branch.
    if (c.expected) {
      ASSERT_TRUE(r.ok()) << error_debug_text(r.error());
      EXPECT_EQ(value_str(fraction_value(*r)), c.expected);
    } else if (!c.error.message.empty() || c.error.kind != ErrorKind::Other) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error(), c.error);
    } else {
      // Only the boundary rows such as "1.5e100000" land here; their exact values are checked
      // after the loop, because a value_str of 100000 digits would be unwieldy as a literal.
      EXPECT_TRUE(r.ok());
    }
  }
  // The bound sits on the decimal exponent after the mantissa's fraction digits are folded in:
  // "1.5e100000" is 15 * 10**(100000 - 1), so k = 99999, while "0.1e-100000" gives k = -100001 and
  // is rejected.
  EXPECT_EQ(fraction_from_text("1e100000").value(), Rational(pow10(100000)));
  EXPECT_EQ(fraction_from_text("1.5e100000").value(), Rational(mpz_class(15 * pow10(99999))));
  EXPECT_EQ(fraction_from_text("1e-100000").value(), Rational(mpz_class(1), pow10(100000)));
}

// Like TextCase, but the expected form is value_repr ("Fraction(n, d)") of the result, and the
// input is the argument list given to the constructor.
struct NewCase {
  const char* what;
  ValueVec args;
  const char* repr;  // nullptr: error
  ScriptError error;
};

TEST(fraction_test, fraction_new) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The 5e-324 row has neither repr nor error, so the loop below checks nothing for it; its value
  // is checked after the loop.
  const NewCase cases[] = {
      {"Fraction(0.5)", {ScriptValue::from_float(0.5)}, "Fraction(1, 2)", {}},
      {"Fraction(-0.0)", {ScriptValue::from_float(-0.0)}, "Fraction(0, 1)", {}},
      {"Fraction(5e-324)", {ScriptValue::from_float(5e-324)}, nullptr, {}},
      {"Fraction(True)", {ScriptValue::from_bool(true)}, "Fraction(1, 1)", {}},
      {"Fraction(4, 2)", {I(4), I(2)}, "Fraction(2, 1)", {}},
      {"Fraction(1, -2)", {I(1), I(-2)}, "Fraction(-1, 2)", {}},
      {"Fraction(Fraction(1, 2), Fraction(1, 3))",
       {fraction_value(Rational::from_ints(1, 2)), fraction_value(Rational::from_ints(1, 3))}, "Fraction(3, 2)", {}},
      {"Fraction(2**70, 2**69)", {int_from_bigint(mpz_class(1) << 70), int_from_bigint(mpz_class(1) << 69)}, "Fraction(2, 1)", {}},
      {"Fraction('  -3/4 ')", {S("  -3/4 ")}, "Fraction(-3, 4)", {}},
      {"Fraction(1.5, 2)", {ScriptValue::from_float(1.5), I(2)}, nullptr, unsupported_operand("Fraction")},
      {"Fraction(1, '2')", {I(1), S("2")}, nullptr, unsupported_operand("Fraction")},
      {"Fraction(1, 0)", {I(1), I(0)}, nullptr, zero_division_error()},
      {"Fraction('1/0')", {S("1/0")}, nullptr, zero_division_error()},
      {"Fraction(nan)", {ScriptValue::from_float(nan)}, nullptr, value_error("cannot convert NaN to integer ratio")},
      {"Fraction(inf)", {ScriptValue::from_float(-inf)}, nullptr, overflow_error()},
      {"Fraction(None)", {ScriptValue()}, nullptr, type_error("argument should be a string or a Rational instance")},
      {"Fraction(1j)", {ScriptValue::from_complex(0, 1)}, nullptr, type_error("argument should be a string or a Rational instance")},
      {"Fraction()", {}, nullptr, type_error("Fraction() missing an argument")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = fraction_new(c.args);
    // A row with a null repr and a default error is skipped; only an error whose kind is not Other
    // is compared.
    if (c.repr) {
      ASSERT_TRUE(r.ok()) << error_debug_text(r.error());
      EXPECT_TRUE(r->is_fraction());
      EXPECT_EQ(value_repr(*r), c.repr);
    } else if (c.error.kind != ErrorKind::Other) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error(), c.error);
    }
  }
  // 5e-324 is the smallest positive subnormal double, exactly 2**-1074, so the exact conversion
  // must give 1 / 2**1074 rather than a rounded decimal.
  EXPECT_EQ(fraction_of(fraction_new(std::vector{ScriptValue::from_float(5e-324)}).value()),
            Rational(mpz_class(1), mpz_class(1) << 1074));
  // Always a new payload, even from a Fraction.
  const ScriptValue half = fraction_value(Rational::from_ints(1, 2));
  const ScriptValue copy = fraction_new(std::vector{half}).value();
  EXPECT_FALSE(copy.same_payload(half));
}

}  // namespace
}  // namespace jx
