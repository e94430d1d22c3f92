// solve: the engine's one entry, from a capability key and named raw inputs
// to an Answer; and the builders of a procedure's three answers.
//
// `solve` finds the capability (procedures first, then relations), reads
// every "number" input itself as a quantity converted to SI, coerces every
// other input, checks what is required, whole-number kinds and conditions,
// runs the procedure (the model's native entry, or the output expressions of
// a non-native procedure) and builds the answer. Every failure is an Answer;
// solve never throws and keeps nothing between calls. Any number of threads
// may call it at once over the same read-only Model. It neither sets nor
// resets the thread's work budget: the procedure's arithmetic charges it.
//
// Example:
//   std::vector<jx::NamedInput> in = {{"m", jx::InputValue::text("70 kg")},
//                                     {"h", jx::InputValue::text("1.75 m")}};
//   jx::Answer a = jx::solve(model, "hvnc_bmi", in, std::nullopt);
//   // a.outcome == "SOLVED", *a.value == 22.8571428571
//   std::string out = jx::solve_request_text(model, R"({"key":"hvnc_bmi","inputs":{}})");
//   // NEEDS_INPUT "hvnc_bmi needs m, h (body mass; height). Example: ..."
//
// [SECTION] The entry
// [SECTION] Answers of the procedure path
// [SECTION] The relation path
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "jx/answer.h"
#include "jx/model.h"

namespace jx {

// Symbol to SI value: the inputs read on the number path (the bindings that
// conditions and output expressions are evaluated over).
using SiValues = std::unordered_map<std::string, double>;

// [SECTION] The entry

// The target is read only on the relation path; a procedure reports its
// primary output whatever the target.
Answer solve(const Model& model, std::string_view key, const std::vector<NamedInput>& inputs,
             const std::optional<std::string>& target);

// A request text in, the answer's JSON text out: the request is read with
// solve_request_from_json and solved. A text that is not a JSON object gets
// the failure answer UNRECOGNIZED_FORMAT "not a JSON request: {why}".
std::string solve_request_text(const Model& model, std::string_view request_text);

// [SECTION] Answers of the procedure path

// The SI unit text of a kind: "" for "number", for an empty name and for a
// name the pack does not have; else the kind's unit ("kg", "1", ...).
std::string kind_unit_text(const Model& model, std::string_view kind_name);

// The procedure's outputs with the unit text of the first declared output of
// each symbol ("" when none is declared), in the given order.
std::vector<OutputValue> output_values(std::vector<std::pair<std::string, json::Value>> outputs,
                                       const Procedure& procedure, const Model& model);

// SOLVED when residual <= 1e-9 (NaN is not), else INTERNAL_ERROR "I computed
// a value but it did not pass the checks, so I am not showing it." without
// value or values; the capability context is filled in both cases.
Answer solved_answer(const Procedure& procedure, std::vector<OutputValue> values, double residual,
                     std::vector<std::pair<std::string, double>> si, const std::vector<std::string>& given_symbols,
                     const SiValues& si_values, const std::unordered_map<std::string, std::string>& text_inputs,
                     const Model& model);

// INVALID_INPUT "{procedure name}: {text}." with solved_for and si only.
Answer refusal_answer(const Procedure& procedure, std::vector<std::pair<std::string, double>> si,
                      std::string_view text);

// The answer for an output that came out infinite or NaN, named by its
// meaning (else its kind in words) and symbol, with solved_for and si only:
//   infinite  OUT_OF_SCOPE "{procedure name}: with these inputs, {name}
//             ({symbol}) comes out larger than the largest number this
//             program can represent (about 1e308)."
//   NaN       the refusal answer "with these inputs, {name} ({symbol})
//             cannot be computed: a quantity on the way to it goes beyond
//             the range of numbers this program can represent. Check each
//             value and its unit"
Answer not_finite_answer(const Procedure& procedure, std::vector<std::pair<std::string, double>> si,
                         std::string_view output, bool infinite);

// The answer for a body that stopped on an arithmetic error of the runtime
// (NativeResult::OutOfRange), naming the primary output as
// not_finite_answer names an output, with solved_for and si:
//   OUT_OF_SCOPE "{procedure name}: with these inputs, {name} ({primary})
//   cannot be computed: a quantity on the way to it goes beyond the range
//   of numbers this program can represent. Check each value and its unit."
Answer out_of_range_answer(const Procedure& procedure, std::vector<std::pair<std::string, double>> si);

// The answer for a number input whose value in SI units is infinite ('1e400
// kg', '1e306 t', 'inf/1'), given before the body sees it, without
// capability context:
//   OUT_OF_SCOPE "{procedure name}: {symbol}={raw value} is beyond the range
//   of numbers this program can represent (magnitudes up to about 1e308 in
//   SI units). Check the value and its unit."
Answer infinite_input_answer(const Procedure& procedure, std::string_view symbol, const InputValue& raw);

// INTERNAL_ERROR with the engine's defect text and no capability context.
Answer internal_error_answer();

// [SECTION] The relation path

// The road for a key that names a relation of the pack; same arguments as
// solve. Called by solve only.
Answer solve_relation(const Model& model, const Relation& relation, const std::vector<NamedInput>& inputs,
                      const std::optional<std::string>& target);

}  // namespace jx
