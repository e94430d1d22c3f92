// Where the compute road meets the figure planner.
//
// FIXME: the figure planner and the rasteriser are not part of the program
// yet. When they are, remember_answer_for_figures stores the answer in the
// planner's per-thread answer cache and figures_for_request plans, draws and
// rasterises; the callers (the compute worker, the self-test) already use
// both as they will then.
#include "zorvik/figures.h"

namespace zorvik {

std::vector<FigureImage> figures_for_request(const jx::Model& (*)(), std::string_view, bool,
                                             float) {
  return {};
}

void remember_answer_for_figures(const jx::json::Value&, const jx::Answer&, uint64_t) {}

}  // namespace zorvik
