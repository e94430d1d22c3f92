// The compute bridge: the one place where the desktop asks the engine for an
// answer, and what the window shows of it.
//
// The bridge talks to the engine as an outside program would: it writes the
// form as a JSON request, reads it back, solves it, writes the answer as JSON
// and reads that back to build the display record. It keeps nothing between
// calls; any number of threads may compute at once. It never runs on the UI
// thread.
//
// Example:
//   auto form = zorvik::build_capability_form("hvnc_bmi");
//   zorvik::ComputeOutput out = zorvik::compute_answer(zorvik::model_registry()[0], *form);
//   // out.request_json == R"({"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75
//   m"},"target":null})"
//   // out.view.rows[0]: "BMI", "body mass index in kg/m^2", "22.8571", "22.8571428571", ""
//
// [SECTION] Records
// [SECTION] Computing
// [SECTION] The steps, for tests and tools
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/json.h"
#include "jx/model.h"
#include "zorvik/catalogue.h"
#include "zorvik/form.h"

namespace zorvik {

// [SECTION] Records

// One computed quantity as the window shows it.
struct OutputRow {
  std::string symbol;  // its name in the answer ("BMI")
  std::string
      meaning;  // from the form's row of that symbol, else the description's output; may be empty
  std::string value_text;  // numbers to 6 significant digits
  std::string full_text;   // every digit, for copying
  std::string unit;        // empty for none or "1"
};

// The display record of one computation.
struct ResultView {
  std::string outcome;  // the answer's code; "INTERNAL_ERROR" when it carries none
  std::string message;
  std::vector<OutputRow> rows;             // solved only
  std::string equation_line;               // solved only: "name: equation", or the name
  std::vector<std::string> assumptions;    // solved only
  std::optional<std::string> explanation;  // solved only, when a template filled completely
  std::optional<std::string> note;         // shown under "What this means"; the bridge sets none
  double elapsed_ms = 0.0;                 // from the finished request text to the written answer
  bool solved = false;                     // outcome == "SOLVED"
};

struct ComputeOutput {
  ResultView view;
  std::string request_json;  // the compact request that was solved
};

// [SECTION] Computing

// Computes the form with the registered model (its Model built first) and
// its index entry. Never fails: every refusal or failure is an outcome.
ComputeOutput compute_answer(const RegisteredModel& model, const CapabilityForm& form);

// The same with the Model and the index entry given (entry may be null).
ComputeOutput compute_answer(const jx::Model& model, const ModelIndexEntry* entry,
                             const CapabilityForm& form);

// [SECTION] The steps, for tests and tools

// The request built from a form's rows: the request object, its compact
// text, and the typed values of the explanation's inputs.
struct ComputeRequest {
  jx::json::Value request;         // {"key", "inputs": symbol -> text, "target": text or null}
  std::string request_json;        // the request written compactly
  jx::json::Value explain_inputs;  // symbol -> {"value": typed value, "unit": text}
};
ComputeRequest build_compute_request(const CapabilityForm& form);

// Whether Compute sends the same request for both forms: the same
// capability and target, and every row the same trimmed value and sent
// unit (so a blank typed after a value, or a unit beside a dimensionless
// input, changes nothing). The rows are compared in order.
bool same_request(const CapabilityForm& a, const CapabilityForm& b);

// The JSON value of one trimmed field text for the explanation: a boolean
// (boolean inputs only), an integer with every digit, a decimal as the
// shortest double text, or else the text itself.
jx::json::Value typed_input_value(const FormRow& row, std::string_view value);

// The display record of an answer's JSON text (elapsed_ms left 0).
ResultView read_answer_view(std::string_view answer_text, const CapabilityForm& form,
                            const ModelIndexEntry* entry, jx::json::Value explain_inputs);

}  // namespace zorvik
