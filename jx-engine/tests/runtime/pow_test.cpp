// The power operator: edge cases, its kernels, the rungs it hands over, and a
// differential table against CPython 3.11 (tools/gen/pow_cpython_table.py).
#include "jx/pow.h"

#include <gtest/gtest.h>

#include "builtins_test_util.h"
#include "jx/budget.h"
#include "jx/mpf.h"
#include "jx/sym.h"

namespace jx {
namespace {

using namespace builtins_test;

// Positive infinity, negated in the rows that need a -inf operand.
const double kInf = INFINITY;

// Forms 10**n exactly with GMP's unsigned power before wrapping it as a script integer; at n = 400
// the value is far past the largest double, which the rows use both as a base (its reciprocal
// overflows) and as an exponent.
ScriptValue ten_pow(unsigned long n) {
  mpz_class r;
  mpz_ui_pow_ui(r.get_mpz_t(), 10, n);
  return int_from_bigint(r);
}

// One table row: the two operands, the kind of a successful result, and the text outcome() must
// produce.
struct PowCase {
  const char* what;
  ScriptValue a, b;
  Tag tag;           // the result's kind (ignored for errors)
  const char* want;  // repr, or "<Kind> <message>" for an error
};

TEST(pow_test, edge_cases) {
  // Each row runs through op_pow alone; the repr column cannot tell an Int from a BigInt, so the
  // tag does that, as in 2**62 (fits in int64) against 2**63 = 9223372036854775808 (one past
  // INT64_MAX), while (-2)**63 lands exactly on INT64_MIN and stays Int. With k the bit count of
  // the base, the size rows probe the bound (k - 1) * n against 4194304: 2 ** 4194305 and 3 **
  // 4194305 give 1 * 4194305, and 4 (three bits) ** 2097153 gives 2 * 2097153 = 4194306, each one
  // or two past it.
  const PowCase cases[] = {
      {"2 ** 10", I(2), I(10), Tag::Int, "1024"},
      {"2 ** 62", I(2), I(62), Tag::Int, "4611686018427387904"},
      {"2 ** 63 (first overflow)", I(2), I(63), Tag::BigInt, "9223372036854775808"},
      {"2 ** 64", I(2), I(64), Tag::BigInt, "18446744073709551616"},
      {"(-2) ** 63 fits", I(-2), I(63), Tag::Int, "-9223372036854775808"},
      {"(-2) ** 64", I(-2), I(64), Tag::BigInt, "18446744073709551616"},
      {"3 ** 0", I(3), I(0), Tag::Int, "1"},
      {"0 ** 0", I(0), I(0), Tag::Int, "1"},
      {"0 ** 5", I(0), I(5), Tag::Int, "0"},
      {"(-1) ** 2**40", I(-1), I(int64_t{1} << 40), Tag::Int, "1"},
      {"(-1) ** (2**40 + 1)", I(-1), I((int64_t{1} << 40) + 1), Tag::Int, "-1"},
      {"1 ** 2**62", I(1), I(int64_t{1} << 62), Tag::Int, "1"},
      {"2 ** (2**32 - 1): the cap", I(2), I((int64_t{1} << 32) - 1), Tag::None, "Unsupported: an integer beyond 64 bits"},
      {"2 ** 2**32", I(2), I(int64_t{1} << 32), Tag::None, "Unsupported: an integer beyond 64 bits"},
      {"2 ** 4194305", I(2), I(4194305), Tag::None, "Unsupported: an integer beyond 64 bits"},
      {"3 ** 4194305", I(3), I(4194305), Tag::None, "Unsupported: an integer beyond 64 bits"},
      {"4 ** 2097153 ((k-1)*n = 4194306)", I(4), I(2097153), Tag::None, "Unsupported: an integer beyond 64 bits"},
      {"True ** 5", B(true), I(5), Tag::Int, "1"},
      {"2 ** True", I(2), B(true), Tag::Int, "2"},
      {"False ** False", B(false), B(false), Tag::Int, "1"},
      {"2 ** -2", I(2), I(-2), Tag::Float, "0.25"},
      {"(-2) ** -3", I(-2), I(-3), Tag::Float, "-0.125"},
      {"0 ** -1", I(0), I(-1), Tag::None, "ZeroDivision"},
      {"False ** -1", B(false), I(-1), Tag::None, "ZeroDivision"},
      {"0.0 ** -1.0", F(0.0), F(-1.0), Tag::None, "ZeroDivision"},
      {"-0.0 ** -3", F(-0.0), I(-3), Tag::None, "ZeroDivision"},
      {"0.0 ** -inf", F(0.0), F(-kInf), Tag::Float, "inf"},
      {"(-8.0) ** 3.0", F(-8.0), F(3.0), Tag::Float, "-512.0"},
      {"10.0 ** 400", F(10.0), I(400), Tag::None, "Overflow"},
      {"10.0 ** -400", F(10.0), I(-400), Tag::Float, "0.0"},
      {"inf ** 2 (not finite in)", F(kInf), I(2), Tag::Float, "inf"},
      {"nan ** 0", F(NAN), I(0), Tag::Float, "1.0"},
      {"nan ** -0.0", F(NAN), F(-0.0), Tag::Float, "1.0"},
      {"1.0 ** nan", F(1.0), F(NAN), Tag::Float, "1.0"},
      {"2.0 ** nan", F(2.0), F(NAN), Tag::Float, "nan"},
      {"nan ** 1", F(NAN), I(1), Tag::Float, "nan"},
      {"(-inf) ** 0.5: the complex path", F(-kInf), F(0.5), Tag::Complex, "(inf+infj)"},
      {"Fraction(2, 3) ** 2", frac(2, 3), I(2), Tag::Fraction, "Fraction(4, 9)"},
      {"Fraction(2, 3) ** -2", frac(2, 3), I(-2), Tag::Fraction, "Fraction(9, 4)"},
      {"Fraction(2, 3) ** True", frac(2, 3), B(true), Tag::Fraction, "Fraction(2, 3)"},
      {"Fraction(2, 3) ** Fraction(2, 1)", frac(2, 3), frac(2, 1), Tag::Fraction, "Fraction(4, 9)"},
      {"Fraction(2, 3) ** 100000", frac(1, 1), I(100000), Tag::Fraction, "Fraction(1, 1)"},
      {"Fraction(2, 3) ** 100001", frac(2, 3), I(100001), Tag::None, "Unsupported: an exact power beyond 100000"},
      {"Fraction(2, 3) ** -100001", frac(2, 3), I(-100001), Tag::None, "Unsupported: an exact power beyond 100000"},
      {"Fraction(0, 1) ** -1", frac(0, 1), I(-1), Tag::None, "ZeroDivision"},
      {"Fraction(0, 1) ** 0", frac(0, 1), I(0), Tag::Fraction, "Fraction(1, 1)"},
      {"Fraction(1, 4) ** 0.5", frac(1, 4), F(0.5), Tag::Float, "0.5"},
      {"Fraction(1, 4) ** Fraction(1, 2)", frac(1, 4), frac(1, 2), Tag::Float, "0.5"},
      {"4 ** Fraction(1, 2)", I(4), frac(1, 2), Tag::Float, "2.0"},
      {"2 ** Fraction(3, 1)", I(2), frac(3, 1), Tag::Int, "8"},
      {"2 ** Fraction(-1, 1)", I(2), frac(-1, 1), Tag::Fraction, "Fraction(1, 2)"},
      {"2.0 ** Fraction(3, 1)", F(2.0), frac(3, 1), Tag::Float, "8.0"},
      {"Fraction(1, 2) ** 2**64 (float path)", frac(1, 2), pow2(64), Tag::Float, "0.0"},
      {"Fraction(1, 2) ** Fraction(2**64, 1)", frac(1, 2), fraction_value(Rational(mpz_class(mpz_class(1) << 64))), Tag::None,
       "Unsupported: an integer beyond 64 bits"},
      {"Fraction(1, 2) ** 'x'", frac(1, 2), S("x"), Tag::None, "Type: a number is required"},
      {"'x' ** Fraction(1, 2)", S("x"), frac(1, 2), Tag::None, "Type: unsupported operand for **"},
      {"'x' ** 2", S("x"), I(2), Tag::None, "Type: unsupported operand for **"},
      {"None ** None", N(), N(), Tag::None, "Type: unsupported operand for **"},
      {"[1] ** 2", list({I(1)}), I(2), Tag::None, "Type: unsupported operand for **"},
      {"(1+1j) ** 2 exactly", C(1, 1), I(2), Tag::Complex, "2j"},
      {"(1+1j) ** 0", C(1, 1), I(0), Tag::Complex, "(1+0j)"},
      {"1j ** -1", C(0, 1), I(-1), Tag::Complex, "-1j"},
      // 1 / p as CPython's general quotient forms it: the real part is
      // (1 * t + 0) / den, so a -0.0 ratio gives a zero of den's sign.
      {"(-0-1j) ** -1", C(-0.0, -1), I(-1), Tag::Complex, "(-0+1j)"},
      {"0j ** -1", C(0, 0), I(-1), Tag::None, "ZeroDivision"},
      {"0j ** 1j", C(0, 0), C(0, 1), Tag::None, "ZeroDivision"},
      {"0j ** -0.5", C(0, 0), F(-0.5), Tag::None, "ZeroDivision"},
      {"0j ** 0.5", C(0, 0), F(0.5), Tag::Complex, "0j"},
      {"0j ** 0", C(0, 0), I(0), Tag::Complex, "(1+0j)"},
      {"(1e200+1e200j) ** 2", C(1e200, 1e200), I(2), Tag::None, "Overflow"},
      {"(2+0j) ** 1025.5", C(2, 0), F(1025.5), Tag::None, "Overflow"},
      {"(inf+0j) ** 2: not finite in, no error", C(kInf, 0), I(2), Tag::Complex, "(nan+nanj)"},
      {"1j ** 10**400: no rung", C(0, 1), ten_pow(400), Tag::None, "Type: unsupported operand for **"},
      {"Fraction(1, 2) ** 1j", frac(1, 2), C(0, 1), Tag::Complex, "(0.7692389013639721-0.6389612763136348j)"},
      {"2**64 ** 2", pow2(64), I(2), Tag::BigInt, "340282366920938463463374607431768211456"},
      {"2**100 ** 2", pow2(100), I(2), Tag::BigInt, "1606938044258990275541962092341162602522202993782792835301376"},
      {"2**64 ** -1", pow2(64), I(-1), Tag::Float, "5.421010862427522e-20"},
      {"10**400 ** -1", ten_pow(400), I(-1), Tag::None, "Overflow"},
      {"0 ** 2**64", I(0), pow2(64), Tag::Int, "0"},
      {"1 ** 2**64", I(1), pow2(64), Tag::Int, "1"},
      {"-1 ** (2**64 + 1)", I(-1), big("18446744073709551617"), Tag::Int, "-1"},
      {"2 ** 2**64", I(2), pow2(64), Tag::None, "Unsupported: an integer beyond 64 bits"},
      {"2**64 ** 2**63 (exponent beyond 64 bits)", pow2(64), pow2(63), Tag::None,
       "Unsupported: an integer beyond 64 bits"},
      {"2.5 ** 2**64", F(2.5), pow2(64), Tag::None, "Overflow"},
  };
  for (const auto& c : cases) {
    // Labels any failure below with the row's own description, since the table has no other index.
    SCOPED_TRACE(c.what);
    const ScriptResult r = op_pow(c.a, c.b);
    // outcome() gives the repr on success or "<Kind>: <message>" on error, so one string
    // comparison covers both shapes of row.
    EXPECT_EQ(outcome(r), c.want);
    // The tag is checked only on success; error rows carry Tag::None, which is never compared.
    if (r.ok()) { EXPECT_EQ(r->tag(), c.tag); }
  }
}

TEST(pow_test, big_powers_at_the_cap) {
  // (k - 1) * n = 4194304 is the last accepted size: 2 ** 4194304 has one
  // bit more than the cap of other exact results.
  const ScriptResult r = op_pow(I(2), I(4194304));
  ASSERT_TRUE(r.ok());
  // A power 2**n has n + 1 bits, so 2**4194304 reports 4194305.
  EXPECT_EQ(mpz_sizeinbase(bigint_of(*r).get_mpz_t(), 2), 4194305u);
  // The kernel itself refuses one step further with the same message op_pow gives, so the bound is
  // not only checked in the operator.
  EXPECT_EQ(outcome(bigint_pow(mpz_class(2), 4194305)), "Unsupported: an integer beyond 64 bits");
  // An odd exponent keeps a negative base's sign: (-3)**3 = -27.
  EXPECT_EQ(outcome(bigint_pow(mpz_class(-3), 3)), "-27");
  // A zero exponent gives 1 whatever the base.
  EXPECT_EQ(outcome(bigint_pow(mpz_class(12345), 0)), "1");
}

TEST(pow_test, rational_kernel) {
  // A row with a null want only asserts that the power succeeds; its digits are not compared.
  struct Case {
    Rational r;
    int64_t n;
    const char* want;
  };
  // 2**100 has 101 bits, so k - 1 = 100 in the size bound: 100 * 41944 = 4194400 is past 4194304,
  // and 100 * 41943 = 4194300 is within it.
  const mpz_class long_num = mpz_class(1) << 100;
  const Case cases[] = {
      {Rational::from_ints(2, 3), 3, "8/27"},
      {Rational::from_ints(-2, 3), -3, "-27/8"},
      {Rational::from_ints(0, 1), 0, "1/1"},
      {Rational::from_ints(3, 2), 100000, nullptr},  // accepted: 158497 bits
      {Rational::from_ints(3, 2), -100001, "Unsupported: an exact power beyond 100000"},
      {Rational::from_ints(0, 1), -2, "ZeroDivision"},
      // A numerator that would pass 2^22 bits is refused like an int power.
      {Rational(long_num), 41944, "Unsupported: an integer beyond 64 bits"},
      {Rational(long_num), 41943, nullptr},
  };
  for (const auto& c : cases) {
    // Rows are told apart by their exponent, the only field with a usable printed form.
    SCOPED_TRACE(c.n);
    auto r = rational_pow_i64(c.r, c.n);
    // Accept-only rows stop here, after checking success.
    if (!c.want) {
      EXPECT_TRUE(r.ok());
      continue;
    }
    // Success and error flatten to one string, "num/den" or the error text; the (-2/3) ** -3 row
    // shows the sign moved to the numerator with a positive denominator, -27/8.
    const std::string got = r.ok() ? bigint_decimal(r->num()) + "/" + bigint_decimal(r->den()) : error_text(r.error());
    EXPECT_EQ(got, c.want);
  }
  // INT64_MAX is the largest exponent accepted as an int64.
  EXPECT_EQ(int_exponent_of(mpz_class("9223372036854775807")).value(), INT64_MAX);
  // One past it, 2**63, is refused with the same "beyond 64 bits" error the operator reports.
  EXPECT_EQ(int_exponent_of(mpz_class("9223372036854775808")).error(), unsupported_error("an integer beyond 64 bits"));
}

TEST(pow_test, complex_kernel) {
  // Exact binary powers up to |c| = 100, the polar form beyond.
  const ScriptResult p100 = complex_pow(1, 1, 100, 0);
  ASSERT_TRUE(p100.ok());
  EXPECT_EQ(p100->complex_re(), -1125899906842624.0);  // (1+1j)**100 = -2**50, exactly
  EXPECT_EQ(p100->complex_im(), 0.0);
  // (1+1j)**101 = -2**50 * (1+1j), so its real part is again -2**50, but this exponent goes
  // through the polar form and misses it slightly.
  const ScriptResult p101 = complex_pow(1, 1, 101, 0);
  ASSERT_TRUE(p101.ok());
  EXPECT_NE(p101->complex_re(), -1125899906842624.0);  // polar: close, not exact
  // The relative error of the polar result is bounded at 1e-13 rather than compared exactly.
  EXPECT_NEAR(p101->complex_re() / -1125899906842624.0, 1.0, 1e-13);
  // (-8) ** (1/3): the principal root, positive real part.
  const ScriptResult root = op_pow(F(-8.0), F(1.0 / 3));
  ASSERT_TRUE(root.ok());
  EXPECT_EQ(outcome(root), "(1.0000000000000002+1.7320508075688772j)");
  // NaN parts in give NaN parts out without an error.
  EXPECT_EQ(outcome(complex_pow(NAN, NAN, -1, 0)), "(nan+nanj)");
  // Unlike the row above, a NaN pair produced from finite parts is reported as an error.
  EXPECT_EQ(outcome(complex_pow(1e300, 0, -2, 0)), "Overflow");  // (nan+nanj) from finite parts
}

TEST(pow_test, rungs_handed_over) {
  // An mpf operand at raised precision goes to the multi-precision rung.
  const uint64_t saved = working_precision();
  set_precision_bits(100);
  // A 100-bit BigFloat 2.0 raised to the int 100.
  const ScriptResult m = op_pow(bigfloat_to_value(BigFloat::from_double(2.0, 100)), I(100));
  // Restored before any assertion, since a failed ASSERT returns early and would leave 100 bits
  // set for later tests.
  set_precision_bits(saved);
  ASSERT_TRUE(m.ok());
  // The result stays a multi-precision float, not a double.
  EXPECT_TRUE(m->is_mpf());
  // An Expr operand goes to the symbolic rung.
  const ScriptResult e = op_pow(sym_value(SymExpr::symbol("x")), I(2));
  ASSERT_TRUE(e.ok());
  EXPECT_TRUE(e->is_expr());
  // The symbolic result prints in the ** form.
  EXPECT_EQ(value_str(*e), "x**2");
}

TEST(pow_test, charges_no_work) {
  // A reference to the shared budget, so the changes below affect what op_pow sees.
  WorkBudget& b = work_budget();
  // A copy, kept to restore the budget afterwards.
  const WorkBudget saved = b;
  // With the limit equal to the counter, any charge op_pow made would fail and show up as an error
  // outcome.
  b.limit = b.counter;  // the next charge would fail
  const ScriptResult r = op_pow(I(2), I(3));
  // Read before the restore below, which would overwrite it.
  const uint64_t counter = b.counter;
  // Restored before the checks so the budget is back in place for later tests whatever they find.
  b = saved;
  EXPECT_EQ(outcome(r), "8");
  // An unchanged counter shows 2 ** 3 charged nothing at all.
  EXPECT_EQ(counter, saved.counter);
}

TEST(pow_test, differential_against_cpython) {
  size_t mismatches = 0;
  // for_each_line calls the lambda once per table line and returns how many lines there were.
  const size_t rows = for_each_line("pow_cpython.tsv", [&](const std::string& line) {
    const auto f = split_tabs(line);
    // Each row must hold the two operands and CPython's result; a failed ASSERT here leaves only
    // this call of the lambda.
    ASSERT_EQ(f.size(), 3u) << line;
    const ScriptValue a = decode(f[0]);
    const ScriptValue b = decode(f[1]);
    const ScriptResult r = op_pow(a, b);
    // Errors are reduced to "E:" plus the kind name, so only the kind is compared against CPython,
    // never the message.
    const std::string got = r.ok() ? encode(*r) : "E:" + std::string(error_kind_name(r.error().kind));
    const std::string want = canonical(f[2]);
    // Every mismatch is counted, but only the first 25 are reported, to keep a broken kernel's log
    // readable.
    if (got != want && ++mismatches <= 25) {
      ADD_FAILURE() << value_repr(a) << " ** " << value_repr(b) << ": got " << got << " (" << outcome(r)
                    << "), CPython " << want << " (" << (want[0] == 'E' ? want : value_repr(decode(want))) << ")";
    }
  });
  // A floor on the row count keeps a missing or truncated table from passing with nothing checked.
  EXPECT_GT(rows, 5000u);
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace jx
