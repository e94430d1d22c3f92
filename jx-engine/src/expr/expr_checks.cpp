// Check predicates on expression trees: certain non-zero values, signs and
// decimal magnitudes, settled from error bounds and the shape of the tree.
#include <cmath>
#include <limits>

#include "jx/expr_eval.h"
#include "jx/expr_wide.h"
#include "jx/number_display.h"  // log10_f64

namespace jx {

namespace {

// ln 10, which turns the argument of exp into decimal decades: exp(x) has the log10 magnitude x /
// kLn10.
constexpr double kLn10 = 2.302585092994046;

bool finite_parts(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// The sign of a real, finite, non-zero value, by its sign bit.
std::optional<double> value_sign(Complex z) {
  // An imaginary part, an infinite or NaN real part, or a zero of either sign gives no sign, so
  // -0.0 is refused here rather than read by its sign bit.
  if (z.imag() != 0.0 || !std::isfinite(z.real()) || z.real() == 0.0) return std::nullopt;
  return std::signbit(z.real()) ? -1.0 : 1.0;
}

std::optional<double> sign_of_value(const ExprNode& node, const ExprBindings& bindings) {
  const auto z = eval_complex(node, bindings);
  if (!z) return std::nullopt;
  return value_sign(*z);
}

// The sums on wide numbers, when a term's double value lost a magnitude that
// the wide evaluation keeps (an underflow to 0, an overflow of one term of a
// representable sum); nothing otherwise.
std::optional<TermSum> wide_sum_at(const std::vector<ExprNode>& terms, const ExprBindings& at) {
  if (!terms_lost_range(terms, at)) return std::nullopt;
  const auto w = wide_term_sums(terms, at);
  if (!w) return std::nullopt;
  // The value is rounded to nearest and the bound upward, so the double bound never falls below
  // the wide one; if either overflows a double, the whole sum is refused.
  const TermSum sum{wide_to_double(w->value), wide_to_double_up(w->bounds)};
  if (!std::isfinite(sum.value) || !std::isfinite(sum.bound)) return std::nullopt;
  return sum;
}

bool is_exp(const ExprNode& node) {
  return node.kind == ExprKind::Function && node.function == ExprFunction::Exp;
}

}  // namespace

// True when the double error bound is at most half the modulus, so the value cannot be zero and
// its sign and decimal order are settled. Value 3 with bound 1.5 passes, bound 1.6 does not. A
// failed evaluation or a non-finite part gives false.
bool bound_within_half(const ExprNode& node, const ExprBindings& bindings) {
  const auto r = eval_bounded(node, bindings);
  if (!r || !finite_parts(r->value) || !std::isfinite(r->bound)) return false;
  return r->bound <= 0.5 * expr_abs(r->value);
}

// Zero, NaN and infinite values give nothing, which leaves an underflowed or overflowed node to
// log10_magnitude's structural cases.
std::optional<double> log10_modulus(const ExprNode& node, const ExprBindings& bindings) {
  const auto z = eval_complex(node, bindings);
  if (!z || !finite_parts(*z)) return std::nullopt;
  const double m = expr_abs(*z);
  if (!(m > 0.0)) return std::nullopt;
  return log10_f64(m);
}

// Gets the decimal order from the tree's shape where a double value would under- or overflow. A
// sum uses its dominant term, a product adds its factors' orders, a power scales its base's order
// by a real exponent, exp uses its argument, and anything else uses its value.
std::optional<double> log10_magnitude(const ExprNode& node, const ExprBindings& bindings) {
  switch (node.kind) {
    case ExprKind::Sum: {
      if (auto direct = log10_modulus(node, bindings)) return direct;
      if (node.children.empty()) return std::nullopt;
      // One term must dominate every other by more than 17 decades.
      std::vector<double> orders;
      orders.reserve(node.children.size());
      for (const ExprNode& t : node.children) {
        const auto l = log10_magnitude(t, bindings);
        if (!l) return std::nullopt;
        orders.push_back(*l);
      }
      // With term orders {400, -5}, top is 400 and the gap is 405, so 400 is returned. With {3,
      // 3}, at_top is 2 and nothing is returned, since equal leaders may cancel. A single term
      // leaves second at minus infinity.
      double top = orders[0];
      for (double l : orders)
        if (l > top) top = l;
      double second = -std::numeric_limits<double>::infinity();
      int at_top = 0;
      for (double l : orders) {
        if (l == top) ++at_top;
        if (l < top && l > second) second = l;
      }
      if (at_top == 1 && top - second > 17.0) return top;
      return std::nullopt;
    }
    case ExprKind::Product: {
      // The orders of the factors add, and an empty product gives 0, the order of 1.
      double sum = 0.0;
      for (const ExprNode& f : node.children) {
        const auto l = log10_magnitude(f, bindings);
        if (!l) return std::nullopt;
        sum += *l;
      }
      return sum;
    }
    case ExprKind::Power: {
      if (node.children.size() < 2) return std::nullopt;
      // Only the exponent's value is used, and it must be real and finite: a base of order 200
      // under exponent 3 gives 600.
      const auto t = eval_complex(node.children[1], bindings);
      if (!t || !std::isfinite(t->real()) || t->imag() != 0.0) return std::nullopt;
      const auto base = log10_magnitude(node.children[0], bindings);
      if (!base) return std::nullopt;
      return t->real() * *base;
    }
    case ExprKind::Function:
      if (is_exp(node)) {
        if (node.children.empty()) return std::nullopt;
        const auto x = eval_complex(node.children[0], bindings);
        if (!x || !std::isfinite(x->real()) || x->imag() != 0.0) return std::nullopt;
        return x->real() / kLn10;
      }
      return log10_modulus(node, bindings);
    default:
      return log10_modulus(node, bindings);
  }
}

// True when the order reported for the node cannot change within its error bounds. A sum passes by
// its own half bound, or by having a dominant term with every term certain. A product needs every
// factor certain, and powers and exp limit the spread of their order.
bool magnitude_is_certain(const ExprNode& node, const ExprBindings& bindings) {
  switch (node.kind) {
    case ExprKind::Sum: {
      if (bound_within_half(node, bindings)) return true;
      if (!log10_magnitude(node, bindings)) return false;
      for (const ExprNode& t : node.children)
        if (!magnitude_is_certain(t, bindings)) return false;
      return true;
    }
    case ExprKind::Product:
      for (const ExprNode& f : node.children)
        if (!magnitude_is_certain(f, bindings)) return false;
      return true;
    case ExprKind::Power: {
      if (node.children.size() < 2) return false;
      const auto t = eval_bounded(node.children[1], bindings);
      if (!t || t->value.imag() != 0.0 || !std::isfinite(t->value.real()) ||
          !std::isfinite(t->bound))
        return false;
      if (!magnitude_is_certain(node.children[0], bindings)) return false;
      // The exponent's bound moves t·l by bound·|l| decades. That spread must stay within half a
      // decade, or within 1e-9 of |t·l| itself: an order of 600 allows 0.5, and an order of 1e9
      // allows 1.
      const double l = log10_magnitude(node.children[0], bindings).value_or(0.0);
      const double exponent = t->value.real();
      return std::fmax(std::fabs(exponent * l) * 1e-9, 0.5) >= t->bound * std::fabs(l);
    }
    case ExprKind::Function:
      if (is_exp(node)) {
        if (node.children.empty()) return false;
        const auto x = eval_bounded(node.children[0], bindings);
        if (!x || x->value.imag() != 0.0 || !std::isfinite(x->value.real()) ||
            !std::isfinite(x->bound))
          return false;
        return std::fmax(std::fabs(x->value.real() / kLn10) * 1e-9, 0.5) >= x->bound / kLn10;
      }
      return bound_within_half(node, bindings);
    default:
      return bound_within_half(node, bindings);
  }
}

// Returns the sign as +1 or -1, from the double value where that is usable and otherwise from
// structure: a sum takes its dominant term's sign, a product multiplies its factors' signs, and
// exp is positive.
std::optional<double> sign_of_expr(const ExprNode& node, const ExprBindings& bindings) {
  switch (node.kind) {
    case ExprKind::Sum: {
      if (auto s = sign_of_value(node, bindings)) return s;
      const auto m = log10_magnitude(node, bindings);
      if (!m) return std::nullopt;
      for (const ExprNode& t : node.children) {
        const auto l = log10_magnitude(t, bindings);
        // The first term whose order equals the sum's order is the dominant term that
        // log10_magnitude found, so its sign is the sum's.
        if (l && *l == *m) return sign_of_expr(t, bindings);
      }
      return std::nullopt;
    }
    case ExprKind::Product: {
      double sign = 1.0;
      for (const ExprNode& f : node.children) {
        const auto s = sign_of_expr(f, bindings);
        if (!s) return std::nullopt;
        sign *= *s;
      }
      return sign;
    }
    case ExprKind::Power: {
      if (node.children.size() < 2) return std::nullopt;
      const auto s = sign_of_expr(node.children[0], bindings);
      if (!s) return std::nullopt;
      // A positive base gives a positive power. A negative base needs an integer exponent, and its
      // parity decides: (-2)^3 has fmod 1 and gives -1, and (-2)^-3 has fmod -1 and gives -1 too.
      if (*s > 0.0) return 1.0;
      const auto t = eval_complex(node.children[1], bindings);
      // An infinite exponent equals its truncation but has no parity: the
      // power is then 0 or infinite, of no settled sign.
      if (!t || t->imag() != 0.0 || !std::isfinite(t->real()) || t->real() != std::trunc(t->real()))
        return std::nullopt;
      return std::fmod(t->real(), 2.0) == 0.0 ? 1.0 : -1.0;
    }
    case ExprKind::Function:
      if (is_exp(node)) {
        if (node.children.empty()) return std::nullopt;
        return 1.0;
      }
      return sign_of_value(node, bindings);
    default:
      return sign_of_value(node, bindings);
  }
}

bool contains_log1p(const ExprNode& node) {
  if (node.kind == ExprKind::Function && node.function == ExprFunction::Log1p) return true;
  for (const ExprNode& c : node.children)
    if (contains_log1p(c)) return true;
  return false;
}

// Evaluates each term on a copy of the bindings with name set to value, and adds up the double
// values and the error bounds. If any term lies outside the normal range, the wide sums replace
// the double ones when they settle. A non-real or non-finite term otherwise leaves no result.
std::optional<TermSum> sum_terms_at(const std::vector<ExprNode>& terms,
                                    const ExprBindings& bindings, std::string_view name,
                                    double value) {
  ExprBindings at = bindings;
  at.insert_or_assign(std::string(name), value);
  TermSum sum;
  bool usable = true, lost = false;
  for (const ExprNode& t : terms) {
    const auto r = eval_bounded(t, at);
    if (!r) return std::nullopt;
    // This is recorded before the usability test, so an overflowed term still sends the sum down
    // the wide path.
    lost = lost || outside_normal_range(r->value);
    if (!std::isfinite(r->value.real()) || r->value.imag() != 0.0) {
      usable = false;
      continue;
    }
    sum.value += r->value.real();
    sum.bound += r->bound;
  }
  if (lost)
    if (auto wide = wide_sum_at(terms, at)) return wide;
  if (!usable) return std::nullopt;
  return sum;
}

}  // namespace jx
