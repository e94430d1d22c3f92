// BigFloat, the working precision and the conversions of mpf values.
#include <cmath>
#include <limits>

#include "jx/mpf.h"

namespace jx {

namespace {

mpfr_prec_t clamp_prec(uint64_t bits) {
  if (bits < MPFR_PREC_MIN) return MPFR_PREC_MIN;
  if (bits > kMaxPrecisionBits) return static_cast<mpfr_prec_t>(kMaxPrecisionBits);
  return static_cast<mpfr_prec_t>(bits);
}

struct PrecisionSlot {
  uint64_t bits = 53;
  PrecisionSlot() {
    // The exponent is a signed 32-bit number: widen MPFR's default range
    // (about +-2^30) to it, once per thread.
    mpfr_set_emax(std::min<mpfr_exp_t>(mpfr_get_emax_max(), std::numeric_limits<int32_t>::max()));
    mpfr_set_emin(std::max<mpfr_exp_t>(mpfr_get_emin_min(), std::numeric_limits<int32_t>::min() + 1));
  }
  // MPFR keeps per-thread caches of its constants (pi, ln 2, ...) that it
  // never frees by itself: drop them with the thread, as our own slots are.
  ~PrecisionSlot() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }
};

PrecisionSlot& precision_slot() {
  thread_local PrecisionSlot slot;
  return slot;
}

}  // namespace

BigFloat::BigFloat(uint64_t bits) { mpfr_init2(x_, clamp_prec(bits)); }
BigFloat::BigFloat(const BigFloat& o) {
  mpfr_init2(x_, mpfr_get_prec(o.x_));
  mpfr_set(x_, o.x_, MPFR_RNDN);
}
BigFloat::BigFloat(BigFloat&& o) noexcept {
  // Steal the limbs; leave `o` a valid minimal NaN.
  *x_ = *o.x_;
  mpfr_init2(o.x_, MPFR_PREC_MIN);
}
BigFloat& BigFloat::operator=(const BigFloat& o) {
  if (this != &o) {
    mpfr_set_prec(x_, mpfr_get_prec(o.x_));
    mpfr_set(x_, o.x_, MPFR_RNDN);
  }
  return *this;
}
BigFloat& BigFloat::operator=(BigFloat&& o) noexcept {
  if (this != &o) mpfr_swap(x_, o.x_);
  return *this;
}
BigFloat::~BigFloat() { mpfr_clear(x_); }

BigFloat BigFloat::from_double(double x, uint64_t bits) {
  BigFloat r(bits);
  mpfr_set_d(r.x_, x, MPFR_RNDN);
  return r;
}

BigFloat BigFloat::from_i64(int64_t x, uint64_t bits) {
  BigFloat r(bits);
  mpfr_set_si(r.x_, static_cast<long>(x), MPFR_RNDN);
  return r;
}

uint64_t working_precision() { return precision_slot().bits; }
void set_precision_bits(uint64_t bits) { precision_slot().bits = bits; }

ScriptValue new_mpf(BigFloat x) { return ScriptValue::adopt(Tag::Mpf, new MpfObj(std::move(x))); }

std::optional<BigFloat> value_to_bigfloat(const ScriptValue& v) {
  const uint64_t p = std::max<uint64_t>(working_precision(), 64);
  switch (v.tag()) {
    case Tag::Bool:
      return BigFloat::from_i64(v.as_bool() ? 1 : 0, p);
    case Tag::Int:
      return BigFloat::from_i64(v.as_int(), p);
    case Tag::BigInt:
      return parse_decimal_bigfloat(bigint_decimal(bigint_of(v)), p);
    case Tag::Float:
      return BigFloat::from_double(v.as_float(), std::max<uint64_t>(p, 53));
    case Tag::Fraction: {
      const Rational& q = fraction_of(v);
      BigFloat n = parse_decimal_bigfloat(bigint_decimal(q.num()), p);
      BigFloat d = parse_decimal_bigfloat(bigint_decimal(q.den()), p);
      BigFloat r(p);
      mpfr_div(r.get(), n.get(), d.get(), MPFR_RNDN);
      return r;
    }
    case Tag::Mpf:
      return mpf_of(v);
    default:
      return std::nullopt;
  }
}

ScriptValue bigfloat_to_value(BigFloat x) {
  const uint64_t wp = working_precision();
  if (wp < 54) return ScriptValue::from_float(bigfloat_to_f64(x));
  return new_mpf(round_bigfloat(std::move(x), wp));
}

BigFloat round_bigfloat(BigFloat x, uint64_t bits) {
  if (!x.is_finite() || x.is_zero() || bits == 0 || bits >= x.precision()) return x;
  // Round through a narrower number, then widen back: the precision (the
  // "word count") stays, the dropped bits become zero.
  BigFloat narrow(bits);
  mpfr_set(narrow.get(), x.get(), MPFR_RNDN);
  mpfr_set(x.get(), narrow.get(), MPFR_RNDN);
  return x;
}

double bigfloat_to_f64(const BigFloat& x) {
  if (x.is_nan()) return std::numeric_limits<double>::quiet_NaN();
  if (x.is_inf()) return x.sign() > 0 ? HUGE_VAL : -HUGE_VAL;
  if (x.is_zero()) return 0.0;
  return mpfr_nearest_double(x.get());
}

}  // namespace jx
