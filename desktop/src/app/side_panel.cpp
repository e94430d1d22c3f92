// The side panel: the search box over either the search hits or this
// model's catalogue.
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <fmt/format.h>
#include <cmath>

#include "app/fonts.h"
#include "app/keyboard.h"
#include "app/panels.h"
#include "app/theme.h"
#include "app/ui.h"
#include "jx/float_cast.h"
#include "jx/input_text.h"
#include "zorvik/search.h"
#include "zorvik/workers.h"

namespace zorvik {

namespace {

constexpr size_t kHitLimit = 60;
constexpr float kCatalogueSize = 13.5f;

// Gives false for a key with no index, so an unmapped key never reads as pressed.
bool pressed(ImGuiKey key, bool repeat) {
  const int i = ImGui::GetKeyIndex(key);
  return i >= 0 && ImGui::IsKeyPressed(i, repeat);
}

// The highlighted row's wash: the accent at 22 % (dark) or 10 % (light).
ImU32 selection_tint(const Palette& pal, bool dark) {
  // The alpha is rounded to the nearest step: dark gives 255 × 0.22 + 0.5 = 56.6, so 56, and light
  // gives 25.5 + 0.5, so 26.
  const float f = dark ? 0.22f : 0.10f;
  const int alpha = std::clamp(jx::saturating_cast<int>(255.0f * f + 0.5f), 0, 255);
  return ui::col(pal.accent, static_cast<uint8_t>(alpha));
}

void hit_row(const SearchHit& hit, const Palette& pal) {
  ImFont* body = style_font(TextStyle::body);
  ui::wrapped(hit.name, body, ui::col(pal.text));
  ui::wrapped(fmt::format("{} \u00b7 {}", hit.model_name, hit.topic), body, ui::col(pal.muted));
}

// A click is kept in `clicked` and opened only after the loop, so every row of this frame is drawn
// from the same hits and state.
void search_list(AppState& state, Shell& shell, const Palette& pal,
                 const std::vector<SearchHit>& hits) {
  if (hits.empty()) {
    ui::wrapped("Nothing matches. Try fewer or shorter words.", style_font(TextStyle::body),
                ui::col(pal.muted));
    return;
  }
  std::optional<CapabilityRef> clicked;
  for (size_t i = 0; i < hits.size(); ++i) {
    ui::FrameStyle style;
    style.margin_left = style.margin_right = 8.0f;
    style.margin_top = style.margin_bottom = 5.0f;
    style.radius = 6.0f;
    if (i == state.selected_hit) style.fill_colour = selection_tint(pal, state.dark);
    // Every row's frame is identified as "hit", so the index keeps the IDs apart.
    ImGui::PushID(static_cast<int>(i));
    ui::Frame row(style);
    hit_row(hits[i], pal);
    const bool click = row.end(ImGui::GetID("hit"));
    ImGui::PopID();
    // The highlighted row is scrolled into view each frame so the arrow keys never move it off
    // screen; with a single hit no scroll is asked.
    if (i == state.selected_hit && hits.size() > 1) {
      ImGui::ScrollToBringRectIntoView(ImGui::GetCurrentWindow(), row.rect());
    }
    if (click) clicked = CapabilityRef{hits[i].model_id, hits[i].key};
  }
  if (clicked) open_capability(state, shell, clicked->model_id, clicked->key, /*compute_now=*/true);
}

void catalogue_list(AppState& state, Shell& shell, const Palette& pal) {
  // The reveal request is taken and cleared at once, so it opens and scrolls the catalogue on this
  // frame only.
  const std::optional<CapabilityRef> reveal = std::exchange(state.catalogue_reveal, std::nullopt);
  std::optional<CapabilityRef> open;
  // The open capability's row is drawn as selected.
  if (const CapabilityView* v = open_view(state))
    open = CapabilityRef{std::string(v->model_id), v->key};
  const IndexModel* model = catalogue_model(kModelId);
  if (model == nullptr) return;

  size_t count = 0;
  for (const IndexTopic& t : model->topics) count += t.caps.size();
  const bool overview = ui::link(fmt::format("Overview \u00b7 {} capabilities", count),
                                 style_font(TextStyle::body), ui::col(pal.accent), "##overview");

  std::optional<CapabilityRef> clicked;
  ImFont* entry_font = font(FontFamily::proportional, kCatalogueSize);
  ImGui::PushID(model->id.c_str());
  for (const IndexTopic& topic : model->topics) {
    ImGui::PushID(topic.name.c_str());
    bool holds_reveal = false;
    // A topic that holds the capability to reveal is forced open, so its row exists and can be
    // scrolled to below.
    if (reveal && reveal->model_id == model->id) {
      for (const CapabilityTriple& c : topic.caps)
        holds_reveal = holds_reveal || c.key == reveal->key;
    }
    if (holds_reveal) ImGui::SetNextItemOpen(true);
    ImGui::PushFont(entry_font);
    ImGui::PushStyleColor(ImGuiCol_Text, ui::col(pal.muted));
    const bool expanded =
        ImGui::TreeNodeEx("##topic", ImGuiTreeNodeFlags_SpanAvailWidth, "%s", topic.name.c_str());
    ImGui::PopStyleColor();
    if (expanded) {
      for (const CapabilityTriple& c : topic.caps) {
        const bool selected = open && open->model_id == model->id && open->key == c.key;
        ImGui::PushID(c.key.c_str());
        if (ui::selectable_wrapped(c.name, entry_font, selected, "##cap"))
          clicked = CapabilityRef{model->id, c.key};
        // Centres the selected row vertically, and only on the frame of a reveal, so later manual
        // scrolling is left alone.
        if (selected && reveal) ImGui::SetScrollHereY(0.5f);
        ImGui::PopID();
      }
      ImGui::TreePop();
    }
    ImGui::PopFont();
    ImGui::PopID();
  }
  ImGui::PopID();

  if (clicked) {
    open_capability(state, shell, clicked->model_id, clicked->key, /*compute_now=*/true);
    state.catalogue_reveal.reset();  // the catalogue already shows it
  }
  if (overview) {
    state.view = ModelOverviewView{std::string(kModelId)};
    state.scroll_to_top = true;
  }
}

}  // namespace

void side_panel(AppState& state, Shell& shell, const Palette& pal) {
  ImFont* body = style_font(TextStyle::body);
  ImGui::SetNextItemWidth(-FLT_MIN);
  // The request is consumed here, so the focus is moved once per Ctrl+K and not on every frame.
  if (std::exchange(state.focus_search, false)) {
    ImGui::SetKeyboardFocusHere();
    // What is typed after Ctrl+K waits until the box has the focus.
    ui::await_focus(ImGui::GetID("##search"));
  }
  // Pads the field vertically to reach kInteractHeight for the body font, but never less than 5
  // points.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(8.0f, std::max(5.0f, (kInteractHeight - body->FontSize) / 2)));
  const bool changed = ui::text_field("##search", "Search this model  (Ctrl+K)", state.search_text);
  ImGui::PopStyleVar();
  const bool active = ImGui::IsItemActive();
  const bool left = ImGui::IsItemDeactivated();
  // New search text starts the highlight again at the first hit, which may no longer be the same
  // one.
  if (changed) state.selected_hit = 0;

  // Hits are computed even when the catalogue is shown, since the keys below read them.
  std::vector<SearchHit> hits = search_capabilities(state.search_text, kHitLimit);

  // Keys read while the box holds the focus (Escape and Enter also end it).
  if (active || left) {
    // Keeps selected_hit below hits.size(), so Down stops at the last hit.
    if (pressed(ImGuiKey_DownArrow, true) && state.selected_hit + 1 < hits.size())
      ++state.selected_hit;
    if (pressed(ImGuiKey_UpArrow, true) && state.selected_hit > 0) --state.selected_hit;
    if (pressed(ImGuiKey_Escape, false)) state.search_text.clear();
  }
  // Enter ends the edit, so it is read on the frame the box lets go of the focus; the bound check
  // makes Enter do nothing when there are no hits.
  if (left && (pressed(ImGuiKey_Enter, false) || pressed(ImGuiKey_KeyPadEnter, false)) &&
      state.selected_hit < hits.size()) {
    const SearchHit& hit = hits[state.selected_hit];
    open_capability(state, shell, hit.model_id, hit.key, /*compute_now=*/true);
  }

  ui::space(6.0f);
  ImGui::BeginChild("##side_list", ImVec2(0.0f, 0.0f), false);
  // Text made only of blanks counts as no search, and the catalogue is shown instead.
  if (!jx::trim_white(state.search_text).empty()) {
    search_list(state, shell, pal, hits);
  } else {
    catalogue_list(state, shell, pal);
  }
  ImGui::EndChild();
}

}  // namespace zorvik
