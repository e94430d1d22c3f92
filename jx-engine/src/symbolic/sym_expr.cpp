// Symbolic expression nodes: factories, order, equality, coefficient split,
// symbol collection, evaluation in doubles and printing.
#include <algorithm>
#include <cmath>
#include <limits>

#include "jx/f64.h"
#include "jx/sym.h"

namespace jx {

namespace {

const char* const kFunctionNames[] = {"sin",  "cos",  "tan",  "sec",  "csc",  "cot", "asin", "acos",
                                      "atan", "sinh", "cosh", "tanh", "exp",  "log", "Abs"};  // ORDER FunctionKind

std::strong_ordering cmp_int(int a, int b) { return a <=> b; }

std::strong_ordering cmp_lists(const std::vector<SymExpr>& a, const std::vector<SymExpr>& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto c = sym_cmp(a[i], b[i]);
    if (c != 0) return c;
  }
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

std::pair<Rational, SymExpr> split_coefficient(const SymExpr& term) {
  if (term.kind() == SymKind::Number) return {term.number_value(), SymExpr::number(Rational::from_int(1))};
  if (term.kind() == SymKind::Mul && term.items().front().is_number()) {
    const auto& f = term.items();
    if (f.size() == 2) return {f[0].number_value(), f[1]};
    return {f[0].number_value(), SymExpr::mul_node(std::vector<SymExpr>(f.begin() + 1, f.end()))};
  }
  return {Rational::from_int(1), term};
}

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

// [SECTION] Evaluation in doubles

namespace {

enum class EvalFailure { Undefined, Unbound, NotReal };

struct Eval {
  const SymbolLookup* lookup;
  std::optional<EvalFailure> fail;

  double run(const SymExpr& e) {
    if (fail) return 0;
    switch (e.kind()) {
      case SymKind::Number:
        return e.number_value().to_double();
      case SymKind::Pi:
        return 3.141592653589793;
      case SymKind::E:
        return 2.718281828459045;
      case SymKind::Symbol: {
        std::optional<double> v = lookup && *lookup ? (*lookup)(e.name()) : std::nullopt;
        if (!v) return failed(EvalFailure::Unbound);
        return *v;
      }
      case SymKind::ComplexInfinity:
      case SymKind::NaN:
        return failed(EvalFailure::Unbound);
      case SymKind::Add: {
        double s = run(e.items()[0]);
        for (size_t i = 1; i < e.items().size() && !fail; ++i) s += run(e.items()[i]);
        return s;
      }
      case SymKind::Mul: {
        double s = run(e.items()[0]);
        for (size_t i = 1; i < e.items().size() && !fail; ++i) s *= run(e.items()[i]);
        return s;
      }
      case SymKind::Pow:
        return power(e.base(), e.exponent());
      case SymKind::Function:
        return function(e.function(), run(e.arg()));
    }
    return 0;
  }

  double failed(EvalFailure f) {
    if (!fail) fail = f;
    return 0;
  }

  double power(const SymExpr& b, const SymExpr& ex) {
    const double u = run(b);
    if (fail) return 0;
    if (ex.is_number() && ex.number_value().is_integer()) {
      const mpz_class& n0 = ex.number_value().num();
      int n;
      if (cmp(n0, std::numeric_limits<int32_t>::min()) < 0) n = std::numeric_limits<int32_t>::min();
      else if (cmp(n0, std::numeric_limits<int32_t>::max()) > 0) n = std::numeric_limits<int32_t>::max();
      else n = static_cast<int>(n0.get_si());
      if (u == 0 && n < 0) return failed(EvalFailure::Undefined);
      return std::pow(u, static_cast<double>(n));
    }
    if (ex.is_number() && ex.number_value() == Rational::from_ints(1, 2)) {
      if (u < 0) return failed(EvalFailure::NotReal);
      return std::sqrt(u);
    }
    const double v = run(ex);
    if (fail) return 0;
    if (u == 0 && v < 0) return failed(EvalFailure::Undefined);
    if (std::isfinite(v) && v != std::floor(v) && u < 0) return failed(EvalFailure::NotReal);
    return pow_f64(u, v);
  }

  double function(FunctionKind k, double u) {
    if (fail) return 0;
    switch (k) {
      case FunctionKind::Sin: return std::sin(u);
      case FunctionKind::Cos: return std::cos(u);
      case FunctionKind::Tan: return std::tan(u);
      case FunctionKind::Sec: return 1 / std::cos(u);
      case FunctionKind::Csc:
        if (std::sin(u) == 0) return failed(EvalFailure::Undefined);
        return 1 / std::sin(u);
      case FunctionKind::Cot:
        if (std::sin(u) == 0) return failed(EvalFailure::Undefined);
        return std::cos(u) / std::sin(u);
      case FunctionKind::Asin:
        if (std::fabs(u) > 1) return failed(EvalFailure::NotReal);
        return std::asin(u);
      case FunctionKind::Acos:
        if (std::fabs(u) > 1) return failed(EvalFailure::NotReal);
        return std::acos(u);
      case FunctionKind::Atan: return std::atan(u);
      case FunctionKind::Sinh: return sinh_f64(u);
      case FunctionKind::Cosh: return cosh_f64(u);
      case FunctionKind::Tanh: return tanh_f64(u);
      case FunctionKind::Exp: return exp_f64(u);
      case FunctionKind::Log:
        if (u < 0) return failed(EvalFailure::NotReal);
        if (u == 0) return -HUGE_VAL;
        return log_f64(u);
      case FunctionKind::Abs: return std::fabs(u);
    }
    return 0;
  }
};

}  // namespace

std::optional<double> sym_to_f64(const SymExpr& e, const SymbolLookup& lookup) {
  Eval ev{&lookup, std::nullopt};
  double v = ev.run(e);
  if (ev.fail) return std::nullopt;
  return v;
}

std::optional<double> sym_to_f64(const SymExpr& e) {
  Eval ev{nullptr, std::nullopt};
  double v = ev.run(e);
  if (ev.fail) return std::nullopt;
  return v;
}

// [SECTION] Printing

namespace {

std::string rational_text(const Rational& r) {
  if (r.is_integer()) return bigint_decimal(r.num());
  return bigint_decimal(r.num()) + "/" + bigint_decimal(r.den());
}

Rational term_degree(const SymExpr& t) {
  switch (t.kind()) {
    case SymKind::Symbol:
      return Rational::from_int(1);
    case SymKind::Pow:
      if (t.base().kind() == SymKind::Symbol && t.exponent().is_number()) return t.exponent().number_value();
      return Rational();
    case SymKind::Mul: {
      Rational d;
      for (const auto& f : t.items()) d += term_degree(f);
      return d;
    }
    default:
      return Rational();
  }
}

// The power of `base` to `exponent` with an exponent of 1 folded away.
SymExpr fold_pow(const SymExpr& base, const Rational& exponent) {
  if (exponent.is_one()) return base;
  return SymExpr::pow_node(base, SymExpr::number(exponent));
}

void factor_text(const SymExpr& f, std::vector<std::string>& out) {
  if (f.kind() == SymKind::Add) out.push_back("(" + sym_to_text(f) + ")");
  else out.push_back(sym_to_text(f));
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string s;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) s += sep;
    s += parts[i];
  }
  return s;
}

std::string product_text(const SymExpr& e) {
  auto [c, rest] = split_coefficient(e);
  std::vector<SymExpr> num_f, den_f;
  auto place = [&](const SymExpr& f) {
    if (f.kind() == SymKind::Pow && f.exponent().is_number() && f.exponent().number_value().sign() < 0) {
      den_f.push_back(fold_pow(f.base(), -f.exponent().number_value()));
    } else {
      num_f.push_back(f);
    }
  };
  if (rest.kind() == SymKind::Mul) {
    for (const auto& f : rest.items()) place(f);
  } else if (!(rest.is_number() && rest.number_value().is_one() && e.kind() != SymKind::Mul)) {
    place(rest);
  }
  std::string sign = c.sign() < 0 ? "-" : "";
  std::vector<std::string> num_t, den_t;
  mpz_class p = abs(c.num());
  if (!(p == 1 && !num_f.empty())) num_t.push_back(bigint_decimal(p));
  for (const auto& f : num_f) factor_text(f, num_t);
  if (c.den() != 1) den_t.push_back(bigint_decimal(c.den()));
  for (const auto& f : den_f) factor_text(f, den_t);
  std::string numer = join(num_t, "*");
  if (den_t.empty()) return sign + numer;
  if (den_t.size() == 1) return sign + numer + "/" + den_t[0];
  return sign + numer + "/(" + join(den_t, "*") + ")";
}

std::string power_text(const SymExpr& e) {
  const SymExpr& b = e.base();
  const SymExpr& x = e.exponent();
  std::string bt = sym_to_text(b);
  const bool wrap = b.kind() == SymKind::Add || b.kind() == SymKind::Mul || b.kind() == SymKind::Pow ||
                    (b.is_number() && (b.number_value().sign() < 0 || !b.number_value().is_integer()));
  std::string B = wrap ? "(" + bt + ")" : bt;
  if (x.is_number()) {
    const Rational& r = x.number_value();
    if (r == Rational::from_ints(1, 2)) return "sqrt(" + bt + ")";
    if (r == Rational::from_int(-1)) return "1/" + B;
    if (r == Rational::from_ints(-1, 2)) return "1/sqrt(" + bt + ")";
    if (r.is_integer() && r.sign() >= 0) return B + "**" + rational_text(r);
    return B + "**(" + rational_text(r) + ")";
  }
  std::string xt = sym_to_text(x);
  switch (x.kind()) {
    case SymKind::Symbol:
    case SymKind::Pi:
    case SymKind::E:
      return B + "**" + xt;
    default:
      return B + "**(" + xt + ")";
  }
}

std::string sum_text(const SymExpr& e) {
  std::vector<const SymExpr*> terms;
  for (const auto& t : e.items()) terms.push_back(&t);
  std::vector<Rational> deg;
  std::stable_sort(terms.begin(), terms.end(), [](const SymExpr* a, const SymExpr* b) {
    Rational da = term_degree(*a), db = term_degree(*b);
    if (da != db) return da > db;
    return !a->is_number() && b->is_number();
  });
  std::string s;
  for (size_t i = 0; i < terms.size(); ++i) {
    std::string t = sym_to_text(*terms[i]);
    if (i == 0) {
      s = t;
    } else if (!t.empty() && t[0] == '-') {
      s += " - ";
      s.append(t, 1);
    } else {
      s += " + ";
      s += t;
    }
  }
  return s;
}

}  // namespace

std::string sym_to_text(const SymExpr& e) {
  switch (e.kind()) {
    case SymKind::Number: return rational_text(e.number_value());
    case SymKind::Pi: return "pi";
    case SymKind::E: return "E";
    case SymKind::Symbol: return e.name();
    case SymKind::ComplexInfinity: return "zoo";
    case SymKind::NaN: return "nan";
    case SymKind::Function:
      return std::string(function_kind_name(e.function())) + "(" + sym_to_text(e.arg()) + ")";
    case SymKind::Add: return sum_text(e);
    case SymKind::Mul: return product_text(e);
    case SymKind::Pow: return power_text(e);
  }
  return {};
}

// [SECTION] Polynomials

bool operator==(const Poly& a, const Poly& b) {
  if (a.coeffs != b.coeffs) return false;
  if ((a.gen == nullptr) != (b.gen == nullptr)) return false;
  if (a.gen && *a.gen != *b.gen) return false;
  const size_t na = a.exprs ? a.exprs->size() : 0, nb = b.exprs ? b.exprs->size() : 0;
  if (na != nb) return false;
  for (size_t i = 0; i < na; ++i) {
    if (!((*a.exprs)[i] == (*b.exprs)[i])) return false;
  }
  return true;
}

// FIXME: the symbolic module's canonical sum replaces this term-by-term
// build; the node it makes here prints the same for polynomials.
SymExpr poly_to_expr(const Poly& p) {
  std::vector<SymExpr> terms;
  SymExpr gen = SymExpr::symbol(p.gen ? p.gen : std::make_shared<const std::string>("x"));
  for (size_t k = 0; k < p.coeffs.size(); ++k) {
    const Rational& c = p.coeffs[k];
    if (c.is_zero()) continue;
    SymExpr power = k == 0 ? SymExpr() : k == 1 ? gen : SymExpr::pow_node(gen, SymExpr::number(Rational::from_int(static_cast<int64_t>(k))));
    if (k == 0) terms.push_back(SymExpr::number(c));
    else if (c.is_one()) terms.push_back(power);
    else terms.push_back(SymExpr::mul_node({SymExpr::number(c), power}));
  }
  if (terms.empty()) return SymExpr();
  if (terms.size() == 1) return terms[0];
  return SymExpr::add_node(std::move(terms));
}

ScriptValue sym_value(SymExpr e) { return ScriptValue::adopt(Tag::Expr, new ExprObj(std::move(e))); }
ScriptValue poly_value(Poly p) { return ScriptValue::adopt(Tag::Poly, new PolyObj(std::move(p))); }

}  // namespace jx
