// jx-probe solve: each input line is a solve request in JSON,
//   {"key": "hvnc_bmi", "inputs": {"m": "70 kg", "h": "1.75 m"}, "target": null}
// (inputs as an object or as [symbol, value] pairs); each output line is the
// answer's JSON exactly as the engine writes it. A line that is not a JSON
// request object gets the engine's failure answer UNRECOGNIZED_FORMAT.
#include <exception>
#include <iostream>
#include <string>

#include "hvnc/model.h"
#include "jx/answer.h"
#include "jx/solve.h"

int run_solve_mode(std::istream& in, std::ostream& out) {
  const jx::Model& model = hvnc::get_model();
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string answer;
    try {
      answer = jx::solve_request_text(model, line);
    } catch (const std::exception& e) {
      // An internal defect: reported like a worker reports one, never a crash.
      answer = jx::answer_json_text(jx::answer_failure(jx::kInternalError, std::string("internal defect: ") + e.what()));
    }
    out << answer << '\n';
  }
  out.flush();
  return 0;
}
