// Precision contexts and the mpf constructor.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "jx/text.h"
#include "modules/mp_test_util.h"

namespace jx {
namespace {

using namespace mptest;

// The cases fit (digits + 1) × log2(10), rounded, with a minimum of 1. For example, 16 digits give
// 17 × 3.32 ≈ 56.5, which becomes 56, and 15 digits give 53.15, which becomes 53. NaN gives 1, and
// a huge count saturates at UINT64_MAX.
TEST(mp_context_test, dps_to_bits) {
  struct Case {
    double digits;
    uint64_t bits;
  };
  const Case cases[] = {
      {15, 53},  // still double precision
      {16, 56},
      {25, 86},
      {15.9, 53},  // digits are truncated first
      {0, 3},
      {-1, 1},  // (0) * 3.32 rounds to 0, at least 1
      {-5, 1},
      {NAN, 1},
      {1e300, UINT64_MAX},  // saturates
      {-1e300, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(dps_to_bits(c.digits), c.bits);
  }
}

// workdps converts digits with dps_to_bits, and workprec truncates its value to bits with a
// minimum of 1. extradps adds digits to the current precision's digits, and extraprec adds bits:
// 100 + 20 = 120. A name outside these four, here "anything", adds its truncated value the way
// extraprec does (100 + 7 = 107). A bool counts as 1.
TEST(mp_context_test, set_working_precision_by_context) {
  struct Case {
    const char* name;
    ScriptValue value;
    uint64_t start, now;
  };
  const Case cases[] = {
      {"workdps", I(15), 53, 53},  {"workdps", I(16), 53, 56},     {"workdps", I(25), 53, 86},
      {"workdps", F(15.9), 53, 53}, {"workdps", I(-5), 53, 1},
      {"workprec", I(0), 53, 1},   {"workprec", I(-3), 53, 1},     {"workprec", F(NAN), 53, 1},
      {"workprec", F(100.7), 53, 100},
      {"extradps", I(0), 100, 100},  // 100 + 3 - 3
      {"extradps", I(10), 100, 134},
      {"extradps", I(-20), 2, 1},  // 2 + 1 - 3: a difference below 1 stores 1
      {"extraprec", I(20), 100, 120},
      {"anything", F(7.9), 100, 107},
      {"workprec", I(2097152), 53, 2097152},  // the last precision allowed
      {"workprec", ScriptValue::from_bool(true), 53, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + value_repr(c.value));
    // Each iteration gets a fresh guard and then sets its own starting precision, so no case
    // depends on the one before.
    PrecisionGuard g;
    set_precision_bits(c.start);
    // On success the result is the precision in force before the call, which here is c.start.
    auto old = set_working_precision(c.name, c.value);
    ASSERT_TRUE(old);
    EXPECT_EQ(*old, c.start);
    EXPECT_EQ(working_precision(), c.now);
  }
}

// Absurd precisions are refused before anything is allocated; the thread's
// precision stays where it was.
TEST(mp_context_test, precision_limit) {
  // The whole error is compared with ==, so both its kind and its message must match. For example,
  // 1000000 extra digits is over 3.3 million bits, far past 2097152.
  const ScriptError limit = unsupported_error("a working precision beyond 2097152 bits");
  struct Case {
    const char* name;
    ScriptValue value;
  };
  const Case cases[] = {
      {"workprec", I(2097153)},  // first refused
      {"workprec", F(1e15)},
      {"workprec", F(18446744073709551615.0)},
      {"workprec", F(HUGE_VAL)},
      {"workdps", F(1e300)},
      {"extraprec", F(1.8e19)},  // current + near 2^64 saturates, then refused
      {"extradps", I(1000000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + value_repr(c.value));
    PrecisionGuard g;
    set_precision_bits(113);
    auto r = set_working_precision(c.name, c.value);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), limit);
    // A refused request leaves the thread's precision at 113.
    EXPECT_EQ(working_precision(), 113u);
  }
}

TEST(mp_context_test, conversion_failure_leaves_precision) {
  PrecisionGuard g;
  set_precision_bits(77);
  // A numeric string is not converted: it is a type error, and the precision stays at 77.
  auto r = set_working_precision("workdps", S("25"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), type_error("a number is required"));
  EXPECT_EQ(working_precision(), 77u);
}

TEST(mp_context_test, restore_puts_the_old_precision_back) {
  PrecisionGuard g;
  set_precision_bits(53);
  {
    auto old = set_working_precision("workdps", I(25));
    ASSERT_TRUE(old);
    // PrecisionRestore holds the old precision, 53. The check after the block shows it back in
    // force once the block ends, with 86 only inside.
    PrecisionRestore restore(*old);
    EXPECT_EQ(working_precision(), 86u);
  }
  EXPECT_EQ(working_precision(), 53u);
}

TEST(mp_context_test, contexts_are_per_thread) {
  PrecisionGuard g;
  ASSERT_TRUE(set_working_precision("workdps", I(25)));
  uint64_t other = 0;
  // The new thread reads 53 without setting anything, while this thread is at 86; join() comes
  // before other is read.
  std::thread t([&] { other = working_precision(); });
  t.join();
  EXPECT_EQ(other, 53u);
  EXPECT_EQ(working_precision(), 86u);
}

// At 53 bits mpf_new returns a plain float and refuses strings and None as "a number is required".
// At 86 bits it returns an mpf and parses strings, trimming Unicode white space and accepting
// "inf". It refuses "nan", hex and the empty string with a value error, and None, complex numbers
// and lists with a type error.
TEST(mp_context_test, mpf_new) {
  PrecisionGuard g;
  // At 53 bits: to_float.
  set_precision_bits(53);
  auto two = mpf_new(I(2));
  ASSERT_TRUE(two && two->is_float());
  EXPECT_EQ(two->as_float(), 2.0);
  EXPECT_EQ(error_of(mpf_new(S("2.5"))), type_error("a number is required"));
  EXPECT_EQ(error_of(mpf_new(ScriptValue())), type_error("a number is required"));

  set_precision_bits(86);
  auto a = mpf_new(S(" \u00a00.1\t\u2003"));  // Unicode white space on both sides
  auto b = mpf_new(S("0.1"));
  ASSERT_TRUE(a && b && a->is_mpf() && b->is_mpf());
  EXPECT_TRUE(mpfr_equal_p(mpf_of(*a).get(), mpf_of(*b).get()));
  // Zero ulps means the parse at 86 bits matches big("0.1", 86) exactly.
  EXPECT_EQ(ulps(mpf_of(*b), big("0.1", 86), 86), 0);
  auto inf = mpf_new(S("inf"));
  ASSERT_TRUE(inf && inf->is_mpf());
  EXPECT_TRUE(mpf_of(*inf).is_inf());
  auto third = mpf_new(fraction_value(Rational::from_ints(1, 3)));
  ASSERT_TRUE(third && third->is_mpf());
  // 1/3 made at 86 bits and then rounded to a double equals the double quotient 1.0 / 3.0.
  EXPECT_EQ(bigfloat_to_f64(mpf_of(*third)), 1.0 / 3.0);

  struct Bad {
    ScriptValue v;
    ScriptError e;
  };
  const Bad bad[] = {
      {S("nan"), value_error("cannot create mpf from 'nan'")},
      {S("abc"), value_error("cannot create mpf from 'abc'")},
      {S(""), value_error("cannot create mpf from ''")},
      {S("0x10"), value_error("cannot create mpf from '0x10'")},
      {ScriptValue(), type_error("cannot create mpf from this value")},
      {ScriptValue::from_complex(1, 2), type_error("cannot create mpf from this value")},
      {new_list({}), type_error("cannot create mpf from this value")},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(value_repr(c.v));
    EXPECT_EQ(error_of(mpf_new(c.v)), c.e);
  }
}

}  // namespace
}  // namespace jx
