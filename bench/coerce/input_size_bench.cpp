// What a refusal by size costs, against reading the same table (Google
// Benchmark, single thread). Each iteration solves, from the request's JSON
// text to the answer's JSON text:
//
//   refused  a request whose list input is refused for its size alone
//   read     a request the model solves at once, with the same list as a
//            member the request ignores (the JSON reading of the same text)
//
// and the counter `ratio` is refused / read, each at its fastest over the
// run (goal: at most 1.5 for the JSON arrays). A text is read far faster than
// the same numbers as JSON, so the one walk that measures it shows in its
// ratio (about 2; the whole jx-probe process, which also reads the request
// line, about 1.05). The lists, fixed by a seeded generator:
//
//   size_refusal_kappa_arrays   Cohen's kappa, a 2000 x 2000 counts table as
//                               nested JSON arrays (2 to 8 categories allowed)
//   size_refusal_kappa_text     the same table written as a form writes it,
//                               '40, 10; 5, 45'
//   size_refusal_vector_arrays  a ROC area with 1,000,000 scores as a JSON
//                               array (200 allowed)
//   size_refusal_vector_text    the same scores as the text '1.5 2.25 ...'
//
// Run: build/bench/jx_bench --benchmark_filter='size_refusal_'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "hvnc/model.h"
#include "jx/json.h"
#include "jx/solve.h"

namespace {

constexpr int kCategories = 2000;
constexpr int kScores = 1000000;

// A fixed sequence of small counts: the same tables on every run.
class Counts {
 public:
  int next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state_ >> 33) % 100);
  }

 private:
  uint64_t state_ = 52;
};

// The k x k table as nested arrays, [[a,b],[c,d]], or as a text, 'a, b; c, d'.
std::string counts_table(bool as_text) {
  Counts counts;
  std::string s = as_text ? "" : "[";
  for (int i = 0; i < kCategories; ++i) {
    if (i) s += as_text ? "; " : ",";
    if (!as_text) s += '[';
    for (int j = 0; j < kCategories; ++j) {
      if (j) s += as_text ? ", " : ",";
      s += std::to_string(counts.next());
    }
    if (!as_text) s += ']';
  }
  return as_text ? jx::json::write(jx::json::Value::string(s)) : s + "]";
}

// The scores as a JSON array [1.5,2.25,...] or as the text '1.5 2.25 ...'.
std::string score_list(bool as_text) {
  Counts counts;
  std::string s = as_text ? "" : "[";
  for (int i = 0; i < kScores; ++i) {
    if (i) s += as_text ? " " : ",";
    s += std::to_string(counts.next()) + "." + std::to_string(counts.next());
  }
  return as_text ? jx::json::write(jx::json::Value::string(s)) : s + "]";
}

// Solves both requests once per iteration, taking turns at going first (the
// first of two large requests pays for fresh memory); both are solved once
// before timing. Reports the fastest time of each, the least disturbed by
// other work on the machine, and their ratio.
void refusal_against_reading(benchmark::State& state, const std::string& refused,
                             const std::string& read) {
  using Clock = std::chrono::steady_clock;
  const jx::Model& model = hvnc::get_model();
  const std::string refused_answer = jx::solve_request_text(model, refused);
  const std::string read_answer = jx::solve_request_text(model, read);
  if (refused_answer.find("INVALID_INPUT") == std::string::npos ||
      read_answer.find("SOLVED") == std::string::npos) {
    state.SkipWithError(("unexpected answers: " + refused_answer.substr(0, 200) + " / " +
                         read_answer.substr(0, 200))
                            .c_str());
    return;
  }
  auto timed = [&](const std::string& request, double& fastest) {
    const auto t0 = Clock::now();
    std::string answer = jx::solve_request_text(model, request);
    benchmark::DoNotOptimize(answer);
    fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - t0).count());
  };
  double refused_s = 1e300, read_s = 1e300;
  bool refused_first = true;
  for (auto _ : state) {
    if (refused_first) {
      timed(refused, refused_s);
      timed(read, read_s);
    } else {
      timed(read, read_s);
      timed(refused, refused_s);
    }
    refused_first = !refused_first;
  }
  state.counters["refused_ms"] = 1e3 * refused_s;
  state.counters["read_ms"] = 1e3 * read_s;
  state.counters["ratio"] = refused_s / read_s;
}

void size_refusal_kappa(benchmark::State& state, bool as_text) {
  const std::string table = counts_table(as_text);
  const std::string refused = R"({"key":"hvnc_cohens_kappa","inputs":{"counts":)" + table + "}}";
  const std::string read =
      R"({"key":"hvnc_cohens_kappa","inputs":{"counts":[[40,10],[5,45]]},"ignored":)" + table + "}";
  refusal_against_reading(state, refused, read);
}

void size_refusal_vector(benchmark::State& state, bool as_text) {
  const std::string scores = score_list(as_text);
  const std::string refused =
      R"({"key":"hvnc_dx_roc_auc","inputs":{"scores_pos":)" + scores + R"(,"scores_neg":[1,2]}})";
  const std::string read =
      R"({"key":"hvnc_dx_roc_auc","inputs":{"scores_pos":[3,4],"scores_neg":[1,2]},"ignored":)" +
      scores + "}";
  refusal_against_reading(state, refused, read);
}

void size_refusal_kappa_arrays(benchmark::State& state) { size_refusal_kappa(state, false); }
void size_refusal_kappa_text(benchmark::State& state) { size_refusal_kappa(state, true); }
void size_refusal_vector_arrays(benchmark::State& state) { size_refusal_vector(state, false); }
void size_refusal_vector_text(benchmark::State& state) { size_refusal_vector(state, true); }

BENCHMARK(size_refusal_kappa_arrays)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(size_refusal_kappa_text)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(size_refusal_vector_arrays)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(size_refusal_vector_text)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
