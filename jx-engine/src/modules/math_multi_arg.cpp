// The math module's functions of several arguments: comb, fsum (of an
// iterable), atan2, hypot, and the Euclidean norm behind hypot and the
// moduli of complex numbers.
//
// [SECTION] math.comb
// [SECTION] math.fsum, math.atan2
// [SECTION] hypot and the Euclidean norm
#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "jx/convert.h"
#include "jx/exact_sum.h"
#include "jx/f64.h"
#include "jx/math_module.h"
#include "jx/ops.h"  // capped_int_value, kMaxIntBits

namespace jx {

namespace {

ScriptError beyond_64_bits() { return unsupported_error("an integer beyond 64 bits"); }

}  // namespace

// [SECTION] math.comb

namespace {

constexpr int64_t kMaxCombTerms = 200000;

// lo * (lo + 1) * ... * hi, 1 when hi < lo; halves split recursively so the
// big multiplications meet operands of similar size.
mpz_class range_product(int64_t lo, int64_t hi) {
  if (hi < lo) return 1;
  if (hi - lo > 15) {
    const int64_t mid = lo + (hi - lo) / 2;
    return range_product(lo, mid) * range_product(mid + 1, hi);
  }
  mpz_class p = 1;
  for (int64_t f = lo;; ++f) {  // no f <= hi test: hi may be INT64_MAX
    mpz_mul_ui(p.get_mpz_t(), p.get_mpz_t(), static_cast<unsigned long>(f));
    if (f == hi) break;
  }
  return p;
}

}  // namespace

ScriptResult math_comb(const ScriptValue& nv, const ScriptValue& kv) {
  const int64_t n = JX_TRY(to_i64(nv));
  const int64_t k = JX_TRY(to_i64(kv));
  if (n < 0) return value_error("n must be a non-negative integer");
  if (k < 0) return value_error("k must be a non-negative integer");
  if (k > n) return ScriptValue::from_int(0);
  const int64_t m = std::min(k, n - k);
  // Fast path: C(n, g) = C(n, g - 1) * (n - g + 1) / g, exact at each step,
  // while the running value stays small enough for the next product.
  {
    const uint64_t bound = static_cast<uint64_t>(INT64_MAX) / (static_cast<uint64_t>(n) + 1);
    unsigned __int128 c = 1;
    bool small = true;
    for (int64_t g = 1; g <= m; ++g) {
      c = c * static_cast<uint64_t>(n - g + 1) / static_cast<uint64_t>(g);
      if (c > bound) {
        small = false;
        break;
      }
    }
    if (small) return ScriptValue::from_int(static_cast<int64_t>(c));
  }
  if (m > kMaxCombTerms) return beyond_64_bits();
  double bits = 0.0;
  for (int64_t i = 0; i < m; ++i) bits += log2_f64(static_cast<double>(n - i));
  if (bits > static_cast<double>(kMaxIntBits)) return beyond_64_bits();
  mpz_class num = range_product(n - m + 1, n);
  const mpz_class den = range_product(2, m);
  mpz_divexact(num.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
  return capped_int_value(std::move(num));
}

// [SECTION] math.fsum, math.atan2

void ExactSum::add(double x) {
  // `partials_` holds non-overlapping doubles in increasing magnitude whose
  // exact sum is the exact sum so far. Infinities and NaNs never enter the
  // partials (inf - inf there would turn every sum into NaN): they are summed
  // apart in `special_`, and a finite sum that overflows is only remembered,
  // since a later infinity decides the result.
  const double xsave = x;
  size_t kept = 0;
  for (const double p : partials_) {
    double y = p;
    if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
    const double hi = x + y;
    const double lo = y - (hi - x);
    if (lo != 0.0) partials_[kept++] = lo;
    x = hi;
  }
  partials_.resize(kept);
  if (x == 0.0) return;
  if (std::isfinite(x)) {
    partials_.push_back(x);
  } else {
    if (std::isfinite(xsave)) {
      overflowed_ = true;
    } else {
      special_ += xsave;
    }
    partials_.clear();
  }
}

ScriptResult ExactSum::value() const {
  if (special_ != 0.0) return ScriptValue::from_float(special_);  // inf, -inf, or nan (NaN != 0 holds)
  if (overflowed_) return overflow_error();
  double hi = 0.0;
  size_t n = partials_.size();
  if (n > 0) {
    hi = partials_[--n];
    double lo = 0.0;
    // Add from the top while the sum stays exact.
    while (n > 0) {
      const double x = hi;
      const double y = partials_[--n];
      hi = x + y;
      lo = y - (hi - x);
      if (lo != 0.0) break;
    }
    // Half-even rounding across partials: when the remainder below lo has
    // the same sign as lo, the true sum lies beyond the halfway point.
    if (n > 0 && ((lo < 0.0 && partials_[n - 1] < 0.0) || (lo > 0.0 && partials_[n - 1] > 0.0))) {
      const double y = lo * 2.0;
      const double x = hi + y;
      if (y == x - hi) hi = x;
    }
    if (std::isinf(hi)) return overflow_error();
  }
  return ScriptValue::from_float(hi);
}

ScriptResult math_fsum(const ScriptValue& iterable) {
  ValueVec storage;
  std::span<const ScriptValue> items;
  if (iterable.is_list() || iterable.is_tuple()) {
    items = seq_of(iterable);  // to_float changes no container: read in place
  } else {
    storage = JX_TRY(iterable_items(iterable));
    items = storage;
  }
  ExactSum sum;
  for (const ScriptValue& item : items) sum.add(item.is_float() ? item.as_float() : JX_TRY(to_float(item)));
  return sum.value();
}

ScriptResult math_atan2(const ScriptValue& y, const ScriptValue& x) {
  const double yd = JX_TRY(to_float(y));
  const double xd = JX_TRY(to_float(x));
  return ScriptValue::from_float(std::atan2(yd, xd));
}

// [SECTION] hypot and the Euclidean norm

ScriptResult math_hypot(const ScriptValue& x, const ScriptValue& y) {
  const double a = std::fabs(JX_TRY(to_float(x)));
  const double b = std::fabs(JX_TRY(to_float(y)));
  const bool found_nan = std::isnan(a) || std::isnan(b);
  double largest = 0.0;
  if (a > largest) largest = a;
  if (b > largest) largest = b;
  const double parts[2] = {a, b};
  return ScriptValue::from_float(vector_norm(parts, largest, found_nan));
}

double vector_norm(std::span<const double> x, double largest, bool found_nan) {
  if (std::isinf(largest)) return largest;
  if (found_nan) return NAN;
  if (largest == 0.0 || x.size() <= 1) return largest;
  int e;
  std::frexp(largest, &e);
  if (e < -1023) {
    // 2^-e would overflow: lift subnormal components into the normal range.
    std::vector<double> scaled(x.begin(), x.end());
    for (double& v : scaled) v = std::ldexp(v, 1022);
    return std::ldexp(vector_norm(scaled, std::ldexp(largest, 1022), found_nan), -1022);
  }
  const double scale = std::ldexp(1.0, -e);
  double csum = 1.0, frac1 = 0.0, frac2 = 0.0;
  for (double c : x) {
    const double v = c * scale;  // exact
    const double hi = v * v;
    const double lo = std::fma(v, v, -hi);
    const double t = csum + hi;
    frac2 += (csum - t) + hi;
    csum = t;
    frac1 += lo;
  }
  double h = std::sqrt(csum - 1.0 + (frac1 + frac2));
  const double hi = -h * h;
  const double lo = std::fma(-h, h, -hi);
  const double t = csum + hi;
  frac2 += (csum - t) + hi;
  csum = t;
  frac1 += lo;
  const double v = csum - 1.0 + (frac1 + frac2);
  h += v / (2.0 * h);
  return h / scale;
}

}  // namespace jx
