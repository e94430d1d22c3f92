// The window at the keyboard: paste rules, the Tab order and the keyboard
// focus moved along it.
//
// [SECTION] Paste
// [SECTION] Text fields
// [SECTION] The Tab order
#include "app/keyboard.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <utility>
#include <vector>

#include "app/outside_text.h"
#include "zorvik/app_state.h"

namespace zorvik::ui {

// [SECTION] Paste

namespace {

// The clipboard's text, valid UTF-8, with every line break as one "\n": CR
// LF, CR, vertical tab, form feed, NEL, and the line and paragraph
// separators (the toolkit would drop the first four and keep the others as
// characters, and either way the values on both sides would run together).
std::string with_line_feeds(std::string_view clipboard) {
  const std::string text = valid_utf8(clipboard);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const std::string_view rest = std::string_view(text).substr(i);
    if (c == '\r') {
      if (rest.size() > 1 && rest[1] == '\n') ++i;
      out += '\n';
    } else if (c == '\v' || c == '\f') {
      out += '\n';
    } else if (rest.starts_with("\u0085")) {
      out += '\n';
      i += 1;
    } else if (rest.starts_with("\u2028") || rest.starts_with("\u2029")) {
      out += '\n';
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

bool is_gap(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A field of one number: each run of blanks, tabs and line breaks that
// holds a tab or a line break becomes ", " between two values and nothing
// at either end; blanks alone stay as they are.
std::string one_value(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (size_t i = 0; i < text.size();) {
    if (!is_gap(text[i])) {
      out += text[i++];
      continue;
    }
    size_t end = i;
    bool breaks = false;
    for (; end < text.size() && is_gap(text[end]); ++end) breaks = breaks || text[end] != ' ';
    if (!breaks) {
      out.append(text.substr(i, end - i));
    } else if (i > 0 && end < text.size()) {
      out += ", ";
    }
    i = end;
  }
  return out;
}

}  // namespace

std::string pasted_text(std::string_view clipboard, PasteRule rule) {
  const std::string text = with_line_feeds(clipboard);
  if (rule == PasteRule::one_value) return one_value(text);
  const bool rows = rule == PasteRule::matrix_rows &&
                    text.find('[') == std::string::npos;  // brackets carry the rows
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    if (c == '\n' && rows) {
      // A row ends once: not before the first, not after a ";" already there.
      const size_t last = out.find_last_not_of(' ');
      out += last == std::string::npos || out[last] == ';' ? " " : "; ";
    } else if (c == '\n' || c == '\t') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// The clipboard as the window system gives it, and the rule of the field
// being drawn (the toolkit reads the clipboard while it draws the field
// that pastes).
struct PasteHook {
  const char* (*get)(void* user_data) = nullptr;
  PasteRule rule = PasteRule::blanks;
  std::string text;
};

PasteHook& paste_hook() {
  static PasteHook hook;
  return hook;
}

const char* clipboard_for_fields(void* user_data) {
  PasteHook& hook = paste_hook();
  const char* raw = hook.get != nullptr ? hook.get(user_data) : nullptr;
  if (raw == nullptr) return nullptr;
  hook.text = pasted_text(raw, hook.rule);
  return hook.text.c_str();
}

}  // namespace

void setup_keyboard(ImGuiIO& io) {
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  if (io.GetClipboardTextFn != &clipboard_for_fields) {
    paste_hook().get = io.GetClipboardTextFn;
    io.GetClipboardTextFn = &clipboard_for_fields;
  }
}

// [SECTION] Text fields

namespace {

// Up and Down are claimed by the field (a history callback that does
// nothing): the search box reads them itself, and no field loses the focus
// to them.
int keep_arrows(ImGuiInputTextCallbackData*) { return 0; }

}  // namespace

bool text_field(const char* id, const char* hint, std::string& text, PasteRule rule) {
  paste_hook().rule = rule;
  const bool changed = ImGui::InputTextWithHint(id, hint, &text, ImGuiInputTextFlags_CallbackHistory,
                                                &keep_arrows);
  paste_hook().rule = PasteRule::blanks;
  // The field being edited shows the keyboard focus however it got it.
  if (ImGui::IsItemActive()) {
    ImGui::RenderNavHighlight(GImGui->LastItemData.Rect, GImGui->LastItemData.ID,
                              ImGuiNavHighlightFlags_TypeDefault | ImGuiNavHighlightFlags_AlwaysDraw);
  }
  tab_stop(true);
  return changed;
}

// [SECTION] The Tab order

namespace {

constexpr int kMaxHeldFrames = 4;

struct Stop {
  ImGuiID id;
  ImGuiWindow* window;
  ImRect rect;
  bool field;
  bool enabled;  // a disabled button keeps its place (Tab goes on after it) but is passed over
};

// The order as the last frame drew it and as this frame draws it, and the
// focus move under way. Kept for the GUI context it was made in.
struct Order {
  ImGuiContext* context = nullptr;
  std::vector<Stop> last;
  std::vector<Stop> current;
  ImGuiID awaited = 0;  // the text field the focus is on its way to
  int held_frames = 0;
  ImGuiID drawn_nav_id = 0;  // the navigation's item, when the last frame drew it
};

Order& order() {
  static Order o;
  if (o.context != ImGui::GetCurrentContext()) {
    o = Order{};
    o.context = ImGui::GetCurrentContext();
  }
  return o;
}

int index_of(const std::vector<Stop>& stops, ImGuiID id) {
  if (id == 0) return -1;
  for (size_t i = 0; i < stops.size(); ++i) {
    if (stops[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

bool is_field(const std::vector<Stop>& stops, ImGuiID id) {
  const int i = index_of(stops, id);
  return i >= 0 && stops[i].field;
}

// Moves the focus `step` stops along `stops` (the last frame's order, or
// the part of it inside the window that keeps the keyboard).
void move_focus(Order& o, const std::vector<Stop>& stops, int step) {
  ImGuiContext& g = *GImGui;
  const int n = static_cast<int>(stops.size());
  if (n == 0) return;
  int at = index_of(stops, g.ActiveId);
  if (at < 0) at = index_of(stops, g.NavId);
  if (at < 0) at = step > 0 ? n - 1 : 0;  // no stop has the focus: from the first (last) one
  int next = at;
  do {
    next = ((next + step) % n + n) % n;
  } while (!stops[next].enabled && next != at);
  if (!stops[next].enabled) return;
  const Stop s = stops[next];
  ImGui::FocusWindow(s.window);
  if (!s.field) ImGui::ClearActiveID();
  ImGui::SetFocusID(s.id, s.window);
  g.NavDisableHighlight = false;
  g.NavDisableMouseHover = true;
  g.NavInputSource = ImGuiInputSource_Keyboard;
  ImGui::ScrollToBringRectIntoView(s.window, s.rect);
  if (s.field) {
    // The field becomes active in the next frame, its text selected.
    ImGui::ActivateItem(s.id);
    o.awaited = s.id;
    o.held_frames = 0;
  }
}

}  // namespace

bool key_pressed(ImGuiKey key) {
  const int index = ImGui::GetKeyIndex(key);
  return index >= 0 && ImGui::IsKeyPressed(index, false);
}

bool enter_pressed() { return key_pressed(ImGuiKey_Enter) || key_pressed(ImGuiKey_KeyPadEnter); }

void tab_stop(bool text_field) {
  ImGuiContext& g = *GImGui;
  if (g.LastItemData.ID == 0) return;
  const bool enabled = (g.LastItemData.InFlags & ImGuiItemFlags_Disabled) == 0;
  order().current.push_back(
      Stop{g.LastItemData.ID, g.CurrentWindow, g.LastItemData.Rect, text_field, enabled});
}

void close_button_stop() {
  ImGuiContext& g = *GImGui;
  ImGuiWindow* w = g.CurrentWindow;
  // The toolkit's close button, where it draws it: its identity is the
  // window's "#CLOSE" (the window's id is the top of its id stack right
  // after Begin), its box at the title bar's right end.
  const ImGuiID id = w->GetID("#CLOSE");
  const ImGuiStyle& style = g.Style;
  const ImRect title = w->TitleBarRect();
  const ImVec2 pos(title.Max.x - 2.0f * style.FramePadding.x - g.FontSize, title.Min.y);
  const ImRect box(pos, ImVec2(pos.x + g.FontSize + 2.0f * style.FramePadding.x,
                               pos.y + g.FontSize + 2.0f * style.FramePadding.y));
  order().current.push_back(Stop{id, w, box, false, true});
  // Its focus mark, on the title bar (outside the contents' clip rect).
  ImGui::PushClipRect(w->Rect().Min, w->Rect().Max, false);
  ImGui::RenderNavHighlight(box, id);
  ImGui::PopClipRect();
}

void keyboard_frame_begin(Shell& shell, ImGuiID keep_in) {
  Order& o = order();
  ImGuiContext& g = *GImGui;
  if (g.NavId != 0 && g.NavId != g.ActiveId && g.NavId != o.awaited && is_field(o.last, g.NavId))
    g.NavDisableHighlight = true;
  const int step = std::exchange(shell.pending_tab, 0);
  // In an open list (a choice box) Tab does nothing.
  if (step == 0 || o.last.empty() || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) return;
  if (keep_in == 0) {
    move_focus(o, o.last, step);
    return;
  }
  std::vector<Stop> inside;
  for (const Stop& s : o.last) {
    if (s.window->RootWindow->ID == keep_in) inside.push_back(s);
  }
  move_focus(o, inside, step);
}

bool press_focused_item() {
  const Order& o = order();
  ImGuiContext& g = *GImGui;
  if (!enter_pressed() || g.ActiveId != 0 || g.NavDisableHighlight || g.NavId == 0 ||
      g.NavId != o.drawn_nav_id || is_field(o.last, g.NavId)) {
    return false;
  }
  ImGui::ActivateItem(g.NavId);
  return true;
}

void await_focus(ImGuiID id) {
  Order& o = order();
  o.awaited = id;
  o.held_frames = 0;
}

void keyboard_frame_end(Shell& shell) {
  Order& o = order();
  ImGuiContext& g = *GImGui;
  o.last.swap(o.current);
  o.current.clear();
  o.drawn_nav_id = g.NavIdIsAlive ? g.NavId : 0;
  if (o.awaited != 0 && g.ActiveId == o.awaited) {
    // The focus has arrived: its whole text is selected, so that typing
    // replaces it (the toolkit keeps the old cursor when the same field is
    // entered again).
    if (ImGuiInputTextState* text = ImGui::GetInputTextState(o.awaited)) text->SelectAll();
    o.awaited = 0;
  } else if (o.awaited != 0 && ++o.held_frames >= kMaxHeldFrames) {
    o.awaited = 0;
  }
  if (o.awaited == 0) shell.hold_input = false;
}

}  // namespace zorvik::ui
