// What the frame draws inside its four containers: the top bar, the side
// panel, the central content (overview or capability page with its cards)
// and the About window, and the texts they compute.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/palette.h"
#include "zorvik/app_state.h"

namespace zorvik {

// [SECTION] Containers

// Height of the top bar's row of items, points.
float top_bar_row_height();
void top_bar(AppState& state, Shell& shell, const Palette& pal, float row_height);
void about_contents(const Palette& pal);
void side_panel(AppState& state, Shell& shell, const Palette& pal);
// The page in the central column of width `width`.
void central_content(AppState& state, Shell& shell, const Palette& pal, float width);

// [SECTION] Cards of the capability page

// `earlier_inputs`: the form has changed since the result was computed
// (a muted line under the heading says so).
void outcome_card(const ResultView& result, const Palette& pal, bool earlier_inputs);
void note_card(std::string_view note);
void figure_row(const std::vector<const ShownFigure*>& figures, int columns, const Palette& pal,
                int row);
// Draws the form and sets the requests it raises this frame.
void compute_form(CapabilityView& view, const Palette& pal,
                  const std::optional<std::string>& focus_request, bool& compute_requested,
                  bool& reset_requested, Shell& shell);
// The outcome of a question that named no capability; `picked` is set when
// one of the closest capabilities was clicked.
void question_outcome_panel(std::string_view ask_text, const Unread& outcome, const Palette& pal,
                            std::optional<CapabilityRef>& picked);
// The Ask box's submission (and "--ask"): the question routed; a reading
// opens its capability through open_with_reading, anything else becomes the
// question outcome.
void submit_question(AppState& state, Shell& shell);
// Opens (model_id, key) with the stored reading's values: computed at once
// when the reading allows it, else the form waits with the focus on the
// input still missing. Without a stored reading, opens and computes the
// worked example.
void open_with_reading(AppState& state, Shell& shell, std::string_view model_id, std::string_view key);

// Whether the view shows a result computed for other inputs than its form
// now holds (Compute would send another request), while no newer Compute
// is under way.
bool shows_earlier_inputs(const CapabilityView& view);

// [SECTION] Texts

// The line that marks a result computed for earlier inputs.
inline constexpr std::string_view kEarlierInputsNote =
    "Computed for the earlier inputs: press Compute to update";
// The heading of an outcome code ("SOLVED" -> "Answer", ...).
std::string_view outcome_heading(std::string_view code);
// "0.37 ms", "12.3 ms", "150 ms", "1234.5678 ms".
std::string elapsed_text(double ms);
// 1234 -> "1,234".
std::string group_thousands(uint64_t n);
// A value of more than 1500 characters cut to 1500, a space and "…".
std::string shown_value_text(std::string_view value);
// A text of more than 2,000 characters (code points) shortened in the
// middle: its first 1,000 and last 1,000 characters with " … " between;
// a shorter one whole. The window shows messages and quotes a question
// this way: every message the engine or the reader writes for ordinary
// input is shown whole, while a megabyte typed into a field and repeated
// in a message (which nobody could read anyway) is not laid out every
// frame.
std::string shortened_in_middle(std::string_view text);
// Full Unicode upper case.
std::string upper_case(std::string_view text);
}  // namespace zorvik
