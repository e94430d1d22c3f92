// The window at the keyboard, beyond what the toolkit does by itself:
// text fields that keep a pasted column's line breaks as separators, the
// Tab order of the window (every button, link and text field: the brand,
// the Ask box and Ask, the theme switch, About, the search box, the
// catalogue's overview link (its topics and entries are reached from there
// with the arrow keys, as a list's), the form's fields, Compute and Reset,
// the links, each answer's Copy buttons, About's close button, in reading
// order), the keyboard focus moved
// along it with a visible mark, and Enter on the item that shows the
// keyboard focus.
//
// The toolkit's own Tab (1.86) visits text fields only and starts again
// from the first after any other item, so the window keeps its own order:
// each frame the stops register as they are drawn, and a Tab moves to the
// next stop of the previous frame's order. The window's key queue withholds
// Tab from the toolkit (app/input_queue.h).
//
// UI thread only; one GUI context at a time.
//
// Example (one frame):
//   ui::keyboard_frame_begin(shell);
//   ImGui::SetNextItemWidth(200);
//   ui::text_field("##value", "e.g. 1, 2, 3", row.value, ui::PasteRule::blanks);
//   if (ImGui::Button("Compute")) ...;
//   ui::tab_stop(/*text_field=*/false);
//   ui::keyboard_frame_end(shell);
#pragma once

#include <imgui.h>

#include <string>
#include <string_view>

namespace zorvik {
struct Shell;
}

namespace zorvik::ui {

// What a pasted line break or tab becomes in a single-line field, which
// would otherwise drop it ("6\n7" would read 67).
enum class PasteRule {
  blanks,       // a blank: the separator of a list, and of free text
  matrix_rows,  // a line break ends the matrix's row ("; "), a tab is a blank
  // A field of one number: the engine reads "6 7" as 67, so values that
  // stand on lines or cells of their own stay apart as "6, 7", which it
  // refuses in words. Breaks and tabs before the first value and after the
  // last (a copied cell ends with one) are dropped.
  one_value,
};

// The clipboard text as a field with `rule` takes it: valid UTF-8 (see
// valid_utf8 in app/outside_text.h), then the rule's separators. CR LF, CR,
// vertical tab, form feed, NEL and U+2028/U+2029 are line breaks like LF.
// In a matrix written with brackets, and right after a ";", a line break
// is only a blank.
std::string pasted_text(std::string_view clipboard, PasteRule rule);

// Turns on the toolkit's keyboard navigation (the visible focus, Space on
// the focused item, the arrows between items) and puts the paste rules
// between the text fields and the clipboard. Once per GUI context, after
// the window's back end has set the context up; a second call changes
// nothing.
void setup_keyboard(ImGuiIO& io);

// A single-line text edit of `text` with a hint shown while it is empty, at
// the width of SetNextItemWidth: pasted line breaks and tabs follow `rule`,
// Up and Down stay with the field (the toolkit's navigation would leave it),
// the field shows the keyboard focus while it is edited, and it is a stop
// of the Tab order. True when edited this frame.
bool text_field(const char* id, const char* hint, std::string& text,
                PasteRule rule = PasteRule::blanks);

// True when `key` went down this frame (a key held down does not repeat).
bool key_pressed(ImGuiKey key);
// The same for Enter or the keypad's Enter.
bool enter_pressed();

// Makes the last item a stop of the Tab order, which is the order in which
// stops are drawn. A text field takes the focus for typing; any other item
// shows the keyboard focus, and Space or Enter presses it. A disabled item
// (Compute while it runs) keeps its place but is passed over.
void tab_stop(bool text_field);

// Makes the close button of the window just begun (the toolkit's, in its
// title bar) a stop of the Tab order, drawn focused while it has the
// keyboard focus. Call right after Begin of a window with a close button.
void close_button_stop();

// Before the panels: carries out a pending Tab or Shift+Tab (the shell's
// pending_tab): the focus goes to the next (previous) stop of the last
// frame's order, after the item that has it, or to the first (last) stop
// when no stop has it. With `keep_in`, the id of a window that keeps the
// keyboard (About), only that window's stops take part, and Tab does
// nothing when it has none. A text field that has lost the focus stops
// showing it, so that Enter then means Compute again.
void keyboard_frame_begin(Shell& shell, ImGuiID keep_in = 0);

// When Enter was pressed this frame and an item other than a text field
// shows the keyboard focus: presses that item (in the next frame) and
// gives true.
bool press_focused_item();

// Input stays held back (the shell's hold_input) until the text field
// `id` has the focus, which a focus request gives it a frame later; its
// text is then selected whole. (Tab does the same for the field it goes to.)
void await_focus(ImGuiID id);

// After the panels: this frame's stops become the order, and held input is
// let go once the focus has arrived (or after a few frames, whatever
// happened).
void keyboard_frame_end(Shell& shell);

}  // namespace zorvik::ui
