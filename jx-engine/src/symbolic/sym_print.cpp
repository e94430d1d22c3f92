// The printed form of an expression: what repr() and str() show for an Expr,
// the JSON text of an answer value that still holds symbols, and the text
// inside a Poly's repr.
#include <algorithm>

#include "sym_util.h"

namespace jx {

namespace {

void append_text(std::string& out, const SymExpr& e);

void append_rational(std::string& out, const Rational& r) {
  out += bigint_decimal(r.num());
  if (!r.is_integer()) {
    out += '/';
    out += bigint_decimal(r.den());
  }
}

std::string text_of(const SymExpr& e) {
  std::string s;
  append_text(s, e);
  return s;
}

// The degree a sum's term is printed by: a symbol 1, a power of a symbol its
// numeric exponent, a product the sum of its factors' degrees, anything else 0.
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

// Terms of higher degree first; at equal degree a number after the rest;
// otherwise the stored order (the sort is stable).
void append_sum(std::string& out, const SymExpr& e) {
  struct Term {
    const SymExpr* t;
    Rational degree;
  };
  std::vector<Term> terms;
  terms.reserve(e.items().size());
  for (const auto& t : e.items()) terms.push_back({&t, term_degree(t)});
  std::stable_sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) {
    if (a.degree != b.degree) return a.degree > b.degree;
    return !a.t->is_number() && b.t->is_number();
  });
  for (size_t i = 0; i < terms.size(); ++i) {
    std::string t = text_of(*terms[i].t);
    if (i == 0) {
      out += t;
    } else if (!t.empty() && t[0] == '-') {
      out += " - ";
      out.append(t, 1);
    } else {
      out += " + ";
      out += t;
    }
  }
}

// A factor of a product: a sum in parentheses, anything else as it prints.
void factor_text(const SymExpr& f, std::vector<std::string>& out) {
  if (f.kind() == SymKind::Add) out.push_back("(" + text_of(f) + ")");
  else out.push_back(text_of(f));
}

void append_joined(std::string& out, const std::vector<std::string>& parts) {
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '*';
    out += parts[i];
  }
}

// sign, numerator (coefficient and factors), then "/" and the denominator:
// factors with a negative numeric exponent go below the line.
void append_product(std::string& out, const SymExpr& e) {
  auto [c, rest] = split_coefficient(e);
  std::vector<SymExpr> above, below;
  auto place = [&](const SymExpr& f) {
    if (f.kind() == SymKind::Pow && f.exponent().is_number() && f.exponent().number_value().sign() < 0) {
      below.push_back(sym_pow(f.base(), SymExpr::number(-f.exponent().number_value())));
    } else {
      above.push_back(f);
    }
  };
  if (rest.kind() == SymKind::Mul) {
    for (const auto& f : rest.items()) place(f);
  } else {
    place(rest);
  }
  std::vector<std::string> num_t, den_t;
  const mpz_class p = abs(c.num());
  if (!(p == 1 && !above.empty())) num_t.push_back(bigint_decimal(p));
  for (const auto& f : above) factor_text(f, num_t);
  if (!c.is_integer()) den_t.push_back(bigint_decimal(c.den()));
  for (const auto& f : below) factor_text(f, den_t);
  if (c.sign() < 0) out += '-';
  append_joined(out, num_t);
  if (den_t.empty()) return;
  out += '/';
  if (den_t.size() == 1) {
    out += den_t[0];
    return;
  }
  out += '(';
  append_joined(out, den_t);
  out += ')';
}

void append_power(std::string& out, const SymExpr& e) {
  const SymExpr& b = e.base();
  const SymExpr& x = e.exponent();
  const std::string bt = text_of(b);
  const bool wrap = b.kind() == SymKind::Add || b.kind() == SymKind::Mul || b.kind() == SymKind::Pow ||
                    (b.is_number() && (b.number_value().sign() < 0 || !b.number_value().is_integer()));
  const std::string B = wrap ? "(" + bt + ")" : bt;
  if (x.is_number()) {
    const Rational& r = x.number_value();
    if (symu::is_num(x, 1, 2)) {
      out += "sqrt(" + bt + ")";
    } else if (symu::is_num(x, -1)) {
      out += "1/" + B;
    } else if (symu::is_num(x, -1, 2)) {
      out += "1/sqrt(" + bt + ")";
    } else if (r.is_integer() && r.sign() >= 0) {
      out += B + "**";
      append_rational(out, r);
    } else {
      out += B + "**(";
      append_rational(out, r);
      out += ')';
    }
    return;
  }
  out += B + "**";
  switch (x.kind()) {
    case SymKind::Symbol:
    case SymKind::Pi:
    case SymKind::E:
      append_text(out, x);
      return;
    default:
      out += '(';
      append_text(out, x);
      out += ')';
  }
}

void append_text(std::string& out, const SymExpr& e) {
  switch (e.kind()) {
    case SymKind::Number: append_rational(out, e.number_value()); return;
    case SymKind::Pi: out += "pi"; return;
    case SymKind::E: out += "E"; return;
    case SymKind::Symbol: out += e.name(); return;
    case SymKind::ComplexInfinity: out += "zoo"; return;
    case SymKind::NaN: out += "nan"; return;
    case SymKind::Function:
      out += function_kind_name(e.function());
      out += '(';
      append_text(out, e.arg());
      out += ')';
      return;
    case SymKind::Add: append_sum(out, e); return;
    case SymKind::Mul: append_product(out, e); return;
    case SymKind::Pow: append_power(out, e); return;
  }
}

}  // namespace

std::string sym_to_text(const SymExpr& e) { return text_of(e); }

}  // namespace jx
