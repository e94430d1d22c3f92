// format() and the format-spec mini-language: the rules case by case, CPython's
// answers for typed specs (tools/gen/format_cpython_table.py), and '.12g'
// over a large sample of doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>

#include "jx/convert.h"
#include "jx/format.h"
#include "jx/mpf.h"
#include "jx/text.h"
#include "jx/utf8.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace test;

// Checks format_value against hand-picked expectations, against CPython answers read from
// tab-separated data files, and against a seeded random sweep comparing the exact Fraction and
// double fixed-point forms. Lower-level pieces are tested one by one: parse_format_spec, whose
// fields are flattened into a pipe-separated line; pad_formatted for fill and alignment; and the
// grouping, fixed-point and repeat helpers. describe turns any ScriptResult into one comparable
// string, so an expected value of the form "Kind: message" stands for an error rather than output.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Wraps a big integer with int_from_bigint, which keeps a value that fits in int64 as a small int.
ScriptValue Big(const mpz_class& n) { return int_from_bigint(n); }
mpz_class pow_of(unsigned long base, unsigned long e) {
  mpz_class n;
  mpz_ui_pow_ui(n.get_mpz_t(), base, e);
  return n;
}

// The text of a successful format, or the error's text.
std::string describe(const ScriptResult& r) {
  // An error is reported through error_text, and a successful result that is not a str is marked
  // so a mismatch is visible.
  if (!r) return error_text(r.error());
  if (!r->is_str()) return "not a str: " + value_repr(r.value());
  return str_of(r.value());
}

struct Case {
  ScriptValue v;
  const char* spec;
  const char* expected;
};

TEST(format_test, format_value_cases) {
  // Worked examples: "*=+#8x" on 255 gives sign and prefix "+0x" plus "ff", five characters, so
  // three '*' go between them to reach width 8. "^9.2f" on 3.14159 gives "3.14", and the five fill
  // spaces split two left and three right. For a Fraction, ".0f" ties to even, so 1/2 gives "0"
  // and 3/2 gives "2".
  const Case cases[] = {
      // bool and int
      {ScriptValue::from_bool(true), "", "True"},
      {ScriptValue::from_bool(true), "d", "1"},
      {ScriptValue::from_bool(false), ">3", "  0"},
      {I(255), "#06x", "0x00ff"},
      {I(255), "_b", "1111_1111"},
      {I(255), "o", "377"},
      {I(255), "X", "FF"},
      {I(255), "#X", "0XFF"},
      {I(255), "*=+#8x", "+0x***ff"},
      {I(0x12345), "_x", "1_2345"},
      {I(1234567), ",", "1,234,567"},
      {I(1234567), ",n", "1,234,567"},  // 'n' is exactly 'd'
      {I(1234567), ",x", "Value: Cannot specify ',' with 'x'."},
      {I(5), ".2", "Value: Precision not allowed in integer format specifier"},
      {I(5), ".2f", "5.00"},
      {I(5), "abc", "5.0"},
      {I(5), "s", "5.0"},
      {I(5), "\xC3\xA9", "5"},  // a two-byte type: no integer presentation, and no type letter for doubles
      {I(-5), " d", "-5"},
      {I(5), " d", " 5"},
      {I(0), "+d", "+0"},
      {I(INT64_MIN), "x", "-8000000000000000"},
      {I(7), "\xE2\x82\xAC^5", "\xE2\x82\xAC\xE2\x82\xAC" "7" "\xE2\x82\xAC\xE2\x82\xAC"},
      {I(5), "1048577", "5"},  // width too large: invalid spec, double path, 12 digits
      // 'c'
      {I(65), "c", "A"},
      {I(65), "3c", "A  "},  // left by default, unlike CPython
      {I(65), "03c", "00A"},
      {I(65), "+#,.3c", "A"},  // sign, '#', grouping and precision ignored
      {I(0x10FFFF), "c", "\xF4\x8F\xBF\xBF"},
      {I(0x110000), "c", "Value: %c arg not in range(0x110000)"},
      {I(-1), "c", "Value: %c arg not in range(0x110000)"},
      {I(0xD7FF), "c", "\xED\x9F\xBF"},
      {I(0xD800), "c", "Value: %c arg not in range(0x110000)"},  // surrogate
      {I(0xDFFF), "c", "Value: %c arg not in range(0x110000)"},
      // big int
      {Big(pow_of(2, 70)), "", "1180591620717411303424"},
      {Big(pow_of(2, 70)), "d", "1180591620717411303424"},
      {Big(pow_of(2, 70)), ",", "1,180,591,620,717,411,303,424"},
      {Big(-pow_of(2, 70)), ",d", "-1,180,591,620,717,411,303,424"},
      {Big(pow_of(2, 70)), "_x", "40_0000_0000_0000_0000"},
      {Big(pow_of(2, 70)), ".3e", "1.181e+21"},
      {Big(pow_of(2, 70)), "c", "Value: %c arg not in range(0x110000)"},
      {Big(pow_of(2, 1024)), "e", "Overflow"},
      {Big(pow_of(10, 4300)), "",
       "Value: Exceeds the limit (4300 digits) for integer string conversion; use "
       "sys.set_int_max_str_digits() to increase the limit"},
      {Big(pow_of(10, 4300)), ",",
       "Value: Exceeds the limit (4300 digits) for integer string conversion; use "
       "sys.set_int_max_str_digits() to increase the limit"},
      // float: padded form
      {F(-3.14159), "010.3f", "-00003.142"},
      {F(3.14159), "^9.2f", "  3.14   "},
      {F(3.5), " ", " 3.5"},
      {F(-3.5), " ", "-3.5"},
      {F(-kInf), "010.2f", "-000000inf"},
      {F(1234567.0), ">12,", "   1,234,567"},
      {F(1234567.891), ">16_.2f", "  1234567.891000"},  // '_' does not group doubles
      // float: direct form
      {F(0.125), ".2f", "0.12"},
      {F(0.375), ".2f", "0.38"},
      {F(2.5), ".0f", "2"},
      {F(0.5), ".0f", "0"},
      {F(-0.001), ".2f", "-0.00"},
      {F(1234.5), "e", "1.234500e+03"},
      {F(1234.5), "E", "1.234500e+03"},  // lower case on purpose
      {F(kInf), "F", "inf"},
      {F(1e-5), "g", "1e-05"},
      {F(1e-5), "G", "1e-05"},
      {F(123456789.0), "g", "1.23457e+08"},
      {F(1.0), ".3", "1"},
      {F(0.1 + 0.2), "+", "+0.3"},
      {F(1.5), "+", "+1.5"},
      {F(kNaN), "+", "+nan"},
      {F(1234567.0), ",", "1,234,567"},  // grouping applies to the 12-digit text too
      {F(-1234567.5), ",", "-1,234,567.5"},
      {F(1234567.0), "", "1234567.0"},
      {F(0.1 + 0.2), ".12g", "0.3"},
      {F(2.0 / 3.0), ".12g", "0.666666666667"},
      {F(1e-7 / 3.0), ".12g", "3.33333333333e-08"},
      {F(123456789012345.0), ".12g", "1.23456789012e+14"},
      {F(0.25), ".1%", "25.0%"},
      {F(kInf), "%", "inf%"},
      {F(kNaN), "f", "nan"},
      {F(kNaN), "e", "nan"},
      {F(3.14159), "-.2f", "3.141590"},  // the precision part is ignored: 'f' with 6 digits
      {F(3.14159), "#.2f", "3.141590"},
      {F(3.14159), "z.2f", "3.14159"},  // type part longer than one byte
      {F(1234567.891), ",.2f", "1,234,567.89"},
      {F(1234567.891), "_.2f", "1234567.891000"},
      {F(1234567.891), "+,.1f", "+1,234,567.9"},
      {F(2.5), ".+1f", "2.5"},  // '+' after the point is allowed
      {F(1.5), ".18446744073709551616f", "1.500000"},  // precision beyond 64 bits is ignored
      {F(1.5), "abc", "1.5"},
      {F(1.5), "x", "1.5"},
      // complex
      {ScriptValue::from_complex(1, 2), ".1f", "1.0+2.0j"},
      {ScriptValue::from_complex(1, -2), ".1f", "1.0-2.0j"},
      {ScriptValue::from_complex(1, 2), "+", "+1+2j"},
      {ScriptValue::from_complex(1, 2), "", "(1+2j)"},
      {ScriptValue::from_complex(0, 2), ".1f", "0.0+2.0j"},
      {ScriptValue::from_complex(1, 2), ">5", "  1.0+  2.0j"},
      // Fraction (exact, ties to even)
      {frac(1, 8), ".2f", "0.12"},
      {frac(3, 8), ".2f", "0.38"},
      {frac(-3, 8), ".2f", "-0.38"},
      {frac(1, 3), ".5f", "0.33333"},
      {frac(1, 3), "10.2f", "      0.33"},  // through the double
      {frac(-1, 1000), ".2f", "-0.00"},
      {frac(1, 2), ".0f", "0"},
      {frac(3, 2), ".0f", "2"},
      {frac(1, 3), ".+2f", "0.33"},
      {frac(1, 3), ".20f", "0.33333333333333333333"},
      {frac(1, 3), ".0000000000000020f", "0.33333333333333333333"},   // 16 digit characters: exact
      {frac(1, 3), ".00000000000000020f", "0.33333333333333331483"},  // 17: through the double
      {frac(1, 3), ".3g", "0.333"},
      {frac(3, 2), "", "3/2"},
      {frac(5, 1), "", "5"},
      // other kinds
      {new_str("abc"), "", "abc"},
      {new_str("abc"), ">5", "Unsupported: format spec >5 for this value"},
      {ScriptValue(), "", "None"},
      {ScriptValue(), "d", "Unsupported: format spec d for this value"},
      {new_list({I(1), new_str("a")}), "", "[1, 'a']"},
  };
  for (const auto& c : cases) {
    // The trace names the value and the spec, so a failing row can be found among the cases.
    SCOPED_TRACE(value_repr(c.v) + " with " + str_repr(c.spec));
    EXPECT_EQ(describe(format_value(c.v, c.spec)), c.expected);
  }
}

TEST(format_test, mpf_takes_only_the_empty_spec) {
  // A BigFloat value accepts only the empty spec, which yields the same text as value_str,
  // beginning with "mpf('".
  const ScriptValue m = new_mpf(BigFloat::from_double(0.1, 100));
  EXPECT_EQ(describe(format_value(m, ".12g")), "Unsupported: format spec .12g for this value");
  auto r = format_value(m, "");
  ASSERT_TRUE(r);
  EXPECT_EQ(str_of(r.value()), value_str(m));
  EXPECT_EQ(str_of(r.value()).rfind("mpf('", 0), 0u);
}

TEST(format_test, widths_and_precisions_at_their_limits) {
  // 1048576 is the largest width the parser takes, and the next value up is invalid. A number is
  // right-aligned by default, so the digit comes last.
  auto w = format_value(I(5), "1048576");
  ASSERT_TRUE(w);
  EXPECT_EQ(str_of(w.value()).size(), 1048576u);
  EXPECT_EQ(str_of(w.value()).back(), '5');
  // Precisions beyond what a text needs are clamped, not failed.
  EXPECT_EQ(format_with_spec(1.0, ".100000f").size(), 2 + kMaxFixedPrecision);
  // The 'e' form adds four characters, "e+00", to the clamped mantissa.
  EXPECT_EQ(format_with_spec(1.0, ".65535e").size(), 2 + kMaxFixedPrecision + 4);
  // 4294967297 is 2^32 + 1; it gives the same text as 65536, so a large precision is clamped
  // rather than reduced to its low 32 bits.
  EXPECT_EQ(format_with_spec(1.0 / 3.0, ".4294967297g"), format_with_spec(1.0 / 3.0, ".65536g"));  // no wrap to 1
}

TEST(format_test, parse_format_spec_cases) {
  struct SpecCase {
    const char* spec;
    bool valid;
    const char* fields;  // fill|align|sign|#|0|width|grouping|precision|type
  };
  // '-' marks an align, grouping or precision that was not given. A lone "0" sets the zero flag
  // with fill '0' and align '='. A type of more than one character, an empty precision, a doubled
  // point or an oversized width or precision makes the spec invalid.
  const SpecCase cases[] = {
      {"", true, " |-|-|0|0|0|-|-|"},
      {"*<", true, "*|<|-|0|0|0|-|-|"},
      {"<", true, " |<|-|0|0|0|-|-|"},
      {"<<", true, "<|<|-|0|0|0|-|-|"},
      {"0", true, "0|=|-|0|1|0|-|-|"},
      {"<05", true, " |<|-|0|1|5|-|-|"},  // an explicit align keeps the space fill
      {"\xE2\x82\xAC^10", true, "\xE2\x82\xAC|^|-|0|0|10|-|-|"},
      {"+z#012,.3f", true, "0|=|+|1|1|12|,|3|f"},
      {" _", true, " |-| |0|0|0|_|-|"},
      {"\xC3\xA9", true, " |-|-|0|0|0|-|-|\xC3\xA9"},
      {"1048576", true, " |-|-|0|0|1048576|-|-|"},
      {"1048577", false, ""},
      {"99999999999999999999", false, ""},
      {".", false, ""},
      {".f", false, ""},
      {"10..2", false, ""},
      {".99999999999999999999", false, ""},
      {"ff", false, ""},
      {"-.2f", true, " |-|-|0|0|0|-|2|f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(str_repr(c.spec));
    const auto f = parse_format_spec(c.spec);
    // Validity is asserted, so a mismatch ends the test before the fields are read; invalid specs
    // have no fields to compare.
    ASSERT_EQ(f.has_value(), c.valid);
    if (!f) continue;
    std::string fill;
    utf8_append(fill, f->fill);
    const std::string text = fill + "|" + (f->align ? std::string(1, f->align) : "-") + "|" + f->sign + "|" +
                             (f->alternate ? "1" : "0") + "|" + (f->zero ? "1" : "0") + "|" + std::to_string(f->width) +
                             "|" + (f->grouping ? std::string(1, f->grouping) : "-") + "|" +
                             (f->precision ? std::to_string(*f->precision) : "-") + "|" + f->type;
    EXPECT_EQ(text, c.fields);
  }
}

TEST(format_test, pad_formatted_cases) {
  struct PadCase {
    const char* spec;
    const char* sign;
    const char* prefix;
    const char* body;
    char default_align;
    const char* expected;
  };
  // The sign and prefix always stay in front of the fill, except with '=', where the fill sits
  // between them and the body. Width is counted in code points, and a body as wide as the width
  // gets no fill.
  const PadCase cases[] = {
      {"8", "-", "0x", "ff", '>', "   -0xff"},
      {"8", "-", "0x", "ff", '<', "-0xff   "},
      {"=8", "-", "0x", "ff", '<', "-0x   ff"},
      {"^8", "-", "", "ab", '>', "  -ab   "},  // the odd fill goes right
      {"*^4", "", "", "ab", '>', "*ab*"},
      {"3", "-", "", "abc", '>', "-abc"},  // already as wide: no fill
      {"4", "", "", "\xC3\xA9\xC3\xA9", '>', "  \xC3\xA9\xC3\xA9"},  // code points, not bytes
      {"\xE2\x82\xAC<3", "", "", "a", '>', "a\xE2\x82\xAC\xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(pad_formatted(*parse_format_spec(c.spec), c.sign, c.prefix, c.body, c.default_align), c.expected);
  }
}

TEST(format_test, text_helpers) {
  // Only the integer digits after any sign are grouped; a fraction, an exponent, a percent sign
  // and non-numeric texts are left as they are.
  const std::pair<const char*, const char*> groups[] = {
      {"", ""},           {"123", "123"},       {"1234", "1,234"}, {"-1234567.891", "-1,234,567.891"},
      {"inf", "inf"},     {"-123", "-123"},     {"123456%", "123,456%"}, {"1234e+10", "1,234e+10"},
      {"-nan", "-nan"},
  };
  for (const auto& [in, out] : groups) EXPECT_EQ(group_thousands(in), out) << in;

  struct FixedCase {
    double x;
    uint64_t p;
    bool grouping;
    const char* expected;
  };
  // Rounding is half to even on the exact binary value: 1.5 and 2.5 both give "2", and 0.1 to 20
  // places shows the digits of the double itself. Infinities and NaN ignore precision and
  // grouping.
  const FixedCase fixed[] = {
      {1e22, 0, false, "10000000000000000000000"},
      {-0.001, 2, false, "-0.00"},
      {0.5, 0, false, "0"},
      {1.5, 0, false, "2"},
      {2.5, 0, false, "2"},
      {5e-324, 3, false, "0.000"},
      {1234567.891, 2, true, "1,234,567.89"},
      {kInf, 2, true, "inf"},
      {-kInf, 3, false, "-inf"},
      {kNaN, 3, false, "nan"},
      {0.1, 20, false, "0.10000000000000000555"},
  };
  for (const auto& c : fixed) EXPECT_EQ(format_fixed(c.x, c.p, c.grouping), c.expected) << c.x;

  // Each code point is UTF-8 encoded before repetition, and a count of zero gives the empty
  // string.
  EXPECT_EQ(repeat_char(U'\u20AC', 3), "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
  EXPECT_EQ(repeat_char(U'x', 0), "");
}

TEST(format_test, int_and_fraction_engines_decline) {
  // Each of these specs carries a precision, a type letter with no integer form, or an over-large
  // width, so the int engine hands them off.
  for (const char* spec : {".2f", "abc", "s", "\xC3\xA9", "1048577", "e", "%"}) {
    EXPECT_EQ(format_int_spec(int64_t{5}, spec).kind, IntFormat::Kind::NoIntPresentation) << spec;
  }
  const Rational third = Rational::from_ints(1, 3);
  // The exact engine takes only a bare '.', 1 to 16 digits and a lowercase 'f'; anything added
  // around them, a sign, an empty precision or a value over its limit makes it decline.
  for (const char* spec : {".2g", ".f", "2f", "..2f", ".2F", ".+f", ".-2f", ".12345678901234567f", ".70000f", ">.2f",
                           ".2f ", ""}) {
    EXPECT_FALSE(format_fraction_fixed(third, spec).has_value()) << spec;
  }
  // An accepted precision above the limit is clamped, as for doubles.
  EXPECT_EQ(format_fraction_fixed(third, ".65535f")->size(), 2 + kMaxFixedPrecision);
}

// The exact Fraction form and the double form round the same exact value the
// same way, so on dyadic rationals they must agree digit for digit.
TEST(format_test, fraction_fixed_agrees_with_double_fixed) {
  // A fixed seed makes the 3000 samples the same on every run.
  std::mt19937_64 rng(1122);
  for (int i = 0; i < 3000; ++i) {
    const int scale = static_cast<int>(rng() % 60) - 30;
    // rng() >> 11 is a 53-bit integer, and subtracting 2^52 makes it signed yet still exact in a
    // double. Scaling by 2^-30 to 2^29 keeps it exact, so each x is a dyadic rational.
    const double x = std::ldexp(static_cast<double>(static_cast<int64_t>(rng() >> 11)) - 4503599627370496.0, scale);
    if (x == 0) continue;  // -0.0 has no Fraction
    const unsigned n = static_cast<unsigned>(rng() % 40);
    const std::string spec = "." + std::to_string(n) + "f";
    auto q = fraction_from_float(x);
    ASSERT_TRUE(q);
    // Both sides must give the same text to the same number of places, or the first differing
    // sample is reported with its spec.
    ASSERT_EQ(format_fraction_fixed(*q, spec), format_fixed(x, n, false)) << float_repr(x) << " " << spec;
  }
}

TEST(format_test, agrees_with_cpython_on_typed_specs) {
  size_t failures = 0;
  // Each row has four tab-separated fields: the kind ("f" for a double given by its bits, anything
  // else a decimal integer), the value, the spec, and CPython's answer written as "ok:" plus the
  // text, "Overflow", or "Kind:message".
  const size_t rows = for_each_line("format_cpython.tsv", [&](const std::string& line) {
    const auto f = split_tabs(line);
    ASSERT_EQ(f.size(), 4u) << line;
    const ScriptValue v = f[0] == "f" ? F(from_bits(f[1])) : Big(mpz_class(std::string(f[1])));
    const ScriptResult r = format_value(v, f[2]);
    std::string got;
    if (r) got = "ok:" + str_of(r.value());
    else if (r.error().kind == ErrorKind::Overflow) got = "Overflow";
    else got = std::string(error_kind_name(r.error().kind)) + ":" + r.error().message;
    // Every mismatch is counted, but only the first 20 are reported, each shortened, to keep the
    // output readable.
    if (got != f[3] && ++failures <= 20) {
      ADD_FAILURE() << "format(" << f[1].substr(0, 40) << ", '" << f[2] << "'): got " << got.substr(0, 80)
                    << ", CPython " << f[3].substr(0, 80);
    }
  });
  // The row floor keeps a missing or truncated data file from passing with no checks.
  EXPECT_GT(rows, 7000u);
  EXPECT_EQ(failures, 0u);
}

TEST(format_test, twelve_significant_digits_agree_with_cpython) {
  const size_t rows = for_each_line("format_12g.tsv", [](const std::string& line) {
    const auto f = split_tabs(line);
    auto r = format_value(F(from_bits(f[0])), ".12g");
    ASSERT_TRUE(r);
    ASSERT_EQ(str_of(r.value()), f[1]) << line;
  });
  // An exact row count ties the test to the full sample in the data file.
  EXPECT_EQ(rows, 20000u);
}

}  // namespace
}  // namespace jx
