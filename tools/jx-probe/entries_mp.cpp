// jx-probe entries: the multi-precision module.
//
//   mpmath                 'name'  arg...        -> mpmath.name(arg...)
//   set_working_precision  'name'  value         -> (previous, new) bits; the
//                                                   precision is put back after
//   dps_to_bits            d                     -> int
//   mpf_new                x                     -> mpmath.mpf(x)
//   mp_exp, mp_sin, mp_cos x  bits               -> the BigFloat at `bits`
//   mp_sin_cos_fast        x  bits  which        -> the BigFloat, or None (not
//                                                   handled); which 0 sin, 1 cos
//   call_float_function    f  x                  -> float
//   ridders_derivative     f  x                  -> float
//   gauss_kronrod_15       f  a  b               -> (value, error estimate)
//   quad_infinite_interval f  a  b               -> (value, error estimate)
//   regularized_gamma_pq   a  x                  -> (P, Q)
//   orthogonal_poly_value  'legendre'|'chebyt'  n  x   -> float
//
// Precision: a line prefixed with "@prec=N<TAB>" runs at a working precision
// of N bits, put back after the line; without it the thread stays at 53 bits
// and the module answers in doubles. mpf results (alone or inside a list) are
// printed with all their digits, mpf('1.644934066848226436472415166646025189219'),
// where value_repr would show only the nearest double.
// Function arguments are written fn('sin'), fn('mpmath.polyval', [1, 0, -2]),
// fn('pow', 3), ... (see literal.h).
//
// Examples:
//   mpmath<TAB>'zeta'<TAB>2                       ok<TAB>1.6449340668482264
//   @prec=113<TAB>mpmath<TAB>'exp'<TAB>1          ok<TAB>mpf('2.71828182845904523536028747135266')
//   mpmath<TAB>'quad'<TAB>fn('exp')<TAB>[0, 1]    ok<TAB>1.718281828459045
//   mpmath<TAB>'findroot'<TAB>fn('mpmath.polyval', [1, 0, -2])<TAB>[0, 2]
#include <cmath>

#include "jx/float_cast.h"
#include "jx/mp_fixed.h"
#include "jx/mpmath.h"
#include "jx/text.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptValue;

// The significant digits of a BigFloat, enough to read it back exactly.
std::string bigfloat_digits(const jx::BigFloat& x) {
  if (x.is_nan()) return "nan";
  if (x.is_inf()) return x.sign() > 0 ? "+inf" : "-inf";
  const double decimals = std::ceil(static_cast<double>(x.precision()) * 0.30102999566398120);
  const int digits = jx::saturating_cast<int>(decimals) + 1;
  char* buf = nullptr;
  mpfr_asprintf(&buf, "%.*Rg", digits, x.get());
  std::string s = buf;
  mpfr_free_str(buf);
  return s;
}

// repr, with every mpf (alone or inside a list) printed in full.
std::string full_repr(const ScriptValue& v) {
  if (v.is_mpf()) return "mpf('" + bigfloat_digits(jx::mpf_of(v)) + "')";
  if (v.is_list()) {
    std::string s = "[";
    const auto& items = jx::seq_of(v);
    for (size_t i = 0; i < items.size(); ++i) {
      if (i) s += ", ";
      s += full_repr(items[i]);
    }
    return s + "]";
  }
  return jx::value_repr(v);
}

Out full_out(jx::ScriptResult r) {
  if (!r) return error_out(std::move(r.error()));
  return text_out(full_repr(r.value()));
}

Out double_out(jx::Result<double> r) {
  if (!r) return error_out(std::move(r.error()));
  return value_out(ScriptValue::from_float(*r));
}

Out quad_out(jx::Result<jx::QuadValue> r) {
  if (!r) return error_out(std::move(r.error()));
  const auto& q = r.value();
  const ScriptValue v = q.value.im == 0 ? ScriptValue::from_float(q.value.re)
                                        : ScriptValue::from_complex(q.value.re, q.value.im);
  return value_out(jx::new_tuple({v, ScriptValue::from_float(q.error)}));
}

bool arg_bigfloat(const Args& a, size_t i, jx::BigFloat& x, Out& out) {
  if (!need_args(a, i + 1, out)) return false;
  auto b = jx::value_to_bigfloat(a[i]);
  if (!b) {
    out = misuse("argument " + std::to_string(i + 1) + " must be a number");
    return false;
  }
  x = std::move(*b);
  return true;
}

// x bits -> the BigFloat of f(x, bits).
Entry kernel(jx::BigFloat (*f)(const jx::BigFloat&, uint64_t)) {
  return [f](Args& a) {
    Out out;
    jx::BigFloat x;
    uint64_t bits;
    if (!arg_bigfloat(a, 0, x, out) || !arg_u64(a, 1, bits, out)) return out;
    if (bits == 0 || bits > jx::kMaxWorkingPrecision) return misuse("bits must be 1..2097152");
    return text_out(bigfloat_digits(f(x, bits)));
  };
}

const Registrar reg{
    {"mpmath",
     [](Args& a) {
       Out out;
       std::string name;
       if (!arg_text(a, 0, name, out) || !need_args(a, 2, out)) return out;
       return full_out(jx::call_mpmath_function(name, jx::ArgSpan(a).subspan(1)));
     }},
    {"set_working_precision",
     [](Args& a) {
       Out out;
       std::string name;
       if (!arg_text(a, 0, name, out) || !need_args(a, 2, out)) return out;
       const uint64_t before = jx::working_precision();
       auto r = jx::set_working_precision(name, a[1]);
       const uint64_t now = jx::working_precision();
       jx::set_precision_bits(before);
       if (!r) return error_out(std::move(r.error()));
       return value_out(jx::new_tuple({ScriptValue::from_int(static_cast<int64_t>(*r)),
                                       ScriptValue::from_int(static_cast<int64_t>(now))}));
     }},
    {"dps_to_bits",
     [](Args& a) {
       Out out;
       double d;
       if (!arg_double(a, 0, d, out)) return out;
       return value_out(ScriptValue::from_int(static_cast<int64_t>(std::min<uint64_t>(jx::dps_to_bits(d), INT64_MAX))));
     }},
    {"mpf_new",
     [](Args& a) {
       Out out;
       if (!need_args(a, 1, out)) return out;
       return full_out(jx::mpf_new(a[0]));
     }},
    {"mp_exp", kernel(jx::mp_exp)},
    {"mp_sin", kernel(jx::mp_sin)},
    {"mp_cos", kernel(jx::mp_cos)},
    {"mp_sin_cos_fast",
     [](Args& a) {
       Out out;
       jx::BigFloat x;
       uint64_t bits, which;
       if (!arg_bigfloat(a, 0, x, out) || !arg_u64(a, 1, bits, out) || !arg_u64(a, 2, which, out)) return out;
       if (bits == 0 || bits > jx::kMaxWorkingPrecision || which > 1) return misuse("bits 1..2097152, which 0 or 1");
       auto r = jx::mp_sin_cos_fast(x, bits, which == 0 ? jx::SinCos::Sin : jx::SinCos::Cos);
       return r ? text_out(bigfloat_digits(*r)) : value_out(ScriptValue());
     }},
    {"call_float_function",
     [](Args& a) {
       Out out;
       double x;
       if (!need_args(a, 2, out) || !arg_double(a, 1, x, out)) return out;
       return double_out(jx::call_float_function(a[0], x));
     }},
    {"ridders_derivative",
     [](Args& a) {
       Out out;
       double x;
       if (!need_args(a, 2, out) || !arg_double(a, 1, x, out)) return out;
       return double_out(jx::ridders_derivative(a[0], x));
     }},
    {"gauss_kronrod_15",
     [](Args& a) {
       Out out;
       double lo, hi;
       if (!need_args(a, 3, out) || !arg_double(a, 1, lo, out) || !arg_double(a, 2, hi, out)) return out;
       const ScriptValue f = a[0];
       return quad_out(jx::gauss_kronrod_15([&f](double x) { return jx::call_at_point(f, x); }, lo, hi));
     }},
    {"quad_infinite_interval",
     [](Args& a) {
       Out out;
       double lo, hi;
       if (!need_args(a, 3, out) || !arg_double(a, 1, lo, out) || !arg_double(a, 2, hi, out)) return out;
       return quad_out(jx::quad_infinite_interval(a[0], lo, hi));
     }},
    {"regularized_gamma_pq",
     [](Args& a) {
       Out out;
       double s, x;
       if (!arg_double(a, 0, s, out) || !arg_double(a, 1, x, out)) return out;
       const auto [p, q] = jx::regularized_gamma_pq(s, x);
       return value_out(jx::new_tuple({ScriptValue::from_float(p), ScriptValue::from_float(q)}));
     }},
    {"orthogonal_poly_value",
     [](Args& a) {
       Out out;
       std::string kind;
       uint64_t n;
       double x;
       if (!arg_text(a, 0, kind, out) || !arg_u64(a, 1, n, out) || !arg_double(a, 2, x, out)) return out;
       if ((kind != "legendre" && kind != "chebyt") || n > 5000 || !std::isfinite(x)) {
         return misuse("'legendre' or 'chebyt', n <= 5000, finite x");
       }
       auto q = jx::fraction_from_float(x);
       const auto k = kind == "legendre" ? jx::OrthogonalKind::Legendre : jx::OrthogonalKind::Chebyshev;
       return value_out(ScriptValue::from_float(jx::orthogonal_poly_value(k, static_cast<uint32_t>(n), *q)));
     }},
};

}  // namespace

}  // namespace probe
