// Cohen's kappa: the chance-corrected agreement of two raters (or two tests)
// who put the same subjects into the same k categories, from their k x k
// table (row i: rater A chose category i; column j: rater B chose j).
#include <cstdint>

#include "procedures/diagnostics/diagnostics.h"

namespace hvnc {

namespace {

// Whether a table entry is a count: 0 <= x, finite, and float(x) == int(x).
// Finiteness is tested before the whole-number test: int() of an infinity
// is an Overflow error, and an infinite count is an input to refuse, not a
// defect.
jx::Result<bool> is_count(const Num& x) {
  if (!CALC(0 <= x)) return false;  // a negative entry, or NaN
  if (!jx::truth_value(JX_TRY(jx::call_math_function("isfinite", x)))) return false;
  const Num as_float = JX_TRY(jx::builtin_float(x));
  const Num as_int = JX_TRY(jx::builtin_int(x));
  return jx::value_eq(as_float, as_int);
}

}  // namespace

jx::ScriptResult procedure_hvnc_cohens_kappa(Num counts) {
  const Num k = CALC(len(counts));
  const Nums rows = JX_TRY(items_of(counts));
  bool square = CALC(2 <= k && k <= 8);
  if (square) {
    // Every row's length is tested before the verdict.
    for (const jx::ScriptValue& row : rows) square &= CALC(len(row) == k);
  }
  JX_CHECK(require(square, "give a square k x k table of counts (2 to 8 categories)"));
  for (const jx::ScriptValue& row : rows)
    for (const jx::ScriptValue& x : JX_TRY(items_of(row)))
      JX_CHECK(require(JX_TRY(is_count(x)), "counts are whole numbers >= 0"));

  Nums row_sums;
  for (const jx::ScriptValue& row : rows) row_sums.push_back(JX_TRY(jx::builtin_sum(row)));
  const Num n = JX_TRY(jx::builtin_sum(list_of(std::move(row_sums))));
  JX_CHECK(require(0 < n, "the table is empty"));

  const int64_t size = JX_TRY(jx::to_i64(k));
  Nums diagonal;
  for (int64_t i = 0; i < size; ++i) diagonal.push_back(CALC(item(item(counts, i), i)));
  const Num agreed = JX_TRY(jx::builtin_sum(list_of(std::move(diagonal))));
  const Num p_o = CALC(agreed / n);

  Nums products;
  for (int64_t i = 0; i < size; ++i) {
    const Num row_margin = JX_TRY(jx::builtin_sum(CALC(item(counts, i))));
    Nums column;
    for (int64_t j = 0; j < size; ++j) column.push_back(CALC(item(item(counts, j), i)));
    const Num column_margin = JX_TRY(jx::builtin_sum(list_of(std::move(column))));
    products.push_back(CALC(row_margin * column_margin));
  }
  // Exact while n * n stays below 2^53: p_e is 1 exactly when every subject
  // lies in one diagonal cell.
  const Num p_e = CALC(fsum(list_of(std::move(products))) / (n * n));
  JX_CHECK(require(p_e < 1, "chance agreement is 1: kappa is undefined"));
  const Num kappa = CALC((p_o - p_e) / (1 - p_e));
  return make_result({{"kappa", kappa}, {"p_observed", p_o}});
}

}  // namespace hvnc
