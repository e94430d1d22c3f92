// jx-probe: a developer's command-line driver of the engine.
//
//   jx-probe runtime   each line: fn<TAB>arg<TAB>arg...  (args are literals)
//                      prints ok<TAB>repr | ok<TAB>text | err<TAB>Kind<TAB>message
//   jx-probe solve     each line: a solve request in JSON
//                      prints the answer's JSON
//   jx-probe solve --pack FILE   the same over the pack read from FILE
//   jx-probe figures [--still-clock]   each line: a solve request in JSON
//                      prints the figure output JSON (light theme documents);
//                      --still-clock: the 250 ms sweep limit never runs out
//   jx-probe search    each line: query<TAB>limit
//                      prints the capability search's hit JSON
//   jx-probe ask [--pack FILE]   each line: a question in words
//                      prints the question reader's AskResult JSON
//   jx-probe ask --words [--pack FILE]   each line: a word
//                      prints linking, label, choice or other: what the
//                      reader makes of it beside a number
//   jx-probe ask --marks [--pack FILE]   each line: a question in words
//                      prints its tokens, each with its clause marks
//
// One request per input line, one output line per request.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

int run_runtime_mode(std::istream& in, std::ostream& out);
int run_solve_mode(std::istream& in, std::ostream& out, const std::vector<std::string>& args);
int run_figures_mode(std::istream& in, std::ostream& out, const std::vector<std::string>& args);
int run_search_mode(std::istream& in, std::ostream& out);
int run_ask_mode(std::istream& in, std::ostream& out, std::vector<std::string> args);

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "runtime") return run_runtime_mode(std::cin, std::cout);
  if (mode == "solve") return run_solve_mode(std::cin, std::cout, std::vector<std::string>(argv + 2, argv + argc));
  if (mode == "figures") {
    return run_figures_mode(std::cin, std::cout, std::vector<std::string>(argv + 2, argv + argc));
  }
  if (mode == "search") return run_search_mode(std::cin, std::cout);
  if (mode == "ask") return run_ask_mode(std::cin, std::cout, std::vector<std::string>(argv + 2, argv + argc));
  std::fprintf(stderr,
               "usage: jx-probe runtime|solve [--pack FILE]|figures [--still-clock]|search|ask "
               "[--words|--marks] [--pack FILE] < requests\n");
  return 2;
}
