// The application state's construction and its small accessors.
#include "zorvik/app_state.h"

#include "zorvik/threads.h"

namespace zorvik {

// Both ends come from one make_result_channel call, so what is sent on result_tx arrives at
// result_rx.
AppState::AppState(bool dark_theme) : dark(dark_theme) {
  auto [tx, rx] = make_result_channel();
  result_tx = std::move(tx);
  result_rx = std::move(rx);
}

// Gives null when state.view holds another alternative, or when it holds an empty CapabilityView
// pointer.
CapabilityView* open_view(AppState& state) {
  auto* v = std::get_if<std::unique_ptr<CapabilityView>>(&state.view);
  return v != nullptr ? v->get() : nullptr;
}

const CapabilityView* open_view(const AppState& state) {
  const auto* v = std::get_if<std::unique_ptr<CapabilityView>>(&state.view);
  return v != nullptr ? v->get() : nullptr;
}

// A shell with no window: repaint requests do nothing, every texture upload yields null, and
// threads start detached at once, as the window's shell does after its first frame.
Shell headless_shell() {
  Shell shell;
  shell.request_repaint = [] {};
  shell.upload_texture = [](std::string_view,
                            const RasterImage&) -> std::unique_ptr<FigureTexture> {
    return nullptr;
  };
  shell.start_thread = &start_detached_thread;
  return shell;
}

}  // namespace zorvik
