// Numeric builtins: abs, int, float, .real, .imag, comb, fsum, atan2 and the
// inverse normal distribution function, with a differential table against
// CPython 3.11 (tools/gen/numeric_builtins_table.py).
#include <gtest/gtest.h>

#include "builtins_test_util.h"
#include "jx/builtins.h"
#include "jx/exact_sum.h"
#include "jx/math_module.h"
#include "jx/mpf.h"
#include "jx/sym.h"

namespace jx {
namespace {

using namespace builtins_test;

// A shorthand for infinity, used in the case tables below.
const double kInf = INFINITY;

// A row shared by the unary tables and the inverse-normal table: a label, one argument and the
// expected outcome text.
struct Case {
  const char* what;
  ScriptValue x;
  const char* want;  // repr, or "<Kind> <message>"
};

// Takes a plain function pointer, so only builtins with exactly this one-argument signature can be
// tabled here.
void run_unary(ScriptResult (*f)(const ScriptValue&), std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(f(c.x)), c.want);
  }
}

// An n-character string of one repeated digit, for the integer-string length limit.
ScriptValue digits(size_t n, char d = '1') { return S(std::string(n, d)); }

TEST(builtins_num_test, abs) {
  // The 80-bit precision is set while the mpf is built and its abs is taken, and restored before
  // the checks. The result stays an mpf equal to 1.25.
  const uint64_t saved = working_precision();
  set_precision_bits(80);
  const ScriptValue neg_mpf = bigfloat_to_value(parse_decimal_bigfloat("-1.25", 80));
  const ScriptResult mpf_abs = builtin_abs(neg_mpf);
  set_precision_bits(saved);
  ASSERT_TRUE(mpf_abs.ok());
  EXPECT_TRUE(mpf_abs->is_mpf());
  EXPECT_EQ(mpfr_cmp_d(mpf_of(*mpf_abs).get(), 1.25), 0);

  // complex(3, 4) has magnitude 5.0. complex(1.5e308, 1.5e308) has magnitude about 2.1e308, past
  // the largest double, hence Overflow. An infinite part gives inf even beside a NaN.
  run_unary(builtin_abs, {
      {"True", B(true), "1"},
      {"-5", I(-5), "5"},
      {"-2**63 becomes big", I(INT64_MIN), "9223372036854775808"},
      {"2**63-1", I(INT64_MAX), "9223372036854775807"},
      {"-2**64", int_from_bigint(-(mpz_class(1) << 64)), "18446744073709551616"},
      {"-0.0", F(-0.0), "0.0"},
      {"-inf", F(-kInf), "inf"},
      {"-nan", F(-NAN), "nan"},
      {"complex(3, 4)", C(3, 4), "5.0"},
      {"complex(1.5e308, 1.5e308)", C(1.5e308, 1.5e308), "Overflow"},
      {"complex(nan, inf)", C(NAN, kInf), "inf"},
      {"complex(nan, 1)", C(NAN, 1), "nan"},
      {"complex(-inf, 0)", C(-kInf, 0), "inf"},
      {"complex(5e-324, 5e-324)", C(5e-324, 5e-324), "5e-324"},
      {"Fraction(-7, 2)", frac(-7, 2), "Fraction(7, 2)"},
      {"'x'", S("x"), "Type: unsupported operand for abs"},
      {"an Expr", sym_value(SymExpr::symbol("x")), "Type: unsupported operand for abs"},
      {"None", N(), "Type: unsupported operand for abs"},
  });
  // abs(-2^63) does not fit in int64, so the result is a big int.
  EXPECT_TRUE(builtin_abs(I(INT64_MIN))->is_bigint());
  // abs clears the sign bit of -NaN, so the result is a NaN with a positive sign.
  EXPECT_TRUE(std::signbit(builtin_abs(F(-NAN))->as_float()) == false);
}

TEST(builtins_num_test, int) {
  const std::string limit_text =
      "Value: Exceeds the limit (4300 digits) for integer string conversion: value has 4301 digits; "
      "use sys.set_int_max_str_digits() to increase the limit";
  // Single underscores between digits are accepted, while leading, trailing or doubled ones are
  // rejected. U+00A0 and U+3000 count as white space to strip, but U+001F does not. The digit
  // limit counts even leading zeros: 4301 zeros fail.
  run_unary(builtin_int, {
      {"True", B(true), "1"},
      {"2**64 as it is", pow2(64), "18446744073709551616"},
      {"-3.9", F(-3.9), "-3"},
      {"-0.5", F(-0.5), "0"},
      {"1e19", F(1e19), "10000000000000000000"},
      {"nan", F(NAN), "Value: cannot convert float NaN to integer"},
      {"-inf", F(-kInf), "Overflow"},
      {"Fraction(-7, 2)", frac(-7, 2), "-3"},
      {"Fraction(7, 2)", frac(7, 2), "3"},
      {"a numeric Expr", sym_value(SymExpr::number(Rational::from_ints(-9, 4))), "-2"},
      {"an Expr with a symbol", sym_value(SymExpr::symbol("x")), "Type: Cannot convert expression to float"},
      {"'  -1_000 '", S("  -1_000 "), "-1000"},
      {"'+7'", S("+7"), "7"},
      {"'\\u00a042\\u3000'", S("\u00a042\u3000"), "42"},
      {"'1__0'", S("1__0"), "Value: invalid literal for int() with base 10: '1__0'"},
      {"'_1'", S("_1"), "Value: invalid literal for int() with base 10: '_1'"},
      {"'1_'", S("1_"), "Value: invalid literal for int() with base 10: '1_'"},
      {"''", S(""), "Value: invalid literal for int() with base 10: ''"},
      {"' - 1'", S(" - 1"), "Value: invalid literal for int() with base 10: ' - 1'"},
      {"'1.5'", S("1.5"), "Value: invalid literal for int() with base 10: '1.5'"},
      {"a U+001F around is no white space", S("\x1f" "1"), "Value: invalid literal for int() with base 10: '\\x1f1'"},
      {"18 digits", S("999999999999999999"), "999999999999999999"},
      {"19 digits", S("9223372036854775807"), "9223372036854775807"},
      {"2**63", S("9223372036854775808"), "9223372036854775808"},
      {"4300 digits", digits(4300, '0'), "0"},
      {"4301 digits", digits(4301, '0'), limit_text.c_str()},
      {"None", N(), "Type: unsupported operand for int"},
      {"complex", C(1, 0), "Type: unsupported operand for int"},
  });
  // 4300 sevens is at the limit, not past it, and gives a big int.
  const ScriptResult long_text = builtin_int(digits(4300, '7'));
  ASSERT_TRUE(long_text.ok());
  EXPECT_TRUE(long_text->is_bigint());
}

TEST(builtins_num_test, int_from_float) {
  struct FloatCase {
    double x;
    const char* want;
    Tag tag;
  };
  // 9.21e18 is below 2^63 ≈ 9.223e18 and stays Int, while 1e19 needs a BigInt. -2^63 is exactly
  // the int64 minimum, so it fits although +2^63 would not. int_from_float gives one error for
  // both inf and NaN.
  const FloatCase cases[] = {
      {9.21e18, "9210000000000000000", Tag::Int},
      {1e19, "10000000000000000000", Tag::BigInt},
      {-9.223372036854775808e18, "-9223372036854775808", Tag::Int},  // past 9.2e18, still fits
      {-1e19, "-10000000000000000000", Tag::BigInt},
      {kInf, "Unsupported: an integer beyond 64 bits", Tag::None},
      {NAN, "Unsupported: an integer beyond 64 bits", Tag::None},
      {-0.0, "0", Tag::Int},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    const ScriptResult r = int_from_float(c.x);
    EXPECT_EQ(outcome(r), c.want);
    // The tag is checked only on success, telling a value that fits int64 from one that was
    // widened.
    if (r.ok()) { EXPECT_EQ(r->tag(), c.tag); }
  }
}

TEST(builtins_num_test, float_real_imag) {
  // 2^64 converts to the nearest double, 1.8446744073709552e+19. In this engine a Fraction has no
  // .real.
  run_unary(builtin_float, {
      {"' 1.5 '", S(" 1.5 "), "1.5"},
      {"'abc'", S("abc"), "Value: could not convert string to float: 'abc'"},
      {"'-Infinity'", S("-Infinity"), "-inf"},
      {"'1_000.5'", S("1_000.5"), "1000.5"},
      {"True", B(true), "1.0"},
      {"2**64", pow2(64), "1.8446744073709552e+19"},
      {"Fraction(1, 3)", frac(1, 3), "0.3333333333333333"},
      {"None", N(), "Type: a number is required"},
      {"complex", C(1, 0), "Type: a number is required"},
  });
  run_unary(attr_real, {
      {"True", B(true), "1"},
      {"-3", I(-3), "-3"},
      {"2**64", pow2(64), "18446744073709551616"},
      {"2.5", F(2.5), "2.5"},
      {"complex", C(1.5, -2), "1.5"},
      {"Fraction", frac(1, 2), "Type: object has no attribute 'real'"},
      {"str", S("1"), "Type: object has no attribute 'real'"},
  });
  run_unary(attr_imag, {
      {"True", B(true), "0"},
      {"2**64", pow2(64), "0"},
      {"2.5", F(2.5), "0.0"},
      {"complex", C(1.5, -2), "-2.0"},
      {"None", N(), "Type: object has no attribute 'imag'"},
  });
}

TEST(builtins_num_test, comb) {
  struct CombCase {
    ScriptValue n, k;
    const char* want;
    Tag tag;
  };
  // comb(60, 30) fits int64 and stays Int, while comb(100, 50) needs a BigInt. comb(INT64_MAX,
  // INT64_MAX - 1) succeeds because the smaller of k and n - k, here 1, sets the term count. With
  // n = -1 and k = 'x', the type error wins over the range error.
  const CombCase cases[] = {
      {I(5), I(2), "10", Tag::Int},
      {I(5), I(6), "0", Tag::Int},
      {I(0), I(0), "1", Tag::Int},
      {B(true), B(true), "1", Tag::Int},
      {I(60), I(30), "118264581564861424", Tag::Int},  // fast path
      {I(100), I(50), "100891344545564193334812497256", Tag::BigInt},
      {I(INT64_MAX), I(INT64_MAX - 1), "9223372036854775807", Tag::Int},
      {I(-1), I(2), "Value: n must be a non-negative integer", Tag::None},
      {I(2), I(-1), "Value: k must be a non-negative integer", Tag::None},
      {I(-1), S("x"), "Type: an integer is required", Tag::None},  // both converted first
      {pow2(64), I(1), "Unsupported: an integer beyond 64 bits", Tag::None},
      {F(5.0), I(1), "Type: an integer is required", Tag::None},
      {I(4194304), I(200000), "Unsupported: an integer beyond 64 bits", Tag::None},  // numerator bits > 2^22
      {I(INT64_MAX), I(200001), "Unsupported: an integer beyond 64 bits", Tag::None},  // more than 200000 terms
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(value_repr(c.n) + ", " + value_repr(c.k));
    const ScriptResult r = math_comb(c.n, c.k);
    EXPECT_EQ(outcome(r), c.want);
    if (r.ok()) { EXPECT_EQ(r->tag(), c.tag); }
  }
  // Near the bit cap: 2^22 bits of numerator estimate is the limit.
  EXPECT_TRUE(math_comb(I(300000), I(150000)).ok());
}

TEST(builtins_num_test, fsum_and_atan2) {
  const ScriptValue tenth = F(0.1);
  struct SumCase {
    const char* what;
    ScriptValue items;
    const char* want;
  };
  // fsum reports Overflow when the finite exact total cannot be a double, even if later items
  // would cancel it. An actual inf item makes the result inf instead. 1 + 1/3 + True gives
  // 2.3333333333333335 once the Fraction is a double.
  const SumCase cases[] = {
      {"[0.1] * 10", list(ValueVec(10, tenth)), "1.0"},
      {"[1e100, 1.0, -1e100]", list({F(1e100), F(1.0), F(-1e100)}), "1.0"},
      {"[]", list({}), "0.0"},
      {"[inf, 1.0]", list({F(kInf), F(1.0)}), "inf"},
      {"[1.0, -inf]", list({F(1.0), F(-kInf)}), "-inf"},
      {"[inf, -inf]", list({F(kInf), F(-kInf)}), "nan"},
      {"[nan, 1.0]", list({F(NAN), F(1.0)}), "nan"},
      {"[1e308, 1e308] overflows", list({F(1e308), F(1e308)}), "Overflow"},
      {"[1e308, 1e308, -1e308] overflows on the way", list({F(1e308), F(1e308), F(-1e308)}), "Overflow"},
      {"an overflow beside an inf is the inf", list({F(1e308), F(1e308), F(kInf)}), "inf"},
      {"ints and Fractions", list({I(1), frac(1, 3), B(true)}), "2.3333333333333335"},
      {"a set", set({F(0.5), F(0.25)}), "0.75"},
      {"a str item", list({S("1")}), "Type: a number is required"},
      {"not iterable", F(1.0), "Type: object is not iterable"},
      {"big int beyond doubles", list({int_from_bigint(mpz_class(1) << 1100)}), "Overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(math_fsum(c.items)), c.want);
  }
  EXPECT_EQ(outcome(math_atan2(I(1), I(1))), "0.7853981633974483");
  // With x = -0.0 the zero's sign matters: atan2(0.0, -0.0) is pi, not 0.
  EXPECT_EQ(outcome(math_atan2(F(0.0), F(-0.0))), "3.141592653589793");
  EXPECT_EQ(outcome(math_atan2(S("y"), N())), "Type: a number is required");
}

// The accumulator behind fsum, read while items are still being added: every
// reading is the fsum of the items so far.
TEST(builtins_num_test, exact_sum_read_on_the_way) {
  ExactSum s;
  EXPECT_EQ(outcome(s.value()), "0.0");
  // 0.1 and 1.0 cannot change the reading beside 1e100, but they are not lost. Once -1e100 cancels
  // it, their sum 1.1 appears, 0.2 brings it to 1.3, and 1e-300 is too small to show.
  const double items[] = {1e100, 0.1, 1.0, -1e100, 0.2, 1e-300};
  const char* want[] = {"1e+100", "1e+100", "1e+100", "1.1", "1.3", "1.3"};
  for (size_t i = 0; i < 6; ++i) {
    s.add(items[i]);
    EXPECT_EQ(outcome(s.value()), want[i]) << i;
    EXPECT_TRUE(s.exact());
  }
  // Adding inf makes the sum no longer exact, and the reading becomes inf.
  s.add(kInf);
  EXPECT_FALSE(s.exact());
  EXPECT_EQ(outcome(s.value()), "inf");
  // Cleared, it starts again from nothing: the infinity and the partials gone.
  s.clear();
  EXPECT_TRUE(s.exact());
  EXPECT_EQ(outcome(s.value()), "0.0");
  s.add(0.1);
  s.add(0.2);
  // The exact sum of the doubles 0.1 and 0.2 rounds to 0.30000000000000004, the same as plain
  // double addition.
  EXPECT_EQ(outcome(s.value()), "0.30000000000000004");
}

TEST(builtins_num_test, normal_inv_cdf) {
  // True counts as 1.0 and -0.0 is not above 0, so both fall outside the open interval. A p as
  // small as 1e-300 still gives a finite answer.
  const Case cases[] = {
      {"0.975", F(0.975), "1.9599639845400536"},
      {"0.5", F(0.5), "0.0"},
      {"0.025", F(0.025), "-1.9599639845400538"},
      {"1e-300 (far tail)", F(1e-300), "-37.0470962993612"},
      {"True (1.0) is out", B(true), "Value: p must be in the range 0.0 < p < 1.0"},
      {"0", I(0), "Value: p must be in the range 0.0 < p < 1.0"},
      {"1", I(1), "Value: p must be in the range 0.0 < p < 1.0"},
      {"-0.0", F(-0.0), "Value: p must be in the range 0.0 < p < 1.0"},
      {"nan passes", F(NAN), "nan"},
      {"a str", S("0.5"), "Type: a number is required"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(normal_inv_cdf(c.x)), c.want);
  }
}

// The table's tokens: "i:..", "f:..", "E:<kind>:<message>".
std::string token_of(const ScriptResult& r) {
  // The error kind and message are joined behind "E:", and a success uses encode, matching the
  // table's token format.
  if (!r.ok()) return "E:" + std::string(error_kind_name(r.error().kind)) + ":" + r.error().message;
  return encode(*r);
}

TEST(builtins_num_test, differential_against_cpython) {
  size_t mismatches = 0;
  // for_each_line calls the lambda once per line of the data file and returns the number of lines
  // read.
  const size_t rows = for_each_line("numeric_builtins_cpython.jsonl", [&](const std::string& line) {
    const json::Value row = parse_json_line(line);
    const auto& f = row.items();
    // An ASSERT inside the lambda returns only from the lambda, so a short row abandons that row
    // and the walk goes on.
    ASSERT_GE(f.size(), 3u) << line;
    const std::string& fn = f[0].text();
    // An expected float token is passed through canonical before comparison; other tokens are
    // compared as written.
    const std::string want = f.back().text()[0] == 'f' ? canonical(f.back().text()) : f.back().text();
    ScriptResult r;
    if (fn == "int") {
      r = builtin_int(S(f[1].text()));
    } else if (fn == "float") {
      r = builtin_float(S(f[1].text()));
    } else if (fn == "fsum") {
      ValueVec xs;
      // fsum's items arrive as tokens and are decoded into script values.
      for (const auto& t : f[1].items()) xs.push_back(decode(t.text()));
      r = math_fsum(list(std::move(xs)));
    } else if (fn == "comb") {
      // comb's arguments are bare integer texts, so "i:" is prefixed before decoding.
      r = math_comb(decode("i:" + f[1].text()), decode("i:" + f[2].text()));
    } else if (fn == "inv_cdf") {
      r = normal_inv_cdf(decode(f[1].text()));
    } else {
      // FAIL likewise leaves only the lambda, so an unknown function name skips the comparison for
      // that row.
      FAIL() << "unknown function " << fn;
    }
    const std::string got = token_of(r);
    // Every mismatch is counted, but only the first 25 are printed, each with its line, token and
    // rendered outcome.
    if (got != want && ++mismatches <= 25) ADD_FAILURE() << line << "\n  got " << got << " (" << outcome(r) << ")";
  });
  // Requiring more than 300 rows keeps a truncated or empty table from passing.
  EXPECT_GT(rows, 300u);
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace jx
