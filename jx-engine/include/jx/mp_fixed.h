// Fixed-point internals of the fast exponential, sine and cosine (see
// jx/mpmath.h). Exposed for tests and benchmarks; callers use mp_exp, mp_sin,
// mp_cos.
//
// A fixed-point number is a signed big integer X with h fraction bits,
// standing for X / 2^h. Shifting right rounds toward minus infinity; dividing
// by a small integer truncates the magnitude toward zero. Below about 200 bits
// the same arithmetic runs on Fixed256 values that need no heap memory; both
// give identical results.
#pragma once

#include <gmpxx.h>

#include <array>
#include <cstdint>
#include <optional>

#include "jx/mpf.h"

namespace jx {

// trunc(x * 2^bits) (toward zero); nothing for NaN and infinities; 0 for 0.
std::optional<mpz_class> bigfloat_to_fixed(const BigFloat& x, uint64_t bits);

// S / 2^h * 2^k rounded to p bits (ties to even); S = 0 gives a zero of p
// bits; nothing when the binary exponent would leave the range +-2^28.
std::optional<BigFloat> fixed_to_bigfloat(const mpz_class& s, uint64_t h, int64_t k, uint64_t p);

// The cached fixed-point constants, per thread, looked up by (kind, bits):
//   kind 0: ln 2 with bits + 32 fraction bits
//   kind 1: pi / 2 with bits + 32 fraction bits
//   kind 2: pi / 2 with bits + 96 fraction bits
// At most 64 entries: adding a 65th empties the cache first. Nothing when the
// constant cannot be made.
enum class FixedConstant : uint8_t { Ln2 = 0, HalfPi = 1, HalfPiWide = 2 };
std::optional<mpz_class> fixed_constant(FixedConstant kind, uint64_t bits);
// The number of entries in the calling thread's cache.
size_t fixed_constant_cache_size();

// trunc(x * 2^L) - ((C * k) >> e), C = fixed_constant(HalfPiWide, L) and
// e = 96 when wide, else fixed_constant(HalfPi, L) and e = 32.
std::optional<mpz_class> reduce_half_pi(const BigFloat& x, int64_t k, bool wide, uint64_t l);

// A signed 256-bit fixed value: four magnitude words (least significant
// first) and a sign; zero never carries the sign.
struct Fixed256 {
  std::array<uint64_t, 4> w{};
  bool neg = false;

  bool is_zero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
  static Fixed256 power_of_two(unsigned n);  // n < 256
};

// A big integer of at most four words; nothing when it does not fit.
std::optional<Fixed256> to_fixed256(const mpz_class& x);
mpz_class fixed256_to_bigint(const Fixed256& x);
// (a * b) >> n, rounding toward minus infinity; nothing when the result needs
// more than 256 bits.
std::optional<Fixed256> fixed256_mul_shift(const Fixed256& a, const Fixed256& b, unsigned n);
// a + b; nothing when the result needs more than 256 bits.
std::optional<Fixed256> fixed256_add(const Fixed256& a, const Fixed256& b);
// a / d with the magnitude truncated toward zero; d > 0.
Fixed256 fixed256_div_small(const Fixed256& a, uint64_t d);

// The fast paths themselves, with the route forced (tests compare the two).
enum class FixedRoute : uint8_t { Auto, BigInt };
std::optional<BigFloat> mp_exp_fast(const BigFloat& x, uint64_t p, FixedRoute route = FixedRoute::Auto);
std::optional<BigFloat> mp_sin_cos_fast_route(const BigFloat& x, uint64_t p, int which, FixedRoute route);

}  // namespace jx
