// jx-probe solve: each input line is a solve request in JSON,
//   {"key": "hvnc_bmi", "inputs": {"m": "70 kg", "h": "1.75 m"}, "target": null}
// (inputs as an object or as [symbol, value] pairs); each output line is the
// answer's JSON exactly as the engine writes it. A line that is not a JSON
// request object gets the engine's failure answer UNRECOGNIZED_FORMAT.
//
//   jx-probe solve --pack FILE
// solves over the pack read from FILE instead of the model's own (with the
// model's native entry for its native procedures), so that capabilities the
// embedded pack lacks, such as relations, can be tried from the command line:
//   echo '{"key": "fix_cube", "inputs": {"V": "8 m^3"}}' |
//     jx-probe solve --pack jx-engine/tests/data/relations_pack.json
// A FILE that cannot be read or is not a valid pack is reported on standard
// error with exit status 2, before any request is read.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "jx/answer.h"
#include "jx/solve.h"
#include "probe_model.h"

namespace {

int solve_lines(const jx::Model& model, std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string answer;
    try {
      answer = jx::solve_request_text(model, line);
    } catch (const std::exception& e) {
      // An internal defect: reported like a worker reports one, never a crash.
      answer = jx::answer_json_text(
          jx::answer_failure(jx::kInternalError, std::string("internal defect: ") + e.what()));
    }
    out << answer << '\n';
  }
  out.flush();
  return 0;
}

}  // namespace

int run_solve_mode(std::istream& in, std::ostream& out, const std::vector<std::string>& args) {
  const jx::Model* model = probe::model_for_args(args, "solve");
  if (!model) return 2;
  return solve_lines(*model, in, out);
}
