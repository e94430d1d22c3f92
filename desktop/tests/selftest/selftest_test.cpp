// The self-test: its report over the program's own data, and over made-up
// catalogues and form builders for the lines it prints when something goes
// wrong; its fatal ends, which must be said on standard error even when the
// panic hook is silent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "hvnc/model.h"
#include "selftest/selftest_run.h"
#include "zorvik/selftest.h"

namespace zorvik {
namespace {

// A FILE* whose text can be read back after the run.
class Capture {
 public:
  Capture() : file_(open_memstream(&buffer_, &size_)) {}
  ~Capture() {
    if (file_) std::fclose(file_);
    std::free(buffer_);
  }
  std::FILE* file() { return file_; }
  std::string text() {
    std::fflush(file_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(text.substr(start, nl - start));
  }
  return lines;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The catalogue of a made-up run: this model with the given capability keys.
std::vector<IndexModel> g_catalogue;
const std::vector<IndexModel>& test_catalogue() { return g_catalogue; }
const std::vector<IndexModel>& failing_catalogue() {
  throw std::runtime_error("the bundled index is valid: expected value at line 1 column 1");
}

void set_catalogue(const std::vector<std::string>& keys) {
  IndexModel m;
  m.id = "halvenic_science";
  IndexTopic& t = m.topics.emplace_back();
  t.name = "Topic";
  for (const std::string& k : keys) t.caps.push_back({k, k, "procedure"});
  g_catalogue = {m};
}

struct RunResult {
  int status;
  std::string out, err;
};

RunResult run_with(SelftestEnv env) {
  Capture out, err;
  env.out = out.file();
  env.err = err.file();
  const int status = run_selftest(env);
  return {status, out.text(), err.text()};
}

SelftestEnv made_up_env() {
  SelftestEnv env = selftest_env();
  env.catalogue = &test_catalogue;
  env.threads = 2;
  env.verbose = false;
  env.build_form = [](const RegisteredModel&,
                      std::string_view key) -> std::optional<CapabilityForm> {
    if (key == "hvnc_crash") throw std::runtime_error("boom");
    if (key == "hvnc_refused") {
      auto form = build_capability_form("hvnc_bmi");
      form->rows[1].value = "5";  // h = 5 m is refused
      return form;
    }
    return build_capability_form(key);
  };
  return env;
}

// The columns of a table row: model, caps, solved, figures, explain, ms.
std::vector<std::string> columns(const std::string& row) {
  std::vector<std::string> out;
  std::istringstream in(row);
  for (std::string c; in >> c;) out.push_back(c);
  return out;
}

TEST(selftest_test, the_program_data_passes) {
  SelftestEnv env = selftest_env();
  env.verbose = false;
  const RunResult r = run_with(env);
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 6u) << r.out;
  EXPECT_EQ(lines[0], "ZORVIK Halvenic Science 1.2.0 self-test: 1 models");
  EXPECT_EQ(lines[1], "model                       caps  solved  figures  explain        ms");
  const std::string n = std::to_string(hvnc::get_model().pack.procedures.size());
  // Every capability with an explanation record shows one for its worked
  // example (all but the three deliberate exceptions), variants included.
  const size_t records = model_index_entry("halvenic_science")->explain.size();
  EXPECT_EQ(records, 83u);
  const std::string explained = std::to_string(records);
  const std::vector<std::string> row = columns(lines[2]);
  ASSERT_EQ(row.size(), 6u) << lines[2];
  EXPECT_EQ(row[0], "halvenic_science");
  EXPECT_EQ(row[1], n);
  EXPECT_EQ(row[2], n);
  EXPECT_EQ(row[4], explained);
  EXPECT_EQ(lines[2].substr(0, 27), "halvenic_science           ");  // padded to 26
  // Every worked question is read, and its own capability is among the
  // reading and its alternatives.
  size_t questions = 0;
  for (const auto& [key, cap] : model_index_entry("halvenic_science")->caps)
    if (!cap.question.empty()) ++questions;
  const std::string q = std::to_string(questions);
  EXPECT_TRUE(lines[3].starts_with("ASK example_questions=" + q + " read_as_own_capability=")) << lines[3];
  EXPECT_TRUE(lines[3].ends_with(" own_in_top6=" + q + (questions ? " (100.0%)" : " (0.0%)"))) << lines[3];
  // Every formula tree typesets; capabilities without one show their
  // equation runs as text.
  size_t formulas = 0, trees = 0, conditions = 0, condition_trees = 0;
  for (const auto& [key, cap] : model_index_entry("halvenic_science")->caps) {
    if (!cap.eq.empty() || cap.math) ++formulas;
    if (cap.math) ++trees;
    conditions += cap.conditions.size();
    for (const auto& c : cap.cond_math) condition_trees += c.has_value();
  }
  EXPECT_EQ(lines[4], fmt::format("MATH formulas={} typeset={} ({:.2f}%) shown_as_text={} conditions={} "
                                  "conditions_with_typeset_math={} failed=0",
                                  formulas, trees, formulas ? 100.0 * trees / formulas : 0.0,
                                  formulas - trees, conditions, condition_trees));
  EXPECT_TRUE(lines[5].starts_with("SUMMARY models=1 capabilities=" + n + " solved=" + n +
                                   " not_answered=0 crashed=0 figures=" + row[3] + " "))
      << lines[5];
  EXPECT_TRUE(contains(lines[5], " figures_not_drawn=0 explained=" + explained + " slowest="))
      << lines[5];
  EXPECT_TRUE(lines[5].ends_with("threads=" + std::to_string(env.threads) + " => PASS"))
      << lines[5];
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

TEST(selftest_test, failures_are_listed) {
  set_catalogue({"hvnc_bmi", "hvnc_missing", "hvnc_refused", "hvnc_crash"});
  const PanicHook before = set_panic_hook(&default_panic_hook);
  testing::internal::CaptureStderr();
  const RunResult r = run_with(made_up_env());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // the defect was counted, not printed
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 9u) << r.out;
  const std::vector<std::string> row = columns(lines[2]);
  ASSERT_EQ(row.size(), 6u) << lines[2];
  EXPECT_EQ(row[1], "4");  // worked
  EXPECT_EQ(row[2], "1");  // solved
  EXPECT_EQ(row[4], "1");  // explained
  EXPECT_EQ(lines[3], "  not answered: halvenic_science/hvnc_missing: not in the model's data");
  EXPECT_TRUE(lines[4].starts_with(
      "  not answered: halvenic_science/hvnc_refused: INVALID_INPUT Body mass index"))
      << lines[4];
  EXPECT_EQ(lines[5], "  crashed: halvenic_science/hvnc_crash");
  EXPECT_TRUE(contains(lines[8], " not_answered=2 crashed=1 ")) << lines[8];
  EXPECT_TRUE(lines[8].ends_with(" => FAIL")) << lines[8];
  EXPECT_EQ(r.status, 1);
  // The hook is back afterwards.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(set_panic_hook(before), &default_panic_hook);
}

TEST(selftest_test, verbose_runs_say_what_they_do) {
  set_catalogue({"hvnc_crash"});
  SelftestEnv env = made_up_env();
  env.verbose = true;
  // The panic hook keeps the process's default: the defect's message goes to
  // the real standard error.
  testing::internal::CaptureStderr();
  const RunResult r = run_with(env);
  const std::string stderr_text = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(r.err, "start halvenic_science\n")) << r.err;
  EXPECT_EQ(stderr_text, "zorvik-halvenic-science: internal defect: boom\n");
  EXPECT_EQ(r.status, 1);

  ::setenv("ZORVIK_SELFTEST_VERBOSE", "", 1);  // present, even empty
  EXPECT_TRUE(selftest_env().verbose);
  ::unsetenv("ZORVIK_SELFTEST_VERBOSE");
  EXPECT_FALSE(selftest_env().verbose);
}

TEST(selftest_test, lists_are_capped_and_counts_are_not) {
  std::vector<std::string> keys;
  for (int i = 0; i < 45; ++i) keys.push_back("hvnc_missing_" + std::to_string(i));
  set_catalogue(keys);
  const RunResult r = run_with(made_up_env());
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 3u + 40u + 3u) << r.out;
  EXPECT_EQ(lines[42], "  not answered: halvenic_science/hvnc_missing_39: not in the model's data");
  EXPECT_TRUE(contains(lines.back(), " capabilities=45 solved=0 not_answered=45 crashed=0 "))
      << lines.back();

  // A model without a catalogue record works nothing and can still pass.
  g_catalogue.clear();
  const RunResult empty = run_with(made_up_env());
  EXPECT_TRUE(contains(empty.out, "halvenic_science               0       0        0        0 "))
      << empty.out;
  EXPECT_TRUE(
      contains(empty.out, "MATH formulas=0 typeset=0 (0.00%) shown_as_text=0 conditions=0 "))
      << empty.out;
  EXPECT_EQ(empty.status, 0);
}

// A run that cannot reach its report says why on standard error and ends with
// its own status, also when the panic hook is silent.
TEST(selftest_test, fatal_ends) {
  set_catalogue({"hvnc_bmi"});
  SelftestEnv env = made_up_env();
  int started = 0;
  env.start_thread = [&](std::function<void()> body) -> jx::Result<WorkerThread, std::string> {
    if (started++ == 1) return std::string("Resource temporarily unavailable");
    return start_worker_thread(std::move(body));
  };
  RunResult r = run_with(env);
  EXPECT_EQ(r.status, kSelftestFatalStatus);
  EXPECT_EQ(r.out, "ZORVIK Halvenic Science 1.2.0 self-test: 1 models\n");
  EXPECT_EQ(
      r.err,
      "zorvik-halvenic-science: self-test stopped: a self-test thread starts: Resource temporarily "
      "unavailable\n");

  env = made_up_env();
  env.catalogue = &failing_catalogue;  // fails in the worker, outside the guard of each capability
  r = run_with(env);
  EXPECT_EQ(r.status, kSelftestFatalStatus);
  EXPECT_EQ(r.err,
            "zorvik-halvenic-science: self-test stopped: a scoped thread panicked: the bundled "
            "index is valid: "
            "expected value at line 1 column 1\n");
}

TEST(selftest_test, thread_count) {
  EXPECT_EQ(selftest_thread_count(0), 2u);
  EXPECT_EQ(selftest_thread_count(1), 1u);
  EXPECT_EQ(selftest_thread_count(8), 8u);
  EXPECT_EQ(selftest_thread_count(16), 8u);
}

}  // namespace
}  // namespace zorvik
