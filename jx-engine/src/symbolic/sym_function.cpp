// Expressions as callable function values, and the per-thread registry that
// lets the multi-precision derivative recognise them.
//
// A function value made here holds its state (names, expression, creation
// precision) through a shared_ptr inside its callable, so the state lives
// exactly as long as the function's payload. The registry keeps weak_ptrs to
// those states: an entry whose function is gone no longer matches, and a
// live entry matches only the function that owns the state (identity).
#include <algorithm>

#include "jx/convert.h"
#include "jx/mpmath.h"
#include "sym_util.h"

namespace jx {

namespace {

struct ExprFunctionState {
  VariableNames names;
  SymExpr expr;
  uint64_t precision = 53;  // the thread's working precision when made
};

std::string not_defined_text(std::string_view what) {
  return "the expression is not defined there (" + std::string(what) + ")";
}

ScriptError eval_error(EvalFailure f) {
  switch (f) {
    case EvalFailure::NotReal: return value_error("the expression is not real there");
    case EvalFailure::Undefined: return value_error(not_defined_text("ZeroDivisionError"));
    case EvalFailure::Overflow: return value_error(not_defined_text("OverflowError"));
    case EvalFailure::Unbound: break;
  }
  return value_error(not_defined_text("ValueError"));
}

ScriptError mp_eval_error(MpEvalFailure f) {
  switch (f) {
    case MpEvalFailure::ZeroDivision: return eval_error(EvalFailure::Undefined);
    case MpEvalFailure::Overflow: return eval_error(EvalFailure::Overflow);
    case MpEvalFailure::NoValue: return eval_error(EvalFailure::Unbound);
    case MpEvalFailure::NotReal: break;
  }
  return eval_error(EvalFailure::NotReal);
}

// The callable of an expression function. A named type, so that
// lookup_expr_function can find the state behind a function value.
struct ExprFunctionCall {
  std::shared_ptr<const ExprFunctionState> state;

  ScriptResult operator()(ArgSpan args) const {
    const ExprFunctionState& s = *state;
    if (working_precision() > 53) {
      std::vector<BigFloat> values;
      values.reserve(args.size());
      for (const ScriptValue& a : args) {
        std::optional<BigFloat> v = value_to_bigfloat(a);
        if (!v) return type_error("a number is required");
        values.push_back(std::move(*v));
      }
      const MpEnv env{s.names, values};
      auto r = sym_eval_bigfloat(s.expr, env, s.precision);
      if (!r) return mp_eval_error(r.error());
      return bigfloat_to_value(std::move(r).value());
    }
    std::vector<double> values;
    values.reserve(args.size());
    for (const ScriptValue& a : args) values.push_back(JX_TRY(to_float(a)));
    const SymbolLookup lookup = [&s, &values](const std::string& name) -> std::optional<double> {
      for (size_t i = 0; i < s.names.size(); ++i) {
        if (*s.names[i] != name) continue;
        if (i < values.size()) return values[i];
        return std::nullopt;
      }
      return std::nullopt;
    };
    auto r = sym_eval_f64(s.expr, lookup);
    if (!r) return eval_error(r.error());
    return ScriptValue::from_float(*r);
  }
};

// The expression functions made on this thread, in the order made; freed
// with the thread.
struct ExprFunctionRegistry {
  struct Entry {
    SymExpr expr;
    std::weak_ptr<const ExprFunctionState> function;
    VariableNames names;
  };
  std::vector<Entry> entries;
};

ExprFunctionRegistry& registry() {
  thread_local ExprFunctionRegistry r;
  return r;
}

// The first zoo or nan of e, depth first (a power's base before its exponent).
const SymExpr* first_undefined(const SymExpr& e) {
  switch (e.kind()) {
    case SymKind::ComplexInfinity:
    case SymKind::NaN: return &e;
    case SymKind::Pow:
      if (const SymExpr* u = first_undefined(e.base())) return u;
      return first_undefined(e.exponent());
    case SymKind::Function: return first_undefined(e.arg());
    case SymKind::Add:
    case SymKind::Mul:
      for (const SymExpr& c : e.items()) {
        if (const SymExpr* u = first_undefined(c)) return u;
      }
      return nullptr;
    default: return nullptr;
  }
}

}  // namespace

ScriptResult expr_as_function(const SymExpr& e, const VariableNames& names) {
  VariableNames symbols;
  collect_symbols(e, symbols);
  for (const auto& s : symbols) {
    const bool known = std::any_of(names.begin(), names.end(), [&s](const auto& n) { return *n == *s; });
    if (!known) return value_error("unexpected variable " + *s);
  }
  if (const SymExpr* u = first_undefined(e)) {
    return value_error(u->kind() == SymKind::NaN ? "cannot evaluate NaN" : "cannot evaluate ComplexInfinity");
  }
  auto state = std::make_shared<const ExprFunctionState>(ExprFunctionState{names, e, working_precision()});
  auto& entries = registry().entries;
  std::erase_if(entries, [](const ExprFunctionRegistry::Entry& r) { return r.function.expired(); });
  if (entries.size() < kMaxExprFunctions) entries.push_back({e, state, names});
  return new_function(ExprFunctionCall{std::move(state)});
}

std::optional<ExprFunctionEntry> lookup_expr_function(const ScriptValue& f) {
  if (!f.is_function()) return std::nullopt;
  const auto* call = f.payload<FunctionObj>().fn.target<ExprFunctionCall>();
  if (!call) return std::nullopt;
  for (const ExprFunctionRegistry::Entry& r : registry().entries) {
    // Owner-equivalence with the live state: the same function, alive.
    if (!r.function.owner_before(call->state) && !call->state.owner_before(r.function)) {
      return ExprFunctionEntry{r.expr, r.names};
    }
  }
  return std::nullopt;
}

}  // namespace jx
