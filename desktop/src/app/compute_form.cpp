// The Compute form: the quantity to find, one entry per input, and the
// Compute and Reset buttons. It edits the open form in place and raises
// requests that the capability page carries out after drawing.
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "app/fonts.h"
#include "app/keyboard.h"
#include "app/panels.h"
#include "app/theme.h"
#include "app/ui.h"
#include "jx/float_cast.h"

namespace zorvik {

namespace {

constexpr uint32_t kComputeFill = 0xe0306f;  // the same in both themes
// The width kept at the right of an input row for its unit field; the field itself is 12 px
// narrower, leaving a gap.
constexpr float kUnitReserve = 96.0f;

// Single-line fields of the form: margins 6 x 4, at least the interactive
// height.
void push_field_padding() {
  // The vertical padding centres body text in the interactive height, (kInteractHeight - body) /
  // 2, but never goes below 4 px.
  const float body = style_size(TextStyle::body);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(6.0f, std::max(4.0f, (kInteractHeight - body) / 2.0f)));
}

// The first row with this symbol, or null when no row has it.
const FormRow* row_of(const CapabilityForm& form, std::string_view symbol) {
  for (const FormRow& r : form.rows) {
    if (r.symbol == symbol) return &r;
  }
  return nullptr;
}

// The "Find" row of a form whose quantity the user chooses.
void target_row(CapabilityView& view) {
  CapabilityForm& form = view.form;
  ImGui::AlignTextToFramePadding();
  ui::label("Find", font(FontFamily::bold, style_size(TextStyle::body)),
            ImGui::GetColorU32(ImGuiCol_Text));
  ImGui::SameLine();
  std::string shown;
  // No target shows an empty box; a target that matches no row shows its raw symbol.
  if (form.target && !form.target->empty()) {
    const FormRow* r = row_of(form, *form.target);
    shown = r != nullptr ? fmt::format("{} \u2014 {}", r->symbol, r->meaning) : *form.target;
  }
  ImGui::SetNextItemWidth(std::min(ui::available_width() - 8.0f, 460.0f));
  push_field_padding();
  // The capability key in the id keeps the combo's state from carrying over to another
  // capability's form.
  const std::string id = "##find_" + view.key;
  const bool open = ImGui::BeginCombo(id.c_str(), shown.c_str());
  // An open list would be the last item, so the tab stop is switched off only while the combo is
  // closed.
  if (!open) ui::tab_stop(false);  // (an open list is the last item then)
  if (open) {
    for (size_t i = 0; i < form.rows.size(); ++i) {
      const FormRow& r = form.rows[i];
      const bool selected = form.target && *form.target == r.symbol;
      ImGui::PushID(static_cast<int>(i));
      // Clicking the current target again changes nothing.
      if (ImGui::Selectable(fmt::format("{} \u2014 {}", r.symbol, r.meaning).c_str(), selected) &&
          !selected) {
        form.target = r.symbol;
      }
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  ImGui::PopStyleVar();
}

void choice_box(FormRow& row, size_t index, const std::vector<std::string>& choices, float width) {
  const std::string id = fmt::format("##choice_{}_{}", index, row.symbol);
  // An empty value is shown as "choose" for a required row, and as "default" for an optional one.
  const char* empty = row.required ? "\u2014 choose \u2014" : "\u2014 default \u2014";
  ImGui::SetNextItemWidth(width);
  push_field_padding();
  const bool open = ImGui::BeginCombo(id.c_str(), row.value.empty() ? empty : row.value.c_str());
  if (!open) ui::tab_stop(false);  // (an open list is the last item then)
  if (open) {
    // Only an optional row offers the default entry; picking it clears the value, since an empty
    // value means the default.
    if (!row.required && ImGui::Selectable("\u2014 default \u2014", row.value.empty()) &&
        !row.value.empty()) {
      row.value.clear();
    }
    for (size_t i = 0; i < choices.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::Selectable(choices[i].c_str(), row.value == choices[i]) &&
          row.value != choices[i]) {
        row.value = choices[i];
      }
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  ImGui::PopStyleVar();
}

// A text field; true when it lost the focus with Enter this frame.
bool field(const char* id, const char* hint, std::string& text, float width, bool take_focus,
           ui::PasteRule paste) {
  ImGui::SetNextItemWidth(width);
  if (take_focus) ImGui::SetKeyboardFocusHere();
  push_field_padding();
  ui::text_field(id, hint, text, paste);
  ImGui::PopStyleVar();
  // True only when the field was left with Enter; clicking elsewhere does not compute.
  return ImGui::IsItemDeactivated() && ui::enter_pressed();
}

void input_row(FormRow& row, size_t index, const Palette& pal,
               const std::optional<std::string>& focus, bool& compute_requested) {
  ImGui::PushID(static_cast<int>(index));
  // Heading: the symbol, then the meaning on the same base line.
  ImFont* mono = style_font(TextStyle::monospace);
  ImFont* small = style_font(TextStyle::small);
  const ImVec2 start = ImGui::GetCursorPos();
  ui::label(row.symbol, mono, ui::col(pal.accent));
  ImGui::SameLine();
  // Offsetting by the difference of the ascents puts the small meaning on the symbol's base line.
  ImGui::SetCursorPosY(start.y + mono->Ascent - small->Ascent);
  ui::wrapped(row.required ? row.meaning : row.meaning + " (optional)", small, ui::col(pal.muted));

  // A unit of "1" marks a quantity without unit, which gets no unit field.
  const bool has_unit = !row.si_unit.empty() && row.si_unit != "1";
  // Width left after the unit reserve and an 8 px gap, at least 60 px: 330 px with a unit gives
  // 226, and 100 px gives 60.
  const float entry_w =
      std::max(ui::available_width() - (has_unit ? kUnitReserve : 0.0f) - 8.0f, 60.0f);
  const bool focus_here = focus && *focus == row.symbol;
  if (row.type == "choice") {
    choice_box(row, index, row.choices, entry_w);
  } else if (row.type == "boolean") {
    // A boolean is chosen from the two texts "true" and "false".
    static const std::vector<std::string> kBooleans = {"true", "false"};
    choice_box(row, index, kBooleans, entry_w);
  } else {
    const char* hint = row.type == "vector"   ? "e.g. 1, 2, 3"
                       : row.type == "matrix" ? "e.g. [[1, 2], [3, 4]]"
                       : row.required         ? ""
                                              : "leave empty for the default";
    // A pasted column or spreadsheet block keeps its separators: a list's
    // blanks, a matrix's rows; in a field of one number the values stay
    // apart, so that a column is refused rather than read as one number.
    const ui::PasteRule paste = row.type == "vector"   ? ui::PasteRule::blanks
                                : row.type == "matrix" ? ui::PasteRule::matrix_rows
                                                       : ui::PasteRule::one_value;
    // Enter in a value field asks for a computation.
    if (field("##value", hint, row.value, entry_w, focus_here, paste)) compute_requested = true;
  }
  if (has_unit) {
    ImGui::SameLine();
    if (field("##unit", "", row.unit, kUnitReserve - 12.0f, false, ui::PasteRule::blanks))
      compute_requested = true;
    ui::tooltip(fmt::format("Unit (any unit of the same kind, e.g. {})", row.si_unit));
  }
  ImGui::PopID();
}

void action_row(CapabilityView& view, const Palette& pal, bool& compute_requested,
                bool& reset_requested, Shell& shell) {
  constexpr float kRowHeight = 30.0f;
  const float top = ImGui::GetCursorPosY();

  ImGui::PushStyleColor(ImGuiCol_Button, ui::col(kComputeFill));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ui::col(0xe8457f));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, ui::col(0xc92862));
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
  ImGui::PushStyleColor(ImGuiCol_Border, ui::col(kComputeFill));
  ImGui::PushFont(font(FontFamily::bold, 14.5f));
  ImGui::BeginDisabled(view.busy);
  // Compute is disabled while busy, so at most one click per result reaches the page from here.
  if (ImGui::Button("Compute", ImVec2(110.0f, kRowHeight)) && !view.busy) compute_requested = true;
  ui::tab_stop(false);
  ImGui::EndDisabled();
  ImGui::PopFont();
  ImGui::PopStyleColor(5);
  ui::tooltip("Enter");

  ImGui::SameLine();
  ImGui::SetCursorPosY(top);
  // Reset stays enabled while busy; the page then both restores the example and starts a new
  // computation.
  if (ui::button("Reset", ImVec2(80.0f, kRowHeight))) reset_requested = true;
  ui::tooltip("Back to the worked example");

  if (view.busy) {
    ImGui::SameLine();
    // The spinner is centred vertically in the 30 px row.
    ImGui::SetCursorPosY(top + (kRowHeight - kInteractHeight) / 2.0f);
    ui::spinner(ui::col(pal.muted), shell);
  }
  ImFont* small = style_font(TextStyle::small);
  const char* offline = "Runs on this computer, offline.";
  ImGui::SameLine();
  // The offline note moves to the next line when the rest of the row is narrower than the note.
  if (ui::available_width() < ui::text_size(offline, small).x)
    ImGui::NewLine();
  else
    ImGui::SetCursorPosY(top + (kRowHeight - small->FontSize) / 2.0f);
  ui::label(offline, small, ui::col(pal.muted));
}

}  // namespace

void compute_form(CapabilityView& view, const Palette& pal,
                  const std::optional<std::string>& focus_request, bool& compute_requested,
                  bool& reset_requested, Shell& shell) {
  // Every widget id of the form is scoped by the capability's key.
  ImGui::PushID(view.key.c_str());
  ui::label("Compute", font(FontFamily::bold, 17.0f), ImGui::GetColorU32(ImGuiCol_Text));
  ui::wrapped(
      "Choose the quantity to find, fill in the others (any unit of the right kind), then press "
      "Compute.",
      style_font(TextStyle::small), ui::col(pal.muted));
  ui::space(6.0f);
  // Only a form whose quantity the user chooses has a "Find" row; a
  // procedure computes all its outputs.
  if (view.form.choose_target) {
    target_row(view);
    ui::space(4.0f);
  }

  // Every row except the quantity to find gets an entry; without a target, all rows are shown.
  std::vector<size_t> shown;
  for (size_t i = 0; i < view.form.rows.size(); ++i) {
    if (!view.form.target || view.form.rows[i].symbol != *view.form.target) shown.push_back(i);
  }
  // One column per 330 px of width, clamped to 1..3, e.g. 700 px gives 2.
  const int columns =
      std::clamp(jx::saturating_cast<int>(std::floor(ui::available_width() / 330.0f)), 1, 3);
  for (size_t first = 0; first < shown.size(); first += columns) {
    ImGui::PushID(static_cast<int>(first));
    {
      ui::Columns group("##inputs", columns);
      for (size_t k = first; k < std::min(first + columns, shown.size()); ++k) {
        group.next();
        // The row's index in the whole form is passed on, so each input keeps its id when the
        // target changes.
        input_row(view.form.rows[shown[k]], shown[k], pal, focus_request, compute_requested);
      }
    }
    ImGui::PopID();
    ui::space(4.0f);
  }
  ui::space(6.0f);
  action_row(view, pal, compute_requested, reset_requested, shell);
  ImGui::PopID();
}

}  // namespace zorvik
