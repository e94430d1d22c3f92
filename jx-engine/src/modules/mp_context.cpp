// Precision contexts ("workdps", "workprec", "extradps", "extraprec") and the
// module's mpf constructor.
#include <cmath>
#include <limits>

#include "jx/float_cast.h"
#include "jx/input_text.h"  // trim_white
#include "jx/mpmath.h"
#include "jx/num.h"
#include "jx/text.h"

namespace jx {

namespace {

// Returns the largest uint64_t instead of wrapping when a + b overflows, so a huge requested
// precision still trips the limit check.
uint64_t add_saturating(uint64_t a, uint64_t b) {
  uint64_t r;
  return __builtin_add_overflow(a, b, &r) ? std::numeric_limits<uint64_t>::max() : r;
}

}  // namespace

ScriptError precision_limit_error() {
  return unsupported_error("a working precision beyond " + std::to_string(kMaxWorkingPrecision) + " bits");
}

Result<uint64_t> checked_working_precision() {
  const uint64_t p = working_precision();
  if (p > kMaxWorkingPrecision) return precision_limit_error();
  return p;
}

// Converts decimal digits to bits as (trunc(d) + 1) * log2(10), rounded, at least 1; for d = 15
// that is 16 * 3.3219... = 53.15, giving 53.
uint64_t dps_to_bits(double d) {
  const double y = (std::trunc(d) + 1) * 3.3219280948873626;
  return std::max<uint64_t>(saturating_cast<uint64_t>(std::round(y)), 1);
}

// Returns the precision in force before the call. For extradps, with current 53 and x = 10: 53 +
// 37 = 90, minus 3 gives 87.
Result<uint64_t> set_working_precision(std::string_view name, const ScriptValue& value) {
  const double x = JX_TRY(to_float(value));
  const uint64_t current = working_precision();
  uint64_t n;
  if (name == "workdps") {
    n = dps_to_bits(x);
  } else if (name == "workprec") {
    n = saturating_cast<uint64_t>(x);  // NaN and negatives give 0
  } else if (name == "extradps") {
    const uint64_t sum = add_saturating(current, dps_to_bits(x));
    n = sum > 3 ? sum - 3 : 1;
  } else {
    n = add_saturating(current, saturating_cast<uint64_t>(x));
  }
  // A workprec of NaN, a negative number or zero still ends as 1 bit.
  n = std::max<uint64_t>(n, 1);
  if (n > kMaxWorkingPrecision) return precision_limit_error();
  set_precision_bits(n);
  return current;
}

ScriptResult mpf_new(const ScriptValue& value) {
  const uint64_t wp = working_precision();
  // At 53 bits or fewer an mpf is just a double.
  if (wp <= 53) return ScriptValue::from_float(JX_TRY(to_float(value)));
  if (wp > kMaxWorkingPrecision) return precision_limit_error();
  if (value.is_str()) {
    BigFloat x = parse_decimal_bigfloat(trim_white(str_of(value)), wp);
    // A literal "nan" string also yields NaN here, so it is rejected along with malformed text.
    if (x.is_nan()) return value_error("cannot create mpf from " + value_repr(value));
    return bigfloat_to_value(std::move(x));
  }
  auto x = value_to_bigfloat(value);
  if (!x) return type_error("cannot create mpf from this value");
  return bigfloat_to_value(std::move(*x));
}

}  // namespace jx
