// The keyboard's and the mouse buttons' events between the window system
// and the frames, kept in arrival order.
//
// The toolkit reads which keys are down once per frame, so a key pressed
// and released between two frames would go unseen (a quick Enter, or keys
// sent by a program), and so would a modifier let go in the same frame as
// the key it modified. And what the window's own shortcuts do must happen
// in the order typed: the letters typed after Ctrl+K belong to the search
// box even though it takes the focus a frame or two later, and the digits
// typed before Ctrl+Enter belong to the Compute it starts. A click moves
// the focus, so it waits its turn too: the digits typed before a click on
// another field belong to the field they were typed into (a typing tool or
// a barcode reader types faster than the frames take keys). So every key,
// character and mouse button waits here, and each frame takes its share.
//
// Example (the window, before each frame):
//   queue.push(InputEvent::shortcut_event(Shortcut::ctrl_k));
//   queue.push(InputEvent::character('b'));
//   queue.push(InputEvent::mouse_button(0, 1, 200, 140));
//   bool more = queue.feed(shell, InputSinks{window, &key, &character, &mouse});
#pragma once

#include <cstdint>
#include <deque>

namespace zorvik {

struct Shell;

// The window's own keys, withheld from the widgets.
enum class Shortcut {
  ctrl_k,      // focus the search box
  ctrl_enter,  // Compute
  tab,         // the keyboard focus to the next stop of the window's order
  back_tab,    // ... to the previous one (Shift+Tab)
};

struct InputEvent {
  enum class Kind { key, character, shortcut, mouse };
  Kind kind = Kind::key;
  // A key: as the window system gives it (GLFW: action 0 is a release, 1 a
  // press, 2 a repeat). A mouse button: `key` is the button (0 the
  // primary), `action` 0 or 1.
  int key = 0, scancode = 0, action = 0, mods = 0;
  uint32_t codepoint = 0;  // a character
  Shortcut shortcut = Shortcut::ctrl_k;
  float x = 0, y = 0;  // a mouse button: where the pointer was, in window points

  static InputEvent key_event(int key, int scancode, int action, int mods) {
    InputEvent e;
    e.key = key;
    e.scancode = scancode;
    e.action = action;
    e.mods = mods;
    return e;
  }
  static InputEvent character(uint32_t c) {
    InputEvent e;
    e.kind = Kind::character;
    e.codepoint = c;
    return e;
  }
  static InputEvent shortcut_event(Shortcut s) {
    InputEvent e;
    e.kind = Kind::shortcut;
    e.shortcut = s;
    return e;
  }
  static InputEvent mouse_button(int button, int action, float x, float y) {
    InputEvent e;
    e.kind = Kind::mouse;
    e.key = button;
    e.action = action;
    e.x = x;
    e.y = y;
    return e;
  }
};

// Where the events go, each with `context`.
struct InputSinks {
  void* context = nullptr;
  void (*key)(void* context, int key, int scancode, int action, int mods) = nullptr;
  void (*character)(void* context, uint32_t codepoint) = nullptr;
  void (*mouse)(void* context, int button, int action, float x, float y) = nullptr;
};

class InputQueue {
 public:
  void push(const InputEvent& e) { events_.push_back(e); }
  bool empty() const { return events_.empty(); }

  // Hands this frame's share, in arrival order, to the toolkit (through
  // `sinks`) and turns a shortcut into the shell's pending request. A
  // frame's share ends before a release that follows a press of the same
  // frame, before a second change of the same key (a key released and
  // pressed again in one frame would be no new press to the toolkit),
  // before a shortcut or a mouse button when something came first (the
  // shortcut acts at the start of its frame, before the widgets see the
  // keys of that frame; a click takes the focus before the keys after it
  // are seen), and right after a shortcut or a mouse button. Nothing is
  // handed over while the shell holds input back (a focus move under way);
  // Ctrl+K and Tab begin such a hold. Gives whether events are left for
  // later frames.
  bool feed(Shell& shell, const InputSinks& sinks);

 private:
  std::deque<InputEvent> events_;
};

}  // namespace zorvik
