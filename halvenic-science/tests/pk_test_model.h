// The model that the tests of the pharmacokinetic models and profile
// analyses solve with: until their records and arms are merged into the
// model, the embedded pack plus the records staged in
// data/pack_pk_models.json that it lacks, and a dispatcher over the model's
// own table plus the arms of hvnc/pk_model_arms.h that it lacks; once both
// are merged, the model itself (and the staging file is no longer read).
//
// Also: requests from JSON input objects, and answers in one line.
#pragma once

#include <fstream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "hvnc/data.h"
#include "hvnc/model.h"
#include "hvnc/pk_model_arms.h"
#include "hvnc/procedure.h"
#include "jx/json.h"
#include "jx/solve.h"

namespace pk_test {

inline const hvnc::ProcedureArm* table_arm(std::string_view key) {
  for (const hvnc::ProcedureArm& arm : hvnc::procedure_arms())
    if (arm.key == key) return &arm;
  return nullptr;
}

// A staged arm that the model's table lacks, or nullptr.
inline const hvnc::ProcedureArm* staged_arm(std::string_view key) {
  if (table_arm(key)) return nullptr;
  for (const hvnc::ProcedureArm& arm : hvnc::kPkModelArms)
    if (arm.key == key) return &arm;
  return nullptr;
}

// dispatch_procedure, extended by the staged arms.
inline void dispatch(jx::NativeResult& result, std::string_view key, const jx::CoercedInputs& inputs) {
  const hvnc::ProcedureArm* arm = staged_arm(key);
  if (!arm) {
    hvnc::dispatch_procedure(result, key, inputs);
    return;
  }
  jx::ScriptValue args[hvnc::kMaxParams];
  const std::span<jx::ScriptValue> a(args, arm->params.size());
  if (!hvnc::arm_arguments(*arm, inputs, a)) {
    result.set_not_handled();
    return;
  }
  hvnc::finish_procedure(result, arm->body(a), inputs, *arm);
}

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Whether the model itself holds every staged capability: its record in the
// embedded pack and its arm in the dispatch table.
inline bool merged() {
  for (const hvnc::ProcedureArm& arm : hvnc::kPkModelArms)
    if (!table_arm(arm.key) || !jx::find_procedure(hvnc::get_model().pack.procedures, arm.key)) return false;
  return true;
}

inline constexpr const char* kStagedPath = HVNC_DATA_DIR "/pack_pk_models.json";

// The staged procedure records (a JSON array), as they stand on disk.
inline const jx::json::Value& staged_records() {
  static const jx::json::Value v = [] {
    auto r = jx::json::parse(read_text(kStagedPath));
    if (!r) throw std::runtime_error("pack_pk_models.json does not parse: " + r.error().text());
    return std::move(r).value();
  }();
  return v;
}

// The embedded pack text, with every staged record whose key it lacks added
// to its procedures until the records are merged.
inline std::string merged_pack_text() {
  if (merged()) return std::string(hvnc::pack_json());
  auto root = jx::json::parse(hvnc::pack_json());
  if (!root) throw std::runtime_error("pack.json does not parse");
  jx::json::Value pack = std::move(root).value();
  for (auto& m : pack.members()) {
    if (m.key != "procedures") continue;
    for (const jx::json::Value& rec : staged_records().items()) {
      const std::string key = rec.find("key")->text();
      bool present = false;
      for (const jx::json::Value& p : m.value.items()) present |= p.find("key")->text() == key;
      if (!present) m.value.push(rec);
    }
  }
  return jx::json::write(pack);
}

inline const jx::Model& model() {
  static const jx::Model* const m = [] {
    if (merged()) return &hvnc::get_model();
    auto pack = jx::read_pack(merged_pack_text());
    if (!pack) throw std::runtime_error("the merged pack does not read: " + pack.error());
    auto* built = new jx::Model;
    built->pack = std::move(pack).value();
    built->native = &dispatch;
    return static_cast<const jx::Model*>(built);
  }();
  return *m;
}

inline std::string solve_text(std::string_view request) { return jx::solve_request_text(model(), request); }

// The request {"key": key, "inputs": inputs} (inputs a JSON object text).
inline std::string request(std::string_view key, std::string_view inputs) {
  return std::string(R"({"key":")") + std::string(key) + R"(","inputs":)" + std::string(inputs) + "}";
}

// An answer in one line: "SOLVED C=0.01 kg/m^3, C_ss=0.01 kg/m^3" (each
// value as the answer's JSON writes it, then its unit when there is one),
// or the outcome and the message, less the name of the capability `key`
// that a refusal starts with and its closing full stop ("INVALID_INPUT the
// time t must be zero or positive").
inline std::string summary(std::string_view key, const std::string& answer_text) {
  auto parsed = jx::json::parse(answer_text);
  if (!parsed) return "unreadable answer: " + answer_text;
  const jx::json::Value& a = parsed.value();
  const std::string outcome = a.find("outcome")->text();
  if (outcome != "SOLVED") {
    std::string message = a.find("message")->text();
    if (const jx::Procedure* p = jx::find_procedure(model().pack.procedures, key)) {
      const std::string prefix = p->name + ": ";
      if (message.rfind(prefix, 0) == 0 && message.size() > prefix.size() && message.back() == '.')
        message = message.substr(prefix.size(), message.size() - prefix.size() - 1);
    }
    return outcome + " " + message;
  }
  std::string s = outcome;
  const char* sep = " ";
  for (const jx::json::Value& row : a.find("values")->items()) {
    const auto& cells = row.items();
    s += sep;
    s += cells[0].text() + "=" + jx::json::write(cells[1]);
    if (!cells[2].text().empty()) s += " " + cells[2].text();
    sep = ", ";
  }
  return s;
}

// summary() of solving key with the inputs (a JSON object text).
inline std::string ask(std::string_view key, std::string_view inputs) {
  return summary(key, solve_text(request(key, inputs)));
}

}  // namespace pk_test
