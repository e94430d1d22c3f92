// Expressions as callable function values: refusals when made, evaluation in
// doubles and in multi-precision, the failure texts, and the per-thread
// registry that recognises them (identity, liveness, the 4096 limit).
#include <thread>

#include "jx/mpf.h"
#include "sym_test_util.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace sym_test;
using test::F;
using test::I;
using test::S;

VariableNames names_of(std::initializer_list<const char*> names) {
  VariableNames out;
  for (const char* n : names) out.push_back(std::make_shared<const std::string>(n));
  return out;
}

struct PrecisionGuard {
  uint64_t saved = working_precision();
  ~PrecisionGuard() { set_precision_bits(saved); }
};

std::string call_text(const ScriptValue& f, ValueVec args) { return test::outcome(call_function(f, args)); }

TEST(sym_function_test, made_only_for_known_variables_and_defined_expressions) {
  const SymExpr xy = mul({sym("x"), sym("y")});
  EXPECT_EQ(expr_as_function(xy, names_of({"x"})).error(), value_error("unexpected variable y"));
  EXPECT_EQ(expr_as_function(add({sym("z"), xy}), names_of({"x", "z"})).error(), value_error("unexpected variable y"));
  // The first missing symbol in the stored order (z before the product).
  EXPECT_EQ(expr_as_function(add({sym("z"), xy}), names_of({"t"})).error(), value_error("unexpected variable z"));
  EXPECT_EQ(expr_as_function(zoo(), {}).error(), value_error("cannot evaluate ComplexInfinity"));
  EXPECT_EQ(expr_as_function(nan(), {}).error(), value_error("cannot evaluate NaN"));
  // The node factories can hold zoo inside: the first one met, depth first.
  const SymExpr inside = SymExpr::pow_node(SymExpr::add_node({sym("x"), zoo()}), nan());
  EXPECT_EQ(expr_as_function(inside, names_of({"x"})).error(), value_error("cannot evaluate ComplexInfinity"));
  // Surplus variables are fine.
  EXPECT_TRUE(expr_as_function(num(3), names_of({"x", "y"})));
}

TEST(sym_function_test, double_precision_calls) {
  PrecisionGuard g;
  set_precision_bits(53);
  const ScriptValue yx = expr_as_function(mul({sym("x"), sym("y")}), names_of({"y", "x"})).value();
  const ScriptValue log = expr_as_function(fn(FunctionKind::Log, sym("x")), names_of({"x"})).value();
  const ScriptValue inverse = expr_as_function(div(num(1), sym("x")), names_of({"x"})).value();
  const ScriptValue root = expr_as_function(pw(sym("x"), num(1, 2)), names_of({"x"})).value();
  struct Case {
    const ScriptValue& f;
    ValueVec args;
    std::string want;
  };
  const Case cases[] = {
      {yx, {I(2), I(3)}, "6.0"},  // the first argument is y
      {yx, {test::frac(1, 2), F(3)}, "1.5"},
      {yx, {I(2), I(3), S("surplus")}, "Type: a number is required"},  // every argument is converted
      {yx, {I(2)}, "Value: the expression is not defined there (ValueError)"},
      {log, {I(-1)}, "Value: the expression is not real there"},
      {log, {I(0)}, "-inf"},
      {inverse, {I(0)}, "Value: the expression is not defined there (ZeroDivisionError)"},
      {inverse, {}, "Value: the expression is not defined there (ValueError)"},
      {root, {F(-4)}, "Value: the expression is not real there"},
      {root, {test::C(4, 0)}, "Type: a number is required"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(call_text(c.f, c.args), c.want);
  }
}

TEST(sym_function_test, multi_precision_calls) {
  PrecisionGuard g;
  set_precision_bits(53);
  // Made at 53 bits: the literal 1/3 is rounded to 53 bits even when called
  // at 113, and the value is an mpf.
  const ScriptValue third = expr_as_function(div(sym("x"), num(3)), names_of({"x"})).value();
  set_precision_bits(113);
  auto r = call_function(third, ValueVec{I(1)});
  ASSERT_TRUE(r && r->is_mpf());
  EXPECT_EQ(bigfloat_to_f64(mpf_of(*r)), 1.0 / 3);
  EXPECT_TRUE(mpfr_equal_p(mpf_of(*r).get(), BigFloat::from_double(1.0 / 3, 113).get()));
  // Made at 113 bits: 1/3 to 113 bits.
  const ScriptValue fine = expr_as_function(div(sym("x"), num(3)), names_of({"x"})).value();
  r = call_function(fine, ValueVec{I(1)});
  ASSERT_TRUE(r && r->is_mpf());
  EXPECT_FALSE(mpfr_equal_p(mpf_of(*r).get(), BigFloat::from_double(1.0 / 3, 113).get()));

  const ScriptValue log = expr_as_function(fn(FunctionKind::Log, sym("x")), names_of({"x"})).value();
  const ScriptValue inverse = expr_as_function(div(num(1), sym("x")), names_of({"x"})).value();
  // x**(2**70): the exponent does not fit 64 bits.
  const ScriptValue big_power = expr_as_function(pw(sym("x"), big("1180591620717411303424")), names_of({"x"})).value();
  struct Case {
    const ScriptValue& f;
    ValueVec args;
    std::string want;
  };
  const Case cases[] = {
      {log, {I(-1)}, "Value: the expression is not real there"},
      {log, {S("1")}, "Type: a number is required"},
      {log, {test::C(1, 0)}, "Type: a number is required"},
      {inverse, {I(0)}, "Value: the expression is not defined there (ZeroDivisionError)"},
      {inverse, {}, "Value: the expression is not defined there (ValueError)"},
      {big_power, {I(1)}, "Value: the expression is not defined there (OverflowError)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(call_text(c.f, c.args), c.want);
  }
}

TEST(sym_function_test, registry_identity_and_liveness) {
  const SymExpr e = pw(sym("x"), num(2));
  ScriptValue f = expr_as_function(e, names_of({"x"})).value();
  auto entry = lookup_expr_function(f);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->expr, e);
  ASSERT_EQ(entry->names.size(), 1u);
  EXPECT_EQ(*entry->names[0], "x");
  const ScriptValue copy = f;  // copies share the payload
  EXPECT_TRUE(lookup_expr_function(copy));
  // A plain function, or any other value, is not an expression function; nor
  // is a function that calls one.
  const ScriptValue wrapper = new_function([f](ArgSpan a) { return call_function(f, a); });
  EXPECT_FALSE(lookup_expr_function(wrapper));
  EXPECT_FALSE(lookup_expr_function(I(3)));
  EXPECT_FALSE(lookup_expr_function(sym_value(e)));
  // Another thread has its own registry: it does not know this function.
  bool seen_elsewhere = true;
  std::thread([&] { seen_elsewhere = lookup_expr_function(f).has_value(); }).join();
  EXPECT_FALSE(seen_elsewhere);
}

TEST(sym_function_test, registry_limit) {
  std::thread([] {
    const SymExpr e = sym("x");
    const VariableNames xs = names_of({"x"});
    std::vector<ScriptValue> alive;
    for (size_t i = 0; i < kMaxExprFunctions; ++i) alive.push_back(expr_as_function(e, xs).value());
    EXPECT_TRUE(lookup_expr_function(alive.back()));
    // The 4097th works but is not recorded.
    const ScriptValue extra = expr_as_function(e, xs).value();
    EXPECT_FALSE(lookup_expr_function(extra));
    EXPECT_EQ(test::outcome(call_function(extra, ValueVec{I(5)})), "5.0");
    // Once some are released, the next one is recorded again.
    alive.resize(10);
    const ScriptValue next = expr_as_function(e, xs).value();
    EXPECT_TRUE(lookup_expr_function(next));
    EXPECT_TRUE(lookup_expr_function(alive[3]));
  }).join();
}

}  // namespace
}  // namespace jx
