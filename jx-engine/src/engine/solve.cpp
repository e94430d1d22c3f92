// solve: capability lookup, reading and coercing the inputs, the required,
// whole-number and condition checks, and running the procedure.
//
// [SECTION] Working state and texts
// [SECTION] Reading the inputs
// [SECTION] Checks before the run
// [SECTION] Non-native procedures
// [SECTION] The procedure path
// [SECTION] Entries
#include "jx/solve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "jx/coerce.h"
#include "jx/explain.h"
#include "jx/expr_eval.h"
#include "jx/expr_wide.h"
#include "jx/input_size.h"
#include "jx/quantity.h"
#include "jx/units.h"

namespace jx {

namespace {

// [SECTION] Working state and texts

// What one call on the procedure path builds up; dropped at its end.
struct ProcedureCall {
  CoercedInputs coerced;                                    // what the dispatcher receives
  std::unordered_map<std::string, std::string> text_inputs;  // coerced Text values
  SiValues si_values;                                       // number-path inputs, SI
  std::vector<std::string> given_symbols;                   // of si_values, first-given order
  // List inputs the body refuses for their size alone: never converted, and
  // answered when the body would run. Symbol to the body's refusal; a symbol
  // is here or in `coerced`, never in both (a later value replaces it).
  std::unordered_map<std::string, std::string> size_refusals;
};

const InputSpec* find_input(const Procedure& p, std::string_view symbol) {
  for (const InputSpec& i : p.inputs)
    if (i.symbol == symbol) return &i;
  return nullptr;
}

// "'{}' is not an input of {}. It takes: {} ({}), {} ({})."
Answer unknown_input_answer(const Procedure& p, std::string_view symbol) {
  std::string m = "'";
  m += symbol;
  m += "' is not an input of ";
  m += p.key;
  m += ". It takes: ";
  for (size_t i = 0; i < p.inputs.size(); ++i) {
    if (i) m += ", ";
    m += p.inputs[i].symbol;
    m += " (";
    m += p.inputs[i].meaning;
    m += ')';
  }
  m += '.';
  return answer_failure(kInvalidInput, std::move(m));
}

// [SECTION] Reading the inputs

void record_number(ProcedureCall& call, const std::string& symbol, double value) {
  auto [it, inserted] = call.si_values.try_emplace(symbol, value);
  if (inserted)
    call.given_symbols.push_back(symbol);
  else
    it->second = value;  // a later value wins; the first position stays
  call.coerced.insert_or_assign(symbol, coerced_value<CoercedKind::Number>(value));
}

// The number path: a pure number, or a quantity of a pack kind converted to
// SI. Gives the failure answer, or nothing when the input was recorded.
// A value that reads as infinite ('1e400', or a unit that takes it past
// 1e308) is out of range here, once for every procedure: a body would only
// refuse it in words that do not fit ("must be a positive number").
std::optional<Answer> read_number_input(const Model& model, const Procedure& p, const InputSpec& spec,
                                        const NamedInput& in, ProcedureCall& call) {
  const auto kind_it = spec.kind == "number" ? model.pack.kinds.end() : model.pack.kinds.find(spec.kind);
  double value;
  if (kind_it == model.pack.kinds.end()) {
    auto x = read_pure_number_input(in.symbol, in.value);
    if (!x) return std::move(x.error());
    value = *x;
  } else {
    auto q = read_si_quantity(in.symbol, in.value, kind_it->second);
    if (!q) return std::move(q.error());
    value = q->si;
  }
  if (std::isinf(value)) return infinite_input_answer(p, in.symbol, in.value);
  record_number(call, in.symbol, value);
  return std::nullopt;
}

// The body's size rule for a list input, and the input's size when there is
// one: measured once, without reading any entry.
struct SizeCheck {
  ListSizeRule rule = nullptr;
  std::optional<ListSize> size;
};

SizeCheck measure_for_rule(const Model& model, const Procedure& p, const InputSpec& spec, const InputValue& raw) {
  SizeCheck c;
  if (model.size_rules) c.rule = model.size_rules(p.key, spec.symbol);
  if (c.rule) c.size = list_input_size(spec, raw);
  return c;
}

// The coercion path for every other declared type. A list that coercion
// would accept by its size but the body refuses for it is not converted at
// all: such a refusal does not wait for its entries to be read.
std::optional<Answer> coerce_other_input(const Model& model, const Procedure& p, const InputSpec& spec,
                                         const NamedInput& in, ProcedureCall& call) {
  const SizeCheck check = measure_for_rule(model, p, spec, in.value);
  if (check.size && !list_size_failure(spec, *check.size)) {
    if (std::optional<std::string> refusal = check.rule(*check.size)) {
      call.coerced.erase(in.symbol);
      call.size_refusals.insert_or_assign(in.symbol, std::move(*refusal));
      return std::nullopt;
    }
  }
  const ItemReading entries = model.whole_entries && model.whole_entries(p.key, spec.symbol)
                                  ? ItemReading::whole
                                  : ItemReading::real;
  auto r = check.size ? coerce_list_input(spec, in.value, *check.size, entries)
                      : coerce_input(spec, in.value, entries);
  if (!r) {
    const CoercionFailure& f = r.error();
    if (f.is_unreadable()) {
      std::string m = in.symbol;
      m += ": expected a ";
      m += spec.type;
      m += ", got ";
      m += input_value_repr(in.value);
      m += '.';
      return answer_failure(kInvalidInput, std::move(m));
    }
    return answer_failure(kInvalidInput, f.message + ".");
  }
  call.size_refusals.erase(in.symbol);
  if (coerced_kind(*r) == CoercedKind::Text) call.text_inputs.insert_or_assign(in.symbol, coerced_as<CoercedKind::Text>(*r));
  call.coerced.insert_or_assign(in.symbol, std::move(r).value());
  return std::nullopt;
}

// The refusal of the first input in declaration order that the body refuses
// for its size: the body's parameters follow that order, and its size rules
// are the first checks it makes.
std::optional<std::string> first_size_refusal(const Procedure& p, const ProcedureCall& call) {
  if (call.size_refusals.empty()) return std::nullopt;
  for (const InputSpec& i : p.inputs)
    if (const auto it = call.size_refusals.find(i.symbol); it != call.size_refusals.end()) return it->second;
  return std::nullopt;
}

// [SECTION] Checks before the run

// NEEDS_INPUT naming every missing required input, in declaration order.
std::optional<Answer> missing_inputs_answer(const Procedure& p, const ProcedureCall& call) {
  std::string symbols, meanings;
  bool any = false;
  for (const InputSpec& i : p.inputs) {
    if (!i.required || call.coerced.count(i.symbol) || call.size_refusals.count(i.symbol)) continue;
    if (any) {
      symbols += ", ";
      meanings += "; ";
    }
    any = true;
    symbols += i.symbol;
    meanings += i.meaning;
  }
  if (!any) return std::nullopt;
  std::string m = p.key;
  m += " needs ";
  m += symbols;
  m += " (";
  m += meanings;
  m += "). Example: ";
  m += p.structured_example;
  m += '.';
  return answer_failure(kNeedsInput, std::move(m));
}

// An input of kind "integer" whose value is NaN or has a fraction;
// infinities pass.
std::optional<std::string> whole_number_refusal(const Procedure& p, const ProcedureCall& call) {
  for (const InputSpec& i : p.inputs) {
    if (i.kind != "integer") continue;
    const auto v = call.si_values.find(i.symbol);
    if (v == call.si_values.end()) continue;
    const double x = v->second;
    if (std::isnan(x) || x != std::trunc(x)) return i.symbol + " must be a whole number";
  }
  return std::nullopt;
}

// The real value of a condition's difference: NaN when it fails to evaluate
// or is not real within 1e-12 relative.
double condition_value(const Condition& c, const SiValues& si_values) {
  const auto z = eval_complex(c.diff, si_values);
  if (!z) return std::numeric_limits<double>::quiet_NaN();
  const double re = z->real(), im = z->imag();
  if (!(std::fabs(im) <= 1e-12 * std::max(std::fabs(re), 1.0))) return std::numeric_limits<double>::quiet_NaN();
  return re;
}

bool condition_holds(const Condition& c, double d) {
  if (std::isnan(d)) return false;
  if (c.op == ">") return d > 0;
  if (c.op == "<") return d < 0;
  if (c.op == ">=") return d >= 0;
  if (c.op == "<=") return d <= 0;
  if (c.op == "!=") return std::fabs(d) > 1e-12;
  return false;
}

std::optional<std::string> condition_refusal(const Procedure& p, const SiValues& si_values) {
  for (const Condition& c : p.conditions)
    if (!condition_holds(c, condition_value(c, si_values)))
      return "the condition " + c.text + " does not hold for these inputs";
  return std::nullopt;
}

// [SECTION] Non-native procedures

bool zero_or_subnormal(double x) { return x == 0.0 || std::fpclassify(x) == FP_SUBNORMAL; }

// An output's JSON number read back; NaN when it is not a finite number.
double json_number_value_or_nan(const json::Value& v) {
  const auto x = json_number_value(v);
  return x && std::isfinite(*x) ? *x : std::numeric_limits<double>::quiet_NaN();
}

// The outputs from their expressions over the inputs, then the residual of
// the procedure's equations, then the answer.
Answer run_expressions(const Model& model, const Procedure& p, ProcedureCall& call,
                       std::vector<std::pair<std::string, double>> si) {
  std::vector<OutputValue> values;
  values.reserve(p.outputs.size());
  for (const OutputSpec& o : p.outputs) {
    if (!o.expr) return internal_error_answer();
    // A value that doubles lose to underflow or overflow, though it lies
    // inside the double range, comes from the wide evaluation.
    const auto z = eval_complex_in_range(*o.expr, call.si_values);
    if (!z) return internal_error_answer();
    const double re = z->real(), im = z->imag();
    // Beyond the double range even when evaluated wide: no value to show,
    // and no defect either.
    if (!std::isfinite(re) || !std::isfinite(im))
      return not_finite_answer(p, std::move(si), o.symbol, std::isinf(re) || std::isinf(im));
    if (std::fabs(im) > 1e-12 * std::max(std::fabs(re), 1.0))
      return refusal_answer(p, std::move(si), o.symbol + " has no real value for these inputs");
    if (zero_or_subnormal(re)) {
      const auto l = log10_magnitude(*o.expr, call.si_values);
      if (l && std::isfinite(*l) && *l < -307) {
        return refusal_answer(p, std::move(si),
                              "with these inputs, " + o.symbol + " comes out at about 1e" +
                                  plain_decimal_text(std::floor(*l)) +
                                  ", smaller than the smallest number this program can represent "
                                  "(about 1e-308): it is effectively zero");
      }
    }
    values.push_back({o.symbol, json::Value::from_double(re + 0.0), kind_unit_text(model, o.kind)});
  }
  SiValues with_outputs = call.si_values;
  for (const OutputValue& v : values) {
    const auto x = json_number_value_or_nan(v.value);
    with_outputs.insert_or_assign(v.symbol, x);
  }
  double residual = 0.0;
  for (const Equation& e : p.equations) {
    const auto l = eval_complex_in_range(e.lhs, with_outputs);
    const auto r = eval_complex_in_range(e.rhs, with_outputs);
    double term = std::numeric_limits<double>::infinity();
    if (l && r) term = expr_abs(*l - *r) / std::max(expr_abs(*l) + expr_abs(*r), 1.0);
    if (!std::isnan(term) && term > residual) residual = term;
  }
  return solved_answer(p, std::move(values), residual, std::move(si), call.given_symbols, call.si_values,
                       call.text_inputs, model);
}

// [SECTION] The procedure path

Answer solve_procedure(const Model& model, const Procedure& p, const std::vector<NamedInput>& inputs) {
  ProcedureCall call;
  call.given_symbols.reserve(inputs.size());
  for (const NamedInput& in : inputs) {
    const InputSpec* spec = find_input(p, in.symbol);
    if (!spec) return unknown_input_answer(p, in.symbol);
    std::optional<Answer> failure;
    if (spec->type == "number" || spec->type.empty()) {
      failure = read_number_input(model, p, *spec, in, call);
    } else if (spec->type == "choice" || p.native) {
      failure = coerce_other_input(model, p, *spec, in, call);
    } else {
      failure = answer_failure(kInvalidInput, in.symbol + ": a " + spec->type + " input is not supported by this build.");
    }
    if (failure) return std::move(*failure);
  }
  if (auto needs = missing_inputs_answer(p, call)) return std::move(*needs);

  std::vector<std::pair<std::string, double>> si;
  si.reserve(call.given_symbols.size());
  for (const std::string& s : call.given_symbols) si.emplace_back(s, call.si_values[s]);

  if (auto refusal = whole_number_refusal(p, call)) return refusal_answer(p, std::move(si), *refusal);
  if (auto refusal = condition_refusal(p, call.si_values)) return refusal_answer(p, std::move(si), *refusal);

  if (!p.native) return run_expressions(model, p, call, std::move(si));
  if (!model.native) return internal_error_answer();
  if (auto refusal = first_size_refusal(p, call)) return refusal_answer(p, std::move(si), *refusal);
  NativeResult r;
  model.native(r, p.key, call.coerced);
  switch (r.kind) {
    case NativeResult::Kind::Refused: return refusal_answer(p, std::move(si), r.message);
    case NativeResult::Kind::NotHandled: return internal_error_answer();
    case NativeResult::Kind::NotFinite: return not_finite_answer(p, std::move(si), r.output, r.infinite);
    case NativeResult::Kind::OutOfRange: return out_of_range_answer(p, std::move(si));
    case NativeResult::Kind::Solved: break;
  }
  return solved_answer(p, output_values(std::move(r.outputs), p, model), r.residual, std::move(si),
                       call.given_symbols, call.si_values, call.text_inputs, model);
}

}  // namespace

// [SECTION] Entries

Answer solve(const Model& model, std::string_view key, const std::vector<NamedInput>& inputs,
             const std::optional<std::string>& target) {
  if (const Procedure* p = find_procedure(model.pack.procedures, key)) return solve_procedure(model, *p, inputs);
  for (const Relation& r : model.pack.relations)
    if (r.key == key) return solve_relation(model, r, inputs, target);
  std::string m = "unknown capability '";
  m += key;
  m += '\'';
  return answer_failure(kInvalidInput, std::move(m));
}

std::string solve_request_text(const Model& model, std::string_view request_text) {
  auto parsed = json::parse(request_text);
  if (!parsed) return answer_json_text(answer_failure("UNRECOGNIZED_FORMAT", "not a JSON request: " + parsed.error().text()));
  if (!parsed->is_object())
    return answer_json_text(answer_failure("UNRECOGNIZED_FORMAT", "not a JSON request: the request must be a JSON object"));
  const SolveRequest request = solve_request_from_json(std::move(*parsed));
  return answer_json_text(solve(model, request.key, request.inputs, request.target));
}

}  // namespace jx
