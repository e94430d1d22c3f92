// Opening a capability and computing it on worker threads.
//
// The window never computes on its UI thread. start_compute copies the open
// form into a job and starts a detached worker (64 MiB stack) that runs the
// compute bridge, draws the figures of a solved answer and sends one
// ComputeMessage with the request counter's new value; the frame loop takes
// it only while that value is still current. Earlier workers are never
// cancelled: their late messages fail the counter test.
//
// Opening a capability advances the counter too, so a result still on its
// way for the capability that was open before (or figures being redrawn
// for it) can never land in the newly opened one.
//
// Example (UI thread):
//   zorvik::open_capability(state, shell, "halvenic_science", "hvnc_bmi", /*compute_now=*/true);
//   // ... later frames: zorvik::take_results(state, shell) shows the answer
//   zorvik::start_compute(state, shell);   // Compute pressed again
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zorvik/app_state.h"

namespace zorvik {

// The message of a computation whose worker thread could not be started.
inline constexpr std::string_view kThreadRefusedMessage =
    "This computation could not be started: no worker thread could be created ({}). Close other "
    "programs or wait a moment, then press Compute again.";

// The message of a computation whose worker stopped on an internal defect.
inline constexpr std::string_view kWorkerDefectMessage =
    "This computation stopped unexpectedly. Try other inputs.";

// Opens the capability `key` of the model `model_id` in the state: a fresh
// form with the worked example, its name and topic, no result and no
// figures; advances the request counter (results still on their way for the
// previous view become stale), records the capability for the catalogue to
// reveal and asks the central area to start at its top. With `compute_now`
// the worked example is computed at once. Does nothing for another model's
// id or a key the pack does not hold.
void open_capability(AppState& state, Shell& shell, std::string_view model_id, std::string_view key,
                     bool compute_now);

// Starts one computation of the open form on a new worker thread; nothing
// when no capability is open. Marks the view busy until its result is
// taken. When no thread can be started the view is not left busy: it shows
// an INTERNAL_ERROR result that says so.
void start_compute(AppState& state, Shell& shell);

// The theme switch's part for figures: when the open capability shows
// figures drawn for the other theme than `state.dark`, starts one worker
// that draws them again and sends them as a figures message with the
// current counter. True when a worker was started.
bool start_figure_rerender(AppState& state, Shell& shell);

// What one compute worker gets.
struct ComputeJob {
  ResultSender tx;
  CapabilityForm form;
  const RegisteredModel* model = nullptr;
  void (*request_repaint)() = nullptr;
  uint64_t generation = 0;
  bool dark = false;
};

// What one figure re-render worker gets.
struct RerenderJob {
  ResultSender tx;
  std::vector<FigureImage> figures;  // texts copied, images shared
  void (*request_repaint)() = nullptr;
  uint64_t generation = 0;
  bool dark = false;
};

// The worker bodies; each sends exactly one message, then asks for a
// repaint. A defect inside becomes the fixed INTERNAL_ERROR result.
void compute_worker(ComputeJob job) noexcept;
void rerender_worker(RerenderJob job) noexcept;

// The result of a computation that did not run (a defect, or no thread).
ResultView internal_error_view(std::string message);

}  // namespace zorvik
