// The math-text reader: the tokenizer, the grammar with its node sizes, the
// conversion into canonical expressions, the rewrites of typed forms, the
// limits and every refusal message.
#include "jx/text.h"
#include "jx/utf8.h"
#include "sym_test_util.h"
#include "symbolic/math_text.h"

namespace jx {
namespace {

using namespace sym_test;
using namespace mathtext;

// A row: the input text and the expected result string of whichever reader the test drives.
struct Case {
  std::string_view in, out;
};

// The printed expression, or "! message".
std::string read_outcome(std::string_view t) {
  auto r = parse_math_text(t);
  if (!r) return "! " + r.error();
  return text(*r);
}

// The tokens, space-separated: numbers and names as written, operators in
// quotes, strings as S; "fails" when the text is not made of tokens.
std::string token_list(std::string_view t) {
  // Tokenizing works on characters, so the UTF-8 text is converted first; a tokenizer failure
  // rejects the whole text rather than giving a partial list.
  auto tokens = tokenize_math_text(str_to_chars(t));
  if (!tokens) return "fails";
  std::string out;
  for (const auto& k : *tokens) {
    if (!out.empty()) out += ' ';
    switch (k.kind) {
      case TokenKind::Number:
      case TokenKind::Name: out += k.text; break;
      case TokenKind::String: out += 'S'; break;
      case TokenKind::Operator: out += "'" + k.text + "'"; break;
      // Every successful tokenization ends with an END token, even for empty text.
      case TokenKind::End: out += "END"; break;
    }
  }
  return out;
}

// Floats get an "f" prefix so "5." differs from "5", every constant prints as "C", power shows as
// "^" because op holds one character, and a call shows its own measure after ";": 0 for plain
// calls, 2 for "f(x, y=1)", whose keyword argument is not among the children.
std::string tree_text(const Node& n) {
  switch (n.kind) {
    case NodeKind::Integer: return n.integer.get_str();
    case NodeKind::Float: return "f" + float_repr(n.real);
    case NodeKind::Constant: return "C";
    case NodeKind::Name: return n.name;
    case NodeKind::Binary:
      return "(" + tree_text(n.children[0]) + std::string(1, n.op) + tree_text(n.children[1]) + ")";
    case NodeKind::Unary: return "(" + std::string(1, n.op) + tree_text(n.children[0]) + ")";
    case NodeKind::Call: {
      std::string s = n.name + "(";
      for (size_t i = 0; i < n.children.size(); ++i) s += (i ? "," : "") + tree_text(n.children[i]);
      return s + ";" + std::to_string(n.measure) + ")";
    }
    // An unsupported construct prints as "U" alone; the grammar rows show its measure still varies
    // with the text it covers.
    case NodeKind::Unsupported: return "U";
  }
  // Reached only if kind holds a value outside the listed enumerators.
  return "?";
}

// The tree of strict expression syntax (no rewrites) and its measure, as
// "tree #measure", or "fails".
std::string tree_of(std::string_view t) {
  auto tokens = tokenize_math_text(str_to_chars(t));
  if (!tokens) return "fails";
  auto tree = parse_math_tokens(*tokens);
  if (!tree) return "fails";
  return tree_text(*tree) + " #" + std::to_string(node_measure(*tree));
}

// Strict expression syntax converted without rewrites: the printed
// expression or "! message".
std::string convert(std::string_view t) {
  // Tokenizer and parser failures collapse into one "! cannot read" here, unlike read_outcome,
  // which quotes the text.
  auto tokens = tokenize_math_text(str_to_chars(t));
  if (!tokens) return "! cannot read";
  auto tree = parse_math_tokens(*tokens);
  if (!tree) return "! cannot read";
  // The original text is passed so refusal messages can quote the whole input, as the conversion
  // rows show.
  auto e = node_to_sym(*tree, t);
  if (!e) return "! " + e.error();
  return text(*e);
}

TEST(math_text_test, tokens) {
  // A backslash-newline joins lines, a bare newline outside brackets fails, and text after "#"
  // vanishes; unbalanced brackets fail at tokenizing, but "(]" passes because open and close
  // brackets are only counted.
  const Case cases[] = {
      {"2*x  # area", "2 '*' x END"},
      {"x+\\\n1", "x '+' 1 END"},
      {"x+\\\r\n1", "x '+' 1 END"},
      {"x\n+1", "fails"},
      {"(x\n+1)", "'(' x '+' 1 ')' END"},
      {"x\n  \n # note\r\n", "x END"},
      {"x\\ y", "fails"},
      {"x\\", "fails"},
      {"1e-5 .5 5. 1_000 0b101 1..2", "1e-5 .5 5. 1_000 0b101 1..2 END"},
      {"2.5E+3+1", "2.5E+3 '+' 1 END"},
      {"0x1e+5", "0x1e '+' 5 END"},  // no exponent sign after a hex prefix
      {"a**=2", "a '**=' 2 END"},
      {"x<=y", "x '<=' y END"},
      {"...", "'...' END"},
      {"a.b", "a '.' b END"},
      {"r'x' Rb\"y\" '''it's'''", "S S S END"},
      {"abc'x'", "abc S END"},  // not a prefix: a name, then a string
      {"'x", "fails"},
      {"'x\ny'", "fails"},
      {"'''x", "fails"},
      {"'a\\'b'", "S END"},
      {")x(", "fails"},
      {"((x)", "fails"},
      {"(]", "'(' ']' END"},  // brackets are counted alike; the grammar refuses this
      {"x ! y", "fails"},
      {"x $ y", "fails"},
      {"x ? y", "fails"},
      {"\xe2\x88\x9ax", "fails"},  // the root sign
      {"\xc3\xa9x", "\xc3\xa9x END"},
      {"x\xc2\xb2", "x\xc2\xb2 END"},  // numeric characters above U+00B1 continue a name
      {"", "END"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(token_list(c.in), c.out);
  }
}

TEST(math_text_test, grammar_and_measures) {
  // Minus is left-associative, "**" right-associative, and unary minus binds looser than "**"; a
  // chain of n names joined by binary operators measures 4n-2, so "a-b-c" gives 10.
  const Case cases[] = {
      {"a-b-c", "((a-b)-c) #10"},
      {"a/b*c", "((a/b)*c) #10"},
      {"-x**2", "(-(x^2)) #7"},
      {"2**3**2", "(2^(3^2)) #7"},
      {"x**-y", "(x^(-y)) #8"},
      {"(x)", "x #2"},
      {"x+2*y", "(x+(2*y)) #9"},
      {"sin(x)", "sin(x;0) #5"},
      {"-x", "(-x) #4"},
      {"+x", "(+x) #4"},
      {"f(x, y=1)", "f(x;2) #7"},
      {"(f)(x)", "f(x;0) #5"},
      {"f()", "f(;0) #3"},
      {"f(x,)", "f(x;0) #5"},
      // Parsed whole, kept only as their size.
      {"()", "U #2"},
      {"(x,)", "U #4"},
      {"x, y", "U #6"},
      {"x,", "U #4"},
      {"*x", "U #4"},
      {"(x := 1)", "U #4"},
      {"lambda x, y: x", "U #8"},
      {"lambda: 0", "U #3"},
      {"lambda *a, **k: a", "U #8"},
      {"x if y else z", "U #7"},
      {"x or y or z", "U #8"},
      {"x and y", "U #6"},
      {"not x", "U #4"},
      {"x < y <= z", "U #9"},
      {"x not in y", "U #6"},
      {"x is not y", "U #6"},
      {"x | y", "U #6"},
      {"x ^ y", "U #6"},
      {"x & y", "U #6"},
      {"x << 2", "U #5"},
      {"x // y", "U #6"},
      {"x % y", "U #6"},
      {"x @ y", "U #6"},
      {"~x", "U #4"},
      {"x.y", "U #4"},
      {"x[1]", "U #5"},
      {"x[1:2, ::3]", "U #9"},
      {"x[:]", "U #5"},
      {"f(*x)", "U #7"},
      {"f(**x)", "U #6"},
      {"f(x)(y)", "U #8"},
      {"f(x for x in y)", "U #11"},
      {"[x for x in y if z]", "U #12"},
      {"[1, 2]", "U #4"},
      {"[]", "U #2"},
      {"{1: 2, **d}", "U #5"},
      {"{x for x in y}", "U #9"},
      {"{}", "U #1"},
      {"True", "C #1"},
      {"'a' 'b'", "C #1"},
      {"...", "C #1"},
      {"3j", "C #1"},
      // Number literals.
      {"007", "fails"},
      {"00", "0 #1"},
      {"0o17", "15 #1"},
      {"0x_ff", "255 #1"},
      {"0b102", "fails"},
      {"0b", "fails"},
      {"1_000", "1000 #1"},
      {"1__0", "fails"},
      {"1_", "fails"},
      {"1_e5", "f100000.0 #1"},
      {"2.5e-3", "f0.0025 #1"},
      {".5", "f0.5 #1"},
      {"5.", "f5.0 #1"},
      {"1..2", "fails"},
      {"1e", "fails"},
      {"1e+", "fails"},
      {"1.2.3", "fails"},
      {"12abc", "fails"},
      {"1e999", "finf #1"},
      // What does not parse.
      {"f(y=1, x)", "fails"},
      {"f(**k, x)", "fails"},
      {"x if y", "fails"},
      {"lambda 1: x", "fails"},
      {"not y x", "fails"},
      {"x not y", "fails"},
      {"x.if", "fails"},
      {"x[]", "fails"},
      {"x[1:2:3:4]", "fails"},
      {"(]", "fails"},
      {"await x", "fails"},
      {"if", "fails"},
      {"x y", "fails"},
      {"x;", "fails"},
      {"", "fails"},
      {"# only a comment", "fails"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(tree_of(c.in), c.out);
  }
}

// The conversion of strict syntax: what a tree may hold, and its refusals
// with the whole input quoted.
TEST(math_text_test, conversion) {
  // Exponents are refused when their numeric size passes 64, whether integer, fractional or a
  // numeric expression like 100*pi, while symbolic ones such as y or x+70 pass; decimals become
  // exact rationals, so 0.1+0.2 gives 3/10; infinite floats and complex literals are unsupported.
  const Case cases[] = {
      {"x**64", "x**64"},
      {"x**-64", "x**(-64)"},
      {"x**65", "! exponents are limited to 64 in size"},
      {"x**-65", "! exponents are limited to 64 in size"},
      {"2**64.5", "! exponents are limited to 64 in size"},
      {"x**(100*pi)", "! exponents are limited to 64 in size"},
      {"x**y", "x**y"},
      {"2**(x+70)", "2**(x + 70)"},
      {"0.1+0.2", "3/10"},
      {"1e22", "10000000000000000000000"},
      {"1e999", "! unsupported syntax in '1e999'"},
      {"3j", "! unsupported syntax in '3j'"},
      {"0o17 + 0x_ff", "270"},
      {"sin(x, y)", "! unsupported syntax in 'sin(x, y)'"},
      {"sin()", "! unsupported syntax in 'sin()'"},
      {"sin(x, k=2)", "! unsupported syntax in 'sin(x, k=2)'"},
      {"Abs(x)", "! unsupported syntax in 'Abs(x)'"},
      {"f(x)", "! unsupported syntax in 'f(x)'"},
      {"True", "! unsupported syntax in 'True'"},
      {"(f)(x)", "! unsupported syntax in '(f)(x)'"},
      {"x < 1", "! unsupported syntax in 'x < 1'"},
      {"sqrt(4)", "2"},
      {"sqrt(x**2)", "Abs(x)"},
      {"ln(e)", "1"},
      {"log(e)", "1"},
      {"arctan(1)", "pi/4"},
      {"atan(1)", "pi/4"},
      {"arcsin(x) - asin(x)", "0"},
      {"a/0", "! unknown name 'a' (this capability uses x, y, z, t)"},
      {"E", "! unknown name 'E' (this capability uses x, y, z, t)"},
      {"1/0", "! division by zero in the expression"},
      {"1/(x-x)", "! division by zero in the expression"},
      {"1/(2-2)", "! division by zero in the expression"},
      {"-x", "-x"},
      {"+x", "x"},
  };
  // Unknown names are reported before division by zero ("a/0"), "E" is not taken as the constant,
  // and "Abs" and "f" are refused as calls even though "sqrt(x**2)" prints as Abs.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(convert(c.in), c.out);
  }
  // -x is (-1)*x in canonical form.
  EXPECT_EQ(read("-x"), SymExpr::mul_node({num(-1), sym("x")}));
}

TEST(math_text_test, reads_typed_forms) {
  // Rewrites run before parsing, so implicit products, superscripts, "^" and function powers read;
  // a lone "e" becomes E while "1e5" and "2.5E+3" stay numbers; "3 (x+1)" becomes a product but "x
  // (y+1)" is refused as unsupported.
  const Case cases[] = {
      {"2x^2+3x-1", "2*x**2 + 3*x - 1"},
      {"x\xc2\xb2", "x**2"},                          // x²
      {"x\xc2\xb3 - 1", "x**3 - 1"},                  // x³
      {"2\xcf\x80", "2*pi"},                          // 2π
      {"5 \xc3\x97 3 \xe2\x88\x92 1", "14"},          // 5 × 3 − 1
      {"2\xc2\xb7x", "2*x"},                          // 2·x
      {"e^x", "exp(x)"},
      {"sin^2(x)", "sin(x)**2"},
      {"sin\xc2\xb2(x)", "sin(x)**2"},                // sin²(x)
      {"cos ** 3 (2*(x+1))", "cos(2*x + 2)**3"},
      {"asin^2(x)", "asin(x)**2"},
      {"xy", "x*y"},
      {"2xy(x+1)", "2*x*y*(x + 1)"},
      {"x(x+1)", "x*(x + 1)"},
      {"tex(1)", "E*t*x"},
      {"(x+1)(x-1)", "(x - 1)*(x + 1)"},
      {"(x+1)2", "2*x + 2"},
      {"(x+1) x", "x*(x + 1)"},
      {"2 (x)", "2*x"},
      {"3 (x+1)", "3*x + 3"},
      {"1/2x", "x/2"},
      {"2sin(x)", "2*sin(x)"},
      {"sin(x)cos(x)", "sin(x)*cos(x)"},
      {"[x+1]{x-1}", "(x - 1)*(x + 1)"},
      {"2e", "2*E"},
      {"ex", "E*x"},
      {"1e5", "100000"},
      {"1e-5x", "x/100000"},
      {"2.5E+3", "2500"},
      {"sqrt x", "! cannot read the expression 'sqrt x'"},
      {"x (y+1)", "! unsupported syntax in 'x (y+1)'"},
      {"xsin(x)", "! unsupported syntax in 'xsin(x)'"},
      {"f(x)", "! unsupported syntax in 'f(x)'"},
      {"x, y", "! unsupported syntax in 'x, y'"},
      {"sin x", "! cannot read the expression 'sin x'"},
      {"  sin x ", "! cannot read the expression '  sin x '"},
      {"y = x", "! cannot read the expression 'y = x'"},
      {"sin**2(x", "! cannot read the expression 'sin**2(x'"},
      {"\xce\xb8", "! unknown name 'theta' (this capability uses x, y, z, t)"},  // θ
      {"sin(\xce\xb8)^2", "! unknown name 'theta' (this capability uses x, y, z, t)"},
      // Only four function powers are moved; the fifth reads as a name.
      {"sin**2(x)+cos**2(x)+tan**2(x)+sec**2(x)+csc**2(x)",
       "! unknown name 'csc' (this capability uses x, y, z, t)"},
      // The implicit-product rewrite replaces non-overlapping matches:
      // '0x1F' becomes '0*x1*F', and x1 is the first unknown name.
      {"0x1F", "! unknown name 'x1' (this capability uses x, y, z, t)"},
      {"0^(-1)", "! the expression is undefined"},
      {"0^(-1) + x", "! the expression is undefined"},
      {"1/0", "! division by zero in the expression"},
      {"x^65", "! exponents are limited to 64 in size"},
      {"x ! y", "! cannot read the expression 'x ! y'"},
      {"\xe2\x88\x9ax", "! cannot read the expression '\xe2\x88\x9ax'"},  // the root sign
      {"'x", "! cannot read the expression \"'x\""},
      {"x\n+1", "! cannot read the expression 'x\\n+1'"},
      {"x\n  # note\n", "x"},
      {"2*x  # area", "2*x"},
  };
  // Refusals quote the text as Python's repr would: single quotes normally, double quotes when the
  // text holds a single quote, and a newline written as \n.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(read_outcome(c.in), c.out);
  }
}

TEST(math_text_test, rewrites) {
  // Working on the raw string, "*" goes between adjacent factors and "name**n(" becomes
  // "(name(...))**n" only when the parenthesis closes, so "sin**2(x" is left as a product; "tex"
  // splits letter by letter while "xsin", "theta" and "x_y" stay whole.
  const Case cases[] = {
      {"2x^2+3x-1", "2*x**2+3*x-1"},
      {"sin**2(x)+1", "(sin(x))**2+1"},
      {"cos ** 3 (2*(x+1))", "(cos(2*(x+1)))**3"},
      {"sin**2(x", "sin**2*(x"},
      {"xy", "x*y"},
      {"tex(", "t*e*x*("},
      {"xsin(x)", "xsin(x)"},
      {"theta", "theta"},
      {"x_y", "x_y"},
      {"3 (x+1)", "3*(x+1)"},
      {"(x+1) (x-1)", "(x+1)*(x-1)"},
      {"1e-5", "1e-5"},
      {"1E5+2e", "1E5+2*e"},
      {"0x1F", "0*x1*F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(rewrite_math_text(c.in), c.out);
  }
}

TEST(math_text_test, limits) {
  // Empty and all-blank texts, the no-break space included, get the same message as an over-long
  // one.
  EXPECT_EQ(read_outcome(""), "! the expression is missing or too long");
  EXPECT_EQ(read_outcome(" \t\n"), "! the expression is missing or too long");
  EXPECT_EQ(read_outcome("\xc2\xa0"), "! the expression is missing or too long");  // no-break space
  // 300 characters (code points) are read, 301 are not; blanks count.
  std::string at = "x" + std::string(299, ' ');
  EXPECT_EQ(read_outcome(at), "x");
  EXPECT_EQ(read_outcome(at + " "), "! the expression is missing or too long");
  std::string pis;  // 150 two-byte characters: 150 code points
  for (int i = 0; i < 150; ++i) pis += "\xc2\xa0";
  // "x" and 150 two-byte characters are 301 bytes but 151 code points, so the limit is on code
  // points, and the blanks are stripped from the result.
  EXPECT_EQ(read_outcome("x" + pis), "x");
  // A sum of 40 letters has measure 158; 41 letters, 162.
  std::string sum = "x";
  for (int i = 1; i < 40; ++i) sum += "+x";
  // Forty x's simplify to 40*x; 158 is within the cap and 162 is over it, so the cap lies between
  // them and is checked regardless of how far the sum simplifies.
  EXPECT_EQ(read_outcome(sum), "40*x");
  EXPECT_EQ(read_outcome(sum + "+x"), "! the expression is too complex");
  // 150 nested parentheses fit in 300 characters.
  EXPECT_EQ(read_outcome(std::string(149, '(') + "x" + std::string(149, ')')), "x");
  // 300 brackets sit exactly at the length limit; they parse as nested lists and are refused as
  // unsupported syntax.
  EXPECT_EQ(read_outcome(std::string(150, '[') + std::string(150, ']')),
            "! unsupported syntax in '" + std::string(150, '[') + std::string(150, ']') + "'");
  // Deep nests of every other construct stay within the stack.
  std::string lambdas;
  while (lambdas.size() < 290) lambdas += "lambda:";
  // Each "lambda:" is 7 characters, so the loop stops at 42 of them (294 characters), and with "x"
  // the nest is 295 characters deep enough to test the stack.
  EXPECT_EQ(read_outcome(lambdas + "x"), "! unsupported syntax in '" + lambdas + "x'");
  // 299 minus signs plus "x" fit the length limit but pass the measure cap, while 77 of them, an
  // odd count, reduce to "-x".
  EXPECT_EQ(read_outcome(std::string(299, '-') + "x"), "! the expression is too complex");
  EXPECT_EQ(read_outcome(std::string(77, '-') + "x"), "-x");
  std::string nots;
  while (nots.size() < 290) nots += "not ";
  // Each "not " is 4 characters; 73 of them reach 292, and with "x" the text is 293 characters.
  EXPECT_EQ(read_outcome(nots + "x"), "! unsupported syntax in '" + nots + "x'");
}

}  // namespace
}  // namespace jx
