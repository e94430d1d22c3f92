// Text forms: repr and str of every kind, float repr against CPython, str
// quoting, the big-int digit limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "jx/convert.h"
#include "jx/mpf.h"
#include "jx/sym.h"
#include "jx/text.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace test;

// One-letter makers for floats and ints, to keep the case tables short.
ScriptValue f(double x) { return ScriptValue::from_float(x); }
ScriptValue i(int64_t x) { return ScriptValue::from_int(x); }

TEST(text_test, repr_and_str) {
  struct Case {
    const char* what;
    ScriptValue v;
    const char* repr;
    const char* str;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each row pairs a value with both its repr and its str. A str holding a single quote is wrapped
  // in double quotes; a Fraction is reduced (6/4 shows as 3/2), and its str drops the denominator
  // 1. A complex with a zero real part loses the parentheses, but a real part of -0 keeps them.
  const Case cases[] = {
      {"None", ScriptValue(), "None", "None"},
      {"True", ScriptValue::from_bool(true), "True", "True"},
      {"-12", i(-12), "-12", "-12"},
      {"one-item tuple", new_tuple({i(5)}), "(5,)", "(5,)"},
      {"empty tuple", new_tuple({}), "()", "()"},
      {"pair", new_tuple({i(1), new_str("a")}), "(1, 'a')", "(1, 'a')"},
      {"empty set", new_set({}), "set()", "set()"},
      {"set", new_set({i(1), i(2)}), "{1, 2}", "{1, 2}"},
      {"empty dict", new_dict({}), "{}", "{}"},
      {"dict", new_dict({{new_str("a"), new_list({})}}), "{'a': []}", "{'a': []}"},
      {"list", new_list({new_str("a"), i(1)}), "['a', 1]", "['a', 1]"},
      {"str", new_str("a'b"), "\"a'b\"", "a'b"},
      {"Fraction 6/4", frac(6, 4), "Fraction(3, 2)", "3/2"},
      {"Fraction 4/2", frac(4, 2), "Fraction(2, 1)", "2"},
      {"Fraction -3/4", frac(-3, 4), "Fraction(-3, 4)", "-3/4"},
      {"function", new_function([](ArgSpan) -> ScriptResult { return ScriptValue(); }), "<function>", "<function>"},
      {"0+1j", ScriptValue::from_complex(0, 1), "1j", "1j"},
      {"0-2.5j", ScriptValue::from_complex(0, -2.5), "-2.5j", "-2.5j"},
      {"0+0j", ScriptValue::from_complex(0, 0), "0j", "0j"},
      {"1+2j", ScriptValue::from_complex(1, 2), "(1+2j)", "(1+2j)"},
      {"-0+1j", ScriptValue::from_complex(-0.0, 1), "(-0+1j)", "(-0+1j)"},
      {"1+nanj", ScriptValue::from_complex(1, nan), "(1+nanj)", "(1+nanj)"},
      {"1-0j", ScriptValue::from_complex(1, -0.0), "(1-0j)", "(1-0j)"},
      {"0+1e16j", ScriptValue::from_complex(0, 1e16), "1e+16j", "1e+16j"},
      {"nan+0j", ScriptValue::from_complex(nan, 0), "(nan+0j)", "(nan+0j)"},
      {"Expr", sym_value(SymExpr::symbol("x")), "x", "x"},
      {"Poly", poly_value(Poly{{Rational::from_int(1), Rational(), Rational::from_int(1)},
                               std::make_shared<const std::string>("x"), nullptr}),
       "Poly(x**2 + 1, x, domain='QQ')", "Poly(x**2 + 1, x, domain='QQ')"},
  };
  // repr and str are checked on the same value, since they differ only for some kinds, such as str
  // and Fraction.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(value_repr(c.v), c.repr);
    EXPECT_EQ(value_str(c.v), c.str);
  }
}

TEST(text_test, mpf_prints_through_the_nearest_double) {
  // A 200-bit value; both steps round to nearest, so it holds one third far past double precision.
  BigFloat third(200);
  mpfr_set_ui(third.get(), 1, MPFR_RNDN);
  mpfr_div_ui(third.get(), third.get(), 3, MPFR_RNDN);
  // Despite the 200 bits, it prints only as many digits as the nearest double needs.
  EXPECT_EQ(value_repr(new_mpf(third)), "mpf('0.3333333333333333')");
  EXPECT_EQ(value_str(new_mpf(third)), "mpf('0.3333333333333333')");
}

TEST(text_test, float_repr_cases) {
  struct Case {
    double x;
    const char* text;
  };
  // Fixed notation holds through 16 significant digits, so 9999999999999998.0 stays fixed while
  // 1e16 and any 17-digit value switch to an exponent. Small values switch below 1e-4, the
  // exponent has at least two digits, and a negative NaN prints without a sign.
  const Case cases[] = {
      {1e16, "1e+16"},
      {1e15, "1000000000000000.0"},
      {9999999999999998.0, "9999999999999998.0"},  // 16 digits: E = 15
      {12345678901234568.0, "1.2345678901234568e+16"},  // 17 digits: E = 16
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {-1e-5, "-1e-05"},
      {1.5e-7, "1.5e-07"},
      {123.456, "123.456"},
      {1e100, "1e+100"},
      {5e-324, "5e-324"},
      {0.1 + 0.2, "0.30000000000000004"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {-std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(float_repr(c.x), c.text);
  }
}

// The committed table holds CPython 3.11's repr of about ten thousand doubles
// (tools/gen/float_repr_table.py): subnormals, zeros, infinities, NaN, every
// exponent, integers around the 1e16 switch.
TEST(text_test, float_repr_agrees_with_cpython) {
  // Each line holds a double in from_bits's encoding and the repr CPython gave it.
  const size_t n = for_each_line("float_repr.tsv", [](const std::string& line) {
    const auto f = split_tabs(line);
    ASSERT_EQ(f.size(), 2u) << line;
    // A failed ASSERT drops only that line, and the message carries its bit pattern so it can be
    // reproduced.
    ASSERT_EQ(float_repr(from_bits(f[0])), f[1]) << "bits " << f[0];
  });
  // The count floor keeps a missing or truncated table from passing vacuously.
  EXPECT_GT(n, 10000u);
}

TEST(text_test, str_repr) {
  struct Case {
    const char* text;
    const char* repr;
  };
  // A single quote alone switches the wrapping to double quotes; with both quotes present, single
  // quotes stay and the inner one is escaped. Control characters and 0x7f take escapes, while
  // U+0085 and é pass through unchanged.
  const Case cases[] = {
      {"abc", "'abc'"},
      {"it's", "\"it's\""},
      {"it's \"x\"", "'it\\'s \"x\"'"},
      {"\t", "'\\t'"},
      {"a\nb\r", "'a\\nb\\r'"},
      {"\\", "'\\\\'"},
      {"\x1b", "'\\x1b'"},
      {"\x7f", "'\\x7f'"},
      {"\xc2\x85", "'\xc2\x85'"},  // U+0085 is not escaped
      {"é", "'é'"},
      {"", "''"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(str_repr(c.text), c.repr);
  }
}

TEST(text_test, bigint_digit_limit) {
  mpz_class ten4300;
  mpz_ui_pow_ui(ten4300.get_mpz_t(), 10, 4300);  // 4301 digits, 14285 bits
  mpz_class just_under = ten4300 - 1;             // 4300 digits, 14285 bits
  ASSERT_EQ(mpz_sizeinbase(ten4300.get_mpz_t(), 2), 14285u);
  ASSERT_EQ(mpz_sizeinbase(just_under.get_mpz_t(), 2), 14285u);
  // 10**4300 has 4301 decimal digits, one past the limit, so its text falls back to the bit count.
  EXPECT_EQ(value_repr(int_from_bigint(ten4300)), "<int of 14285 bits>");
  EXPECT_EQ(value_str(int_from_bigint(ten4300)), "<int of 14285 bits>");
  // Both values have 14285 bits, yet this one prints in full: the limit counts decimal digits, not
  // bits.
  EXPECT_EQ(value_repr(int_from_bigint(just_under)), std::string(4300, '9'));
  EXPECT_EQ(value_repr(int_from_bigint(-just_under)), "-" + std::string(4300, '9'));
  // Converted directly, the same kind of oversized value is an error rather than the bit-count
  // text.
  auto r = bigint_to_decimal(mpz_class(1) << 14288);  // 14289 bits
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), value_error("Exceeds the limit (4300 digits) for integer string conversion; use "
                                   "sys.set_int_max_str_digits() to increase the limit"));
  // The Fraction repr has no digit limit.
  EXPECT_EQ(value_repr(fraction_value(Rational(ten4300))).size(), std::string("Fraction(, 1)").size() + 4301);
}

TEST(text_test, repr_items_and_str_value_text) {
  // Gives each element's repr separately: the str with quotes, the float as its float repr.
  auto items = repr_items(new_list({new_str("a"), f(0.5)}));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], "'a'");
  EXPECT_EQ(items[1], "0.5");
  EXPECT_EQ(str_value_text(new_str("é")), "é");
  // A value that is not a str gives empty text rather than its str form.
  EXPECT_EQ(str_value_text(i(3)), "");
}

}  // namespace
}  // namespace jx
