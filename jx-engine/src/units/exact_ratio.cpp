// Exact exponents: Ratio64 arithmetic and the reading of exponent texts.
//
// Users type exponents (m^9223372036854775807), so every step is computed in
// 128 bits, reduced, and refused when the reduced result does not fit 64 bits:
// a plain 64-bit product or sum could overflow, which is undefined behaviour.
#include <string>

#include "jx/input_text.h"  // trim_white
#include "jx/num.h"         // parse_i64
#include "jx/units.h"

namespace jx::units {

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

u128 magnitude(i128 x) {
  return x < 0 ? static_cast<u128>(0) - static_cast<u128>(x) : static_cast<u128>(x);
}

u128 gcd128(u128 a, u128 b) {
  while (b != 0) {
    const u128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// n/d reduced with d > 0, when it fits 64 bits. d != 0; both well inside the
// 128-bit range (|n|, |d| <= 2^127 - 1).
std::optional<Ratio64> reduce128(i128 n, i128 d) {
  if (d == 0) return std::nullopt;
  const u128 g = gcd128(magnitude(n), magnitude(d));  // >= 1 since d != 0
  n /= static_cast<i128>(g);
  d /= static_cast<i128>(g);
  if (d < 0) {
    n = -n;
    d = -d;
  }
  constexpr i128 lo = INT64_MIN;
  constexpr i128 hi = INT64_MAX;
  if (n < lo || n > hi || d > hi) return std::nullopt;
  return Ratio64{static_cast<int64_t>(n), static_cast<int64_t>(d)};
}

std::optional<Ratio64> add_ratio(Ratio64 a, Ratio64 b, int sign) {
  // a.num * b.den and b.num * a.den are below 2^126 in magnitude; their sum
  // or difference can reach 2^127 only at the very edge, so check it.
  const i128 x = static_cast<i128>(a.num) * b.den;
  i128 y = static_cast<i128>(b.num) * a.den;
  if (sign < 0) y = -y;
  i128 n;
  if (__builtin_add_overflow(x, y, &n)) return std::nullopt;
  return reduce128(n, static_cast<i128>(a.den) * b.den);
}

}  // namespace

std::optional<Ratio64> make_ratio(int64_t num, int64_t den) { return reduce128(num, den); }

bool dim_is_dimensionless(const Dim& d) {
  for (const Ratio64& r : d) {
    if (r.num != 0) return false;
  }
  return true;
}

std::optional<Dim> scale_dim(const Dim& d, Ratio64 p) {
  Dim out;
  for (size_t k = 0; k < kDimCount; ++k) {
    auto r = reduce128(static_cast<i128>(d[k].num) * p.num, static_cast<i128>(d[k].den) * p.den);
    if (!r) return std::nullopt;
    out[k] = *r;
  }
  return out;
}

std::optional<Dim> add_dims(const Dim& a, const Dim& b, int sign) {
  Dim out;
  for (size_t k = 0; k < kDimCount; ++k) {
    auto r = add_ratio(a[k], b[k], sign);
    if (!r) return std::nullopt;
    out[k] = *r;
  }
  return out;
}

std::string dim_text(const Dim& d) {
  std::string s = "(";
  for (size_t k = 0; k < kDimCount; ++k) {
    if (k) s += ", ";
    s += std::to_string(d[k].num);
    if (d[k].den != 1) s += "/" + std::to_string(d[k].den);
  }
  return s + ")";
}

std::optional<Ratio64> parse_exact_rational(std::string_view text) {
  const std::string_view t = trim_white(text);
  if (const size_t slash = t.find('/'); slash != std::string_view::npos) {
    auto num = parse_i64(trim_white(t.substr(0, slash)));
    auto den = parse_i64(trim_white(t.substr(slash + 1)));
    if (!num || !den || *den == 0) return std::nullopt;
    return reduce128(*num, *den);
  }
  if (const size_t point = t.find('.'); point != std::string_view::npos) {
    // The digits around the point read as one integer over 10^k, k the length
    // of the fraction part; the sign is taken from the text's first character
    // (the integer part loses its leading run of signs).
    std::string_view int_part = t.substr(0, point);
    while (!int_part.empty() && (int_part[0] == '+' || int_part[0] == '-'))
      int_part.remove_prefix(1);
    const std::string_view frac = t.substr(point + 1);
    if (frac.size() >= 19) return std::nullopt;  // 10^19 does not fit
    std::string joined;
    joined.reserve(int_part.size() + frac.size());
    joined.append(int_part).append(frac);
    auto n = parse_i64(joined);
    if (!n) return std::nullopt;
    int64_t den = 1;
    for (size_t k = 0; k < frac.size(); ++k) den *= 10;
    i128 num = *n;
    if (t[0] == '-') num = -num;
    return reduce128(num, den);
  }
  auto n = parse_i64(t);
  if (!n) return std::nullopt;
  return Ratio64{*n, 1};
}

}  // namespace jx::units
