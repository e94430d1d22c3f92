// jx-probe entries: operators, comparisons, container operations, set
// operators and pairings, Fractions, multi-precision and symbolic rungs.
//
// Entries whose operation returns nothing print the changed container
// (set_item, dict_update); orderings print as Less / Equal / Greater /
// Unordered; pairings print None when they do not apply, else a tuple.
#include <cmath>

#include "jx/compare.h"
#include "jx/container.h"
#include "jx/fraction.h"
#include "jx/math_module.h"  // vector_norm
#include "jx/mpf_ops.h"
#include "jx/ops.h"
#include "jx/sym.h"
#include "jx/text.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptValue;

// Turns a failed comparison into its error output and a successful one into a script bool.
Out bool_out(jx::Result<bool> r) {
  if (!r) return error_out(std::move(r.error()));
  return value_out(ScriptValue::from_bool(*r));
}

// The table is indexed by the enum's underlying value, so its order must match jx::Ordering's
// enumerators taken as 0 to 3.
Out ordering_out(jx::Ordering o) {
  static const char* const names[] = {"Less", "Equal", "Greater", "Unordered"};
  return text_out(names[static_cast<int>(o)]);
}

// Operations that return only Unit print the value in show instead. Callers pass the container
// they handed to the operation, so set_item and dict_update print that container once it has been
// changed.
Out unit_then(jx::Result<jx::Unit> r, const ScriptValue& show) {
  if (!r) return error_out(std::move(r.error()));
  return value_out(show);
}

// An empty optional means the operation does not apply to these operands and prints the text "not
// applicable". Otherwise the inner result goes through result_out as usual.
Out optional_out(std::optional<jx::ScriptResult> r) {
  if (!r) return text_out("not applicable");
  return result_out(std::move(*r));
}

// Wraps a GMP integer as a script big integer. bigint_pair uses it for both halves of its tuple.
ScriptValue big_value(const mpz_class& n) { return jx::new_bigint_raw(n); }

// Two-operand entries: name -> f(a, b).
template <class F>
Entry binary(F f) {
  // f is captured by copy. After the count check, only the first two arguments reach it, so any
  // extra ones are ignored.
  return [f](Args& a) {
    Out out;
    if (!need_args(a, 2, out)) return out;
    return f(a[0], a[1]);
  };
}

template <class F>
Entry unary(F f) {
  // This is the one-argument form of binary: a[0] is the only argument passed on.
  return [f](Args& a) {
    Out out;
    if (!need_args(a, 1, out)) return out;
    return f(a[0]);
  };
}

// Accepts only values whose kind is int and does no conversion. A float such as 2.0 is refused
// with the misuse message.
bool arg_i64(const Args& a, size_t i, int64_t& v, Out& out) {
  if (!need_args(a, i + 1, out)) return false;
  if (!a[i].is_int()) {
    out = misuse("argument " + std::to_string(i + 1) + " must be an int");
    return false;
  }
  v = a[i].as_int();
  return true;
}

// Accepts any value that to_rational turns into a whole number, except Fraction values. So 2
// passes, but a Fraction equal to 2 is refused. The rational's denominator is then 1, which is why
// its numerator is the integer.
bool arg_integer(const Args& a, size_t i, mpz_class& v, Out& out) {
  if (!need_args(a, i + 1, out)) return false;
  auto r = jx::to_rational(a[i]);
  if (!r || !r->is_integer() || a[i].is_fraction()) {
    out = misuse("argument " + std::to_string(i + 1) + " must be an integer");
    return false;
  }
  v = r->num();
  return true;
}

// Each name maps to its Entry; the entries are registered when this static object is built.
const Registrar reg{
    // Arithmetic operators.
    {"op_add", binary([](const ScriptValue& x, const ScriptValue& y) { return result_out(jx::op_add(x, y)); })},
    {"op_sub", binary([](const ScriptValue& x, const ScriptValue& y) { return result_out(jx::op_sub(x, y)); })},
    {"op_mul", binary([](const ScriptValue& x, const ScriptValue& y) { return result_out(jx::op_mul(x, y)); })},
    {"op_truediv", binary([](const ScriptValue& x, const ScriptValue& y) { return result_out(jx::op_truediv(x, y)); })},
    {"op_neg", unary([](const ScriptValue& x) { return result_out(jx::op_neg(x)); })},
    {"op_iadd", binary([](const ScriptValue& x, const ScriptValue& y) { return result_out(jx::op_iadd(x, y)); })},
    {"op_or", binary([](const ScriptValue& x, const ScriptValue& y) { return result_out(jx::op_or(x, y)); })},
    {"vector_norm",
     [](Args& a) {
       // vector_norm [components] [largest found_nan]; without the last two
       // they are the largest component and whether any is NaN.
       Out out;
       // A list of numbers is required; any item that to_float refuses ends the entry with the
       // same misuse message.
       if (!need_args(a, 1, out)) return out;
       if (!a[0].is_list()) return misuse("argument 1 must be a list of numbers");
       std::vector<double> xs;
       // largest starts at 0 and ignores NaN items. For [3, -4, nan], largest is 3 and nan is
       // true; for [-1, -2], largest stays 0.
       double largest = 0;
       bool nan = false;
       for (const auto& v : jx::seq_of(a[0])) {
         auto d = jx::to_float(v);
         if (!d) return misuse("argument 1 must be a list of numbers");
         xs.push_back(*d);
         if (std::isnan(*d)) nan = true;
         else largest = std::max(largest, *d);
       }
       // Both overrides must be given together. With exactly two arguments, the second one is
       // ignored and the computed values are used.
       if (a.size() >= 3) {
         if (!arg_double(a, 1, largest, out)) return out;
         if (!a[2].is_bool()) return misuse("argument 3 must be a bool");
         nan = a[2].as_bool();
       }
       return value_out(ScriptValue::from_float(jx::vector_norm(xs, largest, nan)));
     }},
    {"capped_int_value",
     [](Args& a) {
       Out out;
       mpz_class n;
       if (!arg_integer(a, 0, n, out)) return out;
       // n is moved in because it is not used after the call.
       return result_out(jx::capped_int_value(std::move(n)));
     }},
    {"bigint_add_i64",
     [](Args& a) {
       Out out;
       mpz_class n;
       int64_t v;
       // The big integer sum is handed back through int_from_bigint rather than as a raw big
       // integer.
       if (!arg_integer(a, 0, n, out) || !arg_i64(a, 1, v, out)) return out;
       return value_out(jx::int_from_bigint(jx::bigint_add_i64(n, v)));
     }},
    {"rational_from_parts",
     [](Args& a) {
       Out out;
       mpz_class n, d;
       if (!arg_integer(a, 0, n, out) || !arg_integer(a, 1, d, out)) return out;
       // A zero denominator is refused here, before rational_from_parts is reached.
       if (d == 0) return misuse("the denominator must not be 0");
       return value_out(jx::fraction_value(jx::rational_from_parts(n, d)));
     }},
    {"clone_items",
     unary([](const ScriptValue& x) {
       // Either a list or a tuple is accepted, and the cloned items always come back as a new
       // list.
       if (!x.is_list() && !x.is_tuple()) return misuse("argument 1 must be a list or tuple");
       return value_out(jx::new_list(jx::clone_items(jx::seq_of(x))));
     })},
    {"extend_cloned",
     binary([](const ScriptValue& x, const ScriptValue& y) {
       if (!x.is_list() || !(y.is_list() || y.is_tuple())) return misuse("arguments must be a list and a list or tuple");
       // y's items are first taken into a local vector, so the source does not change under the
       // extension when y and x are the same list. The extended x is then printed.
       const jx::ValueVec items = jx::seq_of(y);
       jx::extend_cloned(jx::list_of(x), items);
       return value_out(x);
     })},

    // Equality, ordering, identity.
    {"value_eq", binary([](const ScriptValue& x, const ScriptValue& y) { return value_out(ScriptValue::from_bool(jx::value_eq(x, y))); })},
    {"op_lt", binary([](const ScriptValue& x, const ScriptValue& y) { return bool_out(jx::op_lt(x, y)); })},
    {"op_le", binary([](const ScriptValue& x, const ScriptValue& y) { return bool_out(jx::op_le(x, y)); })},
    {"compare_values",
     binary([](const ScriptValue& x, const ScriptValue& y) {
       // An error from the comparison is printed as is; otherwise the ordering's name is printed.
       auto r = jx::compare_values(x, y);
       if (!r) return error_out(std::move(r.error()));
       return ordering_out(*r);
     })},
    {"is_same", binary([](const ScriptValue& x, const ScriptValue& y) { return value_out(ScriptValue::from_bool(jx::is_same(x, y))); })},
    {"is_same_self", unary([](const ScriptValue& x) { return value_out(ScriptValue::from_bool(jx::is_same(x, x))); })},
    {"value_eq_self", unary([](const ScriptValue& x) { return value_out(ScriptValue::from_bool(jx::value_eq(x, x))); })},
    {"is_subset",
     binary([](const ScriptValue& x, const ScriptValue& y) {
       // Both operands must be sets; any other kind is a misuse rather than a comparison.
       if (!x.is_set() || !y.is_set()) return misuse("arguments must be sets");
       return value_out(ScriptValue::from_bool(jx::is_subset(jx::set_of(x), jx::set_of(y))));
     })},
    {"mpf_compare", binary([](const ScriptValue& x, const ScriptValue& y) { return ordering_out(jx::mpf_compare(x, y)); })},
    {"sym_equal",
     binary([](const ScriptValue& x, const ScriptValue& y) {
       // Either conversion failing gives the same misuse, and the conversion's own error text is
       // dropped. to_sym_expr, by contrast, prints that error.
       auto ex = jx::to_sym_expr(x);
       auto ey = jx::to_sym_expr(y);
       if (!ex || !ey) return misuse("arguments must convert to expressions");
       return value_out(ScriptValue::from_bool(jx::sym_equal(*ex, *ey)));
     })},

    // Containers.
    {"get_item", binary([](const ScriptValue& x, const ScriptValue& y) { return result_out(jx::get_item(x, y)); })},
    {"set_item",
     [](Args& a) {
       Out out;
       if (!need_args(a, 3, out)) return out;
       // On success the first argument is printed, showing the item that was written.
       return unit_then(jx::set_item(a[0], a[1], a[2]), a[0]);
     }},
    {"slice_from",
     [](Args& a) {
       Out out;
       if (!need_args(a, 1, out)) return out;
       // start stays empty when only the container is given, so slice_from receives no start at
       // all.
       std::optional<int64_t> start;
       if (a.size() >= 2) {
         int64_t s;
         if (!arg_i64(a, 1, s, out)) return out;
         start = s;
       }
       return result_out(jx::slice_from(a[0], start));
     }},
    {"op_contains", binary([](const ScriptValue& x, const ScriptValue& y) { return bool_out(jx::op_contains(x, y)); })},
    {"builtin_len", unary([](const ScriptValue& x) { return result_out(jx::builtin_len(x)); })},
    {"builtin_set", unary([](const ScriptValue& x) { return result_out(jx::builtin_set(x)); })},
    {"dedupe_values",
     unary([](const ScriptValue& x) {
       // Only lists are accepted, and the deduplicated items come back as a new list.
       if (!x.is_list()) return misuse("argument 1 must be a list");
       return value_out(jx::new_list(jx::dedupe_values(jx::seq_of(x))));
     })},
    {"dict_update",
     binary([](const ScriptValue& x, const ScriptValue& y) {
       if (!x.is_dict()) return misuse("argument 1 must be a dict");
       // The dict is printed after a successful update.
       return unit_then(jx::dict_update(x, y), x);
     })},

    // Set operators and operand pairing.
    {"set_binary_op",
     [](Args& a) {
       Out out;
       std::string op;
       // The operator is the third argument. The check below limits it to '|' and '-', and the
       // dereference relies on arith_op_from_text mapping both.
       if (!need_args(a, 3, out) || !arg_text(a, 2, op, out)) return out;
       if (op != "|" && op != "-") return misuse("the operator must be '|' or '-'");
       return optional_out(jx::set_binary_op(a[0], a[1], *jx::arith_op_from_text(op)));
     }},
    {"bigint_pair",
     binary([](const ScriptValue& x, const ScriptValue& y) {
       // Operands that cannot be paired print None; otherwise both big integers are printed as a
       // tuple.
       auto p = jx::bigint_pair(x, y);
       if (!p) return value_out(ScriptValue());
       return value_out(jx::new_tuple({big_value(p->first), big_value(p->second)}));
     })},
    {"int_sub_exact",
     [](Args& a) {
       Out out;
       int64_t x, y;
       if (!arg_i64(a, 0, x, out) || !arg_i64(a, 1, y, out)) return out;
       // int_sub_exact already yields a script value, so there is no error branch.
       return value_out(jx::int_sub_exact(x, y));
     }},
    {"complex_pair",
     binary([](const ScriptValue& x, const ScriptValue& y) {
       // Each complex half keeps its real and imaginary parts as returned by the pairing.
       auto p = jx::complex_pair(x, y);
       if (!p) return value_out(ScriptValue());
       return value_out(jx::new_tuple({ScriptValue::from_complex(p->first.re, p->first.im),
                                       ScriptValue::from_complex(p->second.re, p->second.im)}));
     })},
    {"rational_pair",
     binary([](const ScriptValue& x, const ScriptValue& y) {
       // The pair's two rationals are each printed as a Fraction value.
       auto p = jx::rational_pair(x, y);
       if (!p) return value_out(ScriptValue());
       return value_out(jx::new_tuple({jx::fraction_value(p->first), jx::fraction_value(p->second)}));
     })},
    {"fraction_value",
     unary([](const ScriptValue& x) {
       // Any value that to_rational converts is accepted and printed as a Fraction.
       auto r = jx::to_rational(x);
       if (!r) return misuse("argument 1 must be an exact number");
       return value_out(jx::fraction_value(std::move(*r)));
     })},
    {"fraction_float_pair",
     binary([](const ScriptValue& x, const ScriptValue& y) {
       // The pairing already returns script values, so they go into the tuple unchanged.
       auto p = jx::fraction_float_pair(x, y);
       if (!p) return value_out(ScriptValue());
       return value_out(jx::new_tuple({p->first, p->second}));
     })},

    // Fractions.
    {"fraction_new", [](Args& a) { return result_out(jx::fraction_new(a)); }},
    {"fraction_from_text",
     [](Args& a) {
       Out out;
       std::string t;
       if (!arg_text(a, 0, t, out)) return out;
       // A text that does not read is printed as its error; otherwise the rational is moved out
       // and printed as a Fraction.
       auto r = jx::fraction_from_text(t);
       if (!r) return error_out(std::move(r.error()));
       return value_out(jx::fraction_value(std::move(r).value()));
     }},

    // Multi-precision and symbolic rungs: mpf_binary_op a b '+'.
    {"mpf_binary_op",
     [](Args& a) {
       Out out;
       std::string op;
       if (!need_args(a, 3, out) || !arg_text(a, 2, op, out)) return out;
       // An unknown operator text and Or are both refused, which leaves the arithmetic operators
       // named in the message.
       const auto o = jx::arith_op_from_text(op);
       if (!o || *o == jx::ArithOp::Or) return misuse("the operator must be '+', '-', '*', '/' or '**'");
       return optional_out(jx::mpf_binary_op(a[0], a[1], *o));
     }},
    {"sym_binary_op",
     [](Args& a) {
       Out out;
       std::string op;
       if (!need_args(a, 3, out) || !arg_text(a, 2, op, out)) return out;
       // This uses the same operator check as mpf_binary_op, but the operands go through the
       // symbolic rung.
       const auto o = jx::arith_op_from_text(op);
       if (!o || *o == jx::ArithOp::Or) return misuse("the operator must be '+', '-', '*', '/' or '**'");
       return optional_out(jx::sym_binary_op(a[0], a[1], *o));
     }},
    {"to_sym_expr",
     unary([](const ScriptValue& x) {
       // Unlike sym_equal, a failed conversion prints to_sym_expr's own error.
       auto e = jx::to_sym_expr(x);
       if (!e) return error_out(std::move(e.error()));
       return value_out(jx::sym_value(std::move(e).value()));
     })},
};

}  // namespace

}  // namespace probe
