// The Halvenic Science model: built once per process from the embedded data
// pack, never freed, read by every thread without locks; its native
// dispatcher; and its entry in the program's model registry.
//
// Example:
//   const jx::Model& model = hvnc::get_model();   // builds it on first use
//   jx::Answer a = jx::solve(model, "hvnc_bmi", inputs, std::nullopt);
#pragma once

#include <string_view>

#include "jx/coerced.h"
#include "jx/model.h"

namespace hvnc {

// Makes sure the Model is built; returns at once when it is. The first
// caller builds it while later ones wait. A build that fails (an embedded
// pack that does not read) throws std::runtime_error "the bundled model data
// is valid: {reader's text}" and is tried again by the next caller.
void load_model_once();

// load_model_once, then the Model; valid until the process ends.
const jx::Model& get_model();

// The once-only initialiser: the pack read from the embedded data,
// dispatch_procedure as the native entry, procedure_size_rule as its size
// rules and procedure_whole_entries for its lists of whole numbers. Throws
// as load_model_once says.
jx::Model build_model();

// The model's native entry: matches the key exactly against the capabilities
// it computes (NotHandled for any other key), converts each parameter from
// the coerced inputs (a missing required one: NotHandled, nothing runs; a
// missing optional one: its default), runs the body and then its finishing
// step, whose NativeResult it leaves in `result`.
void dispatch_procedure(jx::NativeResult& result, std::string_view key, const jx::CoercedInputs& inputs);

// The coerced value stored under the symbol (exact bytes), or nullptr.
const jx::CoercedValue* lookup_input(const jx::CoercedInputs& inputs, std::string_view symbol);

// The model's entry in the program's model registry.
struct ModelRegistration {
  std::string_view id;               // "halvenic_science"
  const jx::Model& (*model)();       // get_model
  std::string_view index;            // the model index entry's JSON text
};
const ModelRegistration& model_registration();

}  // namespace hvnc
