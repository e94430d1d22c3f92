// What a computation or a question gave back: the outcome card with its
// outputs, the note card, the figure cells and the question outcome.
#include <imgui.h>
#include <imgui_internal.h>

#include <fmt/format.h>
#include <algorithm>

#include "app/fonts.h"
#include "app/keyboard.h"
#include "app/panels.h"
#include "app/ui.h"
#include "jx/input_text.h"

namespace zorvik {

namespace {

// Draws one output as "symbol = value unit" in a single wrapped run of text, followed by a Copy
// button on the same line. PushID(index) keeps the "value" id and the button ids apart from row to
// row.
void output_row(const OutputRow& row, const Palette& pal, int index) {
  ImGui::PushID(index);
  ImFont* mono = font(FontFamily::monospace, 17.0f);
  const std::string value = shown_value_text(row.value_text);
  const std::string unit = row.unit.empty() ? std::string() : " " + row.unit;
  ui::Section sections[4] = {
      {row.symbol, mono, 17.0f, ui::col(pal.accent)},
      {" = ", mono, 17.0f, ui::col(pal.muted)},
      {value, font(FontFamily::bold, 19.0f), 19.0f, ui::col(pal.text)},
      {unit, font(FontFamily::proportional, 16.0f), 16.0f, ui::col(pal.text)},
  };
  // Without a unit, only the first three sections are passed, so the empty unit section is never
  // drawn.
  const int count = row.unit.empty() ? 3 : 4;
  // Leaves 60 points beside the value for the Copy button, but never wraps narrower than 40. With
  // 300 points available the value wraps at 240; with 80 available it wraps at 40, not 20.
  const float wrap = std::max(ui::available_width() - 60.0f, 40.0f);
  if (ui::rich_text(std::span<const ui::Section>(sections, count), wrap, ImGui::GetID("value"))) {
    ui::tooltip(row.full_text);
  }
  // The button sits at the middle of the value's first line.
  const float line_top = ImGui::GetItemRectMin().y;
  // The height is capped at one line of 19-point text (22.8), so a value that wraps onto more
  // lines still centres the button on its first line. With a 15-point button font, for example,
  // the button would sit (22.8 - 15) / 2 = 3.9 points below the value's top.
  const float first_line = std::min(ImGui::GetItemRectSize().y, 19.0f * 1.2f);
  ImGui::SameLine();
  ImGui::PushFont(style_font(TextStyle::button));
  ImGui::SetCursorScreenPos(
      ImVec2(ImGui::GetCursorScreenPos().x, line_top + (first_line - ImGui::GetFontSize()) / 2.0f));
  // The copied text is the full value plus the unit with its leading blank, not the shortened
  // value that is shown.
  if (ImGui::SmallButton("Copy")) ImGui::SetClipboardText((row.full_text + unit).c_str());
  // Must follow the button directly, because tab_stop registers whatever item was drawn last.
  ui::tab_stop(false);
  ImGui::PopFont();
  ui::tooltip("Copy every digit");
  if (!row.meaning.empty())
    ui::wrapped(row.meaning, style_font(TextStyle::body), ui::col(pal.muted));
  ImGui::PopID();
}

void figure_cell(const ShownFigure& figure, const Palette& pal) {
  ImFont* body = style_font(TextStyle::body);
  ui::wrapped(figure.figure.title, font(FontFamily::bold, 15.0f), ui::col(pal.text));
  if (figure.texture == nullptr) {
    ui::wrapped("This figure could not be drawn.", body, ui::col(pal.bad));
  } else {
    // Rasterised at two pixels per point: shown at up to 1.6 times its
    // drawing size, never wider than the cell.
    const float w = static_cast<float>(figure.texture->width());
    const float h = static_cast<float>(figure.texture->height());
    // Textures hold two pixels per point, so 0.5 * w is the drawing size in points. An 800 by 500
    // texture is 400 points wide, is shown at up to 640, and is narrowed to the available width if
    // that is less. The height keeps the texture's aspect ratio, so at 640 wide it is 400 high.
    const float shown_w = std::min(ui::available_width(), 0.5f * w * 1.6f);
    const float shown_h = shown_w * h / w;
    ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(figure.texture->id())),
                 ImVec2(shown_w, shown_h));
  }
  if (!figure.figure.caption.empty()) ui::wrapped(figure.figure.caption, body, ui::col(pal.muted));
}

}  // namespace

// An unsolved result shows only its shortened message after the heading. A solved result shows
// every row in its own inset frame, then the explanation, the assumptions and the time taken.
void outcome_card(const ResultView& result, const Palette& pal, bool earlier_inputs) {
  ImFont* body = style_font(TextStyle::body);
  ui::label(outcome_heading(result.outcome), font(FontFamily::bold, 17.0f),
            ui::col(result.solved ? pal.good : pal.bad));
  if (earlier_inputs) ui::wrapped(kEarlierInputsNote, body, ui::col(pal.muted));
  if (!result.solved) {
    ui::wrapped(shortened_in_middle(result.message), body, ui::col(pal.text));
    return;
  }
  ImGui::PushID("outputs");
  for (size_t i = 0; i < result.rows.size(); ++i) {
    {
      ui::Frame box(ui::inset_style(pal));
      output_row(result.rows[i], pal, static_cast<int>(i));
    }
    ui::space(2.0f);
  }
  ImGui::PopID();
  if (result.explanation && !result.explanation->empty())
    ui::wrapped(*result.explanation, body, ui::col(pal.muted));
  if (!result.assumptions.empty()) {
    // Joins the assumptions with "; " between them, with none before the first: "a; b".
    std::string joined;
    for (const std::string& a : result.assumptions) {
      if (!joined.empty()) joined += "; ";
      joined += a;
    }
    ui::wrapped("Assumes: " + joined, body, ui::col(pal.muted));
  }
  ui::wrapped(fmt::format("Computed in {} on this computer.", elapsed_text(result.elapsed_ms)),
              body, ui::col(pal.muted));
}

void note_card(std::string_view note) {
  ui::label("What this means", font(FontFamily::bold, 17.0f), ImGui::GetColorU32(ImGuiCol_Text));
  ui::wrapped(note, style_font(TextStyle::body), ImGui::GetColorU32(ImGuiCol_Text));
}

// PushID(row) lets the "##figure_row" columns repeat once per row without a clash. Each figure
// then fills the next column inside its own card.
void figure_row(const std::vector<const ShownFigure*>& figures, int columns, const Palette& pal,
                int row) {
  ImGui::PushID(row);
  {
    ui::Columns cols("##figure_row", columns);
    for (const ShownFigure* f : figures) {
      cols.next();
      ui::Frame card(ui::card_style(pal));
      figure_cell(*f, pal);
    }
  }
  ImGui::PopID();
}

// Clicking one of the closest capabilities stores its model and key in `picked`. Nothing here
// clears `picked`, so a value set earlier stays when no link is clicked.
void question_outcome_panel(std::string_view ask_text, const Unread& outcome, const Palette& pal,
                            std::optional<CapabilityRef>& picked) {
  ImFont* body = style_font(TextStyle::body);
  ui::label("Not read", font(FontFamily::bold, style_size(TextStyle::body)),
            ImGui::GetColorU32(ImGuiCol_Text));
  ui::italic_wrapped(
      fmt::format("Your question: {}", shortened_in_middle(jx::trim_white(ask_text))), body,
      ui::col(pal.muted));
  ui::wrapped(shortened_in_middle(outcome.message), body, ui::col(pal.bad));
  if (outcome.closest.empty()) return;
  ui::WrapRow row;
  const char* lead = "Closest capabilities:";
  // Each piece's width is given to the row before that piece is drawn, both for the lead text and
  // for every link.
  row.item(ui::text_size(lead, body).x);
  ui::label(lead, body, ui::col(pal.muted));
  ImGui::PushID("closest");
  for (size_t i = 0; i < outcome.closest.size(); ++i) {
    const SearchHit& hit = outcome.closest[i];
    const std::string text = fmt::format("{} ({})", hit.name, hit.model_name);
    row.item(ui::text_size(text, body).x);
    ImGui::PushID(static_cast<int>(i));
    if (ui::link(text, body, ui::col(pal.accent), "##hit"))
      picked = CapabilityRef{hit.model_id, hit.key};
    ImGui::PopID();
  }
  ImGui::PopID();
}

}  // namespace zorvik
