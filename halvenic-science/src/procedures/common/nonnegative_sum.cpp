// The exactly rounded sum of non-negative doubles in a fixed-point
// accumulator: every such double is a whole multiple of 2^-1074, so the sum
// is the integer A = sum x 2^1074, held exactly in 64-bit limbs and rounded
// once at the end.
#include "procedures/common/nonnegative_sum.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace hvnc {

namespace {

// Items below 2^40, at most 2^20 of them: A < 2^(1074 + 60), within the limbs.
constexpr int kLimbs = 18;
constexpr uint64_t kMaxBiasedExponent = 1023 + 40;  // an item below 2^40
constexpr size_t kMaxItems = size_t{1} << 20;

// Bits [pos, pos + 64) of A (zeros beyond the top).
uint64_t bits_at(const uint64_t* a, int pos) {
  const int limb = pos / 64, offset = pos % 64;
  const uint64_t low = a[limb] >> offset;
  const uint64_t high = (offset != 0 && limb + 1 < kLimbs) ? a[limb + 1] << (64 - offset) : 0;
  return low | high;
}

}  // namespace

std::optional<double> nonnegative_fsum(std::span<const double> xs) {
  if (xs.size() > kMaxItems) return std::nullopt;
  uint64_t a[kLimbs] = {};
  for (const double x : xs) {
    if (!(x >= 0.0)) return std::nullopt;                                     // negative or NaN
    const uint64_t bits = std::bit_cast<uint64_t>(x) & ~(uint64_t{1} << 63);  // -0.0 is 0.0
    const uint64_t biased = bits >> 52;
    if (biased >= kMaxBiasedExponent) return std::nullopt;  // 2^40 or more, or infinite
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    int shift = 0;  // x = m 2^shift 2^-1074
    if (biased != 0) {
      m |= uint64_t{1} << 52;
      shift = static_cast<int>(biased) - 1;
    }
    if (m == 0) continue;
    const int limb = shift / 64, offset = shift % 64;
    const unsigned __int128 v = static_cast<unsigned __int128>(m) << offset;  // below 2^117
    const uint64_t lo = static_cast<uint64_t>(v), hi = static_cast<uint64_t>(v >> 64);
    // limb <= 16: the item and its carries stay within the limbs.
    a[limb] += lo;
    const uint64_t carry_low = a[limb] < lo;
    int k = limb + 1;
    const uint64_t with_hi = a[k] + hi;
    a[k] = with_hi + carry_low;
    uint64_t carry = (with_hi < hi) || (a[k] < carry_low);
    while (carry != 0 && k + 1 < kLimbs) carry = (++a[++k] == 0);
  }
  int top = kLimbs - 1;
  while (top >= 0 && a[top] == 0) --top;
  if (top < 0) return 0.0;
  const int h = top * 64 + 63 - std::countl_zero(a[top]);           // A's highest set bit
  if (h < 53) return std::ldexp(static_cast<double>(a[0]), -1074);  // exact
  // The 53 bits from h down, then the bit below them and whether anything
  // lies below that: half to even.
  uint64_t m = bits_at(a, h - 52) & ((uint64_t{1} << 53) - 1);
  const int round_pos = h - 53;
  const bool round_bit = (bits_at(a, round_pos) & 1) != 0;
  bool sticky =
      (round_pos % 64 != 0) && (a[round_pos / 64] & ((uint64_t{1} << (round_pos % 64)) - 1)) != 0;
  for (int i = 0; i < round_pos / 64 && !sticky; ++i) sticky = a[i] != 0;
  if (round_bit && (sticky || (m & 1) != 0)) ++m;  // 2^53 at most: still exact
  return std::ldexp(static_cast<double>(m), h - 52 - 1074);
}

}  // namespace hvnc
