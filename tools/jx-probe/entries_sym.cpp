// jx-probe entries: the symbolic module and the evaluation of expressions.
//
//   sympy         'name'  arg...        -> sympy.name(arg...)
//   sym_to_f64    x                     -> float, or err<TAB>Other<TAB>Undefined|NotReal
//   sym_eval_f64  x  {'x': 2.0, ...}    -> float, or err<TAB>Other<TAB>Undefined|Unbound|NotReal
//
// Symbolic arguments are written S('x**2 + 1') (math text, see literal.h);
// numbers and Fractions convert as the module converts them.
//
// Examples:
//   sympy<TAB>'sqrt'<TAB>Fraction(9, 8)             ok<TAB>3/(2*sqrt(2))
//   sympy<TAB>'S'<TAB>'1 - x'                       ok<TAB>-x + 1
//   sym_eval_f64<TAB>S('x**3')<TAB>{'x': -2.0}      ok<TAB>-8.0
#include "jx/convert.h"
#include "jx/sym_module.h"
#include "registry.h"

namespace probe {

namespace {

using jx::ScriptValue;

// Failures of evaluation have no message: they print as their kind.
Out failure_out(std::string_view kind) { return error_out(jx::other_error(std::string(kind))); }

bool arg_expr(const Args& a, size_t i, jx::SymExpr& e, Out& out) {
  if (!need_args(a, i + 1, out)) return false;
  auto r = jx::to_sym_expr(a[i]);
  if (!r) {
    out = error_out(std::move(r.error()));
    return false;
  }
  e = std::move(*r);
  return true;
}

const Registrar reg{
    {"sympy",
     [](Args& a) {
       Out out;
       std::string name;
       if (!arg_text(a, 0, name, out)) return out;
       return result_out(jx::call_sym_function(name, jx::ArgSpan(a).subspan(1)));
     }},
    {"sym_to_f64",
     [](Args& a) {
       Out out;
       jx::SymExpr e;
       if (!arg_expr(a, 0, e, out)) return out;
       auto v = jx::sym_to_f64(e, jx::SymbolLookup());
       if (!v) return failure_out(v.error() == jx::F64Failure::NotReal ? "NotReal" : "Undefined");
       return value_out(ScriptValue::from_float(*v));
     }},
    {"sym_eval_f64",
     [](Args& a) {
       Out out;
       jx::SymExpr e;
       if (!arg_expr(a, 0, e, out) || !need_args(a, 2, out)) return out;
       if (!a[1].is_dict()) return misuse("argument 2 must be a dict of symbol values");
       const ScriptValue values = a[1];
       jx::SymbolLookup lookup = [&values](const std::string& name) -> std::optional<double> {
         for (const auto& [k, v] : jx::dict_of(values)) {
           if (k.is_str() && jx::str_of(k) == name) {
             auto d = jx::to_float(v);
             if (d) return *d;
           }
         }
         return std::nullopt;
       };
       auto v = jx::sym_eval_f64(e, lookup);
       if (v) return value_out(ScriptValue::from_float(*v));
       static const char* const names[] = {"Undefined", "Unbound", "NotReal", "Overflow"};  // ORDER EvalFailure
       return failure_out(names[static_cast<int>(v.error())]);
     }},
};

}  // namespace

}  // namespace probe
