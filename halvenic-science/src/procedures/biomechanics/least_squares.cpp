// Ordinary least squares: the normal equations decide whether the data
// determine a fit and give its start, Householder QR of the design matrix
// refines it; Gaussian elimination with partial pivoting on an augmented
// matrix and back substitution for square systems; and the
// single-compartment respiratory mechanics fit.
//
// [SECTION] Least squares
// [SECTION] Respiratory mechanics fit
#include "procedures/biomechanics/biomechanics.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// The sum of a[t] * b[t] for the rows from `from` on.
double dot(const std::vector<double>& a, const std::vector<double>& b, size_t from) {
  double sum = 0.0;
  for (size_t t = from; t < a.size(); ++t) sum += a[t] * b[t];
  return sum;
}

// The Euclidean norm of x from row `from` on; where the sum of squares
// overflows or comes near underflowing, again with x scaled by its largest
// magnitude.
double norm(const std::vector<double>& x, size_t from) {
  const double squares = dot(x, x, from);
  if (std::isfinite(squares) && (squares == 0.0 || squares > 0x1p-900)) return std::sqrt(squares);
  double big = 0.0;
  for (size_t t = from; t < x.size(); ++t) big = std::max(big, std::fabs(x[t]));
  if (big == 0.0 || !std::isfinite(big)) return big;
  double sum = 0.0;
  for (size_t t = from; t < x.size(); ++t) {
    const double r = x[t] / big;
    sum += r * r;
  }
  return big * std::sqrt(sum);
}

// A sum as accurate as if accumulated in twice the precision and rounded
// once (Ogita, Rump and Oishi's Dot2): the additions' rounding errors by
// TwoSum, the products' through fma. For the residuals of a fit, which
// cancel by as many digits as the fit is good.
struct Dot2 {
  double sum = 0.0, error = 0.0;
  void add(double x) {
    const double s = sum + x;
    const double back = s - sum;
    error += (sum - (s - back)) + (x - back);
    sum = s;
  }
  void add_product(double a, double b) {
    const double p = a * b;
    add(p);
    error += std::fma(a, b, -p);
  }
  double value() const { return sum + error; }
};

// The most refinement steps of a fit (see fit_least_squares).
constexpr int kRefinements = 3;

// The normal equations X'X x = X'y, each entry of X'X and X'y the exactly
// rounded sum (math.fsum) of the rounded products, solved by Gaussian
// elimination with partial pivoting (a tie keeps the upper row) and back
// substitution. This elimination decides whether the data determine a fit:
// a pivot not above 1e-12 times the largest |entry| of X'X is refused as
// singular. Its pivots come from row exchanges among unsymmetric
// remainders, so no test on another factorisation can stand in for it.
// The solution is the start of the refinement (exact where the data fit
// exactly in small numbers). An entry beyond the doubles is an Overflow
// error: such data are out of range, not singular.
jx::Result<std::vector<double>> solve_normal_equations(const std::vector<std::vector<double>>& X,
                                                       const std::vector<double>& Y) {
  const size_t k = X.size();
  std::vector<std::vector<double>> M(k, std::vector<double>(k + 1));
  jx::ExactSum sum;
  const auto exact_dot = [&sum](const std::vector<double>& a,
                                const std::vector<double>& b) -> jx::Result<double> {
    sum.clear();
    for (size_t t = 0; t < b.size(); ++t) sum.add(a[t] * b[t]);
    const double value = JX_TRY(sum.value()).as_float();
    if (!std::isfinite(value)) return jx::overflow_error();
    return value;
  };
  double scale = 0.0;
  for (size_t i = 0; i < k; ++i) {
    // Each product is the same either way round: X'X is exactly symmetric.
    for (size_t j = 0; j < i; ++j) M[i][j] = M[j][i];
    for (size_t j = i; j < k; ++j) M[i][j] = JX_TRY(exact_dot(X[i], X[j]));
    M[i][k] = JX_TRY(exact_dot(X[i], Y));
    for (size_t j = 0; j < k; ++j) scale = std::max(scale, std::fabs(M[i][j]));
  }
  if (scale == 0.0) scale = 1.0;

  for (size_t c = 0; c < k; ++c) {
    size_t p = c;
    for (size_t r = c + 1; r < k; ++r)
      if (std::fabs(M[p][c]) < std::fabs(M[r][c])) p = r;
    JX_CHECK(require(1e-12 * scale < std::fabs(M[p][c]), kSingular));
    std::swap(M[c], M[p]);
    for (size_t r = c + 1; r < k; ++r) {
      const double f = M[r][c] / M[c][c];
      if (f == 0.0) continue;
      for (size_t j = c; j <= k; ++j) M[r][j] -= f * M[c][j];
    }
  }
  std::vector<double> x(k, 0.0);
  for (size_t c = k; c-- > 0;) {
    Dot2 s;
    for (size_t j = c + 1; j < k; ++j) s.add(M[c][j] * x[j]);
    x[c] = (M[c][k] - s.value()) / M[c][c];
  }
  return x;
}

// The Householder QR of a design matrix given by columns, without column
// exchanges: R[c][c] = -sign(x_c) |x| for the part x of column c from row c
// down, and every later column is reflected by H = I - v v' / (|x| (|x| +
// |x_c|)) with v = x - R[c][c] e_c. Column c keeps R's entries above row c
// and v from row c down.
class HouseholderQr {
 public:
  // A column with nothing left from row c down gives R[c][c] = 0, and
  // solve() then gives non-finite values.
  static HouseholderQr factor(std::vector<std::vector<double>> columns) {
    HouseholderQr qr;
    qr.a_ = std::move(columns);
    const size_t k = qr.a_.size(), n = k == 0 ? 0 : qr.a_[0].size();
    qr.diagonal_.resize(k);
    qr.length_.resize(k);
    qr.wide_.resize(k);
    for (size_t c = 0; c < k; ++c) {
      std::vector<double>& v = qr.a_[c];
      const double length = c < n ? norm(v, c) : 0.0;
      const double head = v[c];
      qr.diagonal_[c] = head < 0.0 ? length : -length;
      v[c] = head - qr.diagonal_[c];
      qr.length_[c] = length;
      qr.wide_[c] = length + std::fabs(head);  // v'v / 2 = length wide
      for (size_t j = c + 1; j < k; ++j) qr.reflect(c, qr.a_[j]);
    }
    return qr;
  }

  // x minimising |A x - b|: Q'b, then R x = its first k entries by back
  // substitution.
  std::vector<double> solve(std::vector<double> b) const {
    const size_t k = a_.size();
    for (size_t c = 0; c < k; ++c) reflect(c, b);
    std::vector<double> x(k);
    for (size_t c = k; c-- > 0;) {
      double sum = b[c];
      for (size_t j = c + 1; j < k; ++j) sum -= a_[j][c] * x[j];
      x[c] = sum / diagonal_[c];
    }
    return x;
  }

 private:
  // b := H_c b; the divisions in two steps so as not to square the length.
  void reflect(size_t c, std::vector<double>& b) const {
    const std::vector<double>& v = a_[c];
    const double f = dot(v, b, c) / length_[c] / wide_[c];
    for (size_t t = c; t < b.size(); ++t) b[t] -= f * v[t];
  }

  std::vector<std::vector<double>> a_;
  std::vector<double> diagonal_, length_, wide_;
};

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
  const int64_t n_samples = JX_TRY(jx::to_i64(CALC(len(y))));
  const size_t n = static_cast<size_t>(n_samples), k = column_list.size();

  // The design matrix by columns and the response, as floats; a column is
  // read up to len(y) (a shorter one is the runtime's Index error).
  std::vector<std::vector<double>> X(k, std::vector<double>(n));
  std::vector<double> Y(n);
  for (size_t j = 0; j < k; ++j)
    for (size_t t = 0; t < n; ++t)
      X[j][t] = JX_TRY(jx::to_float(JX_TRY(at(column_list[j], column_items[j], static_cast<int64_t>(t)))));
  for (size_t t = 0; t < n; ++t) Y[t] = JX_TRY(jx::to_float(y_items[t]));

  // The work of the products and sums below, charged at once: the normal
  // equations and their elimination; per column its norm and one
  // reflection of every later column; and per refinement the residual, its
  // reflections and a back substitution.
  const uint64_t nk = static_cast<uint64_t>(n) * k;
  uint64_t steps = 2 * nk * (k + 1) + 2 * static_cast<uint64_t>(k) * k * k +
                   kRefinements * (6 * nk + static_cast<uint64_t>(k) * k);
  for (size_t c = 0; c < k; ++c) steps += static_cast<uint64_t>(n) * (2 * (k - c) + 2);
  JX_CHECK(jx::charge_work(steps));

  // The normal equations decide whether the data determine a fit, and
  // their solution is the start.
  std::vector<double> x = JX_TRY(solve_normal_equations(X, Y));
  const HouseholderQr qr = HouseholderQr::factor(X);

  // Then the least-squares corrections for the residual by QR, each residual
  // formed in twice the precision, until they only move the last bits. Each
  // step divides the error by about 1 / (cond(X) eps), so two reach the last
  // digits even where the start had none; an exact start has no residual
  // and stays as it is.
  std::vector<double> residual(n);
  for (int step = 0; step < kRefinements; ++step) {
    for (size_t t = 0; t < n; ++t) {
      Dot2 d;
      d.add(Y[t]);
      for (size_t j = 0; j < k; ++j) d.add_product(-X[j][t], x[j]);
      residual[t] = d.value();
    }
    const std::vector<double> correction = qr.solve(residual);
    // A zero column of R (never seen where the elimination passed) gives
    // no correction: the start stands.
    if (!std::all_of(correction.begin(), correction.end(),
                     [](double d) { return std::isfinite(d); }))
      break;
    // Done when the correction only moves the last bits: a further step
    // would move them by its own rounding.
    bool settled = true;
    for (size_t j = 0; j < k; ++j) {
      settled = settled && std::fabs(correction[j]) <= 0x1p-50 * std::fabs(x[j]);
      x[j] += correction[j];
    }
    if (settled) break;
  }
  return float_list(x);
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
