// Partial derivatives of an expression at a point, in doubles: eval_sym_at.
//
// A derivative along one variable is a Taylor coefficient. A mixed one comes
// from directional derivatives: the U-th derivative along v is
//   sum over multi-indices mu of U!/(mu_1!...mu_k!) * v**mu * d^U f/dx**mu,
// so derivatives along enough directions determine every partial derivative
// of total order U; we take the least-squares solution of the normal
// equations over the directions with components -2..2 (the first positive).
#include <cfloat>
#include <cmath>
#include <string>

#include "sym_util.h"

namespace jx {

namespace {

double factorial(uint64_t n) {
  double f = 1.0;
  for (uint64_t i = 2; i <= n; ++i) f *= static_cast<double>(i);
  return f;
}

void append_compositions(size_t k, uint64_t rest, std::vector<uint64_t>& prefix,
                         std::vector<std::vector<uint64_t>>& out) {
  if (k == 1) {
    prefix.push_back(rest);
    out.push_back(prefix);
    prefix.pop_back();
    return;
  }
  for (uint64_t first = 0; first <= rest; ++first) {
    prefix.push_back(first);
    append_compositions(k - 1, rest - first, prefix, out);
    prefix.pop_back();
  }
}

// The next vector of base-5 digits, the first digit counting fastest; false
// after the last.
bool next_digits(std::vector<int>& digits) {
  for (int& d : digits) {
    if (++d < 5) return true;
    d = 0;
  }
  return false;
}

// Solves A x = b by Gaussian elimination with partial pivoting (the later row
// wins a tie). A pivot that is not above s * DBL_EPSILON * max|A| means the
// system does not determine x: nothing then.
std::optional<std::vector<double>> solve_normal_equations(std::vector<std::vector<double>> a, std::vector<double> b) {
  const size_t s = b.size();
  double largest = 0.0;
  for (const auto& row : a) {
    for (double x : row) largest = std::fmax(largest, std::fabs(x));
  }
  const double tolerance = static_cast<double>(s) * DBL_EPSILON * largest;
  for (size_t c = 0; c < s; ++c) {
    size_t pivot = c;
    for (size_t row = c + 1; row < s; ++row) {
      if (std::fabs(a[row][c]) >= std::fabs(a[pivot][c])) pivot = row;
    }
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    // NaN fails this test too.
    if (!(std::fabs(a[c][c]) > tolerance)) return std::nullopt;
    for (size_t row = c + 1; row < s; ++row) {
      const double f = a[row][c] / a[c][c];
      for (size_t j = c; j < s; ++j) a[row][j] -= f * a[c][j];
      b[row] -= f * b[c];
    }
  }
  std::vector<double> x(s, 0.0);
  for (size_t i = s; i-- > 0;) {
    double sum = 0.0;
    for (size_t j = i + 1; j < s; ++j) sum += a[i][j] * x[j];
    x[i] = (b[i] - sum) / a[i][i];
  }
  return x;
}

}  // namespace

std::vector<std::vector<uint64_t>> compositions(size_t k, uint64_t U) {
  std::vector<std::vector<uint64_t>> out;
  if (k == 0) return out;
  std::vector<uint64_t> prefix;
  append_compositions(k, U, prefix, out);
  return out;
}

Result<double> eval_sym_at(const SymExpr& e, const VariableNames& names, std::span<const double> point,
                           std::span<const uint64_t> orders) {
  const size_t n = std::min({names.size(), point.size(), orders.size()});
  uint64_t total = 0;
  std::vector<size_t> used;  // positions of the variables of non-zero order
  for (size_t i = 0; i < n; ++i) {
    total += orders[i];
    if (orders[i] != 0) used.push_back(i);
  }
  if (total == 0) {
    const SeriesLookup lookup = [&](const std::string& name) -> std::optional<std::pair<double, double>> {
      for (size_t i = 0; i < n; ++i) {
        if (*names[i] == name) return std::pair{point[i], 0.0};
      }
      return std::nullopt;
    };
    auto series = taylor_series(e, lookup, 0);
    if (!series) return symu::series_failure_error(series.error());
    return (*series)[0];
  }
  std::vector<double> direction(n, 0.0);
  if (used.size() == 1) {
    direction[used[0]] = 1.0;
    return directional_derivative(e, names, point.first(n), direction, total);
  }

  const size_t k = used.size();
  const auto indices = compositions(k, total);
  std::vector<uint64_t> wanted;
  for (size_t j : used) wanted.push_back(orders[j]);
  size_t position = 0;
  while (indices[position] != wanted) ++position;

  const size_t s = indices.size();
  const double total_factorial = factorial(total);
  std::vector<std::vector<double>> a(s, std::vector<double>(s, 0.0));
  std::vector<double> b(s, 0.0);
  std::vector<double> row(s);
  std::vector<int> digits(k, 0);
  do {
    if (digits[0] - 2 <= 0) continue;  // the first component must be positive
    for (size_t m = 0; m < k; ++m) direction[used[m]] = digits[m] - 2;
    const double d = JX_TRY(directional_derivative(e, names, point.first(n), direction, total));
    for (size_t t = 0; t < s; ++t) {
      double product = 1.0;
      for (size_t m = 0; m < k; ++m) {
        product *= std::pow(static_cast<double>(digits[m] - 2), static_cast<double>(indices[t][m])) /
                   factorial(indices[t][m]);
      }
      row[t] = total_factorial * product;
    }
    for (size_t i = 0; i < s; ++i) {
      b[i] += d * row[i];
      for (size_t j = 0; j < s; ++j) a[i][j] += row[i] * row[j];
    }
  } while (next_digits(digits));

  const auto x = solve_normal_equations(std::move(a), std::move(b));
  if (!x) {
    return value_error("cannot compute a mixed partial derivative of total order " + std::to_string(total) + " in " +
                       std::to_string(k) + " variables");
  }
  return (*x)[position];
}

}  // namespace jx
