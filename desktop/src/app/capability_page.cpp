// The central content: a question's outcome, then the model overview or the
// page of the open capability with its header, form, outcome, note and
// figures; and the requests the page's widgets raised, carried out after
// every card is drawn.
#include <imgui.h>
#include <imgui_internal.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "app/fonts.h"
#include "app/panels.h"
#include "app/ui.h"
#include "jx/float_cast.h"
#include "jx/input_text.h"  // trim_white
#include "jx/json.h"
#include "math/show_formula.h"
#include "zorvik/workers.h"

namespace zorvik {

namespace {

// The vertical space left between consecutive cards on the page, and after the question's outcome
// card.
constexpr float kCardGap = 10.0f;

// Draws a small upper-cased bold heading over a group of rows, in the colour the caller passes.
void section_label(const Palette& pal, uint32_t colour, std::string_view text) {
  (void)pal;
  ui::label(upper_case(text), font(FontFamily::bold, 11.5f), ui::col(colour));
}

// [SECTION] Overview

void overview_page(AppState& state, Shell& shell, const Palette& pal, std::string_view model_id) {
  // An id the catalogue does not know draws nothing at all, not even the header card.
  const IndexModel* m = catalogue_model(model_id);
  if (m == nullptr) return;
  // The header's count is the sum over the topics, e.g. topics of 10, 8 and 7 capabilities give
  // 25.
  size_t count = 0;
  for (const IndexTopic& t : m->topics) count += t.caps.size();
  {
    ui::Frame card(ui::card_style(pal));
    ui::label(upper_case(m->field), font(FontFamily::bold, 11.5f), ui::col(pal.muted));
    ui::wrapped(m->display, font(FontFamily::bold, 26.0f), ui::col(pal.text));
    ui::wrapped(m->summary, style_font(TextStyle::body), ui::col(pal.muted));
    ui::wrapped(fmt::format("{} capabilities in {} topics \u00b7 version {}", count,
                            m->topics.size(), m->version),
                style_font(TextStyle::small), ui::col(pal.accent));
  }
  ui::space(kCardGap);

  // One column per 360 px of width, clamped to 1..3: 800 px gives floor(2.2) = 2, 300 px gives 0
  // and so 1, 1500 px gives 4 and so 3.
  const int columns =
      std::clamp(jx::saturating_cast<int>(std::floor(ui::available_width() / 360.0f)), 1, 3);
  // A click is only recorded while drawing; opening the capability replaces the view, so it waits
  // until every card and ID scope is closed.
  std::optional<std::string> picked;
  ImGui::PushID("overview");
  // Each pass lays out one row of up to `columns` topic cards; the last row may hold fewer.
  for (size_t first = 0; first < m->topics.size(); first += columns) {
    // Every row reuses the "##topics" id, so the row's first index gives each one its own ID
    // scope.
    ImGui::PushID(static_cast<int>(first));
    {
      ui::Columns row("##topics", columns);
      for (size_t i = first; i < std::min(first + columns, m->topics.size()); ++i) {
        row.next();
        const IndexTopic& topic = m->topics[i];
        ui::Frame card(ui::card_style(pal));
        ui::wrapped(topic.name, font(FontFamily::bold, 15.0f), ui::col(pal.text));
        ui::space(2.0f);
        for (const CapabilityTriple& c : topic.caps) {
          // All links share the "##cap" id, so the capability key keeps them apart within a card.
          ImGui::PushID(c.key.c_str());
          if (ui::link(c.name, style_font(TextStyle::body), ui::col(pal.accent), "##cap"))
            picked = c.key;
          ImGui::PopID();
        }
      }
    }
    ImGui::PopID();
    ui::space(6.0f);
  }
  ImGui::PopID();
  // The worked example is computed at once, so the opened page shows an answer without a press of
  // Compute.
  if (picked) open_capability(state, shell, model_id, *picked, /*compute_now=*/true);
}

// [SECTION] Header

// The capability's formula in an inset box.
void formula_box(const CapData& cap, const Palette& pal) {
  ui::space(4.0f);
  ui::FrameStyle box = ui::inset_style(pal);
  box.stroke = pal.border;
  box.has_stroke = true;
  box.margin_left = box.margin_right = 14.0f;
  box.margin_top = box.margin_bottom = 10.0f;
  ui::Frame frame(box);
  // The formula is typeset in the palette's text colour inside the bordered inset frame.
  math::show_formula(cap, pal.text);
}

// A bullet and the condition: its formula when it has one that typesets,
// else its text. The bullet sits on the middle of a formula, as on the
// first line of a text.
void condition_row(const CapData& cap, size_t index, const Palette& pal) {
  ImFont* body = style_font(TextStyle::body);
  const ImVec2 bullet = ui::text_size("\u2022", body);
  // Where the bullet goes; the Dummy reserves its width so that the condition starts beside it on
  // the same line.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(bullet);
  ImGui::SameLine();
  // By default the bullet's top meets the top of the first line of text.
  float bullet_y = at.y;
  if (const std::optional<float> middle = math::show_condition_formula(cap, index, pal.text)) {
    // A typeset formula reports its vertical middle, and the bullet is centred on it, e.g. a
    // middle at y = 200 and a bullet 16 high put it at y = 192.
    bullet_y = *middle - bullet.y / 2;
  } else {
    const jx::json::Value& condition = cap.conditions[index];
    // A condition that is not a JSON string is shown as its JSON text.
    const std::string text = condition.is_string() ? condition.text() : jx::json::write(condition);
    ui::wrapped(text, body, ui::col(pal.text));
  }
  // The bullet is drawn last because its height depends on where the formula ended up.
  ImGui::GetWindowDrawList()->AddText(body, body->FontSize, ImVec2(at.x, bullet_y),
                                      ui::col(pal.accent), "\u2022");
}

void header_card(const CapabilityView& view, const Palette& pal) {
  ui::Frame card(ui::card_style(pal));
  const IndexModel* m = catalogue_model(view.model_id);
  // A model missing from the catalogue is named by its raw id.
  const std::string model_name = m != nullptr ? m->display : std::string(view.model_id);
  ui::wrapped(upper_case(fmt::format("{} \u00b7 {}", model_name, view.topic)),
              font(FontFamily::bold, 11.5f), ui::col(pal.muted));
  ui::wrapped(view.name, font(FontFamily::bold, 24.0f), ui::col(pal.text));
  const CapData* cap = view.cap;
  // Without capability data the card holds only the topic line and the name.
  if (cap == nullptr) return;
  // The formula box appears when the capability has equation text or typeset math.
  if (!cap->eq.empty() || cap->math) formula_box(*cap, pal);
  if (!cap->purpose.empty()) {
    ui::space(4.0f);
    ui::wrapped(cap->purpose, style_font(TextStyle::body), ui::col(pal.text));
  }
  if (!cap->conditions.empty()) {
    ui::space(4.0f);
    section_label(pal, pal.muted, "Holds when");
    for (size_t i = 0; i < cap->conditions.size(); ++i) condition_row(*cap, i, pal);
  }
}

// [SECTION] Reading card

// The stored reading is shown on the capability it was opened for, when that
// is the reading's own capability or one of its alternatives.
bool shows_reading(const AppState& state, const StoredReading& reading,
                   const CapabilityView& view) {
  const CapabilityRef open{std::string(view.model_id), view.key};
  // The selection must name exactly this model and key; a reading selected for another capability
  // is not shown here.
  if (state.reading_selection != open) return false;
  auto is_open = [&](const SearchHit& h) {
    return h.model_id == open.model_id && h.key == open.key;
  };
  // The open capability must also be the reading's hit or one of its alternatives.
  return is_open(reading.hit) ||
         std::any_of(reading.alternatives.begin(), reading.alternatives.end(), is_open);
}

// Joins the values as "symbol = value unit", separated by commas, leaving the unit out when it is
// empty, e.g. "m = 70 kg, h = 1.8 m".
std::string read_values_text(const StoredReading& reading) {
  std::string text;
  for (const ReadValue& v : reading.values) {
    if (!text.empty()) text += ", ";
    text += v.unit.empty() ? fmt::format("{} = {}", v.symbol, v.value)
                           : fmt::format("{} = {} {}", v.symbol, v.value, v.unit);
  }
  return text;
}

void reading_card(std::string_view ask_text, const StoredReading& reading,
                  const CapabilityView& view, const Palette& pal,
                  std::optional<CapabilityRef>& link) {
  // Whether the question was read as this capability itself rather than as one the user chose
  // instead.
  const bool own = is_own_reading(reading, view.model_id, view.key);
  ImFont* body = style_font(TextStyle::body);
  ImFont* small = style_font(TextStyle::small);
  ImFont* bold = font(FontFamily::bold, style_size(TextStyle::body));
  {
    // One text that wraps inside the card, however long the name.
    const float body_size = style_size(TextStyle::body);
    const ui::Section sections[] = {
        {"Read as: ", bold, body_size, ui::col(pal.text)},
        {view.name, bold, body_size, ui::col(pal.accent)},
        {" (your choice)", small, style_size(TextStyle::small), ui::col(pal.muted)},
    };
    // The " (your choice)" section is shown only when the open capability is not the reading's
    // own.
    ui::rich_text(std::span<const ui::Section>(sections, own ? 2 : 3), ui::available_width(),
                  ImGui::GetID("read_as"));
  }
  ui::italic_wrapped(
      fmt::format("Your question: {}", shortened_in_middle(jx::trim_white(ask_text))), body,
      ui::col(pal.muted));
  // The reading's failure message belongs only to its own capability, and only when it was not
  // answered.
  if (own && !reading.answered && !reading.message.empty())
    ui::wrapped(shortened_in_middle(reading.message), body, ui::col(pal.bad));
  if (own && !reading.values.empty()) {
    ui::wrapped(
        shortened_in_middle(fmt::format("Read from the question: {}.", read_values_text(reading))),
        small, ui::col(pal.muted));
  }

  // The other readings are the hit and the alternatives minus the open capability; with none, the
  // "Or read as" row is left out.
  std::vector<const SearchHit*> others;
  auto consider = [&](const SearchHit& h) {
    if (h.model_id != view.model_id || h.key != view.key) others.push_back(&h);
  };
  consider(reading.hit);
  for (const SearchHit& h : reading.alternatives) consider(h);
  if (others.empty()) return;
  ui::WrapRow row;
  // The wrap row is told each item's width before the item is drawn, so it can start a new line
  // when the item would not fit.
  row.item(ui::text_size("Or read as:", small).x);
  ui::label("Or read as:", small, ui::col(pal.muted));
  ImGui::PushID("readings");
  for (size_t i = 0; i < others.size(); ++i) {
    const SearchHit& h = *others[i];
    const std::string text =
        h.model_id == view.model_id ? h.name : fmt::format("{} ({})", h.name, h.model_name);
    row.item(ui::text_size(text, small).x);
    ImGui::PushID(static_cast<int>(i));
    // The click is only recorded into `link`; the page opens it after every card is drawn.
    if (ui::link(text, small, ui::col(pal.accent), "##reading"))
      link = CapabilityRef{h.model_id, h.key};
    ImGui::PopID();
  }
  ImGui::PopID();
}

// [SECTION] The capability page

void figures_section(const CapabilityView& view, const Palette& pal, bool earlier_inputs) {
  if (view.figures.empty()) {
    // With no figures, the note appears only for a solved result with no computation running;
    // otherwise nothing is drawn.
    if (view.result && view.result->solved && !view.busy) {
      ui::wrapped("No figure is drawn for these inputs.", style_font(TextStyle::small),
                  ui::col(pal.muted));
    }
    return;
  }
  section_label(pal, pal.muted,
                earlier_inputs ? "Figures for the earlier inputs" : "Figures for these inputs");
  // Two figures per row from 900 px of width, else one.
  const int per_row = ui::available_width() >= 900.0f ? 2 : 1;
  ImGui::PushID("figures");
  for (size_t first = 0; first < view.figures.size(); first += per_row) {
    std::vector<const ShownFigure*> row;
    for (size_t i = first; i < std::min(first + per_row, view.figures.size()); ++i)
      row.push_back(&view.figures[i]);
    // The row's first index serves as its ID inside the "figures" scope.
    figure_row(row, per_row, pal, static_cast<int>(first));
    ui::space(8.0f);
  }
  ImGui::PopID();
}

void capability_page(AppState& state, Shell& shell, const Palette& pal, CapabilityView& view) {
  // Nothing changes the stored reading until the requests after the cards.
  const StoredReading* reading = state.reading ? &*state.reading : nullptr;
  // The focus request is taken out of the state, so the field gets the focus in this frame only.
  const std::optional<std::string> focus = std::exchange(state.focus_request, std::nullopt);
  // The widgets only raise these requests; they are carried out at the end so that no card is
  // drawn from a half-changed view.
  bool compute_requested = false;
  bool reset_requested = false;
  std::optional<CapabilityRef> reading_link;

  if (reading && shows_reading(state, *reading, view)) {
    {
      ui::Frame card(ui::card_style(pal));
      reading_card(state.ask_text, *reading, view, pal, reading_link);
    }
    ui::space(kCardGap);
  }
  header_card(view, pal);
  ui::space(kCardGap);
  {
    ui::Frame card(ui::card_style(pal));
    compute_form(view, pal, focus, compute_requested, reset_requested, shell);
  }
  ui::space(kCardGap);
  // After the form, which may have been edited in this frame.
  const bool earlier_inputs = shows_earlier_inputs(view);
  if (view.result) {
    {
      ui::Frame card(ui::card_style(pal));
      outcome_card(*view.result, pal, earlier_inputs);
    }
    ui::space(kCardGap);
    // A note is shown only with a solved result.
    if (view.result->note && view.result->solved) {
      {
        ui::Frame card(ui::card_style(pal));
        note_card(*view.result->note);
      }
      ui::space(kCardGap);
    }
  }
  figures_section(view, pal, earlier_inputs);

  if (reset_requested) {
    // Reset brings back the worked example's values and units and the default quantity to find,
    // then computes it like Compute does.
    for (FormRow& row : view.form.rows) {
      row.value = row.example_value;
      row.unit = row.example_unit;
    }
    view.form.target = view.form.default_target;
  }
  // start_compute copies the form, so a reset computes the restored values.
  if (compute_requested || reset_requested) start_compute(state, shell);
  // The reading link is opened last because it replaces the view that the cards above were drawn
  // from.
  if (reading_link) open_with_reading(state, shell, reading_link->model_id, reading_link->key);
}

}  // namespace

// True when the shown result came from inputs other than the form's: a result exists, nothing is
// computing, its inputs were recorded and they are not the same request as the current form.
bool shows_earlier_inputs(const CapabilityView& view) {
  return view.result && !view.busy && view.result_inputs &&
         !same_request(view.form, *view.result_inputs);
}

void central_content(AppState& state, Shell& shell, const Palette& pal, float width) {
  (void)width;  // the caller has limited the layout to the column
  if (state.question_outcome) {
    std::optional<CapabilityRef> picked;
    {
      ui::Frame card(ui::card_style(pal));
      question_outcome_panel(state.ask_text, *state.question_outcome, pal, picked);
    }
    ui::space(kCardGap);
    // The outcome is cleared before opening, so its card does not stay above the chosen
    // capability.
    if (picked) {
      state.question_outcome.reset();
      open_capability(state, shell, picked->model_id, picked->key, /*compute_now=*/true);
    }
  }
  // The home view shows the overview of the program's own model.
  if (std::holds_alternative<HomeView>(state.view)) {
    overview_page(state, shell, pal, kModelId);
  } else if (const auto* overview = std::get_if<ModelOverviewView>(&state.view)) {
    const std::string model_id = overview->model_id;  // the page may replace the view
    overview_page(state, shell, pal, model_id);
  } else if (CapabilityView* view = open_view(state)) {
    capability_page(state, shell, pal, *view);
  }
  ui::space(24.0f);
}

}  // namespace zorvik
