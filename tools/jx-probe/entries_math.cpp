// jx-probe entries: the math and cmath modules, format() and its engines.
//
//   call_math_function     'name'  x                 -> math.name(x)
//   call_cmath_function    'name'  z                 -> cmath.name(z)
//   math_hypot             x  y                      -> float
//   math_gamma             x                         -> float (Lanczos gamma)
//   math_lgamma            x                         -> float
//   format_value           value  'spec'             -> str
//   parse_format_spec      'spec'                    -> dict of the fields, or None
//   format_int_spec        int  'spec'               -> str, err Value, or None
//                                                       (no integer presentation)
//   format_with_spec       x  'spec'                 -> str
//   format_fraction_fixed  Fraction  'spec'          -> str, or None (not handled)
//   pad_formatted          'spec'  'sign'  'prefix'  'body'  'align'   -> str
//   format_fixed           x  precision  grouping    -> str
//   group_thousands        'text'                    -> str
//   repeat_char            'c'  n                    -> str
//   exp_f64, expm1_f64, log_f64, log2_f64, sinh_f64, cosh_f64, tanh_f64   x
//   pow_f64                x  y                      -> float (the double kernels)
//
// Example:
//   format_value<TAB>0.30000000000000004<TAB>'.12g'   ->   ok<TAB>'0.3'
#include "jx/convert.h"
#include "jx/f64.h"
#include "jx/format.h"
#include "jx/math_module.h"
#include "jx/utf8.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptValue;

// Passes a failed Result on as an error, and otherwise wraps the double as a float value.
Out double_out(jx::Result<double> r) {
  if (!r) return error_out(std::move(r.error()));
  return value_out(ScriptValue::from_float(*r));
}

ScriptValue str_value(std::string s) { return jx::new_str(std::move(s)); }

// Exposes a parsed FormatSpec as a dict keyed by field name.
ScriptValue spec_dict(const jx::FormatSpec& f) {
  auto text = [](std::string_view s) { return jx::new_str(s); };
  std::string fill;
  // fill holds a code point, which is UTF-8 encoded here so that a non-ASCII fill comes back as
  // one str character.
  jx::utf8_append(fill, f.fill);
  // A zero align or grouping character, and an absent precision, show as None. The u64 precision
  // goes through a big integer to become a script int.
  return jx::new_dict({
      {text("fill"), str_value(fill)},
      {text("align"), f.align ? str_value(std::string(1, f.align)) : ScriptValue()},
      {text("sign"), str_value(std::string(1, f.sign))},
      {text("alternate"), ScriptValue::from_bool(f.alternate)},
      {text("zero"), ScriptValue::from_bool(f.zero)},
      {text("width"), ScriptValue::from_int(f.width)},
      {text("grouping"), f.grouping ? str_value(std::string(1, f.grouping)) : ScriptValue()},
      {text("precision"), f.precision ? jx::int_from_bigint(jx::bigint_from_u64(*f.precision)) : ScriptValue()},
      {text("type"), str_value(f.type)},
  });
}

// Wraps a plain double function as an entry that reads one float argument and returns its result
// unchanged, with no error path.
Entry kernel(double (*f)(double)) {
  return [f](Args& a) {
    Out out;
    double x;
    if (!arg_double(a, 0, x, out)) return out;
    return value_out(ScriptValue::from_float(f(x)));
  };
}

const Registrar kernels{
    {"exp_f64", kernel(jx::exp_f64)},     {"expm1_f64", kernel(jx::expm1_f64)}, {"log_f64", kernel(jx::log_f64)},
    {"log2_f64", kernel(jx::log2_f64)},   {"sinh_f64", kernel(jx::sinh_f64)},   {"cosh_f64", kernel(jx::cosh_f64)},
    {"tanh_f64", kernel(jx::tanh_f64)},
    {"pow_f64",
     [](Args& a) {
       Out out;
       double x, y;
       if (!arg_double(a, 0, x, out) || !arg_double(a, 1, y, out)) return out;
       return value_out(ScriptValue::from_float(jx::pow_f64(x, y)));
     }},
};

const Registrar reg{
    {"call_math_function",
     [](Args& a) {
       Out out;
       std::string name;
       // The name is argument 1 and the value argument 2, which need_args requires to be present.
       if (!arg_text(a, 0, name, out) || !need_args(a, 2, out)) return out;
       return result_out(jx::call_math_function(name, a[1]));
     }},
    {"call_cmath_function",
     [](Args& a) {
       Out out;
       std::string name;
       if (!arg_text(a, 0, name, out) || !need_args(a, 2, out)) return out;
       return result_out(jx::call_cmath_function(name, a[1]));
     }},
    {"math_hypot",
     [](Args& a) {
       Out out;
       if (!need_args(a, 2, out)) return out;
       return result_out(jx::math_hypot(a[0], a[1]));
     }},
    {"math_gamma",
     [](Args& a) {
       Out out;
       double x;
       if (!arg_double(a, 0, x, out)) return out;
       return double_out(jx::math_gamma(x));
     }},
    {"math_lgamma",
     [](Args& a) {
       Out out;
       double x;
       if (!arg_double(a, 0, x, out)) return out;
       return double_out(jx::math_lgamma(x));
     }},
    {"format_value",
     [](Args& a) {
       Out out;
       std::string spec;
       if (!need_args(a, 2, out) || !arg_text(a, 1, spec, out)) return out;
       return result_out(jx::format_value(a[0], spec));
     }},
    {"parse_format_spec",
     [](Args& a) {
       Out out;
       std::string spec;
       if (!arg_text(a, 0, spec, out)) return out;
       auto f = jx::parse_format_spec(spec);
       return value_out(f ? spec_dict(*f) : ScriptValue());
     }},
    {"format_int_spec",
     [](Args& a) {
       Out out;
       std::string spec;
       if (!need_args(a, 2, out) || !arg_text(a, 1, spec, out)) return out;
       auto q = jx::to_rational(a[0]);
       // A bool is rejected explicitly even though it would otherwise pass as an integer.
       if (!q || !q->is_integer() || a[0].is_bool()) return misuse("argument 1 must be an int");
       jx::IntFormat f = jx::format_int_spec(q->num(), spec);
       // Text returns the formatted string and Failure becomes a ValueError. Any other kind means
       // the spec has no integer presentation and returns None.
       switch (f.kind) {
         case jx::IntFormat::Kind::Text: return value_out(str_value(std::move(f.text)));
         case jx::IntFormat::Kind::Failure: return error_out(jx::value_error(std::move(f.text)));
         default: return value_out(ScriptValue());
       }
     }},
    {"format_with_spec",
     [](Args& a) {
       Out out;
       double x;
       std::string spec;
       if (!arg_double(a, 0, x, out) || !arg_text(a, 1, spec, out)) return out;
       return value_out(str_value(jx::format_with_spec(x, spec)));
     }},
    {"format_fraction_fixed",
     [](Args& a) {
       Out out;
       std::string spec;
       if (!need_args(a, 2, out) || !arg_text(a, 1, spec, out)) return out;
       auto q = jx::to_rational(a[0]);
       if (!q) return misuse("argument 1 must be a Fraction or an int");
       auto t = jx::format_fraction_fixed(*q, spec);
       // None means format_fraction_fixed did not handle this spec.
       return value_out(t ? str_value(std::move(*t)) : ScriptValue());
     }},
    {"pad_formatted",
     [](Args& a) {
       Out out;
       std::string spec, sign, prefix, body, align;
       if (!arg_text(a, 0, spec, out) || !arg_text(a, 1, sign, out) || !arg_text(a, 2, prefix, out) ||
           !arg_text(a, 3, body, out) || !arg_text(a, 4, align, out)) {
         return out;
       }
       // The spec must parse, and align must be exactly one byte, before pad_formatted sees them.
       auto f = jx::parse_format_spec(spec);
       if (!f) return misuse("argument 1 must be a valid spec");
       if (align.size() != 1) return misuse("argument 5 must be one of '<', '=', '>', '^'");
       return value_out(str_value(jx::pad_formatted(*f, sign, prefix, body, align[0])));
     }},
    {"format_fixed",
     [](Args& a) {
       Out out;
       double x;
       uint64_t p;
       // The third argument is taken by truth value as the grouping flag, so any truthy value
       // turns grouping on.
       if (!arg_double(a, 0, x, out) || !arg_u64(a, 1, p, out) || !need_args(a, 3, out)) return out;
       return value_out(str_value(jx::format_fixed(x, p, jx::truth_value(a[2]))));
     }},
    {"group_thousands",
     [](Args& a) {
       Out out;
       std::string t;
       if (!arg_text(a, 0, t, out)) return out;
       return value_out(str_value(jx::group_thousands(t)));
     }},
    {"repeat_char",
     [](Args& a) {
       Out out;
       std::string c;
       uint64_t n;
       if (!arg_text(a, 0, c, out) || !arg_u64(a, 1, n, out)) return out;
       // The text must decode to exactly one code point, not one byte, so a multibyte character is
       // accepted.
       auto cps = jx::str_to_chars(c);
       if (cps.size() != 1) return misuse("argument 1 must be one character");
       // n is capped at kMaxFormatWidth, and the message gives that bound.
       if (n > jx::kMaxFormatWidth) return misuse("argument 2 must be at most 1048576");
       return value_out(str_value(jx::repeat_char(cps[0], n)));
     }},
};

}  // namespace

}  // namespace probe
