// The application's creation and its frame: result intake, the shortcuts
// and the four containers.
//
// [SECTION] Creation
// [SECTION] Result intake
// [SECTION] The frame
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/fonts.h"
#include "app/keyboard.h"
#include "app/outside_text.h"
#include "app/panels.h"
#include "app/theme.h"
#include "app/ui.h"
#include "zorvik/search.h"
#include "zorvik/workers.h"

namespace zorvik {

// [SECTION] Creation

std::unique_ptr<AppState> create_app(const LaunchOptions& options, Shell& shell) {
  install_fonts(ImGui::GetIO(), shell.defer_fonts ? FontLoad::first_frame : FontLoad::all);
  ui::setup_keyboard(ImGui::GetIO());
  // There is no system theme to follow here: without a valid "--theme" the
  // window starts dark.
  bool dark = true;
  if (options.theme && *options.theme == "light") dark = false;
  apply_theme(dark);
  auto state = std::make_unique<AppState>(dark);
  // The model and the search index are built off the UI thread before the
  // first search; if no thread starts they are built on first use instead.
  // The window wakes when it is done (it then lets go of what start-up
  // needed).
  if (shell.start_thread != nullptr) {
    (void)shell.start_thread([repaint = shell.request_repaint] {
      warmup_worker();
      if (repaint != nullptr) repaint();
    });
  }

  if (options.ask) {
    // The command line's bytes are whatever the caller passed.
    state->ask_text = ui::valid_utf8(*options.ask);
    submit_question(*state, shell);
  } else if (options.open) {
    const std::string_view open = *options.open;
    const size_t slash = open.find('/');
    const std::string_view model = open.substr(0, slash);
    const std::string_view key =
        slash == std::string_view::npos ? std::string_view() : open.substr(slash + 1);
    if (model == kModelId) {
      if (!key.empty()) {
        open_capability(*state, shell, model, key, /*compute_now=*/true);
      } else {
        state->view = ModelOverviewView{std::string(kModelId)};
      }
    }
  }
  return state;
}

// [SECTION] Result intake

std::vector<ShownFigure> upload_figures(Shell& shell, std::vector<FigureImage> figures) {
  std::vector<ShownFigure> shown;
  shown.reserve(figures.size());
  for (FigureImage& f : figures) {
    ShownFigure s;
    if (f.image && shell.upload_texture)
      s.texture = shell.upload_texture("fig-" + f.slug, *f.image);
    s.figure = std::move(f);
    shown.push_back(std::move(s));
  }
  return shown;
}

void take_results(AppState& state, Shell& shell) {
  while (std::optional<ComputeMessage> m = state.result_rx.try_receive()) {
    CapabilityView* view = open_view(state);
    // While no capability is open every message is dropped; otherwise only
    // the latest request's.
    if (view == nullptr || m->generation != state.request_counter) continue;
    if (m->kind == ComputeMessage::Kind::result) {
      view->busy = false;
      view->result = std::move(m->output.view);
      view->request_text = std::move(m->output.request_json);
      // The inputs of the latest Compute, which is the one this result
      // answers (only the latest request's result is taken).
      view->result_inputs = std::move(view->computing_inputs);
      view->computing_inputs.reset();
    }
    view->figures = upload_figures(shell, std::move(m->figures));
    view->figures_dark = m->dark;
  }
}

// [SECTION] The frame

namespace {

constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollbar |
    ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNavFocus;

constexpr float kSidePanelDefaultWidth = 330.0f;
constexpr float kSidePanelMinWidth = 250.0f;
constexpr float kSidePanelMaxWidth = 560.0f;
constexpr float kColumnMaxWidth = 1180.0f;

// Starts a panel window with a fill and inner margins of its own.
void begin_panel(const char* id, ImVec2 pos, ImVec2 size, uint32_t fill, ImVec2 margin) {
  ImGui::SetNextWindowPos(pos);
  ImGui::SetNextWindowSize(size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ui::col(fill));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, margin);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin(id, nullptr, kPanelFlags);
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor();
}

// The side panel's right edge: a handle the user drags between the two
// widths; the width is kept for the run under the panel's id.
constexpr const char* kSidePanelId = "##side_panel";

float side_panel_width() {
  ImGuiWindow* panel = ImGui::FindWindowByName(kSidePanelId);
  return panel != nullptr ? panel->StateStorage.GetFloat(ImHashStr("width"), kSidePanelDefaultWidth)
                          : kSidePanelDefaultWidth;
}

// Inside the side panel's window.
void side_panel_handle(float width, float height) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImVec2 backup = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos(ImVec2(window->Pos.x + width - 5.0f, window->Pos.y));
  // The edge lies in the panel's margin, outside the clip of its content.
  ImGui::PushClipRect(window->Rect().Min, window->Rect().Max, false);
  ImGui::InvisibleButton("##side_panel_edge", ImVec2(5.0f, height));
  ImGui::PopClipRect();
  if (ImGui::IsItemHovered() || ImGui::IsItemActive())
    ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
  if (ImGui::IsItemActive()) {
    const float dragged =
        std::clamp(width + ImGui::GetIO().MouseDelta.x, kSidePanelMinWidth, kSidePanelMaxWidth);
    window->StateStorage.SetFloat(ImHashStr("width"), dragged);
  }
  ImGui::SetCursorScreenPos(backup);
}

// A 1-point line along one edge of the current panel window, over its fill.
void panel_edge(ImVec2 a, ImVec2 b, ImU32 colour) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  ImDrawList* dl = window->DrawList;
  dl->PushClipRect(window->Rect().Min, window->Rect().Max, false);
  dl->AddLine(a, b, colour, 1.0f);
  dl->PopClipRect();
}

// The About window's name (its title, and the identity it is known by).
const std::string& about_title() {
  static const std::string title = "About " + window_title() + "##about";
  return title;
}

void about_window(AppState& state, const Palette& pal) {
  if (!state.about_open) return;
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSizeConstraints(ImVec2(420.0f, 0.0f), ImVec2(420.0f, FLT_MAX));
  bool open = true;
  const std::string& title = about_title();
  if (ImGui::Begin(title.c_str(), &open,
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize |
                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar)) {
    ui::close_button_stop();
    about_contents(pal);
  }
  ImGui::End();
  state.about_open = open;
}

}  // namespace

void update(AppState& state, Shell& shell) {
  shell.animating = false;
  take_results(state, shell);
  const Palette& pal = palette_for(state.dark);

  // Shortcuts. Ctrl+K, Ctrl+Enter and Tab were withheld from the widgets by
  // the window's key queue, so a focused field never sees them. Enter
  // presses the item that shows the keyboard focus (a button or link
  // reached with Tab); with none, and no field or list open, it computes.
  // While About is open the keyboard stays in it: Tab goes round its own
  // items (its close button, which Enter presses), and the shortcuts do
  // nothing behind it.
  // Escape closes it, unless a text field was being edited (the user
  // clicked into one behind it: Escape is the field's then).
  const bool about = state.about_open;
  if (std::exchange(shell.pending_ctrl_k, false) && !about) state.focus_search = true;
  if (about && ui::key_pressed(ImGuiKey_Escape) && !ImGui::IsAnyItemActive())
    state.about_open = false;
  ui::keyboard_frame_begin(shell, about ? ImHashStr(about_title().c_str()) : 0);
  if (std::exchange(shell.pending_ctrl_enter, false)) {
    if (!about) start_compute(state, shell);
  } else if (ui::enter_pressed() && !ui::press_focused_item() && !about &&
             open_view(state) != nullptr && !ImGui::IsAnyItemActive() &&
             !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) {
    start_compute(state, shell);
  }

  const ImGuiViewport* vp = ImGui::GetMainViewport();
  const ImU32 border = ui::col(pal.border);

  // Top bar.
  const float row_h = top_bar_row_height();
  const float bar_h = std::round(row_h + 18.0f);
  begin_panel("##top_bar", vp->Pos, ImVec2(vp->Size.x, bar_h), pal.panel, ImVec2(14.0f, 9.0f));
  top_bar(state, shell, pal, row_h);
  panel_edge(ImVec2(vp->Pos.x, vp->Pos.y + bar_h - 0.5f),
             ImVec2(vp->Pos.x + vp->Size.x, vp->Pos.y + bar_h - 0.5f), border);
  ImGui::End();

  // Side panel.
  const float side_w = std::min(side_panel_width(), std::max(vp->Size.x - 1.0f, 1.0f));
  const float body_h = std::max(vp->Size.y - bar_h, 1.0f);
  begin_panel(kSidePanelId, ImVec2(vp->Pos.x, vp->Pos.y + bar_h), ImVec2(side_w, body_h), pal.panel,
              ImVec2(12.0f, 12.0f));
  side_panel(state, shell, pal);
  side_panel_handle(side_w, body_h);
  panel_edge(ImVec2(vp->Pos.x + side_w - 0.5f, vp->Pos.y + bar_h),
             ImVec2(vp->Pos.x + side_w - 0.5f, vp->Pos.y + vp->Size.y), border);
  ImGui::End();

  // Central panel with its scroll area and the centred column.
  begin_panel("##central_panel", ImVec2(vp->Pos.x + side_w, vp->Pos.y + bar_h),
              ImVec2(std::max(vp->Size.x - side_w, 1.0f), body_h), pal.page, ImVec2(20.0f, 14.0f));
  ImGui::BeginChild("##central_scroll", ImVec2(0.0f, 0.0f), false);
  if (std::exchange(state.scroll_to_top, false)) ImGui::SetScrollY(0.0f);
  const float avail = ImGui::GetContentRegionAvail().x;
  const float width = std::max(std::min(avail - 14.0f, kColumnMaxWidth), 1.0f);
  const float left = std::round(std::max((avail - width) / 2.0f, 0.0f) * 32.0f) / 32.0f;
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + left);
  ImGui::BeginGroup();
  {
    ui::WidthLimit column(ImGui::GetCursorScreenPos().x + width);
    central_content(state, shell, pal, width);
  }
  ImGui::EndGroup();
  ImGui::EndChild();
  ImGui::End();

  about_window(state, pal);
  ui::keyboard_frame_end(shell);
}

}  // namespace zorvik
