// Symbolic expression nodes: factories, order, equality, coefficient split,
// symbol collection; boxing as script values.
#include <algorithm>

#include "jx/sym.h"

namespace jx {

namespace {

// Entry k names FunctionKind value k, so a new kind needs its name at the same position.
// apply_function scans kinds 0 through Abs against these names to map a script name back to its
// kind.
const char* const kFunctionNames[] = {"sin",  "cos",  "tan",  "sec",  "csc",  "cot", "asin", "acos",
                                      "atan", "sinh", "cosh", "tanh", "exp",  "log", "Abs"};  // ORDER FunctionKind

std::strong_ordering cmp_int(int a, int b) { return a <=> b; }

// Sorting and collecting compare whole subtrees: the work grows with their
// size, not only with the number of terms, so every pair of children
// compared is counted (once per list, off the path of each single pair).
std::strong_ordering cmp_lists(const std::vector<SymExpr>& a, const std::vector<SymExpr>& b) {
  // Compares pair by pair up to the shorter length, and the first unequal pair decides. With an
  // equal common prefix the shorter list sorts first, so [x] is less than [x, y].
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto c = sym_cmp(a[i], b[i]);
    if (c != 0) {
      // A mismatch at index 2 means three pairs were compared, so 3 * kStepsPerComparison is
      // charged.
      count_sym_work(kStepsPerComparison * (i + 1));
      return c;
    }
  }
  count_sym_work(kStepsPerComparison * n);
  return a.size() <=> b.size();
}

}  // namespace

std::string_view function_kind_name(FunctionKind k) { return kFunctionNames[static_cast<int>(k)]; }

SymExpr SymExpr::number(Rational r) {
  SymExpr e;
  e.num_ = std::move(r);
  return e;
}
SymExpr SymExpr::pi() {
  SymExpr e;
  e.kind_ = SymKind::Pi;
  return e;
}
SymExpr SymExpr::e() {
  SymExpr x;
  x.kind_ = SymKind::E;
  return x;
}
SymExpr SymExpr::symbol(std::string name) { return symbol(std::make_shared<const std::string>(std::move(name))); }
SymExpr SymExpr::symbol(std::shared_ptr<const std::string> name) {
  SymExpr e;
  e.kind_ = SymKind::Symbol;
  e.name_ = std::move(name);
  return e;
}
// Stores the terms exactly as given. Nothing is sorted, flattened or merged here, so sym_cmp sees
// whatever order the caller built.
SymExpr SymExpr::add_node(std::vector<SymExpr> terms) {
  SymExpr e;
  e.kind_ = SymKind::Add;
  e.list_ = std::make_shared<const std::vector<SymExpr>>(std::move(terms));
  return e;
}
SymExpr SymExpr::mul_node(std::vector<SymExpr> factors) {
  SymExpr e;
  e.kind_ = SymKind::Mul;
  e.list_ = std::make_shared<const std::vector<SymExpr>>(std::move(factors));
  return e;
}
// A power is a two-item list with the base first and the exponent second. Comparison and symbol
// collection therefore walk it like the children of a sum or product.
SymExpr SymExpr::pow_node(SymExpr base, SymExpr exponent) {
  SymExpr e;
  e.kind_ = SymKind::Pow;
  std::vector<SymExpr> v;
  v.reserve(2);
  v.push_back(std::move(base));
  v.push_back(std::move(exponent));
  e.list_ = std::make_shared<const std::vector<SymExpr>>(std::move(v));
  return e;
}
SymExpr SymExpr::function_node(FunctionKind k, SymExpr arg) {
  SymExpr e;
  e.kind_ = SymKind::Function;
  e.fn_ = k;
  e.list_ = std::make_shared<const std::vector<SymExpr>>(std::vector<SymExpr>{std::move(arg)});
  return e;
}
SymExpr SymExpr::complex_infinity() {
  SymExpr e;
  e.kind_ = SymKind::ComplexInfinity;
  return e;
}
SymExpr SymExpr::nan() {
  SymExpr e;
  e.kind_ = SymKind::NaN;
  return e;
}

// Orders first by kind (its enum value), then within the kind: numbers by value, symbols by name,
// sums, products and powers by their child lists, and functions by kind and then argument. Kinds
// with no payload compare equal to their own kind, and operator== is built on this, so two nan
// nodes are equal here.
std::strong_ordering sym_cmp(const SymExpr& a, const SymExpr& b) {
  if (a.kind() != b.kind()) return cmp_int(static_cast<int>(a.kind()), static_cast<int>(b.kind()));
  switch (a.kind()) {
    case SymKind::Number:
      return a.number_value() <=> b.number_value();
    case SymKind::Symbol:
      // Byte order, the shorter first when one is a prefix of the other.
      return a.name().compare(b.name()) <=> 0;
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow:
      // Two nodes sharing one child list are equal at once, with no children walked and no work
      // charged.
      if (a.shares_children(b)) return std::strong_ordering::equal;
      return cmp_lists(a.items(), b.items());
    case SymKind::Function:
      if (a.function() != b.function()) return cmp_int(static_cast<int>(a.function()), static_cast<int>(b.function()));
      if (a.shares_children(b)) return std::strong_ordering::equal;
      return sym_cmp(a.arg(), b.arg());
    default:
      return std::strong_ordering::equal;
  }
}

bool operator==(const SymExpr& a, const SymExpr& b) { return sym_cmp(a, b) == 0; }

// For example, 3 gives (3, 1), 2*x gives (2, x), 2*x*y gives (2, x*y) as a new product of the
// remaining factors, and x gives (1, x). Only a leading number in a product counts.
std::pair<Rational, SymExpr> split_coefficient(const SymExpr& term) {
  if (term.kind() == SymKind::Number) return {term.number_value(), SymExpr::number(Rational::from_int(1))};
  if (term.kind() == SymKind::Mul && term.items().front().is_number()) {
    const auto& f = term.items();
    if (f.size() == 2) return {f[0].number_value(), f[1]};
    return {f[0].number_value(), SymExpr::mul_node(std::vector<SymExpr>(f.begin() + 1, f.end()))};
  }
  return {Rational::from_int(1), term};
}

// Appends each distinct symbol once, in depth-first order of first appearance. Names are matched
// by string in a linear scan, so a name already in the vector is skipped even when held by another
// pointer.
void collect_symbols(const SymExpr& e, std::vector<std::shared_ptr<const std::string>>& names) {
  switch (e.kind()) {
    case SymKind::Symbol:
      for (const auto& n : names) {
        if (*n == e.name()) return;
      }
      names.push_back(e.shared_name());
      return;
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow:
    case SymKind::Function:
      for (const auto& c : e.items()) collect_symbols(c, names);
      return;
    default:
      return;
  }
}

ScriptValue sym_value(SymExpr e) { return ScriptValue::adopt(Tag::Expr, new ExprObj(std::move(e))); }
ScriptValue poly_value(Poly p) { return ScriptValue::adopt(Tag::Poly, new PolyObj(std::move(p))); }

}  // namespace jx
