// The program's entry: the command-line actions that need no window.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "hvnc/model_info.h"

namespace {

constexpr std::string_view kProgramVersion = "1.2.0";
constexpr std::string_view kAppId = "zorvik-halvenic-science";

// FIXME: read from the family catalogue once it is embedded.
std::string window_title() { return "ZORVIK Halvenic Science"; }

bool has_arg(const std::vector<std::string>& args, std::string_view a, std::string_view b = {}) {
  for (const auto& s : args) {
    if (s == a || (!b.empty() && s == b)) return true;
  }
  return false;
}

void print_usage() {
  std::printf("usage: %s [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] | --selftest | --version\n",
              std::string(kAppId).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (has_arg(args, "--version", "-V")) {
    std::printf("%s %s (model %s)\n", window_title().c_str(), std::string(kProgramVersion).c_str(),
                std::string(hvnc::kModelId).c_str());
    return 0;
  }
  if (has_arg(args, "--help", "-h")) {
    print_usage();
    return 0;
  }
  // The window is not built yet: say what the program can do so far.
  print_usage();
  return 0;
}
