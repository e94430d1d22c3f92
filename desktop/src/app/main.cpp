// The program's entry: the command-line actions that need no window (version,
// usage, self-test), otherwise the window.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/window.h"
#include "zorvik/catalogue.h"
#include "zorvik/selftest.h"

namespace {

// The exit status when an embedded document this program cannot run without
// does not read (the reason goes to standard error).
constexpr int kFatalStatus = 2;

// The program prints only when started from a console; on this platform its
// output always reaches the parent's console, so there is nothing to attach.
void attach_parent_console() {}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const zorvik::CommandLine cl = zorvik::read_command_line(args);
  try {
    switch (cl.action) {
      case zorvik::CommandLine::Action::Version: {
        // The title reads the catalogue: a faulty one stops here, before any output.
        const std::string line = zorvik::version_line(zorvik::window_title());
        attach_parent_console();
        std::printf("%s\n", line.c_str());
        return 0;
      }
      case zorvik::CommandLine::Action::Usage:
        attach_parent_console();
        std::printf("%s\n", zorvik::usage_line().c_str());
        return 0;
      case zorvik::CommandLine::Action::Selftest:
        attach_parent_console();
        return zorvik::run_selftest();
      case zorvik::CommandLine::Action::Window:
        break;
    }
    if (auto error = zorvik::run_window(cl.options)) {
      attach_parent_console();
      std::fprintf(stderr, "ZORVIK could not open its window: %s\n", error->c_str());
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "zorvik-halvenic-science: %s\n", e.what());
    return kFatalStatus;
  }
}
