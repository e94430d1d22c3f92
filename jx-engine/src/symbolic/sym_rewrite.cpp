// Structural rewrites of expressions: substitution, expansion, containment
// and the symbolic derivative. Every rebuilt node goes through the canonical
// constructors.
#include "jx/sym.h"
#include "sym_util.h"

namespace jx {

namespace {

using symu::is_zero;
using symu::num;

// The substituted node, or nothing when no bound symbol occurs in e (the
// caller then keeps e itself, sharing the whole subtree).
std::optional<SymExpr> subs_changed(const SymExpr& e, const std::vector<Substitution>& bindings) {
  // Leaves other than symbols (numbers, pi, E, zoo, nan) never change, and a compound node is
  // rebuilt only when at least one child changed, so an untouched subtree yields nothing and the
  // caller keeps the original.
  switch (e.kind()) {
    case SymKind::Symbol:
      for (const auto& b : bindings) {
        // The first test matches a binding that holds the same shared name object and the second
        // compares the text. The first matching binding wins, so with duplicate names the earlier
        // binding is used.
        if (b.name == e.shared_name() || *b.name == e.name()) return b.value;
      }
      return std::nullopt;
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow:
    case SymKind::Function: {
      const auto& items = e.items();
      // Each child's result is kept so that unchanged children can be copied back as they were.
      std::vector<std::optional<SymExpr>> changed(items.size());
      bool any = false;
      for (size_t i = 0; i < items.size(); ++i) {
        changed[i] = subs_changed(items[i], bindings);
        any = any || changed[i].has_value();
      }
      if (!any) return std::nullopt;
      std::vector<SymExpr> parts;
      parts.reserve(items.size());
      for (size_t i = 0; i < items.size(); ++i) parts.push_back(changed[i] ? std::move(*changed[i]) : items[i]);
      // Rebuilding through the canonical constructors lets the result fold: substituting x = 2
      // into x**2 goes through sym_pow(2, 2), which folds to the number 4 rather than a Pow node.
      switch (e.kind()) {
        case SymKind::Add: return sym_sum(std::move(parts));
        case SymKind::Mul: return sym_product(std::move(parts));
        case SymKind::Pow: return sym_pow(std::move(parts[0]), std::move(parts[1]));
        // Function nodes hold a single argument in parts[0].
        default: return sym_apply_function(e.function(), std::move(parts[0]));
      }
    }
    default:
      return std::nullopt;
  }
}

// single is the caller's storage for a non-sum, so the returned reference is valid only while
// single lives and is not reassigned.
const std::vector<SymExpr>& terms_of(const SymExpr& e, std::vector<SymExpr>& single) {
  if (e.kind() == SymKind::Add) return e.items();
  single.assign(1, e);
  return single;
}

// The derivative of the outer function k at u.
SymExpr outer_derivative(FunctionKind k, const SymExpr& u) {
  // Each lambda works on the inner argument u; sym_diff multiplies the result by u' for the chain
  // rule.
  auto f = [&u](FunctionKind g) { return sym_apply_function(g, u); };
  auto sq = [](SymExpr x) { return sym_pow(std::move(x), num(2)); };
  const SymExpr minus_half = num(-1, 2);
  switch (k) {
    case FunctionKind::Sin: return f(FunctionKind::Cos);
    case FunctionKind::Cos: return sym_neg(f(FunctionKind::Sin));
    // Written through tan itself: tan' = 1 + tan**2.
    case FunctionKind::Tan: return sym_add(num(1), sq(f(FunctionKind::Tan)));
    case FunctionKind::Sec: return sym_mul(f(FunctionKind::Sec), f(FunctionKind::Tan));
    case FunctionKind::Csc: return sym_neg(sym_mul(f(FunctionKind::Cot), f(FunctionKind::Csc)));
    case FunctionKind::Cot: return sym_neg(sym_add(num(1), sq(f(FunctionKind::Cot))));
    // (1 - u**2)**(-1/2); acos is the same with the sign flipped.
    case FunctionKind::Asin: return sym_pow(sym_sub(num(1), sq(u)), minus_half);
    case FunctionKind::Acos: return sym_neg(sym_pow(sym_sub(num(1), sq(u)), minus_half));
    case FunctionKind::Atan: return sym_pow(sym_add(num(1), sq(u)), num(-1));
    case FunctionKind::Sinh: return f(FunctionKind::Cosh);
    case FunctionKind::Cosh: return f(FunctionKind::Sinh);
    case FunctionKind::Tanh: return sym_sub(num(1), sq(f(FunctionKind::Tanh)));
    case FunctionKind::Exp: return f(FunctionKind::Exp);
    case FunctionKind::Log: return sym_pow(u, num(-1));
    // u/|u|; for u = x this is x*Abs(x)**-1.
    case FunctionKind::Abs: return sym_mul(u, sym_pow(f(FunctionKind::Abs), num(-1)));
  }
  // Reached only for a value of k outside the listed enumerators.
  return SymExpr::nan();
}

}  // namespace

SymExpr sym_subs(const SymExpr& e, const std::vector<Substitution>& bindings) {
  // With no bindings, e is returned at once and nothing is traversed.
  if (bindings.empty()) return e;
  auto r = subs_changed(e, bindings);
  return r ? std::move(*r) : e;
}

// Each term of a times each term of b; a sum of 2 terms times a sum of 3 terms gives 6 products
// before sym_sum builds the result.
SymExpr expand_product(const SymExpr& a, const SymExpr& b) {
  std::vector<SymExpr> sa, sb;
  const auto& ta = terms_of(a, sa);
  const auto& tb = terms_of(b, sb);
  std::vector<SymExpr> products;
  products.reserve(ta.size() * tb.size());
  for (const auto& t : ta) {
    for (const auto& u : tb) products.push_back(sym_product({t, u}));
  }
  return sym_sum(std::move(products));
}

namespace {

// The terms of e (a sum's, else e itself) and the factors they hold in all
// (a product's, else one).
std::pair<uint64_t, uint64_t> terms_and_factors(const SymExpr& e) {
  // A product counts its factors; any other term counts as one factor.
  const auto factors = [](const SymExpr& t) -> uint64_t { return t.kind() == SymKind::Mul ? t.items().size() : 1; };
  if (e.kind() != SymKind::Add) return {1, factors(e)};
  uint64_t f = 0;
  for (const auto& t : e.items()) f += factors(t);
  return {e.items().size(), f};
}

// expand_product within the scope's bounds: each product of a term of a and
// a term of b takes their factors in, and the sum takes each product in, so
// that much work at least must fit.
std::optional<SymExpr> bounded_product(const SymExpr& a, const SymExpr& b, SymWorkScope& scope) {
  const auto [na, fa] = terms_and_factors(a);
  const auto [nb, fb] = terms_and_factors(b);
  // For a = x + y (na = 2, fa = 2) and b = x*y + 1 (nb = 2, fb = 3) this asks room for
  // kStepsPerTerm * (4 + 6 + 4) = 14 * kStepsPerTerm steps; without room the product is not built.
  if (!scope.room_for(kStepsPerTerm * (fa * nb + fb * na + na * nb))) return std::nullopt;
  return expand_product(a, b);
}

std::optional<SymExpr> expand_within(const SymExpr& e, SymWorkScope& scope) {
  switch (e.kind()) {
    case SymKind::Add: {
      std::vector<SymExpr> terms;
      terms.reserve(e.items().size());
      for (const auto& t : e.items()) {
        auto x = expand_within(t, scope);
        if (!x) return std::nullopt;
        terms.push_back(std::move(*x));
      }
      return sym_sum(std::move(terms));
    }
    case SymKind::Mul: {
      // Starting from 1 makes the first bounded_product the expanded first factor times 1.
      SymExpr acc = num(1);
      for (const auto& f : e.items()) {
        auto x = expand_within(f, scope);
        if (!x) return std::nullopt;
        // Each factor is multiplied into the growing accumulator, so the bound is checked against
        // the real current size, and running out anywhere aborts the whole expansion with nothing.
        auto p = bounded_product(acc, *x, scope);
        if (!p) return std::nullopt;
        acc = std::move(*p);
      }
      return acc;
    }
    case SymKind::Pow: {
      auto base = expand_within(e.base(), scope);
      if (!base) return std::nullopt;
      const SymExpr& n = e.exponent();
      // Only a sum raised to a positive integer no larger than kMaxExpandExponent is multiplied
      // out; (x + 1)**3 takes three bounded_product calls starting from 1. Any other power keeps
      // its expanded base.
      if (base->kind() == SymKind::Add && symu::is_integer_number(n) && n.number_value().sign() > 0 &&
          mpz_cmp_ui(n.number_value().num_ptr(), kMaxExpandExponent) <= 0) {
        SymExpr acc = num(1);
        // The comparison above keeps the exponent within kMaxExpandExponent, so it fits an
        // unsigned long.
        const unsigned long times = mpz_get_ui(n.number_value().num_ptr());
        for (unsigned long i = 0; i < times; ++i) {
          auto p = bounded_product(acc, *base, scope);
          if (!p) return std::nullopt;
          acc = std::move(*p);
        }
        return acc;
      }
      return sym_pow(std::move(*base), n);
    }
    case SymKind::Function: {
      auto arg = expand_within(e.arg(), scope);
      if (!arg) return std::nullopt;
      return sym_apply_function(e.function(), std::move(*arg));
    }
    default:
      return e;
  }
}

}  // namespace

std::optional<SymExpr> sym_expand(const SymExpr& e, SymWorkScope* scope) {
  // Without a caller's scope, a fresh scope bounds this one call.
  SymWorkScope own;
  return expand_within(e, scope ? *scope : own);
}

bool sym_contains(const SymExpr& e, const SymExpr& target) {
  // Whole-subtree equality is tested first, so the target may itself be a compound expression.
  if (e == target) return true;
  switch (e.kind()) {
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow:
    case SymKind::Function:
      for (const auto& c : e.items()) {
        if (sym_contains(c, target)) return true;
      }
      return false;
    default:
      return false;
  }
}

SymExpr sym_diff(const SymExpr& e, std::string_view x) {
  switch (e.kind()) {
    case SymKind::Symbol:
      return num(e.name() == x ? 1 : 0);
    case SymKind::Number:
    case SymKind::Pi:
    case SymKind::E:
      return num(0);
    case SymKind::ComplexInfinity:
    case SymKind::NaN:
      // The derivative of zoo or nan is nan.
      return SymExpr::nan();
    case SymKind::Add: {
      std::vector<SymExpr> terms;
      terms.reserve(e.items().size());
      for (const auto& t : e.items()) terms.push_back(sym_diff(t, x));
      return sym_sum(std::move(terms));
    }
    case SymKind::Mul: {
      // The product rule: one term per factor whose derivative is not 0,
      // the other factors in their order, then that derivative.
      const auto& factors = e.items();
      std::vector<SymExpr> terms;
      for (size_t i = 0; i < factors.size(); ++i) {
        SymExpr d = sym_diff(factors[i], x);
        // Factors free of x add no term: for x*y with respect to x, only the factor x contributes,
        // giving the single product y*1.
        if (is_zero(d)) continue;
        std::vector<SymExpr> parts;
        parts.reserve(factors.size());
        for (size_t j = 0; j < factors.size(); ++j) {
          if (j != i) parts.push_back(factors[j]);
        }
        parts.push_back(std::move(d));
        terms.push_back(sym_product(std::move(parts)));
      }
      return sym_sum(std::move(terms));
    }
    case SymKind::Pow: {
      const SymExpr& b = e.base();
      const SymExpr& n = e.exponent();
      SymExpr db = sym_diff(b, x);
      SymExpr dn = sym_diff(n, x);
      // An exponent free of x takes the power rule: x**3 gives 3 * x**2 * 1.
      if (is_zero(dn)) {
        // n * b**(n - 1) * b'
        return sym_product({n, sym_pow(b, sym_sum({n, sym_neg(num(1))})), std::move(db)});
      }
      // b**n * (n' * log(b) + n * b' / b)
      SymExpr log_b = sym_apply_function(FunctionKind::Log, b);
      // An exponent that depends on x needs the logarithmic form; b'/b is built with sym_quotient.
      SymExpr inner = sym_sum({sym_product({std::move(dn), std::move(log_b)}), sym_quotient(sym_product({n, std::move(db)}), b)});
      return sym_product({sym_pow(b, n), std::move(inner)});
    }
    case SymKind::Function: {
      SymExpr du = sym_diff(e.arg(), x);
      // An argument free of x gives 0 without building the outer derivative.
      if (is_zero(du)) return num(0);
      return sym_product({outer_derivative(e.function(), e.arg()), std::move(du)});
    }
  }
  // Reached only for a kind outside the listed ones.
  return SymExpr::nan();
}

bool sym_size_exceeds(const SymExpr& e, uint64_t limit) {
  uint64_t left = limit;
  // Depth first with an explicit stack: the count stops as soon as it passes.
  std::vector<const SymExpr*> stack{&e};
  while (!stack.empty()) {
    const SymExpr* n = stack.back();
    stack.pop_back();
    // The test comes before the decrement: with limit = 1 a single node returns false, and a
    // second node returns true.
    if (left == 0) return true;
    --left;
    switch (n->kind()) {
      case SymKind::Add:
      case SymKind::Mul:
      case SymKind::Pow:
      case SymKind::Function:
        // Children are visited in reverse order, which does not matter for a count.
        for (const auto& c : n->items()) stack.push_back(&c);
        break;
      default:
        break;
    }
  }
  return false;
}

Result<SymExpr, DiffLimit> sym_diff_n(const SymExpr& e, std::string_view x, uint64_t order) {
  SymExpr d = e;
  const std::string name(x);
  for (uint64_t i = 0; i < order; ++i) {
    // Free of x, the next derivative is 0 (nan for zoo or nan), and so is
    // every one after it.
    if (!contains_symbol(d, name)) return sym_diff(d, x);
    // At most kMaxDiffOrder derivatives are taken while d still holds x; an expression free of x
    // still answers any order through the return above.
    if (i == kMaxDiffOrder) return DiffLimit::Order;
    d = sym_diff(d, x);
    // The size is checked after every step, so a growing derivative stops at kMaxDiffNodes.
    if (sym_size_exceeds(d, kMaxDiffNodes)) return DiffLimit::Size;
  }
  // With order 0 the loop is skipped and e comes back unchanged.
  return d;
}

}  // namespace jx
