// The application window.
#pragma once

#include <optional>
#include <string>

#include "app/command_line.h"

namespace zorvik {

// Opens the window and runs it until it is closed. Gives the reason when no
// window (or no OpenGL context) could be created.
std::optional<std::string> run_window(const LaunchOptions& options);

}  // namespace zorvik
