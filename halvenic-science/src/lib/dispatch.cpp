// The native dispatcher: the table of capability arms (key, body, the pack's
// input list with the defaults of optional inputs) and dispatch_procedure.
#include "hvnc/pk_model_arms.h"
#include "hvnc/model.h"
#include "hvnc/procedure.h"
#include "hvnc/procedures.h"
#include "jx/convert.h"

namespace hvnc {

namespace {

// ORDER arms: the pack's procedure order. One parameter list per capability,
// exactly the pack's inputs; a test holds the two together.
constexpr ProcedureParam kBmiParams[] = {{"m"}, {"h"}};
constexpr ProcedureParam kPkSteadyStateOralParams[] = {{"F"}, {"D"}, {"V"}, {"ka"}, {"k"}, {"tau"}};
constexpr ProcedureParam kPkTerminalHalfLifeFitParams[] = {{"t"}, {"C"}};
constexpr ProcedureParam kPkTimeToSteadyStateFractionParams[] = {{"CL"}, {"V"}, {"f"}};
constexpr ProcedureParam kPkTwoCompartmentBolusParams[] = {{"D"}, {"V1"}, {"k10"}, {"k12"}, {"k21"}, {"t"}};
constexpr ProcedureParam kPkTwoCompartmentMicroConstantsParams[] = {{"D"}, {"A"}, {"alpha"}, {"B"}, {"beta"}};

constexpr ProcedureArm kArms[] = {
    procedure_arm<procedure_hvnc_bmi>("hvnc_bmi", kBmiParams),
    kPkModelArms[0],
    kPkModelArms[1],
    kPkModelArms[2],
    kPkModelArms[3],
    kPkModelArms[4],
    kPkModelArms[5],
    kPkModelArms[6],
    kPkModelArms[7],
    kPkModelArms[8],
    kPkModelArms[9],
    kPkModelArms[10],
    kPkModelArms[11],
    kPkModelArms[12],
    kPkModelArms[13],
    kPkModelArms[14],
    kPkModelArms[15],
    kPkModelArms[16],
    kPkModelArms[17],
    kPkModelArms[18],
    procedure_arm<procedure_hvnc_pk_steady_state_oral>("hvnc_pk_steady_state_oral", kPkSteadyStateOralParams),
    procedure_arm<procedure_hvnc_pk_terminal_half_life_fit>("hvnc_pk_terminal_half_life_fit",
                                                            kPkTerminalHalfLifeFitParams),
    procedure_arm<procedure_hvnc_pk_time_to_steady_state_fraction>("hvnc_pk_time_to_steady_state_fraction",
                                                                   kPkTimeToSteadyStateFractionParams),
    procedure_arm<procedure_hvnc_pk_two_compartment_bolus>("hvnc_pk_two_compartment_bolus",
                                                           kPkTwoCompartmentBolusParams),
    procedure_arm<procedure_hvnc_pk_two_compartment_micro_constants>("hvnc_pk_two_compartment_micro_constants",
                                                                     kPkTwoCompartmentMicroConstantsParams),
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
