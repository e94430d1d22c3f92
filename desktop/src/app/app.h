// The application in the window: its creation, the per-frame update and the
// intake of results from workers.
//
// Example (the window's loop):
//   auto state = zorvik::create_app(options, shell);   // after the GUI context exists
//   while (open) { ImGui::NewFrame(); zorvik::update(*state, shell); ImGui::Render(); ... }
#pragma once

#include <memory>
#include <vector>

#include "app/command_line.h"
#include "zorvik/app_state.h"

namespace zorvik {

// Installs the fonts, settles and applies the theme ("dark" or "light"
// exactly, else dark), builds the state, starts the warm-up thread, and
// then submits the "--ask" question or else acts on "--open". Needs a
// current GUI context; never fails.
std::unique_ptr<AppState> create_app(const LaunchOptions& options, Shell& shell);

// One frame: takes the waiting results, handles Ctrl+K, Ctrl+Enter and
// Enter, and draws the top bar, the side panel, the central panel and the
// About window. Between the toolkit's NewFrame and Render.
void update(AppState& state, Shell& shell);

// Takes every waiting message without blocking and keeps what is current:
// only while a capability is open and only with the request counter's
// value; everything else is dropped.
void take_results(AppState& state, Shell& shell);

// The figures with their images uploaded as textures ("fig-{slug}"), once.
std::vector<ShownFigure> upload_figures(Shell& shell, std::vector<FigureImage> figures);

}  // namespace zorvik
