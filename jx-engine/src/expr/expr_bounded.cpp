// Evaluation with an absolute error bound, propagated node by node.
//
// The bound is a first-order estimate of the accumulated rounding error, not
// a proof: every leaf starts at one unit of 2^-52 of its size, every
// operation adds its own rounding and passes on its operands' bounds scaled
// by its derivative. The result checks use it to tell certain digits from
// noise.
#include <cmath>
#include <limits>

#include "jx/expr_eval.h"
#include "jx/f64.h"

namespace jx {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kU = 2.220446049250313e-16;                 // 2^-52
constexpr double kFunctionRounding = 4.440892098500626e-16;  // 2^-51
constexpr double kTiny = 2.2250738585072014e-308;            // 2^-1022
constexpr double kTwoE = 5.43656365691809;

ExprBounded leaf(Complex v) { return BoundedValue{v, expr_abs(v) * kU}; }

ExprBounded bounded_sum(const ExprNode& node, const ExprBindings& bindings) {
  Complex v{0.0, 0.0};
  double bounds = 0.0, moduli = 0.0;
  for (const ExprNode& t : node.children) {
    const BoundedValue x = JX_TRY(eval_bounded(t, bindings));
    v += x.value;
    bounds += x.bound;
    moduli += expr_abs(x.value);
  }
  return BoundedValue{v, bounds + kU * moduli};
}

ExprBounded bounded_product(const ExprNode& node, const ExprBindings& bindings) {
  std::vector<BoundedValue> factors;
  factors.reserve(node.children.size());
  for (const ExprNode& f : node.children) factors.push_back(JX_TRY(eval_bounded(f, bindings)));
  Complex v{1.0, 0.0};
  for (const BoundedValue& f : factors) v = expr_mul(v, f.value);
  double relative = 0.0, absolute = 0.0;
  for (size_t i = 0; i < factors.size(); ++i) {
    const double m = expr_abs(factors[i].value);
    if (m > 0.0) {
      relative += factors[i].bound / m;
      continue;
    }
    // A zero (or NaN) factor has no relative bound: its absolute bound is
    // scaled by the others' moduli. (Rare, so the product is redone here.)
    double others = 1.0;
    for (size_t j = 0; j < factors.size(); ++j)
      if (j != i) others *= expr_abs(factors[j].value);
    absolute += factors[i].bound * others;
  }
  return BoundedValue{v, absolute + (relative + kU) * expr_abs(v)};
}

ExprBounded bounded_power(const ExprNode& node, const ExprBindings& bindings) {
  if (node.children.size() < 2) return std::string("bad power");
  const BoundedValue b = JX_TRY(eval_bounded(node.children[0], bindings));
  const BoundedValue t = JX_TRY(eval_bounded(node.children[1], bindings));
  const Complex v = expr_pow(b.value, t.value);
  const double mb = expr_abs(b.value), mv = expr_abs(v);
  // A base that may be zero under a negative exponent: no bound at all.
  if (t.value.real() < 0.0 && b.bound >= mb) return BoundedValue{v, kInf};
  double e = mv * kU;
  if (mb > 0.0) {
    e += (t.bound * std::fabs(log_f64(mb)) + b.bound * expr_abs(t.value) / mb) * mv;
  } else if (mb == 0.0 && b.bound > 0.0) {
    e += pow_f64(b.bound, std::fmax(t.value.real(), 0.0));
  }
  return BoundedValue{v, e};
}

// The smaller of the linear bound and the square-root bound of a function
// whose derivative is infinite at a point (asin, acos at +-1, W at -1/e).
double capped(double linear, double root) {
  return std::isnan(root) ? linear : std::fmin(linear, root);
}

ExprBounded bounded_function(const ExprNode& node, const ExprBindings& bindings) {
  if (node.children.empty())
    return std::string(expr_function_name(node.function)) + " without an argument";
  const BoundedValue x = JX_TRY(eval_bounded(node.children[0], bindings));
  // FIXME-OPT: the argument is evaluated a second time here, so nested
  // functions cost the square of their depth. The value must be eval_complex's
  // (the cube-root and log-of-power rules apply to it, not to x), and pack
  // trees are a few levels deep.
  const Complex v = JX_TRY(eval_complex(node, bindings));
  const double ex = x.bound, xr = x.value.real(), mv = expr_abs(v);
  double e = 0.0;
  switch (node.function) {
    case ExprFunction::Sin:
    case ExprFunction::Cos:
    case ExprFunction::Abs:
    case ExprFunction::Tanh:
      e = ex;
      break;
    case ExprFunction::Tan:
      e = ex * (1.0 + mv * mv);
      break;
    case ExprFunction::Asin:
    case ExprFunction::Acos: {
      const double f = 1.0 / std::fmax(std::sqrt(std::fabs(1.0 - xr * xr)), kTiny);
      e = capped(ex * f, std::sqrt(2.0 * ex));
      break;
    }
    case ExprFunction::Atan:
      e = ex * (1.0 / (1.0 + xr * xr));
      break;
    case ExprFunction::Exp:
      e = ex * mv;
      break;
    case ExprFunction::Expm1:
      e = ex * std::fmax(mv + 1.0, exp_f64(xr));
      break;  // fmax skips a NaN exp
    case ExprFunction::Log:
      e = ex * (1.0 / expr_abs(x.value));
      break;
    case ExprFunction::Log1p:
      e = ex * (1.0 / std::fmax(std::fabs(xr + 1.0), kTiny));
      break;
    case ExprFunction::Sinh:
    case ExprFunction::Cosh:
      e = ex * cosh_f64(xr);
      break;
    case ExprFunction::LambertW:
    case ExprFunction::LambertWLower: {
      const double w = v.real();
      const double f = 1.0 / std::fmax(std::fabs((w + 1.0) * exp_f64(w)), kTiny);
      e = capped(ex * f, std::sqrt(kTwoE * ex));
      break;
    }
  }
  return BoundedValue{v, e + mv * kFunctionRounding};
}

}  // namespace

ExprBounded eval_bounded(const ExprNode& node, const ExprBindings& bindings) {
  switch (node.kind) {
    case ExprKind::Number:
      return BoundedValue{{node.a, 0.0}, std::fabs(node.a) * kU};
    case ExprKind::Rational: {
      const double r = node.a / node.b;
      return BoundedValue{{r, 0.0}, std::fabs(r) * kU};
    }
    case ExprKind::Complex:
      return leaf({node.a, node.b});
    case ExprKind::Symbol: {
      const auto it = bindings.find(node.name);
      if (it == bindings.end()) return "no value for " + node.name;
      return BoundedValue{{it->second, 0.0}, std::fabs(it->second) * kU};
    }
    case ExprKind::Sum:
      return bounded_sum(node, bindings);
    case ExprKind::Product:
      return bounded_product(node, bindings);
    case ExprKind::Power:
      return bounded_power(node, bindings);
    case ExprKind::Function:
      return bounded_function(node, bindings);
  }
  return std::string("unknown expression node");
}

}  // namespace jx
