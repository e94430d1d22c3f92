// The symbolic module by name: one table of name -> rule, like the math
// module's.
#include <cmath>
#include <limits>

#include "jx/convert.h"
#include "jx/ops.h"
#include "jx/sym_module.h"
#include "sym_util.h"

namespace jx {

namespace {

using Rule = ScriptResult (*)(std::string_view name, ArgSpan args);

ScriptResult first_argument(ArgSpan args, std::string_view name) {
  if (args.empty()) return type_error("sympy." + std::string(name) + "() missing an argument");
  return args[0];
}

// The lookup of N and sign: it knows no symbol.
const SymbolLookup kNoSymbols;

ScriptResult apply_function(std::string_view name, ArgSpan args) {
  const ScriptValue a = JX_TRY(first_argument(args, name));
  SymExpr x = JX_TRY(to_sym_expr(a));
  if (name == "sqrt") return sym_value(sym_sqrt(std::move(x)));
  for (int k = 0; k <= static_cast<int>(FunctionKind::Abs); ++k) {
    if (function_kind_name(static_cast<FunctionKind>(k)) == name) {
      return sym_value(sym_apply_function(static_cast<FunctionKind>(k), std::move(x)));
    }
  }
  return unsupported_error("sympy." + std::string(name));
}

// A float; a value that is not real gives complex(nan, nan), other failures
// the float nan: N never raises for an expression that cannot be evaluated.
ScriptResult numeric_value(std::string_view name, ArgSpan args) {
  const ScriptValue a = JX_TRY(first_argument(args, name));
  if (a.is_integer() || a.is_float()) return ScriptValue::from_float(JX_TRY(to_float(a)));
  const SymExpr x = JX_TRY(to_sym_expr(a));
  auto v = sym_eval_f64(x, kNoSymbols);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (v) return ScriptValue::from_float(*v);
  if (v.error() == EvalFailure::NotReal) return ScriptValue::from_complex(nan, nan);
  return ScriptValue::from_float(nan);
}

ScriptResult to_symbolic(std::string_view name, ArgSpan args) {
  const ScriptValue a = JX_TRY(first_argument(args, name));
  if (a.is_str()) {
    auto e = parse_math_text(str_of(a));
    if (!e) return value_error(std::move(e.error()));
    return sym_value(std::move(*e));
  }
  if (a.is_poly()) return a;
  return sym_value(JX_TRY(to_sym_expr(a)));
}

ScriptResult sign(std::string_view name, ArgSpan args) {
  const ScriptValue a = JX_TRY(first_argument(args, name));
  auto x = value_to_sym(a);
  if (!x) return type_error("sign() of this value");
  if (x->is_number()) return sym_value(symu::num(x->number_value().sign()));
  auto v = sym_eval_f64(*x, kNoSymbols);
  if (!v) return unsupported_error("sign");
  return sym_value(symu::num(*v > 0 ? 1 : *v < 0 ? -1 : 0));
}

ScriptResult product_of(std::string_view name, ArgSpan args) {
  const ScriptValue a = JX_TRY(first_argument(args, name));
  const ValueVec items = JX_TRY(iterable_items(a));
  ScriptValue acc = sym_value(symu::num(1));
  for (const auto& item : items) acc = JX_TRY(op_mul(acc, item));
  return acc;
}

struct NamedRule {
  std::string_view name;
  Rule rule;
};
constexpr NamedRule kTable[] = {
    {"sqrt", apply_function}, {"sin", apply_function},  {"cos", apply_function},  {"tan", apply_function},
    {"sec", apply_function},  {"csc", apply_function},  {"cot", apply_function},  {"asin", apply_function},
    {"acos", apply_function}, {"atan", apply_function}, {"sinh", apply_function}, {"cosh", apply_function},
    {"tanh", apply_function}, {"exp", apply_function},  {"log", apply_function},  {"Abs", apply_function},
    {"N", numeric_value},     {"S", to_symbolic},       {"sign", sign},           {"prod", product_of},
};

}  // namespace

ScriptResult call_sym_function(std::string_view name, ArgSpan args) {
  for (const auto& r : kTable) {
    if (r.name == name) return r.rule(name, args);
  }
  return unsupported_error("sympy." + std::string(name));
}

}  // namespace jx
