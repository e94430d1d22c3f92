// Cohen's kappa: the chance-corrected agreement of two raters (or two tests)
// who put the same subjects into the same k categories, from their k x k
// table (row i: rater A chose category i; column j: rater B chose j).
#include <cstdint>

#include "jx/fraction.h"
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

// The float nearest a / b for two integers (an int or a big int each), b
// above 0: the Fraction a/b, rounded once.
jx::ScriptResult exact_quotient(const Num& a, const Num& b) {
  const jx::ScriptValue parts[] = {a, b};
  return jx::builtin_float(JX_TRY(jx::fraction_new(parts)));
}

constexpr std::string_view kNotSquare = "give a square k x k table of counts (2 to 8 categories)";

}  // namespace

std::optional<std::string> size_rule_hvnc_cohens_kappa(const jx::ListSize& counts) {
  const size_t k = counts.length;
  if (2 <= k && k <= 8 && counts.columns == k) return std::nullopt;
  return std::string(kNotSquare);
}

jx::ScriptResult procedure_hvnc_cohens_kappa(Num counts) {
  const Num k = CALC(len(counts));
  const Nums rows = JX_TRY(items_of(counts));
  bool square = CALC(2 <= k && k <= 8);
  if (square) {
    // Every row's length is tested before the verdict.
    for (const jx::ScriptValue& row : rows) square &= CALC(len(row) == k);
  }
  JX_CHECK(require(square, kNotSquare));
  for (const jx::ScriptValue& row : rows)
    for (const jx::ScriptValue& x : JX_TRY(items_of(row)))
      JX_CHECK(require(JX_TRY(is_count(x)), "counts are whole numbers >= 0"));

  // The counts as exact integers: with n^2 beyond 2^53 a table's chance
  // agreement no longer fits a double, and 1 - p_e cancels. kappa = (n d -
  // S) / (n^2 - S), d the agreements and S the sum of the products of the
  // margins, is formed exactly and rounded once; S reaches n^2 exactly when
  // every subject lies in one diagonal cell.
  const size_t size = rows.size();
  Nums row_sums(size, Num(0)), column_sums(size, Num(0));
  Num agreed = 0;
  for (size_t i = 0; i < size; ++i) {
    const Nums cells = JX_TRY(items_of(rows[i]));
    for (size_t j = 0; j < size; ++j) {
      const Num count = JX_TRY(jx::builtin_int(cells[j]));
      row_sums[i] = CALC(row_sums[i] + count);
      column_sums[j] = CALC(column_sums[j] + count);
      if (i == j) agreed = CALC(agreed + count);
    }
  }
  Num n = 0, chance = 0;
  for (size_t i = 0; i < size; ++i) {
    n = CALC(n + row_sums[i]);
    chance = CALC(chance + row_sums[i] * column_sums[i]);
  }
  JX_CHECK(require(0 < n, "the table is empty"));
  const Num n_squared = CALC(n * n);
  JX_CHECK(require(chance < n_squared, "chance agreement is 1: kappa is undefined"));
  const Num beyond_chance = CALC(n * agreed - chance);
  const Num beyond_chance_at_most = CALC(n_squared - chance);
  const Num kappa = JX_TRY(exact_quotient(beyond_chance, beyond_chance_at_most));
  const Num p_o = JX_TRY(exact_quotient(agreed, n));
  return make_result({{"kappa", kappa}, {"p_observed", p_o}});
}

}  // namespace hvnc
