// The math module: edge cases by name, and CPython's results on finite
// arguments bit for bit (tools/gen/math_cpython_table.py).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "jx/f64.h"
#include "jx/math_module.h"
#include "jx/text.h"
#include "modules/math_cpython_rows.h"
#include "test_support.h"

namespace jx {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using test::F;
using test::I;
using test::outcome;
// Builds the exact integer ±2^e with GMP. Pow2(1024) is larger than any finite double, so it
// reaches the paths that do not convert to a double first.
ScriptValue Pow2(unsigned long e, int sign = 1) {
  mpz_class n;
  mpz_ui_pow_ui(n.get_mpz_t(), 2, e);
  // The sign is applied to the mpz before conversion, so int_from_bigint gets the exact value;
  // Pow2(2000, -1) is -2^2000.
  return int_from_bigint(sign < 0 ? mpz_class(-n) : n);
}


struct Case {
  const char* name;
  ScriptValue arg;
  const char* expected;
};

TEST(math_module_test, edge_cases) {
  // floor, ceil and trunc produce integers, printed without ".0". trunc(inf) and sqrt(2^1024)
  // report Overflow instead of returning inf. gamma(-200.5) keeps the sign of its underflowed
  // zero. bool and fraction arguments are accepted wherever a number is.
  const Case cases[] = {
      {"sqrt", F(-0.0), "-0.0"},
      {"sqrt", F(-1e-300), "Value: math domain error"},
      {"sqrt", F(kNaN), "Value: math domain error"},  // CPython returns nan
      {"sqrt", F(2.0), "1.4142135623730951"},
      {"log2", Pow2(2000), "2000.0"},  // mantissa exactly 0.5
      {"log", Pow2(2000, -1), "Value: math domain error"},
      {"log10", Pow2(1024), "308.25471555991675"},  // first integer beyond the double range
      {"log", I(0), "Value: math domain error"},
      {"log", F(kNaN), "Value: math domain error"},
      {"log1p", F(-1.0), "Value: math domain error"},
      {"log1p", F(-0.9999999999999999), "-36.7368005696771"},
      {"acosh", F(kNaN), "Value: math domain error"},
      {"atanh", F(1.0), "Value: math domain error"},
      {"asin", F(1.0000000000000002), "Value: math domain error"},
      {"exp", F(709.782712893384), "1.7976931348622732e+308"},
      {"exp", F(710.0), "Overflow"},
      {"exp", F(kInf), "inf"},
      {"exp", F(-kInf), "0.0"},
      {"exp", F(kNaN), "nan"},
      {"expm1", F(-kInf), "-1.0"},
      {"sinh", F(-kInf), "-inf"},
      {"cosh", F(711.0), "Overflow"},
      {"sin", F(kInf), "Value: math domain error"},
      {"sin", F(kNaN), "nan"},
      {"tanh", F(30.0), "1.0"},
      {"floor", F(2.5), "2"},
      {"ceil", F(-2.5), "-2"},
      {"floor", F(1e30), "1000000000000000019884624838656"},
      {"floor", F(-9.2e18), "-9200000000000000000"},  // first magnitude through the big-integer path
      {"trunc", F(kInf), "Overflow"},
      {"trunc", F(kNaN), "Value: cannot convert float NaN to integer"},
      {"floor", test::frac(-7, 2), "-4"},
      {"ceil", test::frac(-7, 2), "-3"},
      {"trunc", test::frac(-7, 2), "-3"},
      {"floor", ScriptValue::from_bool(true), "1"},
      {"ceil", test::big("100000000000000000000000"), "100000000000000000000000"},
      {"log", test::frac(1, 2), "-0.6931471805599453"},
      {"gamma", F(5.0), "24.0"},
      {"gamma", F(23.0), "1.1240007277776077e+21"},  // last table entry
      {"gamma", F(0.0), "Value: math domain error"},
      {"gamma", F(-3.0), "Value: math domain error"},
      {"gamma", F(171.7), "Overflow"},
      {"gamma", F(-kInf), "Value: math domain error"},
      {"gamma", F(kInf), "inf"},
      {"gamma", F(kNaN), "nan"},
      {"gamma", F(5e-324), "Overflow"},  // 1/x
      {"gamma", F(-200.5), "-0.0"},
      {"lgamma", F(1.0), "0.0"},
      {"lgamma", F(2.0), "0.0"},
      {"lgamma", F(-1.0), "Value: math domain error"},
      {"lgamma", F(-kInf), "inf"},
      {"lgamma", F(1e308), "Overflow"},
      {"radians", F(180.0), "3.141592653589793"},
      {"degrees", F(1.0), "57.29577951308232"},
      {"isnan", F(kNaN), "True"},
      {"isinf", F(-kInf), "True"},
      {"isfinite", F(kNaN), "False"},
      {"isinf", new_str("a"), "Type: a number is required"},  // conversion before the name
      {"nosuch", new_str("a"), "Type: a number is required"},
      {"nosuch", F(1.0), "Unsupported: math.nosuch"},
      {"Sqrt", F(1.0), "Unsupported: math.Sqrt"},  // exact bytes
      {"sqrtt", F(1.0), "Unsupported: math.sqrtt"},
      {"isinf", ScriptValue::from_complex(1, 0), "Type: a number is required"},
      {"sqrt", Pow2(1024), "Overflow"},
  };
  for (const auto& c : cases) {
    // The loop continues past a failing EXPECT, so each failure is labelled with the name and the
    // value_repr of its argument.
    SCOPED_TRACE(std::string(c.name) + "(" + value_repr(c.arg) + ")");
    EXPECT_EQ(outcome(call_math_function(c.name, c.arg)), c.expected);
  }
}

// An argument that is already an integer comes back sharing its payload, not as a new copy; 2^100
// is used because it cannot fit in 64 bits.
TEST(math_module_test, exact_paths_share_their_argument) {
  const ScriptValue big = Pow2(100);
  for (const char* name : {"floor", "ceil", "trunc"}) {
    auto r = call_math_function(name, big);
    // ASSERT_TRUE ends the whole test on an error result, since r-> would be meaningless then.
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->same_payload(big)) << name;
  }
}

// In either order an infinity beats a NaN. Finite doubles that overflow give inf, not an error,
// but an integer too large for a double reports Overflow. The left argument's type error comes
// before the right argument's overflow.
TEST(math_module_test, hypot) {
  struct HypotCase {
    ScriptValue x, y;
    const char* expected;
  };
  const HypotCase cases[] = {
      {I(3), I(4), "5.0"},
      {F(kInf), F(kNaN), "inf"},
      {F(kNaN), F(-kInf), "inf"},
      {F(kNaN), F(1.0), "nan"},
      {F(1.7976931348623157e308), F(1e308), "inf"},  // no Overflow error
      {F(-0.0), F(0.0), "0.0"},
      {F(1e-320), F(1e-320), "1.414e-320"},
      {new_str("a"), Pow2(2000), "Type: a number is required"},  // left to right
      {F(1.0), Pow2(2000), "Overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(value_repr(c.x) + ", " + value_repr(c.y));
    EXPECT_EQ(outcome(math_hypot(c.x, c.y)), c.expected);
  }
}

// The double kernels keep C99 Annex F's special values and round within an
// ulp; on this machine they are glibc's and agree with CPython bit for bit.
// Arguments go through opaque(): the compiler would fold a call on a constant
// with its own correctly rounded arithmetic, which is not what runs.
double opaque(double x) {
  // Storing to a volatile and loading it back hides the value from the compiler, so each kernel
  // call runs at run time.
  volatile double v = x;
  return v;
}

// Each case gives a label, the kernel's result and the expected double. They are compared through
// hex_bits, so a difference in the last bit or in the sign of a zero fails.
TEST(math_module_test, f64_kernels) {
  struct KernelCase {
    const char* what;
    double got, expected;
  };
  const KernelCase cases[] = {
      {"exp(709.782712893384)", exp_f64(opaque(709.782712893384)), 1.7976931348622732e308},
      {"exp(709.8)", exp_f64(opaque(709.8)), kInf},
      {"exp(-745.2)", exp_f64(opaque(-745.2)), 0.0},
      {"exp(-745.1)", exp_f64(opaque(-745.1)), 5e-324},
      {"exp(1e-300)", exp_f64(opaque(1e-300)), 1.0},
      {"log(1)", log_f64(opaque(1.0)), 0.0},
      {"log(-0.0)", log_f64(opaque(-0.0)), -kInf},
      {"log(-1)", log_f64(opaque(-1.0)), kNaN},
      {"log(5e-324)", log_f64(opaque(5e-324)), -744.4400719213812},
      {"log2(0.5)", log2_f64(opaque(0.5)), -1.0},
      {"pow(-8, 1/3)", pow_f64(opaque(-8.0), opaque(1.0 / 3.0)), kNaN},
      {"pow(-2, 3)", pow_f64(opaque(-2.0), opaque(3.0)), -8.0},
      {"pow(0, -1)", pow_f64(opaque(0.0), opaque(-1.0)), kInf},
      {"pow(-0.0, -1)", pow_f64(opaque(-0.0), opaque(-1.0)), -kInf},
      {"pow(nan, 0)", pow_f64(opaque(kNaN), opaque(0.0)), 1.0},
      {"pow(1, nan)", pow_f64(opaque(1.0), opaque(kNaN)), 1.0},
      {"pow(-1, inf)", pow_f64(opaque(-1.0), opaque(kInf)), 1.0},
      {"expm1(1e-20)", expm1_f64(opaque(1e-20)), 1e-20},
      {"expm1(-40)", expm1_f64(opaque(-40.0)), -1.0},
      {"tanh(30)", tanh_f64(opaque(30.0)), 1.0},
      {"sinh(710.4)", sinh_f64(opaque(710.4)), 1.6663642832806494e308},
      {"cosh(711)", cosh_f64(opaque(711.0)), kInf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // For NaN only isnan is checked, because the bit comparison would also compare the sign and
    // payload of the NaN.
    if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(c.got));  // glibc's NaN may carry a sign
    else EXPECT_EQ(math_rows::hex_bits(c.got), math_rows::hex_bits(c.expected));
  }
  // An underflowing exp and log(1) are +0, not -0.
  EXPECT_TRUE(std::signbit(exp_f64(opaque(-745.2))) == false);
  EXPECT_TRUE(std::signbit(log_f64(opaque(1.0))) == false);
}

// Each "f64" row holds a pow argument pair written as "f:<bits>;f:<bits>". ASSERT_EQ stops at the
// first mismatch and names the row's arguments.
TEST(math_module_test, pow_kernel_agrees_with_cpython) {
  const auto rows = math_rows::load("f64");
  ASSERT_GT(rows.size(), 400u);
  for (const auto& r : rows) {
    const size_t semi = r.args.find(';');
    // substr(2, semi - 2) skips the leading "f:", and semi + 3 below skips the ";f:" after the
    // separator.
    const double x = test::from_bits(r.args.substr(2, semi - 2));
    const double y = test::from_bits(r.args.substr(semi + 3));
    ASSERT_EQ("f:" + math_rows::hex_bits(pow_f64(x, y)), r.expected) << r.args;
  }
}

TEST(math_module_test, agrees_with_cpython) {
  const auto rows = math_rows::load("math");
  // A floor of 5000 rows, so that a missing or cut-short table cannot pass.
  ASSERT_GT(rows.size(), 5000u);
  size_t failures = 0;
  for (const auto& r : rows) {
    ScriptResult got;
    // hypot rows carry two arguments separated by ';', each in arg_value notation, so they go to
    // the two-argument math_hypot; every other row has one argument.
    if (r.name == "hypot") {
      const size_t semi = r.args.find(';');
      got = math_hypot(math_rows::arg_value(r.args.substr(0, semi)), math_rows::arg_value(r.args.substr(semi + 1)));
    } else {
      got = call_math_function(r.name, math_rows::arg_value(r.args));
    }
    const std::string text = math_rows::result_text(got);
    if (text != r.expected && ++failures <= 20) {
      ADD_FAILURE() << r.name << "(" << r.args << "): got " << text << ", CPython " << r.expected;
    }
  }
  EXPECT_EQ(failures, 0u);
}

// In these cases the second argument is the largest component, or 0 or inf. With the flag set, the
// result is inf when that second argument is inf and NaN otherwise; a second argument of 0 gives
// 0.0.
TEST(math_module_test, vector_norm) {
  const double three_four[] = {3, 4};
  EXPECT_EQ(vector_norm(three_four, 4, false), 5.0);
  const double tiny[] = {1e-320, 1e-320};
  // The tolerance is two steps of the smallest subnormal, about 4.94e-324 each.
  EXPECT_NEAR(vector_norm(tiny, 1e-320, false), 1.414e-320, 1e-323);
  EXPECT_EQ(vector_norm(tiny, kInf, true), kInf);
  EXPECT_TRUE(std::isnan(vector_norm(three_four, 4, true)));
  EXPECT_EQ(vector_norm(three_four, 0, false), 0.0);
  const double one[] = {7};
  EXPECT_EQ(vector_norm(one, 7, false), 7.0);
  // Near the top of the range no intermediate overflows.
  const double big[] = {1.5e308, 1.5e308};
  // The true result, 1.5e308 × sqrt(2) ≈ 2.12e308, is larger than the largest double, so inf is
  // correct here.
  EXPECT_TRUE(std::isinf(vector_norm(big, 1.5e308, false)));
  const double large[] = {1e308, 1e307};
  // Squaring 1e308 would overflow, yet sqrt(1.01) × 1e308 ≈ 1.00499e308 comes out finite and exact
  // to the last bit.
  EXPECT_EQ(vector_norm(large, 1e308, false), 1.004987562112089e+308);
  // CPython's math.hypot of the same components.
  const double five[] = {731.2715117751975, 694.8674738744653, 527.5492379532282, 489.8619485211566, 9.129825816118114};
  EXPECT_EQ(vector_norm(five, 731.2715117751975, false), 1239.3365608163394);
  const double subnormals[] = {5e-324, 5e-324, 5e-324};
  // sqrt(3) × 4.94e-324 ≈ 8.56e-324 rounds to the nearest subnormal, two steps or about 9.88e-324,
  // which prints as 1e-323.
  EXPECT_EQ(vector_norm(subnormals, 5e-324, false), 1e-323);
}

}  // namespace
}  // namespace jx
