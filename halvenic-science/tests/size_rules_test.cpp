// The bodies' rules on the size of their tables: each refuses exactly the
// sizes its body refuses, in the body's words; a table refused for its size
// is refused as before however it is written and however large it is, and
// the answers of other faults keep their order.
#include <gtest/gtest.h>

#include <string>

#include "hvnc/procedure.h"
#include "test_support.h"

namespace {

// A rows x columns table of `cell`: nested JSON arrays, or the text a form
// sends ('1, 1; 1, 1').
std::string table(int rows, int columns, bool as_text, const std::string& cell = "1") {
  std::string s = as_text ? "\"" : "[";
  for (int i = 0; i < rows; ++i) {
    s += i ? (as_text ? "; " : ", ") : "";
    if (!as_text) s += "[";
    for (int j = 0; j < columns; ++j) s += (j ? ", " : "") + cell;
    if (!as_text) s += "]";
  }
  return s + (as_text ? "\"" : "]");
}

// The same table with the last cell written as `last`.
std::string with_last_cell(int rows, int columns, bool as_text, const std::string& last) {
  std::string t = table(rows, columns, as_text);
  const size_t at = t.rfind('1');
  return t.replace(at, 1, last);
}

// Every rule belongs to a matrix input of its capability.
TEST(size_rules_test, rules_name_table_inputs) {
  int rules = 0;
  for (const hvnc::ProcedureArm& arm : hvnc::procedure_arms()) {
    if (!arm.size_rule) continue;
    SCOPED_TRACE(arm.key);
    ++rules;
    const jx::Procedure* p = jx::find_procedure(hvnc_test::model().pack.procedures, arm.key);
    ASSERT_NE(p, nullptr);
    const jx::InputSpec* sized = nullptr;
    for (const jx::InputSpec& i : p->inputs)
      if (i.symbol == arm.sized) sized = &i;
    ASSERT_NE(sized, nullptr) << arm.sized;
    EXPECT_EQ(sized->type, "matrix");
    EXPECT_EQ(hvnc::procedure_size_rule(arm.key, arm.sized), arm.size_rule);
    EXPECT_EQ(hvnc::procedure_size_rule(arm.key, "level"), nullptr);
  }
  EXPECT_GE(rules, 2);
  EXPECT_NE(hvnc::procedure_size_rule("hvnc_cohens_kappa", "counts"), nullptr);
  EXPECT_NE(hvnc::procedure_size_rule("hvnc_mantel_haenszel_odds_ratio", "tables"), nullptr);
  EXPECT_EQ(hvnc::procedure_size_rule("hvnc_bmi", "m"), nullptr);
  EXPECT_EQ(hvnc::procedure_size_rule("no_such_key", "counts"), nullptr);
}

// Each body, given tables of ones of every shape up to 10 x 10 (its worked
// example's other inputs beside), refuses with its rule's words exactly
// where its rule refuses, and solves elsewhere.
TEST(size_rules_test, rules_agree_with_their_bodies) {
  for (const hvnc::ProcedureArm& arm : hvnc::procedure_arms()) {
    if (!arm.size_rule) continue;
    const jx::Procedure* p = jx::find_procedure(hvnc_test::model().pack.procedures, arm.key);
    const jx::CoercedInputs example = hvnc_test::example_inputs(*p);
    for (size_t rows = 1; rows <= 10; ++rows) {
      for (size_t columns = 1; columns <= 10; ++columns) {
        SCOPED_TRACE(std::string(arm.key) + " " + std::to_string(rows) + " x " + std::to_string(columns));
        jx::CoercedInputs inputs = example;
        inputs[std::string(arm.sized)] =
            jx::coerced_value<jx::CoercedKind::Matrix>(jx::Matrix(rows, std::vector<double>(columns, 1.0)));
        jx::NativeResult r;
        hvnc::dispatch_procedure(r, arm.key, inputs);
        const auto refusal = arm.size_rule(jx::ListSize{rows, columns, true});
        if (refusal) {
          EXPECT_TRUE(r.is_refused());
          EXPECT_EQ(r.message, *refusal);
        } else {
          EXPECT_TRUE(r.is_solved()) << r.message;
        }
      }
    }
  }
}

constexpr const char* kKappa = "hvnc_cohens_kappa";
constexpr const char* kNotSquare = "INVALID_INPUT give a square k x k table of counts (2 to 8 categories)";
constexpr const char* kRagged = "INVALID_INPUT counts: expected a rectangular matrix (rows of equal length).";
constexpr const char* kUnreadable = "INVALID_INPUT counts: 'x' is not a number.";

// Tables Cohen's kappa refuses for their size, written both ways, with the
// faults that come before the size and the one the size now comes before.
TEST(size_rules_test, kappa_tables) {
  for (bool as_text : {false, true}) {
    SCOPED_TRACE(as_text ? "text" : "arrays");
    auto counts = [](const std::string& t) { return R"({"counts":)" + t + "}"; };
    const std::string x = as_text ? "x" : R"("x")";  // a text that is not a number
    const struct {
      std::string inputs;
      const char* answer;
    } cases[] = {
        {counts(table(2, 2, as_text, "5")), "SOLVED kappa=0.0, p_observed=0.5"},
        {counts(table(8, 8, as_text)), "SOLVED kappa=0.0, p_observed=0.125"},
        {counts(table(9, 9, as_text)), kNotSquare},
        {counts(table(1, 1, as_text)), kNotSquare},
        {counts(table(2, 3, as_text)), kNotSquare},
        {counts(table(300, 300, as_text)), kNotSquare},
        // Coercion's own checks come first: the shape, before any entry
        // is read, then an entry.
        {counts(with_last_cell(2, 2, as_text, x)), kUnreadable},
        {counts(table(300, 300, as_text).insert(1, as_text ? "1; " : "[1], ")), kRagged},
        {counts(with_last_cell(300, 300, as_text, x).insert(1, as_text ? "1; " : "[1], ")), kRagged},
        // A table the body refuses for its size is refused before its
        // entries are read.
        {counts(with_last_cell(300, 300, as_text, x)), kNotSquare},
        {counts(with_last_cell(9, 9, as_text, "-1")), kNotSquare},
        {counts(with_last_cell(3, 3, as_text, "-1")), "INVALID_INPUT counts are whole numbers >= 0"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.inputs.substr(0, 60));
      EXPECT_EQ(hvnc_test::ask(kKappa, c.inputs), c.answer);
    }
  }
}

// The Mantel-Haenszel strata: a table refused for its size waits for the
// other input, as the body's refusal did: a level that is missing or does
// not read is answered as with a table of the right size.
TEST(size_rules_test, mantel_haenszel_tables) {
  constexpr const char* kKey = "hvnc_mantel_haenszel_odds_ratio";
  constexpr const char* kNotStrata = "INVALID_INPUT give one row [a, b, c, d] per stratum";
  for (bool as_text : {false, true}) {
    SCOPED_TRACE(as_text ? "text" : "arrays");
    const std::string wide = table(300, 5, as_text), right = table(300, 4, as_text);
    EXPECT_EQ(hvnc_test::ask(kKey, R"({"tables":)" + wide + R"(,"level":0.95})"), kNotStrata);
    EXPECT_EQ(hvnc_test::ask(kKey, R"({"tables":)" + table(1, 3, as_text) + R"(,"level":0.95})"),
              kNotStrata);
    EXPECT_EQ(hvnc_test::ask(kKey, R"({"tables":)" + right + R"(,"level":0.95})").substr(0, 6),
              "SOLVED");
    for (const char* level : {"", R"(,"level":"abc")", R"(,"level":"95 apples")"}) {
      SCOPED_TRACE(level);
      const std::string with_wide = hvnc_test::ask(kKey, R"({"tables":)" + wide + level + "}");
      EXPECT_EQ(with_wide, hvnc_test::ask(kKey, R"({"tables":)" + right + level + "}"));
      EXPECT_NE(with_wide, kNotStrata);
    }
  }
}

}  // namespace
