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

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

struct Row {
  std::string key, inputs, outputs, note;
  double tolerance = 0;
};

std::vector<Row> load_rows() {
  std::ifstream in(std::string(HVNC_TEST_DATA_DIR) + "/fit_kappa_auc.tsv");
  EXPECT_TRUE(in) << "missing tests/data/fit_kappa_auc.tsv";
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::string field;
    std::istringstream fields(line);
    while (std::getline(fields, field, '\t')) f.push_back(field);
    EXPECT_EQ(f.size(), 5u) << line;
    if (f.size() != 5) continue;
    rows.push_back({f[0], f[1], f[3], f[4], jx::parse_decimal_double(f[2]).value_or(NAN)});
  }
  return rows;
}

TEST(fit_kappa_auc_test, against_exact_references) {
  const std::vector<Row> rows = load_rows();
  std::map<std::string, int> solved, refused;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key + " " + row.inputs + " (" + row.note + ")");
    const std::string answer = hvnc_test::solve_text(hvnc_test::request(row.key, row.inputs));
    if (row.outputs.rfind("INVALID_INPUT ", 0) == 0) {
      ++refused[row.key];
      EXPECT_EQ(hvnc_test::summary(row.key, answer), row.outputs);
      continue;
    }
    ++solved[row.key];
    const auto values = hvnc_test::solved_values(answer);
    std::istringstream pairs(row.outputs);
    std::string pair;
    while (pairs >> pair) {
      const size_t eq = pair.find('=');
      const std::string name = pair.substr(0, eq);
      const double want = jx::parse_decimal_double(pair.substr(eq + 1)).value_or(NAN);
      EXPECT_NEAR(hvnc_test::value_of(values, name), want, row.tolerance * std::abs(want)) << name;
    }
  }
  // Both sides of the fit's pivot test, and of kappa's one refusal.
  EXPECT_GE(solved["hvnc_respiratory_mechanics_fit"], 20);
  EXPECT_GE(refused["hvnc_respiratory_mechanics_fit"], 10);
  EXPECT_GE(solved["hvnc_cohens_kappa"], 10);
  EXPECT_GE(refused["hvnc_cohens_kappa"], 1);
  EXPECT_GE(solved["hvnc_pk_auc_trapezoid"], 10);
}

}  // namespace
