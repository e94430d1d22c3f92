// Benchmarks of the diagnostic-test capabilities (Google Benchmark, single
// thread): each worked example (the structured example and the second
// documented question of every capability), and the score-list
// capabilities at 200 scores in each group (the inputs' limit, with ties),
// from the request's JSON text to the answer's JSON text through the model:
// parse, read and convert the inputs, run the body twice (result and
// self-check), build and write the answer.
//
// Run: build/bench/jx_bench --benchmark_filter='diagnostics_solve/' --benchmark_repetitions=9
// --benchmark_report_aggregates_only=true
#include <string>
#include <vector>

#include "solve_examples.h"

namespace {

struct Example {
  std::string name;
  std::string key;
  std::string inputs;  // a JSON object
};

// 200 scores on a grid of 0.01 (so with ties within and between groups),
// the diseased ones shifted up by `shift`.
std::string score_list(int seed, double shift) {
  std::string s = "[";
  unsigned x = static_cast<unsigned>(seed);
  for (int i = 0; i < 200; ++i) {
    x = x * 1103515245u + 12345u;
    const int cents = static_cast<int>((x >> 16) % 100);
    s += (i ? ", " : "") + std::to_string(cents / 100.0 + shift).substr(0, 4);
  }
  return s + "]";
}

std::vector<Example> examples() {
  const std::string pos = score_list(1, 0.3), neg = score_list(2, 0.0);
  const std::string lists = R"("scores_pos":)" + pos + R"(,"scores_neg":)" + neg;
  return {
      // The structured examples, in the pack's order.
      {"hvnc_cohens_kappa", "hvnc_cohens_kappa", R"j({"counts":[[40, 10], [5, 45]]})j"},
      {"hvnc_dx_roc_auc", "hvnc_dx_roc_auc",
       R"j({"scores_pos":[0.9, 0.8, 0.7, 0.55, 0.4],"scores_neg":[0.6, 0.45, 0.4, 0.3, 0.2, 0.1]})j"},
      {"hvnc_dx_sensitivity_specificity_ci", "hvnc_dx_sensitivity_specificity_ci",
       R"j({"TP":45,"FN":5,"TN":90,"FP":10,"level":0.95})j"},
      {"hvnc_dx_threshold_sensitivity_specificity", "hvnc_dx_threshold_sensitivity_specificity",
       R"j({"scores_pos":[0.9, 0.8, 0.7, 0.55, 0.4],"scores_neg":[0.6, 0.45, 0.4, 0.3, 0.2, 0.1],"threshold":0.5})j"},
      {"hvnc_dx_youden_cutoff", "hvnc_dx_youden_cutoff",
       R"j({"scores_pos":[0.9, 0.8, 0.7, 0.55, 0.4],"scores_neg":[0.6, 0.45, 0.4, 0.3, 0.2, 0.1]})j"},
      // The second documented question of each capability, as its form gives it.
      {"kappa_three_categories", "hvnc_cohens_kappa",
       R"j({"counts":"[[20, 5, 1], [4, 30, 6], [0, 3, 31]]"})j"},
      {"roc_ties", "hvnc_dx_roc_auc",
       R"j({"scores_pos":"[3, 4, 5, 5]","scores_neg":"[1, 2, 3, 5]"})j"},
      {"sens_spec_level_0_9", "hvnc_dx_sensitivity_specificity_ci",
       R"j({"TP":18,"FN":2,"TN":70,"FP":30,"level":0.9})j"},
      {"threshold_whole_scores", "hvnc_dx_threshold_sensitivity_specificity",
       R"j({"scores_pos":"[12, 15, 18, 22, 25, 30]","scores_neg":"[8, 10, 11, 14, 16, 19, 21]","threshold":15.0})j"},
      {"youden_whole_scores", "hvnc_dx_youden_cutoff",
       R"j({"scores_pos":"[12, 15, 18, 22, 25, 30]","scores_neg":"[8, 10, 11, 14, 16, 19, 21]"})j"},
      // The score lists at their limit: 200 and 200.
      {"roc_200_by_200", "hvnc_dx_roc_auc", "{" + lists + "}"},
      {"threshold_200_by_200", "hvnc_dx_threshold_sensitivity_specificity",
       "{" + lists + R"(,"threshold":0.5})"},
      {"youden_200_by_200", "hvnc_dx_youden_cutoff", "{" + lists + "}"},
  };
}

const int kRegistered = [] {
  for (const Example& e : examples())
    bench_support::register_solve("diagnostics_solve", e.name, e.key, e.inputs);
  return 0;
}();

}  // namespace
