// Inside the math-text reader: tokens, the parse tree and its conversion.
#pragma once

#include <gmpxx.h>

#include <optional>
#include <string>
#include <vector>

#include "jx/sym.h"

namespace jx::mathtext {

// The trimmed text in strict expression syntax: typographic characters
// replaced ("^" is "**", "²" is "**2", "π" is "pi"), at most four powers on a
// function name moved behind the call ('sin**2(x)' is '(sin(x))**2'), runs
// of the letters x, y, z, t, e split into products ("xy" is 'x*y'), and "*"
// inserted after a digit or ")" that a factor follows ("2x", '(x+1)(x-1)').
std::string rewrite_math_text(std::string_view trimmed);

// ORDER MathTokenKind
enum class TokenKind : uint8_t { Number, Name, String, Operator, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // Number, Name, Operator
};

// The tokens of a text (code points), ending in the one End token; nothing
// when the text is not made of tokens (an unknown character, an unterminated
// string, unbalanced brackets, text on a later line).
std::optional<std::vector<Token>> tokenize_math_text(const std::vector<char32_t>& chars);

// ORDER MathNodeKind
enum class NodeKind : uint8_t { Integer, Float, Constant, Name, Binary, Unary, Call, Unsupported };

// One node of the parse tree; it owns its children.
struct Node {
  NodeKind kind = NodeKind::Unsupported;
  mpz_class integer;           // Integer
  double real = 0;             // Float
  std::string name;            // Name; Call: the callee
  char op = 0;                 // Binary: + - * / or ^ (a power); Unary: + or -
  std::vector<Node> children;  // Binary: left, right; Unary: operand; Call: positional arguments
  uint64_t measure = 0;        // Unsupported: its size; Call: the keyword measure
};

// The size of a tree: numbers and constants 1, names 2, an operator its
// operands + 2, a call 3 + its arguments + the keyword measure.
uint64_t node_measure(const Node& n);

// The tree of a token list; nothing when the tokens are not an expression.
std::optional<Node> parse_math_tokens(const std::vector<Token>& tokens);

// The canonical expression of a tree, or the failure message; `text` is the
// input as the user wrote it, quoted in the messages.
Result<SymExpr, std::string> node_to_sym(const Node& n, std::string_view text);

// |value| of an exponent free of symbols that evaluates in doubles.
std::optional<double> exponent_magnitude(const SymExpr& exponent);

}  // namespace jx::mathtext
