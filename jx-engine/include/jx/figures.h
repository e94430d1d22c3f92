// The figures of an answer: the figure request, the per-thread answer cache
// shared with the compute bridge, the planner and the figure output JSON.
//
// The road: the compute bridge solves a request and calls remember_answer on
// the same thread; then the desktop asks for the figures of the same request
// text. figures_json_for_request reads the request, takes the cached answer
// when its key text matches (else it solves once itself), plans and draws up
// to four figures under the sweep budget, and writes them as the figure
// output JSON: [{"slug","title","svg","caption"}, ...]. The desktop reads
// that back and rasterises each document.
//
// Everything runs on the calling thread; nothing is shared between threads
// but the read-only Model.
//
// Example (the compute worker's thread):
//   uint64_t c0 = jx::work_budget().counter;
//   jx::Answer a = jx::solve(model, req.key, req.inputs, req.target);
//   jx::figures::remember_answer(request_json, a, jx::work_budget().counter - c0);
//   if (a.outcome == "SOLVED") {
//     std::string figs = jx::figures::figures_json_for_request(model, request_text);
//   }
//
// [SECTION] Answer cache
// [SECTION] Figure request
// [SECTION] Planner and output
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jx/answer.h"
#include "jx/figure_data.h"
#include "jx/figure_svg.h"
#include "jx/json.h"
#include "jx/model.h"

namespace jx::figures {

// [SECTION] Answer cache

// A solved answer and the work steps its solve took.
struct CachedAnswer {
  Answer answer;
  uint64_t steps = 0;
};

// The compact JSON text of [request "key", "inputs", "target"], a missing
// member (or a request that is not an object) giving null; "" when writing
// fails. "budget", "ms" and other members take no part.
std::string request_cache_key(const json::Value& request);
// An independent deep copy of every field.
Answer clone_answer(const Answer& answer);

// The compute bridge's write after each solve on this thread: a SOLVED
// answer is kept with the request's key text and its steps, replacing what
// was there; any other outcome empties the slot.
void remember_answer(const json::Value& request, const Answer& answer, uint64_t steps);
// The same, with the key text already made.
void store_answer(std::string key_text, const Answer& answer, uint64_t steps);
void clear_answer_cache();
// A copy of the thread's entry when its key text equals key_text byte for
// byte; the slot stays as it was.
std::optional<CachedAnswer> find_cached_answer(std::string_view key_text);

// [SECTION] Figure request

// A solve request with the optional sweep budget members.
struct FigureRequest {
  std::string key;                   // "" when missing or not a string
  std::vector<NamedInput> inputs;    // at most the first 64
  std::optional<std::string> target;
  std::optional<uint64_t> budget;    // digits only, within 64 bits
  std::optional<double> ms;          // finite and above 0
  std::string cache_key;             // request_cache_key of the parsed request
};

inline constexpr size_t kMaxFigureInputs = 64;

// None when the text is not one JSON value (only white space may follow).
// A value that is not an object reads as no key, no inputs and no target.
std::optional<FigureRequest> read_figure_request(std::string_view request_text);

// [SECTION] Planner and output

// Decides which figures the answer gets and draws them: zero to four.
// `cached` is used only when its outcome is SOLVED; otherwise the inputs are
// solved once through the sweep budget, and nothing is drawn unless that
// solve is SOLVED. Never fails.
std::vector<Figure> plan_figures(const Model& model, const FigureSolver& solver, const FigureClock& clock,
                                 std::string_view key, const std::vector<NamedInput>& inputs,
                                 const std::optional<std::string>& target, std::optional<uint64_t> budget,
                                 std::optional<double> ms, const std::optional<CachedAnswer>& cached);

// The planner's pieces, for tests and for the figure steps built on them.

// The numeric and label picks of the planner and the summary text above the
// plots, with one FigureInput per declared input. `entered` is borrowed.
FigureContext build_figure_context(const Model& model, std::string_view key, std::vector<ResultQuantity> quantities,
                                   const std::optional<std::string>& solved_for,
                                   const std::vector<NamedInput>& entered);
// The capability key with every "_" as "-".
std::string figure_name(std::string_view key);
// " Your inputs: m = 70 kg, h = 1.75 m." (first eight inputs), or "".
std::string inputs_tail(const std::vector<NamedInput>& entered);
// The inputs that change the answer, probed through the sweep budget, most
// influential first.
std::vector<SweepAxis> build_sweep_plan(SweepState& state, const FigureContext& context);

// The figure output JSON: [{"slug":..,"title":..,"svg":..,"caption":..}],
// compact; "[]" for no figures.
std::string figure_output_json(const std::vector<Figure>& figures);

// Reads the request, takes this thread's cached answer when the key text
// matches, plans and writes the figure output JSON ("[]" when the text is
// not JSON or no figure applies). The solver and clock default to the
// engine's solve over `model` and the steady clock.
std::string figures_json_for_request(const Model& model, std::string_view request_text);
std::string figures_json_for_request(const Model& model, const FigureSolver& solver, const FigureClock& clock,
                                     std::string_view request_text);

}  // namespace jx::figures
