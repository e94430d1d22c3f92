// jx-probe entries: values, text forms, conversions, work budget, mpf values.
#include <cmath>

#include "jx/bridge.h"
#include "jx/budget.h"
#include "jx/coerced.h"
#include "jx/convert.h"
#include "jx/float_cast.h"
#include "jx/json.h"
#include "jx/mpf.h"
#include "jx/sym.h"
#include "jx/text.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptValue;

// A BigFloat as all its significant decimal digits and its precision:
// mpf<200>(3.14159...e+00).
std::string bigfloat_text(const jx::BigFloat& x) {
  // NaN and infinity are handled first and printed by name, with their precision, so only finite
  // values reach the digit count and the mpfr formatting below.
  if (x.is_nan()) return "mpf<" + std::to_string(x.precision()) + ">(nan)";
  if (x.is_inf()) return "mpf<" + std::to_string(x.precision()) + ">(" + (x.sign() > 0 ? "inf" : "-inf") + ")";
  // Scales the precision in bits to a count of decimal digits and rounds up. For example, 53 bits
  // gives 53 × 0.30103 ≈ 15.95, which rounds up to 16.
  const double decimals = std::ceil(static_cast<double>(x.precision()) * 0.30102999566398120);
  // The saturating cast keeps a huge precision from overflowing int. The +1 is there because
  // "%.*Re" counts only the digits after the point, and one more digit comes before it. With 53
  // bits, digits is 17 and the format is "%.16Re", which prints 17 significant digits.
  const int digits = jx::saturating_cast<int>(decimals) + 1;
  char* buf = nullptr;
  // mpfr_asprintf allocates buf itself. It must be released with mpfr_free_str, not free or
  // delete, and only after its text has been copied into s.
  mpfr_asprintf(&buf, "%.*Re", digits - 1, x.get());
  std::string s = "mpf<" + std::to_string(x.precision()) + ">(" + buf + ")";
  mpfr_free_str(buf);
  return s;
}

// Reads argument i (0-based) as a BigFloat. It first checks that at least i+1 arguments exist. The
// error message numbers arguments from 1, so i=0 reports "argument 1".
bool arg_bigfloat(const Args& a, size_t i, jx::BigFloat& x, Out& out) {
  // On too few arguments, need_args has already written the failure into out, so the caller just
  // returns out.
  if (!need_args(a, i + 1, out)) return false;
  auto b = jx::value_to_bigfloat(a[i]);
  if (!b) {
    out = misuse("argument " + std::to_string(i + 1) + " must be a number");
    return false;
  }
  x = std::move(*b);
  return true;
}

// Maps an Ordering to its name by the enum's integer value, so the array order must match the
// enum's declaration order.
ScriptValue ordering_value(jx::Ordering o) {
  static const char* const names[] = {"Less", "Equal", "Greater", "Unordered"};
  return jx::new_str(names[static_cast<int>(o)]);
}

// A coerced input from a literal: float -> Number, int -> Integer, str -> Text,
// bool -> Boolean, list of numbers -> Vector, list of lists -> Matrix, list of
// tuples -> Edges.
bool literal_to_coerced(const ScriptValue& v, jx::CoercedValue& c) {
  using jx::Tag;
  // Each tag picks a fixed variant index: 0 Number, 1 Integer, 2 Text, 3 Boolean, 4 Vector, 5
  // Matrix, 6 Edges. That order has to match the alternatives of CoercedValue.
  switch (v.tag()) {
    case Tag::Float: c.emplace<0>(v.as_float()); return true;
    case Tag::Int: c.emplace<1>(v.as_int()); return true;
    case Tag::Str: c.emplace<2>(jx::str_of(v)); return true;
    case Tag::Bool: c.emplace<3>(v.as_bool()); return true;
    case Tag::List: {
      const auto& items = jx::seq_of(v);
      // The first item decides the shape. An empty list skips both branches and becomes an empty
      // Vector.
      if (!items.empty() && items[0].is_list()) {
        jx::Matrix m;
        for (const auto& row : items) {
          // Every row must be a list, and one non-list row rejects the whole literal. Rows may
          // differ in length.
          if (!row.is_list()) return false;
          std::vector<double> r;
          for (const auto& x : jx::seq_of(row)) r.push_back(jx::to_float(x).value());
          m.push_back(std::move(r));
        }
        c.emplace<5>(std::move(m));
        return true;
      }
      // A tuple first item means an edge list, and every item must then be a tuple.
      if (!items.empty() && items[0].is_tuple()) {
        jx::EdgeList edges;
        for (const auto& t : items) {
          if (!t.is_tuple()) return false;
          const auto& f = jx::seq_of(t);
          // An edge needs two string endpoints. A third field becomes the weight, and any fields
          // after it are ignored.
          if (f.size() < 2 || !f[0].is_str() || !f[1].is_str()) return false;
          jx::Edge e{jx::str_of(f[0]), jx::str_of(f[1]), std::nullopt};
          if (f.size() > 2) e.weight = jx::to_float(f[2]).value();
          edges.push_back(std::move(e));
        }
        c.emplace<6>(std::move(edges));
        return true;
      }
      // A flat list becomes a Vector. Any element that to_float cannot convert rejects the
      // literal.
      std::vector<double> xs;
      for (const auto& x : items) {
        auto d = jx::to_float(x);
        if (!d) return false;
        xs.push_back(*d);
      }
      c.emplace<4>(std::move(xs));
      return true;
    }
    default: return false;
  }
}

// Checks that there is at least one argument and hands the first one to f. On failure, the Out
// filled by need_args is returned.
Out one_arg(Args& a, const std::function<Out(const ScriptValue&)>& f) {
  Out out;
  if (!need_args(a, 1, out)) return out;
  return f(a[0]);
}

// Each pair maps an entry name to a handler that takes the argument list and returns an Out.
const Registrar reg{
    {"value_repr", [](Args& a) { return one_arg(a, [](const ScriptValue& v) { return text_out(jx::value_repr(v)); }); }},
    {"value_str", [](Args& a) { return one_arg(a, [](const ScriptValue& v) { return text_out(jx::value_str(v)); }); }},
    {"value_to_json",
     [](Args& a) { return one_arg(a, [](const ScriptValue& v) { return text_out(jx::json::write(jx::value_to_json(v))); }); }},
    {"float_repr",
     [](Args& a) {
       Out out;
       double x;
       if (!arg_double(a, 0, x, out)) return out;
       return text_out(jx::float_repr(x));
     }},
    {"str_repr",
     [](Args& a) {
       Out out;
       std::string t;
       if (!arg_text(a, 0, t, out)) return out;
       return text_out(jx::str_repr(t));
     }},
    {"complex_part_text",
     [](Args& a) {
       Out out;
       double x;
       if (!arg_double(a, 0, x, out)) return out;
       return text_out(jx::complex_part_text(x));
     }},
    {"bigint_to_decimal",
     [](Args& a) {
       return one_arg(a, [](const ScriptValue& v) {
         auto r = jx::to_rational(v);
         // Going through to_rational accepts both ints and integral Fractions, such as 4/2.
         // Non-integral values are rejected as misuse.
         if (!r || !r->is_integer()) return misuse("an integer is needed");
         auto t = jx::bigint_to_decimal(r->num());
         // A failure from bigint_to_decimal is passed on as an error result rather than as misuse.
         if (!t) return error_out(std::move(t.error()));
         return text_out(std::move(t).value());
       });
     }},
    {"repr_items",
     [](Args& a) {
       return one_arg(a, [](const ScriptValue& v) {
         jx::ValueVec out;
         // Each string from repr_items is wrapped as a str value, so the caller gets a list of
         // strs.
         for (auto& s : jx::repr_items(v)) out.push_back(jx::new_str(std::move(s)));
         return value_out(jx::new_list(std::move(out)));
       });
     }},
    {"str_value_text", [](Args& a) { return one_arg(a, [](const ScriptValue& v) { return text_out(jx::str_value_text(v)); }); }},
    {"truth_value",
     [](Args& a) { return one_arg(a, [](const ScriptValue& v) { return value_out(ScriptValue::from_bool(jx::truth_value(v))); }); }},
    {"type_name", [](Args& a) { return one_arg(a, [](const ScriptValue& v) { return text_out(std::string(jx::type_name(v))); }); }},
    {"call_function",
     [](Args& a) {
       Out out;
       if (!need_args(a, 1, out)) return out;
       // The first argument is the callee, and the rest are passed as a span starting at index 1.
       // With only a callee, the span is empty.
       return result_out(jx::call_function(a[0], jx::ArgSpan(a).subspan(1)));
     }},
    {"to_i64",
     [](Args& a) {
       return one_arg(a, [](const ScriptValue& v) {
         auto r = jx::to_i64(v);
         if (!r) return error_out(std::move(r.error()));
         return value_out(ScriptValue::from_int(*r));
       });
     }},
    {"to_float",
     [](Args& a) {
       return one_arg(a, [](const ScriptValue& v) {
         auto r = jx::to_float(v);
         if (!r) return error_out(std::move(r.error()));
         return value_out(ScriptValue::from_float(*r));
       });
     }},
    {"to_complex",
     [](Args& a) {
       return one_arg(a, [](const ScriptValue& v) {
         auto c = jx::to_complex(v);
         // A value that cannot be made complex yields None, not an error, unlike to_float above.
         return value_out(c ? ScriptValue::from_complex(c->re, c->im) : ScriptValue());
       });
     }},
    {"to_rational",
     [](Args& a) {
       return one_arg(a, [](const ScriptValue& v) {
         auto r = jx::to_rational(v);
         // Like to_complex, a value with no exact rational form yields None.
         return value_out(r ? jx::fraction_value(std::move(*r)) : ScriptValue());
       });
     }},
    {"fraction_from_float",
     [](Args& a) {
       Out out;
       double x;
       if (!arg_double(a, 0, x, out)) return out;
       // fraction_from_float can fail for some doubles. Its error is returned as is.
       auto r = jx::fraction_from_float(x);
       if (!r) return error_out(std::move(r.error()));
       return value_out(jx::fraction_value(std::move(r).value()));
     }},
    {"value_to_sym",
     [](Args& a) {
       return one_arg(a, [](const ScriptValue& v) {
         auto e = jx::value_to_sym(v);
         // None signals that the value has no symbolic form.
         return value_out(e ? jx::sym_value(std::move(*e)) : ScriptValue());
       });
     }},
    {"int_from_bigint",
     [](Args& a) {
       return one_arg(a, [](const ScriptValue& v) {
         auto r = jx::to_rational(v);
         if (!r || !r->is_integer()) return misuse("an integer is needed");
         ScriptValue n = jx::int_from_bigint(r->num());
         // Reports whether int_from_bigint produced a small int ("int ") or kept a big integer
         // ("big int "), followed by the value's repr.
         return text_out(std::string(n.is_int() ? "int " : "big int ") + jx::value_repr(n));
       });
     }},
    {"int_pair",
     [](Args& a) {
       Out out;
       if (!need_args(a, 2, out)) return out;
       auto p = jx::int_pair(a[0], a[1]);
       // None when int_pair does not accept the two values.
       if (!p) return value_out(ScriptValue());
       return value_out(jx::new_tuple({ScriptValue::from_int(p->first), ScriptValue::from_int(p->second)}));
     }},
    {"exact_cmp",
     [](Args& a) {
       Out out;
       if (!need_args(a, 2, out)) return out;
       auto r = jx::exact_cmp(a[0], a[1]);
       if (!r) return error_out(std::move(r.error()));
       // The Ordering is turned into its name through ordering_value and returned as text, e.g.
       // "Less".
       return text_out(jx::str_of(ordering_value(*r)));
     }},
    {"iterable_items",
     [](Args& a) {
       return one_arg(a, [](const ScriptValue& v) {
         auto r = jx::iterable_items(v);
         if (!r) return error_out(std::move(r.error()));
         return value_out(jx::new_list(std::move(r).value()));
       });
     }},
    {"iter_value",
     [](Args& a) {
       return one_arg(a, [](const ScriptValue& v) {
         auto it = jx::iter_value(v);
         if (!it) return error_out(std::move(it.error()));
         jx::ValueVec items;
         while (auto x = it->next()) items.push_back(std::move(*x));
         return value_out(jx::new_list(std::move(items)));
       });
     }},
    {"take_kwarg",
     [](Args& a) {
       // take_kwarg  [(key, value), ...]  'name'  ->  (value or None, remaining pairs)
       Out out;
       std::string name;
       // The name is argument 2. Argument 1 is checked separately below.
       if (!need_args(a, 2, out) || !arg_text(a, 1, name, out)) return out;
       if (!a[0].is_list()) return misuse("argument 1 must be a list of (key, value) tuples");
       jx::Kwargs kw;
       for (const auto& t : jx::seq_of(a[0])) {
         // Each item must be a tuple of exactly two fields, key then value.
         if (!t.is_tuple() || jx::seq_of(t).size() != 2) return misuse("argument 1 must be a list of (key, value) tuples");
         kw.emplace_back(jx::seq_of(t)[0], jx::seq_of(t)[1]);
       }
       // kw is passed by reference, and rest is built from kw after the call, so the returned
       // pairs show what take_kwarg left in it.
       auto v = jx::take_kwarg(kw, name);
       jx::ValueVec rest;
       for (auto& [k, x] : kw) rest.push_back(jx::new_tuple({k, x}));
       // A missing keyword gives None as the first field.
       return value_out(jx::new_tuple({v ? *v : ScriptValue(), jx::new_list(std::move(rest))}));
     }},
    {"poly_eval_exact",
     [](Args& a) {
       Out out;
       if (!need_args(a, 2, out)) return out;
       if (!a[0].is_list()) return misuse("argument 1 must be a list of exact numbers");
       std::vector<jx::Rational> cs;
       // All coefficients must be exact. A single float or non-number rejects the whole list, and
       // they are passed on in the order given.
       for (const auto& c : jx::seq_of(a[0])) {
         auto r = jx::to_rational(c);
         if (!r) return misuse("argument 1 must be a list of exact numbers");
         cs.push_back(std::move(*r));
       }
       auto x = jx::to_rational(a[1]);
       if (!x) return misuse("argument 2 must be an exact number");
       return value_out(jx::fraction_value(jx::poly_eval_exact(cs, *x)));
     }},
    {"input_to_value",
     [](Args& a) {
       return one_arg(a, [](const ScriptValue& v) {
         jx::CoercedValue c;
         // Only literal shapes that literal_to_coerced recognises reach input_to_value.
         if (!literal_to_coerced(v, c)) return misuse("not a coerced input literal");
         return value_out(jx::input_to_value(c));
       });
     }},
    // Work budget: "set_work_allowance N" then charging entries; "work_state".
    {"charge_work",
     [](Args&) {
       // Charges the shared work budget once. A failure is returned as an error, and success
       // returns None.
       auto r = jx::charge_work();
       if (!r) return error_out(std::move(r.error()));
       return value_out(ScriptValue());
     }},
    {"set_work_allowance",
     [](Args& a) {
       Out out;
       uint64_t n;
       if (!arg_u64(a, 0, n, out)) return out;
       jx::set_work_allowance(n);
       return value_out(ScriptValue());
     }},
    {"clear_work_limit",
     [](Args&) {
       jx::clear_work_limit();
       // clear_work_limit is followed by an explicit reset of the exhausted flag, so
       // work_exhausted reads False afterwards.
       jx::work_budget().exhausted = false;
       return value_out(ScriptValue());
     }},
    {"work_exhausted", [](Args&) { return value_out(ScriptValue::from_bool(jx::work_budget().exhausted)); }},
    // Working precision and mpf values.
    {"working_precision",
     [](Args&) { return value_out(ScriptValue::from_int(static_cast<int64_t>(jx::working_precision()))); }},
    {"set_precision_bits",
     [](Args& a) {
       Out out;
       uint64_t n;
       if (!arg_u64(a, 0, n, out)) return out;
       jx::set_precision_bits(n);
       return value_out(ScriptValue());
     }},
    {"value_to_bigfloat",
     [](Args& a) {
       return one_arg(a, [](const ScriptValue& v) {
         auto b = jx::value_to_bigfloat(v);
         // Returns None when the value has no BigFloat form, and otherwise the mpf<bits>(digits)
         // text.
         return b ? text_out(bigfloat_text(*b)) : value_out(ScriptValue());
       });
     }},
    {"bigfloat_to_value",
     [](Args& a) {
       Out out;
       jx::BigFloat x;
       if (!arg_bigfloat(a, 0, x, out)) return out;
       return value_out(jx::bigfloat_to_value(std::move(x)));
     }},
    {"bigfloat_to_f64",
     [](Args& a) {
       Out out;
       jx::BigFloat x;
       if (!arg_bigfloat(a, 0, x, out)) return out;
       return value_out(ScriptValue::from_float(jx::bigfloat_to_f64(x)));
     }},
    {"round_bigfloat",
     [](Args& a) {
       Out out;
       jx::BigFloat x;
       uint64_t bits;
       // The value comes first and the rounding precision in bits second.
       if (!arg_bigfloat(a, 0, x, out) || !arg_u64(a, 1, bits, out)) return out;
       return text_out(bigfloat_text(jx::round_bigfloat(std::move(x), bits)));
     }},
    {"mp_pi",
     [](Args& a) {
       Out out;
       uint64_t p;
       if (!arg_u64(a, 0, p, out)) return out;
       return text_out(bigfloat_text(jx::mp_pi(p)));
     }},
    {"mp_e",
     [](Args& a) {
       Out out;
       uint64_t p;
       if (!arg_u64(a, 0, p, out)) return out;
       return text_out(bigfloat_text(jx::mp_e(p)));
     }},
    {"parse_decimal_bigfloat",
     [](Args& a) {
       Out out;
       std::string t;
       uint64_t p;
       if (!arg_text(a, 0, t, out) || !arg_u64(a, 1, p, out)) return out;
       return text_out(bigfloat_text(jx::parse_decimal_bigfloat(t, p)));
     }},
    {"bigint_to_bigfloat",
     [](Args& a) {
       Out out;
       uint64_t p;
       // Argument 2, the precision, is read first, and argument 1 is then required to be an
       // integer, either an int or an integral Fraction.
       if (!arg_u64(a, 1, p, out)) return out;
       auto r = jx::to_rational(a[0]);
       if (!r || !r->is_integer()) return misuse("argument 1 must be an integer");
       return text_out(bigfloat_text(jx::bigint_to_bigfloat(r->num(), p)));
     }},
    {"mp_pow",
     [](Args& a) {
       Out out;
       jx::BigFloat x, y;
       uint64_t p;
       // Base, exponent, then result precision. The first failing argument stops the parse.
       if (!arg_bigfloat(a, 0, x, out) || !arg_bigfloat(a, 1, y, out) || !arg_u64(a, 2, p, out)) return out;
       return text_out(bigfloat_text(jx::mp_pow(x, y, p)));
     }},
};

}  // namespace

}  // namespace probe
