// The records that cross the engine's entry `solve`: the request, the named
// raw inputs and the Answer, with the answer's outcome codes and JSON form.
//
// Every failure of the engine is an Answer whose outcome says what went
// wrong; nothing here throws or fails on content.
//
// Example:
//   auto req = jx::solve_request_from_json(*jx::json::parse(
//       R"({"key":"hvnc_bmi","inputs":[["m","70 kg"],["h"]]})"));
//   // req.inputs[0].value is Text "70 kg"; req.inputs[1].value is Json null
//   jx::answer_json_text(jx::answer_failure("INVALID_INPUT", "unknown capability 'x'"));
//   // {"outcome":"INVALID_INPUT","message":"unknown capability 'x'","value":null,"unit":null}
//
// [SECTION] Outcome codes
// [SECTION] Records
// [SECTION] Building and writing answers
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jx/input_value.h"
#include "jx/json.h"
#include "jx/pack.h"  // Kind

namespace jx {

// [SECTION] Outcome codes

// The only codes the engine produces. Callers of the engine (the compute
// bridge, the question reader) add codes of their own in answers they build.
inline constexpr std::string_view kSolved = "SOLVED";
inline constexpr std::string_view kInvalidInput = "INVALID_INPUT";
inline constexpr std::string_view kNeedsInput = "NEEDS_INPUT";
inline constexpr std::string_view kAmbiguous = "AMBIGUOUS";
inline constexpr std::string_view kOutOfScope = "OUT_OF_SCOPE";
inline constexpr std::string_view kInternalError = "INTERNAL_ERROR";

// [SECTION] Records

// One input as the caller named it. For a procedure the symbol must equal a
// declared input symbol exactly; the list keeps the caller's order and may
// repeat a symbol (the later value wins).
struct NamedInput {
  std::string symbol;
  InputValue value;
};

// One given input as the engine read it; kept in the Answer, never written.
struct GivenInput {
  std::string symbol;
  std::string unit;         // SI unit text of the input's kind; "" for a text input
  // The value in SI units; NaN for a text input. (Not "si_value": POSIX
  // <signal.h> defines that name as a macro.)
  double value = 0.0;
  std::string text;         // procedure: a text input's text; relation: as given
};

// One output of a procedure: its symbol, its JSON value unchanged, and the
// SI unit text of its declared kind ("" for a pure number or undeclared).
struct OutputValue {
  std::string symbol;
  json::Value value;
  std::string unit;
};

// The engine's result; fields in the order of the JSON members.
struct Answer {
  std::string outcome;
  std::string message;                          // "" when solved
  std::optional<double> value;                  // primary quantity, SI
  std::optional<std::string> unit;
  std::optional<std::string> solved_for;
  std::vector<std::pair<std::string, double>> si;
  std::vector<OutputValue> values;
  std::optional<std::string> target;
  std::string phrase;
  std::vector<std::string> assumptions;
  std::string name;
  std::string equation;
  std::vector<GivenInput> given;                // never written to JSON
};

// The request object the compute bridge writes and reads back.
struct SolveRequest {
  std::string key;                    // "" when missing or not a string
  std::vector<NamedInput> inputs;
  std::optional<std::string> target;  // only a string counts
};

// Reads a request object: "key" (a string, else ""), "inputs" (an object:
// one input per member, in order; an array: one per element [symbol, value],
// where a non-array element or a non-string first item gives the empty
// symbol and a missing second item null; anything else: no inputs) and
// "target" (a string, else none). A member given twice counts with its last
// value, as a map reader would. Any JSON value is accepted: a non-object
// reads as a request with no key. Never fails.
SolveRequest solve_request_from_json(const json::Value& request);
// The same from a request handed over: the input values are moved out of it
// (a list input is not copied) and what is left of it is unspecified.
SolveRequest solve_request_from_json(json::Value&& request);

// [SECTION] Building and writing answers

// The failure answer without capability context: the code and the message,
// nothing else. Its JSON has exactly "outcome", "message", "value": null and
// "unit": null.
Answer answer_failure(std::string_view outcome, std::string message);

// INVALID_INPUT "cannot read {name}={repr}: give a number and a unit of
// {kind name with spaces} (e.g. '3 {unit}')." for a quantity input that does
// not read as a number with a unit.
Answer unreadable_quantity_failure(std::string_view name, const InputValue& raw, const Kind& kind);
// A kind's or symbol's name as words: every "_" shown as a space
// ("mass_flow_rate" is "mass flow rate").
std::string spaced_name(std::string_view name);

// The answer's compact JSON object (members in field order; optional members
// left out as the answer format says; doubles in the writer's shortest form,
// non-finite ones as null). Appends to out.
void write_answer_json(std::string& out, const Answer& answer);
std::string answer_json_text(const Answer& answer);

}  // namespace jx
