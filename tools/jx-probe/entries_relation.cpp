// jx-probe entries: expression evaluation, the check predicates and the real
// Lambert W. Trees and bindings are str literals holding JSON text; the
// bindings are an object of numbers ('{}' for none). A failure text comes
// back as err<TAB>Value<TAB>text.
//   eval_complex          '{"^": [{"s": "x"}, {"q": [1, 3]}]}'  '{"x": 8}'  -> ok  (2.0, 0.0)
//   eval_bounded          '{"+": [{"n": 1}, {"n": 1}]}'  '{}'
//                                              -> ok  (2.0, 0.0, 8.881784197001252e-16)
//   log10_magnitude       '{"f": "exp", "a": [{"n": 1000}]}'  '{}'  -> ok  434.2944819032518
//                                                                      (None when unsettled)
//   magnitude_is_certain  '{"s": "x"}'  '{"x": 2}'                   -> ok  True
//   sign_of_expr          '{"f": "exp", "a": [{"n": -5000}]}'  '{}'  -> ok  1.0 (None when
//   unsettled) lambert_w_real        -0.1  True                                 -> ok
//   -3.577152063957297
#include "jx/expr_eval.h"
#include "jx/json.h"
#include "jx/num.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptValue;

bool arg_tree(const Args& a, size_t i, jx::ExprNode& node, Out& out) {
  std::string t;
  if (!arg_text(a, i, t, out)) return false;
  auto j = jx::json::parse(t);
  if (!j) {
    out = misuse("argument " + std::to_string(i + 1) + " is not JSON: " + j.error().text());
    return false;
  }
  auto n = jx::read_expr_node(*j);
  if (!n) {
    out = misuse("argument " + std::to_string(i + 1) + " is not an expression: " + n.error());
    return false;
  }
  node = std::move(n).value();
  return true;
}

bool arg_bindings(const Args& a, size_t i, jx::ExprBindings& b, Out& out) {
  std::string t;
  if (!arg_text(a, i, t, out)) return false;
  auto j = jx::json::parse(t);
  if (!j || !j->is_object()) {
    out = misuse("argument " + std::to_string(i + 1) + " must be a JSON object of numbers");
    return false;
  }
  for (const jx::json::Member& m : j->members()) {
    const auto x = m.value.is_number() ? jx::parse_decimal_double(m.value.text()) : std::nullopt;
    if (!x) {
      out = misuse("binding " + m.key + " is not a number");
      return false;
    }
    b.insert_or_assign(m.key, *x);
  }
  return true;
}

// The tree and bindings of entries that take both, then f(tree, bindings).
template <class F>
Out with_tree(const Args& a, F f) {
  Out out;
  jx::ExprNode node;
  jx::ExprBindings b;
  if (!arg_tree(a, 0, node, out) || !arg_bindings(a, 1, b, out)) return out;
  return f(node, b);
}

Out optional_float(std::optional<double> x) {
  return value_out(x ? ScriptValue::from_float(*x) : ScriptValue::none());
}

const Registrar reg{
    {"eval_complex",
     [](Args& a) {
       return with_tree(a, [](const jx::ExprNode& n, const jx::ExprBindings& b) {
         auto z = jx::eval_complex(n, b);
         if (!z) return error_out(jx::value_error(z.error()));
         return value_out(jx::new_tuple(
             {ScriptValue::from_float(z->real()), ScriptValue::from_float(z->imag())}));
       });
     }},
    {"eval_bounded",
     [](Args& a) {
       return with_tree(a, [](const jx::ExprNode& n, const jx::ExprBindings& b) {
         auto r = jx::eval_bounded(n, b);
         if (!r) return error_out(jx::value_error(r.error()));
         return value_out(jx::new_tuple({ScriptValue::from_float(r->value.real()),
                                         ScriptValue::from_float(r->value.imag()),
                                         ScriptValue::from_float(r->bound)}));
       });
     }},
    {"log10_magnitude",
     [](Args& a) {
       return with_tree(a, [](const jx::ExprNode& n, const jx::ExprBindings& b) {
         return optional_float(jx::log10_magnitude(n, b));
       });
     }},
    {"magnitude_is_certain",
     [](Args& a) {
       return with_tree(a, [](const jx::ExprNode& n, const jx::ExprBindings& b) {
         return value_out(ScriptValue::from_bool(jx::magnitude_is_certain(n, b)));
       });
     }},
    {"sign_of_expr",
     [](Args& a) {
       return with_tree(a, [](const jx::ExprNode& n, const jx::ExprBindings& b) {
         return optional_float(jx::sign_of_expr(n, b));
       });
     }},
    {"lambert_w_real",
     [](Args& a) {
       Out out;
       double x = 0.0;
       if (!arg_double(a, 0, x, out) || !need_args(a, 2, out)) return out;
       if (!a[1].is_bool()) return misuse("argument 2 must be a bool (the lower branch)");
       auto w = jx::lambert_w_real(x, a[1].as_bool());
       if (!w) return error_out(jx::value_error(w.error()));
       return value_out(ScriptValue::from_float(*w));
     }},
};

}  // namespace

}  // namespace probe
