// Fast multi-precision exponential, sine and cosine in fixed point.
//
// [SECTION] Conversions between BigFloat and fixed point
// [SECTION] The per-thread fixed-point constant cache
// [SECTION] 256-bit fixed values
// [SECTION] Exponential
// [SECTION] Sine and cosine
//
// Up to 1024 bits the argument is reduced with a cached fixed-point constant
// (ln 2 or pi/2) and a Taylor series is summed with guard bits on signed big
// integers; below about 200 bits the same steps run on Fixed256 values, which
// never touch the heap. Whatever the fast path cannot vouch for (too many
// terms, a value outgrowing 256 bits, heavy cancellation, an exponent out of
// range) goes to MPFR's own function. mp_exp, mp_sin and mp_cos take the
// kernels only at the precisions where they are the quicker (see
// kExpKernelMaxBits).
#include <cmath>
#include <vector>

#include "jx/float_cast.h"
#include "jx/mp_fixed.h"
#include "jx/mpmath.h"
#include "jx/num.h"

namespace jx {

namespace {

// Fixed-point values never exceed this many bits in front of the point:
// bigfloat_to_fixed refuses larger shifts rather than allocate.
constexpr int64_t kMaxFixedShift = int64_t{1} << 24;
// fixed_to_bigfloat refuses binary exponents beyond +-2^28.
constexpr int64_t kMaxFixedExponent = int64_t{1} << 28;
// The fast paths stop after this many series terms.
constexpr int kMaxTerms = 399;
constexpr uint64_t kMaxFastBits = 1024;

// Where the kernels beat MPFR's own functions, by BM_MpCrossover in
// bench/modules/mp_bench.cpp (the time of one call, result included,
// averaged over eight arguments from 0.001 to 700 in size): the exponential
// up to 416 bits (up to 1.2 times as fast, a tie at 416, slower beyond), the
// sine up to 384 bits (up to 1.6 times; slower from about 400). MPFR's
// cosine is the quicker at every precision (its sine is slowed by arguments
// near multiples of pi, which the kernel reduces with a cached constant, its
// cosine much less). The kernels and MPFR give the same bits wherever the
// kernels answer (mp_fast_test), so the choice is one of speed only.
constexpr uint64_t kExpKernelMaxBits = 416;
constexpr uint64_t kSinKernelMaxBits = 384;

// floor(x / 2^n) for a signed big integer.
inline void shift_floor(mpz_class& r, const mpz_class& x, uint64_t n) {
  mpz_fdiv_q_2exp(r.get_mpz_t(), x.get_mpz_t(), n);
}

size_t bit_length(const mpz_class& x) { return mpz_sgn(x.get_mpz_t()) == 0 ? 0 : mpz_sizeinbase(x.get_mpz_t(), 2); }

}  // namespace

// [SECTION] Conversions between BigFloat and fixed point

std::optional<mpz_class> bigfloat_to_fixed(const BigFloat& x, uint64_t bits) {
  if (!x.is_finite()) return std::nullopt;
  mpz_class r;
  if (x.is_zero()) return r;
  const mpfr_exp_t e = mpfr_get_z_2exp(r.get_mpz_t(), x.get());
  if (bits > static_cast<uint64_t>(kMaxFixedShift)) return std::nullopt;
  const int64_t shift = static_cast<int64_t>(e) + static_cast<int64_t>(bits);
  if (shift > kMaxFixedShift) return std::nullopt;
  if (shift >= 0) {
    mpz_mul_2exp(r.get_mpz_t(), r.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
  } else {
    mpz_tdiv_q_2exp(r.get_mpz_t(), r.get_mpz_t(), static_cast<mp_bitcnt_t>(-shift));
  }
  return r;
}

namespace {

std::optional<BigFloat> fixed_to_bigfloat_raw(mpz_srcptr s, uint64_t h, int64_t k, uint64_t p) {
  BigFloat r(p);
  if (mpz_sgn(s) == 0) {
    mpfr_set_zero(r.get(), 1);
    return r;
  }
  const int64_t shift = k - static_cast<int64_t>(h);
  const int64_t exponent = shift + static_cast<int64_t>(mpz_sizeinbase(s, 2));
  if (exponent > kMaxFixedExponent || exponent < -kMaxFixedExponent) return std::nullopt;
  mpfr_set_z_2exp(r.get(), s, static_cast<mpfr_exp_t>(shift), MPFR_RNDN);
  return r;
}

}  // namespace

std::optional<BigFloat> fixed_to_bigfloat(const mpz_class& s, uint64_t h, int64_t k, uint64_t p) {
  return fixed_to_bigfloat_raw(s.get_mpz_t(), h, k, p);
}

// [SECTION] The per-thread fixed-point constant cache

namespace {

struct FixedEntry {
  uint64_t bits;
  FixedConstant kind;
  mpz_class value;
};

struct FixedCache {
  std::vector<FixedEntry> entries;
  bool borrowed = false;
  // The constants came from MPFR's per-thread caches, which MPFR never frees
  // by itself: drop them with the thread.
  ~FixedCache() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }
};

constexpr size_t kFixedCacheCapacity = 64;

FixedCache& fixed_cache() {
  thread_local FixedCache cache;
  return cache;
}

// Holds the cache exclusively for one lookup or insertion.
class FixedBorrow {
 public:
  FixedBorrow() : c_(fixed_cache()) {
    if (c_.borrowed) std::abort();  // a nested borrow is an internal defect
    c_.borrowed = true;
  }
  ~FixedBorrow() { c_.borrowed = false; }
  FixedCache* operator->() { return &c_; }

 private:
  FixedCache& c_;
};

std::optional<mpz_class> make_fixed_constant(FixedConstant kind, uint64_t bits) {
  const uint64_t frac = bits + (kind == FixedConstant::HalfPiWide ? 96 : 32);
  BigFloat c(frac);
  if (kind == FixedConstant::Ln2) {
    mpfr_const_log2(c.get(), MPFR_RNDN);
  } else {
    mpfr_const_pi(c.get(), MPFR_RNDN);
  }
  auto v = bigfloat_to_fixed(c, frac);
  if (!v) return std::nullopt;
  if (kind != FixedConstant::Ln2) shift_floor(*v, *v, 1);
  return v;
}

// A pointer into the cache, valid until the next insertion on this thread.
const mpz_class* fixed_constant_ref(FixedConstant kind, uint64_t bits) {
  {
    FixedBorrow c;
    for (const auto& e : c->entries) {
      if (e.bits == bits && e.kind == kind) return &e.value;
    }
  }
  // Made outside the borrow: MPFR computes the constant.
  auto v = make_fixed_constant(kind, bits);
  if (!v) return nullptr;
  FixedBorrow c;
  if (c->entries.size() >= kFixedCacheCapacity) c->entries.clear();
  c->entries.push_back({bits, kind, std::move(*v)});
  return &c->entries.back().value;
}

}  // namespace

std::optional<mpz_class> fixed_constant(FixedConstant kind, uint64_t bits) {
  const mpz_class* v = fixed_constant_ref(kind, bits);
  if (!v) return std::nullopt;
  return *v;
}

size_t fixed_constant_cache_size() { return fixed_cache().entries.size(); }

std::optional<mpz_class> reduce_half_pi(const BigFloat& x, int64_t k, bool wide, uint64_t l) {
  auto r = bigfloat_to_fixed(x, l);
  if (!r) return std::nullopt;
  const mpz_class* c = fixed_constant_ref(wide ? FixedConstant::HalfPiWide : FixedConstant::HalfPi, l);
  if (!c) return std::nullopt;
  mpz_class ck;
  mpz_mul_si(ck.get_mpz_t(), c->get_mpz_t(), static_cast<long>(k));
  shift_floor(ck, ck, wide ? 96 : 32);
  *r -= ck;
  return r;
}

// [SECTION] 256-bit fixed values

namespace {

using u128 = unsigned __int128;

// Magnitude comparison of two 4-word numbers.
int cmp_mag(const std::array<uint64_t, 4>& a, const std::array<uint64_t, 4>& b) {
  for (int i = 3; i >= 0; --i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Fixed256 normalised(Fixed256 x) {
  if (x.is_zero()) x.neg = false;
  return x;
}

// A read-only mpz view of a Fixed256 (no allocation).
struct MpzView {
  mpz_t z;
  explicit MpzView(const Fixed256& x) {
    int n = 4;
    while (n > 0 && x.w[n - 1] == 0) --n;
    static_assert(sizeof(mp_limb_t) == sizeof(uint64_t), "64-bit GMP limbs expected");
    mpz_roinit_n(z, reinterpret_cast<const mp_limb_t*>(x.w.data()), x.neg ? -n : n);
  }
};

}  // namespace

Fixed256 Fixed256::power_of_two(unsigned n) {
  Fixed256 r;
  r.w[n / 64] = uint64_t{1} << (n % 64);
  return r;
}

std::optional<Fixed256> to_fixed256(const mpz_class& x) {
  const size_t n = mpz_size(x.get_mpz_t());
  if (n > 4) return std::nullopt;
  Fixed256 r;
  for (size_t i = 0; i < n; ++i) r.w[i] = mpz_getlimbn(x.get_mpz_t(), static_cast<mp_size_t>(i));
  r.neg = mpz_sgn(x.get_mpz_t()) < 0;
  return r;
}

mpz_class fixed256_to_bigint(const Fixed256& x) {
  MpzView v(x);
  return mpz_class(v.z);
}

std::optional<Fixed256> fixed256_mul_shift(const Fixed256& a, const Fixed256& b, unsigned n) {
  uint64_t p[8] = {};
  for (int i = 0; i < 4; ++i) {
    if (a.w[i] == 0) continue;
    uint64_t carry = 0;
    for (int j = 0; j < 4; ++j) {
      const u128 t = static_cast<u128>(a.w[i]) * b.w[j] + p[i + j] + carry;
      p[i + j] = static_cast<uint64_t>(t);
      carry = static_cast<uint64_t>(t >> 64);
    }
    p[i + 4] = carry;
  }
  const bool neg = a.neg != b.neg;
  const unsigned ws = n / 64, bs = n % 64;
  // Any dropped bit set: a negative result rounds its magnitude up.
  bool dropped = false;
  for (unsigned i = 0; i < ws && i < 8; ++i) dropped |= p[i] != 0;
  if (ws < 8 && bs != 0) dropped |= (p[ws] & ((uint64_t{1} << bs) - 1)) != 0;
  uint64_t q[8] = {};
  for (unsigned i = 0; i + ws < 8; ++i) {
    const uint64_t lo = p[i + ws] >> bs;
    const uint64_t hi = (bs != 0 && i + ws + 1 < 8) ? p[i + ws + 1] << (64 - bs) : 0;
    q[i] = lo | hi;
  }
  if (neg && dropped) {
    for (int i = 0; i < 8; ++i) {
      if (++q[i] != 0) break;
    }
  }
  if ((q[4] | q[5] | q[6] | q[7]) != 0) return std::nullopt;
  Fixed256 r;
  for (int i = 0; i < 4; ++i) r.w[i] = q[i];
  r.neg = neg;
  return normalised(r);
}

std::optional<Fixed256> fixed256_add(const Fixed256& a, const Fixed256& b) {
  Fixed256 r;
  if (a.neg == b.neg) {
    uint64_t carry = 0;
    for (int i = 0; i < 4; ++i) {
      const u128 t = static_cast<u128>(a.w[i]) + b.w[i] + carry;
      r.w[i] = static_cast<uint64_t>(t);
      carry = static_cast<uint64_t>(t >> 64);
    }
    if (carry != 0) return std::nullopt;
    r.neg = a.neg;
    return normalised(r);
  }
  const bool a_big = cmp_mag(a.w, b.w) >= 0;
  const Fixed256& big = a_big ? a : b;
  const Fixed256& small = a_big ? b : a;
  uint64_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    const u128 t = static_cast<u128>(big.w[i]) - small.w[i] - borrow;
    r.w[i] = static_cast<uint64_t>(t);
    borrow = static_cast<uint64_t>(t >> 64) != 0 ? 1 : 0;
  }
  r.neg = big.neg;
  return normalised(r);
}

Fixed256 fixed256_div_small(const Fixed256& a, uint64_t d) {
  Fixed256 r;
  u128 rem = 0;
  for (int i = 3; i >= 0; --i) {
    const u128 cur = (rem << 64) | a.w[i];
    r.w[i] = static_cast<uint64_t>(cur / d);
    rem = cur % d;
  }
  r.neg = a.neg;
  return normalised(r);
}

// [SECTION] Exponential

namespace {

// The series and squarings of the exponential on Fixed256: sum of s^i/i!
// with h fraction bits, then squared ten times. Nothing when a value does not
// fit or the series needs more than 399 terms.
std::optional<Fixed256> exp_series_256(const Fixed256& s, unsigned h) {
  Fixed256 term = Fixed256::power_of_two(h);
  Fixed256 sum = term;
  bool done = false;
  for (uint64_t i = 1; i <= kMaxTerms; ++i) {
    auto t = fixed256_mul_shift(term, s, h);
    if (!t) return std::nullopt;
    term = fixed256_div_small(*t, i);
    if (term.is_zero()) {
      done = true;
      break;
    }
    auto su = fixed256_add(sum, term);
    if (!su) return std::nullopt;
    sum = *su;
  }
  if (!done) return std::nullopt;
  for (int i = 0; i < 10; ++i) {
    auto sq = fixed256_mul_shift(sum, sum, h);
    if (!sq) return std::nullopt;
    sum = *sq;
  }
  return sum;
}

// The same on big integers.
std::optional<mpz_class> exp_series_big(const mpz_class& s, uint64_t h) {
  mpz_class term, sum;
  mpz_setbit(term.get_mpz_t(), h);
  sum = term;
  bool done = false;
  for (unsigned long i = 1; i <= kMaxTerms; ++i) {
    term *= s;
    shift_floor(term, term, h);
    mpz_tdiv_q_ui(term.get_mpz_t(), term.get_mpz_t(), i);
    if (mpz_sgn(term.get_mpz_t()) == 0) {
      done = true;
      break;
    }
    sum += term;
  }
  if (!done) return std::nullopt;
  for (int i = 0; i < 10; ++i) {
    mpz_mul(sum.get_mpz_t(), sum.get_mpz_t(), sum.get_mpz_t());
    shift_floor(sum, sum, h);
  }
  return sum;
}

// Rounds t / c to the nearest integer, halves away from zero, saturating.
int64_t nearest_multiple(double t, double c) { return saturating_cast<int64_t>(std::round(t / c)); }

}  // namespace

std::optional<BigFloat> mp_exp_fast(const BigFloat& x, uint64_t p, FixedRoute route) {
  const double t = bigfloat_to_f64(x);
  if (!(p <= kMaxFastBits && std::fabs(t) < 1e6 && !x.is_zero())) return std::nullopt;
  const uint64_t h = p + 48;
  auto r = bigfloat_to_fixed(x, h);
  if (!r) return std::nullopt;
  const int64_t k = nearest_multiple(t, 0.6931471805599453);
  const mpz_class* c = fixed_constant_ref(FixedConstant::Ln2, h);
  if (!c) return std::nullopt;
  mpz_class ck;
  mpz_mul_si(ck.get_mpz_t(), c->get_mpz_t(), static_cast<long>(k));
  shift_floor(ck, ck, 32);
  *r -= ck;
  shift_floor(*r, *r, 10);  // s: the reduced argument / 1024
  if (route == FixedRoute::Auto && p < 203) {
    if (auto s = to_fixed256(*r)) {
      auto sum = exp_series_256(*s, static_cast<unsigned>(h));
      if (!sum) return std::nullopt;
      MpzView v(*sum);
      return fixed_to_bigfloat_raw(v.z, h, k, p);
    }
  }
  auto sum = exp_series_big(*r, h);
  if (!sum) return std::nullopt;
  return fixed_to_bigfloat(*sum, h, k, p);
}

BigFloat mp_exp(const BigFloat& x, uint64_t p) {
  if (p <= kExpKernelMaxBits) {
    if (auto r = mp_exp_fast(x, p)) return std::move(*r);
  }
  BigFloat r(p);
  if (x.is_nan()) return r;
  if (x.is_inf() && x.sign() < 0) {
    mpfr_set_zero(r.get(), 1);
    return r;
  }
  mpfr_exp(r.get(), x.get(), MPFR_RNDN);  // +inf stays +inf
  return r;
}

// [SECTION] Sine and cosine

namespace {

// The sine (odd q false) or cosine series of R with l fraction bits on
// Fixed256.
std::optional<Fixed256> sin_cos_series_256(const Fixed256& r, unsigned l, bool cosine) {
  auto r2 = fixed256_mul_shift(r, r, l);
  if (!r2) return std::nullopt;
  Fixed256 term = cosine ? Fixed256::power_of_two(l) : r;
  Fixed256 sum = term;
  for (uint64_t j = 1; j <= kMaxTerms; ++j) {
    auto t = fixed256_mul_shift(term, *r2, l);
    if (!t) return std::nullopt;
    const uint64_t d = cosine ? (2 * j - 1) * (2 * j) : (2 * j) * (2 * j + 1);
    term = fixed256_div_small(*t, d);
    if (term.is_zero()) return sum;
    term.neg = !term.neg;
    auto su = fixed256_add(sum, term);
    if (!su) return std::nullopt;
    sum = *su;
  }
  return std::nullopt;
}

std::optional<mpz_class> sin_cos_series_big(const mpz_class& r, uint64_t l, bool cosine) {
  mpz_class r2 = r * r;
  shift_floor(r2, r2, l);
  mpz_class term;
  if (cosine) {
    mpz_setbit(term.get_mpz_t(), l);
  } else {
    term = r;
  }
  mpz_class sum = term;
  for (unsigned long j = 1; j <= kMaxTerms; ++j) {
    term *= r2;
    shift_floor(term, term, l);
    const unsigned long d = cosine ? (2 * j - 1) * (2 * j) : (2 * j) * (2 * j + 1);
    mpz_tdiv_q_ui(term.get_mpz_t(), term.get_mpz_t(), d);
    if (mpz_sgn(term.get_mpz_t()) == 0) return sum;
    mpz_neg(term.get_mpz_t(), term.get_mpz_t());
    sum += term;
  }
  return std::nullopt;
}

}  // namespace

std::optional<BigFloat> mp_sin_cos_fast_route(const BigFloat& x, uint64_t p, int which, FixedRoute route) {
  const double t = bigfloat_to_f64(x);
  if (!(p <= kMaxFastBits && std::fabs(t) < 1e15 && !x.is_zero())) return std::nullopt;
  const int64_t k = nearest_multiple(t, 1.5707963267948966);
  const bool wide = k >= (int64_t{1} << 20) || k <= -(int64_t{1} << 20);
  uint64_t l = p + 64;
  auto r = reduce_half_pi(x, k, wide, l);
  if (!r) return std::nullopt;
  // Cancellation: the reduced argument lost too many leading bits; redo the
  // reduction with enough extra bits, or give up.
  const uint64_t n = bit_length(*r);
  if (n + 24 < l) {
    const uint64_t extra = p + 72 - n;
    if (extra > 2048) return std::nullopt;
    const uint64_t m = (p + extra + 127) / 64 * 64;
    r = reduce_half_pi(x, k, wide, m);
    if (!r || mpz_sgn(r->get_mpz_t()) == 0 || bit_length(*r) + 24 < p + 64) return std::nullopt;
    l = m;
  }
  const int q = static_cast<int>((static_cast<uint64_t>(k) & 3) + static_cast<unsigned>(which)) & 3;
  const bool cosine = (q & 1) != 0;
  if (route == FixedRoute::Auto && l < 251) {
    if (auto rf = to_fixed256(*r)) {
      auto sum = sin_cos_series_256(*rf, static_cast<unsigned>(l), cosine);
      if (!sum) return std::nullopt;
      if (q >= 2) sum->neg = !sum->neg && !sum->is_zero();
      MpzView v(*sum);
      return fixed_to_bigfloat_raw(v.z, l, 0, p);
    }
    return std::nullopt;  // R does not fit 256 bits: not handled
  }
  auto sum = sin_cos_series_big(*r, l, cosine);
  if (!sum) return std::nullopt;
  if (q >= 2) mpz_neg(sum->get_mpz_t(), sum->get_mpz_t());
  return fixed_to_bigfloat(*sum, l, 0, p);
}

std::optional<BigFloat> mp_sin_cos_fast(const BigFloat& x, uint64_t p, SinCos which) {
  return mp_sin_cos_fast_route(x, p, static_cast<int>(which), FixedRoute::Auto);
}

BigFloat mp_sin(const BigFloat& x, uint64_t p) {
  if (p <= kSinKernelMaxBits) {
    if (auto r = mp_sin_cos_fast(x, p, SinCos::Sin)) return std::move(*r);
  }
  BigFloat r(p);
  mpfr_sin(r.get(), x.get(), MPFR_RNDN);
  return r;
}

BigFloat mp_cos(const BigFloat& x, uint64_t p) {
  BigFloat r(p);
  mpfr_cos(r.get(), x.get(), MPFR_RNDN);
  return r;
}

}  // namespace jx
