// Compute workers, the figure re-render worker and how the UI thread starts
// them.
#include <fmt/format.h>

#include "zorvik/threads.h"
#include "zorvik/workers.h"

namespace zorvik {

namespace {

// Image pixels per SVG unit for figures shown in the window.
constexpr float kWindowPixelScale = 2.0f;

// Hands the message over and asks for the frame that takes it. A closed
// channel drops the message; nothing here may leave the worker.
void deliver(const ResultSender& tx, ComputeMessage message, void (*request_repaint)()) noexcept {
  try {
    tx.send(std::move(message));
  } catch (...) {
    report_panic(current_exception_message());
  }
  if (request_repaint != nullptr) request_repaint();
}

}  // namespace

ResultView internal_error_view(std::string message) {
  ResultView v;
  v.outcome = "INTERNAL_ERROR";
  v.message = std::move(message);
  return v;
}

void compute_worker(ComputeJob job) noexcept {
  ComputeMessage m;
  m.kind = ComputeMessage::Kind::result;
  m.generation = job.generation;
  m.dark = job.dark;
  try {
    m.output = compute_answer(*job.model, job.form);
    if (m.output.view.solved) {
      m.figures =
          figures_for_request(job.model->model, m.output.request_json, job.dark, kWindowPixelScale);
    }
  } catch (...) {
    // An internal defect: everything this worker made is discarded.
    try {
      report_panic(current_exception_message());
      m.output =
          ComputeOutput{internal_error_view(std::string(kWorkerDefectMessage)), std::string()};
      m.figures.clear();
    } catch (...) {
      return;  // not even the refusal could be built; the view keeps waiting for a newer result
    }
  }
  deliver(job.tx, std::move(m), job.request_repaint);
}

void rerender_worker(RerenderJob job) noexcept {
  ComputeMessage m;
  m.kind = ComputeMessage::Kind::figures;
  m.generation = job.generation;
  m.dark = job.dark;
  try {
    m.figures = rerender_figures(job.figures, job.dark, kWindowPixelScale);
  } catch (...) {
    report_panic(current_exception_message());
    m.figures = std::move(job.figures);
    for (FigureImage& f : m.figures) f.image.reset();  // texts kept, shown as not drawn
  }
  deliver(job.tx, std::move(m), job.request_repaint);
}

void start_compute(AppState& state, Shell& shell) {
  CapabilityView* view = open_view(state);
  if (view == nullptr) return;
  ++state.request_counter;
  view->busy = true;
  view->computing_inputs = view->form;
  ComputeJob job{state.result_tx,       view->form, view->model, shell.request_repaint,
                 state.request_counter, state.dark};
  auto started =
      shell.start_thread([job = std::move(job)]() mutable { compute_worker(std::move(job)); });
  if (started) return;
  // No worker will ever answer this request: say so instead of staying busy.
  view->busy = false;
  view->result =
      internal_error_view(fmt::format(fmt::runtime(kThreadRefusedMessage), started.error()));
  view->request_text.reset();
  view->result_inputs = std::move(view->computing_inputs);
  view->computing_inputs.reset();
  view->figures.clear();
}

bool start_figure_rerender(AppState& state, Shell& shell) {
  CapabilityView* view = open_view(state);
  if (view == nullptr || view->figures.empty() || view->figures_dark == state.dark) return false;
  RerenderJob job;
  job.tx = state.result_tx;
  job.figures.reserve(view->figures.size());
  for (const ShownFigure& f : view->figures) job.figures.push_back(f.figure);
  job.request_repaint = shell.request_repaint;
  job.generation = state.request_counter;
  job.dark = state.dark;
  // A thread that cannot start leaves the figures in their old colours
  // until the next Compute.
  return shell.start_thread([job = std::move(job)]() mutable { rerender_worker(std::move(job)); })
      .ok();
}

}  // namespace zorvik
