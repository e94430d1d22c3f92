// Three answers against exact references on edge inputs: the respiratory
// fit refuses as singular exactly the data whose normal equations fail the
// elimination's pivot test, and meets the exact least-squares solution
// wherever it solves; Cohen's kappa of tables whose n^2 leaves the exact
// doubles; the linear-up/log-down area of falls beyond the double range and
// of nearly flat ones.
// The table is data/fit_kappa_auc.tsv, written by
// tools/gen/fit_kappa_auc_table.py: one request per row, every output it
// names within the row's relative tolerance (1e-9, or 10 cond 1e-16 for a
// fit whose design matrix has the condition number cond), or the refusal
// it names.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "test_support.h"

namespace {

TEST(fit_kappa_auc_test, against_exact_references) {
  const auto rows = hvnc_test::load_reference_rows("fit_kappa_auc.tsv");
  std::map<std::string, int> solved, refused;
  for (const hvnc_test::ReferenceRow& row : rows) {
    SCOPED_TRACE(row.key + " " + row.inputs + " (" + row.note + ")");
    const std::string answer = hvnc_test::solve_text(hvnc_test::request(row.key, row.inputs));
    if (row.outputs.rfind("INVALID_INPUT ", 0) == 0) {
      ++refused[row.key];
      EXPECT_EQ(hvnc_test::summary(row.key, answer), row.outputs);
      continue;
    }
    ++solved[row.key];
    hvnc_test::expect_reference_values(row, answer);
  }
  // Both sides of the fit's pivot test, and of kappa's one refusal.
  EXPECT_GE(solved["hvnc_respiratory_mechanics_fit"], 20);
  EXPECT_GE(refused["hvnc_respiratory_mechanics_fit"], 10);
  EXPECT_GE(solved["hvnc_cohens_kappa"], 10);
  EXPECT_GE(refused["hvnc_cohens_kappa"], 1);
  EXPECT_GE(solved["hvnc_pk_auc_trapezoid"], 10);
}

}  // namespace
