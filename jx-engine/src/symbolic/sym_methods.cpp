// Methods of symbolic expressions and polynomials, reached through
// call_method for Expr and Poly receivers.
//
//   Expr  has(v, ...)  subs({x: v}) or subs(x, v)  diff(x, ...)  evalf()  expand()
//   Poly  degree()  diff()  eval(x)  monic()
#include <cmath>

#include "jx/convert.h"
#include "jx/sym.h"
#include "jx/sym_module.h"

namespace jx {

namespace {

ScriptResult expr_method(const ScriptValue& receiver, std::string_view name, ArgSpan args) {
  const SymExpr& x = expr_of(receiver);
  if (name == "has") {
    for (const auto& a : args) {
      if (a.is_expr() && sym_contains(x, expr_of(a))) return ScriptValue::from_bool(true);
    }
    return ScriptValue::from_bool(false);
  }
  if (name == "subs") {
    if (args.empty()) return type_error(".subs() missing an argument");
    std::vector<Substitution> bindings;
    if (args.size() == 1) {
      if (!args[0].is_dict()) return type_error("subs() arguments");
      bindings = JX_TRY(collect_substitutions(dict_of(args[0])));
    } else {
      // Each step on its own line: a failure leaves no half-built binding.
      auto var = JX_TRY(variable_name(args[0]));
      SymExpr value = JX_TRY(to_sym_expr(args[1]));
      bindings.push_back({std::move(var), std::move(value)});
    }
    return sym_value(sym_subs(x, bindings));
  }
  if (name == "diff") {
    ValueVec all;
    all.reserve(args.size() + 1);
    all.push_back(receiver);
    all.insert(all.end(), args.begin(), args.end());
    return call_sym_function("diff", all);
  }
  if (name == "evalf") return call_sym_function("N", ArgSpan(&receiver, 1));
  if (name == "expand") {
    SymWorkScope scope;
    auto r = sym_expand(x, &scope);
    if (!r) return scope.stop("the expansion is too large");
    return sym_value(std::move(*r));
  }
  return unsupported_error("expression method ." + std::string(name));
}

// p(point): exact by Horner's rule at an exact number, else in doubles.
ScriptResult poly_eval(const Poly& p, ArgSpan args) {
  if (args.empty()) return type_error("eval() needs a point");
  const ScriptValue& point = args[0];
  if (!point.is_float()) {
    auto exact = value_to_sym(point);
    if (exact && exact->is_number()) return sym_value(SymExpr::number(poly_eval_exact(p.coeffs, exact->number_value())));
  }
  const double t = JX_TRY(to_float(point));
  double acc = 0;
  for (auto it = p.coeffs.rbegin(); it != p.coeffs.rend(); ++it) acc = acc * t + it->to_double();
  return ScriptValue::from_float(acc);
}

ScriptResult poly_method(const ScriptValue& receiver, std::string_view name, ArgSpan args) {
  const Poly& p = poly_of(receiver);
  if (p.exprs) {
    // Only the degree is known without the exact coefficients.
    if (name == "degree") return ScriptValue::from_int(static_cast<int64_t>(p.exprs->size()) - 1);
    return poly_refusal(name);
  }
  if (name == "degree") {
    if (p.coeffs.empty()) return ScriptValue::from_float(-HUGE_VAL);
    return ScriptValue::from_int(static_cast<int64_t>(p.coeffs.size()) - 1);
  }
  if (name == "diff") return poly_value(poly_diff(p));
  if (name == "eval") return poly_eval(p, args);
  if (name == "monic") return poly_value(poly_monic(p));
  return unsupported_error("polynomial method ." + std::string(name));
}

}  // namespace

ScriptResult call_sym_method(const ScriptValue& receiver, std::string_view name, ArgSpan args) {
  // The terms the call combined, charged to the thread's budget.
  return with_sym_work_charged(receiver.is_poly() ? poly_method(receiver, name, args)
                                                  : expr_method(receiver, name, args));
}

}  // namespace jx
