// jx-probe entries: powers, the builtins over iterables, the numeric builtins
// and methods called by name.
//
//   op_pow              a  b
//   float_pow           x  y                (floats or ints)
//   complex_pow         a  b  c  d          ((a + bi) ** (c + di))
//   bigint_pow          base  n             (integers, n >= 0)
//   rational_pow_i64    r  n                (r: int or Fraction, n: int)
//   int_exponent_of     n                   (an integer)
//   builtin_sorted      iterable  [reverse]               (alias sorted)
//   builtin_min_max     is_max  arg...                    (aliases min, max: arg...)
//   builtin_min_key     iterable  key       key 'len', 'abs', 'neg' or 'str'
//                                           names a function; any other
//                                           literal is passed as it is
//   builtin_sum         iterable  [start]                 (alias sum)
//   builtin_zip         arg...                            (alias zip)
//   builtin_reversed    iterable                          (alias reversed)
//   builtin_enumerate   iterable                          (alias enumerate)
//   builtin_abs / builtin_int / builtin_float  x          (aliases abs, int, float)
//   int_from_float      x
//   attr_real / attr_imag  x
//   math_comb           n  k                              (alias comb)
//   math_fsum           iterable                          (alias fsum)
//   math_atan2          y  x                              (alias atan2)
//   normal_inv_cdf      p
//   normal_quantile     p                   (a float; no range check)
//   call_method         receiver  'name'  arg...
//   call_method_self    receiver  'name'  arg...   -> (result, receiver after)
//   call_pattern_method 'pattern'  'name'  arg...  (receiver re.compile(pattern))
#include <cmath>

#include "jx/builtins.h"
#include "jx/convert.h"
#include "jx/math_module.h"
#include "jx/methods.h"
#include "jx/ops.h"
#include "jx/pow.h"
#include "jx/re.h"
#include "jx/text.h"
#include "jx/utf8.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptValue;

template <class F>
Entry unary(F f) {
  return [f](Args& a) {
    Out out;
    if (!need_args(a, 1, out)) return out;
    return result_out(f(a[0]));
  };
}

template <class F>
Entry binary(F f) {
  return [f](Args& a) {
    Out out;
    if (!need_args(a, 2, out)) return out;
    return result_out(f(a[0], a[1]));
  };
}

bool arg_integer(const Args& a, size_t i, mpz_class& v, Out& out) {
  if (!need_args(a, i + 1, out)) return false;
  if (!a[i].is_integer()) {
    out = misuse("argument " + std::to_string(i + 1) + " must be an int");
    return false;
  }
  v = jx::to_rational(a[i])->num();
  return true;
}

// Key functions for builtin_min_key, named by a str literal.
ScriptValue key_function(const ScriptValue& v) {
  if (!v.is_str()) return v;
  const std::string& n = jx::str_of(v);
  if (n == "len") {
    return jx::new_function([](jx::ArgSpan a) -> jx::ScriptResult {
      if (a.empty() || !a[0].is_str()) return jx::type_error("len() of a str only in the probe");
      return ScriptValue::from_int(static_cast<int64_t>(jx::utf8_length(jx::str_of(a[0]))));
    });
  }
  if (n == "abs") return jx::new_function([](jx::ArgSpan a) { return jx::builtin_abs(a[0]); });
  if (n == "neg") return jx::new_function([](jx::ArgSpan a) { return jx::op_neg(a[0]); });
  if (n == "str") return jx::new_function([](jx::ArgSpan a) -> jx::ScriptResult { return jx::new_str(jx::value_str(a[0])); });
  return v;
}

Out call_method_entry(Args& a, bool show_receiver) {
  Out out;
  std::string name;
  if (!need_args(a, 2, out) || !arg_text(a, 1, name, out)) return out;
  const jx::ArgSpan rest(a.data() + 2, a.size() - 2);
  auto r = jx::call_method(a[0], name, rest);
  if (!r) return error_out(std::move(r.error()));
  if (!show_receiver) return value_out(std::move(r).value());
  return value_out(jx::new_tuple({std::move(r).value(), a[0]}));
}

Entry min_max(bool is_max) {
  return [is_max](Args& a) { return result_out(jx::builtin_min_max(a, is_max)); };
}

Entry sorted_entry() {
  return [](Args& a) {
    Out out;
    if (!need_args(a, 1, out)) return out;
    const bool reverse = a.size() > 1 && jx::truth_value(a[1]);
    return result_out(jx::builtin_sorted(a[0], reverse));
  };
}

Entry sum_entry() {
  return [](Args& a) {
    Out out;
    if (!need_args(a, 1, out)) return out;
    return result_out(a.size() > 1 ? jx::builtin_sum(a[0], a[1]) : jx::builtin_sum(a[0]));
  };
}

Entry zip_entry() {
  return [](Args& a) { return result_out(jx::builtin_zip(a)); };
}

const Registrar reg{
    // Powers.
    {"op_pow", binary(jx::op_pow)},
    {"float_pow",
     [](Args& a) {
       Out out;
       double x, y;
       if (!arg_double(a, 0, x, out) || !arg_double(a, 1, y, out)) return out;
       return result_out(jx::float_pow(x, y));
     }},
    {"complex_pow",
     [](Args& a) {
       Out out;
       double p[4];
       for (size_t i = 0; i < 4; ++i) {
         if (!arg_double(a, i, p[i], out)) return out;
       }
       return result_out(jx::complex_pow(p[0], p[1], p[2], p[3]));
     }},
    {"bigint_pow",
     [](Args& a) {
       Out out;
       mpz_class base;
       uint64_t n;
       if (!arg_integer(a, 0, base, out) || !arg_u64(a, 1, n, out)) return out;
       return result_out(jx::bigint_pow(base, n));
     }},
    {"rational_pow_i64",
     [](Args& a) {
       Out out;
       if (!need_args(a, 2, out)) return out;
       auto r = jx::to_rational(a[0]);
       if (!r) return misuse("argument 1 must be an int or a Fraction");
       if (!a[1].is_int()) return misuse("argument 2 must be an int");
       auto p = jx::rational_pow_i64(*r, a[1].as_int());
       if (!p) return error_out(std::move(p.error()));
       return value_out(jx::fraction_value(std::move(p).value()));
     }},
    {"int_exponent_of",
     [](Args& a) {
       Out out;
       mpz_class n;
       if (!arg_integer(a, 0, n, out)) return out;
       auto r = jx::int_exponent_of(n);
       if (!r) return error_out(std::move(r.error()));
       return value_out(ScriptValue::from_int(*r));
     }},
    // Builtins over iterables.
    {"builtin_sorted", sorted_entry()},
    {"sorted", sorted_entry()},
    {"builtin_min_max",
     [](Args& a) {
       Out out;
       if (!need_args(a, 1, out)) return out;
       if (!a[0].is_bool()) return misuse("argument 1 must be the max flag (a bool)");
       return result_out(jx::builtin_min_max(jx::ArgSpan(a.data() + 1, a.size() - 1), a[0].as_bool()));
     }},
    {"min", min_max(false)},
    {"max", min_max(true)},
    {"builtin_min_key",
     [](Args& a) {
       Out out;
       if (!need_args(a, 2, out)) return out;
       return result_out(jx::builtin_min_key(a[0], key_function(a[1])));
     }},
    {"builtin_sum", sum_entry()},
    {"sum", sum_entry()},
    {"builtin_zip", zip_entry()},
    {"zip", zip_entry()},
    {"builtin_reversed", unary(jx::builtin_reversed)},
    {"reversed", unary(jx::builtin_reversed)},
    {"builtin_enumerate", unary(jx::builtin_enumerate)},
    {"enumerate", unary(jx::builtin_enumerate)},
    // Numeric builtins.
    {"builtin_abs", unary(jx::builtin_abs)},
    {"abs", unary(jx::builtin_abs)},
    {"builtin_int", unary(jx::builtin_int)},
    {"int", unary(jx::builtin_int)},
    {"builtin_float", unary(jx::builtin_float)},
    {"float", unary(jx::builtin_float)},
    {"int_from_float",
     [](Args& a) {
       Out out;
       double x;
       if (!arg_double(a, 0, x, out)) return out;
       return result_out(jx::int_from_float(x));
     }},
    {"attr_real", unary(jx::attr_real)},
    {"attr_imag", unary(jx::attr_imag)},
    {"math_comb", binary(jx::math_comb)},
    {"comb", binary(jx::math_comb)},
    {"math_fsum", unary(jx::math_fsum)},
    {"fsum", unary(jx::math_fsum)},
    {"math_atan2", binary(jx::math_atan2)},
    {"atan2", binary(jx::math_atan2)},
    {"normal_inv_cdf", unary(jx::normal_inv_cdf)},
    {"normal_quantile",
     [](Args& a) {
       Out out;
       double p;
       if (!arg_double(a, 0, p, out)) return out;
       return value_out(ScriptValue::from_float(jx::normal_quantile(p)));
     }},
    // Methods.
    {"call_method", [](Args& a) { return call_method_entry(a, false); }},
    {"call_method_self", [](Args& a) { return call_method_entry(a, true); }},
    {"call_pattern_method",
     [](Args& a) {
       Out out;
       std::string text;
       if (!arg_text(a, 0, text, out)) return out;
       auto p = jx::re_compile(text);
       if (!p) return error_out(std::move(p.error()));
       a[0] = jx::pattern_value(p.value());
       return call_method_entry(a, false);
     }},
};

}  // namespace

}  // namespace probe
