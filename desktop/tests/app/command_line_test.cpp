// The command line: the fixed order of its scans and the options it hands to
// the window.
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace zorvik {
namespace {

using Action = CommandLine::Action;

TEST(command_line_test, scans) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::optional<std::string> open, theme, ask;
  };
  const Case cases[] = {
      {{}, Action::Window, {}, {}, {}},
      {{"--help", "--version"}, Action::Version, {}, {}, {}},  // the version scan runs first
      {{"--selftest", "--help"}, Action::Usage, {}, {}, {}},
      {{"--selftest"}, Action::Selftest, {}, {}, {}},
      {{"-V"}, Action::Version, {}, {}, {}},
      {{"-h"}, Action::Usage, {}, {}, {}},
      {{"-Vx", "-hh", "--helpme", "--selftests", "x"},
       Action::Window,
       {},
       {},
       {}},                                                   // whole arguments only
      {{"--ask", "--version"}, Action::Version, {}, {}, {}},  // flags before option values
      {{"--theme"}, Action::Window, {}, {}, {}},              // no value after it
      {{"--open", "a/b", "--open", "c/d"}, Action::Window, "a/b", {}, {}},
      {{"--ask", "--theme", "light"}, Action::Window, {}, "light", "--theme"},
      {{"--theme", "blue", "--open", "halvenic_science/hvnc_bmi", "--ask", "BMI?"},
       Action::Window,
       "halvenic_science/hvnc_bmi",
       "blue",  // checked by the window, not here
       "BMI?"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    const CommandLine cl = read_command_line(c.args);
    EXPECT_EQ(cl.action, c.action);
    EXPECT_EQ(cl.options.open, c.open);
    EXPECT_EQ(cl.options.theme, c.theme);
    EXPECT_EQ(cl.options.ask, c.ask);
  }
}

TEST(command_line_test, texts) {
  EXPECT_EQ(app_id(), "zorvik-halvenic-science");
  EXPECT_EQ(version_line("ZORVIK Halvenic Science"),
            "ZORVIK Halvenic Science 1.2.0 (model halvenic_science)");
  EXPECT_EQ(version_line("ZORVIK"), "ZORVIK 1.2.0 (model halvenic_science)");
  EXPECT_EQ(usage_line(),
            "usage: zorvik-halvenic-science [--open <model>/<capability>] [--theme dark|light] "
            "[--ask \"question\"] | --selftest | --version");
}

}  // namespace
}  // namespace zorvik
