// The program's command line: what it asks for and the options it hands to
// the window.
//
// Example:
//   auto cl = zorvik::read_command_line({"--theme", "light", "--open"});
//   // cl.action == Action::Window, cl.options.theme == "light", no open value
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

inline constexpr std::string_view kProgramVersion = "1.2.0";

// "zorvik-halvenic-science": the application id, and the program's name in
// the usage line.
std::string app_id();

// What the command line gives the window; each absent unless its option was
// found with an argument after it (whatever that argument is).
struct LaunchOptions {
  std::optional<std::string> open;  // "--open": "<model>/<capability>"
  std::optional<std::string>
      theme;  // "--theme": "dark" or "light"; anything else leaves it to the shell
  std::optional<std::string> ask;  // "--ask": a question to submit at start
};

struct CommandLine {
  enum class Action { Version, Usage, Selftest, Window };
  Action action = Action::Window;
  LaunchOptions options;  // read only for Action::Window
};

// The arguments after the program's name, scanned in a fixed order, each
// scan over all of them: "--version"/"-V", then "--help"/"-h", then
// "--selftest" (whole arguments only); otherwise the first "--open",
// "--theme" and "--ask" each take the argument after them. Everything else
// is ignored.
CommandLine read_command_line(const std::vector<std::string>& args);

// "{window title} 1.2.0 (model halvenic_science)"
std::string version_line(std::string_view window_title);
// The usage line, naming the program by app_id().
std::string usage_line();

}  // namespace zorvik
