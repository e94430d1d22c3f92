// Multi-precision floats: the per-thread working precision, BigFloat (an
// MPFR number), the mpf value, conversions, and the constants and decimal
// reading shared by the multi-precision module.
//
// A thread works in double precision until its working precision rises above
// 53 bits; from then on multi-precision operations deliver mpf values rounded
// to the working precision. Every operation rounds to nearest, ties to even.
#pragma once

#include <gmpxx.h>
#include <mpfr.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "jx/value.h"

namespace jx {

// The largest precision a BigFloat is ever made with. Requests above it are
// refused by the precision contexts; this is the last line of defence against
// an allocation that would take the machine down.
constexpr uint64_t kMaxPrecisionBits = uint64_t{1} << 22;

// An owned MPFR number. Its precision is fixed when made.
class BigFloat {
 public:
  // NaN at `bits` of precision (clamped to 1..kMaxPrecisionBits).
  explicit BigFloat(uint64_t bits = 64);
  BigFloat(const BigFloat& o);
  BigFloat(BigFloat&& o) noexcept;
  BigFloat& operator=(const BigFloat& o);
  BigFloat& operator=(BigFloat&& o) noexcept;
  ~BigFloat();

  static BigFloat from_double(double x, uint64_t bits);
  static BigFloat from_i64(int64_t x, uint64_t bits);

  mpfr_ptr get() noexcept { return x_; }
  mpfr_srcptr get() const noexcept { return x_; }
  uint64_t precision() const noexcept { return static_cast<uint64_t>(mpfr_get_prec(x_)); }
  bool is_nan() const noexcept { return mpfr_nan_p(x_) != 0; }
  bool is_inf() const noexcept { return mpfr_inf_p(x_) != 0; }
  bool is_zero() const noexcept { return mpfr_zero_p(x_) != 0; }
  bool is_finite() const noexcept { return mpfr_number_p(x_) != 0; }
  int sign() const noexcept { return mpfr_sgn(x_); }  // 0 for zero and NaN

 private:
  mpfr_t x_;
};

struct MpfObj final : PayloadOf<Tag::Mpf> {
  BigFloat v;
  explicit MpfObj(BigFloat x) : v(std::move(x)) {}
};
inline const BigFloat& mpf_of(const ScriptValue& v) { return v.payload<MpfObj>().v; }

// The calling thread's working precision in bits (53 on a new thread).
uint64_t working_precision();
// Stores bits unchanged; used to put a saved precision back.
void set_precision_bits(uint64_t bits);
inline bool multi_precision_mode() { return working_precision() > 53; }

// The value at max(working precision, 64) bits; nothing for non-numbers
// (complex included). An mpf keeps its own precision.
std::optional<BigFloat> value_to_bigfloat(const ScriptValue& v);
// A float below 54 bits of working precision, else a new mpf rounded to it.
ScriptValue bigfloat_to_value(BigFloat x);
// x rounded to `bits` significant bits, its precision kept.
BigFloat round_bigfloat(BigFloat x, uint64_t bits);
// The nearest double (ties to even, subnormals rounded once); a zero of
// either sign gives +0.0.
double bigfloat_to_f64(const BigFloat& x);

// Constants and decimal reading at p bits (NaN when the reader fails).
BigFloat mp_pi(uint64_t p);
BigFloat mp_e(uint64_t p);
// Optional sign, digits with an optional point, optional exponent (e/E), or
// the words for infinity and NaN; anything else gives NaN.
BigFloat parse_decimal_bigfloat(std::string_view text, uint64_t p);
BigFloat bigint_to_bigfloat(const mpz_class& n, uint64_t p);
BigFloat mp_pow(const BigFloat& x, const BigFloat& y, uint64_t p);

// A new mpf value holding x as it is.
ScriptValue new_mpf(BigFloat x);

}  // namespace jx
