// Arithmetic operators: edge cases, the work budget they charge, and a
// differential table against CPython 3.11 (tools/gen/ops_diff_table.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

#include "jx/budget.h"
#include "jx/compare.h"
#include "jx/mpf.h"
#include "jx/mpf_ops.h"
#include "jx/ops.h"
#include "jx/text.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace test;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Returns 10**n as a script integer; for n = 400 the value lies beyond the largest double, so it
// exercises the overflow paths.
ScriptValue pow10(unsigned long n) {
  mpz_class r;
  mpz_ui_pow_ui(r.get_mpz_t(), 10, n);
  return int_from_bigint(r);
}

using BinaryOp = ScriptResult (*)(const ScriptValue&, const ScriptValue&);

struct OpCase {
  const char* what;
  BinaryOp op;
  ScriptValue a, b;
  // Checked only for rows that expect a result, so error rows leave it as Tag::None.
  Tag tag;           // the result's kind (ignored for errors)
  const char* repr;  // nullptr: the error below
  ScriptError error;
};

// Results are normalized by size: an Int result past 2**63-1 becomes a BigInt, and a BigInt result
// that fits in 64 bits comes back as an Int, as 2**63 + -1 and 2**64 - 2**64 show. 3037000500**2 =
// 9223372037000250000 exceeds 2**63-1 = 9223372036854775807, while 3037000499**2 fits. A zero
// divisor is reported before the size of the dividend, so 10**400 / 0.0 is a ZeroDivision error
// rather than an overflow.
TEST(ops_test, edge_cases) {
  const ScriptError zero = zero_division_error();
  const ScriptError overflow = overflow_error();
  const OpCase cases[] = {
      {"2**63-1 + 1", op_add, I(INT64_MAX), I(1), Tag::BigInt, "9223372036854775808", {}},
      {"2**63 + -1", op_add, pow2(63), I(-1), Tag::Int, "9223372036854775807", {}},
      {"-2**63 + -1", op_add, I(INT64_MIN), I(-1), Tag::BigInt, "-9223372036854775809", {}},
      {"True + True", op_add, B(true), B(true), Tag::Int, "2", {}},
      {"-2**63 - 1", op_sub, I(INT64_MIN), I(1), Tag::BigInt, "-9223372036854775809", {}},
      {"2**64 - 2**64", op_sub, pow2(64), pow2(64), Tag::Int, "0", {}},
      {"3 / 2", op_truediv, I(3), I(2), Tag::Float, "1.5", {}},
      {"4 / 2 is a float", op_truediv, I(4), I(2), Tag::Float, "2.0", {}},
      {"1 / 0", op_truediv, I(1), I(0), Tag::None, nullptr, zero},
      {"1.0 / -0.0", op_truediv, F(1.0), F(-0.0), Tag::None, nullptr, zero},
      {"True / False", op_truediv, B(true), B(false), Tag::None, nullptr, zero},
      {"10**400 / 10**399", op_truediv, pow10(400), pow10(399), Tag::Float, "10.0", {}},
      {"10**400 / 3", op_truediv, pow10(400), I(3), Tag::None, nullptr, overflow},
      {"10**400 / 0", op_truediv, pow10(400), I(0), Tag::None, nullptr, zero},
      {"10**400 / 0.0 (divisor first)", op_truediv, pow10(400), F(0.0), Tag::None, nullptr, zero},
      {"1 / 10**400 (exact, rounds to 0)", op_truediv, I(1), pow10(400), Tag::Float, "0.0", {}},
      {"10**400 + 1.0", op_add, pow10(400), F(1.0), Tag::None, nullptr, overflow},
      {"1e308 * 10", op_mul, F(1e308), I(10), Tag::Float, "inf", {}},
      {"Fraction(1, 2) + 1", op_add, frac(1, 2), I(1), Tag::Fraction, "Fraction(3, 2)", {}},
      {"Fraction(1, 2) + 0.5", op_add, frac(1, 2), F(0.5), Tag::Float, "1.0", {}},
      {"Fraction(1, 2) * 2", op_mul, frac(1, 2), I(2), Tag::Fraction, "Fraction(1, 1)", {}},
      {"Fraction(1, 2) - Fraction(1, 2)", op_sub, frac(1, 2), frac(1, 2), Tag::Fraction, "Fraction(0, 1)", {}},
      {"Fraction(1, 2) / 0", op_truediv, frac(1, 2), I(0), Tag::None, nullptr, zero},
      {"2 / Fraction(4, 1)", op_truediv, I(2), frac(4, 1), Tag::Fraction, "Fraction(1, 2)", {}},
      {"Fraction(1, 3) / 0.0", op_truediv, frac(1, 3), F(0.0), Tag::None, nullptr, zero},
      {"(1+2j) * (3+4j)", op_mul, C(1, 2), C(3, 4), Tag::Complex, "(-5+10j)", {}},
      {"(1+1j) / 0", op_truediv, C(1, 1), I(0), Tag::None, nullptr, zero},
      {"1 / (0+2j)", op_truediv, I(1), C(0, 2), Tag::Complex, "-0.5j", {}},
      {"(1+1j) / complex(nan, 0)", op_truediv, C(1, 1), C(kNaN, 0), Tag::Complex, "(nan+nanj)", {}},
      {"1j + 'a'", op_add, C(0, 1), S("a"), Tag::None, nullptr, unsupported_operand("+")},
      {"1j + 10**400 (no rung)", op_add, C(0, 1), pow10(400), Tag::None, nullptr, unsupported_operand("+")},
      {"Fraction + complex", op_add, frac(1, 2), C(0, 1), Tag::Complex, "(0.5+1j)", {}},
      {"'ab' * 3", op_mul, S("ab"), I(3), Tag::Str, "'ababab'", {}},
      {"3 * 'ab'", op_mul, I(3), S("ab"), Tag::Str, "'ababab'", {}},
      {"'ab' * -1", op_mul, S("ab"), I(-1), Tag::Str, "''", {}},
      {"'ab' * True", op_mul, S("ab"), B(true), Tag::None, nullptr, unsupported_operand("*")},
      {"'ab' * 2.0", op_mul, S("ab"), F(2.0), Tag::None, nullptr, unsupported_operand("*")},
      {"'ab' * 2**70", op_mul, S("ab"), pow2(70), Tag::None, nullptr, unsupported_operand("*")},
      {"'ab' * 2**40 (too large)", op_mul, S("ab"), I(int64_t{1} << 40), Tag::None, nullptr,
       unsupported_error("a repeated sequence beyond 2 GiB")},
      {"[0] * 3", op_mul, list({I(0)}), I(3), Tag::List, "[0, 0, 0]", {}},
      {"2 * [1, 'a']", op_mul, I(2), list({I(1), S("a")}), Tag::List, "[1, 'a', 1, 'a']", {}},
      {"[0] * 0", op_mul, list({I(0)}), I(0), Tag::List, "[]", {}},
      {"'a' + 'b'", op_add, S("a"), S("b"), Tag::Str, "'ab'", {}},
      {"[1] + [2]", op_add, list({I(1)}), list({I(2)}), Tag::List, "[1, 2]", {}},
      {"(1,) + (2,)", op_add, tuple({I(1)}), tuple({I(2)}), Tag::Tuple, "(1, 2)", {}},
      {"[1] + (2,)", op_add, list({I(1)}), tuple({I(2)}), Tag::None, nullptr, unsupported_operand("+")},
      {"'a' - 'b'", op_sub, S("a"), S("b"), Tag::None, nullptr, unsupported_operand("-")},
      {"None / 1", op_truediv, ScriptValue(), I(1), Tag::None, nullptr, unsupported_operand("/")},
      {"[1, 2] - [2]", op_sub, list({I(1), I(2)}), list({I(2)}), Tag::Set, "{1}", {}},
      {"3037000500 * 3037000500", op_mul, I(3037000500), I(3037000500), Tag::BigInt, "9223372037000250000", {}},
      {"3037000499 * 3037000499", op_mul, I(3037000499), I(3037000499), Tag::Int, "9223372030926249001", {}},
      {"-2**63 * -1", op_mul, I(INT64_MIN), I(-1), Tag::BigInt, "9223372036854775808", {}},
      {"2**64 * 2**64", op_mul, pow2(64), pow2(64), Tag::BigInt, "340282366920938463463374607431768211456", {}},
      {"2**64 * 0", op_mul, pow2(64), I(0), Tag::Int, "0", {}},
      {"2**64 * False", op_mul, pow2(64), B(false), Tag::Int, "0", {}},
      {"True | False", op_or, B(true), B(false), Tag::Bool, "True", {}},
      {"1 | True", op_or, I(1), B(true), Tag::Int, "1", {}},
      {"-1 | 2**70", op_or, I(-1), pow2(70), Tag::Int, "-1", {}},
      {"2**70 | 1", op_or, pow2(70), I(1), Tag::BigInt, "1180591620717411303425", {}},
      {"{1} | [2]", op_or, set({I(1)}), list({I(2)}), Tag::Set, "{1, 2}", {}},
      {"1.0 | 1", op_or, F(1.0), I(1), Tag::None, nullptr, unsupported_operand("|")},
      {"{'a': 1} - {'a': 1}", op_sub, new_dict({{S("a"), I(1)}}), new_dict({{S("a"), I(1)}}), Tag::None, nullptr,
       unsupported_operand("-")},
  };
  // Success rows check both the result's kind and its repr; error rows compare the whole
  // ScriptError, kind and message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = c.op(c.a, c.b);
    if (c.repr) {
      ASSERT_TRUE(r.ok()) << error_debug_text(r.error());
      EXPECT_EQ(r->tag(), c.tag);
      EXPECT_EQ(value_repr(*r), c.repr);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error(), c.error);
    }
  }
}

// Integers are capped at 4194304 bits (2**22). 3 << 2097150 has 2 + 2097150 = 2097152 bits and 3
// << 2097151 has 2097153, so the estimate bits(a) + bits(b) - 1 is 4194304 and passes, yet the
// product 9 << 4194301 has 4 + 4194301 = 4194305 bits and must still be refused.
TEST(ops_test, big_int_products_are_capped) {
  // 2**4194303 has 4194304 bits: squaring it gives 8388607 bits.
  const ScriptValue big = pow2(4194303);
  EXPECT_EQ(op_mul(big, big).error(), unsupported_error("an integer beyond 64 bits"));
  // 2**4194302 * 2 has exactly 4194304 bits: allowed; times 4 is one bit too many.
  EXPECT_TRUE(op_mul(pow2(4194302), I(2)).value().is_bigint());
  EXPECT_EQ(op_mul(pow2(4194302), I(4)).error(), unsupported_error("an integer beyond 64 bits"));
  EXPECT_EQ(op_mul(pow2(4194302), pow2(64)).error(), unsupported_error("an integer beyond 64 bits"));
  // Operands that pass the size estimate (2097152 + 2097153 - 1 bits) but
  // whose product has 4194305 bits.
  EXPECT_EQ(op_mul(int_from_bigint(mpz_class(3) << 2097150), int_from_bigint(mpz_class(3) << 2097151)).error(),
            unsupported_error("an integer beyond 64 bits"));
  // The cap is inclusive: 2**4194303 has exactly 4194304 bits and is kept, while 2**4194304 has
  // one bit more.
  EXPECT_EQ(capped_int_value(mpz_class(1) << 4194303).value().is_bigint(), true);
  EXPECT_EQ(capped_int_value(mpz_class(1) << 4194304).error(), unsupported_error("an integer beyond 64 bits"));
}

// List repetition copies the item handles, so both items of [inner] * 2 share one payload with
// inner.
TEST(ops_test, repetition_shares_item_payloads) {
  const ScriptValue inner = list({});
  const ScriptValue rep = op_mul(list({inner}), I(2)).value();
  EXPECT_TRUE(seq_of(rep)[0].same_payload(inner));
  EXPECT_TRUE(seq_of(rep)[1].same_payload(inner));
}

// Negation crosses the Int and BigInt boundary both ways: -(-2**63) needs a BigInt, while -(2**63)
// fits in an Int again.
TEST(ops_test, op_neg) {
  struct NegCase {
    const char* what;
    ScriptValue a;
    Tag tag;
    const char* repr;
  };
  const NegCase cases[] = {
      {"-True", B(true), Tag::Int, "-1"},
      {"-False", B(false), Tag::Int, "0"},
      {"-(-2**63)", I(INT64_MIN), Tag::BigInt, "9223372036854775808"},
      {"-(2**63)", pow2(63), Tag::Int, "-9223372036854775808"},
      {"-0.0", F(0.0), Tag::Float, "-0.0"},
      {"-(1-2j)", C(1, -2), Tag::Complex, "(-1+2j)"},
      {"-Fraction(1, 2)", frac(1, 2), Tag::Fraction, "Fraction(-1, 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = op_neg(c.a);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->tag(), c.tag);
    EXPECT_EQ(value_repr(*r), c.repr);
  }
  EXPECT_TRUE(std::signbit(op_neg(F(kNaN)).value().as_float()));  // NaN keeps its payload, sign flipped
  EXPECT_EQ(op_neg(S("a")).error(), unsupported_operand("unary -"));
  EXPECT_EQ(op_neg(list({})).error(), unsupported_operand("unary -"));
  const ScriptValue half = frac(1, 2);
  // Negating a Fraction builds a new payload and leaves the operand's value as it was.
  EXPECT_FALSE(op_neg(half).value().same_payload(half));
}

// Only a list on the left, with a list or tuple on the right, is extended in place; a list with a
// str fails as + would.
TEST(ops_test, op_iadd) {
  const ScriptValue xs = list({I(1)});
  const ScriptValue r = op_iadd(xs, tuple({I(2)})).value();
  EXPECT_TRUE(r.same_payload(xs));  // the list itself, extended in place
  EXPECT_EQ(value_repr(xs), "[1, 2]");
  ASSERT_TRUE(op_iadd(xs, xs).ok());  // the right operand is taken first
  EXPECT_EQ(value_repr(xs), "[1, 2, 1, 2]");
  // Any other pair is op_add: a new value, the left operand unchanged.
  const ScriptValue t = tuple({I(1)});
  const ScriptValue u = op_iadd(t, tuple({I(2)})).value();
  EXPECT_FALSE(u.same_payload(t));
  EXPECT_EQ(value_repr(u), "(1, 2)");
  EXPECT_EQ(op_iadd(xs, S("a")).error(), unsupported_operand("+"));
  EXPECT_EQ(op_iadd(I(2), I(3)).value().as_int(), 5);
}

// Leaves the calling thread's budget unlimited again.
struct BudgetReset {
  // As a local's destructor this runs however the test leaves, even when an ASSERT returns early,
  // so a limit set inside one test cannot reach the next.
  ~BudgetReset() {
    clear_work_limit();
    work_budget().exhausted = false;
  }
};

// Exactly + - * / < <= charge, one step each, before looking at the operands;
// a Fraction meeting a float charges a second step; nothing else charges.
TEST(ops_test, work_budget_is_charged_by_exactly_the_six_operators) {
  using Op = std::function<bool()>;  // true when the operation succeeded
  // Accepts any result type, so the same lambda serves both ScriptResult and Result<bool>.
  auto ok = [](auto r) { return r.ok(); };
  struct ChargeCase {
    const char* what;
    Op run;
    uint64_t steps;
  };
  // Made once for the table; only the in-place row changes it.
  const ScriptValue xs = list({I(1)});
  const ChargeCase cases[] = {
      {"1 + 2", [&] { return ok(op_add(I(1), I(2))); }, 1},
      {"2**63-1 + 1", [&] { return ok(op_add(I(INT64_MAX), I(1))); }, 1},
      {"1.0 - 2", [&] { return ok(op_sub(F(1.0), I(2))); }, 1},
      {"'a' * 2", [&] { return ok(op_mul(S("a"), I(2))); }, 1},
      {"1 / 2", [&] { return ok(op_truediv(I(1), I(2))); }, 1},
      {"1 / 0 (fails, still charged)", [&] { return !ok(op_truediv(I(1), I(0))); }, 1},
      {"None + 1 (fails, still charged)", [&] { return !ok(op_add(ScriptValue(), I(1))); }, 1},
      {"Fraction(1, 2) + 1", [&] { return ok(op_add(frac(1, 2), I(1))); }, 1},
      {"Fraction(1, 2) + 0.5", [&] { return ok(op_add(frac(1, 2), F(0.5))); }, 2},
      {"0.5 - Fraction(1, 2)", [&] { return ok(op_sub(F(0.5), frac(1, 2))); }, 2},
      {"Fraction(1, 2) * 0.5", [&] { return ok(op_mul(frac(1, 2), F(0.5))); }, 2},
      {"Fraction(1, 2) / 0.5", [&] { return ok(op_truediv(frac(1, 2), F(0.5))); }, 2},
      {"1 < 2", [&] { return ok(op_lt(I(1), I(2))); }, 1},
      {"'a' <= 'b'", [&] { return ok(op_le(S("a"), S("b"))); }, 1},
      {"[1] < [2]", [&] { return ok(op_lt(list({I(1)}), list({I(2)}))); }, 1},
      {"1 == 2", [&] { return !value_eq(I(1), I(2)); }, 0},
      {"compare_values", [&] { return ok(compare_values(I(1), I(2))); }, 0},
      {"-1", [&] { return ok(op_neg(I(1))); }, 0},
      {"1 | 2", [&] { return ok(op_or(I(1), I(2))); }, 0},
      {"xs += (2,)", [&] { return ok(op_iadd(xs, tuple({I(2)}))); }, 0},
      {"2 += 3 (falls back to +)", [&] { return ok(op_iadd(I(2), I(3))); }, 1},
      {"mpf ** (the power rung)", [&] { return ok(*mpf_binary_op(new_mpf(BigFloat::from_i64(2, 64)), I(3), ArithOp::Pow)); }, 0},
      {"mpf + (the rung alone)", [&] { return ok(*mpf_binary_op(new_mpf(BigFloat::from_i64(2, 64)), I(3), ArithOp::Add)); }, 0},
  };
  // The counter is never reset between rows; each row is judged by how much the counter grew
  // across its own call.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t before = work_budget().counter;
    EXPECT_TRUE(c.run());
    EXPECT_EQ(work_budget().counter - before, c.steps);
  }
}

// With an allowance of 2, two additions succeed and the third fails, yet the counter still grows
// by 3, so the failing step is counted before it is refused, and the exhausted flag is raised.
TEST(ops_test, work_limit_stops_the_charging_operators) {
  BudgetReset reset;
  const uint64_t start = work_budget().counter;
  set_work_allowance(2);
  EXPECT_TRUE(op_add(I(1), I(1)).ok());
  EXPECT_TRUE(op_add(F(1), F(1)).ok());
  EXPECT_EQ(op_add(I(1), I(1)).error(), unsupported_error("work limit"));
  EXPECT_EQ(work_budget().counter - start, 3u);
  EXPECT_TRUE(work_budget().exhausted);
  // After exhaustion the orderings fail too; negation, equality and | do not.
  EXPECT_EQ(op_lt(I(1), I(2)).error(), unsupported_error("work limit"));
  EXPECT_EQ(op_le(F(1), F(2)).error(), unsupported_error("work limit"));
  // Gives the work-limit error rather than ZeroDivision, because the charge comes before the zero
  // divisor is looked at.
  EXPECT_EQ(op_truediv(I(1), I(0)).error(), unsupported_error("work limit"));  // charged before the operands
  EXPECT_EQ(op_neg(I(2)).value().as_int(), -2);
  EXPECT_TRUE(value_eq(I(2), I(2)));
  EXPECT_EQ(op_or(I(1), I(2)).value().as_int(), 3);

  // A Fraction with a float under limit = counter + 1: the float step fails.
  set_work_allowance(1);
  // The first step fits under the allowance of 1, so only the extra step for mixing a Fraction
  // with a float exceeds it.
  EXPECT_EQ(op_add(frac(1, 2), F(0.5)).error(), unsupported_error("work limit"));
}

// [SECTION] Differential table against CPython

// The table's outcomes: a value token (test_support.h) or E:<kind> for an
// error.
std::string oracle_token(const ScriptResult& r) {
  // An error is reduced to its kind name, so only the kind has to agree with CPython, never the
  // message text.
  return r.ok() ? encode(*r) : "E:" + std::string(error_kind_name(r.error().kind));
}
// For the orderings, which return a Result<bool>; the bool is encoded as a script bool token.
std::string oracle_token(const Result<bool>& r) {
  return r.ok() ? encode(B(*r)) : "E:" + std::string(error_kind_name(r.error().kind));
}

// Dispatches on the operation name in the table's first column; any other name gives "?op", which
// shows up as a mismatch against the row's outcome.
std::string run_op(std::string_view op, const ScriptValue& a, const ScriptValue& b) {
  if (op == "add") return oracle_token(op_add(a, b));
  if (op == "sub") return oracle_token(op_sub(a, b));
  if (op == "mul") return oracle_token(op_mul(a, b));
  if (op == "truediv") return oracle_token(op_truediv(a, b));
  if (op == "neg") return oracle_token(op_neg(a));
  // value_eq returns a plain bool and cannot fail, so equality never yields an E:<kind> token.
  if (op == "eq") return encode(B(value_eq(a, b)));
  if (op == "lt") return oracle_token(op_lt(a, b));
  if (op == "le") return oracle_token(op_le(a, b));
  return "?op";
}

TEST(ops_test, differential_against_cpython) {
  size_t mismatches = 0;
  // Each row has four tab-separated fields: the operation, the first operand, the second operand
  // or "-" for a unary operation, and the outcome token.
  const size_t rows = for_each_line("ops_diff.tsv", [&](const std::string& line) {
    const auto f = split_tabs(line);
    ASSERT_EQ(f.size(), 4u) << line;
    const ScriptValue a = decode(f[1]);
    // With "-" a default ScriptValue, which is None, fills the second operand; neg ignores it.
    const ScriptValue b = f[2] == "-" ? ScriptValue() : decode(f[2]);
    const std::string got = run_op(f[0], a, b);
    const std::string want = canonical(f[3]);
    // Every mismatch is counted, but only the first 25 are printed, to keep the log readable.
    if (got != want && ++mismatches <= 25) {
      ADD_FAILURE() << f[0] << " " << value_repr(a) << " " << (f[2] == "-" ? "" : value_repr(b)) << ": got " << got
                    << ", CPython " << want;
    }
  });
  // Checks that the table was actually read, so an empty or truncated file cannot pass with zero
  // mismatches.
  EXPECT_GT(rows, 10000u);
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace jx
