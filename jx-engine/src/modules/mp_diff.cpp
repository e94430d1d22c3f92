// Numerical differentiation ("diff") and Ridders' first derivative.
//
// Functions made from symbolic expressions (expr_as_function) are
// differentiated exactly: by Taylor series in double precision, by the
// symbolic derivative above it. Every other function numerically: Ridders'
// extrapolation in double precision, a central difference at doubled
// precision above it.
#include <cmath>
#include <limits>

#include "jx/mpmath.h"
#include "jx/ops.h"
#include "jx/sym.h"

namespace jx {

namespace {

// (f(x + h) - f(x - h)) / (h + h), f(x + h) first.
Result<double> central_difference(const ScriptValue& f, double x, double h) {
  const double up = JX_TRY(call_float_function(f, x + h));
  const double down = JX_TRY(call_float_function(f, x - h));
  return (up - down) / (h + h);
}

}  // namespace

Result<double> ridders_derivative(const ScriptValue& f, double x) {
  constexpr int kSteps = 12;
  constexpr double kDivisor = 1.4;
  constexpr double kFactor = 1.96;  // kDivisor^2
  double a[kSteps][kSteps] = {};
  double h = 0.1 * std::fmax(std::fabs(x), 1.0);
  a[0][0] = JX_TRY(central_difference(f, x, h));
  double ans = a[0][0];
  double err = std::numeric_limits<double>::infinity();
  for (int i = 1; i < kSteps; ++i) {
    h /= kDivisor;
    a[0][i] = JX_TRY(central_difference(f, x, h));
    double fac = kFactor;
    for (int j = 1; j <= i; ++j) {
      a[j][i] = (a[j - 1][i] * fac - a[j - 1][i - 1]) / (fac - 1);
      fac *= kFactor;
      // fmax prefers the number when one difference is NaN.
      const double errt = std::fmax(std::fabs(a[j][i] - a[j - 1][i]), std::fabs(a[j][i] - a[j - 1][i - 1]));
      if (errt <= err) {
        ans = a[j][i];
        err = errt;
      }
    }
    if (std::fabs(a[i][i] - a[i - 1][i - 1]) >= 2 * err) break;
  }
  return ans;
}

namespace {

// The first point "as given": the point argument itself, or the first item of
// a list or tuple.
Result<ScriptValue> first_point(const ScriptValue& point) {
  if (!point.is_list() && !point.is_tuple()) return point;
  const ValueVec items = JX_TRY(iterable_items(point));
  if (items.empty()) return index_error();
  return items[0];
}

// f'(x) by a central difference with h = 2^(-10-R) at 2R + 40 bits, rounded
// back to R bits; the precision is put back on every exit.
ScriptResult central_difference_mp(const ScriptValue& f, const ScriptValue& point, uint64_t r) {
  const ScriptValue x = JX_TRY(first_point(point));
  const uint64_t saved = JX_TRY(set_working_precision("workprec", ScriptValue::from_int(static_cast<int64_t>(2 * r + 40))));
  ScriptValue q;
  {
    PrecisionRestore restore(saved);
    // h is made exactly: as a double it would underflow to 0 beyond 1064 bits.
    BigFloat hb(64);
    mpfr_set_ui_2exp(hb.get(), 1, -static_cast<mpfr_exp_t>(10 + r), MPFR_RNDN);
    const ScriptValue h = bigfloat_to_value(std::move(hb));
    const ScriptValue xp = JX_TRY(op_add(x, h));
    const ScriptValue up = JX_TRY(call_function(f, ArgSpan(&xp, 1)));
    const ScriptValue xm = JX_TRY(op_sub(x, h));
    const ScriptValue down = JX_TRY(call_function(f, ArgSpan(&xm, 1)));
    const ScriptValue num = JX_TRY(op_sub(up, down));
    const ScriptValue den = JX_TRY(op_mul(ScriptValue::from_int(2), h));
    q = JX_TRY(op_truediv(num, den));
  }
  const ScriptValue zero = JX_TRY(mpf_new(ScriptValue::from_int(0)));
  return op_add(q, zero);
}

// The exact derivative of an expression function with respect to its first
// variable (a function of no variable is not differentiated), evaluated by an
// expression function of the derivative at the point as given (a list or
// tuple as its items).
ScriptResult expression_derivative(const ExprFunctionEntry& entry, const ScriptValue& point) {
  const SymExpr derivative = entry.names.empty() ? entry.expr : sym_diff(entry.expr, *entry.names[0]);
  const ScriptValue g = JX_TRY(expr_as_function(derivative, entry.names));
  if (point.is_list() || point.is_tuple()) {
    const ValueVec items = JX_TRY(iterable_items(point));
    return call_function(g, items);
  }
  return call_function(g, ArgSpan(&point, 1));
}

}  // namespace

ScriptResult mpmath_diff(ArgSpan args) {
  if (args.size() < 2) return type_error("diff() needs a point");
  const ScriptValue& f = args[0];
  const ScriptValue& point = args[1];
  std::vector<double> points;
  if (point.is_list() || point.is_tuple()) {
    const ValueVec items = JX_TRY(iterable_items(point));
    size_t cursor = 0;
    std::optional<ScriptError> error;
    double x;
    while (next_as_float(items, cursor, x, error)) points.push_back(x);
    if (error) return std::move(*error);
  } else {
    points.push_back(JX_TRY(to_float(point)));
  }
  const uint64_t prec = working_precision();
  if (auto entry = lookup_expr_function(f); entry && entry->names.size() == points.size()) {
    if (prec <= 53) {
      std::vector<uint64_t> orders(points.size(), 0);
      if (!orders.empty()) orders[0] = 1;
      return ScriptValue::from_float(JX_TRY(eval_sym_at(entry->expr, entry->names, points, orders)));
    }
    if (prec > kMaxWorkingPrecision) return precision_limit_error();
    return expression_derivative(*entry, point);
  }
  if (points.size() != 1) {
    return unsupported_error("mpmath.diff of higher order of a function with no expression");
  }
  if (prec > 53) {
    if (prec > kMaxWorkingPrecision) return precision_limit_error();
    return central_difference_mp(f, point, prec);
  }
  return ScriptValue::from_float(JX_TRY(ridders_derivative(f, points[0])));
}

}  // namespace jx
