// Helpers of the pharmacokinetic tests: solving through the model, requests
// from JSON input objects, and answers in one line.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "hvnc/model.h"
#include "jx/json.h"
#include "jx/solve.h"

namespace pk_test {

inline const jx::Model& model() { return hvnc::get_model(); }

// One request of a case table and the summary() its answer must have.
struct Case {
  const char* key;
  const char* inputs;  // a JSON object
  const char* answer;  // summary of the answer
};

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

// Solves every case and compares the answer's summary.
inline void expect_answers(std::span<const Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.inputs);
    EXPECT_EQ(ask(c.key, c.inputs), c.answer);
  }
}

}  // namespace pk_test
