// Taylor series along a direction, directional and partial derivatives at a
// point: the edge cases with their exact values and failure texts, the two
// mended faults (huge integer powers, singular least-squares systems), and
// the table of mpmath.taylor / mpmath.diff values
// (tools/gen/sym_taylor_mpmath_table.py).
#include <cmath>
#include <sstream>

#include "jx/float_cast.h"
#include "sym_test_util.h"
#include "test_support.h"

namespace jx {
namespace {

using namespace sym_test;

VariableNames names_of(std::initializer_list<const char*> names) {
  VariableNames out;
  for (const char* n : names) out.push_back(std::make_shared<const std::string>(n));
  return out;
}

// One variable x at (v, d).
Result<Series, EvalFailure> series_at(const SymExpr& e, double v, double d, size_t order) {
  const SeriesLookup lookup = [v, d](const std::string& name) -> std::optional<std::pair<double, double>> {
    if (name == "x") return std::pair{v, d};
    return std::nullopt;
  };
  return taylor_series(e, lookup, order);
}

SymExpr x() { return sym("x"); }

TEST(sym_taylor_test, series_values_and_failures) {
  struct Case {
    const char* label;
    SymExpr e;
    double v, d;
    size_t order;
    Series want;  // empty: `failure` expected
    EvalFailure failure = EvalFailure::Unbound;
    double tolerance = 0;  // 0: bit for bit
  };
  using F = EvalFailure;
  const Case cases[] = {
      {"x**2 at 3", pw(x(), num(2)), 3, 1, 2, {9, 6, 1}},
      {"exp at 0", fn(FunctionKind::Exp, x()), 0, 1, 3, {1, 1, 0.5, 0.16666666666666666}},
      {"x at order 0", x(), 5, 1, 0, {5}},
      {"sqrt at 4", pw(x(), num(1, 2)), 4, 1, 1, {2, 0.25}},
      {"sqrt at 0, order 0", pw(x(), num(1, 2)), 0, 1, 0, {}, F::Undefined},
      {"sqrt at -1", pw(x(), num(1, 2)), -1, 1, 1, {}, F::NotReal},
      {"1/x at 0", pw(x(), num(-1)), 0, 1, 1, {}, F::Undefined},
      {"log at 0", fn(FunctionKind::Log, x()), 0, 1, 1, {}, F::Undefined},
      {"log at -1", fn(FunctionKind::Log, x()), -1, 1, 1, {}, F::NotReal},
      {"2**x", pw(num(2), x()), -3, 1, 1, {0.125, 0.125 * std::log(2.0)}, F::Unbound, 1e-16},
      {"(-2)**x", pw(num(-2), x()), 1, 1, 1, {}, F::NotReal},
      {"x**x at 0", pw(x(), x()), 0, 1, 1, {}, F::Undefined},
      {"asin at 1", fn(FunctionKind::Asin, x()), 1, 1, 1, {}, F::NotReal},
      {"acos at -1", fn(FunctionKind::Acos, x()), -1, 1, 1, {}, F::NotReal},
      {"Abs at 0", fn(FunctionKind::Abs, x()), 0, 1, 1, {}, F::Unbound},
      {"Abs at -2", fn(FunctionKind::Abs, x()), -2, 1, 2, {2, -1, 0}},
      {"csc at 0", fn(FunctionKind::Csc, x()), 0, 1, 1, {}, F::Undefined},
      {"cot at 0", fn(FunctionKind::Cot, x()), 0, 1, 1, {}, F::Undefined},
      {"zoo", zoo(), 0, 1, 1, {}, F::Unbound},
      {"unknown y", sym("y"), 0, 1, 1, {}, F::Unbound},
      {"x**(2**32)", pw(x(), big("4294967296")), 1, 1, 1, {}, F::Overflow},
      {"x**(-2**32)", pw(x(), big("-4294967296")), 1, 1, 1, {}, F::Overflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto r = series_at(c.e, c.v, c.d, c.order);
    if (c.want.empty()) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), c.failure);
      continue;
    }
    ASSERT_TRUE(r) << static_cast<int>(r.error());
    if (c.tolerance == 0) {
      EXPECT_EQ(*r, c.want);
      continue;
    }
    ASSERT_EQ(r->size(), c.want.size());
    for (size_t k = 0; k < c.want.size(); ++k) EXPECT_NEAR((*r)[k], c.want[k], c.tolerance);
  }
}

// The direction scales the k-th coefficient by d**k; a zero direction
// leaves only the value.
TEST(sym_taylor_test, direction_scales_the_coefficients) {
  const SymExpr e = fn(FunctionKind::Sin, x());
  const Series unit = series_at(e, 0.4, 1, 5).value();
  const Series twice = series_at(e, 0.4, 2, 5).value();
  const Series still = series_at(e, 0.4, 0, 5).value();
  for (size_t k = 0; k <= 5; ++k) {
    EXPECT_DOUBLE_EQ(twice[k], unit[k] * std::ldexp(1.0, static_cast<int>(k)));
    EXPECT_EQ(still[k], k == 0 ? unit[0] : 0.0);
  }
}

// A huge integer power costs a few dozen series products, not one per unit
// of the exponent (four billion products would take minutes); up to
// 2**32 - 1 it is computed, from 2**32 on it fails.
TEST(sym_taylor_test, huge_integer_powers_by_squaring) {
  auto r = series_at(pw(x(), big("4294967295")), 1.0, 0.0, 3);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (Series{1, 0, 0, 0}));
  // (1 + t/n)**n along direction 1/n: coefficients near 1/k! (e**t).
  auto e = series_at(pw(x(), big("4000000000")), 1.0, 1 / 4e9, 3);
  ASSERT_TRUE(e);
  EXPECT_NEAR((*e)[0], 1.0, 1e-15);
  EXPECT_NEAR((*e)[1], 1.0, 1e-9);
  EXPECT_NEAR((*e)[2], 0.5, 1e-9);
  EXPECT_NEAR((*e)[3], 1.0 / 6, 1e-9);
  auto inverse = series_at(pw(x(), big("-4294967295")), -1.0, 0.0, 1);
  ASSERT_TRUE(inverse);
  EXPECT_EQ(*inverse, (Series{-1, 0}));  // odd exponent keeps the sign
  // Below the squaring threshold and above it the two ways agree.
  for (int n : {63, 64, 65, 100}) {
    SCOPED_TRACE(n);
    const Series s = series_at(pw(x(), num(n)), 1.01, 1, 4).value();
    double binomial = 1;
    for (int k = 0; k <= 4; ++k) {
      EXPECT_NEAR(s[k], binomial * std::pow(1.01, n - k), 1e-13 * std::fabs(s[k]));
      binomial = binomial * (n - k) / (k + 1);
    }
  }
}

TEST(sym_taylor_test, directional_derivative_wording) {
  const auto xs = names_of({"x"});
  const double one = 1.0;
  struct Case {
    SymExpr e;
    double at;
    size_t n;
    std::string want;  // a value or the error text
  };
  const Case cases[] = {
      {pw(x(), num(3)), 2, 2, "12.0"},
      {pw(x(), num(3)), 2, 4, "0.0"},
      {fn(FunctionKind::Exp, x()), 0, 10, "1.0"},
      {pw(x(), num(1, 2)), 0, 1, "ZeroDivision"},
      {fn(FunctionKind::Log, x()), -1, 1, "Value: the expression is not real there"},
      {pw(x(), big("4294967296")), 1, 1, "Value: the expression is not defined there (OverflowError)"},
      {fn(FunctionKind::Abs, x()), 0, 1, "Value: the expression is not defined there (ValueError)"},
      {sym("y"), 0, 1, "Value: the expression is not defined there (ValueError)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text(c.e));
    auto r = directional_derivative(c.e, xs, std::span(&c.at, 1), std::span(&one, 1), c.n);
    EXPECT_EQ(r ? value_repr(ScriptValue::from_float(*r)) : test::error_text(r.error()), c.want);
  }
}

TEST(sym_taylor_test, compositions_order) {
  using V = std::vector<std::vector<uint64_t>>;
  EXPECT_EQ(compositions(2, 2), (V{{0, 2}, {1, 1}, {2, 0}}));
  EXPECT_EQ(compositions(1, 4), (V{{4}}));
  EXPECT_EQ(compositions(3, 1), (V{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}));
  EXPECT_EQ(compositions(3, 4).size(), 15u);  // C(6, 2)
}

TEST(sym_taylor_test, partial_derivatives) {
  const auto xy = names_of({"x", "y"});
  const SymExpr product = mul({x(), sym("y")});
  struct Case {
    SymExpr e;
    std::vector<double> point;
    std::vector<uint64_t> orders;
    double want;
    double tolerance;
  };
  const Case cases[] = {
      {product, {2, 3}, {0, 0}, 6, 0},
      {product, {2, 3}, {1, 0}, 3, 0},
      {product, {2, 3}, {0, 1}, 2, 0},
      {product, {2, 3}, {1, 1}, 1, 1e-12},
      {product, {2, 3}, {2, 0}, 0, 0},
      {mul({pw(x(), num(3)), sym("y")}), {1, 1}, {2, 1}, 6, 1e-12},
      // Total order 6 in two variables: 7 unknowns on 7 distinct lines.
      {mul({pw(x(), num(4)), pw(sym("y"), num(2))}), {1, 1}, {4, 2}, 48, 1e-9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text(c.e) + " " + std::to_string(c.orders[0]) + "," + std::to_string(c.orders[1]));
    auto r = eval_sym_at(c.e, xy, c.point, c.orders);
    ASSERT_TRUE(r) << test::error_text(r.error());
    EXPECT_NEAR(*r, c.want, c.tolerance);
  }
  const auto xs = names_of({"x"});
  const double zero = 0, minus_one = -1;
  const uint64_t none = 0, first = 1;
  EXPECT_EQ(eval_sym_at(pw(x(), num(1, 2)), xs, std::span(&zero, 1), std::span(&none, 1)).error(),
            zero_division_error());
  EXPECT_EQ(eval_sym_at(fn(FunctionKind::Log, x()), xs, std::span(&minus_one, 1), std::span(&first, 1)).error(),
            value_error("the expression is not real there"));
}

// The directions cannot separate the partial derivatives of total order 7 in
// two variables (8 unknowns, 7 lines) nor in three; the least-squares system
// is singular and the call says so instead of returning what the elimination
// divides out of rounding noise.
TEST(sym_taylor_test, singular_systems_are_refused) {
  struct Case {
    VariableNames names;
    std::vector<double> point;
    std::vector<uint64_t> orders;
    std::string want;
  };
  const SymExpr e2 = mul({pw(x(), num(7)), pw(sym("y"), num(2))});
  const SymExpr e3 = mul({pw(x(), num(5)), sym("y"), sym("z")});
  const Case cases[] = {
      {names_of({"x", "y"}), {1, 1}, {6, 1}, "cannot compute a mixed partial derivative of total order 7 in 2 variables"},
      {names_of({"x", "y"}), {1, 1}, {4, 4}, "cannot compute a mixed partial derivative of total order 8 in 2 variables"},
      {names_of({"x", "y", "z"}), {1, 1, 1}, {5, 1, 1},
       "cannot compute a mixed partial derivative of total order 7 in 3 variables"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    auto r = eval_sym_at(c.names.size() == 2 ? e2 : e3, c.names, c.point, c.orders);
    ASSERT_FALSE(r) << *r;
    EXPECT_EQ(r.error(), value_error(c.want));
  }
  // A failing evaluation still comes first.
  const auto xy = names_of({"x", "y"});
  const std::vector<double> at{-1, 1};
  const std::vector<uint64_t> orders{6, 1};
  EXPECT_EQ(eval_sym_at(mul({fn(FunctionKind::Log, x()), sym("y")}), xy, at, orders).error(),
            value_error("the expression is not real there"));
}

std::vector<double> numbers(std::string_view list) {
  std::vector<double> out;
  std::stringstream in{std::string(list)};
  for (std::string item; std::getline(in, item, ',');) out.push_back(std::stod(item));
  return out;
}

VariableNames names_from(std::string_view list) {
  VariableNames out;
  std::stringstream in{std::string(list)};
  for (std::string item; std::getline(in, item, ',');) out.push_back(std::make_shared<const std::string>(item));
  return out;
}

// Against mpmath at 60 digits. Series coefficients agree to a few units of
// rounding relative to the largest coefficient (seen: within 1e-15); a
// derivative along one variable to 1e-14 and a mixed derivative, a
// least-squares fit over up to 50 directions, to 1e-11 of max(|value|, 1)
// (seen: within 1e-13).
TEST(sym_taylor_test, mpmath_table) {
  size_t rows = 0;
  test::for_each_line("sym_taylor_mpmath.tsv", [&](const std::string& line) {
    const auto f = test::split_tabs(line);
    ASSERT_EQ(f.size(), 7u) << line;
    SCOPED_TRACE(line);
    ++rows;
    const SymExpr e = read(f[1]);
    const VariableNames names = names_from(f[2]);
    const std::vector<double> point = numbers(f[3]);
    const std::vector<double> want = numbers(f[6]);
    if (f[0] == "taylor") {
      const std::vector<double> direction = numbers(f[4]);
      const SeriesLookup lookup = [&](const std::string& name) -> std::optional<std::pair<double, double>> {
        for (size_t i = 0; i < names.size(); ++i) {
          if (*names[i] == name) return std::pair{point[i], direction[i]};
        }
        return std::nullopt;
      };
      auto r = taylor_series(e, lookup, std::stoul(std::string(f[5])));
      ASSERT_TRUE(r);
      ASSERT_EQ(r->size(), want.size());
      double scale = 0;
      for (double w : want) scale = std::fmax(scale, std::fabs(w));
      for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR((*r)[k], want[k], 1e-14 * scale) << "k = " << k;
      return;
    }
    ASSERT_EQ(f[0], "partial");
    std::vector<uint64_t> orders;
    size_t nonzero = 0;
    for (double o : numbers(f[4])) {
      orders.push_back(jx::saturating_cast<uint64_t>(o));
      nonzero += o != 0;
    }
    auto r = eval_sym_at(e, names, point, orders);
    ASSERT_TRUE(r) << test::error_text(r.error());
    const double tolerance = (nonzero > 1 ? 1e-11 : 1e-14) * std::fmax(std::fabs(want[0]), 1.0);
    EXPECT_NEAR(*r, want[0], tolerance);
  });
  EXPECT_GE(rows, 40u);
}

}  // namespace
}  // namespace jx
