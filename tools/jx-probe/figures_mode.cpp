// jx-probe figures: each input line is a solve request in JSON (with the
// optional sweep budget members "budget" and "ms"),
//   {"key":"hvnc_bmi","inputs":{"m":"70 kg","h":"1.75 m"},"target":null}
// and each output line is the figure output JSON of that request, exactly as
// the engine writes it: [{"slug":..,"title":..,"svg":..,"caption":..}, ...]
// ("[]" when no figure applies or the line is not JSON). The documents are
// the light-theme texts; the probe rasterises nothing. Every request is
// planned from scratch: the answer is solved once inside the sweep budget.
//
// The sweeps stop after 250 ms of real time, as in the window, so a busy
// machine draws fewer points. With --still-clock the sweep clock does not
// move: only the point and work budgets bound the sweeps, and the output
// depends on the request alone (the README example test runs this way).
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "hvnc/model.h"
#include "jx/figure_data.h"
#include "jx/figures.h"

namespace {

class StillClock final : public jx::figures::FigureClock {
 public:
  uint64_t now_us() const override { return 1000000; }
};

}  // namespace

int run_figures_mode(std::istream& in, std::ostream& out, const std::vector<std::string>& args) {
  const bool still = args.size() == 1 && args[0] == "--still-clock";
  if (!args.empty() && !still) {
    std::cerr << "usage: jx-probe figures [--still-clock] < requests\n";
    return 2;
  }
  const jx::Model& model = hvnc::get_model();
  const jx::figures::ModelSolver solver(model);
  const jx::figures::SteadyClock steady;
  const StillClock still_clock;
  const jx::figures::FigureClock& clock = still ? static_cast<const jx::figures::FigureClock&>(still_clock) : steady;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string figures;
    try {
      figures = jx::figures::figures_json_for_request(model, solver, clock, line);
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
