// The top bar (brand button, Ask box, theme switch, About) and the About
// window's contents.
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <fmt/format.h>
#include <algorithm>

#include "app/command_line.h"
#include "app/fonts.h"
#include "app/keyboard.h"
#include "app/panels.h"
#include "app/theme.h"
#include "app/ui.h"
#include "jx/input_text.h"
#include "zorvik/workers.h"

namespace zorvik {

namespace {

// Point size of the bold brand text, and the vertical padding around it inside the brand button.
constexpr float kBrandSize = 19.0f;
constexpr float kBrandPaddingY = 5.0f;

constexpr const char* kAskHint =
    "Ask in words, e.g. A 3 kg object moves at 4 m/s. What is its kinetic energy?";

float button_width(const char* text) {
  ImFont* f = style_font(TextStyle::button);
  const std::string_view shown =
      std::string_view(text).substr(0, std::string_view(text).find("##"));
  return ui::text_size(shown, f).x + 2.0f * ImGui::GetStyle().FramePadding.x;
}

// The right-hand group, placed from the right edge leftwards: About, then
// the theme switch.
void top_bar_right(AppState& state, Shell& shell, float row_top, float row_h) {
  // One identity in both themes: the keyboard focus stays on the switch.
  const char* theme_label = state.dark ? "\u2600 Light###theme" : "\u263e Dark###theme";
  // Positions run from the right edge leftwards: About ends at the content edge, and the theme
  // switch ends one item spacing before About.
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float right = ImGui::GetContentRegionMaxAbs().x;
  const float about_x = right - button_width("About");
  const float theme_x = about_x - spacing - button_width(theme_label);
  // Centres the 26-point buttons vertically in the row.
  const float y = row_top + (row_h - kInteractHeight) / 2.0f;
  const float window_x = ImGui::GetWindowPos().x;

  // SameLine takes an offset from the window's left edge, so the screen x of each button is
  // converted by subtracting the window's position.
  ImGui::SameLine(theme_x - window_x);
  ImGui::SetCursorPosY(y);
  if (ui::button(theme_label)) {
    // The theme is applied first, then start_figure_rerender is called, in the same frame as the
    // click.
    state.dark = !state.dark;
    apply_theme(state.dark);
    start_figure_rerender(state, shell);
  }
  ui::tooltip("Switch theme");

  ImGui::SameLine(about_x - window_x);
  ImGui::SetCursorPosY(y);
  if (ui::button("About")) state.about_open = true;
}

}  // namespace

// Tall enough for both the interactive widgets and the padded brand text. If the brand font's
// FontSize were 19, the height would be max(26, 19 + 10) = 29.
float top_bar_row_height() {
  ImFont* brand = font(FontFamily::bold, kBrandSize);
  return std::max(kInteractHeight, brand->FontSize + 2.0f * kBrandPaddingY);
}

void top_bar(AppState& state, Shell& shell, const Palette& pal, float row_h) {
  // Window-local y of the row's top. centre() places an item of height h in the middle of a row of
  // height row_h.
  const float row_top = ImGui::GetCursorPosY();
  auto centre = [&](float h) { ImGui::SetCursorPosY(row_top + (row_h - h) / 2.0f); };

  // Brand button: leads home and forgets the view that was open.
  ImFont* brand = font(FontFamily::bold, kBrandSize);
  // One font, two style vars and four colours are pushed here, and the pops below must match these
  // counts. The transparent button colours make the brand look like plain text in the accent
  // colour.
  ImGui::PushFont(brand);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f, kBrandPaddingY));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
  ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_Text, ui::col(pal.accent));
  centre(brand->FontSize + 2.0f * kBrandPaddingY);
  const bool home = ImGui::Button("ZORVIK##brand");
  ui::tab_stop(false);
  ImGui::PopStyleColor(4);
  ImGui::PopStyleVar(2);
  ImGui::PopFont();
  ui::tooltip("Home");
  // Going home replaces the view and clears state.reading.
  if (home) {
    state.view = HomeView{};
    state.reading.reset();
  }

  // Ask box and Ask button.
  ImGui::SameLine(0.0f, ImGui::GetStyle().ItemSpacing.x + 10.0f);
  // The Ask field's width comes from the space left in the row. For example, 800 points available
  // gives max(610, 160) - 70 = 540. The width never drops below 90, however narrow the row is.
  const float avail = ui::available_width();
  const float ask_w = std::max(avail - 190.0f, 160.0f) - 70.0f;
  ImFont* body = style_font(TextStyle::body);
  centre(kInteractHeight);
  ImGui::SetNextItemWidth(ask_w);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(8.0f, std::max(5.0f, (kInteractHeight - body->FontSize) / 2)));
  ui::text_field("##ask", kAskHint, state.ask_text);
  ImGui::PopStyleVar();
  // Enter counts only in the frame in which the field loses its activation. It is read right after
  // the field, while the field is still the last item.
  const bool ask_by_enter = ImGui::IsItemDeactivated() && ui::enter_pressed();
  ImGui::SameLine();
  centre(kInteractHeight);
  // The button is enabled only while the text, with white space trimmed, is not empty.
  const bool ask_clicked = ui::button("Ask", ImVec2(0, 0), !jx::trim_white(state.ask_text).empty());
  if (ask_clicked || ask_by_enter) submit_question(state, shell);

  top_bar_right(state, shell, row_top, row_h);
}

void about_contents(const Palette& pal) {
  ImFont* body = style_font(TextStyle::body);
  ImFont* small = style_font(TextStyle::small);
  const ImU32 text = ui::col(pal.text);
  // A wrap position of 0 wraps text at the window's content edge, until the pop at the end.
  ImGui::PushTextWrapPos(0.0f);
  ui::wrapped(window_title(), font(FontFamily::bold, 24.0f), ui::col(pal.accent));
  ui::label(fmt::format("Version {}", kProgramVersion), body, text);

  const std::vector<IndexModel>& models = catalogue();
  // Counts capabilities over every topic of every model. A 64-bit total cannot overflow for any
  // realistic catalogue.
  uint64_t capabilities = 0;
  for (const IndexModel& m : models) {
    for (const IndexTopic& t : m.topics) capabilities += t.caps.size();
  }
  std::string family;
  // With exactly one model, the text names its topics and version. Otherwise, including when the
  // catalogue is empty ("0 models, 0 capabilities."), it gives only the totals.
  if (models.size() == 1) {
    family = fmt::format(
        "{} capabilities in {} topics (model version {}). The application with every model of the "
        "ZORVIK family "
        "is offered at zorvik.example.",
        group_thousands(capabilities), models[0].topics.size(), models[0].version);
  } else {
    family =
        fmt::format("{} models, {} capabilities.", models.size(), group_thousands(capabilities));
  }
  ui::wrapped(family, body, text);
  ui::space(6.0f);
  ui::wrapped("Everything is computed on this computer. The app makes no network connection.", body,
              text);
  ui::space(6.0f);
  ui::wrapped(
      "Keyboard: Ctrl+K search \u00b7 Enter compute \u00b7 \u2191 \u2193 choose a search result "
      "\u00b7 Esc clear the "
      "search",
      small, text);
  ui::space(6.0f);
  ui::wrapped("Made by the ZORVIK team.", small, text);
  ui::wrapped("Questions and corrections: team@zorvik.example", small, ui::col(pal.muted));
  ImGui::PopTextWrapPos();
}

}  // namespace zorvik
