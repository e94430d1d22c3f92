// jx-probe ask: each input line is a question in words,
//   Body mass index: m = 90 kg, h = 180 cm
// and each output line is the question reader's AskResult JSON for it,
// exactly as the engine writes it.
//
//   jx-probe ask --pack FILE
// reads the questions against the pack read from FILE instead of the
// model's own (with the model's native entry).
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "jx/answer.h"
#include "jx/ask.h"
#include "jx/json.h"
#include "jx/reading.h"
#include "probe_model.h"

int run_ask_mode(std::istream& in, std::ostream& out, const std::vector<std::string>& args) {
  const jx::Model* model = probe::model_for_args(args, "ask");
  if (!model) return 2;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string result;
    try {
      result = jx::ask::read_question_text(*model, line);
    } catch (const std::exception& e) {
      // An internal defect of the reader: one refusal line, never a crash.
      result = jx::json::write(
          jx::ask::refusal_result(jx::kInternalError, std::string("internal defect: ") + e.what()));
    }
    out << result << '\n';
  }
  out.flush();
  return 0;
}
