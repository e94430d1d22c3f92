// The native dispatcher: from a capability key and the coerced inputs to the
// body's arguments, the body and its finishing step. The table it searches
// is joined in src/procedures/arms.cpp.
#include "hvnc/model.h"
#include "hvnc/procedure.h"
#include "jx/bridge.h"
#include "jx/convert.h"

namespace hvnc {

const jx::CoercedValue* lookup_input(const jx::CoercedInputs& inputs, std::string_view symbol) {
  if (inputs.empty()) return nullptr;
  const auto it = inputs.find(std::string(symbol));
  return it == inputs.end() ? nullptr : &it->second;
}

bool arm_arguments(const ProcedureArm& arm, const jx::CoercedInputs& inputs, std::span<jx::ScriptValue> args) {
  for (size_t i = 0; i < arm.params().size(); ++i) {
    const ProcedureParam& p = arm.params()[i];
    if (const jx::CoercedValue* v = lookup_input(inputs, p.symbol)) {
      args[i] = jx::input_to_value(*v);
      continue;
    }
    switch (p.fallback) {
      case Fallback::Required: return false;
      case Fallback::None: args[i] = jx::ScriptValue::none(); break;
      case Fallback::Float: args[i] = jx::ScriptValue::from_float(p.value); break;
    }
  }
  return true;
}

jx::ListSizeRule procedure_size_rule(std::string_view key, std::string_view symbol) {
  const ProcedureArm* arm = find_procedure_arm(key);
  return arm && arm->size_rule && arm->sized == symbol ? arm->size_rule : nullptr;
}

bool procedure_whole_entries(std::string_view key, std::string_view symbol) {
  const ProcedureArm* arm = find_procedure_arm(key);
  if (!arm) return false;
  for (const ProcedureParam& p : arm->params())
    if (p.symbol == symbol) return p.whole_entries;
  return false;
}

void dispatch_procedure(jx::NativeResult& result, std::string_view key, const jx::CoercedInputs& inputs) {
  const ProcedureArm* arm = find_procedure_arm(key);
  jx::ScriptValue args[kMaxParams];
  if (!arm || !arm_arguments(*arm, inputs, std::span(args, arm->params().size()))) {
    result.set_not_handled();  // the values made so far are released with args
    return;
  }
  jx::ScriptResult first = arm->body(std::span(args, arm->params().size()));
  finish_procedure(result, std::move(first), inputs, *arm);
}

}  // namespace hvnc
