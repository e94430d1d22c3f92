// The range around the entered value over which one input is swept, and the
// values at which it is solved; the entered value is always among them, so
// that the user's own point lies on the curve.
#include <algorithm>
#include <cmath>
#include <vector>

#include "jx/figure_svg.h"
#include "jx/float_cast.h"
#include "jx/num.h"

namespace jx::figures {

// The first matching case sets the range. Examples: step 0.5 around 3 gives [-1, 7]; log around 2
// gives [0.2, 20]; integer 3 gives a = max(ceil(2.25), 4) = 4, and since 3 - 4 <= 0 the range is
// [0, 7]; plain -2 gives [-3.5, -0.5]. Bounds are clamped afterwards.
SweepRange sweep_range(const SweepAxis& axis) {
  const double v = axis.value;
  double lo, hi;
  if (axis.step) {
    lo = v - 8 * *axis.step;
    hi = v + 8 * *axis.step;
  } else if (axis.log && v > 0) {
    lo = v / 10;
    hi = v * 10;
  } else if (axis.wide) {
    const double a = v == 0 ? 3 : 2 * std::fabs(v);
    lo = v - a;
    hi = v + a;
  } else if (axis.integer && v >= 10) {
    lo = v - 20;
    hi = v + 20;
  } else if (axis.integer) {
    const double a = std::max(std::ceil(0.75 * std::fabs(v)), 4.0);
    lo = v >= 0 && v - a <= 0 ? 0 : v - a;
    hi = v + a;
  } else if (v != 0) {
    lo = std::min(0.25 * v, 1.75 * v);
    hi = std::max(0.25 * v, 1.75 * v);
  } else {
    lo = -1;
    hi = 1;
  }
  // fmax and fmin pass over a NaN bound.
  if (axis.has_minimum) lo = std::fmax(lo, axis.minimum);
  if (axis.has_maximum) hi = std::fmin(hi, axis.maximum);
  // A range that clamping has emptied or inverted is reopened upward from lo. For example, a
  // minimum of 5 over a hi of 3 gives [5, 6].
  if (lo >= hi) hi = lo + (axis.integer ? 4 : 1);
  return SweepRange{lo, hi};
}

std::vector<double> sweep_values(const SweepAxis& axis, size_t count) {
  // At least two points, so the n - 1 divisors below are never zero.
  const size_t n = std::max<size_t>(count, 2);
  const double v = axis.value;
  const SweepRange r = sweep_range(axis);
  std::vector<double> out;
  if (axis.explicit_values) {
    for (double x : *axis.explicit_values) {
      // Explicit values keep their given order and are not clipped to the range. At most 64 are
      // kept, and non-finite ones are skipped.
      if (out.size() >= 64) break;
      if (std::isfinite(x)) out.push_back(x);
    }
  } else if (axis.step) {
    // Up to eight steps on each side of v, kept only inside the range. For example, count 5 gives
    // half 2, so v - 2s through v + 2s.
    const size_t half = n / 2 == 0 ? 1 : std::min<size_t>(n / 2, 8);
    const int64_t h = static_cast<int64_t>(half);
    for (int64_t k = -h; k <= h; ++k) {
      const double x = static_cast<double>(k) * *axis.step + v;
      if (r.lo <= x && x <= r.hi) out.push_back(x);
    }
  } else if (axis.integer) {
    const double span = r.hi - r.lo >= 0 ? std::floor(r.hi - r.lo) : 0.0;
    const uint64_t m = saturating_cast<uint64_t>(span) + 1;
    // m integers lie in the range, taken every ceil(m / n). For example, [0, 7] with n = 3 gives m
    // = 8 and step 3, so 0, 3 and 6.
    const uint64_t step = std::max<uint64_t>(1, (m + n - 1) / n);
    for (uint64_t k = 0; k * step < m; ++k) out.push_back(r.lo + static_cast<double>(k * step));
  } else if (axis.log && r.lo > 0) {
    const double ratio = r.hi / r.lo;
    for (size_t i = 0; i < n; ++i) {
      out.push_back(r.lo * std::pow(ratio, static_cast<double>(i) / static_cast<double>(n - 1)));
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      out.push_back((static_cast<double>(i) * (r.hi - r.lo)) / static_cast<double>(n - 1) + r.lo);
    }
  }
  // The tolerance is relative, with a tiny floor so that v = 0 still matches.
  const double tol = std::max(std::fabs(v), 1e-300) * 1e-12;
  const bool present = std::any_of(out.begin(), out.end(), [&](double x) { return std::fabs(x - v) <= tol; });
  if (!present) {
    out.push_back(v);
    // Sorting happens only when v was added, so the result stays ascending. An explicit list that
    // already holds v keeps its own order.
    std::stable_sort(out.begin(), out.end(), [](double a, double b) { return a < b; });
  }
  return out;
}

}  // namespace jx::figures
