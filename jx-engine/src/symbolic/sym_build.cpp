// The canonical sum and product, and the thin operations built on them.
//
// Both constructors work the same way: flatten nested nodes, settle zoo and
// nan, fold the numbers into one constant, collect like terms (or like bases)
// by sorting (key, coefficient) pairs with sym_cmp and merging neighbours, and
// sort what is left. Sorting a vector beats an ordered map here: most sums and
// products hold two or three items.
#include <algorithm>

#include "sym_util.h"

namespace jx {

using symu::is_one;
using symu::is_zero;
using symu::num;
using symu::sym_less;

namespace {

// The items of every nested node of `kind` spliced in place, in order.
std::vector<SymExpr> flatten(std::vector<SymExpr> items, SymKind kind) {
  if (std::none_of(items.begin(), items.end(), [kind](const SymExpr& t) { return t.kind() == kind; })) {
    return items;
  }
  std::vector<SymExpr> flat;
  flat.reserve(items.size() + 4);
  for (auto& t : items) {
    if (t.kind() == kind) flat.insert(flat.end(), t.items().begin(), t.items().end());
    else flat.push_back(std::move(t));
  }
  return flat;
}

// The base a factor counts by: x**a by x, exp(a) by E, anything else itself.
const SymExpr& factor_base(const SymExpr& f, const SymExpr& e_const) {
  if (f.kind() == SymKind::Pow) return f.base();
  if (symu::is_function(f, FunctionKind::Exp)) return e_const;
  return f;
}

bool has_repeated_base(const std::vector<SymExpr>& factors) {
  const SymExpr e_const = SymExpr::e();
  std::vector<const SymExpr*> bases;
  bases.reserve(factors.size());
  for (const auto& f : factors) bases.push_back(&factor_base(f, e_const));
  std::sort(bases.begin(), bases.end(), [](const SymExpr* a, const SymExpr* b) { return sym_less(*a, *b); });
  for (size_t i = 1; i < bases.size(); ++i) {
    if (sym_cmp(*bases[i - 1], *bases[i]) == 0) return true;
  }
  return false;
}

// How often a product whose recombined powers split into factors that meet
// another base (sqrt(3)*12**(1/3)*12**(1/6) gives 2*sqrt(3)*sqrt(3)) is
// combined again. Each pass merges at least two factors.
constexpr int kMaxRecombine = 4;

SymExpr product(std::vector<SymExpr> factors, int pass) {
  factors = flatten(std::move(factors), SymKind::Mul);
  count_sym_work(kStepsPerTerm * factors.size());
  bool any_zoo = false, any_zero = false;
  for (const auto& f : factors) {
    if (f.kind() == SymKind::NaN) return SymExpr::nan();
    if (f.kind() == SymKind::ComplexInfinity) any_zoo = true;
    if (is_zero(f)) any_zero = true;
  }
  if (any_zoo) return any_zero ? SymExpr::nan() : SymExpr::complex_infinity();
  if (any_zero) return SymExpr();

  Rational constant = Rational::from_int(1);
  struct Part {
    SymExpr base, exponent;
  };
  std::vector<Part> parts;
  parts.reserve(factors.size());
  for (auto& f : factors) {
    if (f.is_number()) {
      constant *= f.number_value();
    } else if (f.kind() == SymKind::Pow) {
      parts.push_back({f.base(), f.exponent()});
    } else if (symu::is_function(f, FunctionKind::Exp)) {
      parts.push_back({SymExpr::e(), f.arg()});
    } else {
      parts.push_back({std::move(f), num(1)});
    }
  }
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return sym_less(a.base, b.base); });

  std::vector<SymExpr> out;
  out.reserve(parts.size());
  bool split = false;  // a recombined power came back as a product
  for (size_t i = 0; i < parts.size();) {
    size_t j = i + 1;
    while (j < parts.size() && sym_cmp(parts[j].base, parts[i].base) == 0) ++j;
    SymExpr exponent;
    if (j == i + 1) {
      exponent = std::move(parts[i].exponent);
    } else {
      std::vector<SymExpr> exps;
      exps.reserve(j - i);
      for (size_t k = i; k < j; ++k) exps.push_back(std::move(parts[k].exponent));
      exponent = sym_sum(std::move(exps));
    }
    SymExpr r = sym_pow(std::move(parts[i].base), std::move(exponent));
    i = j;
    switch (r.kind()) {
      case SymKind::Number:
        constant *= r.number_value();
        break;
      case SymKind::Mul:
        for (const auto& f : r.items()) {
          if (f.is_number()) {
            constant *= f.number_value();
          } else {
            out.push_back(f);
            split = true;
          }
        }
        break;
      case SymKind::ComplexInfinity:
        return r;
      default:
        out.push_back(std::move(r));
    }
  }
  if (constant.is_zero()) return SymExpr();
  if (split && pass < kMaxRecombine && has_repeated_base(out)) {
    out.push_back(SymExpr::number(std::move(constant)));
    return product(std::move(out), pass + 1);
  }

  std::stable_sort(out.begin(), out.end(), sym_less);
  if (out.empty()) return SymExpr::number(std::move(constant));
  if (out.size() == 1) {
    if (constant.is_one()) return std::move(out[0]);
    if (out[0].kind() == SymKind::Add) {
      // A constant times one sum is distributed: 2*(x + 1) is 2*x + 2.
      std::vector<SymExpr> terms;
      terms.reserve(out[0].items().size());
      for (const auto& t : out[0].items()) terms.push_back(product({SymExpr::number(constant), t}, 0));
      return sym_sum(std::move(terms));
    }
  }
  if (!constant.is_one()) out.insert(out.begin(), SymExpr::number(std::move(constant)));
  return SymExpr::mul_node(std::move(out));
}

}  // namespace

SymExpr sym_sum(std::vector<SymExpr> terms) {
  terms = flatten(std::move(terms), SymKind::Add);
  count_sym_work(kStepsPerTerm * terms.size());
  size_t zoo = 0;
  for (const auto& t : terms) {
    if (t.kind() == SymKind::NaN) return SymExpr::nan();
    if (t.kind() == SymKind::ComplexInfinity) ++zoo;
  }
  if (zoo >= 2) return SymExpr::nan();
  if (zoo == 1) return SymExpr::complex_infinity();

  Rational constant;
  struct Part {
    SymExpr rest;
    Rational coeff;
  };
  std::vector<Part> parts;
  parts.reserve(terms.size());
  for (auto& t : terms) {
    if (t.is_number()) {
      constant += t.number_value();
      continue;
    }
    auto [c, rest] = split_coefficient(t);
    parts.push_back({std::move(rest), std::move(c)});
  }
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return sym_less(a.rest, b.rest); });

  std::vector<SymExpr> out;
  out.reserve(parts.size() + 1);
  if (!constant.is_zero()) out.push_back(SymExpr::number(std::move(constant)));
  for (size_t i = 0; i < parts.size();) {
    Rational c = std::move(parts[i].coeff);
    size_t j = i + 1;
    for (; j < parts.size() && sym_cmp(parts[j].rest, parts[i].rest) == 0; ++j) c += parts[j].coeff;
    if (!c.is_zero()) out.push_back(scale_term(c, std::move(parts[i].rest)));
    i = j;
  }
  if (out.empty()) return SymExpr();
  if (out.size() == 1) return std::move(out[0]);
  std::stable_sort(out.begin(), out.end(), sym_less);
  return SymExpr::add_node(std::move(out));
}

SymExpr sym_product(std::vector<SymExpr> factors) { return product(std::move(factors), 0); }

SymExpr sym_add(SymExpr a, SymExpr b) {
  std::vector<SymExpr> v;
  v.reserve(2);
  v.push_back(std::move(a));
  v.push_back(std::move(b));
  return sym_sum(std::move(v));
}

SymExpr sym_sub(SymExpr a, SymExpr b) { return sym_add(std::move(a), sym_neg(std::move(b))); }

SymExpr sym_mul(SymExpr a, SymExpr b) {
  std::vector<SymExpr> v;
  v.reserve(2);
  v.push_back(std::move(a));
  v.push_back(std::move(b));
  return sym_product(std::move(v));
}

SymExpr sym_neg(SymExpr x) { return sym_mul(num(-1), std::move(x)); }

SymExpr sym_quotient(SymExpr a, SymExpr b) { return sym_mul(std::move(a), sym_pow(std::move(b), num(-1))); }

SymExpr scale_term(const Rational& c, SymExpr x) {
  if (c.is_zero()) return SymExpr();
  if (is_one(x)) return SymExpr::number(c);
  if (c.is_one()) return x;
  switch (x.kind()) {
    case SymKind::Add: {
      std::vector<SymExpr> terms;
      terms.reserve(x.items().size());
      for (const auto& t : x.items()) terms.push_back(sym_mul(SymExpr::number(c), t));
      return sym_sum(std::move(terms));
    }
    case SymKind::Mul: {
      // The keys of a sum carry no numeric factor, so c goes in front as it is.
      std::vector<SymExpr> f;
      f.reserve(x.items().size() + 1);
      f.push_back(SymExpr::number(c));
      f.insert(f.end(), x.items().begin(), x.items().end());
      return SymExpr::mul_node(std::move(f));
    }
    default:
      return SymExpr::mul_node({SymExpr::number(c), std::move(x)});
  }
}

std::optional<SymExpr> poly_term(uint64_t k, const Rational& c, const SymExpr& g) {
  if (c.is_zero()) return std::nullopt;
  return sym_mul(SymExpr::number(c), sym_pow(g, SymExpr::number(Rational(bigint_from_u64(k)))));
}

}  // namespace jx
