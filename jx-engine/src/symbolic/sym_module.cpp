// The symbolic module by name: one table of name -> rule, like the math
// module's.
#include <cmath>
#include <limits>

#include "jx/convert.h"
#include "jx/float_cast.h"
#include "jx/ops.h"
#include "jx/sym_module.h"
#include "sym_util.h"

namespace jx {

namespace {

using Rule = ScriptResult (*)(std::string_view name, ArgSpan args);

// Every rule starts here, so a call with no arguments gets the same TypeError naming sympy.<name>.
// Otherwise the first argument is returned as is.
ScriptResult first_argument(ArgSpan args, std::string_view name) {
  if (args.empty()) return type_error("sympy." + std::string(name) + "() missing an argument");
  return args[0];
}

// The lookup of N and sign: it knows no symbol.
const SymbolLookup kNoSymbols;

// sqrt is tried first because it has no FunctionKind. Every other name is matched by scanning the
// kinds from 0 through Abs, so "atan" stops at k = 8.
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
  // Ints and floats skip the symbolic conversion and come back as a float at once.
  if (a.is_integer() || a.is_float()) return ScriptValue::from_float(JX_TRY(to_float(a)));
  const SymExpr x = JX_TRY(to_sym_expr(a));
  // No symbol is bound here, so an expression with a free symbol, such as x + 1, fails and yields
  // the float nan.
  auto v = sym_eval_f64(x, kNoSymbols);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (v) return ScriptValue::from_float(*v);
  if (v.error() == EvalFailure::NotReal) return ScriptValue::from_complex(nan, nan);
  return ScriptValue::from_float(nan);
}

ScriptResult to_symbolic(std::string_view name, ArgSpan args) {
  const ScriptValue a = JX_TRY(first_argument(args, name));
  // A string is parsed as math text, and a parse failure becomes a ValueError carrying the
  // parser's message. A Poly is returned unchanged.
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
  // A non-number is evaluated in doubles and its sign read from the result. For example, pi - 3
  // gives about 0.14 and so 1, while a NaN result is neither above nor below zero and gives 0.
  auto v = sym_eval_f64(*x, kNoSymbols);
  if (!v) return unsupported_error("sign");
  return sym_value(symu::num(*v > 0 ? 1 : *v < 0 ? -1 : 0));
}

// The order after a variable of diff: a float or int truncated toward zero,
// saturated to 0 .. 2**64 - 1 (NaN gives 0).
uint64_t order_count(double v) { return saturating_cast<uint64_t>(v); }

ScriptResult differentiate(std::string_view name, ArgSpan args) {
  const ScriptValue a = JX_TRY(first_argument(args, name));
  SymExpr e = JX_TRY(to_sym_expr(a));
  if (args.size() < 2) return type_error("diff() needs a variable");
  // After the expression come variables, each optionally followed by an int or float order,
  // applied left to right to the running result. For example, diff(e, x, 2, y) differentiates
  // twice in x and then once in y.
  for (size_t i = 1; i < args.size();) {
    const auto var = JX_TRY(variable_name(args[i++]));
    uint64_t order = 1;
    // An order of 2.7 becomes 2, and a negative order becomes 0.
    if (i < args.size() && (args[i].is_int() || args[i].is_float())) order = order_count(JX_TRY(to_float(args[i++])));
    auto d = sym_diff_n(e, *var, order);
    if (!d && d.error() == DiffLimit::Order) return value_error("diff() orders are limited to " + std::to_string(kMaxDiffOrder));
    if (!d) return unsupported_error("the derivative is too complex");
    e = std::move(*d);
  }
  return sym_value(std::move(e));
}

ScriptResult polynomial(std::string_view name, ArgSpan args) {
  const ScriptValue a = JX_TRY(first_argument(args, name));
  if (args.size() < 2) return unsupported_error("Poly without a generator");
  auto gen = JX_TRY(variable_name(args[1]));
  if (a.is_poly()) {
    // A relabelling: the same coefficients in the new generator.
    if (poly_of(a).exprs) return poly_refusal("Poly");
    return poly_value(make_poly(std::move(gen), poly_of(a).coeffs));
  }
  const SymExpr e = JX_TRY(to_sym_expr(a));
  SymWorkScope scope;
  auto r = poly_from_expr(e, gen, &scope);
  switch (r.read) {
    case PolyRead::Exact:
      return poly_value(std::move(r.poly));
    case PolyRead::NotRational: {
      // Trailing zero coefficients are dropped so that the degree, read as the list size minus
      // one, names the highest non-zero power.
      auto& c = r.coefficients;
      while (!c.empty() && symu::is_zero(c.back())) c.pop_back();
      return poly_value(Poly{{}, std::move(gen), std::make_shared<const std::vector<SymExpr>>(std::move(c))});
    }
    case PolyRead::TooLarge:
      return scope.stop("the polynomial is too large");
    case PolyRead::NotPolynomial:
      break;
  }
  return other_error("PolynomialError");
}

// Each "*" charges what it combined; the whole product stops at the bounds
// of one call, since a running product of n factors is taken in again by
// every further one.
ScriptResult product_of(std::string_view name, ArgSpan args) {
  const ScriptValue a = JX_TRY(first_argument(args, name));
  const ValueVec items = JX_TRY(iterable_items(a));
  SymWorkScope scope;
  // Starting from the symbolic 1 means an empty iterable gives the expression 1 rather than an
  // int.
  ScriptValue acc = sym_value(symu::num(1));
  for (const auto& item : items) {
    acc = JX_TRY(op_mul(acc, item));
    // The scope is checked after each multiplication, so a product that outgrows the budget stops
    // at the factor that crossed it.
    JX_CHECK(scope.check("the product is too large"));
  }
  return acc;
}

struct NamedRule {
  std::string_view name;
  Rule rule;
};
// call_sym_function searches this table linearly, and every FunctionKind name appears here with
// apply_function.
constexpr NamedRule kTable[] = {
    {"sqrt", apply_function}, {"sin", apply_function},  {"cos", apply_function},  {"tan", apply_function},
    {"sec", apply_function},  {"csc", apply_function},  {"cot", apply_function},  {"asin", apply_function},
    {"acos", apply_function}, {"atan", apply_function}, {"sinh", apply_function}, {"cosh", apply_function},
    {"tanh", apply_function}, {"exp", apply_function},  {"log", apply_function},  {"Abs", apply_function},
    {"N", numeric_value},     {"S", to_symbolic},       {"diff", differentiate},  {"Poly", polynomial},
    {"sign", sign},           {"prod", product_of},
};

}  // namespace

// A string gives a new shared name, and a Symbol expression hands on its own shared name. Anything
// else, including other expressions, is a TypeError.
Result<std::shared_ptr<const std::string>> variable_name(const ScriptValue& v) {
  if (v.is_str()) return std::make_shared<const std::string>(str_of(v));
  if (v.is_expr() && expr_of(v).kind() == SymKind::Symbol) return expr_of(v).shared_name();
  return type_error("a variable is expected");
}

// Keeps the pairs in their order, duplicates included. The first key or value that cannot be
// converted fails the whole list.
Result<std::vector<Substitution>> collect_substitutions(const std::vector<ValuePair>& pairs) {
  std::vector<Substitution> out;
  out.reserve(pairs.size());
  for (const auto& [key, value] : pairs) {
    auto name = JX_TRY(variable_name(key));
    SymExpr e = JX_TRY(to_sym_expr(value));
    out.push_back({std::move(name), std::move(e)});
  }
  return out;
}

// The first entry with the name wins, and its result, value or error, passes through
// with_sym_work_charged. An unknown name is refused without charging.
ScriptResult call_sym_function(std::string_view name, ArgSpan args) {
  for (const auto& r : kTable) {
    if (r.name != name) continue;
    // The terms the call combined, charged to the thread's budget.
    return with_sym_work_charged(r.rule(name, args));
  }
  return unsupported_error("sympy." + std::string(name));
}

}  // namespace jx
