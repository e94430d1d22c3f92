// The self-test ("--selftest"): works every capability of every registered
// model as the window would (the form with its worked example, the compute
// bridge, the figures, the explanation), then checks the worked questions and
// the formulas, and prints a report on standard output.
//
// Example report (one table line per registered model):
//   ZORVIK Halvenic Science 1.2.0 self-test: 1 models
//   model                       caps  solved  figures  explain        ms
//   halvenic_science              25      25       50        4       359
//   ASK example_questions=0 read_as_own_capability=0 (0.0%) own_in_top6=0 (0.0%)
//   MATH formulas=0 typeset=0 (0.00%) shown_as_text=0 conditions=69 conditions_with_typeset_math=0 failed=0
//   SUMMARY models=1 capabilities=25 solved=25 not_answered=0 crashed=0 figures=50 (capabilities with
//   figures 25) figures_not_drawn=0 explained=4 slowest=52ms (halvenic_science/hvnc_bmi) total=0.4s
//   threads=8 => PASS
#pragma once

namespace zorvik {

// The process exit status of a self-test that could not run to its report:
// a worker thread that could not be started, or a worker that failed outside
// the guard around each capability. The reason goes to standard error.
inline constexpr int kSelftestFatalStatus = 2;

// Runs the self-test on the calling thread with its own worker threads and
// prints the report on standard output. Gives 0 when it passed ("PASS"), 1
// when it failed ("FAIL"), kSelftestFatalStatus when it could not run.
int run_selftest();

}  // namespace zorvik
