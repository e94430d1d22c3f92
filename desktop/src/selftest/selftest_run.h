// The self-test's run with its surroundings made explicit, so that tests can
// run it over a catalogue, a form builder and a thread starter of their own.
//
// The question check (question routing) and the formula check (formula
// typesetting) each have their own file and give their counters.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "math/math_box.h"
#include "zorvik/catalogue.h"
#include "zorvik/form.h"
#include "zorvik/threads.h"

namespace zorvik {

struct SelftestEnv {
  std::string title;                              // the window title, for the first line
  std::span<const RegisteredModel> models;        // the registry
  const std::vector<IndexModel>& (*catalogue)();  // may throw, like the real one
  std::function<std::optional<CapabilityForm>(const RegisteredModel&, std::string_view key)>
      build_form;
  std::function<jx::Result<WorkerThread, std::string>(std::function<void()>)> start_thread;
  unsigned threads = 1;
  bool verbose = false;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

// The environment of the real run: this program's registry, catalogue, form
// builder and threads, the processor count, ZORVIK_SELFTEST_VERBOSE.
SelftestEnv selftest_env();

// Runs the self-test in `env`; the status as run_selftest gives it. The panic
// hook is silent during the workers unless env.verbose.
int run_selftest(const SelftestEnv& env);

// The worker count for `processors` reported processors: at most 8; 2 when
// the system reports none.
unsigned selftest_thread_count(unsigned processors);

// [SECTION] The question and formula checks

// Counters of the worked-question check.
struct QuestionCounts {
  unsigned long example_questions = 0;
  unsigned long read_as_own = 0;
  unsigned long own_in_top6 = 0;
};
QuestionCounts run_question_check(const std::vector<IndexModel>& catalogue);

// Counters of the formula check, with one line per formula that could not be
// typeset ("{model}/{key}: {error}", "{model}/{key} (condition): {error}").
struct FormulaCounts {
  unsigned long formulas = 0;
  unsigned long typeset = 0;
  unsigned long conditions = 0;
  unsigned long conditions_typeset = 0;
  std::vector<std::string> failures;
};
// With the window's fonts, in a GUI context of its own without a window.
FormulaCounts run_formula_check(const std::vector<IndexModel>& catalogue);
// The same measured with `fonts`.
FormulaCounts count_formulas(const std::vector<IndexModel>& catalogue,
                             const math::MathFonts& fonts);

}  // namespace zorvik
