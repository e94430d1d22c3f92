// A thin layer over the GUI toolkit for what the panels draw again and
// again: labels in a family and colour, wrapping labels, links, framed cards
// whose fill is drawn under their content, rows that wrap, equal columns,
// text runs that mix fonts, and the busy spinner.
//
// Everything here is immediate mode: call it every frame on the UI thread
// inside a toolkit window; it keeps nothing between frames.
//
// Example:
//   ui::Frame card(ui::card_style(pal));
//   ui::label("Answer", font(FontFamily::bold, 17), ui::col(pal.good));
//   ui::wrapped(result.message, style_font(TextStyle::body), ui::col(pal.text));
//   card.end();
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/palette.h"
#include "app/text_layout.h"

namespace zorvik {
struct Shell;
}

namespace zorvik::ui {

// 0xRRGGBB with an alpha as the toolkit's packed colour.
ImU32 col(uint32_t rgb, uint8_t alpha = 255);

// Right edge (screen x) of the current layout area, and the width from the
// cursor to it.
float content_right();
float available_width();

// Vertical space of `h` points beyond the usual item spacing.
void space(float h);

// Text sizes in a font at its size.
ImVec2 text_size(std::string_view text, ImFont* font);

// Appends the lines of `text` wrapped to `wrap` points in `font` at `size` to
// `lines` (see wrap_text: breaks at blanks and line feeds only, a word
// wider than a line cut where the line ends). Gives the widest line's width.
float wrap_lines(ImFont* font, float size, std::string_view text, float wrap,
                 std::vector<TextLine>& lines);

// One line, no wrapping.
void label(std::string_view text, ImFont* font, ImU32 colour);
// Wraps at the right edge of the layout area.
void wrapped(std::string_view text, ImFont* font, ImU32 colour);
// The same, slanted (the faces have no italic of their own).
void italic_wrapped(std::string_view text, ImFont* font, ImU32 colour);
// A clickable text in the link style: underlined and a hand while hovered;
// a stop of the Tab order (app/keyboard.h), pressed with Space or Enter.
// True when clicked. `id` must be unique in the window (push ids in loops).
bool link(std::string_view text, ImFont* font, ImU32 colour, const char* id);
// A selectable label that wraps at the layout area's right edge; filled
// while selected or hovered; reached with the arrow keys, drawn focused.
// True when clicked.
bool selectable_wrapped(std::string_view text, ImFont* font, bool selected, const char* id);
// A tooltip with `text` while the last item is hovered.
void tooltip(std::string_view text);
// A button in the Button style; at least `min_size`; a stop of the Tab
// order. Disabled when not `enabled` (then never clicked, and passed over
// by Tab).
bool button(const char* label, ImVec2 min_size = ImVec2(0, 0), bool enabled = true);

// Limits the layout area's right edge while it lives (wrapping, widths of
// fields and columns follow it).
class WidthLimit {
 public:
  explicit WidthLimit(float right_x);
  ~WidthLimit();
  WidthLimit(const WidthLimit&) = delete;
  WidthLimit& operator=(const WidthLimit&) = delete;

 private:
  ImGuiWindow* window_;
  float work_max_x_;
  float content_max_x_;
};

// A framed area: fill, 1-point stroke, inner margins and rounded corners,
// drawn beneath the content once its size is known.
struct FrameStyle {
  uint32_t fill = 0;
  bool has_fill = false;
  ImU32 fill_colour = 0;  // used instead of `fill` when not 0 (translucent fills)
  uint32_t stroke = 0;
  bool has_stroke = false;
  float margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
  float radius = 0;
};

// A card of the pages: fill `card`, stroke `border`, margin 16, radius 10.
FrameStyle card_style(const Palette& p);
// An inset box: fill `inset`, no stroke, margins 12 x 8, radius 8.
FrameStyle inset_style(const Palette& p);

class Frame {
 public:
  // `fill_width`: the frame spans the layout area's width; otherwise it
  // fits its content.
  explicit Frame(const FrameStyle& style, bool fill_width = true);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  // Closes the frame (at the latest the destructor does). With a click id
  // the whole frame is one clickable item; gives whether it was clicked.
  bool end(ImGuiID click_id = 0);
  // The frame's rectangle, known after end().
  const ImRect& rect() const { return rect_; }

 private:
  FrameStyle style_;
  bool fill_width_;
  bool open_ = true;
  ImDrawListSplitter splitter_;
  ImDrawList* draw_list_ = nullptr;
  ImVec2 start_;
  float right_ = 0;
  std::optional<WidthLimit> limit_;
  ImRect rect_;
};

// Items placed left to right that move to a new line when the next one
// does not fit. Call item(width) before each item.
class WrapRow {
 public:
  WrapRow();
  void item(float width);

 private:
  float right_;
  bool first_ = true;
};

// Equal columns: the toolkit's table with `n` stretched columns of the same
// width. Call next() before each cell.
class Columns {
 public:
  Columns(const char* id, int n);
  ~Columns();
  Columns(const Columns&) = delete;
  Columns& operator=(const Columns&) = delete;
  bool next();

 private:
  bool open_;
};

// Where a run sits on its line: on the line's base line, or with its top,
// middle or bottom at the line's (raised and lowered runs of an equation).
enum class VAlign { baseline, top, center, bottom };

// One run of a mixed text.
struct Section {
  std::string_view text;
  ImFont* font;
  float size;
  ImU32 colour;
  VAlign align = VAlign::baseline;
};
// Lays the sections out as one text wrapping at `wrap_width`, each line's
// runs aligned as their sections say, and adds it as one item. True while
// hovered.
bool rich_text(std::span<const Section> sections, float wrap_width, ImGuiID id);

// The busy spinner: a turning arc in a square of the interactive height;
// keeps the window drawing while shown.
void spinner(ImU32 colour, Shell& shell);

}  // namespace zorvik::ui
