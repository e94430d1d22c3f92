// Complex evaluation of expression trees, its kernels and the real Lambert W.
//
// [SECTION] Complex kernels
// [SECTION] Lambert W
// [SECTION] eval_complex
#include <cmath>
#include <limits>

#include "jx/expr_eval.h"
#include "jx/f64.h"

namespace jx {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHalfPi = 1.5707963267948966;

}  // namespace

// [SECTION] Complex kernels

Complex expr_mul(Complex x, Complex y) {
  const double a = x.real(), b = x.imag(), c = y.real(), d = y.imag();
  if (b == 0.0 && d == 0.0) return {a * c, 0.0};
  return {a * c - b * d, a * d + b * c};
}

// glibc's hypot scales and splits the squares exactly: no overflow or
// underflow, correctly rounded in practice.
double expr_abs(Complex z) { return std::hypot(z.real(), z.imag()); }

Complex expr_exp(Complex z) {
  const double a = z.real(), b = z.imag();
  if (b == 0.0) return {exp_f64(a), 0.0};
  const double m = exp_f64(a);
  return {m * std::cos(b), m * std::sin(b)};
}

Complex expr_log(Complex z) {
  const double a = z.real(), b = z.imag();
  if (a > 0.0 && b == 0.0) return {log_f64(a), 0.0};
  return {log_f64(expr_abs(z)), std::atan2(b, a)};
}

Complex expr_sin(Complex z) {
  const double a = z.real(), b = z.imag();
  if (b == 0.0) return {std::sin(a), 0.0};
  return {std::sin(a) * cosh_f64(b), std::cos(a) * sinh_f64(b)};
}

Complex expr_cos(Complex z) {
  const double a = z.real(), b = z.imag();
  if (b == 0.0) return {std::cos(a), 0.0};
  return {std::cos(a) * cosh_f64(b), -(std::sin(a) * sinh_f64(b))};
}

Complex expr_pow(Complex base, Complex exponent) {
  const double a = base.real(), b = base.imag(), c = exponent.real(), d = exponent.imag();
  if (b == 0.0 && d == 0.0) {
    if (a > 0.0 || c == std::trunc(c)) return {pow_f64(a, c), 0.0};
    if (a == 0.0) return {c > 0.0 ? 0.0 : kInf, 0.0};
    // a negative (or NaN) base under a non-integer exponent: through the log
  } else if (b == 0.0 && a == 0.0) {
    // zero base, complex exponent (d != 0 here)
    return {c > 0.0 ? 0.0 : kNaN, 0.0};
  }
  const Complex l = expr_log(base);
  const double lr = l.real(), li = l.imag();
  if (d == 0.0 && li == 0.0) return {exp_f64(c * lr), 0.0};
  const double m = exp_f64(c * lr - d * li);
  const double t = lr * d + c * li;
  if (t == 0.0) return {m, 0.0};
  return {m * std::cos(t), m * std::sin(t)};
}

namespace {

// s = (1 - z^2)^(1/2) and l = log(iz + s), shared by asin and acos.
Complex asin_log(Complex z) {
  const Complex z2 = expr_mul(z, z);
  const Complex w{1.0 - z2.real(), 0.0 - z2.imag()};
  const Complex s = expr_pow(w, {0.5, 0.0});
  return expr_log({s.real() - z.imag(), s.imag() + z.real()});
}

}  // namespace

Complex expr_asin(Complex z) {
  if (z.imag() == 0.0 && std::fabs(z.real()) <= 1.0) return {std::asin(z.real()), 0.0};
  const Complex l = asin_log(z);
  return {l.imag(), -l.real()};
}

Complex expr_acos(Complex z) {
  if (z.imag() == 0.0 && std::fabs(z.real()) <= 1.0) return {std::acos(z.real()), 0.0};
  const Complex l = asin_log(z);
  return {kHalfPi - l.imag(), l.real()};
}

// [SECTION] Lambert W

namespace {

// W near the branch point -1/e in powers of y = +-sqrt(2 (1 + e x)).
double branch_series(double y) {
  const double y2 = y * y;
  return -1.0 + y - y2 / 3.0 + 0.1527777777777778 * (y2 * y) - 0.07962962962962963 * (y2 * y2);
}

}  // namespace

Result<double, std::string> lambert_w_real(double x, bool lower) {
  if (std::isnan(x)) return std::string("LambertW of NaN");
  // 1 + e x with e split in two, so that q keeps its digits near -1/e.
  const double q = 2.718281828459045 * x + 1.0 + 1.4456468917292502e-16 * x;
  if (q < 0.0) {
    if (q >= -1.7763568394002505e-15) return -1.0;  // within 2^-49: the branch point
    return std::string("LambertW below -1/e has no real value");
  }
  if (lower && x >= 0.0)
    return std::string("the lower branch of LambertW is real only for -1/e <= x < 0");
  if (x == 0.0) return 0.0;
  if (std::isinf(x)) return kInf;
  const double p = std::sqrt(2.0 * q);
  double w;
  if (lower) {
    if (p < 0.001) return branch_series(-p);
    if (p < 0.5) {
      w = branch_series(-p);
    } else {
      const double l1 = log_f64(-x), l2 = log_f64(-l1);
      w = l1 - l2 + l2 / l1;
    }
  } else {
    if (p < 0.001) return branch_series(p);
    if (p < 0.5) {
      w = branch_series(p);
    } else if (x < 3.0) {
      w = log_f64(1.0 + x);
    } else {
      const double l1 = log_f64(x), l2 = log_f64(l1);
      w = l1 - l2 + l2 / l1;
    }
  }
  for (int i = 0; i < 64; ++i) {
    const double e = exp_f64(w);
    const double f = w * e - x;
    const double d = e * (w + 1.0) - (w + 2.0) * f / (2.0 * (w + 1.0));
    if (d == 0.0 || !std::isfinite(d)) break;
    const double step = f / d;
    w -= step;
    if (std::fabs(step) <= (std::fabs(w) + 1.0) * 8.881784197001252e-16) return w;
  }
  if (std::isfinite(w) && std::fabs(exp_f64(w) * w - x) <= std::fmax(std::fabs(x), 1e-300) * 1e-13)
    return w;
  return std::string("LambertW did not converge");
}

// [SECTION] eval_complex

namespace {

// An exponent node that is the rational 1/3 or -1/3, read exactly.
bool is_cube_root_exponent(const ExprNode& e) {
  return e.kind == ExprKind::Rational && e.b == 3.0 && (e.a == 1.0 || e.a == -1.0);
}

ExprValue eval_power(const ExprNode& node, const ExprBindings& bindings) {
  const ExprNode& exponent = node.children[1];
  const Complex base = JX_TRY(eval_complex(node.children[0], bindings));
  if (is_cube_root_exponent(exponent)) {
    if (base.imag() == 0.0 && base.real() >= 0.0) {
      const double r = std::cbrt(base.real());
      return Complex{exponent.a == 1.0 ? r : 1.0 / r, 0.0};
    }
    return expr_pow(base, {exponent.a / 3.0, 0.0});
  }
  const Complex t = JX_TRY(eval_complex(exponent, bindings));
  return expr_pow(base, t);
}

ExprValue eval_function(const ExprNode& node, const ExprBindings& bindings) {
  if (node.children.empty()) {
    // The reader accepts an empty argument list; nothing can be computed.
    return std::string(expr_function_name(node.function)) + " without an argument";
  }
  const ExprNode& arg = node.children[0];
  if (node.function == ExprFunction::Log && arg.kind == ExprKind::Power) {
    // log(b^t) = t ln b keeps its digits where b^t itself would overflow.
    const Complex b = JX_TRY(eval_complex(arg.children[0], bindings));
    const Complex t = JX_TRY(eval_complex(arg.children[1], bindings));
    if (b.imag() == 0.0 && b.real() > 0.0 && t.imag() == 0.0)
      return Complex{t.real() * log_f64(b.real()), 0.0};
    return expr_log(expr_pow(b, t));
  }
  const Complex z = JX_TRY(eval_complex(arg, bindings));
  const double a = z.real(), b = z.imag();
  switch (node.function) {
    case ExprFunction::Sin:
      return expr_sin(z);
    case ExprFunction::Cos:
      return expr_cos(z);
    case ExprFunction::Tan: {
      const Complex s = expr_sin(z), c = expr_cos(z);
      const Complex n = expr_mul(s, std::conj(c));
      const double d = c.real() * c.real() + c.imag() * c.imag();
      return Complex{n.real() / d, n.imag() / d};
    }
    case ExprFunction::Asin:
      return expr_asin(z);
    case ExprFunction::Acos:
      return expr_acos(z);
    case ExprFunction::Atan:
      if (b != 0.0) return std::string("complex atan");
      return Complex{std::atan(a), 0.0};
    case ExprFunction::Exp:
      return expr_exp(z);
    case ExprFunction::Expm1: {
      if (b == 0.0) return Complex{expm1_f64(a), 0.0};
      const Complex e = expr_exp(z);
      return Complex{e.real() - 1.0, e.imag()};
    }
    case ExprFunction::Log:
      return expr_log(z);
    case ExprFunction::Log1p:
      if (a > -1.0 && b == 0.0) return Complex{std::log1p(a), 0.0};
      return expr_log({a + 1.0, b});
    case ExprFunction::Abs:
      return Complex{expr_abs(z), 0.0};
    // The hyperbolic functions take the real part only.
    case ExprFunction::Sinh:
      return Complex{sinh_f64(a), 0.0};
    case ExprFunction::Cosh:
      return Complex{cosh_f64(a), 0.0};
    case ExprFunction::Tanh:
      return Complex{tanh_f64(a), 0.0};
    case ExprFunction::LambertW:
    case ExprFunction::LambertWLower: {
      if (std::fabs(b) > 1e-12 * std::fmax(std::fabs(a), 1.0))
        return std::string("LambertW of a complex number");
      const double w = JX_TRY(lambert_w_real(a, node.function == ExprFunction::LambertWLower));
      return Complex{w, 0.0};
    }
  }
  return std::string("unknown expression node");  // not reached: every code is handled
}

}  // namespace

ExprValue eval_complex(const ExprNode& node, const ExprBindings& bindings) {
  switch (node.kind) {
    case ExprKind::Number:
      return Complex{node.a, 0.0};
    case ExprKind::Rational:
      return Complex{node.a / node.b, 0.0};
    case ExprKind::Complex:
      return Complex{node.a, node.b};
    case ExprKind::Symbol: {
      const auto it = bindings.find(node.name);
      if (it == bindings.end()) return "no value for " + node.name;
      return Complex{it->second, 0.0};
    }
    case ExprKind::Sum: {
      Complex s{0.0, 0.0};
      for (const ExprNode& t : node.children) s += JX_TRY(eval_complex(t, bindings));
      return s;
    }
    case ExprKind::Product: {
      Complex p{1.0, 0.0};
      for (const ExprNode& f : node.children) p = expr_mul(p, JX_TRY(eval_complex(f, bindings)));
      return p;
    }
    case ExprKind::Power:
      // A power read from JSON always has its base and exponent; a node built
      // by hand with fewer children is refused rather than read past its end.
      if (node.children.size() < 2) return std::string("bad power");
      return eval_power(node, bindings);
    case ExprKind::Function:
      return eval_function(node, bindings);
  }
  return std::string("unknown expression node");
}

}  // namespace jx
