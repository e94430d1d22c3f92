// The math-text reader: limits, tokens, the arithmetic grammar, the
// conversion into canonical expressions and every refusal message.
#include "sym_test_util.h"

namespace jx {
namespace {

using namespace sym_test;

// The printed expression, or "! message".
std::string read_outcome(std::string_view t) {
  auto r = parse_math_text(t);
  if (!r) return "! " + r.error();
  return text(*r);
}

TEST(math_text_test, reads_expressions) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"2*x**2 + 3*x - 1", "2*x**2 + 3*x - 1"},
      {"a-b-c", "! unknown name 'a' (this capability uses x, y, z, t)"},
      {"x-y-z", "x - y - z"},
      {"x/y*z", "x*z/y"},
      {"-x**2", "-x**2"},
      {"2**3**2", "512"},
      {"(-2)**2", "4"},
      {"-2**2", "-4"},
      {"x**-y", "x**(-y)"},
      {"(x)", "x"},
      {"+x", "x"},
      {"-x", "-x"},
      {"e**x", "exp(x)"},
      {"ln(e)", "1"},
      {"log(e)", "1"},
      {"arctan(1)", "pi/4"},
      {"atan(1)", "pi/4"},
      {"sqrt(4)", "2"},
      {"sqrt(x**2)", "Abs(x)"},
      {"0.1+0.2", "3/10"},
      {"2.5e-3", "1/400"},
      {"1e22", "10000000000000000000000"},
      {"1e5", "100000"},
      {".5*x", "x/2"},
      {"5.*x", "5*x"},
      {"1_000", "1000"},
      {"0o17", "15"},
      {"0x_ff", "255"},
      {"00", "0"},
      {"x**64", "x**64"},
      {"x**-64", "x**(-64)"},
      {"x**y", "x**y"},
      {"2**(x+70)", "2**(x + 70)"},
      {"t*z", "t*z"},
      {"2*x  # area", "2*x"},
      {"x+\\\n1", "x + 1"},
      {"(x\n+1)", "x + 1"},
      {"x\n  # note\n", "x"},
      {"  x + 1  ", "x + 1"},
      {"pi", "pi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(read_outcome(c.in), c.out);
  }
}

TEST(math_text_test, refusals) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"", "! the expression is missing or too long"},
      {"   ", "! the expression is missing or too long"},
      {"sin x", "! cannot read the expression 'sin x'"},
      {"  sin x ", "! cannot read the expression '  sin x '"},
      {"y = x", "! cannot read the expression 'y = x'"},
      {"x\n+1", "! cannot read the expression 'x\\n+1'"},
      {"x ! y", "! cannot read the expression 'x ! y'"},
      {"\xe2\x88\x9ax", "! cannot read the expression '\xe2\x88\x9ax'"},  // the root sign
      {")x(", "! cannot read the expression ')x('"},
      {"((x)", "! cannot read the expression '((x)'"},
      {"007", "! cannot read the expression '007'"},
      {"0b102", "! cannot read the expression '0b102'"},
      {"1..2", "! cannot read the expression '1..2'"},
      {"1__0", "! cannot read the expression '1__0'"},
      {"f(y=1, x)", "! cannot read the expression 'f(y=1, x)'"},
      {"'x", "! cannot read the expression \"'x\""},
      {"x,", "! unsupported syntax in 'x,'"},
      {"x, y", "! unsupported syntax in 'x, y'"},
      {"()", "! unsupported syntax in '()'"},
      {"(x,)", "! unsupported syntax in '(x,)'"},
      {"x // y", "! unsupported syntax in 'x // y'"},
      {"x % y", "! unsupported syntax in 'x % y'"},
      {"~x", "! unsupported syntax in '~x'"},
      {"3j", "! unsupported syntax in '3j'"},
      {"True", "! unsupported syntax in 'True'"},
      {"'text'", "! unsupported syntax in \"'text'\""},
      {"1e999", "! unsupported syntax in '1e999'"},
      {"f(x)", "! unsupported syntax in 'f(x)'"},
      {"Abs(x)", "! unsupported syntax in 'Abs(x)'"},
      {"sin(x, y)", "! unsupported syntax in 'sin(x, y)'"},
      {"sin()", "! unsupported syntax in 'sin()'"},
      {"sin(x, k=2)", "! unsupported syntax in 'sin(x, k=2)'"},
      {"sin(*x)", "! unsupported syntax in 'sin(*x)'"},
      {"(f)(x)", "! unsupported syntax in '(f)(x)'"},
      {"theta", "! unknown name 'theta' (this capability uses x, y, z, t)"},
      {"a/0", "! unknown name 'a' (this capability uses x, y, z, t)"},
      {"E", "! unknown name 'E' (this capability uses x, y, z, t)"},
      {"1/0", "! division by zero in the expression"},
      {"1/(x-x)", "! division by zero in the expression"},
      {"1/(2-2)", "! division by zero in the expression"},
      {"x**65", "! exponents are limited to 64 in size"},
      {"x**-65", "! exponents are limited to 64 in size"},
      {"2**64.5", "! exponents are limited to 64 in size"},
      {"x**(100*pi)", "! exponents are limited to 64 in size"},
      {"0**(-1)", "! the expression is undefined"},
      {"log(0)", "! the expression is undefined"},
      {"tan(pi/2)", "! the expression is undefined"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(read_outcome(c.in), c.out);
  }
}

TEST(math_text_test, limits) {
  // 300 characters (code points) are read, 301 are not; blanks count.
  std::string at = "x" + std::string(299, ' ');
  EXPECT_EQ(read_outcome(at), "x");
  EXPECT_EQ(read_outcome(at + " "), "! the expression is missing or too long");
  std::string pis;  // 150 two-byte characters: 150 code points
  for (int i = 0; i < 150; ++i) pis += "\xc2\xa0";
  EXPECT_EQ(read_outcome("x" + pis), "x");
  // A sum of 40 letters has measure 158; 41 letters, 162.
  std::string sum = "x";
  for (int i = 1; i < 40; ++i) sum += "+x";
  EXPECT_EQ(read_outcome(sum), "40*x");
  EXPECT_EQ(read_outcome(sum + "+x"), "! the expression is too complex");
  // 150 nested parentheses fit in 300 characters.
  EXPECT_EQ(read_outcome(std::string(149, '(') + "x" + std::string(149, ')')), "x");
}

}  // namespace
}  // namespace jx
