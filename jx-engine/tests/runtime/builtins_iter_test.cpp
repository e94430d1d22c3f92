// Builtins over iterables: sorted, min and max, min with a key, sum, zip,
// reversed and enumerate.
#include <gtest/gtest.h>

#include <random>

#include "builtins_test_util.h"
#include "jx/budget.h"
#include "jx/builtins.h"
#include "jx/mpf.h"
#include "jx/utf8.h"

namespace jx {
namespace {

using namespace builtins_test;

// Argument lists written in place (a span cannot be brace-initialised).
ScriptResult min_max(ValueVec args, bool is_max) { return builtin_min_max(args, is_max); }
// Takes its arguments by value, like min_max, so each case can build the vector in braces at the
// call site.
ScriptResult zip(ValueVec args) { return builtin_zip(args); }

// A script function returning the code-point count of its first argument, used as a min key; "é"
// counts as one character, not two bytes.
ScriptValue str_len_fn() {
  return new_function([](ArgSpan a) -> ScriptResult {
    return ScriptValue::from_int(static_cast<int64_t>(utf8_length(str_of(a[0]))));
  });
}

// Runs f with the work budget's counter observed: the steps it charged.
uint64_t steps_of(const std::function<void()>& f) {
  // The counter difference is the number of steps charged by f on the calling thread's budget,
  // since the budget is per thread.
  const uint64_t before = work_budget().counter;
  f();
  return work_budget().counter - before;
}

// One table row: the label shown by SCOPED_TRACE, a closure that builds and runs the call only
// when the row is checked, and the expected text.
struct Case {
  const char* what;
  std::function<ScriptResult()> run;
  const char* want;  // repr, or "<Kind> <message>"
};

void run_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // outcome renders a success as its repr and an error as kind and message, so both compare
    // against one string.
    EXPECT_EQ(outcome(c.run()), c.want);
  }
}

TEST(builtins_iter_test, sorted) {
  // In the mixed-numbers row, 1 and True compare equal and keep their input order; in the "-0.0"
  // row, 0.0 and -0.0 tie the same way.
  run_cases({
      {"[3, 1, 2]", [] { return builtin_sorted(list({I(3), I(1), I(2)})); }, "[1, 2, 3]"},
      {"[3, 1, 2] reverse", [] { return builtin_sorted(list({I(3), I(1), I(2)}), true); }, "[3, 2, 1]"},
      {"mixed numbers", [] { return builtin_sorted(list({F(2.5), I(1), frac(3, 2), B(true)})); },
       "[1, True, Fraction(3, 2), 2.5]"},
      {"[1, 'a']", [] { return builtin_sorted(list({I(1), S("a")})); }, "Type: '<' not supported"},
      {"a NaN", [] { return builtin_sorted(list({F(1.0), F(NAN)})); }, "Unsupported: nan"},
      {"[] never compares", [] { return builtin_sorted(list({})); }, "[]"},
      {"one item never compares", [] { return builtin_sorted(list({N()})); }, "[None]"},
      {"tuples item by item", [] {
         // Tuples compare item by item: both first items are 1, so 'a' < 'b' decides the order.
         return builtin_sorted(list({tuple({I(1), S("b")}), tuple({I(1), S("a")})}));
       }, "[(1, 'a'), (1, 'b')]"},
      {"a str gives its characters", [] { return builtin_sorted(S("cab")); }, "['a', 'b', 'c']"},
      {"code-point order", [] { return builtin_sorted(list({S("é"), S("z"), S("a")})); }, "['a', 'z', 'é']"},
      {"a dict gives its keys", [] { return builtin_sorted(dict({{I(2), N()}, {I(1), N()}})); }, "[1, 2]"},
      {"not iterable", [] { return builtin_sorted(I(5)); }, "Type: object is not iterable"},
      {"-0.0 and 0.0 keep their order", [] { return builtin_sorted(list({F(0.0), F(-0.0), F(-1.0)})); },
       "[-1.0, 0.0, -0.0]"},
      {"ints and bools", [] { return builtin_sorted(list({I(2), B(true), B(false), I(-1)})); },
       "[-1, False, True, 2]"},
  });
}

TEST(builtins_iter_test, sorted_is_stable_and_reverse_reverses_ties) {
  // 1 and 1.0 and True are equal: their input order stays, and reverse
  // turns it round.
  const ScriptValue xs = list({I(1), F(1.0), B(true), I(0)});
  // Sorting [1, 1.0, True, 0] moves 0 to the front and keeps the three equal items in input order.
  // With reverse the ties come out reversed as well, so reverse is not a stable sort under a
  // flipped comparison.
  EXPECT_EQ(outcome(builtin_sorted(xs)), "[0, 1, 1.0, True]");
  EXPECT_EQ(outcome(builtin_sorted(xs, true)), "[True, 1.0, 1, 0]");
  EXPECT_EQ(outcome(xs), "[1, 1.0, True, 0]");  // the argument is unchanged
  // Unlike min and max, sorted charges no steps to the work budget.
  EXPECT_EQ(steps_of([&] { (void)builtin_sorted(xs); }), 0u);
}

TEST(builtins_iter_test, sorted_reports_a_failure_after_running_on) {
  // Every failure is of one kind here; the sort still ends and fails.
  ValueVec items;
  // Every seventh index (0, 7, …, 49) holds a string, giving 8 strings among 42 ints. Comparisons
  // between the two kinds fail, and the result is the type error, not a partly sorted list.
  for (int i = 0; i < 50; ++i) items.push_back(i % 7 == 0 ? S("x") : I(50 - i));
  EXPECT_EQ(outcome(builtin_sorted(list(items))), "Type: '<' not supported");
}

TEST(builtins_iter_test, min_max) {
  // Copied into the lambdas that need it. max keeps its first item unless a later one compares
  // greater, and every comparison with NaN is false, so a leading nan is kept and a later one is
  // never chosen.
  const ScriptValue nan = F(NAN);
  run_cases({
      {"max of []", [] { return min_max({list({})}, true); }, "Value: min() arg is an empty sequence"},
      {"min of ''", [] { return min_max({S("")}, false); }, "Value: min() arg is an empty sequence"},
      {"max(1, 1.0) keeps the first", [] { return min_max({I(1), F(1.0)}, true); }, "1"},
      {"min(1.0, 1) keeps the first", [] { return min_max({F(1.0), I(1)}, false); }, "1.0"},
      {"min(2, 1)", [] { return min_max({I(2), I(1)}, false); }, "1"},
      {"max(nan, 1) stays nan", [nan] { return min_max({nan, I(1)}, true); }, "nan"},
      {"max(1, nan) stays 1", [nan] { return min_max({I(1), nan}, true); }, "1"},
      {"max of a list", [] { return min_max({list({I(3), I(9), I(2)})}, true); }, "9"},
      {"min of a set", [] { return min_max({set({I(3), I(9), I(2)})}, false); }, "2"},
      {"min of a str", [] { return min_max({S("bca")}, false); }, "'a'"},
      {"three arguments", [] { return min_max({I(3), I(1), I(2)}, false); }, "1"},
      {"one non-iterable", [] { return min_max({I(3)}, false); }, "Type: object is not iterable"},
      {"no arguments", [] { return min_max({}, false); }, "Value: min() arg is an empty sequence"},
      {"unordered", [] { return min_max({list({I(1), S("a")})}, true); }, "Type: '<' not supported"},
      {"two lists", [] { return min_max({list({I(1), I(2)}), list({I(1)})}, false); }, "[1]"},
  });
  // Each comparison charges one step; an exhausted budget stops the walk.
  EXPECT_EQ(steps_of([] { (void)min_max({list({I(3), I(9), I(2), I(5)})}, true); }), 3u);
  // The whole budget is saved and the limit set one step ahead. Three items need two comparisons,
  // so the second charge goes past the limit. Restoring the saved struct also clears the exhausted
  // flag, which otherwise only the limit setter resets.
  WorkBudget& b = work_budget();
  const WorkBudget saved = b;
  b.limit = b.counter + 1;
  // Reaching the limit partway through the walk yields the work-limit error rather than a partial
  // maximum.
  const ScriptResult r = min_max({list({I(3), I(9), I(2)})}, true);
  b = saved;
  EXPECT_EQ(outcome(r), "Unsupported: work limit");
}

TEST(builtins_iter_test, min_key) {
  // len ranks strings by length; failing raises a value error from inside the key call.
  const ScriptValue len = str_len_fn();
  const ScriptValue failing = new_function([](ArgSpan) -> ScriptResult { return value_error("boom"); });
  // In "ties keep the first", 'bb' and 'aa' both have length 2, so the earlier one wins. With an
  // empty list and a non-function key, the empty check fires before the key is ever tested for
  // callability.
  run_cases({
      {"length key", [len] { return builtin_min_key(list({S("bb"), S("a"), S("cc")}), len); }, "'a'"},
      {"ties keep the first", [len] { return builtin_min_key(list({S("bb"), S("aa")}), len); }, "'bb'"},
      {"[] with a non-function", [] { return builtin_min_key(list({}), I(5)); },
       "Value: min() arg is an empty sequence"},
      {"a non-function key", [] { return builtin_min_key(list({I(1)}), I(5)); }, "Type: object is not callable"},
      {"the key fails", [failing] { return builtin_min_key(list({I(1)}), failing); }, "Value: boom"},
      {"not iterable", [len] { return builtin_min_key(N(), len); }, "Type: object is not iterable"},
  });
}

TEST(builtins_iter_test, min_key_sees_a_snapshot) {
  // A key that appends to the list it ranks does not make the walk longer.
  const ScriptValue xs = list({I(3), I(1), I(2)});
  // Each call appends -100 to the very list being ranked and returns its argument unchanged as the
  // key.
  const ScriptValue grow = new_function([xs](ArgSpan a) -> ScriptResult {
    list_of(xs).push_back(I(-100));
    return a[0];
  });
  // The key runs once for each of the three original items, so none of the appended -100s is
  // ranked, and 1 is the minimum.
  EXPECT_EQ(outcome(builtin_min_key(xs, grow)), "1");
  // Three calls, each appending one item, grow the list from 3 to 6.
  EXPECT_EQ(seq_of(xs).size(), 6u);
}

TEST(builtins_iter_test, sum) {
  const ScriptValue tenth = F(0.1);
  // Naive addition of ten 0.1s gives 0.9999999999999999, and compensation recovers 1.0. In [1e100,
  // 1.0, -1e100] the 1.0 lost against 1e100 is likewise recovered. INT64_MAX + 1 becomes an exact
  // big int rather than wrapping.
  run_cases({
      {"[1, 2, 3]", [] { return builtin_sum(list({I(1), I(2), I(3)})); }, "6"},
      {"exact into a big int", [] { return builtin_sum(list({I(INT64_MAX), I(1)})); }, "9223372036854775808"},
      {"[1, 2, 0.5]", [] { return builtin_sum(list({I(1), I(2), F(0.5)})); }, "3.5"},
      {"[0.1] * 10 compensated", [tenth] { return builtin_sum(list(ValueVec(10, tenth))); }, "1.0"},
      {"[1e100, 1.0, -1e100]", [] { return builtin_sum(list({F(1e100), F(1.0), F(-1e100)})); }, "1.0"},
      {"[1, Fraction(1, 2)]", [] { return builtin_sum(list({I(1), frac(1, 2)})); }, "Fraction(3, 2)"},
      {"[0.5, Fraction(1, 2)]", [] { return builtin_sum(list({F(0.5), frac(1, 2)})); }, "1.0"},
      {"[1, 1j]", [] { return builtin_sum(list({I(1), C(0, 1)})); }, "(1+1j)"},
      {"[] with start 5", [] { return builtin_sum(list({}), I(5)); }, "5"},
      {"[] with start 'x'", [] { return builtin_sum(list({}), S("x")); }, "'x'"},
      {"strs from ''", [] { return builtin_sum(list({S("a"), S("b")}), S("")); }, "'ab'"},
      {"lists from []", [] { return builtin_sum(list({list({I(1)}), list({I(2)})}), list({})); }, "[1, 2]"},
      {"a str from 0", [] { return builtin_sum(list({S("a")})); }, "Type: unsupported operand for +"},
      {"a big int beyond doubles after a float", [] {
         // 2^1100 is beyond the largest double, so converting it to join a float sum gives
         // Overflow, while 1e308 + 1e308 in the next row just becomes inf.
         return builtin_sum(list({F(1.0), int_from_bigint(mpz_class(1) << 1100)}));
       }, "Overflow"},
      {"inf and overflow stay floats", [] { return builtin_sum(list({F(1e308), F(1e308)})); }, "inf"},
      {"bools exact", [] { return builtin_sum(list({B(true), B(true)})); }, "2"},
      {"a bool start is summed as a double", [] { return builtin_sum(list({I(1), I(2)}), B(true)); }, "4.0"},
      {"a float start", [] { return builtin_sum(list({I(1), I(2)}), F(0.5)); }, "3.5"},
      {"a str gives its characters", [] { return builtin_sum(S("ab"), S("")); }, "'ab'"},
      {"not iterable", [] { return builtin_sum(I(3)); }, "Type: object is not iterable"},
      {"None item", [] { return builtin_sum(list({I(1), N()})); }, "Type: unsupported operand for +"},
      {"a None item after a float", [] { return builtin_sum(list({F(1.5), N()})); },
       "Type: unsupported operand for +"},
  });
}

// Neumaier's summation as written: the error term chosen by the larger
// magnitude. sum computes the same error branch-free; they must agree bit
// for bit, infinities, NaNs and overflow included.
double reference_neumaier(const std::vector<double>& xs) {
  // s is the running sum and c collects the low-order bits lost from each addition.
  double s = 0.0, c = 0.0;
  for (double x : xs) {
    const double t = s + x;
    // The larger-magnitude operand is the one whose bits survive in t, so the lost part is
    // recovered by subtracting t from it and adding back the smaller.
    if (std::fabs(x) > std::fabs(s)) {
      c += (x - t) + s;
    } else {
      c += (s - t) + x;
    }
    s = t;
  }
  // c is applied only when finite and nonzero. For [inf], t is inf and c becomes (inf - inf) + 0,
  // which is NaN, so c is skipped and inf is returned.
  return std::isfinite(c) && c != 0.0 ? s + c : s;
}

TEST(builtins_iter_test, sum_agrees_with_neumaier_as_written) {
  // A fixed seed makes the 2000 rounds the same on every run.
  std::mt19937_64 rng(20240615);
  const double specials[] = {INFINITY, -INFINITY, NAN, 1.7976931348623157e308, -1.7976931348623157e308, 5e-324,
                             -0.0};
  for (int round = 0; round < 2000; ++round) {
    // Each round sums between 1 and 40 items.
    std::vector<double> xs(1 + rng() % 40);
    for (auto& x : xs) {
      // About 3 in 100 items are specials: infinities, NaN, the largest finite doubles, the
      // smallest subnormal and -0.0.
      const uint64_t pick = rng() % 100;
      if (pick < 3) {
        x = specials[rng() % std::size(specials)];
      } else {
        // rng() >> 11 keeps 53 random bits, and scaling by 2^-53 gives [0, 1), mapped to [-1, 1).
        // The exponent, from -100 to 99, spreads magnitudes so absorption and cancellation both
        // occur.
        const double m = std::ldexp(static_cast<double>(rng() >> 11), -53) * 2.0 - 1.0;
        x = std::ldexp(m, static_cast<int>(rng() % 200) - 100);
      }
    }
    ValueVec items;
    for (double x : xs) items.push_back(F(x));
    // A float start keeps the whole sum in doubles from the first item onward.
    const ScriptResult r = builtin_sum(list(items), F(0.0));
    ASSERT_TRUE(r.ok());
    const double want = reference_neumaier(xs);
    // The results are compared as tokens rather than with ==, which would never match NaN with
    // itself.
    if (float_token(r->as_float()) != float_token(want)) {
      ADD_FAILURE() << "round " << round << ": got " << value_repr(*r) << ", want " << float_token(want);
      // Stops at the first mismatch so a single round is reported.
      break;
    }
  }
}

TEST(builtins_iter_test, sum_of_mpf_items_is_a_double_sum) {
  // Precision is raised to 100 bits only while the value is built, then restored before summing.
  const uint64_t saved = working_precision();
  set_precision_bits(100);
  const ScriptValue third = bigfloat_to_value(parse_decimal_bigfloat("0.333333333333333333333333", 100));
  set_precision_bits(saved);
  const ScriptResult r = builtin_sum(list({I(1), third}));
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->is_float());
  // The 100-bit item joins the sum as a double: 1 + 0.333… gives 1.3333333333333333, not a 100-bit
  // result.
  EXPECT_EQ(outcome(r), "1.3333333333333333");
}

TEST(builtins_iter_test, zip_reversed_enumerate) {
  // zip stops at its shortest argument, and a str is walked by character. reversed of a dict gives
  // its keys last first, and of a str its code points, so "é" stays one item.
  run_cases({
      {"zip list and str", [] { return zip({list({I(1), I(2), I(3)}), S("ab")}); },
       "[(1, 'a'), (2, 'b')]"},
      {"zip of nothing", [] { return zip({}); }, "[]"},
      {"zip of one", [] { return zip({list({I(1)})}); }, "[(1,)]"},
      {"zip with an int", [] { return zip({list({I(1)}), I(5)}); }, "Type: object is not iterable"},
      {"zip with an empty one", [] { return zip({list({I(1)}), list({})}); }, "[]"},
      {"reversed of a dict", [] { return builtin_reversed(dict({{S("a"), I(1)}, {S("b"), I(2)}})); }, "['b', 'a']"},
      {"reversed of a str", [] { return builtin_reversed(S("héllo")); }, "['o', 'l', 'l', 'é', 'h']"},
      {"reversed of a tuple", [] { return builtin_reversed(tuple({I(1), I(2)})); }, "[2, 1]"},
      {"reversed of None", [] { return builtin_reversed(N()); }, "Type: object is not iterable"},
      {"enumerate of 'ab'", [] { return builtin_enumerate(S("ab")); }, "[(0, 'a'), (1, 'b')]"},
      {"enumerate of []", [] { return builtin_enumerate(list({})); }, "[]"},
      {"enumerate of a float", [] { return builtin_enumerate(F(1.0)); }, "Type: object is not iterable"},
  });
  // Items are shared, not copied: the list inside the result is the same list.
  const ScriptValue inner = list({I(1)});
  // Reversing a one-item list whose item is itself a list.
  const ScriptResult r = builtin_reversed(list({inner}));
  ASSERT_TRUE(r.ok());
  // same_payload shows that the result holds the very list passed in, not a copy of it.
  EXPECT_TRUE(seq_of(*r)[0].same_payload(inner));
}

}  // namespace
}  // namespace jx
