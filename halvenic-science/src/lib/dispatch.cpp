// The native dispatcher: the table of capability arms (key, body, the pack's
// input list with the defaults of optional inputs) and dispatch_procedure.
#include "hvnc/model.h"
#include "hvnc/procedure.h"
#include "hvnc/procedures.h"
#include "jx/convert.h"

namespace hvnc {

namespace {

// ORDER arms: the pack's procedure order. One parameter list per capability,
// exactly the pack's inputs; a test holds the two together.
constexpr ProcedureParam kBmiParams[] = {{"m"}, {"h"}};

constexpr ProcedureArm kArms[] = {
    procedure_arm<procedure_hvnc_bmi>("hvnc_bmi", kBmiParams),
};

// Keys are matched by length first, then byte for byte.
const ProcedureArm* find_arm(std::string_view key) {
  for (const ProcedureArm& arm : kArms)
    if (arm.key.size() == key.size() && arm.key == key) return &arm;
  return nullptr;
}

}  // namespace

std::span<const ProcedureArm> procedure_arms() { return kArms; }

const jx::CoercedValue* lookup_input(const jx::CoercedInputs& inputs, std::string_view symbol) {
  if (inputs.empty()) return nullptr;
  const auto it = inputs.find(std::string(symbol));
  return it == inputs.end() ? nullptr : &it->second;
}

bool arm_arguments(const ProcedureArm& arm, const jx::CoercedInputs& inputs, std::span<jx::ScriptValue> args) {
  for (size_t i = 0; i < arm.params.size(); ++i) {
    const ProcedureParam& p = arm.params[i];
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

void dispatch_procedure(jx::NativeResult& result, std::string_view key, const jx::CoercedInputs& inputs) {
  const ProcedureArm* arm = find_arm(key);
  jx::ScriptValue args[kMaxParams];
  if (!arm || !arm_arguments(*arm, inputs, std::span(args, arm->params.size()))) {
    result.set_not_handled();  // the values made so far are released with args
    return;
  }
  jx::ScriptResult first = arm->body(std::span(args, arm->params.size()));
  finish_procedure(result, std::move(first), inputs, *arm);
}

}  // namespace hvnc
