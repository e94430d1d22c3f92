// The keyboard's and mouse buttons' events in arrival order, a frame's
// share at a time.
#include "app/input_queue.h"

#include "zorvik/app_state.h"

namespace zorvik {

namespace {

constexpr int kRelease = 0;  // GLFW_RELEASE

void request(Shell& shell, Shortcut s) {
  switch (s) {
    case Shortcut::ctrl_k:
      shell.pending_ctrl_k = true;
      shell.hold_input = true;  // until the search box has the focus
      break;
    case Shortcut::ctrl_enter:
      shell.pending_ctrl_enter = true;
      break;
    case Shortcut::tab:
    case Shortcut::back_tab:
      shell.pending_tab = s == Shortcut::tab ? 1 : -1;
      shell.hold_input = true;  // until the next stop has the focus
      break;
  }
}

}  // namespace

bool InputQueue::feed(Shell& shell, const InputSinks& sinks) {
  bool fed = false;
  bool pressed = false;
  int keys_seen[8];  // the keys that changed in this frame's share
  int n_seen = 0;
  while (!events_.empty() && !shell.hold_input) {
    const InputEvent e = events_.front();
    switch (e.kind) {
      case InputEvent::Kind::shortcut:
        if (fed) return true;
        events_.pop_front();
        request(shell, e.shortcut);
        return !events_.empty();
      case InputEvent::Kind::mouse:
        // A press or release alone in its frame: the toolkit sees the
        // button change once, at the place it happened, after the keys
        // before it and before the keys after it.
        if (fed) return true;
        events_.pop_front();
        sinks.mouse(sinks.context, e.key, e.action, e.x, e.y);
        return !events_.empty();
      case InputEvent::Kind::key: {
        // The toolkit sees one state per key and frame: a key changes once
        // in a share (Down released and pressed again would be no press).
        if (e.action == kRelease && pressed) return true;
        for (int i = 0; i < n_seen; ++i) {
          if (keys_seen[i] == e.key) return true;
        }
        if (n_seen == 8) return true;
        keys_seen[n_seen++] = e.key;
        if (e.action != kRelease) pressed = true;
        events_.pop_front();
        sinks.key(sinks.context, e.key, e.scancode, e.action, e.mods);
        break;
      }
      case InputEvent::Kind::character:
        events_.pop_front();
        sinks.character(sinks.context, e.codepoint);
        break;
    }
    fed = true;
  }
  return !events_.empty();
}

}  // namespace zorvik
