// The command line of zorvik-halvenic-science.
#include "app/command_line.h"

#include <algorithm>

#include "zorvik/catalogue.h"

namespace zorvik {

namespace {

// True when any argument equals `a`, or equals `b` when one is given; an empty `b` never matches.
bool has_arg(const std::vector<std::string>& args, std::string_view a, std::string_view b = {}) {
  return std::any_of(args.begin(), args.end(),
                     [&](const std::string& s) { return s == a || (!b.empty() && s == b); });
}

// The argument after the first occurrence of `option`; nothing when the
// option is missing or last.
std::optional<std::string> value_of(const std::vector<std::string>& args, std::string_view option) {
  // Only the first occurrence counts: {"--open", "a/b", "--open", "c/d"} gives "a/b", and
  // {"--theme"} gives nothing.
  auto it = std::find(args.begin(), args.end(), option);
  if (it == args.end() || it + 1 == args.end()) return std::nullopt;
  return *(it + 1);
}

}  // namespace

std::string app_id() { return "zorvik-halvenic-science"; }

CommandLine read_command_line(const std::vector<std::string>& args) {
  CommandLine cl;
  // Earlier checks win: "--selftest --version" asks for the version; with any of these three, the
  // window options are not read.
  if (has_arg(args, "--version", "-V")) {
    cl.action = CommandLine::Action::Version;
  } else if (has_arg(args, "--help", "-h")) {
    cl.action = CommandLine::Action::Usage;
  } else if (has_arg(args, "--selftest")) {
    cl.action = CommandLine::Action::Selftest;
  } else {
    cl.options.open = value_of(args, "--open");
    cl.options.theme = value_of(args, "--theme");
    cl.options.ask = value_of(args, "--ask");
  }
  return cl;
}

std::string version_line(std::string_view window_title) {
  return std::string(window_title) + " " + std::string(kProgramVersion) + " (model " +
         std::string(kModelId) + ")";
}

std::string usage_line() {
  return "usage: " + app_id() +
         " [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] | --selftest | "
         "--version";
}

}  // namespace zorvik
