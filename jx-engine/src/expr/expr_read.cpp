// Reading expression trees from their JSON form, with the reader's messages.
#include <cmath>
#include <string>

#include "jx/expr.h"
#include "jx/num.h"

namespace jx {

namespace {

// The table is indexed by the ExprFunction code, so its entries must follow the enum's order:
// read_function maps a name to an index and expr_function_name reads it back. The lookup stops
// before the last entry, so "LambertW" finds the principal code and the lower code is reached only
// through a branch argument.
constexpr std::string_view kFunctionNames[] = {
    // ORDER ExprFunction (the two LambertW codes share one name)
    "sin", "cos",   "tan", "asin", "acos", "atan", "exp",      "expm1",
    "log", "log1p", "Abs", "sinh", "cosh", "tanh", "LambertW", "LambertW",
};

// A member of a node object; a later duplicate key wins, as in a map.
const json::Value* member(const json::Value& j, std::string_view key) { return j.find_last(key); }

// The double of a JSON number when it reads and is finite.
std::optional<double> finite_number(const json::Value* j) {
  if (!j || !j->is_number()) return std::nullopt;
  // The number is parsed from its own JSON text; one that fails to parse or overflows counts as
  // missing.
  auto d = parse_decimal_double(j->text());
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return d;
}

// A pair [x, y] of "q" and "c": an entry that is missing, not a number or
// not finite takes its default.
void read_pair(const json::Value& arr, double dx, double dy, double& x, double& y) {
  const auto& items = arr.items();
  // Entries past the second are ignored, and a "q" of [3] gives 3/1.
  x = items.size() > 0 ? finite_number(&items[0]).value_or(dx) : dx;
  y = items.size() > 1 ? finite_number(&items[1]).value_or(dy) : dy;
}

// The number as plain decimal digits without an exponent: 1, 0.5, -2,
// 100000000000000000000.
std::string plain_decimal(double x) {
  // Worked cases: 0.5 has digits "5" and exp10 -1, which gives "0." then "5". 100 has "1" and
  // exp10 2, which gives "1" and two zeros. 12.5 has "125" and exp10 1, which gives "12" "." "5".
  // Zero keeps its sign as "-0".
  if (x == 0) return std::signbit(x) ? "-0" : "0";
  const ShortestDigits d = shortest_digits(x);
  std::string s = d.negative ? "-" : "";
  const std::string digits(d.digits, static_cast<size_t>(d.count));
  if (d.exp10 < 0) {
    s += "0.";
    s.append(static_cast<size_t>(-d.exp10 - 1), '0');
    s += digits;
  } else if (d.exp10 >= d.count - 1) {
    s += digits;
    s.append(static_cast<size_t>(d.exp10 - (d.count - 1)), '0');
  } else {
    s += digits.substr(0, static_cast<size_t>(d.exp10 + 1));
    s += '.';
    s += digits.substr(static_cast<size_t>(d.exp10 + 1));
  }
  return s;
}

Result<ExprNode, std::string> read_function(const json::Value& f, const json::Value& a) {
  ExprNode node;
  node.kind = ExprKind::Function;
  // The table's size serves as the "not found" code.
  size_t code = std::size(kFunctionNames);
  if (f.is_string()) {
    for (size_t k = 0; k + 1 < std::size(kFunctionNames); ++k) {
      if (kFunctionNames[k] == f.text()) {
        code = k;
        break;
      }
    }
  }
  if (code == std::size(kFunctionNames)) {
    return "unsupported function " + (f.is_string() ? f.text() : std::string());
  }
  node.function = static_cast<ExprFunction>(code);
  if (!a.is_array()) return std::string("bad list");
  if (node.function == ExprFunction::LambertW) {
    const auto& args = a.items();
    if (args.size() != 1 && args.size() != 2) return std::string("bad LambertW arguments");
    if (args.size() == 2) {
      // The branch is the second argument, written as a number object {"n": k}. Only 0 and -1 are
      // accepted, and another value such as 2 is named in plain decimals.
      auto branch = finite_number(args[1].is_object() ? member(args[1], "n") : nullptr);
      if (!branch) return std::string("bad LambertW branch");
      if (*branch == -1.0) {
        node.function = ExprFunction::LambertWLower;
      } else if (*branch != 0.0) {
        return "unsupported LambertW branch " + plain_decimal(*branch);
      }
    }
  }
  // Every argument is read as an expression, the branch object included, so a two-argument
  // LambertW keeps its branch as a second, numeric child.
  node.children = JX_TRY(read_expr_list(a));
  return node;
}

}  // namespace

std::string_view expr_function_name(ExprFunction f) {
  return kFunctionNames[static_cast<size_t>(f)];
}

// Keys are tried in a fixed order, n, k, q, c, s, +, *, ^, then f with a, and the first present
// key decides, so an object with both "n" and "+" reads as a number. A "k" that is not a string,
// or a "q" that is not an array, falls through to later keys, while a bad "c" or "s" is an error.
Result<ExprNode, std::string> read_expr_node(const json::Value& j) {
  if (!j.is_object()) return std::string("an expression node must be an object");
  ExprNode node;
  if (const json::Value* n = member(j, "n")) {
    auto d = finite_number(n);
    if (!d) return std::string("bad number");
    node.a = *d;
    return node;
  }
  if (const json::Value* k = member(j, "k"); k && k->is_string()) {
    if (k->text() == "e") {
      node.a = 2.718281828459045;
    } else if (k->text() == "pi") {
      node.a = 3.141592653589793;
    } else {
      return "unknown constant " + k->text();
    }
    return node;
  }
  if (const json::Value* q = member(j, "q"); q && q->is_array()) {
    node.kind = ExprKind::Rational;
    read_pair(*q, 0.0, 1.0, node.a, node.b);
    return node;
  }
  if (const json::Value* c = member(j, "c")) {
    if (!c->is_array()) return std::string("bad complex");
    node.kind = ExprKind::Complex;
    read_pair(*c, 0.0, 0.0, node.a, node.b);
    return node;
  }
  if (const json::Value* s = member(j, "s")) {
    if (!s->is_string()) return std::string("bad symbol");
    node.kind = ExprKind::Symbol;
    node.name = s->text();
    return node;
  }
  if (const json::Value* t = member(j, "+")) {
    node.kind = ExprKind::Sum;
    node.children = JX_TRY(read_expr_list(*t));
    return node;
  }
  if (const json::Value* t = member(j, "*")) {
    node.kind = ExprKind::Product;
    node.children = JX_TRY(read_expr_list(*t));
    return node;
  }
  if (const json::Value* p = member(j, "^")) {
    std::vector<ExprNode> parts = JX_TRY(read_expr_list(*p));
    if (parts.size() < 2) return std::string("bad power");
    node.kind = ExprKind::Power;
    // Earlier entries were read (and had to be valid) but play no part.
    node.children.push_back(std::move(parts[parts.size() - 2]));
    node.children.push_back(std::move(parts[parts.size() - 1]));
    return node;
  }
  const json::Value* f = member(j, "f");
  const json::Value* a = member(j, "a");
  if (f && a) return read_function(*f, *a);
  return std::string("unknown expression node");
}

Result<std::vector<ExprNode>, std::string> read_expr_list(const json::Value& j) {
  if (!j.is_array()) return std::string("bad list");
  std::vector<ExprNode> out;
  out.reserve(j.items().size());
  for (const json::Value& e : j.items()) out.push_back(JX_TRY(read_expr_node(e)));
  return out;
}

// Renders a tree as text for messages. Sums and products are parenthesised, function arguments are
// joined by commas, and the lower Lambert W branch is marked "[-1]".
std::string expr_text(const ExprNode& e) {
  auto joined = [&](std::string_view sep) {
    std::string s = "(";
    for (size_t i = 0; i < e.children.size(); ++i) {
      if (i) s += sep;
      s += expr_text(e.children[i]);
    }
    return s + ")";
  };
  switch (e.kind) {
    case ExprKind::Number:
      return float_repr(e.a);
    case ExprKind::Rational:
      return "q(" + float_repr(e.a) + "/" + float_repr(e.b) + ")";
    case ExprKind::Complex:
      return "c(" + float_repr(e.a) + ", " + float_repr(e.b) + ")";
    case ExprKind::Symbol:
      return e.name;
    case ExprKind::Sum:
      return joined(" + ");
    case ExprKind::Product:
      return joined(" * ");
    case ExprKind::Power:
      return expr_text(e.children[0]) + "^" + expr_text(e.children[1]);
    case ExprKind::Function: {
      std::string s(expr_function_name(e.function));
      if (e.function == ExprFunction::LambertWLower) s += "[-1]";
      return s + joined(", ");
    }
  }
  return {};
}

}  // namespace jx
