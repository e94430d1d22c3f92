// Expression trees from their JSON form: every node kind and every message.
#include <gtest/gtest.h>

#include <string>

#include "jx/expr.h"

namespace {

// The tree's text, or "error: " and the reader's message.
std::string read(std::string_view json_text) {
  // A JSON parse failure is prefixed "json: ", kept apart from the reader's "error: " messages.
  auto j = jx::json::parse(json_text);
  if (!j) return "json: " + j.error().text();
  auto e = jx::read_expr_node(*j);
  if (!e) return "error: " + e.error();
  return jx::expr_text(*e);
}

// One reader case: the JSON input and the expected printed tree or error text.
struct Case {
  std::string_view json;
  std::string_view want;
};
// The first recognised key decides the kind even when its value is bad, while "k" or "q" with the
// wrong type is skipped. Bad or missing "q" entries read as numerator 0 and denominator 1, and
// extra entries are dropped. A power reads every child but keeps only the last two, so a bad first
// child still fails. Function names are case-sensitive. LambertW takes only branch 0 or -1, and
// the printed tree marks only -1. An error from deep in the tree is passed up unchanged.
const Case kCases[] = {
    {R"({"n": 2})", "2.0"},
    {R"({"n": -0.5e-3})", "-0.0005"},
    {R"({"n": "2"})", "error: bad number"},
    {R"({"n": 1e400})", "error: bad number"},
    {R"({"n": null, "s": "x"})", "error: bad number"},  // "n" decides even when bad
    {R"({"k": "pi"})", "3.141592653589793"},
    {R"({"k": "e"})", "2.718281828459045"},
    {R"({"k": "tau"})", "error: unknown constant tau"},
    {R"({"k": 1, "s": "x"})", "x"},  // a "k" that is not a text is passed over
    {R"({"q": [1, 3]})", "q(1.0/3.0)"},
    {R"({"q": ["a", 3]})", "q(0.0/3.0)"},
    {R"({"q": [2, null]})", "q(2.0/1.0)"},
    {R"({"q": [2, 1e999]})", "q(2.0/1.0)"},
    {R"({"q": [5]})", "q(5.0/1.0)"},
    {R"({"q": []})", "q(0.0/1.0)"},
    {R"({"q": [1, 2, 3]})", "q(1.0/2.0)"},
    {R"({"q": 7, "s": "y"})", "y"},  // a "q" that is not a list is passed over
    {R"({"c": [0, 1]})", "c(0.0, 1.0)"},
    {R"({"c": [1]})", "c(1.0, 0.0)"},
    {R"({"c": 1})", "error: bad complex"},
    {R"({"s": "x_1"})", "x_1"},
    {R"({"s": 3})", "error: bad symbol"},
    {R"({"+": [{"s": "x"}, {"n": 1}]})", "(x + 1.0)"},
    {R"({"+": []})", "()"},
    {R"({"+": {"s": "x"}})", "error: bad list"},
    {R"({"*": [{"s": "x"}, {"s": "y"}]})", "(x * y)"},
    {R"({"*": [{"s": "x"}, 2]})", "error: an expression node must be an object"},
    {R"({"^": [{"s": "x"}, {"n": 2}]})", "x^2.0"},
    {R"({"^": [{"n": 7}, {"s": "x"}, {"n": 2}]})", "x^2.0"},
    {R"({"^": [{"bad": 1}, {"s": "x"}, {"n": 2}]})", "error: unknown expression node"},
    {R"({"^": [{"s": "x"}]})", "error: bad power"},
    {R"({"^": 3})", "error: bad list"},
    {R"({"f": "sin", "a": [{"s": "x"}]})", "sin(x)"},
    {R"({"f": "Abs", "a": [{"n": -1}]})", "Abs(-1.0)"},
    {R"({"f": "abs", "a": [{"n": -1}]})", "error: unsupported function abs"},
    {R"({"f": "sinus", "a": []})", "error: unsupported function sinus"},
    {R"({"f": 3, "a": []})", "error: unsupported function "},
    {R"({"f": "sin"})", "error: unknown expression node"},
    {R"({"f": "cos", "a": 1})", "error: bad list"},
    {R"({"f": "LambertW", "a": [{"s": "x"}]})", "LambertW(x)"},
    {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0}]})", "LambertW(x, 0.0)"},
    {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1}]})", "LambertW[-1](x, -1.0)"},
    {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1}]})", "error: unsupported LambertW branch 1"},
    {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0.5}]})",
     "error: unsupported LambertW branch 0.5"},
    {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -2}]})", "error: unsupported LambertW branch -2"},
    {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1e21}]})",
     "error: unsupported LambertW branch 1000000000000000000000"},
    {R"({"f": "LambertW", "a": [{"s": "x"}, {"s": "b"}]})", "error: bad LambertW branch"},
    {R"({"f": "LambertW", "a": [{"s": "x"}, 0]})", "error: bad LambertW branch"},
    {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0}, {"n": 0}]})",
     "error: bad LambertW arguments"},
    {R"({"f": "LambertW", "a": []})", "error: bad LambertW arguments"},
    {R"({})", "error: unknown expression node"},
    {R"({"x": 1})", "error: unknown expression node"},
    {R"("x")", "error: an expression node must be an object"},
    {R"(null)", "error: an expression node must be an object"},
    {R"([{"n": 1}])", "error: an expression node must be an object"},
    {R"({"+": [{"*": [{"^": [{"s": "x"}, {"f": "exp", "a": [{"k": "tau"}]}]}]}]})",
     "error: unknown constant tau"},
};

// The trace shows the JSON of the case that failed.
TEST(expr_read_test, nodes_and_messages) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.json));
    EXPECT_EQ(read(c.json), c.want);
  }
}

// The list must be a JSON array. The message of the first bad element is returned, so "g" is
// reported and the later unknown node is never reached.
TEST(expr_read_test, lists) {
  auto ok = jx::read_expr_list(*jx::json::parse(R"([{"n": 1}, {"s": "x"}])"));
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->size(), 2u);
  EXPECT_EQ(jx::read_expr_list(*jx::json::parse(R"({"n": 1})")).error(), "bad list");
  EXPECT_EQ(jx::read_expr_list(*jx::json::parse(R"([{"n": 1}, {"k": "g"}, {"x": 1}])")).error(),
            "unknown constant g");
}

// The function code must equal the position of its name in this array, so changing the order of
// either breaks the test.
TEST(expr_read_test, function_codes) {
  const std::string_view names[] = {"sin",   "cos", "tan",   "asin", "acos", "atan", "exp",
                                    "expm1", "log", "log1p", "Abs",  "sinh", "cosh", "tanh"};
  for (size_t k = 0; k < std::size(names); ++k) {
    SCOPED_TRACE(std::string(names[k]));
    auto e = jx::read_expr_node(
        *jx::json::parse(R"({"f": ")" + std::string(names[k]) + R"(", "a": [{"n": 1}]})"));
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(static_cast<size_t>(e->function), k);
  }
}

}  // namespace
