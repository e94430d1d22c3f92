// The application window.
//
// FIXME: the window itself (GLFW, OpenGL, the panels) is not part of the
// program yet; until it is, every window request fails with this reason.
#include "app/window.h"

namespace zorvik {

std::optional<std::string> run_window(const LaunchOptions&) {
  return std::string("the window is not part of this build yet");
}

}  // namespace zorvik
