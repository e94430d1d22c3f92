// jx-probe figures: each input line is a solve request in JSON (with the
// optional sweep budget members "budget" and "ms"),
//   {"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75 m"},"target":null}
// and each output line is the figure output JSON of that request, exactly as
// the engine writes it: [{"slug":..,"title":..,"svg":..,"caption":..}, ...]
// ("[]" when no figure applies or the line is not JSON). The documents are
// the light-theme texts; the probe rasterises nothing. Every request is
// planned from scratch: the answer is solved once inside the sweep budget.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "hvnc/model.h"
#include "jx/figures.h"

int run_figures_mode(std::istream& in, std::ostream& out, const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::cerr << "usage: jx-probe figures < requests\n";
    return 2;
  }
  const jx::Model& model = hvnc::get_model();
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string figures;
    try {
      figures = jx::figures::figures_json_for_request(model, line);
    } catch (const std::exception& e) {
      // An internal defect: no figures, and a word on standard error.
      std::cerr << "jx-probe: internal defect: " << e.what() << "\n";
      figures = "[]";
    }
    out << figures << '\n';
  }
  out.flush();
  return 0;
}
