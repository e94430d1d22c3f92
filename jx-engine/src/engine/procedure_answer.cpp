// The three answers of the procedure path: solved (or withheld when the
// self-check residual is too large), refused, internal error.
#include <cmath>
#include <limits>

#include "jx/input_value.h"  // input_value_repr
#include "jx/num.h"
#include "jx/solve.h"

namespace jx {

namespace {

// The acceptance threshold of a procedure's self-check residual, inclusive.
constexpr double kMaxResidual = 1e-9;

// With a symbol declared twice the first declaration wins; nullptr when none matches.
const OutputSpec* first_output(const Procedure& p, std::string_view symbol) {
  for (const OutputSpec& o : p.outputs)
    if (o.symbol == symbol) return &o;
  return nullptr;
}

const InputSpec* first_input(const Procedure& p, std::string_view symbol) {
  for (const InputSpec& i : p.inputs)
    if (i.symbol == symbol) return &i;
  return nullptr;
}

}  // namespace

std::string kind_unit_text(const Model& model, std::string_view kind_name) {
  // The kind "number" and an empty kind have no unit, and a kind missing from the pack's kinds
  // gives an empty unit as well.
  if (kind_name.empty() || kind_name == "number") return {};
  const auto it = model.pack.kinds.find(std::string(kind_name));
  return it == model.pack.kinds.end() ? std::string() : it->second.unit;
}

// outputs is taken by value so each symbol and JSON value moves into the result; the unit comes
// from the declared output's kind and is empty for an undeclared symbol.
std::vector<OutputValue> output_values(std::vector<std::pair<std::string, json::Value>> outputs,
                                       const Procedure& procedure, const Model& model) {
  std::vector<OutputValue> out;
  out.reserve(outputs.size());
  for (auto& [symbol, value] : outputs) {
    const OutputSpec* spec = first_output(procedure, symbol);
    std::string unit = spec ? kind_unit_text(model, spec->kind) : std::string();
    out.push_back({std::move(symbol), std::move(value), std::move(unit)});
  }
  return out;
}

Answer solved_answer(const Procedure& procedure, std::vector<OutputValue> values, double residual,
                     std::vector<std::pair<std::string, double>> si, const std::vector<std::string>& given_symbols,
                     const SiValues& si_values, const std::unordered_map<std::string, std::string>& text_inputs,
                     const Model& model) {
  const OutputSpec* primary_spec = first_output(procedure, procedure.primary);
  // The threshold is inclusive, so 1e-9 passes; any comparison with NaN is false, so a NaN
  // residual withholds the answer.
  const bool accepted = residual <= kMaxResidual;  // NaN is not accepted

  Answer a;
  if (accepted) {
    a.outcome = std::string(kSolved);
    // Only the first output named primary is used; a.value is set only when that output is a
    // number that parses as finite, otherwise it is written as null.
    for (const OutputValue& v : values) {
      if (v.symbol != procedure.primary) continue;
      if (v.value.is_number()) {
        const auto x = parse_decimal_double(v.value.text());
        if (x && std::isfinite(*x)) a.value = *x;
      }
      break;
    }
    // Output values are kept only on acceptance, so a withheld answer shows none of them.
    a.values = std::move(values);
  } else {
    a.outcome = std::string(kInternalError);
    a.message = "I computed a value but it did not pass the checks, so I am not showing it.";
  }
  // Unit, solved_for, si and the descriptive fields are set in both cases, so a withheld answer
  // still says what was sought.
  a.unit = kind_unit_text(model, primary_spec ? std::string_view(primary_spec->kind) : std::string_view());
  a.solved_for = procedure.primary;
  a.si = std::move(si);
  a.target = procedure.primary;
  if (!procedure.outputs.empty()) a.phrase = procedure.outputs.front().meaning;
  a.assumptions = procedure.assumptions;
  a.name = procedure.name;
  a.equation = procedure.method;

  // Numeric givens come first in given_symbols order, with NaN for a symbol absent from si_values;
  // text inputs follow in the unordered_map's iteration order, which is unspecified.
  a.given.reserve(given_symbols.size() + text_inputs.size());
  for (const std::string& s : given_symbols) {
    const InputSpec* spec = first_input(procedure, s);
    const auto v = si_values.find(s);
    a.given.push_back({s, spec ? kind_unit_text(model, spec->kind) : std::string(),
                       v == si_values.end() ? std::numeric_limits<double>::quiet_NaN() : v->second, {}});
  }
  for (const auto& [symbol, text] : text_inputs)
    a.given.push_back({symbol, {}, std::numeric_limits<double>::quiet_NaN(), text});
  return a;
}

// The message is "name: text."; procedure "Ohm" with text "R must be positive" gives "Ohm: R must
// be positive.", and the reserve counts ": " and the final period.
Answer refusal_answer(const Procedure& procedure, std::vector<std::pair<std::string, double>> si,
                      std::string_view text) {
  std::string m;
  m.reserve(procedure.name.size() + text.size() + 3);
  m += procedure.name;
  m += ": ";
  m += text;
  m += '.';
  Answer a = answer_failure(kInvalidInput, std::move(m));
  a.solved_for = procedure.primary;
  a.si = std::move(si);
  return a;
}

namespace {

// "with these inputs, {meaning} ({symbol})": the output named by its meaning,
// else its kind in words, else its symbol alone.
std::string with_these_inputs(const Procedure& procedure, std::string_view output) {
  const OutputSpec* spec = first_output(procedure, output);
  // The output is named by its meaning, else its kind in words, else its symbol: empty meaning,
  // kind "flow_rate" and symbol Q give "with these inputs, flow rate (Q)".
  std::string name = spec ? (spec->meaning.empty() ? spaced_name(spec->kind) : spec->meaning) : std::string();
  if (name.empty()) name = std::string(output);
  return "with these inputs, " + name + " (" + std::string(output) + ")";
}

// Ends without a period, so each caller supplies the closing punctuation.
constexpr std::string_view kCannotBeComputed =
    " cannot be computed: a quantity on the way to it goes beyond the range of numbers this program can "
    "represent. Check each value and its unit";

// OUT_OF_SCOPE "{procedure name}: {text}" with solved_for and si.
Answer out_of_scope_answer(const Procedure& procedure, std::vector<std::pair<std::string, double>> si,
                           std::string text) {
  // Adds no closing period; callers end text with one.
  Answer a = answer_failure(kOutOfScope, procedure.name + ": " + text);
  a.solved_for = procedure.primary;
  a.si = std::move(si);
  return a;
}

}  // namespace

// A non-finite value that is not infinite becomes an INVALID_INPUT refusal, which appends the
// final period itself, while an infinite one is OUT_OF_SCOPE with its own finished sentence.
Answer not_finite_answer(const Procedure& procedure, std::vector<std::pair<std::string, double>> si,
                         std::string_view output, bool infinite) {
  const std::string what = with_these_inputs(procedure, output);
  if (!infinite) return refusal_answer(procedure, std::move(si), what + std::string(kCannotBeComputed));
  return out_of_scope_answer(procedure, std::move(si),
                             what + " comes out larger than the largest number this program can represent (about "
                                    "1e308).");
}

Answer out_of_range_answer(const Procedure& procedure, std::vector<std::pair<std::string, double>> si) {
  // out_of_scope_answer adds no period, so one is appended here after kCannotBeComputed.
  return out_of_scope_answer(procedure, std::move(si),
                             with_these_inputs(procedure, procedure.primary) + std::string(kCannotBeComputed) + ".");
}

Answer infinite_input_answer(const Procedure& procedure, std::string_view symbol, const InputValue& raw) {
  std::string m = procedure.name;
  m += ": ";
  m += symbol;
  m += '=';
  m += input_value_repr(raw);
  m += " is beyond the range of numbers this program can represent (magnitudes up to about 1e308 in SI units). "
       "Check the value and its unit.";
  // Carries no solved_for or si, only the outcome and the message.
  return answer_failure(kOutOfScope, std::move(m));
}

Answer internal_error_answer() {
  return answer_failure(kInternalError,
                        "Internal error: this is a defect in the engine, not a property of your question. "
                        "Please report it with the question.");
}

}  // namespace jx
