// Relation target and result checks: choosing a form's value, polishing,
// acceptance by the residual, signs, ranges and uniqueness.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "jx/number_display.h"  // log10_f64
#include "jx/relation.h"

namespace {

using Kind = jx::RelationFailure::Kind;

constexpr double kInf = std::numeric_limits<double>::infinity();

jx::ExprNode tree(std::string_view json_text) {
  auto j = jx::json::parse(json_text);
  if (!j) throw std::runtime_error("bad JSON in a test: " + std::string(json_text));
  auto n = jx::read_expr_node(*j);
  if (!n) throw std::runtime_error(n.error());
  return std::move(n).value();
}

std::vector<jx::ExprNode> trees(std::initializer_list<const char*> texts) {
  std::vector<jx::ExprNode> out;
  for (const char* t : texts) out.push_back(tree(t));
  return out;
}

// One form: its main expression, an optional alt and the variants.
struct FormText {
  const char* form;
  const char* alt = nullptr;
  std::initializer_list<const char*> variants = {};
};

// A relation with the target x (sign as given) and one given symbol y.
jx::Relation relation_for_x(const char* x_sign, std::initializer_list<FormText> forms,
                            std::initializer_list<const char*> residual,
                            std::initializer_list<const char*> bounded = {}) {
  jx::Relation r;
  r.key = "t_rel";
  jx::RelationSymbol x;
  x.name = "x";
  x.kind = "length";
  x.sign = x_sign;
  jx::RelationSymbol y;
  y.name = "y";
  y.kind = "length";
  y.sign = "nonnegative";
  jx::RelationSymbol p;
  p.name = "p";
  p.kind = "number";
  p.sign = "positive";
  r.symbols = {x, y, p};
  auto& list = r.forms["x"];
  for (const FormText& f : forms) {
    jx::RelationForm rf;
    rf.form = tree(f.form);
    if (f.alt) rf.alt = tree(f.alt);
    rf.variants = trees(f.variants);
    list.push_back(std::move(rf));
  }
  r.residual_terms = trees(residual);
  r.residual_bounded = trees(bounded);
  return r;
}

const jx::ExprBindings kValues = {{"y", 4.0}, {"p", 1.0}};

// x^2 = y
constexpr const char* kRoot = R"({"^": [{"s": "y"}, {"q": [1, 2]}]})";
constexpr const char* kMinusRoot = R"({"*": [{"n": -1}, {"^": [{"s": "y"}, {"q": [1, 2]}]}]})";
constexpr const char* kSquareX = R"({"*": [{"n": -1}, {"^": [{"s": "x"}, {"n": 2}]}]})";
// 1e16 + 2 - 1e16: the value 2, with a bound larger than 2.
constexpr const char* kNoisyTwo = R"({"+": [{"n": 1e16}, {"n": 2}, {"n": -1e16}]})";

void expect_solved(const jx::Result<jx::RelationSolution, jx::RelationFailure>& r, double value) {
  ASSERT_TRUE(r) << "failure kind " << static_cast<int>(r.error().kind);
  EXPECT_EQ(r->value, value);
}

void expect_failure(const jx::Result<jx::RelationSolution, jx::RelationFailure>& r, Kind kind,
                    std::vector<double> values = {}) {
  ASSERT_FALSE(r) << "solved " << r->value;
  EXPECT_EQ(r.error().kind, kind);
  EXPECT_EQ(r.error().symbol, "x");
  EXPECT_EQ(r.error().values, values);
}

TEST(relation_target_test, no_forms) {
  const jx::Relation r = relation_for_x("any", {}, {});
  expect_failure(jx::solve_relation_target(r, "x", kValues), Kind::NoRealValue);
  // A target the relation does not name: no forms either.
  const auto other = jx::solve_relation_target(r, "nope", kValues);
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().kind, Kind::NoRealValue);
  EXPECT_EQ(other.error().symbol, "nope");
}

TEST(relation_target_test, input_signs_come_first) {
  // The forms would fail to evaluate; the input is refused before any is tried.
  const jx::Relation r = relation_for_x("any", {{R"({"s": "unbound"})"}}, {});
  struct Case {
    double y, p;
    const char* symbol;  // "" when the inputs pass
  };
  const Case cases[] = {
      {-1, 1, "y"},    // nonnegative: -1 violates
      {0, 1, ""},      // 0 is allowed
      {1, 0, "p"},     // positive: 0 violates
      {-1, 0, "y"},    // the first in symbol order
      {NAN, NAN, ""},  // NaN violates neither
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << ", " << c.p);
    const auto s = jx::solve_relation_target(r, "x", {{"y", c.y}, {"p", c.p}});
    ASSERT_FALSE(s);
    if (*c.symbol) {
      EXPECT_EQ(s.error().kind, Kind::InputSign);
      EXPECT_EQ(s.error().symbol, c.symbol);
      EXPECT_EQ(s.error().value, std::string_view(c.symbol) == "y" ? c.y : c.p);
    } else {
      EXPECT_EQ(s.error().kind, Kind::NoRealValue);
    }
  }
}

TEST(relation_target_test, two_roots) {
  const jx::Relation any =
      relation_for_x("any", {{kRoot}, {kMinusRoot}}, {R"({"s": "y"})", kSquareX});
  expect_failure(jx::solve_relation_target(any, "x", kValues), Kind::SeveralValues, {2, -2});
  const jx::Relation nonneg =
      relation_for_x("nonnegative", {{kRoot}, {kMinusRoot}}, {R"({"s": "y"})", kSquareX});
  expect_solved(jx::solve_relation_target(nonneg, "x", kValues), 2);
  // Only the rejected root: ResultSign with it.
  const jx::Relation minus_only =
      relation_for_x("positive", {{kMinusRoot}}, {R"({"s": "y"})", kSquareX});
  expect_failure(jx::solve_relation_target(minus_only, "x", kValues), Kind::ResultSign, {-2});
}

TEST(relation_target_test, near_values_are_one) {
  const jx::Relation r = relation_for_x(
      "any", {{R"({"n": 2})"}, {R"({"n": 2.0000000001})"}, {R"({"n": 2.00001})"}}, {});
  // 2.00001 differs by more than 1e-6 x 2: a second value.
  expect_failure(jx::solve_relation_target(r, "x", kValues), Kind::SeveralValues, {2, 2.00001});
  const jx::Relation one = relation_for_x("any", {{R"({"n": 2})"}, {R"({"n": 2.0000000001})"}}, {});
  expect_solved(jx::solve_relation_target(one, "x", kValues), 2);
}

TEST(relation_target_test, imaginary_parts) {
  // 1e-9 x max(|x|, 1) is the limit.
  const auto solve_c = [](const char* c) {
    return jx::solve_relation_target(relation_for_x("any", {{c}}, {}), "x", kValues);
  };
  expect_solved(solve_c(R"({"c": [5, 1e-12]})"), 5);
  expect_solved(solve_c(R"({"c": [5, 4.9e-9]})"), 5);
  expect_failure(solve_c(R"({"c": [5, 5.1e-9]})"), Kind::NoRealValue);
  expect_failure(solve_c(R"({"c": [5, 1e-3]})"), Kind::NoRealValue);
}

TEST(relation_target_test, polishing) {
  // A form off by up to 0.001 relative is polished onto the residual's root;
  // one step further off, Newton's step is refused and the residual rejects it.
  const auto solve_n = [](const char* n) {
    return jx::solve_relation_target(
        relation_for_x("any", {{n}}, {R"({"s": "x"})", R"({"n": -3})"}), "x", kValues);
  };
  expect_solved(solve_n(R"({"n": 3.0000001})"), 3);
  expect_solved(solve_n(R"({"n": 3.002})"), 3);
  expect_failure(solve_n(R"({"n": 3.01})"), Kind::NoRealValue);
  // A residual that cannot be evaluated leaves the value unpolished (and
  // then unaccepted).
  const jx::Relation r =
      relation_for_x("any", {{R"({"n": 3})"}}, {R"({"s": "x"})", R"({"s": "missing"})"});
  expect_failure(jx::solve_relation_target(r, "x", kValues), Kind::NoRealValue);
}

TEST(relation_target_test, alt_and_variants) {
  // A non-finite form gives way to its alt, then to the first finite variant.
  expect_solved(jx::solve_relation_target(
                    relation_for_x("any", {{R"({"q": [1, 0]})", R"({"n": 2})"}}, {}), "x", kValues),
                2);
  expect_solved(
      jx::solve_relation_target(
          relation_for_x(
              "any",
              {{R"({"q": [1, 0]})", R"({"q": [-1, 0]})", {R"({"s": "nope"})", R"({"n": 7})"}}}, {}),
          "x", kValues),
      7);
  // A form whose evaluation fails is passed over whole, variants included.
  expect_failure(
      jx::solve_relation_target(relation_for_x("any", {{R"({"s": "nope"})", R"({"n": 2})"}}, {}),
                                "x", kValues),
      Kind::NoRealValue);
  // A noisy form: no digit certain, so the value is 0 within its bound ...
  const auto noisy =
      jx::solve_relation_target(relation_for_x("any", {{kNoisyTwo}}, {}), "x", kValues);
  expect_solved(noisy, 0);
  EXPECT_GE(noisy->bound, 2.0);
  EXPECT_TRUE(std::isfinite(noisy->bound));
  // ... impossible for a positive target ...
  expect_failure(
      jx::solve_relation_target(relation_for_x("positive", {{kNoisyTwo}}, {}), "x", kValues),
      Kind::ResultSign, {0});
  // ... unless an exact variant is the more accurate choice.
  const auto exact = jx::solve_relation_target(
      relation_for_x("any", {{kNoisyTwo, nullptr, {R"({"n": 2})"}}}, {}), "x", kValues);
  expect_solved(exact, 2);
  EXPECT_LT(exact->bound, 1e-15);
}

TEST(relation_target_test, out_of_range) {
  const auto solve_f = [](const char* sign, const char* f) {
    return jx::solve_relation_target(relation_for_x(sign, {{f}}, {}), "x", kValues);
  };
  constexpr const char* kHuge = R"({"f": "exp", "a": [{"n": 1000}]})";
  constexpr const char* kMinusHuge = R"({"*": [{"n": -1}, {"f": "exp", "a": [{"n": 1000}]}]})";
  auto r = solve_f("any", kHuge);
  expect_failure(r, Kind::OutOfRange);
  EXPECT_NEAR(r.error().exponent, 434.29448190325184, 1e-12);
  r = solve_f("nonnegative", kMinusHuge);
  expect_failure(r, Kind::OutOfRangeSign);
  EXPECT_EQ(r.error().sign, -1.0);
  EXPECT_NEAR(r.error().exponent, 434.29448190325184, 1e-12);
  expect_failure(solve_f("any", kMinusHuge), Kind::OutOfRange);
  // i exp(1000): a certain magnitude, but no sign.
  expect_failure(solve_f("any", R"({"*": [{"c": [0, 1]}, {"f": "exp", "a": [{"n": 1000}]}]})"),
                 Kind::Unreliable);
  // No certain magnitude: nothing recorded.
  expect_failure(solve_f("any", R"({"*": [{"n": 0}, {"q": [1, 0]}]})"), Kind::NoRealValue);
  // A subnormal value has lost digits.
  r = solve_f("any", R"({"n": 1e-310})");
  expect_failure(r, Kind::OutOfRange);
  EXPECT_NEAR(r.error().exponent, -310.0, 1e-9);
  // An underflow to 0 of a positive target.
  r = solve_f("positive", R"({"f": "exp", "a": [{"n": -1000}]})");
  expect_failure(r, Kind::OutOfRange);
  EXPECT_NEAR(r.error().exponent, -434.29448190325184, 1e-12);
  // For a target without sign the zero stands (within a bound of 0).
  expect_solved(solve_f("any", R"({"f": "exp", "a": [{"n": -1000}]})"), 0);
  // A range failure wins over an unreliable one and over rejected values.
  r = jx::solve_relation_target(relation_for_x("positive", {{R"({"n": -1})"}, {kHuge}}, {}), "x",
                                kValues);
  expect_failure(r, Kind::OutOfRange);
}

TEST(relation_target_test, cancelling_log1p) {
  // log1p(t) - log1p(t) is 0 with no certain magnitude.
  constexpr const char* kCancel =
      R"({"+": [{"f": "log1p", "a": [{"n": 1e-20}]}, {"*": [{"n": -1}, {"f": "log1p", "a": [{"n": 1e-20}]}]}]})";
  expect_failure(jx::solve_relation_target(relation_for_x("any", {{kCancel}}, {}), "x", kValues),
                 Kind::Unreliable);
  // A certain variant with a finite value is chosen instead: its 0 stands,
  // but not for a positive target.
  expect_solved(jx::solve_relation_target(
                    relation_for_x("any", {{kCancel, nullptr, {R"({"n": 0})"}}}, {}), "x", kValues),
                0);
  expect_failure(
      jx::solve_relation_target(
          relation_for_x("positive", {{kCancel, nullptr, {R"({"n": 0})"}}}, {}), "x", kValues),
      Kind::ResultSign, {0});
  // A certain variant that overflows is not chosen; it settles the zero for a
  // target without sign, and for a positive one it is not below 1e-307.
  constexpr const char* kHuge = R"({"f": "exp", "a": [{"n": 1000}]})";
  expect_solved(jx::solve_relation_target(relation_for_x("any", {{kCancel, nullptr, {kHuge}}}, {}),
                                          "x", kValues),
                0);
  expect_failure(jx::solve_relation_target(
                     relation_for_x("positive", {{kCancel, nullptr, {kHuge}}}, {}), "x", kValues),
                 Kind::Unreliable);
}

TEST(relation_target_test, residual) {
  const auto residual = [](std::initializer_list<const char*> terms,
                           std::initializer_list<const char*> bounded) {
    return jx::relation_residual(relation_for_x("any", {}, terms, bounded), {{"x", 3.0}});
  };
  // 3 and -3: (0, B/6) with B = 3u + 3u + 3u (the product -1 * 3).
  auto r = residual({R"({"s": "x"})", R"({"*": [{"n": -1}, {"s": "x"}]})"}, {});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->residual, 0.0);
  const double b =
      jx::sum_terms_at(trees({R"({"s": "x"})", R"({"*": [{"n": -1}, {"s": "x"}]})"}), {}, "x", 3.0)
          ->bound;
  EXPECT_EQ(r->bound, b / 6.0);
  // Tiny terms measured against a bounded term.
  r = residual({R"({"n": 1e-20})", R"({"n": -1e-20})"}, {R"({"n": 1})"});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->residual, 0.0);
  EXPECT_EQ(r->bound, 2 * 1e-20 * 2.220446049250313e-16);
  r = residual({}, {});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->residual, 0.0);
  EXPECT_EQ(r->bound, 0.0);
  EXPECT_FALSE(residual({R"({"s": "nope"})"}, {}));
  // A term that only overflows doubles is measured on wide numbers:
  // 1 against e^1000 is a relative residual of e^-1000, 0 as a double. One
  // beyond even the wide range (e^(1e10)) cannot be measured.
  r = residual({R"({"n": 1})"}, {R"({"f": "exp", "a": [{"n": 1000}]})"});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->residual, 0.0);
  EXPECT_FALSE(residual({R"({"n": 1})"}, {R"({"f": "exp", "a": [{"n": 1e10}]})"}));
}

TEST(relation_target_test, acceptance_threshold) {
  // A residual of relative size 5e-9 that no Newton step can reduce (the
  // residual does not depend on x): rejected with a tiny bound, accepted when
  // a cancelling term makes its relative bound exceed 1.25e-9.
  const jx::Relation tight =
      relation_for_x("any", {{R"({"n": 1})"}}, {R"({"n": 1})", R"({"n": -1.00000001})"});
  expect_failure(jx::solve_relation_target(tight, "x", kValues), Kind::NoRealValue);
  const jx::Relation loose = relation_for_x(
      "any", {{R"({"n": 1})"}},
      {R"({"n": 1})", R"({"n": -1.00000001})", R"({"+": [{"n": 1e8}, {"n": -1e8}]})"});
  expect_solved(jx::solve_relation_target(loose, "x", kValues), 1);
}

TEST(relation_target_test, log10_f64) {
  EXPECT_EQ(jx::log10_f64(1000), 3.0);
  EXPECT_EQ(jx::log10_f64(0.0), -kInf);
  EXPECT_EQ(jx::log10_f64(-0.0), -kInf);
  EXPECT_TRUE(std::isnan(jx::log10_f64(-1)));
  EXPECT_EQ(jx::log10_f64(kInf), kInf);
  EXPECT_NEAR(jx::log10_f64(4.9406564584124654e-324), -323.306, 1e-3);
}

}  // namespace
