// The panels' helper layer over the GUI toolkit.
#include "app/ui.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "app/fonts.h"
#include "app/keyboard.h"
#include "app/theme.h"
#include "jx/float_cast.h"
#include "zorvik/app_state.h"

namespace zorvik::ui {

namespace {

// Slant of the drawn italics: horizontal shift per point of height.
constexpr float kItalicSlant = 0.2f;

// Ratio of the drawn size to the font's own size; for example, drawing a 14-point font at 21 gives
// 1.5.
float font_scale(ImFont* font, float size) { return size / font->FontSize; }

// The lines of a text whose first line's top is at `top`, `line_h` apart,
// that meet the window's clip rectangle: a long text draws only what shows.
struct LineRange {
  int first, last;  // [first, last)
};
// Finds which lines fall inside the clip rectangle. For example, with top 100, line height 20 and
// a clip from y 150 to 230, first = floor(2.5) = 2 and last = ceil(6.5) = 7, then both are clamped
// to [0, count].
LineRange visible_lines(float top, float line_h, int count) {
  const ImRect clip = ImGui::GetCurrentWindow()->ClipRect;
  const float first = std::floor((clip.Min.y - top) / line_h);
  const float last = std::ceil((clip.Max.y - top) / line_h);
  // std::clamp passes a NaN through (0 / 0 for a zero line height at the
  // clip edge); it becomes 0.
  return LineRange{jx::saturating_cast<int>(std::clamp(first, 0.0f, static_cast<float>(count))),
                   jx::saturating_cast<int>(std::clamp(last, 0.0f, static_cast<float>(count)))};
}

}  // namespace

ImU32 col(uint32_t rgb, uint8_t alpha) {
  return IM_COL32((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, alpha);
}

float content_right() { return ImGui::GetContentRegionMaxAbs().x; }

// Clamped at 0 when the cursor is already past the right edge.
float available_width() { return std::max(content_right() - ImGui::GetCursorScreenPos().x, 0.0f); }

// Moves the cursor down. It also raises the window's recorded content extent by the same rule an
// item's layout uses, so that scrolling reaches the added space.
void space(float h) {
  ImGuiWindow* w = ImGui::GetCurrentWindow();
  w->DC.CursorPos.y += h;
  w->DC.CursorMaxPos.y =
      std::max(w->DC.CursorMaxPos.y, w->DC.CursorPos.y - GImGui->Style.ItemSpacing.y);
}

float wrap_lines(ImFont* font, float size, std::string_view text, float wrap,
                 std::vector<TextLine>& lines) {
  return wrap_text(FontWidths(font, size), text, wrap, lines);
}

ImVec2 text_size(std::string_view text, ImFont* font) {
  return font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
}

void label(std::string_view text, ImFont* font, ImU32 colour) {
  ImGui::PushFont(font);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

void wrapped(std::string_view text, ImFont* font, ImU32 colour) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // Adds the current line's text base offset, so the text lines up with a framed item placed
  // earlier on the same line.
  const ImVec2 pos(window->DC.CursorPos.x,
                   window->DC.CursorPos.y + window->DC.CurrLineTextBaseOffset);
  const float size = font->FontSize;
  std::vector<TextLine> lines;
  // The wrap width is at least 1 point, so a cursor at or past the right edge still yields lines.
  const float widest = wrap_lines(font, size, text, std::max(content_right() - pos.x, 1.0f), lines);
  const ImRect bb(pos, ImVec2(pos.x + widest, pos.y + size * static_cast<int>(lines.size())));
  ImGui::ItemSize(bb.GetSize(), 0.0f);
  // A clipped item still takes up its layout space but draws nothing.
  if (!ImGui::ItemAdd(bb, 0)) return;
  ImDrawList* dl = window->DrawList;
  // Only the lines inside the clip rectangle are drawn, which keeps very long texts cheap.
  const LineRange shown = visible_lines(pos.y, size, static_cast<int>(lines.size()));
  for (int i = shown.first; i < shown.last; ++i)
    dl->AddText(font, size, ImVec2(pos.x, pos.y + size * i), colour, lines[i].begin, lines[i].end);
}

void italic_wrapped(std::string_view text, ImFont* font, ImU32 colour) {
  // Unlike wrapped, this adds no clip test of its own. The Dummy at the end reserves the space
  // instead.
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const float size = font->FontSize;
  std::vector<TextLine> lines;
  const float widest = wrap_lines(font, size, text, std::max(content_right() - pos.x, 1.0f), lines);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const LineRange shown = visible_lines(pos.y, size, static_cast<int>(lines.size()));
  for (int i = shown.first; i < shown.last; ++i) {
    // Notes where this line's vertices start, so only the glyphs just added are slanted.
    const int first = dl->VtxBuffer.Size;
    dl->AddText(font, size, ImVec2(pos.x, pos.y + size * i), colour, lines[i].begin, lines[i].end);
    // Glyphs come as quads; slant each about the line's foot.
    const float foot = pos.y + size * (i + 1);
    // A vertex h points above the foot moves h x 0.2 to the right. For example, the top of a
    // 14-point line moves 2.8 points and the foot does not move.
    for (int v = first; v < dl->VtxBuffer.Size; ++v)
      dl->VtxBuffer[v].pos.x += (foot - dl->VtxBuffer[v].pos.y) * kItalicSlant;
  }
  // Reserves extra width for the slant of the top edge, so the widest line's lean stays inside the
  // item.
  ImGui::Dummy(ImVec2(widest + size * kItalicSlant, size * static_cast<int>(lines.size())));
}

bool link(std::string_view text, ImFont* font, ImU32 colour, const char* id) {
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const float size = font->FontSize;
  // The lines of the wrapped text, each underlined while hovered.
  std::vector<TextLine> lines;
  const float widest = wrap_lines(font, size, text, std::max(content_right() - pos.x, 1.0f), lines);
  const ImRect bb(pos, ImVec2(pos.x + widest, pos.y + size * static_cast<int>(lines.size())));
  const ImGuiID gid = ImGui::GetID(id);
  ImGui::ItemSize(bb.GetSize());
  const bool shown = ImGui::ItemAdd(bb, gid);
  tab_stop(false);  // also while scrolled out of view
  if (!shown) return false;
  bool hovered = false, held = false;
  // Gives the click and the hover and held state for the whole wrapped rectangle.
  const bool clicked = ImGui::ButtonBehavior(bb, gid, &hovered, &held);
  ImGui::RenderNavHighlight(bb, gid);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const ImVec2 at(pos.x, pos.y + size * i);
    dl->AddText(font, size, at, colour, lines[i].begin, lines[i].end);
    if (hovered) {
      const float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, lines[i].begin, lines[i].end).x;
      // Each line is underlined 1 point above its bottom, as wide as that line's own text.
      dl->AddLine(ImVec2(at.x, at.y + size - 1.0f), ImVec2(at.x + w, at.y + size - 1.0f), colour,
                  1.0f);
    }
  }
  if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  return clicked;
}

void tooltip(std::string_view text) {
  // AllowWhenDisabled lets disabled buttons still show their tooltip.
  if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
  ImGui::BeginTooltip();
  ImGui::PushTextWrapPos(ImGui::GetFontSize() * 40.0f);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

bool button(const char* text, ImVec2 min_size, bool enabled) {
  ImGui::PushFont(style_font(TextStyle::button));
  const ImVec2 pad = ImGui::GetStyle().FramePadding;
  // The size is measured in the Button style with the "##" suffix hidden, and each axis is raised
  // to min_size.
  const ImVec2 ts = ImGui::CalcTextSize(text, nullptr, true);
  const ImVec2 size(std::max(min_size.x, ts.x + 2 * pad.x), std::max(min_size.y, ts.y + 2 * pad.y));
  ImGui::BeginDisabled(!enabled);
  const bool clicked = ImGui::Button(text, size);
  tab_stop(false);
  ImGui::EndDisabled();
  ImGui::PopFont();
  // A disabled button never reports a click, whatever the toolkit returns.
  return clicked && enabled;
}

// [SECTION] WidthLimit

WidthLimit::WidthLimit(float right_x) : window_(ImGui::GetCurrentWindow()) {
  // Saves both right edges before narrowing them; the destructor restores them. Nested limits must
  // therefore end in the reverse order of their creation.
  work_max_x_ = window_->WorkRect.Max.x;
  content_max_x_ = window_->ContentRegionRect.Max.x;
  window_->WorkRect.Max.x = right_x;
  window_->ContentRegionRect.Max.x = right_x;
}

WidthLimit::~WidthLimit() {
  window_->WorkRect.Max.x = work_max_x_;
  window_->ContentRegionRect.Max.x = content_max_x_;
}

// [SECTION] Frames

FrameStyle card_style(const Palette& p) {
  FrameStyle s;
  s.fill = p.card;
  s.has_fill = true;
  s.stroke = p.border;
  s.has_stroke = true;
  // Equal 16-point margins on every side.
  s.margin_left = s.margin_right = s.margin_top = s.margin_bottom = 16.0f;
  s.radius = 10.0f;
  return s;
}

FrameStyle inset_style(const Palette& p) {
  FrameStyle s;
  s.fill = p.inset;
  s.has_fill = true;
  s.margin_left = s.margin_right = 12.0f;
  s.margin_top = s.margin_bottom = 8.0f;
  s.radius = 8.0f;
  return s;
}

Frame::Frame(const FrameStyle& style, bool fill_width) : style_(style), fill_width_(fill_width) {
  draw_list_ = ImGui::GetWindowDrawList();
  // Content goes to channel 1, and the background is added later to channel 0. Merging puts the
  // background beneath content whose size was unknown when it was drawn.
  splitter_.Split(draw_list_, 2);
  splitter_.SetCurrentChannel(draw_list_, 1);
  start_ = ImGui::GetCursorScreenPos();
  right_ = content_right();
  ImGui::SetCursorScreenPos(ImVec2(start_.x + style_.margin_left, start_.y + style_.margin_top));
  // With fill_width, the content wraps inside the right margin.
  if (fill_width_) limit_.emplace(right_ - style_.margin_right);
  // The group collects the content's bounds, which end() reads back.
  ImGui::BeginGroup();
}

Frame::~Frame() { end(); }

bool Frame::end(ImGuiID click_id) {
  // Guard so that an explicit end() and the destructor close the frame only once.
  if (!open_) return false;
  open_ = false;
  ImGui::EndGroup();
  const ImRect inner(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  // The limit is dropped first, so the layout after the frame has its full width again.
  limit_.reset();
  const float right = fill_width_ ? right_ : inner.Max.x + style_.margin_right;
  // Keeps at least the top margin for empty content. For example, start y 0 with margins 16 gives
  // a bottom of max(inner, 16) + 16, so at least 32.
  const float bottom = std::max(inner.Max.y, start_.y + style_.margin_top) + style_.margin_bottom;
  rect_ = ImRect(start_, ImVec2(std::max(right, start_.x), bottom));

  splitter_.SetCurrentChannel(draw_list_, 0);
  // A non-zero packed fill_colour takes precedence over fill, and it is drawn even without
  // has_fill.
  const ImU32 fill = style_.fill_colour != 0 ? style_.fill_colour : col(style_.fill);
  if (style_.has_fill || style_.fill_colour != 0)
    draw_list_->AddRectFilled(rect_.Min, rect_.Max, fill, style_.radius);
  if (style_.has_stroke)
    draw_list_->AddRect(rect_.Min, rect_.Max, col(style_.stroke), style_.radius, 0, 1.0f);
  splitter_.Merge(draw_list_);

  // Returns the cursor to the frame's start, so the whole frame is then laid out as one item of
  // its full size.
  ImGui::SetCursorScreenPos(start_);
  const ImVec2 size = rect_.GetSize();
  if (click_id == 0) {
    ImGui::Dummy(size);
    return false;
  }
  ImGui::ItemSize(size);
  // A clipped clickable frame reports no click.
  if (!ImGui::ItemAdd(rect_, click_id)) return false;
  bool hovered = false, held = false;
  return ImGui::ButtonBehavior(rect_, click_id, &hovered, &held);
}

// [SECTION] Rows and columns

WrapRow::WrapRow() : right_(content_right()) {}

// The first item stays where it is. Each later item joins the line, unless it would pass the right
// edge taken at construction: with an edge at 500, a cursor at 420 and a width of 100, it wraps
// because 520 > 500.
void WrapRow::item(float width) {
  if (first_) {
    first_ = false;
    return;
  }
  ImGui::SameLine();
  if (ImGui::GetCursorScreenPos().x + width > right_) ImGui::NewLine();
}

Columns::Columns(const char* id, int n) {
  // At least one column. NoClip lets cell content draw past the cell bounds.
  open_ = ImGui::BeginTable(
      id, std::max(n, 1),
      ImGuiTableFlags_SizingStretchSame | ImGuiTableFlags_NoSavedSettings | ImGuiTableFlags_NoClip);
}

Columns::~Columns() {
  // EndTable only when BeginTable succeeded.
  if (open_) ImGui::EndTable();
}

bool Columns::next() {
  // False when the table did not open or when the toolkit returns false for the next column.
  if (!open_ || !ImGui::TableNextColumn()) return false;
  // Each cell starts its own first line: a field in the cell before must
  // not push this cell's text down to its base line.
  ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset = 0.0f;
  return true;
}

bool selectable_wrapped(std::string_view text, ImFont* font, bool selected, const char* id) {
  const ImVec2 pad(4.0f, 2.0f);
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const float right = content_right();
  // The wrap width leaves room for the padding on both sides, and the item spans all the way to
  // the right edge.
  const float wrap = std::max(right - pos.x - 2.0f * pad.x, 1.0f);
  const float size = font->FontSize;
  std::vector<TextLine> lines;
  wrap_lines(font, size, text, wrap, lines);
  const ImRect bb(pos, ImVec2(right, pos.y + size * static_cast<int>(lines.size()) + 2.0f * pad.y));
  const ImGuiID gid = ImGui::GetID(id);
  ImGui::ItemSize(bb.GetSize());
  if (!ImGui::ItemAdd(bb, gid)) return false;
  bool hovered = false, held = false;
  const bool clicked = ImGui::ButtonBehavior(bb, gid, &hovered, &held);
  // Reached with the arrow keys from the overview link (the catalogue is one
  // stop of the Tab order, as a list is): drawn focused, Enter opens it.
  ImGui::RenderNavHighlight(bb, gid);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // Selected and hovered or held uses HeaderActive, selected alone uses Header, and hovered but
  // not selected uses HeaderHovered. The corner radius is half the frame rounding.
  if (selected || hovered) {
    const ImU32 fill =
        ImGui::GetColorU32(selected ? (held || hovered ? ImGuiCol_HeaderActive : ImGuiCol_Header)
                                    : ImGuiCol_HeaderHovered);
    dl->AddRectFilled(bb.Min, bb.Max, fill, ImGui::GetStyle().FrameRounding * 0.5f);
  }
  const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
  for (int i = 0; i < static_cast<int>(lines.size()); ++i)
    dl->AddText(font, size, ImVec2(pos.x + pad.x, pos.y + pad.y + size * i), colour, lines[i].begin,
                lines[i].end);
  return clicked;
}

// [SECTION] Mixed text

bool rich_text(std::span<const Section> sections, float wrap_width, ImGuiID id) {
  // At least 1 point, so a zero or negative width still lays out text.
  wrap_width = std::max(wrap_width, 1.0f);
  std::vector<std::string_view> texts;
  std::vector<FontWidths> measures;
  std::vector<const CharWidths*> widths;
  texts.reserve(sections.size());
  measures.reserve(sections.size());
  for (const Section& s : sections) {
    texts.push_back(s.text);
    measures.emplace_back(s.font, s.size);
  }
  // Pointers are taken only after measures is complete, so no later growth of the vector can move
  // what they point to.
  for (const FontWidths& m : measures) widths.push_back(&m);
  std::vector<PlacedRun> runs;
  const float widest = place_runs(texts, widths, wrap_width, runs);
  // Line numbers of the runs end at the last run's. No runs still gives one line.
  const int line = runs.empty() ? 0 : runs.back().line;
  // Line metrics: every run of a line sits on the line's base line.
  const int lines = line + 1;
  ImVector<float> ascent, descent;
  ascent.resize(lines, 0.0f);
  descent.resize(lines, 0.0f);
  for (const PlacedRun& r : runs) {
    const Section& s = sections[r.section];
    const float k = font_scale(s.font, s.size);
    ascent[r.line] = std::max(ascent[r.line], s.font->Ascent * k);
    descent[r.line] = std::max(descent[r.line], -s.font->Descent * k);
  }
  // A line with no run takes the first section's metrics. With no sections at all, its height
  // stays 0.
  for (int i = 0; i < lines; ++i) {
    if (ascent[i] == 0.0f && !sections.empty()) {
      ascent[i] = sections[0].font->Ascent * font_scale(sections[0].font, sections[0].size);
      descent[i] = -sections[0].font->Descent * font_scale(sections[0].font, sections[0].size);
    }
  }
  ImVector<float> top;
  top.resize(lines, 0.0f);
  float height = 0.0f;
  // Each line's top is the sum of the heights of the lines above it.
  for (int i = 0; i < lines; ++i) {
    top[i] = height;
    height += ascent[i] + descent[i];
  }
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const ImRect bb(pos, ImVec2(pos.x + widest, pos.y + height));
  ImGui::ItemSize(bb.GetSize());
  if (!ImGui::ItemAdd(bb, id)) return false;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  for (const PlacedRun& r : runs) {
    const Section& s = sections[r.section];
    const float k = font_scale(s.font, s.size);
    const float line_h = ascent[r.line] + descent[r.line];
    const float run_h = (s.font->Ascent - s.font->Descent) * k;
    float y = pos.y + top[r.line];
    // With a line ascent of 16 and a run ascent of 12, baseline moves the run down 4. With a line
    // height of 20 and a run height of 14, center moves it down 3 and bottom moves it down 6.
    switch (s.align) {
      case VAlign::baseline:
        y += ascent[r.line] - s.font->Ascent * k;
        break;
      case VAlign::top:
        break;
      case VAlign::center:
        y += (line_h - run_h) / 2;
        break;
      case VAlign::bottom:
        y += line_h - run_h;
        break;
    }
    dl->AddText(s.font, s.size, ImVec2(pos.x + r.x, y), s.colour, r.begin, r.end);
  }
  // A clipped text returns false above, before being drawn.
  return ImGui::IsItemHovered();
}

// [SECTION] Spinner

void spinner(ImU32 colour, Shell& shell) {
  const float size = kInteractHeight;
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(size, size));
  const ImVec2 c(pos.x + size / 2, pos.y + size / 2);
  // The radius is 26 / 2 - 3 = 10 points. The arc spans three quarters of a turn and turns at 5
  // radians a second.
  const float r = size / 2 - 3.0f;
  const float start = static_cast<float>(ImGui::GetTime()) * 5.0f;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->PathArcTo(c, r, start, start + IM_PI * 1.5f, 24);
  dl->PathStroke(colour, 0, 2.5f);
  // Set on every frame the spinner is drawn, so the window keeps drawing while it turns.
  shell.animating = true;
}

}  // namespace zorvik::ui
