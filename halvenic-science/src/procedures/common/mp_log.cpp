// The logarithm of a short MPFR number by table reduction and a fixed-point
// series, rounded with MPFR's own test of whether an approximation decides
// the rounding (Ziv's strategy: undecided cases go to mpfr_log).
//
// x = m 2^E with m in [0.75, 1.5); m's cell of width 2^-7 gives c = C/256,
// an approximation of 1/m whose product with m is exact, so that
//   log x = E ln 2 - log c + log1p(r),   r = m c - 1,   |r| < 2^-6.5.
// log1p(r) = r P(r), P(r) = 1 - r/2 + r^2/3 - ..., is summed by Horner's rule
// in 128-bit fixed point; the cells next to m = 1 use c = 1, so a logarithm
// near zero keeps its relative accuracy. Error bounds (proved below the
// constants) decide what mpfr_can_round is told.
#include "procedures/common/mp_log.h"

#include <array>
#include <bit>
#include <cstdint>

namespace hvnc {

namespace {

using u128 = unsigned __int128;
using i128 = __int128;

// m = M / 2^kScaleM, r = R / 2^kScaleR, P = A / 2^kScaleP.
constexpr int kScaleM = 117;
constexpr int kScaleR = 125;
constexpr int kScaleP = 126;
constexpr int kCellBits = 7;    // cells of width 2^-7
constexpr int kFirstCell = 96;  // 0.75 * 2^7
constexpr int kCells = 96;      // up to 1.5 * 2^7
constexpr int kTerms = 20;      // P's Horner degree: |r|^20 / 21 < 2^-134
constexpr int kMaxInputBits = 116;
constexpr int kMaxResultBits = 110;
constexpr int64_t kMaxExponent = int64_t{1} << 20;
constexpr mpfr_prec_t kWide = 256;  // the precision of the final sums

// C of each cell: 256 next to m = 1 (cells 127 and 128), else
// round(2^15 / (i + 1/2)), so that |m C / 256 - 1| < 2^-6.5 on the whole cell.
constexpr std::array<uint32_t, kCells> make_cell_factors() {
  std::array<uint32_t, kCells> c{};
  for (int k = 0; k < kCells; ++k) {
    const int i = kFirstCell + k;
    c[k] = (i == 127 || i == 128)
               ? 256u
               : static_cast<uint32_t>((2 * 32768 + (i + i + 1) / 2) / (2 * i + 1));
  }
  return c;
}
constexpr std::array<uint32_t, kCells> kCellFactor = make_cell_factors();

// A_k = round(2^126 (-1)^(k+1) / k), k = 1..kTerms (index k - 1).
constexpr std::array<i128, kTerms> make_series() {
  std::array<i128, kTerms> a{};
  for (int k = 1; k <= kTerms; ++k) {
    const u128 one = u128{1} << kScaleP;
    const i128 magnitude =
        static_cast<i128>((one + static_cast<u128>(k / 2)) / static_cast<u128>(k));
    a[k - 1] = (k % 2 == 1) ? magnitude : -magnitude;
  }
  return a;
}
constexpr std::array<i128, kTerms> kSeries = make_series();

// Error budget. Horner step k: acc = A_k + (R acc >> 125), truncated: each
// step adds |A_k - a_k| <= 2^-127 and a truncation below 2^-126, and earlier
// errors shrink by |r| < 2^-6.5 per step, so |acc - P_20(r)| < 1.52 2^-126;
// with |P - P_20| < 2^-134, |acc - P| < 2^-125.3 and P > 0.99: acc carries a
// relative error below 2^-125.2, and so does L = r acc (formed exactly).
// Near m = 1 (c = 1, E = 0) that is the whole error: |b - log x| <=
// 2^(EXP(b) - 125). Elsewhere |L| < 2^-6.5 adds at most 2^-131.7, ln 2 and
// -log c (rounded at 256 bits), E ln 2 and the two sums (rounded at 256 bits,
// |E| < 2^20) stay below 2^-230: |b - log x| < 2^-131.
constexpr mpfr_exp_t kRelativeErr = 120;  // near m = 1: 2^(EXP(b) - 120)
constexpr mpfr_exp_t kAbsoluteErr = 128;  // elsewhere: 2^-128

// ln 2 and -log(C/256) of every cell at kWide bits, built once, never freed
// (read-only from every thread afterwards).
struct Tables {
  mpfr_t ln2;
  std::array<mpfr_t, kCells> minus_log_c;
  Tables() {
    mpfr_init2(ln2, kWide);
    mpfr_const_log2(ln2, MPFR_RNDN);
    mpfr_t c;
    mpfr_init2(c, 64);
    for (int k = 0; k < kCells; ++k) {
      mpfr_init2(minus_log_c[k], kWide);
      mpfr_set_ui_2exp(c, kCellFactor[k], -8, MPFR_RNDN);  // exact
      mpfr_log(minus_log_c[k], c, MPFR_RNDN);
      mpfr_neg(minus_log_c[k], minus_log_c[k], MPFR_RNDN);
    }
    mpfr_clear(c);
  }
};

const Tables& tables() {
  static const Tables& t = *new Tables;
  return t;
}

// The four 64-bit limbs of a * b, least significant first.
std::array<uint64_t, 4> multiply(u128 a, u128 b) {
  const uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
  const uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
  const u128 p00 = u128{a0} * b0, p01 = u128{a0} * b1, p10 = u128{a1} * b0, p11 = u128{a1} * b1;
  const u128 middle = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
  const u128 high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
  return {static_cast<uint64_t>(p00), static_cast<uint64_t>(middle), static_cast<uint64_t>(high),
          static_cast<uint64_t>(high >> 64)};
}

u128 magnitude(i128 x) { return x < 0 ? -static_cast<u128>(x) : static_cast<u128>(x); }

// (R acc) / 2^125 truncated toward zero; |R| < 2^119, |acc| < 2^127.
i128 times_r(i128 R, i128 acc) {
  const auto p = multiply(magnitude(R), magnitude(acc));
  // Bits 125 up of the product (below 2^246): 125..191 from limbs 1 and 2,
  // 192 up from limb 3.
  const u128 low = (u128{p[2]} << 64 | p[1]) >> (kScaleR - 64);
  const u128 high = u128{p[3]} << (128 - (kScaleR - 64));
  const i128 q = static_cast<i128>(low | high);
  return ((R < 0) != (acc < 0)) ? -q : q;
}

}  // namespace

bool log_rounded_to_nearest(mpfr_ptr r, mpfr_srcptr x) {
  if (!mpfr_regular_p(x) || mpfr_sgn(x) < 0) return false;
  const mpfr_prec_t px = mpfr_get_prec(x), pr = mpfr_get_prec(r);
  if (px > kMaxInputBits || pr > kMaxResultBits) return false;
  // x = (S / 2^128) 2^EXP(x), S the significand's top 128 bits (bit 127 set).
  const mp_limb_t* d = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
  static_assert(GMP_NUMB_BITS == 64, "limbs of 64 bits");
  const u128 S = px > 64 ? (u128{d[1]} << 64 | d[0]) : u128{d[0]} << 64;
  const int64_t e = mpfr_get_exp(x);
  if (e > kMaxExponent || e < -kMaxExponent) return false;
  // m in [0.75, 1.5): S / 2^127 below 1.5, else S / 2^128 (its low 12 bits
  // are zero at <= 116 bits, so both shifts are exact).
  const bool halve = S >= (u128{3} << 126);
  const int64_t E = halve ? e : e - 1;
  const u128 M = halve ? S >> 11 : S >> 10;
  const int cell = static_cast<int>(M >> (kScaleM - kCellBits)) - kFirstCell;
  const uint32_t C = kCellFactor[cell];
  // r = M C / 2^125 - 1, exact: M C < 1.5 2^117 343 < 2^127.
  const i128 R = static_cast<i128>(M * C) - (i128{1} << kScaleR);
  if (R == 0 && E == 0) return false;  // x == 1: mpfr_log gives +0 at once

  i128 acc = kSeries[kTerms - 1];
  for (int k = kTerms - 2; k >= 0; --k) acc = kSeries[k] + times_r(R, acc);

  // L = r P = (R acc) / 2^251, exactly, as a 256-bit MPFR number.
  std::array<mp_limb_t, 4> limbs{};
  mpfr_t L;
  const bool has_L = R != 0;
  if (has_L) {
    auto p = multiply(magnitude(R), static_cast<u128>(acc));
    int shift = 0;
    while (p[3] == 0) {  // at most two limbs: R != 0 and acc > 2^125
      p = {0, p[0], p[1], p[2]};
      shift += 64;
    }
    const int lz = std::countl_zero(p[3]);
    if (lz > 0) {
      for (int i = 3; i > 0; --i) p[i] = p[i] << lz | p[i - 1] >> (64 - lz);
      p[0] <<= lz;
    }
    shift += lz;
    for (int i = 0; i < 4; ++i) limbs[i] = p[i];
    mpfr_custom_init_set(L, R < 0 ? -MPFR_REGULAR_KIND : MPFR_REGULAR_KIND, 256 - shift - 251,
                         kWide, limbs.data());
  }

  mp_limb_t sum_limbs[4], part_limbs[4];
  mpfr_t b, part;
  mpfr_custom_init(sum_limbs, kWide);
  mpfr_custom_init_set(b, MPFR_ZERO_KIND, 0, kWide, sum_limbs);
  mpfr_custom_init(part_limbs, kWide);
  mpfr_custom_init_set(part, MPFR_ZERO_KIND, 0, kWide, part_limbs);
  mpfr_exp_t err;
  if (C == 256 && E == 0) {
    mpfr_set(b, L, MPFR_RNDN);  // exact: the same precision
    err = kRelativeErr;
  } else {
    const Tables& t = tables();
    if (E == 0) {
      mpfr_set(part, t.minus_log_c[cell], MPFR_RNDN);  // exact: the same precision
    } else {
      mpfr_mul_si(part, t.ln2, static_cast<long>(E), MPFR_RNDN);
      mpfr_add(part, part, t.minus_log_c[cell], MPFR_RNDN);
    }
    if (has_L) {
      mpfr_add(b, part, L, MPFR_RNDN);
    } else {
      mpfr_set(b, part, MPFR_RNDN);
    }
    if (!mpfr_regular_p(b)) return false;
    err = mpfr_get_exp(b) + kAbsoluteErr;
  }
  // Rounding to nearest at pr bits is decided when a directed rounding at
  // pr + 1 bits is.
  if (!mpfr_can_round(b, err, MPFR_RNDN, MPFR_RNDZ, pr + 1)) return false;
  mpfr_set(r, b, MPFR_RNDN);
  return true;
}

}  // namespace hvnc
