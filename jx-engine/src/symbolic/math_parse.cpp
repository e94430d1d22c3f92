// Math text into tokens and tokens into a parse tree.
//
// The tokenizer knows the whole lexical syntax of a general expression
// language (names, numbers with radix prefixes and underscores, strings,
// comments, line continuations, operators of one to three characters), so
// that merely unsupported constructs can be told apart from unreadable text.
//
// FIXME: the parser reads only the arithmetic levels of the grammar (sums,
// products, signs, powers, atoms, calls, parenthesised tuples); comparisons,
// boolean and bitwise operators, lambdas, conditionals, displays, subscripts
// and attributes fail as unreadable until the whole grammar is built.
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "jx/num.h"
#include "jx/utf8.h"
#include "math_text.h"

namespace jx::mathtext {

// [SECTION] Tokenizer

namespace {

// Operators are matched longest first, trying three characters, then two, then one, so '**=' is
// never split into '**' and '='.
constexpr std::array<std::string_view, 5> kOps3 = {"**=", "//=", ">>=", "<<=", "..."};
constexpr std::array<std::string_view, 19> kOps2 = {"**", "//", "<<", ">>", "<=", ">=", "==", "!=", "->", ":=",
                                                    "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "@="};
// A character that appears in none of the three tables makes the text unreadable.
constexpr std::u32string_view kOps1 = U"+-*/%@&|^~<>()[]{},:.;=";
constexpr std::u32string_view kStringPrefix = U"rRbBuUfF";

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

bool starts_identifier(char32_t c) {
  // Besides ASCII letters and underscore, only code points above 0xA9 that ICU calls alphabetic
  // may open a name.
  return is_ascii_letter(c) || c == '_' || (c > 0xA9 && u_isUAlphabetic(static_cast<UChar32>(c)));
}

bool continues_identifier(char32_t c) {
  if (is_ascii_letter(c) || is_digit(c) || c == '_') return true;
  if (c <= 0xA9) return false;
  if (u_isUAlphabetic(static_cast<UChar32>(c))) return true;
  // Above 0xB1, a character with any Unicode numeric type may continue a name but never start one.
  return c > 0xB1 && u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool is_blank_line(const std::vector<char32_t>& s, size_t from, size_t to) {
  // Trimmed of white space, the line is empty or a comment.
  while (from < to && u_isUWhiteSpace(static_cast<UChar32>(s[from]))) ++from;
  return from == to || s[from] == '#';
}

// A string literal starting at the quote s[i]; returns the index after it.
std::optional<size_t> scan_string(const std::vector<char32_t>& s, size_t i) {
  const char32_t q = s[i];
  const size_t n = s.size();
  // Three equal quotes open a triple-quoted string, which may span lines and closes only at three
  // matching quotes; two quotes followed by anything else form an empty one-line string.
  if (i + 2 < n && s[i + 1] == q && s[i + 2] == q) {
    for (size_t j = i + 3; j < n; ++j) {
      // A backslash skips the next character, so an escaped quote never closes the string.
      if (s[j] == '\\') {
        ++j;
      } else if (s[j] == q && j + 2 < n && s[j + 1] == q && s[j + 2] == q) {
        return j + 3;
      }
    }
    return std::nullopt;
  }
  for (size_t j = i + 1; j < n; ++j) {
    if (s[j] == '\\') {
      ++j;
    } else if (s[j] == '\n') {
      // A one-line string must close before the newline, and an unterminated string of either form
      // makes the text unreadable.
      return std::nullopt;
    } else if (s[j] == q) {
      return j + 1;
    }
  }
  return std::nullopt;
}

bool matches(const std::vector<char32_t>& s, size_t i, std::string_view op) {
  if (i + op.size() > s.size()) return false;
  for (size_t k = 0; k < op.size(); ++k) {
    // Code points are compared with the operator's bytes as unsigned values, so only ASCII code
    // points can match.
    if (s[i + k] != static_cast<unsigned char>(op[k])) return false;
  }
  return true;
}

}  // namespace

// Returns nothing for text it cannot read, and otherwise the tokens followed by one End token,
// which the parser relies on to stay in range. depth counts open brackets, and inside brackets a
// newline is plain white space.
std::optional<std::vector<Token>> tokenize_math_text(const std::vector<char32_t>& s) {
  std::vector<Token> out;
  long depth = 0;
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const char32_t c = s[i];
    if (c == ' ' || c == '\t' || c == '\f') {
      ++i;
    } else if (c == '\n' || c == '\r') {
      if (depth > 0) {
        ++i;
        continue;
      }
      // The expression ends here; what follows must be blank or comments.
      size_t line = i;
      // Each remaining line is split at '\n', with a trailing '\r' dropped and leading '\r's
      // skipped, and must be blank or a comment; 'x\n# note' gives just the name x.
      while (line < n) {
        size_t end = line;
        while (end < n && s[end] != '\n') ++end;
        size_t stop = end;
        if (stop > line && s[stop - 1] == '\r') --stop;
        size_t from = line;
        while (from < stop && s[from] == '\r') ++from;
        if (!is_blank_line(s, from, stop)) return std::nullopt;
        line = end + 1;
      }
      // Nothing after the first line break at depth zero is tokenized.
      break;
    } else if (c == '#') {
      while (i < n && s[i] != '\n') ++i;
    } else if (c == '\\') {
      // A backslash is read only as a line continuation, so one not followed by a line break makes
      // the text unreadable.
      if (i + 1 >= n || (s[i + 1] != '\n' && s[i + 1] != '\r')) return std::nullopt;
      i += 2;
    } else if (is_digit(c) || (c == '.' && i + 1 < n && is_digit(s[i + 1]))) {
      std::string t;
      auto hex_prefix = [&t] { return t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'); };
      // Letters, digits, dots and underscores are taken greedily, and parse_number_literal decides
      // later whether they form a valid number.
      while (i < n) {
        const char32_t d = s[i];
        if (is_ascii_letter(d) || is_digit(d) || d == '.' || d == '_') {
          t += static_cast<char>(d);
        } else if ((d == '+' || d == '-') && !t.empty() && (t.back() == 'e' || t.back() == 'E') && !hex_prefix()) {
          t += static_cast<char>(d);
        } else {
          break;
        }
        ++i;
      }
      out.push_back({TokenKind::Number, std::move(t)});
    } else if (starts_identifier(c)) {
      size_t j = i;
      while (j < n && continues_identifier(s[j])) ++j;
      // A name of at most two prefix letters directly followed by a quote, such as rb'x', is read
      // as a string prefix rather than as a name.
      const bool prefix = j - i <= 2 && j < n && (s[j] == '"' || s[j] == '\'') &&
                          std::all_of(s.begin() + static_cast<long>(i), s.begin() + static_cast<long>(j),
                                      [](char32_t ch) { return kStringPrefix.find(ch) != std::u32string_view::npos; });
      if (prefix) {
        auto end = scan_string(s, j);
        if (!end) return std::nullopt;
        // String tokens carry no text, and the parser's atom never reads it.
        out.push_back({TokenKind::String, {}});
        i = *end;
      } else {
        out.push_back({TokenKind::Name, chars_to_string(s.data() + i, s.data() + j)});
        i = j;
      }
    } else if (c == '"' || c == '\'') {
      auto end = scan_string(s, i);
      if (!end) return std::nullopt;
      out.push_back({TokenKind::String, {}});
      i = *end;
    } else {
      std::string_view op;
      for (auto o : kOps3) {
        if (matches(s, i, o)) op = o;
        if (!op.empty()) break;
      }
      if (op.empty()) {
        for (auto o : kOps2) {
          if (matches(s, i, o)) {
            op = o;
            break;
          }
        }
      }
      std::string one;
      if (op.empty()) {
        if (kOps1.find(c) == std::u32string_view::npos) return std::nullopt;
        one = std::string(1, static_cast<char>(c));
        op = one;
        // Only single-character brackets change depth, and a closing bracket with none open fails
        // at once.
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
          if (--depth < 0) return std::nullopt;
        }
      }
      out.push_back({TokenKind::Operator, std::string(op)});
      i += op.size();
    }
  }
  if (depth != 0) return std::nullopt;
  out.push_back({TokenKind::End, {}});
  return out;
}

// [SECTION] Parser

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

// Validates and removes digit underscores: none first or last, each between
// two hexadecimal-digit characters.
std::optional<std::string> strip_digit_underscores(std::string_view t) {
  // Only lowercase hex letters count, because parse_number_literal lowercases its text first.
  // '1_000' gives '1000', while '1__0' fails because the first '_' is followed by another.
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

// Lowercasing first lets prefixes, exponents and the j suffix appear in either case. Returns
// nothing for a malformed literal.
std::optional<Node> parse_number_literal(std::string_view raw) {
  std::string t(raw);
  for (char& c : t) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  Node n;
  if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'o' || t[1] == 'b')) {
    const int radix = t[1] == 'x' ? 16 : t[1] == 'o' ? 8 : 2;
    std::string_view rest = std::string_view(t).substr(2);
    // One underscore may follow the radix prefix, as in '0x_ff'.
    if (!rest.empty() && rest.front() == '_') rest.remove_prefix(1);
    auto digits = strip_digit_underscores(rest);
    if (!digits || digits->empty()) return std::nullopt;
    for (char c : *digits) {
      const int v = c >= 'a' ? c - 'a' + 10 : c - '0';
      // Each digit's value must be below the radix, so '0b12' fails on 2. A non-digit such as '.'
      // gives a negative value and fails too.
      if (v < 0 || v >= radix) return std::nullopt;
    }
    n.kind = NodeKind::Integer;
    n.integer.set_str(*digits, radix);
    return n;
  }
  if (!t.empty() && t.back() == 'j') {
    // An imaginary literal such as '2j' must be valid without its j, and it becomes a Constant
    // that holds no value.
    if (!parse_number_literal(std::string_view(t).substr(0, t.size() - 1))) return std::nullopt;
    n.kind = NodeKind::Constant;
    return n;
  }
  auto plain = strip_digit_underscores(t);
  if (!plain || plain->empty()) return std::nullopt;
  const std::string& p = *plain;
  if (std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // Leading zeros are allowed only when every digit is zero, so '00' is an integer and '007'
    // fails.
    if (p.size() >= 2 && p[0] == '0' && p.find_first_not_of('0') != std::string::npos) return std::nullopt;
    n.kind = NodeKind::Integer;
    n.integer.set_str(p, 10);
    return n;
  }
  const size_t e = p.find('e');
  const std::string_view mantissa = std::string_view(p).substr(0, e);
  if (e != std::string::npos) {
    std::string_view ex = std::string_view(p).substr(e + 1);
    // The exponent may carry one sign and needs at least one digit, so '1e' and '1e+' both fail.
    if (!ex.empty() && (ex.front() == '+' || ex.front() == '-')) ex.remove_prefix(1);
    if (ex.empty() || !std::all_of(ex.begin(), ex.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
  }
  const size_t dots = static_cast<size_t>(std::count(mantissa.begin(), mantissa.end(), '.'));
  // The mantissa needs digits with at most one dot, and a literal with neither dot nor exponent
  // that reaches this point must hold other letters. '1.' passes on to parse_decimal_double, while
  // '1.2.3' and '1x' fail.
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

// Each method returns nothing on failure, and the first failure ends the parse. pos indexes
// tokens, which must end with an End token because advance never moves past it.
struct Parser {
  const std::vector<Token>& tokens;
  size_t pos = 0;
  int depth = 0;

  const Token& cur() const { return tokens[pos]; }
  bool at_op(std::string_view op) const { return cur().kind == TokenKind::Operator && cur().text == op; }
  bool at_name(std::string_view name) const { return cur().kind == TokenKind::Name && cur().text == name; }
  void advance() {
    if (cur().kind != TokenKind::End) ++pos;
  }

  // The additive level: the loosest one read for now.
  std::optional<Node> expression() {
    // Every nested parenthesis, argument or starred element comes back through here, so depth
    // bounds the recursion.
    if (++depth > 200) return std::nullopt;  // 300 characters cannot nest deeper
    auto r = additive();
    --depth;
    return r;
  }

  // An element of a tuple or an argument: "*a" is unsupported.
  std::optional<Node> element() {
    if (at_op("*")) {
      advance();
      auto a = expression();
      if (!a) return std::nullopt;
      return unsupported(node_measure(*a) + 2);
    }
    return expression();
  }

  template <class Next>
  std::optional<Node> binary_level(std::initializer_list<std::string_view> ops, Next next) {
    // next points to the next tighter level, and the loop folds to the left, so 'a-b-c' becomes
    // (a-b)-c.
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
      // Only + - * / make Binary nodes. '//', '%' and '@' become Unsupported with the measure a
      // Binary node would have, left + right + 2.
      if (found.size() == 1 && (found == "+" || found == "-" || found == "*" || found == "/")) {
        Node b;
        b.kind = NodeKind::Binary;
        b.op = found[0];
        b.children.push_back(std::move(*left));
        b.children.push_back(std::move(*right));
        left = std::move(b);
      } else {
        left = unsupported(node_measure(*left) + node_measure(*right) + 2);
      }
    }
  }

  std::optional<Node> additive() { return binary_level({"+", "-"}, &Parser::multiplicative); }
  std::optional<Node> multiplicative() { return binary_level({"*", "/", "//", "%", "@"}, &Parser::unary); }

  std::optional<Node> unary() {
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
    if (at_op("~")) {
      advance();
      auto operand = unary();
      if (!operand) return std::nullopt;
      return unsupported(node_measure(*operand) + 2);
    }
    // 'await' makes the text unreadable rather than unsupported.
    if (at_name("await")) return std::nullopt;
    auto p = primary();
    if (!p) return std::nullopt;
    if (!at_op("**")) return p;
    advance();
    // The exponent is parsed by unary, so it may carry a sign or hold another power: '2**3**2' is
    // 2^(3^2), and '-2**2' is -(2^2) because the sign was taken first. The power is stored with op
    // '^'.
    auto exponent = unary();
    if (!exponent) return std::nullopt;
    Node b;
    b.kind = NodeKind::Binary;
    b.op = '^';
    b.children.push_back(std::move(*p));
    b.children.push_back(std::move(*exponent));
    return b;
  }

  std::optional<Node> atom() {
    const Token& t = cur();
    switch (t.kind) {
      case TokenKind::Name: {
        Node n;
        if (t.text == "False" || t.text == "True" || t.text == "None") {
          n.kind = NodeKind::Constant;
        } else if (is_keyword(t.text)) {
          // Any other keyword cannot start an atom.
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
        if (t.text == "...") {
          advance();
          Node n;
          n.kind = NodeKind::Constant;
          return n;
        }
        if (t.text == "(") return parenthesised();
        return std::nullopt;
      case TokenKind::End:
        return std::nullopt;
    }
    return std::nullopt;
  }

  // "(e)" is e itself; "()" and tuples are unsupported.
  std::optional<Node> parenthesised() {
    advance();
    if (at_op(")")) {
      advance();
      return unsupported(2);
    }
    auto first = element();
    if (!first) return std::nullopt;
    if (at_op(")")) {
      advance();
      return first;
    }
    uint64_t sum = node_measure(*first);
    while (at_op(",")) {
      advance();
      if (at_op(")")) break;
      auto e = element();
      if (!e) return std::nullopt;
      sum += node_measure(*e);
    }
    if (!at_op(")")) return std::nullopt;
    advance();
    // '(x, 1)' and '(x,)' are tuples whose measure is the sum of the items plus 2, which gives 2 +
    // 1 + 2 = 5 for '(x, 1)'.
    return unsupported(sum + 2);
  }

  std::optional<Node> primary() {
    auto p = atom();
    if (!p) return std::nullopt;
    // Calls chain, so 'f(x)(y)' passes the first Call as the callee of the second, which then
    // becomes Unsupported.
    while (at_op("(")) {
      p = call(std::move(*p));
      if (!p) return std::nullopt;
    }
    return p;
  }

  // A call with positional and keyword arguments; "*"/"**" arguments or a
  // callee that is not a name make it unsupported.
  std::optional<Node> call(Node callee) {
    advance();
    std::vector<Node> positional;
    uint64_t keyword_measure = 0, starred = 0;
    bool special = false, seen_keyword = false;
    while (!at_op(")")) {
      // A name directly followed by an '=' token starts a keyword argument. '==' is a separate
      // token, so 'a==b' is never taken for one.
      if (cur().kind == TokenKind::Name && pos + 1 < tokens.size() && tokens[pos + 1].kind == TokenKind::Operator &&
          tokens[pos + 1].text == "=") {
        advance();
        advance();
        auto v = expression();
        if (!v) return std::nullopt;
        // A keyword argument leaves no child, and only its value's measure plus 1 is kept.
        keyword_measure += node_measure(*v) + 1;
        seen_keyword = true;
      } else if (at_op("*") || at_op("**")) {
        const bool single = at_op("*");
        advance();
        auto v = expression();
        if (!v) return std::nullopt;
        starred += node_measure(*v) + (single ? 2 : 1);
        special = true;
        // '**' bars later positional arguments just as a keyword does, but a single '*' does not,
        // so 'f(*a, b)' is read.
        if (!single) seen_keyword = true;
      } else {
        if (seen_keyword) return std::nullopt;
        auto v = expression();
        if (!v) return std::nullopt;
        positional.push_back(std::move(*v));
      }
      if (at_op(",")) {
        advance();
      } else if (!at_op(")")) {
        return std::nullopt;
      }
    }
    advance();
    if (special || callee.kind != NodeKind::Name) {
      uint64_t m = node_measure(callee) + keyword_measure + starred + 1;
      for (const auto& a : positional) m += node_measure(a);
      return unsupported(m);
    }
    Node c;
    c.kind = NodeKind::Call;
    c.name = std::move(callee.name);
    c.children = std::move(positional);
    // The Call node stores the keyword measure, and node_measure adds it to 3 and the arguments:
    // 'f(x, k=1)' is 3 + 2 + (1 + 1) = 7.
    c.measure = keyword_measure;
    return c;
  }
};

}  // namespace

// Gives a size count over the tree, with literals and constants at 1, names at 2, and each
// operator 2 more than its operands, so 'x+1' is 2 + 1 + 2 = 5. Unsupported nodes carry their own
// count.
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

// Takes a token list from tokenize_math_text and needs its End token. Returns nothing when the
// tokens cannot be read.
std::optional<Node> parse_math_tokens(const std::vector<Token>& tokens) {
  Parser p{tokens};
  if (p.cur().kind == TokenKind::End) return std::nullopt;
  auto first = p.element();
  if (!first) return std::nullopt;
  Node result = std::move(*first);
  // A top-level comma makes a tuple even with one item, as in 'a,', and the tuple is Unsupported
  // with the sum of the items plus 2.
  if (p.at_op(",")) {
    uint64_t sum = node_measure(result);
    while (p.at_op(",")) {
      p.advance();
      if (p.cur().kind == TokenKind::End) break;
      auto e = p.element();
      if (!e) return std::nullopt;
      sum += node_measure(*e);
    }
    result = unsupported(sum + 2);
  }
  // Tokens left before End, as in 'a b', make the text unreadable.
  if (p.cur().kind != TokenKind::End) return std::nullopt;
  return result;
}

}  // namespace jx::mathtext
