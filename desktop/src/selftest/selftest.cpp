// The self-test: workers compute every capability of every registered model
// as the window would; the main thread then runs the question and formula
// checks and prints the report.
//
// [SECTION] Rows and the shared state of a run
// [SECTION] The worker
// [SECTION] The report
// [SECTION] The run
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "selftest/selftest_run.h"
#include "zorvik/compute.h"
#include "zorvik/figures.h"
#include "zorvik/selftest.h"

namespace zorvik {

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time on the steady clock as fractional milliseconds, so capabilities that take well
// under a millisecond still compare correctly when the slowest one is picked.
double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Writes the line and a newline without flushing; callers flush at the points where output must
// appear.
void print(std::FILE* f, const std::string& line) {
  std::fputs(line.c_str(), f);
  std::fputc('\n', f);
}

// [SECTION] Rows and the shared state of a run

// What one worker found for one model.
struct SelftestRow {
  // Position in env.models; workers push rows in the order they finish, and the report sorts on
  // this index to restore registry order.
  uint64_t model_index = 0;
  std::vector<std::string> not_answered;
  std::vector<std::string> crashed;
  std::vector<std::string> figures_not_drawn;
  // The single slowest capability of this model and its "model/key" label; the report keeps the
  // largest across rows.
  double slowest_ms = 0.0;
  std::string slowest_label;
  uint64_t capabilities = 0;
  uint64_t solved = 0;
  uint64_t figures = 0;
  uint64_t capabilities_with_figures = 0;
  uint64_t explained = 0;
  double total_ms = 0.0;
};

// The one object every worker shares: next_model hands out model indices, and rows collects
// results under the mutex. env is held by reference and must outlive the run.
struct SharedRun {
  explicit SharedRun(const SelftestEnv& e) : env(e) {}
  const SelftestEnv& env;
  std::atomic<size_t> next_model{0};
  std::mutex mutex;  // guards rows and worker_failure
  std::vector<SelftestRow> rows;
  std::optional<std::string> worker_failure;  // a worker that failed outside its guard
};

// [SECTION] The worker

void work_capability(const SelftestEnv& env, const RegisteredModel& reg, const std::string& key,
                     SelftestRow& row) {
  // Counted before the guard, so a capability that throws still counts toward the total.
  ++row.capabilities;
  const std::string label = fmt::format("{}/{}", reg.id, key);
  const Clock::time_point start = Clock::now();
  // Starts at Crashed, so a throw anywhere in the guard leaves it there without further
  // assignment.
  enum class Outcome { Crashed, Missing, Solved, NotSolved } outcome = Outcome::Crashed;
  ResultView view;
  std::vector<FigureImage> figures;
  // One guard around the three calls: a defect in any of them is this
  // capability's, and the worker goes on with the next one.
  try {
    std::optional<CapabilityForm> form = env.build_form(reg, key);
    if (!form) {
      outcome = Outcome::Missing;
    } else {
      ComputeOutput out = compute_answer(reg, *form);
      // Figures are requested only for solved answers; if this call throws, figures stays empty
      // and the capability is reported as crashed.
      if (out.view.solved) figures = figures_for_request(reg.model, out.request_json, false, 1.0f);
      view = std::move(out.view);
      outcome = view.solved ? Outcome::Solved : Outcome::NotSolved;
    }
  } catch (...) {
    report_panic(current_exception_message());
    outcome = Outcome::Crashed;
  }
  // Measured for every outcome, crashes included, and covers building the form, computing and
  // drawing figures.
  const double took = ms_since(start);
  if (took > row.slowest_ms) {
    row.slowest_ms = took;
    row.slowest_label = label;
  }
  // Each capability lands in one bucket: Missing and NotSolved both go to not_answered, and only
  // Solved raises solved, so any entry there makes solved fall short of capabilities.
  switch (outcome) {
    case Outcome::Crashed:
      row.crashed.push_back(label);
      break;
    case Outcome::Missing:
      row.not_answered.push_back(fmt::format("{}: not in the model's data", label));
      break;
    case Outcome::Solved:
      ++row.solved;
      if (view.explanation) ++row.explained;
      break;
    case Outcome::NotSolved:
      row.not_answered.push_back(fmt::format("{}: {} {}", label, view.outcome, view.message));
      break;
  }
  if (!figures.empty()) {
    ++row.capabilities_with_figures;
    for (const FigureImage& f : figures) {
      ++row.figures;
      // A figure with no image is listed as "model/key#slug" and fails the run.
      if (!f.image) row.figures_not_drawn.push_back(fmt::format("{}#{}", label, f.slug));
    }
  }
}

// Takes whole models until none is left.
void selftest_worker(SharedRun& run) {
  const SelftestEnv& env = run.env;
  for (;;) {
    // fetch_add gives each index to exactly one worker; with 3 models and 2 threads, indices 0 to
    // 2 are worked and the next fetches, 3 and 4, end both workers.
    const size_t index = run.next_model.fetch_add(1);
    if (index >= env.models.size()) return;
    const RegisteredModel& reg = env.models[index];
    if (env.verbose) fmt::print(env.err, "start {}\n", reg.id);
    SelftestRow row;
    row.model_index = index;
    const Clock::time_point start = Clock::now();
    // catalogue() may throw; the exception leaves the worker and is recorded as worker_failure by
    // the wrapper in run_selftest.
    const auto& cat = env.catalogue();
    auto record =
        std::find_if(cat.begin(), cat.end(), [&](const IndexModel& m) { return m.id == reg.id; });
    // A registered model absent from the catalogue still gets a row, with zero capabilities.
    if (record != cat.end()) {
      for (const IndexTopic& topic : record->topics) {
        for (const CapabilityTriple& cap : topic.caps) work_capability(env, reg, cap.key, row);
      }
    }
    row.total_ms = ms_since(start);
    // The lock is held only for the push; all capability work runs unlocked on the worker's own
    // row.
    std::lock_guard lock(run.mutex);
    run.rows.push_back(std::move(row));
  }
}

// [SECTION] The report

struct Totals {
  uint64_t capabilities = 0, solved = 0, figures = 0, capabilities_with_figures = 0, explained = 0;
  std::vector<std::string> not_answered, crashed, figures_not_drawn;
  double slowest_ms = 0.0;
  std::string slowest_label;
};

// A zero denominator becomes 1, so 0 of 0 reads as 0% instead of dividing by zero; 3 of 4 gives
// 75.0.
double percent(unsigned long count, unsigned long of) {
  return static_cast<double>(count) * 100.0 / static_cast<double>(std::max(of, 1UL));
}

template <class List>
void print_capped(std::FILE* out, const char* format, const List& entries, size_t cap) {
  // Prints at most cap entries and drops the rest silently; the format string is chosen at run
  // time, hence fmt::runtime.
  for (size_t i = 0; i < entries.size() && i < cap; ++i)
    print(out, fmt::format(fmt::runtime(format), entries[i]));
}

// The fatal end of a run that cannot reach its report; said even when the
// panic hook is silent.
int fatal(const SelftestEnv& env, std::string_view what, std::string_view why) {
  // Goes to env.err and is flushed at once, because the caller returns immediately with the fatal
  // status.
  fmt::print(env.err, "zorvik-halvenic-science: self-test stopped: {}: {}\n", what, why);
  std::fflush(env.err);
  return kSelftestFatalStatus;
}

// Counts the processors this process is allowed to run on; if the affinity query fails, falls back
// to hardware_concurrency, which may be 0.
unsigned reported_processors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

}  // namespace

// [SECTION] The run

unsigned selftest_thread_count(unsigned processors) {
  // For example, 16 reported processors give 8 workers, 4 give 4, and 0 gives 2.
  return processors == 0 ? 2 : std::min(processors, 8u);
}

SelftestEnv selftest_env() {
  SelftestEnv env;
  env.title = window_title();
  env.models = model_registry();
  env.catalogue = &catalogue;
  // The real form builder looks only at the key; the model argument is ignored.
  env.build_form = [](const RegisteredModel&, std::string_view key) {
    return build_capability_form(key);
  };
  env.start_thread = &start_worker_thread;
  env.threads = selftest_thread_count(reported_processors());
  // Present counts, whatever its value: an empty value makes the run verbose.
  env.verbose = std::getenv("ZORVIK_SELFTEST_VERBOSE") != nullptr;
  return env;
}

int run_selftest(const SelftestEnv& env) {
  const Clock::time_point start = Clock::now();
  print(env.out, fmt::format("{} 1.2.0 self-test: {} models", env.title, env.models.size()));
  std::fflush(env.out);

  // The silent hook is installed only when not verbose; previous then holds the hook to restore
  // after the workers are joined.
  const PanicHook previous = env.verbose ? nullptr : set_panic_hook(&silent_panic_hook);
  SharedRun run(env);
  std::optional<std::string> start_failure;
  {
    // Declared after `run`: the threads are joined (destroyed) before it goes.
    std::vector<WorkerThread> workers;
    // Stops starting threads at the first failure; threads already started still take models and
    // are joined when workers leaves scope.
    for (unsigned i = 0; i < env.threads && !start_failure; ++i) {
      // Anything escaping selftest_worker is reported and recorded; only the first worker's
      // message is kept.
      auto t = env.start_thread([&run] {
        try {
          selftest_worker(run);
        } catch (...) {
          std::string message = current_exception_message();
          report_panic(message);
          std::lock_guard lock(run.mutex);
          if (!run.worker_failure) run.worker_failure = std::move(message);
        }
      });
      if (t) {
        workers.push_back(std::move(t).value());
      } else {
        start_failure = t.error();
      }
    }
  }
  // Past the block every worker is joined, so rows and worker_failure are read here without the
  // lock.
  if (previous) set_panic_hook(previous);
  // A thread that failed to start outranks a worker failure; either one ends the run with no
  // report.
  if (start_failure) return fatal(env, "a self-test thread starts", *start_failure);
  if (run.worker_failure) return fatal(env, "a scoped thread panicked", *run.worker_failure);

  // Model indices are unique, so this restores exact registry order whatever order the workers
  // finished in.
  std::stable_sort(
      run.rows.begin(), run.rows.end(),
      [](const SelftestRow& a, const SelftestRow& b) { return a.model_index < b.model_index; });
  print(env.out, fmt::format("{:<26} {:>5} {:>7} {:>8} {:>8} {:>9}", "model", "caps", "solved",
                             "figures", "explain", "ms"));
  Totals t;
  for (const SelftestRow& row : run.rows) {
    print(env.out,
          fmt::format("{:<26} {:>5} {:>7} {:>8} {:>8} {:>9.0f}", env.models[row.model_index].id,
                      row.capabilities, row.solved, row.figures, row.explained, row.total_ms));
    t.capabilities += row.capabilities;
    t.solved += row.solved;
    t.figures += row.figures;
    t.capabilities_with_figures += row.capabilities_with_figures;
    t.explained += row.explained;
    t.not_answered.insert(t.not_answered.end(), row.not_answered.begin(), row.not_answered.end());
    t.crashed.insert(t.crashed.end(), row.crashed.begin(), row.crashed.end());
    t.figures_not_drawn.insert(t.figures_not_drawn.end(), row.figures_not_drawn.begin(),
                               row.figures_not_drawn.end());
    if (row.slowest_ms > t.slowest_ms) {
      t.slowest_ms = row.slowest_ms;
      t.slowest_label = row.slowest_label;
    }
  }
  // Unanswered capabilities and undrawn figures are capped at 40 lines each; every crash is
  // printed.
  print_capped(env.out, "  not answered: {}", t.not_answered, 40);
  print_capped(env.out, "  crashed: {}", t.crashed, t.crashed.size());
  print_capped(env.out, "  figure not drawn: {}", t.figures_not_drawn, 40);

  const std::vector<IndexModel>& cat = env.catalogue();
  const QuestionCounts q = run_question_check(cat);
  print(env.out,
        fmt::format(
            "ASK example_questions={} read_as_own_capability={} ({:.1f}%) own_in_top6={} ({:.1f}%)",
            q.example_questions, q.read_as_own, percent(q.read_as_own, q.example_questions),
            q.own_in_top6, percent(q.own_in_top6, q.example_questions)));
  // Runs on the main thread, after the workers, in a GUI context of its own.
  const FormulaCounts f = run_formula_check(cat);
  print_capped(env.out, "  formula not typeset: {}", f.failures, 20);
  // shown_as_text counts capabilities with equation pieces but no tree, plus trees that failed;
  // typeset never exceeds formulas, since both rise only for a capability that has a tree.
  print(env.out,
        fmt::format("MATH formulas={} typeset={} ({:.2f}%) shown_as_text={} conditions={} "
                    "conditions_with_typeset_math={} failed={}",
                    f.formulas, f.typeset, percent(f.typeset, f.formulas), f.formulas - f.typeset,
                    f.conditions, f.conditions_typeset, f.failures.size()));

  // The question check's counts are only reported; they never affect PASS.
  const bool pass = t.solved == t.capabilities && t.crashed.empty() &&
                    t.figures_not_drawn.empty() && f.failures.empty();
  const double total_s = std::chrono::duration<double>(Clock::now() - start).count();
  print(
      env.out,
      fmt::format(
          "SUMMARY models={} capabilities={} solved={} not_answered={} crashed={} figures={} "
          "(capabilities with figures {}) figures_not_drawn={} explained={} slowest={:.0f}ms ({}) "
          "total={:.1f}s threads={} => {}",
          env.models.size(), t.capabilities, t.solved, t.not_answered.size(), t.crashed.size(),
          t.figures, t.capabilities_with_figures, t.figures_not_drawn.size(), t.explained,
          t.slowest_ms, t.slowest_label, total_s, env.threads, pass ? "PASS" : "FAIL"));
  std::fflush(env.out);
  // 0 for PASS and 1 for FAIL; fatal stops use kSelftestFatalStatus instead.
  return pass ? 0 : 1;
}

// The program's entry point for the self-test, run in the real environment.
int run_selftest() { return run_selftest(selftest_env()); }

}  // namespace zorvik
