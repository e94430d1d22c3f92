// The work of symbolic operations: what they count, what they charge to the
// thread's budget, and the bounds of one call. Inputs whose work once ran
// for seconds, or without end, before a step limit noticed them.
#include <functional>
#include <string>
#include <vector>

#include "jx/budget.h"
#include "jx/methods.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "jx/text.h"
#include "sym_test_util.h"
#include "test_support.h"

namespace jx {
namespace {

ScriptValue S(const std::string& text) { return call_sym_function("S", ValueVec{new_str(text)}).value(); }
ScriptValue poly(const std::string& text) {
  return call_sym_function("Poly", ValueVec{S(text), new_str("x")}).value();
}

// The expressions (or Polys) "x + i", i = 1 .. n, as a list for prod.
ScriptValue linear_factors(int n, bool as_polys) {
  ValueVec items;
  for (int i = 1; i <= n; ++i) {
    const std::string t = "x + " + std::to_string(i);
    items.push_back(as_polys ? poly(t) : S(t));
  }
  return new_list(std::move(items));
}

struct WorkCase {
  std::string what;
  std::function<ScriptResult()> run;
  std::string outcome;  // "ok" or the error of a refusal at the default limits
};

// The operands are made first, so that only the operation is measured.
std::vector<WorkCase> work_cases() {
  const ValueVec no_args;
  const auto method = [&](const char* text, const char* name) {
    return [x = S(text), name, no_args] { return call_method(x, name, no_args); };
  };
  const auto prod = [](ScriptValue items) {
    return [items] { return call_sym_function("prod", ValueVec{items}); };
  };
  return {
      {"expand (x+y+z+t)^30", method("(x+y+z+t)^30", "expand"), "Unsupported: the expansion is too large"},
      {"expand (x+y+z)^64", method("(x+y+z)^64", "expand"), "Unsupported: the expansion is too large"},
      {"prod of 10000 x + i", prod(linear_factors(10000, false)), "Unsupported: the product is too large"},
      {"prod of 2000 Poly(x + i)", prod(linear_factors(2000, true)), "Unsupported: the product is too large"},
      {"Poly(2^64*x + 1)**512",
       [p = poly("2^64*x+1")] { return op_pow(p, ScriptValue::from_int(512)); }, "ok"},
      // Coefficients that are sums of products of sums: their size, and the
      // comparisons that collect them, grow far faster than their number.
      {"Poly((x+y+z+t+1)^64, x)",
       [e = S("(x+y+z+t+1)^64")] { return call_sym_function("Poly", ValueVec{e, new_str("x")}); },
       "Unsupported: the polynomial is too large"},
      // An expression read as a Poly operand.
      {"Poly(x + 1, x) * ((x+y+1)^64)^4",
       [p = poly("x+1"), e = S("((x+y+1)^64)^4")] { return op_mul(p, e); },
       "Unsupported: the polynomial is too large"},
      // Normal sizes finish as before.
      {"expand (x+y+z+t+1)^12", method("(x+y+z+t+1)^12", "expand"), "ok"},
      {"prod of 300 Poly(x + i)", prod(linear_factors(300, true)), "ok"},
  };
}

// At the default limits each ends, or is refused, within a fixed count of
// steps: the call's own bound, and the one step of work that passes it
// (less than a quarter of the bound). Every step counted is charged to the
// thread's budget.
TEST(sym_work_test, bounded_at_the_default_limits) {
  for (const auto& c : work_cases()) {
    SCOPED_TRACE(c.what);
    const uint64_t counted = sym_work_counted();
    const uint64_t charged = work_budget().counter;
    const ScriptResult r = c.run();
    EXPECT_EQ(test::error_text(r), c.outcome);
    const uint64_t steps = sym_work_counted() - counted;
    EXPECT_LE(steps, kMaxSymbolicWork + kMaxSymbolicWork / 4);
    EXPECT_GE(work_budget().counter - charged, steps);
    EXPECT_FALSE(work_budget().exhausted);
  }
}

// Under an allowance each stops with "work limit" once the work it causes,
// not the products it forms, passes the allowance: a prod of 10000 factors
// forms only 10000 products. The work done stays within the allowance and
// the one step that passes it (smaller than the allowance here).
TEST(sym_work_test, stopped_by_the_thread_allowance) {
  constexpr uint64_t kAllowance = 200'000;
  for (const auto& c : work_cases()) {
    SCOPED_TRACE(c.what);
    const uint64_t counted = sym_work_counted();
    set_work_allowance(kAllowance);
    const ScriptResult r = c.run();
    const bool exhausted = work_budget().exhausted;
    clear_work_limit();
    EXPECT_EQ(test::error_text(r), "Unsupported: work limit");
    EXPECT_TRUE(exhausted);
    EXPECT_LE(sym_work_counted() - counted, 2 * kAllowance);
  }
}

// One operator charges the terms it combined: (x + y)*(z + t) takes two
// factors in and compares them, beyond the one step of "*".
TEST(sym_work_test, one_operator_charges_what_it_combined) {
  const ScriptValue a = S("x+y"), b = S("z+t");
  const uint64_t before = work_budget().counter;
  ASSERT_TRUE(op_mul(a, b));
  EXPECT_GE(work_budget().counter - before, 1 + 2 * kStepsPerTerm);
  set_work_allowance(2 * kStepsPerTerm);
  EXPECT_EQ(test::error_text(op_mul(a, b)), "Unsupported: work limit");
  clear_work_limit();
  work_budget().exhausted = false;
}

}  // namespace
}  // namespace jx
