// Ordinary least squares by the normal equations, solved by Gaussian
// elimination with partial pivoting on the augmented matrix and back
// substitution; and the single-compartment respiratory mechanics fit that
// uses them.
//
// [SECTION] Least squares
// [SECTION] Respiratory mechanics fit
#include "procedures/biomechanics/biomechanics.h"

#include <algorithm>

#include "jx/budget.h"
#include "jx/builtins.h"
#include "jx/container.h"
#include "jx/convert.h"
#include "jx/exact_sum.h"

namespace hvnc {

namespace {

constexpr std::string_view kSingular = "the equations are singular (the data do not determine the parameters)";

// The items of every list of a list of lists, read once.
jx::Result<std::vector<Nums>> rows_of(const jx::ScriptValue& lists) {
  const Nums outer = JX_TRY(items_of(lists));
  std::vector<Nums> rows;
  rows.reserve(outer.size());
  for (const jx::ScriptValue& l : outer) rows.push_back(JX_TRY(items_of(l)));
  return rows;
}

// xs[t] of a sequence read into `items`: the runtime's own Index error past
// its end.
jx::ScriptResult at(const jx::ScriptValue& xs, const Nums& items, int64_t t) {
  if (t < static_cast<int64_t>(items.size())) return items[static_cast<size_t>(t)];
  return jx::get_item(xs, jx::ScriptValue::from_int(t));
}

bool floats_up_to(const Nums& items, int64_t n) {
  if (n > static_cast<int64_t>(items.size())) return false;
  return std::all_of(items.begin(), items.begin() + n, [](const jx::ScriptValue& v) { return v.is_float(); });
}

// math.fsum of the products a[t] * b[t] for t below n.
jx::ScriptResult sum_of_products(const jx::ScriptValue& a, const Nums& a_items, const jx::ScriptValue& b,
                                 const Nums& b_items, int64_t n) {
  if (floats_up_to(a_items, n) && floats_up_to(b_items, n)) {
    // Floats only, as the fit's samples are: the same rounded products the
    // runtime's * gives, charged as n multiplications, summed exactly.
    JX_CHECK(jx::charge_work(static_cast<uint64_t>(n)));
    jx::ExactSum sum;
    for (int64_t t = 0; t < n; ++t) sum.add(a_items[t].as_float() * b_items[t].as_float());
    return sum.value();
  }
  Nums products;
  products.reserve(static_cast<size_t>(n));
  for (int64_t t = 0; t < n; ++t) {
    const Num x = JX_TRY(at(a, a_items, t));
    const Num y = JX_TRY(at(b, b_items, t));
    products.push_back(CALC(x * y));
  }
  return jx::math_fsum(list_of(std::move(products)));
}

}  // namespace

// [SECTION] Least squares

jx::ValueVec range_values(int64_t start, int64_t stop, int64_t step) {
  jx::ValueVec out;
  if (step > 0)
    for (int64_t i = start; i < stop; i += step) out.push_back(jx::ScriptValue::from_int(i));
  else if (step < 0)
    for (int64_t i = start; i > stop; i += step) out.push_back(jx::ScriptValue::from_int(i));
  return out;
}

jx::ScriptResult fit_least_squares(const jx::ScriptValue& columns, const jx::ScriptValue& y) {
  const Nums column_list = JX_TRY(items_of(columns));
  const std::vector<Nums> column_items = JX_TRY(rows_of(columns));
  const Nums y_items = JX_TRY(items_of(y));
  const int64_t n = JX_TRY(jx::to_i64(CALC(len(y))));
  const size_t k = column_list.size();

  // Every entry, the mirrored ones too: each product is the same either way
  // round, so A is exactly symmetric.
  Nums A;
  A.reserve(k);
  for (size_t i = 0; i < k; ++i) {
    Nums row;
    row.reserve(k);
    for (size_t j = 0; j < k; ++j)
      row.push_back(JX_TRY(sum_of_products(column_list[i], column_items[i], column_list[j], column_items[j], n)));
    A.push_back(list_of(std::move(row)));
  }
  Nums b;
  b.reserve(k);
  for (size_t i = 0; i < k; ++i) b.push_back(JX_TRY(sum_of_products(column_list[i], column_items[i], y, y_items, n)));
  return solve_linear_system(list_of(std::move(A)), list_of(std::move(b)));
}

jx::ScriptResult solve_linear_system(const jx::ScriptValue& A, const jx::ScriptValue& b) {
  const int64_t n = JX_TRY(jx::to_i64(CALC(len(A))));
  const std::vector<Nums> a = JX_TRY(rows_of(A));

  // The augmented matrix [A | b] of floats, a list of row lists: rows move
  // whole when exchanged, and only M changes.
  Nums M_rows;
  M_rows.reserve(a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    Nums row;
    row.reserve(a[i].size() + 1);
    for (const jx::ScriptValue& v : a[i]) row.push_back(JX_TRY(jx::builtin_float(v)));
    const Num b_i = CALC(item(b, static_cast<int64_t>(i)));
    row.push_back(JX_TRY(jx::builtin_float(b_i)));
    M_rows.push_back(list_of(std::move(row)));
  }
  const Num M = list_of(std::move(M_rows));

  // The threshold of the singularity test is relative to A's largest entry
  // before the elimination, not to the partly eliminated pivot column.
  Nums magnitudes;
  for (const Nums& row : a)
    for (const jx::ScriptValue& v : row) magnitudes.push_back(CALC(abs(v)));
  Num scale = magnitudes.empty() ? Num(1.0) : CALC(max(list_of(std::move(magnitudes))));
  if (!jx::truth_value(scale)) scale = 1.0;

  for (int64_t c = 0; c < n; ++c) {
    // The first row of the greatest |M[r][c]|: a later row wins only when
    // strictly greater, so a tie keeps the upper row (and a NaN never wins).
    const int64_t from = JX_TRY(jx::to_i64(CALC(Num(c) + 1)));
    int64_t p = c;
    Num best = CALC(abs(item(item(M, c), c)));
    for (const jx::ScriptValue& r : range_values(from, n, 1)) {
      const Num magnitude = CALC(abs(item(item(M, r), c)));
      if (CALC(best < magnitude)) {
        best = magnitude;
        p = r.as_int();
      }
    }
    JX_CHECK(require(1e-12 * scale < abs(item(item(M, p), c)), kSingular));
    if (p != c) {
      const Num row_c = CALC(item(M, c));
      const Num row_p = CALC(item(M, p));
      JX_CHECK(jx::set_item(M, Num(c), row_p));
      JX_CHECK(jx::set_item(M, Num(p), row_c));
    }
    const Num pivot_row = CALC(item(M, c));
    const Num pivot = CALC(item(pivot_row, c));
    for (int64_t r = from; r < n; ++r) {
      const Num row = CALC(item(M, r));
      const Num f = CALC(item(row, c) / pivot);
      if (CALC(f == 0)) continue;
      const int64_t to = JX_TRY(jx::to_i64(CALC(Num(n) + 1)));
      for (int64_t k = c; k < to; ++k) {
        const Num updated = CALC(item(row, k) - f * item(pivot_row, k));
        JX_CHECK(jx::set_item(row, Num(k), updated));
      }
    }
  }

  // Back substitution, from the last unknown up; builtin sum starts at the
  // int 0 and adds floats with compensation.
  const Num x = CALC(list_of({Num(0.0)}) * n);
  const int64_t last = JX_TRY(jx::to_i64(CALC(Num(n) - 1)));
  for (const jx::ScriptValue& i_value : range_values(last, -1, -1)) {
    const int64_t i = i_value.as_int();
    const Num row = CALC(item(M, i));
    const int64_t from = JX_TRY(jx::to_i64(CALC(Num(i) + 1)));
    Nums products;
    for (int64_t j = from; j < n; ++j) products.push_back(CALC(item(row, j) * item(x, j)));
    const Num s = JX_TRY(jx::builtin_sum(list_of(std::move(products))));
    const Num x_i = CALC((item(row, n) - s) / item(row, i));
    JX_CHECK(jx::set_item(x, Num(i), x_i));
  }
  return x;
}

// [SECTION] Respiratory mechanics fit

jx::ScriptResult procedure_hvnc_respiratory_mechanics_fit(Num P, Num Q, Num V) {
  const Num n = CALC(len(P));
  JX_CHECK(require(len(Q) == n && len(V) == n && 4 <= n, "give at least four samples of P, Q and V"));
  const Num samples = CALC(P + Q + V);
  JX_CHECK(require_finite(jx::new_str("every sample"), samples));

  // P = R Q + E V + P0: the regressors Q, V and a column of ones.
  const Num ones = CALC(list_of({Num(1.0)}) * n);
  const Num columns = list_of({Q, V, ones});
  const Num coefficients = JX_TRY(fit_least_squares(columns, P));
  const auto [R, E, P0] = JX_TRY(unpack<3>(coefficients));
  // 0 < E is false for E = 0 and for a NaN; R and P0 may have any sign.
  JX_CHECK(require(0 < E, "the fitted elastance is not positive"));
  const Num C = CALC(1.0 / E);
  return make_result({{"R", R}, {"C", C}, {"P0", P0}});
}

}  // namespace hvnc
