// Tokens of math text into a parse tree: a recursive-descent parser with one
// function per precedence level over the whole grammar of a general
// expression language.
//
// Only numbers, names, calls of a name, + - * /, signs and powers become
// nodes the conversion can use. Every other construct (comparisons, boolean
// and bitwise operators, lambda, conditionals, tuples, displays,
// comprehensions, subscripts, attributes, starred arguments) is parsed
// completely and kept as an Unsupported node that records its size, so that
// "unsupported syntax" and "cannot read" stay two different answers.
//
// Levels, loosest first (one function each):
//   element      *a   a := b
//   test         lambda ...: b   a if c else b
//   or, and      a or b   a and b
//   comparison   not a   a < b == c   a in b   a not in b   a is not b
//   bitor, xor, bitand, shift    |  ^  &  << >>
//   additive     + -
//   multiplicative   * / // % @
//   unary        + - ~ (then the power level: p ** unary)
//   primary      atoms with trailers: calls, subscripts, attributes
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "jx/num.h"
#include "math_text.h"

namespace jx::mathtext {

namespace {

constexpr std::array<std::string_view, 35> kKeywords = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await", "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally", "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};

bool is_keyword(std::string_view s) {
  return std::find(kKeywords.begin(), kKeywords.end(), s) != kKeywords.end();
}

Node unsupported(uint64_t measure) {
  Node n;
  n.kind = NodeKind::Unsupported;
  n.measure = measure;
  return n;
}

Node binary(char op, Node left, Node right) {
  Node b;
  b.kind = NodeKind::Binary;
  b.op = op;
  b.children.reserve(2);
  b.children.push_back(std::move(left));
  b.children.push_back(std::move(right));
  return b;
}

// Validates and removes digit underscores: none first or last, each between
// two hexadecimal-digit characters (the same rule in every radix).
std::optional<std::string> strip_digit_underscores(std::string_view t) {
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  if (!t.empty() && (t.front() == '_' || t.back() == '_')) return std::nullopt;
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '_') {
      if (i == 0 || i + 1 >= t.size() || !hex(t[i - 1]) || !hex(t[i + 1])) return std::nullopt;
      continue;
    }
    out += t[i];
  }
  return out;
}

bool all_digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<Node> parse_number_literal(std::string_view raw) {
  std::string t(raw);
  for (char& c : t) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  Node n;
  if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'o' || t[1] == 'b')) {
    const int radix = t[1] == 'x' ? 16 : t[1] == 'o' ? 8 : 2;
    std::string_view rest = std::string_view(t).substr(2);
    if (!rest.empty() && rest.front() == '_') rest.remove_prefix(1);
    auto digits = strip_digit_underscores(rest);
    if (!digits || digits->empty()) return std::nullopt;
    for (char c : *digits) {
      const int v = c >= 'a' ? c - 'a' + 10 : c - '0';
      if (v < 0 || v >= radix) return std::nullopt;
    }
    n.kind = NodeKind::Integer;
    n.integer.set_str(*digits, radix);
    return n;
  }
  if (!t.empty() && t.back() == 'j') {
    if (!parse_number_literal(std::string_view(t).substr(0, t.size() - 1))) return std::nullopt;
    n.kind = NodeKind::Constant;
    return n;
  }
  auto plain = strip_digit_underscores(t);
  if (!plain || plain->empty()) return std::nullopt;
  const std::string& p = *plain;
  if (all_digits(p)) {
    if (p.size() >= 2 && p[0] == '0' && p.find_first_not_of('0') != std::string::npos) return std::nullopt;
    n.kind = NodeKind::Integer;
    n.integer.set_str(p, 10);
    return n;
  }
  const size_t e = p.find('e');
  const std::string_view mantissa = std::string_view(p).substr(0, e);
  if (e != std::string::npos) {
    std::string_view ex = std::string_view(p).substr(e + 1);
    if (!ex.empty() && (ex.front() == '+' || ex.front() == '-')) ex.remove_prefix(1);
    if (ex.empty() || !all_digits(ex)) return std::nullopt;
  }
  const size_t dots = static_cast<size_t>(std::count(mantissa.begin(), mantissa.end(), '.'));
  if (mantissa.empty() || mantissa == "." || dots > 1 ||
      !std::all_of(mantissa.begin(), mantissa.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) ||
      (dots == 0 && e == std::string::npos)) {
    return std::nullopt;
  }
  auto v = parse_decimal_double(p);
  if (!v) return std::nullopt;
  n.kind = NodeKind::Float;
  n.real = *v;
  return n;
}

using Parsed = std::optional<Node>;

// Every level returns nothing on a failure; the first failure ends the parse.
struct Parser {
  const std::vector<Token>& tokens;
  size_t pos = 0;
  int depth = 0;

  // Nesting beyond this cannot come from the 300 characters of math text;
  // it only keeps a direct caller with a longer token list off the stack's end.
  static constexpr int kMaxDepth = 400;

  const Token& cur() const { return tokens[pos]; }
  const Token& next_token() const { return tokens[std::min(pos + 1, tokens.size() - 1)]; }
  bool at_op(std::string_view op) const { return cur().kind == TokenKind::Operator && cur().text == op; }
  bool at_name(std::string_view name) const { return cur().kind == TokenKind::Name && cur().text == name; }
  bool at_plain_name() const { return cur().kind == TokenKind::Name && !is_keyword(cur().text); }
  // The End token is never consumed.
  void advance() {
    if (cur().kind != TokenKind::End) ++pos;
  }
  bool eat_op(std::string_view op) {
    if (!at_op(op)) return false;
    advance();
    return true;
  }

  // element: "*a" and "a := b" are unsupported.
  Parsed element() {
    if (eat_op("*")) {
      auto a = bitor_level();
      if (!a) return std::nullopt;
      return unsupported(node_measure(*a) + 2);
    }
    auto a = test();
    if (!a || !eat_op(":=")) return a;
    auto b = test();
    if (!b) return std::nullopt;
    return unsupported(node_measure(*a) + node_measure(*b) + 1);
  }

  // test: lambdas and conditional expressions, both unsupported.
  Parsed test() {
    if (++depth > kMaxDepth) return std::nullopt;
    auto r = test_level();
    --depth;
    return r;
  }

  Parsed test_level() {
    if (at_name("lambda")) {
      advance();
      uint64_t names = 0;
      for (;;) {
        if (at_plain_name()) {
          ++names;
          advance();
        } else if (at_op(",") || at_op("*") || at_op("/") || at_op("=") || at_op("**")) {
          advance();
        } else if (eat_op(":")) {
          break;
        } else {
          return std::nullopt;
        }
      }
      auto body = test();
      if (!body) return std::nullopt;
      return unsupported(node_measure(*body) + 2 * names + 2);
    }
    auto a = or_level();
    if (!a || !at_name("if")) return a;
    advance();
    auto c = or_level();
    if (!c || !at_name("else")) return std::nullopt;
    advance();
    auto b = test();
    if (!b) return std::nullopt;
    return unsupported(node_measure(*a) + node_measure(*c) + node_measure(*b) + 1);
  }

  Parsed bool_level(std::string_view keyword, Parsed (Parser::*next)()) {
    auto first = (this->*next)();
    if (!first || !at_name(keyword)) return first;
    uint64_t sum = node_measure(*first);
    while (at_name(keyword)) {
      advance();
      auto n = (this->*next)();
      if (!n) return std::nullopt;
      sum += node_measure(*n);
    }
    return unsupported(sum + 2);
  }
  Parsed or_level() { return bool_level("or", &Parser::and_level); }
  Parsed and_level() { return bool_level("and", &Parser::not_comparison); }

  // Consumes one comparison operator at the cursor; nothing when the cursor
  // holds none, false when "not" is not followed by "in".
  std::optional<bool> comparison_operator() {
    for (std::string_view op : {"==", ">=", "<=", "!=", "<", ">"}) {
      if (eat_op(op)) return true;
    }
    if (at_name("in")) {
      advance();
      return true;
    }
    if (at_name("not")) {
      advance();
      if (!at_name("in")) return false;
      advance();
      return true;
    }
    if (at_name("is")) {
      advance();
      if (at_name("not")) advance();
      return true;
    }
    return std::nullopt;
  }

  Parsed not_comparison() {
    if (at_name("not")) {
      advance();
      auto operand = not_comparison();
      if (!operand) return std::nullopt;
      return unsupported(node_measure(*operand) + 2);
    }
    auto first = bitor_level();
    if (!first) return std::nullopt;
    uint64_t sum = node_measure(*first), operators = 0;
    for (;;) {
      auto op = comparison_operator();
      if (!op) break;
      if (!*op) return std::nullopt;
      auto n = bitor_level();
      if (!n) return std::nullopt;
      sum += node_measure(*n);
      ++operators;
    }
    if (operators == 0) return first;
    return unsupported(sum + operators + 1);
  }

  // A left-associative level; + - * / make Binary nodes, the others are
  // unsupported with the same measure.
  Parsed binary_level(std::initializer_list<std::string_view> ops, Parsed (Parser::*next)()) {
    auto left = (this->*next)();
    if (!left) return std::nullopt;
    for (;;) {
      std::string_view found;
      for (auto op : ops) {
        if (at_op(op)) {
          found = op;
          break;
        }
      }
      if (found.empty()) return left;
      advance();
      auto right = (this->*next)();
      if (!right) return std::nullopt;
      if (found == "+" || found == "-" || found == "*" || found == "/") {
        left = binary(found[0], std::move(*left), std::move(*right));
      } else {
        left = unsupported(node_measure(*left) + node_measure(*right) + 2);
      }
    }
  }
  Parsed bitor_level() { return binary_level({"|"}, &Parser::xor_level); }
  Parsed xor_level() { return binary_level({"^"}, &Parser::bitand_level); }
  Parsed bitand_level() { return binary_level({"&"}, &Parser::shift_level); }
  Parsed shift_level() { return binary_level({"<<", ">>"}, &Parser::additive_level); }
  Parsed additive_level() { return binary_level({"+", "-"}, &Parser::multiplicative_level); }
  Parsed multiplicative_level() { return binary_level({"*", "/", "//", "%", "@"}, &Parser::unary); }

  // Signs, and the power: it binds tighter than a sign on its left and is
  // right-associative ('-2**2' is -(2**2), '2**-1' is allowed).
  Parsed unary() {
    if (at_op("+") || at_op("-")) {
      const char op = cur().text[0];
      advance();
      auto operand = unary();
      if (!operand) return std::nullopt;
      Node u;
      u.kind = NodeKind::Unary;
      u.op = op;
      u.children.push_back(std::move(*operand));
      return u;
    }
    if (eat_op("~")) {
      auto operand = unary();
      if (!operand) return std::nullopt;
      return unsupported(node_measure(*operand) + 2);
    }
    if (at_name("await")) return std::nullopt;
    auto p = primary();
    if (!p || !eat_op("**")) return p;
    auto exponent = unary();
    if (!exponent) return std::nullopt;
    return binary('^', std::move(*p), std::move(*exponent));
  }

  Parsed primary() {
    auto p = atom();
    while (p) {
      if (at_op("(")) {
        p = call(std::move(*p));
      } else if (at_op("[")) {
        p = subscript(std::move(*p));
      } else if (eat_op(".")) {
        if (!at_plain_name()) return std::nullopt;
        advance();
        p = unsupported(node_measure(*p) + 2);
      } else {
        break;
      }
    }
    return p;
  }

  Parsed atom() {
    const Token& t = cur();
    switch (t.kind) {
      case TokenKind::Name: {
        Node n;
        if (t.text == "False" || t.text == "True" || t.text == "None") {
          n.kind = NodeKind::Constant;
        } else if (is_keyword(t.text)) {
          return std::nullopt;
        } else {
          n.kind = NodeKind::Name;
          n.name = t.text;
        }
        advance();
        return n;
      }
      case TokenKind::String: {
        while (cur().kind == TokenKind::String) advance();
        Node n;
        n.kind = NodeKind::Constant;
        return n;
      }
      case TokenKind::Number: {
        auto n = parse_number_literal(t.text);
        advance();
        return n;
      }
      case TokenKind::Operator:
        if (eat_op("...")) {
          Node n;
          n.kind = NodeKind::Constant;
          return n;
        }
        if (at_op("(")) return parenthesised();
        if (at_op("[")) return list_display();
        if (at_op("{")) return brace_display();
        return std::nullopt;
      case TokenKind::End:
        return std::nullopt;
    }
    return std::nullopt;
  }

  // "(e)" is e itself (parentheses leave no node); "()", tuples and
  // generator expressions are unsupported.
  Parsed parenthesised() {
    advance();
    if (eat_op(")")) return unsupported(2);
    auto first = element();
    if (!first) return std::nullopt;
    if (at_name("for")) {
      auto c = comprehension(node_measure(*first));
      if (!c || !eat_op(")")) return std::nullopt;
      return c;
    }
    if (eat_op(")")) return first;
    uint64_t sum = node_measure(*first);
    while (eat_op(",")) {
      if (at_op(")")) break;
      auto e = element();
      if (!e) return std::nullopt;
      sum += node_measure(*e);
    }
    if (!eat_op(")")) return std::nullopt;
    return unsupported(sum + 2);
  }

  // "[a, b, ...]"; an item followed by "for" is a comprehension.
  Parsed list_display() {
    advance();
    uint64_t sum = 0;
    while (!at_op("]")) {
      auto e = element();
      if (e && at_name("for")) e = comprehension(node_measure(*e));
      if (!e) return std::nullopt;
      sum += node_measure(*e);
      if (!eat_op(",") && !at_op("]")) return std::nullopt;
    }
    advance();
    return unsupported(sum + 2);
  }

  // "{a, b}", "{k: v, **d}" and their comprehensions.
  Parsed brace_display() {
    advance();
    uint64_t sum = 0;
    while (!at_op("}")) {
      uint64_t item = 0;
      if (eat_op("**")) {
        auto v = bitor_level();
        if (!v) return std::nullopt;
        item = node_measure(*v);
      } else {
        auto k = element();
        if (!k) return std::nullopt;
        item = node_measure(*k);
        if (eat_op(":")) {
          auto v = test();
          if (!v) return std::nullopt;
          item += node_measure(*v);
        }
      }
      if (at_name("for")) {
        auto c = comprehension(item);
        if (!c) return std::nullopt;
        item = node_measure(*c);
      }
      sum += item;
      if (!eat_op(",") && !at_op("}")) return std::nullopt;
    }
    advance();
    return unsupported(sum + 1);
  }

  // "e for t in s if c ..." after its element.
  Parsed comprehension(uint64_t element_measure) {
    uint64_t m = element_measure + 1;
    while (at_name("for")) {
      advance();
      auto target = bitor_level();
      if (!target || !at_name("in")) return std::nullopt;
      advance();
      auto source = or_level();
      if (!source) return std::nullopt;
      m += node_measure(*target) + node_measure(*source) + 1;
      while (at_name("if")) {
        advance();
        auto c = or_level();
        if (!c) return std::nullopt;
        m += node_measure(*c);
      }
    }
    return unsupported(m);
  }

  // "p[...]": items that are expressions or slices of up to three parts.
  Parsed subscript(Node p) {
    advance();
    uint64_t parts = 0, slices = 0;
    auto part = [&]() -> bool {
      auto t = test();
      if (!t) return false;
      parts += node_measure(*t);
      return true;
    };
    auto ends_part = [&] { return at_op(":") || at_op(",") || at_op("]"); };
    for (;;) {
      if (!at_op(":") && !part()) return std::nullopt;
      if (eat_op(":")) {
        ++slices;
        if (!ends_part() && !part()) return std::nullopt;
        if (eat_op(":") && !at_op(",") && !at_op("]") && !part()) return std::nullopt;
      }
      if (!eat_op(",") || at_op("]")) break;  // a trailing comma is allowed
    }
    if (!eat_op("]")) return std::nullopt;
    return unsupported(node_measure(p) + parts + slices + 2);
  }

  // A call. Keyword arguments only add to the keyword measure; starred,
  // double-starred and generator arguments, or a callee that is not a name,
  // make it unsupported. No positional argument after a keyword or "**" one.
  Parsed call(Node callee) {
    advance();
    std::vector<Node> positional;
    uint64_t keyword_measure = 0, special_measure = 0;
    bool special = false, seen_keyword = false;
    while (!at_op(")")) {
      if (at_plain_name() && next_token().kind == TokenKind::Operator && next_token().text == "=") {
        advance();
        advance();
        auto v = test();
        if (!v) return std::nullopt;
        keyword_measure += node_measure(*v) + 1;
        seen_keyword = true;
      } else if (at_op("*") || at_op("**")) {
        const bool single = at_op("*");
        advance();
        auto v = test();
        if (!v) return std::nullopt;
        special_measure += node_measure(*v) + (single ? 2 : 1);
        special = true;
        seen_keyword = seen_keyword || !single;
      } else {
        if (seen_keyword) return std::nullopt;
        auto v = test();
        if (!v) return std::nullopt;
        if (at_name("for")) {
          auto c = comprehension(node_measure(*v));
          if (!c) return std::nullopt;
          special_measure += node_measure(*c);
          special = true;
        } else {
          positional.push_back(std::move(*v));
        }
      }
      if (!eat_op(",") && !at_op(")")) return std::nullopt;
    }
    advance();
    if (special || callee.kind != NodeKind::Name) {
      uint64_t m = node_measure(callee) + keyword_measure + special_measure + 1;
      for (const auto& a : positional) m += node_measure(a);
      return unsupported(m);
    }
    Node c;
    c.kind = NodeKind::Call;
    c.name = std::move(callee.name);
    c.children = std::move(positional);
    c.measure = keyword_measure;
    return c;
  }
};

}  // namespace

uint64_t node_measure(const Node& n) {
  switch (n.kind) {
    case NodeKind::Integer:
    case NodeKind::Float:
    case NodeKind::Constant:
      return 1;
    case NodeKind::Name:
      return 2;
    case NodeKind::Binary:
      return node_measure(n.children[0]) + node_measure(n.children[1]) + 2;
    case NodeKind::Unary:
      return node_measure(n.children[0]) + 2;
    case NodeKind::Call: {
      uint64_t m = 3 + n.measure;
      for (const auto& a : n.children) m += node_measure(a);
      return m;
    }
    case NodeKind::Unsupported:
      return n.measure;
  }
  return 0;
}

std::optional<Node> parse_math_tokens(const std::vector<Token>& tokens) {
  if (tokens.empty()) return std::nullopt;
  Parser p{tokens};
  if (p.cur().kind == TokenKind::End) return std::nullopt;
  auto first = p.element();
  if (!first) return std::nullopt;
  Node result = std::move(*first);
  if (p.at_op(",")) {
    // "a, b" and even a trailing "a," are a tuple: unsupported.
    uint64_t sum = node_measure(result);
    while (p.eat_op(",")) {
      if (p.cur().kind == TokenKind::End) break;
      auto e = p.element();
      if (!e) return std::nullopt;
      sum += node_measure(*e);
    }
    result = unsupported(sum + 2);
  }
  if (p.cur().kind != TokenKind::End) return std::nullopt;
  return result;
}

}  // namespace jx::mathtext
